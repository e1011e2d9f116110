#include "contextmenukey.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

namespace kolva {

namespace {

class ContextMenuKey : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F10 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier)
            return false;
        // A key goes to the focused control first and then up to its parents: only the control itself answers.
        QWidget *focused = QApplication::focusWidget();
        if (watched != focused || !focused)
            return false;
        // Where the platform puts the Menu key's menu: the current item of a list or tree, the cursor of a text.
        QPoint pos = focused->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        if (!focused->rect().contains(pos))
            pos = focused->rect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, pos, focused->mapToGlobal(pos), key->modifiers());
        QCoreApplication::sendEvent(focused, &menu);
        return true;
    }
};

} // namespace

void installContextMenuKey(QCoreApplication *application)
{
    static const QString name = QStringLiteral("contextMenuKey");
    if (!application || application->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *filter = new ContextMenuKey(application);
    filter->setObjectName(name);
    application->installEventFilter(filter);
}

} // namespace kolva
