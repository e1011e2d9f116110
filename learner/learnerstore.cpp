/*
 * Keeps a learner's test history, presentations read, bookmarks and place to resume in an SQLite
 * file, through one named Qt connection. Construction runs open(), which checks and migrates an
 * existing file, replaces a damaged one, or falls back to a database in memory. The recording
 * methods share one path: beginWrite(), bound statements, commit(), and writeFailedWith() when a
 * step fails. Commits restart a timer that copies the write-ahead log back once writing pauses.
 * SQLite's error has to be read before a rollback or close replaces it, which fixes the order of
 * many steps here.
 */
#include "learnerstore.h"

#include "learnerlog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTimer>
#include <QVariant>

#include <sqlite3.h>

#include <atomic>
#include <cerrno>

namespace kolva {

namespace {

// SQLite's name for a database that lives in its connection and is gone when that closes.
const QString kMemory = QStringLiteral(":memory:");
// How long after its last write the store waits before copying its log back: a burst of writes pays for it once.
constexpr int kCheckpointDelayMs = 1000;
// How long a write waits for another program's lock (a backup, an sqlite3 session) before it is given up: long
// enough for a backup's step, short enough not to be taken for a hang of the window.
const QString kBusyTimeout = QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000");
// Less free space than this in the store's folder is taken for a full disk when SQLite does not say why it failed.
constexpr qint64 kNearlyFull = 256 * 1024;

// What each version adds to the one before; a store is brought up to date by running the steps it has not had, each
// in a transaction of its own together with its new version number.
const QVector<QStringList> &migrationSteps()
{
    // Position n - 1 holds the step to version n, so new steps go at the end. A step a store has
    // already had is not run on it again: editing its text would leave existing stores with the
    // old tables.
    static const QVector<QStringList> steps = {
        // 1: the history of finished tests.
        {QStringLiteral("CREATE TABLE test_runs ("
                        " id INTEGER PRIMARY KEY,"
                        " finished_at TEXT NOT NULL,"
                        " test_id INTEGER NOT NULL,"
                        " test_name TEXT NOT NULL,"
                        " question_count INTEGER NOT NULL,"
                        " wrong_count INTEGER NOT NULL,"
                        " score INTEGER NOT NULL)"),
         QStringLiteral("CREATE INDEX test_runs_by_test ON test_runs (test_id, finished_at)"),
         QStringLiteral("CREATE TABLE test_run_questions ("
                        " run_id INTEGER NOT NULL REFERENCES test_runs (id) ON DELETE CASCADE,"
                        " position INTEGER NOT NULL,"
                        " question_id INTEGER NOT NULL,"
                        " question_text TEXT NOT NULL,"
                        " given TEXT NOT NULL,"
                        " correct TEXT NOT NULL,"
                        " wrong INTEGER NOT NULL,"
                        " PRIMARY KEY (run_id, position))")},
        // 2: retakes of the wrong answers, presentations read, bookmarks and the place to resume.
        {QStringLiteral("ALTER TABLE test_runs ADD COLUMN retake INTEGER NOT NULL DEFAULT 0"),
         QStringLiteral("CREATE TABLE presentations_read ("
                        " module TEXT NOT NULL,"
                        " presentation_id INTEGER NOT NULL,"
                        " read_at TEXT NOT NULL,"
                        " PRIMARY KEY (module, presentation_id))"),
         QStringLiteral("CREATE TABLE bookmarks ("
                        " id INTEGER PRIMARY KEY,"
                        " kind TEXT NOT NULL,"
                        " module TEXT NOT NULL,"
                        " item_id INTEGER NOT NULL,"
                        " slide_id INTEGER NOT NULL DEFAULT 0,"
                        " slide INTEGER NOT NULL DEFAULT 0,"
                        " name TEXT NOT NULL,"
                        " created_at TEXT NOT NULL)"),
         QStringLiteral("CREATE TABLE resume_place ("
                        " id INTEGER PRIMARY KEY CHECK (id = 1),"
                        " module TEXT NOT NULL,"
                        " node_id INTEGER NOT NULL,"
                        " slide_id INTEGER NOT NULL,"
                        " slide INTEGER NOT NULL,"
                        " name TEXT NOT NULL,"
                        " saved_at TEXT NOT NULL)")},
    };
    return steps;
}

// Times are kept in UTC, so that they sort as text and mean the same after a change of time zone.
QString timeText(const QDateTime &time)
{
    // 12:30 at UTC+2 is stored as 10:30:00.000Z. The fixed width, milliseconds included, lets
    // ORDER BY on the text follow time.
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// Undoes timeText(): the stored UTC time is handed on as local time. Text that does not parse
// gives an invalid time, returned as it is.
QDateTime timeOf(const QVariant &value)
{
    QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    return time.isValid() ? time.toLocalTime() : time;
}

// Qt registers connections by name for the whole process, and adding a name again replaces the
// first connection. The counter gives each store its own: kolva-learner-1, then kolva-learner-2.
QString uniqueConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("kolva-learner-%1").arg(++counter);
}

// SQLite's own handle behind the Qt connection, for the codes and messages read directly from
// SQLite. The driver owns it: do not close it, or keep it beyond the connection. Null when the
// connection or driver is missing, or the driver is not an SQLite one.
sqlite3 *handleOf(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The variant tells its type only at run time, and the cast below holds for exactly this one.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// What the file system says of a folder when SQLite gave no cause of its own.
StoreProblem problemOfFolder(const QString &folder)
{
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.isReadOnly())
        return StoreProblem::NotWritable;
    // With 200 KiB left, 204,800 is below 262,144 and the disk counts as full. Being read-only is
    // tested first, as freeing space would not help there.
    if (storage.isValid() && storage.bytesAvailable() < kNearlyFull)
        return StoreProblem::NoSpace;
    const QFileInfo info(folder);
    if (info.exists() && !info.isWritable())
        return StoreProblem::NotWritable;
    return StoreProblem::Failed;
}

// SQLite's code decides when it names a cause. A general one, such as an I/O error, leaves the
// choice to errno, and an errno without a case here, 0 included, leaves it to the state of the
// folder.
StoreProblem problemOfError(int extendedCode, int systemError, const QString &folder)
{
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff is 5, SQLITE_BUSY.
    switch (extendedCode & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return StoreProblem::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StoreProblem::Locked;
    case SQLITE_FULL:
        return StoreProblem::NoSpace;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return StoreProblem::NotWritable;
    default:
        break;
    }
    // A failed write can arrive as SQLITE_IOERR_WRITE, 778, whose low byte 10 has no case above;
    // ENOSPC then still tells a full disk from other failures.
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return StoreProblem::NoSpace;
    case EACCES:
    case EPERM:
    case EROFS:
        return StoreProblem::NotWritable;
    default:
        return problemOfFolder(folder);
    }
}

} // namespace

// None gives an empty text, and Failed takes the general one at the end. Without a default label
// the compiler can warn when a new problem has no case.
QString storeProblemText(StoreProblem problem)
{
    switch (problem) {
    case StoreProblem::None:
        return QString();
    case StoreProblem::Damaged:
        return QCoreApplication::translate("LearnerStore", "plik był uszkodzony");
    case StoreProblem::NoDriver:
        return QCoreApplication::translate("LearnerStore",
                                           "brak sterownika SQLite biblioteki Qt (pakiet libqt6sql6-sqlite)");
    case StoreProblem::NoSpace:
        return QCoreApplication::translate("LearnerStore", "brak miejsca na dysku");
    case StoreProblem::Locked:
        return QCoreApplication::translate("LearnerStore", "plik jest zablokowany przez inny program");
    case StoreProblem::NotWritable:
        return QCoreApplication::translate("LearnerStore", "brak prawa zapisu do pliku lub jego folderu");
    case StoreProblem::Failed:
        break;
    }
    return QCoreApplication::translate("LearnerStore", "błąd zapisu na dysku");
}

// A field added to the type takes part in the comparison only once it is named here.
bool AnsweredQuestion::operator==(const AnsweredQuestion &other) const
{
    return position == other.position && questionId == other.questionId && text == other.text && given == other.given &&
           correct == other.correct && wrong == other.wrong;
}

LearnerStore::LearnerStore(const QString &path, const QString &driver)
    : m_path(path)
    , m_driver(driver)
    , m_connection(uniqueConnectionName())
{
    // A QTimer needs an application's event loop; without one, the log is copied back at SQLite's
    // own limit or when the last connection closes. The timer is made before open(), whose
    // migration may already commit and start it.
    if (QCoreApplication::instance()) {
        m_checkpointTimer = new QTimer(this);
        m_checkpointTimer->setSingleShot(true);
        m_checkpointTimer->setInterval(kCheckpointDelayMs);
        connect(m_checkpointTimer, &QTimer::timeout, this, &LearnerStore::checkpoint);
    }
    open();
}

// A checkpoint still waiting on the timer is not lost: SQLite copies the log back itself when the
// last connection to the file closes.
LearnerStore::~LearnerStore()
{
    closeConnection();
}

// Qt builds this folder from the organisation and application names, so they must be set before
// the path is asked for.
QString LearnerStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/learner.sqlite");
}

bool LearnerStore::isOpen() const
{
    // The false keeps the look-up from opening a closed connection, which database() does by
    // default.
    return QSqlDatabase::contains(m_connection) && QSqlDatabase::database(m_connection, false).isOpen();
}

// Works down from the existing file to a new one to memory. An existing file must open, pass the
// check and migrate. If it does not, only damage lets a new file take its place; a locked or
// unwritable store stays where it is. m_persistent is set for a store on disk alone. After damage
// m_openProblem keeps Damaged even when the new file works, so that value does not by itself mean
// that the session goes unsaved.
void LearnerStore::open()
{
    // The database in memory needs the same driver, so there is no fallback here: writes report
    // NoDriver and reads find nothing.
    if (!QSqlDatabase::isDriverAvailable(m_driver)) {
        m_openProblem = StoreProblem::NoDriver;
        qCWarning(lcLearner).noquote() << "no Qt SQL driver" << m_driver << "; the learner's store" << m_path
                                       << "is left as it is and nothing learnt is kept";
        return;
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        // The folder may not exist, so its parent is asked for the cause. The answer is neither
        // None nor Damaged, which skips the new file below and leads to memory.
        m_openProblem = problemOfFolder(QFileInfo(folder).absolutePath());
    } else if (QFileInfo::exists(m_path)) {
        if (openAt(m_path) && isHealthy() && migrate()) {
            m_persistent = true;
            return;
        }
        // Read before closeConnection(), which takes SQLite's error with it. m_openFailure goes
        // first, because it holds a verdict SQLite's current code may no longer show: a check that
        // finds damage is itself a statement that succeeded.
        const StoreProblem problem = m_openFailure != StoreProblem::None ? m_openFailure : lastProblem();
        closeConnection();
        if (problem == StoreProblem::Damaged)
            setAside();
        m_openProblem = problem;
        // Cleared so that the attempt on a new file is judged by its own failure.
        m_openFailure = StoreProblem::None;
    }
    if (m_openProblem == StoreProblem::None || m_openProblem == StoreProblem::Damaged) {
        // What a learner got wrong is no one else's business on a shared machine. The file is made for its owner
        // alone before SQLite opens it, as SQLite gives the log and shared-memory files beside it the store's own
        // mode.
        QFile file(m_path);
        // SQLite takes an empty file for a new database, so openAt() and migrate() can go on from
        // it.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) // never over a file that could not be set aside
            file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (openAt(m_path) && migrate()) {
            m_persistent = true;
            return;
        }
        const StoreProblem problem = m_openFailure != StoreProblem::None ? m_openFailure : lastProblem();
        closeConnection();
        // Damage found above stays the reported problem; without it, the new file's failure is
        // reported.
        if (m_openProblem == StoreProblem::None)
            m_openProblem = problem;
    }
    qCWarning(lcLearner).noquote() << "the learner's store" << m_path << "cannot be used (" << int(m_openProblem)
                                   << "); it is left as it is, and what is learnt in this session is kept in memory "
                                      "only";
    // A database in memory starts at version 0 and gets the same tables, so the other methods need
    // no special case. If this fails too, the closed connection makes beginWrite() refuse later
    // writes.
    if (!openAt(kMemory) || !migrate())
        closeConnection();
}

// Registers the connection under this store's name, so closeConnection() must come between two
// attempts. On false the connection stays registered, for lastProblem() to ask it why.
bool LearnerStore::openAt(const QString &databaseName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(m_driver, m_connection);
    db.setDatabaseName(databaseName);
    // Options are read when the connection opens, so they must be set before open().
    db.setConnectOptions(kBusyTimeout);
    if (!db.open())
        return false;
    // Written ahead, a crash loses at most the transaction it interrupted; the pragmas fail on a file that is no
    // database at all. The log is copied back into the database when the store is idle (see commit()): SQLite's own
    // copy, every 1,000 pages, made one write in a hundred take 10 ms or more. Its limit is kept far out as a safety
    // net for a program that is never idle.
    QSqlQuery query(db);
    // SQLite leaves foreign keys off unless a connection turns them on, and ON DELETE CASCADE
    // depends on them. At the usual page of 4,096 bytes, 20,000 pages let the log grow to about 80
    // MB before SQLite copies it back unasked.
    return query.exec(QStringLiteral("PRAGMA foreign_keys = ON")) &&
           query.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 20000")) &&
           query.exec(QStringLiteral("PRAGMA journal_mode = WAL")) &&
           query.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
}

// Tells why the latest step failed. SQLite keeps one error for the connection, so call this before
// a further statement, a rollback or a close.
StoreProblem LearnerStore::lastProblem() const
{
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    const QString folder = QFileInfo(m_path).absolutePath();
    if (sqlite3 *handle = handleOf(db))
        return problemOfError(sqlite3_extended_errcode(handle), sqlite3_system_errno(handle), folder);
    // The driver lets go of a connection that could not be opened: its error is all there is.
    bool numeric = false;
    // An empty or other non-numeric code leaves numeric false, and the folder decides. With no
    // handle there is no errno either, hence the 0.
    const int code = db.lastError().nativeErrorCode().toInt(&numeric);
    return numeric ? problemOfError(code, 0, folder) : problemOfFolder(folder);
}

// True means a transaction is open, which the caller must end with commit() or writeFailedWith().
// False means that none is open and writeFailed has been emitted, so the caller just returns.
bool LearnerStore::beginWrite(QSqlDatabase &db)
{
    if (!db.isOpen()) {
        // Failed stands in when no cause was recorded, so that a listener is not told None about a
        // write that failed.
        emit writeFailed(m_openProblem == StoreProblem::None ? StoreProblem::Failed : m_openProblem);
        return false;
    }
    // IMMEDIATE takes the write lock at once, so that a lock held elsewhere is waited for here, where nothing has
    // been done yet.
    QSqlQuery begin(db);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return writeFailedWith(db, "begin a write");
    return true;
}

// On false the transaction may still be open, and the caller has to roll it back: the recording
// methods through writeFailedWith(), migrate() by itself.
bool LearnerStore::commit(QSqlDatabase &db)
{
    // Committed by statement, not by QSqlDatabase::commit(), whose error loses SQLite's code.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("COMMIT")))
        return false;
    // start() begins the wait anew when the timer is running: after commits at 0, 400 and 800 ms
    // the log is copied once, at about 1,800 ms.
    if (m_checkpointTimer)
        m_checkpointTimer->start();
    return true;
}

// Logs the failure, rolls back and tells the listeners. It returns false so that a caller can end
// with its result.
bool LearnerStore::writeFailedWith(QSqlDatabase &db, const char *what)
{
    // The problem here and the message below are both taken before the ROLLBACK, which replaces
    // them.
    const StoreProblem problem = lastProblem();
    sqlite3 *handle = handleOf(db);
    qCWarning(lcLearner).noquote() << "cannot" << what << "in the learner's store:"
                                   << (handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : db.lastError().text());
    // After a failed BEGIN there is nothing to roll back; this statement then fails too, and its
    // result is ignored.
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    emit writeFailed(problem);
    return false;
}

// TRUNCATE also cuts the log file to zero length once its content is in the database. A failure
// loses no data: the transactions stay in the log, and the next commit starts the timer again.
void LearnerStore::checkpoint()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    if (db.isOpen() && !query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
        qCWarning(lcLearner) << "cannot copy the store's log into it:" << query.lastError().text();
}

bool LearnerStore::isHealthy()
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next())
        return false;
    if (query.value(0).toString() == QLatin1String("ok"))
        return schemaVersion() >= 0;
    // SQLite read the file and found it damaged: that verdict is what moves a store aside.
    qCWarning(lcLearner).noquote() << "the learner's store is damaged:" << query.value(0).toString();
    m_openFailure = StoreProblem::Damaged;
    return false;
}

// SQLite keeps user_version in the database header, and it is 0 in a new database; -1 is therefore
// free to mean that it could not be read.
int LearnerStore::schemaVersion() const
{
    if (!isOpen())
        return -1;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

// Runs one transaction for each version, so a failure in step 2 leaves a complete version 1 store,
// and the next start goes on from there.
bool LearnerStore::migrate()
{
    const int version = schemaVersion();
    if (version < 0)
        return false;
    if (version > CurrentVersion) {
        // A later version of the program made it; what it added is left alone, what this version knows is used.
        qCWarning(lcLearner) << "the learner's store has version" << version << ", newer than" << CurrentVersion;
        return true;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    const QVector<QStringList> &steps = migrationSteps();
    // Versions count from 1 and the list from 0: a new store begins with steps.at(0), one at
    // version 1 with steps.at(1). CurrentVersion must not exceed the length of the list.
    for (int next = version + 1; next <= CurrentVersion; ++next) {
        // SQLite rolls user_version back like any other change, so the tables and the number that
        // vouches for them cannot part.
        if (!db.transaction())
            return false;
        QSqlQuery query(db);
        bool ok = true;
        for (const QString &statement : steps.at(next - 1)) {
            if (!query.exec(statement)) {
                ok = false;
                break;
            }
        }
        // The version is a number, not a value the pragma can take bound.
        ok = ok && query.exec(QStringLiteral("PRAGMA user_version = %1").arg(next));
        if (!ok || !commit(db)) {
            // Read before the rollback, which clears it.
            m_openFailure = lastProblem();
            sqlite3 *handle = handleOf(db);
            qCWarning(lcLearner).noquote() << "cannot bring the learner's store to version" << next << ":"
                                           << (handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString());
            db.rollback();
            return false;
        }
    }
    return true;
}

// Call it with the connection closed, as it moves the files SQLite had open.
void LearnerStore::setAside()
{
    const QString stamped =
        m_path + QStringLiteral(".bad-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = stamped;
    // Two damaged stores within one second share a stamp, and the second then gets the ending -2.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = stamped + QStringLiteral("-%1").arg(n);
    const bool moved = QFile::rename(m_path, target);
    // The journal of the bad file goes with it: left, it would be taken for the journal of the new one.
    for (const QLatin1String suffix : {QLatin1String("-wal"), QLatin1String("-shm")}) {
        // The suffix follows the whole new name, as SQLite looks for a log under the database's
        // name plus -wal. A companion that cannot follow its database is deleted.
        if (QFileInfo::exists(m_path + suffix) && !(moved && QFile::rename(m_path + suffix, target + suffix)))
            QFile::remove(m_path + suffix);
    }
    if (moved)
        m_setAsidePath = target;
    qCWarning(lcLearner).noquote() << "the learner's store" << m_path << "could not be read;"
                                   << (moved ? QStringLiteral("moved aside to ") + target
                                             : QStringLiteral("it could not be moved aside"))
                                   << "and made anew";
}

// Does nothing when no connection is registered, so open() and the destructor can call it whatever
// came before.
void LearnerStore::closeConnection()
{
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        // This copy has to be gone before removeDatabase(), which warns when the connection is
        // still in use; hence the inner block.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

// The run and its questions go into one transaction, so a run is not kept with part of them. Two
// questions at the same position break the primary key, and the whole run is given up. run.id is
// set after the commit: a failed call leaves it as it was.
bool LearnerStore::recordTestRun(TestRunRecord &run)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!beginWrite(db))
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO test_runs (finished_at, test_id, test_name, question_count, wrong_count,"
                                 " score, retake) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    query.addBindValue(timeText(run.finishedAt));
    query.addBindValue(run.testId);
    query.addBindValue(run.testName);
    query.addBindValue(run.questionCount);
    query.addBindValue(run.wrongCount);
    query.addBindValue(run.score);
    query.addBindValue(run.retake ? 1 : 0);
    bool ok = query.exec();
    // Taken before the question rows go in, since they refer to it and their own inserts would
    // replace it.
    const qint64 id = query.lastInsertId().toLongLong();
    if (ok) {
        query.prepare(QStringLiteral("INSERT INTO test_run_questions (run_id, position, question_id, question_text,"
                                     " given, correct, wrong) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (const AnsweredQuestion &question : std::as_const(run.questions)) {
            // exec() starts the positions over, so each pass binds its values afresh, in the order
            // the statement names the columns.
            query.addBindValue(id);
            query.addBindValue(question.position);
            query.addBindValue(question.questionId);
            query.addBindValue(question.text);
            query.addBindValue(question.given);
            query.addBindValue(question.correct);
            query.addBindValue(question.wrong ? 1 : 0);
            if (!query.exec()) {
                ok = false;
                break;
            }
        }
    }
    if (!ok || !commit(db))
        return writeFailedWith(db, "record the test run");
    run.id = id;
    return true;
}

namespace {

// The numbers follow the column order in kRunColumns: change both together. The questions are left
// empty.
TestRunRecord runOf(const QSqlQuery &query)
{
    TestRunRecord run;
    run.id = query.value(0).toLongLong();
    run.finishedAt = timeOf(query.value(1));
    run.testId = query.value(2).toInt();
    run.testName = query.value(3).toString();
    run.questionCount = query.value(4).toInt();
    run.wrongCount = query.value(5).toInt();
    run.score = query.value(6).toInt();
    run.retake = query.value(7).toInt() != 0;
    return run;
}

const QString kRunColumns =
    QStringLiteral("SELECT id, finished_at, test_id, test_name, question_count, wrong_count, score, retake"
                   " FROM test_runs");

} // namespace

// Newest first, the higher id leading when two times are equal. The runs come without their
// questions; testRunsOf() reads those.
QVector<TestRunRecord> LearnerStore::testRuns() const
{
    QVector<TestRunRecord> runs;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.exec(kRunColumns + QStringLiteral(" ORDER BY finished_at DESC, id DESC")))
        return runs;
    while (query.next())
        runs.append(runOf(query));
    return runs;
}

QVector<TestRunRecord> LearnerStore::testRunsOf(int testId, int limit) const
{
    QVector<TestRunRecord> runs;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(kRunColumns + QStringLiteral(" WHERE test_id = ? ORDER BY finished_at DESC, id DESC LIMIT ?"));
    query.addBindValue(testId);
    // SQLite reads a negative LIMIT as no limit: -5 becomes -1 and gives every run of the test,
    // while 0 gives none.
    query.addBindValue(limit < 0 ? -1 : limit);
    if (!query.exec())
        return runs;
    while (query.next())
        runs.append(runOf(query));
    // Prepared once and run again for each run found, with its id bound anew.
    QSqlQuery questions(db);
    questions.setForwardOnly(true);
    questions.prepare(QStringLiteral("SELECT position, question_id, question_text, given, correct, wrong"
                                     " FROM test_run_questions WHERE run_id = ? ORDER BY position"));
    for (TestRunRecord &run : runs) {
        questions.addBindValue(run.id);
        // A run whose questions cannot be read stays in the list without them.
        if (!questions.exec())
            continue;
        while (questions.next()) {
            run.questions.append({questions.value(0).toInt(), questions.value(1).toInt(), questions.value(2).toString(),
                                  questions.value(3).toString(), questions.value(4).toString(),
                                  questions.value(5).toInt() != 0});
        }
    }
    return runs;
}

// Marking a presentation again succeeds and changes nothing: module and presentation_id form the
// primary key, and the conflict is ignored rather than reported.
bool LearnerStore::markPresentationRead(const QString &module, int presentationId, const QDateTime &when)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!beginWrite(db))
        return false;
    QSqlQuery query(db);
    // The first reading to the end is the one kept.
    query.prepare(QStringLiteral("INSERT OR IGNORE INTO presentations_read (module, presentation_id, read_at)"
                                 " VALUES (?, ?, ?)"));
    query.addBindValue(module);
    query.addBindValue(presentationId);
    query.addBindValue(timeText(when));
    if (!query.exec() || !commit(db))
        return writeFailedWith(db, "mark the presentation read");
    return true;
}

// A failed read also gives false, so false does not prove that the presentation is unread.
bool LearnerStore::isPresentationRead(const QString &module, int presentationId) const
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("SELECT 1 FROM presentations_read WHERE module = ? AND presentation_id = ?"));
    query.addBindValue(module);
    query.addBindValue(presentationId);
    return query.exec() && query.next();
}

QSet<int> LearnerStore::readPresentations(const QString &module) const
{
    QSet<int> ids;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT presentation_id FROM presentations_read WHERE module = ?"));
    query.addBindValue(module);
    if (query.exec()) {
        while (query.next())
            ids.insert(query.value(0).toInt());
    }
    return ids;
}

// The table allows repeats: adding the same place twice makes two rows with different ids.
// bookmark.id is set only after the commit, and removeBookmark() needs it.
bool LearnerStore::addBookmark(Bookmark &bookmark)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!beginWrite(db))
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO bookmarks (kind, module, item_id, slide_id, slide, name, created_at)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?)"));
    query.addBindValue(bookmark.kind);
    query.addBindValue(bookmark.module);
    query.addBindValue(bookmark.itemId);
    query.addBindValue(bookmark.slideId);
    query.addBindValue(bookmark.slide);
    query.addBindValue(bookmark.name);
    query.addBindValue(timeText(bookmark.created));
    const bool ok = query.exec();
    const qint64 id = query.lastInsertId().toLongLong();
    if (!ok || !commit(db))
        return writeFailedWith(db, "add the bookmark");
    bookmark.id = id;
    return true;
}

// Oldest first; bookmarks made in the same millisecond follow their ids.
QVector<Bookmark> LearnerStore::bookmarks() const
{
    QVector<Bookmark> result;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, kind, module, item_id, slide_id, slide, name, created_at"
                                   " FROM bookmarks ORDER BY created_at, id")))
        return result;
    while (query.next()) {
        Bookmark bookmark;
        bookmark.id = query.value(0).toLongLong();
        bookmark.kind = query.value(1).toString();
        bookmark.module = query.value(2).toString();
        bookmark.itemId = query.value(3).toInt();
        bookmark.slideId = query.value(4).toInt();
        bookmark.slide = query.value(5).toInt();
        bookmark.name = query.value(6).toString();
        bookmark.created = timeOf(query.value(7));
        result.append(bookmark);
    }
    return result;
}

// False has two meanings: no bookmark has this id, which emits nothing, or the write failed, which
// emits writeFailed.
bool LearnerStore::removeBookmark(qint64 id)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!beginWrite(db))
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("DELETE FROM bookmarks WHERE id = ?"));
    query.addBindValue(id);
    const bool ok = query.exec();
    const bool removed = ok && query.numRowsAffected() > 0;
    if (!ok || !commit(db))
        return writeFailedWith(db, "remove the bookmark");
    return removed;
}

// The id is fixed at 1 and the table's CHECK admits no other, so REPLACE overwrites the previous
// place and there is at most one row.
bool LearnerStore::saveResumePlace(const ResumePlace &place)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!beginWrite(db))
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO resume_place (id, module, node_id, slide_id, slide, name,"
                                 " saved_at) VALUES (1, ?, ?, ?, ?, ?, ?)"));
    query.addBindValue(place.module);
    query.addBindValue(place.nodeId);
    query.addBindValue(place.slideId);
    query.addBindValue(place.slide);
    query.addBindValue(place.name);
    query.addBindValue(timeText(place.savedAt));
    if (!query.exec() || !commit(db))
        return writeFailedWith(db, "save the place to resume");
    return true;
}

// A store with no saved place and one that cannot be read both give nullopt.
std::optional<ResumePlace> LearnerStore::resumePlace() const
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(QStringLiteral("SELECT module, node_id, slide_id, slide, name, saved_at FROM resume_place"
                                   " WHERE id = 1")) ||
        !query.next())
        return std::nullopt;
    ResumePlace place;
    place.module = query.value(0).toString();
    place.nodeId = query.value(1).toInt();
    place.slideId = query.value(2).toInt();
    place.slide = query.value(3).toInt();
    place.name = query.value(4).toString();
    place.savedAt = timeOf(query.value(5));
    return place;
}

// Succeeds when no place is saved, too. The table holds at most one row, so the DELETE needs no
// condition.
bool LearnerStore::clearResumePlace()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!beginWrite(db))
        return false;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("DELETE FROM resume_place")) || !commit(db))
        return writeFailedWith(db, "clear the place to resume");
    return true;
}

} // namespace kolva
