#pragma once

#include "fbdatabase.h"
#include "linkthrottle.h"
#include "mainwindowui.h"
#include "settings.h"
#include "shell.h"

#include <QLockFile>
#include <QMainWindow>

#include <memory>

namespace kolva {

struct AppContext;
struct ProgramWindows;
class LinkCommandRouter;
class PasswordActions;
class PresentationWindow;
class PresentationWindowList;
class BookmarkActions;
class ProgramLifecycle;
class TreeListModule;

// The main window: owns the database connection, the folders and the working folder, hosts the module views in its
// tabs, and runs start-up and shut-down. The list of presentation windows, the link commands and the password
// actions are parts of their own that the window wires together.
class MainWindow : public QMainWindow, public Shell, public MainWindowUi
{
    Q_OBJECT
public:
    MainWindow(AppContext &context, ProgramWindows *windows, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Shell
    FbDatabase *database() override { return &contentDatabase; }
    QString programFolder() const override { return m_programFolder; }
    QString workingFolder() const override { return m_workingFolder; }
    QString documentsFolder() const override { return m_documentsFolder; }
    void showStatus(const QString &info) override;
    void showProgress(const QString &progress) override;
    // The learner's progress is not being kept, and why: said in the status bar until the program ends.
    void showProgressNotKept(const QString &why);
    void runLinkCommand(const QString &command) override;
    void removePresentationWindow(int number) override;
    void selectActiveInWindowList() override;
    void stopFocusTimers() override;
    QRect mainWindowGeometry() const override { return frameGeometry(); }
    bool showSaveAsHint() const override { return m_settings.showSaveAsHint; }
    void setShowSaveAsHint(bool on) override { m_settings.showSaveAsHint = on; }

    bool passedInstanceCheck() const { return m_instanceLock != nullptr; }
    bool startupDone() const;
    // The start ended because the content could not be opened (the user was told why).
    bool startFailed() const;
    // Whether every module has started (they start once the home page is on screen, or when first needed).
    bool modulesStarted() const;
    void startAllModules();

    FbDatabase contentDatabase;

    PresentationWindowList *windowList() const { return m_windowList; }
    const QList<PresentationWindow *> &presentationWindows() const;
    void closeAllPresentations();
    // The link of what the module on screen shows, for a document's "Powrót".
    QString currentViewLink();

    ProgramLifecycle *lifecycle() const { return m_lifecycle; }
    BookmarkActions *bookmarks() const { return m_bookmarks; }

    void openManual();
    void updateWindowActions();
    // After the page on screen changed: the search window, the actions, the status bar and the focus follow it.
    void moduleTabChanged();
    void showHomePage();
    // The next (step 1) or previous (step -1) module.
    void showNeighbourModule(int step);
    void showSearchWindow();
    // Key-down and unconsumed wheel events of the main window go to the module on screen.
    void routeInput(const QString &eventName, int value, Qt::KeyboardModifiers shift);

signals:
    // The home page finished loading (true) or failed (false).
    void homePageLoaded(bool ok);
    // The start-up timer has run; granted tells whether the access password let the program start.
    void startupFinished(bool granted);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class ProgramLifecycle;

    void connectActions();
    void pageShown();
    void showPage(QWidget *page);
    // The module window whose panel the page holds; none for the home page.
    TreeListModule *moduleOfPage(QWidget *page) const;

    AppContext &m_context;
    ProgramWindows *m_windows;
    BookmarkActions *m_bookmarks = nullptr;
    std::unique_ptr<QLockFile> m_instanceLock;
    QString m_programFolder;
    QString m_workingFolder;
    QString m_documentsFolder;
    PresentationWindowList *m_windowList = nullptr;
    PasswordActions *m_passwords = nullptr;
    std::unique_ptr<LinkCommandRouter> m_linkRouter;
    LinkThrottle m_homeLinkThrottle; // the home page's links
    ProgramLifecycle *m_lifecycle = nullptr;
    bool m_shown = false;
    bool m_settingPage = false;
    Settings m_settings; // as read; what no window holds is written back from here
};

} // namespace kolva
