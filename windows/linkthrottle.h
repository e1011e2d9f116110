#pragma once

#include <QDateTime>

namespace kolva {

class ClockSeam;

// The link commands of one page, let through one at a time. A person follows one link of a page and is taken
// elsewhere; a link that comes less than a second after the page's previous one, let through or not, is a script's.
// So a storm of links runs its first command only, and stays held until the page has been quiet for a second.
class LinkThrottle
{
public:
    static constexpr int kQuietMs = 1000;

    explicit LinkThrottle(const ClockSeam &clock);

    // Whether a link arriving now may become a command.
    bool allow();

private:
    const ClockSeam &m_clock;
    QDateTime m_lastLink;
};

} // namespace kolva
