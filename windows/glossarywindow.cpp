/*
 * Shows glossary entries read from the database as composed HTML pages, and keeps the window out
 * of the way while another one is active. A new entry comes in through showEntry(), which queries
 * it, records it in the history, renders it and brings the window up; history moves go through
 * showCurrent(), which only queries and renders. Both share one query, which has to stay open
 * while renderEntry() reads it. Links clicked in the page are shortened to commands and handed to
 * the shell. Activation changes drive two repeating timers, one minimising the window, the other
 * giving the page the keyboard.
 */
#include "glossarywindow.h"

#include "appcontext.h"
#include "contentqueries.h"
#include "fbdatabase.h"
#include "linkcommands.h"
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

// The same name gives both states: "slownik_dalej" takes slownik_dalej.png when enabled and
// slownik_dalej_off.png when disabled.
QIcon glyph(const QString &name)
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/art/%1.png").arg(name), QSize(), QIcon::Normal);
    icon.addFile(QStringLiteral(":/art/%1_off.png").arg(name), QSize(), QIcon::Disabled);
    return icon;
}

// The window's own screen comes first, then the primary one; the fixed rectangle keeps the placing
// sums usable when there is no screen at all.
QRect workAreaOf(const QWidget *window)
{
    if (const QScreen *screen = window->screen())
        return screen->availableGeometry();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return QRect(0, 0, 1024, 768);
}

// Until the window is framed both rectangles are the same and the margins come out null, which
// expectedFrameMargins() takes as "not known yet".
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
        // Only a plain visible window in the normal state will do: a maximised or minimised one,
        // or a dialog, may carry a different frame.
        if (other == window || !other->isVisible() || other->windowState() != Qt::WindowNoState ||
            other->windowType() != Qt::Window)
            continue;
        const QMargins frame = frameMarginsOf(other);
        if (!frame.isNull())
            return frame;
    }
    // With nothing to measure the margins are zero, and the default place stays where the
    // constructor put it.
    return {};
}

} // namespace

// The result is the client area, so only the right and bottom margins shift it. In a work area of
// 1920 x 1040 at 0,0 with margins of 8 it is 600 x 400 at 1312,632; in 1024 x 768 without a frame
// it is 512 x 384 at 512,384.
QRect defaultGlossaryGeometry(QRect workArea, QMargins frame)
{
    const int width = workArea.width() > 1200 ? 600 : workArea.width() / 2;
    const int height = workArea.height() > 800 ? 400 : workArea.height() / 2;
    return QRect(workArea.x() + workArea.width() - frame.right() - width,
                 workArea.y() + workArea.height() - frame.bottom() - height, width, height);
}

QRect clampIntoWorkArea(QRect window, QRect workArea)
{
    // Summed from x and width because QRect::right() is one pixel less than the true edge.
    const int right = workArea.x() + workArea.width();
    const int bottom = workArea.y() + workArea.height();
    const int width = std::min(window.width(), workArea.width());
    const int height = std::min(window.height(), workArea.height());
    // The size is cut first, since the position depends on it. A 600 x 400 window at 1500,800 in a
    // 1920 x 1040 area moves to 1320,640; one at -50 keeps its -50.
    const int left = std::min(window.x(), right - width);
    const int top = std::min(window.y(), bottom - height);
    return QRect(left, top, width, height);
}

QStringList composeEntryPage(const QStringList &headerLines, const QStringList &footerLines, const QString &heading,
                             const QString &definition, const QString &picturesFolder)
{
    // The definition's lines are brought to one form by splitting and joining before the page is
    // put together.
    QString body = joinLines(splitLines(definition));
    if (body.contains(QLatin1String("<img"))) {
        const QString source = QStringLiteral("<img src=\"");
        // Puts the folder right after the opening quote, so a picture given as "a.png" is looked
        // up in the glossary's picture folder.
        body.replace(source, source + picturesFolder);
    }
    return splitLines(joinLines(headerLines) + QStringLiteral("<h4> ") + heading + QStringLiteral(" </h4>\n<hr/>\n") +
                      body + joinLines(footerLines));
}

// Both addresses are turned to text in the same way, so a prefix comparison is enough. The folder
// keeps its closing slash: for a page in /dane/, a link to /dane/x/5 comes back as "x/5", with no
// slash in front.
QString linkAddress(const QUrl &url, const QUrl &pageUrl)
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

GlossaryWindow::GlossaryWindow(AppContext &context, Shell *shell, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
    , m_context(context)
    , m_shell(shell)
    , m_linkThrottle(*context.seams.clock)
{
    setObjectName(QStringLiteral("GlossaryWindow"));
    setWindowTitle(tr("Słownik"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setIconSize(QSize(16, 16));
    toolBar->setMovable(false);
    backAction = new QAction(glyph(QStringLiteral("slownik_wstecz")), tr("Wstecz"), this);
    backAction->setObjectName(QStringLiteral("backAction"));
    backAction->setToolTip(tr("Przejdź do poprzedniej definicji"));
    forwardAction = new QAction(glyph(QStringLiteral("slownik_dalej")), tr("Dalej"), this);
    forwardAction->setObjectName(QStringLiteral("forwardAction"));
    forwardAction->setToolTip(tr("Przejdź do następnej definicji"));
    backMenu = new QMenu(this);
    backMenu->setObjectName(QStringLiteral("backMenu"));
    forwardMenu = new QMenu(this);
    forwardMenu->setObjectName(QStringLiteral("forwardMenu"));
    backButton = new QToolButton(toolBar);
    backButton->setObjectName(QStringLiteral("backButton"));
    backButton->setDefaultAction(backAction);
    backButton->setMenu(backMenu);
    forwardButton = new QToolButton(toolBar);
    forwardButton->setObjectName(QStringLiteral("forwardButton"));
    forwardButton->setDefaultAction(forwardAction);
    forwardButton->setMenu(forwardMenu);
    // The button itself takes one step and its arrow opens the list. Without a focus policy a
    // click on it leaves the keyboard with the page.
    for (QToolButton *button : {backButton, forwardButton}) {
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        toolBar->addWidget(button);
    }
    layout->addWidget(toolBar);
    // As in a web browser, and from anywhere in the window: the page keeps every key it is given.
    backAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    forwardAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    // A shortcut works only for an action added to a widget of the window; the buttons' default
    // action alone is not relied on here.
    for (QAction *action : {backAction, forwardAction}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(backAction, &QAction::triggered, this, &GlossaryWindow::goBack);
    connect(forwardAction, &QAction::triggered, this, &GlossaryWindow::goForward);
    // The lists are built only when a menu is about to open, so history changes need not touch the
    // menus.
    connect(backMenu, &QMenu::aboutToShow, this, &GlossaryWindow::fillBackMenu);
    connect(forwardMenu, &QMenu::aboutToShow, this, &GlossaryWindow::fillForwardMenu);

    // The browser sits 2 px up and left of the panel's client area and is clipped by it.
    pagePanel = new QFrame(this);
    pagePanel->setObjectName(QStringLiteral("pagePanel"));
    pagePanel->setFrameStyle(QFrame::Box | QFrame::Plain);
    pagePanel->setLineWidth(1);
    auto *panelLayout = new QVBoxLayout(pagePanel);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    m_client = new QWidget(pagePanel);
    panelLayout->addWidget(m_client);
    // The browser is in no layout; the filter sizes it whenever this widget is resized.
    m_client->installEventFilter(this);
    browser = new PageBrowser(m_client);
    browser->setObjectName(QStringLiteral("browser"));
    layout->addWidget(pagePanel, 1);
    connect(browser, &PageBrowser::linkActivated, this, &GlossaryWindow::followLink);
    connect(browser, &PageBrowser::unresponsivePageStopped, this,
            [this] { m_context.seams.messages->showMessage(unresponsivePageMessage()); });

    pageMenu = new QMenu(this);
    pageMenu->setObjectName(QStringLiteral("pageMenu"));
    copyAction = pageMenu->addAction(tr("Kopiuj"));
    copyAction->setObjectName(QStringLiteral("copyAction"));
    selectAllAction = pageMenu->addAction(tr("Zaznacz wszystko"));
    selectAllAction->setObjectName(QStringLiteral("selectAllAction"));
    bookmarkAction = new QAction(tr("Dodaj zakładkę"), this);
    bookmarkAction->setObjectName(QStringLiteral("bookmarkAction"));
    bookmarkAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    bookmarkAction->setShortcutContext(Qt::WindowShortcut);
    addAction(bookmarkAction);
    pageMenu->addSeparator();
    pageMenu->addAction(bookmarkAction);
    connect(pageMenu, &QMenu::aboutToShow, this, &GlossaryWindow::updatePageMenu);
    connect(copyAction, &QAction::triggered, browser, &PageBrowser::copySelection);
    connect(selectAllAction, &QAction::triggered, browser, &PageBrowser::selectAllText);
    browser->setPopupMenu(pageMenu);

    minimizeAction = new QAction(this);
    minimizeAction->setObjectName(QStringLiteral("minimizeAction"));
    minimizeAction->setShortcut(QKeySequence(Qt::Key_Escape));
    minimizeAction->setShortcutContext(Qt::WindowShortcut);
    addAction(minimizeAction);
    connect(minimizeAction, &QAction::triggered, this, &GlossaryWindow::minimizeWindow);

    // Neither timer is single-shot: each ticks until its handler or an event stops it. The 200 ms
    // give the focus time to come back before the window is minimised.
    minimizeTimer = new QTimer(this);
    minimizeTimer->setObjectName(QStringLiteral("minimizeTimer"));
    minimizeTimer->setInterval(200);
    connect(minimizeTimer, &QTimer::timeout, this, &GlossaryWindow::minimizeNow);
    focusTimer = new QTimer(this);
    focusTimer->setObjectName(QStringLiteral("focusTimer"));
    focusTimer->setInterval(100);
    connect(focusTimer, &QTimer::timeout, this, &GlossaryWindow::focusPage);

    entryQuery = queries::glossaryEntry(shell->database(), this);
    headerLines = splitLines(loadTemplate(1001));
    footerLines = splitLines(loadTemplate(1002));
    picturesFolder = context.programFolder + QStringLiteral("dane/slownik/");

    // No frame is known yet, so this place is computed without one. keepDefaultPlaceInside() later
    // recognises the untouched default by comparing with exactly this result.
    setGeometry(defaultGlossaryGeometry(workAreaOf(this)));
    updateHistoryActions();
}

GlossaryWindow::~GlossaryWindow() = default;

void GlossaryWindow::showEntry(int id)
{
    // A minimising still pending from an earlier loss of focus would otherwise take the entry away
    // again.
    minimizeTimer->stop();
    // Only before the first show: afterwards the place may be the user's own choice.
    if (!isVisible() && !m_shownOnce)
        keepDefaultPlaceInside();
    entryQuery->close();
    entryQuery->setParam(QStringLiteral("id"), id);
    entryQuery->open();
    // Must come before setCurrent(), because it files the entry shown so far. Going from 5 to 9
    // puts "5=heading" behind, and only then does 9 become current.
    m_history.open(id);
    if (entryQuery->isEmpty())
        m_history.setCurrent(0, QString());
    else
        m_history.setCurrent(entryQuery->asInteger(QStringLiteral("ID")),
                             entryQuery->asString(QStringLiteral("HASLO")));
    // Reads the heading and definition from the open query, so it has to run before the close
    // below.
    renderEntry();
    entryQuery->close();
    // Also brings the window back from the minimised state.
    showNormal();
    raise();
    activateWindow();
    updateHistoryActions();
}

// The default place is the work area's bottom right corner for the whole window, frame and title bar included; a
// place from the settings stays as it is.
void GlossaryWindow::keepDefaultPlaceInside()
{
    const QRect workArea = workAreaOf(this);
    // Any other geometry came from elsewhere and is left alone.
    if (geometry() == defaultGlossaryGeometry(workArea))
        setGeometry(defaultGlossaryGeometry(workArea, expectedFrameMargins(this)));
}

// The history has already moved, so this neither records anything nor shows or raises the window.
// The row is read again by id, and the page is built from the database and not from the heading
// kept in the history.
void GlossaryWindow::showCurrent()
{
    entryQuery->close();
    entryQuery->setParam(QStringLiteral("id"), m_history.currentId());
    entryQuery->open();
    renderEntry();
    entryQuery->close();
    updateHistoryActions();
}

// Without a row the page still has its header, an empty heading and the footer, so the previous
// entry does not stay on screen. The encoded folder is plain ASCII, which makes fromLatin1()
// sufficient, and its slashes are left as they are.
void GlossaryWindow::renderEntry()
{
    const bool row = entryQuery->isOpen() && !entryQuery->isEmpty();
    const QString heading = row ? entryQuery->asString(QStringLiteral("HASLO")) : QString();
    const QString definition = row ? entryQuery->asString(QStringLiteral("TRESC")) : QString();
    // The folder goes into the page as a URL path, so that blanks or Polish letters in it cannot break an address.
    pageLines = composeEntryPage(headerLines, footerLines, heading, definition,
                                 QString::fromLatin1(QUrl::toPercentEncoding(picturesFolder, "/")));
    browser->loadPage(pageLines);
}

void GlossaryWindow::updateHistoryActions()
{
    backAction->setEnabled(m_history.canGoBack());
    forwardAction->setEnabled(m_history.canGoForward());
    // Id 0 means no entry was found, so there is nothing to bookmark.
    bookmarkAction->setEnabled(m_history.currentId() != 0);
}

void GlossaryWindow::goBack()
{
    if (m_history.back())
        showCurrent();
}

void GlossaryWindow::goForward()
{
    if (m_history.forward())
        showCurrent();
}

void GlossaryWindow::fillHistoryMenu(QMenu *menu, const QStringList &headings, void (GlossaryWindow::*click)(int))
{
    // Removes the items of the previous opening, whose indexes may no longer fit the history.
    menu->clear();
    for (int i = 0; i < headings.size(); ++i) {
        QString caption = headings.at(i);
        // A single ampersand would be taken as a mnemonic mark and vanish: "A&B" is passed as
        // "A&&B" and shown as "A&B".
        QAction *item = menu->addAction(caption.replace(QLatin1Char('&'), QLatin1String("&&")));
        // The index is captured by value and is the same k that backTo() and forwardTo() count, 0
        // being the nearest entry.
        connect(item, &QAction::triggered, this, [this, click, i] { (this->*click)(i); });
    }
}

void GlossaryWindow::fillBackMenu()
{
    fillHistoryMenu(backMenu, m_history.backHeadings(), &GlossaryWindow::goBackTo);
}

void GlossaryWindow::fillForwardMenu()
{
    fillHistoryMenu(forwardMenu, m_history.forwardHeadings(), &GlossaryWindow::goForwardTo);
}

void GlossaryWindow::goBackTo(int index)
{
    if (m_history.backTo(index))
        showCurrent();
}

void GlossaryWindow::goForwardTo(int index)
{
    if (m_history.forwardTo(index))
        showCurrent();
}

void GlossaryWindow::followLink(const QUrl &url)
{
    // Nobody clicks in a page that is not on screen: only a script would, and it would bring the window back.
    if (!isVisible() || isMinimized())
        return;
    const QString command = linkAddress(url, browser->url());
    // The entry on screen is there already; a script that keeps asking for it would reload it for ever.
    const int entry = glossaryEntryOf(command);
    // The test for 0 matters when no entry was found: the current id is then 0 too, and a command
    // yielding 0 would be dropped as a repeat.
    if (entry != 0 && entry == m_history.currentId())
        return;
    // Asked last, so links turned away above do not reach the throttle.
    if (m_linkThrottle.allow())
        m_shell->runLinkCommand(command);
}

void GlossaryWindow::updatePageMenu()
{
    copyAction->setEnabled(browser->hasSelection());
}

void GlossaryWindow::minimizeWindow()
{
    showMinimized();
}

void GlossaryWindow::minimizeNow()
{
    // The timer repeats, so it is stopped here to minimise once per loss of focus.
    minimizeTimer->stop();
    // Minimising shows a window: one closed meanwhile stays hidden.
    if (isVisible())
        showMinimized();
}

void GlossaryWindow::focusPage()
{
    clickIntoPage();
}

// The page takes the keyboard once the window is active, but not in the middle of a drag with the left button.
void GlossaryWindow::clickIntoPage()
{
    // Returns with the timer still running, so the next tick tries again 100 ms later until the
    // button is up.
    if (QGuiApplication::mouseButtons() & Qt::LeftButton)
        return;
    focusTimer->stop();
    // Gives up for now; activated() starts the timer again.
    if (!isActiveWindow())
        return;
    browser->setFocus(Qt::OtherFocusReason);
}

void GlossaryWindow::activated()
{
    minimizeTimer->stop();
    const QRect frame = frameGeometry();
    const QRect clamped = clampIntoWorkArea(frame, workAreaOf(this));
    if (clamped != frame) {
        // The clamped rectangle includes the frame, and so does move(), but resize() takes the
        // client size. With a frame of 616 x 439 around 600 x 400 the decoration is 16 x 39, and a
        // frame cut to 500 wide leaves a client 484 wide.
        const QSize decoration = frame.size() - size();
        move(clamped.topLeft());
        resize(clamped.size() - decoration);
    }
    // An active window is always brought to its normal size; only these two state bits are
    // cleared.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    focusTimer->start();
}

void GlossaryWindow::deactivated()
{
    // Starts the delay only; activated() cancels it if the focus returns in time.
    if (isVisible())
        minimizeTimer->start();
    focusTimer->stop();
}

void GlossaryWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // From now on showEntry() leaves the window's place alone.
    m_shownOnce = true;
    minimizeTimer->stop();
}

void GlossaryWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // The event does not say which way the activation went, so the present state is asked.
    if (isActiveWindow())
        activated();
    else
        deactivated();
}

// Closing only hides the window; the entry and the history stay.
void GlossaryWindow::closeEvent(QCloseEvent *event)
{
    minimizeTimer->stop();
    focusTimer->stop();
    entryQuery->close();
    QWidget::closeEvent(event);
}

// Hiding takes the focus away too, which must not start the minimising.
void GlossaryWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    minimizeTimer->stop();
    focusTimer->stop();
}

bool GlossaryWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        browser->setGeometry(-2, -2, m_client->width() + 2, m_client->height() + 2);
    // The resize itself is passed on, so the client widget still handles it.
    return QWidget::eventFilter(watched, event);
}

} // namespace kolva
