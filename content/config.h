#pragma once

#include <QString>
#include <QStringList>

namespace kolva {

// Installation values read from "kolva.conf" beside the program; the environment may override the database ones.
// None of them is ever logged.
struct Config
{
    // Database location: a path (relative ones are taken from the program folder) opened by the embedded engine,
    // or host:path to reach a Firebird server. Environment: KOLVA_DB_LOCATION, KOLVA_DB_PASSWORD.
    QString databaseLocation = QStringLiteral("dane/KOLVA.FDB");
    QString databasePassword;

    QStringList aboutLinks;     // maker, publisher, content partner
    QStringList publisherTexts; // company name, line of business, three register lines
    QStringList publisherLinks; // four web addresses
    QString publisherEmail;
    // A file name beside the program, offered when a film cannot be decoded; empty: a message names the film's format
    // and the system packages that bring decoders.
    QString codecInstaller;

    // The machine-wide file that keeps the access password's digest: "Password/Store" in kolva.conf, by default the
    // system-wide configuration folder. Deliberately not taken from the environment, where any user could point it
    // at an empty file and so start without the password.
    QString passwordStore;

    // Pause with the splash screen on top during start-up. Only the environment (KOLVA_STARTUP_PAUSE_MS) changes it:
    // tests and benchmarks shorten it.
    int startupPauseMs = 2000;

    // The built-in values, then programFolder's kolva.conf (the packaged one), then the machine's own file (by default
    // /etc/kolva/kolva.conf: the values it holds win), then the environment. A relative password store is taken
    // from the folder of the file that names it.
    static Config load(const QString &programFolder, const QString &machineFile = QStringLiteral("/etc/kolva/kolva.conf"));

    // The location as the client library takes it: a server address is kept, a relative path is made absolute.
    QString resolvedDatabaseLocation(const QString &programFolder) const;
};

} // namespace kolva
