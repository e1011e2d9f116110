/*
 * Checks that looking slides up through a SlideIndex gives exactly the hits, in the same order,
 * that reading every slide gives, and that SlideIndexService replaces an index when the content
 * changes or the index file is damaged. Most results are judged twice: against a plain scan made
 * by findSlides() without an index, and against slide IDs worked out by hand from searchContent().
 * Every index is tied to a ContentStamp of its database, so the database copy must exist before a
 * stamp is taken or an index path is derived. Service tests wait for ready before they use
 * index(), except where an index beside the database makes it available at once.
 */
#include "slideindex.h"
#include "slideindexservice.h"
#include "slidesearch.h"
#include "contentqueries.h"
#include "fbdatabase.h"
#include "fixture.h"
#include "records.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace kolva;
using namespace kolva::testing;

namespace {

// Passed to each index build and each service here. The fixture has a record file for both
// modules, and a search in one must not report slides of the other.
const QStringList topicModules = {"PRAKTYK", "RADY"};

// Used for the direct connection and for the service alike, so both are pointed at the same file
// with the same settings.
FbDatabase::Params paramsFor(const QString &file)
{
    return {file, "sysdba", QString(), "WIN1250", 3};
}

// Slides whose IDs run against their reading order (MASTERID, then KOLEJ), with Polish letters in both cases, text in
// tags and entities, line breaks, query syntax, and one word on many slides.
QMap<QString, QString> searchContent()
{
    // Slides hang on nodes 2 to 5, none on the group node 1. Nodes 2 and 3 lie inside that group,
    // 4 and 5 at the top level.
    QString definitions = nodeRecord(1, 0, "G", 1, "Biuro") + nodeRecord(2, 1, "P", 1, "Oświetlenie") +
                          nodeRecord(3, 1, "P", 2, "Krzesło") + nodeRecord(4, 0, "P", 3, "Składnia") +
                          nodeRecord(5, 0, "P", 4, "Wiele");
    // Position within a node decides before ID does: node 2 reads 41, 42, 40 and node 3 reads 11,
    // 10. A search for "światło" must therefore give 41 before 11, while sorting by ID would
    // reverse them.
    definitions += slideRecord(40, 2, 3, "<p>Kolejny\nżółw tutaj</p>") +
                   slideRecord(41, 2, 1, "<p>Światło i ŻÓŁW na biurku</p>") +
                   slideRecord(42, 2, 2, "<p>Nic ciekawego &amp; nic więcej&nbsp;tu</p>") +
                   slideRecord(10, 3, 2, "<p><img src=\"zolwik.png\"> obrazek</p>") +
                   slideRecord(11, 3, 1, "<p>KRZESŁO obrotowe, ŚWIATŁO dzienne</p>") +
                   slideRecord(60, 4, 1, "<p>cytat \"w cudzysłowie\" i gwiazdka * oraz AND, OR, NOT</p>") +
                   slideRecord(61, 4, 2, "<p>NEAR(a b) ^start col:wartość '); drop table slide; -- 100% nazwa_pliku</p>") +
                   slideRecord(62, 4, 3, "<p>Monitor ustaw na wysokości oczu, w dystansie wyciągniętej ręki od twarzy, "
                                         "bokiem do okna.</p>");
    // IDs rise while positions fall: i = 0 gives slide 100 at position 30, i = 29 gives slide 129
    // at position 1. The whole node reads 129 down to 100.
    for (int i = 0; i < 30; ++i)
        definitions += slideRecord(100 + i, 5, 30 - i, QString("<p>wspólny tekst numer %1</p>").arg(i));
    // Node ID 1 occurs in both modules, and "wspólny" stands in both texts, so hits leaking across
    // modules would show. Slide 8 reads before slide 7.
    const QString tips = nodeRecord(1, 0, "P", 1, "Rada") + slideRecord(7, 1, 2, "<p>rada o żółwiu</p>") +
                         slideRecord(8, 1, 1, "<p>Druga rada: wspólny tekst</p>");
    return {{"praktyk.rec", definitions}, {"rady.rec", tips}};
}

// Keeps the order of the hits, since the tests compare the order as well as the set.
QVector<int> slideIds(const QVector<SlideHit> &hits)
{
    QVector<int> ids;
    for (const SlideHit &hit : hits)
        ids.append(hit.slideId);
    return ids;
}

// A content database of its own in a temporary folder, open, with the index of it built beside.
struct IndexedContent
{
    // Only works out where the index belongs; initTestCase() does the building for the shared
    // contents. It throws when the copy fails, because QVERIFY can only return from a void
    // function and a constructor has no result to report.
    explicit IndexedContent(const QString &sourceDatabase)
    {
        databaseFile = folder.filePath("KOLVA.FDB");
        if (!QFile::copy(sourceDatabase, databaseFile))
            throw std::runtime_error("cannot copy the content database");
        // QFile::copy carries over the source's permissions. These replace them and leave no write
        // permission on the copy.
        QFile(databaseFile).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadUser);
        database.open(paramsFor(databaseFile));
        indexFile = SlideIndex::fileIn(folder.filePath("cache"), ContentStamp::of(databaseFile));
    }

    // The reference answer: with a null index, findSlides() has only the query over the slides to
    // work from. The phrase must already be in lower case, as the callers pass it.
    QVector<SlideHit> scan(const QString &module, const QString &phrase)
    {
        std::unique_ptr<FbQuery> query(queries::slideSearch(&database, module, nullptr));
        return findSlides(query.get(), module, phrase, nullptr);
    }

    // Declared first so that it is destroyed last: the database object goes before the folder
    // holding its file is removed.
    QTemporaryDir folder;
    QString databaseFile;
    QString indexFile;
    FbDatabase database;
};

} // namespace

// The table-driven find test shares two contents built once and only reads them. Tests that
// replace or damage files make an IndexedContent and a cache folder of their own, so they cannot
// spoil the shared ones and may run in any order.
class SlideIndexTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The fixture lives only until this method returns. IndexedContent takes a copy of its
        // database, so m_fixture does not depend on it afterwards.
        ContentFixture fixture(searchContent());
        m_fixture = std::make_unique<IndexedContent>(fixture.databasePath());
        QVERIFY(SlideIndex::build(m_fixture->database, topicModules, ContentStamp::of(m_fixture->databaseFile),
                                  m_fixture->indexFile, {}, nullptr));
        // The demo content is copied too, so no test opens or changes the database in the run
        // folder. A failure here stops the whole run, as Qt Test runs no test function after a
        // failed initTestCase().
        m_demo = std::make_unique<IndexedContent>(QStringLiteral(KOLVA_RUN_DIR "/dane/KOLVA.FDB"));
        QString error;
        QVERIFY2(SlideIndex::build(m_demo->database, topicModules, ContentStamp::of(m_demo->databaseFile),
                                   m_demo->indexFile, {}, &error),
                 qPrintable(error));
    }

    void cleanupTestCase()
    {
        // Harmless if initTestCase() failed before filling these: resetting an empty pointer does
        // nothing.
        m_fixture.reset();
        m_demo.reset();
    }

    void find_withIndex_sameHitsInSameOrderAsScan_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVector<int>>("expected"); // the fixture's slide IDs in order; ignored for the demo

        QTest::newRow("Polish capitals find lower case") << false << "PRAKTYK" << "ŻÓŁW" << QVector<int>{41, 40};
        QTest::newRow("Polish lower case finds capitals") << false << "PRAKTYK" << "światło" << QVector<int>{41, 11};
        QTest::newRow("inside a tag") << false << "PRAKTYK" << "ZOLWIK.png" << QVector<int>{10};
        // Entities are matched as the markup spells them: "&amp;" finds slide 42 because its
        // source contains those five characters.
        QTest::newRow("entity as written") << false << "PRAKTYK" << "&amp; nic" << QVector<int>{42};
        QTest::newRow("non-breaking entity") << false << "PRAKTYK" << "więcej&nbsp;" << QVector<int>{42};
        QTest::newRow("one letter") << false << "PRAKTYK" << "ż" << QVector<int>{41, 40};
        // Too short for the index, so findSlides() has to answer by scanning. The hits are
        // "światło" in 41, "krzesło" and "światło" in 11, and "cudzysłowie" in 60.
        QTest::newRow("two letters") << false << "PRAKTYK" << "Ło" << QVector<int>{41, 11, 60};
        // Slide 40 is written with this very break in searchContent(), yet the row expects no hit,
        // with the index or without it.
        QTest::newRow("line break") << false << "PRAKTYK" << "kolejny\nżółw" << QVector<int>{};
        QTest::newRow("no hit") << false << "PRAKTYK" << "nic takiego" << QVector<int>{};
        // The number is matched as text, so "1" also takes in 10 to 19: slides 119 to 110, then
        // 101, in reading order.
        QTest::newRow("leading space") << false << "PRAKTYK" << " tekst numer 1" << QVector<int>{
            119, 118, 117, 116, 115, 114, 113, 112, 111, 110, 101};
        QTest::newRow("many slides") << false << "PRAKTYK" << "wspólny" << QVector<int>{
            129, 128, 127, 126, 125, 124, 123, 122, 121, 120, 119, 118, 117, 116, 115,
            114, 113, 112, 111, 110, 109, 108, 107, 106, 105, 104, 103, 102, 101, 100};
        // The word is on thirty slides of PRAKTYK as well, but only slide 8 belongs to this
        // module.
        QTest::newRow("the other module") << false << "RADY" << "WSPÓLNY" << QVector<int>{8};
        QTest::newRow("other module, its order") << false << "RADY" << "rad" << QVector<int>{8, 7};
        QTest::newRow("double quote") << false << "PRAKTYK" << "\"w cudz" << QVector<int>{60};
        // One character, so the scan answers. Slide 10 matches through the quotes around its src
        // attribute.
        QTest::newRow("lone double quote") << false << "PRAKTYK" << "\"" << QVector<int>{10, 60};
        QTest::newRow("star") << false << "PRAKTYK" << "gwiazdka *" << QVector<int>{60};
        QTest::newRow("AND") << false << "PRAKTYK" << "* oraz AND" << QVector<int>{60};
        QTest::newRow("OR as a word") << false << "PRAKTYK" << "and, or, not" << QVector<int>{60};
        QTest::newRow("NEAR(") << false << "PRAKTYK" << "NEAR(" << QVector<int>{61};
        QTest::newRow("caret and column") << false << "PRAKTYK" << "^start col:" << QVector<int>{61};
        QTest::newRow("SQL") << false << "PRAKTYK" << "'); drop table slide; --" << QVector<int>{61};
        QTest::newRow("query words alone") << false << "PRAKTYK" << "AND" << QVector<int>{60};
        QTest::newRow("percent") << false << "PRAKTYK" << "100%" << QVector<int>{61};
        QTest::newRow("underscore") << false << "PRAKTYK" << "a_p" << QVector<int>{61};
        // Taken as a LIKE pattern this would match "numer 1</p>", among others. Read literally it
        // is nowhere in the content.
        QTest::newRow("percent as a wildcard") << false << "PRAKTYK" << "n%p" << QVector<int>{};
        QTest::newRow("underscore as a wildcard") << false << "PRAKTYK" << "b_c" << QVector<int>{};
        QTest::newRow("very long phrase") << false << "PRAKTYK" << QString(60000, 'x') << QVector<int>{};
        // The index looks up a phrase's beginning only; the rest must still match.
        QTest::newRow("long phrase") << false << "PRAKTYK"
                                     << "Monitor ustaw na wysokości oczu, w dystansie wyciągniętej ręki od twarzy, "
                                        "bokiem do okna."
                                     << QVector<int>{62};
        // Differs from slide 62 only in the last word, so a hit accepted on the phrase's beginning
        // alone would show up as 62.
        QTest::newRow("long phrase, its end differs")
            << false << "PRAKTYK"
            << "Monitor ustaw na wysokości oczu, w dystansie wyciągniętej ręki od twarzy, bokiem do drzwi."
            << QVector<int>{};

        // The demo rows give no IDs; they only require the indexed search and the scan to agree.
        // find_demoHasHits_tableIsNotEmpty() guards against both being empty throughout.
        QTest::newRow("demo: Polish capitals") << true << "PRAKTYK" << "KRZESŁO" << QVector<int>{};
        QTest::newRow("demo: mixed case") << true << "PRAKTYK" << "Monitor" << QVector<int>{};
        QTest::newRow("demo: Polish lower case") << true << "PRAKTYK" << "światł" << QVector<int>{};
        QTest::newRow("demo: in a tag") << true << "PRAKTYK" << "oswietlenie.png" << QVector<int>{};
        QTest::newRow("demo: markup") << true << "PRAKTYK" << "</li>" << QVector<int>{};
        QTest::newRow("demo: quote") << true << "PRAKTYK" << "alt=\"" << QVector<int>{};
        QTest::newRow("demo: one letter") << true << "PRAKTYK" << "ą" << QVector<int>{};
        QTest::newRow("demo: two letters") << true << "RADY" << "Ek" << QVector<int>{};
        QTest::newRow("demo: line break") << true << "PRAKTYK" << "</h1>\n<p>" << QVector<int>{};
        QTest::newRow("demo: on many slides") << true << "PRAKTYK" << "<p>" << QVector<int>{};
        QTest::newRow("demo: tips") << true << "RADY" << "przedłużacz" << QVector<int>{};
        QTest::newRow("demo: no hit") << true << "RADY" << "nie ma takiego tekstu" << QVector<int>{};
    }

    void find_withIndex_sameHitsInSameOrderAsScan()
    {
        QFETCH(bool, demo);
        QFETCH(QString, module);
        QFETCH(QString, text);
        QFETCH(QVector<int>, expected);
        IndexedContent &content = demo ? *m_demo : *m_fixture;
        // The module search hands the phrase on in lower case.
        const QString phrase = text.toLower();

        SlideIndex index;
        // The stamp must be that of the database the index was built from; it is taken afresh here
        // and has to equal the one given to build().
        QVERIFY(index.open(content.indexFile, ContentStamp::of(content.databaseFile)));
        const QVector<SlideHit> scanned = content.scan(module, phrase);
        std::unique_ptr<FbQuery> query(queries::slideSearch(&content.database, module, nullptr));
        const QVector<SlideHit> found = findSlides(query.get(), module, phrase, &index);
        // Passes whichever way findSlides() got its answer, so it covers the phrases that the
        // index declines. The direct call to find() below tells the two ways apart.
        QCOMPARE(found, scanned);
        if (!demo)
            QCOMPARE(slideIds(found), expected);

        // Phrases of three characters or more come from the index itself, but for those with LIKE's wildcards.
        const QString lookedUp = phrase.left(SlideIndex::longestLookup);
        // Wildcards count only within the part that is looked up. "a_p" is long enough but holds
        // an underscore, so the index must decline it; "ło" is declined for its length.
        const bool answerable = phrase.size() >= SlideIndex::shortestPhrase && !lookedUp.contains('%') &&
                                !lookedUp.contains('_');
        // No value means that the index cannot answer; an empty list means that it answered and
        // found nothing. The "no hit" row needs the second.
        const std::optional<QVector<SlideHit>> fromIndex = index.find(module, phrase);
        QCOMPARE(fromIndex.has_value(), answerable);
        if (answerable)
            QCOMPARE(*fromIndex, scanned);
        // Whatever the phrase, the file is not taken for damaged.
        QVERIFY(!index.damaged());
    }

    void find_demoHasHits_tableIsNotEmpty()
    {
        // The demo rows above compare two empty lists if the demo content lost its slides.
        QVERIFY(m_demo->scan("PRAKTYK", "monitor").size() >= 2);
        // Lower bounds rather than exact counts, so the demo content can grow without breaking the
        // test.
        QVERIFY(m_demo->scan("PRAKTYK", "<p>").size() >= 10);
    }

    void service_contentFileChanged_indexRebuiltWithNewHits()
    {
        QTemporaryDir cache;
        ContentFixture first(searchContent());
        IndexedContent content(first.databasePath());
        // The service is given connection parameters, not this connection, and the file is about
        // to be replaced.
        content.database.close();

        SlideIndexService service(paramsFor(content.databaseFile), topicModules, cache.path());
        QSignalSpy ready(&service, &SlideIndexService::ready);
        service.prepare();
        // prepare() returns while the build is still under way. Until ready arrives, index() gives
        // null and callers must search without it.
        QVERIFY(service.building());
        QVERIFY(service.index() == nullptr);
        QVERIFY(ready.wait(60000));
        QVERIFY(service.index());
        // Dereferencing is sound because this four-letter phrase without wildcards is one the
        // index must answer.
        QCOMPARE(slideIds(*service.index()->find("PRAKTYK", "żółw")), (QVector<int>{41, 40}));

        // Other content in the same file: one more slide with the phrase.
        QMap<QString, QString> changed = searchContent();
        // Position 31 in the last node puts slide 99 behind all others, hence 41, 40, 99 after the
        // rebuild.
        changed["praktyk.rec"] += slideRecord(99, 5, 31, "<p>nowy ŻÓŁW</p>");
        ContentFixture second(changed);
        // QFile::copy refuses to overwrite, so the old file has to go first.
        QFile::remove(content.databaseFile);
        QVERIFY(QFile::copy(second.databasePath(), content.databaseFile));
        // Also where the copy keeps the size and the clock's second.
        QFile touched(content.databaseFile);
        // setFileTime() needs an open file; opening it for reading leaves the content as it is.
        QVERIFY(touched.open(QIODevice::ReadOnly));
        QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        touched.close();

        // prepare() is not called again. Asking for index() is what notices the changed database
        // and starts the new build, so this check must come before building().
        QVERIFY(service.index() == nullptr);
        QVERIFY(service.building());
        QVERIFY(ready.wait(60000));
        QVERIFY(service.index());
        QCOMPARE(slideIds(*service.index()->find("PRAKTYK", "żółw")), (QVector<int>{41, 40, 99}));
        // The new index took the old one's place.
        QCOMPARE(QDir(cache.path()).entryList(QDir::Files), QStringList{QFileInfo(service.indexFile()).fileName()});
    }

    void open_damagedFile_deletedAndRebuilt_data()
    {
        QTest::addColumn<QByteArray>("damage");
        QTest::newRow("not a database") << QByteArray("not an index at all, just text\n");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("first page only") << QByteArray("first page");
    }

    void open_damagedFile_deletedAndRebuilt()
    {
        QFETCH(QByteArray, damage);
        QTemporaryDir cache;
        ContentFixture fixture(searchContent());
        IndexedContent content(fixture.databasePath());
        const ContentStamp stamp = ContentStamp::of(content.databaseFile);
        const QString file = SlideIndex::fileIn(cache.path(), stamp);
        QFile damaged(file);
        // "first page" is a marker here, not the bytes to write: this row builds a real index and
        // cuts it off. The other rows write their bytes as they stand.
        if (damage == "first page") {
            // A real index cut short: SQLite's header is sound, the rest gone.
            QVERIFY(SlideIndex::build(content.database, topicModules, stamp, file, {}, nullptr));
            QVERIFY(damaged.resize(4096));
        } else {
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write(damage);
            damaged.close();
        }
        content.database.close();

        SlideIndex index;
        // Opening a damaged file must fail and also delete it, which clears the path for a new
        // index.
        QVERIFY(!index.open(file, stamp));
        QVERIFY(!QFile::exists(file));

        // Damage is put back under the same name, so the service meets it in its own cache. The
        // "first page" row writes plain text this time, and the empty row a single byte.
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(damage.isEmpty() ? QByteArray("x") : damage);
        damaged.close();
        SlideIndexService service(paramsFor(content.databaseFile), topicModules, cache.path());
        QSignalSpy ready(&service, &SlideIndexService::ready);
        service.prepare();
        QVERIFY(ready.wait(60000));
        QVERIFY(service.index());
        QCOMPARE(slideIds(*service.index()->find("PRAKTYK", "światło")), (QVector<int>{41, 11}));
    }

    void find_fileDamagedAfterOpening_fallsBackAndRebuilds()
    {
        QTemporaryDir cache;
        ContentFixture fixture(searchContent());
        IndexedContent content(fixture.databasePath());
        content.database.close();
        SlideIndexService service(paramsFor(content.databaseFile), topicModules, cache.path());
        QSignalSpy ready(&service, &SlideIndexService::ready);
        service.prepare();
        QVERIFY(ready.wait(60000));
        QVERIFY(service.index());

        // The whole file overwritten while the index is open.
        QFile file(service.indexFile());
        // ReadWrite does not truncate, unlike WriteOnly alone. The bytes are overwritten in place
        // at the same length, so the index already open reads the damage from its own file.
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.write(QByteArray(file.size(), '\xff'));
        file.close();

        // Reopened for the fallback: without a usable index, the search reads the slides through
        // this connection.
        content.database.open(paramsFor(content.databaseFile));
        std::unique_ptr<FbQuery> query(queries::slideSearch(&content.database, "PRAKTYK", nullptr));
        // The search still finds what it finds by reading every slide...
        QCOMPARE(slideIds(findSlides(query.get(), "PRAKTYK", "7</p>", service.index())),
                 (QVector<int>{127, 117, 107}));
        // ...and the index is built again.
        QVERIFY(service.index() == nullptr);
        // The search above uncovered the damage, and index() gave null from then on. Nothing else
        // is called to start the rebuild.
        QVERIFY(ready.wait(60000));
        QVERIFY(service.index());
        QCOMPARE(slideIds(*service.index()->find("PRAKTYK", "7</p>")), (QVector<int>{127, 117, 107}));
    }

    void prepare_indexBesideDatabase_preferredAndOnlyRead()
    {
        QTemporaryDir cache;
        ContentFixture fixture(searchContent());
        IndexedContent content(fixture.databasePath());
        content.database.close();
        // As the content tool leaves it: built last, beside the database.
        QProcess tool;
        // Runs the real tool on the folder that holds the database copy and waits for its end, so
        // the index is complete before the service looks for it.
        tool.start(KOLVA_CONTENT_TOOL, {"index", content.folder.path()});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        const QString beside = SlideIndex::fileBeside(content.databaseFile);
        QVERIFY(QFile::exists(beside));

        SlideIndexService service(paramsFor(content.databaseFile), topicModules, cache.path());
        QSignalSpy ready(&service, &SlideIndexService::ready);
        service.prepare();
        // Nothing has to be built, so ready is emitted inside prepare() itself. The count is
        // checked directly, as wait() would look for a further signal.
        QVERIFY(!service.building());
        QCOMPARE(ready.count(), 1);
        QVERIFY(service.index());
        QCOMPARE(service.indexFile(), beside);
        QCOMPARE(slideIds(*service.index()->find("PRAKTYK", "światło")), (QVector<int>{41, 11}));
        QVERIFY(QDir(cache.path()).isEmpty());

        // Damaged, it is left where it is and the cache gets an index of its own.
        QFile file(beside);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.write(QByteArray(file.size(), '\xff'));
        file.close();
        // index() still hands out the object, since the damage is unknown until a lookup reads the
        // file. The missing value reports a failed lookup, which an empty list would pass off as
        // no hits.
        QVERIFY(!service.index()->find("PRAKTYK", "światło").has_value());
        QVERIFY(service.index() == nullptr);
        QVERIFY(ready.wait(60000));
        QVERIFY(service.index());
        // The replacement goes to the cache, while the file beside the database stays, damaged as
        // it is.
        QVERIFY(service.indexFile() != beside);
        QVERIFY(QFile::exists(beside));
        QCOMPARE(slideIds(*service.index()->find("PRAKTYK", "światło")), (QVector<int>{41, 11}));
    }

    void prepare_serverLocation_noIndex()
    {
        QTemporaryDir cache;
        // A host name before the path makes this a database on a server, not a local file.
        // prepare() must then neither start a build nor leave anything in the cache, and index()
        // stays null.
        SlideIndexService service(paramsFor("localhost:/srv/kolva/KOLVA.FDB"), topicModules, cache.path());
        service.prepare();
        QVERIFY(!service.building());
        QVERIFY(service.index() == nullptr);
        QVERIFY(QDir(cache.path()).isEmpty());
    }

private:
    std::unique_ptr<IndexedContent> m_fixture;
    std::unique_ptr<IndexedContent> m_demo;
};

QTEST_MAIN(SlideIndexTest)
#include "slideindex_test.moc"
