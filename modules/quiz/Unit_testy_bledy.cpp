/*
 * Lists wrong answers in a two-column grid and reports the row in use through the showRowInTests
 * callback. FillWrongAnswers writes each question's position into the first column and its text
 * into the second, then adds a summary row whose first cell is empty. ShowRowInTests reads that
 * first cell back as a number, so the cell is both what the user sees and the key of the row. Set
 * the callback before filling, because filling reports the first row at once.
 */
#include "Unit_testy_bledy.h"

#include "testengine.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kolva {

namespace {

// The second selection rule applies while another window is active, so the current row stays
// marked, in grey.
const char *const kGridStyle = R"(
QTableWidget { color: black; background: white; alternate-background-color: #F5F5F5; gridline-color: #D8D8D8; }
QTableWidget::item:selected:active { background: #A6CAF0; color: black; }
QTableWidget::item:selected:!active { background: #CCCCCC; color: black; }
)";

} // namespace

// Qt::Window makes this a separate window even when it has a parent; the parent still deletes it.
TForm_TESTY_Bledy::TForm_TESTY_Bledy(AppContext &, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TForm_TESTY_Bledy"));
    setWindowTitle(tr("Błędne odpowiedzi"));
    resize(671, 269);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("Panel1"));
    header->setFixedHeight(25);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(6, 0, 6, 0);
    row->addWidget(new QLabel(tr("Błędne odpowiedzi w teście:"), header));
    row->addSpacing(9);
    Label2 = new QLabel(header);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont bold = Label2->font();
    bold.setPixelSize(13);
    bold.setBold(true);
    Label2->setFont(bold);
    row->addWidget(Label2, 1);
    layout->addWidget(header);

    SG = new QTableWidget(0, 2, this);
    SG->setObjectName(QStringLiteral("SG"));
    SG->horizontalHeader()->hide();
    SG->verticalHeader()->hide();
    SG->verticalHeader()->setDefaultSectionSize(18);
    SG->setColumnWidth(0, 40);
    SG->setSelectionBehavior(QAbstractItemView::SelectRows);
    SG->setSelectionMode(QAbstractItemView::SingleSelection);
    SG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SG->setAlternatingRowColors(true);
    SG->setStyleSheet(QString::fromLatin1(kGridStyle));
    layout->addWidget(SG, 1);
    connect(SG, &QTableWidget::cellClicked, this, [this] { ShowRowInTests(); });
}

void TForm_TESTY_Bledy::FillWrongAnswers(const NameValueList &wrongAnswers)
{
    const QStringList names = wrongAnswers.names();
    // One row more than there are wrong answers: three of them fill rows 0 to 2 and the summary
    // takes row 3. On a refill, setItem deletes the item it replaces.
    SG->setRowCount(names.size() + 1);
    for (int i = 0; i < names.size(); ++i) {
        auto *position = new QTableWidgetItem(names[i]);
        position->setTextAlignment(Qt::AlignCenter);
        SG->setItem(i, 0, position);
        // The value of line i itself: a name may repeat when a question was answered wrongly twice.
        const QString line = wrongAnswers.lines().at(i);
        // Cuts at the first '=' only, so "3=2+2=?" shows "2+2=?".
        SG->setItem(i, 1, new QTableWidgetItem(line.mid(line.indexOf(QLatin1Char('=')) + 1)));
    }
    SG->setItem(names.size(), 0, new QTableWidgetItem(QString()));
    SG->setItem(names.size(), 1, new QTableWidgetItem(tr("Podsumowanie testu")));
    SG->setCurrentCell(0, 0);
    // setCurrentCell does not emit cellClicked, so the first row is reported here. With no wrong
    // answers, row 0 is the summary row and the callback gets 0.
    ShowRowInTests();
}

void TForm_TESTY_Bledy::ShowRowInTests()
{
    const QTableWidgetItem *item = SG->item(SG->currentRow(), 0);
    bool ok = false;
    // The summary row's empty text fails to convert and a missing item leaves ok false, so both
    // end up as 0.
    const int position = item ? item->text().toInt(&ok) : 0;
    if (showRowInTests)
        showRowInTests(ok ? position : 0);
}

void TForm_TESTY_Bledy::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        // Puts the window in the bottom left corner of the usable screen area at every show, even
        // if the user had moved it.
        const QRect area = screen->availableGeometry();
        move(area.left(), area.top() + area.height() - frameGeometry().height());
    }
}

void TForm_TESTY_Bledy::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The text column takes what is left: a grid 671 wide gives 671 - 40 - 30 = 601. The lower
    // bound keeps a very narrow window from asking for a negative width.
    SG->setColumnWidth(1, qMax(0, SG->width() - SG->columnWidth(0) - 30));
}

} // namespace kolva
