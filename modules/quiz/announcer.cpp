#include "announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace kolva {

namespace {

// Orca speaks an object of this role, with the labels inside it, when it becomes shown.
QAccessibleInterface *accessibleAnnouncer(const QString &, QObject *object)
{
    if (auto *announcer = qobject_cast<Announcer *>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleAnnouncer);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
    setObjectName(QStringLiteral("announcer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(1, 1);
    m_label->setObjectName(QStringLiteral("announcement"));
    m_label->setTextFormat(Qt::PlainText); // it speaks a test's own texts
    m_label->setGeometry(0, 0, 1, 1);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, Qt::transparent);
    m_label->setPalette(palette);
    hide();
}

QString Announcer::text() const
{
    return m_label->text();
}

void Announcer::announce(const QString &text)
{
    if (text.isEmpty()) {
        clear();
        return;
    }
    m_label->setText(text);
    raise();
    if (isHidden()) {
        show(); // says it, now or when the page it is on is shown
    } else if (isVisible()) {
        QAccessibleEvent event(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&event);
    }
}

void Announcer::clear()
{
    hide();
    m_label->clear();
}

} // namespace kolva
