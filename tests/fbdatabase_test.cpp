/*
 * Checks the content database layer against a generated fixture database, both through the engine
 * inside the test process and through reader programs running in processes of their own. The usual
 * path is that a queries:: factory builds an FbQuery on a connection, a parameter or setter call
 * narrows it, open() runs it and the rows are compared. One connection, m_db, is opened before the
 * first test and shared. Qt Test runs the slots in declaration order, so a slot that closes m_db
 * has to open it again for those after it. Tests that need another schema, mode or trigger work on
 * a fixture or copy of their own.
 */
#include "contentqueries.h"
#include "dberror.h"
#include "fbdatabase.h"
#include "contentmodel.h"
#include "fixture.h"

#include <ibase.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using namespace kolva;
using namespace kolva::testing;

namespace {

// The braces fill FbDatabase::Params by position, so a field inserted or moved there shifts the
// values here.
FbDatabase::Params paramsFor(const QString &location)
{
    return {location, QStringLiteral("sysdba"), QString(), QStringLiteral("WIN1250"), 3};
}

// A reader in a process of its own with its own private engine folder, as another user's program would be.
struct SharedReader
{
    // Declared before process and so destroyed after it: the folder is not removed while the
    // reader may still use it.
    QTemporaryDir privateFolder;
    QProcess process;

    explicit SharedReader(const QString &database)
    {
        // The firebird subfolder is only named here, not created; open_byTwoUsersAtOnce_bothRead
        // later looks into it to see what the reader made there.
        process.start(QStringLiteral(KOLVA_SHARED_READER),
                      {privateFolder.filePath(QStringLiteral("firebird")), database});
    }
    ~SharedReader()
    {
        // End of input is the reader's cue to finish. The kill after ten seconds keeps a stuck
        // reader from outliving its test.
        process.closeWriteChannel();
        if (!process.waitForFinished(10000))
            process.kill();
    }
    // The reader's first line: "open <rows> <name>" or "error <message>".
    QString answer()
    {
        // The first wait is long because the reader has to start and open the database before it
        // prints.
        if (!process.canReadLine())
            process.waitForReadyRead(30000);
        // A read may deliver only part of a line, so keep waiting until one is complete. The loop
        // gives up after a second without data or when the process has ended. With no output at
        // all the result is an empty string, which fails the caller's comparison instead of
        // hanging the run.
        while (!process.canReadLine() && process.waitForReadyRead(1000)) {
        }
        return QString::fromUtf8(process.readLine()).trimmed();
    }
};

} // namespace

class FbDatabaseTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContentFixture> m_fixture;
    // Declared after m_fixture, so the connection is destroyed before the fixture whose file it
    // reads.
    FbDatabase m_db;

private slots:
    void initTestCase()
    {
        m_fixture = std::make_unique<ContentFixture>(smallContent());
        m_db.open(paramsFor(m_fixture->databasePath()));
    }

    void open_missingFile_throwsWithoutThePassword()
    {
        FbDatabase db;
        auto params = paramsFor(m_fixture->programFolder() + QStringLiteral("brak/KOLVA.FDB"));
        // A distinctive value, so that finding it in the error text can only mean the password
        // leaked into it.
        params.password = QStringLiteral("Tajne-Haslo-42");
        try {
            db.open(params);
            QFAIL("opening a missing database succeeded");
        } catch (const DbError &e) {
            QVERIFY(!e.message().isEmpty());
            QVERIFY(e.message().contains(QStringLiteral("brak/KOLVA.FDB")));
            QVERIFY(!e.message().contains(QStringLiteral("Tajne-Haslo-42")));
        }
        QVERIFY(!db.isOpen());
        std::unique_ptr<FbQuery> q(queries::glossaryEntry(&db, nullptr));
        // Building a query on a closed connection is allowed; only open() throws.
        QVERIFY_THROWS_EXCEPTION(DbError, q->open());
    }

    void treeQuery_byParent_inOrderWithPolishText()
    {
        std::unique_ptr<FbQuery> q(queries::tree(&m_db, QStringLiteral("PRAKTYK1"), nullptr));
        // Parent 0 selects the top level of the tree; parent 1 below selects the children of the
        // row with ID 1.
        q->setParam(QStringLiteral("popid"), 0);
        q->open();
        QCOMPARE(q->recordCount(), 2);
        QCOMPARE(q->asInteger("ID"), 1);
        // Ś, ż and ł lie outside Latin-1, so this fails if the text is not decoded by the
        // connection's WIN1250 character set.
        QCOMPARE(q->asString("NAZWA"), QStringLiteral("Środowisko pracy — żółw"));
        QCOMPARE(q->asString("TYP"), QStringLiteral("G"));
        q->next();
        QCOMPARE(q->asString("NAZWA"), QStringLiteral("Przerwy w pracy"));
        q->next();
        QVERIFY(q->eof());

        // The same component re-opened with another value reads the other level.
        q->setParam(QStringLiteral("popid"), 1);
        // No close() is needed in between: open() on an open query runs it again with the new
        // parameter and replaces the rows.
        q->open();
        QCOMPARE(q->recordCount(), 1);
        // The lower-case name is deliberate: columns are found whatever the case.
        QCOMPARE(q->asString("nazwa"), QStringLiteral("Oświetlenie stanowiska"));
        q->setParam(QStringLiteral("popid"), 99);
        q->open();
        QVERIFY(q->isEmpty());
        QVERIFY(q->eof());
        // Record numbers start at 1, so 0 means there is no current row.
        QCOMPARE(q->recNo(), 0);
    }

    void slidesQuery_textAndBinaryBlobs()
    {
        std::unique_ptr<FbQuery> q(queries::slides(&m_db, nullptr));
        // The factory is given no module or topic, so setSlides has to supply both before open().
        queries::setSlides(q.get(), QStringLiteral("PRAKTYK"), 2);
        q->open();
        QCOMPARE(q->recordCount(), 2);
        QCOMPARE(q->asString("TRESC"),
                 QStringLiteral("<h1>Światło dzienne</h1>\r\n<p>ZAŻÓŁĆ GĘŚLĄ JAŹŃ, zażółć gęślą jaźń</p>"));
        const QByteArray bitmap = q->asBytes("MINIATURA");
        QVERIFY(bitmap.startsWith("BM"));
        // A 24-bit BMP of 96 by 72 pixels: a row takes 96 * 3 = 288 bytes, a multiple of 4 and so
        // without padding, and 54 bytes of headers come first, 20790 in all.
        QCOMPARE(bitmap.size(), 96 * 72 * 3 + 54);
        QVERIFY(q->locate("KOLEJ", 2));
        QCOMPARE(q->asInteger("ID"), 11);
        // A failed locate() returns false and leaves the cursor where the previous one put it, on
        // ID 11.
        QVERIFY(!q->locate("ID", 12345));
        QCOMPARE(q->asInteger("ID"), 11);
    }

    void rowValue_readsAnyRowWithoutMoving()
    {
        std::unique_ptr<FbQuery> q(queries::slides(&m_db, nullptr));
        queries::setSlides(q.get(), QStringLiteral("PRAKTYK"), 2);
        q->open();
        // Created after open(), so only scrolling caused by the rowValue calls would be counted.
        QSignalSpy scrolled(q.get(), &FbQuery::afterScroll);
        const int id = q->fieldIndex("ID");
        // rowValue counts rows from 0 while recNo counts from 1: row 1 is the second slide, and
        // the recNo of 1 checked below is row 0.
        QCOMPARE(q->rowValue(1, id).toInt(), 11);
        QCOMPARE(q->rowValue(0, id).toInt(), 10);
        QVERIFY(q->rowValue(1, q->fieldIndex("MINIATURA")).toByteArray().startsWith("BM"));
        // Two rows make 0 and 1 the valid indexes. A row past either end, or the column index -1,
        // gives a null value instead of an error.
        QVERIFY(q->rowValue(2, id).isNull());
        QVERIFY(q->rowValue(-1, id).isNull());
        QVERIFY(q->rowValue(0, -1).isNull());
        QCOMPARE(q->recNo(), 1);
        QCOMPARE(scrolled.size(), 0);
    }

    void forEachRow_handsOverTheRowsInOrder_andKeepsNone()
    {
        std::unique_ptr<FbQuery> q(queries::slideSearch(&m_db, QStringLiteral("PRAKTYK"), nullptr));
        q->open();
        QVector<QVector<QVariant>> kept;
        // The ordinary cursor walk supplies the expected rows, which forEachRow must then match in
        // order and content.
        for (q->first(); !q->eof(); q->next()) {
            QVector<QVariant> row;
            for (int i = 0; i < q->columnNames().size(); ++i)
                row.append(q->valueAt(i));
            kept.append(row);
        }
        // Without this, two empty lists would compare equal and prove nothing.
        QVERIFY(kept.size() >= 2);
        q->close();
        QVector<QVector<QVariant>> visited;
        // The query is closed at this point: forEachRow runs the statement itself and leaves the
        // query closed. The count of 0 inside the callback shows that the rows are passed on
        // without being stored in the query.
        q->forEachRow([&](const QVector<QVariant> &row) {
            QCOMPARE(q->recordCount(), 0);
            visited.append(row);
        });
        QCOMPARE(visited, kept);
        QVERIFY(!q->isOpen());
        QCOMPARE(q->recordCount(), 0);
    }

    void slideRange_topicWithoutSlides_readsZero()
    {
        std::unique_ptr<FbQuery> q(queries::slideRange(&m_db, nullptr));
        queries::setSlideRange(q.get(), QStringLiteral("RADY"), 5);
        q->open();
        // The topic has no slides, so its minimum is null. asInteger reads null as 0, and only
        // isNull can tell that from a stored 0.
        QVERIFY(q->isNull("MIN"));
        QCOMPARE(q->asInteger("MIN"), 0);
        QCOMPARE(q->asInteger("MAX"), 0);
        queries::setSlideRange(q.get(), QStringLiteral("PRAKTYK"), 2);
        q->open();
        QCOMPARE(q->asInteger("MIN"), 1);
        QCOMPARE(q->asInteger("MAX"), 2);
    }

    void setDrawnQuestions_emptyList_leavesQueryUntouched()
    {
        std::unique_ptr<FbQuery> q(queries::questions(&m_db, nullptr));
        // SQL does not accept an empty "in ()" list, so the setter returns false and writes no
        // statement; the result tells the caller whether there is anything to open.
        QVERIFY(!queries::setDrawnQuestions(q.get(), {}));
        QVERIFY(q->sql().isEmpty());
        QVERIFY(queries::setDrawnQuestions(q.get(), {1, 5, 10}));
        QCOMPARE(q->sql().at(2), QStringLiteral("where ID in (1,5,10)"));
    }

    void open_writingStatement_isRefused()
    {
        FbQuery q(&m_db, QStringLiteral("sqlZapis"));
        q.setSql({QStringLiteral("delete from SLOWNIK")});
        QVERIFY_THROWS_EXCEPTION(DbError, q.open());
        // Row 1 is still there, so the delete was refused before it took effect, and the
        // connection remains usable after the refusal.
        std::unique_ptr<FbQuery> check(queries::glossaryEntry(&m_db, nullptr));
        check->setParam(QStringLiteral("id"), 1);
        check->open();
        QCOMPARE(check->asString("HASLO"), QStringLiteral("Ergonomia"));
    }

    void close_leavesTheFileUnchanged()
    {
        const auto digest = [this] {
            QFile file(m_fixture->databasePath());
            file.open(QIODevice::ReadOnly);
            return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        };
        // The shared connection is closed first, so that both digests are taken with no connection
        // of this test open on the file.
        m_db.close();
        const QByteArray before = digest();
        FbDatabase db;
        db.open(paramsFor(m_fixture->databasePath()));
        std::unique_ptr<FbQuery> q(queries::slideSearch(&db, QStringLiteral("PRAKTYK"), nullptr));
        q->open();
        QCOMPARE(q->recordCount(), 2);
        db.close();
        QCOMPARE(digest(), before);
        m_db.open(paramsFor(m_fixture->databasePath()));
    }

    void open_byTwoUsersAtOnce_bothRead()
    {
        // This process's own engine is not a shared one: it lets go of the file while the readers stand for two
        // users' programs.
        m_db.close();
        // A failed check returns from the test early, and the guard reopens the shared connection
        // on that path too.
        const auto reopen = qScopeGuard([this] { m_db.open(paramsFor(m_fixture->databasePath())); });
        SharedReader first(m_fixture->databasePath());
        QCOMPARE(first.answer(), QStringLiteral("open 2 Środowisko pracy — żółw"));
        SharedReader second(m_fixture->databasePath());
        QCOMPARE(second.answer(), QStringLiteral("open 2 Środowisko pracy — żółw"));
        // The first reader is still running after the second has answered, which proves that both
        // had the database open together.
        QCOMPARE(first.process.state(), QProcess::Running);

        // Each engine keeps its locks in its user's own folder, never in a folder another user may own.
        QVERIFY(QFile::exists(first.privateFolder.filePath(QStringLiteral("firebird/fb_init"))));
        QVERIFY(QFile::exists(second.privateFolder.filePath(QStringLiteral("firebird/fb_init"))));
        const QFileInfo folder(first.privateFolder.filePath(QStringLiteral("firebird")));
        // Only the group and other bits are kept by the mask, and all of them must be clear; the
        // owner's bits are not compared.
        QCOMPARE(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                         QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());

        // Exit codes are valid only after the processes have ended, so the input is closed here
        // rather than left to the destructors.
        first.process.closeWriteChannel();
        second.process.closeWriteChannel();
        QVERIFY(first.process.waitForFinished(10000));
        QVERIFY(second.process.waitForFinished(10000));
        QCOMPARE(first.process.exitCode(), 0);
        QCOMPARE(second.process.exitCode(), 0);
    }

    // Engines that do not share their locks may only meet on a database that nobody writes.
    void open_writableDatabaseWithSharedEngine_isRefused()
    {
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("KOLVA.FDB"));
        QVERIFY(QFile::copy(m_fixture->databasePath(), copy));
        // Clearing the read-only flag writes into the database file, so its owner needs write
        // permission first.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        contenttool::setDatabaseReadOnly(copy, false);

        SharedReader reader(copy);
        const QString answer = reader.answer();
        QVERIFY2(answer.startsWith(QStringLiteral("error ")), qPrintable(answer));
        QVERIFY2(answer.contains(QStringLiteral("tylko do odczytu")), qPrintable(answer));
        // And how to make it so.
        QVERIFY2(answer.contains(QStringLiteral("kolva-content")), qPrintable(answer));
        // After an error the reader ends by itself, with its input still open.
        QVERIFY(reader.process.waitForFinished(10000));
        QCOMPARE(reader.process.exitCode(), 1);
    }

    // A content's author cannot make the program run code of theirs as it opens the content: its database triggers
    // are off, so one that never ends cannot hold the start, and one that fails cannot put its words on screen.
    void open_contentWithAConnectTrigger_opensWithoutRunningIt_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("never ends") << QStringList{
            QStringLiteral("CREATE TRIGGER HOLD_THE_START ON CONNECT AS BEGIN WHILE (1 = 1) DO BEGIN END END")};
        // A list, because the exception has to exist before the trigger that raises it is created.
        QTest::newRow("fails with the author's text") << QStringList{
            QStringLiteral("CREATE EXCEPTION AUTHOR_TEXT 'Zapłać okup, aby czytać'"),
            QStringLiteral("CREATE TRIGGER REFUSE_THE_START ON CONNECT AS BEGIN EXCEPTION AUTHOR_TEXT; END")};
    }
    void open_contentWithAConnectTrigger_opensWithoutRunningIt()
    {
        QFETCH(QStringList, statements);
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("KOLVA.FDB"));
        QVERIFY(QFile::copy(m_fixture->databasePath(), copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        // The copy has to be read-only again once altered, since the reader refuses a writable
        // one.
        QVERIFY(alterContentDatabase(copy, statements));

        SharedReader reader(copy);
        const QString answer = reader.answer();
        // A trigger that ran would show here: the failing one as an "error" line, the endless one
        // as an empty answer after about 31 seconds of waiting.
        QVERIFY2(answer.startsWith(QStringLiteral("open 2 ")), qPrintable(answer));
        reader.process.closeWriteChannel();
        QVERIFY(reader.process.waitForFinished(10000));
        QCOMPARE(reader.process.exitCode(), 0);
    }

    // Each row departs from the expected table in one column: a shorter NAZWA, a KOLEJ of another
    // type, no TYP. The messages are compared whole, so a change to their wording has to be made
    // here as well.
    void open_columnOfAnotherType_failsNamingQueryColumnAndTypes_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("message");
        QTest::newRow("shorter varchar") << "CREATE TABLE PRAKTYK1 (ID INTEGER NOT NULL, POPID INTEGER, NAZWA "
                                            "VARCHAR(64), TYP CHAR(1), KOLEJ INTEGER)"
                                         << "sqlTematy: kolumna NAZWA ma typ VARCHAR(64), oczekiwano VARCHAR(128)";
        QTest::newRow("char instead of integer") << "CREATE TABLE PRAKTYK1 (ID INTEGER NOT NULL, POPID INTEGER, NAZWA "
                                                    "VARCHAR(128), TYP CHAR(1), KOLEJ CHAR(4))"
                                                 << "sqlTematy: kolumna KOLEJ ma typ CHAR(4), oczekiwano INTEGER";
        QTest::newRow("missing column")
            << "CREATE TABLE PRAKTYK1 (ID INTEGER NOT NULL, POPID INTEGER, NAZWA VARCHAR(128), KOLEJ INTEGER)"
            << "sqlTematy: brak kolumny TYP w wyniku zapytania";
    }
    void open_columnOfAnotherType_failsNamingQueryColumnAndTypes()
    {
        QFETCH(QString, schema);
        QFETCH(QString, message);
        ContentFixture fixture({{QStringLiteral("schema.sql"), schema}});
        FbDatabase db;
        // Connecting succeeds in spite of the wrong schema: columns are checked when a query
        // opens, not when the database does.
        db.open(paramsFor(fixture.databasePath()));
        std::unique_ptr<FbQuery> q(queries::tree(&db, QStringLiteral("PRAKTYK1"), nullptr));
        q->setParam(QStringLiteral("popid"), 0);
        try {
            q->open();
            QFAIL("a query with a mismatched column opened");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), message);
        }
        QVERIFY(!q->isOpen());
    }

    // What the client library's own SIGINT/SIGTERM handler does; the program closes the connection itself instead.
    // Last: without the guard the engine of this process is gone.
    void keepEngineOnShutdownSignals_signalShutdownIsRefused()
    {
        FbDatabase::keepEngineOnShutdownSignals();
        // A result other than 0 means the shutdown was refused. The query after it shows that the
        // engine still serves the connection opened earlier.
        QVERIFY(fb_shutdown(0, fb_shutrsn_signal) != 0);
        std::unique_ptr<FbQuery> q(queries::glossaryEntry(&m_db, nullptr));
        q->setParam(QStringLiteral("id"), 1);
        q->open();
        QCOMPARE(q->recordCount(), 1);
    }
};

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv); // the content tool draws thumbnails
    // Created after app, so the fixture and the connection are destroyed while the application
    // object still exists.
    FbDatabaseTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "fbdatabase_test.moc"
