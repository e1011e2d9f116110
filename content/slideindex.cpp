/*
 * Builds, opens and queries an SQLite file that narrows a phrase search to candidate slides.
 * build() fills a temporary file through fillIndex() and renames it into place. open() accepts a
 * file only if its source row matches the given ContentStamp, and loads the row range of each
 * module. find() runs a LIKE inside one such range and confirms the candidates with
 * slideContains(). Its nullopt means that the index cannot answer, while an empty list means that
 * no slide holds the phrase.
 */
#include "slideindex.h"

#include "contentlog.h"
#include "contentqueries.h"
#include "dberror.h"
#include "fbdatabase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <cstdio>
#include <memory>

namespace kolva {

namespace {

// Raised when an index file changes its layout, so that files of the old one are built again.
constexpr int formatVersion = 2;

const QString sqliteDriver = QStringLiteral("QSQLITE");

// Qt's connection registry is process-wide, and adding a connection under a name in use drops the
// one already there. The atomic counter keeps the names distinct across threads too.
QString newConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("kolva-slide-index-%1").arg(++counter);
}

// The phrase as a LIKE pattern that the trigram table answers from its index: '%' around it. A phrase that holds
// LIKE's own wildcards cannot be looked up (FTS5 leaves a LIKE with an ESCAPE clause to a full scan).
std::optional<QString> likePattern(const QString &foldedPhrase)
{
    // For example, "abc" gives "%abc%", while "50%" gives nullopt, which find() passes on as no
    // answer.
    if (foldedPhrase.contains(QLatin1Char('%')) || foldedPhrase.contains(QLatin1Char('_')))
        return std::nullopt;
    return QLatin1Char('%') + foldedPhrase + QLatin1Char('%');
}

// Raised by the progress callback's refusal, to leave the reading of a module's slides.
struct BuildStopped
{
};

bool exec(QSqlQuery &query, const QString &sql, QString *message)
{
    if (query.exec(sql))
        return true;
    *message = query.lastError().text();
    return false;
}

// Expects an open database without these tables, since the CREATE statements fail on existing
// ones. Returns false with message set on an SQLite failure or a refusal by progress; a DbError
// passes through to build(), which catches it.
bool fillIndex(QSqlDatabase &db, FbDatabase &content, const QStringList &modules, const ContentStamp &stamp,
               const SlideIndex::Progress &progress, QString *message)
{
    QSqlQuery sql(db);
    // A half-written file is thrown away, never repaired: no journal is needed while building.
    const QString schema[] = {
        QStringLiteral("PRAGMA journal_mode = OFF"),
        QStringLiteral("PRAGMA synchronous = OFF"),
        QStringLiteral("CREATE TABLE source (format INTEGER NOT NULL, path TEXT NOT NULL, size INTEGER NOT NULL, "
                       "modified INTEGER NOT NULL)"),
        QStringLiteral("CREATE TABLE module (name TEXT PRIMARY KEY, first INTEGER NOT NULL, last INTEGER NOT NULL)"),
        QStringLiteral("CREATE TABLE slide (seq INTEGER PRIMARY KEY, id INTEGER NOT NULL, masterid INTEGER NOT NULL, "
                       "kolej INTEGER NOT NULL)"),
        // Rows only, no positions (detail none): a fifth of the size with positions. LIKE then takes the rows that
        // hold all of a phrase's trigrams and checks the text itself.
        QStringLiteral("CREATE VIRTUAL TABLE slidetext USING fts5(body, tokenize = 'trigram', detail = 'none')"),
    };
    for (const QString &statement : schema) {
        if (!exec(sql, statement, message))
            return false;
    }

    // The total serves progress only. A module "abc" is counted in table abc2; the name is joined
    // into the SQL because a table name cannot be a bound value.
    qint64 total = 0;
    for (const QString &module : modules) {
        FbQuery count(&content, QStringLiteral("slideCount"));
        count.addSql(QStringLiteral("select count(*) from ") + module + QStringLiteral("2 where TYP = 'HTML'"));
        count.open();
        total += count.rowValue(0, 0).toLongLong();
        count.close();
    }

    if (!db.transaction()) {
        *message = db.lastError().text();
        return false;
    }
    QSqlQuery addSlide(db), addText(db), addModule(db);
    if (!addSlide.prepare(QStringLiteral("INSERT INTO slide (seq, id, masterid, kolej) VALUES (?, ?, ?, ?)")) ||
        !addText.prepare(QStringLiteral("INSERT INTO slidetext (rowid, body) VALUES (?, ?)")) ||
        !addModule.prepare(QStringLiteral("INSERT INTO module (name, first, last) VALUES (?, ?, ?)"))) {
        *message = db.lastError().text();
        return false;
    }
    // The numbering runs on across modules, so a module owns one unbroken range: modules of 5 and
    // 3 slides get 1 to 5 and 6 to 8. find() relies on this to restrict a lookup to one module.
    qint64 seq = 0;
    QString failure;
    for (const QString &module : modules) {
        const qint64 first = seq + 1;
        std::unique_ptr<FbQuery> slides(queries::slideSearch(&content, module, nullptr));
        int id = -1, master = -1, html = -1, order = -1;
        try {
            slides->forEachRow([&](const QVector<QVariant> &row) {
                // The column positions are looked up at the module's first row and kept for its
                // other rows; -1 marks them as not yet known.
                if (html < 0) {
                    id = slides->fieldIndex(QStringLiteral("ID"));
                    master = slides->fieldIndex(QStringLiteral("MASTERID"));
                    html = slides->fieldIndex(QStringLiteral("TRESC"));
                    order = slides->fieldIndex(QStringLiteral("KOLEJ"));
                }
                ++seq;
                addSlide.addBindValue(seq);
                addSlide.addBindValue(row.at(id).toInt());
                addSlide.addBindValue(row.at(master).toInt());
                addSlide.addBindValue(row.at(order).toInt());
                addText.addBindValue(seq);
                // find() folds the phrase with the same function, so a change of the folding makes
                // existing index files wrong and needs a new formatVersion.
                addText.addBindValue(caseFolded(row.at(html).toString()));
                if (!addSlide.exec() || !addText.exec()) {
                    failure = addSlide.lastError().isValid() ? addSlide.lastError().text() : addText.lastError().text();
                    throw BuildStopped();
                }
                // Asked at every 256th slide: 1000 slides give calls at 256, 512 and 768. The
                // callback returns nothing, so throwing is its way out of forEachRow().
                if (progress && seq % 256 == 0 && !progress(seq, total)) {
                    failure = QStringLiteral("stopped");
                    throw BuildStopped();
                }
            });
        } catch (const BuildStopped &) {
            *message = failure;
            return false;
        }
        // A module without HTML slides gets a row too, with last one below first: after 5 earlier
        // slides it stores 6 and 5. BETWEEN then matches nothing, and find() answers with an empty
        // list instead of nullopt.
        addModule.addBindValue(module);
        addModule.addBindValue(first);
        addModule.addBindValue(seq);
        if (!addModule.exec()) {
            *message = addModule.lastError().text();
            return false;
        }
    }
    // open() rejects a file without this row, so it is written after all slides and modules.
    sql.prepare(QStringLiteral("INSERT INTO source (format, path, size, modified) VALUES (?, ?, ?, ?)"));
    sql.addBindValue(formatVersion);
    sql.addBindValue(stamp.path);
    sql.addBindValue(stamp.size);
    sql.addBindValue(stamp.modified);
    if (!sql.exec()) {
        *message = sql.lastError().text();
        return false;
    }
    if (!db.commit()) {
        *message = db.lastError().text();
        return false;
    }
    // The last point at which progress can stop the build, before the optimize step.
    if (progress && !progress(seq, total)) {
        *message = QStringLiteral("stopped");
        return false;
    }
    // One b-tree per trigram instead of many segments: lookups read less.
    if (!exec(sql, QStringLiteral("INSERT INTO slidetext (slidetext) VALUES ('optimize')"), message))
        return false;
    // The answer is ignored because the index is complete. Passing seq twice reports the end even
    // if the earlier count differed from the slides read.
    if (progress)
        progress(seq, seq);
    return true;
}

} // namespace

// The default stamp, with size -1 and an empty path, stands for failure and is what isValid()
// rejects.
ContentStamp ContentStamp::of(const QString &databaseFile)
{
    ContentStamp stamp;
    const QFileInfo info(databaseFile);
    if (!info.isFile() || !info.isReadable())
        return stamp;
    stamp.path = info.absoluteFilePath();
    stamp.size = info.size();
    stamp.modified = info.lastModified().toMSecsSinceEpoch();
    return stamp;
}

SlideIndex::SlideIndex() = default;

SlideIndex::~SlideIndex()
{
    close();
}

// Only the path enters the hash, not size or time, so a changed database maps to the same file and
// its new index replaces the stale one. The prefix and suffix must keep matching the pattern in
// removeOrphans().
QString SlideIndex::fileIn(const QString &cacheFolder, const ContentStamp &content)
{
    const QByteArray key = QCryptographicHash::hash(content.path.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(cacheFolder).filePath(QStringLiteral("slides-") + QString::fromLatin1(key) + QStringLiteral(".sqlite"));
}

void SlideIndex::removeOrphans(const QString &cacheFolder, const QString &keep)
{
    // Without the driver every index would look unreadable and be deleted below.
    if (!QSqlDatabase::isDriverAvailable(sqliteDriver))
        return;
    const QDir folder(cacheFolder);
    // The temporary files of build() end in ".part-" and a number, so they do not match and a
    // running build is left alone.
    const QStringList files = folder.entryList({QStringLiteral("slides-*.sqlite")}, QDir::Files);
    for (const QString &name : files) {
        const QString file = folder.filePath(name);
        if (QFileInfo(file) == QFileInfo(keep))
            continue;
        const QString connection = newConnectionName();
        QString source;
        {
            // removeDatabase() requires that no QSqlDatabase or QSqlQuery of the connection is
            // still alive, hence the inner block. The same holds in open(), close() and build().
            QSqlDatabase db = QSqlDatabase::addDatabase(sqliteDriver, connection);
            db.setDatabaseName(file);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery query(db);
                if (query.exec(QStringLiteral("SELECT path FROM source")) && query.next())
                    source = query.value(0).toString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        if (source.isEmpty() || !QFileInfo::exists(source))
            QFile::remove(file);
    }
}

QString SlideIndex::fileBeside(const QString &databaseFile)
{
    return databaseFile + QStringLiteral(".slides.sqlite");
}

bool SlideIndex::open(const QString &file, const ContentStamp &content, Origin origin)
{
    close();
    if (!content.isValid() || !QFileInfo::exists(file) || !QSqlDatabase::isDriverAvailable(sqliteDriver))
        return false;
    const QString name = newConnectionName();
    bool usable = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(sqliteDriver, name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            // The chain reads values only once next() has found a row. A layout without these
            // columns makes exec() fail, which counts as unusable too.
            usable = query.exec(QStringLiteral("SELECT format, path, size, modified FROM source")) && query.next() &&
                     query.value(0).toInt() == formatVersion &&
                     (origin == Origin::BesideContent || query.value(1).toString() == content.path) &&
                     query.value(2).toLongLong() == content.size && query.value(3).toLongLong() == content.modified;
            if (usable) {
                usable = query.exec(QStringLiteral("SELECT name, first, last FROM module"));
                while (usable && query.next())
                    m_ranges.insert(query.value(0).toString(), {query.value(1).toLongLong(), query.value(2).toLongLong()});
            }
            // The full-text table is read as a lookup reads it: its structure record and a term's pages.
            if (usable)
                usable = query.exec(QStringLiteral("SELECT rowid FROM slidetext WHERE body LIKE '%<p>%' LIMIT 1"));
            if (!usable && query.lastError().isValid())
                qCWarning(lcContent) << "slide index" << file << "not usable:" << query.lastError().text();
            else if (!usable)
                qCInfo(lcContent) << "slide index" << file << "is of other content or of an older format";
        }
        if (!usable)
            db.close();
    }
    if (!usable) {
        QSqlDatabase::removeDatabase(name);
        m_ranges.clear();
        if (origin == Origin::Cache)
            QFile::remove(file);
        return false;
    }
    m_connection = name;
    m_file = file;
    // This is the caller's stamp, not the stored row, so for an index moved along with its
    // database isCurrent() checks the file at its present path.
    m_content = content;
    m_origin = origin;
    m_damaged = false;
    return true;
}

void SlideIndex::close()
{
    if (m_connection.isEmpty())
        return;
    {
        // The false keeps database() from opening the connection again just to close it.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
    m_file.clear();
    m_ranges.clear();
    m_content = ContentStamp();
}

// Reads the file's attributes anew at each call. A vanished database gives an invalid stamp, which
// cannot equal m_content while the index is open, because open() accepts valid stamps only.
bool SlideIndex::isCurrent() const
{
    return isOpen() && ContentStamp::of(m_content.path) == m_content;
}

// Callable from the const find() because m_damaged is mutable. From then on find() gives nullopt
// without a query until open() succeeds again; close() does not reset the flag.
void SlideIndex::markDamaged() const
{
    m_damaged = true;
}

std::optional<QVector<SlideHit>> SlideIndex::find(const QString &module, const QString &lowerPhrase) const
{
    if (!isOpen() || m_damaged || !isCurrent())
        return std::nullopt;
    // A module that was not indexed gives nullopt, not an empty list, since nothing is known about
    // its slides.
    const auto range = m_ranges.constFind(module);
    if (range == m_ranges.cend())
        return std::nullopt;
    // Such a phrase is on no slide (see slideContains).
    if (lowerPhrase.contains(QLatin1Char('\n')) || lowerPhrase.contains(QLatin1Char('\r')))
        return QVector<SlideHit>();
    const QString folded = caseFolded(lowerPhrase);
    // NUL and unpaired surrogates do not survive the way into SQLite unchanged; such phrases are scanned for.
    for (const QChar c : folded) {
        if (c.isNull() || c.isSurrogate())
            return std::nullopt;
    }
    if (folded.size() < shortestPhrase)
        return std::nullopt;
    // A slide holding the phrase holds its beginning: the index looks for that much, and the exact match below
    // confirms the rest. A pattern of thousands of trigrams costs the index far more than the check.
    const std::optional<QString> pattern = likePattern(folded.left(longestLookup));
    if (!pattern)
        return std::nullopt;

    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    // Rows were numbered in reading order, so ordering by rowid restores it. The binds return
    // nothing; the comma operator makes the result of exec() the value of the parentheses.
    const bool ran =
        query.prepare(QStringLiteral("SELECT s.id, s.masterid, s.kolej, t.body FROM slidetext AS t "
                                     "JOIN slide AS s ON s.seq = t.rowid "
                                     "WHERE t.body LIKE ? AND t.rowid BETWEEN ? AND ? ORDER BY t.rowid")) &&
        (query.addBindValue(*pattern), query.addBindValue(range->first), query.addBindValue(range->second),
         query.exec());
    if (!ran) {
        qCWarning(lcContent) << "slide index" << m_file << "failed:" << query.lastError().text();
        markDamaged();
        return std::nullopt;
    }
    QVector<SlideHit> hits;
    while (query.next()) {
        // Tests the whole phrase: of 100 characters, LIKE has matched only the first 64.
        if (slideContains(query.value(3).toString(), lowerPhrase))
            hits.append({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt()});
    }
    // next() returns false both at the end and on a failure, so the error is checked afterwards.
    // Hits gathered before a failure are dropped, as a partial list would pass for a full answer.
    if (query.lastError().isValid()) {
        qCWarning(lcContent) << "slide index" << m_file << "failed:" << query.lastError().text();
        markDamaged();
        return std::nullopt;
    }
    return hits;
}

bool SlideIndex::build(FbDatabase &content, const QStringList &modules, const ContentStamp &stamp, const QString &file,
                       const Progress &progress, QString *error)
{
    QString message;
    if (!stamp.isValid()) {
        message = QStringLiteral("the content is not a local file");
    } else if (!QSqlDatabase::isDriverAvailable(sqliteDriver)) {
        message = QStringLiteral("Qt's SQLite driver is missing");
    } else if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        message = QStringLiteral("cannot create the folder of ") + file;
    }
    if (!message.isEmpty()) {
        if (error)
            *error = message;
        return false;
    }
    // The process ID keeps two programs building the same index from writing to one file. A
    // leftover under this name must go first, or creating the tables would fail. Lying in the same
    // folder, the file can be renamed without copying.
    const QString part = file + QStringLiteral(".part-%1").arg(QCoreApplication::applicationPid());
    QFile::remove(part);
    const QString name = newConnectionName();
    bool built = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(sqliteDriver, name);
        db.setDatabaseName(part);
        if (!db.open()) {
            message = db.lastError().text();
        } else {
            try {
                built = fillIndex(db, content, modules, stamp, progress, &message);
            } catch (const DbError &e) {
                message = e.message();
            }
            if (!built)
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    // rename() replaces whatever file stood there in one step, also one a reader has open.
    if (built && std::rename(QFile::encodeName(part).constData(), QFile::encodeName(file).constData()) != 0) {
        built = false;
        message = QStringLiteral("cannot move the index into place: ") + file;
    }
    // Any failure up to here leaves an earlier index under file as it was; only the temporary file
    // is deleted. The caller may pass a null error, and on success it is not written.
    if (!built) {
        QFile::remove(part);
        if (error)
            *error = message;
    }
    return built;
}

} // namespace kolva
