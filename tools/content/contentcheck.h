#pragma once

#include <QString>
#include <QVector>

#include <optional>

namespace kolva::contenttool {

// One thing the checker found in a content database or its files.
struct Finding
{
    enum class Severity
    {
        Error,  // a learner meets a message, a dead link, a broken picture, an empty page, or content never shown
        Warning // it works in the program, but looks wrong or breaks elsewhere
    };

    Severity severity = Severity::Error;
    QString table;         // PRAKTYK1 ... SLOWNIK
    std::optional<int> id; // the row's ID; none for a finding about a whole table
    QString check;         // a short stable name, such as "missing-file"
    QString message;
};

// Where a content set lives: the folder holding dane/ (or dane/ itself, or the database file in it).
struct ContentLocation
{
    QString databasePath; // .../dane/KOLVA.FDB
    QString dataFolder;   // .../dane, with no trailing "/"
};

// Throws ContentError when the argument names neither a folder with dane/KOLVA.FDB nor a database file.
ContentLocation locateContent(const QString &argument);

// Reads the database read-only with the program's own database layer and checks it and the files under the data
// folder. Findings come in a fixed order: by table, then by ID. Throws ContentError when the database cannot be
// opened.
QVector<Finding> checkContent(const ContentLocation &location);

// "PRAKTYK2 1234: error: message [check]" (without " 1234" for a whole table).
QString formatFinding(const Finding &finding);
// {"database": ..., "errors": n, "warnings": n, "findings": [{"severity", "table", "id", "check", "message"}]}.
QByteArray findingsJson(const ContentLocation &location, const QVector<Finding> &findings);

// How the program turns the address of a clicked link into a link command: the presentation frame keeps what follows
// the last "/", "\" or ":", the glossary what follows its page's folder. href is the attribute as written.
QString slideLinkCommand(const QString &href);
QString glossaryLinkCommand(const QString &href);

} // namespace kolva::contenttool
