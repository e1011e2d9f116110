/*
 * Qt Test suite for the stored page texts, which are fetched by number, and for the two functions
 * that cut text into lines and put it together again. The header and footer are checked against
 * fixed values, and the home page against the header it shares its first lines with. Line ends
 * matter throughout: the templates use CRLF, while splitting also accepts a lone CR or LF.
 */
#include "pagetemplates.h"
#include "win1250.h"

#include <QTest>

using namespace kolva;

class PageTemplatesTest : public QObject
{
    Q_OBJECT
private slots:
    void loadTemplate_header_isExactlyTheStoredPageHeader()
    {
        const QString header = LoadTemplate(1001);
        // Counts bytes after conversion to windows-1250, where a Polish letter takes one byte, so
        // the figure differs from a UTF-8 size.
        QCOMPARE(toWin1250(header).size(), 1580);
        QVERIFY(!header.endsWith(QLatin1String("\r\n")));
        // Splits at CRLF alone, so a lone CR or LF would stay inside a line and upset the count or
        // the comparisons below.
        const QStringList lines = header.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 31);
        QCOMPARE(lines.at(0), QStringLiteral("<html>"));
        QCOMPARE(lines.at(2),
                 QStringLiteral("\t<meta http-equiv=\"Content-type\" content=\"text/html; charset=win-1250\" />"));
        QCOMPARE(lines.at(3), QStringLiteral("  <title>  </title>"));
        QCOMPARE(lines.at(11),
                 QStringLiteral("\t\th4 { font-size:24px; font-weight: bold;  text-align: left; margin-top: 0px; "
                                "margin-bottom: 8px}\t/* hasło słownika */"));
        // This rule gives the spans that highlightPhrase() inserts their yellow background.
        QCOMPARE(lines.at(22), QStringLiteral("\t\tspan { background-color: yellow; }"));
        QCOMPARE(lines.at(29), QString());
        QCOMPARE(lines.at(30), QStringLiteral("<body topmargin=\"6px\">"));
    }

    // Inside a style sheet an HTML comment is no comment: its words join the next selector, which then matches
    // nothing.
    void loadTemplate_styleSheets_holdOnlyCssComments_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("page header") << 1001;
        QTest::newRow("home page") << 1003;
    }
    void loadTemplate_styleSheets_holdOnlyCssComments()
    {
        QFETCH(int, id);
        const QString page = LoadTemplate(id);
        const qsizetype start = page.indexOf(QLatin1String("<style>"));
        const qsizetype end = page.indexOf(QLatin1String("</style>"));
        // indexOf() returns -1 for a missing tag. Requiring the end to lie behind the start keeps
        // the length passed to mid() positive.
        QVERIFY(start >= 0 && end > start);
        const QString styleSheet = page.mid(start, end - start);
        QVERIFY2(!styleSheet.contains(QLatin1String("<!--")) && !styleSheet.contains(QLatin1String("-->")),
                 qPrintable(styleSheet));
        // Makes sure the slice really holds the style sheet with its comments; without this, a
        // sheet stripped of comments would pass the check above.
        QVERIFY(styleSheet.contains(QLatin1String("/* naglowki */")));
    }

    void loadTemplate_footer() { QCOMPARE(LoadTemplate(1002), QStringLiteral("</body>\r\n</html>")); }

    void loadTemplate_homePage_sharesTheHeadAndNamesItsPictures()
    {
        const QString page = LoadTemplate(1003);
        // The home page ends with a line break, unlike the header and the footer.
        QVERIFY(page.endsWith(QLatin1String("</html>\r\n")));
        QVERIFY(!page.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
        const QStringList header = LoadTemplate(1001).split(QStringLiteral("\r\n"));
        const QStringList lines = page.split(QStringLiteral("\r\n"));
        // The first five lines must be the same in both templates, so a change to one of them has
        // to be made in the other too.
        QCOMPARE(lines.mid(0, 5), header.mid(0, 5));
        for (const char *picture : {"url(SG_PlytaCD.png)", "\"SG_TytulProgramu01.png\"", "\"SG_TytulProgramu02.png\"",
                                    "\"SG_TytulProgramu03.png\"", "\"SG_Wydawca.png\""})
            QVERIFY2(page.contains(QLatin1String(picture)), picture);
        QVERIFY(page.contains(QStringLiteral("<p><b>Witamy w programie:</b></p>")));
        QVERIFY(page.contains(QStringLiteral("<p><b>Życzymy miłego użytkowania!</b></p>")));
        for (const char *module : {"Definicje i przykłady", "Wskazówki i porady", "Dokumenty", "Testy sprawdzające"})
            QVERIFY2(page.contains(QStringLiteral("<b>") + QString::fromUtf8(module) + QStringLiteral("</b> &ndash;")),
                     module);
        // Every character of the page exists in windows-1250, the code page it is written in.
        QCOMPARE(fromWin1250(toWin1250(page)), page);
    }

    // 1004 is the first number after the three templates used here; asking for it must throw
    // instead of returning an empty text.
    void loadTemplate_unknownId_throws() { QVERIFY_THROWS_EXCEPTION(TemplateError, LoadTemplate(1004)); }

    // A break closes the line before it. "b" followed by two LFs therefore gives "b" and one empty
    // line, and an empty text gives no line at all.
    void splitLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("crlf") << "a\r\nb" << QStringList{"a", "b"};
        QTest::newRow("lone cr and lf") << "a\rb\nc" << QStringList{"a", "b", "c"};
        QTest::newRow("trailing break adds no line") << "a\r\n" << QStringList{"a"};
        QTest::newRow("empty lines kept") << "a\r\n\r\nb\n\n" << QStringList{"a", "", "b", ""};
        QTest::newRow("lf cr is two breaks") << "a\n\rb" << QStringList{"a", "", "b"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void splitLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(SplitLines(text), lines);
    }

    void joinLines_endsEveryLineWithCrLf()
    {
        // The last line gets its CRLF as well, which SplitLines() does not count as a further
        // line, so splitting this result gives the same three lines. An empty list gives an empty
        // text, without a stray break.
        QCOMPARE(JoinLines({QStringLiteral("a"), QString(), QStringLiteral("b")}), QStringLiteral("a\r\n\r\nb\r\n"));
        QCOMPARE(JoinLines({}), QString());
    }
};

QTEST_APPLESS_MAIN(PageTemplatesTest)
#include "pagetemplates_test.moc"
