#include "mainwindow.h"

#include "documentsmodule.h"
#include "filmplayerwindow.h"
#include "presentationframe.h"
#include "presentationwindow.h"
#include "linkcommands.h"
#include "treelistmodule.h"
#include "pagebrowser.h"
#include "moduletabs.h"
#include "passworddialog.h"
#include "aboutwindow.h"
#include "definitionsmodule.h"
#include "tipsmodule.h"
#include "glossarywindow.h"
#include "splashscreen.h"
#include "modulesearchwindow.h"
#include "quizmodule.h"
#include "wronganswerswindow.h"
#include "publisherwindow.h"
#include "appcontext.h"
#include "applog.h"
#include "dberror.h"
#include "folders.h"
#include "programwindows.h"
#include "inifile.h"
#include "pagetemplates.h"
#include "passwordstore.h"
#include "windows1250.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace kolva {

namespace {

constexpr int kBannerHeight = 52;

QToolButton *flatButton(const QString &name, const QString &icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(32, 32));
    button->resize(41, 41);
    return button;
}

QWidget *tabPage(const QString &name)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    return page;
}

QLabel *statusPanel(const QString &name, int width, Qt::Alignment alignment)
{
    auto *label = new QLabel;
    label->setObjectName(name);
    label->setAlignment(alignment | Qt::AlignVCenter);
    if (width > 0)
        label->setFixedWidth(width);
    return label;
}

} // namespace

MainWindow::MainWindow(AppContext &context, ProgramWindows *forms, QWidget *parent)
    : QMainWindow(parent)
    , m_context(context)
    , m_forms(forms)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Arvelle"));
    setWindowIcon(QIcon(QStringLiteral(":/art/kolva.png")));
    setMinimumSize(800, 500);
    resize(891, 700);
    createControls();
    createActions();
    createMenu();
    setUpInstance();
}

MainWindow::~MainWindow()
{
    cleanUp();
}

void MainWindow::setUpInstance()
{
    firstShowPending = true;
    if (!checkSingleInstance()) {
        m_context.seams.messages->showMessage(tr("Ten program jest już uruchomiony!"));
        firstShowPending = false;
        return;
    }
    prepareFolders();
    presentationCounter = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_overrideCursor = true;
}

bool MainWindow::checkSingleInstance()
{
    // The lock file lives in the user's private folder; a lock left by a crashed instance names a dead process and
    // is taken over.
    const QString folder = m_context.privateFolder;
    if (folder.isEmpty()) {
        qCWarning(lcApp) << "no private folder: running without the single-instance lock";
        m_instanceLock = std::make_unique<QLockFile>(QString());
        return true;
    }
    auto lock = std::make_unique<QLockFile>(folder + QStringLiteral("/semafor_kolva.lock"));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    m_instanceLock = std::move(lock);
    return true;
}

void MainWindow::prepareFolders()
{
    m_programFolder = m_context.programFolder;
    if (!m_context.privateFolder.isEmpty()) {
        m_workingFolder = m_context.privateFolder + QStringLiteral("/kolva/");
        QDir().mkdir(m_workingFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    m_documentsFolder = userDocumentsFolder();
}

void MainWindow::createControls()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    banner = new QWidget(central);
    banner->setObjectName(QStringLiteral("banner"));
    banner->setFixedHeight(kBannerHeight);
    banner->installEventFilter(this);
    bannerPicture = new QLabel(banner);
    bannerPicture->setObjectName(QStringLiteral("bannerPicture"));
    bannerPicture->setScaledContents(true);
    bannerPicture->setPixmap(QPixmap(QStringLiteral(":/art/banner.png")));
    openWindowsLabel = new QLabel(tr("Otwarte okna:"), banner);
    openWindowsLabel->setObjectName(QStringLiteral("openWindowsLabel"));
    openWindowsLabel->setStyleSheet(QStringLiteral("color: white;"));
    openWindowsLabel->move(8, 7);
    openWindowsLabel->adjustSize();
    openWindowsBox = new QComboBox(banner);
    openWindowsBox->setObjectName(QStringLiteral("openWindowsBox"));
    openWindowsBox->setGeometry(8, 22, 193, 21);
    openWindowsBox->setMaxVisibleItems(32);
    openWindowsBox->setFocusPolicy(Qt::NoFocus);
    minimizeWindowsButton = flatButton(QStringLiteral("minimizeWindowsButton"), QStringLiteral(":/art/btn_minimalizuj.png"), banner);
    minimizeWindowsButton->move(205, 6);
    closeWindowsButton = flatButton(QStringLiteral("closeWindowsButton"), QStringLiteral(":/art/btn_zamknij.png"), banner);
    closeWindowsButton->move(249, 6);
    searchButton = flatButton(QStringLiteral("searchButton"), QStringLiteral(":/art/btn_szukaj.png"), banner);
    searchButton->setToolTip(tr("Szukaj w module"));
    homePageButton = flatButton(QStringLiteral("homePageButton"), QStringLiteral(":/art/btn_strona.png"), banner);
    homePageButton->setToolTip(tr("Strona główna"));
    layout->addWidget(banner);
    layout->addSpacing(4); // Bevel1

    moduleTabs = new ModuleTabs(central);
    moduleTabs->setObjectName(QStringLiteral("moduleTabs"));
    definitionsTab = tabPage(QStringLiteral("definitionsTab"));
    tipsTab = tabPage(QStringLiteral("tipsTab"));
    documentsTab = tabPage(QStringLiteral("documentsTab"));
    quizTab = tabPage(QStringLiteral("quizTab"));
    homeTab = tabPage(QStringLiteral("homeTab"));
    moduleTabs->addTab(definitionsTab, QIcon(QStringLiteral(":/art/tab_definicje.png")), tr("Definicje i przykłady"));
    moduleTabs->addTab(tipsTab, QIcon(QStringLiteral(":/art/tab_wskazowki.png")), tr("Wskazówki i porady"));
    moduleTabs->addTab(documentsTab, QIcon(QStringLiteral(":/art/tab_dokumenty.png")), tr("Dokumenty"));
    moduleTabs->addTab(quizTab, QIcon(QStringLiteral(":/art/tab_testy.png")), tr("Testy sprawdzające"));
    moduleTabs->addTab(homeTab, QIcon(QStringLiteral(":/art/tab_strona.png")), tr("Strona główna"));
    connect(moduleTabs, &ModuleTabs::currentChanged, this, [this](int) {
        // The page-shown handlers: the module's radio action follows the page.
        QWidget *page = moduleTabs->currentWidget();
        QAction *action = page == definitionsTab ? showDefinitionsAction
                          : page == tipsTab ? showTipsAction
                          : page == documentsTab ? showDocumentsAction
                          : page == quizTab     ? showQuizAction
                                                : showHomePageAction;
        if (action)
            action->setChecked(true);
        if (m_forms && page == definitionsTab && m_forms->definitions)
            showStatus(m_forms->definitions->title());
        else if (m_forms && page == tipsTab && m_forms->tips)
            showStatus(m_forms->tips->title());
        else
            showStatus(QString());
        if (!m_settingPage)
            moduleTabChanged();
    });

    homePageFrame = new QFrame(homeTab);
    homePageFrame->setObjectName(QStringLiteral("homePageFrame"));
    homePageFrame->setFrameStyle(QFrame::Box | QFrame::Plain);
    homePageFrame->installEventFilter(this);
    homeTab->layout()->addWidget(homePageFrame);
    // A page browser without a menu: the right button stays silent on the home page.
    homePageBrowser = new PageBrowser(homePageFrame);
    homePageBrowser->setObjectName(QStringLiteral("homePageBrowser"));
    homePageBrowser->browserPage()->followsLinks = true;
    // The engine's view brings a child that needs the window's native surface made for it. Made before the window
    // is first created, it keeps the window from being created again at the first page, which would lose the window
    // state the window was mapped with (a maximised start) and make it flicker.
    homePageBrowser->page()->runJavaScript(QString());
    connect(homePageBrowser, &QWebEngineView::loadFinished, this, [this](bool ok) {
        qCInfo(lcStartup) << "home page loaded" << ok;
        emit homePageLoaded(ok);
    });
    layout->addWidget(moduleTabs, 1);
    setCentralWidget(central);

    statusDate = statusPanel(QStringLiteral("Data"), 80, Qt::AlignHCenter);
    statusModule = statusPanel(QStringLiteral("Moduł"), 200, Qt::AlignHCenter);
    statusInfo = statusPanel(QStringLiteral("Info"), 0, Qt::AlignLeft);
    statusInfo->setMinimumWidth(150);
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    statusBar()->setSizeGripEnabled(true);
    statusBar()->addWidget(statusDate);
    statusBar()->addWidget(statusModule);
    statusBar()->addWidget(statusInfo, 1);

    startupTimer = new QTimer(this);
    startupTimer->setObjectName(QStringLiteral("startupTimer"));
    startupTimer->setInterval(50);
    connect(startupTimer, &QTimer::timeout, this, &MainWindow::finishStartup);
    documentsFocusTimer = new QTimer(this);
    documentsFocusTimer->setObjectName(QStringLiteral("documentsFocusTimer"));
    documentsFocusTimer->setInterval(200);
    connect(documentsFocusTimer, &QTimer::timeout, this, &MainWindow::focusDocumentLists);
    connect(openWindowsBox, &QComboBox::activated, this, &MainWindow::showChosenWindow);
}

void MainWindow::createActions()
{
    auto make = [this](QAction *&action, const char *name, const QString &caption, const QString &hint) {
        action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(hint.isEmpty() ? caption : hint);
        action->setStatusTip(hint);
    };
    make(showDefinitionsAction, "showDefinitionsAction", tr("Definicje i przykłady"), {});
    make(showTipsAction, "showTipsAction", tr("Wskazówki i porady"), {});
    make(showDocumentsAction, "showDocumentsAction", tr("Dokumenty"), {});
    make(showQuizAction, "showQuizAction", tr("Testy sprawdzające"), {});
    make(searchAction, "searchAction", tr("Szukaj"), tr("Szukaj w module"));
    make(showHomePageAction, "showHomePageAction", tr("Strona główna"), tr("Strona główna"));
    make(setPasswordAction, "setPasswordAction", tr("Hasło"), {});
    make(removePasswordAction, "removePasswordAction", tr("Usuń hasło"), {});
    make(changePasswordAction, "changePasswordAction", tr("Zmień hasło"), {});
    make(aboutAction, "aboutAction", tr("O programie"), {});
    make(publisherAction, "publisherAction", tr("Wydawca"), {});
    make(manualAction, "manualAction", tr("Instrukcja"), {});
    make(exitAction, "exitAction", tr("Wyjście"), {});
    make(minimizeWindowsAction, "minimizeWindowsAction", QString(), tr("Minimalizuj wszystkie okna"));
    make(closeWindowsAction, "closeWindowsAction", QString(), tr("Zamknij wszystkie okna"));
    manualAction->setShortcut(QKeySequence(Qt::Key_F1));
    minimizeWindowsAction->setShortcuts({QKeySequence(Qt::Key_Space)});
    // Also from the presentation and glossary windows; Qt still holds them back while a modal window is open.
    manualAction->setShortcutContext(Qt::ApplicationShortcut);
    minimizeWindowsAction->setShortcutContext(Qt::ApplicationShortcut);
    minimizeWindowsAction->setIcon(QIcon(QStringLiteral(":/art/btn_minimalizuj.png")));
    closeWindowsAction->setIcon(QIcon(QStringLiteral(":/art/btn_zamknij.png")));
    for (QAction *action : {manualAction, minimizeWindowsAction})
        addAction(action);

    m_moduleActions = new QActionGroup(this);
    m_moduleActions->setExclusive(true);
    for (QAction *action : {showDefinitionsAction, showTipsAction, showDocumentsAction, showQuizAction, showHomePageAction}) {
        action->setCheckable(true);
        m_moduleActions->addAction(action);
    }

    connect(showDefinitionsAction, &QAction::triggered, this, [this] {
        showPage(definitionsTab);
        moduleTabChanged();
    });
    connect(showTipsAction, &QAction::triggered, this, [this] {
        showPage(tipsTab);
        moduleTabChanged();
    });
    connect(showDocumentsAction, &QAction::triggered, this, [this] {
        showPage(documentsTab);
        moduleTabChanged();
    });
    connect(showQuizAction, &QAction::triggered, this, [this] {
        showPage(quizTab);
        moduleTabChanged();
    });
    connect(showHomePageAction, &QAction::triggered, this, &MainWindow::showHomePage);
    connect(aboutAction, &QAction::triggered, this, &MainWindow::showAbout);
    connect(publisherAction, &QAction::triggered, this, &MainWindow::showPublisher);
    connect(exitAction, &QAction::triggered, this, &MainWindow::exitProgram);
    connect(manualAction, &QAction::triggered, this, &MainWindow::openManual);
    connect(setPasswordAction, &QAction::triggered, this, &MainWindow::setPassword);
    connect(changePasswordAction, &QAction::triggered, this, &MainWindow::changePassword);
    connect(removePasswordAction, &QAction::triggered, this, &MainWindow::removePassword);
    connect(minimizeWindowsAction, &QAction::triggered, this, &MainWindow::minimizeAllPresentations);
    connect(closeWindowsAction, &QAction::triggered, this, &MainWindow::closeAllPresentations);

    minimizeWindowsButton->setDefaultAction(minimizeWindowsAction);
    closeWindowsButton->setDefaultAction(closeWindowsAction);
    connect(homePageButton, &QToolButton::clicked, this, &MainWindow::showHomePage);
    connect(searchAction, &QAction::triggered, this, &MainWindow::showSearchWindow);
    connect(searchButton, &QToolButton::clicked, this, &MainWindow::showSearchWindow);
}

void MainWindow::createMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    QMenu *modules = bar->addMenu(tr("Moduły"));
    modules->addActions({showDefinitionsAction, showTipsAction, showDocumentsAction, showQuizAction});
    modules->addSeparator();
    modules->addActions({searchAction, showHomePageAction});
    modules->addSeparator();
    modules->addAction(exitAction);
    QMenu *windows = bar->addMenu(tr("Okna"));
    QAction *minimise = windows->addAction(tr("Minimalizuj"));
    QAction *closeAll = windows->addAction(tr("Zamknij"));
    // The items carry their own captions but follow their actions.
    for (auto [item, action] : {std::pair{minimise, minimizeWindowsAction}, std::pair{closeAll, closeWindowsAction}}) {
        item->setIcon(action->icon());
        item->setShortcut(action->shortcut());
        item->setShortcutContext(Qt::WidgetShortcut);
        item->setEnabled(action->isEnabled());
        connect(item, &QAction::triggered, action, &QAction::trigger);
        connect(action, &QAction::enabledChanged, item, &QAction::setEnabled);
    }
    QMenu *options = bar->addMenu(tr("Opcje"));
    options->addActions({setPasswordAction, removePasswordAction, changePasswordAction});
    QMenu *help = bar->addMenu(tr("Pomoc"));
    help->addActions({aboutAction, publisherAction, manualAction});
}

void MainWindow::layoutBanner()
{
    bannerPicture->setGeometry(0, 0, banner->width(), banner->height());
    homePageButton->move(banner->width() - 4 - 41, 6);
    searchButton->move(banner->width() - 4 - 41 - 44, 6);
}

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
    if (firstShowPending && !m_shown) {
        m_shown = true;
        prepareFirstShow();
        // The first activation follows once the window is on screen; a queued call keeps the order even where the
        // platform sends no activation (a minimised start, an offscreen run).
        QTimer::singleShot(0, this, &MainWindow::startModules);
    }
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    routeKeyDown(event->key(), event->modifiers());
    QMainWindow::keyPressEvent(event);
}

void MainWindow::wheelEvent(QWheelEvent *event)
{
    // Turns no control consumed; the platform's own handling goes on afterwards.
    routeMouseWheel(event->modifiers(), event->angleDelta().y());
    QMainWindow::wheelEvent(event);
}

void MainWindow::routeKeyDown(int key, Qt::KeyboardModifiers shift)
{
    routeInput(QStringLiteral("KeyDown"), key, shift);
}

void MainWindow::routeMouseWheel(Qt::KeyboardModifiers shift, int delta)
{
    routeInput(QStringLiteral("MouseWheel"), delta, shift);
}

void MainWindow::routeInput(const QString &eventName, int value, Qt::KeyboardModifiers shift)
{
    if (moduleTabs->currentWidget() == documentsTab && m_forms && m_forms->documents)
        m_forms->documents->handleModuleInput(eventName, value, shift);
}

void MainWindow::prepareFirstShow()
{
    if (!firstShowPending)
        return;
    loadSettings();
    // The show event comes before the window is mapped: a state set now is part of the first map, which window
    // managers honour; one asked for after the map is ignored by some of them.
    applyStartWindowState();
    enableActions(false);
    openDatabase();
    if (m_forms) {
        const std::pair<QWidget *, TreeListModule *> hosts[] = {{definitionsTab, m_forms->definitions},
                                                            {tipsTab, m_forms->tips},
                                                            {quizTab, m_forms->quiz},
                                                            {documentsTab, m_forms->documents}};
        for (const auto &[page, module] : hosts) {
            if (module)
                page->layout()->addWidget(module->content);
        }
    }
    moduleTabs->setTabVisible(moduleTabs->indexOf(homeTab), false);
    moduleTabs->hide();
}

void MainWindow::applyStartWindowState()
{
    if (startWindowState == 1)
        setWindowState(windowState() | Qt::WindowMinimized);
    else if (startWindowState == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::openDatabase()
{
    FbDatabase::Params params;
    params.location = m_context.config.resolvedDatabaseLocation(m_programFolder);
    params.userName = QStringLiteral("sysdba");
    params.password = m_context.config.databasePassword;
    params.charset = QStringLiteral("WIN1250");
    params.dialect = 3;
    try {
        contentDatabase.open(params);
    } catch (const DbError &e) {
        m_context.seams.messages->showMessage(tr("Błąd otwarcia bazy danych:\n") + e.message());
    }
}

void MainWindow::startModules()
{
    if (!firstShowPending)
        return;
    firstShowPending = false;
    QApplication::processEvents();
    qCInfo(lcStartup) << "main window shown";
    for (TreeListModule *module : modulesInStartOrder()) {
        if (module)
            module->start();
    }
    showPage(homeTab);
    showStatus(QString());
    moduleTabs->show();
    layoutHomePageBrowser();
    startupTimer->start();
}

void MainWindow::finishStartup()
{
    startupTimer->stop();
    if (m_forms && m_forms->splash && m_forms->splash->isVisible()) {
        // Keep the splash above the main window for the pause, also where no window manager honours "on top".
        m_forms->splash->raise();
        m_forms->splash->repaint();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    m_context.seams.clock->pause(m_context.config.startupPauseMs);
    if (m_forms && m_forms->splash)
        m_forms->splash->close();
    const bool granted = checkAccessPassword();
    if (granted) {
        buildHomePage();
        showPage(homeTab);
        moduleTabChanged();
        enableActions(true);
        updateWindowActions();
    } else {
        m_askOnClose = false;
        close();
    }
    if (m_overrideCursor) {
        QApplication::restoreOverrideCursor();
        m_overrideCursor = false;
    }
    m_startupDone = true;
    emit startupFinished(granted);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    if (!confirmClose()) {
        event->ignore();
        return;
    }
    shutDown();
    event->accept();
}

bool MainWindow::confirmClose()
{
    if (!m_askOnClose)
        return true;
    closeAllPresentations();
    if (m_forms) {
        if (m_forms->glossary)
            m_forms->glossary->close();
        if (m_forms->wrongAnswers)
            m_forms->wrongAnswers->close();
    }
    return m_context.seams.messages->ask(tr("Czy chcesz na pewno zakończyć pracę z programem?"),
                                         tr("Zamknięcie programu"));
}

void MainWindow::closeWithoutQuestion()
{
    closeAllPresentations();
    m_askOnClose = false;
    close();
}

void MainWindow::shutDown()
{
    // Every other window of the program goes too, while the database is still open for what closing them does
    // (the search window restores the module trees): a window left up would keep the program running.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window != this && window->isVisible())
            window->close();
    }
    for (TreeListModule *module : modulesInStartOrder()) {
        if (module)
            module->stop();
    }
    saveSettings();
    contentDatabase.close();
    m_closed = true;
}

void MainWindow::cleanUp()
{
    qDeleteAll(std::exchange(m_presentationWindows, {}));
    if (passedInstanceCheck() && !m_workingFolder.isEmpty())
        deleteFolderTree(m_workingFolder);
    if (m_overrideCursor)
        QApplication::restoreOverrideCursor();
}

void MainWindow::releaseModulePanels()
{
    for (TreeListModule *module : modulesInStartOrder()) {
        if (module && module->content->parent() != module)
            module->content->setParent(module);
    }
}

QVector<TreeListModule *> MainWindow::modulesInStartOrder() const
{
    if (!m_forms)
        return {};
    return {m_forms->definitions, m_forms->tips, m_forms->documents, m_forms->quiz};
}

QString MainWindow::settingsPath() const
{
    return m_programFolder + QStringLiteral("kolva.ini");
}

void MainWindow::loadSettings()
{
    IniFile ini;
    if (!ini.load(settingsPath()))
        qCWarning(lcApp) << "cannot read the settings file" << settingsPath();
    SettingsEnvironment environment;
    environment.workArea = QRect(0, 0, 1024, 768);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        environment.workArea = screen->availableGeometry();
    for (QScreen *screen : QGuiApplication::screens())
        environment.workAreas.append(screen->availableGeometry());
    environment.mainWindow = geometry();
    environment.mainWindowMinimum = minimumSize();
    environment.documentsFolder = m_documentsFolder;
    m_settings = readSettings(ini, environment);

    // The state itself is applied at the first activation.
    startWindowState = m_settings.windowState;
    setGeometry(m_settings.mainWindow);
    if (m_forms && m_forms->documents)
        m_forms->documents->saveFolder = m_settings.saveFolder;
    if (m_forms && m_forms->quiz)
        m_forms->quiz->soundsBox->setChecked(m_settings.sounds);
    if (m_forms && m_forms->glossary)
        m_forms->glossary->setGeometry(m_settings.glossary);
    m_showSaveAsHint = m_settings.showSaveAsHint;
}

void MainWindow::saveSettings()
{
    IniFile ini;
    // The file is read again so that everything else it holds is kept; one that cannot be read is left alone.
    if (!ini.load(settingsPath())) {
        qCWarning(lcApp) << "cannot read the settings file, not written" << settingsPath();
        return;
    }
    Settings settings = m_settings;
    settings.windowState = windowStateCode(windowState());
    settings.mainWindow = geometry();
    if (m_forms && m_forms->documents)
        settings.saveFolder = m_forms->documents->saveFolder;
    if (m_forms && m_forms->quiz)
        settings.sounds = m_forms->quiz->soundsBox->isChecked();
    if (QWidget *glossary = m_forms ? m_forms->glossary : nullptr) {
        const bool normal = windowStateCode(glossary->windowState()) == 0 && !glossary->isFullScreen();
        settings.glossary = normal ? glossary->geometry() : glossary->normalGeometry();
    }
    settings.showSaveAsHint = m_showSaveAsHint;
    writeSettings(ini, settings);
    // A folder that cannot be written to costs the settings, never the close.
    if (!ini.save(settingsPath()))
        qCWarning(lcApp) << "cannot write the settings file" << settingsPath();
}

void MainWindow::openManual()
{
    const QString path = m_programFolder + QStringLiteral("kolva.chm");
    if (!QFileInfo(path).isFile()) {
        m_context.seams.messages->showMessage(tr("Brak pliku pomocy: '") + path + QLatin1Char('\''));
        return;
    }
    if (!m_context.seams.shell->open(path))
        m_context.seams.messages->showMessage(tr("Błąd otwaria pliku pomocy: '") + path + QLatin1Char('\''));
}

namespace {

const QString kPasswordValue = QStringLiteral("b");
const QString kNewPasswordMode = QStringLiteral("HASLO");
const QString kCheckMode = QStringLiteral("KONTROLA");

} // namespace

bool MainWindow::askPassword(const QString &mode, const QString &stored, QString *typed)
{
    PasswordDialog *dialog = m_forms ? m_forms->password : nullptr;
    if (!dialog)
        return false;
    dialog->mode = mode;
    dialog->passwordValue = stored;
    // The start-up hourglass is not for the dialog.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool ok = dialog->exec() == QDialog::Accepted;
    QApplication::restoreOverrideCursor();
    if (ok && typed)
        *typed = dialog->passwordValue;
    dialog->passwordValue.clear();
    return ok;
}

bool MainWindow::writePasswordValue(const QString &value)
{
    PasswordStore store(m_context.config.passwordStore);
    if (store.writeValue(kPasswordValue, value))
        return true;
    qCWarning(lcApp) << "cannot write the password store" << store.path();
    m_context.seams.messages->showMessage(tr("Nie udało się zapisać hasła."));
    return false;
}

bool MainWindow::storeNewPassword(const QString &password)
{
    const QString digest = passwordDigest(password);
    if (digest.isEmpty()) {
        // An empty value would remove the password.
        m_context.seams.messages->showMessage(tr("Nie udało się zapisać hasła."));
        return false;
    }
    if (!writePasswordValue(digest))
        return false;
    updatePasswordActions(digest);
    return true;
}

bool MainWindow::checkAccessPassword()
{
    const QString stored = PasswordStore(m_context.config.passwordStore).readValue(kPasswordValue, QString());
    const bool granted = stored.isEmpty() || askPassword(kCheckMode, stored, nullptr);
    updatePasswordActions(stored);
    return granted;
}

void MainWindow::updatePasswordActions(const QString &value)
{
    setPasswordAction->setVisible(value.isEmpty());
    removePasswordAction->setVisible(!value.isEmpty());
    changePasswordAction->setVisible(!value.isEmpty());
}

void MainWindow::setPassword()
{
    QString password;
    if (!askPassword(kNewPasswordMode, QString(), &password) || !storeNewPassword(password))
        return;
    m_context.seams.messages->showMessage(tr("Ustawiono nowe hasło."));
}

void MainWindow::changePassword()
{
    const QString stored = PasswordStore(m_context.config.passwordStore).readValue(kPasswordValue, QString());
    QString password;
    if (!askPassword(kNewPasswordMode, stored, &password) || !storeNewPassword(password))
        return;
    m_context.seams.messages->showMessage(tr("Zmieniono hasło."));
}

void MainWindow::removePassword()
{
    if (!m_context.seams.messages->ask(tr("Na pewno usunąć hasło dostępu do programu?\n(Wymaga podania hasła)"),
                                       tr("Usunięcie hasła")))
        return;
    const QString stored = PasswordStore(m_context.config.passwordStore).readValue(kPasswordValue, QString());
    if (!askPassword(kCheckMode, stored, nullptr) || !writePasswordValue(QString()))
        return;
    updatePasswordActions(QString());
    m_context.seams.messages->showMessage(tr("Usunięto hasło."));
}

void MainWindow::enableActions(bool on)
{
    homePageButton->setEnabled(on);
    for (QAction *action :
         {showDefinitionsAction, showTipsAction, showDocumentsAction, showQuizAction, searchAction, showHomePageAction, setPasswordAction, removePasswordAction,
          changePasswordAction, aboutAction, publisherAction, manualAction, exitAction, minimizeWindowsAction, closeWindowsAction})
        action->setEnabled(on);
}

void MainWindow::updateWindowActions()
{
    const bool anyWindow = !m_presentationWindows.isEmpty();
    openWindowsBox->setEnabled(anyWindow);
    minimizeWindowsAction->setEnabled(anyWindow);
    closeWindowsAction->setEnabled(anyWindow);
    const int page = moduleTabs->currentIndex();
    const bool searchable = page == 0 || page == 1;
    searchAction->setEnabled(searchable);
    searchButton->setVisible(searchable);
}

void MainWindow::showStatus(const QString &info)
{
    statusDate->setText(QLocale::system().toString(m_context.seams.clock->now().date(), QLocale::ShortFormat));
    statusModule->setText(moduleTabs->tabText(moduleTabs->currentIndex()));
    statusInfo->setText(info);
}

void MainWindow::showPage(QWidget *page)
{
    m_settingPage = true;
    moduleTabs->setCurrentWidget(page);
    m_settingPage = false;
}

void MainWindow::moduleTabChanged()
{
    if (m_forms && m_forms->search && m_forms->search->searchOpen)
        m_forms->search->moduleChanged();
    updateWindowActions();
    showStatus(statusInfo->text());
    QWidget *page = moduleTabs->currentWidget();
    if (page == homeTab) {
        if (isActiveWindow())
            homePageBrowser->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!m_forms)
        return;
    TreeListModule *module = page == definitionsTab ? static_cast<TreeListModule *>(m_forms->definitions)
                         : page == tipsTab ? static_cast<TreeListModule *>(m_forms->tips)
                         : page == documentsTab ? static_cast<TreeListModule *>(m_forms->documents)
                                               : static_cast<TreeListModule *>(m_forms->quiz);
    if (module && module->tree->isVisible())
        module->tree->setFocus(Qt::OtherFocusReason);
}

namespace {

// The main window as the link commands see it.
class MainWindowTargets : public LinkTargets
{
public:
    MainWindowTargets(MainWindow *form, ProgramWindows *forms, AppContext &context)
        : m_form(form)
        , m_forms(forms)
        , m_context(context)
    {}

    void showMessage(const QString &text) override { m_context.seams.messages->showMessage(text); }
    bool anyPresentationOpen() const override { return m_form->minimizeWindowsAction->isEnabled(); }
    void minimizeAllPresentations() override { m_form->minimizeAllPresentations(); }
    bool showTopic(const QString &tablePrefix, int topicId, int slideId) override
    {
        const bool definitions = tablePrefix == QLatin1String("PRAKTYK");
        const bool found = definitions ? m_forms->definitions && m_forms->definitions->showTopic(topicId, slideId)
                                       : m_forms->tips && m_forms->tips->showTopic(topicId, slideId);
        if (!found)
            return false;
        m_form->moduleTabs->setCurrentWidget(definitions ? m_form->definitionsTab : m_form->tipsTab);
        m_form->moduleTabChanged();
        return true;
    }
    QString currentViewLink() override { return m_form->currentViewLink(); }
    void showDocumentsPage() override { m_form->moduleTabs->setCurrentWidget(m_form->documentsTab); }
    bool showDocument(int groupId, int documentId, const QString &returnLink) override
    {
        return m_forms->documents && m_forms->documents->showDocument(groupId, documentId, returnLink);
    }
    void documentShown() override
    {
        m_form->moduleTabChanged();
        m_form->documentsFocusTimer->start();
    }
    void openPresentation(const QString &tablePrefix, int topicId, int slideId, bool withStrip,
                          const QString &key) override
    {
        m_form->openPresentation(tablePrefix, topicId, slideId, withStrip, key);
    }
    void showEntry(int id) override
    {
        if (m_forms->glossary)
            m_forms->glossary->showEntry(id);
    }
    bool fileExists(const QString &path) const override { return QFileInfo::exists(path); }
    void playFilm(const QString &path, const QString &title) override
    {
        if (m_forms->filmPlayer)
            m_forms->filmPlayer->play(path, title);
    }
    QString programFolder() const override { return m_form->programFolder(); }

private:
    MainWindow *m_form;
    ProgramWindows *m_forms;
    AppContext &m_context;
};

} // namespace

void MainWindow::runLinkCommand(const QString &command)
{
    if (!m_linkTargets)
        m_linkTargets = std::make_unique<MainWindowTargets>(this, m_forms, m_context);
    // Commands arrive from inside the web engine's navigation handling, which no error may unwind through.
    try {
        kolva::runLinkCommand(*m_linkTargets, command);
    } catch (const DbError &e) {
        m_context.seams.messages->showMessage(e.message());
    } catch (const std::exception &e) {
        m_context.seams.messages->showMessage(QString::fromUtf8(e.what()));
    }
}

QString MainWindow::currentViewLink()
{
    QWidget *page = moduleTabs->currentWidget();
    if (page == definitionsTab)
        return m_forms && m_forms->definitions ? m_forms->definitions->currentTopicLink() : QString();
    if (page == tipsTab)
        return m_forms && m_forms->tips ? m_forms->tips->currentTopicLink() : QString();
    if (page == documentsTab || page == quizTab || page == homeTab)
        return QString();
    m_context.seams.messages->showMessage(tr("Nieznana zakladka aktualnego widoku: '") + page->objectName() +
                                          QLatin1Char('\''));
    return QString();
}

void MainWindow::showSearchWindow()
{
    if (!m_forms || !m_forms->search || !searchAction->isEnabled())
        return;
    ModuleSearchWindow *search = m_forms->search;
    search->placeUnderButton(searchButton, bannerPicture);
    search->show();
    // Placed again once shown: only then is the size of its frame known.
    search->placeUnderButton(searchButton, bannerPicture);
    search->raise();
    search->activateWindow();
}

void MainWindow::focusDocumentLists()
{
    documentsFocusTimer->stop();
    if (m_forms && m_forms->documents)
        m_forms->documents->focusFirstList();
}

void MainWindow::openPresentation(const QString &table, int topicId, int slideId, bool withStrip, const QString &key)
{
    for (PresentationWindow *window : std::as_const(m_presentationWindows)) {
        if (window->presentationKey != key)
            continue;
        window->showNormal();
        window->raise();
        window->activateWindow();
        FbQuery *slides = window->frame->slidesQuery;
        if (slideId != 0)
            slides->locate(QStringLiteral("ID"), slideId);
        else
            slides->first();
        return;
    }
    auto window = std::make_unique<PresentationWindow>(m_context, this);
    window->presentationNumber = ++presentationCounter;
    window->presentationKey = key;
    // Paging here moves the active module's tree too while the search window is shown, as paging in the module does.
    if (m_forms && m_forms->search) {
        QPointer<ModuleSearchWindow> search = m_forms->search;
        window->frame->trackSlide = [search](int presentationId, int slideNumber) {
            if (search && search->isVisible())
                search->trackSlide(presentationId, slideNumber);
        };
    }
    window->open(table, topicId, slideId, withStrip); // a window that cannot show its slides goes again
    m_presentationWindows.append(window.release());
    rebuildWindowList();
    selectActiveInWindowList();
    updateWindowActions();
}

void MainWindow::removePresentationWindow(int number)
{
    for (int i = 0; i < m_presentationWindows.size(); ++i) {
        if (m_presentationWindows[i]->presentationNumber == number) {
            // The call comes from the window's own close handling: it goes once that has returned.
            m_presentationWindows.takeAt(i)->deleteLater();
            break;
        }
    }
    rebuildWindowList();
    updateWindowActions();
}

void MainWindow::closeAllPresentations()
{
    const QList<PresentationWindow *> windows = std::exchange(m_presentationWindows, {});
    for (PresentationWindow *window : windows) {
        window->frame->stop();
        delete window;
    }
    rebuildWindowList();
    updateWindowActions();
}

void MainWindow::minimizeAllPresentations()
{
    for (PresentationWindow *window : std::as_const(m_presentationWindows))
        window->showMinimized();
}

void MainWindow::rebuildWindowList()
{
    QStringList captions;
    for (PresentationWindow *window : std::as_const(m_presentationWindows))
        captions.append(window->windowTitle());
    captions.sort(Qt::CaseInsensitive);
    const QSignalBlocker quiet(openWindowsBox);
    openWindowsBox->clear();
    openWindowsBox->addItems(captions);
    openWindowsBox->setCurrentIndex(-1);
}

void MainWindow::selectActiveInWindowList()
{
    QString caption;
    for (PresentationWindow *window : std::as_const(m_presentationWindows)) {
        if (window->isActiveWindow())
            caption = window->windowTitle();
    }
    const QSignalBlocker quiet(openWindowsBox);
    const int index = caption.isEmpty() ? -1 : openWindowsBox->findText(caption, Qt::MatchExactly);
    if (index >= 0)
        openWindowsBox->setCurrentIndex(index);
}

void MainWindow::showChosenWindow()
{
    const QString caption = openWindowsBox->currentText();
    for (PresentationWindow *window : std::as_const(m_presentationWindows)) {
        if (window->windowTitle() == caption)
            window->showNormal();
    }
}

void MainWindow::stopFocusTimers()
{
    for (PresentationWindow *window : std::as_const(m_presentationWindows))
        window->focusTimer->stop();
    if (m_forms && m_forms->glossary)
        m_forms->glossary->focusTimer->stop();
}

void MainWindow::buildHomePage()
{
    if (m_workingFolder.isEmpty()) {
        qCWarning(lcApp) << "no working folder: the home page is not shown";
        return;
    }
    const QString path = m_workingFolder + QStringLiteral("sg.html");
    if (!writeFileReplacing(path, toWindows1250(joinLines(splitLines(loadTemplate(1003))))))
        qCWarning(lcApp) << "cannot write the home page";
    extractResourceFile(QStringLiteral("PNG_SG00"), QStringLiteral("SG_PlytaCD.png"));
    extractResourceFile(QStringLiteral("PNG_SG01"), QStringLiteral("SG_TytulProgramu01.png"));
    extractResourceFile(QStringLiteral("PNG_SG02"), QStringLiteral("SG_TytulProgramu02.png"));
    extractResourceFile(QStringLiteral("PNG_SG03"), QStringLiteral("SG_TytulProgramu03.png"));
    extractResourceFile(QStringLiteral("PNG_SG04"), QStringLiteral("SG_Wydawca.png"));
    homePageBrowser->loadLocalPage(path);
}

void MainWindow::extractResourceFile(const QString &resourceName, const QString &fileName)
{
    QFile resource(QStringLiteral(":/rcdata/") + resourceName);
    if (!resource.open(QIODevice::ReadOnly))
        return;
    if (!writeFileReplacing(m_workingFolder + fileName, resource.readAll()))
        qCWarning(lcApp) << "cannot write a picture of the home page";
}

void MainWindow::layoutHomePageBrowser()
{
    homePageBrowser->setGeometry(-2, -2, homePageFrame->width() + 2, homePageFrame->height() + 2);
}

void MainWindow::showHomePage()
{
    showPage(homeTab);
    moduleTabChanged();
    QApplication::processEvents();
}

void MainWindow::showAbout()
{
    if (m_forms && m_forms->about)
        m_forms->about->exec();
}

void MainWindow::showPublisher()
{
    if (m_forms && m_forms->publisher)
        m_forms->publisher->exec();
}

void MainWindow::exitProgram()
{
    close();
}

} // namespace kolva
