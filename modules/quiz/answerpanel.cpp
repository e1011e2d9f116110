/*
 * Gives an answer panel its focus frame, its Space key handling and its voice for screen readers.
 * The accessible object keeps no state: it asks the panel whether it is chosen and forwards a
 * press to it. A press only emits the pressed signal; the panel becomes chosen when its owner
 * calls setChosen.
 */
#include "answerpanel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>

namespace kolva {

namespace {

class AccessibleAnswerPanel : public QAccessibleWidget
{
public:
    explicit AccessibleAnswerPanel(AnswerPanel *panel)
        : QAccessibleWidget(panel, QAccessible::RadioButton)
    {}

    QAccessible::State state() const override
    {
        // Starts from the base state so that flags such as focused and disabled are kept.
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = panel()->isChosen();
        return state;
    }

    QStringList actionNames() const override { return QStringList(pressAction()) + QAccessibleWidget::actionNames(); }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction())
            panel()->press();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    // The cast holds because the factory below creates this class for an AnswerPanel only.
    AnswerPanel *panel() const { return static_cast<AnswerPanel *>(widget()); }
};

// Qt offers objects of other classes here as well; null lets it try the next factory.
QAccessibleInterface *accessibleAnswerPanel(const QString &, QObject *object)
{
    if (auto *panel = qobject_cast<AnswerPanel *>(object))
        return new AccessibleAnswerPanel(panel);
    return nullptr;
}

} // namespace

AnswerPanel::AnswerPanel(int index, QWidget *parent)
    : QFrame(parent)
    , m_index(index)
{
    // A static initialiser runs once, so the first panel installs the factory for all later ones.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleAnswerPanel);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
    setFocusPolicy(Qt::StrongFocus);
}

void AnswerPanel::setChosen(bool chosen)
{
    if (m_chosen == chosen)
        return;
    m_chosen = chosen;
    // The event's flags say what changed, not the new value. A reader then asks state(), so
    // m_chosen must already be set.
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void AnswerPanel::press()
{
    emit pressed(m_index);
}

bool AnswerPanel::event(QEvent *event)
{
    // Space on a focused answer is the answer's key, ahead of the program's own Space (minimise the presentation
    // windows).
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            // Accepting the override makes Qt deliver Space as an ordinary key press instead of
            // triggering a shortcut. Space with Ctrl or another modifier is left to the shortcuts.
            event->accept();
            return true;
        }
    }
    return QFrame::event(event);
}

void AnswerPanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (!hasFocus())
        return;
    // Black with a white line inside stands out on every answer colour, light or dark.
    QPainter painter(this);
    // drawRect reaches one pixel past the width, hence 5 on the right and bottom against 4 on the
    // left and top: in a panel 100 wide the lines are centred on 4 and 95.
    const QRect outer = rect().adjusted(4, 4, -5, -5);
    painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(outer);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(outer.adjusted(2, 2, -2, -2));
}

void AnswerPanel::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    // paintEvent looks at hasFocus, so gaining or losing focus needs a repaint.
    update();
}

void AnswerPanel::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    update();
}

} // namespace kolva
