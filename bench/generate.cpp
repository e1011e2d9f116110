// kolva-bench-generate: builds a large content database for the benchmarks with the content tool.
//
// The engine writes a new database page by page with every write waited for on the disk (the file is opened with
// O_DSYNC, as forced writes ask), and once the database outgrows its page cache that wait is all the time takes:
// 100,000 tree nodes took more than ten minutes for the first 0.8 GB of 5.5. So the database is written in a folder
// in memory (/dev/shm, --work-folder) and copied into place at the end, in large blocks.
#include "contentmodel.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace kolva::contenttool;

namespace {

// Polish text of about the given size, with the letters and markup real slides have.
QString slideText(int index, int bytes)
{
    static const QString sentence = QStringLiteral(
        "<p>Pracodawca zapewnia bezpieczne i higieniczne warunki pracy, a pracownik przestrzega zasad BHP "
        "i dba o porządek na stanowisku; żółte oznaczenia wskazują drogi ewakuacyjne.</p>\r\n");
    QString text = QStringLiteral("<h1>Slajd %1</h1>\r\n").arg(index);
    while (text.size() < bytes)
        text += sentence;
    // Cuts to the exact length, even inside a tag or, for a very small size, inside the heading.
    // The length is counted in characters, so the Polish letters make the text longer than this
    // once it is encoded as UTF-8.
    text.truncate(bytes);
    return text;
}

// Copies a file in large blocks (QFile::copy goes 4 KB at a time), keeping its permissions; false on any error.
bool copyFile(const QString &from, const QString &to)
{
    QFile source(from), target(to);
    // A database left by an earlier run goes first, so the copy starts as a new file.
    QFile::remove(to);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly))
        return false;
    QByteArray block;
    // Blocks of 8 MB. An empty block means the end of the file or a read error alike;
    // source.error() tells them apart after the loop.
    while (!(block = source.read(8 << 20)).isEmpty()) {
        if (target.write(block) != block.size())
            return false;
    }
    // Closing writes out what is still buffered, so the target's error is looked at after it; a
    // disk that fills up at the very end is then still reported.
    target.close();
    return target.error() == QFile::NoError && source.error() == QFile::NoError &&
           target.setPermissions(source.permissions());
}

} // namespace

// Builds every row in memory first and writes the database in one go, so memory use grows with
// topics, slides and slide size multiplied together, twice over for the two topic modules.
int main(int argc, char *argv[])
{
    // Must be set before the application object is made, which picks its platform plugin then;
    // with this one no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("Folder to receive dane/KOLVA.FDB."));
    // Registers a numeric option and hands it back, so that its value can be looked up with the
    // same object after parsing.
    auto option = [&](const char *name, const char *help, const char *value) {
        QCommandLineOption o(QString::fromLatin1(name), QString::fromLatin1(help), QStringLiteral("n"),
                             QString::fromLatin1(value));
        parser.addOption(o);
        return o;
    };
    const auto topics = option("topics", "presentations per topic module", "1000");
    const auto slides = option("slides", "slides per presentation", "20");
    const auto slideBytes = option("slide-bytes", "size of an HTML slide", "4000");
    const auto groups = option("groups", "topic groups per module (trees of two levels)", "50");
    const auto depth = option("depth", "levels of the topic tree, presentations included", "2");
    const auto fanout = option("fanout", "sub-groups of a group in deeper trees", "4");
    const auto documents = option("documents", "documents", "500");
    const auto tests = option("tests", "tests", "100");
    const auto questions = option("questions", "questions per test", "30");
    const auto glossary = option("glossary", "glossary entries", "2000");
    QCommandLineOption workFolder(QStringLiteral("work-folder"),
                                  QStringLiteral("Where the database is written before it is copied into place: a "
                                                 "folder in memory (default /dev/shm where it is there), or the output "
                                                 "folder itself with \"-\"."),
                                  QStringLiteral("folder"), QStringLiteral("/dev/shm"));
    parser.addOption(workFolder);
    parser.addHelpOption();
    // Ends the program itself for the help option or an unknown one; showHelp() below does not
    // return either, so one output folder is certain from there on.
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    // A value that is not a number counts as 0, which leaves that part of the content empty and
    // raises no error.
    const auto n = [&](const QCommandLineOption &o) { return parser.value(o).toInt(); };

    QElapsedTimer timer;
    timer.start();
    ContentModel model;
    const QByteArray thumbnail = cardThumbnail(QStringLiteral("Slajd"));
    // Both topic modules get the same shape and the same ids, since the group, presentation and
    // slide numbers start again for each tree.
    for (QVector<TreeRow> *tree : {&model.definitionsTree, &model.tipsTree}) {
        auto &slideRows = tree == &model.definitionsTree ? model.definitionsSlides : model.tipsSlides;
        // Groups: one level of --groups, or --fanout sub-groups per group down to --depth - 1 levels.
        QVector<int> leaves;
        int nextGroup = 1;
        if (n(depth) <= 2) {
            for (int g = 1; g <= n(groups); ++g) {
                tree->append({g, 0, QStringLiteral("Grupa %1 — zagadnienia ogólne").arg(g), QStringLiteral("G"), g});
                leaves.append(g);
            }
            nextGroup = n(groups) + 1;
        } else {
            // Starts from 0, the parent id of top-level rows. Each pass hangs the sub-groups under
            // the level before and makes them the next level: depth 4 and fanout 4 give 4, 16 and
            // 64 groups, and the 64 become the leaves.
            QVector<int> level{0};
            for (int d = 1; d < n(depth); ++d) {
                QVector<int> below;
                for (int parent : std::as_const(level)) {
                    for (int k = 1; k <= n(fanout); ++k) {
                        const int id = nextGroup++;
                        tree->append({id, parent, QStringLiteral("Grupa %1 — poziom %2").arg(id).arg(d),
                                      QStringLiteral("G"), k});
                        below.append(id);
                    }
                }
                level = below;
            }
            leaves = level;
        }
        int slideId = 1;
        for (int t = 1; t <= n(topics); ++t) {
            // Presentations share the tree with the groups, so their ids start at 100001; the two
            // stay apart as long as a tree has no more than 100,000 groups.
            const int id = 100000 + t;
            // Deals the presentations out to the leaves in turn: with 50 groups, presentation 51
            // goes to group 1 again. Without leaves they stand at the top level.
            tree->append({id, leaves.isEmpty() ? 0 : leaves[(t - 1) % leaves.size()],
                          QStringLiteral("Prezentacja %1").arg(t), QStringLiteral("P"), t});
            for (int s = 1; s <= n(slides); ++s) {
                SlideRow row;
                // The id runs on through the whole module while the order restarts in each
                // presentation: with 20 slides each, the second presentation begins with id 21 and
                // order 1.
                row.id = slideId++;
                row.topic = id;
                row.order = s;
                row.type = QStringLiteral("HTML");
                row.name = QStringLiteral("Slajd %1").arg(s);
                row.body = slideText(row.id, n(slideBytes));
                row.thumbnail = thumbnail;
                slideRows.append(row);
            }
        }
        Q_UNUSED(nextGroup);
    }
    for (int g = 1; g <= 10; ++g)
        model.documentGroups.append({g, 0, QStringLiteral("Grupa dokumentów %1").arg(g), QStringLiteral("D"), g});
    // The remainder keeps the group between 1 and 10, the ids made just above: document 1 goes to
    // group 2, document 10 to group 1.
    for (int d = 1; d <= n(documents); ++d)
        model.documents.append({1000 + d, 1 + d % 10, QStringLiteral("Dokument %1").arg(d),
                                QStringLiteral("d%1.rtf").arg(d), QStringLiteral("d%1.png").arg(d), QString(), d});
    model.quizTree.append({1, 0, QStringLiteral("Testy"), QStringLiteral("G"), 1});
    int questionId = 1;
    for (int t = 1; t <= n(tests); ++t) {
        // Tests start at 1001, clear of the single group with id 1 that holds them all; the
        // questions refer to the same number.
        model.quizTree.append({1000 + t, 1, QStringLiteral("Test %1").arg(t), QStringLiteral("T"), t});
        for (int q = 1; q <= n(questions); ++q) {
            QuestionRow row;
            row.id = questionId++;
            row.test = 1000 + t;
            row.question = QStringLiteral("Pytanie %1: który przepis dotyczy przerw w pracy przy monitorze?").arg(q);
            row.answers[0] = QStringLiteral("Odpowiedź pierwsza");
            row.answers[1] = QStringLiteral("Odpowiedź druga");
            row.answers[2] = QStringLiteral("Odpowiedź trzecia");
            row.answers[3] = QStringLiteral("Odpowiedź czwarta");
            // The right answer moves with the question number: B for question 1, C for 2, D for 3,
            // A for 4.
            row.right = QStringLiteral("ABCD").mid(q % 4, 1);
            model.questions.append(row);
        }
    }
    for (int e = 1; e <= n(glossary); ++e)
        model.glossary.append({e, QStringLiteral("Hasło %1").arg(e), slideText(e, 800)});

    const QString folder = QDir(parser.positionalArguments().at(0)).filePath(QStringLiteral("dane"));
    // The folder has to exist before the volumes are compared below, as QStorageInfo describes a
    // mounted volume through an existing path.
    QDir().mkpath(folder);
    const QString database = folder + QStringLiteral("/KOLVA.FDB");
    const QString work = parser.value(workFolder);
    // Staging pays only on another volume: on the same one the database would be written just as
    // slowly and then copied as well.
    const bool staged = work != QLatin1String("-") && QFileInfo(work).isDir() && QFileInfo(work).isWritable() &&
                        QStorageInfo(work) != QStorageInfo(folder);
    // Deleted with the database in it when main returns, after an error too. If it cannot be
    // created, the database is written straight to the output folder.
    QTemporaryDir staging(work + QStringLiteral("/kolva-generate-XXXXXX"));
    // Taken before the writing starts, so it is the share of the total time spent on building the
    // rows.
    const double modelSeconds = timer.elapsed() / 1000.0;
    double copySeconds = 0;
    try {
        if (staged && staging.isValid()) {
            const QString written = staging.filePath(QStringLiteral("KOLVA.FDB"));
            // Reports failure by an exception, caught below, while copyFile() returns false; both
            // ways end with exit code 1.
            writeDatabase(model, written);
            QElapsedTimer copy;
            copy.start();
            if (!copyFile(written, database)) {
                std::fprintf(stderr, "kolva-bench-generate: cannot copy the database to %s\n", qPrintable(database));
                return 1;
            }
            copySeconds = copy.elapsed() / 1000.0;
        } else {
            writeDatabase(model, database);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "kolva-bench-generate: %s\n", e.what());
        return 1;
    }
    // The counts are those of the definitions module, which the tips module matches: the defaults
    // give 20,000 slides and 1,050 tree rows, 50 groups and 1,000 presentations.
    std::printf("generated %lld slides and %lld tree rows per module in %.1f s (the rows in memory %.1f s, the "
                "copy from %s %.1f s), %.0f MB\n",
                qlonglong(model.definitionsSlides.size()), qlonglong(model.definitionsTree.size()),
                timer.elapsed() / 1000.0, modelSeconds, staged ? qPrintable(work) : "nowhere", copySeconds,
                QFileInfo(database).size() / 1048576.0);
    return 0;
}
