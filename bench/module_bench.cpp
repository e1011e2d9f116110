// kolva-bench-module: ModuleStart of the definitions module (the whole tree read, one query per node) and the time
// from selecting a presentation to its first HTML slide loaded.
//   kolva-bench-module <program folder> [runs]
#include "definitionsmodule.h"
#include "presentationframe.h"
#include "pagebrowser.h"
#include "windowenvironment.h"
#include "treelistmodule.h"
#include "benchstats.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <QWebEngineProfile>

#include <algorithm>
#include <cstdio>

using namespace kolva;
using kolva::bench::maximum;
using kolva::bench::median;

int main(int argc, char *argv[])
{
    registerContentScheme();
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: kolva-bench-module <program folder> [runs]\n");
        return 2;
    }
    const int runs = args.size() > 2 ? args[2].toInt() : 5;
    testing::WindowEnvironment env(args[1]);
    installContentScheme(QWebEngineProfile::defaultProfile(), env.folder + QStringLiteral("dane"));

    QVector<double> starts, firstSelects, selects;
    int nodes = 0;
    for (int run = 0; run < runs; ++run) {
        DefinitionsModule module(env.context, &env.shell);
        QWidget host;
        host.resize(1000, 700);
        auto *layout = new QVBoxLayout(&host);
        layout->addWidget(module.content);
        host.show();
        QElapsedTimer timer;
        timer.start();
        module.start();
        starts.append(timer.nsecsElapsed() / 1e6);
        nodes = 0;
        QVector<QTreeWidgetItem *> presentations;
        for (QTreeWidgetItemIterator it(module.tree); *it; ++it) {
            ++nodes;
            if ((*it)->data(0, KindRole).toInt() == 1 && presentations.size() < 12)
                presentations.append(*it);
        }
        // The first presentation of a run also starts the web engine's page; the others are what a user meets.
        for (int i = 0; i < presentations.size(); ++i) {
            QSignalSpy loaded(module.presentation->browser, &QWebEngineView::loadFinished);
            timer.restart();
            module.tree->setCurrentItem(presentations[i]);
            if (!loaded.wait(10000))
                continue;
            (i == 0 ? firstSelects : selects).append(timer.nsecsElapsed() / 1e6);
        }
        module.stop();
        module.content->setParent(&module);
    }
    std::printf("%d tree nodes: ModuleStart median %.0f ms; presentation selected to its first slide loaded: median "
                "%.0f ms (first selection after start: %.0f ms); %d runs\n",
                nodes, median(starts), median(selects), median(firstSelects), runs);
    return 0;
}
