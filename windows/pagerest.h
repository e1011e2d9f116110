#pragma once

#include <QObject>
#include <QTimer>

class QWebEngineView;
class QWidget;

namespace kolva {

// Lets the page of a window the user has left rest. Once the window has been neither active nor under the pointer
// for a moment, the web engine is told that the page is hidden and lets go of what it keeps for painting it (the
// page's tiles in the renderer, its frames in this process); the window goes on showing the page as it was last
// painted, from the window's own backing store, which the view then leaves alone. The page wakes as soon as the
// window is activated, the pointer enters it, it changes size or the page loads another one; the view shows the page
// again once the web engine has painted it afresh, so that nothing flashes in between.
class PageRest : public QObject
{
    Q_OBJECT
public:
    // How long a left window keeps its page awake, so that passing from window to window wakes nothing that was
    // just put to rest; and how long a woken page has to paint before the view shows it whatever it holds.
    static constexpr int kRestDelayMs = 1000;
    static constexpr int kWakePaintDelayMs = 150;

    // Watches view's top-level window; lives as long as the view.
    explicit PageRest(QWebEngineView *view);

    bool isResting() const { return m_resting; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool mayRest() const;
    // Wakes the page at once when the window's state forbids rest, else lets it rest after the delay.
    void reconsider();
    void rest();
    void wake();
    void showPage();

    QWebEngineView *m_view;
    QWidget *m_window;
    QTimer m_restTimer;
    QTimer m_paintTimer;
    bool m_resting = false;
    bool m_loading = false;
};

} // namespace kolva
