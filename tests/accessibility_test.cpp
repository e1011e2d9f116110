// Every control a user can focus or press has a name a screen reader can say: the windows' widget trees walked
// through Qt's accessibility interfaces, window by window.
#include "documentpreview.h"
#include "documentsmodule.h"
#include "filmplayerwindow.h"
#include "fixture.h"
#include "definitionsmodule.h"
#include "aboutwindow.h"
#include "wronganswerswindow.h"
#include "testhistorywindow.h"
#include "answerpanel.h"
#include "glossarywindow.h"
#include "publisherwindow.h"
#include "presentationframe.h"
#include "mainwindow.h"
#include "modulesearchwindow.h"
#include "moduletabs.h"
#include "pagebrowser.h"
#include "passworddialog.h"
#include "presentationwindow.h"
#include "programrun.h"
#include "quizmodule.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QImage>
#include <QTableView>
#include <QTableWidget>
#include <QLineEdit>
#include <QMenu>
#include <QContextMenuEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWebEngineProfile>

#include <functional>

using namespace kolva;
using namespace kolva::testing;

namespace {

// One test of a single question whose right answer is "B", so that answering "A" ends it with a mistake.
QMap<QString, QString> contentWithATest()
{
    // The question's test: 1 names the node's id: 1, so the tree gets one top-level test,
    // "Ergonomia", holding this question. The quiz rows rely on both facts: they select top-level
    // node 0 and expect the summary after a single answer.
    QMap<QString, QString> sources = smallContent();
    sources.insert(QStringLiteral("test.rec"), QStringLiteral(R"(@node
id: 1
parent: 0
type: T
order: 1
name: Ergonomia

@question
id: 101
test: 1
q: Ile przerw w pracy?
a: Jedna
b: Co godzinę pięć minut
c: Żadnej
d: Dwie
answer: B
link:
)"));
    return sources;
}

// Takes a widget as a control when it accepts focus or is of a kind pressed or dragged with the
// mouse. The class checks matter for widgets with Qt::NoFocus: a QScrollBar has that policy by
// default and counts only as a QAbstractSlider, while a plain QLabel fails both tests and is left
// out.
bool isControl(const QWidget *widget)
{
    return widget->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractButton *>(widget) ||
           qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSlider *>(widget) ||
           qobject_cast<const QAbstractItemView *>(widget) || qobject_cast<const QLineEdit *>(widget);
}

// The controls on screen in the window that a screen reader cannot name: "objectName (class)".
QStringList unnamedControls(QWidget *window)
{
    // findChildren searches the whole tree below the window, not just its direct children, so
    // controls nested in panes and pages are reached.
    QStringList unnamed;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : std::as_const(widgets)) {
        // isVisible() is false also when an ancestor is hidden, so controls on a tab or stacked
        // page that is not current are passed over. A place is checked only if some data row
        // brings it on screen.
        if (!widget->isVisible() || !isControl(widget) || widget == window)
            continue;
        // Inside a web view the page names what it shows.
        bool inPage = false;
        // The walk starts at the parent, so a PageBrowser itself still has to have a name; only
        // the widgets inside it are skipped.
        for (QWidget *parent = widget->parentWidget(); parent && !inPage; parent = parent->parentWidget())
            inPage = qobject_cast<PageBrowser *>(parent) != nullptr;
        if (inPage)
            continue;
        // A control without an interface counts as unnamed, and so does one whose name is only
        // white space, because of trimmed(). Qt owns the interface, so it is not deleted here.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
            unnamed.append(widget->objectName() + QStringLiteral(" (") + QString::fromLatin1(widget->metaObject()->className()) +
                           QLatin1Char(')'));
    }
    return unnamed;
}

} // namespace

// Runs the whole program once and walks, presses and types its way through it. All test functions
// share that Run, and Qt Test calls them, and their data rows, in the order written, so windows,
// modules and finished tests left by one are there for the next. A data row mostly holds functions
// that bring a place on screen; the test function calls them and then checks names, menus or
// focus. Each function that needs a known starting point therefore sets it itself, usually by
// going to the home page or selecting the first test.
class AccessibilityTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContentFixture> m_content;
    QTemporaryDir m_private;
    // Declared after the content and the private folder, so it is destroyed before them, as it
    // works from both.
    std::unique_ptr<Run> m_run;

private slots:
    void initTestCase()
    {
        m_content = std::make_unique<ContentFixture>(contentWithATest());
        // Done before the Run is built, so the default profile has the scheme before the program's
        // windows can load a page with it.
        installContentScheme(QWebEngineProfile::defaultProfile(), m_content->programFolder() + "dane");
        // Read, write and search for the owner alone, mode 0700, as AppContext describes the
        // private folder.
        QFile::setPermissions(m_private.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_run = std::make_unique<Run>(m_content->programFolder(), m_private.path());
        // A failure here stops Qt Test from running the test functions, which all use m_run.
        QVERIFY(m_run->waitForStartup());
    }

    void cleanupTestCase()
    {
        // Prepares a Yes for a question asked while the main window closes, so no real box waits
        // for a user.
        m_run->fakes.messages.answers = {true};
        m_run->form()->close();
        m_run.reset();
    }

    // Each row holds a function that brings one place on screen and returns the window to walk, or
    // null when the place could not be reached. Nothing is shown while the rows are built: the
    // functions run later, one per row, all on the same program.
    void everyControl_hasAName_data()
    {
        QTest::addColumn<std::function<QWidget *(Run &)>>("show");
        QTest::newRow("main window, home page") << std::function<QWidget *(Run &)>([](Run &run) -> QWidget * {
            run.form()->showHomePageAction->trigger();
            return run.form();
        });
        // Pointers to members, not to actions: the action itself is looked up in the running main
        // window when the row is run.
        const std::pair<const char *, QAction *MainWindowUi::*> modules[] = {
            {"definitions module", &MainWindowUi::showDefinitionsAction},
            {"tips module", &MainWindowUi::showTipsAction},
            {"documents module", &MainWindowUi::showDocumentsAction},
            {"tests module", &MainWindowUi::showQuizAction}};
        for (const auto &[name, action] : modules) {
            // The init capture copies the member pointer into the function, which is called long
            // after this loop has ended. It also avoids capturing a structured binding by name,
            // which C++ allows only from C++20 on.
            QTest::newRow(name) << std::function<QWidget *(Run &)>([action = action](Run &run) -> QWidget * {
                (run.form()->*action)->trigger();
                // The main window is returned, not the module's: a module's content panel sits in
                // a tab there and its own window is never shown.
                return run.form();
            });
        }
        QTest::newRow("presentation window") << std::function<QWidget *(Run &)>([](Run &run) -> QWidget * {
            run.form()->runLinkCommand("OR2_PR_2_0");
            // value(0) gives null for an empty list, so a presentation that did not open fails the
            // row instead of crashing it.
            return run.form()->presentationWindows().value(0);
        });
        QTest::newRow("glossary") << std::function<QWidget *(Run &)>([](Run &run) -> QWidget * {
            run.program->windows().glossary->show();
            return run.program->windows().glossary;
        });
        QTest::newRow("module search") << std::function<QWidget *(Run &)>([](Run &run) -> QWidget * {
            run.form()->showDefinitionsAction->trigger();
            run.form()->showSearchWindow();
            return run.program->windows().search;
        });
        QTest::newRow("film player") << std::function<QWidget *(Run &)>([](Run &run) -> QWidget * {
            run.program->windows().filmPlayer->show();
            return run.program->windows().filmPlayer;
        });
        // Both rows use the same dialog object, so the mode is set each time before show().
        // Capturing mode copies only a pointer, which stays valid because it points to a string
        // literal.
        for (const char *mode : {"HASLO", "KONTROLA"}) {
            QTest::addRow("password dialog, %s", mode) << std::function<QWidget *(Run &)>([mode](Run &run) -> QWidget * {
                PasswordDialog *dialog = run.program->windows().password;
                dialog->mode = QString::fromLatin1(mode);
                dialog->show();
                return dialog;
            });
        }
        QTest::newRow("about") << std::function<QWidget *(Run &)>([](Run &run) -> QWidget * {
            run.program->windows().about->show();
            return run.program->windows().about;
        });
        QTest::newRow("publisher") << std::function<QWidget *(Run &)>([](Run &run) -> QWidget * {
            run.program->windows().publisher->show();
            return run.program->windows().publisher;
        });
        QTest::newRow("tests module, question page") << std::function<QWidget *(Run &)>([](Run &run) -> QWidget * {
            run.form()->showQuizAction->trigger();
            QuizModule *quiz = run.program->windows().quiz;
            // Node 0 is the only test in the content; it has to be selected before the start
            // button is clicked.
            quiz->tree->setCurrentIndex(quiz->tree->topLevelNode(0));
            quiz->startButton->click();
            return run.form();
        });
        QTest::newRow("tests module, summary page") << std::function<QWidget *(Run &)>([](Run &run) -> QWidget * {
            run.form()->showQuizAction->trigger();
            QuizModule *quiz = run.program->windows().quiz;
            quiz->tree->setCurrentIndex(quiz->tree->topLevelNode(0));
            quiz->startButton->click();
            // Index 0 is answer A while the right one is B, so the run ends with one mistake. With
            // a single question, confirming and going on leads straight to the summary; if it does
            // not, the row returns null and fails.
            quiz->chooseAnswer(0);
            quiz->confirmButton->click();
            quiz->nextButton->click();
            return quiz->pages->currentWidget() == quiz->summaryPage ? run.form() : nullptr;
        });
        // After the summary page's run: a row in the list and "Powtórz błędne" on.
        QTest::newRow("test history") << std::function<QWidget *(Run &)>([](Run &run) -> QWidget * {
            run.form()->testHistoryAction->trigger();
            TestHistoryWindow *window = run.program->windows().testHistory;
            // An empty list gives null: the window would otherwise be checked without any run in
            // it. The run comes from the summary row, so this row must stay after it.
            return window->runList->rowCount() > 0 ? window : nullptr;
        });
        QTest::newRow("wrong answers") << std::function<QWidget *(Run &)>([](Run &run) -> QWidget * {
            WrongAnswersWindow *window = run.program->windows().wrongAnswers;
            // Filled by hand with two made-up entries, so this row does not depend on a finished
            // test.
            NameValueList wrong;
            wrong.append("1. Pytanie pierwsze", "A");
            wrong.append("4. Pytanie czwarte", "C");
            window->fillWrongAnswers(wrong);
            window->show();
            return window;
        });
        QTest::newRow("documents module, a document's preview")
            << std::function<QWidget *(Run &)>([](Run &run) -> QWidget * {
                   run.form()->showDocumentsAction->trigger();
                   DocumentsModule *documents = run.program->windows().documents;
                   // This content has no documents: a page of its own, shown where a document's preview shows.
                   static QTemporaryDir pictures;
                   // A new QImage has undefined pixels, hence the fill before saving. The folder
                   // is static so that the picture file outlasts this call, as the preview stays
                   // on screen after it.
                   QImage page(1600, 2200, QImage::Format_RGB32);
                   page.fill(Qt::white);
                   page.save(pictures.filePath("strona.png"));
                   // The switch is made on the widgets directly, with no document opened, so the
                   // lists stay hidden and the preview shown when the row is over.
                   documents->groupList->hide();
                   documents->documentList->hide();
                   documents->preview->show();
                   documents->preview->showPicture(pictures.filePath("strona.png"), "Strona");
                   for (int i = 0; i < 4; ++i)
                       documents->preview->zoomIn(); // wider and taller than the viewport: both scroll bars on screen
                   return run.form();
               });
    }
    // Shows the row's place, waits until it is really on screen, then collects every control
    // without a name, so that one failure reports them all.
    void everyControl_hasAName()
    {
        QFETCH(std::function<QWidget *(Run &)>, show);
        QWidget *window = show(*m_run);
        QVERIFY(window);
        // The walk looks only at visible widgets, so one made too early could miss controls and
        // pass. The events processed next let pending layout and show work finish.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCoreApplication::processEvents();
        const QStringList unnamed = unnamedControls(window);
        // The window is closed before the verdict because a failing QVERIFY2 returns at once and
        // would leave it open for the next row. The main window stays, since later rows need it;
        // unnamed holds only strings and does not depend on the closed window.
        if (window != m_run->form())
            window->close();
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    }

    // The program's own context menus come up from the keyboard: the Menu key (the platform turns it into a
    // keyboard context-menu event for the focused control) and Shift+F10.
    void contextMenus_openFromTheKeyboard_data()
    {
        QTest::addColumn<std::function<QWidget *(Run &)>>("show"); // shows the place and gives the control to focus
        // A function and not a menu, because a slide's menu belongs to a presentation window that
        // exists only after "show" has run.
        QTest::addColumn<std::function<QMenu *(Run &)>>("menu");
        QTest::addColumn<bool>("shiftF10");
        const std::function<QWidget *(Run &)> tree = [](Run &run) -> QWidget * {
            run.form()->showDefinitionsAction->trigger();
            return run.program->windows().definitions->tree;
        };
        const std::function<QMenu *(Run &)> treeMenu = [](Run &run) { return run.program->windows().definitions->treeMenu; };
        const std::function<QWidget *(Run &)> slide = [](Run &run) -> QWidget * {
            run.form()->runLinkCommand("OR2_PR_2_0");
            PresentationWindow *window = run.form()->presentationWindows().value(0);
            return window ? window->frame->browser : nullptr;
        };
        const std::function<QMenu *(Run &)> slideMenu = [](Run &run) -> QMenu * {
            PresentationWindow *window = run.form()->presentationWindows().value(0);
            return window ? window->frame->pageMenu : nullptr;
        };
        // Two places, each with two ways of asking for the menu; the last column picks the way.
        QTest::newRow("module tree, Menu key") << tree << treeMenu << false;
        QTest::newRow("module tree, Shift+F10") << tree << treeMenu << true;
        QTest::newRow("slide, Menu key") << slide << slideMenu << false;
        QTest::newRow("slide, Shift+F10") << slide << slideMenu << true;
    }
    void contextMenus_openFromTheKeyboard()
    {
        QFETCH(std::function<QWidget *(Run &)>, show);
        QFETCH(std::function<QMenu *(Run &)>, menu);
        QFETCH(bool, shiftF10);
        // The order matters: the control is shown first, then its menu is looked up in the window
        // that this opened.
        QWidget *control = show(*m_run);
        QVERIFY(control);
        QMenu *popup = menu(*m_run);
        QVERIFY(popup);
        // Only a control in the active window can hold the keyboard focus, so activation is waited
        // for before setFocus().
        control->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(control->window()));
        control->setFocus(Qt::OtherFocusReason);
        // A web view can pass its focus on to a widget inside it, so a descendant is accepted too.
        // The key then goes to whichever widget really has the focus, as it would from a keyboard.
        QTRY_VERIFY(QApplication::focusWidget() && (QApplication::focusWidget() == control ||
                                                    control->isAncestorOf(QApplication::focusWidget())));
        QWidget *focused = QApplication::focusWidget();
        // Makes sure the menu seen later was opened by this key and was not already up.
        QVERIFY(!popup->isVisible());
        // Shift+F10 is sent as a plain key press, which the program has to turn into a menu. The
        // Menu key is sent as the finished context-menu event, with the widget's centre given in
        // both local and global coordinates.
        if (shiftF10) {
            QTest::keyClick(focused, Qt::Key_F10, Qt::ShiftModifier);
        } else {
            const QPoint pos = focused->rect().center();
            QContextMenuEvent key(QContextMenuEvent::Keyboard, pos, focused->mapToGlobal(pos));
            QCoreApplication::sendEvent(focused, &key);
        }
        QTRY_VERIFY(popup->isVisible());
        // Its items are there for a screen reader to read.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(popup);
        QVERIFY(accessible && accessible->childCount() > 0);
        QVERIFY(!accessible->child(0)->text(QAccessible::Name).isEmpty());
        // An open popup takes the input, so it is closed before the next row; a slide's window
        // goes too, while the main window stays.
        popup->close();
        if (control->window() != m_run->form())
            control->window()->close();
    }

    // Space is also the program's key for minimising the presentation windows; on a focused answer it chooses it.
    void quizAnswer_spaceWithAPresentationOpen_choosesTheAnswer()
    {
        MainWindow *window = m_run->form();
        window->runLinkCommand("OR2_PR_2_0");
        // Without an open presentation window Space would have nothing to minimise, and the last
        // check would prove nothing.
        QVERIFY(!window->presentationWindows().isEmpty());
        window->showQuizAction->trigger();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QuizModule *quiz = m_run->program->windows().quiz;
        quiz->tree->setCurrentIndex(quiz->tree->topLevelNode(0));
        quiz->startButton->click();
        QCOMPARE(quiz->pages->currentWidget(), quiz->questionPage);
        // Index 2 is the third answer, C. Space must choose it and, checked further down, must
        // leave the presentation window as it is.
        quiz->answerPanels[2]->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(quiz->answerPanels[2]->hasFocus());
        QTest::keyClick(quiz->answerPanels[2], Qt::Key_Space);
        QVERIFY(quiz->answerPanels[2]->isChosen());
        QVERIFY(!window->presentationWindows().constFirst()->isMinimized());
        window->closeAllPresentations();
    }

    // Reads the tab bar as a screen reader would and presses each module tab through its action
    // interface, then checks that page, action, status bar and selected state all follow.
    void moduleTabs_areATabListPressedThroughTheAccessibilityInterface()
    {
        MainWindow *window = m_run->form();
        window->showHomePageAction->trigger();
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(window->moduleTabs->tabBar());
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::PageTabList);
        QCOMPARE(list->childCount(), window->moduleTabs->count());
        // In tab order: pages[i], actions[i] and accessible child i must all belong to the same
        // module.
        QWidget *const pages[] = {window->definitionsTab, window->tipsTab, window->documentsTab, window->quizTab};
        const QList<QAction *> actions = window->moduleActionsInOrder();
        // On the home page no tab is selected, and the home page's own tab is not shown.
        for (int i = 0; i < list->childCount(); ++i)
            QVERIFY2(!list->child(i)->state().selected, qPrintable(list->child(i)->text(QAccessible::Name)));
        // The home page's tab is still counted among the children; its invisible state is what
        // tells a screen reader to leave it out.
        QVERIFY(list->child(window->moduleTabs->indexOf(window->homeTab))->state().invisible);
        for (int i = 0; i < 4; ++i) {
            QAccessibleInterface *tab = list->child(i);
            QCOMPARE(tab->role(), QAccessible::PageTab);
            QCOMPARE(tab->text(QAccessible::Name), window->moduleTabs->tabText(i));
            QVERIFY(!tab->state().invisible);
            QAccessibleActionInterface *press = tab->actionInterface();
            QVERIFY(press);
            // The shortcut is the tab's position counted from one: i = 0 gives Ctrl+1 and i = 3
            // gives Ctrl+4.
            QCOMPARE(press->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                     QStringList{QStringLiteral("Ctrl+%1").arg(i + 1)});
            press->doAction(QAccessibleActionInterface::pressAction());
            QCOMPARE(window->moduleTabs->currentWidget(), pages[i]);
            QVERIFY(actions[i]->isChecked());
            QCOMPARE(window->statusModule->text(), window->moduleTabs->tabText(i));
            // Exactly one tab may be selected, so the loop covers all children, the home page's
            // included.
            for (int j = 0; j < list->childCount(); ++j)
                QCOMPARE(list->child(j)->state().selected, j == i);
        }
    }

    // Every row starts on the home page, presses its keys in turn and names the page that must be
    // current at the end. Ctrl+Tab goes round the ends, while the arrows on the tab bar stop
    // there.
    void moduleTabs_switchWithTheKeyboard_data()
    {
        QTest::addColumn<QList<QKeyCombination>>("keys");
        QTest::addColumn<bool>("onTheTabs"); // keys pressed on the focused tab bar, else on the window
        QTest::addColumn<QString>("page");
        using K = QList<QKeyCombination>;
        const auto ctrl = Qt::ControlModifier;
        QTest::newRow("Ctrl+Tab from home") << K{ctrl | Qt::Key_Tab} << false << "definitionsTab";
        QTest::newRow("Ctrl+Tab twice") << K{ctrl | Qt::Key_Tab, ctrl | Qt::Key_Tab} << false << "tipsTab";
        // With Shift held, Qt reports the Tab key as Key_Backtab, so that is the key sent. Going
        // back from home lands on the last module.
        QTest::newRow("Ctrl+Shift+Tab from home")
            << K{(ctrl | Qt::ShiftModifier) | Qt::Key_Backtab} << false << "quizTab";
        // Ctrl+4 opens the tests, the last module; the next step goes to the first module and not
        // to the hidden home tab.
        QTest::newRow("Ctrl+Tab round the end")
            << K{ctrl | Qt::Key_4, ctrl | Qt::Key_Tab} << false << "definitionsTab";
        QTest::newRow("Ctrl+PgUp") << K{ctrl | Qt::Key_2, ctrl | Qt::Key_PageUp} << false << "definitionsTab";
        for (int i = 1; i <= 4; ++i) {
            const char *pages[] = {"definitionsTab", "tipsTab", "documentsTab", "quizTab"};
            // Qt's digit keys follow one another, so Key_0 + 3 is Key_3 and expects pages[2], the
            // documents tab.
            QTest::addRow("Ctrl+%d", i) << K{ctrl | Qt::Key(Qt::Key_0 + i)} << false << pages[i - 1];
        }
        QTest::newRow("Enter on the framed tab") << K{Qt::Key_Return} << true << "definitionsTab";
        // On the home page the focus frame stands on the first tab although none is selected, so
        // Enter opens that one and Right moves from index 0 to index 1.
        QTest::newRow("Right from home") << K{Qt::Key_Right} << true << "tipsTab";
        QTest::newRow("End, Left") << K{Qt::Key_End, Qt::Key_Left} << true << "documentsTab";
        QTest::newRow("Left at the first stays") << K{Qt::Key_Space, Qt::Key_Left} << true << "definitionsTab";
        QTest::newRow("End, Right at the last stays") << K{Qt::Key_End, Qt::Key_Right} << true << "quizTab";
    }
    void moduleTabs_switchWithTheKeyboard()
    {
        QFETCH(QList<QKeyCombination>, keys);
        QFETCH(bool, onTheTabs);
        QFETCH(QString, page);
        MainWindow *window = m_run->form();
        window->showHomePageAction->trigger();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QWidget *target = window;
        if (onTheTabs) {
            // With a presentation window open, Space is also the program's key for minimising the windows; on the
            // focused tabs it is the tabs' key.
            window->runLinkCommand("OR2_PR_2_0");
            QVERIFY(!window->presentationWindows().isEmpty());
            // Opening the presentation can change the page and the active window, so the starting
            // point is set up again before the tabs get the focus.
            window->showHomePageAction->trigger();
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            target = window->moduleTabs->tabBar();
            target->setFocus(Qt::TabFocusReason);
            QVERIFY(target->hasFocus());
        }
        // All keys go to the same target, even if an earlier one has moved the focus.
        for (QKeyCombination key : keys)
            QTest::keyClick(target, key.key(), key.keyboardModifiers());
        QCOMPARE(window->moduleTabs->currentWidget()->objectName(), page);
        // The arrows keep the keyboard on the tabs; the other keys move it into the module.
        QCOMPARE(window->moduleTabs->tabBar()->hasFocus(), onTheTabs);
        // A module chosen otherwise takes the keyboard even from the tabs.
        if (onTheTabs) {
            // Checked in every row on the tabs, but it matters most for the one that presses
            // Space.
            QVERIFY(!window->presentationWindows().constFirst()->isMinimized());
            window->closeAllPresentations();
            // Puts the focus back on the tabs and opens a module through its action; the focus
            // must then leave the tab bar, unlike after the tabs' own keys.
            window->showHomePageAction->trigger();
            target->setFocus(Qt::TabFocusReason);
            window->showDocumentsAction->trigger();
            QVERIFY(!target->hasFocus());
        }
    }
};

// Supplies main() with the application object the widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
