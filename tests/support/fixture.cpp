/*
 * Builds throwaway content for tests and changes it afterwards. ContentFixture writes source texts
 * to one temporary folder and has the content tool build a program folder from them in another.
 * alterContentDatabase works on a built database through the Firebird C API: one attachment makes
 * it writable and runs the statements, a second marks it read-only again.
 */
#include "fixture.h"

#include "contentmodel.h"

#include <ibase.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kolva::testing {

namespace {

// A first element of 1 with a zero code after it is success, possibly with warnings.
bool failed(const ISC_STATUS *status)
{
    return status[0] == 1 && status[1] != 0;
}

// Attaches as the content's author with the database's own triggers off; readOnly, when given, marks the database.
isc_db_handle attachAsAuthor(const QString &path, int readOnly)
{
    // After the version byte each item is a tag, a length byte and the value, so the 6 must match
    // the length of "SYSDBA".
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    dpb.append(char(isc_dpb_user_name)).append(char(6)).append("SYSDBA", 6);
    dpb.append(char(isc_dpb_no_db_triggers)).append(char(1)).append(char(1));
    if (readOnly >= 0)
        dpb.append(char(isc_dpb_set_db_readonly)).append(char(1)).append(char(readOnly));
    const QByteArray name = path.toLocal8Bit();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    isc_attach_database(status, 0, name.constData(), &db, short(dpb.size()), dpb.constData());
    return failed(status) ? 0 : db;
}

} // namespace

// Each statement has its own transaction: if the second of three is refused, the other two still
// run and the result is false.
bool alterContentDatabase(const QString &path, const QStringList &statements)
{
    ISC_STATUS_ARRAY status;
    isc_db_handle db = attachAsAuthor(path, 0);
    if (!db)
        return false;
    bool ok = true;
    for (const QString &statement : statements) {
        isc_tr_handle transaction = 0;
        isc_start_transaction(status, &transaction, 1, &db, 0, nullptr);
        const QByteArray sql = statement.toUtf8();
        isc_dsql_execute_immediate(status, &db, &transaction, 0, sql.constData(), 3, nullptr);
        ok = ok && !failed(status);
        if (failed(status))
            isc_rollback_transaction(status, &transaction);
        else
            isc_commit_transaction(status, &transaction);
    }
    // Changing the read-only mark needs the database to itself, so this attachment goes first.
    isc_detach_database(status, &db);
    db = attachAsAuthor(path, 1);
    if (!db)
        return false;
    isc_detach_database(status, &db);
    return ok;
}

// If the build throws, both temporary folders are still removed, as the members are already
// constructed.
ContentFixture::ContentFixture(const QMap<QString, QString> &sources)
    : m_program(QDir::tempPath() + QStringLiteral("/kolva w biurze ż-XXXXXX"))
{
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        const QString path = m_sources.filePath(it.key());
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw contenttool::ContentError(QStringLiteral("cannot write ") + path);
        file.write(it.value().toUtf8());
    }
    contenttool::buildContent(m_sources.path(), m_program.path());
}

// Tests compare these names, ids and their order literally, so edits here reach them.
QMap<QString, QString> smallContent()
{
    return {
        {QStringLiteral("praktyk.rec"), QStringLiteral(R"(@node
id: 1
parent: 0
type: G
order: 1
name: Środowisko pracy — żółw

@node
id: 2
parent: 1
type: P
order: 1
name: Oświetlenie stanowiska

@node
id: 3
parent: 0
type: P
order: 2
name: Przerwy w pracy

@slide
id: 10
topic: 2
order: 1
type: HTML
name: Światło dzienne
---
<h1>Światło dzienne</h1>
<p>ZAŻÓŁĆ GĘŚLĄ JAŹŃ, zażółć gęślą jaźń</p>

@slide
id: 11
topic: 2
order: 2
type: HTML
name: Lampa
---
<p>Lampa biurowa</p>
)")},
        {QStringLiteral("rady.rec"), QStringLiteral(R"(@node
id: 5
parent: 0
type: P
order: 1
name: Ćwiczenia oczu
)")},
        {QStringLiteral("slownik.rec"), QStringLiteral(R"(@entry
id: 1
word: Ergonomia
---
<p>Nauka o dopasowaniu pracy do człowieka.</p>
)")},
    };
}

} // namespace kolva::testing
