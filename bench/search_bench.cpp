// kolva-bench-search: the module search over a large module: the time from the call to the displayed result, and
// how it splits between reading every HTML slide and matching them; beside it, in the same run, the anchor: one
// query of every HTML slide's text (ID, MASTERID, TRESC) and a plain case-blind QString::contains over each, with
// nothing of the program in between. Then the same search with the slide index, built beforehand into a temporary
// folder (its build time printed; KOLVA_BENCH_INDEX_CACHE keeps it elsewhere), and how that splits: the index lookup alone (the candidates' row numbers), the
// candidates' stored text read and confirmed, the rest (the tree); and, for comparison, confirming the candidates
// by reading their text from the content database instead.
//   kolva-bench-search <program folder> [phrase] [runs]
#include "definitionsmodule.h"
#include "fbdatabase.h"
#include "slideindex.h"
#include "slideindexservice.h"
#include "pagebrowser.h"
#include "panelhost.h"
#include "topicmodule.h"
#include "windowenvironment.h"
#include "benchstats.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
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

    // The index, built as the program builds it: on a thread of its own with a connection of its own.
    QTemporaryDir cache;
    FbDatabase::Params params{env.folder + QStringLiteral("dane/KOLVA.FDB"), QStringLiteral("sysdba"), QString(),
                              QStringLiteral("WIN1250"), 3};
    // KOLVA_BENCH_INDEX_CACHE names a cache folder to keep the index in between runs (then the build time printed
    // is only that of opening it when it is there already).
    const QString cacheFolder =
        qEnvironmentVariableIsSet("KOLVA_BENCH_INDEX_CACHE") ? qEnvironmentVariable("KOLVA_BENCH_INDEX_CACHE") : cache.path();
    SlideIndexService service(params, {QStringLiteral("PRAKTYK"), QStringLiteral("RADY")}, cacheFolder);
    QSignalSpy ready(&service, &SlideIndexService::ready);
    timer.start();
    service.prepare();
    if (!service.index() && !ready.wait(3600 * 1000)) {
        std::fprintf(stderr, "the index was not built\n");
        return 1;
    }
    const double buildSeconds = timer.nsecsElapsed() / 1e9;
    std::printf("index build: %.1f s, %.0f MB (%s)\n", buildSeconds,
                QFileInfo(service.indexFile()).size() / 1048576.0, qPrintable(service.indexFile()));

    // The parts of a lookup, on a connection of their own to the index file.
    const QString lower = phrase.toLower();
    const QString pattern = QLatin1Char('%') + caseFolded(lower) + QLatin1Char('%');
    QVector<double> lookups, confirms, finds, indexed, fromContent;
    int candidates = 0, indexHits = 0, contentHits = 0;
    {
        QSqlDatabase parts = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("benchParts"));
        parts.setDatabaseName(service.indexFile());
        parts.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        parts.open();
        for (int run = 0; run < runs; ++run) {
            // The candidates alone: their row numbers.
            QVector<qint64> rows;
            timer.start();
            {
                QSqlQuery query(parts);
                query.setForwardOnly(true);
                query.prepare(QStringLiteral("SELECT rowid FROM slidetext WHERE body LIKE ?"));
                query.addBindValue(pattern);
                query.exec();
                while (query.next())
                    rows.append(query.value(0).toLongLong());
            }
            lookups.append(timer.nsecsElapsed() / 1e6);
            candidates = rows.size();
            // The candidates with their stored text, confirmed.
            timer.start();
            {
                QSqlQuery query(parts);
                query.setForwardOnly(true);
                query.prepare(QStringLiteral("SELECT s.id, t.body FROM slidetext AS t JOIN slide AS s ON s.seq = "
                                             "t.rowid WHERE t.body LIKE ? ORDER BY t.rowid"));
                query.addBindValue(pattern);
                query.exec();
                indexHits = 0;
                while (query.next())
                    indexHits += slideContains(query.value(1).toString(), lower) ? 1 : 0;
            }
            confirms.append(timer.nsecsElapsed() / 1e6);
            // The same candidates confirmed from the content database: their text read by ID, 200 at a time.
            QVector<int> ids;
            {
                QSqlQuery query(parts);
                query.setForwardOnly(true);
                query.prepare(QStringLiteral("SELECT s.id FROM slidetext AS t JOIN slide AS s ON s.seq = t.rowid "
                                             "WHERE t.body LIKE ? ORDER BY t.rowid"));
                query.addBindValue(pattern);
                query.exec();
                while (query.next())
                    ids.append(query.value(0).toInt());
            }
            timer.start();
            contentHits = 0;
            for (int from = 0; from < ids.size(); from += 200) {
                QStringList list;
                for (int i = from; i < std::min<int>(from + 200, ids.size()); ++i)
                    list.append(QString::number(ids.at(i)));
                FbQuery byId(env.shell.database(), QStringLiteral("benchById"));
                byId.addSql(QStringLiteral("select ID, TRESC from PRAKTYK2 where ID in (") +
                            list.join(QLatin1Char(',')) + QLatin1Char(')'));
                byId.forEachRow([&](const QVector<QVariant> &row) {
                    contentHits += slideContains(row.value(1).toString(), lower) ? 1 : 0;
                });
            }
            fromContent.append(timer.nsecsElapsed() / 1e6);
            // What the search asks of the index: candidates of the module, confirmed, in order.
            timer.start();
            const std::optional<QVector<SlideHit>> found =
                service.index()->find(QStringLiteral("PRAKTYK"), lower);
            finds.append(timer.nsecsElapsed() / 1e6);
            if (!found) {
                std::fprintf(stderr, "the index did not answer\n");
                return 1;
            }
            // The whole search with the index.
            env.context.slideIndex = &service;
            timer.start();
            module.search(phrase);
            QApplication::processEvents();
            indexed.append(timer.nsecsElapsed() / 1e6);
            module.endSearch();
            env.context.slideIndex = nullptr;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("benchParts"));
    std::printf("with the index: %d candidates (both modules), %d confirmed hits\n", candidates, indexHits);
    std::printf("index lookup (LIKE, row numbers only): median %.1f ms\n", median(lookups));
    std::printf("lookup + stored text + confirming: median %.1f ms\n", median(confirms));
    std::printf("confirming from the content database instead (text by ID, 200 a query): median %.1f ms (%d hits)\n",
                median(fromContent), contentHits);
    std::printf("SlideIndex::find of the module: median %.1f ms\n", median(finds));
    std::printf("whole search with index: median %.0f ms, first %.0f ms (call to displayed result; the tree is the "
                "rest: %.0f ms)\n",
                median(indexed), indexed.value(0), median(indexed) - median(finds));
    module.stop();
    module.content->setParent(&module);
    return 0;
}
