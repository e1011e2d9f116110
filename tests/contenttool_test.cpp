/*
 * Tests the content builder in two ways: as a separate process through runTool, to see exit codes,
 * error text and relative paths, and by calling its functions directly, to see exceptions, parsed
 * models and written bytes. Most build tests start from cleanSources, spoil or rearrange it, write
 * it out with writeSources and compare snapshots from filesUnder taken before and after.
 * initTestCase builds a reference content into m_work that the relative path tests compare with,
 * so it has to succeed first. Tests that alter sources work in a temporary folder of their own.
 */
#include "contentcheck.h"
#include "contentmodel.h"
#include "records.h"

#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace kolva::contenttool;
using kolva::testing::documentRecord;
using kolva::testing::nodeRecord;
using kolva::testing::slideRecord;

namespace {

// The macro has to expand to a string literal, as QStringLiteral accepts nothing else.
const QString kContentTool = QStringLiteral(KOLVA_CONTENT_TOOL);

// The name may hold subfolders, as in pictures/dokum/wzor.svg; they are created on the way. An
// existing file is overwritten. The file is closed on return, so its bytes are on disk before a
// tool process starts to read them.
void writeSource(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray square(const char *colour)
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\"><rect width=\"40\" "
                      "height=\"30\" fill=\"") +
           colour + "\"/></svg>";
}

// A small content set that checks clean, naming a file of every kind the tool writes: a picture slide, a page and a
// glossary entry with pictures, a document with its previews, a film.
QMap<QString, QByteArray> cleanSources()
{
    // Test 3 gets ten questions, with IDs 30 to 39, which refer to it by that number.
    QString test = nodeRecord(3, 0, "T", 1, "Test");
    for (int id = 30; id < 40; ++id)
        test +=
            QString("@question\nid: %1\ntest: 3\nq: Pytanie %1?\na: A\nb: B\nc: C\nd: D\nanswer: B\nlink:\n\n").arg(id);
    // Keys are paths inside the source folder and values are file contents. Records name PNG files
    // where the sources hold SVG drawings of the same base name: biurko.png stands for
    // pictures/praktyk/biurko.svg. The link to the film puts AVI_ before the file name given in
    // film.txt. No record names wzor2, and checkContent must still report nothing. A test that
    // spoils one entry relies on the rest being accepted, or it would see some other error first.
    return {
        {"praktyk.rec",
         (nodeRecord(1, 0, "P", 1, "Stanowisko") +
          slideRecord(10, 1, 1, "<p><img src=\"biurko.png\"> <a href=\"AVI_przerwa.avi\">Przerwa</a></p>") +
          "@slide\nid: 11\ntopic: 1\norder: 2\ntype: PNG\nname: Biurko\nfile: biurko.png\n\n")
             .toUtf8()},
        {"dokum.rec",
         (nodeRecord(2, 0, "D", 1, "Wzory") + documentRecord(20, 2, 1, "Wzór", "wzor.txt", "wzor.png", "")).toUtf8()},
        {"test.rec", test.toUtf8()},
        {"slownik.rec", "@entry\nid: 1\nword: Ergonomia\n---\n<p><img src=\"rysunek.png\"></p>\n"},
        {"film.txt", "file: przerwa.avi\nwidth: 64\nheight: 48\nseconds: 1\nfps: 2\ncaption: Przerwa\n"},
        {"pictures/praktyk/biurko.svg", square("green")},
        {"pictures/dokum/wzor.svg", square("white")},
        {"pictures/dokum/wzor2.svg", square("white")},
        {"pictures/slownik/rysunek.svg", square("blue")},
        {"files/dokum/wzor.txt", "Wzór dokumentu"},
    };
}

// Files already in the folder that the map does not name are left in place.
void writeSources(const QString &folder, const QMap<QString, QByteArray> &sources)
{
    for (auto it = sources.cbegin(); it != sources.cend(); ++it)
        writeSource(folder, it.key(), it.value());
}

// Every file under folder but the database, with its bytes; symbolic links as their targets.
QMap<QString, QByteArray> filesUnder(const QString &folder, bool withDatabase = false)
{
    // Names are relative to the folder, so trees in different places can be compared. A folder
    // that does not exist gives an empty map. Directories themselves are not recorded, so an empty
    // folder cannot be told from an absent one here.
    QMap<QString, QByteArray> files;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString name = QDir(folder).relativeFilePath(path);
        // This has to come before the isDir test, which follows links: a link to a folder would be
        // skipped as a directory and a new or changed link would go unnoticed.
        if (info.isSymLink()) {
            files.insert(name, "-> " + info.symLinkTarget().toUtf8());
            continue;
        }
        // Two separate builds are compared without the database, which is examined by checkContent
        // instead. Snapshots of one output before and after a refused build include it, since
        // there its bytes must not change at all.
        if (info.isDir() || (!withDatabase && path.endsWith(".FDB")))
            continue;
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        files.insert(name, file.readAll());
    }
    return files;
}

// Gives one line per finding, for the message of a failed QVERIFY2.
QString describe(const QVector<Finding> &findings)
{
    QStringList lines;
    for (const Finding &finding : findings)
        lines.append(formatFinding(finding));
    return lines.join('\n');
}

// An exit code of -1 stands for a run that gave none: the tool did not start, did not end in time
// or crashed. A test expecting 1 therefore does not mistake a crash for a refusal.
struct ToolRun
{
    int exitCode = -1;
    QString errors;
};

// Runs the tool and waits up to two minutes. Relative arguments are resolved by the tool from
// workingFolder, which leaves the working folder of the test process alone. Error output is
// returned only for a run that ended.
ToolRun runTool(const QString &workingFolder, const QStringList &arguments)
{
    QProcess tool;
    tool.setWorkingDirectory(workingFolder);
    tool.start(kContentTool, arguments);
    if (!tool.waitForFinished(120000))
        return {};
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromUtf8(tool.readAllStandardError())};
}

} // namespace

// Holds in m_work what the slots share: the sources zrodla, the reference content wzorzec, the
// working folder praca and dowiazanie, a symbolic link to the sources. Slots read zrodla and
// wzorzec but must not change them, since slots that run later depend on both.
class ContentToolTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_work;

private slots:
    // Builds the reference from absolute paths. If a check fails here, Qt Test runs none of the
    // other slots, so they can take the sources and the reference for granted.
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        writeSources(m_work.filePath("zrodla"), cleanSources());
        QVERIFY(QDir(m_work.path()).mkdir("praca"));
        QVERIFY(QFile::link(m_work.filePath("zrodla"), m_work.filePath("dowiazanie")));
        const ToolRun run = runTool(m_work.path(), {"build", m_work.filePath("zrodla"), m_work.filePath("wzorzec")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        // An exit code of 0 only says that the tool was satisfied; the content it wrote is checked
        // on its own.
        const QVector<Finding> findings = checkContent(locateContent(m_work.filePath("wzorzec")));
        QVERIFY2(findings.isEmpty(), qPrintable(describe(findings)));
    }

    // A relative folder is taken from the working folder, whatever the tool does with it afterwards.
    void build_relativeFolders_sameContentAsAbsolute_data()
    {
        QTest::addColumn<QString>("workingFolder");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("output");
        // The place, counted from m_work, where the result has to appear; output is the same place
        // as the tool is given it, counted from the working folder.
        QTest::addColumn<QString>("builtIn");
        QTest::newRow("source above, output below") << "praca"
                                                    << "../zrodla"
                                                    << "wynik1"
                                                    << "praca/wynik1";
        // From praca, ../praca/./wynik2/ goes up, comes back down and ends in a slash, and has to
        // mean plain praca/wynik2.
        QTest::newRow("dot segments and slashes") << "praca"
                                                  << "./../zrodla/"
                                                  << "../praca/./wynik2/"
                                                  << "praca/wynik2";
        // An empty working folder is m_work itself. Since praca/a does not exist yet, the tool has
        // to create both levels of the output.
        QTest::newRow("both below, output nested") << ""
                                                   << "zrodla"
                                                   << "praca/a/b"
                                                   << "praca/a/b";
        QTest::newRow("source through a symbolic link") << "praca"
                                                        << "../dowiazanie"
                                                        << "wynik3"
                                                        << "praca/wynik3";
    }
    void build_relativeFolders_sameContentAsAbsolute()
    {
        QFETCH(QString, workingFolder);
        QFETCH(QString, source);
        QFETCH(QString, output);
        QFETCH(QString, builtIn);
        // Taken before the run, to show below that the build put nothing into its source folder
        // and changed nothing there.
        const auto sourcesBefore = filesUnder(m_work.filePath("zrodla"));
        const ToolRun run = runTool(m_work.filePath(workingFolder), {"build", source, output});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        const auto built = filesUnder(m_work.filePath(builtIn));
        const auto expected = filesUnder(m_work.filePath("wzorzec"));
        // Comparing the names first makes a failure say which file differs in the two lists; the
        // comparison of contents after it can only say that something is different.
        QCOMPARE(built.keys(), expected.keys());
        QVERIFY(built == expected);
        QCOMPARE(filesUnder(m_work.filePath("zrodla")), sourcesBefore);
        // The snapshots above leave the database out, so this is what covers it.
        const QVector<Finding> findings = checkContent(locateContent(m_work.filePath(builtIn)));
        QVERIFY2(findings.isEmpty(), qPrintable(describe(findings)));
    }

    // A build that fails leaves the output folder as it was: the previous content, or no folder at all.
    void build_failing_leavesOutputAsItWas_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("previousOutput");
        QTest::addColumn<QString>("message");
        // A name in RADY1 may have 128 characters, so 200 are refused.
        const QByteArray longName = QByteArray(200, 'x');
        // The bytes of a row are added to the end of the named file. This second entry has an ID
        // but no word, while the entry already in slownik.rec stays valid.
        QTest::newRow("faulty record file")
            << "slownik.rec" << QByteArray("@entry\nid: 2\n") << true << "missing field 'word'";
        QTest::newRow("value the database refuses")
            << "rady.rec"
            << "@node\nid: 1\nparent: 0\ntype: P\norder: 1\nname: " + longName + "\n"
            << true << "RADY1";
        QTest::newRow("drawing that is no SVG")
            << "pictures/praktyk/zly.svg" << QByteArray("<svg") << true << "not a valid SVG drawing";
        // The same fault as in the first row, but with no content to preserve: here the output
        // folder must not come into being.
        QTest::newRow("no previous output")
            << "slownik.rec" << QByteArray("@entry\nid: 2\n") << false << "missing field 'word'";
    }
    void build_failing_leavesOutputAsItWas()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, previousOutput);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString output = dir.filePath("wynik");
        if (previousOutput) {
            // The earlier content is built from the shared sources, not from the spoiled ones
            // written below.
            const ToolRun first = runTool(dir.path(), {"build", m_work.filePath("zrodla"), output});
            QVERIFY2(first.exitCode == 0, qPrintable(first.errors));
        }
        auto sources = cleanSources();
        // This drawing is not in the earlier content. If a failing build let part of its work
        // reach the output, the picture made from it would show up in the second snapshot.
        sources.insert("pictures/praktyk/nowy.svg", square("red"));
        // QMap::value gives empty bytes for a name the set lacks, so rady.rec and zly.svg consist
        // of the row's bytes alone, whereas slownik.rec keeps its entry and gains the faulty one.
        sources.insert(file, sources.value(file) + bytes);
        writeSources(dir.filePath("zrodla"), sources);
        const auto before = filesUnder(output, true);

        const ToolRun run = runTool(dir.path(), {"build", "zrodla", "wynik"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        // Needed beside the snapshots, which look the same for an empty output folder as for none.
        QCOMPARE(QFileInfo::exists(output), previousOutput);
        const auto after = filesUnder(output, true);
        QCOMPARE(after.keys(), before.keys());
        QVERIFY(after == before);
    }

    // A name in the sources leads to a file of its own folder only: never up and out of it, to an absolute path, or
    // through a symbolic link. The build stops at the first that does not, writing nothing.
    void build_nameLeadingOutOfItsFolder_isRefused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("link"); // a symbolic link made in the sources to a file or folder outside them
        QTest::addColumn<QString>("message");
        const QByteArray node = "@node\nid: 1\nparent: 0\ntype: P\norder: 1\nname: Stanowisko\n\n";
        const QByteArray slide = node + "@slide\nid: 11\ntopic: 1\norder: 1\ntype: PNG\nname: Biurko\n";
        const QByteArray group = "@node\nid: 2\nparent: 0\ntype: D\norder: 1\nname: Wzory\n\n";
        // Three steps up from dane/film inside wynik end in the temporary folder itself. The
        // snapshots cover that folder whole, so a film written there would be seen.
        QTest::newRow("film above the output")
            << "film.txt" << QByteArray("file: ../../../ESCAPED_FILM.avi\nwidth: 64\nheight: 48\nseconds: 1\nfps: 2\n")
            << QString() << "film.txt:1: field 'file' names '../../../ESCAPED_FILM.avi', which lies outside dane/film";
        // Two steps up from zrodla/thumbnails, tajne/tajny.txt really exists, so the refusal
        // cannot be due to a file that is not there.
        QTest::newRow("thumbnail above the sources")
            << "praktyk.rec" << slide + "file: biurko.png\nthumbnail: ../../tajne/tajny.txt\n"
            << QString()
            << "praktyk.rec:15: field 'thumbnail' names '../../tajne/tajny.txt', which lies outside thumbnails";
        QTest::newRow("thumbnail by an absolute path")
            << "praktyk.rec" << slide + "thumbnail: /etc/passwd\nfile: biurko.png\n"
            << QString() << "praktyk.rec:14: field 'thumbnail' names '/etc/passwd', which lies outside thumbnails";
        QTest::newRow("thumbnail through a symbolic link")
            << "praktyk.rec" << slide + "file: biurko.png\nthumbnail: praktyk/skrot.bmp\n"
            << "thumbnails/praktyk/skrot.bmp"
            << "praktyk.rec:15: field 'thumbnail' names 'praktyk/skrot.bmp', which lies outside thumbnails";
        // No obraz.png is created in this test: the name is refused for where it leads, whether or
        // not a file is there.
        QTest::newRow("picture slide above its folder")
            << "praktyk.rec" << slide + "file: ../../tajne/obraz.png\n"
            << QString()
            << "praktyk.rec:14: field 'file' names '../../tajne/obraz.png', which lies outside dane/praktyk";
        QTest::newRow("document by an absolute path")
            << "dokum.rec"
            << group + "@document\nid: 20\ngroup: 2\norder: 1\nname: W\nfile: /etc/passwd\npreview: wzor.png\n"
            << QString() << "dokum.rec:13: field 'file' names '/etc/passwd', which lies outside dane/dokum";
        // Backslashes count as separators when the path is judged, but the message repeats the
        // name as it was written in the record.
        QTest::newRow("preview written with backslashes")
            << "dokum.rec"
            << group + "@document\nid: 20\ngroup: 2\norder: 1\nname: W\nfile: wzor.txt\npreview: ..\\..\\obraz.png\n"
            << QString() << "dokum.rec:14: field 'preview' names '..\\..\\obraz.png', which lies outside dane/dokum";
        // The sources are otherwise unchanged and no record names this link. Its presence under
        // files is enough to stop the build.
        QTest::newRow("copied file through a symbolic link")
            << QString() << QByteArray() << "files/dokum/skrot.txt"
            << "files/dokum/skrot.txt is a symbolic link that leads out of files";
        QTest::newRow("drawing through a symbolic link")
            << QString() << QByteArray() << "pictures/praktyk/skrot.svg"
            << "pictures/praktyk/skrot.svg is a symbolic link that leads out of pictures";
        // Here the name itself is harmless and thumbnails is the link, leading to the folder
        // tajne, where a tajny.txt does exist. The message has to blame the folder rather than the
        // field.
        QTest::newRow("folder of thumbnails that is a symbolic link")
            << "praktyk.rec" << slide + "file: biurko.png\nthumbnail: tajny.txt\n"
            << "thumbnails"
            << "thumbnails is a symbolic link that leads out of the source folder";
        QTest::newRow("folder of copied files through a symbolic link")
            << QString() << QByteArray() << "files/film"
            << "files/film is a symbolic link that leads out of files";
    }
    void build_nameLeadingOutOfItsFolder_isRefused()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, link);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // These files lie beside the sources and the output, inside the temporary folder, and
        // serve as targets for names and links that lead out.
        writeSource(dir.filePath("tajne"), "tajny.txt", "TAJNE");
        writeSource(dir.filePath("tajne"), "rysunek.svg", square("black"));
        const ToolRun first = runTool(dir.path(), {"build", m_work.filePath("zrodla"), "wynik"});
        QVERIFY2(first.exitCode == 0, qPrintable(first.errors));
        const QString sources = dir.filePath("zrodla");
        writeSources(sources, cleanSources());
        // The row's bytes replace the file here rather than being added to it, so that line
        // numbers count from its first line.
        if (!file.isEmpty()) {
            QFile::remove(sources + '/' + file);
            writeSource(sources, file, bytes);
        }
        if (!link.isEmpty()) {
            QDir().mkpath(QFileInfo(sources + '/' + link).absolutePath());
            // The target is of the kind the link's name suggests, so nothing but its place is
            // wrong: a drawing for .svg, a text file for another name with a dot such as
            // skrot.bmp, and the folder for a name without one such as files/film.
            const QString target = link.endsWith(".svg") ? "tajne/rysunek.svg"
                                   : link.contains('.')  ? "tajne/tajny.txt"
                                                         : "tajne";
            QVERIFY(QFile::link(dir.filePath(target), sources + '/' + link));
        }
        // Covers sources, link targets and earlier output together, database included, so a stray
        // file in the temporary folder is noticed wherever it lands.
        const auto before = filesUnder(dir.path(), true);

        // The tool runs inside the source folder, which makes the source a single dot and the
        // output a path through the parent.
        const ToolRun run = runTool(sources, {"build", ".", "../wynik"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        const auto after = filesUnder(dir.path(), true);
        QCOMPARE(after.keys(), before.keys());
        QVERIFY(after == before);
    }

    // The database holds windows-1250 text and the sources are UTF-8: what does not fit either stops the build at its
    // place, instead of becoming question marks or replacement characters in the content.
    void build_textTheContentCannotHold_isRefused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray node = "@node\nid: 1\nparent: 0\ntype: P\norder: 1\nname: ";
        // In windows-1250 the byte B3 is a letter. In UTF-8 it can only continue a character, and
        // after a plain s there is none to continue.
        QTest::newRow("record file saved in windows-1250") << "praktyk.rec" << node + "Krzes\xB3o\n"
                                                           << "praktyk.rec:6: the text is not valid UTF-8";
        QTest::newRow("broken UTF-8 in a body")
            << "slownik.rec" << QByteArray("@entry\nid: 1\nword: A\n---\n<p>a</p>\n<p>\xC3\x28</p>\n")
            << "slownik.rec:6: the text is not valid UTF-8";
        QTest::newRow("film description saved in windows-1250")
            << "film.txt" << QByteArray("file: a.avi\ncaption: Przerwa \xB3\xB9\n")
            << "film.txt:2: the text is not valid UTF-8";
        // This character takes two UTF-16 units in a QString. The message has to show it whole, as
        // U+1F600, not as one half of the pair.
        QTest::newRow("emoji in a name") << "praktyk.rec" << node + "Biurko \xF0\x9F\x98\x80\n"
                                         << "praktyk.rec:6: field 'name' holds '\xF0\x9F\x98\x80' (U+1F600), "
                                            "which windows-1250, the code page of the database, cannot hold";
        QTest::newRow("Cyrillic letter in an answer")
            << "test.rec"
            << QByteArray("@question\nid: 5\ntest: 3\nq: Co?\na: A\nb: B\nc: \xD0\x96uk\nd: D\nanswer: A\n")
            << "test.rec:7: field 'c' holds '\xD0\x96' (U+0416)";
        QTest::newRow("emoji on the third line of a body")
            << "slownik.rec" << QByteArray("@entry\nid: 1\nword: A\n---\n<p>a</p>\n<p>b</p>\n<p>\xF0\x9F\x98\x80</p>\n")
            << "slownik.rec:7: field 'body' holds '\xF0\x9F\x98\x80' (U+1F600)";
        // The file holds plain ASCII here, so its bytes pass as UTF-8. The arrow appears once the
        // quoted value is decoded, which is why the decoded value has to be checked and not the
        // text of the file.
        QTest::newRow("arrow written as an escape") << "praktyk.rec" << node + "\"a \\u2192 b\"\n"
                                                    << "praktyk.rec:6: field 'name' holds '\xE2\x86\x92' (U+2192)";
    }
    void build_textTheContentCannotHold_isRefused()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        auto sources = cleanSources();
        sources.insert(file, bytes);
        writeSources(dir.filePath("zrodla"), sources);
        // Called directly, the build reports a refusal by throwing ContentError, whose text is
        // UTF-8. An exception of another type is not caught here and fails the test.
        try {
            buildContent(dir.filePath("zrodla"), dir.filePath("wynik"));
            QFAIL("the sources were built");
        } catch (const ContentError &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(message), e.what());
        }
        // There was no output folder before, so a refused build must not leave one, not even
        // empty.
        QVERIFY(!QFileInfo::exists(dir.filePath("wynik")));
    }

    // The database refuses a value longer than its column in its own words, about the row it was given; the build
    // says which field of which record it was, and how long it may be.
    void build_valueLongerThanItsColumn_namesFieldAndLimit_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("schema"); // schema.sql, when given
        QTest::addColumn<QString>("message");
        const QByteArray node = "@node\nid: 1\nparent: 0\ntype: P\norder: 1\nname: ";
        // One character over the limit of 128, the shortest name that has to be refused.
        QTest::newRow("topic name") << "praktyk.rec" << node + QByteArray(129, 'x') + "\n"
                                    << QString()
                                    << "praktyk.rec:6: field 'name' is 129 characters long, but NAZWA of PRAKTYK1 "
                                       "holds at most 128";
        // The letter takes two bytes in UTF-8, so 129 of them make 258 bytes. The message has to
        // say 129: the limit is counted in characters.
        QTest::newRow("Polish letters counted as characters")
            << "rady.rec" << node + QString(129, QChar(u'ż')).toUtf8() + "\n"
            << QString() << "rady.rec:6: field 'name' is 129 characters long, but NAZWA of RADY1 holds at most 128";
        QTest::newRow("slide type") << "praktyk.rec"
                                    << node + "A\n\n@slide\nid: 2\ntopic: 1\norder: 1\ntype: HTMLX\nname: S\n"
                                    << QString()
                                    << "praktyk.rec:12: field 'type' is 5 characters long, but TYP of PRAKTYK2 holds "
                                       "at most 4";
        // The seven characters of the prefix and 60 digits make 67, three more than the column
        // holds.
        QTest::newRow("question link")
            << "test.rec"
            << "@question\nid: 5\ntest: 3\nq: Co?\na: A\nb: B\nc: C\nd: D\nanswer: A\nlink: OR0_PR_" +
                   QByteArray(60, '1') + "\n"
            << QString() << "test.rec:10: field 'link' is 67 characters long, but LINK of TEST2 holds at most 64";
        // Turns the built-in statements into the text of a schema.sql and shortens one column. The
        // search text includes PODGLAD so that it matches the table of documents and leaves other
        // NAZWA columns alone. If the wording of the default schema changes, nothing is replaced,
        // the name of 11 characters fits again and this row fails.
        QString schema = defaultSchema().join(";\n");
        schema.replace("NAZWA VARCHAR(128), PLIK VARCHAR(256), PODGLAD",
                       "NAZWA VARCHAR(10), PLIK VARCHAR(256), PODGLAD");
        QTest::newRow("size declared in schema.sql")
            << "dokum.rec"
            << QByteArray(
                   "@document\nid: 20\ngroup: 2\norder: 1\nname: Wzór umowy.\nfile: wzor.txt\npreview: wzor.png\n")
            << schema << "dokum.rec:5: field 'name' is 11 characters long, but NAZWA of DOKUM2 holds at most 10";
    }
    void build_valueLongerThanItsColumn_namesFieldAndLimit()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, schema);
        QFETCH(QString, message);
        QTemporaryDir dir;
        auto sources = cleanSources();
        sources.insert(file, bytes);
        if (!schema.isEmpty())
            sources.insert("schema.sql", schema.toUtf8());
        writeSources(dir.filePath("zrodla"), sources);
        try {
            buildContent(dir.filePath("zrodla"), dir.filePath("wynik"));
            QFAIL("the sources were built");
        } catch (const ContentError &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(message), e.what());
        }
    }

    // The first argument decides which lists of the model are filled, here the definitions and not
    // the tips; the second is the file name used in messages.
    void parseRecords_slidesWithBodies()
    {
        ContentModel model;
        parseRecords("praktyk", "praktyk.rec",
                     "# komentarz\n"
                     "@node\nid: 1\nparent: 0\ntype: P\norder: 3\nname: Krzesło biurowe\n\n"
                     "@slide\nid: 7\ntopic: 1\norder: 1\ntype: HTML\nname: Oparcie\nfile:\n---\n"
                     "<p>Wiersz 1</p>\n\n<p>Wiersz 2</p>\n\n\n"
                     "@slide\nid: 8\ntopic: 1\norder: 2\ntype: PNG\nname: Rysunek\nfile: krzeslo.png\n",
                     model);
        QCOMPARE(model.definitionsTree.size(), 1);
        QCOMPARE(model.definitionsTree[0].name, QStringLiteral("Krzesło biurowe"));
        QCOMPARE(model.definitionsTree[0].order, 3);
        QCOMPARE(model.definitionsSlides.size(), 2);
        // Lines of a body are joined with CR LF whatever the source uses. Blank lines inside it
        // are kept, while those between its end and the next record are dropped.
        QCOMPARE(model.definitionsSlides[0].body, QStringLiteral("<p>Wiersz 1</p>\r\n\r\n<p>Wiersz 2</p>"));
        QCOMPARE(model.definitionsSlides[0].file, QString());
        QCOMPARE(model.definitionsSlides[1].file, QStringLiteral("krzeslo.png"));
        // The second slide has no --- line and so an empty body: the first slide's text must not
        // carry over.
        QVERIFY(model.definitionsSlides[1].body.isEmpty());
        QVERIFY(model.tipsTree.isEmpty());
    }

    void parseRecords_questionsAndDocuments()
    {
        ContentModel model;
        parseRecords("test", "test.rec",
                     "@question\nid: 5\ntest: 2\nq: Co to jest?\na: A1\nb: B1\nc: C1\nd: D1\nanswer: C\nlink: SL_1\n",
                     model);
        QCOMPARE(model.questions.size(), 1);
        // Answers are stored in the order a, b, c, d, so index 2 is c.
        QCOMPARE(model.questions[0].answers[2], QStringLiteral("C1"));
        QCOMPARE(model.questions[0].right, QStringLiteral("C"));
        // The same model is passed again: a call adds to what earlier files put there, which is
        // how several record files make one content.
        parseRecords("dokum", "dokum.rec",
                     "@document\nid: 3\ngroup: 1\norder: 1\nname: Wzór\nfile: a.rtf\npreview: a.png\nlink:\n", model);
        QCOMPARE(model.documents.size(), 1);
        QVERIFY(model.documents[0].link.isEmpty());
    }

    void parseRecords_faults_nameFileAndLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Two ways of counting lines meet in these rows. A fault in a record as a whole, such as a
        // missing field or a bad number, is reported at the line where the record starts. A line
        // that does not belong, such as an unknown field, is reported at its own place.
        QTest::newRow("missing field") << "@node\nid: 1\nparent: 0\ntype: G\norder: 1\n"
                                       << "x.rec:1: missing field 'name'";
        QTest::newRow("not a number") << "\n@node\nid: jeden\nparent: 0\ntype: G\norder: 1\nname: A\n"
                                      << "x.rec:2: field 'id' is not a number";
        QTest::newRow("unknown kind") << "@slajd\nid: 1\n"
                                      << "x.rec:1: unknown record kind '@slajd'";
        QTest::newRow("duplicate id") << "@node\nid: 1\nparent: 0\ntype: G\norder: 1\nname: A\n"
                                         "@node\nid: 1\nparent: 0\ntype: G\norder: 2\nname: B\n"
                                      << "x.rec:7: duplicate ID 1";
        QTest::newRow("text before record") << "id: 1\n"
                                            << "x.rec:1: text before the first record";
        QTest::newRow("bad line") << "@node\nid 1\n"
                                  << "x.rec:2: expected 'field: value'";
        // A value that opens with a quote is read as quoted text, and there a backslash followed
        // by q is no valid escape.
        QTest::newRow("broken quoted value") << "@node\nid: 1\nparent: 0\ntype: G\norder: 1\nname: \"a\\qb\"\n"
                                             << "x.rec:1: field 'name' is not a well-formed quoted text";
        QTest::newRow("negative id") << "@node\nid: -3\nparent: 0\ntype: G\norder: 1\nname: A\n"
                                     << "x.rec:1: field 'id' is -3: an ID is a whole number above 0";
        QTest::newRow("id 0") << "@slide\nid: 0\ntopic: 1\norder: 1\ntype: HTML\nname: S\n"
                              << "x.rec:1: field 'id' is 0: an ID is a whole number above 0";
        // A parent of 0 is allowed and means that the node has none, unlike an ID, which has to be
        // above 0.
        QTest::newRow("negative parent") << "@node\nid: 1\nparent: -1\ntype: G\norder: 1\nname: A\n"
                                         << "x.rec:1: field 'parent' is -1: it names a row by its ID, or none by 0";
        QTest::newRow("unknown field") << "@node\nid: 1\nparent: 0\ntype: G\norder: 1\nname: A\ncolour: red\n"
                                       << "x.rec:7: unknown field 'colour' in a @node record";
        QTest::newRow("field of another kind") << "@node\nid: 1\nfile: a.png\nparent: 0\ntype: G\norder: 1\nname: A\n"
                                               << "x.rec:3: unknown field 'file' in a @node record";
        QTest::newRow("body of a record that has none")
            << "@node\nid: 1\nparent: 0\ntype: G\norder: 1\nname: A\n---\n<p>a</p>\n"
            << "x.rec:7: a @node record has no body";
        // A body can be given as a quoted field or after the --- line. Given both ways, it is
        // refused rather than one of them being chosen.
        QTest::newRow("body twice") << "@slide\nid: 1\ntopic: 1\norder: 1\ntype: HTML\nname: S\nbody: \"x\"\n---\ny\n"
                                    << "x.rec:1: both a 'body' field and a body after '---'";
    }
    void parseRecords_faults_nameFileAndLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        ContentModel model;
        try {
            parseRecords("praktyk", "x.rec", text, model);
            QFAIL("a faulty record file was accepted");
        } catch (const ContentError &e) {
            // The whole message is compared, so a change in wording or in the line number fails
            // here.
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
    }

    // What export writes is read back as it was, whether it can stand as written or has to be quoted.
    void recordWriter_valuesAndBodies_readBackUnchanged_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("body");
        // Tells whether the writer has to quote something in the record; values that can stand as
        // they are must be left readable.
        QTest::addColumn<bool>("quoted");
        QTest::newRow("plain") << "Krzesło „biurowe”"
                               << "<p>a</p>\r\n\r\n<p>b</p>" << false;
        QTest::newRow("blanks around") << "  wcięte "
                                       << "<p>a</p>" << true;
        // Written bare, this name would be read as quoted text because of its first character.
        QTest::newRow("leading quote") << "\"Cytat\" i dalej"
                                       << "<p>a</p>" << true;
        QTest::newRow("line break in a name") << "dwa\nwiersze"
                                              << "<p>a</p>" << true;
        // The reader joins body lines with CR LF, so lone line feeds would not come back as they
        // were unless the body is quoted.
        QTest::newRow("body with lone line feeds") << "S"
                                                   << "<p>a</p>\n<p>b</p>" << true;
        // A line starting with @ opens a new record, so written bare this body would end early and
        // its last line would be taken for a record kind.
        QTest::newRow("body line that starts a record") << "S"
                                                        << "<p>a</p>\r\n@media print" << true;
        // The reader drops empty lines at the end of a body, so these survive only inside quotes.
        QTest::newRow("body ending in empty lines") << "S"
                                                    << "<p>a</p>\r\n\r\n"
                                                    << true;
        QTest::newRow("body of blanks") << "S"
                                        << "   " << true;
        // Tab and backslash have no special meaning in a body written after ---, so no quoting is
        // needed.
        QTest::newRow("body with a tab and a backslash") << "S"
                                                         << "<p>\tC:\\dane</p>" << false;
    }
    void recordWriter_valuesAndBodies_readBackUnchanged()
    {
        QFETCH(QString, name);
        QFETCH(QString, body);
        QFETCH(bool, quoted);
        RecordWriter writer;
        writer.comment("próba");
        writer.begin("slide");
        writer.field("id", 7);
        writer.field("topic", 1);
        writer.field("order", 1);
        writer.field("type", "HTML");
        writer.field("name", name);
        writer.field("thumbnail", QString());
        writer.body(body);
        // A colon, a blank and a quote together mark a quoted value in the written text. The empty
        // thumbnail must not be written as a pair of quotes, or the rows that expect no quoting
        // would fail.
        QCOMPARE(writer.text().contains(": \""), quoted);
        ContentModel model;
        parseRecords("praktyk", "x.rec", writer.text(), model);
        QCOMPARE(model.definitionsSlides.size(), 1);
        QCOMPARE(model.definitionsSlides[0].name, name);
        QCOMPARE(model.definitionsSlides[0].body, body);
        // An empty thumbnail field is not the same as no field: the model has to remember that it
        // was given, although the file name is empty.
        QVERIFY(model.definitionsSlides[0].thumbnailGiven);
        QVERIFY(model.definitionsSlides[0].thumbnailFile.isEmpty());
    }

    void writeFilm_makesAnMjpegAviWithEveryFrameIndexed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("film/a.avi");
        // Two seconds at five frames a second make the ten frames counted below. The folder film
        // does not exist yet, so writeFilm has to create it.
        writeFilm(path, 160, 120, 2, 5, {"Jeden", "Dwa"});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray avi = file.readAll();
        QCOMPARE(avi.left(4), QByteArray("RIFF"));
        // The size in a RIFF header leaves out the first eight bytes, which are the tag and the
        // size itself.
        QCOMPARE(qFromLittleEndian<quint32>(avi.constData() + 4), quint32(avi.size() - 8));
        QCOMPARE(avi.mid(8, 4), QByteArray("AVI "));
        QVERIFY(avi.contains("MJPG"));
        QCOMPARE(avi.count("00dc"), 2 * 10); // each frame: its chunk and its index entry
        // The index stands after the frames, so it is looked for from the end. Its length has to
        // be 160: ten entries of 16 bytes.
        const qsizetype idx = avi.lastIndexOf("idx1");
        QCOMPARE(qFromLittleEndian<quint32>(avi.constData() + idx + 4), quint32(10 * 16));
        // The first index entry points at the first frame chunk, counted from the "movi" list type.
        const qsizetype movi = avi.indexOf("movi");
        // The first 8 skips the tag and length of the index, the second skips the ID and flags of
        // its first entry; the offset follows.
        const quint32 offset = qFromLittleEndian<quint32>(avi.constData() + idx + 8 + 8);
        QCOMPARE(avi.mid(movi + offset, 4), QByteArray("00dc"));
        // Past the chunk's ID and length, four bytes each, the frame's data begins with FF D8, the
        // marker that opens a JPEG image.
        QCOMPARE(avi.mid(movi + offset + 8, 2), QByteArray("\xFF\xD8"));
    }

    // With no frames the file still needs a correct RIFF size and an index, whose length is then
    // 0; a reader that looks for either finds it.
    void writeFilm_zeroSeconds_writesAFilmWithoutFrames()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("film/pusty.avi");
        writeFilm(path, 160, 120, 0, 10, {});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray avi = file.readAll();
        QCOMPARE(qFromLittleEndian<quint32>(avi.constData() + 4), quint32(avi.size() - 8));
        QCOMPARE(avi.count("00dc"), 0);
        const qsizetype idx = avi.lastIndexOf("idx1");
        QCOMPARE(qFromLittleEndian<quint32>(avi.constData() + idx + 4), quint32(0));
    }

    // Every user of the machine reads the content; nobody writes it.
    void writeDatabase_fileIsReadableByEveryone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("KOLVA.FDB");
        // An empty model is enough, as the permissions do not depend on the rows.
        writeDatabase(ContentModel(), path);
        const QFile::Permissions permissions = QFile::permissions(path);
        QVERIFY(permissions & QFile::ReadOther);
        QVERIFY(permissions & QFile::ReadGroup);
        QVERIFY(!(permissions & (QFile::WriteGroup | QFile::WriteOther)));
    }

    // The path goes into the statement that creates the database: a quote in a folder's name is part of the name.
    void writeDatabase_inAFolderWithAQuoteInItsName()
    {
        QTemporaryDir dir;
        // Placed bare between single quotes in the statement, this path would end at the quote in
        // the folder's name.
        QVERIFY(QDir(dir.path()).mkdir("Ola's content"));
        const QString path = dir.filePath("Ola's content/KOLVA.FDB");
        writeDatabase(ContentModel(), path);
        QVERIFY(QFileInfo(path).size() > 0);
    }

    // A Windows bitmap file begins with the letters BM. The picture named here does not exist, and
    // a bitmap has to come back all the same.
    void thumbnails_areWindowsBitmaps()
    {
        QVERIFY(cardThumbnail("Slajd").startsWith("BM"));
        QVERIFY(pictureThumbnail("/brak/pliku.png").startsWith("BM"));
    }
};

// Thumbnails and films are drawn in this process, and Qt needs a QGuiApplication before it draws
// text. It is created before the test object and so outlives it. Passing the arguments on lets
// single slots be chosen on the command line.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    ContentToolTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "contenttool_test.moc"
