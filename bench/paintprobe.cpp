/*
 * Grabs a region of the X root window over and over on a background thread and records when its
 * pixels change, relative to a start mark set by the calling thread. Both threads share one
 * Watcher: its mutex guards the flags, the marks and the Result, and its condition variable wakes
 * either side. A measurement goes arm(), markStart() if the mark has to move, then
 * waitUntilSettled(), which disarms the thread again. The X connection is used by one thread at a
 * time: the constructor before the thread starts, then the thread, then the destructor after
 * joining it.
 */
#include "paintprobe.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

// Xlib's macros (None, Bool, Status...) clash with Qt's names: its headers come after every Qt one.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#ifdef KOLVA_BENCH_XSHM
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif

namespace kolva::bench {

// region, periodUs, display and sharedImage are set before the thread starts and stay fixed until
// it is joined, so both threads read them without the lock. The fields from quit to gapSum change
// while it runs and need the mutex.
struct PaintProbe::Watcher
{
    QRect region;
    int periodUs = 2000;
    Display *display = nullptr;
    XImage *sharedImage = nullptr;
#ifdef KOLVA_BENCH_XSHM
    XShmSegmentInfo shm{};
#endif
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    bool quit = false;
    bool armed = false;
    bool baselineTaken = false;
    BenchClock::time_point from;
    BenchClock::time_point lastChange;
    Result result;
    double gapSum = 0;
    // KOLVA_PAINTPROBE_FRAMES=<folder>: every copy that differed from the one before is saved there as a PPM picture,
    // to see what the screen went through.
    QString framesFolder = qEnvironmentVariable("KOLVA_PAINTPROBE_FRAMES");
    // arm() does not reset it, so the numbers run on over the measurements of one probe.
    int savedFrames = 0;

    void saveFrame(const std::vector<char> &pixels, double atMs)
    {
        const int width = region.width(), height = region.height();
        // The loop below reads four bytes a pixel, so a smaller copy is not saved: 900 x 650 needs
        // 2,340,000 bytes.
        if (framesFolder.isEmpty() || pixels.size() < size_t(width) * height * 4)
            return;
        // Named by the region's place on screen (two probes may share the folder), the copy's number and its time.
        QFile file(QStringLiteral("%1/at%2,%3-%4-%5ms.ppm")
                       .arg(framesFolder)
                       .arg(region.x())
                       .arg(region.y())
                       .arg(savedFrames++, 4, 10, QLatin1Char('0'))
                       .arg(qRound(atMs)));
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QByteArrayLiteral("P6\n") + QByteArray::number(width) + ' ' + QByteArray::number(height) +
                   QByteArrayLiteral("\n255\n"));
        // The row length comes from the copy itself, not from width * 4, so padding at a row's end
        // is skipped.
        const size_t stride = pixels.size() / size_t(height);
        QByteArray rgb(width * 3, Qt::Uninitialized);
        for (int y = 0; y < height; ++y) {
            const char *row = pixels.data() + stride * size_t(y);
            for (int x = 0; x < width; ++x) { // 32-bit pixels of a little-endian X server: blue, green, red, unused
                rgb[3 * x] = row[4 * x + 2];
                rgb[3 * x + 1] = row[4 * x + 1];
                rgb[3 * x + 2] = row[4 * x];
            }
            file.write(rgb);
        }
    }

    // Leaves sharedImage null when the extension, the image or the segment cannot be had;
    // copyRegion() then uses XGetImage.
    void attachSharedImage()
    {
#ifdef KOLVA_BENCH_XSHM
        int major = 0, minor = 0;
        Bool pixmaps = False;
        if (!XShmQueryVersion(display, &major, &minor, &pixmaps))
            return;
        const int screen = DefaultScreen(display);
        sharedImage = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                                      nullptr, &shm, unsigned(region.width()), unsigned(region.height()));
        if (!sharedImage)
            return;
        shm.shmid = shmget(IPC_PRIVATE, size_t(sharedImage->bytes_per_line) * sharedImage->height, IPC_CREAT | 0600);
        if (shm.shmid < 0) {
            XDestroyImage(sharedImage);
            sharedImage = nullptr;
            return;
        }
        shm.shmaddr = sharedImage->data = static_cast<char *>(shmat(shm.shmid, nullptr, 0));
        shm.readOnly = False;
        XShmAttach(display, &shm);
        // Waits until the server has handled the attach request: it must hold the segment before
        // the removal mark below.
        XSync(display, False);
        shmctl(shm.shmid, IPC_RMID, nullptr); // the segment goes once both ends have let go of it
#endif
    }

    void detachSharedImage()
    {
#ifdef KOLVA_BENCH_XSHM
        if (sharedImage) {
            XShmDetach(display, &shm);
            XSync(display, False);
            sharedImage->data = nullptr;
            XDestroyImage(sharedImage);
            shmdt(shm.shmaddr);
        }
#endif
    }

    // One copy of the region into `pixels`; false when the display refused it.
    bool copyRegion(std::vector<char> &pixels)
    {
        const Window root = DefaultRootWindow(display);
#ifdef KOLVA_BENCH_XSHM
        if (sharedImage) {
            if (!XShmGetImage(display, root, sharedImage, region.x(), region.y(), AllPlanes))
                return false;
            // Copied out because the next XShmGetImage overwrites the segment, while watch() still
            // needs the older pixels to compare with.
            pixels.assign(sharedImage->data,
                          sharedImage->data + size_t(sharedImage->bytes_per_line) * sharedImage->height);
            return true;
        }
#endif
        XImage *image = XGetImage(display, root, region.x(), region.y(), unsigned(region.width()),
                                  unsigned(region.height()), AllPlanes, ZPixmap);
        if (!image)
            return false;
        pixels.assign(image->data, image->data + size_t(image->bytes_per_line) * image->height);
        XDestroyImage(image);
        return true;
    }

    // The thread's loop: it sleeps while disarmed, and once armed takes one copy as the baseline
    // and compares the later ones with the last differing copy.
    void watch()
    {
        std::vector<char> previous, current;
        BenchClock::time_point lastCopy;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return quit || armed; });
                if (quit)
                    return;
            }
            // Copied without the lock, so arm(), markStart() and the settle check need not wait
            // for a slow copy.
            const bool ok = copyRegion(current);
            const BenchClock::time_point now = BenchClock::now();
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (!armed) {
                    // stopped while copying
                } else if (!baselineTaken) {
                    baselineTaken = true;
                    gapSum = 0;
                    // The baseline counts as a copy but has no gap before it, so there is one gap
                    // fewer than copies.
                    result.copies = 1;
                    lastCopy = now;
                    previous.swap(current);
                    saveFrame(previous, 0);
                    // arm() is blocked on this same condition variable until baselineTaken is set.
                    wake.notify_all();
                } else if (ok) {
                    // A failed copy leaves lastCopy alone, so the next good one reports the whole
                    // time since the last good one.
                    const double gap = millisecondsBetween(lastCopy, now);
                    lastCopy = now;
                    gapSum += gap;
                    ++result.copies;
                    result.largestGapMs = std::max(result.largestGapMs, gap);
                    // The sizes are compared first, which keeps memcmp within both buffers.
                    if (current.size() != previous.size() ||
                        std::memcmp(current.data(), previous.data(), current.size()) != 0) {
                        const double at = millisecondsBetween(from, now);
                        if (!result.changed)
                            result.firstChangeMs = at;
                        result.changed = true;
                        // Overwritten at each change, so the last one stands: changes at 40, 55
                        // and 90 ms give firstChangeMs 40, paintedMs 90 and changes 3.
                        result.paintedMs = at;
                        result.paintedGapMs = gap;
                        ++result.changes;
                        lastChange = now;
                        previous.swap(current);
                        saveFrame(previous, at);
                    }
                }
            }
            // The pause is added to the copy's own time, so copies start further apart than
            // periodUs. The lock is free meanwhile.
            std::this_thread::sleep_for(std::chrono::microseconds(periodUs));
        }
    }
};

PaintProbe::PaintProbe(const QRect &region, int periodUs)
    : m_watcher(std::make_unique<Watcher>())
{
    Watcher &w = *m_watcher;
    w.region = region;
    w.periodUs = periodUs;
    w.display = XOpenDisplay(nullptr);
    if (!w.display)
        return;
    const int screen = DefaultScreen(w.display);
    // The X server refuses to read outside the root window, so the region is clipped to the
    // screen: 65536 x 65536 at the origin becomes 1280 x 860 on a screen of that size.
    w.region = w.region.intersected(QRect(0, 0, DisplayWidth(w.display, screen), DisplayHeight(w.display, screen)));
    if (w.region.isEmpty()) {
        XCloseDisplay(w.display);
        // A null display is what marks the probe as invalid for isValid(), arm() and the
        // destructor.
        w.display = nullptr;
        return;
    }
    w.attachSharedImage();
    w.thread = std::thread([&w] { w.watch(); });
}

PaintProbe::~PaintProbe()
{
    Watcher &w = *m_watcher;
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        w.quit = true;
    }
    w.wake.notify_all();
    // No thread was started if the constructor returned early. Otherwise it must end before the
    // image and the connection it uses are released.
    if (w.thread.joinable())
        w.thread.join();
    if (w.display) {
        w.detachSharedImage();
        XCloseDisplay(w.display);
    }
}

bool PaintProbe::isValid() const
{
    return m_watcher->display != nullptr;
}

QRect PaintProbe::region() const
{
    return m_watcher->region;
}

int PaintProbe::periodUs() const
{
    return m_watcher->periodUs;
}

QString PaintProbe::method() const
{
    return m_watcher->sharedImage ? QStringLiteral("XShmGetImage") : QStringLiteral("XGetImage (no shared memory)");
}

void PaintProbe::arm(BenchClock::time_point from)
{
    Watcher &w = *m_watcher;
    std::unique_lock<std::mutex> lock(w.mutex);
    // Without a display there is no thread to take the baseline, and the wait below would never
    // end.
    if (!w.display)
        return;
    w.from = from;
    w.result = Result();
    w.lastChange = BenchClock::time_point();
    w.baselineTaken = false;
    w.armed = true;
    w.wake.notify_all();
    // Waiting releases the mutex, which the watcher needs to store the baseline.
    w.wake.wait(lock, [&w] { return w.baselineTaken; });
}

void PaintProbe::markStart(BenchClock::time_point from)
{
    std::lock_guard<std::mutex> lock(m_watcher->mutex);
    // Only copies compared after this use the new mark; times already in the result are not
    // recomputed.
    m_watcher->from = from;
}

PaintProbe::Result PaintProbe::waitUntilSettled(int quietMs, int timeoutMs)
{
    Watcher &w = *m_watcher;
    const BenchClock::time_point deadline = BenchClock::now() + std::chrono::milliseconds(timeoutMs);
    QEventLoop loop;
    QTimer check;
    check.setInterval(5);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        std::lock_guard<std::mutex> lock(w.mutex);
        const BenchClock::time_point now = BenchClock::now();
        // Quiet time runs from the last change, and a screen that never changed is never quiet.
        // With quietMs 1500 and the last change at 400 ms, the wait ends near 1900 ms but
        // paintedMs stays 400.
        const bool quiet = w.result.changed && millisecondsBetween(w.lastChange, now) >= quietMs;
        if (quiet || now >= deadline || !w.display) {
            w.result.settled = quiet;
            loop.quit();
        }
    });
    check.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Locked only after the event loop has returned: the timer's handler takes the same
    // non-recursive mutex on this thread.
    std::lock_guard<std::mutex> lock(w.mutex);
    w.armed = false;
    Result result = w.result;
    // Five copies have four gaps: a gapSum of 8.8 ms gives a mean of 2.2 ms. With fewer than two
    // copies the mean stays 0.
    if (result.copies > 1)
        result.meanGapMs = w.gapSum / (result.copies - 1);
    return result;
}

} // namespace kolva::bench
