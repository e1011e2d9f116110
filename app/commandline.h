#pragma once

#include <QString>
#include <QStringList>

namespace kolva {

// What the command line asks for, read once Qt has taken its own options out of it.
struct CommandLine
{
    QString programFolder; // --program-folder: the folder with kolva.conf (and, unless --content says otherwise, dane/)
    QString contentFolder; // --content: the folder with dane/, e.g. a shared network folder
    QString error; // a Polish message for an unknown option or a missing value; empty when the line is fine
};

// arguments as the program got them, the program's name first.
CommandLine parseCommandLine(const QStringList &arguments);

// The text of --help and of --version, in Polish.
QString commandLineHelp(const QString &programName);
QString versionText();
// The text to print when the arguments (as the program got them, Qt's own options still among them) ask for help or
// the version; empty otherwise.
QString helpOrVersionText(const QStringList &arguments);

// The folder with kolva.conf when none is given: the program's own folder when it holds the configuration or the
// content (a build folder, a copied program), otherwise share/kolva beside the installed program's bin/.
QString defaultProgramFolder(const QString &applicationFolder);

} // namespace kolva
