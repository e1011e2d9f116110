/*
 * Attaches to a Firebird database through the client library's C calls, runs query text against it
 * and keeps the result rows in memory, where a cursor moves over them. The database object holds
 * the attachment and a single read transaction, started by the first query that opens and kept
 * until the database closes. A query borrows both, prepares its text or reuses the prepared
 * statement, checks the columns against the expected definitions, then fetches and decodes the
 * rows. Failures leave as DbError, and a lost connection is remembered so that later queries fail
 * at once. The engine folder has to be set up before a database is opened, because opening depends
 * on the result.
 */
#include "fbdatabase.h"

#include "contentlog.h"
#include "dberror.h"
#include "dbfailure.h"
#include "windows1250.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <ibase.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace kolva {

namespace {

// Each fb_interpret call turns one message of the status vector into text and moves the cursor
// past it; 0 means that none are left. The messages are joined with line breaks.
QString statusText(const ISC_STATUS *status)
{
    QString text;
    char buffer[1024];
    const ISC_STATUS *cursor = status;
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QString::fromLocal8Bit(buffer);
    }
    return text;
}

// A status vector starts with 1 (isc_arg_gds) followed by the error code, and a successful call
// leaves that code 0, so both places are tested.
bool failed(const ISC_STATUS *status)
{
    return status[0] == 1 && status[1] != 0;
}

// Appends one item of the attach parameter block: tag, one length byte, value. The length has to
// fit that single byte, so a longer value is cut to 255 bytes.
void appendDpbString(QByteArray &dpb, char tag, const QByteArray &value)
{
    dpb.append(tag);
    dpb.append(static_cast<char>(qMin<int>(value.size(), 255)));
    dpb.append(value.left(255));
}

// Rewrites ":name" parameters as "?" (outside quoted text) and returns their names in order.
QByteArray positionalSql(const QString &sql, QStringList *names)
{
    // For "ID = :id and TYP = ':x'" the result is "ID = ? and TYP = ':x'" and the names are just
    // ID. A name used twice is listed twice, because each "?" takes a value of its own.
    QString out;
    out.reserve(sql.size());
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            // A doubled quote inside a literal closes it and opens it again at the next character,
            // so the text after it still counts as quoted.
            if (c == quote)
                quote = QChar();
            out += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
        } else if (c == QLatin1Char(':') && i + 1 < sql.size() &&
                   (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))) {
            int j = i + 1;
            while (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
                ++j;
            names->append(sql.mid(i + 1, j - i - 1).toUpper());
            out += QLatin1Char('?');
            // Steps back by one because the loop's own increment then lands on the first character
            // after the name.
            i = j - 1;
        } else {
            out += c;
        }
    }
    return toWindows1250(out);
}

// Zeroed memory for count column or parameter descriptions. sqln tells the engine how many fit;
// the engine reports in sqld how many there are. The caller releases it with std::free.
XSQLDA *allocSqlda(int count)
{
    auto *da = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(count)));
    da->version = SQLDA_VERSION1;
    da->sqln = static_cast<ISC_SHORT>(count);
    return da;
}

FieldType fieldTypeOf(const XSQLVAR &var, int *size)
{
    *size = 0;
    // The lowest bit of sqltype says whether the value may be NULL and is masked off to compare
    // the type itself. A LONG with a scale is a decimal number stored as an integer, so it does
    // not count as Integer.
    switch (var.sqltype & ~1) {
    case SQL_LONG:
        return var.sqlscale == 0 ? FieldType::Integer : FieldType::Other;
    case SQL_VARYING:
        *size = var.sqllen;
        return FieldType::VarChar;
    case SQL_TEXT:
        *size = var.sqllen;
        return FieldType::Char;
    case SQL_BLOB:
        return var.sqlsubtype == 1 ? FieldType::TextBlob : FieldType::BinaryBlob;
    default:
        return FieldType::Other;
    }
}

} // namespace

// The size appears in the text of the two character types alone; for the others it is ignored.
QString describeFieldType(FieldType type, int size)
{
    switch (type) {
    case FieldType::Integer:
        return QStringLiteral("INTEGER");
    case FieldType::VarChar:
        return QStringLiteral("VARCHAR(%1)").arg(size);
    case FieldType::Char:
        return QStringLiteral("CHAR(%1)").arg(size);
    case FieldType::TextBlob:
        return QStringLiteral("BLOB SUB_TYPE TEXT");
    case FieldType::BinaryBlob:
        return QStringLiteral("BLOB SUB_TYPE BINARY");
    case FieldType::Other:
        break;
    }
    return QStringLiteral("inny typ");
}

// Zero means "not attached" and "no transaction"; close() and ensureTransaction() decide by these
// values, so a failed call has to put its handle back to zero.
struct FbDatabase::Handles
{
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
};

FbDatabase::FbDatabase()
    : m_handles(std::make_unique<Handles>())
{}

FbDatabase::~FbDatabase()
{
    close();
}

namespace {

// Set once the engine opens databases shared with other users' engines, which do not see its locks.
bool g_sharedEngine = false;

// A folder of the user's own that nobody else can enter, made when missing.
bool makePrivateFolder(const QString &path)
{
    // The result of mkdir is ignored, since the folder usually exists already; the checks below
    // decide. lstat does not follow links, so a link to a folder is refused, as is a folder of
    // another user or one with any group or other permission bit.
    const QByteArray native = QFile::encodeName(path);
    ::mkdir(native.constData(), S_IRWXU);
    struct stat st;
    return ::lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// Writes the file only when its content differs, replacing it whole.
bool writeFile(const QString &path, const QByteArray &content)
{
    // The sizes are compared first, so a file of another length is not read at all.
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.size() == content.size() && current.readAll() == content)
        return true;
    current.close();
    // QSaveFile writes to a temporary file and renames it in commit(). When a step fails, the old
    // file stays as it was.
    QSaveFile file(path);
    // Unbuffered, so that a write the disk takes only in part is seen before the file is committed.
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(content) == content.size() &&
           file.commit();
}

bool linkTo(const QString &link, const QString &target)
{
    if (QFileInfo(link).symLinkTarget() == target)
        return true;
    // QFile::link fails when the name is taken, so an outdated link or a plain file in its place
    // has to go first.
    QFile::remove(link);
    return QFile::link(target, link);
}

// False means either "writable" or "could not ask"; error is filled in the second case only, so
// the caller must pass it in empty.
bool isReadOnlyDatabase(isc_db_handle *db, QString *error)
{
    static const char items[] = {isc_info_db_read_only, isc_info_end};
    char buffer[32];
    ISC_STATUS_ARRAY status;
    isc_database_info(status, db, sizeof items, items, sizeof buffer, buffer);
    if (failed(status)) {
        *error = statusText(status);
        return false;
    }
    if (buffer[0] != isc_info_db_read_only)
        return false;
    // The answer is the item byte, a two-byte length with the low byte first, then the value.
    // Bytes 1, 0, 1 after the item give length 1 and value 1: read-only.
    const short length = static_cast<short>(isc_vax_integer(buffer + 1, 2));
    return isc_vax_integer(buffer + 3, length) != 0;
}

} // namespace

// Returns true only when the folder is complete and the environment points to it. On false
// g_sharedEngine stays unset by this call and open() does not insist on a read-only file. It has
// to run before the first attach, since the engine looks up its root folder when it starts.
bool FbDatabase::shareEngineFrom(const QString &folder)
{
    if (qEnvironmentVariableIsSet("FIREBIRD") || qEnvironmentVariableIsSet("FIREBIRD_LOCK")) {
        qCInfo(lcContent) << "the environment names the engine's folders: the engine is left as it is";
        return false;
    }
    // The engine's own configuration is read from its root folder; a root of the program's own holds the
    // configuration that opens files shared, the engine's messages, and the character sets. The character-set
    // module must be a real file there (the engine does not load a module through a link).
    const QString installed = QStringLiteral(KOLVA_FIREBIRD_ROOT);
    const QString characterSets = installed + QStringLiteral("/intl/libfbintl.so");
    QFile module(characterSets);
    if (installed.isEmpty() || !module.open(QIODevice::ReadOnly)) {
        qCWarning(lcContent) << "no engine installation found: the content cannot be shared between users";
        return false;
    }
    // ServerMode is what lets several processes open one file, and it is the reason for the
    // read-only check in open(): engines with separate lock folders do not see each other's locks.
    // The other two settings keep the database from calling external functions and from reading
    // external files.
    static const char configuration[] =
        "# Written by the program at every start for its embedded engine. Database files are opened shared with\n"
        "# other processes; each user's engine keeps its locks here, which is safe because the content is read-only.\n"
        "ServerMode = SuperClassic\n"
        "UdfAccess = None\n"
        "ExternalFileAccess = None\n";
    // The order matters: the folder has to exist before its subfolder, and both before the files
    // in them. The first step that fails stops the rest.
    if (!makePrivateFolder(folder) || !makePrivateFolder(folder + QStringLiteral("/intl")) ||
        !writeFile(folder + QStringLiteral("/firebird.conf"), QByteArray(configuration)) ||
        !writeFile(folder + QStringLiteral("/intl/libfbintl.so"), module.readAll()) ||
        !linkTo(folder + QStringLiteral("/firebird.msg"), installed + QStringLiteral("/firebird.msg"))) {
        qCWarning(lcContent) << "the engine folder cannot be prepared: the content cannot be shared between users";
        return false;
    }
    // Set last, so that the engine is not pointed at a half-prepared folder.
    qputenv("FIREBIRD", QFile::encodeName(folder));
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
    g_sharedEngine = true;
    return true;
}

namespace {

// A nonzero answer refuses the shutdown. Other reasons, such as the program's own exit, get 0 and
// go ahead.
int refuseSignalShutdown(const int reason, const int /*mask*/, void * /*arg*/)
{
    return reason == fb_shutrsn_signal ? 1 : 0;
}

} // namespace

// Registers the callback for the confirmation stage, the one in which an answer can still stop the
// shutdown. A failure here is logged and the program goes on.
void FbDatabase::keepEngineOnShutdownSignals()
{
    ISC_STATUS_ARRAY status;
    fb_shutdown_callback(status, refuseSignalShutdown, fb_shut_confirmation, nullptr);
    if (failed(status))
        qCWarning(lcContent) << "the engine may still shut down on a signal:" << statusText(status);
}

// Attaches in up to two attempts and, with a shared engine, checks that a local file is read-only.
// After a throw the database is closed. This is also the one place that clears m_connectionLost,
// so a broken connection is usable again only after a new open().
void FbDatabase::open(const Params &params)
{
    close();
    // The parameter block is a version byte followed by items of tag, length and value; the
    // dialect, for one, is its tag, the length 1 and one byte.
    QByteArray dpb;
    dpb.append(static_cast<char>(isc_dpb_version1));
    appendDpbString(dpb, isc_dpb_user_name, params.userName.toUtf8());
    if (!params.password.isEmpty())
        appendDpbString(dpb, isc_dpb_password, params.password.toUtf8());
    appendDpbString(dpb, isc_dpb_lc_ctype, params.charset.toLatin1());
    dpb.append(static_cast<char>(isc_dpb_sql_dialect));
    dpb.append(static_cast<char>(1));
    dpb.append(static_cast<char>(params.dialect));
    const QByteArray location = params.location.toLocal8Bit();
    ISC_STATUS_ARRAY status;
    // The content is read, never run: its database triggers (ON CONNECT and the like) are the author's code, and one
    // could hold the attach for ever or put its own words in the program's error. Only the owner of a database, or
    // its server's administrator, may keep them off; an ordinary user of a server reads it with the triggers its
    // administrator let in.
    QByteArray withoutTriggers = dpb;
    // Added to a copy, so that dpb remains ready for the second attempt without this item.
    withoutTriggers.append(static_cast<char>(isc_dpb_no_db_triggers));
    withoutTriggers.append(static_cast<char>(1));
    withoutTriggers.append(static_cast<char>(1));
    isc_attach_database(status, 0, location.constData(), &m_handles->db, static_cast<short>(withoutTriggers.size()),
                        withoutTriggers.constData());
    // Only a refusal of the trigger option leads to a second attempt. A wrong password or a silent
    // server would fail the same way again and goes straight to the error handling below.
    if (failed(status) && errorCodes(status).contains(isc_adm_task_denied)) {
        qCInfo(lcContent) << "the user may not keep the database's triggers off; opening it with them";
        m_handles->db = 0;
        isc_attach_database(status, 0, location.constData(), &m_handles->db, static_cast<short>(dpb.size()),
                            dpb.constData());
    }
    if (failed(status)) {
        m_handles->db = 0;
        const QString engineText = statusText(status);
        const DbFailure failure = classifyDbFailure(errorCodes(status), DbStage::Opening);
        if (failure == DbFailure::Other)
            throw DbError(QObject::tr("Nie można otworzyć bazy danych %1.").arg(params.location), engineText);
        // The user gets what to do; the log keeps the engine's own words (neither holds the password).
        qCWarning(lcContent) << "database not opened:" << engineText;
        throw DbError(dbFailureMessage(failure, serverOfLocation(params.location)));
    }
    m_server = serverOfLocation(params.location);
    m_connectionLost = false;
    // A location on a server, such as host:path, is normally not a local file and skips the check:
    // there the server itself coordinates its users.
    if (g_sharedEngine && QFileInfo(params.location).isFile()) {
        QString error;
        if (!isReadOnlyDatabase(&m_handles->db, &error)) {
            // The attachment already exists here, so it is given up before the throw.
            close();
            throw DbError(
                error.isEmpty()
                    ? QObject::tr("Baza danych nie jest oznaczona jako tylko do odczytu, a tylko taką program "
                                  "czyta wspólnie z innymi użytkownikami. Tak oznacza ją narzędzie "
                                  "kolva-content, które buduje treść; istniejącą bazę oznacza polecenie:\n"
                                  "gfix -mode read_only %1")
                          .arg(params.location)
                    : error);
        }
    }
    m_dialect = static_cast<unsigned short>(params.dialect);
    qCInfo(lcContent) << "database opened";
}

// The transaction ends first because the engine refuses to detach while one is active. It only
// reads, so a rollback loses nothing. The statuses are not looked at and the handles are zeroed
// either way, so a broken connection does not stand in the way of the next open().
void FbDatabase::close()
{
    ISC_STATUS_ARRAY status;
    if (m_handles->tr) {
        isc_rollback_transaction(status, &m_handles->tr);
        m_handles->tr = 0;
    }
    if (m_handles->db) {
        isc_detach_database(status, &m_handles->db);
        m_handles->db = 0;
        qCInfo(lcContent) << "database closed";
    }
}

// Stays true after a lost connection, until close(); whether queries still work shows in
// ensureTransaction().
bool FbDatabase::isOpen() const
{
    return m_handles->db != 0;
}

FbDatabase::Handles &FbDatabase::handles()
{
    return *m_handles;
}

// Called at the start of every FbQuery::open(). The first call starts the transaction and later
// ones find it running, so the queries share it until close().
void FbDatabase::ensureTransaction()
{
    if (!m_handles->db)
        throw DbError(QObject::tr("Baza danych nie jest otwarta."));
    // Once the connection is known to be lost, the message is given again without another call to
    // the client library, which could wait for a server that is gone.
    if (m_connectionLost)
        throw DbError(dbFailureMessage(DbFailure::ConnectionLost, m_server));
    if (m_handles->tr)
        return;
    // Read-only with snapshot isolation (isc_tpb_concurrency): every query in the transaction sees
    // the content as it was when the transaction started.
    static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_wait};
    ISC_STATUS_ARRAY status;
    isc_start_transaction(status, &m_handles->tr, 1, &m_handles->db, static_cast<unsigned short>(sizeof tpb), tpb);
    if (failed(status)) {
        m_handles->tr = 0;
        throw errorFor(status, QString());
    }
}

unsigned short FbDatabase::dialect() const
{
    return m_dialect;
}

// Builds the error instead of throwing it, so that a caller can first release a blob or a cursor.
// It also changes state: a lost connection is logged once, with the engine's text, and remembered
// for ensureTransaction(). In that case the context is left out of the message.
DbError FbDatabase::errorFor(const intptr_t *status, const QString &context)
{
    if (classifyDbFailure(errorCodes(status), DbStage::InSession) == DbFailure::ConnectionLost) {
        if (!m_connectionLost)
            qCWarning(lcContent) << "connection to the database lost:" << statusText(status);
        m_connectionLost = true;
        return DbError(dbFailureMessage(DbFailure::ConnectionLost, m_server));
    }
    const QString text = statusText(status);
    return DbError(context.isEmpty() ? text : QStringLiteral("%1: %2").arg(context, text));
}

// A prepared statement with its buffers; kept while the query text stays the same, so re-opening with other
// parameter values costs one execution only.
struct FbQuery::Statement
{
    isc_stmt_handle handle = 0;
    // A statement belongs to the attachment that prepared it; open() compares this handle with the
    // current one and prepares anew when they differ.
    isc_db_handle db = 0;
    QByteArray text;
    QStringList paramNames;
    // Both come from allocSqlda() and are released in the destructor, which also copes with a
    // statement that open() gave up halfway.
    XSQLDA *out = nullptr;
    XSQLDA *in = nullptr;
    // The descriptions in out and in point into these four arrays, so once open() has set the
    // pointers they must not be resized or replaced.
    QVector<QByteArray> outBuffers;
    QVector<short> outNulls;
    QVector<ISC_LONG> inValues;
    QVector<short> inNulls;

    ~Statement()
    {
        if (handle) {
            ISC_STATUS_ARRAY status;
            isc_dsql_free_statement(status, &handle, DSQL_drop);
        }
        std::free(out);
        std::free(in);
    }
};

FbQuery::FbQuery(FbDatabase *database, const QString &name, QObject *parent)
    : QObject(parent)
    , m_database(database)
{
    setObjectName(name);
}

// Defined here, where Statement is a complete type, so that the held statement can be destroyed.
FbQuery::~FbQuery() = default;

// Closes the result but keeps the prepared statement: open() compares the texts, so setting the
// same text again costs no new preparation.
void FbQuery::setSql(const QStringList &lines)
{
    close();
    m_sql = lines;
}

void FbQuery::addSql(const QString &line)
{
    close();
    m_sql.append(line);
}

// Takes effect at the next open(); a result already fetched does not change. Names are stored in
// upper case, as positionalSql() returns them, and values stay set when the text changes.
void FbQuery::setParam(const QString &name, int value)
{
    const QString key = name.toUpper();
    for (auto &param : m_params) {
        if (param.first == key) {
            param.second = value;
            return;
        }
    }
    m_params.append({key, value});
}

void FbQuery::fail(const QString &message) const
{
    throw DbError(QStringLiteral("%1: %2").arg(name(), message));
}

// Goes through errorFor(), so a failing query can mark the whole database as disconnected.
void FbQuery::fail(const intptr_t *status) const
{
    throw m_database->errorFor(status, name());
}

// Prepares or reuses the statement, checks the columns, binds the parameters, executes and fetches
// to the end. m_open is set only after the last row, so a throw on the way leaves the query not
// open.
void FbQuery::open()
{
    close();
    m_database->ensureTransaction();
    auto &h = m_database->handles();
    const unsigned short dialect = m_database->dialect();
    ISC_STATUS_ARRAY status;

    QStringList paramNames;
    const QByteArray text = positionalSql(m_sql.join(QLatin1Char('\n')), &paramNames);
    if (m_statement && (m_statement->text != text || m_statement->db != h.db))
        m_statement.reset();
    if (!m_statement) {
        // Built in a local pointer and handed to m_statement once complete. A throw in between
        // destroys it and drops the engine's handle with it.
        auto st = std::make_unique<Statement>();
        st->text = text;
        st->db = h.db;
        st->paramNames = paramNames;
        isc_dsql_allocate_statement(status, &h.db, &st->handle);
        if (failed(status))
            fail(status);
        st->out = allocSqlda(1);
        isc_dsql_prepare(status, &h.tr, &st->handle, 0, text.constData(), dialect, st->out);
        if (failed(status))
            fail(status);
        // The number of columns is unknown before the preparation, so that starts with room for
        // one. With seven columns sqld is 7 and sqln 1: a block for seven is allocated and
        // described again.
        if (st->out->sqld > st->out->sqln) {
            const int n = st->out->sqld;
            std::free(st->out);
            st->out = allocSqlda(n);
            isc_dsql_describe(status, &st->handle, dialect, st->out);
            if (failed(status))
                fail(status);
        }
        const int columns = st->out->sqld;
        st->outBuffers.resize(columns);
        st->outNulls.resize(columns);
        for (int i = 0; i < columns; ++i) {
            XSQLVAR &var = st->out->sqlvar[i];
            // A VARYING value carries a two-byte length in front of its text, so a sqllen of 80
            // needs 82 bytes.
            const int length = (var.sqltype & ~1) == SQL_VARYING ? var.sqllen + 2 : var.sqllen;
            st->outBuffers[i] = QByteArray(qMax(length, 8), '\0');
            var.sqldata = st->outBuffers[i].data();
            var.sqlind = &st->outNulls[i];
        }
        st->in = allocSqlda(qMax(1, int(paramNames.size())));
        isc_dsql_describe_bind(status, &st->handle, dialect, st->in);
        if (failed(status))
            fail(status);
        // The engine counts every "?" and positionalSql() only the names it replaced. "ID = ? and
        // TYP = :t" gives 2 against 1 and is refused, as the first value would have no name.
        if (st->in->sqld != paramNames.size())
            fail(tr("niezgodna liczba parametrów"));
        st->inValues.resize(paramNames.size());
        st->inNulls.resize(paramNames.size());
        for (int i = 0; i < paramNames.size(); ++i) {
            XSQLVAR &var = st->in->sqlvar[i];
            // Whatever type the engine described, each parameter is sent as a nullable 32-bit
            // integer, matching setParam(); the engine converts it.
            var.sqltype = SQL_LONG + 1;
            var.sqlscale = 0;
            var.sqllen = sizeof(ISC_LONG);
            var.sqldata = reinterpret_cast<ISC_SCHAR *>(&st->inValues[i]);
            var.sqlind = &st->inNulls[i];
        }
        m_statement = std::move(st);
    }
    Statement &st = *m_statement;

    const int columns = st.out->sqld;
    QVector<FieldType> types(columns);
    QVector<int> sizes(columns);
    m_columns.clear();
    for (int i = 0; i < columns; ++i) {
        const XSQLVAR &var = st.out->sqlvar[i];
        m_columns.append(fromWindows1250(var.aliasname, var.aliasname_length));
        types[i] = fieldTypeOf(var, &sizes[i]);
    }
    // Checked before execution, so a schema that does not fit is reported without running the
    // query.
    checkFieldDefs(types, sizes);

    for (int i = 0; i < st.paramNames.size(); ++i) {
        const QString &paramName = st.paramNames.at(i);
        auto it = std::find_if(m_params.cbegin(), m_params.cend(), [&](const auto &p) { return p.first == paramName; });
        // A parameter that was not set goes out as NULL, and a comparison such as "ID = NULL"
        // matches no row.
        st.inNulls[i] = it == m_params.cend() ? -1 : 0;
        st.inValues[i] = it == m_params.cend() ? 0 : it->second;
    }

    isc_dsql_execute(status, &h.tr, &st.handle, dialect, st.paramNames.isEmpty() ? nullptr : st.in);
    if (failed(status))
        fail(status);

    // One buffer for all blobs, of the largest length that isc_get_segment can take in its 16-bit
    // argument.
    QByteArray segment(65535, Qt::Uninitialized);
    QByteArray blobBytes;
    ISC_STATUS fetchResult;
    // 0 means a row was fetched and 100 the end of the rows; anything else is an error, handled
    // after the loop.
    while ((fetchResult = isc_dsql_fetch(status, &st.handle, dialect, st.out)) == 0) {
        QVector<QVariant> row(columns);
        for (int i = 0; i < columns; ++i) {
            const XSQLVAR &var = st.out->sqlvar[i];
            if ((var.sqltype & 1) && *var.sqlind < 0)
                continue; // stays a null QVariant
            const char *data = var.sqldata;
            switch (var.sqltype & ~1) {
            case SQL_LONG: {
                ISC_LONG v;
                std::memcpy(&v, data, sizeof v);
                // The scale is a negative power of ten: a stored 1250 with scale -2 becomes 12.5.
                if (var.sqlscale == 0)
                    row[i] = int(v);
                else
                    row[i] = double(v) / std::pow(10.0, -var.sqlscale);
                break;
            }
            case SQL_SHORT: {
                ISC_SHORT v;
                std::memcpy(&v, data, sizeof v);
                row[i] = int(v);
                break;
            }
            case SQL_INT64: {
                ISC_INT64 v;
                std::memcpy(&v, data, sizeof v);
                row[i] = qlonglong(v);
                break;
            }
            case SQL_DOUBLE: {
                double v;
                std::memcpy(&v, data, sizeof v);
                row[i] = v;
                break;
            }
            case SQL_VARYING: {
                // The buffer is reused for every row and may hold the tail of a longer earlier
                // value; the length in front tells how much belongs to this one.
                short length;
                std::memcpy(&length, data, sizeof length);
                row[i] = fromWindows1250(data + 2, length);
                break;
            }
            case SQL_TEXT:
                row[i] = fromWindows1250(data, var.sqllen);
                break;
            case SQL_BLOB: {
                // The row holds just the blob's identifier; the content is fetched by separate
                // calls in the same transaction.
                ISC_QUAD blobId;
                std::memcpy(&blobId, data, sizeof blobId);
                isc_blob_handle blob = 0;
                isc_open_blob2(status, &h.db, &h.tr, &blob, &blobId, 0, nullptr);
                if (failed(status))
                    fail(status);
                // Read exactly the blob's length when the engine tells it: asking past the end costs an error
                // status that the client library raises as a C++ exception inside, for every blob.
                blobBytes.clear();
                static const char items[] = {isc_info_blob_total_length};
                char info[32];
                // Stays -1 when the length cannot be learned; the loop below then reads until the
                // engine reports the end.
                qint64 total = -1;
                if (isc_blob_info(status, &blob, sizeof items, items, sizeof info, info) == 0 &&
                    info[0] == isc_info_blob_total_length) {
                    const short len = static_cast<short>(isc_vax_integer(info + 1, 2));
                    total = isc_vax_integer(info + 3, len);
                    blobBytes.reserve(total);
                }
                // Clears a code left by a failed length request. Otherwise an unknown length, or
                // an empty blob whose loop does not run, could be judged by it below.
                status[1] = 0;
                while (total < 0 || blobBytes.size() < total) {
                    unsigned short got = 0;
                    const ISC_STATUS rc = isc_get_segment(status, &blob, &got,
                                                          static_cast<unsigned short>(segment.size()), segment.data());
                    // isc_segment means that the segment is longer than the buffer: the bytes
                    // received are valid and the next call brings more.
                    if (rc != 0 && rc != isc_segment)
                        break;
                    blobBytes.append(segment.constData(), got);
                }
                const bool readFailed = status[1] != 0 && status[1] != isc_segstr_eof && status[1] != isc_segment;
                std::optional<DbError> readError;
                // The error is taken from the status before isc_close_blob overwrites it, and
                // thrown after the blob is closed.
                if (readFailed)
                    readError = m_database->errorFor(status, name());
                isc_close_blob(status, &blob);
                if (readError)
                    throw *readError;
                if (var.sqlsubtype == 1)
                    row[i] = fromWindows1250(blobBytes);
                else
                    row[i] = blobBytes;
                break;
            }
            default:
                row[i] = QByteArray(data, var.sqllen);
                break;
            }
        }
        // With a visitor the row is handed over and not kept, so a large table does not fill the
        // memory.
        if (m_visit)
            (*m_visit)(row);
        else
            m_rows.append(std::move(row));
    }
    if (fetchResult != 100) {
        // Built first, because closing the cursor overwrites the status.
        const DbError error = m_database->errorFor(status, name());
        m_rows.clear();
        isc_dsql_free_statement(status, &st.handle, DSQL_close);
        throw error;
    }
    // Closes the cursor but keeps the statement prepared; it could not be executed again with its
    // cursor open.
    isc_dsql_free_statement(status, &st.handle, DSQL_close);

    m_open = true;
    // An empty result has no current row and counts as both beginning and end. The signal comes
    // last, when its receivers can already read the first row.
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    emit afterScroll();
}

// Runs open() with a visitor in place and leaves the query closed. The columns are known before
// the first row, so visit may call fieldIndex(), but there is no current row to read through
// value(). The pointer to visit is cleared on both ways out, so a later open() stores rows again.
void FbQuery::forEachRow(const std::function<void(const QVector<QVariant> &row)> &visit)
{
    m_visit = &visit;
    try {
        open();
    } catch (...) {
        m_visit = nullptr;
        close();
        throw;
    }
    m_visit = nullptr;
    close();
}

// Columns are looked up by name, so their order is free and extra ones are accepted. Sizes count
// for character types only: VARCHAR(80) where VARCHAR(100) is defined is an error.
void FbQuery::checkFieldDefs(const QVector<FieldType> &types, const QVector<int> &sizes)
{
    for (const FieldDef &def : m_fieldDefs) {
        const int index = m_columns.indexOf(def.name);
        if (index < 0)
            fail(tr("brak kolumny %1 w wyniku zapytania").arg(def.name));
        const bool sized = def.type == FieldType::VarChar || def.type == FieldType::Char;
        if (types[index] != def.type || (sized && sizes[index] != def.size)) {
            fail(tr("kolumna %1 ma typ %2, oczekiwano %3")
                     .arg(def.name, describeFieldType(types[index], sizes[index]),
                          describeFieldType(def.type, def.size)));
        }
    }
}

// Drops the rows and columns but keeps the text, the parameters and the prepared statement. Both
// end marks are set, so a loop that runs until the end does nothing on a closed query.
void FbQuery::close()
{
    m_open = false;
    m_rows.clear();
    m_columns.clear();
    m_current = -1;
    m_eof = m_bof = true;
}

void FbQuery::scrolled()
{
    emit afterScroll();
}

void FbQuery::first()
{
    m_bof = true;
    m_eof = m_rows.isEmpty();
    m_current = m_rows.isEmpty() ? -1 : 0;
    scrolled();
}

// Sets the end mark while the last row is current, whereas next() sets it only when asked to go
// past that row. On an empty result the position becomes -1.
void FbQuery::last()
{
    m_eof = true;
    m_bof = m_rows.isEmpty();
    m_current = m_rows.size() - 1;
    scrolled();
}

// With three rows the third call after opening sets the end mark, stays on the last row and sends
// no signal. A loop that tests the end mark before each row therefore sees every row once.
void FbQuery::next()
{
    if (m_current + 1 < m_rows.size()) {
        ++m_current;
        m_bof = false;
        scrolled();
    } else {
        m_eof = true;
    }
}

void FbQuery::prior()
{
    if (m_current > 0) {
        --m_current;
        m_eof = false;
        scrolled();
    } else {
        m_bof = true;
    }
}

// Record numbers start at 1, so 3 selects index 2. A number outside the result is ignored, without
// a signal.
void FbQuery::moveTo(int recNo)
{
    if (recNo < 1 || recNo > m_rows.size())
        return;
    m_current = recNo - 1;
    m_bof = m_current == 0;
    m_eof = false;
    scrolled();
}

// Searches from the top and stops at the first match. Without one the position stays where it was;
// an unknown field throws.
bool FbQuery::locate(const QString &field, const QVariant &value)
{
    const int index = fieldIndex(field);
    if (index < 0)
        fail(tr("brak pola %1").arg(field));
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i][index] == value) {
            moveTo(i + 1);
            return true;
        }
    }
    return false;
}

// The engine returns unquoted names in upper case, so callers may write them in any case. The
// result is -1 for an unknown name and for every name on a closed query.
int FbQuery::fieldIndex(const QString &field) const
{
    return m_columns.indexOf(field.toUpper());
}

// An unknown field throws even when there is no row, while a missing row gives a null value. The
// reference lasts until the rows are replaced or cleared.
const QVariant &FbQuery::cell(const QString &field) const
{
    static const QVariant null;
    const int index = fieldIndex(field);
    if (index < 0)
        fail(tr("brak pola %1").arg(field));
    if (m_current < 0 || m_current >= m_rows.size())
        return null;
    return m_rows[m_current][index];
}

// For callers that looked the index up once with fieldIndex(): it does not throw, and an index of
// -1 gives null.
const QVariant &FbQuery::valueAt(int index) const
{
    static const QVariant null;
    if (m_current < 0 || m_current >= m_rows.size() || index < 0 || index >= m_columns.size())
        return null;
    return m_rows[m_current][index];
}

// Reads a row without moving the cursor, so no signal is sent. Rows count from 0 here, unlike in
// moveTo().
const QVariant &FbQuery::rowValue(int row, int index) const
{
    static const QVariant null;
    if (row < 0 || row >= m_rows.size() || index < 0 || index >= m_columns.size())
        return null;
    return m_rows[row][index];
}

bool FbQuery::isNull(const QString &field) const
{
    return cell(field).isNull();
}

QVariant FbQuery::value(const QString &field) const
{
    return cell(field);
}

// NULL becomes 0, so a caller that has to tell them apart asks isNull() first.
int FbQuery::asInteger(const QString &field) const
{
    return cell(field).toInt();
}

QString FbQuery::asString(const QString &field) const
{
    return cell(field).toString();
}

// A binary blob comes back byte for byte, whereas a text value is converted to UTF-8 and no longer
// has its stored encoding.
QByteArray FbQuery::asBytes(const QString &field) const
{
    return cell(field).toByteArray();
}

} // namespace kolva
