// kolva-bench-slides: time from "Dalej" to the loaded page of the next HTML slide, in a real frame.
//   kolva-bench-slides <program folder> <module PRAKTYK|RADY> <presentation ID> [steps] [seconds to keep it shown]
#include "presentationframe.h"
#include "pagebrowser.h"
#include "windowenvironment.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineProfile>

#include <algorithm>
#include <cstdio>

using namespace kolva;

int main(int argc, char *argv[])
{
    kolva::registerContentScheme();
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: kolva-bench-slides <program folder> <PRAKTYK|RADY> <presentation ID> [steps]\n");
        return 2;
    }
    const int steps = args.size() > 4 ? args[4].toInt() : 40;
    testing::WindowEnvironment env(args[1]);
    installContentScheme(QWebEngineProfile::defaultProfile(), env.folder + QStringLiteral("dane"));
    PresentationFrame frame(env.context, &env.shell);
    frame.resize(900, 650);
    frame.show();
    frame.start();
    QSignalSpy loaded(frame.browser, &QWebEngineView::loadFinished);
    frame.loadPresentation(args[2], args[3].toInt(), 0, QString(), QString());
    loaded.wait(15000);

    QVector<double> times;
    bool forward = true;
    for (int i = 0; i < steps; ++i) {
        QAction *step = forward ? frame.nextAction : frame.previousAction;
        if (!step->isEnabled()) {
            forward = !forward;
            step = forward ? frame.nextAction : frame.previousAction;
        }
        loaded.clear();
        QElapsedTimer timer;
        timer.start();
        step->trigger();
        if (frame.slideType.isEmpty() || frame.slideType == QLatin1String("HTML")) {
            if (!loaded.wait(10000))
                continue;
            times.append(timer.nsecsElapsed() / 1e6);
        }
    }
    if (times.isEmpty()) {
        std::fprintf(stderr, "no HTML slide was shown\n");
        return 1;
    }
    std::sort(times.begin(), times.end());
    std::printf("%lld HTML slide switches: median %.1f ms, fastest %.1f ms, slowest %.1f ms\n", qlonglong(times.size()),
                times[times.size() / 2], times.first(), times.last());
    if (args.size() > 5) // leave the frame on screen for a look or a screenshot
        QTest::qWait(args[5].toInt() * 1000);
    frame.stop();
    return 0;
}
