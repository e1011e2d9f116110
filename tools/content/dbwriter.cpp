/*
 * Turns a content model into a Firebird database file through the engine's C API. A writing
 * session creates the file, the table definitions are run and committed, then the rows of the
 * content tables go in within one transaction that ends in a second commit. The session detaches
 * when it goes out of scope, and only then is the file attached again to be marked read-only. A
 * failed engine call ends in a ContentError; for a refused row, the message is built from the
 * row's place in the sources and the column sizes read back from the new database.
 */
#include "contentmodel.h"

#include "dberror.h"
#include "fbdatabase.h"
#include "windows1250.h"

#include <QFile>
#include <QHash>
#include <QVariant>

#include <ibase.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace kolva::contenttool {

namespace {

// One status vector can carry several messages. fb_interpret writes one per call, moves the cursor
// on and returns 0 when none is left; they are joined with blanks and the last blank is trimmed.
QString statusText(const ISC_STATUS *status)
{
    QString text;
    char buffer[1024];
    const ISC_STATUS *cursor = status;
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        text += QString::fromLocal8Bit(buffer) + QLatin1Char(' ');
    return text.trimmed();
}

// An error vector starts with 1 followed by a nonzero code. A vector that holds only warnings has
// 0 in the second place, so warnings do not count as failure.
bool failed(const ISC_STATUS *status)
{
    return status[0] == 1 && status[1] != 0;
}

// The status vector is overwritten by the next engine call, so this has to run before another call
// uses the same vector.
void check(const ISC_STATUS *status, const QString &what)
{
    if (failed(status))
        throw ContentError(what + QStringLiteral(": ") + statusText(status));
}

// A column of a content table and the record field its values come from.
struct Column
{
    const char *name;
    // The key passed to fieldPlace to find the line in the sources. It is the record's key, not
    // the struct member: TEST2 pairs POPRAW with "answer" although the member is called right.
    const char *field;
};

// The declared size, in characters, of each text column of a table, read on a connection of its own.
QHash<QString, int> declaredLengths(const QString &database, const QString &table)
{
    // Columns without a character length, such as integers, get no entry, and after a DbError the
    // map may be empty. refusedRow reads a missing entry as -1, meaning no known limit.
    QHash<QString, int> lengths;
    try {
        FbDatabase db;
        db.open({database, QStringLiteral("SYSDBA"), QString(), QStringLiteral("WIN1250"), 3});
        FbQuery query(&db, QStringLiteral("lengths"));
        // System tables pad names with blanks to a fixed width; without trim the keys would not
        // match the plain column names refusedRow looks up.
        query.setSql(
            {QStringLiteral("select trim(r.RDB$FIELD_NAME), f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS r"),
             QStringLiteral("join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE"),
             QStringLiteral("where r.RDB$RELATION_NAME = '%1' and f.RDB$CHARACTER_LENGTH is not null").arg(table)});
        query.forEachRow(
            [&](const QVector<QVariant> &row) { lengths.insert(row.at(0).toString(), row.at(1).toInt()); });
    } catch (const DbError &) {
        // Without the sizes the engine's own words have to do.
    }
    return lengths;
}

// What the engine refused a row for, said of the record the row was made from: which field is longer than its
// column, where the engine names neither and counts in bytes.
QString refusedRow(const QString &database, const QString &table, const QVector<Column> &columns,
                   const QVector<bool> &blobs, const QVector<QVariant> &row, const SourcePlace &place,
                   const QString &engineText)
{
    // Runs only after a refusal, so the extra connection costs nothing while rows are accepted. It
    // sees the new tables because fillDatabase commits them before the first insert.
    const QHash<QString, int> lengths = declaredLengths(database, table);
    for (int i = 0; i < columns.size(); ++i) {
        const QString column = QString::fromLatin1(columns[i].name);
        const int limit = lengths.value(column, -1);
        const int length = int(row.at(i).toString().size());
        // Only text going into a sized, non-blob column can be too long; a NULL is an invalid
        // QVariant and so not a QString. The first offender is reported: a NAZWA of 130 characters
        // in PRAKTYK1, declared VARCHAR(128), gives length 130 and limit 128.
        if (row.at(i).typeId() != QMetaType::QString || blobs[i] || limit < 0 || length <= limit)
            continue;
        if (place.file.isEmpty())
            return QStringLiteral("%1 ID %2: the value of %3 is %4 characters long, but the column holds at most %5")
                .arg(table, row.value(0).toString(), column)
                .arg(length)
                .arg(limit);
        return fieldPlace(place, QString::fromLatin1(columns[i].field)) +
               QStringLiteral(" is %1 characters long, but %2 of %3 holds at most %4")
                   .arg(length)
                   .arg(column, table)
                   .arg(limit);
    }
    // No value was too long, so the cause is something else, such as a duplicate ID, and the
    // engine's text is passed on. Value 0 is taken as the ID, so column lists given to insert must
    // begin with ID.
    const QString where = place.file.isEmpty() ? QStringLiteral("%1 ID %2").arg(table, row.value(0).toString())
                                               : QStringLiteral("%1:%2").arg(place.file).arg(place.line);
    return where + QStringLiteral(": the database refused the record: ") + engineText;
}

// A writing session on a new database, used by the content tool only: the program itself never writes.
class Writer
{
public:
    explicit Writer(const QString &path)
        : m_path(path)
    {
        // CREATE DATABASE refuses a file that already exists.
        QFile::remove(path);
        // The statement takes no parameters: the path goes in as a string literal, its quotes doubled.
        const QByteArray literal = path.toLocal8Bit().replace('\'', "''");
        const QByteArray sql =
            "CREATE DATABASE '" + literal + "' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1250";
        ISC_STATUS_ARRAY status;
        isc_tr_handle noTransaction = 0;
        // The database handle goes in as 0 and comes back attached to the new file. There is no
        // transaction yet, hence the zero handle; the length 0 says the statement ends at its null
        // byte, and 3 is the SQL dialect.
        isc_dsql_execute_immediate(status, &m_db, &noTransaction, 0, sql.constData(), 3, nullptr);
        check(status, QStringLiteral("CREATE DATABASE"));
        startTransaction();
    }

    // The transaction has to end before the detach, which the engine refuses while one is active.
    // Since commit opens a new transaction, the rollback discards only what came after the last
    // commit. Statuses are ignored because a destructor must not throw.
    ~Writer()
    {
        ISC_STATUS_ARRAY status;
        if (m_tr)
            isc_rollback_transaction(status, &m_tr);
        if (m_db)
            isc_detach_database(status, &m_db);
    }

    void execute(const QString &sql)
    {
        ISC_STATUS_ARRAY status;
        // The engine gets bytes, so the text is first converted to the character set the database
        // was created with.
        const QByteArray text = toWindows1250(sql);
        isc_dsql_execute_immediate(status, &m_db, &m_tr, 0, text.constData(), 3, nullptr);
        // The first 60 characters are enough to tell which statement failed.
        check(status, sql.left(60));
    }

    void commit()
    {
        ISC_STATUS_ARRAY status;
        isc_commit_transaction(status, &m_tr);
        check(status, QStringLiteral("COMMIT"));
        // isc_start_transaction needs a zero handle. Starting the next transaction at once means
        // execute and insert find one open after a commit as well.
        m_tr = 0;
        startTransaction();
    }

    // Inserts rows whose values are int, QString (text) or QByteArray (binary blob); a null QVariant is NULL.
    // Text columns that are blobs get a text blob when the value is a QString. places says where each row was written
    // in the sources, for the message when the engine refuses one.
    void insert(const QString &table, const QVector<Column> &columns, const QVector<QVector<QVariant>> &rows,
                const QVector<SourcePlace> &places)
    {
        // Covers tables without rows and the last call of insertSlides when its row count is a
        // multiple of 2000. The table need not even exist then, as nothing is prepared.
        if (rows.isEmpty())
            return;
        // For SLOWNIK the result is INSERT INTO SLOWNIK (ID,HASLO,TRESC) VALUES (?,?,?); values
        // are bound by position, so each row must follow the order of columns.
        QStringList names, marks;
        for (const Column &column : columns) {
            names.append(QString::fromLatin1(column.name));
            marks.append(QStringLiteral("?"));
        }
        const QByteArray sql =
            toWindows1250(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        ISC_STATUS_ARRAY status;
        // Owns the handle, so the statement is dropped even when a check or a refused row throws.
        Statement stmt;
        isc_dsql_allocate_statement(status, &m_db, &stmt.handle);
        check(status, table);
        isc_dsql_prepare(status, &m_tr, &stmt.handle, 0, sql.constData(), 3, nullptr);
        check(status, table);
        const int n = columns.size();
        // XSQLDA ends in an array declared with one element; XSQLDA_LENGTH gives the size for n of
        // them. calloc zeroes the block, and free has to match it.
        const std::unique_ptr<XSQLDA, decltype(&std::free)> in(static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n))),
                                                               &std::free);
        in->version = SQLDA_VERSION1;
        in->sqln = static_cast<ISC_SHORT>(n);
        isc_dsql_describe_bind(status, &stmt.handle, 3, in.get());
        check(status, table);
        // The descriptor keeps raw pointers into these arrays until each execute, so they get
        // their full size here and must not be resized inside the loop.
        QVector<short> nulls(n);
        QVector<QByteArray> buffers(n);
        QVector<ISC_LONG> ints(n);
        QVector<ISC_QUAD> blobs(n);
        QVector<short> declared(n);
        QVector<bool> blobColumns(n);
        for (int i = 0; i < n; ++i) {
            // The lowest bit of sqltype only says that NULL is allowed: a nullable blob reads 521
            // and becomes SQL_BLOB, 520. The declared types are saved because binding a row
            // overwrites sqltype, and a later NULL in that column needs the original.
            declared[i] = static_cast<short>(in->sqlvar[i].sqltype & ~1);
            blobColumns[i] = declared[i] == SQL_BLOB;
        }
        for (int r = 0; r < rows.size(); ++r) {
            const QVector<QVariant> &row = rows.at(r);
            for (int i = 0; i < n; ++i) {
                XSQLVAR &var = in->sqlvar[i];
                const QVariant &value = row.at(i);
                var.sqlind = &nulls[i];
                nulls[i] = value.isNull() ? -1 : 0;
                if (value.isNull()) {
                    // With the low bit set the engine looks at sqlind, finds -1 and stores NULL
                    // without reading sqldata, which may still point at the previous row's value.
                    var.sqltype = static_cast<short>(declared[i] | 1);
                    continue;
                }
                if (value.typeId() == QMetaType::Int) {
                    ints[i] = value.toInt();
                    var.sqltype = SQL_LONG + 1;
                    var.sqlscale = 0;
                    var.sqllen = sizeof(ISC_LONG);
                    var.sqldata = reinterpret_cast<ISC_SCHAR *>(&ints[i]);
                    continue;
                }
                // Binary values are bound byte for byte, all others as Windows-1250 text. The
                // converted bytes stay in buffers because sqldata points at them when the
                // statement runs.
                buffers[i] =
                    value.typeId() == QMetaType::QByteArray ? value.toByteArray() : toWindows1250(value.toString());
                if (blobColumns[i]) {
                    // The content goes to the engine first and the row carries only the blob's id.
                    // Both use the same transaction, which a newly created blob needs to be
                    // attached to a row.
                    blobs[i] = writeBlob(buffers[i]);
                    var.sqltype = SQL_BLOB + 1;
                    var.sqllen = sizeof(ISC_QUAD);
                    var.sqldata = reinterpret_cast<ISC_SCHAR *>(&blobs[i]);
                } else {
                    // SQL_TEXT takes plain bytes with the length in sqllen, where SQL_VARYING
                    // would want a length prefix in the data; the engine converts to the column's
                    // type. An empty string is bound with length 0 and is not NULL.
                    var.sqltype = SQL_TEXT + 1;
                    var.sqlsubtype = 0;
                    var.sqllen = static_cast<short>(buffers[i].size());
                    var.sqldata = buffers[i].data();
                }
            }
            isc_dsql_execute(status, &m_tr, &stmt.handle, 3, in.get());
            if (failed(status))
                throw ContentError(
                    refusedRow(m_path, table, columns, blobColumns, row, places.value(r), statusText(status)));
        }
    }

private:
    void startTransaction()
    {
        ISC_STATUS_ARRAY status;
        static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait};
        // The 1 is the number of databases; handle, parameter length and parameters follow for
        // each. The transaction may write, works on a snapshot and waits on lock conflicts.
        isc_start_transaction(status, &m_tr, 1, &m_db, static_cast<unsigned short>(sizeof tpb), tpb);
        check(status, QStringLiteral("transaction"));
    }

    // Returns the id to bind in the row. Empty input skips the loop and gives an empty blob, so
    // callers that want NULL must pass a null QVariant to insert instead.
    ISC_QUAD writeBlob(const QByteArray &bytes)
    {
        ISC_STATUS_ARRAY status;
        isc_blob_handle blob = 0;
        ISC_QUAD id{};
        isc_create_blob2(status, &m_db, &m_tr, &blob, &id, 0, nullptr);
        check(status, QStringLiteral("blob"));
        // A segment's length is an unsigned short, so longer content has to be split: 70000 bytes
        // go out as 32768, 32768 and 4464.
        constexpr int segment = 32768;
        for (qsizetype pos = 0; pos < bytes.size(); pos += segment) {
            const auto length = static_cast<unsigned short>(qMin<qsizetype>(segment, bytes.size() - pos));
            isc_put_segment(status, &blob, length, bytes.constData() + pos);
            check(status, QStringLiteral("blob"));
        }
        isc_close_blob(status, &blob);
        check(status, QStringLiteral("blob"));
        return id;
    }

    // DSQL_drop releases the statement itself, not just its cursor. As a local of insert it is
    // gone before the Writer detaches.
    struct Statement
    {
        isc_stmt_handle handle = 0;
        ~Statement()
        {
            ISC_STATUS_ARRAY status;
            if (handle)
                isc_dsql_free_statement(status, &handle, DSQL_drop);
        }
    };

    // Kept so that refusedRow can open its own connection to the same file.
    QString m_path;
    // Zero means not open, for both handles; the destructor relies on it.
    isc_db_handle m_db = 0;
    isc_tr_handle m_tr = 0;
};

// The result is not null even for an empty string, which is therefore stored as an empty string.
// Where a column should get NULL, callers pass QVariant() themselves.
QVariant text(const QString &value)
{
    return QVariant(value);
}

void insertTree(Writer &w, const QString &table, const QVector<TreeRow> &rows)
{
    QVector<QVector<QVariant>> values;
    QVector<SourcePlace> places;
    for (const TreeRow &r : rows) {
        values.append({r.id, r.parent, text(r.name), text(r.type), r.order});
        places.append(r.place);
    }
    w.insert(table, {{"ID", "id"}, {"POPID", "parent"}, {"NAZWA", "name"}, {"TYP", "type"}, {"KOLEJ", "order"}}, values,
             places);
}

void insertSlides(Writer &w, const QString &table, const QVector<SlideRow> &rows)
{
    const QVector<Column> columns = {{"ID", "id"},       {"MASTERID", "topic"},     {"NAZWA", "name"},
                                     {"TYP", "type"},    {"PLIK", "file"},          {"TRESC", "body"},
                                     {"KOLEJ", "order"}, {"MINIATURA", "thumbnail"}};
    QVector<QVector<QVariant>> values;
    QVector<SourcePlace> places;
    for (const SlideRow &r : rows) {
        // Empty file, body and thumbnail become NULL, while an empty name or type stays an empty
        // string.
        values.append({r.id, r.topic, text(r.name), text(r.type), r.file.isEmpty() ? QVariant() : text(r.file),
                       r.body.isEmpty() ? QVariant() : text(r.body), r.order,
                       r.thumbnail.isEmpty() ? QVariant() : QVariant(r.thumbnail)});
        places.append(r.place);
        // Keeps the list of pending rows short: 4500 slides go in as 2000, 2000 and 500. Each
        // batch prepares its own statement but stays in the same transaction, so a refusal in the
        // last one undoes them all.
        if (values.size() == 2000) {
            w.insert(table, columns, values, places);
            values.clear();
            places.clear();
        }
    }
    w.insert(table, columns, values, places);
}

} // namespace

// A content database is distributed read-only: marked so, the engine never writes to the file, not even the
// transaction counters of its header.
void setDatabaseReadOnly(const QString &path, bool readOnly)
{
    // A parameter block is a version byte followed by clauses of tag, length and value. The 6 is
    // the length of "SYSDBA", and the read-only clause carries one byte, 1 or 0.
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    dpb.append(char(isc_dpb_user_name));
    dpb.append(char(6));
    dpb.append("SYSDBA", 6);
    dpb.append(char(isc_dpb_set_db_readonly));
    dpb.append(char(1));
    dpb.append(char(readOnly ? 1 : 0));
    const QByteArray name = path.toLocal8Bit();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    // The engine changes this mode only with the database to itself, so other connections, a
    // Writer's included, have to be closed first.
    isc_attach_database(status, 0, name.constData(), &db, static_cast<short>(dpb.size()), dpb.constData());
    check(status, QStringLiteral("read-only"));
    isc_detach_database(status, &db);
}

void fillDatabase(const ContentModel &model, const QString &path);

// Statements carry no semicolon because each is executed alone. Names must match the column lists
// of the inserts, and the declared sizes are the limits refusedRow reports. There are no foreign
// keys, so the engine does not check that a POPID or MASTERID exists, and tables can be filled in
// whatever order.
QStringList defaultSchema()
{
    QStringList ddl;
    for (const char *table : {"PRAKTYK1", "RADY1", "DOKUM1", "TEST1"}) {
        ddl.append(QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL PRIMARY KEY, POPID INTEGER, "
                                  "NAZWA VARCHAR(128), TYP CHAR(1), KOLEJ INTEGER)")
                       .arg(QString::fromLatin1(table)));
        ddl.append(QStringLiteral("CREATE INDEX %1_POPID ON %1 (POPID)").arg(QString::fromLatin1(table)));
    }
    for (const char *table : {"PRAKTYK2", "RADY2"}) {
        ddl.append(QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL PRIMARY KEY, MASTERID INTEGER, "
                                  "NAZWA VARCHAR(256), TYP VARCHAR(4), PLIK VARCHAR(256), TRESC BLOB SUB_TYPE TEXT, "
                                  "KOLEJ INTEGER, MINIATURA BLOB SUB_TYPE BINARY)")
                       .arg(QString::fromLatin1(table)));
        ddl.append(QStringLiteral("CREATE INDEX %1_MASTERID ON %1 (MASTERID)").arg(QString::fromLatin1(table)));
    }
    ddl.append(QStringLiteral("CREATE TABLE DOKUM2 (ID INTEGER NOT NULL PRIMARY KEY, MASTERID INTEGER, "
                              "NAZWA VARCHAR(128), PLIK VARCHAR(256), PODGLAD VARCHAR(256), LINK VARCHAR(16), "
                              "KOLEJ INTEGER)"));
    ddl.append(QStringLiteral("CREATE INDEX DOKUM2_MASTERID ON DOKUM2 (MASTERID)"));
    ddl.append(QStringLiteral("CREATE TABLE TEST2 (ID INTEGER NOT NULL PRIMARY KEY, MASTERID INTEGER, "
                              "PYTANIE VARCHAR(512), ODPA VARCHAR(256), ODPB VARCHAR(256), ODPC VARCHAR(256), "
                              "ODPD VARCHAR(256), POPRAW CHAR(1), LINK VARCHAR(64))"));
    ddl.append(QStringLiteral("CREATE INDEX TEST2_MASTERID ON TEST2 (MASTERID)"));
    ddl.append(QStringLiteral("CREATE TABLE SLOWNIK (ID INTEGER NOT NULL PRIMARY KEY, HASLO VARCHAR(64), "
                              "TRESC BLOB SUB_TYPE TEXT)"));
    return ddl;
}

void writeDatabase(const ContentModel &model, const QString &path)
{
    // The Writer lives inside this call and has detached when it returns, which the switch to
    // read-only depends on. If it throws, the file is not marked.
    fillDatabase(model, path);
    setDatabaseReadOnly(path, true);
    // The engine creates the file for its owner's group only; every user of the machine reads the content.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                                    QFile::ReadGroup | QFile::ReadOther);
}

void fillDatabase(const ContentModel &model, const QString &path)
{
    Writer w(path);
    QStringList ddl = defaultSchema();
    // A schema of blanks only counts as none. Otherwise it replaces the built-in one entirely and
    // must define each table and column that rows are written to. Every semicolon ends a
    // statement, so none may stand inside one; empty pieces, as after the last semicolon, are
    // dropped.
    if (!model.schemaSql.trimmed().isEmpty()) {
        ddl.clear();
        for (const QString &statement : model.schemaSql.split(QLatin1Char(';'))) {
            if (!statement.trimmed().isEmpty())
                ddl.append(statement.trimmed());
        }
    }
    for (const QString &statement : ddl)
        w.execute(statement);
    // Firebird makes new tables usable for inserts only once their definitions are committed.
    w.commit();

    insertTree(w, QStringLiteral("PRAKTYK1"), model.definitionsTree);
    insertTree(w, QStringLiteral("RADY1"), model.tipsTree);
    insertTree(w, QStringLiteral("DOKUM1"), model.documentGroups);
    insertTree(w, QStringLiteral("TEST1"), model.quizTree);
    insertSlides(w, QStringLiteral("PRAKTYK2"), model.definitionsSlides);
    insertSlides(w, QStringLiteral("RADY2"), model.tipsSlides);

    QVector<QVector<QVariant>> docs;
    QVector<SourcePlace> docPlaces;
    for (const DocumentRow &r : model.documents) {
        // Only an empty link becomes NULL; an empty file or preview is stored as an empty string.
        docs.append({r.id, r.group, text(r.name), text(r.file), text(r.preview),
                     r.link.isEmpty() ? QVariant() : text(r.link), r.order});
        docPlaces.append(r.place);
    }
    w.insert(QStringLiteral("DOKUM2"),
             {{"ID", "id"},
              {"MASTERID", "group"},
              {"NAZWA", "name"},
              {"PLIK", "file"},
              {"PODGLAD", "preview"},
              {"LINK", "link"},
              {"KOLEJ", "order"}},
             docs, docPlaces);

    QVector<QVector<QVariant>> questions;
    QVector<SourcePlace> questionPlaces;
    for (const QuestionRow &r : model.questions) {
        // The values follow the column list below by position: the four answers fill ODPA to ODPD,
        // then comes the right one.
        questions.append({r.id, r.test, text(r.question), text(r.answers[0]), text(r.answers[1]), text(r.answers[2]),
                          text(r.answers[3]), text(r.right), r.link.isEmpty() ? QVariant() : text(r.link)});
        questionPlaces.append(r.place);
    }
    w.insert(QStringLiteral("TEST2"),
             {{"ID", "id"},
              {"MASTERID", "test"},
              {"PYTANIE", "q"},
              {"ODPA", "a"},
              {"ODPB", "b"},
              {"ODPC", "c"},
              {"ODPD", "d"},
              {"POPRAW", "answer"},
              {"LINK", "link"}},
             questions, questionPlaces);

    QVector<QVector<QVariant>> entries;
    QVector<SourcePlace> entryPlaces;
    for (const GlossaryRow &r : model.glossary) {
        // An empty body gives an empty blob here, not NULL as for slides.
        entries.append({r.id, text(r.word), text(r.body)});
        entryPlaces.append(r.place);
    }
    w.insert(QStringLiteral("SLOWNIK"), {{"ID", "id"}, {"HASLO", "word"}, {"TRESC", "body"}}, entries, entryPlaces);
    // Without this the Writer's destructor would roll back every row and leave only the empty
    // tables.
    w.commit();
}

} // namespace kolva::contenttool
