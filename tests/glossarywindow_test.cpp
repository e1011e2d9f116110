/*
 * Drives a real GlossaryWindow with its web page and checks what it shows, how it moves through
 * its history and how it behaves on the desktop. The content is set up once, while each test gets
 * a fresh window and a shell that records link commands instead of obeying them. History and
 * current id change at once but pages load later, so tests wait for loadFinished or poll before
 * reading a page. The last tests call the free functions that compose a page, name a link and
 * place the window. main() prepares the web engine before the application object exists.
 */
#include "glossarywindow.h"
#include "fixture.h"
#include "pagebrowser.h"
#include "pagescript.h"
#include "windowenvironment.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWebEngineProfile>

#include <csignal>

using namespace kolva;
using namespace kolva::testing;

namespace {

// The content the expectations rely on, keyed by path. The ids run from 1 to 8, so a test can ask
// for 99 as an entry that has no row. Entry 2 names one picture twice, in lower-case and in
// upper-case markup, and the drawing is 120 wide, the width the picture test looks for.
QMap<QString, QString> glossary()
{
    return {
        {"slownik.rec", R"(@entry
id: 1
word: Ergonomia
---
<p>Nauka o <a id="entry" href="SL_2">apteczce</a> i pracy.</p>
<p><a id="film" href="AVI_kurs/Ab_cd.avi">film</a>
<a id="topic" href="OR0_PR_12_0">temat</a></p>

@entry
id: 2
word: Apteczka
---
<p id="s"><img src="apteczka.png"></p>
<p><IMG SRC="apteczka.png"></p>

@entry
id: 3
word: Wypadek przy pracy
---
<p>Nagłe zdarzenie.</p>

@entry
id: 4
word: Olśnienie
---
<p>Za jasno.</p>

@entry
id: 5
word: Łąka
---
<p>Pod grupą p</p>

# Entries that link to themselves and to each other.
@entry
id: 6
word: Echo
---
<p><a id="self" href="SL_6">Echo</a></p>

@entry
id: 7
word: Ping
---
<p><a id="other" href="SL_8">Pong</a></p>

@entry
id: 8
word: Pong
---
<p><a id="other" href="SL_7">Ping</a></p>
)"},
        {"pictures/slownik/apteczka.svg",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80"><rect width="120" height="80" fill="#2e8b3e"/></svg>)"},
    };
}

// The main window as far as glossary links go: it shows the entry a glossary command names.
class ForwardingShell : public RecordingShell
{
public:
    using RecordingShell::RecordingShell;
    // Set after construction, because the window needs the shell first and the shell then needs
    // the window. It is not owned, and it must point to a window before a command starting with
    // SL_ arrives.
    GlossaryWindow *glossary = nullptr;

    void runLinkCommand(const QString &command) override
    {
        // Recorded before it is followed, so a test can also count the commands that led to
        // another entry.
        RecordingShell::runLinkCommand(command);
        // What follows the three-character prefix is the id: SL_2 shows entry 2.
        if (command.startsWith("SL_"))
            glossary->showEntry(command.mid(3).toInt());
    }
};

// Reads the literals as UTF-8, since the expected lines hold Polish letters.
QStringList lines(std::initializer_list<const char *> items)
{
    QStringList result;
    for (const char *item : items)
        result.append(QString::fromUtf8(item));
    return result;
}

QStringList captions(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts.append(action->text());
    return texts;
}

} // namespace

class GlossaryWindowTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContentFixture> m_content;
    std::unique_ptr<WindowEnvironment> m_env;
    // Declared after the environment and so destroyed before it, because the window was given the
    // environment's context and a pointer to its shell.
    std::unique_ptr<GlossaryWindow> m_window;

    // Shows an entry and waits for its page. The spy is created before the call so that an early
    // signal is not missed. False means that no signal came within 15 seconds; the success flag
    // that the signal carries is not looked at.
    bool show(int id)
    {
        QSignalSpy finished(m_window->browser, &QWebEngineView::loadFinished);
        m_window->showEntry(id);
        return finished.wait(15000);
    }

    // The same wait for a Back, Forward or menu action. It suits only actions that load a page:
    // one that does nothing would use up the 15 seconds and return false.
    bool step(QAction *action)
    {
        QSignalSpy finished(m_window->browser, &QWebEngineView::loadFinished);
        action->trigger();
        return finished.wait(15000);
    }

    // Reads the headword from the loaded page and not from the window's state, so it shows whether
    // the page has caught up. The trim is needed because the heading is composed with a space on
    // either side of the word.
    QString heading() const
    {
        return evaluate(m_window->browser->page(), "document.getElementsByTagName('h4')[0].innerText.trim()")
            .toString();
    }

private slots:
    void initTestCase()
    {
        m_content = std::make_unique<ContentFixture>(glossary());
        // The scheme goes on the default profile, which outlives the single tests, so installing
        // it once is enough.
        installContentScheme(QWebEngineProfile::defaultProfile(), m_content->programFolder() + "dane");
    }

    void init()
    {
        m_env = std::make_unique<WindowEnvironment>(m_content->programFolder());
        m_window = std::make_unique<GlossaryWindow>(m_env->context, &m_env->shell);
    }

    void cleanup()
    {
        // The window goes first, because it was built on the shell and the context inside the
        // environment.
        m_window.reset();
        m_env.reset();
    }

    void showEntry_bringsTheWindowUpOnTop_withTheHeadwordInH4()
    {
        QVERIFY(!m_window->isVisible());
        QVERIFY(m_window->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(show(1));
        QVERIFY(m_window->isVisible());
        QVERIFY(!m_window->isMinimized());
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Słownik"));
        QCOMPARE(heading(), QStringLiteral("Ergonomia"));
        QVERIFY(m_window->pageLines.contains("<h4> Ergonomia </h4>"));
        QVERIFY(!m_window->backButton->isEnabled());
        QVERIFY(!m_window->forwardButton->isEnabled());
        // Calling showEntry() directly is not a link, so the shell hears nothing of it.
        QVERIFY(m_env->shell.commands.isEmpty());
    }

    void history_throughTheButtonsAndTheDropDown()
    {
        // There is no wait for the pages here: the history and the current id follow each call at
        // once, whether or not a page has finished loading.
        for (int id : {1, 2, 3, 4})
            m_window->showEntry(id);
        QCOMPARE(m_window->currentId(), 4);
        QVERIFY(m_window->backButton->isEnabled());
        QVERIFY(!m_window->forwardButton->isEnabled());

        // Sends the signal of an opening menu without popping the menu up, which is enough to have
        // it filled.
        emit m_window->backMenu->aboutToShow();
        QCOMPARE(captions(m_window->backMenu), lines({"Wypadek przy pracy", "Apteczka", "Ergonomia"}));
        // Items count from the nearest entry, so index 2 is Ergonomia. The jump puts the entry
        // left, 4, first on the forward list, then the skipped ones with the last one passed in
        // front: 4, 2, 3.
        QVERIFY(step(m_window->backMenu->actions().at(2)));
        QCOMPARE(m_window->currentId(), 1);
        QCOMPARE(heading(), QStringLiteral("Ergonomia"));
        QVERIFY(m_window->history().backHistory().isEmpty());
        QCOMPARE(m_window->history().forwardHistory(), lines({"4=Olśnienie", "2=Apteczka", "3=Wypadek przy pracy"}));
        QVERIFY(!m_window->backButton->isEnabled());
        QVERIFY(m_window->forwardButton->isEnabled());

        // The menu is built anew each time it opens.
        emit m_window->forwardMenu->aboutToShow();
        QCOMPARE(captions(m_window->forwardMenu), lines({"Olśnienie", "Apteczka", "Wypadek przy pracy"}));
        QVERIFY(step(m_window->forwardMenu->actions().at(0)));
        QCOMPARE(m_window->currentId(), 4);
        // Going to the nearest item took Olśnienie off the forward list and left the other two in
        // their order.
        emit m_window->forwardMenu->aboutToShow();
        QCOMPARE(captions(m_window->forwardMenu), lines({"Apteczka", "Wypadek przy pracy"}));

        QVERIFY(step(m_window->backAction));
        QCOMPARE(m_window->currentId(), 1);
        QCOMPARE(heading(), QStringLiteral("Ergonomia"));
        QVERIFY(m_env->fakes.messages.messages.isEmpty());
    }

    void historyKeys_goBackAndForward_alsoFromThePage_data()
    {
        // The first four columns set the scene: the entries opened, the steps back taken, the
        // widget with the keyboard and the key pressed. The last three say what must hold after
        // the key.
        QTest::addColumn<QList<int>>("entries");
        QTest::addColumn<int>("stepsBack");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QStringList>("backHistory");
        QTest::addColumn<QStringList>("forwardHistory");
        QTest::newRow("Alt+Left on the page") << QList<int>{1, 2, 3} << 0 << "page" << int(Qt::Key_Left) << 2
                                              << lines({"1=Ergonomia"}) << lines({"3=Wypadek przy pracy"});
        // Two steps back lead from 3 to 1 and the key goes forward to 2, so the lists end up the
        // same as in the row above.
        QTest::newRow("Alt+Right on the page") << QList<int>{1, 2, 3} << 2 << "page" << int(Qt::Key_Right) << 2
                                               << lines({"1=Ergonomia"}) << lines({"3=Wypadek przy pracy"});
        QTest::newRow("Alt+Left on the tool bar")
            << QList<int>{1, 2} << 0 << "toolBar" << int(Qt::Key_Left) << 1 << QStringList() << lines({"2=Apteczka"});
        QTest::newRow("Alt+Right on the tool bar")
            << QList<int>{1, 2} << 1 << "toolBar" << int(Qt::Key_Right) << 2 << lines({"1=Ergonomia"}) << QStringList();
        // The ends, where the buttons are disabled: nothing happens.
        QTest::newRow("Alt+Left with nothing behind")
            << QList<int>{1} << 0 << "page" << int(Qt::Key_Left) << 1 << QStringList() << QStringList();
        QTest::newRow("Alt+Right with nothing ahead")
            << QList<int>{1, 2} << 0 << "page" << int(Qt::Key_Right) << 2 << lines({"1=Ergonomia"}) << QStringList();
        // After the step back 1 is shown with nothing behind it. The key must leave 2 on the
        // forward list.
        QTest::newRow("Alt+Left at the oldest, after going back")
            << QList<int>{1, 2} << 1 << "page" << int(Qt::Key_Left) << 1 << QStringList() << lines({"2=Apteczka"});
    }
    void historyKeys_goBackAndForward_alsoFromThePage()
    {
        QFETCH(QList<int>, entries);
        QFETCH(int, stepsBack);
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, shown);
        QFETCH(QStringList, backHistory);
        QFETCH(QStringList, forwardHistory);
        for (int id : entries)
            QVERIFY(show(id));
        for (int i = 0; i < stepsBack; ++i)
            QVERIFY(step(m_window->backAction));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // The web view passes the keyboard on to an inner widget, so keys meant for the page have
        // to be sent to its focus proxy.
        QWidget *target = focus == "page" ? m_window->browser->focusProxy() : m_window->toolBar;
        QVERIFY(target);
        target->setFocus();
        // When this timer runs out it gives the keyboard to the page, which would spoil the rows
        // that need it on the tool bar.
        m_window->focusTimer->stop();
        QTRY_VERIFY(target->hasFocus());

        QTest::keyClick(target, Qt::Key(key), Qt::AltModifier);
        QCOMPARE(m_window->currentId(), shown);
        QCOMPARE(m_window->history().backHistory(), backHistory);
        QCOMPARE(m_window->history().forwardHistory(), forwardHistory);
        // The empty first item lets the id serve as the index: 2 gives Apteczka.
        const QString heading = QStringList{"", "Ergonomia", "Apteczka", "Wypadek przy pracy"}.value(shown);
        // The local variable hides the method of the same name, hence this->. The comparison polls
        // because the page follows the current id only after it has loaded.
        QTRY_COMPARE(this->heading(), heading);
        QCOMPARE(m_window->backAction->isEnabled(), !backHistory.isEmpty());
        QCOMPARE(m_window->forwardAction->isEnabled(), !forwardHistory.isEmpty());
        // Neither the page's own history nor a link: the main window was asked nothing.
        QVERIFY(m_env->shell.commands.isEmpty());
        // Looked at again after the polling has run the event loop: a second step arriving late
        // for the same key would show here.
        QCOMPARE(m_window->currentId(), shown);
    }

    void showEntry_idWithoutRow_showsAnEmptyEntry_thatTheNextLinkDoesNotRecord()
    {
        QVERIFY(show(1));
        // The page still loads for a missing row, but its heading is empty and the current id
        // becomes 0, not 99.
        QVERIFY(show(99));
        QCOMPARE(m_window->currentId(), 0);
        QCOMPARE(m_window->currentHeading(), QString());
        QCOMPARE(heading(), QString());
        QCOMPARE(pageText(m_window->browser->page()).trimmed(), QString());
        QCOMPARE(m_window->history().backHistory(), lines({"1=Ergonomia"}));
        QVERIFY(m_window->backButton->isEnabled());

        QVERIFY(show(2));
        QCOMPARE(m_window->currentId(), 2);
        // The empty entry left no line of its own, so Back from 2 leads to 1.
        QCOMPARE(m_window->history().backHistory(), lines({"1=Ergonomia"}));
    }

    void showEntry_picturesComeFromTheGlossaryFolder_onlyForTheExactForm()
    {
        QVERIFY(show(2));
        QCOMPARE(evaluate(m_window->browser->page(), "document.images.length").toInt(), 2);
        QCOMPARE(evaluate(m_window->browser->page(), "document.images[0].naturalWidth").toInt(), 120);
        // The upper-case tag keeps its bare file name, which leads to no picture, so the width is
        // 0.
        QCOMPARE(evaluate(m_window->browser->page(), "document.images[1].naturalWidth").toInt(), 0);
        QCOMPARE(m_window->picturesFolder, m_content->programFolder() + "dane/slownik/");
    }

    void link_inTheEntry_reachesRunLinkCommandWhole_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("command");
        QTest::newRow("glossary") << "entry"
                                  << "SL_2";
        QTest::newRow("topic") << "topic"
                               << "OR0_PR_12_0";
        // The presentation frame would cut this one at the last "/".
        QTest::newRow("film in a folder") << "film"
                                          << "AVI_kurs/Ab_cd.avi";
    }
    void link_inTheEntry_reachesRunLinkCommandWhole()
    {
        QFETCH(QString, element);
        QFETCH(QString, command);
        QVERIFY(show(1));
        evaluate(m_window->browser->page(), "document.getElementById('" + element + "').click()");
        QTRY_COMPARE(m_env->shell.commands, QStringList({command}));
        // The recording shell does not act on commands, so even the glossary link leaves the
        // window on entry 1.
        QCOMPARE(m_window->currentId(), 1);
    }

    void link_toAnotherEntry_showsItInTheSameWindow()
    {
        // The shared window reports to a shell that only records, so this test builds its own
        // pair. The shell is declared first and so outlives the window that points to it.
        ForwardingShell shell(m_env->folder);
        GlossaryWindow window(m_env->context, &shell);
        shell.glossary = &window;
        QSignalSpy finished(window.browser, &QWebEngineView::loadFinished);
        window.showEntry(1);
        QVERIFY(finished.wait(15000));
        evaluate(window.browser->page(), "document.getElementById('entry').click()");
        QTRY_COMPARE(window.currentId(), 2);
        // The id changes before the new page has loaded, so the heading is polled on its own.
        QTRY_COMPARE(
            evaluate(window.browser->page(), "document.getElementsByTagName('h4')[0].innerText.trim()").toString(),
            QStringLiteral("Apteczka"));
        QCOMPARE(window.history().backHistory(), lines({"1=Ergonomia"}));
        QCOMPARE(shell.commands, QStringList({"SL_2"}));
    }

    // A script that keeps following a link to the entry on screen would reload it for ever.
    void link_toTheEntryOnScreen_isIgnored()
    {
        ForwardingShell shell(m_env->folder);
        GlossaryWindow window(m_env->context, &shell);
        shell.glossary = &window;
        QSignalSpy shown(window.browser, &PageBrowser::pageShown);
        window.showEntry(6);
        QVERIFY(shown.wait(15000));
        evaluate(window.browser->page(), "for (var n = 0; n < 20; ++n) document.getElementById('self').click()");
        // The condition names the two signs of a followed link, a second page shown or a command
        // sent. Neither may appear, so a passing run waits the full two seconds.
        QVERIFY(!QTest::qWaitFor([&] { return shown.size() > 1 || !shell.commands.isEmpty(); }, 2000));
        QVERIFY(window.history().backHistory().isEmpty());
    }

    // Two entries whose links lead to each other, followed as fast as a script follows them: the first link is
    // followed, the one right after it is not.
    void links_ofTwoEntriesToEachOther_inQuickSuccession_stopAfterTheFirst()
    {
        ForwardingShell shell(m_env->folder);
        GlossaryWindow window(m_env->context, &shell);
        shell.glossary = &window;
        QSignalSpy finished(window.browser, &QWebEngineView::loadFinished);
        window.showEntry(7);
        QVERIFY(finished.wait(15000));
        evaluate(window.browser->page(), "document.getElementById('other').click()");
        QTRY_COMPARE(window.currentId(), 8);
        // Both pages have a link with this element id. Until the second load is done, the click
        // below could still hit the old page.
        QTRY_COMPARE(finished.size(), 2);
        evaluate(window.browser->page(), "document.getElementById('other').click()");
        // Following the second link would add SL_7. Two seconds without it show that the link was
        // dropped.
        QVERIFY(!QTest::qWaitFor([&] { return shell.commands.size() > 1; }, 2000));
        QCOMPARE(shell.commands, QStringList({"SL_8"}));
        QCOMPARE(window.history().backHistory(), lines({"7=Ping"}));
    }

    // Nobody clicks in a page that is not on screen: a link its script follows there brings no window back.
    void link_inAClosedWindow_isNotFollowed()
    {
        QVERIFY(show(1));
        QVERIFY(m_window->close());
        // Closing hides the window but keeps the page alive, so its script can still run and
        // click.
        evaluate(m_window->browser->page(), "document.getElementById('entry').click()");
        QVERIFY(!QTest::qWaitFor([&] { return !m_env->shell.commands.isEmpty(); }, 1000));
        QVERIFY(!m_window->isVisible());
    }

    void rightClick_onThePage_opensTheProgramsMenu_withCopyOnlyForASelection()
    {
        QVERIFY(show(3));
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QWidget *surface = m_window->browser->focusProxy();
        QVERIFY(surface);
        QTest::mousePress(surface, Qt::RightButton, {}, QPoint(30, 30));
        // The menu belongs to the release of the button, so the press alone must not open it.
        QVERIFY(!m_window->pageMenu->isVisible());
        QTest::mouseRelease(surface, Qt::RightButton, {}, QPoint(30, 30));
        QTRY_VERIFY(m_window->pageMenu->isVisible());
        QVERIFY(!m_window->copyAction->isEnabled());
        QVERIFY(m_window->selectAllAction->isEnabled());
        m_window->pageMenu->close();

        m_window->browser->setFocus();
        m_window->selectAllAction->trigger();
        // The selection reaches the view some time after the action. Copy depends on it, so the
        // menu is opened again only when it has arrived.
        QTRY_VERIFY(m_window->browser->hasSelection());
        QTest::mouseRelease(surface, Qt::RightButton, {}, QPoint(30, 30));
        QTRY_VERIFY(m_window->pageMenu->isVisible());
        QVERIFY(m_window->copyAction->isEnabled());
        m_window->pageMenu->close();
    }

    void focusTimer_runsOnceAfterActivation_andGivesThePageTheKeyboard()
    {
        QSignalSpy ticks(m_window->focusTimer, &QTimer::timeout);
        QVERIFY(show(1));
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // One tick, after which the timer is no longer active: an activation sets it off once and
        // it does not repeat.
        QTRY_COMPARE(ticks.size(), 1);
        QVERIFY(!m_window->focusTimer->isActive());

        QWidget *surface = m_window->browser->focusProxy();
        QVERIFY(surface);
        // The keyboard is moved away and the timer started by hand, so that the focus the page
        // regains comes from the timeout.
        m_window->toolBar->setFocus();
        QVERIFY(!surface->hasFocus());
        m_window->focusTimer->start();
        QTRY_VERIFY(surface->hasFocus());
        QVERIFY(!m_window->focusTimer->isActive());
    }

    void losingTheFocus_minimisesAfterAWhile_aLinkBringsItBack_escapeAtOnce()
    {
        QVERIFY(show(1));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

        QWidget other;
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Losing the focus only starts the countdown; the window is minimised when it ends, which
        // the next line polls for.
        QVERIFY(m_window->minimizeTimer->isActive());
        QTRY_VERIFY(m_window->isMinimized());

        QVERIFY(show(2));
        QVERIFY(!m_window->isMinimized());
        QVERIFY(m_window->isVisible());
        // A countdown still running would minimise the window again soon after the link had
        // brought it back.
        QVERIFY(!m_window->minimizeTimer->isActive());

        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        // Not polled, because Escape has to minimise the window at once and not through the timer.
        QVERIFY(m_window->isMinimized());
    }

    void close_hidesTheWindow_andKeepsTheHistory()
    {
        m_window->showEntry(1);
        m_window->showEntry(2);
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QVERIFY(m_window->close());
        QVERIFY(!m_window->isVisible());
        QTRY_VERIFY(!m_window->isActiveWindow());
        // Closing takes the focus away as well, and that must not leave a countdown running for a
        // window that is already hidden.
        QVERIFY(!m_window->minimizeTimer->isActive());
        QVERIFY(!m_window->focusTimer->isActive());
        // 2 is still the current entry, so showing it again brings the window back without adding
        // a line to the history.
        m_window->showEntry(2);
        QVERIFY(m_window->isVisible());
        QCOMPARE(m_window->history().backHistory(), lines({"1=Ergonomia"}));
    }

    // An entry this short gave the web engine too little text to tell the code page from.
    void showEntry_shortEntry_readsItsPolishLetters()
    {
        QVERIFY(show(5));
        QCOMPARE(heading(), QStringLiteral("Łąka"));
        QCOMPARE(evaluate(m_window->browser->page(), "document.getElementsByTagName('p')[0].innerText").toString(),
                 QStringLiteral("Pod grupą p"));
    }

    // The pages of the content share one render process. When it ends (a crash, the system short of memory), the
    // entry comes back instead of a blank page that would stay until the next entry is opened.
    void renderProcessEnds_theEntryIsShownAgain()
    {
        QVERIFY(show(2));
        QCOMPARE(heading(), QStringLiteral("Apteczka"));
        QWebEnginePage *page = m_window->browser->page();
        QSignalSpy ended(page, &QWebEnginePage::renderProcessTerminated);
        // Created after the entry has loaded, so the load it catches is the one that follows the
        // end of the process.
        QSignalSpy loaded(m_window->browser, &QWebEngineView::loadFinished);
        // Has to hold before kill() is called: a process id of 0 would send the signal to the
        // test's own process group.
        QVERIFY(page->renderProcessPid() > 0);
        QCOMPARE(::kill(pid_t(page->renderProcessPid()), SIGKILL), 0);
        QVERIFY(ended.wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 20000);
        QCOMPARE(loaded.last().at(0).toBool(), true);
        QCOMPARE(heading(), QStringLiteral("Apteczka"));
        // Bringing the entry back does not count as opening one, so nothing is recorded behind it.
        QCOMPARE(m_window->history().backHistory(), QStringList());
        QVERIFY(m_env->shell.commands.isEmpty());
    }

    // The page is put together in a fixed order: opening lines, heading, rule, text split at its
    // line breaks, closing lines. The heading goes in unescaped, so its tags stay tags. The folder
    // is put before a file name only where the tag is in lower case, with one space and a double
    // quote; the other three pictures differ by case, a second space and single quotes.
    void composeEntryPage_headingAsItStands_picturesOnlyInTheExactForm()
    {
        const QStringList page = composeEntryPage(
            {"<html>", "<body>"}, {"</body>", "</html>"}, "Kot <b>i</b> pies",
            "<p>Kot w domu</p>\r\n<img src=\"a.png\"> <IMG src=\"b.png\"> <img  src=\"c.png\"> <img src='d.png'>",
            "/p%20q/dane/slownik/");
        QCOMPARE(page, QStringList({"<html>", "<body>", "<h4> Kot <b>i</b> pies </h4>", "<hr/>", "<p>Kot w domu</p>",
                                    "<img src=\"/p%20q/dane/slownik/a.png\"> <IMG src=\"b.png\"> <img  src=\"c.png\"> "
                                    "<img src='d.png'>",
                                    "</body>", "</html>"}));
        // Without the lower-case tag name nothing is rewritten.
        QCOMPARE(composeEntryPage({}, {}, "H", "<IMG src=\"b.png\">", "/d/"),
                 QStringList({"<h4> H </h4>", "<hr/>", "<IMG src=\"b.png\">"}));
    }

    // The page in these rows lies at ~page/12, so an address below ~page/ is cut to what follows
    // it, folders and spaces included: ~page/SL_57 gives SL_57. An address outside that folder or
    // with another scheme comes back whole.
    void linkAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("address");
        QTest::newRow("relative to the page") << "kolva://content/~page/SL_57"
                                              << "SL_57";
        QTest::newRow("relative with a folder") << "kolva://content/~page/AVI_a/b c.avi"
                                                << "AVI_a/b c.avi";
        QTest::newRow("about") << "about:OR0_PR_1_0"
                               << "about:OR0_PR_1_0";
        QTest::newRow("elsewhere") << "kolva://content/inny/SL_5"
                                   << "kolva://content/inny/SL_5";
    }
    void linkAddress()
    {
        QFETCH(QString, url);
        QFETCH(QString, address);
        QCOMPARE(kolva::linkAddress(QUrl(url), QUrl("kolva://content/~page/12")), address);
    }

    // The window takes the lower right corner of the work area at 600 x 400, but at most half the
    // area in each direction. A width of 1920 gives x = 1920 - 600 = 1320, while a width of 1024
    // gives a window 512 wide at x = 512.
    void defaultGlossaryGeometry_data()
    {
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("window");
        QTest::newRow("large screen") << QRect(0, 0, 1920, 1050) << QMargins() << QRect(1320, 650, 600, 400);
        QTest::newRow("exactly 1200 x 800 halves") << QRect(0, 0, 1200, 800) << QMargins() << QRect(600, 400, 600, 400);
        QTest::newRow("small screen") << QRect(0, 0, 1024, 738) << QMargins() << QRect(512, 369, 512, 369);
        // The area's own origin counts: its right edge is 64 + 1856 = 1920, so x is 1320 again,
        // and y is 1080 - 400 = 680.
        QTest::newRow("panel on the left") << QRect(64, 0, 1856, 1080) << QMargins() << QRect(1320, 680, 600, 400);
        // The window manager's frame, title bar included, lies inside the corner too; the size stays.
        QTest::newRow("title bar and borders")
            << QRect(0, 0, 1280, 860) << QMargins(1, 20, 1, 4) << QRect(679, 456, 600, 400);
        // The size is half of the whole area, not of what the frame leaves: 512 x 369. The right
        // and bottom margins then shift the window to x = 1024 - 2 - 512 = 510 and y = 738 - 2 -
        // 369 = 367.
        QTest::newRow("small screen, title bar")
            << QRect(0, 0, 1024, 738) << QMargins(2, 15, 2, 2) << QRect(510, 367, 512, 369);
    }
    void defaultGlossaryGeometry()
    {
        QFETCH(QRect, workArea);
        QFETCH(QMargins, frame);
        QFETCH(QRect, window);
        const QRect placed = kolva::defaultGlossaryGeometry(workArea, frame);
        QCOMPARE(placed, window);
        // A window's geometry leaves out its frame, so the margins are added back before checking
        // that the whole window fits.
        QVERIFY(workArea.contains(placed.marginsAdded(frame)));
    }

    void clampIntoWorkArea_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("clamped");
        const QRect area(0, 0, 1024, 768);
        QTest::newRow("inside stays") << QRect(100, 100, 600, 400) << QRect(100, 100, 600, 400);
        // Moved but not shrunk: x = 1024 - 600 = 424 and y = 768 - 400 = 368.
        QTest::newRow("past the right and bottom") << QRect(900, 700, 600, 400) << QRect(424, 368, 600, 400);
        // Too large in both directions, so it is cut to the size of the area and placed at its
        // corner.
        QTest::newRow("larger than the area") << QRect(50, 50, 1400, 900) << QRect(0, 0, 1024, 768);
        // Only the right and bottom edges are pulled in. A window that starts left of the area or
        // above it keeps its place.
        QTest::newRow("negative edges stay") << QRect(-30, -20, 600, 400) << QRect(-30, -20, 600, 400);
    }
    void clampIntoWorkArea()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, clamped);
        QCOMPARE(kolva::clampIntoWorkArea(window, QRect(0, 0, 1024, 768)), clamped);
    }
};

int main(int argc, char *argv[])
{
    // Qt WebEngine needs custom schemes registered before the application object is created, and
    // the attribute for shared OpenGL contexts has to be set before then too.
    registerContentScheme();
    kolva::composePagesInSoftware(); // as the program does
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    GlossaryWindowTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "glossarywindow_test.moc"
