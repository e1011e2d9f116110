#pragma once

// PaintProbe: tells when new content has reached the screen, by reading the screen's pixels back from the X server.
//
// A thread of its own, on a connection of its own to the display, copies a region of the screen (the root window, so
// whatever any window shows there) over and over, a copy every `periodUs` microseconds, and compares each copy with
// the one before. arm() takes the pixels on screen as they are before a step; waitUntilSettled() lets the calling
// thread's events go on (the web engine needs them to paint) until the region has changed and then stayed the same
// for a quiet period. The step's "painted" time is the moment the first copy showing the final pixels was taken:
// from then on the screen showed what it ends with. Intermediate frames (a blank page, half a layout) count as
// changes, not as the end.
//
// Resolution: the final pixels arrived between the copy before (which did not show them yet) and the copy that did;
// the reported time is the end of the later one, so it is late by at most the gap between the two (one period plus
// one copy, about 2.2 ms by default with shared memory, when the probe's thread gets a core in time; each step's
// gap is reported as paintedGapMs). Both sides of a comparison are measured by the same probe with the same period,
// so its cost (a copy of 0.15 ms of a 900 x 650 region and a comparison, every 2 ms, on one of the two cores) weighs
// on both alike.
//
// With libXext's shared-memory extension (MIT-SHM, KOLVA_BENCH_XSHM) a copy of a 900 x 650 region costs about
// 0.15 ms under Xvfb; without it every copy goes through the display socket (about 20 ms for that region), which
// makes the probe useless for short steps: the runners say which method they use.
//
// Times are on std::chrono::steady_clock (CLOCK_MONOTONIC), the clock QElapsedTimer also uses on Linux, so they can
// be set against times taken in the calling thread.
//
// Limits: needs an X display (Xvfb or a real one), the region visible and unobscured (no window above it), and the
// new content must differ from the old in that region. Something that keeps changing there (a blinking caret, an
// animation) never settles: waitUntilSettled() then ends at its timeout and says so.

#include <QRect>
#include <QString>

#include <chrono>
#include <memory>

namespace kolva::bench {

using BenchClock = std::chrono::steady_clock;

inline double millisecondsBetween(BenchClock::time_point from, BenchClock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

class PaintProbe
{
public:
    struct Result
    {
        bool changed = false;      // the region showed anything new after arm()
        bool settled = false;      // ... and then stayed the same for the quiet period
        double firstChangeMs = -1; // from the start mark to the first copy that differed from the one before
        double paintedMs = -1;     // from the start mark to the first copy showing the final pixels
        int changes = 0;           // copies that differed from the one before
        int copies = 0;
        double meanGapMs = 0; // between the ends of two copies in a row
        double largestGapMs = 0;
        double paintedGapMs = 0; // the gap before the copy that first showed the final pixels: paintedMs's uncertainty
    };

    // region: in screen (root window) coordinates; periodUs: the pause between two copies.
    explicit PaintProbe(const QRect &region, int periodUs = 2000);
    ~PaintProbe();
    PaintProbe(const PaintProbe &) = delete;
    PaintProbe &operator=(const PaintProbe &) = delete;

    // False without a display or with the region off the screen.
    bool isValid() const;
    QRect region() const;
    int periodUs() const;
    // "XShmGetImage" or "XGetImage (no shared memory)".
    QString method() const;

    // Takes the pixels now on screen as the old content and starts watching; times are counted from `from` (the
    // caller's start mark). Returns once that first copy is taken.
    void arm(BenchClock::time_point from = BenchClock::now());
    // Moves the start mark: the step comes after arm(), which has to see the old content first.
    void markStart(BenchClock::time_point from = BenchClock::now());
    // Runs the calling thread's events until the region has changed and then stayed the same for quietMs, or until
    // timeoutMs from now; then stops watching.
    Result waitUntilSettled(int quietMs, int timeoutMs);

private:
    struct Watcher;
    std::unique_ptr<Watcher> m_watcher;
};

} // namespace kolva::bench
