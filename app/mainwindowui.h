#pragma once

#include <QList>

class QAction;
class QActionGroup;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QMainWindow;
class QObject;
class QTimer;
class QToolButton;
class QWidget;

namespace kolva {

class ModuleTabs;
class PageBrowser;

// The main window's widgets, actions and menu, made in one place and wired by the window: the banner with the list
// of open presentation windows, the module tabs with the home page, the status bar.
struct MainWindowUi
{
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
    QLabel *statusProgress = nullptr; // the learner's progress in a topic module
    QLabel *statusNotKept = nullptr;  // shown while the learner's progress cannot be kept
    QMenu *bookmarksMenu = nullptr;
    QAction *addBookmarkAction = nullptr;
    QAction *resumeAction = nullptr;
    QLabel *statusInfo = nullptr;
    QTimer *startupTimer = nullptr;

    QAction *showDefinitionsAction = nullptr;
    QAction *showTipsAction = nullptr;
    QAction *showDocumentsAction = nullptr;
    QAction *showQuizAction = nullptr;
    QAction *searchAction = nullptr;
    QAction *showHomePageAction = nullptr;
    QAction *testHistoryAction = nullptr;
    QAction *setPasswordAction = nullptr;
    QAction *removePasswordAction = nullptr;
    QAction *changePasswordAction = nullptr;
    QAction *aboutAction = nullptr;
    QAction *publisherAction = nullptr;
    QAction *manualAction = nullptr;
    QAction *exitAction = nullptr;
    QAction *minimizeWindowsAction = nullptr;
    QAction *closeWindowsAction = nullptr;
    // Ctrl+Tab and Ctrl+Shift+Tab: the next or previous module, round the four.
    QAction *nextModuleAction = nullptr;
    QAction *previousModuleAction = nullptr;
    QAction *highContrastAction = nullptr;
    // The module actions, one of them checked: the one of the page on screen.
    QActionGroup *moduleActions = nullptr;

    // Makes the widgets, actions and menu in the window; resizes of the banner and the home page's frame go to
    // resizeWatcher, which lays them out again.
    void setUpUi(QMainWindow *window, QObject *resizeWatcher);
    // Places the banner's picture and its right-hand buttons for the banner's width.
    void layoutBanner();
    void layoutHomePageBrowser();
    // All actions on or off: off while the program starts.
    void enableActions(bool on);
    // The four modules' actions in the order of their tabs.
    QList<QAction *> moduleActionsInOrder() const;

private:
    void createControls(QMainWindow *window, QObject *resizeWatcher);
    void createActions(QMainWindow *window);
    void createMenu(QMainWindow *window);
};

} // namespace kolva
