/*
 * Shows glossary entries as HTML pages in a window that stays on top and minimises itself soon
 * after losing activation. ShowEntry reads an entry by id, records it in m_history and brings the
 * window up; the back and forward commands move within m_history and reload through ShowCurrent.
 * Both routes call RenderEntry while sqlSlownik is open on the entry and close the query
 * afterwards. Activation changes drive two timers, one that minimises the window and one that
 * gives the keyboard to the page, and hiding or closing stops both.
 */
#include "Unit_slownik.h"

#include "appcontext.h"
#include "contentqueries.h"
#include "fbdatabase.h"
#include "pagebrowser.h"
#include "pagetemplates.h"
#include "shell.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace kolva {

namespace {

// Each glyph needs a second picture, "_off", for the disabled state; with it Qt does not grey the
// normal one itself.
QIcon glyph(const QString &name)
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/art/%1.png").arg(name), QSize(), QIcon::Normal);
    icon.addFile(QStringLiteral(":/art/%1_off.png").arg(name), QSize(), QIcon::Disabled);
    return icon;
}

// Falls back from the window's own screen to the primary one, and to a fixed size when there is no
// screen at all.
QRect workAreaOf(const QWidget *window)
{
    if (const QScreen *screen = window->screen())
        return screen->availableGeometry();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return QRect(0, 0, 1024, 768);
}

// An inner left edge at 104 and an outer one at 100 give a left margin of 4. QRect's right() and
// bottom() lie one pixel short of the true edge, but on both rectangles, so the differences are
// exact. A window without a frame gives null margins, which expectedFrameMargins tests for.
QMargins frameMarginsOf(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

// The frame the window manager gives a window is known only once it has framed it: before the first show the frame
// of another window of the program, shown in the normal state, stands in for it.
QMargins expectedFrameMargins(const QWidget *window)
{
    const QMargins own = frameMarginsOf(window);
    if (!own.isNull())
        return own;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *other : windows) {
        // Dialogs, tool windows and maximised windows are passed over, because their frames can
        // differ from that of a normal window.
        if (other == window || !other->isVisible() || other->windowState() != Qt::WindowNoState ||
            other->windowType() != Qt::Window)
            continue;
        const QMargins frame = frameMarginsOf(other);
        if (!frame.isNull())
            return frame;
    }
    return {};
}

} // namespace

// The result is the client area, so only the right and bottom margins are taken off. For a work
// area of 1920 by 1040 at the origin and margins of 4, the size is 600 by 400 and the place (1316,
// 636). At 1200 by 800 or less, half of each side is used.
QRect DefaultGlossaryGeometry(QRect workArea, QMargins frame)
{
    const int width = workArea.width() > 1200 ? 600 : workArea.width() / 2;
    const int height = workArea.height() > 800 ? 400 : workArea.height() / 2;
    return QRect(workArea.x() + workArea.width() - frame.right() - width,
                 workArea.y() + workArea.height() - frame.bottom() - height, width, height);
}

// Shrinks the window to the area's size at most and then pulls it in from the right and bottom
// edges. A 600 by 400 window at (1500, 700) in an area of 1920 by 1040 at the origin moves to
// (1320, 640).
QRect ClampIntoWorkArea(QRect window, QRect workArea)
{
    const int right = workArea.x() + workArea.width();
    const int bottom = workArea.y() + workArea.height();
    const int width = std::min(window.width(), workArea.width());
    const int height = std::min(window.height(), workArea.height());
    const int left = std::min(window.x(), right - width);
    const int top = std::min(window.y(), bottom - height);
    return QRect(left, top, width, height);
}

QStringList ComposeEntryPage(const QStringList &headerLines, const QStringList &footerLines, const QString &heading,
                             const QString &definition, const QString &picturesDir)
{
    QString body = JoinLines(SplitLines(definition));
    if (body.contains(QLatin1String("<img"))) {
        const QString source = QStringLiteral("<img src=\"");
        // Picture names in a definition are relative to picturesDir: "kot.png" becomes picturesDir
        // followed by "kot.png". Only this exact spelling is found, with src as the first
        // attribute after a single blank and in double quotes.
        body.replace(source, source + picturesDir);
    }
    return SplitLines(JoinLines(headerLines) + QStringLiteral("<h4> ") + heading + QStringLiteral(" </h4>\n<hr/>\n") +
                      body + JoinLines(footerLines));
}

// Gives a link back as the page wrote it: a relative "abc" on a page in folder /k/ arrives
// resolved as /k/abc and is cut to "abc" again. RemoveFilename keeps the folder's last slash, so
// none is left at the front. Addresses outside the folder come back whole.
QString LinkAddress(const QUrl &url, const QUrl &pageUrl)
{
    const QString address = url.toString();
    if (!pageUrl.isEmpty()) {
        const QString pageFolder =
            pageUrl.adjusted(QUrl::RemoveFilename | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
        if (!pageFolder.isEmpty() && address.startsWith(pageFolder))
            return address.mid(pageFolder.size());
    }
    return address;
}

TForm_Slownik::TForm_Slownik(AppContext &context, Shell *shell, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("TForm_Slownik"));
    setWindowTitle(tr("Słownik"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setMovable(false);
    aWstecz = new QAction(glyph(QStringLiteral("slownik_wstecz")), tr("Wstecz"), this);
    aWstecz->setObjectName(QStringLiteral("aWstecz"));
    aWstecz->setToolTip(tr("Przejdź do poprzedniej definicji"));
    aDalej = new QAction(glyph(QStringLiteral("slownik_dalej")), tr("Dalej"), this);
    aDalej->setObjectName(QStringLiteral("aDalej"));
    aDalej->setToolTip(tr("Przejdź do następnej definicji"));
    popmenuWstecz = new QMenu(this);
    popmenuWstecz->setObjectName(QStringLiteral("popmenuWstecz"));
    popmenuDalej = new QMenu(this);
    popmenuDalej->setObjectName(QStringLiteral("popmenuDalej"));
    ToolButton1 = new QToolButton(ToolBar1);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setDefaultAction(aWstecz);
    ToolButton1->setMenu(popmenuWstecz);
    ToolButton2 = new QToolButton(ToolBar1);
    ToolButton2->setObjectName(QStringLiteral("ToolButton2"));
    ToolButton2->setDefaultAction(aDalej);
    ToolButton2->setMenu(popmenuDalej);
    for (QToolButton *button : {ToolButton1, ToolButton2}) {
        // A click on the button runs its action, while the arrow beside it opens the history menu.
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
        // Keeps the keyboard with the page when a history button is clicked.
        button->setFocusPolicy(Qt::NoFocus);
        ToolBar1->addWidget(button);
    }
    layout->addWidget(ToolBar1);
    connect(aWstecz, &QAction::triggered, this, &TForm_Slownik::aWsteczExecute);
    connect(aDalej, &QAction::triggered, this, &TForm_Slownik::aDalejExecute);
    connect(popmenuWstecz, &QMenu::aboutToShow, this, &TForm_Slownik::popmenuWsteczPopup);
    connect(popmenuDalej, &QMenu::aboutToShow, this, &TForm_Slownik::popmenuDalejPopup);

    // The browser sits 2 px up and left of the panel's client area and is clipped by it.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setLineWidth(1);
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    m_client = new QWidget(Panel1);
    panelLayout->addWidget(m_client);
    m_client->installEventFilter(this);
    WB = new PageBrowser(m_client);
    WB->setObjectName(QStringLiteral("WB"));
    layout->addWidget(Panel1, 1);
    connect(WB, &PageBrowser::linkActivated, this, &TForm_Slownik::WBBeforeNavigate2);

    popmenuWebBrowser = new QMenu(this);
    popmenuWebBrowser->setObjectName(QStringLiteral("popmenuWebBrowser"));
    Kopiuj1 = popmenuWebBrowser->addAction(tr("Kopiuj"));
    Kopiuj1->setObjectName(QStringLiteral("Kopiuj1"));
    ZaznaczWszystko1 = popmenuWebBrowser->addAction(tr("Zaznacz wszystko"));
    ZaznaczWszystko1->setObjectName(QStringLiteral("ZaznaczWszystko1"));
    connect(popmenuWebBrowser, &QMenu::aboutToShow, this, &TForm_Slownik::popmenuWebBrowserPopup);
    connect(Kopiuj1, &QAction::triggered, WB, &PageBrowser::CopySelection);
    connect(ZaznaczWszystko1, &QAction::triggered, WB, &PageBrowser::SelectAllText);
    WB->setPopupMenu(popmenuWebBrowser);

    aMinimaluzuj = new QAction(this);
    aMinimaluzuj->setObjectName(QStringLiteral("aMinimaluzuj"));
    aMinimaluzuj->setShortcut(QKeySequence(Qt::Key_Escape));
    aMinimaluzuj->setShortcutContext(Qt::WindowShortcut);
    // The action is in no menu or toolbar, so its Escape shortcut works only because the window
    // itself holds it.
    addAction(aMinimaluzuj);
    connect(aMinimaluzuj, &QAction::triggered, this, &TForm_Slownik::aMinimaluzujExecute);

    timer_Minimalizuj = new QTimer(this);
    timer_Minimalizuj->setObjectName(QStringLiteral("timer_Minimalizuj"));
    timer_Minimalizuj->setInterval(200);
    connect(timer_Minimalizuj, &QTimer::timeout, this, &TForm_Slownik::timer_MinimalizujTimer);
    timer_FocusNaWB = new QTimer(this);
    timer_FocusNaWB->setObjectName(QStringLiteral("timer_FocusNaWB"));
    timer_FocusNaWB->setInterval(100);
    connect(timer_FocusNaWB, &QTimer::timeout, this, &TForm_Slownik::timer_FocusNaWBTimer);

    // One query object serves all entries; ShowEntry and ShowCurrent set its id parameter before
    // each opening.
    sqlSlownik = queries::sqlSlownik(shell->database(), this);
    headerLines = SplitLines(LoadTemplate(1001));
    footerLines = SplitLines(LoadTemplate(1002));
    // The closing slash is needed, because ComposeEntryPage puts this text directly before the
    // picture's file name.
    picturesDir = context.programFolder + QStringLiteral("dane/slownik/");

    // No frame is known yet, so it is left out here; keepDefaultPlaceInside corrects the place
    // before the first show.
    setGeometry(DefaultGlossaryGeometry(workAreaOf(this)));
    UpdateHistoryActions();
}

TForm_Slownik::~TForm_Slownik() = default;

void TForm_Slownik::ShowEntry(int id)
{
    // A pending minimise from an earlier loss of activation must not hit the window just as it is
    // brought up.
    timer_Minimalizuj->stop();
    if (!isVisible() && !m_shownOnce)
        keepDefaultPlaceInside();
    sqlSlownik->close();
    sqlSlownik->setParam(QStringLiteral("id"), id);
    sqlSlownik->open();
    // The requested id is entered first, then SetCurrent replaces it with the id and heading of
    // the row found, or with 0 and an empty heading when there is none.
    m_history.Open(id);
    if (sqlSlownik->isEmpty())
        m_history.SetCurrent(0, QString());
    else
        m_history.SetCurrent(sqlSlownik->asInteger(QStringLiteral("ID")),
                             sqlSlownik->asString(QStringLiteral("HASLO")));
    RenderEntry();
    sqlSlownik->close();
    showNormal();
    raise();
    activateWindow();
    UpdateHistoryActions();
}

// The default place is the work area's bottom right corner for the whole window, frame and title bar included; a
// place from the settings stays as it is.
void TForm_Slownik::keepDefaultPlaceInside()
{
    const QRect workArea = workAreaOf(this);
    // Equality with the frameless default shows that nobody has moved the window since the
    // constructor. Right and bottom margins of 4 then shift it 4 pixels left and up.
    if (geometry() == DefaultGlossaryGeometry(workArea))
        setGeometry(DefaultGlossaryGeometry(workArea, expectedFrameMargins(this)));
}

// Reloads the entry m_history now points to. It does not call Open, so going back and forth does
// not add entries.
void TForm_Slownik::ShowCurrent()
{
    sqlSlownik->close();
    sqlSlownik->setParam(QStringLiteral("id"), m_history.currentId());
    sqlSlownik->open();
    RenderEntry();
    sqlSlownik->close();
    UpdateHistoryActions();
}

void TForm_Slownik::RenderEntry()
{
    // Without a row the page is still built, with empty heading and text, so the previous entry
    // does not stay on display.
    const bool row = sqlSlownik->isOpen() && !sqlSlownik->isEmpty();
    const QString heading = row ? sqlSlownik->asString(QStringLiteral("HASLO")) : QString();
    const QString definition = row ? sqlSlownik->asString(QStringLiteral("TRESC")) : QString();
    // The folder goes into the page as a URL path, so that blanks or Polish letters in it cannot break an address.
    pageLines = ComposeEntryPage(headerLines, footerLines, heading, definition,
                                 QString::fromLatin1(QUrl::toPercentEncoding(picturesDir, "/")));
    WB->LoadPageIntoBrowser(pageLines);
}

void TForm_Slownik::UpdateHistoryActions()
{
    aWstecz->setEnabled(m_history.canGoBack());
    aDalej->setEnabled(m_history.canGoForward());
}

void TForm_Slownik::aWsteczExecute()
{
    if (m_history.Back())
        ShowCurrent();
}

void TForm_Slownik::aDalejExecute()
{
    if (m_history.Forward())
        ShowCurrent();
}

// Rebuilt each time a menu is about to open, so it matches the history at that moment. The
// position in headings is the index passed to click, so both must count in the same order.
void TForm_Slownik::FillHistoryMenu(QMenu *menu, const QStringList &headings, void (TForm_Slownik::*click)(int))
{
    menu->clear();
    for (int i = 0; i < headings.size(); ++i) {
        QString caption = headings.at(i);
        // A single "&" would be taken as a mnemonic mark: "A & B" has to be passed as "A && B" to
        // appear as written.
        QAction *item = menu->addAction(caption.replace(QLatin1Char('&'), QLatin1String("&&")));
        connect(item, &QAction::triggered, this, [this, click, i] { (this->*click)(i); });
    }
}

void TForm_Slownik::popmenuWsteczPopup()
{
    FillHistoryMenu(popmenuWstecz, m_history.BackHeadings(), &TForm_Slownik::pmWsteczClick);
}

void TForm_Slownik::popmenuDalejPopup()
{
    FillHistoryMenu(popmenuDalej, m_history.ForwardHeadings(), &TForm_Slownik::pmDalejClick);
}

void TForm_Slownik::pmWsteczClick(int index)
{
    if (m_history.BackTo(index))
        ShowCurrent();
}

void TForm_Slownik::pmDalejClick(int index)
{
    if (m_history.ForwardTo(index))
        ShowCurrent();
}

// A clicked link becomes a command for the shell, which gets the address in the page's own form.
void TForm_Slownik::WBBeforeNavigate2(const QUrl &url)
{
    m_shell->RunLinkCommand(LinkAddress(url, WB->url()));
}

void TForm_Slownik::popmenuWebBrowserPopup()
{
    Kopiuj1->setEnabled(WB->HasSelection());
}

void TForm_Slownik::aMinimaluzujExecute()
{
    showMinimized();
}

void TForm_Slownik::timer_MinimalizujTimer()
{
    timer_Minimalizuj->stop();
    // Minimising shows a window: one closed meanwhile stays hidden.
    if (isVisible())
        showMinimized();
}

void TForm_Slownik::timer_FocusNaWBTimer()
{
    FocusClick();
}

// The page takes the keyboard once the window is active, but not in the middle of a drag with the left button.
void TForm_Slownik::FocusClick()
{
    // Returning with the timer still running makes it try again 100 ms later, until the button is
    // released.
    if (QGuiApplication::mouseButtons() & Qt::LeftButton)
        return;
    timer_FocusNaWB->stop();
    if (!isActiveWindow())
        return;
    WB->setFocus(Qt::OtherFocusReason);
}

void TForm_Slownik::FormActivate()
{
    timer_Minimalizuj->stop();
    const QRect frame = frameGeometry();
    const QRect clamped = ClampIntoWorkArea(frame, workAreaOf(this));
    if (clamped != frame) {
        // move() places the frame but resize() takes the client size, so the frame's share is
        // subtracted.
        const QSize decoration = frame.size() - size();
        move(clamped.topLeft());
        resize(clamped.size() - decoration);
    }
    // Clears just these two bits and leaves the other state flags as they are.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    timer_FocusNaWB->start();
}

void TForm_Slownik::FormDeactivate()
{
    // The minimising waits 200 ms, so a window that is activated again within that time stays up:
    // FormActivate stops the timer.
    if (isVisible())
        timer_Minimalizuj->start();
    timer_FocusNaWB->stop();
}

void TForm_Slownik::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // From now on ShowEntry leaves the window's place alone, so one chosen by the user is kept.
    m_shownOnce = true;
    timer_Minimalizuj->stop();
}

void TForm_Slownik::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // isActiveWindow() tells which way the activation went, since one event type reports both.
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow())
        FormActivate();
    else
        FormDeactivate();
}

// Closing only hides the window; the entry and the history stay.
void TForm_Slownik::closeEvent(QCloseEvent *event)
{
    timer_Minimalizuj->stop();
    timer_FocusNaWB->stop();
    sqlSlownik->close();
    QWidget::closeEvent(event);
}

// Hiding takes the focus away too, which must not start the minimising.
void TForm_Slownik::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    timer_Minimalizuj->stop();
    timer_FocusNaWB->stop();
}

// A client area of 400 by 300 gives a browser of 402 by 302 at (-2, -2): the right and bottom
// edges meet the panel's, and the first two pixels on the other sides are cut off.
bool TForm_Slownik::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        WB->setGeometry(-2, -2, m_client->width() + 2, m_client->height() + 2);
    return QWidget::eventFilter(watched, event);
}

} // namespace kolva
