/*
 * Sends link texts to runLinkCommand and compares the complete, ordered list of calls that arrive
 * at a recording object. The table rows run with every look-up succeeding; the cases after them
 * change the recorder's answers before sending a link. Because whole lists are compared, an extra
 * call or a changed order fails a case just as a wrong argument does. Each row or case builds its
 * own recorder, so nothing carries over. The last pair of methods checks the number parsing on its
 * own.
 */
#include "linkcommands.h"

#include <QTest>

using namespace kolva;

namespace {

// Records every call as one line; the answers of the look-ups are set per case.
class RecordingTargets : public LinkTargets
{
public:
    // Lines stand in order of arrival. anyPresentationOpen, fileState and programFolder add none,
    // so the tests don't fix how often or when those are asked.
    QStringList calls;
    bool windowsOpen = false;
    bool topicFound = true;
    bool documentFound = true;
    // Comes back as the last argument of showDocument, which shows that the link read from the
    // view is the one passed on.
    QString viewLink = "OR0_PR_111_1113";

    void showMessage(const QString &text) override { calls << "message " + text; }
    bool anyPresentationOpen() const override { return windowsOpen; }
    void minimizeAllPresentations() override { calls << "minimize"; }
    bool showTopic(const QString &prefix, int topic, int slide) override
    {
        calls << QString("showTopic %1 %2 %3").arg(prefix).arg(topic).arg(slide);
        return topicFound;
    }
    QString currentViewLink() override
    {
        calls << "currentViewLink";
        return viewLink;
    }
    void showDocumentsPage() override { calls << "documentsPage"; }
    bool showDocument(int group, int document, const QString &returnLink) override
    {
        calls << QString("showDocument %1 %2 %3").arg(group).arg(document).arg(returnLink);
        return documentFound;
    }
    void documentShown() override { calls << "documentShown"; }
    void openPresentation(const QString &prefix, int topic, int slide, bool strip, const QString &key) override
    {
        // The bool is written as a number, so strip reads 1 or 0 in the expected lines.
        calls << QString("openPresentation %1 %2 %3 %4 %5").arg(prefix).arg(topic).arg(slide).arg(strip).arg(key);
    }
    void showEntry(int id) override { calls << QString("showEntry %1").arg(id); }
    // The answer ignores both arguments of fileState. Usable lets the film rows of the table reach
    // playFilm.
    ContentFileState filmState = ContentFileState::Usable;
    ContentFileState fileState(const QString &, const QString &) const override { return filmState; }
    void playFilm(const QString &path, const QString &title) override { calls << "playFilm " + path + "|" + title; }
    // Ends in a slash; the expected film paths are this text, then "dane/film/", then what follows
    // "AVI_" in the link.
    QString programFolder() const override { return "/opt/kolva/"; }
};

} // namespace

class LinkCommandsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls runLinkCommand once for each row added here, with the link text and the exact
    // calls it must cause.
    void runLinkCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("calls");
        const QStringList topic12 = {"showTopic PRAKTYK 12 0"};
        QTest::newRow("about:blank prefix") << "about:blankOR0_PR_12_0" << topic12;
        QTest::newRow("about: prefix") << "about:OR0_PR_12_0" << topic12;
        QTest::newRow("blank prefix") << "blankOR0_PR_12_0" << topic12;
        QTest::newRow("tips with slide") << "OR0_WR_5_57" << QStringList{"showTopic RADY 5 57"};
        // "+12" reads as 12 and "-0" as 0, so the sign alone doesn't make a link bad.
        QTest::newRow("signed numbers") << "OR0_PR_+12_-0" << topic12;
        // The first number must be at least 1, while the second may be 0, as in the rows above.
        QTest::newRow("topic 0") << "OR0_PR_0_5" << QStringList{"message Błędne CMD: 'OR0_PR_0_5'"};
        QTest::newRow("no second number") << "OR0_PR_12" << QStringList{"message Błędne CMD: 'OR0_PR_12'"};
        QTest::newRow("second number -1") << "OR0_PR_12_-1" << QStringList{"message Błędne CMD: 'OR0_PR_12_-1'"};
        QTest::newRow("second not a number") << "OR0_PR_12_x" << QStringList{"message Błędne CMD: 'OR0_PR_12_x'"};
        QTest::newRow("unknown module") << "OR0_XX_12_0" << QStringList{"message Błędne CMD: 'OR0_XX_12_0'"};
        QTest::newRow("lower-case module") << "OR0_pr_12_0" << QStringList{"message Błędne CMD: 'OR0_pr_12_0'"};
        // The prefix is cut off before the link is judged, so the message quotes the link without
        // "about:".
        QTest::newRow("prefix then bad") << "about:OR0_PR_0_0" << QStringList{"message Błędne CMD: 'OR0_PR_0_0'"};
        // A well-formed link of this kind causes no call at all, not even a message.
        QTest::newRow("OR1 silent") << "OR1_PR_12_0" << QStringList{};
        QTest::newRow("OR3 silent") << "OR3_PR_12_0" << QStringList{};
        QTest::newRow("tests go nowhere") << "OR0_TE_3_0" << QStringList{};
        // OR2 opens the window with strip 1 and OR4 with 0. The key is the link text itself, again
        // without "about:".
        QTest::newRow("window with strip")
            << "OR2_PR_12_345" << QStringList{"openPresentation PRAKTYK 12 345 1 OR2_PR_12_345"};
        QTest::newRow("window without strip")
            << "about:OR4_WR_7_0" << QStringList{"openPresentation RADY 7 0 0 OR4_WR_7_0"};
        // The link of the current view is read before the documents page is shown, and
        // documentShown comes last, after a successful look-up.
        QTest::newRow("document") << "OR0_DO_11_101"
                                  << QStringList{"currentViewLink", "documentsPage",
                                                 "showDocument 11 101 OR0_PR_111_1113", "documentShown"};
        QTest::newRow("glossary") << "SL_57" << QStringList{"showEntry 57"};
        QTest::newRow("glossary 0") << "SL_0" << QStringList{"message Błędny link do słownika: 'SL_0'"};
        QTest::newRow("glossary empty") << "SL_" << QStringList{"message Błędny link do słownika: 'SL_'"};
        // "SL" is enough to make it a glossary link: the text is reported as a bad one and not as
        // an unknown command.
        QTest::newRow("glossary letters") << "SLx" << QStringList{"message Błędny link do słownika: 'SLx'"};
        // The path keeps the file name as it is. The title loses the extension and its first
        // underscore becomes a blank, so Ab_cd_ef.avi gives "Ab cd_ef".
        QTest::newRow("film") << "AVI_Ab_cd_ef.avi"
                              << QStringList{"playFilm /opt/kolva/dane/film/Ab_cd_ef.avi|Ab cd_ef"};
        QTest::newRow("film in a subfolder")
            << "AVI_bhp/przerwa.avi" << QStringList{"playFilm /opt/kolva/dane/film/bhp/przerwa.avi|bhp/przerwa"};
        // A content link never reaches a file outside the film folder, nor the folder itself.
        QTest::newRow("film escaping its folder")
            << "AVI_../../../../etc/passwd"
            << QStringList{
                   "message Odrzucono plik spoza folderu treści: '/opt/kolva/dane/film/../../../../etc/passwd'"};
        QTest::newRow("film without a name")
            << "AVI_" << QStringList{"message Odrzucono plik, który nie jest zwykłym plikiem: '/opt/kolva/dane/film/'"};
        QTest::newRow("film named dot")
            << "AVI_."
            << QStringList{"message Odrzucono plik, który nie jest zwykłym plikiem: '/opt/kolva/dane/film/.'"};
        QTest::newRow("negative topic") << "OR0_PR_-5_0" << QStringList{"message Błędne CMD: 'OR0_PR_-5_0'"};
        QTest::newRow("window on negative numbers")
            << "OR2_PR_-5_-5" << QStringList{"message Błędne CMD: 'OR2_PR_-5_-5'"};
        QTest::newRow("negative slide") << "OR4_WR_5_-2" << QStringList{"message Błędne CMD: 'OR4_WR_5_-2'"};
        QTest::newRow("glossary negative") << "SL_-1" << QStringList{"message Błędny link do słownika: 'SL_-1'"};
        QTest::newRow("unknown") << "XYZ" << QStringList{"message Nieznane polecenie: 'XYZ'"};
        QTest::newRow("empty") << "" << QStringList{"message Nieznane polecenie: ''"};
        QTest::newRow("case matters") << "or0_PR_12_0" << QStringList{"message Nieznane polecenie: 'or0_PR_12_0'"};
    }
    void runLinkCommand()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, calls);
        RecordingTargets targets;
        // The namespace is needed: inside this class the plain name finds the test method, which
        // takes no arguments.
        kolva::runLinkCommand(targets, command);
        QCOMPARE(targets.calls, calls);
    }

    // The minimising comes before the search, so it has happened even when the topic turns out to
    // be missing.
    void goToTopic_minimisesOpenWindowsFirst_evenWhenNothingIsFound()
    {
        RecordingTargets targets;
        targets.windowsOpen = true;
        targets.topicFound = false;
        kolva::runLinkCommand(targets, "OR0_WR_5_6");
        QCOMPARE(targets.calls,
                 QStringList({"minimize", "showTopic RADY 5 6", "message Nie znaleziono 5:6 w tabeli 'RADY'."}));
        // Cleared so that the second list holds only its own calls; windowsOpen is still true. The
        // OR0_TE link, which does nothing without open windows, now minimises them and stops
        // there.
        targets.calls.clear();
        kolva::runLinkCommand(targets, "OR0_TE_3_0");
        QCOMPARE(targets.calls, QStringList({"minimize"}));
    }

    void document_notFound_staysOnTheDocumentsPage()
    {
        RecordingTargets targets;
        targets.documentFound = false;
        // An empty return link leaves the blank at the end of "showDocument 3 9 ". documentShown
        // is absent from the list because the look-up failed.
        targets.viewLink.clear();
        kolva::runLinkCommand(targets, "OR0_DO_3_9");
        QCOMPARE(targets.calls, QStringList({"currentViewLink", "documentsPage", "showDocument 3 9 ",
                                             "message Nie znaleziono 3:9 w tabeli 'DOKUMENTY'."}));
    }

    // A film the folder holds as a link out of it or as something other than a file is refused, not "missing".
    void film_refusedFile_isReportedAsRefused_data()
    {
        QTest::addColumn<ContentFileState>("state");
        QTest::addColumn<QString>("message");
        QTest::newRow("link out") << ContentFileState::OutsideFolder
                                  << "Odrzucono plik spoza folderu treści: '/opt/kolva/dane/film/x.avi'";
        QTest::newRow("device or fifo")
            << ContentFileState::NotAFile
            << "Odrzucono plik, który nie jest zwykłym plikiem: '/opt/kolva/dane/film/x.avi'";
    }
    void film_refusedFile_isReportedAsRefused()
    {
        QFETCH(ContentFileState, state);
        QFETCH(QString, message);
        RecordingTargets targets;
        targets.filmState = state;
        // Here the path text is acceptable and the refusal follows from the answer of fileState;
        // playFilm must not be called.
        kolva::runLinkCommand(targets, "AVI_x.avi");
        QCOMPARE(targets.calls, QStringList({"message " + message}));
    }

    void film_missingFile_isReportedWithItsPath()
    {
        RecordingTargets targets;
        targets.filmState = ContentFileState::Missing;
        kolva::runLinkCommand(targets, "AVI_przerwa.avi");
        QCOMPARE(targets.calls, QStringList({"message Brak pliku '/opt/kolva/dane/film/przerwa.avi'"}));
    }

    void strToIntDef_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "345" << 345;
        QTest::newRow("minus") << "-7" << -7;
        QTest::newRow("plus") << "+7" << 7;
        QTest::newRow("empty") << "" << 99;
        QTest::newRow("letters") << "12a" << 99;
        QTest::newRow("blank inside") << "1 2" << 99;
        // The number doesn't fit into an int, so the fallback comes back instead of a cut-off
        // value.
        QTest::newRow("too large") << "99999999999" << 99;
    }
    // 99 is the fallback given to toIntOr, so a row expecting 99 is a refused text. "12a" is
    // refused as a whole and not read as 12.
    void strToIntDef()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(toIntOr(text, 99), value);
    }
};

QTEST_APPLESS_MAIN(LinkCommandsTest)
#include "linkcommands_test.moc"
