/*
 * Drives a running program through link commands and checks how presentation windows are opened,
 * numbered, listed, reused, minimised and closed, and where topic links lead. One content folder
 * serves the whole class, while init() starts a new program run for each test, so window numbers
 * begin at 1 again. The tests send a link to the main window, then read its window list, combo box
 * or tabs and the messages caught by the fakes. The placement test needs no link: it passes plain
 * rectangles to the function. cleanup() closes the main window before the run is destroyed.
 */
#include "definitionsmodule.h"
#include "presentationframe.h"
#include "presentationwindow.h"
#include "glossarywindow.h"
#include "fixture.h"
#include "pagebrowser.h"
#include "moduletabs.h"
#include "programrun.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineProfile>

#include <sys/stat.h>

using namespace kolva;
using namespace kolva::testing;

namespace {

// Adds slide 12 to topic 3, so that links such as OR2_PR_3_0 and OR4_PR_3_0 have a slide to show.
QMap<QString, QString> content()
{
    QMap<QString, QString> sources = smallContent();
    sources["praktyk.rec"] += R"(
@slide
id: 12
topic: 3
order: 1
type: HTML
name: Przerwa
---
<p>Co godzinę pięć minut przerwy.</p>
)";
    return sources;
}

QStringList comboItems(QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

} // namespace

class WindowListTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContentFixture> m_content;
    // One folder for the whole class: each new run gets the same path, so files left there by one
    // test are still present in the next.
    QTemporaryDir m_private;
    std::unique_ptr<Run> m_run;

    // Valid only between init() and cleanup(), as the window belongs to the current run.
    MainWindow *form() { return m_run->form(); }

private slots:
    void initTestCase()
    {
        m_content = std::make_unique<ContentFixture>(content());
        // The default profile is shared by the whole process, so the scheme is installed once here
        // and not for each run.
        installContentScheme(QWebEngineProfile::defaultProfile(), m_content->programFolder() + "dane");
        ::chmod(QFile::encodeName(m_private.path()).constData(), 0700);
    }

    void init()
    {
        m_run = std::make_unique<Run>(m_content->programFolder(), m_private.path());
        QVERIFY(m_run->waitForStartup());
    }

    void cleanup()
    {
        // Closing the main window asks a question. The answer is set before close(), because a
        // test may have left a "no" behind or used up its answers.
        m_run->fakes.messages.answers = {true};
        form()->close();
        m_run.reset();
    }

    // A window is found again by its whole command, not by its topic: OR2_PR_2_0 and OR4_PR_2_0
    // show the same topic in two windows, the first with the slide strip and the second without.
    // Numbers count openings: after windows 1 and 2 are closed, the next one opened is 4, although
    // only window 3 is left.
    void openPresentation_sameCommandReusesTheWindow_numbersNeverGoBack()
    {
        MainWindow *f = form();
        f->runLinkCommand("OR2_PR_2_0");
        f->runLinkCommand("OR4_PR_2_0");
        QCOMPARE(f->presentationWindows().size(), 2);
        QCOMPARE(f->presentationWindows()[0]->windowTitle(), QStringLiteral("Oświetlenie stanowiska  [1]"));
        QCOMPARE(f->presentationWindows()[1]->windowTitle(), QStringLiteral("Oświetlenie stanowiska  [2]"));
        QVERIFY(f->presentationWindows()[0]->stripPanel->isVisibleTo(f->presentationWindows()[0]));
        // The frame of a presentation window is 800 wide unless the work area limits it.
        const int available = QGuiApplication::primaryScreen()->availableGeometry().width();
        // With 700 pixels available, 800 > 750 holds and the frame is 650 wide; with 1920
        // available it stays at 800.
        QCOMPARE(f->presentationWindows()[1]->frame->width(), 800 > available + 50 ? available - 50 : 800);
        QVERIFY(!f->presentationWindows()[1]->stripPanel->isVisibleTo(f->presentationWindows()[1]));

        // The same command again brings the first window back, at the linked slide.
        PresentationWindow *first = f->presentationWindows()[0];
        // Moves off slide 10 first; otherwise the check for slide 10 below would pass even if the
        // command did not go back to it.
        first->frame->nextAction->trigger();
        first->showMinimized();
        f->runLinkCommand("OR2_PR_2_0");
        QCOMPARE(f->presentationWindows().size(), 2);
        QVERIFY(!first->isMinimized());
        QCOMPARE(first->frame->slidesQuery->asInteger("ID"), 10);
        f->runLinkCommand("OR2_PR_2_11");
        QCOMPARE(f->presentationWindows().size(), 3);

        first->close();
        // Closing the first window has already shortened the list, so index 0 is now the window
        // numbered 2.
        f->presentationWindows()[0]->close();
        QCOMPARE(f->presentationWindows().size(), 1);
        f->runLinkCommand("OR2_PR_3_0");
        QCOMPARE(f->presentationWindows().last()->presentationNumber, 4);
        QCOMPARE(comboItems(f->openWindowsBox), QStringList({"Oświetlenie stanowiska  [3]", "Przerwy w pracy  [4]"}));
    }

    void openPresentation_linksDifferingInTheSlide_openTwoWindows_eachComesBackAtItsSlide()
    {
        MainWindow *f = form();
        f->runLinkCommand("OR2_PR_2_10");
        f->runLinkCommand("OR2_PR_2_11");
        QCOMPARE(f->presentationWindows().size(), 2);
        PresentationWindow *atFirst = f->presentationWindows()[0];
        PresentationWindow *atSecond = f->presentationWindows()[1];
        QCOMPARE(atFirst->frame->slidesQuery->asInteger("ID"), 10);
        QCOMPARE(atSecond->frame->slidesQuery->asInteger("ID"), 11);
        QCOMPARE(atSecond->strip->columns(), 2);
        QVERIFY(atSecond->firstSlideButton->isEnabled());
        QVERIFY(!atSecond->lastSlideButton->isEnabled());

        // Leaves the linked slide, so that the repeated command has to bring back slide 11 as well
        // as the minimised window.
        atSecond->firstSlideButton->click();
        QCOMPARE(atSecond->frame->slidesQuery->asInteger("ID"), 10);
        atSecond->minimizeAction->trigger();
        QVERIFY(atSecond->isMinimized());
        f->runLinkCommand("OR2_PR_2_11");
        QCOMPARE(f->presentationWindows().size(), 2);
        QVERIFY(!atSecond->isMinimized());
        QCOMPARE(atSecond->frame->slidesQuery->asInteger("ID"), 11);
        QVERIFY(!atSecond->lastSlideButton->isEnabled());
        // Positions count from 0: slide 11 is the second of two, hence 1.
        QCOMPARE(atSecond->strip->currentPosition(), 1);
        QCOMPARE(atFirst->frame->slidesQuery->asInteger("ID"), 10);
        QVERIFY(m_run->fakes.messages.messages.isEmpty());
    }

    // The failed opening must be undone completely: one message, no window in the list and no
    // entry in the combo box. Only the start of the message is compared.
    void openPresentation_onATableWithoutSlides_reportsAndLeavesNoWindow()
    {
        form()->runLinkCommand("OR2_DO_1_0");
        QCOMPARE(m_run->fakes.messages.messages.size(), 1);
        QVERIFY(m_run->fakes.messages.messages[0].startsWith("sqlPrezentacja: "));
        QVERIFY(form()->presentationWindows().isEmpty());
        QCOMPARE(form()->openWindowsBox->count(), 0);
    }

    void windowActions_followTheList_andSpaceMinimisesOnlyWhileWindowsAreOpen()
    {
        MainWindow *f = form();
        QVERIFY(!f->minimizeWindowsAction->isEnabled());
        QVERIFY(!f->openWindowsBox->isEnabled());
        f->runLinkCommand("OR4_PR_3_0");
        QVERIFY(f->minimizeWindowsAction->isEnabled());
        QVERIFY(f->closeWindowsAction->isEnabled());
        QVERIFY(f->openWindowsBox->isEnabled());
        PresentationWindow *window = f->presentationWindows()[0];
        QVERIFY(!window->isMinimized());

        // Space is a key of the main window here, so that window has to be active and not the
        // presentation just opened.
        f->activateWindow();
        f->showDefinitionsAction->trigger();
        QApplication::setActiveWindow(f);
        // The key goes to whichever widget holds the focus inside the current page, or to the main
        // window when the page has none.
        QTest::keyClick(
            f->moduleTabs->currentWidget()->focusWidget() ? f->moduleTabs->currentWidget()->focusWidget() : f,
            Qt::Key_Space);
        QTRY_VERIFY(window->isMinimized());

        f->closeWindowsAction->trigger();
        QVERIFY(f->presentationWindows().isEmpty());
        QVERIFY(!f->minimizeWindowsAction->isEnabled());
        QVERIFY(f->openWindowsBox->count() == 0);
    }

    // Triggers the window's minimise action directly. A minimised window still counts as open and
    // stays in the list.
    void escape_minimisesThePresentationWindow()
    {
        form()->runLinkCommand("OR4_PR_2_0");
        PresentationWindow *window = form()->presentationWindows()[0];
        window->minimizeAction->trigger();
        QVERIFY(window->isMinimized());
        QCOMPARE(form()->presentationWindows().size(), 1);
    }

    // The "no" only keeps the main window: close() returns false and the window stays visible, but
    // the presentation windows are already gone.
    void closeQuestion_closesThePresentationWindowsEvenOnNo()
    {
        form()->runLinkCommand("OR4_PR_2_0");
        m_run->fakes.messages.answers = {false};
        QVERIFY(!form()->close());
        QVERIFY(form()->presentationWindows().isEmpty());
        QVERIFY(form()->isVisible());
    }

    void goToTopic_selectsTheTopicOnItsPage_orSaysItIsMissing()
    {
        MainWindow *f = form();
        // The link is recognised even behind the "about:blank" prefix. OR0 opens no window but
        // selects the topic in the module's tab.
        f->runLinkCommand("about:blankOR0_PR_2_0");
        QCOMPARE(f->moduleTabs->currentWidget(), f->definitionsTab);
        QCOMPARE(m_run->program->windows().definitions->tree->currentIndex().data().toString(),
                 QStringLiteral("Oświetlenie stanowiska"));
        // The command named slide 0, yet the link read back names slide 10: with 0 the topic opens
        // at its first slide.
        QCOMPARE(m_run->program->windows().definitions->currentTopicLink(), QStringLiteral("OR0_PR_2_10"));
        // A topic that is not found gives a message and leaves the current tab as it was.
        f->runLinkCommand("OR0_WR_99_0");
        QCOMPARE(m_run->fakes.messages.messages, QStringList({"Nie znaleziono 99:0 w tabeli 'RADY'."}));
        QCOMPARE(f->moduleTabs->currentWidget(), f->definitionsTab);
        f->runLinkCommand("SL_1");
        QCOMPARE(m_run->program->windows().glossary->currentId(), 1);
    }

    // The timer belongs to the glossary window, not to the main window, so stopping it shows that
    // the call reaches beyond the main window's own timers.
    void stopFocusTimers_stopsTheGlossarysToo()
    {
        GlossaryWindow *glossary = m_run->program->windows().glossary;
        glossary->focusTimer->start();
        form()->stopFocusTimers();
        QVERIFY(!glossary->focusTimer->isActive());
    }

    void currentTopicLink_leadsBackToTheSameTopicAndSlide()
    {
        MainWindow *f = form();
        DefinitionsModule *definitions = m_run->program->windows().definitions;
        f->runLinkCommand("OR0_PR_2_11");
        const QString back = definitions->currentTopicLink();
        QCOMPARE(back, QStringLiteral("OR0_PR_2_11"));
        // Both the tab and the selected topic are changed, so the saved link has to restore the
        // page, the topic and the slide.
        f->showHomePageAction->trigger();
        definitions->tree->setCurrentIndex(definitions->tree->topLevelNode(0));
        // On the home page the view has no link, even though the definitions module still has a
        // node selected.
        QCOMPARE(f->currentViewLink(), QString());
        f->runLinkCommand(back);
        QCOMPARE(f->moduleTabs->currentWidget(), f->definitionsTab);
        QCOMPARE(definitions->presentation->slidesQuery->asInteger("ID"), 11);
        QCOMPARE(f->currentViewLink(), back);
        QVERIFY(m_run->fakes.messages.messages.isEmpty());
    }

    // The window goes to the right of the main window and 24 pixels below its top: a main window
    // at 10, 10 and 600 wide gives 610, 34.
    void placePresentationWindow_data()
    {
        QTest::addColumn<QRect>("mainWindow");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QRect>("placed");
        // Window 820 x 700 outside, frame 800 x 640 with a 44 px tool bar and a 96 px strip.
        QTest::newRow("room on the right")
            << QRect(10, 10, 600, 500) << QRect(0, 0, 1920, 1080) << QRect(610, 34, 820, 712);
        // The right edge would be 1510 + 820 = 2330, beyond 1920, so the window moves left to 1920
        // - 820 = 1100.
        QTest::newRow("pushed back into the work area")
            << QRect(10, 10, 1500, 900) << QRect(0, 0, 1920, 1080) << QRect(1100, 34, 820, 712);
        // The size is cut to 50 less than the work area each way, 650 x 550, and x becomes 700 -
        // 650 = 50.
        QTest::newRow("small work area") << QRect(0, 0, 700, 500) << QRect(0, 0, 700, 600) << QRect(50, 24, 650, 550);
        QTest::newRow("kept below the top")
            << QRect(0, -30, 300, 500) << QRect(0, 0, 1920, 1080) << QRect(300, 20, 820, 712);
        // A desktop panel 200 wide on the left and 30 high at the top: the work area does not begin at 0, 0.
        QTest::newRow("work area with a left edge")
            << QRect(1000, 40, 600, 500) << QRect(200, 30, 1720, 1050) << QRect(1100, 64, 820, 712);
        // The top would be 0 + 24 = 24, but it may not be less than 20 below the work area's edge:
        // 30 + 20 = 50.
        QTest::newRow("work area with a top edge")
            << QRect(200, 0, 600, 500) << QRect(200, 30, 1720, 1050) << QRect(800, 50, 820, 712);
    }
    void placePresentationWindow()
    {
        QFETCH(QRect, mainWindow);
        QFETCH(QRect, workArea);
        QFETCH(QRect, placed);
        QCOMPARE(kolva::placePresentationWindow(QSize(820, 700), QSize(800, 640), 44, 96, mainWindow, workArea), placed);
    }

    void updateWindowActions_searchOnlyOnTheTopicPages_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("search");
        QTest::newRow("definitions") << 0 << true;
        QTest::newRow("tips") << 1 << true;
        QTest::newRow("documents") << 2 << false;
        QTest::newRow("tests") << 3 << false;
        QTest::newRow("home") << 4 << false;
    }
    void updateWindowActions_searchOnlyOnTheTopicPages()
    {
        QFETCH(int, page);
        QFETCH(bool, search);
        MainWindow *f = form();
        // The order must match the order of the tabs, since the row's page number serves both as
        // index here and as the expected tab index.
        QAction *actions[] = {f->showDefinitionsAction, f->showTipsAction, f->showDocumentsAction, f->showQuizAction, f->showHomePageAction};
        actions[page]->trigger();
        QCOMPARE(f->moduleTabs->currentIndex(), page);
        QCOMPARE(f->searchAction->isEnabled(), search);
        // isHidden() reads the button's own state, so the result does not depend on whether its
        // parents are on screen.
        QCOMPARE(!f->searchButton->isHidden(), search);
    }
};

int main(int argc, char *argv[])
{
    // The scheme and the shared OpenGL contexts must be set up before the QApplication is
    // constructed; Qt WebEngine does not pick them up afterwards.
    registerContentScheme();
    kolva::composePagesInSoftware(); // as the program does
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    WindowListTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "windowlist_test.moc"
