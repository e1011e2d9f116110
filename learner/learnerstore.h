#pragma once

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVector>

#include <optional>

class QSqlDatabase;
class QTimer;

namespace kolva {

// One question of a finished test run as the learner met it.
struct AnsweredQuestion
{
    int position = 0; // 1-based, in the order the run asked it
    int questionId = 0;
    QString text;
    QString given;   // the letter chosen, empty when none
    QString correct; // the letter of the right answer
    bool wrong = false;

    bool operator==(const AnsweredQuestion &other) const;
};

struct TestRunRecord
{
    qint64 id = 0; // given by the store
    QDateTime finishedAt;
    int testId = 0;
    QString testName;
    int questionCount = 0;
    int wrongCount = 0;
    int score = 0;
    // A run of the questions answered wrongly before, rather than a draw from the test's whole pool.
    bool retake = false;
    QVector<AnsweredQuestion> questions; // empty where only the summary was read
};

struct Bookmark
{
    qint64 id = 0; // given by the store
    QString kind;  // "slide" or "glossary"
    QString module;
    int itemId = 0;  // the presentation or the glossary entry
    int slideId = 0; // the slide's ID; 0 for a glossary entry
    int slide = 0;   // the slide's number as the learner saw it; 0 for a glossary entry
    QString name;
    QDateTime created;
};

struct ResumePlace
{
    QString module;
    int nodeId = 0; // the presentation
    int slideId = 0;
    int slide = 0; // the slide's number
    QString name;  // the presentation's name, for "Kontynuuj: <name>, slajd n"
    QDateTime savedAt;
};

// Why the store could not be opened or written.
enum class StoreProblem
{
    None,
    Damaged,     // SQLite's own verdict: the file is no database or a damaged one
    NoDriver,    // Qt's SQLite driver is not installed
    NoSpace,     // the disk (or the user's quota, or the size allowed a file) is full
    Locked,      // another program holds the file
    NotWritable, // the file or its folder cannot be written: permissions, a read-only file system
    Failed,      // any other failure
};

// The cause in the user's words, for a message ("brak miejsca na dysku").
QString storeProblemText(StoreProblem problem);

// The learner's own store: one SQLite database per user, beside (never inside) the read-only content. The schema is
// created and upgraded by its version number (PRAGMA user_version); every write is one transaction, so a crash loses
// at most the action being written, and a write that meets a lock waits for it a moment before it gives up.
// Only a store SQLite finds damaged is moved aside and made anew. Any other failure at opening (a full disk, a lock,
// no rights, no driver) leaves the file as it is: the session's progress is then held in memory and openProblem()
// says why. Not thread-safe: used from the GUI thread.
class LearnerStore : public QObject
{
    Q_OBJECT
public:
    static constexpr int CurrentVersion = 2;

    // Opens the store at path, creating it (and its folder) when missing, through the named Qt SQL driver (tests
    // name one that is not installed).
    explicit LearnerStore(const QString &path, const QString &driver = QStringLiteral("QSQLITE"));
    ~LearnerStore() override;

    // The store of the current user: "learner.sqlite" in the application's data folder.
    static QString defaultPath();

    QString path() const { return m_path; }
    bool isOpen() const;
    // False when the store could not be written where it belongs and lives in memory until the program ends.
    bool isPersistent() const { return m_persistent; }
    int schemaVersion() const;
    // Where a damaged store was moved at opening; empty when none was.
    QString setAsidePath() const { return m_setAsidePath; }
    // Why the store on disk is not the one in use (None when it is, Damaged when it was set aside and made anew).
    StoreProblem openProblem() const { return m_openProblem; }

    // Test history. A run gets its id; false when it could not be written.
    bool recordTestRun(TestRunRecord &run);
    // Every recorded run, newest first, without its questions.
    QVector<TestRunRecord> testRuns() const;
    // The latest runs of one test, newest first, with their questions; limit < 0 for all of them.
    QVector<TestRunRecord> testRunsOf(int testId, int limit) const;

    // Presentations read to their last slide.
    bool markPresentationRead(const QString &module, int presentationId, const QDateTime &when);
    bool isPresentationRead(const QString &module, int presentationId) const;
    QSet<int> readPresentations(const QString &module) const;

    // Bookmarks, oldest first. A new one gets its id.
    bool addBookmark(Bookmark &bookmark);
    QVector<Bookmark> bookmarks() const;
    bool removeBookmark(qint64 id);

    // The one place to resume at.
    bool saveResumePlace(const ResumePlace &place);
    std::optional<ResumePlace> resumePlace() const;
    bool clearResumePlace();

    // Copies the write-ahead log into the database and empties it; done a second after the last write.
    void checkpoint();

signals:
    // A write was lost: it failed even after waiting for a lock, or there is no store to write to.
    void writeFailed(kolva::StoreProblem problem);

private:
    void open();
    bool beginWrite(QSqlDatabase &db);
    bool commit(QSqlDatabase &db);
    bool writeFailedWith(QSqlDatabase &db, const char *what);
    bool openAt(const QString &databaseName);
    bool isHealthy();
    bool migrate();
    StoreProblem lastProblem() const;
    void setAside();
    void closeConnection();

    QString m_path;
    QString m_driver;
    QString m_connection;
    QString m_setAsidePath;
    bool m_persistent = false;
    StoreProblem m_openFailure = StoreProblem::None; // what the checks at opening found, before SQLite forgets it
    StoreProblem m_openProblem = StoreProblem::None;
    QTimer *m_checkpointTimer = nullptr;
};

} // namespace kolva

Q_DECLARE_METATYPE(kolva::StoreProblem)
