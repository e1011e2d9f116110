// kolva-bench-server: many readers of one content database on a Firebird server of this machine, against one reader
// alone in the same run. Each reader is a process of its own with its own connection, as each user's program would
// be, and does what the definitions module costs the database: its start (the topic tree read level by level, then
// the first node's list) and its search query (every HTML slide of the module, read row by row).
//   kolva-bench-server <program folder> [readers] [rounds]
// The server is started by tools/fbserver.sh in a temporary folder and stopped at the end.
#include "benchstats.h"
#include "contentqueries.h"
#include "fbdatabase.h"
#include "localfbserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

using namespace kolva;
using kolva::bench::maximum;
using kolva::bench::median;

namespace {

const QString kRelatedTopics = QStringLiteral("Przykłady/Zagadnienia pokrewne");

// The topic tree of the module as its start reads it: one query per node, the related topics left out.
int readLevel(FbQuery *query, int parentId)
{
    query->close();
    query->setParam(QStringLiteral("popid"), parentId);
    query->open();
    QVector<int> children;
    for (; !query->eof(); query->next()) {
        if (query->asString(QStringLiteral("NAZWA")) != kRelatedTopics)
            children.append(query->asInteger(QStringLiteral("ID")));
    }
    query->close();
    int nodes = children.size();
    for (int id : std::as_const(children))
        nodes += readLevel(query, id);
    return nodes;
}

int moduleStart(FbDatabase *db)
{
    std::unique_ptr<FbQuery> tree(queries::tree(db, QStringLiteral("PRAKTYK1"), nullptr));
    const int nodes = readLevel(tree.get(), 0);
    // The first node shown: a group lists its children.
    tree->setParam(QStringLiteral("popid"), 0);
    tree->open();
    const int first = tree->isEmpty() ? 0 : tree->asInteger(QStringLiteral("ID"));
    tree->setParam(QStringLiteral("popid"), first);
    tree->open();
    return nodes;
}

qint64 searchRead(FbDatabase *db)
{
    std::unique_ptr<FbQuery> search(queries::slideSearch(db, QStringLiteral("PRAKTYK"), nullptr));
    qint64 characters = 0;
    int text = -1;
    search->forEachRow([&](const QVector<QVariant> &row) {
        if (text < 0)
            text = search->fieldIndex(QStringLiteral("TRESC"));
        characters += row.at(text).toString().size();
    });
    return characters;
}

// A reader process: connects, says "ready", waits for a line on its input, then prints one line per round:
// "<module start ms> <search ms> <nodes> <characters>". The password comes in the environment, never on the
// command line.
int reader(const QString &location, int rounds)
{
    FbDatabase db;
    db.open(
        {location, QStringLiteral("sysdba"), qEnvironmentVariable("KOLVA_DB_PASSWORD"), QStringLiteral("WIN1250"), 3});
    std::printf("ready\n");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
    QElapsedTimer timer;
    for (int round = 0; round < rounds; ++round) {
        timer.start();
        const int nodes = moduleStart(&db);
        const double start = timer.nsecsElapsed() / 1e6;
        timer.start();
        const qint64 characters = searchRead(&db);
        const double search = timer.nsecsElapsed() / 1e6;
        std::printf("%.2f %.2f %d %lld\n", start, search, nodes, static_cast<long long>(characters));
        std::fflush(stdout);
    }
    return 0;
}

struct Figures
{
    QVector<double> start, search, total;
    double wallMs = 0;
    int nodes = 0;
    qint64 characters = 0;
};

// Runs count readers at once, all connected before any begins, and gathers their rounds.
bool runReaders(const QString &location, const QString &password, int count, int rounds, Figures *figures)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KOLVA_DB_PASSWORD"), password);
    std::vector<std::unique_ptr<QProcess>> readers;
    for (int i = 0; i < count; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--reader"), location, QString::number(rounds)});
        readers.push_back(std::move(process));
    }
    for (auto &process : readers) {
        while (!process->canReadLine()) {
            if (!process->waitForReadyRead(60000)) {
                std::fprintf(stderr, "a reader did not connect\n");
                return false;
            }
        }
        if (process->readLine().trimmed() != "ready")
            return false;
    }
    QElapsedTimer wall;
    wall.start();
    for (auto &process : readers) {
        process->write("go\n");
        process->waitForBytesWritten(-1);
    }
    // The wall time ends with the last round reported, before the readers' own ends.
    std::vector<QList<QByteArray>> reports(readers.size());
    for (size_t i = 0; i < readers.size(); ++i) {
        while (reports[i].size() < rounds) {
            if (!readers[i]->canReadLine() && !readers[i]->waitForReadyRead(600000))
                return false;
            while (readers[i]->canReadLine())
                reports[i].append(readers[i]->readLine().trimmed());
        }
    }
    figures->wallMs = wall.nsecsElapsed() / 1e6;
    for (size_t i = 0; i < readers.size(); ++i) {
        readers[i]->waitForFinished(-1);
        if (readers[i]->exitStatus() != QProcess::NormalExit || readers[i]->exitCode() != 0)
            return false;
        for (const QByteArray &line : std::as_const(reports[i])) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() != 4)
                return false;
            figures->start.append(fields[0].toDouble());
            figures->search.append(fields[1].toDouble());
            figures->total.append(fields[0].toDouble() + fields[1].toDouble());
            figures->nodes = fields[2].toInt();
            figures->characters = fields[3].toLongLong();
        }
    }
    return figures->total.size() == count * rounds;
}

void print(const char *label, const Figures &f)
{
    std::printf(
        "%-12s module start %8.1f ms (max %8.1f)   search %8.1f ms (max %8.1f)   both %8.1f ms   wall %8.0f ms\n",
        label, median(f.start), maximum(f.start), median(f.search), maximum(f.search), median(f.total), f.wallMs);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 4 && args[1] == QLatin1String("--reader"))
            return reader(args[2], args[3].toInt());
        if (args.size() < 2 || args[1].startsWith(QLatin1Char('-'))) {
            std::fprintf(stderr, "usage: kolva-bench-server <program folder> [readers] [rounds]\n");
            return 2;
        }
        const QString database = args[1] + QStringLiteral("/dane/KOLVA.FDB");
        const int count = args.size() > 2 ? args[2].toInt() : 20;
        const int rounds = args.size() > 3 ? args[3].toInt() : 3;

        testing::LocalFbServer server(QStringLiteral(KOLVA_FBSERVER_SCRIPT));
        if (server.start() != testing::LocalFbServer::StartResult::Running) {
            std::fprintf(stderr, "the server did not start:\n%s\n", qPrintable(server.output()));
            return 1;
        }
        if (!server.addDatabase(database, QStringLiteral("KOLVA.FDB"))) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(database));
            return 1;
        }
        const QString location = server.location(QStringLiteral("KOLVA.FDB"));
        const QString password = server.password();

        // Once to warm the server's cache, which the measured runs then share.
        Figures warm, alone, many;
        if (!runReaders(location, password, 1, 1, &warm) || !runReaders(location, password, 1, rounds, &alone) ||
            !runReaders(location, password, count, rounds, &many)) {
            std::fprintf(stderr, "a reader failed\n");
            return 1;
        }
        std::printf("server 127.0.0.1/%d, %d tree nodes, %.2f MB of slide text per search, %d rounds a reader\n",
                    server.port(), alone.nodes, alone.characters / 1048576.0, rounds);
        print("1 reader", alone);
        const QByteArray label = QByteArray::number(count) + " readers";
        print(label.constData(), many);
        std::printf("ratio %d readers / 1 reader (medians): module start %.1f, search %.1f, both %.1f\n", count,
                    median(many.start) / median(alone.start), median(many.search) / median(alone.search),
                    median(many.total) / median(alone.total));
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "kolva-bench-server: %s\n", e.what());
        return 1;
    }
}
