#include "contentmodel.h"

#include "windows1250.h"

#include <QFile>
#include <QVariant>

#include <ibase.h>

#include <cstdlib>
#include <cstring>

namespace kolva::contenttool {

namespace {

QString statusText(const ISC_STATUS *status)
{
    QString text;
    char buffer[1024];
    const ISC_STATUS *cursor = status;
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        text += QString::fromLocal8Bit(buffer) + QLatin1Char(' ');
    return text.trimmed();
}

void check(const ISC_STATUS *status, const QString &what)
{
    if (status[0] == 1 && status[1] != 0)
        throw ContentError(what + QStringLiteral(": ") + statusText(status));
}

// A writing session on a new database, used by the content tool only: the program itself never writes.
class Writer
{
public:
    explicit Writer(const QString &path)
    {
        QFile::remove(path);
        // The statement takes no parameters: the path goes in as a string literal, its quotes doubled.
        const QByteArray literal = path.toLocal8Bit().replace('\'', "''");
        const QByteArray sql =
            "CREATE DATABASE '" + literal + "' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1250";
        ISC_STATUS_ARRAY status;
        isc_tr_handle noTransaction = 0;
        isc_dsql_execute_immediate(status, &m_db, &noTransaction, 0, sql.constData(), 3, nullptr);
        check(status, QStringLiteral("CREATE DATABASE"));
        startTransaction();
    }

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
        const QByteArray text = toWindows1250(sql);
        isc_dsql_execute_immediate(status, &m_db, &m_tr, 0, text.constData(), 3, nullptr);
        check(status, sql.left(60));
    }

    void commit()
    {
        ISC_STATUS_ARRAY status;
        isc_commit_transaction(status, &m_tr);
        check(status, QStringLiteral("COMMIT"));
        m_tr = 0;
        startTransaction();
    }

    // Inserts rows whose values are int, QString (text) or QByteArray (binary blob); a null QVariant is NULL.
    // Text columns that are blobs get a text blob when the value is a QString.
    void insert(const QString &table, const QStringList &columns, const QVector<QVector<QVariant>> &rows)
    {
        if (rows.isEmpty())
            return;
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks.append(QStringLiteral("?"));
        const QByteArray sql =
            toWindows1250(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        ISC_STATUS_ARRAY status;
        isc_stmt_handle stmt = 0;
        isc_dsql_allocate_statement(status, &m_db, &stmt);
        check(status, table);
        isc_dsql_prepare(status, &m_tr, &stmt, 0, sql.constData(), 3, nullptr);
        check(status, table);
        const int n = columns.size();
        auto *in = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n)));
        in->version = SQLDA_VERSION1;
        in->sqln = static_cast<ISC_SHORT>(n);
        isc_dsql_describe_bind(status, &stmt, 3, in);
        check(status, table);
        QVector<short> nulls(n);
        QVector<QByteArray> buffers(n);
        QVector<ISC_LONG> ints(n);
        QVector<ISC_QUAD> blobs(n);
        const QVector<short> declared = [&] {
            QVector<short> t(n);
            for (int i = 0; i < n; ++i)
                t[i] = static_cast<short>(in->sqlvar[i].sqltype & ~1);
            return t;
        }();
        for (const auto &row : rows) {
            for (int i = 0; i < n; ++i) {
                XSQLVAR &var = in->sqlvar[i];
                const QVariant &value = row.at(i);
                var.sqlind = &nulls[i];
                nulls[i] = value.isNull() ? -1 : 0;
                if (value.isNull()) {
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
                buffers[i] =
                    value.typeId() == QMetaType::QByteArray ? value.toByteArray() : toWindows1250(value.toString());
                if (declared[i] == SQL_BLOB) {
                    blobs[i] = writeBlob(buffers[i]);
                    var.sqltype = SQL_BLOB + 1;
                    var.sqllen = sizeof(ISC_QUAD);
                    var.sqldata = reinterpret_cast<ISC_SCHAR *>(&blobs[i]);
                } else {
                    var.sqltype = SQL_TEXT + 1;
                    var.sqlsubtype = 0;
                    var.sqllen = static_cast<short>(buffers[i].size());
                    var.sqldata = buffers[i].data();
                }
            }
            isc_dsql_execute(status, &m_tr, &stmt, 3, in);
            check(status, table + QStringLiteral(" ") + row.value(0).toString());
        }
        isc_dsql_free_statement(status, &stmt, DSQL_drop);
        std::free(in);
    }

private:
    void startTransaction()
    {
        ISC_STATUS_ARRAY status;
        static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait};
        isc_start_transaction(status, &m_tr, 1, &m_db, static_cast<unsigned short>(sizeof tpb), tpb);
        check(status, QStringLiteral("transaction"));
    }

    ISC_QUAD writeBlob(const QByteArray &bytes)
    {
        ISC_STATUS_ARRAY status;
        isc_blob_handle blob = 0;
        ISC_QUAD id{};
        isc_create_blob2(status, &m_db, &m_tr, &blob, &id, 0, nullptr);
        check(status, QStringLiteral("blob"));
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

    isc_db_handle m_db = 0;
    isc_tr_handle m_tr = 0;
};

QVariant text(const QString &value)
{
    return QVariant(value);
}

void insertTree(Writer &w, const QString &table, const QVector<TreeRow> &rows)
{
    QVector<QVector<QVariant>> values;
    for (const TreeRow &r : rows)
        values.append({r.id, r.parent, text(r.name), text(r.type), r.order});
    w.insert(table,
             {QStringLiteral("ID"), QStringLiteral("POPID"), QStringLiteral("NAZWA"), QStringLiteral("TYP"),
              QStringLiteral("KOLEJ")},
             values);
}

void insertSlides(Writer &w, const QString &table, const QVector<SlideRow> &rows)
{
    QVector<QVector<QVariant>> values;
    for (const SlideRow &r : rows) {
        values.append({r.id, r.topic, text(r.name), text(r.type), r.file.isEmpty() ? QVariant() : text(r.file),
                       r.body.isEmpty() ? QVariant() : text(r.body), r.order,
                       r.thumbnail.isEmpty() ? QVariant() : QVariant(r.thumbnail)});
        if (values.size() == 2000) {
            w.insert(table,
                     {QStringLiteral("ID"), QStringLiteral("MASTERID"), QStringLiteral("NAZWA"), QStringLiteral("TYP"),
                      QStringLiteral("PLIK"), QStringLiteral("TRESC"), QStringLiteral("KOLEJ"),
                      QStringLiteral("MINIATURA")},
                     values);
            values.clear();
        }
    }
    w.insert(table,
             {QStringLiteral("ID"), QStringLiteral("MASTERID"), QStringLiteral("NAZWA"), QStringLiteral("TYP"),
              QStringLiteral("PLIK"), QStringLiteral("TRESC"), QStringLiteral("KOLEJ"), QStringLiteral("MINIATURA")},
             values);
}

} // namespace

// A content database is distributed read-only: marked so, the engine never writes to the file, not even the
// transaction counters of its header.
void setDatabaseReadOnly(const QString &path, bool readOnly)
{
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
    isc_attach_database(status, 0, name.constData(), &db, static_cast<short>(dpb.size()), dpb.constData());
    check(status, QStringLiteral("read-only"));
    isc_detach_database(status, &db);
}

void fillDatabase(const ContentModel &model, const QString &path);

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
    if (!model.schemaSql.trimmed().isEmpty()) {
        ddl.clear();
        for (const QString &statement : model.schemaSql.split(QLatin1Char(';'))) {
            if (!statement.trimmed().isEmpty())
                ddl.append(statement.trimmed());
        }
    }
    for (const QString &statement : ddl)
        w.execute(statement);
    w.commit();

    insertTree(w, QStringLiteral("PRAKTYK1"), model.definitionsTree);
    insertTree(w, QStringLiteral("RADY1"), model.tipsTree);
    insertTree(w, QStringLiteral("DOKUM1"), model.documentGroups);
    insertTree(w, QStringLiteral("TEST1"), model.quizTree);
    insertSlides(w, QStringLiteral("PRAKTYK2"), model.definitionsSlides);
    insertSlides(w, QStringLiteral("RADY2"), model.tipsSlides);

    QVector<QVector<QVariant>> docs;
    for (const DocumentRow &r : model.documents)
        docs.append({r.id, r.group, text(r.name), text(r.file), text(r.preview),
                     r.link.isEmpty() ? QVariant() : text(r.link), r.order});
    w.insert(QStringLiteral("DOKUM2"),
             {QStringLiteral("ID"), QStringLiteral("MASTERID"), QStringLiteral("NAZWA"), QStringLiteral("PLIK"),
              QStringLiteral("PODGLAD"), QStringLiteral("LINK"), QStringLiteral("KOLEJ")},
             docs);

    QVector<QVector<QVariant>> questions;
    for (const QuestionRow &r : model.questions)
        questions.append({r.id, r.test, text(r.question), text(r.answers[0]), text(r.answers[1]), text(r.answers[2]),
                          text(r.answers[3]), text(r.right), r.link.isEmpty() ? QVariant() : text(r.link)});
    w.insert(QStringLiteral("TEST2"),
             {QStringLiteral("ID"), QStringLiteral("MASTERID"), QStringLiteral("PYTANIE"), QStringLiteral("ODPA"),
              QStringLiteral("ODPB"), QStringLiteral("ODPC"), QStringLiteral("ODPD"), QStringLiteral("POPRAW"),
              QStringLiteral("LINK")},
             questions);

    QVector<QVector<QVariant>> entries;
    for (const GlossaryRow &r : model.glossary)
        entries.append({r.id, text(r.word), text(r.body)});
    w.insert(QStringLiteral("SLOWNIK"), {QStringLiteral("ID"), QStringLiteral("HASLO"), QStringLiteral("TRESC")},
             entries);
    w.commit();
}

} // namespace kolva::contenttool
