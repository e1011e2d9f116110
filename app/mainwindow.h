#pragma once

#include "fbdatabase.h"
#include "settings.h"
#include "shell.h"

#include <QLockFile>
#include <QMainWindow>

#include <memory>

class QAction;
class QActionGroup;
class QComboBox;
class QFrame;
class QLabel;
class QTimer;
class QToolButton;

namespace kolva {

struct AppContext;
struct ProgramWindows;
class TreeListModule;
class PageBrowser;
class ModuleTabs;
class PresentationWindow;
class LinkTargets;

// The main window: owns the database connection, the folders and the working folder, hosts the module views in its
// tabs and runs start-up and shut-down.
class MainWindow : public QMainWindow, public Shell
{
    Q_OBJECT
public:
    MainWindow(AppContext &context, ProgramWindows *forms, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Shell
    FbDatabase *database() override { return &contentDatabase; }
    QString programFolder() const override { return m_programFolder; }
    QString workingFolder() const override { return m_workingFolder; }
    QString documentsFolder() const override { return m_documentsFolder; }
    void showStatus(const QString &info) override;
    void runLinkCommand(const QString &command) override;
    void removePresentationWindow(int number) override;
    void selectActiveInWindowList() override;
    void stopFocusTimers() override;
    QRect mainWindowGeometry() const override { return frameGeometry(); }
    bool showSaveAsHint() const override { return m_showSaveAsHint; }
    void setShowSaveAsHint(bool on) override { m_showSaveAsHint = on; }

    bool passedInstanceCheck() const { return m_instanceLock != nullptr; }
    bool startupDone() const { return m_startupDone; }
    bool firstShowPending = false;
    int startWindowState = 0; // 0 normal, 1 minimised, 2 maximised; applied as the window is first shown
    int presentationCounter = 0;

    // Controls, named as the product names them.
    QWidget *banner = nullptr;
    QLabel *bannerPicture = nullptr;
    QLabel *openWindowsLabel = nullptr;
    QComboBox *openWindowsBox = nullptr;
    QToolButton *minimizeWindowsButton = nullptr;
    QToolButton *closeWindowsButton = nullptr;
    QToolButton *searchButton = nullptr;
    QToolButton *homePageButton = nullptr;
    ModuleTabs *moduleTabs = nullptr;
    QWidget *definitionsTab = nullptr;
    QWidget *tipsTab = nullptr;
    QWidget *documentsTab = nullptr;
    QWidget *quizTab = nullptr;
    QWidget *homeTab = nullptr;
    QFrame *homePageFrame = nullptr;
    PageBrowser *homePageBrowser = nullptr;
    QLabel *statusDate = nullptr;
    QLabel *statusModule = nullptr;
    QLabel *statusInfo = nullptr;
    QTimer *startupTimer = nullptr;
    QTimer *documentsFocusTimer = nullptr;

    QAction *showDefinitionsAction = nullptr;
    QAction *showTipsAction = nullptr;
    QAction *showDocumentsAction = nullptr;
    QAction *showQuizAction = nullptr;
    QAction *searchAction = nullptr;
    QAction *showHomePageAction = nullptr;
    QAction *setPasswordAction = nullptr;
    QAction *removePasswordAction = nullptr;
    QAction *changePasswordAction = nullptr;
    QAction *aboutAction = nullptr;
    QAction *publisherAction = nullptr;
    QAction *manualAction = nullptr;
    QAction *exitAction = nullptr;
    QAction *minimizeWindowsAction = nullptr;
    QAction *closeWindowsAction = nullptr;

    FbDatabase contentDatabase;

    // Start-up and shut-down steps.
    void prepareFirstShow();
    void startModules();
    void finishStartup();
    bool confirmClose();
    void shutDown();
    // The close path without the exit question, for a shut-down asked from outside (log-out, kill).
    void closeWithoutQuestion();
    void cleanUp();

    void loadSettings();
    void saveSettings();
    void openManual();
    // The access password: true when none is set or the right one was entered.
    bool checkAccessPassword();
    void updatePasswordActions(const QString &value);
    void setPassword();
    void changePassword();
    void removePassword();
    void enableActions(bool on);
    void updateWindowActions();
    void moduleTabChanged();
    void closeAllPresentations();
    void minimizeAllPresentations();
    void openPresentation(const QString &table, int topicId, int slideId, bool withStrip, const QString &key);
    void rebuildWindowList();
    void showChosenWindow();
    void focusDocumentLists();
    QString currentViewLink();
    const QList<PresentationWindow *> &presentationWindows() const { return m_presentationWindows; }
    void buildHomePage();
    void extractResourceFile(const QString &resourceName, const QString &fileName);
    void layoutHomePageBrowser();

    // Key-down and unconsumed wheel events of the main window go to the module on screen.
    void routeKeyDown(int key, Qt::KeyboardModifiers shift);
    void routeMouseWheel(Qt::KeyboardModifiers shift, int delta);
    void routeInput(const QString &eventName, int value, Qt::KeyboardModifiers shift);

    void showHomePage();
    void showSearchWindow();
    void showAbout();
    void showPublisher();
    void exitProgram();

    // Hands the module panels back to their module windows before this window goes away.
    void releaseModulePanels();

signals:
    // The home page finished loading (true) or failed (false).
    void homePageLoaded(bool ok);
    // The start-up timer has run; granted tells whether the access password let the program start.
    void startupFinished(bool granted);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpInstance();
    bool checkSingleInstance();
    void prepareFolders();
    void createControls();
    void createActions();
    void createMenu();
    void layoutBanner();
    void applyStartWindowState();
    void openDatabase();
    QString settingsPath() const;
    // Shows the password dialog in a mode over the stored digest; on OK, typed (when given) gets what was typed.
    bool askPassword(const QString &mode, const QString &stored, QString *typed);
    // Stores a new password's digest; false, after telling the user, when it cannot be stored.
    bool storeNewPassword(const QString &password);
    bool writePasswordValue(const QString &value);
    void showPage(QWidget *page);
    // The four module windows in the order they start and stop: definitions, tips, documents, tests.
    QVector<TreeListModule *> modulesInStartOrder() const;

    AppContext &m_context;
    ProgramWindows *m_forms;
    std::unique_ptr<QLockFile> m_instanceLock;
    QString m_programFolder;
    QString m_workingFolder;
    QString m_documentsFolder;
    QActionGroup *m_moduleActions = nullptr;
    QList<PresentationWindow *> m_presentationWindows;
    std::unique_ptr<LinkTargets> m_linkTargets;
    bool m_askOnClose = true;
    bool m_closed = false;
    bool m_shown = false;
    bool m_startupDone = false;
    bool m_settingPage = false;
    bool m_overrideCursor = false;
    bool m_showSaveAsHint = true;
    Settings m_settings; // as read; what no window holds is written back from here
};

} // namespace kolva
