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
    QString codecInstaller = QStringLiteral("wmv9VCMsetup.exe"); // a file name beside the program

    // The machine-wide file that keeps the access password's digest: "Password/Store" in kolva.conf, by default the
    // system-wide configuration folder. Deliberately not taken from the environment, where any user could point it
    // at an empty file and so start without the password.
    QString passwordStore;

    // Pause with the splash screen on top during start-up. Only the environment (KOLVA_STARTUP_PAUSE_MS) changes it:
    // tests and benchmarks shorten it.
    int startupPauseMs = 2000;

    static Config load(const QString &programFolder);

    // The location as the client library takes it: a server address is kept, a relative path is made absolute.
    QString resolvedDatabaseLocation(const QString &programFolder) const;
};

} // namespace kolva
