/*
 * Wraps Qt's event delivery in handlers for DbError and std::exception; each error is logged
 * first, then shown if setMessages() has supplied somewhere to show it.
 */
#include "application.h"

#include "applog.h"
#include "dberror.h"
#include "seams.h"

namespace kolva {

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError &e) {
        qCWarning(lcApp) << "error in an event handler:" << e.message();
        if (m_messages)
            m_messages->showMessage(e.message());
    } catch (const std::exception &e) {
        qCWarning(lcApp) << "error in an event handler:" << e.what();
        if (m_messages)
            m_messages->showMessage(QString::fromUtf8(e.what()));
    }
    // The receiver did not finish, so the event counts as not handled.
    return false;
}

} // namespace kolva
