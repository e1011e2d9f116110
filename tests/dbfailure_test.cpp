/*
 * Follows a Firebird failure from the client's status vector to the text a user reads. errorCodes
 * pulls the codes out of the vector, classifyDbFailure sorts them into a DbFailure according to
 * the DbStage, and dbFailureMessage words the result around a server name. serverOfLocation, which
 * finds such a name in a database location, is checked on its own. The inputs are built in memory,
 * so no server or database is needed.
 */
#include "dbfailure.h"

#include <ibase.h>

#include <QTest>

#include <vector>

using namespace kolva;

// Test columns carry their values through Qt's meta-type system, which has to know both enums. The
// macro must stand outside any namespace, hence the full names.
Q_DECLARE_METATYPE(kolva::DbFailure)
Q_DECLARE_METATYPE(kolva::DbStage)

namespace {

// Status vectors as the client library fills them for these failures.
using Status = std::vector<intptr_t>;

// The vectors below store the address of this text as a number, so it needs static storage: a
// local buffer would be gone once refused() had returned.
const char kHost[] = "127.0.0.1";

// Each isc_arg_gds tag opens one more code of the chain, the tagged entries after it are that
// code's arguments, and isc_arg_end stops the reading.
Status refused()
{
    // The tag isc_arg_unix marks 111 as an operating system error number, an argument of
    // isc_net_connect_err and not a third code.
    return {isc_arg_gds, isc_network_error,   isc_arg_string, intptr_t(kHost),
            isc_arg_gds, isc_net_connect_err, isc_arg_unix,   111,
            isc_arg_end};
}

// Yields the codes isc_network_error and isc_net_read_err. The test below reads them in a session;
// the same pair while opening counts as an unreachable server.
Status readFailed()
{
    return {isc_arg_gds, isc_network_error, isc_arg_string, intptr_t(kHost),
            isc_arg_gds, isc_net_read_err,  isc_arg_end};
}

} // namespace

class DbFailureTest : public QObject
{
    Q_OBJECT
private slots:
    void errorCodes_takesTheCodesOfTheChainAndSkipsTheirArguments()
    {
        // Two traps for a reader that steps through pairs. isc_arg_cstring is followed by two
        // entries, the length 4 and the pointer, and isc_login stands behind isc_arg_number, where
        // it is a plain argument and must not be reported.
        const Status status = {isc_arg_gds, isc_io_error,     isc_arg_string, intptr_t("open"), isc_arg_cstring,
                               4,           intptr_t("/x/y"), isc_arg_gds,    isc_io_open_err,  isc_arg_unix,
                               2,           isc_arg_number,   isc_login,      isc_arg_end};
        QCOMPARE(errorCodes(status.data()), QVector<qint64>({isc_io_error, isc_io_open_err}));
        // A vector that reports success still gives a list with one entry, 0, so a list that is
        // not empty does not by itself mean a failure.
        const Status success = {isc_arg_gds, 0, isc_arg_end};
        QCOMPARE(errorCodes(success.data()), QVector<qint64>({0}));
        QVERIFY(errorCodes(nullptr).isEmpty());
    }

    void classifyDbFailure_data()
    {
        QTest::addColumn<QVector<qint64>>("codes");
        QTest::addColumn<DbStage>("stage");
        QTest::addColumn<DbFailure>("expected");
        const auto opening = DbStage::Opening;
        const auto session = DbStage::InSession;

        QTest::newRow("wrong password") << QVector<qint64>{isc_login} << opening << DbFailure::LoginRejected;
        QTest::newRow("login error on the server")
            << QVector<qint64>{isc_login_error} << opening << DbFailure::LoginRejected;
        QTest::newRow("connection refused")
            << QVector<qint64>{isc_network_error, isc_net_connect_err} << opening << DbFailure::ServerUnreachable;
        QTest::newRow("unknown host") << QVector<qint64>{isc_network_error, isc_net_lookup_err} << opening
                                      << DbFailure::ServerUnreachable;
        // The same two codes give ConnectionLost in the row "read failed in a session": here only
        // the stage decides.
        QTest::newRow("closed during the handshake")
            << QVector<qint64>{isc_network_error, isc_net_read_err} << opening << DbFailure::ServerUnreachable;
        QTest::newRow("server shutting down")
            << QVector<qint64>{isc_net_server_shutdown} << opening << DbFailure::ServerUnreachable;
        // isc_shutdown also depends on the stage: Other while opening, ConnectionLost in a
        // session.
        QTest::newRow("database shut down, at opening: the engine says it")
            << QVector<qint64>{isc_shutdown} << opening << DbFailure::Other;
        QTest::newRow("missing local file")
            << QVector<qint64>{isc_io_error, isc_io_open_err} << opening << DbFailure::Other;
        QTest::newRow("unavailable database") << QVector<qint64>{isc_unavailable} << opening << DbFailure::Other;

        QTest::newRow("read failed in a session")
            << QVector<qint64>{isc_network_error, isc_net_read_err} << session << DbFailure::ConnectionLost;
        QTest::newRow("write failed in a session")
            << QVector<qint64>{isc_net_write_err} << session << DbFailure::ConnectionLost;
        QTest::newRow("connection shut down")
            << QVector<qint64>{isc_att_shutdown} << session << DbFailure::ConnectionLost;
        QTest::newRow("database shut down in a session")
            << QVector<qint64>{isc_shutdown} << session << DbFailure::ConnectionLost;
        QTest::newRow("connection lost") << QVector<qint64>{isc_conn_lost} << session << DbFailure::ConnectionLost;
        QTest::newRow("connection lost to database")
            << QVector<qint64>{isc_lost_db_connection} << session << DbFailure::ConnectionLost;
        QTest::newRow("handle dropped by the client")
            << QVector<qint64>{isc_bad_db_handle} << session << DbFailure::ConnectionLost;
        // The telling code comes second, behind a general one, so looking at the first code alone
        // would give Other.
        QTest::newRow("the cause deeper in the chain")
            << QVector<qint64>{isc_random, isc_net_read_err} << session << DbFailure::ConnectionLost;
        QTest::newRow("a query error") << QVector<qint64>{isc_dsql_error, isc_dsql_relation_err} << session
                                       << DbFailure::Other;
        QTest::newRow("nothing") << QVector<qint64>{} << session << DbFailure::Other;
    }

    void classifyDbFailure()
    {
        QFETCH(QVector<qint64>, codes);
        QFETCH(DbStage, stage);
        QFETCH(DbFailure, expected);
        // This test method hides the function of the same name, so the call needs the namespace.
        QCOMPARE(kolva::classifyDbFailure(codes, stage), expected);
    }

    // Joins both steps: the vector is reduced to its codes first, and those are classified.
    void classifyDbFailure_statusVectorsOfTheClient()
    {
        QCOMPARE(kolva::classifyDbFailure(errorCodes(refused().data()), DbStage::Opening),
                 DbFailure::ServerUnreachable);
        QCOMPARE(kolva::classifyDbFailure(errorCodes(readFailed().data()), DbStage::InSession),
                 DbFailure::ConnectionLost);
    }

    void dbFailureMessage_namesTheServerInPolish_andIsEmptyForOther()
    {
        const QString server = QStringLiteral("127.0.0.1/3051");
        const QString login = dbFailureMessage(DbFailure::LoginRejected, server);
        const QString unreachable = dbFailureMessage(DbFailure::ServerUnreachable, server);
        const QString lost = dbFailureMessage(DbFailure::ConnectionLost, server);
        QCOMPARE(login, "Serwer bazy danych 127.0.0.1/3051 nie przyjął użytkownika lub hasła bazy danych. Sprawdź "
                        "hasło bazy danych w konfiguracji programu.");
        QVERIFY2(unreachable.startsWith("Nie można połączyć się z serwerem bazy danych 127.0.0.1/3051."),
                 qPrintable(unreachable));
        QVERIFY2(lost.startsWith("Połączenie z serwerem bazy danych 127.0.0.1/3051 zostało przerwane."),
                 qPrintable(lost));
        // Without a server name the placeholder must still go, or the user would read a bare "%1".
        QVERIFY(!dbFailureMessage(DbFailure::ConnectionLost, QString()).contains("%1"));
        // An empty text is how a caller learns that there is no special wording for this failure.
        QVERIFY(dbFailureMessage(DbFailure::Other, server).isEmpty());
    }

    void serverOfLocation_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("server");
        QTest::newRow("host and path") << "dbhost:/srv/KOLVA.FDB"
                                       << "dbhost";
        QTest::newRow("host, port and path") << "127.0.0.1/3051:/srv/KOLVA.FDB"
                                             << "127.0.0.1/3051";
        QTest::newRow("alias on a server") << "localhost:kolva"
                                           << "localhost";
        // The scheme and the path go, while the port stays with the host, as in the form without a
        // scheme.
        QTest::newRow("URL") << "inet://dbhost:3051//srv/KOLVA.FDB"
                             << "dbhost:3051";
        QTest::newRow("IPv4 URL") << "inet4://10.0.0.5/kolva"
                                  << "10.0.0.5";
        QTest::newRow("absolute file") << "/opt/kolva/dane/KOLVA.FDB"
                                       << "";
        QTest::newRow("relative file") << "dane/KOLVA.FDB"
                                       << "";
        // "C:" looks like a host before a colon, as in "localhost:kolva", yet it has to count as a
        // local file with no server.
        QTest::newRow("drive letter") << "C:/kolva/KOLVA.FDB"
                                      << "";
    }

    void serverOfLocation()
    {
        QFETCH(QString, location);
        QFETCH(QString, server);
        QCOMPARE(kolva::serverOfLocation(location), server);
    }
};

QTEST_GUILESS_MAIN(DbFailureTest)
#include "dbfailure_test.moc"
