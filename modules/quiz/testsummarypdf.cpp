/*
 * Turns the report of a finished test into rich text and saves it as a PDF. testSummaryHtml() only
 * builds a string and touches no file; writeTestSummaryPdf() prints that string into memory and
 * then writes the bytes out in one go. Success is reported only after the finished file has taken
 * its final place.
 */
#include "testsummarypdf.h"

#include "quizengine.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace kolva {

namespace {

// Free functions have no QObject::tr(), so the translation context is named here and has to match
// the one in the translation files.
QString tr(const char *text)
{
    return QCoreApplication::translate("TestSummaryPdf", text);
}

// Gives a piece of finished HTML: the text is escaped here, so callers must not escape it again.
// "B" with "5 m" gives "B: 5 m", and "B" without a text gives just "B".
QString answerText(const QString &letter, const QString &text)
{
    if (letter.isEmpty())
        return tr("brak odpowiedzi");
    return text.isEmpty() ? letter : letter + QStringLiteral(": ") + text.toHtmlEscaped();
}

} // namespace

QString testSummaryHtml(const TestSummaryReport &report)
{
    const QLocale locale;
    QString html;
    html += QStringLiteral("<html><body style=\"font-family: 'Liberation Sans'; font-size: 11pt;\">");
    html += QStringLiteral("<h2 style=\"color: #7e0001;\">") + tr("Podsumowanie testu") + QStringLiteral("</h2>");
    html += QStringLiteral("<h3>") + report.testName.toHtmlEscaped() + QStringLiteral("</h3>");
    html += QStringLiteral("<table cellpadding=\"3\">");
    const QString rows[][2] = {
        {tr("Data:"), locale.toString(report.finishedAt, QLocale::LongFormat)},
        {tr("Ilość pytań w teście:"), locale.toString(report.questionCount)},
        {tr("Błędnych odpowiedzi:"), locale.toString(report.wrongCount)},
        {tr("Wynik testu:"), scoreText(report.score)},
    };
    for (const auto &row : rows) {
        // The labels go in as they stand, while the values are escaped.
        html += QStringLiteral("<tr><td align=\"right\">") + row[0] + QStringLiteral("</td><td><b>") +
                row[1].toHtmlEscaped() + QStringLiteral("</b></td></tr>");
    }
    html += QStringLiteral("</table>");
    if (report.wrongAnswers.isEmpty()) {
        html += QStringLiteral("<p>") + tr("Wszystkie odpowiedzi były poprawne.") + QStringLiteral("</p>");
    } else {
        html += QStringLiteral("<h3>") + tr("Błędne odpowiedzi") + QStringLiteral("</h3>");
        for (const WrongAnswerLine &line : report.wrongAnswers) {
            // arg() fills in the position before the question is appended, so a "%1" inside a
            // question stays as it is.
            html += QStringLiteral("<p><b>") + tr("Pytanie %1:").arg(line.position) + QStringLiteral("</b> ") +
                    line.question.toHtmlEscaped() + QStringLiteral("<br/>");
            html += QStringLiteral("<span style=\"color: #c00000;\">") + tr("Udzielona odpowiedź:") +
                    QStringLiteral(" ") + answerText(line.given, line.givenText) + QStringLiteral("</span><br/>");
            html += QStringLiteral("<span style=\"color: #006000;\">") + tr("Poprawna odpowiedź:") +
                    QStringLiteral(" ") + answerText(line.correct, line.correctText) + QStringLiteral("</span></p>");
        }
    }
    html += QStringLiteral("</body></html>");
    return html;
}

bool writeTestSummaryPdf(const TestSummaryReport &report, const QString &path)
{
    // Made in memory, then written beside the target and put in its place only once whole: a failed write leaves no
    // half file behind. The writer does not check what its device took, and a buffered QSaveFile reports every byte
    // written even when the disk took only part: the bytes are written here, unbuffered, and counted.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the document and the writer before pdf.data() is read, so the
        // buffer is complete by then.
        QPdfWriter writer(&pdf);
        writer.setTitle(tr("Podsumowanie testu") + QStringLiteral(": ") + report.testName);
        writer.setCreator(QStringLiteral("Arvelle"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                         QPageLayout::Millimeter));
        QTextDocument document;
        document.setHtml(testSummaryHtml(report));
        document.print(&writer);
    }
    QSaveFile file(path);
    // The chain stops at the first failure. If 30000 of 40000 bytes were taken, commit() is not
    // reached, and the QSaveFile drops its temporary file and leaves an existing target untouched.
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(pdf.data()) == pdf.data().size() &&
           file.commit();
}

} // namespace kolva
