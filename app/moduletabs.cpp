/*
 * Draws a row of tabs as raised buttons and switches a stack of pages with them. The bar leads:
 * its currentChanged first updates what screen readers are told, then moves the stack, and the
 * stack's own currentChanged is what ModuleTabs passes on. Page and tab share one index, so both
 * have to be added together through ModuleTabs::addTab. Sizing and painting work from the same
 * constants and the same bold font and must change together. Keyboard, focus frame and
 * accessibility ask focusTab() which tab is meant; it differs from currentIndex() while the
 * current tab is hidden.
 */
#include "moduletabs.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace kolva {

namespace {

constexpr int kButtonWidth = 190; // at the usual font size; wider when a word of the caption needs it
constexpr int kButtonHeight = 54;
constexpr int kIconSize = 48;
constexpr int kPadding = 6;  // inside a button, around the picture and the caption
// The size hint adds kGap once and painting takes kGap / 2 off each side, so it has to stay even:
// with 5, painting would take off 2 + 2 and draw the button a pixel wider than it was measured.
constexpr int kGap = 4;      // between two buttons
constexpr int kTopMargin = 2;

const QColor kBorder(0x9a, 0xa9, 0xb1);
const QColor kCaption(0x12, 0x34, 0x4a);
const QColor kSelectedTop(0x1f, 0x6f, 0x78);
const QColor kSelectedBottom(0x12, 0x34, 0x4a);
const QColor kPlainBottom(0xe3, 0xec, 0xee);
const QColor kHoverBottom(0xcf, 0xe8, 0xe6);
const QColor kFocusOnSelected(0xff, 0xd5, 0x4a);

// Measuring and painting both go through here; a caption measured in the plain weight could come
// out too wide for its button once drawn bold.
QFont captionFont(const QFont &font)
{
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

// Qt's own tab bar tells screen readers neither which tab is selected nor which tabs are hidden; these interfaces do.
class ModuleTabAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    ModuleTabAccessible(ModuleTabBar *bar, int index)
        : m_bar(bar)
        , m_index(index)
    {
    }

    bool isValid() const override { return m_bar && m_index < m_bar->count(); }
    // A tab is no QObject of its own, so there is none to return, and window() has to find the
    // window through the bar.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_bar ? m_bar->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_bar.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override {}
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return QString();
        switch (kind) {
        case QAccessible::Name:
            return m_bar->tabText(m_index);
        case QAccessible::Accelerator:
            return keyBinding();
        default:
            return QString();
        }
    }

    // tabRect is in the bar's coordinates while accessibility clients expect screen coordinates,
    // so the corner is mapped and the size kept.
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect local = m_bar->tabRect(m_index);
        return QRect(m_bar->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        state.selectable = true;
        state.invisible = !m_bar->isTabVisible(m_index) || !m_bar->isVisible();
        // A current tab that is hidden does not count as selected. Focus goes by focusTab(), so in
        // that case the focused tab is another one than the current.
        state.selected = m_bar->currentIndex() == m_index && m_bar->isTabVisible(m_index);
        state.focused = m_bar->hasFocus() && m_bar->focusTab() == m_index;
        state.hotTracked = m_bar->hoveredTab() == m_index;
        state.disabled = !m_bar->isTabEnabled(m_index);
        state.offscreen = state.invisible;
        return state;
    }

    // Qt asks for the action interface by type and gets an untyped pointer back, so the cast must
    // pick the action base before the conversion to void; without this override the press action
    // would not be found.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString &action) const override
    {
        // A tab without data gives an empty string; the action then reports no binding instead of
        // a blank one.
        const QString key = keyBinding();
        return action == pressAction() && !key.isEmpty() ? QStringList{key} : QStringList();
    }
    void doAction(const QString &action) override
    {
        // setCurrentIndex also accepts a hidden tab, which ModuleTabs::setTabVisible relies on, so
        // a press on a hidden or disabled tab has to be turned away here.
        if (action == pressAction() && isValid() && m_bar->isTabVisible(m_index) && m_bar->isTabEnabled(m_index))
            m_bar->setCurrentIndex(m_index);
    }

private:
    // The main window gives the first tabs Ctrl+1, Ctrl+2, …; the tab keeps it as its data.
    QString keyBinding() const { return m_bar->tabData(m_index).toString(); }

    // A client can hold this interface longer than the bar lives; the pointer is null then and
    // isValid() answers false.
    QPointer<ModuleTabBar> m_bar;
    // A position, not one particular tab: the interface describes whatever tab sits there now, and
    // turns invalid when the bar has fewer tabs.
    int m_index;
};

class ModuleTabBarAccessible : public QAccessibleWidget
{
public:
    explicit ModuleTabBarAccessible(ModuleTabBar *bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList)
    {
    }

    // The tab interfaces have no QObject whose end could release them, so the registered ones are
    // deleted here by their ids.
    ~ModuleTabBarAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_tabs))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return bar()->count(); }

    // Makes a tab's interface at the first request and registers it, so later requests return the
    // same object. An id of 0, which value() gives for a missing key, means none has been made
    // yet.
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= bar()->count())
            return nullptr;
        if (const QAccessible::Id id = m_tabs.value(index))
            return QAccessible::accessibleInterface(id);
        auto *tab = new ModuleTabAccessible(bar(), index);
        m_tabs.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }

    // Searches just the interfaces already made; one that child() never handed out cannot be asked
    // about, so none is created here.
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < bar()->count(); ++i) {
            if (m_tabs.value(i) && QAccessible::accessibleInterface(m_tabs.value(i)) == child)
                return i;
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        const int index = bar()->tabAt(bar()->mapFromGlobal(QPoint(x, y)));
        return index >= 0 && bar()->isTabVisible(index) ? child(index) : nullptr;
    }

    // Uses the same focusTab() as the painted frame, so a screen reader speaks the tab that is
    // framed on screen.
    QAccessibleInterface *focusChild() const override
    {
        return bar()->hasFocus() && bar()->focusTab() >= 0 ? child(bar()->focusTab()) : nullptr;
    }

private:
    ModuleTabBar *bar() const { return static_cast<ModuleTabBar *>(widget()); }

    mutable QHash<int, QAccessible::Id> m_tabs;
};

QAccessibleInterface *accessibleModuleTabBar(const QString &className, QObject *object)
{
    // Qt offers the factory the object's class name and then those of its base classes. Matching
    // our own name, namespace included, takes the bar before Qt's QTabBar interface is tried, and
    // it is also what justifies the cast below.
    if (className == QLatin1String(ModuleTabBar::staticMetaObject.className()) && object && object->isWidgetType())
        return new ModuleTabBarAccessible(static_cast<ModuleTabBar *>(object));
    return nullptr;
}

} // namespace

ModuleTabBar::ModuleTabBar(QWidget *parent)
    : QTabBar(parent)
{
    // The factory is global to the program, so the static makes the first bar install it and later
    // bars skip that.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&accessibleModuleTabBar);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
    setDrawBase(false);
    // Tabs keep the width from tabSizeHint instead of being stretched over the bar.
    setExpanding(false);
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    setIconSize(QSize(kIconSize, kIconSize));
    // Focus comes with the Tab key and not with a click, so a mouse user does not get the dashed
    // frame.
    setFocusPolicy(Qt::TabFocus);
    // Without tracking, moves arrive just while a button is held, and the hover colour would not
    // follow the pointer.
    setMouseTracking(true);
    // Connected before ModuleTabs connects the stack. Slots run in the order of connection, so the
    // announcement goes out before the page changes.
    connect(this, &QTabBar::currentChanged, this, &ModuleTabBar::announceSelection);
}

// Gives -1 when the current tab is hidden and no other tab is both shown and enabled. A current
// tab that is shown is returned even if it is disabled.
int ModuleTabBar::focusTab() const
{
    if (isTabVisible(currentIndex()))
        return currentIndex();
    return shownTab(0, 1);
}

// Walks from a tab, itself included, in steps of 1 or -1 to the first that is shown and enabled. A
// start outside the bar, such as -1 or count(), gives -1, so callers can pass a neighbour's index
// unchecked.
int ModuleTabBar::shownTab(int from, int step) const
{
    for (int i = from; i >= 0 && i < count(); i += step) {
        if (isTabVisible(i) && isTabEnabled(i))
            return i;
    }
    return -1;
}

QSize ModuleTabBar::tabSizeHint(int index) const
{
    // The caption wraps at its spaces; the button grows with the font so that no word and no line is cut.
    const QFontMetrics metrics(captionFont(font()));
    // The caption gets what is left beside the picture and three paddings (left, between, right):
    // 190 - 48 - 18 = 124. A word 140 wide raises that to 142, and the button becomes 48 + 18 +
    // 142 = 208.
    int captionWidth = kButtonWidth - kIconSize - 3 * kPadding;
    const QStringList words = tabText(index).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words)
        captionWidth = std::max(captionWidth, metrics.horizontalAdvance(word) + 2);
    // The height of 1000 is just room to wrap in; the returned rectangle tells how tall the
    // wrapped caption really is.
    const QRect caption =
        metrics.boundingRect(QRect(0, 0, captionWidth, 1000), Qt::AlignCenter | Qt::TextWordWrap, tabText(index));
    const int width = kIconSize + 3 * kPadding + captionWidth;
    const int height = std::max({kButtonHeight, caption.height() + 2 * kPadding, kIconSize + 6});
    // The tab is larger than the button drawn in it: at the usual size 194 by 56 for a button of
    // 190 by 54.
    return QSize(width + kGap, height + kTopMargin);
}

void ModuleTabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(captionFont(font()));
    // The value -1 matches no tab, so without focus no frame is drawn.
    const int keyboardTab = hasFocus() ? focusTab() : -1;
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i))
            continue;
        const bool selected = i == currentIndex();
        // Undoes what the size hint added, then moves the edges by half a pixel so that the
        // one-pixel pen lies on whole pixels and stays sharp under antialiasing. A tab 194 wide at
        // x = 0 gives a button from 2 to 192, outlined from 2.5 to 191.5.
        const QRectF button = QRectF(tabRect(i).adjusted(kGap / 2, kTopMargin, -kGap / 2, 0)).adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient fill(button.topLeft(), button.bottomLeft());
        fill.setColorAt(0, selected ? kSelectedTop : QColor(Qt::white));
        fill.setColorAt(1, selected ? kSelectedBottom : i == m_hovered ? kHoverBottom : kPlainBottom);
        painter.setPen(QPen(selected ? kSelectedBottom : kBorder, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(button, 4, 4);

        const QRect inner = button.toAlignedRect().adjusted(kPadding, 0, -kPadding, 0);
        // The + 1 makes up for center() rounding down. With inner from y = 2 to 55 the centre is
        // 28 and the picture starts at 5, which leaves 3 pixels above and 3 below.
        const QRect picture(inner.left(), inner.center().y() - kIconSize / 2 + 1, kIconSize, kIconSize);
        tabIcon(i).paint(&painter, picture);
        // The same split as in tabSizeHint: 190 less two paddings is 178, less picture and padding
        // is 124. A narrower rectangle here would wrap the text differently from what was
        // measured.
        const QRect caption = inner.adjusted(kIconSize + kPadding, 0, 0, 0);
        painter.setPen(selected ? QColor(Qt::white) : kCaption);
        painter.drawText(caption, Qt::AlignCenter | Qt::TextWordWrap, tabText(i));

        if (i == keyboardTab) {
            // The keyboard's place: a frame that shows on the light and on the dark button alike.
            painter.setPen(QPen(selected ? kFocusOnSelected : kSelectedTop, 2, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(button.adjusted(3, 3, -3, -3), 3, 3);
        }
    }
}

bool ModuleTabBar::event(QEvent *event)
{
    // The focused tabs keep their own keys from the program's shortcuts (Space minimises the presentation windows).
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        static const int ownKeys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down, Qt::Key_Home,
                                      Qt::Key_End,  Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space};
        // Arrows and Enter on the number pad carry KeypadModifier, so that one is disregarded.
        // With any other modifier the key stays free for shortcuts. Accepting the override makes
        // Qt deliver an ordinary key press, which keyPressEvent then handles.
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            std::find(std::begin(ownKeys), std::end(ownKeys), key->key()) != std::end(ownKeys)) {
            event->accept();
            return true;
        }
    }
    return QTabBar::event(event);
}

void ModuleTabBar::keyPressEvent(QKeyEvent *event)
{
    // Left/Right (and Up/Down) select the neighbouring shown tab, Home/End the first/last; while the current tab is
    // hidden Enter or Space selects the framed one.
    const int from = focusTab();
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        // Starting one past the current tab leaves it out of the search. There is no wrapping: on
        // the first tab this asks for index -1, gets -1 back and nothing moves.
        target = shownTab(from - 1, -1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        target = shownTab(from + 1, 1);
        break;
    case Qt::Key_Home:
        target = shownTab(0, 1);
        break;
    case Qt::Key_End:
        target = shownTab(count() - 1, -1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        target = from;
        break;
    default:
        QTabBar::keyPressEvent(event);
        return;
    }
    if (target >= 0) {
        // The flag holds just during the call, so slots that run directly on currentChanged can
        // read it through turningByKeyboard(); a queued slot would find it false again.
        m_turningByKeyboard = true;
        setCurrentIndex(target);
        m_turningByKeyboard = false;
    }
    event->accept();
}

void ModuleTabBar::wheelEvent(QWheelEvent *event)
{
    // The wheel does not turn the tabs: it goes on to the window (Ctrl+wheel zooms a document's preview).
    event->ignore();
}

void ModuleTabBar::mouseMoveEvent(QMouseEvent *event)
{
    // Off the tabs this is -1. Repainting happens when the tab under the pointer changes, not at
    // each move.
    const int hovered = tabAt(event->position().toPoint());
    if (hovered != m_hovered) {
        m_hovered = hovered;
        update();
    }
    QTabBar::mouseMoveEvent(event);
}

void ModuleTabBar::leaveEvent(QEvent *event)
{
    // Without this the last tab would keep its hover colour, and its hotTracked state, after the
    // pointer has left.
    m_hovered = -1;
    update();
    QTabBar::leaveEvent(event);
}

void ModuleTabBar::announceSelection(int index)
{
    // Qt's bar reports the selection event; the tabs' own state changes follow here.
    QAccessible::State selected;
    selected.selected = true;
    // Two tabs change: the one selected before, remembered in m_selected, and the new one. The
    // event says that the selected state changed, not its value, which a client reads from
    // state(). At the first selection m_selected is -1 and is skipped.
    for (int tab : {m_selected, index}) {
        if (tab < 0 || tab >= count())
            continue;
        if (QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(this)) {
            if (QAccessibleInterface *child = bar->child(tab)) {
                QAccessibleStateChangeEvent change(child, selected);
                QAccessible::updateAccessibility(&change);
            }
        }
    }
    m_selected = index;
    update();
}

ModuleTabs::ModuleTabs(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    m_bar = new ModuleTabBar(this);
    m_bar->setObjectName(QStringLiteral("moduleTabBar"));
    m_bar->setAccessibleName(tr("Moduły"));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_bar);
    row->addStretch(1);
    m_stack = new QStackedWidget(this);
    m_stack->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    layout->addLayout(row);
    layout->addWidget(m_stack, 1);
    // One direction only: the bar moves the stack, never the reverse, so the page must be switched
    // through the bar or the selected tab would no longer match.
    connect(m_bar, &QTabBar::currentChanged, m_stack, &QStackedWidget::setCurrentIndex);
    connect(m_stack, &QStackedWidget::currentChanged, this, &ModuleTabs::currentChanged);
}

int ModuleTabs::addTab(QWidget *page, const QIcon &icon, const QString &text)
{
    // The page goes in before its tab, because adding the first tab makes it current and the stack
    // must already have a page at that index. The stack itself emits currentChanged for the first
    // page, before its tab exists.
    const int index = m_stack->addWidget(page);
    m_bar->addTab(icon, text);
    m_bar->setTabToolTip(index, text);
    return index;
}

int ModuleTabs::count() const
{
    return m_stack->count();
}

QWidget *ModuleTabs::widget(int index) const
{
    return m_stack->widget(index);
}

int ModuleTabs::indexOf(QWidget *page) const
{
    return m_stack->indexOf(page);
}

QString ModuleTabs::tabText(int index) const
{
    return m_bar->tabText(index);
}

void ModuleTabs::setTabVisible(int index, bool visible)
{
    // Hiding the current tab keeps its page: the bar is told to stay where it is.
    const int current = m_bar->currentIndex();
    // Qt's bar moves to another tab when its current one is hidden, and the stack follows at once.
    // Going back then emits currentChanged a second time, so a listener can see a short visit to
    // the other page.
    m_bar->setTabVisible(index, visible);
    if (m_bar->currentIndex() != current)
        m_bar->setCurrentIndex(current);
}

bool ModuleTabs::isTabVisible(int index) const
{
    return m_bar->isTabVisible(index);
}

int ModuleTabs::currentIndex() const
{
    return m_stack->currentIndex();
}

QWidget *ModuleTabs::currentWidget() const
{
    return m_stack->currentWidget();
}

void ModuleTabs::setCurrentIndex(int index)
{
    m_bar->setCurrentIndex(index);
}

void ModuleTabs::setCurrentWidget(QWidget *page)
{
    // A page that is not in the stack gives -1, which matches no tab, so the selection stays as it
    // was.
    setCurrentIndex(m_stack->indexOf(page));
}

} // namespace kolva
