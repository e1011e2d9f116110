/*
 * Turns a quiz run into a record for the history and derives two things from such data: the
 * questions to ask again and the points of a score chart. The functions share no state and work
 * only on their arguments. The wrong flag set on each question here is what later selects it for a
 * retake.
 */
#include "testhistory.h"

#include "quizengine.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace kolva {

TestRunRecord testRunRecord(const QuizRun &run, int testId, const QString &testName, const QDateTime &finishedAt,
                            bool retake)
{
    TestRunRecord record;
    record.finishedAt = finishedAt;
    record.testId = testId;
    record.testName = testName;
    record.questionCount = run.questionCount();
    record.wrongCount = run.errorCount();
    record.score = run.score();
    record.retake = retake;
    // Wrong answers are named by 1-based position, while the given answers are looked up by
    // question ID.
    const QStringList wrongPositions = run.wrongAnswers().names();
    for (int i = 0; i < run.questionCount(); ++i) {
        const Question &question = run.questions().at(i);
        const int position = i + 1;
        record.questions.append({position, question.id, question.text,
                                 run.answers().value(QString::number(question.id)), question.correct,
                                 wrongPositions.contains(QString::number(position))});
    }
    return record;
}

// The first run listing a question decides it, so the order of recentRuns matters: wrong in the
// first and right in the second still means a retake.
QVector<int> questionsToRetake(const QVector<TestRunRecord> &recentRuns)
{
    QSet<int> decided;
    QVector<int> wrong;
    for (const TestRunRecord &run : recentRuns) {
        for (const AnsweredQuestion &question : run.questions) {
            if (decided.contains(question.questionId))
                continue;
            decided.insert(question.questionId);
            if (question.wrong)
                wrong.append(question.questionId);
        }
    }
    std::sort(wrong.begin(), wrong.end());
    return wrong;
}

QVector<QPointF> scoreChartPoints(const QVector<int> &scores, const QRectF &area)
{
    QVector<QPointF> points;
    points.reserve(scores.size());
    const int count = int(scores.size());
    for (int i = 0; i < count; ++i) {
        // A lone score is centred, which also avoids dividing by zero.
        const qreal x = count == 1 ? area.center().x() : area.left() + area.width() * i / (count - 1);
        // Y grows downwards: with bottom 200 and height 200, a score of 75 lands at 50.
        const qreal y = area.bottom() - area.height() * std::clamp(scores.at(i), 0, 100) / 100.0;
        points.append(QPointF(x, y));
    }
    return points;
}

} // namespace kolva
