#pragma once

#include "fbdatabase.h"

#include <QObject>
#include <QVector>

#include <utility>

class QTimer;

namespace kolva {

struct AppContext;
class MainWindow;
class SlideIndexService;
class TreeListModule;

// The program's start-up and shut-down around its main window: at the first show the settings, the window state, the
// home page's load where no password guards the start, the database and the module panels; once shown the splash's
// pause, the access password and the home page, and once that is on screen the modules, one at a time; at the close
// the question, the other windows, the modules and the settings; at the end the working folder goes.
class ProgramLifecycle : public QObject
{
    Q_OBJECT
public:
    explicit ProgramLifecycle(MainWindow &window);
    ~ProgramLifecycle() override;

    // Set as the main window is made; false when another instance runs and the window is not to start.
    bool firstShowPending = false;
    bool startupDone() const { return m_startupDone; }
    // True when the start ended because the content could not be opened; the program ends with a failure.
    bool startFailed() const { return m_startFailed; }
    bool modulesStarted() const;
    // Starts every module not started yet, now.
    void startAllModules();
    // A module's page is on screen: the others need not wait for the home page any more.
    void modulePageShown();
    // The home page came on screen: its "Kontynuuj" link follows the learner's latest place.
    void homePageShown();

    void prepareFirstShow();
    void startModules();
    void finishStartup();
    // The exit question, after closing the presentation windows; true when the window may close.
    bool confirmClose();
    // The close path without the exit question, for a shut-down asked from outside (log-out, kill).
    void closeWithoutQuestion();
    void shutDown();
    bool closed() const { return m_closed; }
    void cleanUp();
    // Hands the module panels back to their module windows before the main window goes away.
    void releaseModulePanels();
    void setWaitCursor();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The modules start after the home page has loaded and been painted: reading a large module's tree must not
    // hold up the first page a user sees.
    void startModulesAfterHomePage();
    // Writes the home page (with the link to the place to resume at) and starts its load; false where there is no
    // page to show. Without an access password it starts as the window is first shown, so that the web engine's
    // work on it goes on while the database is attached; with one, only once the password is given.
    bool loadHomePage();
    // The learner's place to go back to, as the home page's link text and link command.
    std::pair<QString, QString> continueLink() const;
    void startNextModule();
    void allModulesStarted();
    void applyStartWindowState(int state);
    // False when the content could not be opened; the user has been told why.
    bool openDatabase();
    // The index of the slides' text for the module search, with its progress in the status bar.
    void createSlideIndex(const FbDatabase::Params &params);
    void releaseSlideIndex();
    void loadSettings();
    void saveSettings();
    // Where the settings are written; loadSettings() notes where they were read from (an older kolva.ini beside the
    // program, the first time), so that the first save keeps what that file holds.
    QString settingsPath() const;
    // The four module windows in the order they start and stop: definitions, tips, documents, tests.
    QVector<TreeListModule *> modulesInStartOrder() const;

    MainWindow &m_window;
    bool m_askOnClose = true;
    bool m_closed = false;
    bool m_startupDone = false;
    bool m_startFailed = false;
    bool m_overrideCursor = false;
    bool m_allModulesStarted = false;
    QTimer *m_moduleStartFallback = nullptr;
    bool m_homePageRequested = false;
    bool m_homePageLoaded = false;
    // The link the home page shows: its text and its link command (both empty without a place to go back to).
    QString m_continueText;
    QString m_continueCommand;
    QString m_settingsSource;
    SlideIndexService *m_slideIndex = nullptr;
    AppContext *m_indexContext = nullptr; // where the index is handed to the modules
};

} // namespace kolva
