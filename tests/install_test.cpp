// An installation into a temporary prefix holds what the desktop and the program need, laid out as the run folder,
// and an ordinary user can read all of it but change none of it.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

const QString appId = QStringLiteral(KOLVA_APP_ID);

// The value of a key of the [Desktop Entry] group.
QString desktopEntryValue(const QString &path, const QString &key)
{
    QFile file(path);
    // An unreadable file gives the same empty text as a missing key, so callers notice either by
    // comparing the value.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Keys count only inside the main group, since other groups of a desktop file may repeat names
    // such as Name or Exec. The "=" is part of the comparison, so asking for "Name" does not
    // return the "Name[pl]" line.
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return {};
}

// Relative path and size of every file under a folder.
QMap<QString, qint64> filesUnder(const QString &folder)
{
    // A map is ordered by path, so two trees compare equal whatever order the file system lists
    // them in.
    QMap<QString, qint64> files;
    // Hidden files are included, so a stray one shows up as a difference.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Paths are kept relative to the folder, which lets trees in different places be compared.
        files.insert(QDir(folder).relativeFilePath(path), it.fileInfo().size());
    }
    return files;
}

} // namespace

// One installation, made before the first test, serves all of them. The tests only read it or run
// the program from it, so their order does not matter.
class InstallTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installedFile_exists_data();
    void installedFile_exists();
    void binFolder_holdsOnlyTheProgram();
    void installedTree_isReadOnlyForOthers();
    void installedProgram_startsFromAnyFolder_onItsInstalledContent();
    void demoContentAndManual_matchTheRunFolder_data();
    void demoContentAndManual_matchTheRunFolder();
    void icon_isRenderedAtItsSize_data();
    void icon_isRenderedAtItsSize();
    void desktopEntry_namesTheInstalledProgramAndIcon();
    void metainfo_matchesTheDesktopEntryAndVersion();

private:
    QString installed(const QString &relative) const { return m_prefix.filePath(relative); }

    // Deletes the whole installation when the test object goes.
    QTemporaryDir m_prefix;
};

void InstallTest::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    QProcess install;
    // Error output is merged into standard output, so the readAll() below shows why an
    // installation failed.
    install.setProcessChannelMode(QProcess::MergedChannels);
    // Runs CMake's own install step on the finished build, with the prefix pointed at the
    // temporary folder instead of the configured one.
    install.start(QStringLiteral(CMAKE_COMMAND_PATH),
                  {QStringLiteral("--install"), QStringLiteral(KOLVA_BUILD_DIR), QStringLiteral("--prefix"),
                   m_prefix.path()});
    // Waits up to two minutes; it also returns false when CMake could not be started.
    QVERIFY(install.waitForFinished(120000));
    // The exit code means something only after a normal exit, so both are checked. A failure here
    // makes Qt Test skip the remaining tests.
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
             install.readAll().constData());
}

void InstallTest::installedFile_exists_data()
{
    QTest::addColumn<QString>("path");
    const QStringList paths = {
        QStringLiteral("bin/kolva"),
        QStringLiteral("share/kolva/kolva.conf"),
        QStringLiteral("share/kolva/dane/KOLVA.FDB"),
        QStringLiteral("share/kolva/manual/index.html"),
        QStringLiteral("share/applications/%1.desktop").arg(appId),
        QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId),
        QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(appId),
        QStringLiteral("share/man/man1/kolva.1.gz"),
        QStringLiteral("share/man/pl/man1/kolva.1.gz"),
    };
    // The path doubles as the row's name, so a failure report says which file is missing.
    for (const QString &path : paths)
        QTest::newRow(qPrintable(path)) << path;
}

void InstallTest::installedFile_exists()
{
    QFETCH(QString, path);
    const QFileInfo info(installed(path));
    QVERIFY2(info.isFile(), qPrintable(info.filePath()));
    QVERIFY(info.size() > 0);
}

void InstallTest::binFolder_holdsOnlyTheProgram()
{
    // Configuration and content belong in share/, not beside the executable.
    QCOMPARE(QDir(installed(QStringLiteral("bin"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("kolva")});
    QVERIFY(QFileInfo(installed(QStringLiteral("bin/kolva"))).isExecutable());
}

// Started from an unrelated folder, the installed program finds share/kolva, opens the demo content and shows its
// home page; its settings go to the user's configuration folder, nothing into the installation.
void InstallTest::installedProgram_startsFromAnyFolder_onItsInstalledContent()
{
    // Taken before the start, to prove at the end that running the program added, removed or
    // resized nothing in its installation.
    const QMap<QString, qint64> before = filesUnder(m_prefix.path());
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    // The runtime folder must belong to its user alone, or Qt complains about its permissions.
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Lets the program run without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    // Settings and data are steered into the temporary home, so the files of whoever runs the
    // tests stay untouched.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("KOLVA_STARTUP_PAUSE_MS"), QStringLiteral("0"));
    // Turns on the log category that carries the "home page loaded" line awaited below.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kolva.startup.info=true"));
    // The environment is copied from the test's own, so a value set there would otherwise reach
    // the program.
    environment.remove(QStringLiteral("KOLVA_PROGRAM_FOLDER"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(home.path());
    program.start(installed(QStringLiteral("bin/kolva")), {});
    QVERIFY(program.waitForStarted());
    QByteArray log;
    // Output arrives in pieces, so it is gathered in log and searched as a whole. The wait also
    // ends when the program stops by itself, which avoids sitting out the full 60 seconds after a
    // failed start.
    const bool shown = QTest::qWaitFor(
        [&] {
            log += program.readAllStandardError();
            return log.contains("home page loaded true") || program.state() == QProcess::NotRunning;
        },
        60000);
    // The program must answer this request with an orderly exit, because an exit code of 0 is
    // demanded below. kill() merely keeps a hanging process from outliving the test.
    program.terminate();
    if (!program.waitForFinished(20000))
        program.kill();
    // "shown" is also true when the program ended early, so the log is searched again for the line
    // itself.
    QVERIFY2(shown && log.contains("home page loaded true"), log.constData());
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(QFileInfo::exists(home.filePath(QStringLiteral("config/KOLVA/kolva.ini"))));
    QCOMPARE(filesUnder(m_prefix.path()), before);
}

void InstallTest::installedTree_isReadOnlyForOthers()
{
    // Every file readable by all and writable by its owner only; every folder open to all, writable by its owner
    // only; only the program itself executable.
    const QString program = installed(QStringLiteral("bin/kolva"));
    // Qt reports the owner's rights and those of the current user separately. The tester owns the
    // files just installed, so both sets of bits are expected; together this is mode 0644, and the
    // executable variant is 0755.
    const auto readOnlyFile = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
        | QFile::ReadGroup | QFile::ReadOther;
    const auto executable = readOnlyFile | QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
    int files = 0;
    QDirIterator it(m_prefix.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // The condition covers both parts of the "||": folders need the execute bit to be entered,
        // and the program needs it to run.
        const auto expected = info.isDir() || path == program ? executable : readOnlyFile;
        // Printed in hexadecimal because each digit is then one class, in the order owner, user,
        // group, other: 6644 for a plain file and 7755 for a folder or the program.
        QVERIFY2(info.permissions() == expected,
                 qPrintable(QStringLiteral("%1: %2").arg(path).arg(int(info.permissions()), 0, 16)));
        if (info.isFile())
            ++files;
    }
    // Guards against an almost empty tree, in which the loop would find nothing to object to.
    QVERIFY(files > 20);
}

void InstallTest::demoContentAndManual_matchTheRunFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("dane") << QStringLiteral("dane");
    QTest::newRow("manual") << QStringLiteral("manual");
}

void InstallTest::demoContentAndManual_matchTheRunFolder()
{
    QFETCH(QString, folder);
    const auto built = filesUnder(QStringLiteral(KOLVA_RUN_DIR "/") + folder);
    // A missing folder yields an empty map, and two empty maps would compare equal.
    QVERIFY(!built.isEmpty());
    QCOMPARE(filesUnder(installed(QStringLiteral("share/kolva/") + folder)), built);
}

void InstallTest::icon_isRenderedAtItsSize_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

void InstallTest::icon_isRenderedAtItsSize()
{
    QFETCH(int, size);
    // The first arg() fills both places of %1, so size 48 gives hicolor/48x48/apps.
    const QString path = installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId));
    QImage icon(path);
    QVERIFY2(!icon.isNull(), qPrintable(path));
    QCOMPARE(icon.size(), QSize(size, size));
    // The picture fills its square: its middle is opaque.
    QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
}

void InstallTest::desktopEntry_namesTheInstalledProgramAndIcon()
{
    const QString entry = installed(QStringLiteral("share/applications/%1.desktop").arg(appId));
    const QString exec = desktopEntryValue(entry, QStringLiteral("Exec"));
    // Only the first word is the command; arguments may follow it. It is a bare name without a
    // folder, so the entry works under any prefix whose bin folder is on the search path.
    QCOMPARE(exec.section(QLatin1Char(' '), 0, 0), QStringLiteral("kolva"));
    QVERIFY(QFileInfo(installed(QStringLiteral("bin/") + exec.section(QLatin1Char(' '), 0, 0))).isExecutable());
    const QString icon = desktopEntryValue(entry, QStringLiteral("Icon"));
    // The icon is also a bare name, without folder or extension, which the desktop looks up in its
    // icon theme. The two files checked below are what that lookup can find.
    QCOMPARE(icon, appId);
    QVERIFY(QFileInfo::exists(installed(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(icon))));
    QVERIFY(QFileInfo::exists(installed(QStringLiteral("share/icons/hicolor/48x48/apps/%1.png").arg(icon))));
    // The value is a list separated by semicolons; splitting it demands a whole entry and not just
    // a part of a longer word.
    QVERIFY(desktopEntryValue(entry, QStringLiteral("Categories")).split(QLatin1Char(';')).contains(
        QStringLiteral("Education")));
    for (const QString &key : {QStringLiteral("Name"), QStringLiteral("Name[pl]"), QStringLiteral("Comment"),
                              QStringLiteral("Comment[pl]")})
        QVERIFY2(!desktopEntryValue(entry, key).isEmpty(), qPrintable(key));
}

void InstallTest::metainfo_matchesTheDesktopEntryAndVersion()
{
    QFile file(installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId)));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    // newestRelease is filled by the first release element and kept from then on, so later, older
    // entries do not replace it.
    QString id, launchable, binary, newestRelease;
    while (!xml.atEnd()) {
        // Text, comments and end tags are passed over. readElementText() below moves the reader on
        // to the element's end tag, so the loop continues behind it.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("id"))
            id = xml.readElementText();
        else if (xml.name() == QLatin1String("launchable"))
            launchable = xml.readElementText();
        else if (xml.name() == QLatin1String("binary"))
            binary = xml.readElementText();
        else if (xml.name() == QLatin1String("release") && newestRelease.isEmpty())
            newestRelease = xml.attributes().value(QLatin1String("version")).toString();
    }
    // The loop also ends on malformed XML, because atEnd() is true after an error; without this
    // check a broken file would show up only as odd values.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(id, appId);
    QCOMPARE(launchable, appId + QStringLiteral(".desktop"));
    QCOMPARE(binary, QStringLiteral("kolva"));
    // The newest release comes first and is the version the build makes.
    QCOMPARE(newestRelease, QStringLiteral(KOLVA_VERSION));
}

// No window is created in this process, so a QCoreApplication is enough and the test needs no
// display. Reading the icons with QImage works without a GUI application.
QTEST_GUILESS_MAIN(InstallTest)
#include "install_test.moc"
