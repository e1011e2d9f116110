/*
 * Builds the main window's widgets, actions and menus in code and leaves their behaviour to the
 * window that calls it. setUpUi is the entry point and runs three steps in a fixed order: widgets,
 * then actions, then menus, each using pointers the step before has filled in. Ownership goes
 * through Qt's parent tree, so the member pointers are plain references and nothing is deleted
 * here. The banner and the home page browser are placed by hand rather than by a layout, so
 * layoutBanner and layoutHomePageBrowser have to be called again whenever their containers change
 * size.
 */
#include "mainwindowui.h"

#include "artwork.h"
#include "moduletabs.h"
#include "pagebrowser.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva {

namespace {

// The 41-pixel buttons sit at y = 6 and so end at 47, which leaves 5 pixels below them. A lower
// banner would cut into that margin first.
constexpr int kBannerHeight = 52;

// MainWindowUi is not a QObject and has no tr of its own. This one looks texts up in the
// "MainWindow" context, so their translations must be filed there. Each text is fetched once, when
// its widget or action is made.
QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

QToolButton *flatButton(const QString &name, const QString &icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    // A click must not take the keyboard focus away from the page the user is working in.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(32, 32));
    // layoutBanner counts on this 41-pixel width when it places the right-hand buttons, so the two
    // have to change together.
    button->resize(41, 41);
    return button;
}

// The zero-margin layout lets whatever is added fill the page to its edges. createControls also
// relies on it being there: it reaches it through homeTab->layout().
QWidget *tabPage(const QString &name)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    return page;
}

// A width of 0 means no fixed width: the panel then takes the size of its text, or the stretch it
// is given in the status bar. The label is made without a parent, and the status bar becomes its
// owner when it is added.
QLabel *statusPanel(const QString &name, int width, Qt::Alignment alignment)
{
    auto *label = new QLabel;
    label->setObjectName(name);
    // The panels show names from the content: as written, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    if (width > 0)
        label->setFixedWidth(width);
    return label;
}

} // namespace

// The order matters. createActions writes to the tab bar and hands actions to the banner buttons,
// so the widgets must exist. createMenu copies icons, shortcuts and enabled states, so the actions
// must be complete by then.
void MainWindowUi::setUpUi(QMainWindow *window, QObject *resizeWatcher)
{
    createControls(window, resizeWatcher);
    createActions(window);
    createMenu(window);
}

void MainWindowUi::createControls(QMainWindow *window, QObject *resizeWatcher)
{
    auto *central = new QWidget(window);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    banner = new QWidget(central);
    banner->setObjectName(QStringLiteral("banner"));
    banner->setFixedHeight(kBannerHeight);
    // The banner's children are in no layout. Its resize events reach the watcher through this
    // filter, which is the cue to call layoutBanner.
    banner->installEventFilter(resizeWatcher);
    // Made before the other children of the banner, so it lies beneath them in the stacking order.
    // Created later, it would cover the label, the list and the buttons.
    bannerPicture = new QLabel(banner);
    bannerPicture->setObjectName(QStringLiteral("bannerPicture"));
    // The picture is stretched to the label's size, and layoutBanner makes the label as large as
    // the banner.
    bannerPicture->setScaledContents(true);
    bannerPicture->setPixmap(artPixmap(QStringLiteral(":/art/banner.png"), bannerPicture));
    bannerPicture->setAccessibleName(QStringLiteral("Arvelle – bezpieczne biuro"));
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
    openWindowsBox->setAccessibleName(tr("Otwarte okna"));
    minimizeWindowsButton =
        flatButton(QStringLiteral("minimizeWindowsButton"), QStringLiteral(":/art/btn_minimalizuj.png"), banner);
    // The list ends at 8 + 193 = 201, so this button starts 4 pixels after it. The next one is 44
    // pixels further on, at 249: 41 for the button and 3 for the gap, the same step layoutBanner
    // uses on the right.
    minimizeWindowsButton->move(205, 6);
    closeWindowsButton = flatButton(QStringLiteral("closeWindowsButton"), QStringLiteral(":/art/btn_zamknij.png"), banner);
    closeWindowsButton->move(249, 6);
    // The picture buttons carry no caption: their hints name them.
    minimizeWindowsButton->setAccessibleName(tr("Minimalizuj wszystkie okna"));
    closeWindowsButton->setAccessibleName(tr("Zamknij wszystkie okna"));
    // This button and the home page button get no position here, because theirs depends on the
    // banner's width; layoutBanner sets it.
    searchButton = flatButton(QStringLiteral("searchButton"), QStringLiteral(":/art/btn_szukaj.png"), banner);
    searchButton->setToolTip(tr("Szukaj w module"));
    searchButton->setAccessibleName(tr("Szukaj w module"));
    homePageButton = flatButton(QStringLiteral("homePageButton"), QStringLiteral(":/art/btn_strona.png"), banner);
    homePageButton->setToolTip(tr("Strona główna"));
    homePageButton->setAccessibleName(tr("Strona główna"));
    layout->addWidget(banner);
    layout->addSpacing(4); // the line under the banner

    moduleTabs = new ModuleTabs(central);
    moduleTabs->setObjectName(QStringLiteral("moduleTabs"));
    definitionsTab = tabPage(QStringLiteral("definitionsTab"));
    tipsTab = tabPage(QStringLiteral("tipsTab"));
    documentsTab = tabPage(QStringLiteral("documentsTab"));
    quizTab = tabPage(QStringLiteral("quizTab"));
    homeTab = tabPage(QStringLiteral("homeTab"));
    // The order of these calls fixes the tab indexes. The four modules must come first and in the
    // order of moduleActionsInOrder, because createActions uses the position in that list as the
    // tab index. The home page comes last, at index 4.
    moduleTabs->addTab(definitionsTab, QIcon(QStringLiteral(":/art/tab_definicje.png")), tr("Definicje i przykłady"));
    moduleTabs->addTab(tipsTab, QIcon(QStringLiteral(":/art/tab_wskazowki.png")), tr("Wskazówki i porady"));
    moduleTabs->addTab(documentsTab, QIcon(QStringLiteral(":/art/tab_dokumenty.png")), tr("Dokumenty"));
    moduleTabs->addTab(quizTab, QIcon(QStringLiteral(":/art/tab_testy.png")), tr("Testy sprawdzające"));
    moduleTabs->addTab(homeTab, QIcon(QStringLiteral(":/art/tab_strona.png")), tr("Strona główna"));

    homePageFrame = new QFrame(homeTab);
    homePageFrame->setObjectName(QStringLiteral("homePageFrame"));
    homePageFrame->setFrameStyle(QFrame::Box | QFrame::Plain);
    homePageFrame->installEventFilter(resizeWatcher);
    homeTab->layout()->addWidget(homePageFrame);
    // A page browser without a menu: the right button stays silent on the home page.
    homePageBrowser = new PageBrowser(homePageFrame);
    homePageBrowser->setObjectName(QStringLiteral("homePageBrowser"));
    homePageBrowser->browserPage()->followsLinks = true;
    homePageBrowser->browserPage()->handsOverTopicLinks = true; // "Kontynuuj: ..."
    // The engine's view brings a child that needs the window's native surface made for it. Made before the window
    // is first created, it keeps the window from being created again at the first page, which would lose the window
    // state the window was mapped with (a maximised start) and make it flicker.
    homePageBrowser->page()->runJavaScript(QString());
    // The stretch of 1 gives the tabs all the height that the fixed banner and the spacing leave.
    layout->addWidget(moduleTabs, 1);
    window->setCentralWidget(central);

    statusDate = statusPanel(QStringLiteral("statusDate"), 80, Qt::AlignHCenter);
    statusModule = statusPanel(QStringLiteral("statusModule"), 200, Qt::AlignHCenter);
    statusInfo = statusPanel(QStringLiteral("statusInfo"), 0, Qt::AlignLeft);
    statusInfo->setMinimumWidth(150);
    QStatusBar *status = window->statusBar();
    status->setObjectName(QStringLiteral("statusBar"));
    status->setSizeGripEnabled(true);
    // Panels added with addWidget are hidden while the status bar shows a temporary message, such
    // as an action's status tip. The two added with addPermanentWidget further down stay visible
    // beside such a message.
    status->addWidget(statusDate);
    status->addWidget(statusModule);
    status->addWidget(statusInfo, 1);
    statusProgress = statusPanel(QStringLiteral("statusProgress"), 0, Qt::AlignHCenter);
    statusProgress->setAccessibleName(QObject::tr("Postęp nauki"));
    statusProgress->hide();
    status->addPermanentWidget(statusProgress);
    statusNotKept = statusPanel(QStringLiteral("statusNotKept"), 0, Qt::AlignHCenter);
    statusNotKept->setText(QObject::tr("Postęp nie jest zapisywany"));
    statusNotKept->hide();
    status->addPermanentWidget(statusNotKept);

    // Only prepared here, not started. It is a repeating timer: once started it fires every 50 ms
    // until it is stopped.
    startupTimer = new QTimer(window);
    startupTimer->setObjectName(QStringLiteral("startupTimer"));
    startupTimer->setInterval(50);
}

void MainWindowUi::createActions(QMainWindow *window)
{
    // Captions carry their Alt+letter mnemonic; hints show the caption without it.
    auto make = [window](QAction *&action, const char *name, const QString &caption, const QString &hint) {
        // The action parameter is a reference to the member pointer, so this assignment fills in
        // the member itself. The window is the parent and deletes the action.
        action = new QAction(caption, window);
        action->setObjectName(QString::fromLatin1(name));
        // Without a hint the tooltip is the caption minus its mnemonic sign: "Do&kumenty" gives
        // "Dokumenty". The status tip gets no such fallback and stays empty.
        action->setToolTip(hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')) : hint);
        action->setStatusTip(hint);
    };
    make(showDefinitionsAction, "showDefinitionsAction", tr("&Definicje i przykłady"), {});
    make(showTipsAction, "showTipsAction", tr("&Wskazówki i porady"), {});
    make(showDocumentsAction, "showDocumentsAction", tr("Do&kumenty"), {});
    make(showQuizAction, "showQuizAction", tr("&Testy sprawdzające"), {});
    make(searchAction, "searchAction", tr("&Szukaj"), tr("Szukaj w module"));
    make(showHomePageAction, "showHomePageAction", tr("Strona &główna"), tr("Strona główna"));
    make(testHistoryAction, "testHistoryAction", tr("&Historia testów"), tr("Historia testów"));
    make(setPasswordAction, "setPasswordAction", tr("&Hasło"), {});
    make(removePasswordAction, "removePasswordAction", tr("&Usuń hasło"), {});
    make(changePasswordAction, "changePasswordAction", tr("Z&mień hasło"), {});
    make(aboutAction, "aboutAction", tr("&O programie"), {});
    make(publisherAction, "publisherAction", tr("&Wydawca"), {});
    make(manualAction, "manualAction", tr("&Instrukcja"), {});
    make(exitAction, "exitAction", tr("W&yjście"), {});
    // This action and the next have no caption, as they stand behind picture buttons. createMenu
    // therefore makes separate menu items with captions for them.
    make(minimizeWindowsAction, "minimizeWindowsAction", QString(), tr("Minimalizuj wszystkie okna"));
    make(closeWindowsAction, "closeWindowsAction", QString(), tr("Zamknij wszystkie okna"));
    make(addBookmarkAction, "addBookmarkAction", tr("&Dodaj zakładkę"), tr("Zapamiętaj slajd na ekranie"));
    addBookmarkAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // Starts disabled, and enableActions does not touch it, so it has to be switched on
    // separately.
    addBookmarkAction->setEnabled(false);
    make(resumeAction, "resumeAction", tr("&Wznawiaj tam, gdzie skończyłem"),
         tr("Przy starcie otwieraj ostatnio czytany slajd"));
    resumeAction->setCheckable(true);
    make(highContrastAction, "highContrastAction", tr("Wysoki &kontrast"),
         tr("Slajdy, słownik i strona główna w kolorach o wysokim kontraście"));
    highContrastAction->setCheckable(true);
    make(nextModuleAction, "nextModuleAction", tr("Następny moduł"), {});
    make(previousModuleAction, "previousModuleAction", tr("Poprzedni moduł"), {});
    nextModuleAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)});
    // Qt usually reports Shift+Tab as Key_Backtab, but not in every case, so both forms are
    // registered.
    previousModuleAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                                        QKeySequence(Qt::CTRL | Qt::Key_PageUp)});
    const QList<QAction *> modulesInOrder = moduleActionsInOrder();
    for (int i = 0; i < modulesInOrder.size(); ++i) {
        // The position gives both the key and the tab: i = 0 is Ctrl+1 on the definitions tab, i =
        // 3 is Ctrl+4 on the quiz tab. The tab's data holds the key as readable text. The home
        // page's tab gets neither.
        const QKeySequence key(Qt::CTRL | (Qt::Key_1 + i));
        modulesInOrder[i]->setShortcut(key);
        moduleTabs->tabBar()->setTabData(i, key.toString(QKeySequence::NativeText));
    }
    manualAction->setShortcut(QKeySequence(Qt::Key_F1));
    minimizeWindowsAction->setShortcuts({QKeySequence(Qt::Key_Space)});
    // Also from the presentation and glossary windows; Qt still holds them back while a modal window is open.
    manualAction->setShortcutContext(Qt::ApplicationShortcut);
    minimizeWindowsAction->setShortcutContext(Qt::ApplicationShortcut);
    minimizeWindowsAction->setIcon(QIcon(QStringLiteral(":/art/btn_minimalizuj.png")));
    closeWindowsAction->setIcon(QIcon(QStringLiteral(":/art/btn_zamknij.png")));
    // A shortcut works only while its action belongs to some widget. The next and previous module
    // actions are in no menu and on no button, so without this their keys would do nothing.
    for (QAction *action : {manualAction, minimizeWindowsAction, nextModuleAction, previousModuleAction})
        window->addAction(action);

    moduleActions = new QActionGroup(window);
    // Checking one of these actions unchecks the others, and triggering the checked one again
    // leaves it checked. The home page's action belongs to the group too, though it is not among
    // the modules in order.
    moduleActions->setExclusive(true);
    for (QAction *action :
         {showDefinitionsAction, showTipsAction, showDocumentsAction, showQuizAction, showHomePageAction}) {
        action->setCheckable(true);
        moduleActions->addAction(action);
    }
    // From here on the button takes its icon, tooltip and enabled state from the action, and a
    // click triggers the action. That is why enableActions does not need to name these two
    // buttons.
    minimizeWindowsButton->setDefaultAction(minimizeWindowsAction);
    closeWindowsButton->setDefaultAction(closeWindowsAction);
}

void MainWindowUi::createMenu(QMainWindow *window)
{
    QMenuBar *bar = window->menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    QMenu *modules = bar->addMenu(tr("&Moduły"));
    modules->addActions({showDefinitionsAction, showTipsAction, showDocumentsAction, showQuizAction});
    modules->addSeparator();
    modules->addAction(testHistoryAction);
    modules->addSeparator();
    modules->addActions({searchAction, showHomePageAction});
    modules->addSeparator();
    modules->addAction(exitAction);
    QMenu *windows = bar->addMenu(tr("&Okna"));
    QAction *minimise = windows->addAction(tr("&Minimalizuj"));
    QAction *closeAll = windows->addAction(tr("&Zamknij"));
    // The items carry their own captions but follow their actions.
    for (auto [item, action] : {std::pair{minimise, minimizeWindowsAction}, std::pair{closeAll, closeWindowsAction}}) {
        // Icon and shortcut are copied once, so a later change to the action would not show in the
        // menu. Only the enabled state is kept in step, by the connection below.
        item->setIcon(action->icon());
        item->setShortcut(action->shortcut());
        // The item shows the key in the menu, while the action itself answers it. With the wider
        // default context both would claim the Space key, and Qt triggers neither action when a
        // shortcut is ambiguous.
        item->setShortcutContext(Qt::WidgetShortcut);
        item->setEnabled(action->isEnabled());
        QObject::connect(item, &QAction::triggered, action, &QAction::trigger);
        QObject::connect(action, &QAction::enabledChanged, item, &QAction::setEnabled);
    }
    QMenu *options = bar->addMenu(tr("O&pcje"));
    options->addActions({setPasswordAction, removePasswordAction, changePasswordAction});
    options->addSeparator();
    options->addAction(highContrastAction);
    options->addAction(resumeAction);
    // Kept in a member, unlike the other menus, so it can still be reached after this method
    // returns.
    bookmarksMenu = bar->addMenu(tr("&Zakładki"));
    bookmarksMenu->setObjectName(QStringLiteral("bookmarksMenu"));
    bookmarksMenu->addAction(addBookmarkAction);
    QMenu *help = bar->addMenu(tr("Pomo&c"));
    help->addActions({aboutAction, publisherAction, manualAction});
}

// Right-hand buttons keep 4 pixels from the edge. In a banner 800 wide the home page button is at
// 755 and ends at 796; the search button is at 711 and ends at 752, 3 pixels before it.
void MainWindowUi::layoutBanner()
{
    bannerPicture->setGeometry(0, 0, banner->width(), banner->height());
    homePageButton->move(banner->width() - 4 - 41, 6);
    searchButton->move(banner->width() - 4 - 41 - 44, 6);
}

// The browser starts 2 pixels outside the frame at the top left and ends level with it at the
// bottom right. For a frame of 800 by 600 it is 802 by 602 and reaches from -2 to 800 and to 600,
// so it covers the frame's own line.
void MainWindowUi::layoutHomePageBrowser()
{
    homePageBrowser->setGeometry(-2, -2, homePageFrame->width() + 2, homePageFrame->height() + 2);
}

void MainWindowUi::enableActions(bool on)
{
    // This button has no default action to follow, so it is switched by itself. The bookmark,
    // resume and high contrast actions are not in the list below and keep the state they have.
    homePageButton->setEnabled(on);
    for (QAction *action : {showDefinitionsAction, showTipsAction, showDocumentsAction, showQuizAction, searchAction,
                            showHomePageAction, testHistoryAction, setPasswordAction, removePasswordAction,
                            changePasswordAction, aboutAction, publisherAction, manualAction, exitAction,
                            minimizeWindowsAction, closeWindowsAction, nextModuleAction, previousModuleAction})
        action->setEnabled(on);
}

// The position in this list doubles as the tab index and as the digit of the Ctrl shortcut, so a
// change of order here needs the same change in the addTab calls.
QList<QAction *> MainWindowUi::moduleActionsInOrder() const
{
    return {showDefinitionsAction, showTipsAction, showDocumentsAction, showQuizAction};
}

} // namespace kolva
