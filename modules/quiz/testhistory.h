#pragma once

#include "learnerstore.h"

#include <QPointF>
#include <QRectF>
#include <QVector>

namespace kolva {

class QuizRun;

// How many of a test's latest runs "Powtórz błędne" looks back on.
constexpr int kRetakeLookBack = 10;

// What the store keeps of an ended run: every drawn question with the letter given, the right one, and whether it
// counted as an error.
TestRunRecord testRunRecord(const QuizRun &run, int testId, const QString &testName, const QDateTime &finishedAt,
                            bool retake);

// The questions still to drill, in ascending ID order: those whose latest answer in the given runs (newest first)
// was wrong. A question answered right since it was missed drops out.
QVector<int> questionsToRetake(const QVector<TestRunRecord> &recentRuns);

// Where the scores (0 to 100, oldest first) stand in a chart drawn in area: evenly spaced from left to right, 100 at
// the top and 0 at the bottom; a single score stands in the middle.
QVector<QPointF> scoreChartPoints(const QVector<int> &scores, const QRectF &area);

} // namespace kolva
