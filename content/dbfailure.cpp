#include "dbfailure.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <ibase.h>

#include <algorithm>
#include <initializer_list>

namespace kolva {

namespace {

bool containsAny(const QVector<qint64> &codes, std::initializer_list<ISC_STATUS> wanted)
{
    return std::any_of(codes.cbegin(), codes.cend(),
                       [&](qint64 code) { return std::find(wanted.begin(), wanted.end(), code) != wanted.end(); });
}

QString tr(const char *text)
{
    return QCoreApplication::translate("kolva::DbFailure", text);
}

} // namespace

QVector<qint64> errorCodes(const intptr_t *status)
{
    QVector<qint64> codes;
    if (!status || status[0] != isc_arg_gds)
        return codes;
    // The vector is a list of (kind, value) pairs; text arguments of kind isc_arg_cstring take two values.
    for (const intptr_t *cursor = status; *cursor != isc_arg_end;) {
        const intptr_t kind = *cursor;
        if (kind == isc_arg_gds)
            codes.append(cursor[1]);
        cursor += kind == isc_arg_cstring ? 3 : 2;
    }
    return codes;
}

DbFailure classifyDbFailure(const QVector<qint64> &codes, DbStage stage)
{
    if (containsAny(codes, {isc_login, isc_login_error}))
        return DbFailure::LoginRejected;
    // What the remote client reports when the other end does not answer or stops answering.
    const bool network = containsAny(codes, {isc_network_error, isc_net_connect_err, isc_net_connect_listen_err,
                                             isc_net_lookup_err, isc_net_read_err, isc_net_write_err,
                                             isc_net_server_shutdown, isc_conn_lost, isc_lost_db_connection});
    if (stage == DbStage::Opening)
        return network ? DbFailure::ServerUnreachable : DbFailure::Other;
    // On an open connection a shut-down database or connection, and a handle the client has dropped, are a lost
    // connection too.
    if (network || containsAny(codes, {isc_shutdown, isc_att_shutdown, isc_bad_db_handle}))
        return DbFailure::ConnectionLost;
    return DbFailure::Other;
}

QString dbFailureMessage(DbFailure failure, const QString &server)
{
    switch (failure) {
    case DbFailure::Other:
        break;
    case DbFailure::LoginRejected:
        return tr("Serwer bazy danych %1 nie przyjął użytkownika lub hasła bazy danych. Sprawdź hasło bazy danych w "
                  "konfiguracji programu.")
            .arg(server);
    case DbFailure::ServerUnreachable:
        return tr("Nie można połączyć się z serwerem bazy danych %1. Serwer nie działa albo jest nieosiągalny. "
                  "Sprawdź, czy serwer jest uruchomiony i czy adres bazy danych w konfiguracji programu jest "
                  "poprawny.")
            .arg(server);
    case DbFailure::ConnectionLost:
        if (server.isEmpty())
            return tr("Połączenie z bazą danych zostało przerwane. Treści nie można teraz odczytać; uruchom "
                      "program ponownie.");
        return tr("Połączenie z serwerem bazy danych %1 zostało przerwane. Treści nie można teraz odczytać; "
                  "uruchom program ponownie, gdy serwer będzie znowu dostępny.")
            .arg(server);
    }
    return QString();
}

QString serverOfLocation(const QString &location)
{
    // host:path or host/port:path (a single letter before the colon would be a drive, not a host), or a protocol
    // URL: inet://host[:port]/path, inet4://, inet6://, wnet://; xnet:// reaches this machine.
    static const QRegularExpression plain(QStringLiteral("^([^/\\\\:]{2,}(/[^/\\\\:]+)?):.+$"));
    static const QRegularExpression url(QStringLiteral("^(inet[46]?|wnet|xnet)://(.+)$"));
    const QRegularExpressionMatch asUrl = url.match(location);
    if (asUrl.hasMatch()) {
        const QString host = asUrl.captured(2).section(QLatin1Char('/'), 0, 0);
        return asUrl.captured(1) == QLatin1String("xnet") || host.isEmpty() ? QStringLiteral("localhost") : host;
    }
    const QRegularExpressionMatch asPlain = plain.match(location);
    return asPlain.hasMatch() ? asPlain.captured(1) : QString();
}

} // namespace kolva
