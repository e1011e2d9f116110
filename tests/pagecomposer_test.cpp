/*
 * Qt Test suite for turning a slide's HTML into a finished page: header, opening table line,
 * transformed slide lines, closing table line, footer. The order of the transformations shows in
 * the expected strings: the picture folder and the highlight spans are in place before one-letter
 * words are bound to the next word with a non-breaking space. Two helpers carry out the
 * highlighting and binding rules in the plainest way, and random texts from fixed seeds compare
 * the library with them. The page tests share one composer that is started once, so a composition
 * must leave nothing behind for the next.
 */
#include "pagecomposer.h"
#include "pagetemplates.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace kolva;

namespace {

// Both table lines end in a space. Pages are compared as exact strings, so that space is part of
// the expected result.
const QString tableOpenLine = "<table id=\"tg\"><tr><td id=\"tg\"> ";
const QString tableCloseLine = "</td></tr></table> ";
const QString folder = "/srv/kolva/dane/praktyk/";

// The highlighting rule followed literally, cutting the line after every hit and lower-casing what is left again;
// the library walks positions in one lower-cased copy instead, and must not differ from this.
QString highlightLiterally(QString rest, const QString &phrase)
{
    // The phrase must be non-empty and already lower case. It is looked up as given in a
    // lower-cased copy, and an empty one would be found at index 0 again and again without
    // shortening the text, so the loop would not end. Positions count from 1, as isOutsideTag
    // takes them, which leaves 0 to mean no hit.
    const int n = phrase.size();
    int p = rest.toLower().indexOf(phrase) + 1;
    QString out;
    while (p > 0) {
        out += rest.left(p - 1);
        const QString hit = rest.mid(p - 1, n);
        // The check sees what is left after the last cut, so a bracket in front of an earlier hit
        // no longer counts. In "<kot kot" the first hit has p = 2 and follows the bracket, so it
        // stays plain; " kot" is left, the next hit has p = 2 again, meets no bracket and is
        // wrapped.
        out += isOutsideTag(rest, p, n) ? "<span>" + hit + "</span>" : hit;
        // Removes the p - 1 characters before the hit and the n of the hit itself, so hits cannot
        // overlap: "aaa" searched for "aa" leaves a single "a".
        rest.remove(0, p + n - 1);
        p = rest.toLower().indexOf(phrase) + 1;
    }
    return out + rest;
}

// The ten replace-all passes, one after another over the whole text; the library binds in a single scan instead.
QString bindLiterally(QString text)
{
    // The order of the letters decides the result, because a pass replaces the space that a
    // following letter would need in front of it. In " w a domu" the w pass takes the space before
    // a, and the a pass finds nothing. In " a w domu" w is bound first but keeps its leading
    // space, so a is bound as well.
    for (const char *letter : {"w", "i", "a", "z", "o", "W", "I", "A", "Z", "O"})
        text.replace(QString(" ") + letter + " ", QString(" ") + letter + "&nbsp;");
    return text;
}

// The length is drawn first and runs from 0 to maxLength - 1, since bounded() excludes its
// argument, so empty texts occur. A character listed twice in the alphabet comes up twice as
// often. The generator is passed by reference so that successive calls continue one sequence.
QString randomText(QRandomGenerator &random, const QString &alphabet, int maxLength)
{
    QString text;
    const int length = random.bounded(maxLength);
    for (int i = 0; i < length; ++i)
        text += alphabet.at(random.bounded(alphabet.size()));
    return text;
}

} // namespace

// A slot ending in _data fills a table, and Qt Test then runs the slot of the same name without
// that ending once per row. The names and types in QFETCH must match the columns added there.
class PageComposerTest : public QObject
{
    Q_OBJECT

    PageComposer m_composer;

    // The header comes from the composer under test, so this helper cannot reveal a wrong one; the
    // start test checks its size and both ends, and the empty-slide test compares it with the
    // template. The footer is written out here, independent of the composer.
    QStringList expectedPage(const QStringList &slideLines) const
    {
        return m_composer.headerLines + QStringList{tableOpenLine} + slideLines +
               QStringList{tableCloseLine, "</body>", "</html>"};
    }

private slots:
    // Qt Test finds this slot by its name and runs it before the test slots, so the header and
    // footer lines are loaded when they are first read.
    void initTestCase() { m_composer.start(); }

    // p is the 1-based position of the hit and n its length. The rows give two reasons for being
    // inside a tag: the nearest bracket at or before the first character of the hit is an opening
    // one, or the nearest one behind the hit is a closing one. Either is enough, so "Ala kot ma>"
    // counts as inside although no tag was opened.
    void isOutsideTag_followsNearestBrackets_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("outside");
        QTest::newRow("no brackets") << "Ala ma kota" << 8 << 3 << true;
        QTest::newRow("between tags") << "<b>kot</b>" << 4 << 3 << true;
        QTest::newRow("after a closed tag, nothing behind") << "<p>kot" << 4 << 3 << true;
        QTest::newRow("attribute value") << "<p title=\"kot\">" << 11 << 3 << false;
        QTest::newRow("open tag before, none after") << "<p kot" << 4 << 3 << false;
        QTest::newRow("only a closing bracket after") << "Ala kot ma>" << 5 << 3 << false;
        QTest::newRow("closing bracket is the last character") << "kot>" << 1 << 3 << false;
        QTest::newRow("nearest before is a closing bracket") << "<a> kot" << 5 << 3 << true;
        QTest::newRow("nearest after is an opening bracket") << "kot <b>" << 1 << 3 << true;
        // The hit is "<b", and its own first character already belongs to the backward scan, so it
        // counts as inside. The next row is the reverse: a hit that begins with a closing bracket
        // is outside.
        QTest::newRow("backward scan starts at the hit itself") << "x<b" << 2 << 2 << false;
        QTest::newRow("hit starting with a closing bracket") << ">kot" << 1 << 4 << true;
        // The hit is "ko>". The forward scan begins at position p + n = 4, the "t", and so does
        // not meet the bracket within the hit.
        QTest::newRow("forward scan starts after the hit") << "ko>t" << 1 << 3 << true;
        QTest::newRow("inner bracket of the hit is not seen") << "a<b c" << 1 << 3 << true;
        QTest::newRow("hit ends the line") << "Ala kot" << 5 << 3 << true;
    }
    void isOutsideTag_followsNearestBrackets()
    {
        QFETCH(QString, line);
        QFETCH(int, p);
        QFETCH(int, n);
        QFETCH(bool, outside);
        QCOMPARE(isOutsideTag(line, p, n), outside);
    }

    // Phrases are given in lower case and found in any case, while the wrapped text keeps its own
    // letters. The lines are changed in place.
    void highlightPhrase_wrapsHitsOutsideTags_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("attribute left alone, hits keep their case")
            << QStringList{"<p title=\"kot\">Kot i kot</p>"} << "kot"
            << QStringList{"<p title=\"kot\"><span>Kot</span> i <span>kot</span></p>"};
        QTest::newRow("mixed case hit") << QStringList{"Ala ma KoT."} << "kot"
                                        << QStringList{"Ala ma <span>KoT</span>."};
        QTest::newRow("inside words") << QStringList{"kotek, szkoty"} << "kot"
                                      << QStringList{"<span>kot</span>ek, sz<span>kot</span>y"};
        QTest::newRow("polish capitals") << QStringList{"<p>Duży ŻÓŁW i żółw</p>"} << "żółw"
                                         << QStringList{"<p>Duży <span>ŻÓŁW</span> i <span>żółw</span></p>"};
        QTest::newRow("only inside tags")
            << QStringList{"<img alt=\"kot\" src=\"kot.png\">", "<a href=\"kot\">x</a>"} << "kot"
            << QStringList{"<img alt=\"kot\" src=\"kot.png\">", "<a href=\"kot\">x</a>"};
        // Both hits in "kot kot>" have the closing bracket as the nearest one behind them, so
        // neither is wrapped.
        QTest::newRow("only closing bracket is the last character")
            << QStringList{"Ala kot ma>", "kot kot>"} << "kot" << QStringList{"Ala kot ma>", "kot kot>"};
        // In the whole line the nearest bracket before the second hit is the opening one, yet the
        // hit is wrapped: the backward scan reaches no further than the end of the previous hit.
        QTest::newRow("earlier hit hides the opening bracket")
            << QStringList{"<kot kot"} << "kot" << QStringList{"<kot <span>kot</span>"};
        QTest::newRow("hits do not overlap") << QStringList{"aaa"} << "aa" << QStringList{"<span>aa</span>a"};
        QTest::newRow("adjacent hits") << QStringList{"kotKOT"} << "kot"
                                       << QStringList{"<span>kot</span><span>KOT</span>"};
        // The phrase is also the name of the inserted tag, so a search that ran over its own
        // output would find hits in the markup.
        QTest::newRow("inserted markup is not searched")
            << QStringList{"span span"} << "span" << QStringList{"<span>span</span> <span>span</span>"};
        QTest::newRow("phrase across a line break")
            << QStringList{"Ala ko", "t ma"} << "kot" << QStringList{"Ala ko", "t ma"};
        QTest::newRow("every line searched") << QStringList{"kot", "", "<b>kot</b>", "pies"} << "kot"
                                             << QStringList{"<span>kot</span>", "", "<b><span>kot</span></b>", "pies"};
        QTest::newRow("phrase beginning with a bracket") << QStringList{"a <b> c"} << "<b" << QStringList{"a <b> c"};
        // An empty phrase means no highlighting, and the line comes back unchanged. The random
        // test below leaves this case out, because the literal helper cannot handle it.
        QTest::newRow("empty phrase") << QStringList{"kot <b>"} << "" << QStringList{"kot <b>"};
    }
    void highlightPhrase_wrapsHitsOutsideTags()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, phrase);
        QFETCH(QStringList, expected);
        highlightPhrase(lines, phrase);
        QCOMPARE(lines, expected);
    }

    void highlightPhrase_randomLines_matchCuttingAfterEveryHit()
    {
        // Few letters and many brackets make hits, half-open tags and neighbouring hits frequent.
        // The Polish letter in both cases checks that lower-casing works beyond ASCII.
        const QString alphabet = "kotKOT <>żŻ";
        const QStringList phrases{"kot", "k", "ot", "o t", "żk", "<k", "t>", "kk"};
        // A fixed seed gives the same lines on each run, so a failure can be repeated; the message
        // shows the line and the phrase that caused it.
        QRandomGenerator random(20240611);
        for (int round = 0; round < 3000; ++round) {
            const QString line = randomText(random, alphabet, 40);
            const QString phrase = phrases.at(random.bounded(phrases.size()));
            QStringList lines{line};
            highlightPhrase(lines, phrase);
            QVERIFY2(lines.first() == highlightLiterally(line, phrase), qPrintable(line + " / " + phrase));
        }
    }

    void start_loadsHeaderAndFooterLines()
    {
        QCOMPARE(m_composer.headerLines.size(), 31);
        QCOMPARE(m_composer.headerLines.first(), QString("<html>"));
        QCOMPARE(m_composer.headerLines.last(), QString("<body topmargin=\"6px\">"));
        QCOMPARE(m_composer.footerLines, QStringList({"</body>", "</html>"}));
    }

    // The body column holds just the slide's own lines; expectedPage() puts the frame around them.
    void composeSlidePage_framesTransformedSlideLines_data()
    {
        QTest::addColumn<QString>("slide");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QStringList>("body");

        // A listed letter is bound when it has a space on both sides: the space behind it is
        // replaced, the one in front stays. The rows that follow take one of these conditions
        // away: a line break, a tag or a letter outside the list.
        QTest::newRow("one-letter words bound") << "<p>Ala i kot w domu</p>"
                                                << "" << QStringList{"<p>Ala i&nbsp;kot w&nbsp;domu</p>"};
        QTest::newRow("w at line end") << "<p>Ala i kot w\r\ndomu</p>"
                                       << "" << QStringList{"<p>Ala i&nbsp;kot w", "domu</p>"};
        QTest::newRow("w after a tag") << "<p>w domu</p>"
                                       << "" << QStringList{"<p>w domu</p>"};
        QTest::newRow("w at line start") << "kot\r\nw domu"
                                         << "" << QStringList{"kot", "w domu"};
        QTest::newRow("u is not in the list") << "<p>jest u nas</p>"
                                              << "" << QStringList{"<p>jest u nas</p>"};
        QTest::newRow("other one-letter words") << " u e y U E Y ą ę"
                                                << "" << QStringList{" u e y U E Y ą ę"};
        QTest::newRow("every listed letter")
            << " w x i x a x z x o x W x I x A x Z x O x"
            << ""
            << QStringList{
                   " w&nbsp;x i&nbsp;x a&nbsp;x z&nbsp;x o&nbsp;x W&nbsp;x I&nbsp;x A&nbsp;x Z&nbsp;x O&nbsp;x"};
        // The w pass takes the space in front of i, so the i pass finds nothing; a still has its
        // leading space and takes the one in front of z, and so on along the run. The last letter,
        // O, has no leading space left and a full stop behind it.
        QTest::newRow("run of letters binds every other one")
            << " w i a z o W I A Z O."
            << "" << QStringList{" w&nbsp;i a&nbsp;z o&nbsp;W I&nbsp;A Z&nbsp;O."};
        QTest::newRow("later pass finds its space") << " a w domu"
                                                    << "" << QStringList{" a&nbsp;w&nbsp;domu"};
        QTest::newRow("earlier pass took the space") << " w a domu"
                                                     << "" << QStringList{" w&nbsp;a domu"};
        // The a pass runs before the W pass and takes the space that W would need in front of it.
        QTest::newRow("lower case before capitals") << " a W domu"
                                                    << "" << QStringList{" a&nbsp;W domu"};
        // The first match uses up the space behind the first w, so the second w has none left in
        // front; the search goes on from there and next matches the third.
        QTest::newRow("occurrences in one pass do not overlap") << " w w w domu"
                                                                << "" << QStringList{" w&nbsp;w w&nbsp;domu"};
        QTest::newRow("tab is not a space") << "\tw\tdomu i\tkot"
                                            << "" << QStringList{"\tw\tdomu i\tkot"};

        // The folder is inserted where the text has img, one space, src and a double quote, all in
        // lower case. The rows below change one of these details at a time, and the tag then stays
        // as it was.
        QTest::newRow("picture") << "<img src=\"x.png\">"
                                 << "" << QStringList{"<img src=\"/srv/kolva/dane/praktyk/x.png\">"};
        QTest::newRow("several pictures")
            << "<p><img src=\"a.png\"> oraz <img src=\"b.png\"></p>\r\n<img src=\"c.png\">"
            << ""
            << QStringList{"<p><img src=\"/srv/kolva/dane/praktyk/a.png\"> oraz "
                           "<img src=\"/srv/kolva/dane/praktyk/b.png\"></p>",
                           "<img src=\"/srv/kolva/dane/praktyk/c.png\">"};
        QTest::newRow("picture in capitals") << "<IMG SRC=\"x.png\">"
                                             << "" << QStringList{"<IMG SRC=\"x.png\">"};
        QTest::newRow("picture with two spaces") << "<img  src=\"x.png\">"
                                                 << "" << QStringList{"<img  src=\"x.png\">"};
        QTest::newRow("picture in single quotes") << "<img src='x.png'>"
                                                  << "" << QStringList{"<img src='x.png'>"};
        QTest::newRow("picture with an attribute first") << "<img alt=\"\" src=\"x.png\">"
                                                         << "" << QStringList{"<img alt=\"\" src=\"x.png\">"};
        // The source itself is not examined, so even a full address gets the folder in front.
        QTest::newRow("folder prefixed to any source")
            << "<img src=\"http://x/y.png\">"
            << "" << QStringList{"<img src=\"/srv/kolva/dane/praktyk/http://x/y.png\">"};

        QTest::newRow("highlight, then binding")
            << "<p title=\"kot\">Kot i kot</p>"
            << "kot" << QStringList{"<p title=\"kot\"><span>Kot</span> i&nbsp;<span>kot</span></p>"};
        // Once wrapped, the letter has brackets instead of spaces for neighbours, so binding
        // passes it by. Binding first would have replaced the space behind it.
        QTest::newRow("highlighted letter is no longer a word") << "Dom w lesie"
                                                                << "w" << QStringList{"Dom <span>w</span> lesie"};
        QTest::newRow("phrase only inside tags")
            << "<img src=\"kot.png\" alt=\"kot\">"
            << "kot" << QStringList{"<img src=\"/srv/kolva/dane/praktyk/kot.png\" alt=\"kot\">"};
        QTest::newRow("polish capitals highlighted") << "<p>Duży ŻÓŁW</p>"
                                                     << "żółw" << QStringList{"<p>Duży <span>ŻÓŁW</span></p>"};
        QTest::newRow("phrase across a line break") << "<p>ko\r\nt</p>"
                                                    << "kot" << QStringList{"<p>ko", "t</p>"};
        QTest::newRow("phrase across a lone lf") << "<p>ko\nt</p>"
                                                 << "kot" << QStringList{"<p>ko", "t</p>"};

        // Code and text kept as written: no binding, no highlight inside script, style, pre and textarea.
        QTest::newRow("script left alone")
            << "<script>var w = 1; for (var i = 0; i < 2; ++i) w = i;</script> x i b"
            << "i" << QStringList{"<script>var w = 1; for (var i = 0; i < 2; ++i) w = i;</script> x <span>i</span> b"};
        // The protected stretch runs on across line breaks, and normal treatment resumes right
        // behind the end tag, within the same line.
        QTest::newRow("script over lines")
            << "<p>a w b</p><script type=\"text/javascript\">\r\nvar w = 1;\r\n</script> x i b"
            << ""
            << QStringList{"<p>a w&nbsp;b</p><script type=\"text/javascript\">", "var w = 1;", "</script> x i&nbsp;b"};
        QTest::newRow("style, pre and textarea")
            << "<style> a w b </style>x w y<pre class=\"k\"> a w b </pre><TEXTAREA> a w b </TEXTAREA> z"
            << ""
            << QStringList{"<style> a w b </style>x w&nbsp;y<pre class=\"k\"> a w b </pre><TEXTAREA> a w b "
                           "</TEXTAREA> z"};
        QTest::newRow("end tag in other case") << "<Script>var w = 1</SCRIPT> w x"
                                               << "" << QStringList{"<Script>var w = 1</SCRIPT> w&nbsp;x"};
        // The tag name has to match as a whole: "preface" begins with "pre" but its content is
        // bound like other text.
        QTest::newRow("a longer tag name is text") << "<preface> x w b</preface>"
                                                   << "" << QStringList{"<preface> x w&nbsp;b</preface>"};
        // Without an end tag, the protection lasts to the end of the slide.
        QTest::newRow("script never closed") << "x w y<script>\r\nvar w = 1 w x"
                                             << "" << QStringList{"x w&nbsp;y<script>", "var w = 1 w x"};
        QTest::newRow("highlight outside the script only")
            << "<script>kot()</script>Kot<pre>kot</pre>"
            << "kot" << QStringList{"<script>kot()</script><span>Kot</span><pre>kot</pre>"};

        QTest::newRow("empty slide") << ""
                                     << "" << QStringList{};
        QTest::newRow("mixed line ends") << "a\rb\nc\r\nd"
                                         << "" << QStringList{"a", "b", "c", "d"};
        // CR followed by LF is one break, but in the reverse order each of them is a break of its
        // own, which leaves an empty line between a and b.
        QTest::newRow("lf cr is two breaks") << "a\n\rb"
                                             << "" << QStringList{"a", "", "b"};
        QTest::newRow("empty lines kept") << "\r\na\r\n\r\nb\n\n"
                                          << "" << QStringList{"", "a", "", "b", ""};
        // A break ends a line and does not open a new one, so the text behind the last break
        // counts as a line only when it is not empty.
        QTest::newRow("trailing break adds no line") << "a\r\n"
                                                     << "" << QStringList{"a"};
        // The CR separates the two letters before binding can matter: neither w nor a has a space
        // behind it in its own line.
        QTest::newRow("lone cr ends a word") << " w\r a"
                                             << "" << QStringList{" w", " a"};
    }
    void composeSlidePage_framesTransformedSlideLines()
    {
        QFETCH(QString, slide);
        QFETCH(QString, phrase);
        QFETCH(QStringList, body);
        m_composer.composeSlidePage(slide, phrase, folder);
        QCOMPARE(m_composer.pageLines, expectedPage(body));
    }

    void composeSlidePage_randomText_bindsAsTenPassesOverTheBody()
    {
        // The doubled space raises the chance of one-letter words. The letters u and x are not
        // bound, and the semicolon is also the last character of the inserted entity. There are no
        // brackets, so tags, pictures and protected stretches play no part.
        const QString alphabet = "  wiazoWIAZOux;\r\n";
        QRandomGenerator random(20240612);
        for (int round = 0; round < 3000; ++round) {
            const QString slide = randomText(random, alphabet, 30);
            m_composer.composeSlidePage(slide, QString(), folder);
            // Splitting and joining first turns all breaks into CRLF, then the ten passes run over
            // the whole text. A match needs plain spaces on both sides, so none can reach across a
            // line.
            const QStringList body = splitLines(bindLiterally(joinLines(splitLines(slide))));
            // Line breaks are shown as visible escapes in the message; printed raw, they would
            // hide which kind the failing slide contained.
            QVERIFY2(m_composer.pageLines == expectedPage(body),
                     qPrintable(QString(slide).replace("\r", "\\r").replace("\n", "\\n")));
        }
    }

    void composeSlidePage_folderWithLineBreak_pageSplitsThere()
    {
        // The breaks come in with the folder, not with the slide, and must still produce separate
        // page lines. Binding applies to the folder's part too, as " i " in the middle line shows.
        m_composer.composeSlidePage("<img src=\"x.png\"> i kot", QString(), "a\nb i c\r");
        QCOMPARE(m_composer.pageLines, expectedPage({"<img src=\"a", "b i&nbsp;c", "x.png\"> i&nbsp;kot"}));
    }

    void composeSlidePage_emptySlide_headerEmptyTableFooter()
    {
        m_composer.composeSlidePage(QString(), "kot", folder);
        const QStringList &page = m_composer.pageLines;
        // 31 header lines, the two table lines and the two footer lines make 35; an empty slide
        // adds none between the table lines.
        QCOMPARE(page.size(), 35);
        QCOMPARE(page.mid(0, 31), splitLines(loadTemplate(1001)));
        QCOMPARE(page.mid(31), QStringList({tableOpenLine, tableCloseLine, "</body>", "</html>"}));
    }

    void composeSlidePage_joinedPage_everyLineEndsWithCrLf()
    {
        m_composer.composeSlidePage("<p>Ala\nma\rkota</p>", QString(), folder);
        const QString text = joinLines(m_composer.pageLines);
        QVERIFY(text.startsWith("<html>\r\n<head>\r\n"));
        QVERIFY(text.endsWith("<body topmargin=\"6px\">\r\n" + tableOpenLine + "\r\n<p>Ala\r\nma\r\nkota</p>\r\n" +
                              tableCloseLine + "\r\n</body>\r\n</html>\r\n"));
        // Looks for an LF without a CR before it or a CR without an LF behind it. The pattern
        // needs a neighbouring character, so the checks of the beginning and end above cover the
        // edges of the text.
        QVERIFY(!text.contains(QRegularExpression("[^\r]\n|\r[^\n]")));
    }

    void composeSlidePage_folderComesBeforeBinding_spacesInFolderBound()
    {
        m_composer.composeSlidePage("<img src=\"x.png\">", QString(), "/media/Moje i Twoje/");
        QCOMPARE(m_composer.pageLines.at(32), QString("<img src=\"/media/Moje i&nbsp;Twoje/x.png\">"));
    }

    void composeSlidePage_again_replacesThePage()
    {
        // The first slide has two lines and the second one, so a line left over from the first
        // would show up in the comparison.
        m_composer.composeSlidePage("pierwszy\r\nslajd", QString(), folder);
        m_composer.composeSlidePage("drugi", QString(), folder);
        QCOMPARE(m_composer.pageLines, expectedPage({"drugi"}));
    }

    void stop_clearsTheLists_startLoadsAgain()
    {
        // Uses a composer of its own, because stop() on the shared one would empty the header that
        // other tests read.
        PageComposer composer;
        composer.start();
        composer.composeSlidePage("kot", QString(), folder);
        composer.stop();
        QVERIFY(composer.headerLines.isEmpty());
        QVERIFY(composer.footerLines.isEmpty());
        QVERIFY(composer.bodyLines.isEmpty());
        QVERIFY(composer.pageLines.isEmpty());
        composer.start();
        QCOMPARE(composer.headerLines, m_composer.headerLines);
        QCOMPARE(composer.footerLines, m_composer.footerLines);
    }
};

// Creates no application object, since these tests need no event loop. The moc file is included
// below because the class with Q_OBJECT is defined in a source file.
QTEST_APPLESS_MAIN(PageComposerTest)
#include "pagecomposer_test.moc"
