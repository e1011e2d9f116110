#include "shutdownsignals.h"

#include "applog.h"
#include "fbdatabase.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kolva {

namespace {

constexpr std::array<int, 3> kShutdownSignals = {SIGTERM, SIGINT, SIGHUP};

// Long enough for the close path (settings, the learner's store, the database's detach), short of the ten seconds a
// desktop session waits before it kills what remains at log-out.
constexpr unsigned kDefaultGraceSeconds = 8;

// [0] is written by the handler, [1] read by the notifier.
int g_socketPair[2] = {-1, -1};
struct sigaction g_previous[kShutdownSignals.size()];
struct sigaction g_previousAlarm;
volatile sig_atomic_t g_firstSignal = 0;
volatile sig_atomic_t g_graceSeconds = kDefaultGraceSeconds;

// The close path did not end the program in time: the first signal ends it, as it would have without a handler.
extern "C" void onGraceOver(int)
{
    const int number = g_firstSignal ? int(g_firstSignal) : SIGTERM;
    ::signal(number, SIG_DFL);
    ::raise(number);
}

extern "C" void onShutdownSignal(int number)
{
    const int savedErrno = errno;
    const char byte = static_cast<char>(number);
    // A full socket already holds a request: dropping this one loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(g_socketPair[0], &byte, 1);
    if (!g_firstSignal) {
        g_firstSignal = number;
        ::alarm(unsigned(g_graceSeconds));
    }
    errno = savedErrno;
}

} // namespace

ShutdownSignals::ShutdownSignals(QObject *parent)
    : QObject(parent)
{
    Q_ASSERT(g_socketPair[0] < 0);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_socketPair) != 0) {
        qCWarning(lcApp) << "no socket pair for the shutdown signals:" << qt_error_string(errno);
        g_socketPair[0] = g_socketPair[1] = -1;
        return;
    }
    // The database client library answers SIGINT and SIGTERM by shutting its engine down, which would leave the
    // program running on a dead connection; the program closes the connection itself on the way out instead.
    FbDatabase::keepEngineOnShutdownSignals();

    struct sigaction action = {};
    action.sa_handler = onShutdownSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kShutdownSignals.size(); ++i)
        ::sigaction(kShutdownSignals[i], &action, &g_previous[i]);
    struct sigaction alarmAction = {};
    alarmAction.sa_handler = onGraceOver;
    sigemptyset(&alarmAction.sa_mask);
    ::sigaction(SIGALRM, &alarmAction, &g_previousAlarm);
    g_firstSignal = 0;
    m_installed = true;
}

void ShutdownSignals::setGracePeriod(int seconds)
{
    g_graceSeconds = qMax(1, seconds);
}

ShutdownSignals::~ShutdownSignals()
{
    if (!m_installed)
        return;
    // The program has come through its close path: no grace is running out any more.
    ::alarm(0);
    ::sigaction(SIGALRM, &g_previousAlarm, nullptr);
    for (size_t i = 0; i < kShutdownSignals.size(); ++i)
        ::sigaction(kShutdownSignals[i], &g_previous[i], nullptr);
    g_graceSeconds = kDefaultGraceSeconds;
    delete m_notifier;
    ::close(g_socketPair[0]);
    ::close(g_socketPair[1]);
    g_socketPair[0] = g_socketPair[1] = -1;
}

void ShutdownSignals::listen()
{
    if (!m_installed || m_notifier)
        return;
    m_notifier = new QSocketNotifier(g_socketPair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ShutdownSignals::readSignal);
}

void ShutdownSignals::readSignal()
{
    char byte = 0;
    int number = 0;
    while (::read(g_socketPair[1], &byte, 1) == 1) {
        if (!number)
            number = static_cast<unsigned char>(byte);
    }
    if (!number || m_requested)
        return;
    m_requested = true;
    qCInfo(lcApp) << "shutdown signal" << number;
    emit shutdownRequested(number);
}

} // namespace kolva
