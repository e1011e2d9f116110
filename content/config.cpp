/*
 * Builds the settings in layers: built-in values, then two ini files, then the environment, each
 * writing over the one before. load fills one Config from start to end and returns it by value, so
 * calls share nothing. The database location stays as written until resolvedDatabaseLocation turns
 * it into one that can be opened.
 */
#include "config.h"

#include "dbfailure.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace kolva {

namespace {

// QSettings splits an unquoted value at its commas, so a text that holds a comma must be quoted in
// the file; a value without one comes back as a list of one.
QStringList readList(QSettings &ini, const QString &key, const QStringList &fallback)
{
    const QStringList values = ini.value(key, fallback).toStringList();
    return values;
}

} // namespace

Config Config::load(const QString &programFolder, const QString &machineFile)
{
    Config config;
    config.aboutLinks = {QStringLiteral("https://arvelle.example.pl"), QStringLiteral("https://velmor.example.pl"),
                         QStringLiteral("https://bhp-biuro.example.pl")};
    config.publisherTexts = {QStringLiteral("Wydawnictwo Velmor Sp. z o.o."),
                             QStringLiteral("Wydawnictwo poradników i programów szkoleniowych"),
                             QStringLiteral("Sąd Rejonowy, Wydział Gospodarczy KRS"),
                             QStringLiteral("KRS 0000000000, NIP 000-000-00-00"),
                             QStringLiteral("Kapitał zakładowy: 50 000 zł")};
    config.publisherLinks = {
        QStringLiteral("https://velmor.example.pl"), QStringLiteral("https://sklep.velmor.example.pl"),
        QStringLiteral("https://szkolenia.velmor.example.pl"), QStringLiteral("https://prawo-pracy.velmor.example.pl")};
    config.publisherEmail = QStringLiteral("kontakt@velmor.example.pl");
    // The QSettings object only works out the path of the system-wide file; no value is read or
    // written through it.
    config.passwordStore =
        QSettings(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Velmor"), QStringLiteral("KOLVA10"))
            .fileName();

    // Folder and file name are joined without a separator, so programFolder must end with "/".
    for (const QString &path : {programFolder + QStringLiteral("kolva.conf"), machineFile}) {
        if (path.isEmpty() || !QFileInfo::exists(path))
            continue;
        QSettings ini(path, QSettings::IniFormat);
        // The current value is the fallback, so a key this file leaves out keeps what the earlier
        // layer gave.
        config.databaseLocation = ini.value(QStringLiteral("Database/Location"), config.databaseLocation).toString();
        config.databasePassword = ini.value(QStringLiteral("Database/Password"), config.databasePassword).toString();
        config.aboutLinks = readList(ini, QStringLiteral("About/Links"), config.aboutLinks);
        config.publisherTexts = readList(ini, QStringLiteral("Publisher/Texts"), config.publisherTexts);
        config.publisherLinks = readList(ini, QStringLiteral("Publisher/Links"), config.publisherLinks);
        config.publisherEmail = ini.value(QStringLiteral("Publisher/Email"), config.publisherEmail).toString();
        config.codecInstaller = ini.value(QStringLiteral("Film/CodecInstaller"), config.codecInstaller).toString();
        // Asked for with contains() so that only a file naming a store changes it: "haslo.ini" in
        // /etc/kolva/kolva.conf becomes /etc/kolva/haslo.ini.
        if (ini.contains(QStringLiteral("Password/Store"))) {
            config.passwordStore = ini.value(QStringLiteral("Password/Store")).toString();
            if (QDir::isRelativePath(config.passwordStore))
                config.passwordStore = QFileInfo(path).absolutePath() + QLatin1Char('/') + config.passwordStore;
        }
    }

    // Being set is enough: an empty variable still replaces the value from the files.
    if (qEnvironmentVariableIsSet("KOLVA_DB_LOCATION"))
        config.databaseLocation = qEnvironmentVariable("KOLVA_DB_LOCATION");
    if (qEnvironmentVariableIsSet("KOLVA_DB_PASSWORD"))
        config.databasePassword = qEnvironmentVariable("KOLVA_DB_PASSWORD");
    bool ok = false;
    const int pause = qEnvironmentVariableIntValue("KOLVA_STARTUP_PAUSE_MS", &ok);
    // Text that is not a number, or a negative one such as -5, leaves the 2000 ms in place; 0 is
    // accepted.
    if (ok && pause >= 0)
        config.startupPauseMs = pause;
    return config;
}

QString Config::resolvedDatabaseLocation(const QString &programFolder) const
{
    // The server test comes first: host:path is not an absolute path either, and would otherwise
    // get the program folder put in front.
    if (!serverOfLocation(databaseLocation).isEmpty())
        return databaseLocation;
    if (QDir::isAbsolutePath(databaseLocation))
        return databaseLocation;
    return programFolder + databaseLocation;
}

} // namespace kolva
