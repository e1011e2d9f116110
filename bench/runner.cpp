// kolva-bench: measures what the program's speed goals are about.
//   kolva-bench startup <kolva executable> [runs]   time to the main window and to the painted home page, peak memory
//   kolva-bench blobs <program folder>               reading every HTML slide of a topic module (the search query)
#include "contentqueries.h"
#include "fbdatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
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

int startup(const QString &program, int runs)
{
    QVector<double> shown, painted, memory;
    for (int run = 0; run < runs; ++run) {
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
        QElapsedTimer clock;
        clock.start();
        process.start(program, {});
        double shownAt = -1, paintedAt = -1;
        QByteArray log;
        while (clock.elapsed() < 30000 && paintedAt < 0) {
            process.waitForReadyRead(20);
            log += process.readAllStandardError();
            if (shownAt < 0 && log.contains("main window shown"))
                shownAt = clock.elapsed();
            if (log.contains("home page loaded"))
                paintedAt = clock.elapsed();
        }
        QThread::msleep(300); // let the renderer settle before reading memory
        const double peak = peakMemoryMb(process.processId());
        process.kill();
        process.waitForFinished();
        if (shownAt < 0 || paintedAt < 0) {
            std::fprintf(stderr, "run %d: start-up did not finish\n%s\n", run + 1, log.constData());
            return 1;
        }
        shown.append(shownAt);
        painted.append(paintedAt);
        memory.append(peak);
        std::printf("run %d: main window %.0f ms, home page %.0f ms, peak memory %.0f MB (process tree)\n", run + 1,
                    shownAt, paintedAt, peak);
    }
    auto median = [](QVector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("median of %d: main window %.0f ms, home page %.0f ms, peak memory %.0f MB\n", runs, median(shown),
                median(painted), median(memory));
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
            return startup(args[2], args.size() > 3 ? args[3].toInt() : 5);
        if (args.size() == 3 && args[1] == QLatin1String("blobs"))
            return blobs(args[2]);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "kolva-bench: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: kolva-bench startup <kolva> [runs] | kolva-bench blobs <program folder>\n");
    return 2;
}
