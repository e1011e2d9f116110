#pragma once

#include "learnerstore.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace kolva {

struct AppContext;

// A test's scores over its runs, oldest on the left, painted as a line over the 0, 50 and 100 percent marks.
class ScoreChart : public QWidget
{
    Q_OBJECT
public:
    explicit ScoreChart(QWidget *parent = nullptr);

    // Scores 0 to 100, oldest first, with the dates of their runs.
    void setScores(const QVector<int> &scores, const QVector<QDateTime> &dates);
    const QVector<int> &scores() const { return m_scores; }
    QSize sizeHint() const override { return QSize(420, 160); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF plotArea() const;

    QVector<int> m_scores;
    QVector<QDateTime> m_dates;
};

// "Historia testów": every finished test of this learner, newest first, the scores of the selected row's test over
// time, and "Powtórz błędne", which starts a test of the questions of that test still answered wrongly.
class TestHistoryWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TestHistoryWindow(AppContext &context, QWidget *parent = nullptr);

    QTableWidget *runList = nullptr;
    QLabel *chartCaption = nullptr;
    ScoreChart *chart = nullptr;
    QPushButton *retakeButton = nullptr;
    QPushButton *closeButton = nullptr;
    // Starts the retake of a test's wrongly answered questions in the tests module.
    std::function<void(int testId, const QString &testName)> retakeWrong;

    // Reads the history again and brings the window up, the keyboard on the list.
    void showHistory();
    void refresh();
    const QVector<TestRunRecord> &runs() const { return m_runs; }
    // The run of the current row; none while the list is empty.
    const TestRunRecord *selectedRun() const;

private:
    void selectedRunChanged();
    void retakeSelectedTest();

    AppContext &m_context;
    QVector<TestRunRecord> m_runs;
    bool m_placed = false;
};

} // namespace kolva
