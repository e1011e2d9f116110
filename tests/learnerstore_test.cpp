/*
 * Exercises the learner's store against real SQLite files: creating, upgrading and reopening them,
 * and round trips of test runs, read presentations, bookmarks and the resume place. The failure
 * tests first write a good store and close it, then cause a fault from outside (a full disk,
 * another connection's lock, another user, a missing driver, overwritten bytes) and check both
 * what the store reports and what is left on disk. Each test starts without the store's folder,
 * because init() removes it. Many stores live in an inner block, since the file may be read,
 * changed or reopened only after the earlier store has closed it.
 */
#include "learnerstore.h"
#include "diskfull.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <functional>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace kolva;
using kolva::testing::DiskFull;

namespace {

// A fixed time with no milliseconds, so a value that goes through the database as text can be
// compared for equality when it is read back.
const QDateTime kMorning(QDate(2026, 3, 14), QTime(9, 30));

// Builds a run whose totals follow from the flags. With {false, true} there are 2 questions with
// ids 100 and 101, wrongCount is 1 and the score is 100 - 1 * 100 / 2 = 50. The record has no id
// of its own; the round-trip test expects the store to fill it in.
TestRunRecord sampleRun(int testId, const QDateTime &when, const QVector<bool> &wrong)
{
    TestRunRecord run;
    run.finishedAt = when;
    run.testId = testId;
    run.testName = QStringLiteral("Ergonomia – krzesło i biurko");
    run.questionCount = wrong.size();
    for (int i = 0; i < wrong.size(); ++i) {
        const QString correct = QStringLiteral("B");
        // Positions count from 1 and ids from 100, so a mix-up of the two columns shows. The
        // quotes in the text would break a statement put together by hand instead of with bound
        // values.
        run.questions.append({i + 1, 100 + i, QStringLiteral("Pytanie 'numer' %1?").arg(i + 1),
                              wrong[i] ? QStringLiteral("C") : correct, correct, bool(wrong[i])});
        run.wrongCount += wrong[i] ? 1 : 0;
    }
    // The division is in integers: one wrong answer of three gives 100 - 33 = 67. qMax keeps an
    // empty run from dividing by zero and gives it a score of 100.
    run.score = 100 - run.wrongCount * 100 / qMax(1, run.questionCount);
    return run;
}

// Runs statements on a database file of its own connection, as another program (or an older version) would.
void runSql(const QString &path, const QStringList &statements)
{
    const QString name = QStringLiteral("fixture");
    {
        // The inner block destroys the database handle and the query before removeDatabase() is
        // called. Qt requires that none of them is left when a connection is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const QString &statement : statements)
            QVERIFY2(query.exec(statement), qPrintable(statement));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Another program's connection to the store, as an sqlite3 session or a backup tool holds it.
class OtherProgram
{
public:
    explicit OtherProgram(const QString &path) { sqlite3_open(path.toUtf8().constData(), &m_db); }
    // Closing rolls back a transaction that is still open, so a lock taken with BEGIN EXCLUSIVE
    // goes away together with its uncommitted DELETE.
    ~OtherProgram() { sqlite3_close(m_db); }
    // Takes several statements separated by semicolons and stops at the first that fails, so true
    // means that each of them ran.
    bool exec(const char *sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3 *m_db = nullptr;
};

// Runs check as a user who does not own the test's files: as root, in a child that has given up root; otherwise
// here, with the files made read-only. The check's exit code is returned.
int asAnotherUser(const QString &folder, const std::function<int()> &check)
{
    // Permission bits do not stop root, so this branch works only for an ordinary user. It takes
    // the write permission off the folder, where SQLite has to create its log files, and gives it
    // back afterwards so that the next init() can remove the folder.
    if (geteuid() != 0) {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const int result = check();
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return result;
    }
    const pid_t child = fork();
    if (child == 0) {
        // The group has to go first: once the process has given up root with setuid(), it may no
        // longer change its group. Code 100 tells a failed switch from a result of the check.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(100);
        // _exit() leaves the child without running destructors or exit handlers. A normal exit
        // could flush output buffered by the parent a second time or clean up things the parent
        // still uses.
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child that was killed by a signal has no exit code; 101 stands for that and differs from
    // the values the check returns.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

// Gives a hash of the database file alone, without its log. An unreadable file gives an empty
// array, so two failed reads would compare equal; the test of faults at opening therefore checks
// first that its "before" value is not empty.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

} // namespace

class LearnerStoreTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // The two folders in the path are not created here, so a store opened in a clean directory has
    // to make them itself. Tests that write the file by other means must call mkpath() first.
    QString storePath(const QString &name = QStringLiteral("learner.sqlite")) const
    {
        return m_dir.filePath(QStringLiteral("nested/folder/") + name);
    }

private slots:
    // QtTest calls this before each test function and each data row. Removing the outer folder
    // takes the store, its log files and any copy set aside with it.
    void init() { QDir(m_dir.filePath(QStringLiteral("nested"))).removeRecursively(); }

    // The write before the loop is needed because the log and its shared-memory file appear with
    // use. For each of the three files the group and other bits are masked out and must be zero,
    // as the log holds the same private answers as the database.
    void open_missingStore_createsItAndItsFolderAtTheCurrentVersion()
    {
        LearnerStore store(storePath());
        QVERIFY(store.isOpen());
        QVERIFY(store.isPersistent());
        QVERIFY(QFile::exists(storePath()));
        // What a learner got wrong is for no one else: the log beside the store holds the latest writes.
        QVERIFY(store.markPresentationRead(QStringLiteral("RADY"), 1, kMorning));
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            QVERIFY2(QFile::exists(storePath() + suffix), qPrintable(suffix));
            QCOMPARE(QFile::permissions(storePath() + suffix) & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                                 QFileDevice::WriteGroup | QFileDevice::WriteOther),
                     QFileDevice::Permissions());
        }
        QCOMPARE(store.schemaVersion(), LearnerStore::CurrentVersion);
        QVERIFY(store.setAsidePath().isEmpty());
        QVERIFY(store.testRuns().isEmpty());
        QVERIFY(store.bookmarks().isEmpty());
        QVERIFY(!store.resumePlace());
    }

    // The tables are written by hand at version 1, without the retake column and the tables added
    // later. user_version = 1 is what tells the store where to begin its upgrade; the rows must
    // survive it unchanged.
    void open_versionOneStore_isUpgradedAndKeepsItsRows()
    {
        QDir().mkpath(QFileInfo(storePath()).absolutePath());
        // The store as the first version of the program left it: the test history only.
        runSql(storePath(),
               {QStringLiteral("CREATE TABLE test_runs (id INTEGER PRIMARY KEY, finished_at TEXT NOT NULL,"
                               " test_id INTEGER NOT NULL, test_name TEXT NOT NULL, question_count INTEGER NOT NULL,"
                               " wrong_count INTEGER NOT NULL, score INTEGER NOT NULL)"),
                QStringLiteral("CREATE INDEX test_runs_by_test ON test_runs (test_id, finished_at)"),
                QStringLiteral("CREATE TABLE test_run_questions (run_id INTEGER NOT NULL REFERENCES test_runs (id)"
                               " ON DELETE CASCADE, position INTEGER NOT NULL, question_id INTEGER NOT NULL,"
                               " question_text TEXT NOT NULL, given TEXT NOT NULL, correct TEXT NOT NULL,"
                               " wrong INTEGER NOT NULL, PRIMARY KEY (run_id, position))"),
                QStringLiteral("INSERT INTO test_runs VALUES (7, '2025-11-02T08:15:00.000Z', 11, 'Pożar', 2, 1, 50)"),
                QStringLiteral("INSERT INTO test_run_questions VALUES (7, 1, 201, 'Gdzie gaśnica?', 'A', 'A', 0)"),
                QStringLiteral("INSERT INTO test_run_questions VALUES (7, 2, 202, 'Numer alarmowy?', 'D', 'B', 1)"),
                QStringLiteral("PRAGMA user_version = 1")});

        LearnerStore store(storePath());
        QCOMPARE(store.schemaVersion(), LearnerStore::CurrentVersion);
        QVERIFY(store.setAsidePath().isEmpty());
        // The second argument limits the number of runs, and -1 means no limit. The run comes back
        // with the id 7 it was inserted with, so the upgrade may not number the rows anew.
        const QVector<TestRunRecord> runs = store.testRunsOf(11, -1);
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].id, 7);
        QCOMPARE(runs[0].testName, QStringLiteral("Pożar"));
        // The stored text ends in Z, so 08:15 must be read as UTC and not as local time.
        QCOMPARE(runs[0].finishedAt, QDateTime(QDate(2025, 11, 2), QTime(8, 15), Qt::UTC));
        QCOMPARE(runs[0].score, 50);
        // A version 1 row says nothing about retakes and must read as false. The run recorded
        // further down sets the flag, to show that the upgraded table can hold it.
        QVERIFY(!runs[0].retake);
        const QVector<AnsweredQuestion> expected = {
            {1, 201, QStringLiteral("Gdzie gaśnica?"), QStringLiteral("A"), QStringLiteral("A"), false},
            {2, 202, QStringLiteral("Numer alarmowy?"), QStringLiteral("D"), QStringLiteral("B"), true}};
        QCOMPARE(runs[0].questions, expected);
        // What the new version added works on the upgraded store.
        QVERIFY(store.markPresentationRead(QStringLiteral("PRAKTYK"), 5, kMorning));
        QVERIFY(store.isPresentationRead(QStringLiteral("PRAKTYK"), 5));
        TestRunRecord retake = sampleRun(11, kMorning, {true});
        retake.retake = true;
        QVERIFY(store.recordTestRun(retake));
        QVERIFY(store.testRunsOf(11, 1).value(0).retake);
    }

    void open_unreadableStore_isSetAsideAndMadeAnew_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("damageHeader");
        QTest::newRow("text, no database") << QByteArray("this is not a database\n").repeated(200) << false;
        // The bytes are empty here because the test takes them from a real store it has just
        // damaged. In both rows the variable ends up holding exactly what the file contained when
        // the store opened it.
        QTest::newRow("database with a broken header") << QByteArray() << true;
    }

    void open_unreadableStore_isSetAsideAndMadeAnew()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, damageHeader);
        if (damageHeader) {
            {
                // The store is closed at the end of this block, which moves its log into the
                // database file. The bytes read next are then a complete database with one
                // recorded run in it.
                LearnerStore store(storePath());
                TestRunRecord run = sampleRun(11, kMorning, {false, true});
                QVERIFY(store.recordTestRun(run));
            }
            QFile file(storePath());
            QVERIFY(file.open(QIODevice::ReadWrite));
            bytes = file.readAll();
            // An SQLite database starts with a 16-byte format string. Overwriting just that, at
            // the same length, leaves the pages intact but makes SQLite refuse the file as no
            // database.
            bytes.replace(0, 16, QByteArray(16, 'x'));
            file.seek(0);
            file.write(bytes);
        } else {
            QDir().mkpath(QFileInfo(storePath()).absolutePath());
            QFile file(storePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }

        // QtTest fails the test if the announced warning does not come, so this also checks the
        // name of the copy: ".bad-", eight digits, a dash and six digits.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be read; moved aside to .*"
                                                                             "\\.bad-\\d{8}-\\d{6} and made anew")));
        LearnerStore store(storePath());
        QVERIFY(store.isPersistent());
        QCOMPARE(store.openProblem(), StoreProblem::Damaged);
        QCOMPARE(store.schemaVersion(), LearnerStore::CurrentVersion);
        QVERIFY(!store.setAsidePath().isEmpty());
        QFile aside(store.setAsidePath());
        QVERIFY(aside.open(QIODevice::ReadOnly));
        // The copy must match byte for byte, so the file has to be moved aside before anything is
        // written to it. Repairing it or emptying it first would lose what might still be
        // recovered.
        QCOMPARE(aside.readAll(), bytes);
        QVERIFY(store.testRuns().isEmpty());
        TestRunRecord run = sampleRun(12, kMorning, {true});
        QVERIFY(store.recordTestRun(run));
        QCOMPARE(store.testRuns().size(), 1);
    }

    void open_storeOfANewerVersion_isKeptAsItIs()
    {
        {
            LearnerStore store(storePath());
            TestRunRecord run = sampleRun(11, kMorning, {false});
            QVERIFY(store.recordTestRun(run));
        }
        // Stands in for a later program: an unknown table and a version number above the current
        // one. The store must not lower the number, move the file aside or lose its rows, so that
        // the later program can still use it.
        runSql(storePath(),
               {QStringLiteral("CREATE TABLE later_feature (x INTEGER)"), QStringLiteral("PRAGMA user_version = 9")});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("newer than")));
        LearnerStore store(storePath());
        QCOMPARE(store.schemaVersion(), 9);
        QVERIFY(store.setAsidePath().isEmpty());
        QCOMPARE(store.testRuns().size(), 1);
    }

    void open_folderThatCannotBeMade_keepsTheStoreInMemory()
    {
        QFile blocker(m_dir.filePath(QStringLiteral("nested")));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("kept in memory only")));
        LearnerStore store(storePath());
        QVERIFY(store.isOpen());
        QVERIFY(!store.isPersistent());
        // Just that there is a problem is checked, not which one, while the store stays usable in
        // memory for the session.
        QVERIFY(store.openProblem() != StoreProblem::None);
        Bookmark bookmark{
            0, QStringLiteral("slide"), QStringLiteral("RADY"), 3, 30, 2, QStringLiteral("Oświetlenie"), kMorning};
        QVERIFY(store.addBookmark(bookmark));
        QCOMPARE(store.bookmarks().size(), 1);
        // init() removes a folder, and this is a plain file of the same name, which
        // removeRecursively() leaves alone. If it stayed, later tests could not create their
        // store.
        QFile::remove(m_dir.filePath(QStringLiteral("nested")));
    }

    // Only SQLite's verdict that the file is damaged sets a store aside; a store that merely cannot be used now is left
    // as it is, the session's progress is held in memory, and the store says why.
    void open_storeThatCannotBeUsedNow_isLeftAsItIs_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<StoreProblem>("problem");
        QTest::newRow("full disk") << QStringLiteral("full disk") << StoreProblem::NoSpace;
        QTest::newRow("locked by another program") << QStringLiteral("locked") << StoreProblem::Locked;
        QTest::newRow("no SQLite driver") << QStringLiteral("no driver") << StoreProblem::NoDriver;
    }

    void open_storeThatCannotBeUsedNow_isLeftAsItIs()
    {
        QFETCH(QString, fault);
        QFETCH(StoreProblem, problem);
        {
            LearnerStore store(storePath());
            TestRunRecord run = sampleRun(11, kMorning, {false, true});
            QVERIFY(store.recordTestRun(run));
        }
        const QByteArray before = contentsOf(storePath());
        QVERIFY(!before.isEmpty());

        // Both faults are held by pointer so that they last exactly from here to their reset():
        // they must be in force while the store opens and gone before the file is read and opened
        // again.
        std::unique_ptr<OtherProgram> other;
        std::unique_ptr<DiskFull> full;
        QString driver = QStringLiteral("QSQLITE");
        if (fault == QLatin1String("locked")) {
            other = std::make_unique<OtherProgram>(storePath());
            // In the write-ahead mode a writer alone does not keep readers out. The exclusive
            // locking mode, set before the connection first uses the file, shuts out other
            // connections altogether, so the store cannot even read it.
            QVERIFY(other->exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM resume_place;"));
        } else if (fault == QLatin1String("full disk")) {
            full = std::make_unique<DiskFull>();
        } else {
            driver = QStringLiteral("QNOSUCHDRIVER");
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("left as it is")));
        LearnerStore store(storePath(), driver);
        full.reset();
        other.reset();

        QCOMPARE(store.openProblem(), problem);
        QVERIFY(!store.isPersistent());
        QVERIFY(store.setAsidePath().isEmpty());
        // No file with ".bad-" in its name may appear, and the hash must be the same as before: a
        // fault that passes is no reason to move or rewrite the learner's history.
        QCOMPARE(QDir(QFileInfo(storePath()).absolutePath()).entryList({QStringLiteral("*.bad-*")}), QStringList());
        QCOMPARE(contentsOf(storePath()), before);
        // With a driver, what is learnt now is kept for the session at least.
        TestRunRecord run = sampleRun(12, kMorning, {true});
        // A full or locked store falls back to memory and accepts the run; without a driver there
        // is no database at all and recording returns false.
        QCOMPARE(store.recordTestRun(run), problem != StoreProblem::NoDriver);
        // Once the cause is gone, the next start finds the history where it was.
        LearnerStore later(storePath());
        QCOMPARE(later.openProblem(), StoreProblem::None);
        QCOMPARE(later.testRunsOf(11, -1).size(), 1);
    }

    void open_storeOfAnotherUser_isLeftAsItIs()
    {
        {
            LearnerStore store(storePath());
            TestRunRecord run = sampleRun(11, kMorning, {false});
            QVERIFY(store.recordTestRun(run));
        }
        const QByteArray before = contentsOf(storePath());
        const QString folder = QFileInfo(storePath()).absolutePath();
        // The child, as another user, must reach the folder to be refused by the file itself.
        for (QString path = folder; path.startsWith(m_dir.path()); path = QFileInfo(path).absolutePath())
            QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOther | QFileDevice::ReadOther);
        const int result = asAnotherUser(folder, [this] {
            QLoggingCategory::setFilterRules(QStringLiteral("kolva.learner.warning=false"));
            LearnerStore store(storePath());
            if (store.openProblem() != StoreProblem::NotWritable)
                return 1 + int(store.openProblem());
            return store.setAsidePath().isEmpty() && !store.isPersistent() ? 0 : 20;
        });
        QCOMPARE(result, 0);
        QCOMPARE(contentsOf(storePath()), before);
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*.bad-*")}), QStringList());
    }

    // The disk fills up under a store that is already open and has just saved a bookmark. The
    // write must fail with one signal that names the cause, and once there is room the same object
    // must accept writes without being opened again.
    void write_onAFullDisk_failsAndSaysWhy()
    {
        LearnerStore store(storePath());
        QSignalSpy failures(&store, &LearnerStore::writeFailed);
        Bookmark bookmark{0,       QStringLiteral("slide"), QStringLiteral("RADY"), 3, 30, 2, QStringLiteral("Hałas"),
                          kMorning};
        QVERIFY(store.addBookmark(bookmark));
        {
            const DiskFull full;
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot .* learner's store: .+")));
            // Forty questions make a write of many rows. None of it may remain, so testRuns() must
            // be empty afterwards and not show a run with part of its questions.
            TestRunRecord run = sampleRun(11, kMorning, QVector<bool>(40, true));
            QVERIFY(!store.recordTestRun(run));
        }
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures.at(0).at(0).value<StoreProblem>(), StoreProblem::NoSpace);
        QVERIFY(store.testRuns().isEmpty());
        // Room again: the store goes on.
        TestRunRecord run = sampleRun(11, kMorning, {true});
        QVERIFY(store.recordTestRun(run));
        QCOMPARE(store.testRuns().size(), 1);
    }

    void write_whileAnotherProgramHoldsTheStoreBriefly_waitsAndSucceeds()
    {
        LearnerStore store(storePath());
        QSignalSpy failures(&store, &LearnerStore::writeFailed);
        OtherProgram other(storePath());
        // BEGIN IMMEDIATE takes the write lock straight away, and the thread gives it up after 300
        // ms. The store's write must wait that long and then succeed, without emitting
        // writeFailed.
        QVERIFY(other.exec("BEGIN IMMEDIATE; DELETE FROM bookmarks;"));
        std::thread release([&other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            other.exec("COMMIT");
        });
        const bool saved =
            store.saveResumePlace({QStringLiteral("RADY"), 30, 301, 2, QStringLiteral("Światło"), kMorning});
        // The thread is joined before anything is verified. A failing QVERIFY returns from the
        // function, and destroying a std::thread that is still joinable would end the whole
        // program.
        release.join();
        QVERIFY(saved);
        QCOMPARE(failures.size(), 0);
        QCOMPARE(store.resumePlace().value_or(ResumePlace()).slideId, 301);
    }

    void write_withoutADriver_failsAndSaysWhy()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no Qt SQL driver")));
        LearnerStore store(storePath(), QStringLiteral("QNOSUCHDRIVER"));
        QSignalSpy failures(&store, &LearnerStore::writeFailed);
        QVERIFY(!store.isOpen());
        QVERIFY(!store.markPresentationRead(QStringLiteral("RADY"), 1, kMorning));
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures.at(0).at(0).value<StoreProblem>(), StoreProblem::NoDriver);
        // Without a driver the store cannot create a database, so no file may appear, not even an
        // empty one that a later start would have to deal with.
        QVERIFY(!QFile::exists(storePath()));
    }

    void testRuns_roundTrip_newestFirstWithTheirQuestions()
    {
        LearnerStore store(storePath());
        TestRunRecord first = sampleRun(11, kMorning, {false, true, false});
        TestRunRecord other = sampleRun(12, kMorning.addSecs(60), {true});
        TestRunRecord second = sampleRun(11, kMorning.addDays(1), {true, true, false});
        second.retake = true;
        // The loop goes through pointers so that the id set by recordTestRun() reaches the three
        // local records; copies would keep it to themselves and the check of the ids below would
        // fail.
        for (TestRunRecord *run : {&first, &other, &second})
            QVERIFY(store.recordTestRun(*run));
        QVERIFY(first.id > 0 && other.id > first.id && second.id > other.id);

        const QVector<TestRunRecord> all = store.testRuns();
        QCOMPARE(all.size(), 3);
        QCOMPARE(all[0].id, second.id);
        QCOMPARE(all[1].id, other.id);
        QCOMPARE(all[2].id, first.id);
        // The full list carries the totals but leaves the questions out. They are filled in by
        // testRunsOf(), which the comparison with first.questions below relies on.
        QVERIFY(all[0].questions.isEmpty());

        const QVector<TestRunRecord> ofTest = store.testRunsOf(11, -1);
        QCOMPARE(ofTest.size(), 2);
        // The newest run comes first, so index 1 is the earlier run of test 11. With a limit of 1
        // the later one is returned.
        const TestRunRecord &read = ofTest[1];
        QCOMPARE(read.id, first.id);
        QCOMPARE(read.finishedAt, first.finishedAt);
        QCOMPARE(read.testName, first.testName);
        QCOMPARE(read.questionCount, 3);
        QCOMPARE(read.wrongCount, 1);
        QCOMPARE(read.score, first.score);
        QVERIFY(!read.retake);
        QCOMPARE(read.questions, first.questions);
        QVERIFY(ofTest[0].retake);
        QCOMPARE(store.testRunsOf(11, 1).size(), 1);
        QCOMPARE(store.testRunsOf(11, 1)[0].id, second.id);
        QVERIFY(store.testRunsOf(99, -1).isEmpty());
    }

    void presentationsRead_roundTrip_perModuleAndKeptOnce()
    {
        LearnerStore store(storePath());
        QVERIFY(store.markPresentationRead(QStringLiteral("PRAKTYK"), 5, kMorning));
        // Marking the same presentation again succeeds and adds nothing. The number is unique only
        // within its module: 5 is read in both PRAKTYK and RADY, while 8 is read in PRAKTYK alone.
        QVERIFY(store.markPresentationRead(QStringLiteral("PRAKTYK"), 5, kMorning.addDays(2)));
        QVERIFY(store.markPresentationRead(QStringLiteral("PRAKTYK"), 8, kMorning));
        QVERIFY(store.markPresentationRead(QStringLiteral("RADY"), 5, kMorning));
        QCOMPARE(store.readPresentations(QStringLiteral("PRAKTYK")), QSet<int>({5, 8}));
        QCOMPARE(store.readPresentations(QStringLiteral("RADY")), QSet<int>({5}));
        QVERIFY(store.isPresentationRead(QStringLiteral("RADY"), 5));
        QVERIFY(!store.isPresentationRead(QStringLiteral("RADY"), 8));
    }

    void bookmarks_roundTrip_addListRemove()
    {
        LearnerStore store(storePath());
        Bookmark slide{0,
                       QStringLiteral("slide"),
                       QStringLiteral("PRAKTYK"),
                       12,
                       345,
                       4,
                       QStringLiteral("Krzesło \"ergonomiczne\"; DROP TABLE bookmarks"),
                       kMorning};
        Bookmark entry{0, QStringLiteral("glossary"),  QStringLiteral("SLOWNIK"), 57, 0,
                       0, QStringLiteral("Ergonomia"), kMorning.addSecs(5)};
        QVERIFY(store.addBookmark(slide));
        QVERIFY(store.addBookmark(entry));
        QVERIFY(slide.id > 0 && entry.id > slide.id);
        QVector<Bookmark> all = store.bookmarks();
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].id, slide.id);
        QCOMPARE(all[0].kind, slide.kind);
        QCOMPARE(all[0].module, slide.module);
        QCOMPARE(all[0].itemId, 12);
        QCOMPARE(all[0].slideId, 345);
        QCOMPARE(all[0].slide, 4);
        QCOMPARE(all[0].name, slide.name);
        QCOMPARE(all[0].created, kMorning);
        QCOMPARE(all[1].kind, QStringLiteral("glossary"));
        QVERIFY(store.removeBookmark(slide.id));
        // The second removal finds no row and returns false, so the result tells whether something
        // was deleted and not merely whether the statement ran.
        QVERIFY(!store.removeBookmark(slide.id));
        all = store.bookmarks();
        QCOMPARE(all.size(), 1);
        QCOMPARE(all[0].id, entry.id);
    }

    void resumePlace_roundTrip_oneReplacedPlace()
    {
        LearnerStore store(storePath());
        QVERIFY(store.saveResumePlace({QStringLiteral("PRAKTYK"), 12, 345, 4, QStringLiteral("Krzesło"), kMorning}));
        // Both places carry the same time, so the later call has to win by replacing the first and
        // not by having a newer date. After clearing, the optional is empty.
        QVERIFY(store.saveResumePlace({QStringLiteral("RADY"), 30, 301, 2, QStringLiteral("Światło"), kMorning}));
        const std::optional<ResumePlace> place = store.resumePlace();
        QVERIFY(place);
        QCOMPARE(place->module, QStringLiteral("RADY"));
        QCOMPARE(place->nodeId, 30);
        QCOMPARE(place->slideId, 301);
        QCOMPARE(place->slide, 2);
        QCOMPARE(place->name, QStringLiteral("Światło"));
        QCOMPARE(place->savedAt, kMorning);
        QVERIFY(store.clearResumePlace());
        QVERIFY(!store.resumePlace());
    }

    void reopen_keepsEverythingWritten()
    {
        {
            LearnerStore store(storePath());
            TestRunRecord run = sampleRun(11, kMorning, {true, false});
            QVERIFY(store.recordTestRun(run));
            QVERIFY(store.markPresentationRead(QStringLiteral("RADY"), 3, kMorning));
            Bookmark bookmark{
                0, QStringLiteral("slide"), QStringLiteral("RADY"), 3, 31, 1, QStringLiteral("Hałas"), kMorning};
            QVERIFY(store.addBookmark(bookmark));
            QVERIFY(store.saveResumePlace({QStringLiteral("RADY"), 3, 31, 1, QStringLiteral("Hałas"), kMorning}));
        }
        LearnerStore store(storePath());
        QVERIFY(store.setAsidePath().isEmpty());
        QCOMPARE(store.testRunsOf(11, -1).value(0).questions.size(), 2);
        QVERIFY(store.isPresentationRead(QStringLiteral("RADY"), 3));
        QCOMPARE(store.bookmarks().value(0).name, QStringLiteral("Hałas"));
        QCOMPARE(store.resumePlace().value_or(ResumePlace()).slideId, 31);
    }

    // Writes go to the write-ahead log at once; the log is copied into the database and emptied once the store has
    // been idle for a moment, rather than in the middle of some write.
    void writes_leaveTheLogEmptyOnceIdle()
    {
        LearnerStore store(storePath());
        const QString log = storePath() + QStringLiteral("-wal");
        // The loop does not go back to the event loop, so work the store puts off until it is idle
        // cannot run in between. That is why the log must still have content right after it.
        for (int i = 0; i < 20; ++i)
            QVERIFY(store.markPresentationRead(QStringLiteral("RADY"), i, kMorning));
        QVERIFY(QFileInfo(log).size() > 0);
        // QTRY_COMPARE keeps the event loop running while it waits, which gives the store its idle
        // moment. A new QFileInfo is made for each try, so no cached size is compared.
        QTRY_COMPARE(QFileInfo(log).size(), 0);
        QVERIFY(store.isPresentationRead(QStringLiteral("RADY"), 19));
    }

    // Qt knows database connections by name, and opening a second one under a name in use replaces
    // the first. Writing to the first store after the second has opened shows that each has a
    // connection of its own.
    void twoStores_openAtOnce_keepTheirOwnData()
    {
        LearnerStore first(storePath(QStringLiteral("a.sqlite")));
        LearnerStore second(storePath(QStringLiteral("b.sqlite")));
        QVERIFY(first.markPresentationRead(QStringLiteral("RADY"), 1, kMorning));
        QVERIFY(first.isPresentationRead(QStringLiteral("RADY"), 1));
        QVERIFY(!second.isPresentationRead(QStringLiteral("RADY"), 1));
    }
};

// The store needs an event loop but no windows, so a QCoreApplication is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(LearnerStoreTest)
#include "learnerstore_test.moc"
