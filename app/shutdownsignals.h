#pragma once

#include <QObject>

class QSocketNotifier;

namespace kolva {

// Turns the signals that end a desktop program from outside (SIGTERM at log-out or from kill, SIGINT, SIGHUP when
// the terminal or session goes away) into a Qt signal delivered by the event loop, so that the program ends through
// its own close path. The handlers only write the signal's number into a socket pair; everything else happens on the
// GUI thread. One instance at a time.
class ShutdownSignals : public QObject
{
    Q_OBJECT
public:
    // Installs the handlers at once: a signal that arrives before listen() waits in the socket pair.
    explicit ShutdownSignals(QObject *parent = nullptr);
    // Puts the handlers that were there before back.
    ~ShutdownSignals() override;
    ShutdownSignals(const ShutdownSignals &) = delete;
    ShutdownSignals &operator=(const ShutdownSignals &) = delete;

    bool isInstalled() const { return m_installed; }
    // How long the program has to end through its close path after the first signal before the signal ends it as
    // if no handler were there: a start-up held by an engine that does not answer cannot keep it running.
    void setGracePeriod(int seconds);
    // Starts delivering shutdownRequested() from the event loop, including a signal already waiting.
    void listen();
    bool wasRequested() const { return m_requested; }

signals:
    // Emitted once, for the first of the signals; later ones are ignored while the program closes.
    void shutdownRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
    bool m_installed = false;
    bool m_requested = false;
};

} // namespace kolva
