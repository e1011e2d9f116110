// The learner's places: bookmarks of slides and glossary entries (kept with Ctrl+D, listed in the "Zakładki" menu across restarts, opened
// through the link commands, removed) and the place to resume at (a link on the home page, reopened with "Wznawiaj").
#include "mainwindow.h"
#include "bookmarkactions.h"
#include "definitionsmodule.h"
#include "fixture.h"
#include "glossarywindow.h"
#include "homepage.h"
#include "learnerstoremonitor.h"
#include "windows1250.h"
#include "modulesearchwindow.h"
#include "moduletabs.h"
#include "pagebrowser.h"
#include "pagescript.h"
#include "presentationframe.h"
#include "programrun.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <sys/stat.h>

using namespace kolva;
using namespace kolva::testing;

namespace {

// The menu's items as a user sees them, the sub-menu's after a "/".
QStringList menuItems(QMenu *menu)
{
    // Emitting the signal by hand runs whatever is connected to it, as opening the menu would,
    // without putting a popup on screen. The signal of a sub-menu is not emitted, so its items
    // must already be there by then.
    emit menu->aboutToShow();
    QStringList items;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        items.append(action->text());
        if (QMenu *sub = action->menu()) {
            for (QAction *inner : sub->actions())
                items.append(QStringLiteral("/ ") + inner->text());
        }
    }
    return items;
}

// Looks an action up by the text menuItems() gives it, so the "/ " prefix picks the entry of a
// sub-menu and the bare caption the one in the menu itself. Returns null when nothing matches. The
// tests look an action up right before they trigger it, because emitting aboutToShow may have the
// menu filled again.
QAction *menuItem(QMenu *menu, const QString &text)
{
    emit menu->aboutToShow();
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
        // The action that holds the sub-menu was already compared by its own text above, so a
        // heading such as "&Usuń zakładkę" can be found as well as the items under it.
        if (QMenu *sub = action->menu()) {
            for (QAction *inner : sub->actions()) {
                if (QStringLiteral("/ ") + inner->text() == text)
                    return inner;
            }
        }
    }
    return nullptr;
}

} // namespace

// One content folder serves the whole class, while the learner's data lives in a private folder
// given to each Run. The first bookmark test uses m_private; the tests that check the resume place
// or the glossary bookmark make a folder of their own, so a bookmark or place left by one cannot
// change what another finds.
class LearnerPlacesTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContentFixture> m_content;
    QTemporaryDir m_private;

private slots:
    void initTestCase()
    {
        // The tips module's first node is a presentation with a slide: its own start shows it.
        QMap<QString, QString> sources = smallContent();
        sources["rady.rec"] += "\n@slide\nid: 50\ntopic: 5\norder: 1\ntype: HTML\nname: Oczy\n---\n<p>Mrugaj.</p>\n";
        // Built here and not as a plain member, because the sources must be extended before the
        // fixture writes them out.
        m_content = std::make_unique<ContentFixture>(sources);
        // Web pages created without a profile of their own use the default one, so the content
        // scheme has to be installed on it before a test loads a page.
        installContentScheme(QWebEngineProfile::defaultProfile(), m_content->programFolder() + "dane");
        ::chmod(QFile::encodeName(m_private.path()).constData(), 0700);
    }

    void captions_andLinks_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("caption");
        // The link carries the ids and the caption the ordinal: item 2 and slide id 11 give
        // OR0_PR_2_11, while "slajd 2" comes from the slide's position. A mix-up of slideId and
        // slide would show in either column.
        QTest::newRow("definitions") << "PRAKTYK" << "Oświetlenie" << "OR0_PR_2_11" << "Oświetlenie — Definicje, slajd 2";
        // The module alone decides between PR and WR in the link and between the two titles in the
        // caption. The ampersand must come back single, as captionOf() is not expected to double
        // it for a menu.
        QTest::newRow("tips") << "RADY" << "Oczy & przerwy" << "OR0_WR_2_11" << "Oczy & przerwy — Wskazówki, slajd 2";
        QTest::newRow("glossary") << "" << "Ergonomia" << "SL_2" << "Ergonomia — Słownik";
    }

    void captions_andLinks()
    {
        QFETCH(QString, module);
        QFETCH(QString, name);
        Bookmark bookmark;
        if (module.isEmpty()) {
            // The id and the name are taken as given, with no lookup: 2 and "Ergonomia" give SL_2
            // and "Ergonomia — Słownik", although the tests below find that heading at entry 1.
            // The result is optional and may be dereferenced here because the id is not 0 and the
            // name is not empty.
            bookmark = *BookmarkActions::glossaryEntry(2, name);
        } else {
            bookmark.kind = "slide";
            bookmark.module = module;
            bookmark.itemId = 2;
            bookmark.slideId = 11;
            bookmark.slide = 2;
            bookmark.name = name;
        }
        QTEST(BookmarkActions::linkOf(bookmark), "link");
        QTEST(BookmarkActions::captionOf(bookmark), "caption");
    }

    // Two runs share m_private one after the other. The inner block ends the first Run before the
    // second is made, so what the second menu lists can only have come from the stored data.
    void bookmark_keptAcrossARestart_opensItsSlide_andIsRemoved()
    {
        const QString caption = QStringLiteral("Oświetlenie stanowiska — Definicje, slajd 2");
        {
            Run run(m_content->programFolder(), m_private.path());
            QVERIFY(run.waitForStartup());
            MainWindow *f = run.form();
            QVERIFY(!f->addBookmarkAction->isEnabled()); // the home page has no slide
            // With nothing kept, a placeholder stands where the captions would be and there is no
            // removal sub-menu. The same list is expected again at the end, after the last
            // bookmark is removed.
            QCOMPARE(menuItems(f->bookmarksMenu), QStringList({"&Dodaj zakładkę", "(brak zakładek)"}));

            f->runLinkCommand("OR0_PR_2_11");
            QCOMPARE(f->moduleTabs->currentWidget(), f->definitionsTab);
            QVERIFY(f->addBookmarkAction->isEnabled());
            f->addBookmarkAction->trigger();
            f->addBookmarkAction->trigger(); // the same place is kept once
            // One bookmark shows up twice in the list: as an item that opens it and, under "&Usuń
            // zakładkę", as an item that removes it. A second copy made by the repeated trigger
            // would add two more lines.
            QCOMPARE(menuItems(f->bookmarksMenu),
                     QStringList({"&Dodaj zakładkę", caption, "&Usuń zakładkę", "/ " + caption}));
            const QVector<Bookmark> kept = run.learner->bookmarks();
            QCOMPARE(kept.size(), 1);
            QCOMPARE(kept[0].itemId, 2);
            QCOMPARE(kept[0].slideId, 11);

            // A group is no place for a bookmark.
            DefinitionsModule *definitions = run.program->windows().definitions;
            // The selection moves from topic 2 to a top-level node of the tree. The count must
            // stay at 1 after the trigger, so the action has to look at the current node and not
            // at the slide shown before.
            definitions->tree->setCurrentIndex(definitions->tree->topLevelNode(0));
            f->addBookmarkAction->trigger();
            QCOMPARE(run.learner->bookmarks().size(), 1);
            // The reply has to be queued before close(), since a question asked while closing is
            // answered from this list at once.
            run.fakes.messages.answers = {true};
            f->close();
        }
        Run run(m_content->programFolder(), m_private.path());
        QVERIFY(run.waitForStartup());
        MainWindow *f = run.form();
        // The first run also ended with a slide as its last place, yet this start stays on the
        // home page, because resuming was not switched on. The tab change checked below is
        // therefore the work of the bookmark alone.
        QCOMPARE(f->moduleTabs->currentWidget(), f->homeTab);
        QAction *open = menuItem(f->bookmarksMenu, caption);
        QVERIFY(open);
        open->trigger();
        QCOMPARE(f->moduleTabs->currentWidget(), f->definitionsTab);
        DefinitionsModule *definitions = run.program->windows().definitions;
        // Topic 2 has more than one slide (10 and 11 are both used as link targets in this class),
        // so the id proves that the bookmark leads to its slide and not just to the start of the
        // topic.
        QCOMPARE(definitions->presentation->slidesQuery->asInteger("ID"), 11);
        QCOMPARE(nodeName(definitions->currentNode()), QStringLiteral("Oświetlenie stanowiska"));

        // The prefix matters: the bare caption would find the opening action again and remove
        // nothing.
        QAction *remove = menuItem(f->bookmarksMenu, "/ " + caption);
        QVERIFY(remove);
        remove->trigger();
        QVERIFY(run.learner->bookmarks().isEmpty());
        QCOMPARE(menuItems(f->bookmarksMenu), QStringList({"&Dodaj zakładkę", "(brak zakładek)"}));
        run.fakes.messages.answers = {true};
        f->close();
    }
    // The glossary window keeps its entry with Ctrl+D; the "Zakładki" menu of the next start reopens it there.
    void glossaryBookmark_keptAcrossARestart_opensItsEntry()
    {
        QTemporaryDir folder;
        ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
        const QString caption = QStringLiteral("Ergonomia — Słownik");
        {
            Run run(m_content->programFolder(), folder.path());
            QVERIFY(run.waitForStartup());
            GlossaryWindow *glossary = run.program->windows().glossary;
            QVERIFY(!glossary->bookmarkAction->isEnabled()); // no entry shown yet
            // Id 0 with an empty name stands for "no entry shown" and yields no bookmark at all,
            // which is why callers must test the optional before using it.
            QVERIFY(!BookmarkActions::glossaryEntry(0, QString()));
            run.form()->runLinkCommand("SL_1");
            QCOMPARE(glossary->currentId(), 1);
            QVERIFY(glossary->bookmarkAction->isEnabled());
            QVERIFY(glossary->pageMenu->actions().contains(glossary->bookmarkAction));
            // Qt matches a window's shortcuts only while that window is active, so the key press
            // below would be lost if it were sent before activation, which comes some time after
            // the window is shown.
            QTRY_VERIFY(glossary->isActiveWindow());
            QTest::keyClick(glossary, Qt::Key_D, Qt::ControlModifier);
            // Checked before the action is triggered directly, so that this bookmark can be
            // credited to the key press. The later trigger must then leave the count at 1.
            QCOMPARE(run.learner->bookmarks().size(), 1);
            glossary->bookmarkAction->trigger(); // the same entry is kept once
            const QVector<Bookmark> kept = run.learner->bookmarks();
            QCOMPARE(kept.size(), 1);
            QCOMPARE(kept[0].kind, QStringLiteral("glossary"));
            QCOMPARE(kept[0].itemId, 1);
            glossary->close();
            run.fakes.messages.answers = {true};
            run.form()->close();
        }
        Run run(m_content->programFolder(), folder.path());
        QVERIFY(run.waitForStartup());
        MainWindow *f = run.form();
        QCOMPARE(menuItems(f->bookmarksMenu), QStringList({"&Dodaj zakładkę", caption, "&Usuń zakładkę", "/ " + caption}));
        GlossaryWindow *glossary = run.program->windows().glossary;
        // The window object exists from the start but is hidden. Checking that first makes the
        // visibility test after the trigger mean that the menu item opened it.
        QVERIFY(!glossary->isVisible());
        menuItem(f->bookmarksMenu, caption)->trigger();
        QVERIFY(glossary->isVisible());
        QCOMPARE(glossary->currentId(), 1);
        QCOMPARE(glossary->currentHeading(), QStringLiteral("Ergonomia"));
        glossary->close();
        run.fakes.messages.answers = {true};
        f->close();
    }

    void continueLink_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The closing tag is written in capitals and must be found all the same. The paragraph
        // goes right before it, followed by its own line break, and the tag keeps its spelling.
        QTest::newRow("before the end of the body")
            << "<html><body><p>A</p>\r\n</BODY></html>" << "Kontynuuj: Oświetlenie, slajd 2"
            << "<html><body><p>A</p>\r\n<p id=\"kontynuuj\"><b><a href=\"OR0_PR_2_11\">Kontynuuj: Oświetlenie, slajd "
               "2</a></b></p>\r\n</BODY></html>";
        // The text is escaped before it goes into the page: <b>A & B</b> becomes &lt;b&gt;A &amp;
        // B&lt;/b&gt;, so a topic's name cannot add elements to the home page.
        QTest::newRow("a name with markup is text")
            << "<body></body>" << "Kontynuuj: <b>A & B</b>, slajd 1"
            << "<body><p id=\"kontynuuj\"><b><a href=\"OR0_PR_2_11\">Kontynuuj: &lt;b&gt;A &amp; B&lt;/b&gt;, slajd "
               "1</a></b></p>\r\n</body>";
        // An empty text is what means "no place": the test passes a valid command for this row
        // too, and the page must still come back unchanged.
        QTest::newRow("no place") << "<body></body>" << "" << "<body></body>";
        // Without a closing body tag there is nowhere to insert the link, so the page is returned
        // as it was and not given a link at its end.
        QTest::newRow("no body") << "<p>A</p>" << "Kontynuuj: X, slajd 1" << "<p>A</p>";
    }

    void continueLink()
    {
        QFETCH(QString, page);
        QFETCH(QString, text);
        QTEST(withContinueLink(page, text, "OR0_PR_2_11"), "expected");
    }

    // The home page on screen follows the learner without a reload: the script leaves the link as the page written
    // anew would have it.
    void continueLinkScript_leavesTheShownLinkAsAWrittenPageWouldHaveIt_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("command");
        // The page is loaded with a link to OR0_PR_2_10, so both the text and the target have to
        // change here. A script that rewrote the text alone would fail on the href.
        QTest::newRow("changed") << "Kontynuuj: A, slajd 1" << "Kontynuuj: B, slajd 3" << "OR0_WR_5_7";
        QTest::newRow("added") << "" << "Kontynuuj: B, slajd 3" << "OR0_PR_2_11";
        QTest::newRow("taken away") << "Kontynuuj: A, slajd 1" << "" << "";
        // The text travels inside a script, where a bare quote could end the string literal early.
        // It has to reach the page as characters, so textContent must give back exactly the same
        // text, tags included.
        QTest::newRow("quotes and markup are text")
            << "" << "Kontynuuj: \"A\" & 'B' </script><b>, slajd 1" << "OR0_PR_2_11";
    }
    void continueLinkScript_leavesTheShownLinkAsAWrittenPageWouldHaveIt()
    {
        QFETCH(QString, shown);
        QFETCH(QString, text);
        QFETCH(QString, command);
        PageBrowser browser;
        browser.show();
        // Set up before loadPage() so that the end of the load cannot be missed. The script may
        // run only after that, because it works on the elements of the loaded page.
        QSignalSpy loaded(&browser, &QWebEngineView::loadFinished);
        browser.loadPage({withContinueLink("<html><body><p>A</p>\r\n</body></html>", shown, "OR0_PR_2_10")});
        QVERIFY(loaded.wait(15000));
        evaluate(browser.page(), continueLinkScript(text, command));
        // Counting the matches catches a script that adds a second paragraph beside the old one;
        // querySelector() would return the first match and hide it.
        const int links = evaluate(browser.page(), "document.querySelectorAll('#kontynuuj').length").toInt();
        QCOMPARE(links, text.isEmpty() ? 0 : 1);
        if (links == 1) {
            QCOMPARE(evaluate(browser.page(), "document.querySelector('#kontynuuj b a').textContent").toString(), text);
            QCOMPARE(evaluate(browser.page(), "document.querySelector('#kontynuuj a').getAttribute('href')").toString(),
                     command);
        }
        // The page's own paragraph must still be the first element, so the script may neither
        // replace the body nor put the link at its top.
        QCOMPARE(evaluate(browser.page(), "document.body.firstElementChild.textContent").toString(), "A");
    }

    // Only a slide the learner was shown becomes the place to resume: the search window's end puts the other topic
    // module back to its tree, behind the page on screen, and that is no place the learner went to.
    void resume_searchWindowOpenedAndClosed_leavesThePlaceAsItWas()
    {
        QTemporaryDir folder;
        ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
        Run run(m_content->programFolder(), folder.path());
        QVERIFY(run.waitForStartup());
        MainWindow *f = run.form();
        f->runLinkCommand("OR0_PR_2_11");
        // value_or() turns a missing place into a default one, so the comparison fails with a
        // message instead of reading an empty optional.
        QCOMPARE(run.learner->resumePlace().value_or(ResumePlace()).slideId, 11);
        // This brings up the tips tab, whose first node is a presentation with a slide. The place
        // must stay in PRAKTYK nonetheless, because the learner did not choose that slide.
        f->showTipsAction->trigger();
        f->showSearchWindow();
        QWidget *search = run.program->windows().search;
        QTRY_VERIFY(search->isVisible());
        search->close();
        const std::optional<ResumePlace> place = run.learner->resumePlace();
        QVERIFY(place);
        QCOMPARE(place->module, QStringLiteral("PRAKTYK"));
        QCOMPARE(place->slideId, 11);
        QCOMPARE(place->slide, 2);
        // Nor at the end with the search window open.
        f->showSearchWindow();
        QTRY_VERIFY(search->isVisible());
        run.fakes.messages.answers = {true};
        f->close();
        // The store belongs to the Run, which outlives the closed main window, so a place written
        // while closing would be seen here.
        QCOMPARE(run.learner->resumePlace().value_or(ResumePlace()).slideId, 11);
    }

    // The learner hears once that progress is not kept, with the cause; the status bar says it at every lost write.
    void learnerStoreMonitor_tellsOncePerSession_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("firstMessage");
        // The first column is a driver name in this row but a marker in the next, where the test
        // swaps "damaged" for QSQLITE after writing the bad file.
        QTest::newRow("no driver: told at start") << "QNOSUCHDRIVER"
                                                  << "nie będzie zapisywany, dopóki przyczyna nie "
                                                     "zostanie usunięta: brak sterownika SQLite";
        QTest::newRow("damaged: told where it went") << "damaged"
                                                     << "był uszkodzony";
    }
    void learnerStoreMonitor_tellsOncePerSession()
    {
        QFETCH(QString, driver);
        QFETCH(QString, firstMessage);
        QTemporaryDir folder;
        const QString path = folder.filePath("learner.sqlite");
        if (driver == "damaged") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 300 copies of a 15-byte line make 4500 bytes that do not start with SQLite's header.
            // The file is closed at the end of this block, so the bytes are on disk before the
            // store opens it.
            file.write(QByteArray("not a database\n").repeated(300));
            driver = "QSQLITE";
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no Qt SQL driver|could not be read"));
        LearnerStore store(path, driver);
        FakeMessages messages;
        // The store has already tried to open in its constructor, before anyone could listen to
        // it. That is why reportOpening() has to be called separately to pass on what went wrong
        // then.
        LearnerStoreMonitor monitor(&store, &messages);
        QSignalSpy notKept(&monitor, &LearnerStoreMonitor::notKept);
        monitor.reportOpening();
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.messages[0].contains(firstMessage), qPrintable(messages.messages[0]));
        // Only the damaged row arrives here with this name. It ends early because its store was
        // made anew and works, so notKept stays silent and no second message may follow.
        if (driver == "QSQLITE") {
            QVERIFY(messages.messages[0].contains(store.setAsidePath()));
            QCOMPARE(notKept.size(), 0);
            // A store made anew keeps what is learnt: nothing more to say.
            QVERIFY(store.markPresentationRead("RADY", 1, QDateTime::currentDateTime()));
            QCOMPARE(messages.messages.size(), 1);
            return;
        }
        QCOMPARE(notKept.size(), 1);
        for (int i = 0; i < 3; ++i)
            QVERIFY(!store.markPresentationRead("RADY", i, QDateTime::currentDateTime()));
        QCOMPARE(messages.messages.size(), 1);
        // The opening counts for one signal and each of the three refused writes for another, 1 +
        // 3 = 4, while the number of messages stays at 1.
        QCOMPARE(notKept.size(), 4);
        QVERIFY(notKept.last().at(0).toString().contains("sterownika"));
    }

    void learnerStoreMonitor_lostWrite_toldOnceThenOnlyInTheStatusBar()
    {
        QTemporaryDir folder;
        LearnerStore store(folder.filePath("learner.sqlite"));
        FakeMessages messages;
        LearnerStoreMonitor monitor(&store, &messages);
        QSignalSpy notKept(&monitor, &LearnerStoreMonitor::notKept);
        monitor.reportOpening();
        // This store opened normally, so reportOpening() has nothing to tell. The failures are
        // then emitted by hand, which tests the monitor without needing a disk that is really
        // full.
        QCOMPARE(messages.messages.size(), 0);
        for (int i = 0; i < 2; ++i)
            emit store.writeFailed(StoreProblem::NoSpace);
        QCOMPARE(messages.messages,
                 QStringList("Nie udało się zapisać postępu nauki: brak miejsca na dysku.\n"
                             "Postęp nauki nie będzie zapisywany, dopóki przyczyna nie zostanie usunięta."));
        QCOMPARE(notKept.size(), 2);
        QVERIFY(monitor.hasToldNotKept());
    }

    // The place is the last slide shown in a topic module (never the first node a module's own start shows); the
    // next start links to it from the home page and, with "Wznawiaj tam, gdzie skończyłem", opens it.
    void resume_linksFromTheHomePage_andReopensTheSlideWhenAsked()
    {
        QTemporaryDir folder;
        ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
        // Reads the home page as written to the working folder, decoded from Windows-1250, and not
        // as the browser shows it. A page that cannot be opened gives an empty string, so the
        // checks that look for the link in it fail.
        const auto homePageText = [](Run &run) {
            QFile page(run.form()->workingFolder() + "sg.html");
            return page.open(QIODevice::ReadOnly) ? fromWindows1250(page.readAll()) : QString();
        };
        {
            Run run(m_content->programFolder(), folder.path());
            QVERIFY(run.waitForStartup());
            // The tips module started on its first node, a presentation: not a place the learner went to.
            QVERIFY(!run.learner->resumePlace());
            QVERIFY(!homePageText(run).contains("Kontynuuj"));
            QVERIFY(!run.form()->resumeAction->isChecked());
            run.form()->runLinkCommand("OR0_PR_2_11");
            const std::optional<ResumePlace> place = run.learner->resumePlace();
            QVERIFY(place);
            QCOMPARE(place->module, QStringLiteral("PRAKTYK"));
            QCOMPARE(place->nodeId, 2);
            QCOMPARE(place->slideId, 11);
            QCOMPARE(place->slide, 2);
            QCOMPARE(place->name, QStringLiteral("Oświetlenie stanowiska"));
            // Toggles resuming on, which the next run must find still checked. That run toggles it
            // off again, so the third start has a place to offer but stays on the home page.
            run.form()->resumeAction->trigger();
            run.fakes.messages.answers = {true};
            run.form()->close();
        }
        {
            Run run(m_content->programFolder(), folder.path());
            QVERIFY(run.waitForStartup());
            MainWindow *f = run.form();
            QVERIFY(f->resumeAction->isChecked());
            QVERIFY(homePageText(run).contains("<a href=\"OR0_PR_2_11\">Kontynuuj: Oświetlenie stanowiska, slajd 2</a>"));
            QTRY_COMPARE(f->moduleTabs->currentWidget(), f->definitionsTab);
            DefinitionsModule *definitions = run.program->windows().definitions;
            QCOMPARE(definitions->presentation->slidesQuery->asInteger("ID"), 11);
            f->resumeAction->trigger();
            run.fakes.messages.answers = {true};
            f->close();
        }
        Run run(m_content->programFolder(), folder.path());
        QVERIFY(run.waitForStartup());
        // Lets work queued during startup run first. Without it, a wrongly scheduled jump to the
        // last slide could come after the check of the home tab and go unnoticed.
        QCoreApplication::processEvents();
        MainWindow *f = run.form();
        QCOMPARE(f->moduleTabs->currentWidget(), f->homeTab);
        QVERIFY(homePageText(run).contains("Kontynuuj: Oświetlenie stanowiska, slajd 2"));
        // The link itself goes to the place, as a link command, leaving the home page as it is.
        // The home page can take seconds to arrive in a busy offscreen run, and its own load may still finish
        // after the link is in the document: what must not happen is a navigation away from it.
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(f->homePageBrowser->page(), "document.querySelector('#kontynuuj a') !== null").toBool(), 60000);
        // The spy starts only once the link is in the document, so the count of 0 below covers the
        // click and the later update of the link, not the arrival of the page itself.
        QSignalSpy navigated(f->homePageBrowser, &QWebEngineView::urlChanged);
        evaluate(f->homePageBrowser->page(), "document.querySelector('#kontynuuj a').click()");
        QTRY_COMPARE(f->moduleTabs->currentWidget(), f->definitionsTab);
        QCOMPARE(run.program->windows().definitions->presentation->slidesQuery->asInteger("ID"), 11);
        QVERIFY(f->homePageBrowser->url().fileName() == "sg.html");
        QVERIFY(evaluate(f->homePageBrowser->page(), "document.querySelector('#kontynuuj a') !== null").toBool());
        QCOMPARE(navigated.size(), 0);
        // Back on the home page after going elsewhere, the link goes to the new place, on screen and in the file.
        f->runLinkCommand("OR0_PR_2_10");
        f->showHomePage();
        // The page is changed by a script that runs asynchronously, hence the retry. Slide id 10
        // is the first of its topic, so the text ends in "slajd 1", and the untouched navigation
        // count shows that nothing was reloaded.
        QTRY_COMPARE(evaluate(f->homePageBrowser->page(), "document.querySelector('#kontynuuj a').textContent"),
                     QVariant("Kontynuuj: Oświetlenie stanowiska, slajd 1"));
        QCOMPARE(evaluate(f->homePageBrowser->page(), "document.querySelector('#kontynuuj a').getAttribute('href')"),
                 QVariant("OR0_PR_2_10"));
        QVERIFY(homePageText(run).contains("<a href=\"OR0_PR_2_10\">Kontynuuj: Oświetlenie stanowiska, slajd 1</a>"));
        QCOMPARE(navigated.size(), 0);
        run.fakes.messages.answers = {true};
        run.form()->close();
    }
};

QTEST_MAIN(LearnerPlacesTest)
#include "learnerplaces_test.moc"
