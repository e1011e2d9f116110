// kolva-bench-module: ModuleStart of the definitions module and the time from selecting a presentation to its first
// HTML slide loaded; beside it, in the same run, the anchor: one query reading every row of the module's tree table
// (PRAKTYK1), all of them fetched, with nothing of the program in between.
//   kolva-bench-module <program folder> [runs]
// N, "tree nodes", is the number of nodes the tree's model holds after ModuleStart.
#include "definitionsmodule.h"
#include "fbdatabase.h"
#include "presentationframe.h"
#include "pagebrowser.h"
#include "windowenvironment.h"
#include "treelistmodule.h"
#include "benchstats.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWebEngineProfile>

#include <algorithm>
#include <cstdio>

using namespace kolva;
using kolva::bench::maximum;
using kolva::bench::median;

namespace {

// The nodes a model holds: every row under the root and under every row, at every level.
int modelRows(const QAbstractItemModel *model, const QModelIndex &parent = QModelIndex())
{
    int rows = 0;
    for (int row = 0; row < model->rowCount(parent); ++row)
        rows += 1 + modelRows(model, model->index(row, 0, parent));
    return rows;
}

// The anchor: the whole tree table in one query, every row fetched; returns the milliseconds and the rows.
double readWholeTree(FbDatabase *database, int *rows)
{
    FbQuery query(database, QStringLiteral("benchTree"));
    query.addSql(QStringLiteral("select * from PRAKTYK1"));
    QElapsedTimer timer;
    timer.start();
    *rows = 0;
    query.forEachRow([rows](const QVector<QVariant> &) { ++*rows; });
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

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

    QVector<double> starts, firstSelects, selects, anchors;
    int nodes = 0, tableRows = 0;
    for (int run = 0; run < runs; ++run) {
        // The anchor first in odd runs, after the module in even ones.
        if (run % 2 == 1)
            anchors.append(readWholeTree(env.shell.database(), &tableRows));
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
        nodes = modelRows(module.tree->model());
        QVector<QModelIndex> presentations;
        for (const QModelIndex &node : module.tree->nodesInTreeOrder()) {
            if (node.data(KindRole).toInt() == 1 && presentations.size() < 12)
                presentations.append(node);
        }
        // The first presentation of a run also starts the web engine's page; the others are what a user meets.
        for (int i = 0; i < presentations.size(); ++i) {
            QSignalSpy loaded(module.presentation->browser, &QWebEngineView::loadFinished);
            timer.restart();
            module.tree->setCurrentIndex(presentations[i]);
            if (!loaded.wait(10000))
                continue;
            (i == 0 ? firstSelects : selects).append(timer.nsecsElapsed() / 1e6);
        }
        module.stop();
        module.content->setParent(&module);
        if (run % 2 == 0)
            anchors.append(readWholeTree(env.shell.database(), &tableRows));
    }
    std::printf("%d tree nodes: ModuleStart median %.0f ms; presentation selected to its first slide loaded: median "
                "%.0f ms (first selection after start: %.0f ms); %d runs\n",
                nodes, median(starts), median(selects), median(firstSelects), runs);
    std::printf("anchor: one query of all %d rows of PRAKTYK1, every row fetched: median %.1f ms; ModuleStart / anchor "
                "%.1f\n",
                tableRows, median(anchors), median(starts) / median(anchors));
    return 0;
}
