// kolva-bench-slides: the next HTML slide of a presentation, from "Dalej" until the page has loaded and until it is
// on screen, in a real frame; and beside it, in the same run, the web engine alone showing the same pages.
//   kolva-bench-slides <program folder> <module PRAKTYK|RADY> <presentation ID> [steps per side] [seconds to keep it
//   shown]
//
// The program's PresentationFrame and a bare QWebEngineView (setHtml of the same composed page, nothing of ours in
// between) stand side by side on the screen and take turns, one step each, the order swapped every round (program
// first, then the anchor first), so that whatever else the machine does hits both alike. The paint probe
// (paintprobe.h) watches the page area of whichever one steps. Needs a display (DISPLAY, e.g. Xvfb); offscreen only
// the load-finished times are measured.
#include "benchstats.h"
#include "fbdatabase.h"
#include "contentqueries.h"
#include "pagebrowser.h"
#include "pagecomposer.h"
#include "pagetemplates.h"
#include "presentationframe.h"
#include "windowenvironment.h"
#include "paintprobe.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <cstdio>
#include <memory>

using namespace kolva;
using kolva::bench::BenchClock;
using kolva::bench::median;
using kolva::bench::millisecondsBetween;
using kolva::bench::PaintProbe;

namespace {

// How long the page area has to stay the same before a step counts as painted.
constexpr int kQuietMs = 400;
constexpr int kTimeoutMs = 10000;

struct Slide
{
    int id = 0;
    bool html = false;
    QString page; // the composed page, as the program hands it to its browser
};

struct Side
{
    QVector<double> loaded, painted, firstChange, gaps, changes, swapped;
    int unsettled = 0;
};

// The web engine's view paints through a Qt Quick scene of its own (in Qt 6.4 a QQuickWidget as the view's focus
// proxy); its afterRendering says a frame has been rendered into the widget's texture, which the window still has to
// compose and hand to the display.
QQuickWindow *sceneOf(QWebEngineView *view)
{
    auto *widget = qobject_cast<QQuickWidget *>(view->focusProxy());
    return widget ? widget->quickWindow() : nullptr;
}

// One step: start mark, the step itself, then until loadFinished and until the page area has settled.
void measureStep(QWebEngineView *view, PaintProbe *probe, Side &side, const std::function<void()> &step)
{
    BenchClock::time_point loadedAt, swappedAt;
    bool loaded = false, swapped = false;
    QMetaObject::Connection swaps;
    if (QQuickWindow *scene = sceneOf(view)) {
        swaps = QObject::connect(
            scene, &QQuickWindow::afterRendering, view,
            [&] {
                swappedAt = BenchClock::now();
                swapped = true;
            },
            Qt::DirectConnection);
    }
    const QMetaObject::Connection connection = QObject::connect(view, &QWebEngineView::loadFinished, view, [&] {
        if (!loaded)
            loadedAt = BenchClock::now();
        loaded = true;
    });
    if (probe)
        probe->arm();
    const BenchClock::time_point start = BenchClock::now();
    if (probe)
        probe->markStart(start);
    step();
    if (probe) {
        const PaintProbe::Result result = probe->waitUntilSettled(kQuietMs, kTimeoutMs);
        if (result.settled) {
            side.painted.append(result.paintedMs);
            side.firstChange.append(result.firstChangeMs);
            side.gaps.append(result.paintedGapMs);
            side.changes.append(result.changes);
        } else {
            ++side.unsettled;
        }
    }
    QElapsedTimer wait;
    wait.start();
    while (!loaded && wait.elapsed() < kTimeoutMs)
        QTest::qWait(1);
    QObject::disconnect(connection);
    QObject::disconnect(swaps);
    if (loaded)
        side.loaded.append(millisecondsBetween(start, loadedAt));
    if (swapped)
        side.swapped.append(millisecondsBetween(start, swappedAt));
}

QRect globalRect(QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

int main(int argc, char *argv[])
{
    kolva::registerContentScheme();
    kolva::composePagesInSoftware(); // as the program does; the anchor beside it in the same process shares it
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: kolva-bench-slides <program folder> <PRAKTYK|RADY> <presentation ID> [steps per "
                             "side] [seconds to keep it shown]\n");
        return 2;
    }
    const QString module = args[2];
    const int topic = args[3].toInt();
    const int steps = args.size() > 4 ? args[4].toInt() : 15;
    testing::WindowEnvironment env(args[1]);
    installContentScheme(QWebEngineProfile::defaultProfile(), env.folder + QStringLiteral("dane"));

    // The presentation's slides, each HTML one composed as the frame composes it.
    const QString slideFolder = env.folder + QStringLiteral("dane/") + module.toLower() + QLatin1Char('/');
    QVector<Slide> slides;
    {
        PageComposer composer;
        composer.start();
        std::unique_ptr<FbQuery> query(queries::slides(env.shell.database(), nullptr));
        queries::setSlides(query.get(), module, topic);
        query->open();
        for (; !query->eof(); query->next()) {
            Slide slide;
            slide.id = query->asInteger(QStringLiteral("ID"));
            const QString type = query->asString(QStringLiteral("TYP"));
            slide.html = type.isEmpty() || type == QLatin1String("HTML");
            if (slide.html) {
                composer.composeSlidePage(query->asString(QStringLiteral("TRESC")), QString(),
                                          QString::fromLatin1(QUrl::toPercentEncoding(slideFolder, "/")));
                slide.page = joinLines(composer.pageLines);
            }
            slides.append(slide);
        }
        composer.stop();
    }
    if (slides.size() < 2) {
        std::fprintf(stderr, "presentation %s %d has fewer than two slides\n", qPrintable(module), topic);
        return 1;
    }

    // The program's frame on the left, the bare view of the same size as its page area on the right.
    PresentationFrame frame(env.context, &env.shell);
    frame.setGeometry(0, 0, 630, 640);
    frame.show();
    frame.start();
    QSignalSpy firstLoad(frame.browser, &QWebEngineView::loadFinished);
    frame.loadPresentation(module, topic, 0, QString(), QString());
    firstLoad.wait(15000);
    QWebEngineView anchor;
    anchor.setGeometry(640, 0, frame.browser->width(), frame.browser->height());
    anchor.show();
    const QUrl base(QStringLiteral("kolva://content/"));
    QSignalSpy anchorLoad(&anchor, &QWebEngineView::loadFinished);
    anchor.setHtml(slides.first().page, base);
    anchorLoad.wait(15000);
    QTest::qWait(500);

    const bool onScreen = QGuiApplication::platformName() == QLatin1String("xcb");
    std::unique_ptr<PaintProbe> programProbe, anchorProbe;
    if (onScreen) {
        programProbe = std::make_unique<PaintProbe>(globalRect(frame.browser));
        anchorProbe = std::make_unique<PaintProbe>(globalRect(&anchor));
        if (!programProbe->isValid() || !anchorProbe->isValid()) {
            std::fprintf(stderr, "the paint probe cannot read the display\n");
            return 1;
        }
    }

    // Where the frame stands in the presentation, and which way it goes: to the end, then back.
    auto position = [&] {
        const int id = frame.slidesQuery->asInteger(QStringLiteral("ID"));
        for (int i = 0; i < slides.size(); ++i) {
            if (slides[i].id == id)
                return i;
        }
        return 0;
    };
    bool forward = true;
    Side program, bare;
    int round = 0;
    // One untimed round first: the first switch of each view also warms the engine up.
    for (int taken = -1; taken < steps; ++round) {
        int at = position();
        if ((forward && at + 1 >= slides.size()) || (!forward && at == 0))
            forward = !forward;
        const int next = forward ? at + 1 : at - 1;
        if (!slides[next].html) {
            // A picture slide: the program steps over it untimed, the anchor has nothing to show.
            (forward ? frame.nextAction : frame.previousAction)->trigger();
            continue;
        }
        const bool warmUp = taken < 0;
        Side programThrowaway, anchorThrowaway;
        auto stepProgram = [&] {
            measureStep(frame.browser, programProbe.get(), warmUp ? programThrowaway : program,
                        [&] { (forward ? frame.nextAction : frame.previousAction)->trigger(); });
        };
        auto stepAnchor = [&] {
            measureStep(&anchor, anchorProbe.get(), warmUp ? anchorThrowaway : bare,
                        [&] { anchor.setHtml(slides[next].page, base); });
        };
        if (round % 2 == 0) {
            stepProgram();
            stepAnchor();
        } else {
            stepAnchor();
            stepProgram();
        }
        ++taken;
    }

    if (program.loaded.isEmpty()) {
        std::fprintf(stderr, "no HTML slide was shown\n");
        return 1;
    }
    QVector<double> sorted = program.loaded;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%lld HTML slide switches: median %.1f ms, fastest %.1f ms, slowest %.1f ms\n",
                qlonglong(sorted.size()), median(sorted), sorted.first(), sorted.last());
    std::printf("anchor (a bare web view, setHtml of the same page): loaded median %.1f ms, ratio %.2f\n",
                median(bare.loaded), median(program.loaded) / median(bare.loaded));
    if (onScreen) {
        if (program.painted.isEmpty() || bare.painted.isEmpty()) {
            std::fprintf(stderr, "the page area never settled\n");
            return 1;
        }
        std::printf("next slide painted: median %.1f ms, anchor %.1f ms, ratio %.2f\n", median(program.painted),
                    median(bare.painted), median(program.painted) / median(bare.painted));
        std::printf("  %lld and %lld steps (program, anchor), %d and %d did not settle; first pixels changed: median "
                    "%.1f ms, anchor %.1f ms; different pictures on the way to the new page: median %.0f, anchor "
                    "%.0f\n",
                    qlonglong(program.painted.size()), qlonglong(bare.painted.size()), program.unsettled,
                    bare.unsettled, median(program.firstChange), median(bare.firstChange), median(program.changes),
                    median(bare.changes));
        std::printf("  the engine's Qt Quick scene rendered its last frame of the step (afterRendering, before the "
                    "window composes it): median %.1f ms, anchor %.1f ms\n",
                    median(program.swapped), median(bare.swapped));
        std::printf("  paint probe: %s of %dx%d every %.1f ms + the copy; uncertainty of a painted time (the gap "
                    "between the copy before and the copy that first showed the final page): median %.1f ms, at most "
                    "%.1f ms\n",
                    qPrintable(programProbe->method()), programProbe->region().width(), programProbe->region().height(),
                    programProbe->periodUs() / 1000.0, median(program.gaps + bare.gaps),
                    kolva::bench::maximum(program.gaps + bare.gaps));
    } else {
        std::printf("no display: the time until painted needs one (DISPLAY, e.g. Xvfb)\n");
    }
    if (args.size() > 5) // leave the frames on screen for a look or a screenshot
        QTest::qWait(args[5].toInt() * 1000);
    frame.stop();
    return 0;
}
