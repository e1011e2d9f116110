#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

namespace kolva {

// A wrongly answered question with what was given and what was right, letters and answer texts.
struct WrongAnswerLine
{
    int position = 0;
    QString question;
    QString given; // empty when no answer was chosen
    QString givenText;
    QString correct;
    QString correctText;
};

// What the PDF of a test's summary holds.
struct TestSummaryReport
{
    QString testName;
    QDateTime finishedAt;
    int questionCount = 0;
    int wrongCount = 0;
    int score = 0;
    QVector<WrongAnswerLine> wrongAnswers;
};

// The summary as a page of rich text: the test's name, the date, the counts and the score, and the wrong answers
// each with the right one. Texts from the content are escaped.
QString testSummaryHtml(const TestSummaryReport &report);

// Writes the summary as an A4 PDF; false when the file could not be written.
bool writeTestSummaryPdf(const TestSummaryReport &report, const QString &path);

} // namespace kolva
