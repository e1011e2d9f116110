/*
 * Runs two test objects over small databases made from the records in content(). One drives a
 * single definitions module hosted on its own, rebuilt for each test; the other starts the program
 * and works through its main window and search window. A search replaces the module's normal tree
 * with the slides found, and ending it brings the normal tree back. Most checks read that tree
 * through paths() as a list of leaf paths, so the names, phrases and IDs they expect depend on
 * content() and change with it.
 */
#include "definitionsmodule.h"
#include "presentationframe.h"
#include "presentationwindow.h"
#include "tipsmodule.h"
#include "modulesearchwindow.h"
#include "fbdatabase.h"
#include "slideindex.h"
#include "slideindexservice.h"
#include "fixture.h"
#include "hostedmodule.h"
#include "pagebrowser.h"
#include "moduletabs.h"
#include "pagescript.h"
#include "panelhost.h"
#include "programrun.h"
#include "records.h"
#include "testmain.h"
#include "windowenvironment.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWebEngineProfile>

#include <sys/stat.h>

using namespace kolva;
using namespace kolva::testing;

namespace {

// The tests below refer to these rows by number: slideRecord(22, 2, 3, ...) is the slide with ID
// 22, the third of node 2, "Oświetlenie", and shows up in a search as "Slajd 3".
QMap<QString, QString> content()
{
    // Each odd row serves a case: "ŻÓŁW" in capitals, "żółw" on a second line, "zolwik" only
    // inside a tag, "a kot" beside "akot" for the leading space, and a group whose one
    // presentation has no hit and must vanish with it.
    const QString definitions =
        nodeRecord(1, 0, "G", 1, "Biuro") + nodeRecord(2, 1, "P", 1, "Oświetlenie") +
        nodeRecord(3, 1, "P", 2, "Krzesło") + nodeRecord(4, 0, "G", 2, "Przykłady/Zagadnienia pokrewne") +
        nodeRecord(5, 4, "P", 1, "Ukryta") + nodeRecord(6, 0, "G", 3, "Pusta grupa") +
        nodeRecord(7, 6, "P", 1, "Bez trafień") + nodeRecord(8, 0, "P", 4, "Spacje") +
        slideRecord(20, 2, 1, "<p>Światło i ŻÓŁW na biurku</p>") + slideRecord(21, 2, 2, "<p>Nic ciekawego</p>") +
        slideRecord(22, 2, 3, "<p>Kolejny\nżółw tutaj</p>") +
        slideRecord(30, 3, 1, "<p><img src=\"zolwik.png\"> obrazek</p>") +
        slideRecord(50, 5, 1, "<p>pokrewny żółw</p>") + slideRecord(70, 7, 1, "<p>nic</p>") +
        slideRecord(80, 8, 1, "<p>a kot</p>") + slideRecord(81, 8, 2, "<p>akot</p>");
    // The word "kocie" occurs only here, so a hit for it proves that the tips were searched and
    // not the definitions.
    const QString tips = nodeRecord(1, 0, "P", 1, "Rada") + slideRecord(10, 1, 1, "<p>rada o kocie</p>");
    return {{"praktyk.rec", definitions}, {"rady.rec", tips}};
}

// Lists the leaves only, each with the names above it, in tree order. A group or presentation
// without children is a leaf itself, so one left behind by a search would show up in the result.
QStringList paths(NodeTreeView *tree)
{
    QStringList result;
    // A std::function rather than auto, because the lambda calls itself by name.
    std::function<void(const QModelIndex &, const QString &)> walk = [&](const QModelIndex &item,
                                                                         const QString &prefix) {
        // The separator has spaces around it, which keeps it distinct from the slash inside
        // "Przykłady/Zagadnienia pokrewne".
        const QString path = prefix.isEmpty() ? item.data().toString() : prefix + " / " + item.data().toString();
        if (tree->model()->rowCount(item) == 0)
            result.append(path);
        for (int i = 0; i < tree->model()->rowCount(item); ++i)
            walk(childNode(item, i), path);
    };
    for (int i = 0; i < tree->topLevelCount(); ++i)
        walk(tree->topLevelNode(i), QString());
    return result;
}

// Finds a slide node by its own name and its parent's, since "Slajd 1" occurs under several
// presentations. Returns an invalid index when there is none.
QModelIndex find(NodeTreeView *tree, const QString &presentation, const QString &child)
{
    for (const QModelIndex &item : tree->nodesInTreeOrder()) {
        if (nodeName(item) != presentation)
            continue;
        for (int i = 0; i < tree->model()->rowCount(item); ++i) {
            if (nodeName(childNode(item, i)) == child)
                return childNode(item, i);
        }
    }
    return QModelIndex();
}

// Looks by name alone, which suffices for groups and presentations because their names differ in
// content().
QModelIndex nodeNamed(NodeTreeView *tree, const QString &name)
{
    return tree->findFirst([&name](const TreeNode &node) { return node.name == name; });
}

} // namespace

class ModuleSearchTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContentFixture> m_content;
    // Owns both the environment and the module. m_env and m_module point into it and are valid
    // only from init() to cleanup().
    std::unique_ptr<HostedModule<DefinitionsModule>> m_hosted;
    WindowEnvironment *m_env = nullptr;
    DefinitionsModule *m_module = nullptr;

    NodeTreeView *tree() { return m_module->tree; }

    // The slides in content() have no span of their own, so the spans counted are those added by
    // highlighting.
    int highlightedSpans()
    {
        return evaluate(m_module->presentation->browser->page(), "document.getElementsByTagName('span').length").toInt();
    }

    // Selects a node and waits for its slide's page.
    bool open(QModelIndex item)
    {
        // The spy has to exist before the selection changes, or a quick load could finish unseen.
        // A true result means that loadFinished arrived in time, not that the load succeeded.
        QSignalSpy loaded(m_module->presentation->browser, &QWebEngineView::loadFinished);
        tree()->setCurrentIndex(item);
        return loaded.wait(15000);
    }

private slots:
    void initTestCase()
    {
        m_content = std::make_unique<ContentFixture>(content());
        installContentScheme(QWebEngineProfile::defaultProfile(), m_content->programFolder() + "dane");
    }

    // Qt Test calls this before every test and every data row, so no search, selection or message
    // carries over from one to the next.
    void init()
    {
        m_hosted = std::make_unique<HostedModule<DefinitionsModule>>(m_content->programFolder());
        m_env = &m_hosted->env;
        m_module = m_hosted->module.get();
    }

    void cleanup() { m_hosted.reset(); }

    void slideContains_data()
    {
        // The phrases are in lower case, as search() stores them; the html keeps its own letter
        // case.
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<bool>("hit");
        QTest::newRow("any letter case") << "<p>Kot i KOT</p>"
                                         << "kot" << true;
        QTest::newRow("Polish capitals") << "<p>ŻÓŁW</p>"
                                         << "żółw" << true;
        // The raw html is matched, so markup and entities count as text.
        QTest::newRow("inside a tag") << "<img src=\"Zolwik.png\">"
                                      << "zolwik" << true;
        QTest::newRow("an entity as written") << "<p>&oacute;</p>"
                                              << "&oacute;" << true;
        // The phrase is not trimmed: without its space, "kot" would be found in "akot".
        QTest::newRow("leading space kept") << "<p>akot</p>"
                                            << " kot" << false;
        // The phrase equals part of the html character for character and still misses, because a
        // match may not span a line break.
        QTest::newRow("across a line break") << "<p>ko\r\nt</p>"
                                             << "ko\r\nt" << false;
        QTest::newRow("on a later line") << "<p>a</p>\r\n<p>b kot</p>"
                                         << "kot" << true;
        QTest::newRow("nothing") << "<p>pies</p>"
                                 << "kot" << false;
    }
    void slideContains()
    {
        QFETCH(QString, html);
        QFETCH(QString, phrase);
        QFETCH(bool, hit);
        // Qualified, because the test slot of the same name hides the function.
        QCOMPARE(kolva::slideContains(html, phrase), hit);
    }

    void search_leavesTheFoundSlidesUnderTheirPresentations()
    {
        m_module->search("ŻółW");
        QCOMPARE(m_module->phrase, QStringLiteral("żółw"));
        // The related topics take part; groups and presentations without hits are gone.
        QCOMPARE(paths(tree()), QStringList({"Biuro / Oświetlenie / Slajd 1", "Biuro / Oświetlenie / Slajd 3",
                                             "Przykłady/Zagadnienia pokrewne / Ukryta / Slajd 1"}));
        QModelIndex third = find(tree(), "Oświetlenie", "Slajd 3");
        QCOMPARE(third.data(KindRole).toInt(), 2);
        // IdRole holds the presentation's node ID, 2, while DataRole holds the slide's own ID, 22.
        QCOMPARE(third.data(IdRole).toInt(), 2);
        QCOMPARE(third.data(DataRole).toInt(), 22);
        // Both levels above the found slide must be open, so that the user sees the hit without
        // unfolding anything.
        QVERIFY(tree()->isExpanded(third.parent()) && tree()->isExpanded(third.parent().parent()));
        QCOMPARE(tree()->currentIndex().data().toString(), QStringLiteral("Biuro"));
        QVERIFY(tree()->hasFocus());
        QVERIFY(m_env->fakes.messages.messages.isEmpty());

        // A found slide opens its presentation there, with the phrase highlighted.
        QVERIFY(open(third));
        QCOMPARE(m_module->presentation->slidesQuery->asInteger("ID"), 22);
        QCOMPARE(m_module->title(), QStringLiteral("Oświetlenie"));
        // Slide 22 contains "żółw" once, so exactly one span is expected.
        QCOMPARE(highlightedSpans(), 1);
    }

    void search_phraseOnlyInATag_findsTheSlideWithoutHighlight()
    {
        m_module->search("zolwik");
        QCOMPARE(paths(tree()), QStringList({"Biuro / Krzesło / Slajd 1"}));
        QVERIFY(open(find(tree(), "Krzesło", "Slajd 1")));
        // The only hit is in the src of the picture, so there is no visible text to highlight.
        QCOMPARE(highlightedSpans(), 0);

        // A leading space is part of the phrase.
        m_module->search(" kot");
        QCOMPARE(paths(tree()), QStringList({"Spacje / Slajd 1"}));
    }

    // The rows lie on both sides of the three-character limit of the index, and include texts an
    // index could easily treat differently from a plain scan.
    void search_withSlideIndex_sameTreeAsWithout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("Polish letters") << "ŻółW";
        QTest::newRow("in a tag") << "zolwik";
        QTest::newRow("leading space") << " kot";
        QTest::newRow("two letters") << "ko";
        // Slide 22 holds these words on either side of a line break. Whatever the scan makes of
        // that, the index has to give the same.
        QTest::newRow("line break") << "kolejny\nżółw";
        // Quotes and operators must be taken as text to look for and not as part of a query.
        QTest::newRow("query syntax") << "\"kot\" AND NEAR(";
        QTest::newRow("no hit") << "nie ma takiego";
    }
    void search_withSlideIndex_sameTreeAsWithout()
    {
        QFETCH(QString, text);
        // The first search runs without an index and sets the standard: both its tree and its
        // messages are kept, since a search without hits also reports something.
        m_module->search(text);
        const QStringList scanned = paths(tree());
        const QStringList messages = m_env->fakes.messages.messages;

        // Declared before the index service, so the folder is removed only after the service using
        // it is gone.
        QTemporaryDir cache;
        SlideIndexService index(
            {m_content->databasePath(), "sysdba", QString(), "WIN1250", 3}, {"PRAKTYK", "RADY"}, cache.path());
        // Set up before prepare(), so that the signal cannot be missed.
        QSignalSpy ready(&index, &SlideIndexService::ready);
        index.prepare();
        QVERIFY(ready.wait(30000));
        QVERIFY(index.index());
        // Phrases of three characters or more are answered by the index.
        QCOMPARE(index.index()->find("PRAKTYK", text.toLower()).has_value(), text.size() >= 3);

        m_env->context.slideIndex = &index;
        // Goes back to the normal tree and clears the messages, so that the second search cannot
        // pass on what the first one left.
        m_module->endSearch();
        m_env->fakes.messages.messages.clear();
        m_module->search(text);
        // The index is local to this function while the environment lives until cleanup(). The
        // pointer is cleared before the comparisons, because a failing QCOMPARE returns at once.
        m_env->context.slideIndex = nullptr;
        QCOMPARE(paths(tree()), scanned);
        QCOMPARE(m_env->fakes.messages.messages, messages);
    }

    void search_withoutHits_emptiesTheTreeAndSaysSo()
    {
        m_module->toggleTree(); // the tree pane off: the search switches it on
        m_module->search("nie ma takiego");
        QVERIFY(m_module->treeShown());
        QCOMPARE(tree()->topLevelCount(), 0);
        QCOMPARE(m_env->fakes.messages.messages, QStringList({"Nie znaleziono pasujących wpisów."}));
        QVERIFY(m_module->groupList->isHidden());
        QVERIFY(m_module->presentation->isHidden());
    }

    void endSearch_bringsBackTheNormalTree_atThePresentationOfTheFoundSlide()
    {
        m_module->search("żółw");
        QVERIFY(open(find(tree(), "Oświetlenie", "Slajd 3")));
        m_module->endSearch();
        QVERIFY(m_module->phrase.isEmpty());
        QVERIFY(m_module->presentation->phrase.isEmpty());
        // The related topics appear only in search results, so their absence shows that the normal
        // tree is back.
        QVERIFY(!nodeNamed(tree(), "Przykłady/Zagadnienia pokrewne").isValid());
        QCOMPARE(tree()->currentIndex().data().toString(), QStringLiteral("Oświetlenie"));
        // The presentation stays selected but starts again at its first slide, ID 20, although
        // slide 22 was open.
        QCOMPARE(m_module->presentation->slidesQuery->asInteger("ID"), 20);
        // The normal tree ends at presentations: Oświetlenie, Krzesło, Bez trafień and Spacje make
        // four leaves.
        QCOMPARE(paths(tree()).size(), 4);
    }

    void endSearch_withoutASearch_rebuildsTheTreeAndRestartsThePresentation()
    {
        QVERIFY(open(nodeNamed(tree(), "Oświetlenie")));
        m_module->presentation->nextAction->trigger();
        QCOMPARE(m_module->presentation->slidesQuery->asInteger("ID"), 21);
        m_module->endSearch();
        QCOMPARE(tree()->currentIndex().data().toString(), QStringLiteral("Oświetlenie"));
        // Even with no search to end, endSearch() takes the presentation from slide 21 back to
        // slide 20.
        QCOMPARE(m_module->presentation->slidesQuery->asInteger("ID"), 20);
        QCOMPARE(paths(tree()).size(), 4);
        QVERIFY(m_env->fakes.messages.messages.isEmpty());
    }

    void trackSlide_followsPagingThroughThePresentation()
    {
        // The test joins the two parts itself: the presentation reports its ID and slide number on
        // paging, and the module moves the tree's selection to match.
        m_module->presentation->trackSlide = [this](int presentation, int number) {
            m_module->trackSlide(presentation, number);
        };
        m_module->search("żółw");
        QVERIFY(open(find(tree(), "Oświetlenie", "Slajd 1")));
        m_module->presentation->nextAction->trigger(); // slide 2: no hit, the presentation stays selected
        QCOMPARE(tree()->currentIndex().data().toString(), QStringLiteral("Oświetlenie"));
        m_module->presentation->nextAction->trigger(); // slide 3: its found-slide node
        QCOMPARE(tree()->currentIndex(), find(tree(), "Oświetlenie", "Slajd 3"));
        QCOMPARE(m_module->presentation->slidesQuery->asInteger("ID"), 22);
    }

    void searchWindowPlace_data()
    {
        QTest::addColumn<int>("buttonRight");
        QTest::addColumn<int>("bannerTop");
        // The right edge is the last pixel covered, so a button ending at 900 gives 900 - 345 + 1
        // = 556. The top lies 40 below the banner's top: 60 gives 100.
        QTest::addColumn<QPoint>("place");
        // The window is 345 x 89; the work area 1280 x 800 at (0, 0).
        QTest::newRow("right edges aligned") << 900 << 60 << QPoint(556, 100);
        // Aligned with the button the window would start at 1056 and stick out, so it moves back
        // to 1280 - 345 = 935.
        QTest::newRow("kept inside on the right") << 1400 << 60 << QPoint(935, 100);
        // 100 - 345 + 1 = -244 lies off the work area, so the left edge becomes 0.
        QTest::newRow("kept inside on the left") << 100 << 60 << QPoint(0, 100);
        // 780 + 40 = 820 is below the work area, so the top becomes 800 - 89 = 711.
        QTest::newRow("kept inside at the bottom") << 900 << 780 << QPoint(556, 711);
    }
    void searchWindowPlace()
    {
        QFETCH(int, buttonRight);
        QFETCH(int, bannerTop);
        QFETCH(QPoint, place);
        QCOMPARE(kolva::searchWindowPlace(buttonRight, bannerTop, QSize(345, 89), QRect(0, 0, 1280, 800)), place);
    }
};

// The search window in the running program: the tabs it follows and its own controls.
class SearchWindowTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContentFixture> m_content;
    // Shared by every Run of this object. initTestCase() restricts it to its owner before the
    // first one starts.
    QTemporaryDir m_private;

private slots:
    void initTestCase()
    {
        m_content = std::make_unique<ContentFixture>(content());
        installContentScheme(QWebEngineProfile::defaultProfile(), m_content->programFolder() + "dane");
        ::chmod(QFile::encodeName(m_private.path()).constData(), 0700);
    }

    void searchWindow_followsTheTabs_andClosingRestoresTheTrees()
    {
        Run run(m_content->programFolder(), m_private.path());
        // The windows are used only after start-up has finished.
        QVERIFY(run.waitForStartup());
        MainWindow *f = run.form();
        ModuleSearchWindow *search = run.program->windows().search;
        DefinitionsModule *definitions = run.program->windows().definitions;
        f->showDefinitionsAction->trigger();
        f->searchAction->trigger();
        QVERIFY(search->isVisible());
        QVERIFY(search->searchOpen);
        QCOMPARE(search->moduleName->text(), QStringLiteral("Definicje i przykłady"));
        // Right edges aligned with the search button.
        QCOMPARE(search->frameGeometry().right(), f->searchButton->mapToGlobal(QPoint(f->searchButton->width() - 1, 0)).x());

        // Two characters are too few. Triggering a disabled action does nothing, so the module's
        // phrase stays empty.
        search->textEdit->setText("żó");
        QVERIFY(!search->searchAction->isEnabled());
        search->searchAction->trigger();
        QCOMPARE(definitions->phrase, QString());
        search->textEdit->setText("żół");
        QVERIFY(search->searchAction->isEnabled());
        search->searchAction->trigger();
        // "żół" finds the same three slides as "żółw": 20, 22 and 50.
        QCOMPARE(paths(definitions->tree).size(), 3);

        // Paging in a presentation window moves the module's tree as paging in the module does.
        f->runLinkCommand("OR4_PR_2_0");
        QCOMPARE(f->presentationWindows().size(), 1);
        PresentationFrame *frame = f->presentationWindows().first()->frame;
        // The second slide has no hit, so the selection rests on the presentation; the next step
        // reaches the third, which has its own node.
        frame->nextAction->trigger();
        QCOMPARE(definitions->tree->currentIndex().data().toString(), QStringLiteral("Oświetlenie"));
        frame->nextAction->trigger();
        QCOMPARE(definitions->tree->currentIndex(), find(definitions->tree, "Oświetlenie", "Slajd 3"));
        f->closeAllPresentations();

        // A tab without search hides the window and keeps it open; coming back shows the same text and result.
        f->showDocumentsAction->trigger();
        QVERIFY(!search->isVisible());
        QVERIFY(search->searchOpen);
        QCOMPARE(search->moduleName->text(), QStringLiteral("Dokumenty"));
        // Called directly, since the window is hidden on this tab. It must report that the tab has
        // no search and leave the definitions' result alone.
        search->search();
        QCOMPARE(run.fakes.messages.messages, QStringList({"Zakładka bez wyszukiwania."}));
        f->showDefinitionsAction->trigger();
        QVERIFY(search->isVisible());
        QCOMPARE(search->textEdit->text(), QStringLiteral("żół"));
        QCOMPARE(paths(definitions->tree).size(), 3);

        // The tips module searches its own slides.
        f->showTipsAction->trigger();
        search->textEdit->setText("kocie");
        search->searchAction->trigger();
        QCOMPARE(paths(run.program->windows().tips->tree), QStringList({"Rada / Slajd 1"}));

        // Closing ends the search in both modules, not just in the tab shown: the definitions
        // return to four leaves while the tips tab is in front.
        search->close();
        QVERIFY(!search->searchOpen);
        QCOMPARE(paths(definitions->tree).size(), 4);
        QCOMPARE(paths(run.program->windows().tips->tree), QStringList({"Rada"}));
        // Shown again, the window starts with an empty text.
        f->searchAction->trigger();
        QVERIFY(search->textEdit->text().isEmpty());
        search->close();

        // The answer is laid ready before closing, as nobody is there to reply to a question.
        run.fakes.messages.answers = {true};
        f->close();
    }

    // After start-up the program opens or builds the index of the slides' text and searches with it from then on.
    void startup_buildsTheSlideIndex_searchesWithIt_releasesItAtExit()
    {
        // Must come before the path is asked for and the program starts: test mode moves the
        // standard folders, so the user's real cache is not touched.
        QStandardPaths::setTestModeEnabled(true);
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/search";
        // Starting without a cache folder makes the program build the index instead of opening one
        // from an earlier run.
        QDir(cache).removeRecursively();
        {
            // The inner block destroys the program before the cache folder is removed below.
            Run run(m_content->programFolder(), m_private.path());
            QVERIFY(run.waitForStartup());
            MainWindow *f = run.form();
            QVERIFY(run.context.slideIndex);
            // The service exists right after start-up, but index() stays null until the index is
            // ready; the macro keeps processing events while it waits.
            QTRY_VERIFY_WITH_TIMEOUT(run.context.slideIndex->index(), 30000);
            QCOMPARE(QFileInfo(run.context.slideIndex->indexFile()).absolutePath(), QDir(cache).absolutePath());
            QVERIFY(f->findChild<QLabel *>("statusSearchIndex")->isHidden());

            DefinitionsModule *definitions = run.program->windows().definitions;
            f->showDefinitionsAction->trigger();
            definitions->search("ŻÓŁ");
            QCOMPARE(paths(definitions->tree), QStringList({"Biuro / Oświetlenie / Slajd 1", "Biuro / Oświetlenie / Slajd 3",
                                                            "Przykłady/Zagadnienia pokrewne / Ukryta / Slajd 1"}));
            definitions->endSearch();

            run.fakes.messages.answers = {true};
            f->close();
            QVERIFY(!f->isVisible());
            // Checked while run is still alive, so it is closing the main window that releases the
            // index, not the destructor of Run.
            QVERIFY(run.context.slideIndex == nullptr);
        }
        QDir(cache).removeRecursively();
        QStandardPaths::setTestModeEnabled(false);
    }

    // Shut-down ends the program whatever was opened before: no window of it stays up to keep it running.
    void exit_withTheSearchWindowUsed_leavesNoWindowUp_data()
    {
        QTest::addColumn<bool>("searchClosed");
        QTest::newRow("search window closed with Esc") << true;
        QTest::newRow("search window still open") << false;
    }
    void exit_withTheSearchWindowUsed_leavesNoWindowUp()
    {
        QFETCH(bool, searchClosed);
        Run run(m_content->programFolder(), m_private.path());
        QVERIFY(run.waitForStartup());
        MainWindow *f = run.form();
        ModuleSearchWindow *search = run.program->windows().search;
        f->showDefinitionsAction->trigger();
        f->searchAction->trigger();
        if (searchClosed) {
            // The window system activates windows in its own time, so the test waits before
            // sending the key.
            QTRY_VERIFY(search->isActiveWindow());
            QTest::keyClick(search, Qt::Key_Escape);
            QVERIFY(!search->isVisible());
        }

        run.fakes.messages.answers = {true};
        f->exitAction->trigger();
        QVERIFY(!f->isVisible());
        // Lets events queued during the exit run before the windows are counted.
        QCoreApplication::processEvents();
        // Collects names rather than a count, so a failure tells which window stayed up. A window
        // without a name still adds an empty entry and fails the comparison.
        QStringList up;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                up.append(window->objectName());
        }
        QCOMPARE(up, QStringList());
        QCOMPARE(run.fakes.messages.messages, QStringList());
    }
};

int main(int argc, char **argv)
{
    // Qt WebEngine requires custom URL schemes to be registered before the application object is
    // created.
    registerContentScheme();
    QApplication app(argc, argv);
    // Declared after app, so both test objects and anything they still hold are destroyed before
    // it.
    ModuleSearchTest module;
    SearchWindowTest program;
    return runTestObjects(argc, argv, {&module, &program});
}

#include "modulesearch_test.moc"
