/*
 * Lists the learner's finished test runs and charts the scores of the test in the selected row.
 * refresh() copies the runs from the learner store into m_runs and fills the table in the same
 * order, so a row number is also an index into m_runs; selectedRun() rests on that. A new current
 * cell leads to selectedRunChanged(), which sets the caption, the chart and the state of the
 * retake button together. A retake leaves the window through the retakeWrong callback, which the
 * owner has to set.
 */
#include "testhistorywindow.h"

#include "appcontext.h"
#include "resultgridstyle.h"
#include "testhistory.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kolva {

namespace {

const QColor kLineColour(126, 0, 1);

QString percent(int score)
{
    // Digits and sign both come from the default locale, so labels, table cells and the chart's
    // spoken text match.
    return QLocale().toString(score) + QLocale().percent();
}

// The item has no owner until setItem() hands it to a table, so each one made here must be placed.
QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

} // namespace

ScoreChart::ScoreChart(QWidget *parent)
    : QWidget(parent)
{
    setMinimumHeight(120);
    setAccessibleName(tr("Wykres wyników"));
}

// The two lists run in parallel: the date at an index belongs to the score at that index.
void ScoreChart::setScores(const QVector<int> &scores, const QVector<QDateTime> &dates)
{
    m_scores = scores;
    m_dates = dates;
    // A screen reader gets the chart's line as words.
    QStringList told;
    for (int score : scores)
        told.append(percent(score));
    setAccessibleDescription(scores.isEmpty() ? tr("Brak wyników")
                                              : tr("Wyniki od najstarszego: %1").arg(told.join(QStringLiteral(", "))));
    update();
}

// Leaves room for the percent labels on the left and the dates below. With a label advance of 32,
// a text height of 16 and a widget of 420 by 160, the area starts at (44, 12) and measures 364 by
// 112, which leaves 36 pixels under it.
QRectF ScoreChart::plotArea() const
{
    const int labelWidth = fontMetrics().horizontalAdvance(percent(100)) + 8;
    const int textHeight = fontMetrics().height();
    return QRectF(labelWidth + 4, textHeight / 2.0 + 4, width() - labelWidth - 16, height() - 2.5 * textHeight - 8);
}

void ScoreChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = plotArea();
    // A widget too small for its labels gives a width or height of zero or less; then only the
    // background is painted.
    if (area.width() <= 0 || area.height() <= 0)
        return;
    const QColor text = palette().color(QPalette::Text);
    for (int mark : {0, 50, 100}) {
        // Measured up from the bottom, as y grows downwards: with the area from 12 to 124, the
        // mark 50 lies at 124 - 56 = 68.
        const qreal y = area.bottom() - area.height() * mark / 100.0;
        painter.setPen(QPen(QColor(200, 200, 200), 1, mark == 0 ? Qt::SolidLine : Qt::DashLine));
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(text);
        painter.drawText(QRectF(0, y - fontMetrics().height() / 2.0, area.left() - 6, fontMetrics().height()),
                         Qt::AlignRight | Qt::AlignVCenter, percent(mark));
    }
    // Checked after the marks are drawn, so an empty chart still shows its scale behind the
    // message.
    if (m_scores.isEmpty()) {
        painter.setPen(text);
        painter.drawText(area, Qt::AlignCenter, tr("Brak wyników"));
        return;
    }
    const QVector<QPointF> points = scoreChartPoints(m_scores, area);
    painter.setPen(QPen(kLineColour, 2));
    // A single score has no line to draw and appears only as its dot.
    if (points.size() > 1)
        painter.drawPolyline(points.constData(), int(points.size()));
    painter.setBrush(kLineColour);
    for (const QPointF &point : points)
        painter.drawEllipse(point, 3.5, 3.5);
    // The first and the last run's dates under the line.
    painter.setPen(text);
    // The label of the 0 mark reaches half a text height below the bottom line, so the dates begin
    // where it ends.
    const qreal dateTop = area.bottom() + fontMetrics().height() / 2.0;
    const QLocale locale;
    if (!m_dates.isEmpty()) {
        // The box is 40 pixels wider than the area on both sides, so the dates reach out past the
        // first and last points. A lone date is centred, as its point stands in the middle.
        painter.drawText(QRectF(area.left() - 40, dateTop, area.width() + 80, fontMetrics().height()),
                         points.size() > 1 ? Qt::AlignLeft : Qt::AlignHCenter,
                         locale.toString(m_dates.first().date(), QLocale::ShortFormat));
        if (points.size() > 1)
            painter.drawText(QRectF(area.left() - 40, dateTop, area.width() + 80, fontMetrics().height()),
                             Qt::AlignRight, locale.toString(m_dates.last().date(), QLocale::ShortFormat));
    }
}

// Builds the controls only; the table and the chart stay empty until refresh() runs.
TestHistoryWindow::TestHistoryWindow(AppContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("TestHistoryWindow"));
    setWindowTitle(tr("Historia testów"));
    resize(680, 520);
    auto *layout = new QVBoxLayout(this);

    auto *listCaption = new QLabel(tr("&Ukończone testy:"), this);
    layout->addWidget(listCaption);
    runList = new QTableWidget(0, 5, this);
    runList->setObjectName(QStringLiteral("runList"));
    runList->setAccessibleName(tr("Ukończone testy"));
    listCaption->setBuddy(runList);
    runList->setHorizontalHeaderLabels({tr("Data"), tr("Test"), tr("Pytań"), tr("Błędnych"), tr("Wynik")});
    runList->verticalHeader()->hide();
    runList->setSelectionBehavior(QAbstractItemView::SelectRows);
    runList->setSelectionMode(QAbstractItemView::SingleSelection);
    runList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    runList->setAlternatingRowColors(true);
    // Tab moves on to the next control instead of stepping through the cells.
    runList->setTabKeyNavigation(false);
    runList->setWordWrap(false);
    runList->setStyleSheet(resultGridStyle());
    QHeaderView *header = runList->horizontalHeader();
    // The mode for all columns has to come first, as it would overwrite the stretch given to
    // column 1 afterwards.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionsClickable(false);
    header->setAccessibleName(tr("Kolumny"));
    layout->addWidget(runList, 3);

    chartCaption = new QLabel(this);
    chartCaption->setTextFormat(Qt::PlainText); // it holds a test's name
    chartCaption->setObjectName(QStringLiteral("chartCaption"));
    layout->addWidget(chartCaption);
    chart = new ScoreChart(this);
    chart->setObjectName(QStringLiteral("chart"));
    layout->addWidget(chart, 2);

    auto *buttons = new QHBoxLayout;
    retakeButton = new QPushButton(tr("&Powtórz błędne"), this);
    retakeButton->setObjectName(QStringLiteral("retakeButton"));
    retakeButton->setAccessibleName(tr("Powtórz błędne"));
    retakeButton->setToolTip(tr("Test z pytań tego testu, na które ostatnio odpowiedziano błędnie"));
    closeButton = new QPushButton(tr("&Zamknij"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setAccessibleName(tr("Zamknij"));
    buttons->addWidget(retakeButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);

    // A plain QWidget, unlike a QDialog, does not close on Escape by itself.
    auto *closeKey = new QAction(this);
    closeKey->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(closeKey);
    connect(closeKey, &QAction::triggered, this, &QWidget::close);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(retakeButton, &QPushButton::clicked, this, &TestHistoryWindow::retakeSelectedTest);
    connect(runList, &QTableWidget::currentCellChanged, this, &TestHistoryWindow::selectedRunChanged);
    // The button's state is the one test of whether there is anything to retake, so activating a
    // row obeys it too.
    connect(runList, &QTableWidget::cellActivated, this, [this] {
        if (retakeButton->isEnabled())
            retakeSelectedTest();
    });
}

void TestHistoryWindow::showHistory()
{
    refresh();
    // The first time over the middle of the main window; afterwards where the user left it.
    if (!isVisible() && !m_placed && parentWidget()) {
        // For a main window at (0, 0) of 1280 by 720, the centre is (639, 359) and a window of 680
        // by 520 goes to (299, 99).
        const QRect owner = parentWidget()->window()->frameGeometry();
        move(owner.center() - QPoint(width() / 2, height() / 2));
        m_placed = true;
    }
    // show() brings back a hidden window and showNormal() a minimised one.
    show();
    showNormal();
    raise();
    activateWindow();
    runList->setFocus(Qt::OtherFocusReason);
}

void TestHistoryWindow::refresh()
{
    // m_runs is replaced before the table changes, because changing the rows can already emit
    // currentCellChanged, and selectedRun() then checks its row against the new list.
    m_runs = m_context.learner ? m_context.learner->testRuns() : QVector<TestRunRecord>();
    const QLocale locale;
    runList->setUpdatesEnabled(false);
    runList->clearContents();
    runList->setRowCount(int(m_runs.size()));
    for (int row = 0; row < m_runs.size(); ++row) {
        const TestRunRecord &run = m_runs.at(row);
        const QString name = run.retake ? tr("%1 (powtórka błędnych)").arg(run.testName) : run.testName;
        runList->setItem(row, 0, cell(locale.toString(run.finishedAt, QLocale::ShortFormat)));
        runList->setItem(row, 1, cell(name));
        runList->setItem(row, 2, cell(locale.toString(run.questionCount), Qt::AlignRight));
        runList->setItem(row, 3, cell(locale.toString(run.wrongCount), Qt::AlignRight));
        runList->setItem(row, 4, cell(percent(run.score), Qt::AlignRight));
    }
    runList->setUpdatesEnabled(true);
    if (!m_runs.isEmpty())
        runList->setCurrentCell(0, 0);
    // Called directly as well, since no signal comes when the list is empty or cell (0, 0) was
    // already current.
    selectedRunChanged();
}

// The pointer leads into m_runs and holds only until the next refresh().
const TestRunRecord *TestHistoryWindow::selectedRun() const
{
    const int row = runList->currentRow();
    return row >= 0 && row < m_runs.size() ? &m_runs.at(row) : nullptr;
}

void TestHistoryWindow::selectedRunChanged()
{
    const TestRunRecord *selected = selectedRun();
    if (!selected) {
        chartCaption->setText(tr("Nie ukończono jeszcze żadnego testu."));
        chart->setScores({}, {});
        retakeButton->setEnabled(false);
        return;
    }
    // The chart follows the test's full runs; retakes of a few questions would not compare.
    QVector<int> scores;
    QVector<QDateTime> dates;
    // m_runs is newest first and the chart wants oldest first, hence the reverse walk. If the
    // selected test has runs of 80, a retake of 50 and 40, newest first, the chart gets 40, 80.
    for (auto run = m_runs.crbegin(); run != m_runs.crend(); ++run) {
        if (run->testId == selected->testId && !run->retake) {
            scores.append(run->score);
            dates.append(run->finishedAt);
        }
    }
    chartCaption->setText(tr("Wyniki testu „%1” w kolejnych podejściach:").arg(selected->testName));
    chart->setScores(scores, dates);
    // Looks only at the test's latest kRetakeLookBack runs; once every miss among them has been
    // answered right later, the button goes off.
    const bool anyWrong =
        m_context.learner &&
        !questionsToRetake(m_context.learner->testRunsOf(selected->testId, kRetakeLookBack)).isEmpty();
    retakeButton->setEnabled(anyWrong);
}

void TestHistoryWindow::retakeSelectedTest()
{
    const TestRunRecord *selected = selectedRun();
    if (!selected || !retakeWrong)
        return;
    // Copied because selected points into m_runs, which a refresh set off by the callback would
    // replace.
    const int testId = selected->testId;
    const QString name = selected->testName;
    close();
    retakeWrong(testId, name);
}

} // namespace kolva
