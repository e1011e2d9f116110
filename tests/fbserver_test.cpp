/*
 * Runs the database layer, and then the whole main window, against a real Firebird server started
 * by a script on this machine. One server, started before the first test, is shared; a test that
 * stops its server starts another through startServer, so the shared one keeps serving the rest.
 * Meanwhile recordLog collects the log in g_log and passwords are gathered in m_secrets; at the
 * end cleanupTestCase searches the one for the other. That search covers only what was appended to
 * m_secrets. Where no server program is installed, the run is skipped.
 */
#include "mainwindow.h"
#include "definitionsmodule.h"
#include "application.h"
#include "contentqueries.h"
#include "dberror.h"
#include "dbfailure.h"
#include "fbdatabase.h"
#include "fixture.h"
#include "localfbserver.h"
#include "pagebrowser.h"
#include "programrun.h"

#include <QAction>
#include <QLabel>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QTest>
#include <QWebEngineProfile>

#include <ibase.h>

#include <sys/stat.h>

using namespace kolva;
using namespace kolva::testing;

namespace {

// Everything logged while the tests run, to be searched for secrets.
QStringList g_log;
// Kept for two uses: recordLog passes messages on to it, so the test's own output goes on as
// before, and cleanupTestCase puts it back.
QtMessageHandler g_previousHandler = nullptr;

void recordLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The category can be null. Both values go into a single arg() call, so a "%1" or "%2" inside
    // the message itself is not taken for a placeholder.
    g_log.append(QStringLiteral("%1: %2").arg(QLatin1String(context.category ? context.category : ""), message));
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

FbDatabase::Params paramsFor(const QString &location, const QString &password)
{
    return {location, QStringLiteral("sysdba"), password, QStringLiteral("WIN1250"), 3};
}

// Turns the outcome into text that can be compared: the message of the DbError, or an empty string
// when the database opened. Other exceptions pass through.
QString openError(FbDatabase &db, const FbDatabase::Params &params)
{
    try {
        db.open(params);
    } catch (const DbError &e) {
        return e.message();
    }
    return QString();
}

// The same for a query. Calling it again on the same query runs the statement again, which the
// lost-connection test relies on.
QString queryError(FbQuery *query)
{
    try {
        query->open();
    } catch (const DbError &e) {
        return e.message();
    }
    return QString();
}

// The program's configuration values for the database, as an installation sets them, for one scope.
struct DatabaseEnvironment
{
    // The environment belongs to the whole process and is read by the program as it starts, so
    // this object has to be created before the Run that should see it.
    DatabaseEnvironment(const QString &location, const QString &password)
    {
        qputenv("KOLVA_DB_LOCATION", location.toLocal8Bit());
        qputenv("KOLVA_DB_PASSWORD", password.toLocal8Bit());
    }
    // The variables are removed, not set back to earlier values, so the next test starts without
    // them.
    ~DatabaseEnvironment()
    {
        qunsetenv("KOLVA_DB_LOCATION");
        qunsetenv("KOLVA_DB_PASSWORD");
    }
};

} // namespace

class FbServerTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContentFixture> m_content;
    // Shared by the tests and stopped only in cleanupTestCase.
    std::unique_ptr<LocalFbServer> m_server;
    QStringList m_secrets; // every password used, the wrong ones too

    // A server of its own with the content database, for a test that stops it.
    std::unique_ptr<LocalFbServer> startServer()
    {
        // Null stands for any failure, whether a missing program, a failed start or a database
        // that could not be added; callers check it with QVERIFY. On success the caller owns the
        // server.
        auto server = std::make_unique<LocalFbServer>(QStringLiteral(KOLVA_FBSERVER_SCRIPT));
        const LocalFbServer::StartResult started = server->start();
        if (started == LocalFbServer::StartResult::NoServerProgram)
            return nullptr;
        if (started != LocalFbServer::StartResult::Running) {
            qWarning().noquote() << "the server did not start:" << server->output();
            return nullptr;
        }
        // Recorded as soon as the server runs, before anything else is done with it that might log
        // the password.
        m_secrets.append(server->password());
        if (!server->addDatabase(m_content->databasePath(), QStringLiteral("KOLVA.FDB")))
            return nullptr;
        return server;
    }

    // Narrows the folder to its owner (0700) and returns just the path. The caller keeps the
    // QTemporaryDir, which must outlive the Run using the folder, so it is declared first.
    QString newPrivateFolder(QTemporaryDir &dir)
    {
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
        return dir.path();
    }

private slots:
    void initTestCase()
    {
        // Turns on the program's debug messages as well, so that the search for passwords covers
        // them too.
        QLoggingCategory::setFilterRules(QStringLiteral("kolva.*=true"));
        // Installed before the server starts, so that messages from the start are recorded as
        // well.
        g_previousHandler = qInstallMessageHandler(recordLog);
        m_content = std::make_unique<ContentFixture>(smallContent());
        installContentScheme(QWebEngineProfile::defaultProfile(), m_content->programFolder() + "dane");
        m_server = std::make_unique<LocalFbServer>(QStringLiteral(KOLVA_FBSERVER_SCRIPT));
        const LocalFbServer::StartResult started = m_server->start();
        // A missing program skips all the tests, while a server that is present but does not start
        // is a failure, reported with its output.
        if (started == LocalFbServer::StartResult::NoServerProgram)
            QSKIP("No Firebird server program on this machine: tools/setup.sh fetches it.");
        QVERIFY2(started == LocalFbServer::StartResult::Running, qPrintable(m_server->output()));
        m_secrets.append(m_server->password());
        QVERIFY(m_server->addDatabase(m_content->databasePath(), QStringLiteral("KOLVA.FDB")));
    }

    void cleanupTestCase()
    {
        // Null if initTestCase ended before creating it. The server is stopped while messages are
        // still being recorded, and only then is the handler replaced, so g_log no longer grows
        // while it is searched.
        if (m_server)
            m_server->stop();
        qInstallMessageHandler(g_previousHandler);
        // An empty log would pass the search without proving anything.
        QVERIFY(!g_log.isEmpty());
        for (const QString &secret : std::as_const(m_secrets)) {
            // Every line contains the empty string, so an empty secret would make the search below
            // blame an innocent line.
            QVERIFY(!secret.isEmpty());
            for (const QString &line : std::as_const(g_log))
                QVERIFY2(!line.contains(secret), qPrintable(line));
        }
    }

    void start_passwordOnlyInAPrivateFile_serverOnTheLoopback()
    {
        const QString password = m_server->password();
        QVERIFY(password.size() >= 16);
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(m_server->passwordFile()).constData(), &info), 0);
        // st_mode also holds the file type: a regular file with these rights has 0100600, and the
        // mask 07777 leaves 0600. Bits such as setuid stay in the comparison and must be clear.
        QCOMPARE(info.st_mode & 07777, mode_t(0600));
        QVERIFY(!m_server->output().contains(password));
        QFile serverLog(m_server->folder() + "/server.log");
        QVERIFY(serverLog.open(QIODevice::ReadOnly));
        QVERIFY(!serverLog.readAll().contains(password.toLatin1()));
        QFile config(m_server->folder() + "/firebird.conf");
        QVERIFY(config.open(QIODevice::ReadOnly));
        const QByteArray text = config.readAll();
        QVERIFY(text.contains("RemoteBindAddress = 127.0.0.1\n"));
        QVERIFY(!text.contains(password.toLatin1()));
    }

    void queries_overTheServer_readTheModules()
    {
        FbDatabase db;
        db.open(paramsFor(m_server->location("KOLVA.FDB"), m_server->password()));

        // The connection really goes through the server.
        FbQuery protocol(&db, QStringLiteral("protocol"));
        // Reads the monitoring row of this very connection. An engine that opened the file
        // directly would have no remote protocol to report, so the comparison with TCPv4 would
        // fail.
        protocol.setSql({"select MON$REMOTE_PROTOCOL as PROTOCOL", "from MON$ATTACHMENTS",
                         "where MON$ATTACHMENT_ID = CURRENT_CONNECTION"});
        protocol.open();
        QCOMPARE(protocol.asString("PROTOCOL").trimmed(), QStringLiteral("TCPv4"));

        std::unique_ptr<FbQuery> tree(queries::tree(&db, QStringLiteral("PRAKTYK1"), nullptr));
        tree->setParam(QStringLiteral("popid"), 0);
        tree->open();
        QCOMPARE(tree->recordCount(), 2);
        QCOMPARE(tree->asString("NAZWA"), QStringLiteral("Środowisko pracy — żółw"));

        std::unique_ptr<FbQuery> search(queries::slideSearch(&db, QStringLiteral("PRAKTYK"), nullptr));
        search->open();
        QCOMPARE(search->recordCount(), 2);
        QVERIFY(search->asString("TRESC").contains(QStringLiteral("zażółć gęślą jaźń")));

        std::unique_ptr<FbQuery> range(queries::slideRange(&db, nullptr));
        queries::setSlideRange(range.get(), QStringLiteral("PRAKTYK"), 2);
        range->open();
        QCOMPARE(range->asInteger("MIN"), 1);
        QCOMPARE(range->asInteger("MAX"), 2);

        std::unique_ptr<FbQuery> slides(queries::slides(&db, nullptr));
        queries::setSlides(slides.get(), QStringLiteral("PRAKTYK"), 2);
        slides->open();
        QCOMPARE(slides->recordCount(), 2);
        QVERIFY(slides->asBytes("MINIATURA").startsWith("BM"));

        std::unique_ptr<FbQuery> glossary(queries::glossaryEntry(&db, nullptr));
        glossary->setParam(QStringLiteral("id"), 1);
        glossary->open();
        QCOMPARE(glossary->asString("HASLO"), QStringLiteral("Ergonomia"));
        QVERIFY(!db.connectionLost());
    }

    // The content's own triggers are kept off where the user may ask it; an ordinary user of a server may not, and
    // reads the content all the same.
    void open_asAnOrdinaryUserOfTheServer_readsTheContent()
    {
        // A database of its own, so that the grants and the changes of mode do not touch the
        // KOLVA.FDB which other tests read.
        QVERIFY(m_server->addDatabase(m_content->databasePath(), QStringLiteral("SHARED.FDB")));
        const QByteArray location = m_server->location(QStringLiteral("SHARED.FDB")).toLocal8Bit();
        const QByteArray password = m_server->password().toLatin1();
        // The administrator, over the server: a login for the reader, reading rights for everyone, and the database
        // back to read-only.
        const auto attachAsAdministrator = [&](int readOnly) {
            // The parameter block is a version byte followed by items of tag, length and data: the
            // user name is its tag, 6 and the six letters of SYSDBA. The length is a single byte,
            // so no item may be longer than 255. The last item sets the database's mode on
            // attaching: 0 makes it writable, 1 read-only.
            QByteArray dpb;
            dpb.append(char(isc_dpb_version1));
            dpb.append(char(isc_dpb_user_name)).append(char(6)).append("SYSDBA", 6);
            dpb.append(char(isc_dpb_password)).append(char(password.size())).append(password);
            dpb.append(char(isc_dpb_set_db_readonly)).append(char(1)).append(char(readOnly));
            ISC_STATUS_ARRAY status;
            isc_db_handle db = 0;
            // A failed attach leaves the handle at 0, which the callers check. The length of 0 for
            // the location tells the library that the string ends with a null character.
            isc_attach_database(status, 0, location.constData(), &db, short(dpb.size()), dpb.constData());
            return db;
        };
        ISC_STATUS_ARRAY status;
        // Writable first, because the grants are stored in the database.
        isc_db_handle admin = attachAsAdministrator(0);
        QVERIFY(admin);
        for (const char *statement : {"CREATE USER READER PASSWORD 'czytelnik1'", "GRANT SELECT ON PRAKTYK1 TO PUBLIC",
                                      "GRANT SELECT ON PRAKTYK2 TO PUBLIC"}) {
            isc_tr_handle transaction = 0;
            isc_start_transaction(status, &transaction, 1, &admin, 0, nullptr);
            isc_dsql_execute_immediate(status, &admin, &transaction, 0, statement, 3, nullptr);
            // The call reports an error by a 1 in the first status element together with a nonzero
            // code in the second. A 1 followed by 0 is success.
            QVERIFY2(!(status[0] == 1 && status[1]), statement);
            isc_commit_transaction(status, &transaction);
        }
        // Changing the mode needs the database to itself, so this connection has to go before the
        // next attach sets it read-only.
        isc_detach_database(status, &admin);
        admin = attachAsAdministrator(1);
        QVERIFY(admin);
        isc_detach_database(status, &admin);

        FbDatabase db;
        FbDatabase::Params params = paramsFor(m_server->location("SHARED.FDB"), QStringLiteral("czytelnik1"));
        params.userName = QStringLiteral("READER");
        QCOMPARE(openError(db, params), QString());
        std::unique_ptr<FbQuery> tree(queries::tree(&db, QStringLiteral("PRAKTYK1"), nullptr));
        tree->setParam(QStringLiteral("popid"), 0);
        QCOMPARE(queryError(tree.get()), QString());
        QCOMPARE(tree->recordCount(), 2);
    }

    void open_wrongPassword_saysTheServerRefusedTheLogin()
    {
        // Shares its first four characters with the real password. It is recorded before use, so
        // the log of the refused login is searched for it too.
        const QString wrong = QStringLiteral("Zle-Haslo-") + m_server->password().left(4) + QStringLiteral("x");
        m_secrets.append(wrong);
        FbDatabase db;
        const QString message = openError(db, paramsFor(m_server->location("KOLVA.FDB"), wrong));
        QCOMPARE(message, dbFailureMessage(DbFailure::LoginRejected, m_server->server()));
        QVERIFY(!db.isOpen());
    }

    void open_stoppedServer_saysTheServerCannotBeReached()
    {
        const auto server = startServer();
        QVERIFY(server);
        const QString location = server->location("KOLVA.FDB");
        // The server existed and its location is valid, so the only thing wrong at the open below
        // is that nothing answers there.
        server->stop();
        FbDatabase db;
        const QString message = openError(db, paramsFor(location, server->password()));
        QCOMPARE(message, dbFailureMessage(DbFailure::ServerUnreachable, server->server()));
        QVERIFY(!db.isOpen());
    }

    void query_serverStoppedDuringTheSession_saysTheConnectionIsLost_everyTime()
    {
        const auto server = startServer();
        QVERIFY(server);
        FbDatabase db;
        db.open(paramsFor(server->location("KOLVA.FDB"), server->password()));
        std::unique_ptr<FbQuery> tree(queries::tree(&db, QStringLiteral("PRAKTYK1"), nullptr));
        tree->setParam(QStringLiteral("popid"), 0);
        // Opened once while the server runs, so the later failure can only come from the
        // connection and not from the query.
        tree->open();
        QCOMPARE(tree->recordCount(), 2);

        server->stop();
        const QString lost = dbFailureMessage(DbFailure::ConnectionLost, server->server());
        // The loss is noticed when a query next uses the connection, and connectionLost() is true
        // from then on.
        QCOMPARE(queryError(tree.get()), lost);
        QVERIFY(db.connectionLost());
        // Later queries say the same, whatever they are, instead of the client library's handle errors.
        std::unique_ptr<FbQuery> slides(queries::slides(&db, nullptr));
        queries::setSlides(slides.get(), QStringLiteral("PRAKTYK"), 2);
        QCOMPARE(queryError(slides.get()), lost);
        QCOMPARE(queryError(tree.get()), lost);
        // Closing must work without the server too, and leave the database closed without
        // throwing.
        db.close();
        QVERIFY(!db.isOpen());
        QVERIFY(std::any_of(g_log.cbegin(), g_log.cend(),
                            [](const QString &line) { return line.contains("connection to the database lost"); }));
    }

    void mainWindow_onTheServer_startsAndOpensATopic()
    {
        // The environment and the private folder are declared before the Run, so they are in place
        // when the program starts and still there when it is destroyed.
        DatabaseEnvironment environment(m_server->location("KOLVA.FDB"), m_server->password());
        QTemporaryDir priv;
        Run run(m_content->programFolder(), newPrivateFolder(priv));
        QVERIFY(run.waitForStartup());
        QCOMPARE(run.fakes.messages.messages, QStringList());
        MainWindow *f = run.form();
        f->showDefinitionsAction->trigger();
        NodeTreeView *tree = run.program->windows().definitions->tree;
        QCOMPARE(tree->topLevelNode(0).data().toString(), QStringLiteral("Środowisko pracy — żółw"));
        // Selecting the child node is what loads the topic; no further click is needed. The page
        // loads asynchronously, so the status text below is polled.
        tree->setCurrentIndex(childNode(tree->topLevelNode(0), 0));
        // The slide's number is in the status bar once its page is on screen.
        QTRY_COMPARE(f->statusInfo->text(), QStringLiteral("Oświetlenie stanowiska;  Slajd 1 z 2"));
        QCOMPARE(run.fakes.messages.messages, QStringList());
        // The answer has to be queued before close(), which asks for it.
        run.fakes.messages.answers = {true};
        QVERIFY(f->close());
        QVERIFY(!f->contentDatabase.isOpen());
    }

    void mainWindow_serverStoppedDuringTheSession_saysSoAndKeepsRunning()
    {
        const auto server = startServer();
        QVERIFY(server);
        DatabaseEnvironment environment(server->location("KOLVA.FDB"), server->password());
        QTemporaryDir priv;
        Run run(m_content->programFolder(), newPrivateFolder(priv));
        // Errors of event handlers reach the user as in the program.
        static_cast<Application *>(qApp)->setMessages(&run.fakes.messages);
        // The application object outlives this test while the fakes belong to run. Declared after
        // run, the guard clears the pointer before they are destroyed.
        const auto detach = qScopeGuard([] { static_cast<Application *>(qApp)->setMessages(nullptr); });
        QVERIFY(run.waitForStartup());
        QCOMPARE(run.fakes.messages.messages, QStringList());
        MainWindow *f = run.form();
        f->showDefinitionsAction->trigger();
        NodeTreeView *tree = run.program->windows().definitions->tree;
        tree->setFocus();

        server->stop();
        const QString lost = dbFailureMessage(DbFailure::ConnectionLost, server->server());
        // Moving to another node queries the database and so meets the lost connection. The
        // message is there as soon as the key press returns, so no polling is needed.
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(run.fakes.messages.messages, QStringList({lost}));
        QVERIFY(f->isVisible());
        // A second move reports the loss again: the error is neither swallowed after the first
        // time nor fatal to the window.
        QTest::keyClick(tree, Qt::Key_Up);
        QCOMPARE(run.fakes.messages.messages, QStringList({lost, lost}));
        QVERIFY(f->isVisible());

        run.fakes.messages.answers = {true};
        QVERIFY(f->close());
        // Still the two messages from the key presses: closing the window on a dead connection
        // adds none.
        QCOMPARE(run.fakes.messages.messages.size(), 2);
        QVERIFY(!f->contentDatabase.isOpen());
    }
};

int main(int argc, char *argv[])
{
    // The scheme has to be registered, and the sharing of OpenGL contexts set, before the
    // application object is constructed.
    registerContentScheme();
    kolva::composePagesInSoftware(); // as the program does
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Has to be the program's own Application class, because a test casts qApp to it.
    Application app(argc, argv);
    FbServerTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "fbserver_test.moc"
