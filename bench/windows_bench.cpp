// kolva-bench-windows: the memory of the whole program (the web engine's helper processes included) with many
// presentation windows open at once, each opened by a link command as a click in a slide does.
//   kolva-bench-windows <program folder> [windows] [OR2|OR4]
// Then, in the same run, the anchor: the benchmark starts itself again (--bare <pages folder>), starts the program the
// same way and opens as many bare QWebEngineViews, each a window of its own showing (setHtml) the page the
// presentation window of the same number showed, and measures their memory the same way. A process of its own, so
// that neither side finds memory the other one has freed.
#include "mainwindow.h"
#include "presentationframe.h"
#include "presentationwindow.h"
#include "fbdatabase.h"
#include "pagebrowser.h"
#include "pagerest.h"
#include "programrun.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QProcess>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QWebEngineProfile>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>
#include <sys/stat.h>

using namespace kolva;

namespace {

// This process and all its descendants, found through the parent of every process: the web engine starts its
// helpers from threads other than the main one, so the main thread's list of children misses them.
QVector<qint64> processTree()
{
    QHash<qint64, QVector<qint64>> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // "pid (name) state ppid ...": the name may hold blanks and brackets, so read after the last ')'.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children[fields[1].toLongLong()].append(pid);
    }
    QVector<qint64> tree{QCoreApplication::applicationPid()};
    for (int i = 0; i < tree.size(); ++i)
        tree += children.value(tree[i]);
    return tree;
}

// A "Name: value kB" line of a /proc file, in kB; 0 when the process has gone.
long procValue(qint64 pid, const char *file, const QByteArray &name)
{
    QFile status(QStringLiteral("/proc/%1/%2").arg(pid).arg(QString::fromLatin1(file)));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').first().toLong();
    }
    return 0;
}

struct Memory
{
    int processes = 0;
    double rssMb = 0; // resident sets added up: shared pages counted once per process
    double pssMb = 0; // proportional sets: shared pages divided among the processes that share them
};

Memory measure()
{
    Memory memory;
    for (qint64 pid : processTree()) {
        const long rss = procValue(pid, "status", "VmRSS:");
        if (rss == 0)
            continue;
        ++memory.processes;
        memory.rssMb += rss / 1024.0;
        memory.pssMb += procValue(pid, "smaps_rollup", "Pss:") / 1024.0;
    }
    return memory;
}

void settle(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Each process of the tree on a line of its own: its name and where its proportional set lies, for finding which
// process grows with the windows.
void printProcesses()
{
    for (qint64 pid : processTree()) {
        QFile name(QStringLiteral("/proc/%1/comm").arg(pid));
        if (!name.open(QIODevice::ReadOnly))
            continue;
        std::printf("    %-16s PSS %7.1f MB (anonymous %7.1f, files %6.1f, shared memory %6.1f)\n",
                    name.readAll().trimmed().constData(), procValue(pid, "smaps_rollup", "Pss:") / 1024.0,
                    procValue(pid, "smaps_rollup", "Pss_Anon:") / 1024.0,
                    procValue(pid, "smaps_rollup", "Pss_File:") / 1024.0,
                    procValue(pid, "smaps_rollup", "Pss_Shmem:") / 1024.0);
    }
}

void print(const char *what, const Memory &memory)
{
    std::printf("%-32s %3d processes  RSS %7.1f MB  PSS %7.1f MB\n", what, memory.processes, memory.rssMb,
                memory.pssMb);
}

} // namespace

int main(int argc, char *argv[])
{
    registerContentScheme();
    shareContentRenderer(); // as the program does
    // So does the program compose its pages; the anchor's bare views keep the engine's defaults, as any program's.
    const bool anchorRun = std::find(argv, argv + argc, std::string_view("--bare")) != argv + argc;
    if (!anchorRun)
        composePagesInSoftware();
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: kolva-bench-windows <program folder> [windows] [OR2|OR4]\n");
        return 2;
    }
    const QString folder = QDir(args[1]).absolutePath() + QLatin1Char('/');
    const int wanted = args.size() > 2 ? args[2].toInt() : 10;
    const QString kind = args.size() > 3 ? args[3] : QStringLiteral("OR2");
    installContentScheme(QWebEngineProfile::defaultProfile(), folder + QStringLiteral("dane"));
    QTemporaryDir privateFolder;
    ::chmod(QFile::encodeName(privateFolder.path()).constData(), 0700);

    // The program's side in a scope of its own: the anchor's process opens the same database, which the embedded
    // engine lets one process have at a time.
    QTemporaryDir pagesFolder;
    int pageNumber = 0;
    double ownMb = 0;
    qlonglong windowCount = 0;
    {
        testing::Run run(folder, privateFolder.path());
        if (!run.waitForStartup()) {
            std::fprintf(stderr, "the program did not start\n");
            return 1;
        }
        MainWindow *form = run.form();
        settle(2000);
        const Memory started = measure();

        if (args.size() > 5 && args[4] == QLatin1String("--bare")) {
            std::vector<std::unique_ptr<QWebEngineView>> views;
            for (int number = 0; QFile::exists(QDir(args[5]).filePath(QString::number(number))); ++number) {
                QFile page(QDir(args[5]).filePath(QString::number(number)));
                page.open(QIODevice::ReadOnly);
                views.push_back(std::make_unique<QWebEngineView>());
                QWebEngineView *view = views.back().get();
                view->resize(800, 600);
                view->show();
                QSignalSpy loaded(view, &QWebEngineView::loadFinished);
                view->setHtml(QString::fromUtf8(page.readAll()), QUrl(QStringLiteral("kolva://content/")));
                loaded.wait(15000);
            }
            settle(2000);
            const Memory bare = measure();
            print("anchor: after start-up", started);
            print(qPrintable(QStringLiteral("with %1 bare web views").arg(views.size())), bare);
            printProcesses();
            std::printf("bare views added PSS %.1f MB\n", bare.pssMb - started.pssMb);
            views.clear();
            run.fakes.messages.answers = {true};
            form->close();
            return 0;
        }

        // Presentations with slides, as many as windows are wanted; the same one again at another slide when the
        // content has fewer, so that every command is distinct and opens a window of its own.
        QStringList commands;
        for (const QString &module : {QStringLiteral("PRAKTYK"), QStringLiteral("RADY")}) {
            FbQuery slides(form->database(), QStringLiteral("bench"));
            slides.addSql(QStringLiteral("select ID, MASTERID from ") + module +
                          QStringLiteral("2 order by MASTERID, KOLEJ"));
            slides.open();
            const QString code = module == QLatin1String("PRAKTYK") ? QStringLiteral("PR") : QStringLiteral("WR");
            QSet<int> seen;
            for (slides.first(); !slides.eof(); slides.next()) {
                const int topic = slides.asInteger(QStringLiteral("MASTERID"));
                const int slide = seen.contains(topic) ? slides.asInteger(QStringLiteral("ID")) : 0;
                seen.insert(topic);
                commands.append(QStringLiteral("%1_%2_%3_%4").arg(kind, code).arg(topic).arg(slide));
            }
        }
        std::stable_sort(commands.begin(), commands.end(), [](const QString &a, const QString &b) {
            return a.endsWith(QLatin1String("_0")) > b.endsWith(QLatin1String("_0")); // whole presentations first
        });
        commands = commands.mid(0, wanted);

        std::printf("%s, %lld windows (%s)\n", qPrintable(folder), qlonglong(commands.size()), qPrintable(kind));
        print("after start-up", started);
        printProcesses();
        QElapsedTimer clock;
        clock.start();
        for (const QString &command : std::as_const(commands)) {
            const int before = form->presentationWindows().size();
            form->runLinkCommand(command);
            if (form->presentationWindows().size() != before + 1) {
                std::fprintf(stderr, "%s opened no window: %s\n", qPrintable(command),
                             qPrintable(run.fakes.messages.messages.join(QLatin1Char('|'))));
                return 1;
            }
            PresentationFrame *frame = form->presentationWindows().last()->frame;
            if (frame->slideType.isEmpty() || frame->slideType == QLatin1String("HTML")) {
                QSignalSpy loaded(frame->browser, &QWebEngineView::loadFinished);
                loaded.wait(15000);
            }
        }
        const double openMs = clock.elapsed();
        settle(2000);
        const Memory opened = measure();
        print(qPrintable(QStringLiteral("with %1 windows open").arg(commands.size())), opened);
        // The windows left behind let their pages rest (neither active nor under the pointer for a second).
        const QList<PresentationWindow *> windows = form->presentationWindows();
        const auto resting = std::count_if(windows.begin(), windows.end(),
                                           [](PresentationWindow *window) { return window->pageRest->isResting(); });
        std::printf("pages resting: %lld of %lld\n", qlonglong(resting), qlonglong(windows.size()));
        printProcesses();
        if (!commands.isEmpty()) {
            std::printf("per window: RSS %.1f MB, PSS %.1f MB; opening took %.0f ms in all\n",
                        (opened.rssMb - started.rssMb) / commands.size(),
                        (opened.pssMb - started.pssMb) / commands.size(), openMs);
        }

        // KOLVA_BENCH_HOLD=<seconds>: the windows stay open that long after the measurement, to be looked at.
        settle(qEnvironmentVariableIntValue("KOLVA_BENCH_HOLD") * 1000);
        ownMb = opened.pssMb - started.pssMb;
        windowCount = commands.size();

        // The pages the windows show, for the anchor.
        for (PresentationWindow *window : form->presentationWindows()) {
            bool done = false;
            QString html;
            window->frame->browser->page()->toHtml([&](const QString &text) {
                html = text;
                done = true;
            });
            QElapsedTimer wait;
            wait.start();
            while (!done && wait.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QFile page(pagesFolder.filePath(QString::number(pageNumber++)));
            if (page.open(QIODevice::WriteOnly))
                page.write(html.toUtf8());
        }

        form->closeAllPresentations();
        settle(2000);
        print("after closing them all", measure());
        run.fakes.messages.answers = {true};
        form->close();
    }

    // The anchor, in a process of its own.
    QProcess anchor;
    anchor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    anchor.start(QCoreApplication::applicationFilePath(),
                 {args[1], QString::number(wanted), kind, QStringLiteral("--bare"), pagesFolder.path()});
    anchor.waitForFinished(300000);
    const QByteArray report = anchor.readAllStandardOutput();
    std::fputs(report.constData(), stdout);
    const int at = report.lastIndexOf("bare views added PSS ");
    if (anchor.exitCode() != 0 || at < 0) {
        std::fprintf(stderr, "the anchor did not run\n");
        return 1;
    }
    const double anchorMb = report.mid(at + 21).split(' ').first().toDouble();
    std::printf("%lld windows open: PSS +%.0f MB; anchor, %d bare web views: PSS +%.0f MB; ratio %.2f\n", windowCount,
                ownMb, pageNumber, anchorMb, ownMb / anchorMb);
    return 0;
}
