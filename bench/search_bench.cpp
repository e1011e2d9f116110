// kolva-bench-search: the module search over a large module: the time from the call to the displayed result, and
// how it splits between reading every HTML slide and matching them; beside it, in the same run, the anchor: one
// query of every HTML slide's text (ID, MASTERID, TRESC) and a plain case-blind QString::contains over each, with
// nothing of the program in between.
//   kolva-bench-search <program folder> [phrase] [runs]
#include "definitionsmodule.h"
#include "fbdatabase.h"
#include "pagebrowser.h"
#include "panelhost.h"
#include "topicmodule.h"
#include "windowenvironment.h"
#include "benchstats.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWebEngineProfile>

#include <algorithm>
#include <cstdio>

using namespace kolva;
using kolva::bench::maximum;
using kolva::bench::median;

int main(int argc, char *argv[])
{
    registerContentScheme();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: kolva-bench-search <program folder> [phrase] [runs]\n");
        return 2;
    }
    const QString phrase = args.size() > 2 ? args[2] : QStringLiteral("monitor");
    const int runs = args.size() > 3 ? args[3].toInt() : 5;
    testing::WindowEnvironment env(args[1]);
    installContentScheme(QWebEngineProfile::defaultProfile(), env.folder + QStringLiteral("dane"));
    DefinitionsModule module(env.context, &env.shell);
    auto host = testing::hostPanel(module.content);
    module.start();

    // The anchor: read everything and grep.
    auto readAndGrep = [&](int *hitCount) {
        QElapsedTimer clock;
        clock.start();
        FbQuery query(env.shell.database(), QStringLiteral("benchGrep"));
        query.addSql(QStringLiteral("select ID, MASTERID, TRESC from PRAKTYK2 where TYP = 'HTML'"));
        *hitCount = 0;
        query.forEachRow([&](const QVector<QVariant> &row) {
            *hitCount += row.value(2).toString().contains(phrase, Qt::CaseInsensitive) ? 1 : 0;
        });
        return clock.nsecsElapsed() / 1e6;
    };
    QVector<double> anchors;
    int anchorHits = 0;

    QVector<double> reads, matches, searches;
    qint64 bytes = 0;
    int slides = 0, hits = 0, found = 0;
    QElapsedTimer timer;
    for (int run = 0; run < runs; ++run) {
        // The anchor before the search in even runs, after it in odd ones.
        if (run % 2 == 0)
            anchors.append(readAndGrep(&anchorHits));
        // Reading alone, as the search reads: every HTML slide of the module in one query, one row at a time.
        timer.start();
        module.searchQuery->close();
        module.searchQuery->forEachRow([](const QVector<QVariant> &) {});
        reads.append(timer.nsecsElapsed() / 1e6);
        module.searchQuery->open();
        // Matching alone, over the texts held in memory.
        const QString lower = phrase.toLower();
        const int text = module.searchQuery->fieldIndex(QStringLiteral("TRESC"));
        timer.start();
        hits = 0;
        slides = 0;
        bytes = 0;
        for (module.searchQuery->first(); !module.searchQuery->eof(); module.searchQuery->next()) {
            const QString html = module.searchQuery->valueAt(text).toString();
            bytes += html.size();
            ++slides;
            hits += slideContains(html, lower) ? 1 : 0;
        }
        matches.append(timer.nsecsElapsed() / 1e6);
        module.searchQuery->close();

        // The whole search, from the call until the result is displayed.
        timer.start();
        module.search(phrase);
        QApplication::processEvents();
        searches.append(timer.nsecsElapsed() / 1e6);
        found = 0;
        for (const TreeNode &node : module.tree->nodes()->forest().nodes)
            found += node.kind == 2 ? 1 : 0;
        module.endSearch();
        if (run % 2 == 1)
            anchors.append(readAndGrep(&anchorHits));
    }
    std::printf("%d HTML slides, %.1f MB of text, phrase \"%s\": %d hits, %d found-slide nodes\n", slides,
                bytes / 1048576.0, qPrintable(phrase), hits, found);
    // The first run reads into memory the process has not used yet; later ones may reuse what the last one freed.
    std::printf("reading the slides: median %.0f ms, first %.0f ms\n", median(reads), reads.value(0));
    std::printf("matching them:      median %.0f ms, first %.0f ms\n", median(matches), matches.value(0));
    std::printf("whole search:       median %.0f ms, first %.0f ms (call to displayed result)\n", median(searches),
                searches.value(0));
    std::printf("anchor: one query of every HTML slide and QString::contains: median %.0f ms (%d hits); whole search "
                "/ anchor %.2f\n",
                median(anchors), anchorHits, median(searches) / median(anchors));
    module.stop();
    module.content->setParent(&module);
    return 0;
}
