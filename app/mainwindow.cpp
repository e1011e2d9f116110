/*
 * Runs the main window: it builds the interface and its helper objects, wires the actions, and
 * keeps tabs, menu, status bar and keyboard focus in step. Start-up and closing are left to
 * ProgramLifecycle, link commands to LinkCommandRouter and presentation windows to
 * PresentationWindowList. A change of tab arrives in pageShown(), which starts the module and sets
 * the matching action, and moduleTabChanged() then updates search, status and focus. The
 * constructor takes the single-instance lock; the modules start from the first showEvent(), and
 * only if that lock was obtained.
 */
#include "mainwindow.h"

#include "appcontext.h"
#include "applog.h"
#include "bookmarkactions.h"
#include "definitionsmodule.h"
#include "documentsmodule.h"
#include "folders.h"
#include "glossarywindow.h"
#include "linkcommandrouter.h"
#include "modulesearchwindow.h"
#include "moduletabs.h"
#include "contextmenukey.h"
#include "pagebrowser.h"
#include "passwordactions.h"
#include "programlifecycle.h"
#include "presentationwindowlist.h"
#include "programwindows.h"
#include "quizmodule.h"
#include "tipsmodule.h"
#include "aboutwindow.h"
#include "publisherwindow.h"
#include "testhistorywindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>

namespace kolva {

MainWindow::MainWindow(AppContext &context, ProgramWindows *windows, QWidget *parent)
    : QMainWindow(parent)
    , m_context(context)
    , m_windows(windows)
    , m_homeLinkThrottle(*context.seams.clock)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Arvelle"));
    setWindowIcon(QIcon(QStringLiteral(":/art/kolva.png")));
    setMinimumSize(800, 500);
    resize(891, 700);
    // The objects created below are given actions, a menu and the window box as plain pointers, so
    // the interface has to be built first.
    setUpUi(this, this);
    installContextMenuKey(QCoreApplication::instance());
    m_windowList = new PresentationWindowList(m_context, this, openWindowsBox, this);
    m_passwords =
        new PasswordActions(m_context, m_windows, setPasswordAction, changePasswordAction, removePasswordAction, this);
    m_linkRouter = std::make_unique<LinkCommandRouter>(*this, m_windows, m_context);
    m_bookmarks = new BookmarkActions(m_context, bookmarksMenu, addBookmarkAction, this);
    m_bookmarks->currentPlace = [this]() -> std::optional<Bookmark> {
        // The cast gives null for the home page, which has no module, and for a module that is not
        // a TopicModule; there is then no place to bookmark.
        const TopicModule *topics = qobject_cast<const TopicModule *>(moduleOfPage(moduleTabs->currentWidget()));
        return topics ? topics->currentBookmark() : std::nullopt;
    };
    m_bookmarks->runLinkCommand = [this](const QString &command) { runLinkCommand(command); };
    m_lifecycle = new ProgramLifecycle(*this);
    // Needs m_windowList and m_lifecycle, which it uses as receivers and senders of its
    // connections.
    connectActions();

    // Kept in a member so that the lock lasts as long as the window.
    m_instanceLock = lockSingleInstance(m_context.privateFolder);
    if (!m_instanceLock) {
        m_context.seams.messages->showMessage(tr("Ten program jest już uruchomiony!"));
        // Leaves a window whose helpers all exist, so that startFailed() and the destructor can
        // still use m_lifecycle, but with firstShowPending unset, so showing it starts no modules.
        return;
    }
    m_lifecycle->firstShowPending = true;
    m_programFolder = m_context.programFolder;
    m_workingFolder = makeWorkingFolder(m_context.privateFolder);
    m_documentsFolder = userDocumentsFolder();
    m_lifecycle->setWaitCursor();
}

MainWindow::~MainWindow()
{
    // Runs while the members and child widgets still exist; they are destroyed only after this
    // body.
    m_lifecycle->cleanUp();
}

bool MainWindow::startFailed() const
{
    return m_lifecycle->startFailed();
}

bool MainWindow::startupDone() const
{
    return m_lifecycle->startupDone();
}

bool MainWindow::modulesStarted() const
{
    return m_lifecycle->modulesStarted();
}

void MainWindow::startAllModules()
{
    m_lifecycle->startAllModules();
}

void MainWindow::connectActions()
{
    connect(moduleTabs, &ModuleTabs::currentChanged, this, &MainWindow::pageShown);
    connect(homePageBrowser, &QWebEngineView::loadFinished, this, [this](bool ok) {
        qCInfo(lcStartup) << "home page loaded" << ok;
        emit homePageLoaded(ok);
    });
    connect(startupTimer, &QTimer::timeout, m_lifecycle, &ProgramLifecycle::finishStartup);
    const std::pair<QAction *, QWidget *> pages[] = {{showDefinitionsAction, definitionsTab},
                                                     {showTipsAction, tipsTab},
                                                     {showDocumentsAction, documentsTab},
                                                     {showQuizAction, quizTab}};
    for (const auto &[action, page] : pages) {
        // The init-capture "page = page" is needed because a structured binding cannot be captured
        // directly in C++17.
        connect(action, &QAction::triggered, this, [this, page = page] {
            showPage(page);
            // showPage() holds back the call that pageShown() would make, so this is the one that
            // runs. It also runs when the page was already current and no signal came.
            moduleTabChanged();
        });
    }
    connect(showHomePageAction, &QAction::triggered, this, &MainWindow::showHomePage);
    connect(highContrastAction, &QAction::toggled, this, [this](bool on) {
        m_settings.highContrast = on;
        setHighContrastPages(on);
    });
    connect(homePageBrowser, &PageBrowser::linkActivated, this, [this](const QUrl &url) {
        // A relative link is resolved by the browser against the page's address, and fileName()
        // takes the last part back out: a link "abc" on .../kolva/sg.html arrives as .../kolva/abc
        // and runs "abc". Clicks the throttle refuses are dropped.
        if (m_homeLinkThrottle.allow())
            runLinkCommand(url.fileName());
    });
    connect(homePageBrowser, &PageBrowser::unresponsivePageStopped, this,
            [this] { m_context.seams.messages->showMessage(unresponsivePageMessage()); });
    connect(resumeAction, &QAction::toggled, this, [this](bool on) { m_settings.resume = on; });
    connect(nextModuleAction, &QAction::triggered, this, [this] { showNeighbourModule(1); });
    connect(previousModuleAction, &QAction::triggered, this, [this] { showNeighbourModule(-1); });
    connect(homePageButton, &QToolButton::clicked, this, &MainWindow::showHomePage);
    connect(searchAction, &QAction::triggered, this, &MainWindow::showSearchWindow);
    connect(searchButton, &QToolButton::clicked, this, &MainWindow::showSearchWindow);
    connect(aboutAction, &QAction::triggered, this, [this] {
        if (m_windows && m_windows->about)
            m_windows->about->exec();
    });
    connect(publisherAction, &QAction::triggered, this, [this] {
        if (m_windows && m_windows->publisher)
            m_windows->publisher->exec();
    });
    connect(testHistoryAction, &QAction::triggered, this, [this] {
        if (m_windows && m_windows->testHistory)
            m_windows->testHistory->showHistory();
    });
    connect(exitAction, &QAction::triggered, this, &MainWindow::close);
    connect(manualAction, &QAction::triggered, this, &MainWindow::openManual);
    connect(minimizeWindowsAction, &QAction::triggered, m_windowList, &PresentationWindowList::minimizeAll);
    connect(closeWindowsAction, &QAction::triggered, m_windowList, &PresentationWindowList::closeAll);
    connect(m_windowList, &PresentationWindowList::changed, this, &MainWindow::updateWindowActions);
}

// Runs on every change of the current tab, whether it came from the tab bar, an action or a link
// command.
void MainWindow::pageShown()
{
    // The module's radio action follows the page.
    QWidget *page = moduleTabs->currentWidget();
    if (TreeListModule *module = moduleOfPage(page)) {
        // Comes before the status and progress texts are read below, as the module may be shown
        // here for the first time.
        module->ensureStarted();
        m_lifecycle->modulePageShown();
    } else if (page == homeTab) {
        m_lifecycle->homePageShown();
    }
    QAction *action = page == definitionsTab ? showDefinitionsAction
                      : page == tipsTab      ? showTipsAction
                      : page == documentsTab ? showDocumentsAction
                      : page == quizTab      ? showQuizAction
                                             : showHomePageAction;
    // setChecked() emits toggled() but not triggered(), so this does not call back into the
    // handlers that turn the page.
    action->setChecked(true);
    const TopicModule *topics = page == definitionsTab && m_windows ? static_cast<TopicModule *>(m_windows->definitions)
                                : page == tipsTab && m_windows      ? static_cast<TopicModule *>(m_windows->tips)
                                                                    : nullptr;
    showStatus(topics ? topics->statusText() : QString());
    showProgress(topics ? topics->progressText() : QString());
    // A bookmark needs both a topic module on screen and a learner store. main() sets the store
    // only after this window is built, so the test is made anew at each page change.
    addBookmarkAction->setEnabled(topics && m_context.learner);
    // While showPage() is turning the tab, its caller makes this call itself.
    if (!m_settingPage)
        moduleTabChanged();
}

// Only reacts to the new sizes of the banner and the home page's frame; the event is passed on and
// never consumed here.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == banner)
            layoutBanner();
        else if (watched == homePageFrame)
            layoutHomePageBrowser();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A window can be shown again after being hidden, so m_shown limits the start to the first
    // time.
    if (m_lifecycle->firstShowPending && !m_shown) {
        m_shown = true;
        m_lifecycle->prepareFirstShow();
        // The first activation follows once the window is on screen; a queued call keeps the order even where the
        // platform sends no activation (a minimised start, an offscreen run).
        QTimer::singleShot(0, m_lifecycle, &ProgramLifecycle::startModules);
    }
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    // Routed before the base class handles the event, and the base class gets it in either case.
    routeInput(QStringLiteral("KeyDown"), event->key(), event->modifiers());
    QMainWindow::keyPressEvent(event);
}

void MainWindow::wheelEvent(QWheelEvent *event)
{
    // Turns no control consumed; the platform's own handling goes on afterwards.
    routeInput(QStringLiteral("MouseWheel"), event->angleDelta().y(), event->modifiers());
    QMainWindow::wheelEvent(event);
}

// Passes input on only while the documents tab is current. The meaning of value depends on
// eventName: a key code for "KeyDown", or the vertical turn in eighths of a degree for
// "MouseWheel", so a common mouse's notch away from the user gives 120.
void MainWindow::routeInput(const QString &eventName, int value, Qt::KeyboardModifiers shift)
{
    if (moduleTabs->currentWidget() == documentsTab && m_windows && m_windows->documents)
        m_windows->documents->handleModuleInput(eventName, value, shift);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Once the lifecycle counts as closed, a further close event neither asks again nor repeats
    // shutDown().
    if (m_lifecycle->closed()) {
        event->accept();
        return;
    }
    if (!m_lifecycle->confirmClose()) {
        event->ignore();
        return;
    }
    // Only after the learner has agreed: a refused close must leave the program running as it was.
    m_lifecycle->shutDown();
    event->accept();
}

void MainWindow::openManual()
{
    // The manual is looked for with the installed program, since the content folder may be a
    // different one. Both folders end in "/", so /opt/kolva/ gives /opt/kolva/manual/index.html.
    const QString folder = m_context.installFolder.isEmpty() ? m_programFolder : m_context.installFolder;
    const QString path = folder + QStringLiteral("manual/index.html");
    if (!QFileInfo(path).isFile()) {
        m_context.seams.messages->showMessage(tr("Brak pliku pomocy: '") + path + QLatin1Char('\''));
        return;
    }
    if (!m_context.seams.shell->open(path))
        m_context.seams.messages->showMessage(tr("Błąd otwaria pliku pomocy: '") + path + QLatin1Char('\''));
}

// Called when the window list changes and from moduleTabChanged(), because it depends on both the
// open windows and the current tab.
void MainWindow::updateWindowActions()
{
    const bool anyWindow = !m_windowList->isEmpty();
    openWindowsBox->setEnabled(anyWindow);
    // LinkCommandRouter::anyPresentationOpen() reads the enabled state of this action, so it must
    // go on meaning that a presentation is open.
    minimizeWindowsAction->setEnabled(anyWindow);
    closeWindowsAction->setEnabled(anyWindow);
    const int page = moduleTabs->currentIndex();
    // Goes by tab position, so changing the order of the tabs would offer the search on other
    // pages.
    const bool searchable = page == 0 || page == 1;
    searchAction->setEnabled(searchable);
    searchButton->setVisible(searchable);
}

void MainWindow::showStatus(const QString &info)
{
    // The date is taken anew at each call; no timer here moves it on at midnight.
    statusDate->setText(QLocale().toString(m_context.seams.clock->now().date(), QLocale::ShortFormat));
    statusModule->setText(moduleTabs->tabText(moduleTabs->currentIndex()));
    statusInfo->setText(info);
}

void MainWindow::showProgress(const QString &progress)
{
    statusProgress->setText(progress);
    statusProgress->setVisible(!progress.isEmpty());
}

void MainWindow::showProgressNotKept(const QString &why)
{
    // The reason is given both as a tooltip and as the accessible description, so that a screen
    // reader can reach it. A later call replaces the reason.
    statusNotKept->setToolTip(why);
    statusNotKept->setAccessibleDescription(why);
    statusNotKept->show();
}

// Turns the tab without the follow-up of moduleTabChanged(), which the caller has to make. The
// flag covers the change because currentChanged() reaches pageShown() during setCurrentWidget().
void MainWindow::showPage(QWidget *page)
{
    m_settingPage = true;
    moduleTabs->setCurrentWidget(page);
    m_settingPage = false;
}

void MainWindow::moduleTabChanged()
{
    // An open search window is told first that the module beneath it has changed.
    if (m_windows && m_windows->search && m_windows->search->searchOpen)
        m_windows->search->moduleChanged();
    updateWindowActions();
    // Passes the present text back in: the call is made for the date and the module's name.
    showStatus(statusInfo->text());
    QWidget *page = moduleTabs->currentWidget();
    // Turning the tabs with the arrow keys keeps the keyboard on the tabs.
    if (moduleTabs->tabBar()->turningByKeyboard())
        return;
    if (page == homeTab) {
        if (isActiveWindow())
            homePageBrowser->setFocus(Qt::OtherFocusReason);
        return;
    }
    TreeListModule *module = moduleOfPage(page);
    // A tree that is not visible does not get the focus.
    if (module && module->tree->isVisible())
        module->tree->setFocus(Qt::OtherFocusReason);
}

TreeListModule *MainWindow::moduleOfPage(QWidget *page) const
{
    if (!m_windows)
        return nullptr;
    // The casts give the branches one common type; a module that does not exist stays null through
    // them.
    return page == definitionsTab ? static_cast<TreeListModule *>(m_windows->definitions)
           : page == tipsTab      ? static_cast<TreeListModule *>(m_windows->tips)
           : page == documentsTab ? static_cast<TreeListModule *>(m_windows->documents)
           : page == quizTab      ? static_cast<TreeListModule *>(m_windows->quiz)
                                  : nullptr;
}

void MainWindow::runLinkCommand(const QString &command)
{
    m_linkRouter->run(command);
}

QString MainWindow::currentViewLink()
{
    return m_linkRouter->currentViewLink();
}

const QList<PresentationWindow *> &MainWindow::presentationWindows() const
{
    return m_windowList->windows();
}

void MainWindow::closeAllPresentations()
{
    m_windowList->closeAll();
}

void MainWindow::removePresentationWindow(int number)
{
    m_windowList->remove(number);
}

void MainWindow::selectActiveInWindowList()
{
    m_windowList->selectActive();
}

void MainWindow::stopFocusTimers()
{
    m_windowList->stopFocusTimers();
    // The glossary is not part of the window list and has a focus timer of its own.
    if (m_windows && m_windows->glossary)
        m_windows->glossary->focusTimer->stop();
}

void MainWindow::showSearchWindow()
{
    // The enabled state set by updateWindowActions() decides here for the button as well as for
    // the action.
    if (!m_windows || !m_windows->search || !searchAction->isEnabled())
        return;
    ModuleSearchWindow *search = m_windows->search;
    // Placed before it is shown too, so that it does not appear first at an old position.
    search->placeUnderButton(searchButton, bannerPicture);
    search->show();
    // Placed again once shown: only then is the size of its frame known.
    search->placeUnderButton(searchButton, bannerPicture);
    search->raise();
    search->activateWindow();
}

void MainWindow::showNeighbourModule(int step)
{
    // Round the four modules, skipping one that cannot be shown; from the home page to the first or the last.
    const QList<QAction *> modules = moduleActionsInOrder();
    // Gives -1 when the checked action is not one of the modules, as on the home page.
    int at = modules.indexOf(moduleActions->checkedAction());
    // Start values that make the first step land on an end: with four modules, forward gives (-1 +
    // 1 + 4) % 4 = 0 and backward (0 - 1 + 4) % 4 = 3.
    if (at < 0)
        at = step > 0 ? -1 : 0;
    // At most one full round, so the loop ends even if every module is disabled, and an empty list
    // never reaches the remainder.
    for (int tried = 0; tried < modules.size(); ++tried) {
        // Adding the size keeps the left side from going negative, since % in C++ keeps the sign.
        // From the last of four, forward gives (3 + 1 + 4) % 4 = 0.
        at = (at + step + modules.size()) % modules.size();
        if (modules[at]->isEnabled()) {
            // Goes through the action's own handler, so the page change, status and focus follow
            // as from the menu.
            modules[at]->trigger();
            return;
        }
    }
}

void MainWindow::showHomePage()
{
    showPage(homeTab);
    moduleTabChanged();
    // Handles waiting events before returning, so other handlers may have run by the time the
    // caller goes on.
    QApplication::processEvents();
}

} // namespace kolva
