#include "linkthrottle.h"

#include "seams.h"

namespace kolva {

LinkThrottle::LinkThrottle(const ClockSeam &clock)
    : m_clock(clock)
{}

bool LinkThrottle::allow()
{
    const QDateTime now = m_clock.now();
    // A clock set back does not hold a page's links for the time it went back.
    const bool quiet = !m_lastLink.isValid() || qAbs(m_lastLink.msecsTo(now)) >= kQuietMs;
    m_lastLink = now;
    return quiet;
}

} // namespace kolva
