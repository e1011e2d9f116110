#include "programlifecycle.h"

#include "appcontext.h"
#include "definitionsmodule.h"
#include "documentsmodule.h"
#include "quizmodule.h"
#include "tipsmodule.h"
#include "applog.h"
#include "dberror.h"
#include "dbfailure.h"
#include "folders.h"
#include "glossarywindow.h"
#include "homepage.h"
#include "learnerstore.h"
#include "linkcommands.h"
#include "mainwindow.h"
#include "moduletabs.h"
#include "pagebrowser.h"
#include "passwordactions.h"
#include "presentationwindowlist.h"
#include "programwindows.h"
#include "slideindexservice.h"
#include "splashscreen.h"
#include "treelistmodule.h"
#include "windowsettings.h"
#include "wronganswerswindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>

#include <tuple>

namespace kolva {

ProgramLifecycle::ProgramLifecycle(MainWindow &window)
    : QObject(&window)
    , m_window(window)
{}

ProgramLifecycle::~ProgramLifecycle()
{
    releaseSlideIndex();
}

void ProgramLifecycle::setWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_overrideCursor = true;
}

void ProgramLifecycle::prepareFirstShow()
{
    if (!firstShowPending)
        return;
    loadSettings();
    // The show event comes before the window is mapped: a state set now is part of the first map, which window
    // managers honour; one asked for after the map is ignored by some of them.
    applyStartWindowState(m_window.m_settings.windowState);
    m_window.enableActions(false);
    if (!m_window.m_passwords->hasAccessPassword())
        loadHomePage();
    qCInfo(lcStartup) << "attaching the database";
    if (!openDatabase()) {
        // Told once: the modules would only say again that there is no database. The program ends with a failure.
        m_startFailed = true;
        firstShowPending = false;
        m_startupDone = true;
        if (m_overrideCursor) {
            QApplication::restoreOverrideCursor();
            m_overrideCursor = false;
        }
        QTimer::singleShot(0, this, [this] {
            closeWithoutQuestion();
            QCoreApplication::exit(1);
        });
        return;
    }
    qCInfo(lcStartup) << "database attached";
    if (ProgramWindows *windows = m_window.m_windows) {
        m_window.m_windowList->setSearchWindow(windows->search);
        const std::pair<QWidget *, TreeListModule *> hosts[] = {{m_window.definitionsTab, windows->definitions},
                                                                {m_window.tipsTab, windows->tips},
                                                                {m_window.quizTab, windows->quiz},
                                                                {m_window.documentsTab, windows->documents}};
        for (const auto &[page, module] : hosts) {
            if (module)
                page->layout()->addWidget(module->content);
        }
    }
    m_window.moduleTabs->setTabVisible(m_window.moduleTabs->indexOf(m_window.homeTab), false);
    m_window.moduleTabs->hide();
}

void ProgramLifecycle::applyStartWindowState(int state)
{
    if (state == 1)
        m_window.setWindowState(m_window.windowState() | Qt::WindowMinimized);
    else if (state == 2)
        m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
}

bool ProgramLifecycle::openDatabase()
{
    const AppContext &context = m_window.m_context;
    FbDatabase::Params params;
    params.location = context.config.resolvedDatabaseLocation(m_window.m_programFolder);
    params.userName = QStringLiteral("sysdba");
    params.password = context.config.databasePassword;
    params.charset = QStringLiteral("WIN1250");
    params.dialect = 3;
    if (serverOfLocation(params.location).isEmpty() && !QFileInfo(params.location).exists()) {
        // A folder that holds no content (a mistyped --content, a copy without dane/): said in those words.
        const QString folder = QDir::cleanPath(m_window.m_programFolder);
        QString missing = QDir(folder).relativeFilePath(params.location);
        if (missing.startsWith(QLatin1String("..")))
            missing = params.location;
        context.seams.messages->showMessage(
            tr("W folderze %1 nie ma treści programu: brak %2.").arg(QDir::toNativeSeparators(folder), missing));
        return false;
    }
    try {
        m_window.contentDatabase.open(params);
    } catch (const DbError &e) {
        const QString reason = e.detail().isEmpty() ? e.message() : tr("Szczegóły: ") + e.detail();
        context.seams.messages->showMessage(
            tr("Nie można otworzyć treści programu: %1\n\n%2").arg(QDir::toNativeSeparators(params.location), reason));
        return false;
    }
    createSlideIndex(params);
    return true;
}

void ProgramLifecycle::createSlideIndex(const FbDatabase::Params &params)
{
    const QString cacheFolder =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/search");
    m_slideIndex = new SlideIndexService(params, {QStringLiteral("PRAKTYK"), QStringLiteral("RADY")}, cacheFolder,
                                         this);
    m_indexContext = &m_window.m_context;
    m_indexContext->slideIndex = m_slideIndex;
    auto *progress = new QLabel(&m_window);
    progress->setObjectName(QStringLiteral("statusSearchIndex"));
    progress->setAccessibleName(tr("Przygotowanie wyszukiwania"));
    progress->hide();
    m_window.statusBar()->addPermanentWidget(progress);
    connect(m_slideIndex, &SlideIndexService::progressed, progress, [progress](int percent) {
        progress->setText(tr("Przygotowanie wyszukiwania: %1%").arg(percent));
        progress->show();
    });
    connect(m_slideIndex, &SlideIndexService::ready, progress, &QWidget::hide);
    connect(m_slideIndex, &SlideIndexService::failed, progress, &QWidget::hide);
}

void ProgramLifecycle::releaseSlideIndex()
{
    if (m_indexContext)
        m_indexContext->slideIndex = nullptr;
    delete m_slideIndex;
    m_slideIndex = nullptr;
}

void ProgramLifecycle::startModules()
{
    if (!firstShowPending)
        return;
    firstShowPending = false;
    QApplication::processEvents();
    qCInfo(lcStartup) << "main window shown";
    m_window.showPage(m_window.homeTab);
    m_window.showStatus(QString());
    m_window.moduleTabs->show();
    // The keyboard starts on the home page, not on the tabs above it.
    m_window.homePageBrowser->setFocus(Qt::OtherFocusReason);
    m_window.layoutHomePageBrowser();
    m_window.startupTimer->start();
}

void ProgramLifecycle::finishStartup()
{
    m_window.startupTimer->stop();
    ProgramWindows *windows = m_window.m_windows;
    if (windows && windows->splash && windows->splash->isVisible()) {
        // Keep the splash above the main window for the pause, also where no window manager honours "on top".
        windows->splash->raise();
        windows->splash->repaint();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    m_window.m_context.seams.clock->pause(m_window.m_context.config.startupPauseMs);
    if (windows && windows->splash)
        windows->splash->close();
    const bool granted = m_window.m_passwords->checkAccessPassword();
    if (granted) {
        if (m_homePageRequested || loadHomePage())
            startModulesAfterHomePage();
        else
            QTimer::singleShot(0, this, &ProgramLifecycle::startNextModule);
        // The place the learner left, which "Wznawiaj" opens: the one the home page links to.
        const QString resumeCommand = m_continueCommand;
        m_window.showPage(m_window.homeTab);
        m_window.moduleTabChanged();
        m_window.enableActions(true);
        m_window.updateWindowActions();
        if (!resumeCommand.isEmpty() && m_window.m_settings.resume)
            QTimer::singleShot(0, &m_window, [this, resumeCommand] { m_window.runLinkCommand(resumeCommand); });
    } else {
        m_askOnClose = false;
        m_window.close();
    }
    if (m_overrideCursor) {
        QApplication::restoreOverrideCursor();
        m_overrideCursor = false;
    }
    m_startupDone = true;
    emit m_window.startupFinished(granted);
}

std::pair<QString, QString> ProgramLifecycle::continueLink() const
{
    const std::optional<ResumePlace> place =
        m_window.m_context.learner ? m_window.m_context.learner->resumePlace() : std::nullopt;
    if (!place)
        return {};
    return {tr("Kontynuuj: %1, slajd %2").arg(place->name).arg(place->slide),
            topicLinkCommand(place->module, place->nodeId, place->slideId)};
}

bool ProgramLifecycle::loadHomePage()
{
    // The place the learner left gets a link at the page's end.
    std::tie(m_continueText, m_continueCommand) = continueLink();
    const QString homePage = writeHomePage(m_window.m_workingFolder, m_continueText, m_continueCommand);
    if (homePage.isEmpty())
        return false;
    m_homePageRequested = true;
    connect(
        m_window.homePageBrowser, &QWebEngineView::loadFinished, this, [this] { m_homePageLoaded = true; },
        Qt::SingleShotConnection);
    m_window.homePageBrowser->loadLocalPage(homePage);
    return true;
}

void ProgramLifecycle::homePageShown()
{
    if (!m_startupDone || !m_homePageRequested)
        return;
    const auto [text, command] = continueLink();
    if (text == m_continueText && command == m_continueCommand)
        return;
    m_continueText = text;
    m_continueCommand = command;
    // The file too, for a page shown again after its renderer has gone.
    writeHomePage(m_window.m_workingFolder, m_continueText, m_continueCommand);
    m_window.homePageBrowser->page()->runJavaScript(continueLinkScript(m_continueText, m_continueCommand));
}

void ProgramLifecycle::startModulesAfterHomePage()
{
    PageBrowser *browser = m_window.homePageBrowser;
    // A page that never reports its load holds the modules back no longer than this; one that loads but is never
    // painted (a minimised window, an offscreen run) no longer than half a second after its load.
    m_moduleStartFallback = new QTimer(this);
    m_moduleStartFallback->setSingleShot(true);
    m_moduleStartFallback->setInterval(10000);
    connect(m_moduleStartFallback, &QTimer::timeout, this, &ProgramLifecycle::startNextModule);
    m_moduleStartFallback->start();
    // The page's picture reaches the window through the view's own widget, which paints each frame the renderer
    // sends: its first paint after the load is the page on screen.
    const auto waitForPaint = [this, browser] {
        m_moduleStartFallback->start(500);
        if (QWidget *surface = browser->focusProxy())
            surface->installEventFilter(this);
    };
    // Loaded already (its load began as the window was first shown): its next paint is as good.
    if (m_homePageLoaded)
        waitForPaint();
    else
        connect(browser, &QWebEngineView::loadFinished, this, waitForPaint, Qt::SingleShotConnection);
}

bool ProgramLifecycle::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // After the paint has been handed to the window, not in the middle of it.
        QTimer::singleShot(0, this, &ProgramLifecycle::startNextModule);
    }
    return QObject::eventFilter(watched, event);
}

void ProgramLifecycle::startNextModule()
{
    if (m_moduleStartFallback)
        m_moduleStartFallback->stop();
    if (m_closed || m_startFailed)
        return;
    for (TreeListModule *module : modulesInStartOrder()) {
        if (module && !module->isStarted()) {
            module->start();
            // One module a turn of the event loop: input and painting go on between them.
            QTimer::singleShot(0, this, &ProgramLifecycle::startNextModule);
            return;
        }
    }
    allModulesStarted();
}

void ProgramLifecycle::allModulesStarted()
{
    if (m_allModulesStarted)
        return;
    m_allModulesStarted = true;
    qCInfo(lcStartup) << "modules started";
    // Searches read every slide until the index of their text is ready; it is opened or built from here on, once
    // the home page and the modules no longer need the processor.
    if (m_slideIndex)
        QTimer::singleShot(0, m_slideIndex, &SlideIndexService::prepare);
}

void ProgramLifecycle::startAllModules()
{
    if (m_startFailed)
        return;
    for (TreeListModule *module : modulesInStartOrder()) {
        if (module)
            module->ensureStarted();
    }
    allModulesStarted();
}

void ProgramLifecycle::modulePageShown()
{
    if (m_moduleStartFallback && m_moduleStartFallback->isActive())
        QTimer::singleShot(0, this, &ProgramLifecycle::startNextModule);
}

bool ProgramLifecycle::modulesStarted() const
{
    for (const TreeListModule *module : modulesInStartOrder()) {
        if (module && !module->isStarted())
            return false;
    }
    return true;
}

bool ProgramLifecycle::confirmClose()
{
    if (!m_askOnClose)
        return true;
    m_window.closeAllPresentations();
    if (ProgramWindows *windows = m_window.m_windows) {
        if (windows->glossary)
            windows->glossary->close();
        if (windows->wrongAnswers)
            windows->wrongAnswers->close();
    }
    return m_window.m_context.seams.messages->ask(tr("Czy chcesz na pewno zakończyć pracę z programem?"),
                                                  tr("Zamknięcie programu"));
}

void ProgramLifecycle::closeWithoutQuestion()
{
    m_window.closeAllPresentations();
    m_askOnClose = false;
    m_window.close();
}

void ProgramLifecycle::shutDown()
{
    // Every other window of the program goes too, while the database is still open for what closing them does
    // (the search window restores the module trees): a window left up would keep the program running.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window != &m_window && window->isVisible())
            window->close();
    }
    for (TreeListModule *module : modulesInStartOrder()) {
        if (module)
            module->stop();
    }
    saveSettings();
    releaseSlideIndex();
    m_window.contentDatabase.close();
    m_closed = true;
}

void ProgramLifecycle::cleanUp()
{
    m_window.m_windowList->deleteAll();
    if (m_window.passedInstanceCheck() && !m_window.m_workingFolder.isEmpty())
        deleteFolderTree(m_window.m_workingFolder);
    if (m_overrideCursor) {
        QApplication::restoreOverrideCursor();
        m_overrideCursor = false;
    }
}

void ProgramLifecycle::releaseModulePanels()
{
    for (TreeListModule *module : modulesInStartOrder()) {
        if (module && module->content->parent() != module)
            module->content->setParent(module);
    }
}

QVector<TreeListModule *> ProgramLifecycle::modulesInStartOrder() const
{
    const ProgramWindows *windows = m_window.m_windows;
    if (!windows)
        return {};
    return {windows->definitions, windows->tips, windows->documents, windows->quiz};
}

QString ProgramLifecycle::settingsPath() const
{
    const QString file = m_window.m_context.settingsFile;
    return file.isEmpty() ? m_window.m_programFolder + QStringLiteral("kolva.ini") : file;
}

void ProgramLifecycle::loadSettings()
{
    SettingsEnvironment environment;
    environment.workArea = QRect(0, 0, 1024, 768);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        environment.workArea = screen->availableGeometry();
    for (QScreen *screen : QGuiApplication::screens())
        environment.workAreas.append(screen->availableGeometry());
    environment.mainWindow = m_window.geometry();
    environment.mainWindowMinimum = m_window.minimumSize();
    environment.documentsFolder = m_window.m_documentsFolder;
    // Settings beside the program are lost in an installed program, whose folder no user can write: they now live
    // in the user's configuration folder, and a kolva.ini beside the program gives the starting values once.
    m_settingsSource = settingsPath();
    const QString beside = m_window.m_programFolder + QStringLiteral("kolva.ini");
    if (!QFileInfo::exists(m_settingsSource) && QFileInfo::exists(beside))
        m_settingsSource = beside;
    m_window.m_settings = loadWindowSettings(m_settingsSource, environment, m_window.m_windows);
    m_window.setGeometry(m_window.m_settings.mainWindow);
    // Before the home page loads, so that it comes up in the colours chosen.
    m_window.highContrastAction->setChecked(m_window.m_settings.highContrast);
    m_window.resumeAction->setChecked(m_window.m_settings.resume);
    setHighContrastPages(m_window.m_settings.highContrast);
}

void ProgramLifecycle::saveSettings()
{
    Settings settings = m_window.m_settings;
    settings.windowState = windowStateCode(m_window.windowState());
    settings.mainWindow = m_window.geometry();
    const QString path = settingsPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        qCWarning(lcApp) << "cannot make the settings folder" << QFileInfo(path).absolutePath();
    saveWindowSettings(m_settingsSource.isEmpty() ? path : m_settingsSource, path, settings, m_window.m_windows);
}

} // namespace kolva
