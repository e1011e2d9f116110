#include "pagerest.h"

#include <QEvent>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

namespace kolva {

PageRest::PageRest(QWebEngineView *view)
    : QObject(view)
    , m_view(view)
    , m_window(view->window())
{
    m_restTimer.setSingleShot(true);
    m_restTimer.setInterval(kRestDelayMs);
    connect(&m_restTimer, &QTimer::timeout, this, [this] {
        if (mayRest())
            rest();
    });
    m_paintTimer.setSingleShot(true);
    m_paintTimer.setInterval(kWakePaintDelayMs);
    connect(&m_paintTimer, &QTimer::timeout, this, &PageRest::showPage);

    QWebEnginePage *page = view->page();
    connect(page, &QWebEnginePage::loadStarted, this, [this] {
        m_loading = true;
        wake();
    });
    connect(page, &QWebEnginePage::loadFinished, this, [this] {
        m_loading = false;
        reconsider();
    });
    // The view itself wakes the page when it is shown again (a window restored from the task bar, an HTML slide
    // after a picture one).
    connect(page, &QWebEnginePage::visibleChanged, this, [this](bool visible) {
        if (visible)
            wake();
    });
    m_window->installEventFilter(this);
}

bool PageRest::mayRest() const
{
    return m_window->isVisible() && !m_window->isMinimized() && !m_window->isActiveWindow() &&
           !m_window->underMouse() && m_view->isVisible() && !m_loading;
}

void PageRest::reconsider()
{
    if (!mayRest()) {
        m_restTimer.stop();
        wake();
    } else if (!m_resting && !m_restTimer.isActive()) {
        m_restTimer.start();
    }
}

bool PageRest::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Resize:
            // A new size needs a new picture: the page paints it, then may rest again.
            wake();
            m_restTimer.stop();
            reconsider();
            break;
        case QEvent::ActivationChange:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
            reconsider();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void PageRest::rest()
{
    if (m_resting)
        return;
    m_paintTimer.stop();
    // The view stops painting first, so that the page's empty frame while hidden never reaches the window.
    m_view->setUpdatesEnabled(false);
    m_resting = true;
    m_view->page()->setVisible(false);
}

void PageRest::wake()
{
    if (!m_resting)
        return;
    m_resting = false;
    // A view off screen (a picture slide in its place, a hidden window) shows its page itself when it comes back.
    if (m_view->isVisible())
        m_view->page()->setVisible(true);
    m_paintTimer.start();
}

void PageRest::showPage()
{
    if (!m_resting)
        m_view->setUpdatesEnabled(true);
}

} // namespace kolva
