/*
 * Checks what is settled before the main window exists: the options, the help and version texts,
 * the program folder and Qt's translation. Most tests call the functions directly with made-up
 * arguments and temporary folders. One starts the built program as a separate process, because
 * needing no display can be seen only from outside. The folder test builds up one directory tree
 * step by step, so its steps depend on their order.
 */
#include "commandline.h"
#include "translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kolva;

class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<QString>("contentFolder");
        QTest::addColumn<QString>("error");
        // The first entry is the program's own name and is not taken for a stray argument, unlike
        // "plik.txt" in the last row. Empty folders mean the option was not given.
        QTest::newRow("nothing") << QStringList{"kolva"} << "" << "" << "";
        QTest::newRow("program folder") << QStringList{"kolva", "--program-folder", "/opt/k"} << "/opt/k" << "" << "";
        QTest::newRow("program folder with =") << QStringList{"kolva", "--program-folder=/opt/k"} << "/opt/k" << "" << "";
        QTest::newRow("content elsewhere") << QStringList{"kolva", "--content", "/srv/kurs"} << "" << "/srv/kurs" << "";
        QTest::newRow("both") << QStringList{"kolva", "--content", "/srv/kurs", "--program-folder", "/opt/k"} << "/opt/k"
                              << "/srv/kurs" << "";
        // In the failing rows both folders stay empty, and the error is a complete sentence that
        // points to --help.
        QTest::newRow("unknown option") << QStringList{"kolva", "--bogus"} << "" << ""
                                        << "Nieznana opcja: bogus. Opis opcji: --help";
        QTest::newRow("missing value") << QStringList{"kolva", "--content"} << "" << ""
                                       << "Brak wartości opcji. Opis opcji: --help";
        QTest::newRow("stray argument") << QStringList{"kolva", "plik.txt"} << "" << ""
                                        << "Nieoczekiwany argument: plik.txt. Opis opcji: --help";
    }
    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, programFolder);
        QFETCH(QString, contentFolder);
        QFETCH(QString, error);
        const CommandLine line = parseCommandLine(arguments);
        QCOMPARE(line.error, error);
        QCOMPARE(line.programFolder, programFolder);
        QCOMPARE(line.contentFolder, contentFolder);
    }

    void helpOrVersion_evenAmongQtsOwnOptions()
    {
        // The arguments are passed as typed, with Qt's "-platform offscreen" still among them,
        // since no application object has taken it out yet. The help must be found in spite of it.
        const QString help = helpOrVersionText({"kolva", "-platform", "offscreen", "--help"});
        QVERIFY(help.startsWith("Użycie: kolva [opcje]"));
        for (const char *option : {"--program-folder <folder>", "--content <folder>", "--version", "--help"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
        QCOMPARE(helpOrVersionText({"kolva", "-h"}), help);
        QVERIFY(QRegularExpression("^Arvelle \\d+\\.\\d+\\.\\d+\\n$").match(helpOrVersionText({"kolva", "--version"})).hasMatch());
        // Help wins even when --version comes first.
        QCOMPARE(helpOrVersionText({"kolva", "--version", "--help"}), help);
        // An empty text means neither was asked for and the program should go on starting.
        QVERIFY(helpOrVersionText({"kolva", "--content", "/srv/kurs"}).isEmpty());
    }

    // The program answers --help and --version without a display: Qt's own handling needed one and aborted.
    void program_helpAndVersion_withoutADisplay()
    {
        for (const char *option : {"--help", "--version"}) {
            QProcess program;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // All three variables go: without the display ones there is no screen to connect to,
            // and a leftover QT_QPA_PLATFORM such as "offscreen" would let Qt start anyway and
            // hide the need for a display.
            environment.remove("DISPLAY");
            environment.remove("WAYLAND_DISPLAY");
            environment.remove("QT_QPA_PLATFORM");
            program.setProcessEnvironment(environment);
            program.start(KOLVA_PROGRAM, {QString::fromLatin1(option)});
            // Allows 20 seconds; a program that hangs fails here instead of blocking the whole
            // test run.
            QVERIFY(program.waitForFinished(20000));
            // Comes before the exit code, which has a meaning only when the process ended
            // normally; an abort shows up as a crash here.
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), 0);
            const QString output = QString::fromUtf8(program.readAllStandardOutput());
            // Comparing with a QByteArray compares the characters; two plain char pointers would
            // be compared by address.
            QVERIFY2(output.startsWith(option == QByteArray("--help") ? "Użycie:" : "Arvelle "), qPrintable(output));
        }
    }

    void defaultProgramFolder_buildFolderThenInstalledShareFolder()
    {
        QTemporaryDir root;
        const QString bin = root.filePath("usr/bin");
        QVERIFY(QDir().mkpath(bin));
        // With neither data beside the program nor a share folder, the answer falls back to the
        // program's own folder.
        QCOMPARE(defaultProgramFolder(bin), bin);

        QVERIFY(QDir().mkpath(root.filePath("usr/share/kolva")));
        // From "usr/bin" the installed data is found in the neighbouring "usr/share/kolva", once
        // that folder exists.
        QCOMPARE(defaultProgramFolder(bin), root.filePath("usr/share/kolva"));

        // A program with its own configuration beside it (the build folder, a copied program) keeps to it.
        QFile conf(bin + "/kolva.conf");
        // Opening for writing creates the file, and its mere presence is enough: it stays empty.
        // The share folder still exists, so this shows which of the two wins.
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.close();
        QCOMPARE(defaultProgramFolder(bin), bin);
        // The configuration is removed first, so that the "dane" folder alone has to keep the
        // program to its own folder.
        QVERIFY(conf.remove());
        QVERIFY(QDir().mkpath(bin + "/dane"));
        QCOMPARE(defaultProgramFolder(bin), bin);
    }

    void qtTranslation_polishUnderAPolishLocale_noneUnderC()
    {
        QVERIFY(installQtTranslation(QLocale(QLocale::Polish, QLocale::Poland)));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Anuluj"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Szukaj w:"));
        // For the C locale there is nothing to install, which is reported as false.
        QVERIFY(!installQtTranslation(QLocale::c()));
    }
};

// Provides a QCoreApplication, which translators are installed into, without requiring a display
// for the test itself.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "commandline_test.moc"
