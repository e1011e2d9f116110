// kolva-bench: measures what the program's speed goals are about.
//   kolva-bench startup <kolva executable> [runs]   time to the main window, to the loaded and to the painted home
//                                                    page, peak memory; beside it, in the same run, a bare web view
//                                                    (kolva-bench-bareview) starting with the same home page
//   kolva-bench blobs <program folder>               reading every HTML slide of a topic module (the search query)
#include "benchstats.h"
#include "contentqueries.h"
#include "fbdatabase.h"
#include "paintprobe.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace {

// Peak resident memory (VmHWM) of a process and of all its descendants, in MB.
double peakMemoryMb(qint64 root)
{
    QVector<qint64> pids{root};
    for (int i = 0; i < pids.size(); ++i) {
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pids[i]));
        if (children.open(QIODevice::ReadOnly)) {
            for (const QByteArray &pid : children.readAll().split(' ')) {
                if (!pid.trimmed().isEmpty())
                    pids.append(pid.trimmed().toLongLong());
            }
        }
    }
    double total = 0;
    for (qint64 pid : pids) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                total += line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    return total;
}

// The home page view of the program's main window on the 1280 x 860 screen the benchmarks use: the bare view of the
// anchor gets the same place and size.
const QRect kHomePageArea(10, 145, 1260, 683);
// How long the screen has to stay the same before a start counts as painted.
constexpr int kQuietMs = 1500;

struct Start
{
    double shownMs = -1;  // "main window shown" in the program's log
    double loadedMs = -1; // the home page's loadFinished
    double paintedMs = -1;
    double paintedGapMs = 0;
    double peakMb = 0;
};

QString findFile(const QString &folder, const QString &name)
{
    QDirIterator it(folder, {name}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

// Starts a program as a user does and waits for its markers in its error output; with a probe, also until the
// screen has settled. keepHomePage: a folder to receive the home page the program wrote, with its pictures.
bool startOnce(const QString &program, const QStringList &arguments, const QByteArray &shownMarker,
               const QByteArray &loadedMarker, kolva::bench::PaintProbe *probe, Start &start,
               const QString &keepHomePage = QString())
{
    QTemporaryDir runtime;
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KOLVA_STARTUP_PAUSE_MS"), QStringLiteral("0"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kolva.startup.info=true"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    if (!env.contains(QStringLiteral("DISPLAY")) && !env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    if (probe)
        probe->arm();
    const kolva::bench::BenchClock::time_point started = kolva::bench::BenchClock::now();
    if (probe)
        probe->markStart(started);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    QByteArray log;
    while (clock.elapsed() < 30000 && start.loadedMs < 0 && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(5);
        log += process.readAllStandardError();
        const double now = kolva::bench::millisecondsBetween(started, kolva::bench::BenchClock::now());
        if (start.shownMs < 0 && (shownMarker.isEmpty() || log.contains(shownMarker)))
            start.shownMs = now;
        if (log.contains(loadedMarker))
            start.loadedMs = now;
    }
    bool painted = true;
    if (probe) {
        const kolva::bench::PaintProbe::Result result = probe->waitUntilSettled(kQuietMs, 20000);
        painted = result.settled;
        start.paintedMs = result.paintedMs;
        start.paintedGapMs = result.paintedGapMs;
    } else {
        QThread::msleep(300); // let the renderer settle before reading memory
    }
    start.peakMb = peakMemoryMb(process.processId());
    if (!keepHomePage.isEmpty()) {
        const QString page = findFile(runtime.path(), QStringLiteral("sg.html"));
        for (const QFileInfo &file : QDir(QFileInfo(page).absolutePath()).entryInfoList(QDir::Files)) {
            if (file.suffix() == QLatin1String("html") || file.suffix() == QLatin1String("png"))
                QFile::copy(file.absoluteFilePath(), QDir(keepHomePage).filePath(file.fileName()));
        }
    }
    process.kill();
    process.waitForFinished();
    QThread::msleep(500); // the window gone from the screen before the next start
    if (start.shownMs < 0 || start.loadedMs < 0 || !painted) {
        std::fprintf(stderr, "%s: start-up did not finish%s\n%s\n", qPrintable(program),
                     painted ? "" : " (the screen never settled)", log.constData());
        return false;
    }
    return true;
}

int startup(const QString &program, int runs)
{
    using kolva::bench::median;
    // Without a display the program runs offscreen: only the times of its log can be measured.
    std::unique_ptr<kolva::bench::PaintProbe> probe;
    if (qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        probe = std::make_unique<kolva::bench::PaintProbe>(QRect(0, 0, 1 << 16, 1 << 16));
        if (!probe->isValid()) {
            std::fprintf(stderr, "the paint probe cannot read the display\n");
            return 1;
        }
    }
    const QString bareView = QCoreApplication::applicationDirPath() + QStringLiteral("/kolva-bench-bareview");
    QTemporaryDir homePage;
    QVector<double> shown, loaded, painted, memory, anchorLoaded, anchorPainted, anchorMemory, gaps;
    for (int run = 0; run < runs; ++run) {
        Start own, bare;
        auto startProgram = [&] {
            return startOnce(program, {}, "main window shown", "home page loaded", probe.get(), own,
                             run == 0 ? homePage.path() : QString());
        };
        auto startAnchor = [&] {
            const QRect area = kHomePageArea;
            return startOnce(bareView,
                             {homePage.filePath(QStringLiteral("sg.html")), QString::number(area.x()),
                              QString::number(area.y()), QString::number(area.width()), QString::number(area.height()),
                              QStringLiteral("windows-1250")},
                             QByteArray(), "page loaded", probe.get(), bare);
        };
        // The program first in even runs (the first one writes the home page the anchor shows), the anchor first in
        // odd ones.
        const bool ok = run % 2 == 0 ? startProgram() && startAnchor() : startAnchor() && startProgram();
        if (!ok)
            return 1;
        shown.append(own.shownMs);
        loaded.append(own.loadedMs);
        memory.append(own.peakMb);
        anchorLoaded.append(bare.loadedMs);
        anchorMemory.append(bare.peakMb);
        std::printf("run %d: main window %.0f ms, home page %.0f ms, peak memory %.0f MB (process tree)", run + 1,
                    own.shownMs, own.loadedMs, own.peakMb);
        if (probe) {
            painted.append(own.paintedMs);
            anchorPainted.append(bare.paintedMs);
            gaps << own.paintedGapMs << bare.paintedGapMs;
            std::printf(", painted %.0f ms; anchor: loaded %.0f ms, painted %.0f ms, peak memory %.0f MB",
                        own.paintedMs, bare.loadedMs, bare.paintedMs, bare.peakMb);
        } else {
            std::printf("; anchor: loaded %.0f ms, peak memory %.0f MB", bare.loadedMs, bare.peakMb);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("median of %d: main window %.0f ms, home page %.0f ms, peak memory %.0f MB\n", runs, median(shown),
                median(loaded), median(memory));
    std::printf("anchor (a bare QApplication and one web view loading the same page): loaded median %.0f ms, peak "
                "memory %.0f MB; ratio of the loaded times %.2f\n",
                median(anchorLoaded), median(anchorMemory), median(loaded) / median(anchorLoaded));
    if (probe) {
        std::printf("start until the home page is painted: median %.0f ms, anchor %.0f ms, ratio %.2f\n",
                    median(painted), median(anchorPainted), median(painted) / median(anchorPainted));
        std::printf("  paint probe: %s of the whole screen every %.1f ms + the copy, %d ms without change ends a "
                    "start; uncertainty of a painted time: median %.1f ms, at most %.1f ms\n",
                    qPrintable(probe->method()), probe->periodUs() / 1000.0, kQuietMs, median(gaps),
                    kolva::bench::maximum(gaps));
    } else {
        std::printf("no display: the time until painted needs one (DISPLAY, e.g. Xvfb)\n");
    }
    return 0;
}

int blobs(const QString &programFolder)
{
    kolva::FbDatabase db;
    db.open({QDir(programFolder).filePath(QStringLiteral("dane/KOLVA.FDB")), QStringLiteral("sysdba"), QString(),
             QStringLiteral("WIN1250"), 3});
    for (int round = 0; round < 3; ++round) {
        std::unique_ptr<kolva::FbQuery> q(kolva::queries::slideSearch(&db, QStringLiteral("PRAKTYK"), nullptr));
        QElapsedTimer timer;
        timer.start();
        q->open();
        qint64 bytes = 0;
        for (; !q->eof(); q->next())
            bytes += q->asString(QStringLiteral("TRESC")).size();
        const double seconds = timer.nsecsElapsed() / 1e9;
        std::printf("round %d: %d slides, %.1f MB of text in %.3f s (%.0f MB/s)\n", round + 1, q->recordCount(),
                    bytes / 1e6, seconds, bytes / 1e6 / seconds);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() >= 3 && args[1] == QLatin1String("startup"))
            return startup(args[2], args.size() > 3 ? args[3].toInt() : 7);
        if (args.size() == 3 && args[1] == QLatin1String("blobs"))
            return blobs(args[2]);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "kolva-bench: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: kolva-bench startup <kolva> [runs] | kolva-bench blobs <program folder>\n");
    return 2;
}
