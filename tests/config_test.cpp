/*
 * Checks where settings come from and which source wins. Each loading test writes its own
 * kolva.conf into a temporary folder, or leaves it out, and compares the fields of the Config that
 * load() returns. Built-in defaults give way to the packaged file, that file to the machine's
 * file, and a file's values to the environment. The last test covers turning the configured
 * database location into one that can be opened from another working folder.
 */
#include "config.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kolva;

class ConfigTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function and data row. The variables belong to the whole process, so
    // without this a value from the developer's shell, or one set by
    // load_fileAndEnvironment_environmentWins(), would override what another test expects.
    void init()
    {
        qunsetenv("KOLVA_DB_LOCATION");
        qunsetenv("KOLVA_DB_PASSWORD");
        qunsetenv("KOLVA_STARTUP_PAUSE_MS");
    }

    void load_noFile_givesDefaults()
    {
        QTemporaryDir dir;
        // QTemporaryDir::path() has no trailing slash; the tests hand the program folder to load()
        // with one.
        const Config config = Config::load(dir.path() + QLatin1Char('/'));
        QCOMPARE(config.databaseLocation, QStringLiteral("dane/KOLVA.FDB"));
        // With no file there is no password to fall back on: the field stays empty and nothing is
        // invented.
        QVERIFY(config.databasePassword.isEmpty());
        QCOMPARE(config.startupPauseMs, 2000);
        QVERIFY(config.codecInstaller.isEmpty());
        QCOMPARE(config.aboutLinks.size(), 3);
        QCOMPARE(config.publisherLinks.size(), 4);
        QCOMPARE(config.publisherTexts.size(), 5);
        // The password store is machine-wide, outside the program folder.
        QVERIFY2(config.passwordStore.endsWith("/Velmor/KOLVA10.ini"), qPrintable(config.passwordStore));
        QVERIFY(QDir::isAbsolutePath(config.passwordStore));
        QVERIFY(!config.passwordStore.startsWith(dir.path()));
    }

    void load_passwordStore_fromTheFile_relativeToTheProgramFolder_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("path"); // "@" stands for the program folder
        // An absolute path has no "@" and must come back unchanged, wherever the program folder
        // is.
        QTest::newRow("absolute") << "/etc/kolva/haslo.ini"
                                  << "/etc/kolva/haslo.ini";
        QTest::newRow("relative") << "haslo/KOLVA10.ini"
                                  << "@haslo/KOLVA10.ini";
    }
    void load_passwordStore_fromTheFile_relativeToTheProgramFolder()
    {
        QFETCH(QString, stored);
        QFETCH(QString, path);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("kolva.conf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Password]\nStore=" + stored.toUtf8() + "\n");
        file.close();
        const QString folder = dir.path() + QLatin1Char('/');
        // The temporary folder's name is known only now, so "@" is filled in here:
        // "@haslo/KOLVA10.ini" becomes the folder followed by "haslo/KOLVA10.ini".
        QCOMPARE(Config::load(folder).passwordStore, path.replace(QLatin1Char('@'), folder));
    }

    // The packaged kolva.conf is read-only; a site changes its values in /etc/kolva/kolva.conf.
    void load_machineFile_overridesThePackagedValuesItHolds()
    {
        QTemporaryDir program;
        QTemporaryDir etc;
        QFile packaged(program.filePath(QStringLiteral("kolva.conf")));
        QVERIFY(packaged.open(QIODevice::WriteOnly));
        // The packaged file holds a password and an e-mail that the machine's file leaves out, to
        // show what happens to values that are not overridden.
        packaged.write("[Database]\nLocation=dane/KOLVA.FDB\nPassword=z-pakietu\n[Publisher]\nEmail=pakiet@example.pl\n");
        packaged.close();
        QFile machine(etc.filePath(QStringLiteral("kolva.conf")));
        QVERIFY(machine.open(QIODevice::WriteOnly));
        machine.write("[Database]\nLocation=serwer:/srv/kolva.fdb\n[Password]\nStore=hasla/KOLVA10.ini\n");
        machine.close();

        const Config config = Config::load(program.path() + QLatin1Char('/'), machine.fileName());
        // Overriding works key by key, not section by section: both files have [Database], yet
        // only Location is replaced and the packaged Password stays.
        QCOMPARE(config.databaseLocation, QStringLiteral("serwer:/srv/kolva.fdb"));
        QCOMPARE(config.databasePassword, QStringLiteral("z-pakietu"));
        QCOMPARE(config.publisherEmail, QStringLiteral("pakiet@example.pl"));
        // A relative store is resolved against the folder of the file that names it, here the
        // machine's folder and not the program's.
        QCOMPARE(config.passwordStore, etc.filePath(QStringLiteral("hasla/KOLVA10.ini")));

        // No machine file: the packaged values.
        QCOMPARE(Config::load(program.path() + QLatin1Char('/'), etc.filePath(QStringLiteral("brak.conf"))).databaseLocation,
                 QStringLiteral("dane/KOLVA.FDB"));
    }

    void load_fileAndEnvironment_environmentWins()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("kolva.conf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Database]\nLocation=inne/BAZA.FDB\nPassword=z-pliku\n[Publisher]\nEmail=biuro@example.pl\n"
                   "[Film]\nCodecInstaller=instaluj-kodeki.sh\n");
        file.close();
        const QString folder = dir.path() + QLatin1Char('/');

        // First with the environment still empty, thanks to init(), so these values are the file's
        // own and the later change can be put down to the variables.
        Config config = Config::load(folder);
        QCOMPARE(config.databaseLocation, QStringLiteral("inne/BAZA.FDB"));
        QCOMPARE(config.databasePassword, QStringLiteral("z-pliku"));
        QCOMPARE(config.publisherEmail, QStringLiteral("biuro@example.pl"));
        QCOMPARE(config.codecInstaller, QStringLiteral("instaluj-kodeki.sh"));

        qputenv("KOLVA_DB_LOCATION", "serwer:/srv/kolva.fdb");
        qputenv("KOLVA_DB_PASSWORD", "ze-srodowiska");
        // Zero is a real setting, meaning no pause; it must not be mistaken for "not set" and
        // turned back into the default of 2000.
        qputenv("KOLVA_STARTUP_PAUSE_MS", "0");
        // Loading again from the same folder picks up the new variables, so load() must not keep
        // an earlier result.
        config = Config::load(folder);
        QCOMPARE(config.databaseLocation, QStringLiteral("serwer:/srv/kolva.fdb"));
        QCOMPARE(config.databasePassword, QStringLiteral("ze-srodowiska"));
        QCOMPARE(config.startupPauseMs, 0);
    }

    void resolvedDatabaseLocation_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("resolved");
        // The only row that changes: "/opt/kolva/" is put in front of "dane/KOLVA.FDB". The rows
        // below must pass through untouched, because a folder put before an absolute path or a
        // server's name would spoil it.
        QTest::newRow("relative") << "dane/KOLVA.FDB"
                                  << "/opt/kolva/dane/KOLVA.FDB";
        QTest::newRow("absolute") << "/srv/KOLVA.FDB"
                                  << "/srv/KOLVA.FDB";
        QTest::newRow("server") << "dbhost:/srv/KOLVA.FDB"
                                << "dbhost:/srv/KOLVA.FDB";
        // The slash before the port is part of the server's address, so it must not make the text
        // look like a relative path.
        QTest::newRow("server with port") << "dbhost/3051:/srv/KOLVA.FDB"
                                          << "dbhost/3051:/srv/KOLVA.FDB";
        QTest::newRow("protocol url") << "inet://dbhost:3051//srv/KOLVA.FDB"
                                      << "inet://dbhost:3051//srv/KOLVA.FDB";
        // There is no slash at all here; what follows the colon is a name known to the server, not
        // a file below the program folder.
        QTest::newRow("alias on server") << "localhost:kolva"
                                         << "localhost:kolva";
    }
    void resolvedDatabaseLocation()
    {
        QFETCH(QString, location);
        QFETCH(QString, resolved);
        // A default Config is enough: the result depends on the location field and the folder
        // passed in, so no file has to be loaded.
        Config config;
        config.databaseLocation = location;
        QCOMPARE(config.resolvedDatabaseLocation(QStringLiteral("/opt/kolva/")), resolved);
    }
};

// Runs without an application object, so loading the configuration must not rely on one; it can
// then be done before the application is built.
QTEST_APPLESS_MAIN(ConfigTest)
#include "config_test.moc"
