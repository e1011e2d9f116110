/*
 * Reads the arguments into a CommandLine and builds the help and version texts, with one option
 * table behind both the parser and the help. helpOrVersionText() compares the raw arguments
 * itself, so it needs no application object, while parseCommandLine() stops at the first problem
 * and then leaves both folders empty. defaultProgramFolder() looks only at the disk.
 */
#include "commandline.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace kolva {

namespace {

// A null valueName marks a switch that takes no value. Names are read as Latin-1 and descriptions
// as UTF-8, which the Polish letters need.
struct OptionText
{
    const char *name;
    const char *valueName;
    const char *description;
};

// The options with their Polish descriptions; --help and --version are plain options here (helpOrVersionText()
// answers them before Qt starts), so that nothing of Qt's own English help text is used.
const OptionText kOptions[] = {
    {"program-folder", "folder", "Folder z plikiem kolva.conf (domyślnie: folder programu albo share/kolva instalacji)."},
    {"content", "folder", "Folder z treścią programu (podfolder dane/), np. folder udostępniony w sieci."},
    {"version", nullptr, "Wyświetla wersję programu."},
    {"help", nullptr, "Wyświetla ten opis."},
};

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Makes -content mean --content rather than a run of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const OptionText &option : kOptions) {
        QCommandLineOption parsed(QString::fromLatin1(option.name), QString::fromUtf8(option.description));
        if (option.valueName)
            parsed.setValueName(QString::fromLatin1(option.valueName));
        parser.addOption(parsed);
    }
    // The short forms are registered so that parsing accepts them; being outside the table, they
    // do not appear in the help.
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("?")}));
    parser.addOption(QCommandLineOption(QStringLiteral("v")));

    CommandLine line;
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        // With no unknown name to report, the trouble lies in an option's value.
        line.error = unknown.isEmpty()
                         ? QStringLiteral("Brak wartości opcji. Opis opcji: --help")
                         : QStringLiteral("Nieznana opcja: %1. Opis opcji: --help").arg(unknown.first());
        return line;
    }
    if (!parser.positionalArguments().isEmpty()) {
        line.error = QStringLiteral("Nieoczekiwany argument: %1. Opis opcji: --help").arg(parser.positionalArguments().first());
        return line;
    }
    // An option that was not given yields an empty string, so the caller can tell that it has to
    // use a default.
    line.programFolder = parser.value(QStringLiteral("program-folder"));
    line.contentFolder = parser.value(QStringLiteral("content"));
    return line;
}

QString commandLineHelp(const QString &programName)
{
    QString text = QStringLiteral("Użycie: %1 [opcje]\n\nArvelle — podręcznik i samouczek.\n\nOpcje:\n").arg(programName);
    for (const OptionText &option : kOptions) {
        QString name = QStringLiteral("  --") + QString::fromLatin1(option.name);
        if (option.valueName)
            name += QStringLiteral(" <") + QString::fromLatin1(option.valueName) + QLatin1Char('>');
        // Padding never cuts: "  --program-folder <folder>" is 27 characters long and still gets
        // one space before its description.
        text += name.leftJustified(28) + QString::fromUtf8(option.description) + QLatin1Char('\n');
    }
    return text;
}

QString versionText()
{
    return QStringLiteral("Arvelle %1\n").arg(QStringLiteral(KOLVA_VERSION));
}

QString helpOrVersionText(const QStringList &arguments)
{
    const QStringList options = arguments.mid(1);
    // Help has its own pass before the version, so "-v --help" prints the help whatever the order.
    for (const QString &argument : options) {
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h") || argument == QLatin1String("-?"))
            return commandLineHelp(QStringLiteral("kolva"));
    }
    for (const QString &argument : options) {
        if (argument == QLatin1String("--version") || argument == QLatin1String("-v"))
            return versionText();
    }
    return QString();
}

QString defaultProgramFolder(const QString &applicationFolder)
{
    const QDir own(applicationFolder);
    if (QFileInfo::exists(own.filePath(QStringLiteral("kolva.conf"))) ||
        QFileInfo(own.filePath(QStringLiteral("dane"))).isDir())
        return own.absolutePath();
    // For a program in /usr/bin this gives /usr/share/kolva.
    const QString installed = QDir::cleanPath(own.filePath(QStringLiteral("../share/kolva")));
    if (QFileInfo(installed).isDir())
        return installed;
    // With nothing found in either place, the program's own folder is still returned, so the
    // caller gets a path but no promise that kolva.conf is there.
    return own.absolutePath();
}

} // namespace kolva
