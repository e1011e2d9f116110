// The content checker and the export back to sources, on content built by the content tool itself.
#include "contentcheck.h"
#include "contentexport.h"
#include "contentmodel.h"
#include "fbdatabase.h"
#include "records.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kolva;
using namespace kolva::contenttool;
using kolva::testing::nodeRecord;
using kolva::testing::slideRecord;

namespace {

// Both paths are macros that the build has to define as string literals, since QStringLiteral
// accepts nothing else.
const QString kDemoSources = QStringLiteral(KOLVA_DEMO_SOURCES);
const QString kContentTool = QStringLiteral(KOLVA_CONTENT_TOOL);

// The name may hold subfolders, as in "pictures/praktyk/ok.svg": the parent folder is created
// first because QFile creates no folders. A failed QVERIFY marks the running test as failed but
// returns from this helper alone, so the caller carries on.
void writeSource(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives a picture of 40 by 30 with a single filled rectangle. The colour goes into the attribute
// as it stands, so it has to be a plain SVG colour name or code without quotes.
QByteArray square(const char *colour)
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\"><rect width=\"40\" "
                      "height=\"30\" fill=\"") +
           colour + "\"/></svg>";
}

// Answers a, b and d are fixed; c is a parameter so that a test can leave it blank. The last arg
// call fills %3 to %6 in one pass, so a percent sign in the question text is not taken for a
// further marker. The blank line at the end lets records be joined by plain concatenation.
QString questionRecord(int id, int test, const char *question, const char *c, const char *answer, const char *link)
{
    return QString("@question\nid: %1\ntest: %2\nq: %3\na: Pierwsza\nb: Druga\nc: %4\nd: Czwarta\nanswer: %5\n"
                   "link: %6\n\n")
        .arg(id)
        .arg(test)
        .arg(QString::fromUtf8(question), QString::fromUtf8(c), QString::fromUtf8(answer), QString::fromUtf8(link));
}

// The line "---" parts the fields from the HTML body. Word and body are filled in together, so a
// "%" sequence in the word cannot swallow the body.
QString entryRecord(int id, const char *word, const QString &html)
{
    return QString("@entry\nid: %1\nword: %2\n---\n%3\n\n").arg(id).arg(QString::fromUtf8(word), html);
}

// The built-in table definitions, with SLOWNIK left without its primary key so that a second row may take an ID.
QString schemaWithoutGlossaryKey()
{
    QString schema = defaultSchema().join(QStringLiteral(";\n"));
    // QString::replace does nothing when the text is not found. The searched string therefore has
    // to follow the wording of defaultSchema() exactly; otherwise the key stays and the second row
    // with ID 3 cannot be stored.
    schema.replace("CREATE TABLE SLOWNIK (ID INTEGER NOT NULL PRIMARY KEY,",
                   "CREATE TABLE SLOWNIK (ID INTEGER NOT NULL,");
    return schema;
}

// Sources of a content set that holds one defect of each kind the checker knows, next to content that is right.
QMap<QString, QByteArray> plantedSources()
{
    // Arguments run ID, parent, type, order, name, with parent 0 at the top level. Nodes 14 and 15
    // name each other as parent. Nodes 13, 14 and 15 have no slides either, yet the expected list
    // holds just their parent fault. Topic 19 is sound in itself and is a fault only as a link
    // target, because of the name of its group 18.
    QString definitions = nodeRecord(1, 0, "G", 1, "Stanowisko") + nodeRecord(10, 1, "P", 1, "Dobra prezentacja") +
                          nodeRecord(11, 1, "P", 2, "Pusta prezentacja") + nodeRecord(12, 1, "G", 3, "Pusta grupa") +
                          nodeRecord(13, 99, "P", 4, "Sierota") + nodeRecord(14, 15, "P", 5, "Pętla A") +
                          nodeRecord(15, 14, "P", 6, "Pętla B") + nodeRecord(16, 1, "X", 7, "Nieznany typ") +
                          nodeRecord(17, 16, "P", 1, "Pod nieznanym") +
                          nodeRecord(18, 0, "G", 2, "Przykłady/Zagadnienia pokrewne") +
                          nodeRecord(19, 18, "P", 1, "Ukryty temat") + nodeRecord(20, 1, "P", 8, "Luka") +
                          nodeRecord(21, 1, "P", 9, "Dwa razy drugi");
    // Presentation 10: every kind of fault of a single slide, on slides numbered without gaps.
    const QStringList slides = {
        // 100: everything in order, links of each kind that lead somewhere.
        "<h1>Dobry</h1>\n<p>Zobacz <a href=\"SL_1\">hasło</a>, <a href=\"about:blankSL_1\">to samo</a>, "
        "<A HREF='OR0_PR_10_101'>slajd</A>, <a href=\"OR2_PR_10_0\">okno</a>, <a href=\"OR0_DO_2_400\">dokument</a>, "
        "<a href=\"AVI_film.avi\">film</a>, <a href=\"#gora\">górę</a>.</p>\n<!-- <IMG SRC=\"stary.png\"> -->\n"
        "<p><img src=\"ok.png\" alt=\"obraz\"> <img alt=\"punkt\" src=\"data:image/png;base64,AAAA\"></p>",
        "", // 101: a PNG slide, below
        "", // 102: type in lower case
        "", // 103: PNG file missing
        "", // 104: PNG file in another letter case
        "", // 105: PNG file that is no picture
        "<p><IMG SRC=\"ok.png\"></p>",
        "<p><img src=\"brak.png\"></p>",
        "<p>" + QString(2 * 1024 * 1024 + 10, QLatin1Char('x')) + "</p>",
        "<p><a href=\"XY_1\">nic</a></p>",
        "<p><a href=\"OR0_PR_999_0\">brak tematu</a></p>",
        "<p><a href=\"OR0_PR_10_9999\">brak slajdu</a></p>",
        "<p><a href=\"SL_999\">brak hasła</a></p>",
        "<p><a href=\"AVI_brak.avi\">brak filmu</a></p>",
        "<p><a href=\"OR0_TE_30_0\">test</a></p>",
        "<p><a href=\"OR0_PR_19_0\">ukryty</a></p>",
        "<p><a href=\"OR0_PR_12_0\">grupa</a></p>",
        "<p><a href=\"OR0_DO_2_999\">brak dokumentu</a></p>",
        "<p><a href=\"AVI_Film.avi\">film w innej wielkości liter</a></p>",
    };
    // The position in the list gives both numbers: entry i becomes slide 100 + i at order i + 1,
    // so the 19 entries fill orders 1 to 19. An entry put in the middle would shift the IDs that
    // the expected findings and later entries rely on; add new ones at the end.
    for (int i = 0; i < slides.size(); ++i) {
        const int id = 100 + i;
        // IDs 101 to 105 are picture slides. Their empty strings in the list just hold the places,
        // so the numbering of the HTML slides after them stays right.
        if (id == 101 || (id >= 102 && id <= 105)) {
            // Slide 102 has the type "png" and falls through to the file "zepsuty.png", which
            // cannot be decoded. The expected list has only the type finding for it, so the file
            // of a slide of unknown type must not be reported.
            const char *type = id == 102 ? "png" : "PNG";
            const char *file = id == 101 ? "ok.png" : id == 103 ? "zgubiony.png" : id == 104 ? "OK.PNG" : "zepsuty.png";
            // A picture slide is written with a file field and no body, so slideRecord, which
            // takes a body, is not used.
            definitions += QString("@slide\nid: %1\ntopic: 10\norder: %2\ntype: %3\nname: Obraz\nfile: %4\n\n")
                               .arg(id)
                               .arg(i + 1)
                               .arg(QString::fromLatin1(type), QString::fromLatin1(file));
        } else {
            definitions += slideRecord(id, 10, i + 1, slides[i]);
        }
    }
    // Topic 20 has slides at orders 1 and 3, two slides in all, hence 'Slajd 3 z 2'. Topic 21 has
    // orders 1, 1 and 2: slide 211 repeats a place, but the distinct orders run without a gap, so
    // a duplicate is the one finding there. Slides 170 and 190 keep topics 17 and 19 from counting
    // as empty.
    definitions += slideRecord(170, 17, 1, "<p>Pod nieznanym typem</p>") + slideRecord(190, 19, 1, "<p>Ukryty</p>") +
                   slideRecord(200, 20, 1, "<p>Pierwszy</p>") + slideRecord(201, 20, 3, "<p>Trzeci</p>") +
                   slideRecord(210, 21, 1, "<p>Pierwszy</p>") + slideRecord(211, 21, 1, "<p>Też pierwszy</p>") +
                   slideRecord(212, 21, 2, "<p>Drugi</p>") + slideRecord(300, 98, 1, "<p>Bez tematu</p>") +
                   slideRecord(301, 1, 1, "<p>Slajd grupy</p>");

    // Node IDs belong to their own table. Group 2 here does not clash with the nodes of the
    // definitions, and ID 1 is used again in the tree of tests.
    QString documents = nodeRecord(2, 0, "D", 1, "Wzory") + nodeRecord(3, 0, "G", 2, "Pusta grupa dokumentów");
    // The sixth argument names the picture of the filled document. Its empty template is looked
    // for under the same name with a 2 added: wzor.png goes with wzor2.png, while tylko.png in
    // document 401 has no tylko2.png.
    documents += kolva::testing::documentRecord(400, 2, 1, "Dobry", "wzor.txt", "wzor.png", "SL_1");
    documents += kolva::testing::documentRecord(401, 2, 2, "Bez szablonu", "wzor.txt", "tylko.png", "");
    documents += kolva::testing::documentRecord(402, 2, 3, "Bez pliku na dysku", "zgubiony.rtf", "wzor.png", "");
    // ID 403 and place 4 are left free here for the document that buildPlanted adds straight to
    // the model.
    documents += kolva::testing::documentRecord(404, 2, 5, "Bez pliku", "", "wzor.png", "");
    documents += kolva::testing::documentRecord(405, 77, 1, "Bez grupy", "wzor.txt", "wzor.png", "");
    // "SL_" has the form of a glossary link but no number after it, so the link itself is refused,
    // which is a different finding from a number that no entry has.
    documents += kolva::testing::documentRecord(406, 2, 6, "Zły link", "wzor.txt", "wzor.png", "SL_");

    // Test 30 really exists. The slide link to OR0_TE_30_0 is thus reported because slides cannot
    // go to a test, not because its target is missing.
    QString test = nodeRecord(1, 0, "G", 1, "Testy") + nodeRecord(30, 1, "T", 1, "Pełny") +
                   nodeRecord(31, 1, "T", 2, "Krótki") + nodeRecord(32, 1, "T", 3, "Pusty");
    const char *letters[] = {"A", "B", "C", "D"};
    // Ten questions are the number a run draws, so test 30 gives no finding. The right answers go
    // round as B, C, D, A for q = 1 to 4, which covers the four letters. Question 3001 alone
    // carries a link, to a document that exists.
    for (int q = 1; q <= 10; ++q)
        test += questionRecord(3000 + q, 30, "Pytanie?", "Trzecia", letters[q % 4], q == 1 ? "OR0_DO_2_400" : "");
    // Questions 3101 to 3104 have one fault each and together make the four questions reported as
    // too few for test 31. Question 3105 belongs to group 1, so it adds to no test.
    test += questionRecord(3101, 31, "Zła litera?", "Trzecia", "E", "");
    // The blank answer is C while the right one is A, so the finding is about an empty answer and
    // does not depend on which letter is right.
    test += questionRecord(3102, 31, "Pusta odpowiedź?", "  ", "A", "");
    test += questionRecord(3103, 31, "", "Trzecia", "B", "");
    // Topic 10 exists and slide 5555 does not, so the finding has to come from the slide part of
    // the link.
    test += questionRecord(3104, 31, "Zła podpowiedź?", "Trzecia", "C", "OR0_PR_10_5555");
    test += questionRecord(3105, 1, "W grupie?", "Trzecia", "D", "");

    // Entry 1 is correct and shows that a glossary text may use a picture of its own folder and
    // link to a topic. Entry 3 is correct too until buildPlanted adds a second row with its ID.
    const QString glossarySource =
        entryRecord(1, "Ergonomia", "<p><img src=\"rysunek.png\"> Zobacz <a href=\"OR0_PR_10_0\">temat</a>.</p>") +
        entryRecord(2, "Zły link", "<p>Zobacz <a href=\"SL_77\">hasło</a>.</p>") +
        entryRecord(3, "Pierwszy o numerze 3", "<p>Raz</p>");

    // The keys are paths below the source folder. Pictures given as SVG end up as PNG files of the
    // same base name, which is how slides can name ok.png. The broken picture has to go under
    // files, since it is plain text and nothing could be drawn from it. The film is four bytes
    // long: its name is what the links are checked against.
    return {
        {"praktyk.rec", definitions.toUtf8()},
        {"dokum.rec", documents.toUtf8()},
        {"test.rec", test.toUtf8()},
        {"slownik.rec", glossarySource.toUtf8()},
        {"schema.sql", schemaWithoutGlossaryKey().toUtf8()},
        {"pictures/praktyk/ok.svg", square("green")},
        {"pictures/dokum/wzor.svg", square("white")},
        {"pictures/dokum/wzor2.svg", square("white")},
        {"pictures/dokum/tylko.svg", square("white")},
        {"pictures/slownik/rysunek.svg", square("blue")},
        {"files/praktyk/zepsuty.png", "to nie jest obraz"},
        {"files/dokum/wzor.txt", "Wzór dokumentu"},
        {"files/film/film.avi", "RIFF"},
    };
}

// Builds the planted sources with the content tool into output/dane, then writes the database again from the same
// records with what build refuses: a second glossary row under an ID already used, which no record file can hold, and
// a document whose file lies outside its folder.
void buildPlanted(const QString &sources, const QString &output)
{
    const auto files = plantedSources();
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        writeSource(sources, it.key(), it.value());
    // This has to run before the second write: it creates output/dane with the pictures, documents
    // and film that the rows refer to. The database it leaves there is then replaced.
    buildContent(sources, output);
    ContentModel model;
    // The four kinds are gathered in one model. There is no record file for the tips, so RADY1 and
    // RADY2 stay empty, which is no finding as long as PRAKTYK1 has topics.
    for (const char *kind : {"praktyk", "dokum", "test", "slownik"}) {
        const QString name = QString::fromLatin1(kind) + ".rec";
        parseRecords(kind, name, QString::fromUtf8(files.value(name)), model);
    }
    // These rows skip parseRecords. The fields of the document run ID, group, name, file, picture,
    // link, order, so it takes the free place 4 in group 2.
    model.glossary.append({3, "Drugi o numerze 3", "<p>Dwa</p>"});
    model.documents.append({403, 2, "Poza folderem", "../praktyk/ok.png", "wzor.png", "", 4});
    // Without this the second glossary row with ID 3 would meet the primary key of the built-in
    // definition.
    model.schemaSql = QString::fromUtf8(files.value("schema.sql"));
    writeDatabase(model, output + "/dane/KOLVA.FDB");
}

// One row of the expected list. The texts are UTF-8 literals, and the message is matched by a part
// of it, so wording around that part may change without breaking the test.
struct Expected
{
    Finding::Severity severity;
    const char *table;
    int id; // 0: the whole table
    const char *check;
    const char *says; // a part of the message
};

// Used as the failure text when the number of findings is wrong: it lists them all, so the extra
// or absent one can be found without a debugger.
QString describe(const QVector<Finding> &findings)
{
    QStringList lines;
    for (const Finding &finding : findings)
        lines.append(formatFinding(finding));
    return lines.join('\n');
}

// Every row of every content table, ordered by ID, as the engine returns them.
QVector<QVector<QVariant>> tableRows(FbDatabase &db, const QString &table, QStringList *columns)
{
    // The table name is joined into the SQL text, so it has to be a known identifier such as those
    // in kTables. "select *" brings in any column the schema gains, and the order by ID lets rows
    // of two databases be paired by index.
    FbQuery query(&db, "rows");
    query.setSql({"select * from " + table + " order by ID"});
    // The column names are read after opening and also give the width of each row in the loop
    // below.
    query.open();
    *columns = query.columnNames();
    QVector<QVector<QVariant>> rows;
    for (; !query.eof(); query.next()) {
        QVector<QVariant> row;
        for (int i = 0; i < columns->size(); ++i)
            row.append(query.valueAt(i));
        rows.append(row);
    }
    return rows;
}

// The comparison covers exactly these tables. One added to the schema is not compared until it is
// listed here.
const QStringList kTables = {"PRAKTYK1", "PRAKTYK2", "RADY1", "RADY2", "DOKUM1", "DOKUM2", "TEST1", "TEST2", "SLOWNIK"};

// Compares values rather than files. The first difference ends the comparison, because the Qt Test
// macros return from this function; the caller then continues with its next statement.
void compareDatabases(const QString &first, const QString &second)
{
    FbDatabase a, b;
    a.open({first, "sysdba", QString(), "WIN1250", 3});
    b.open({second, "sysdba", QString(), "WIN1250", 3});
    for (const QString &table : kTables) {
        QStringList columnsA, columnsB;
        const auto rowsA = tableRows(a, table, &columnsA);
        const auto rowsB = tableRows(b, table, &columnsB);
        // Names and row counts are compared before any value, so the loops can use the indexes of
        // the first database for the second one as well.
        QCOMPARE(columnsB, columnsA);
        QCOMPARE(rowsB.size(), rowsA.size());
        for (int r = 0; r < rowsA.size(); ++r) {
            for (int c = 0; c < columnsA.size(); ++c) {
                const QVariant &x = rowsA[r][c];
                const QVariant &y = rowsB[r][c];
                // A null and an empty text can compare equal as QVariants, so being null is
                // compared separately; otherwise a null turned into "" on the way through the
                // sources would go unnoticed. The message takes the first column as the ID and
                // cuts values to 60 characters, since slide bodies can be long.
                QVERIFY2(x.isNull() == y.isNull() && x == y,
                         qPrintable(QString("%1 ID %2, %3: %4 / %5")
                                        .arg(table, rowsA[r][0].toString(), columnsA[c], x.toString().left(60),
                                             y.toString().left(60))));
            }
        }
    }
}

QMap<QString, QByteArray> filesUnder(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        // Two database files with the same rows need not be equal byte for byte, so they are left
        // to compareDatabases.
        if (path.endsWith(".FDB"))
            continue;
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        // Keys are relative to the folder, so the maps of two different folders can be compared
        // directly.
        files.insert(QDir(folder).relativeFilePath(path), file.readAll());
    }
    return files;
}

// A small content set that checks clean: a presentation of the tips, a test of ten questions, a glossary entry.
ContentModel smallModel()
{
    // The callers change one part of this model and expect findings about that part alone. It
    // names no pictures, documents or films, so it needs no files beside the database.
    ContentModel model;
    // A tree row runs ID, parent, name, type, order, which is not the argument order of
    // nodeRecord. The topic lies in the tips, so PRAKTYK1 stays empty.
    model.tipsTree = {{1, 0, "Temat", "P", 1}};
    SlideRow slide;
    slide.id = 20;
    slide.topic = 1;
    slide.order = 1;
    slide.type = "HTML";
    slide.name = "Slajd";
    slide.body = "<p>Treść</p>";
    model.tipsSlides = {slide};
    model.quizTree = {{3, 0, "Test", "T", 1}};
    // IDs 30 to 39 make ten questions; with fewer, test 3 would be reported for having too few.
    for (int id = 30; id < 40; ++id)
        model.questions.append({id, 3, "Pytanie?", {"A", "B", "C", "D"}, "B", ""});
    model.glossary = {{1, "Hasło", "<p>Znaczenie</p>"}};
    return model;
}

// Each finding an error matching "table|id|check|a part of the message" in turn (no id for a whole table).
void expectFindings(const QVector<Finding> &findings, const QStringList &expected)
{
    // Checked first, since the loop below indexes expected by the position of the finding.
    QVERIFY2(findings.size() == expected.size(), qPrintable(describe(findings)));
    for (int i = 0; i < findings.size(); ++i) {
        // For "PRAKTYK2|10|outside-folder|picture ..." this gives the table, "10", the check and
        // the message part. An empty second field means a finding without an ID: toInt() then
        // gives 0, which agrees with value_or(0). The message part must not contain "|", or what
        // follows it would be ignored.
        const QStringList want = expected[i].split('|');
        const Finding &found = findings[i];
        QVERIFY2(found.severity == Finding::Severity::Error && found.table == want[0] &&
                     found.id.has_value() == !want[1].isEmpty() && found.id.value_or(0) == want[1].toInt() &&
                     found.check == want[2] && found.message.contains(want[3]),
                 qPrintable(formatFinding(findings[i])));
    }
}

} // namespace

// Two content sets are built once and shared; the tests read them and write their own results
// elsewhere. Since Q_OBJECT stands in a source file, the moc output has to be included at the end
// of it.
class ContentCheckTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_work;
    // Output folders with the database in dane below them. Their names in m_work, "zasadzone" and
    // "demo", are repeated in the data of checkCommand_exitStatusAndOutput.
    QString m_planted;
    QString m_demo;

private slots:
    // Qt Test runs this before the first test, so both sets exist whichever test is selected on
    // the command line.
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        m_planted = m_work.filePath("zasadzone");
        // The sources go to a folder of their own beside the output, so they are not part of the
        // content that gets checked.
        buildPlanted(m_work.filePath("zasadzone-zrodla"), m_planted);
        m_demo = m_work.filePath("demo");
        buildContent(kDemoSources, m_demo);
    }

    void check_plantedDefects_eachReportedOnceAndNothingElse()
    {
        using S = Finding::Severity;
        // The order counts, as findings are compared by position: tables in the order shown, IDs
        // rising within each. The loop of 14 and 15 is a single finding, under the lower ID. A new
        // planted defect needs its row at the matching place.
        const Expected expected[] = {
            {S::Error, "PRAKTYK1", 11, "empty-presentation", "has no slides"},
            {S::Warning, "PRAKTYK1", 12, "empty-group", "holds nothing"},
            {S::Error, "PRAKTYK1", 13, "missing-parent", "parent 99 does not exist"},
            {S::Error, "PRAKTYK1", 14, "parent-loop", "rows 14, 15"},
            {S::Warning, "PRAKTYK1", 16, "unknown-node-type", "type 'X'"},
            {S::Error, "PRAKTYK1", 20, "slide-order-gap",
             "runs 1, 3 instead of 1 to 2: the counter shows 'Slajd 3 z 2'"},
            {S::Error, "PRAKTYK2", 102, "unknown-slide-type", "'png'"},
            {S::Error, "PRAKTYK2", 103, "missing-file", "picture 'zgubiony.png' does not exist in dane/praktyk"},
            {S::Warning, "PRAKTYK2", 104, "file-case", "'OK.PNG' exists only as 'ok.png'"},
            {S::Error, "PRAKTYK2", 105, "bad-picture", "'zepsuty.png' cannot be decoded"},
            {S::Error, "PRAKTYK2", 106, "unresolved-picture", "<IMG SRC=\"ok.png\">' is not in lower case"},
            {S::Error, "PRAKTYK2", 107, "missing-file", "picture 'brak.png' does not exist in dane/praktyk"},
            {S::Warning, "PRAKTYK2", 108, "large-slide", "over 2 MB"},
            {S::Error, "PRAKTYK2", 109, "link-refused", "link 'XY_1' is refused by the program: not a link command"},
            {S::Error, "PRAKTYK2", 110, "link-target-missing", "topic 999 does not exist in PRAKTYK1"},
            {S::Error, "PRAKTYK2", 111, "link-target-missing", "slide 9999 does not exist in PRAKTYK2"},
            {S::Error, "PRAKTYK2", 112, "link-target-missing", "glossary entry 999 does not exist"},
            {S::Error, "PRAKTYK2", 113, "link-target-missing", "film 'brak.avi' does not exist in dane/film"},
            {S::Error, "PRAKTYK2", 114, "link-does-nothing", "cannot go to a test"},
            {S::Error, "PRAKTYK2", 115, "link-target-missing", "topic 19 lies under 'Przykłady/Zagadnienia pokrewne'"},
            {S::Error, "PRAKTYK2", 116, "link-target-missing", "topic 12 is a group"},
            {S::Error, "PRAKTYK2", 117, "link-target-missing", "document 999 does not exist in DOKUM2"},
            {S::Error, "PRAKTYK2", 118, "file-case", "film 'Film.avi' exists only as 'film.avi'"},
            {S::Error, "PRAKTYK2", 211, "slide-order-duplicate", "KOLEJ 1 is also the place of slide 210"},
            {S::Error, "PRAKTYK2", 300, "missing-owner", "topic 98 does not exist"},
            {S::Warning, "PRAKTYK2", 301, "owner-is-group", "topic 1 is a group"},
            {S::Warning, "DOKUM1", 3, "empty-group", "neither groups nor documents"},
            {S::Error, "DOKUM2", 401, "missing-file", "empty-template picture 'tylko2.png' does not exist"},
            {S::Error, "DOKUM2", 402, "missing-file", "document file 'zgubiony.rtf' does not exist in dane/dokum"},
            {S::Error, "DOKUM2", 403, "outside-folder", "'../praktyk/ok.png' lies outside dane/dokum"},
            {S::Warning, "DOKUM2", 404, "no-file", "names no document file"},
            {S::Error, "DOKUM2", 405, "missing-owner", "group 77 does not exist"},
            {S::Error, "DOKUM2", 406, "link-refused", "link 'SL_' is refused by the program: names no glossary entry"},
            {S::Warning, "TEST1", 31, "few-questions", "test has 4 questions: a run draws 10"},
            {S::Error, "TEST1", 32, "no-questions", "cannot be started"},
            {S::Error, "TEST2", 3101, "bad-answer-letter", "right answer 'E'"},
            {S::Error, "TEST2", 3102, "empty-answer", "answer C is empty"},
            {S::Error, "TEST2", 3103, "empty-question", "question text is empty"},
            {S::Error, "TEST2", 3104, "link-target-missing", "link 'OR0_PR_10_5555': slide 5555 does not exist"},
            {S::Error, "TEST2", 3105, "owner-is-group", "test 1 is a group, not a test"},
            {S::Error, "SLOWNIK", 2, "link-target-missing", "glossary entry 77 does not exist"},
            {S::Error, "SLOWNIK", 3, "duplicate-id", "ID occurs 2 times"},
        };
        const QVector<Finding> findings = checkContent(locateContent(m_planted));
        // An unexpected finding on the correct content fails here already, which is what proves
        // that nothing else is reported.
        QVERIFY2(findings.size() == int(std::size(expected)), qPrintable(describe(findings)));
        for (int i = 0; i < findings.size(); ++i) {
            const Finding &found = findings[i];
            // An ID of 0 is turned into an empty optional below, so a finding for a whole table
            // has to carry no ID rather than 0.
            const Expected &want = expected[i];
            QVERIFY2(found.severity == want.severity && found.table == want.table &&
                         found.id == (want.id ? std::optional<int>(want.id) : std::nullopt) &&
                         found.check == want.check && found.message.contains(QString::fromUtf8(want.says)),
                     qPrintable(QString("finding %1 is\n  %2\nexpected %3 %4 [%5] saying '%6'")
                                    .arg(i)
                                    .arg(formatFinding(found), want.table)
                                    .arg(want.id)
                                    .arg(want.check, QString::fromUtf8(want.says))));
        }
    }

    void check_tableTheProgramCannotRead_isReportedAndLeftOut()
    {
        QTemporaryDir dir;
        QString schema = defaultSchema().join(";\n");
        // Makes the LINK column of TEST2 wider than the program expects. As with any replace,
        // nothing happens if the text in defaultSchema() differs, and the test would then fail on
        // the other defects below.
        schema.replace("LINK VARCHAR(64)", "LINK VARCHAR(80)");
        writeSource(dir.filePath("src"), "schema.sql", schema.toUtf8());
        // The question has two more faults, the right answer 'E' and a link to entry 9, and its
        // test has too few questions. None of them may be reported, because the table is left out
        // once its columns are wrong.
        writeSource(dir.filePath("src"), "test.rec",
                    (nodeRecord(1, 0, "T", 1, "Test") + questionRecord(5, 1, "Pytanie?", "C", "E", "SL_9")).toUtf8());
        // A topic and, below, a glossary entry are needed so that no finding about empty content
        // joins the one under test.
        writeSource(dir.filePath("src"), "rady.rec",
                    (nodeRecord(1, 0, "P", 1, "Temat") + slideRecord(10, 1, 1, "<p>Treść</p>")).toUtf8());
        writeSource(dir.filePath("src"), "slownik.rec", entryRecord(1, "Hasło", "<p>Znaczenie</p>").toUtf8());
        buildContent(dir.filePath("src"), dir.filePath("out"));
        const QVector<Finding> findings = checkContent(locateContent(dir.filePath("out")));
        // Compared before findings[0] is read, so an empty list fails here instead of being
        // indexed.
        QCOMPARE(findings.size(), 1);
        QCOMPARE(findings[0].table, "TEST2");
        QCOMPARE(findings[0].check, "schema");
        QVERIFY(!findings[0].id);
        QVERIFY2(findings[0].message.contains("LINK") && findings[0].message.contains("VARCHAR(64)"),
                 qPrintable(findings[0].message));
    }

    // A learner cannot use a content set that shows nothing, or one the program will not open for every user of the
    // machine: a built database is read-only.
    void check_emptyOrWritableContent_isReported_data()
    {
        QTest::addColumn<bool>("topics");
        QTest::addColumn<bool>("tests");
        QTest::addColumn<bool>("glossary");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QStringList>("expected"); // table|id|check|a part of the message
        QTest::newRow("nothing at all") << false << false << false << true
                                        << QStringList{
                                               "PRAKTYK1||empty-content|neither PRAKTYK1 nor RADY1 holds a topic",
                                               "TEST1||empty-content|TEST1 holds no tests",
                                               "SLOWNIK||empty-content|SLOWNIK holds no entries"};
        // The topic of smallModel is in RADY1 while PRAKTYK1 is empty, and no finding about topics
        // is expected: one of the two tables is enough.
        QTest::newRow("topics only") << true << false << false << true
                                     << QStringList{"TEST1||empty-content|TEST1 holds no tests",
                                                    "SLOWNIK||empty-content|SLOWNIK holds no entries"};
        QTest::newRow("no glossary") << true << true << false << true
                                     << QStringList{"SLOWNIK||empty-content|SLOWNIK holds no entries"};
        // The finding names the database file where others name a table, and it has no ID.
        QTest::newRow("writable") << true << true << true << false
                                  << QStringList{"KOLVA.FDB||writable-database|not marked read-only"};
        QTest::newRow("whole and read-only") << true << true << true << true << QStringList();
    }
    void check_emptyOrWritableContent_isReported()
    {
        QFETCH(bool, topics);
        QFETCH(bool, tests);
        QFETCH(bool, glossary);
        QFETCH(bool, readOnly);
        QFETCH(QStringList, expected);
        ContentModel model = smallModel();
        // Slides go together with their topics. Left behind, they would be reported as slides
        // without an owner and hide what this row tests. The questions below are cleared with
        // their tests for the same reason.
        if (!topics)
            model.tipsTree.clear(), model.tipsSlides.clear();
        if (!tests)
            model.quizTree.clear(), model.questions.clear();
        if (!glossary)
            model.glossary.clear();
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("dane"));
        writeDatabase(model, dir.filePath("dane/KOLVA.FDB"));
        // Has to follow writeDatabase, which leaves the file read-only: the rows with readOnly
        // true do nothing more and expect no finding about it.
        if (!readOnly)
            setDatabaseReadOnly(dir.filePath("dane/KOLVA.FDB"), false);

        expectFindings(checkContent(locateContent(dir.path())), expected);
    }

    // A picture slide shows a file of its module's folder only, and the program plays films of dane/film only.
    void check_fileOutsideItsFolder_isReported_data()
    {
        QTest::addColumn<QString>("slideFile");    // of the picture slide, PRAKTYK2 10
        QTest::addColumn<QString>("questionLink"); // of the question TEST2 30
        QTest::addColumn<QStringList>("expected"); // table|id|check|a part of the message
        // The picture exists in dane/rady, so the finding is about where it lies and not about a
        // missing file.
        QTest::newRow("picture slide above its folder")
            << "../rady/obraz.png"
            << "" << QStringList{"PRAKTYK2|10|outside-folder|picture '../rady/obraz.png' lies outside dane/praktyk"};
        // Lying outside comes before being missing: there is no such file, yet outside-folder is
        // the single finding expected.
        QTest::newRow("picture slide above its folder, not there")
            << "../../brak.png"
            << "" << QStringList{"PRAKTYK2|10|outside-folder|picture '../../brak.png' lies outside dane/praktyk"};
        // The name looks as if it were inside the folder, but the link leads to poza.png above
        // dane. The place that counts is that of the file behind the link.
        QTest::newRow("picture slide through a symbolic link")
            << "skrot.png"
            << "" << QStringList{"PRAKTYK2|10|outside-folder|picture 'skrot.png' lies outside dane/praktyk"};
        QTest::newRow("picture slide in a folder below its own") << "nizej/obraz.png"
                                                                 << "" << QStringList();
        // The picture slide is correct here, so the finding can only come from the question. The
        // same holds for the next row.
        QTest::newRow("film above the film folder")
            << "obraz.png"
            << "AVI_../../passwd"
            << QStringList{"TEST2|30|link-refused|link 'AVI_../../passwd' is refused by the program: film "
                           "'../../passwd' lies outside dane/film"};
        QTest::newRow("film link naming no film")
            << "obraz.png"
            << "AVI_" << QStringList{"TEST2|30|link-refused|link 'AVI_' is refused by the program: names no film"};
    }
    void check_fileOutsideItsFolder_isReported()
    {
        QFETCH(QString, slideFile);
        QFETCH(QString, questionLink);
        QFETCH(QStringList, expected);
        ContentModel model = smallModel();
        // Starts from the correct HTML slide and changes what a picture slide needs. The body is
        // cleared because the picture comes from the file field.
        SlideRow picture = model.tipsSlides[0];
        picture.id = 10;
        picture.type = "PNG";
        picture.file = slideFile;
        picture.body.clear();
        // Topic 1 here is a row of PRAKTYK1 and has nothing to do with topic 1 of the tips in
        // RADY1.
        model.definitionsTree = {{1, 0, "Obrazy", "P", 1}};
        picture.topic = 1;
        model.definitionsSlides = {picture};
        // The first question has ID 30, the ID named in the expected findings.
        model.questions[0].link = questionLink;
        QTemporaryDir dir;
        // The checker decodes pictures, so a real image is needed; an empty file would add a
        // finding of its own.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        for (const char *path :
             {"dane/praktyk/obraz.png", "dane/praktyk/nizej/obraz.png", "dane/rady/obraz.png", "poza.png"}) {
            // Creates dane/praktyk and dane as well, which the symbolic link and the database
            // below need.
            QDir().mkpath(QFileInfo(dir.filePath(path)).absolutePath());
            QVERIFY(image.save(dir.filePath(path)));
        }
        // The first argument is the target and the second the link. The link is there for every
        // data row, and where no slide names it no finding is expected.
        QVERIFY(QFile::link(dir.filePath("poza.png"), dir.filePath("dane/praktyk/skrot.png")));
        writeDatabase(model, dir.filePath("dane/KOLVA.FDB"));
        expectFindings(checkContent(locateContent(dir.path())), expected);
    }

    void check_demoContent_isClean()
    {
        const QVector<Finding> findings = checkContent(locateContent(m_demo));
        QVERIFY2(findings.isEmpty(), qPrintable(describe(findings)));
    }

    void checkCommand_exitStatusAndOutput_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("exitCode");
        // The exit status is 0 for no findings, 1 when there are errors, and 2 when the content
        // cannot be found at all. A path to the database file itself gives the same result as its
        // folder.
        QTest::newRow("clean") << "demo" << 0;
        QTest::newRow("with errors") << "zasadzone" << 1;
        QTest::newRow("database file given") << "zasadzone/dane/KOLVA.FDB" << 1;
        QTest::newRow("no content there") << "brak" << 2;
    }
    void checkCommand_exitStatusAndOutput()
    {
        QFETCH(QString, folder);
        QFETCH(int, exitCode);
        const QString path = m_work.filePath(folder);
        for (const bool json : {false, true}) {
            QProcess tool;
            tool.start(kContentTool, json ? QStringList{"check", "--json", path} : QStringList{"check", path});
            // The limit is in milliseconds, so a tool that hangs fails the test after a minute.
            QVERIFY(tool.waitForFinished(60000));
            QCOMPARE(tool.exitCode(), exitCode);
            const QByteArray out = tool.readAllStandardOutput();
            // Complaints about the path go to standard error and leave standard output empty, with
            // --json too, so a reader of the output gets no half report.
            if (exitCode == 2) {
                QVERIFY(out.isEmpty());
                QVERIFY(tool.readAllStandardError().contains("no such file or folder"));
                continue;
            }
            // The same check run in this process is the reference, so the test is about how the
            // command prints findings and not about what it finds.
            const QVector<Finding> findings = checkContent(locateContent(path));
            if (!json) {
                QStringList lines;
                for (const Finding &finding : findings)
                    lines.append(formatFinding(finding));
                // One line per finding, each ending with a line break. Clean content prints
                // nothing, not even an empty line.
                QCOMPARE(QString::fromUtf8(out), lines.isEmpty() ? QString() : lines.join('\n') + '\n');
                continue;
            }
            const QJsonObject root = QJsonDocument::fromJson(out).object();
            const QJsonArray list = root.value("findings").toArray();
            QCOMPARE(list.size(), findings.size());
            int errors = 0;
            for (int i = 0; i < list.size(); ++i) {
                const QJsonObject item = list.at(i).toObject();
                // The comparison adds 1 for an error and 0 otherwise. For the planted content this
                // comes to 34 errors, which leaves 8 warnings of the 42 findings.
                errors += item.value("severity").toString() == "error";
                QCOMPARE(item.value("table").toString(), findings[i].table);
                QCOMPARE(item.value("check").toString(), findings[i].check);
                QCOMPARE(item.value("message").toString(), findings[i].message);
                // A missing key reads as undefined and not as null in Qt, so a finding for a whole
                // table has to be written with an explicit "id": null.
                QCOMPARE(item.value("id").isNull(), !findings[i].id.has_value());
            }
            QCOMPARE(root.value("errors").toInt(), errors);
            QCOMPARE(root.value("warnings").toInt(), int(list.size()) - errors);
        }
    }

    void exportThenBuild_demoContent_givesTheSameRowsAndFiles()
    {
        const QString sources = m_work.filePath("demo-wyeksportowane");
        const QString rebuilt = m_work.filePath("demo-ponownie");
        // The returned notes have to be empty here; they are joined into the failure text
        // otherwise.
        const QStringList notes = exportContent(locateContent(m_demo), sources);
        QVERIFY2(notes.isEmpty(), qPrintable(notes.join('\n')));
        // The demo's thumbnails are the ones the tool makes: export needs to keep none of its own.
        QVERIFY(!QFileInfo::exists(sources + "/thumbnails"));
        buildContent(sources, rebuilt);
        // Rows and files are compared separately, since filesUnder skips the database. Together
        // they cover the whole dane folder.
        compareDatabases(m_demo + "/dane/KOLVA.FDB", rebuilt + "/dane/KOLVA.FDB");
        QCOMPARE(filesUnder(rebuilt + "/dane"), filesUnder(m_demo + "/dane"));
    }

    // A database not made from sources: texts the record files cannot hold as written, thumbnails of its own and
    // none at all. Export keeps them all.
    void exportThenBuild_valuesRecordsCannotHoldAsWritten_giveTheSameRows()
    {
        QTemporaryDir dir;
        ContentModel model;
        // Spaces at either end of a name and a quotation mark at its start would be lost or
        // misread if the value were written plainly after "name:".
        model.definitionsTree = {{1, 0, "  Wcięta nazwa ", "P", 1}, {2, 0, "\"Cytat\" na początku", "P", 2}};
        // The name has a line break. The body mixes LF with CRLF, has a line that starts with "@"
        // like the head of a record, and ends in blank lines; each of these has to come back
        // unchanged.
        SlideRow lines;
        lines.id = 10;
        lines.topic = 1;
        lines.order = 1;
        lines.type = "HTML";
        lines.name = "Dwa\nwiersze";
        lines.body = "<p>a</p>\n<p>b</p>\r\n@media\r\n\r\n";
        lines.thumbnail = "BM własna miniatura";
        SlideRow none = lines;
        none.id = 11;
        none.order = 2;
        none.name = "Bez miniatury";
        none.body = "<p>zwykły</p>";
        // A slide without a thumbnail must not be given a built one when the sources are built
        // again.
        none.thumbnail.clear();
        SlideRow built = lines;
        built.id = 12;
        built.order = 3;
        built.name = "Zwykła";
        // Equal to the thumbnail the tool makes from this name, so export has no reason to store
        // it.
        built.thumbnail = cardThumbnail("Zwykła");
        model.definitionsSlides = {lines, none, built};
        // Covers a leading tab, a trailing space and an empty answer. There is no test row 1,
        // which does not matter because this content is exported and built but not checked.
        model.questions = {{5, 1, "Pytanie", {"\tA", "B ", "", "D"}, "A", "SL_1"}};
        // A CR on its own is easily taken for a line end and turned into LF, which the comparison
        // of rows would show.
        model.glossary = {{1, "Hasło", "wiersz\rz samym CR"}};
        QDir().mkpath(dir.filePath("baza/dane"));
        writeDatabase(model, dir.filePath("baza/dane/KOLVA.FDB"));

        const QStringList notes = exportContent(locateContent(dir.filePath("baza")), dir.filePath("zrodla"));
        QVERIFY2(notes.isEmpty(), qPrintable(notes.join('\n')));
        // Stored thumbnails are named by slide ID in a folder for the module: slide 10 has its
        // own, slide 12 has the built one.
        QVERIFY(QFileInfo::exists(dir.filePath("zrodla/thumbnails/praktyk/10.bmp")));
        QVERIFY(!QFileInfo::exists(dir.filePath("zrodla/thumbnails/praktyk/12.bmp")));
        buildContent(dir.filePath("zrodla"), dir.filePath("znowu"));
        compareDatabases(dir.filePath("baza/dane/KOLVA.FDB"), dir.filePath("znowu/dane/KOLVA.FDB"));
    }

    // The single file in the folder is read back afterwards, so the refusal has to come before
    // anything is written over it.
    void export_intoFolderThatIsNotEmpty_isRefused()
    {
        QTemporaryDir dir;
        writeSource(dir.path(), "praktyk.rec", "@node\n");
        QVERIFY_THROWS_EXCEPTION(ContentError, exportContent(locateContent(m_demo), dir.path()));
        QFile file(dir.filePath("praktyk.rec"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("@node\n"));
    }
};

// The application object is created before the tests and outlives them, since Qt's GUI classes
// need one while they are in use.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    ContentCheckTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "contentcheck_test.moc"
