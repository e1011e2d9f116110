#pragma once

#include "dberror.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <cstdint>
#include <functional>
#include <memory>

namespace kolva {

// Column types of the content schema, as the query components declare them.
enum class FieldType
{
    Integer,
    VarChar,
    Char,
    TextBlob,
    BinaryBlob,
    Other
};

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Integer;
    int size = 0; // characters, for VarChar and Char
};

QString describeFieldType(FieldType type, int size);

// One connection and one read-only transaction over the Firebird client library. The transaction starts with the
// first query that opens and ends, rolled back, when the connection closes: nothing is ever written.
class FbDatabase
{
public:
    struct Params
    {
        QString location; // a local file (embedded engine) or host:path (a server)
        QString userName;
        QString password; // never logged, never part of an error message
        QString charset;
        int dialect = 3;
    };

    FbDatabase();
    ~FbDatabase();

    FbDatabase(const FbDatabase &) = delete;
    FbDatabase &operator=(const FbDatabase &) = delete;

    // Stops the client library from shutting its engine down by itself on SIGINT and SIGTERM: the program ends
    // through its own close path, which closes the connection. Any other shut-down goes ahead.
    static void keepEngineOnShutdownSignals();

    // Lets this process's embedded engine open database files shared with other processes and keep its lock files
    // in folder, a private folder of the user, so that several users of one machine can read the same content at
    // the same time, each engine with locks of its own. That is safe only because the content is read-only, which
    // open() then insists on for a local file. Call before the client library is first used. An environment that
    // already names the engine's folders (FIREBIRD, FIREBIRD_LOCK) is left alone. False when the engine stays as it
    // is.
    static bool shareEngineFrom(const QString &folder);

    void open(const Params &params); // throws DbError
    void close();
    bool isOpen() const;

    // For the query components.
    struct Handles;
    Handles &handles();
    void ensureTransaction(); // throws DbError
    unsigned short dialect() const;

    // The error to raise for a failed call on the open connection (status: a Firebird status vector), naming
    // context. A lost connection is remembered: every later call reports it without reaching the client library.
    DbError errorFor(const intptr_t *status, const QString &context);
    bool connectionLost() const { return m_connectionLost; }

private:
    std::unique_ptr<Handles> m_handles;
    unsigned short m_dialect = 3;
    QString m_server; // of a database on a server; empty for a local file
    bool m_connectionLost = false;
};

// A query component: SQL text kept as lines, integer parameters by name, persistent field definitions checked at
// every opening, and all result rows fetched at once into memory so that it can be scrolled both ways.
class FbQuery : public QObject
{
    Q_OBJECT
public:
    FbQuery(FbDatabase *database, const QString &name, QObject *parent = nullptr);
    ~FbQuery() override;

    QString name() const { return objectName(); }

    QStringList sql() const { return m_sql; }
    void setSql(const QStringList &lines);
    void clearSql() { setSql({}); }
    void addSql(const QString &line);

    void setFieldDefs(const QVector<FieldDef> &defs) { m_fieldDefs = defs; }
    const QVector<FieldDef> &fieldDefs() const { return m_fieldDefs; }

    void setParam(const QString &name, int value);

    void open(); // throws DbError naming this query
    // Runs the query and hands each row to visit as it is fetched, keeping none: many large rows read once cost the
    // memory of one. The query is closed afterwards. Throws DbError as open() does.
    void forEachRow(const std::function<void(const QVector<QVariant> &row)> &visit);
    void close();
    bool isOpen() const { return m_open; }

    int recordCount() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int recNo() const { return m_current + 1; } // 1-based, 0 when empty
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int recNo);
    bool locate(const QString &field, const QVariant &value);

    QStringList columnNames() const { return m_columns; }
    int fieldIndex(const QString &field) const;
    bool isNull(const QString &field) const;
    QVariant value(const QString &field) const;
    // The current row's value in column index (from fieldIndex); a null QVariant when there is no row.
    const QVariant &valueAt(int index) const;
    // Any row's value without moving to it (row 0-based); a null QVariant outside the result.
    const QVariant &rowValue(int row, int index) const;
    int asInteger(const QString &field) const;
    QString asString(const QString &field) const;
    QByteArray asBytes(const QString &field) const;

signals:
    void afterScroll();

private:
    struct Statement;
    [[noreturn]] void fail(const QString &message) const;
    [[noreturn]] void fail(const intptr_t *status) const;
    void checkFieldDefs(const QVector<FieldType> &types, const QVector<int> &sizes);
    const QVariant &cell(const QString &field) const;
    void scrolled();

    FbDatabase *m_database;
    QStringList m_sql;
    QVector<FieldDef> m_fieldDefs;
    QVector<QPair<QString, int>> m_params;
    std::unique_ptr<Statement> m_statement;
    QStringList m_columns;
    QVector<QVector<QVariant>> m_rows;
    const std::function<void(const QVector<QVariant> &)> *m_visit = nullptr;
    int m_current = -1;
    bool m_open = false;
    bool m_eof = true;
    bool m_bof = true;
};

} // namespace kolva
