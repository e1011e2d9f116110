/*
 * Runs the main window of the program: the tabbed modules, the banner buttons, the menu and the
 * presentation windows opened beside it. Start-up goes in stages: the constructor builds the
 * controls and takes the single-instance lock, the first show loads settings and opens the
 * database, a queued call starts the modules, and a timer closes the splash window and asks for
 * the password before the actions are enabled. Page changes meet in PageControl1Change, whichever
 * of tab, menu, button or link caused them. Commands from the web pages come in through
 * RunLinkCommand and reach the window by way of an adapter class. Closing runs the stages
 * backwards: other windows, modules, settings, database.
 */
#include "Unit1.h"

#include "Unit_dokum.h"
#include "Unit_player.h"
#include "Unit_prezent.h"
#include "Unit_prezentacja.h"
#include "linkcommands.h"
#include "moduleform.h"
#include "pagebrowser.h"
#include "pagecontrol.h"
#include "Unit_haslo.h"
#include "Unit_oprogramie.h"
#include "Unit_prakt.h"
#include "Unit_rady.h"
#include "Unit_slownik.h"
#include "Unit_splashscreen.h"
#include "Unit_szukaj.h"
#include "Unit_testy.h"
#include "Unit_testy_bledy.h"
#include "Unit_wydawca.h"
#include "appcontext.h"
#include "applog.h"
#include "dberror.h"
#include "folders.h"
#include "forms.h"
#include "inifile.h"
#include "pagetemplates.h"
#include "passwordstore.h"
#include "win1250.h"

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

// Leaves room for the 41-pixel buttons placed at y = 6, which end at 47.
constexpr int kBannerHeight = 52;

// The button belongs to its parent. It takes no keyboard focus, so a click leaves the focus in the
// tree or page the user was working in.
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

// The page is made without a parent and is owned by the page control once it is added as a tab.
// Its empty layout without margins is what later receives the content: Panel1 on the home page, a
// module's Panel00 on the others.
QWidget *tabPage(const QString &name)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    return page;
}

// A width of 0 means no fixed width, which the info panel uses so that it can stretch over the
// rest of the bar.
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

// The order of the calls matters: createActions binds actions to buttons made in createControls,
// and createMenu puts those actions into the menus. FormCreate comes last and decides whether this
// instance may start at all.
TForm1::TForm1(AppContext &context, Forms *forms, QWidget *parent)
    : QMainWindow(parent)
    , m_context(context)
    , m_forms(forms)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Arvelle"));
    setWindowIcon(QIcon(QStringLiteral(":/art/kolva.png")));
    setMinimumSize(800, 500);
    resize(891, 700);
    createControls();
    createActions();
    createMenu();
    FormCreate();
}

TForm1::~TForm1()
{
    FormDestroy();
}

// When another instance holds the lock, firstShow is cleared, and with it showEvent, FormShow and
// FormActivate do nothing: no settings are read, no database is opened and no module is started.
void TForm1::FormCreate()
{
    firstShow = true;
    if (!CheckSingleInstance()) {
        m_context.seams.messages->showMessage(tr("Ten program jest już uruchomiony!"));
        firstShow = false;
        return;
    }
    PrepareFolders();
    presentationCounter = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Qt stacks override cursors, so each one set must be restored once. The flag records that
    // this one is still due; the start-up timer or, failing that, FormDestroy takes it off.
    m_overrideCursor = true;
}

bool TForm1::CheckSingleInstance()
{
    // The lock file lives in the user's private folder; a lock left by a crashed instance names a dead process and
    // is taken over.
    const QString folder = m_context.privateFolder;
    if (folder.isEmpty()) {
        qCWarning(lcApp) << "no private folder: running without the single-instance lock";
        // The unnamed lock is not taken; it is stored so that m_instanceLock is set on both
        // successful paths.
        m_instanceLock = std::make_unique<QLockFile>(QString());
        return true;
    }
    auto lock = std::make_unique<QLockFile>(folder + QStringLiteral("/semafor_kolva.lock"));
    // Zero switches off expiry by age. With a time limit, the lock of an instance that had simply
    // been running for long could be taken for a stale one.
    lock->setStaleLockTime(0);
    // Does not wait: a second start is told at once that the program is running. The member stays
    // unset in that case.
    if (!lock->tryLock(0))
        return false;
    m_instanceLock = std::move(lock);
    return true;
}

// Both folders are joined with file names directly, so they have to end in a separator. Without a
// private folder m_workingFolder stays empty, and BuildHomePage and FormDestroy test for that
// before using it.
void TForm1::PrepareFolders()
{
    m_programFolder = m_context.programFolder;
    if (!m_context.privateFolder.isEmpty()) {
        m_workingFolder = m_context.privateFolder + QStringLiteral("/kolva/");
        QDir().mkdir(m_workingFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    m_documentsFolder = userDocumentsFolder();
}

void TForm1::createControls()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel2 = new QWidget(central);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(kBannerHeight);
    // The filter reports resizes to layoutBanner, which keeps the picture and the two right-hand
    // buttons in place, as the banner has no layout of its own.
    Panel2->installEventFilter(this);
    // Created before the other children of the banner, so it lies beneath them although it covers
    // the full area.
    Image1 = new QLabel(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap(QStringLiteral(":/art/banner.png")));
    Label2 = new QLabel(tr("Otwarte okna:"), Panel2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setStyleSheet(QStringLiteral("color: white;"));
    Label2->move(8, 7);
    Label2->adjustSize();
    cbOtwarteOkna = new QComboBox(Panel2);
    cbOtwarteOkna->setObjectName(QStringLiteral("cbOtwarteOkna"));
    cbOtwarteOkna->setGeometry(8, 22, 193, 21);
    cbOtwarteOkna->setMaxVisibleItems(32);
    cbOtwarteOkna->setFocusPolicy(Qt::NoFocus);
    SpeedButton1 = flatButton(QStringLiteral("SpeedButton1"), QStringLiteral(":/art/btn_minimalizuj.png"), Panel2);
    SpeedButton1->move(205, 6);
    SpeedButton2 = flatButton(QStringLiteral("SpeedButton2"), QStringLiteral(":/art/btn_zamknij.png"), Panel2);
    SpeedButton2->move(249, 6);
    btnSzukaj = flatButton(QStringLiteral("btnSzukaj"), QStringLiteral(":/art/btn_szukaj.png"), Panel2);
    btnSzukaj->setToolTip(tr("Szukaj w module"));
    btnStronaGlowna = flatButton(QStringLiteral("btnStronaGlowna"), QStringLiteral(":/art/btn_strona.png"), Panel2);
    btnStronaGlowna->setToolTip(tr("Strona główna"));
    layout->addWidget(Panel2);
    layout->addSpacing(4); // Bevel1

    PageControl1 = new PageControl(central);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tsRozwiazania = tabPage(QStringLiteral("tsRozwiazania"));
    tsWskazowki = tabPage(QStringLiteral("tsWskazowki"));
    tsDokumenty = tabPage(QStringLiteral("tsDokumenty"));
    tsTesty = tabPage(QStringLiteral("tsTesty"));
    tsStronaGlowna = tabPage(QStringLiteral("tsStronaGlowna"));
    // The order of the tabs is relied upon: UpdateWindowActions takes indexes 0 and 1 as the pages
    // that can be searched. A tab inserted before them would move the search to the wrong pages.
    PageControl1->addTab(tsRozwiazania, QIcon(QStringLiteral(":/art/tab_definicje.png")), tr("Definicje i przykłady"));
    PageControl1->addTab(tsWskazowki, QIcon(QStringLiteral(":/art/tab_wskazowki.png")), tr("Wskazówki i porady"));
    PageControl1->addTab(tsDokumenty, QIcon(QStringLiteral(":/art/tab_dokumenty.png")), tr("Dokumenty"));
    PageControl1->addTab(tsTesty, QIcon(QStringLiteral(":/art/tab_testy.png")), tr("Testy sprawdzające"));
    PageControl1->addTab(tsStronaGlowna, QIcon(QStringLiteral(":/art/tab_strona.png")), tr("Strona główna"));
    // Connected after the tabs are added, because adding the first one already changes the current
    // page, and the handler needs the actions and the status labels, which do not exist yet at
    // that point.
    connect(PageControl1, &PageControl::currentChanged, this, [this](int) {
        // The page-shown handlers: the module's radio action follows the page.
        QWidget *page = PageControl1->currentWidget();
        QAction *action = page == tsRozwiazania ? aPraktRozwiazania
                          : page == tsWskazowki ? aWskazowkiRady
                          : page == tsDokumenty ? aDokumenty
                          : page == tsTesty     ? aTesty
                                                : aStronaGlowna;
        // Checking an action from code emits toggled but not triggered, so this does not lead back
        // into the handlers that switch pages.
        if (action)
            action->setChecked(true);
        if (m_forms && page == tsRozwiazania && m_forms->Form_PRAKT)
            ShowStatus(m_forms->Form_PRAKT->title());
        else if (m_forms && page == tsWskazowki && m_forms->Form_RADY)
            ShowStatus(m_forms->Form_RADY->title());
        else
            ShowStatus(QString());
        // The flag is set while showPage switches the page. Its callers do the follow-up work
        // themselves, so without the test PageControl1Change would run twice for one menu command.
        if (!m_settingPage)
            PageControl1Change();
    });

    Panel1 = new QFrame(tsStronaGlowna);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Lets Panel1Resize refit the web view whenever the frame changes size.
    Panel1->installEventFilter(this);
    tsStronaGlowna->layout()->addWidget(Panel1);
    // A page browser without a menu: the right button stays silent on the home page.
    WB = new PageBrowser(Panel1);
    WB->setObjectName(QStringLiteral("WB"));
    WB->browserPage()->followsLinks = true;
    // The engine's view brings a child that needs the window's native surface made for it. Made before the window
    // is first created, it keeps the window from being created again at the first page, which would lose the window
    // state the window was mapped with (a maximised start) and make it flicker.
    WB->page()->runJavaScript(QString());
    connect(WB, &QWebEngineView::loadFinished, this, [this](bool ok) {
        qCInfo(lcStartup) << "home page loaded" << ok;
        emit homePageLoaded(ok);
    });
    layout->addWidget(PageControl1, 1);
    setCentralWidget(central);

    statusData = statusPanel(QStringLiteral("Data"), 80, Qt::AlignHCenter);
    statusModul = statusPanel(QStringLiteral("Moduł"), 200, Qt::AlignHCenter);
    // The zero width leaves this label free to grow; the stretch factor of 1 given below hands it
    // the space the two fixed panels leave.
    statusInfo = statusPanel(QStringLiteral("Info"), 0, Qt::AlignLeft);
    statusInfo->setMinimumWidth(150);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(true);
    statusBar()->addWidget(statusData);
    statusBar()->addWidget(statusModul);
    statusBar()->addWidget(statusInfo, 1);

    // Both timers repeat by default, and neither is started here. Their handlers stop them first,
    // so one start gives one run.
    timer_OnStart = new QTimer(this);
    timer_OnStart->setObjectName(QStringLiteral("timer_OnStart"));
    timer_OnStart->setInterval(50);
    connect(timer_OnStart, &QTimer::timeout, this, &TForm1::timer_OnStartTimerTimer);
    timer_FocusNaModulDokumenty = new QTimer(this);
    timer_FocusNaModulDokumenty->setObjectName(QStringLiteral("timer_FocusNaModulDokumenty"));
    timer_FocusNaModulDokumenty->setInterval(200);
    connect(timer_FocusNaModulDokumenty, &QTimer::timeout, this, &TForm1::timer_FocusNaModulDokumentyTimer);
    // activated is sent for a choice made by the user, not for an index set from code, so filling
    // the list does not restore windows.
    connect(cbOtwarteOkna, &QComboBox::activated, this, &TForm1::cbOtwarteOknaCloseUp);
}

void TForm1::createActions()
{
    // Creates the action in the member passed by reference. An empty hint makes the tooltip fall
    // back to the caption while the status tip stays empty: aTesty gets its caption as tooltip,
    // whereas aOknaMinimalizuj has no caption and shows its hint.
    auto make = [this](QAction *&action, const char *name, const QString &caption, const QString &hint) {
        action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(hint.isEmpty() ? caption : hint);
        action->setStatusTip(hint);
    };
    make(aPraktRozwiazania, "aPraktRozwiazania", tr("Definicje i przykłady"), {});
    make(aWskazowkiRady, "aWskazowkiRady", tr("Wskazówki i porady"), {});
    make(aDokumenty, "aDokumenty", tr("Dokumenty"), {});
    make(aTesty, "aTesty", tr("Testy sprawdzające"), {});
    make(aSzukaj, "aSzukaj", tr("Szukaj"), tr("Szukaj w module"));
    make(aStronaGlowna, "aStronaGlowna", tr("Strona główna"), tr("Strona główna"));
    make(aHaslo, "aHaslo", tr("Hasło"), {});
    make(aUsunHaslo, "aUsunHaslo", tr("Usuń hasło"), {});
    make(aZmienHaslo, "aZmienHaslo", tr("Zmień hasło"), {});
    make(aOProgramie, "aOProgramie", tr("O programie"), {});
    make(aWydawca, "aWydawca", tr("Wydawca"), {});
    make(aInstrukcja, "aInstrukcja", tr("Instrukcja"), {});
    make(aWyjscie, "aWyjscie", tr("Wyjście"), {});
    make(aOknaMinimalizuj, "aOknaMinimalizuj", QString(), tr("Minimalizuj wszystkie okna"));
    make(aOknaZamknij, "aOknaZamknij", QString(), tr("Zamknij wszystkie okna"));
    aInstrukcja->setShortcut(QKeySequence(Qt::Key_F1));
    // A disabled action does not claim its key, so the space bar works normally in the focused
    // control until a presentation is open and UpdateWindowActions enables this action.
    aOknaMinimalizuj->setShortcuts({QKeySequence(Qt::Key_Space)});
    // Also from the presentation and glossary windows; Qt still holds them back while a modal window is open.
    aInstrukcja->setShortcutContext(Qt::ApplicationShortcut);
    aOknaMinimalizuj->setShortcutContext(Qt::ApplicationShortcut);
    aOknaMinimalizuj->setIcon(QIcon(QStringLiteral(":/art/btn_minimalizuj.png")));
    aOknaZamknij->setIcon(QIcon(QStringLiteral(":/art/btn_zamknij.png")));
    // A shortcut works only for an action attached to a widget. Attaching these two to the window
    // itself keeps their keys independent of the menus and buttons that also show them.
    for (QAction *action : {aInstrukcja, aOknaMinimalizuj})
        addAction(action);

    // The exclusive group keeps one page action checked at a time; the page control's change
    // handler sets the check mark when the page was switched by its tab.
    m_group1 = new QActionGroup(this);
    m_group1->setExclusive(true);
    for (QAction *action : {aPraktRozwiazania, aWskazowkiRady, aDokumenty, aTesty, aStronaGlowna}) {
        action->setCheckable(true);
        m_group1->addAction(action);
    }

    // The four module actions call PageControl1Change themselves after showPage. That also covers
    // choosing the page already shown: the page control then reports no change, yet the focus
    // still goes back to the module's tree.
    connect(aPraktRozwiazania, &QAction::triggered, this, [this] {
        showPage(tsRozwiazania);
        PageControl1Change();
    });
    connect(aWskazowkiRady, &QAction::triggered, this, [this] {
        showPage(tsWskazowki);
        PageControl1Change();
    });
    connect(aDokumenty, &QAction::triggered, this, [this] {
        showPage(tsDokumenty);
        PageControl1Change();
    });
    connect(aTesty, &QAction::triggered, this, [this] {
        showPage(tsTesty);
        PageControl1Change();
    });
    connect(aStronaGlowna, &QAction::triggered, this, &TForm1::aStronaGlownaExecute);
    connect(aOProgramie, &QAction::triggered, this, &TForm1::aOProgramieExecute);
    connect(aWydawca, &QAction::triggered, this, &TForm1::aWydawcaExecute);
    connect(aWyjscie, &QAction::triggered, this, &TForm1::aWyjscieExecute);
    connect(aInstrukcja, &QAction::triggered, this, &TForm1::aInstrukcjaExecute);
    connect(aHaslo, &QAction::triggered, this, &TForm1::aHasloExecute);
    connect(aZmienHaslo, &QAction::triggered, this, &TForm1::aZmienHasloExecute);
    connect(aUsunHaslo, &QAction::triggered, this, &TForm1::aUsunHasloExecute);
    connect(aOknaMinimalizuj, &QAction::triggered, this, &TForm1::MinimizeAllPresentations);
    connect(aOknaZamknij, &QAction::triggered, this, &TForm1::CloseAllPresentations);

    // A default action gives the button its icon, tooltip and enabled state, so
    // UpdateWindowActions has to touch only the actions. The home and search buttons are merely
    // connected by their clicks, which is why their state is set separately.
    SpeedButton1->setDefaultAction(aOknaMinimalizuj);
    SpeedButton2->setDefaultAction(aOknaZamknij);
    connect(btnStronaGlowna, &QToolButton::clicked, this, &TForm1::aStronaGlownaExecute);
    connect(aSzukaj, &QAction::triggered, this, &TForm1::aSzukajExecute);
    connect(btnSzukaj, &QToolButton::clicked, this, &TForm1::aSzukajExecute);
}

// Needs the actions from createActions. Most entries are those same actions, so enabling or hiding
// one shows in the menu at once.
void TForm1::createMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *modules = bar->addMenu(tr("Moduły"));
    modules->addActions({aPraktRozwiazania, aWskazowkiRady, aDokumenty, aTesty});
    modules->addSeparator();
    modules->addActions({aSzukaj, aStronaGlowna});
    modules->addSeparator();
    modules->addAction(aWyjscie);
    QMenu *windows = bar->addMenu(tr("Okna"));
    QAction *minimise = windows->addAction(tr("Minimalizuj"));
    QAction *closeAll = windows->addAction(tr("Zamknij"));
    // The items carry their own captions but follow their actions.
    for (auto [item, action] : {std::pair{minimise, aOknaMinimalizuj}, std::pair{closeAll, aOknaZamknij}}) {
        item->setIcon(action->icon());
        item->setShortcut(action->shortcut());
        // The item shows the key beside its caption but must not compete for it. Two active
        // actions with the same key would be ambiguous to Qt, and neither would be triggered.
        item->setShortcutContext(Qt::WidgetShortcut);
        // The signal below reports later changes only, so the current state is copied once by
        // hand.
        item->setEnabled(action->isEnabled());
        connect(item, &QAction::triggered, action, &QAction::trigger);
        connect(action, &QAction::enabledChanged, item, &QAction::setEnabled);
    }
    QMenu *options = bar->addMenu(tr("Opcje"));
    options->addActions({aHaslo, aUsunHaslo, aZmienHaslo});
    QMenu *help = bar->addMenu(tr("Pomoc"));
    help->addActions({aOProgramie, aWydawca, aInstrukcja});
}

// Buttons are placed from the right edge. In a banner 891 pixels wide the home button starts at
// 891 - 4 - 41 = 846 and the search button at 802; the latter ends at 843, which leaves a gap of
// 3.
void TForm1::layoutBanner()
{
    Image1->setGeometry(0, 0, Panel2->width(), Panel2->height());
    btnStronaGlowna->move(Panel2->width() - 4 - 41, 6);
    btnSzukaj->move(Panel2->width() - 4 - 41 - 44, 6);
}

// Only watches the two panels: the result comes from the base class, so the resize still reaches
// the panel itself.
bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == Panel2)
            layoutBanner();
        else if (watched == Panel1)
            Panel1Resize();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // firstShow stays set until FormActivate has run, so m_shown is needed as well: a second show
    // event in between would otherwise load the settings and open the database again.
    if (firstShow && !m_shown) {
        m_shown = true;
        FormShow();
        // The first activation follows once the window is on screen; a queued call keeps the order even where the
        // platform sends no activation (a minimised start, an offscreen run).
        QTimer::singleShot(0, this, &TForm1::FormActivate);
    }
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
}

// Receives keys that the focused control left unused, and passes them on to the base class after
// the documents module has seen them.
void TForm1::keyPressEvent(QKeyEvent *event)
{
    FormKeyDown(event->key(), event->modifiers());
    QMainWindow::keyPressEvent(event);
}

void TForm1::wheelEvent(QWheelEvent *event)
{
    // Turns no control consumed; the platform's own handling goes on afterwards.
    FormMouseWheel(event->modifiers(), event->angleDelta().y());
    QMainWindow::wheelEvent(event);
}

void TForm1::FormKeyDown(int key, Qt::KeyboardModifiers shift)
{
    RouteInput(QStringLiteral("KeyDown"), key, shift);
}

void TForm1::FormMouseWheel(Qt::KeyboardModifiers shift, int delta)
{
    RouteInput(QStringLiteral("MouseWheel"), delta, shift);
}

// The meaning of value depends on the event name: a key code for KeyDown, the vertical wheel angle
// for MouseWheel, where one notch of a common mouse gives 120 or -120. Input is dropped unless the
// documents page is in front.
void TForm1::RouteInput(const QString &eventName, int value, Qt::KeyboardModifiers shift)
{
    if (PageControl1->currentWidget() == tsDokumenty && m_forms && m_forms->Form_DOKUM)
        m_forms->Form_DOKUM->HandleModuleInput(eventName, value, shift);
}

// First stage after construction, run while the window is not yet on screen. Settings come first,
// because applyStartWindowState uses the state they hold, and the database is opened before
// FormActivate starts the modules.
void TForm1::FormShow()
{
    if (!firstShow)
        return;
    LoadSettings();
    // The show event comes before the window is mapped: a state set now is part of the first map, which window
    // managers honour; one asked for after the map is ignored by some of them.
    applyStartWindowState();
    // The actions stay off until the password check in timer_OnStartTimerTimer has been passed.
    EnableActions(false);
    openDatabase();
    if (m_forms) {
        const std::pair<QWidget *, ModuleForm *> hosts[] = {{tsRozwiazania, m_forms->Form_PRAKT},
                                                            {tsWskazowki, m_forms->Form_RADY},
                                                            {tsTesty, m_forms->Form_TESTY},
                                                            {tsDokumenty, m_forms->Form_DOKUM}};
        // Adding a panel to the page's layout makes the page its parent, so from here on the panel
        // would be deleted with the main window. releaseModulePanels hands it back to its module.
        for (const auto &[page, module] : hosts) {
            if (module)
                page->layout()->addWidget(module->Panel00);
        }
    }
    // Takes away only the tab; the home page is still reached through showPage. The whole control
    // then stays hidden until FormActivate has started the modules.
    PageControl1->setTabVisible(PageControl1->indexOf(tsStronaGlowna), false);
    PageControl1->hide();
}

// State 1 is minimised and 2 is maximised; other values leave the window as it is. The flag is
// added to the current state so that bits already set are kept.
void TForm1::applyStartWindowState()
{
    if (startWindowState == 1)
        setWindowState(windowState() | Qt::WindowMinimized);
    else if (startWindowState == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
}

// A failed opening is reported and goes no further, so start-up continues and IBDatabase1 is left
// to whatever state the failed call gave it.
void TForm1::openDatabase()
{
    FbDatabase::Params params;
    params.location = m_context.config.resolvedDatabaseLocation(m_programFolder);
    params.userName = QStringLiteral("sysdba");
    params.password = m_context.config.databasePassword;
    params.charset = QStringLiteral("WIN1250");
    params.dialect = 3;
    try {
        IBDatabase1.open(params);
    } catch (const DbError &e) {
        m_context.seams.messages->showMessage(tr("Błąd otwarcia bazy danych:\n") + e.message());
    }
}

// Cleared before processEvents, since events handled there could lead back here and start the
// modules a second time. The page control is shown after the modules have started, and the timer
// is started last, so the password stage follows a finished window.
void TForm1::FormActivate()
{
    if (!firstShow)
        return;
    firstShow = false;
    QApplication::processEvents();
    qCInfo(lcStartup) << "main window shown";
    for (ModuleForm *module : modulesInStartOrder()) {
        if (module)
            module->ModuleStart();
    }
    showPage(tsStronaGlowna);
    ShowStatus(QString());
    PageControl1->show();
    Panel1Resize();
    timer_OnStart->start();
}

void TForm1::timer_OnStartTimerTimer()
{
    // Stopping comes first because the password dialog runs its own event loop. With an interval
    // of 50 ms the timer would fire again while the dialog is open and enter this method once
    // more.
    timer_OnStart->stop();
    if (m_forms && m_forms->Form_SplashScreen && m_forms->Form_SplashScreen->isVisible()) {
        // Keep the splash above the main window for the pause, also where no window manager honours "on top".
        m_forms->Form_SplashScreen->raise();
        m_forms->Form_SplashScreen->repaint();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    m_context.seams.clock->pause(m_context.config.startupPauseMs);
    if (m_forms && m_forms->Form_SplashScreen)
        m_forms->Form_SplashScreen->close();
    // Nothing is enabled before this answer. A refusal closes the window without the usual
    // question.
    const bool granted = CheckAccessPassword();
    if (granted) {
        BuildHomePage();
        showPage(tsStronaGlowna);
        PageControl1Change();
        // The order counts: EnableActions switches everything on, then UpdateWindowActions narrows
        // it. On the home page with no presentation open, that disables searching, minimising and
        // closing windows again.
        EnableActions(true);
        UpdateWindowActions();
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

// m_closed marks that FormClose has done its work. A further close event is accepted straight
// away, so the modules are not stopped and the settings not written twice.
void TForm1::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

// The presentation, glossary and test error windows are closed before the question appears, so the
// answer no keeps the main window but does not bring them back.
bool TForm1::FormCloseQuery()
{
    if (!m_askOnClose)
        return true;
    CloseAllPresentations();
    if (m_forms) {
        if (m_forms->Form_Slownik)
            m_forms->Form_Slownik->close();
        if (m_forms->Form_TESTY_Bledy)
            m_forms->Form_TESTY_Bledy->close();
    }
    return m_context.seams.messages->ask(tr("Czy chcesz na pewno zakończyć pracę z programem?"),
                                         tr("Zamknięcie programu"));
}

// Closes the presentations itself, because FormCloseQuery returns early and skips that once
// m_askOnClose is off.
void TForm1::closeWithoutQuestion()
{
    CloseAllPresentations();
    m_askOnClose = false;
    close();
}

void TForm1::FormClose()
{
    // Every other window of the program goes too, while the database is still open for what closing them does
    // (the search window restores the module trees): a window left up would keep the program running.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window != this && window->isVisible())
            window->close();
    }
    // Modules stop while the database is still open. SaveSettings comes after them, so it reads
    // the values the forms hold once they have stopped.
    for (ModuleForm *module : modulesInStartOrder()) {
        if (module)
            module->ModuleStop();
    }
    SaveSettings();
    IBDatabase1.close();
    m_closed = true;
}

void TForm1::FormDestroy()
{
    // The list is emptied before the windows are deleted, so code that runs during their
    // destruction finds no pointers to windows already gone.
    qDeleteAll(std::exchange(m_presentationWindows, {}));
    // The folder is removed only by an instance that passed the check, since the running one uses
    // the same path. The empty test keeps DeleteFolderTree from being called without a folder.
    if (passedInstanceCheck() && !m_workingFolder.isEmpty())
        DeleteFolderTree(m_workingFolder);
    if (m_overrideCursor)
        QApplication::restoreOverrideCursor();
}

// Undoes the reparenting done in FormShow. It has to run before the main window's pages are
// destroyed, or the panels would be deleted along with them while the modules still point to them.
// Panels already with their module are left alone.
void TForm1::releaseModulePanels()
{
    for (ModuleForm *module : modulesInStartOrder()) {
        if (module && module->Panel00->parent() != module)
            module->Panel00->setParent(module);
    }
}

// Gives the order for both starting and stopping. Entries can be null when a form does not exist,
// so callers test each one.
QVector<ModuleForm *> TForm1::modulesInStartOrder() const
{
    if (!m_forms)
        return {};
    return {m_forms->Form_PRAKT, m_forms->Form_RADY, m_forms->Form_DOKUM, m_forms->Form_TESTY};
}

QString TForm1::settingsPath() const
{
    return m_programFolder + QStringLiteral("kolva.ini");
}

// A file that cannot be read is only logged; ReadSettings still runs on the ini object and the
// window environment. The result is kept in m_settings, since SaveSettings builds on it.
void TForm1::LoadSettings()
{
    IniFile ini;
    if (!ini.load(settingsPath()))
        qCWarning(lcApp) << "cannot read the settings file" << settingsPath();
    SettingsEnvironment environment;
    // Stands in for the work area when there is no primary screen.
    environment.workArea = QRect(0, 0, 1024, 768);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        environment.workArea = screen->availableGeometry();
    for (QScreen *screen : QGuiApplication::screens())
        environment.workAreas.append(screen->availableGeometry());
    // Taken before setGeometry below, so it is the size given in the constructor that ReadSettings
    // gets as the window's current geometry.
    environment.mainWindow = geometry();
    environment.mainWindowMinimum = minimumSize();
    environment.documentsFolder = m_documentsFolder;
    m_settings = ReadSettings(ini, environment);

    // The state itself is applied at the first activation.
    startWindowState = m_settings.windowState;
    setGeometry(m_settings.mainWindow);
    if (m_forms && m_forms->Form_DOKUM)
        m_forms->Form_DOKUM->saveFolder = m_settings.saveFolder;
    if (m_forms && m_forms->Form_TESTY)
        m_forms->Form_TESTY->cbxDzwieki->setChecked(m_settings.sounds);
    if (m_forms && m_forms->Form_Slownik)
        m_forms->Form_Slownik->setGeometry(m_settings.glossary);
    m_showSaveAsHint = m_settings.showSaveAsHint;
}

void TForm1::SaveSettings()
{
    IniFile ini;
    // The file is read again so that everything else it holds is kept; one that cannot be read is left alone.
    if (!ini.load(settingsPath())) {
        qCWarning(lcApp) << "cannot read the settings file, not written" << settingsPath();
        return;
    }
    // Starting from the loaded settings means that a value whose form does not exist is written
    // back as it was read.
    Settings settings = m_settings;
    settings.windowState = WindowStateCode(windowState());
    settings.mainWindow = geometry();
    if (m_forms && m_forms->Form_DOKUM)
        settings.saveFolder = m_forms->Form_DOKUM->saveFolder;
    if (m_forms && m_forms->Form_TESTY)
        settings.sounds = m_forms->Form_TESTY->cbxDzwieki->isChecked();
    if (QWidget *glossary = m_forms ? m_forms->Form_Slownik : nullptr) {
        // A minimised, maximised or full-screen glossary would report the geometry of that state,
        // so the geometry it returns to is saved instead.
        const bool normal = WindowStateCode(glossary->windowState()) == 0 && !glossary->isFullScreen();
        settings.glossary = normal ? glossary->geometry() : glossary->normalGeometry();
    }
    settings.showSaveAsHint = m_showSaveAsHint;
    WriteSettings(ini, settings);
    // A folder that cannot be written to costs the settings, never the close.
    if (!ini.save(settingsPath()))
        qCWarning(lcApp) << "cannot write the settings file" << settingsPath();
}

// The file is looked for first so that a missing manual and a failed attempt to open it give
// different messages.
void TForm1::aInstrukcjaExecute()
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
// The two modes of the shared password dialog: the first is used for setting or changing a
// password, the second for checking the existing one.
const QString kNewPasswordMode = QStringLiteral("HASLO");
const QString kCheckMode = QStringLiteral("KONTROLA");

} // namespace

// The dialog's passwordValue works both ways: the stored value goes in, the typed text comes out.
// A missing dialog counts as a refusal, so with a password stored the start-up check then denies
// access. A caller that needs just yes or no passes null for typed.
bool TForm1::askPassword(const QString &mode, const QString &stored, QString *typed)
{
    TForm_Haslo *dialog = m_forms ? m_forms->Form_Haslo : nullptr;
    if (!dialog)
        return false;
    dialog->dialogMode = mode;
    dialog->passwordValue = stored;
    // The start-up hourglass is not for the dialog.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool ok = dialog->exec() == QDialog::Accepted;
    QApplication::restoreOverrideCursor();
    if (ok && typed)
        *typed = dialog->passwordValue;
    // The dialog object lives on between calls, so the value is removed from it whether the dialog
    // was accepted or cancelled.
    dialog->passwordValue.clear();
    return ok;
}

// Reports its own failure to the user, so callers that get false simply stop.
bool TForm1::writePasswordValue(const QString &value)
{
    PasswordStore store(m_context.config.passwordStore);
    if (store.WriteRegistryValue(kPasswordValue, value))
        return true;
    qCWarning(lcApp) << "cannot write the password store" << store.path();
    m_context.seams.messages->showMessage(tr("Nie udało się zapisać hasła."));
    return false;
}

// Stores the digest, not the typed text. The actions change only after the write succeeded, so the
// menu matches what is in the store.
bool TForm1::storeNewPassword(const QString &password)
{
    const QString digest = PasswordDigest(password);
    if (digest.isEmpty()) {
        // An empty value would remove the password.
        m_context.seams.messages->showMessage(tr("Nie udało się zapisać hasła."));
        return false;
    }
    if (!writePasswordValue(digest))
        return false;
    UpdatePasswordActions(digest);
    return true;
}

bool TForm1::CheckAccessPassword()
{
    const QString stored = PasswordStore(m_context.config.passwordStore).ReadRegistryValue(kPasswordValue, QString());
    // An empty stored value means that no password is set, and access is granted without showing
    // the dialog.
    const bool granted = stored.isEmpty() || askPassword(kCheckMode, stored, nullptr);
    UpdatePasswordActions(stored);
    return granted;
}

// Setting a password is offered when none exists, removing or changing it when one does; the two
// groups are never visible together.
void TForm1::UpdatePasswordActions(const QString &value)
{
    aHaslo->setVisible(value.isEmpty());
    aUsunHaslo->setVisible(!value.isEmpty());
    aZmienHaslo->setVisible(!value.isEmpty());
}

void TForm1::aHasloExecute()
{
    QString password;
    // The conditions run from left to right: a cancelled dialog means storeNewPassword is not
    // called. The success message is reached only when both steps worked. aZmienHasloExecute
    // follows the same pattern but hands the stored value to the dialog.
    if (!askPassword(kNewPasswordMode, QString(), &password) || !storeNewPassword(password))
        return;
    m_context.seams.messages->showMessage(tr("Ustawiono nowe hasło."));
}

void TForm1::aZmienHasloExecute()
{
    const QString stored = PasswordStore(m_context.config.passwordStore).ReadRegistryValue(kPasswordValue, QString());
    QString password;
    if (!askPassword(kNewPasswordMode, stored, &password) || !storeNewPassword(password))
        return;
    m_context.seams.messages->showMessage(tr("Zmieniono hasło."));
}

// Passes three gates in turn: the confirmation, the current password and the write of an empty
// value. The empty value is what CheckAccessPassword later reads as no password.
void TForm1::aUsunHasloExecute()
{
    if (!m_context.seams.messages->ask(tr("Na pewno usunąć hasło dostępu do programu?\n(Wymaga podania hasła)"),
                                       tr("Usunięcie hasła")))
        return;
    const QString stored = PasswordStore(m_context.config.passwordStore).ReadRegistryValue(kPasswordValue, QString());
    if (!askPassword(kCheckMode, stored, nullptr) || !writePasswordValue(QString()))
        return;
    UpdatePasswordActions(QString());
    m_context.seams.messages->showMessage(tr("Usunięto hasło."));
}

// The home button is set by hand since no action drives it. The search button is not included;
// aSzukajExecute checks the state of aSzukaj itself.
void TForm1::EnableActions(bool on)
{
    btnStronaGlowna->setEnabled(on);
    for (QAction *action :
         {aPraktRozwiazania, aWskazowkiRady, aDokumenty, aTesty, aSzukaj, aStronaGlowna, aHaslo, aUsunHaslo,
          aZmienHaslo, aOProgramie, aWydawca, aInstrukcja, aWyjscie, aOknaMinimalizuj, aOknaZamknij})
        action->setEnabled(on);
}

// Has to be called after each change to the list of presentations or to the current page, as
// nothing recomputes these states on its own. The search button is hidden rather than disabled on
// pages that cannot be searched.
void TForm1::UpdateWindowActions()
{
    const bool anyWindow = !m_presentationWindows.isEmpty();
    cbOtwarteOkna->setEnabled(anyWindow);
    aOknaMinimalizuj->setEnabled(anyWindow);
    aOknaZamknij->setEnabled(anyWindow);
    const int page = PageControl1->currentIndex();
    const bool searchable = page == 0 || page == 1;
    aSzukaj->setEnabled(searchable);
    btnSzukaj->setVisible(searchable);
}

// The date is read from the clock at each call, so it moves on with the next page change or status
// text and not by itself at midnight.
void TForm1::ShowStatus(const QString &info)
{
    statusData->setText(QLocale::system().toString(m_context.seams.clock->now().date(), QLocale::ShortFormat));
    statusModul->setText(PageControl1->tabText(PageControl1->currentIndex()));
    statusInfo->setText(info);
}

// The page control's handler runs inside setCurrentWidget, while the flag is set: it still checks
// the action and updates the status, but leaves PageControl1Change to the caller.
void TForm1::showPage(QWidget *page)
{
    m_settingPage = true;
    PageControl1->setCurrentWidget(page);
    m_settingPage = false;
}

void TForm1::PageControl1Change()
{
    // An open search learns of the change first, before the actions and the focus are adapted to
    // the new page.
    if (m_forms && m_forms->Form_Szukaj && m_forms->Form_Szukaj->searchOpen)
        m_forms->Form_Szukaj->ModuleChanged();
    UpdateWindowActions();
    // The info text is passed back unchanged; the call refreshes the date and the module caption
    // next to it.
    ShowStatus(statusInfo->text());
    QWidget *page = PageControl1->currentWidget();
    if (page == tsStronaGlowna) {
        // Focus is given to the page only when this window is active, so a page change caused from
        // another window does not touch it.
        if (isActiveWindow())
            WB->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!m_forms)
        return;
    // The casts give the branches of the expression a common type. What remains after the other
    // pages is the tests page.
    ModuleForm *module = page == tsRozwiazania ? static_cast<ModuleForm *>(m_forms->Form_PRAKT)
                         : page == tsWskazowki ? static_cast<ModuleForm *>(m_forms->Form_RADY)
                         : page == tsDokumenty ? static_cast<ModuleForm *>(m_forms->Form_DOKUM)
                                               : static_cast<ModuleForm *>(m_forms->Form_TESTY);
    if (module && module->TreeView1->isVisible())
        module->TreeView1->setFocus(Qt::OtherFocusReason);
}

namespace {

// The main window as the link commands see it.
class MainWindowTargets : public LinkTargets
{
public:
    MainWindowTargets(TForm1 *form, Forms *forms, AppContext &context)
        : m_form(form)
        , m_forms(forms)
        , m_context(context)
    {}

    void showMessage(const QString &text) override { m_context.seams.messages->showMessage(text); }
    // Reads the state UpdateWindowActions maintains, instead of the list itself: the action is
    // enabled when at least one presentation window exists.
    bool anyPresentationOpen() const override { return m_form->aOknaMinimalizuj->isEnabled(); }
    void minimizeAllPresentations() override { m_form->MinimizeAllPresentations(); }
    bool showTopic(const QString &tablePrefix, int topicId, int slideId) override
    {
        // This one prefix selects the definitions module; any other goes to the hints module.
        const bool definitions = tablePrefix == QLatin1String("PRAKTYK");
        const bool found = definitions ? m_forms->Form_PRAKT && m_forms->Form_PRAKT->ShowTopic(topicId, slideId)
                                       : m_forms->Form_RADY && m_forms->Form_RADY->ShowTopic(topicId, slideId);
        // The module must find the topic before the page is switched, so an unknown topic leaves
        // the user where they were.
        if (!found)
            return false;
        m_form->PageControl1->setCurrentWidget(definitions ? m_form->tsRozwiazania : m_form->tsWskazowki);
        // Needed when the page was already in front, because the page control then sends no change
        // signal.
        m_form->PageControl1Change();
        return true;
    }
    QString currentViewLink() override { return m_form->CurrentViewLink(); }
    void showDocumentsPage() override { m_form->PageControl1->setCurrentWidget(m_form->tsDokumenty); }
    bool showDocument(int groupId, int documentId, const QString &returnLink) override
    {
        return m_forms->Form_DOKUM && m_forms->Form_DOKUM->ShowDocument(groupId, documentId, returnLink);
    }
    void documentShown() override
    {
        m_form->PageControl1Change();
        // PageControl1Change may put the focus into the module's tree; the timer moves it to the
        // document list 200 ms later.
        m_form->timer_FocusNaModulDokumenty->start();
    }
    void openPresentation(const QString &tablePrefix, int topicId, int slideId, bool withStrip,
                          const QString &key) override
    {
        m_form->OpenPresentation(tablePrefix, topicId, slideId, withStrip, key);
    }
    void showEntry(int id) override
    {
        if (m_forms->Form_Slownik)
            m_forms->Form_Slownik->ShowEntry(id);
    }
    bool fileExists(const QString &path) const override { return QFileInfo::exists(path); }
    void playFilm(const QString &path, const QString &title) override
    {
        if (m_forms->Form_Player)
            m_forms->Form_Player->Play(path, title);
    }
    QString programFolder() const override { return m_form->programFolder(); }

private:
    // The adapter owns none of these; it is held by the main window it points to.
    TForm1 *m_form;
    Forms *m_forms;
    AppContext &m_context;
};

} // namespace

void TForm1::RunLinkCommand(const QString &command)
{
    // Made at the first command and kept for later ones.
    if (!m_linkTargets)
        m_linkTargets = std::make_unique<MainWindowTargets>(this, m_forms, m_context);
    // Commands arrive from inside the web engine's navigation handling, which no error may unwind through.
    try {
        RunLinkCommandOn(*m_linkTargets, command);
    } catch (const DbError &e) {
        m_context.seams.messages->showMessage(e.message());
    } catch (const std::exception &e) {
        m_context.seams.messages->showMessage(QString::fromUtf8(e.what()));
    }
}

// Documents, tests and home page have no link of their own and give an empty string. A page not
// known here gives one too, after a message naming it.
QString TForm1::CurrentViewLink()
{
    QWidget *page = PageControl1->currentWidget();
    if (page == tsRozwiazania)
        return m_forms && m_forms->Form_PRAKT ? m_forms->Form_PRAKT->CurrentTopicLink() : QString();
    if (page == tsWskazowki)
        return m_forms && m_forms->Form_RADY ? m_forms->Form_RADY->CurrentTopicLink() : QString();
    if (page == tsDokumenty || page == tsTesty || page == tsStronaGlowna)
        return QString();
    m_context.seams.messages->showMessage(tr("Nieznana zakladka aktualnego widoku: '") + page->objectName() +
                                          QLatin1Char('\''));
    return QString();
}

void TForm1::aSzukajExecute()
{
    // The search button is not tied to the action's state, so the state is tested here as well.
    if (!m_forms || !m_forms->Form_Szukaj || !aSzukaj->isEnabled())
        return;
    TForm_Szukaj *search = m_forms->Form_Szukaj;
    search->PlaceUnderButton(btnSzukaj, Image1);
    search->show();
    // Placed again once shown: only then is the size of its frame known.
    search->PlaceUnderButton(btnSzukaj, Image1);
    search->raise();
    search->activateWindow();
}

void TForm1::timer_FocusNaModulDokumentyTimer()
{
    timer_FocusNaModulDokumenty->stop();
    if (m_forms && m_forms->Form_DOKUM)
        m_forms->Form_DOKUM->FocusFirstList();
}

// One window per key: a second request with the same key restores and raises the existing window
// and moves its slides. Otherwise a new window is built and joins the list only after its slides
// have opened.
void TForm1::OpenPresentation(const QString &table, int topicId, int slideId, bool withStrip, const QString &key)
{
    for (TForm_Prezentacja *window : std::as_const(m_presentationWindows)) {
        if (window->presentationKey != key)
            continue;
        window->showNormal();
        window->raise();
        window->activateWindow();
        FbQuery *slides = window->Frame_Prezent1->sqlPrezentacja;
        // Slide 0 stands for no particular slide and goes to the first one.
        if (slideId != 0)
            slides->locate(QStringLiteral("ID"), slideId);
        else
            slides->first();
        return;
    }
    auto window = std::make_unique<TForm_Prezentacja>(m_context, this);
    // The counter is never turned back while the program runs, so a number identifies one window
    // even after others have closed. A window that fails to open leaves a gap, which does no harm.
    window->presentationNumber = ++presentationCounter;
    window->presentationKey = key;
    // Paging here moves the active module's tree too while the search window is shown, as paging in the module does.
    if (m_forms && m_forms->Form_Szukaj) {
        // The callback is stored in the window and may be called after the search form is gone;
        // the guarded pointer turns null in that case.
        QPointer<TForm_Szukaj> search = m_forms->Form_Szukaj;
        window->Frame_Prezent1->trackSlide = [search](int presentationId, int slideNumber) {
            if (search && search->isVisible())
                search->TrackSlide(presentationId, slideNumber);
        };
    }
    window->OpenInWindow(table, topicId, slideId, withStrip); // a window that cannot show its slides goes again
    // Up to here an exception from OpenInWindow destroys the window and leaves the list untouched.
    // From here the list holds it as a plain pointer, and RemovePresentation,
    // CloseAllPresentations or FormDestroy must delete it.
    m_presentationWindows.append(window.release());
    RebuildWindowList();
    // Comes after the rebuild, which leaves the list box without a selection.
    SelectActiveInWindowList();
    UpdateWindowActions();
}

// Looks the window up by its number. An unknown number removes nothing, and the list box and
// actions are simply refreshed.
void TForm1::RemovePresentation(int number)
{
    for (int i = 0; i < m_presentationWindows.size(); ++i) {
        if (m_presentationWindows[i]->presentationNumber == number) {
            // The call comes from the window's own close handling: it goes once that has returned.
            m_presentationWindows.takeAt(i)->deleteLater();
            break;
        }
    }
    RebuildWindowList();
    UpdateWindowActions();
}

void TForm1::CloseAllPresentations()
{
    // The windows are taken out of the list first. Should deleting one lead back to
    // RemovePresentation, it finds an empty list and cannot delete the same window again.
    const QList<TForm_Prezentacja *> windows = std::exchange(m_presentationWindows, {});
    for (TForm_Prezentacja *window : windows) {
        window->Frame_Prezent1->Stop();
        delete window;
    }
    RebuildWindowList();
    UpdateWindowActions();
}

void TForm1::MinimizeAllPresentations()
{
    for (TForm_Prezentacja *window : std::as_const(m_presentationWindows))
        window->showMinimized();
}

// The captions are sorted, so a position in the list box says nothing about the position in
// m_presentationWindows; windows have to be found by their title.
void TForm1::RebuildWindowList()
{
    QStringList captions;
    for (TForm_Prezentacja *window : std::as_const(m_presentationWindows))
        captions.append(window->windowTitle());
    captions.sort(Qt::CaseInsensitive);
    // Blocks the box's signals until the method returns, so clearing and filling it goes unnoticed
    // by its listeners.
    const QSignalBlocker quiet(cbOtwarteOkna);
    cbOtwarteOkna->clear();
    cbOtwarteOkna->addItems(captions);
    cbOtwarteOkna->setCurrentIndex(-1);
}

// Without an active presentation, or with a title not in the list, the selection stays as it is.
void TForm1::SelectActiveInWindowList()
{
    QString caption;
    for (TForm_Prezentacja *window : std::as_const(m_presentationWindows)) {
        if (window->isActiveWindow())
            caption = window->windowTitle();
    }
    const QSignalBlocker quiet(cbOtwarteOkna);
    const int index = caption.isEmpty() ? -1 : cbOtwarteOkna->findText(caption, Qt::MatchExactly);
    if (index >= 0)
        cbOtwarteOkna->setCurrentIndex(index);
}

// Finds the window by caption for the reason given at RebuildWindowList. Windows that share a
// caption are all restored.
void TForm1::cbOtwarteOknaCloseUp()
{
    const QString caption = cbOtwarteOkna->currentText();
    for (TForm_Prezentacja *window : std::as_const(m_presentationWindows)) {
        if (window->windowTitle() == caption)
            window->showNormal();
    }
}

// Cancels timeouts still pending in the presentation windows and the glossary.
void TForm1::StopFocusTimers()
{
    for (TForm_Prezentacja *window : std::as_const(m_presentationWindows))
        window->timer_FocusNaWB->stop();
    if (m_forms && m_forms->Form_Slownik)
        m_forms->Form_Slownik->timer_FocusNaWB->stop();
}

// Writes the page and its pictures into the working folder, then loads it from there. The pictures
// are written first so that they are in place when the page is read. A failed write is logged and
// the loading is still tried.
void TForm1::BuildHomePage()
{
    if (m_workingFolder.isEmpty()) {
        qCWarning(lcApp) << "no working folder: the home page is not shown";
        return;
    }
    const QString path = m_workingFolder + QStringLiteral("sg.html");
    if (!WriteFileReplacing(path, toWin1250(JoinLines(SplitLines(LoadTemplate(1003))))))
        qCWarning(lcApp) << "cannot write the home page";
    ExtractResourceFile(QStringLiteral("PNG_SG00"), QStringLiteral("SG_PlytaCD.png"));
    ExtractResourceFile(QStringLiteral("PNG_SG01"), QStringLiteral("SG_TytulProgramu01.png"));
    ExtractResourceFile(QStringLiteral("PNG_SG02"), QStringLiteral("SG_TytulProgramu02.png"));
    ExtractResourceFile(QStringLiteral("PNG_SG03"), QStringLiteral("SG_TytulProgramu03.png"));
    ExtractResourceFile(QStringLiteral("PNG_SG04"), QStringLiteral("SG_Wydawca.png"));
    WB->loadLocalPage(path);
}

// A resource that cannot be opened is skipped without a message; the rest of the home page is
// still built.
void TForm1::ExtractResourceFile(const QString &resourceName, const QString &fileName)
{
    QFile resource(QStringLiteral(":/rcdata/") + resourceName);
    if (!resource.open(QIODevice::ReadOnly))
        return;
    if (!WriteFileReplacing(m_workingFolder + fileName, resource.readAll()))
        qCWarning(lcApp) << "cannot write a picture of the home page";
}

// The view begins 2 pixels outside the frame at the left and top. For a panel of 800 by 600 it
// measures 802 by 602, so its right and bottom edges meet those of the panel.
void TForm1::Panel1Resize()
{
    WB->setGeometry(-2, -2, Panel1->width() + 2, Panel1->height() + 2);
}

void TForm1::aStronaGlownaExecute()
{
    showPage(tsStronaGlowna);
    PageControl1Change();
    QApplication::processEvents();
}

void TForm1::aOProgramieExecute()
{
    if (m_forms && m_forms->Form_OProgramie)
        m_forms->Form_OProgramie->exec();
}

void TForm1::aWydawcaExecute()
{
    if (m_forms && m_forms->Form_Wydawca)
        m_forms->Form_Wydawca->exec();
}

// Goes through closeEvent, so the question and the orderly shutdown apply here just as they do for
// the window's own close button.
void TForm1::aWyjscieExecute()
{
    close();
}

} // namespace kolva
