/*
 * Lists the wrong answers of a test and steers another window to the question of the chosen row.
 * fillWrongAnswers() makes one row per answer plus a closing summary row, then reports the first
 * row at once, so showQuestionInQuiz should be set before it is called. Position 0 stands for the
 * summary throughout.
 */
#include "wronganswerswindow.h"

#include "quizengine.h"
#include "resultgridstyle.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kolva {

WrongAnswersWindow::WrongAnswersWindow(AppContext &, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("WrongAnswersWindow"));
    setWindowTitle(tr("Błędne odpowiedzi"));
    resize(671, 269);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("header"));
    header->setFixedHeight(25);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(6, 0, 6, 0);
    row->addWidget(new QLabel(tr("Błędne odpowiedzi w teście:"), header));
    row->addSpacing(9);
    testName = new QLabel(header);
    // Keeps a test name that looks like markup from being rendered as rich text.
    testName->setTextFormat(Qt::PlainText);
    testName->setObjectName(QStringLiteral("testName"));
    QFont bold = testName->font();
    bold.setPixelSize(13);
    bold.setBold(true);
    testName->setFont(bold);
    row->addWidget(testName, 1);
    layout->addWidget(header);

    answersTable = new QTableWidget(0, 2, this);
    answersTable->setObjectName(QStringLiteral("answersTable"));
    answersTable->setAccessibleName(tr("Błędne odpowiedzi"));
    answersTable->horizontalHeader()->hide();
    answersTable->verticalHeader()->hide();
    answersTable->verticalHeader()->setDefaultSectionSize(18);
    answersTable->setColumnWidth(0, 40);
    answersTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    answersTable->setSelectionMode(QAbstractItemView::SingleSelection);
    answersTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    answersTable->setAlternatingRowColors(true);
    answersTable->setStyleSheet(resultGridStyle());
    layout->addWidget(answersTable, 1);
    // By the time of the click signal the clicked cell is already the current one, so currentRow()
    // gives the right row.
    connect(answersTable, &QTableWidget::cellClicked, this, [this] { showCurrentRowInQuiz(); });
}

void WrongAnswersWindow::fillWrongAnswers(const NameValueList &wrongAnswers)
{
    const QStringList names = wrongAnswers.names();
    answersTable->setRowCount(names.size() + 1);
    for (int i = 0; i < names.size(); ++i) {
        auto *position = new QTableWidgetItem(names[i]);
        position->setTextAlignment(Qt::AlignCenter);
        answersTable->setItem(i, 0, position);
        // The value of line i itself: a name may repeat when a question was answered wrongly twice.
        const QString line = wrongAnswers.lines().at(i);
        // Cuts at the first equals sign only: "7=Czy 2+2=4?" gives "Czy 2+2=4?".
        answersTable->setItem(i, 1, new QTableWidgetItem(line.mid(line.indexOf(QLatin1Char('=')) + 1)));
    }
    // The blank position cell marks the summary row: it does not parse as a number, which
    // showCurrentRowInQuiz() turns into 0.
    answersTable->setItem(names.size(), 0, new QTableWidgetItem(QString()));
    answersTable->setItem(names.size(), 1, new QTableWidgetItem(tr("Podsumowanie testu")));
    // With no wrong answers, row 0 is the summary row. Setting the current cell is not a click, so
    // the row has to be reported by the call that follows.
    answersTable->setCurrentCell(0, 0);
    showCurrentRowInQuiz();
}

void WrongAnswersWindow::showCurrentRowInQuiz()
{
    // Without a current row the row number is -1 and item() returns null, which also ends as
    // position 0.
    const QTableWidgetItem *item = answersTable->item(answersTable->currentRow(), 0);
    bool ok = false;
    const int position = item ? item->text().toInt(&ok) : 0;
    if (showQuestionInQuiz)
        showQuestionInQuiz(ok ? position : 0);
}

void WrongAnswersWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Puts the window in the bottom left corner, frame included: with 1040 usable pixels from
        // 0 and a frame 300 high, its top is at 740. This happens on each show event, so an
        // earlier place is not kept.
        move(area.left(), area.top() + area.height() - frameGeometry().height());
    }
}

void WrongAnswersWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The second column takes the remaining width less 30 pixels: 671 - 40 - 30 = 601. The lower
    // bound keeps a very narrow table from asking for a negative width.
    answersTable->setColumnWidth(1, qMax(0, answersTable->width() - answersTable->columnWidth(0) - 30));
}

} // namespace kolva
