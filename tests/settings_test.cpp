/*
 * Checks how INI text is read, changed and saved, and how the program's settings are taken from it
 * and put back. Most tests build their input in memory from literal text; those that load or save
 * work in a temporary directory of their own. A fixed set of screens, window bounds and folder
 * stands in for the real desktop, so expected rectangles can be worked out by hand. Where a slot
 * has a partner ending in _data, Qt Test runs the partner first and then the slot once for every
 * row it added.
 */
#include "inifile.h"
#include "diskfull.h"
#include "settings.h"
#include "windows1250.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kolva;

namespace {

// Builds an IniFile from literal text without touching the disk. Splitting "a\n" gives "a" and an
// empty string, so one empty last element is dropped; otherwise the comparisons of lines() would
// see an extra blank line. Empty text ends up as no lines at all, which is how the tests express a
// missing file.
IniFile iniOf(const QString &text)
{
    IniFile ini;
    QStringList lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    ini.setLines(lines);
    return ini;
}

const QRect kWorkArea(0, 0, 1920, 1040);

// Two screens side by side: the first covers columns 0 to 1919, the second 1920 to 3199. The
// expected bounds in the readSettings tests are derived from these numbers, so changing one here
// means reworking those rows.
SettingsEnvironment environment()
{
    SettingsEnvironment e;
    e.workArea = kWorkArea;
    e.workAreas = {kWorkArea, QRect(1920, 0, 1280, 1024)};
    e.mainWindow = QRect(100, 80, 891, 700);
    e.mainWindowMinimum = QSize(800, 500);
    e.documentsFolder = "/home/ola/Dokumenty/";
    return e;
}

} // namespace

// Qt Test runs the private slots as tests, so a helper added here must not be a slot. QVERIFY and
// QCOMPARE return from the slot when they fail, and the steps after them are then skipped.
class SettingsTest : public QObject
{
    Q_OBJECT
private slots:
    void readString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "[Dokumenty]\nDokumDir=/home/ola/Pisma/\n"
                               << "/home/ola/Pisma/";
        QTest::newRow("names in another case") << "[DOKUMENTY]\ndokumdir=/a/\n"
                                               << "/a/";
        QTest::newRow("blanks around") << "  [ Dokumenty ]  \n  DokumDir  =  /a b/  \n"
                                       << "/a b/";
        // The quotes go but the blanks inside them stay, which is the way to store a value that
        // begins or ends with a blank.
        QTest::newRow("quoted") << "[Dokumenty]\nDokumDir=\" /a/ \"\n"
                                << " /a/ ";
        QTest::newRow("equals sign in the value") << "[Dokumenty]\nDokumDir=/a=b/\n"
                                                  << "/a=b/";
        // A key with nothing after the equals sign yields an empty string, not the default; only
        // an absent key gives "brak".
        QTest::newRow("empty value is a value") << "[Dokumenty]\nDokumDir=\n"
                                                << "";
        QTest::newRow("first of two wins") << "[Dokumenty]\nDokumDir=/1/\nDokumDir=/2/\n"
                                           << "/1/";
        QTest::newRow("commented out") << "[Dokumenty]\n;DokumDir=/1/\n"
                                       << "brak";
        QTest::newRow("in another section") << "[Inne]\nDokumDir=/1/\n[Dokumenty]\n"
                                            << "brak";
        QTest::newRow("before any section") << "DokumDir=/1/\n[Dokumenty]\n"
                                            << "brak";
        QTest::newRow("missing file") << ""
                                      << "brak";
        // 3000 characters go in and the first 2047 come out, without an error.
        QTest::newRow("cut at 2047") << "[Dokumenty]\nDokumDir=" + QString(3000, 'x') + "\n" << QString(2047, 'x');
    }
    void readString()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        // "brak" is the default passed in. No row stores it as a value, so getting it back means
        // that the key was not found.
        QCOMPARE(iniOf(text).readString("Dokumenty", "DokumDir", "brak"), value);
    }

    void readInteger_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("flag");
        QTest::newRow("number") << "12" << 12 << true;
        QTest::newRow("negative") << "-35" << -35 << true;
        QTest::newRow("blanks") << " 7 " << 7 << true;
        QTest::newRow("zero") << "0" << 0 << false;
        QTest::newRow("any non-zero is true") << "5" << 5 << true;
        // Text that is not wholly a decimal number counts as no number, so the caller's default
        // comes back: -1 from readInteger, and true from the first readBool call. "12px" is not
        // read as 12.
        QTest::newRow("words") << "tak" << -1 << true;
        QTest::newRow("number with a tail") << "12px" << -1 << true;
        QTest::newRow("empty") << "" << -1 << true;
        QTest::newRow("not decimal") << "0x10" << -1 << true;
    }
    void readInteger()
    {
        QFETCH(QString, stored);
        QFETCH(int, value);
        QFETCH(bool, flag);
        const IniFile ini = iniOf("[Testy]\nDzwieki=" + stored + "\n");
        QCOMPARE(ini.readInteger("Testy", "Dzwieki", -1), value);
        QCOMPARE(ini.readBool("Testy", "Dzwieki", true), flag);
        // With false as the default, only a stored non-zero number gives true. The expression
        // takes -1 as the sign that the default was used, so a row that stores -1 itself would not
        // fit this test.
        QCOMPARE(ini.readBool("Testy", "Dzwieki", false), value != -1 && value != 0);
    }

    void write_keepsWhatItDoesNotKnow_andTheSpellingOfNames()
    {
        IniFile ini = iniOf("; ustawienia\n"
                            "[okno]\n"
                            "STAN = 1\n"
                            "Inny=7\n"
                            "\n"
                            "[Cudze]\n"
                            "klucz=wartość\n");
        ini.writeInteger("Okno", "Stan", 2);
        ini.writeInteger("Okno", "Szer", 900);
        ini.writeBool("Testy", "Dzwieki", false);
        // The existing key keeps its spelling but loses the blanks around the equals sign: "STAN =
        // 1" becomes "STAN=2". A new key goes after the last key of its section, before the blank
        // line that ends it. A new section goes to the end, with a blank line in front.
        QCOMPARE(ini.lines(), QStringList({"; ustawienia", "[okno]", "STAN=2", "Inny=7", "Szer=900", "", "[Cudze]",
                                           "klucz=wartość", "", "[Testy]", "Dzwieki=0"}));
    }

    // Reading strips outer blanks and a surrounding pair of double quotes, so a value that has
    // these itself comes back whole only if writing protects it. The other rows hold characters
    // that mean something elsewhere in an INI file.
    void writeString_thenRead_givesTheSameText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "/home/ola/Pisma/";
        QTest::newRow("Polish letters") << "/home/ola/Żółte teczki/";
        QTest::newRow("leading blank") << " /a/";
        QTest::newRow("trailing blank") << "/a/ ";
        QTest::newRow("in quotes") << "\"/a/\"";
        QTest::newRow("in single quotes") << "'a'";
        QTest::newRow("semicolon and brackets") << ";[a]=b";
        QTest::newRow("empty") << "";
    }
    void writeString_thenRead_givesTheSameText()
    {
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString path = dir.filePath("kolva.ini");
        IniFile written;
        QVERIFY(written.writeString("Dokumenty", "DokumDir", value));
        QVERIFY(written.save(path));
        // A second object reads the file, so the value must have passed through the disk and not
        // merely stayed in memory.
        IniFile read;
        QVERIFY(read.load(path));
        QCOMPARE(read.readString("Dokumenty", "DokumDir", "brak"), value);
    }

    void writeString_withALineBreak_isRefusedAndChangesNothing()
    {
        IniFile ini = iniOf("[Dokumenty]\nDokumDir=/a/\n");
        // Stored as it stands, this value would break into three lines and bring in a section and
        // a key of its own. A lone carriage return is refused too, and in both cases the old value
        // stays.
        QVERIFY(!ini.writeString("Dokumenty", "DokumDir", "/a\n[Okno]\nStan=2"));
        QVERIFY(!ini.writeString("Dokumenty", "DokumDir", "/a\r/"));
        QCOMPARE(ini.lines(), QStringList({"[Dokumenty]", "DokumDir=/a/"}));
    }

    void load_aFileInTheWindowsCodePage_readsItsLetters()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("kolva.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // In Windows-1250 the letter ż is the byte BF, which cannot follow a plain "a" in UTF-8,
        // so these bytes have to be read in the code page to give the right letters. The lines end
        // in CR LF, and neither character may show up in the value.
        file.write("[Dokumenty]\r\nDokumDir=" + toWindows1250("C:\\Moje dokumenty\\Zażółć\\") + "\r\n");
        file.close();
        IniFile ini;
        QVERIFY(ini.load(file.fileName()));
        QCOMPARE(ini.readString("Dokumenty", "DokumDir", {}), "C:\\Moje dokumenty\\Zażółć\\");
    }

    // Editors put a byte order mark in front of the text, some more than one; none of them belongs to the first line.
    void load_byteOrderMarksBeforeTheText_areNotPartOfIt_data()
    {
        QTest::addColumn<int>("marks");
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
        QTest::newRow("three") << 3;
    }
    void load_byteOrderMarksBeforeTheText_areNotPartOfIt()
    {
        QFETCH(int, marks);
        QTemporaryDir dir;
        const QString path = dir.filePath("kolva.ini");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\xEF\xBB\xBF").repeated(marks) + "[Okno]\nStan=1\n");
        file.close();
        IniFile ini;
        QVERIFY(ini.load(path));
        // A mark left in front of "[Okno]" would keep the line from being a section header, and
        // the default 0 would come back instead of 1.
        QCOMPARE(ini.readInteger("Okno", "Stan", 0), 1);
        QVERIFY(ini.writeString("Okno", "Stan", "2"));
        // The write has to find the existing section and key. Had the header not been recognised,
        // a second [Okno] would appear at the end.
        QCOMPARE(ini.lines(), QStringList({"[Okno]", "Stan=2"}));
        QVERIFY(ini.save(path));
        IniFile read;
        QVERIFY(read.load(path));
        QCOMPARE(read.readInteger("Okno", "Stan", 0), 2);
    }

    void save_whereNoFileCanBe_fails()
    {
        QTemporaryDir dir;
        QFile plain(dir.filePath("plik"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        IniFile ini = iniOf("[Testy]\nDzwieki=1\n");
        // Here "plik" is an ordinary file, so nothing can be created beneath it. In the next check
        // the directory "brak" does not exist, and save reports failure instead of creating it.
        QVERIFY(!ini.save(dir.filePath("plik/kolva.ini")));
        QVERIFY(!ini.save(dir.filePath("brak/kolva.ini")));
    }

    // A disk that takes part of the file: the save fails and the file it would have replaced is left whole.
    void save_onAFullDisk_failsAndKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("kolva.ini");
        QVERIFY(iniOf("[Okno]\nStan=0\n").save(path));
        IniFile longer = iniOf("[Okno]\nStan=2\nLewo=120\nGora=80\n");
        // Starts as true so that the check below passes only if save itself returned false.
        bool saved = true;
        {
            // The block limits the full disk to this one save: the guard is gone before the file
            // is loaded again, and the old file was written before it came into being.
            const testing::DiskFull full;
            saved = longer.save(path);
        }
        QVERIFY(!saved);
        IniFile read;
        QVERIFY(read.load(path));
        QCOMPARE(read.lines(), QStringList({"[Okno]", "Stan=0"}));
    }

    void sectionExists_needsAKey()
    {
        QVERIFY(iniOf("[Okno]\nStan=0\n").sectionExists("okno"));
        // Comments and blank lines do not make a section exist, and the key that follows belongs
        // to [Testy].
        QVERIFY(!iniOf("[Okno]\n; nic\n\n[Testy]\nDzwieki=0\n").sectionExists("Okno"));
        QVERIFY(!iniOf("").sectionExists("Okno"));
    }

    // Above 1200 x 800 the glossary is 600 x 400, otherwise half the work area each way, and it
    // sits in the bottom right corner. For 1023 x 737 the halves are 511 and 368, so it starts at
    // 1023 - 511 = 512 and 737 - 368 = 369. An offset work area shifts the corner: 60 + 1860 - 600
    // = 1320.
    void defaultGlossaryBounds_data()
    {
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QRect>("glossary");
        QTest::newRow("large") << QRect(0, 0, 1920, 1040) << QRect(1320, 640, 600, 400);
        QTest::newRow("exactly 1200 x 800 is not larger") << QRect(0, 0, 1200, 800) << QRect(600, 400, 600, 400);
        QTest::newRow("small, halves rounded down") << QRect(0, 0, 1023, 737) << QRect(512, 369, 511, 368);
        QTest::newRow("work area not at the origin") << QRect(60, 30, 1860, 1050) << QRect(1320, 680, 600, 400);
    }
    void defaultGlossaryBounds()
    {
        QFETCH(QRect, workArea);
        QFETCH(QRect, glossary);
        QCOMPARE(kolva::defaultGlossaryBounds(workArea), glossary);
    }

    void read_withoutAFile_givesTheFirstRunValues()
    {
        const Settings s = readSettings(IniFile(), environment());
        QCOMPARE(s.windowState, 0);
        // The work area less 10 pixels on every side: 1920 - 20 by 1040 - 20. The current window
        // bounds from the environment are not used when there is no [Okno] section.
        QCOMPARE(s.mainWindow, QRect(10, 10, 1900, 1020));
        QCOMPARE(s.saveFolder, "/home/ola/Dokumenty/");
        QCOMPARE(s.sounds, true);
        QCOMPARE(s.glossary, QRect(1320, 640, 600, 400));
        QCOMPARE(s.showSaveAsHint, true);
        QCOMPARE(s.highContrast, false);
        QCOMPARE(s.resume, false);
    }

    // Every stored value differs from its first-run value, so a key that was not read would show
    // up as a failure.
    void read_everyKey()
    {
        const Settings s = readSettings(iniOf("[Okno]\nStan=1\nOdLewej=40\nOdGory=30\nSzer=1000\nWys=600\n"
                                              "[Dokumenty]\nDokumDir=/srv/pisma/\n[Testy]\nDzwieki=0\n"
                                              "[Slownik]\nOdLewej=5\nOdGory=6\nSzer=300\nWys=200\n[Info]\ninfo1=0\n"
                                              "[Ekran]\nWysokiKontrast=1\n[Nauka]\nWznawiaj=1\n"),
                                        environment());
        QCOMPARE(s.windowState, 1);
        QCOMPARE(s.mainWindow, QRect(40, 30, 1000, 600));
        QCOMPARE(s.saveFolder, "/srv/pisma/");
        QCOMPARE(s.sounds, false);
        QCOMPARE(s.glossary, QRect(5, 6, 300, 200));
        QCOMPARE(s.showSaveAsHint, false);
        QCOMPARE(s.highContrast, true);
        QCOMPARE(s.resume, true);
    }

    void read_mainWindow_data()
    {
        QTest::addColumn<QString>("windowSection");
        QTest::addColumn<int>("state");
        QTest::addColumn<QRect>("bounds");
        // The main window stands at 100,80, 891 x 700 before reading.
        QTest::newRow("only the state: bounds as they were") << "Stan=2" << 2 << QRect(100, 80, 891, 700);
        QTest::newRow("some keys") << "OdGory=5\nWys=650" << 0 << QRect(100, 5, 891, 650);
        // Only 0, 1 and 2 are accepted; anything else becomes 0, and the bounds are not affected.
        QTest::newRow("state out of range") << "Stan=3" << 0 << QRect(100, 80, 891, 700);
        QTest::newRow("negative state") << "Stan=-1" << 0 << QRect(100, 80, 891, 700);
        QTest::newRow("state not a number") << "Stan=max" << 0 << QRect(100, 80, 891, 700);
        QTest::newRow("on the second screen") << "OdLewej=2000\nOdGory=10" << 0 << QRect(2000, 10, 891, 700);
        QTest::newRow("partly off screen stays") << "OdLewej=-700\nOdGory=-300" << 0 << QRect(-700, -300, 891, 700);
        // The stored width of 100 would end at column -691, off the screen. Widened to the minimum
        // of 800 the window reaches column 9, so the place is accepted, and the stored width is
        // returned unchanged.
        QTest::newRow("small but growing onto the screen")
            << "OdLewej=-790\nSzer=100" << 0 << QRect(-790, 80, 100, 700);
        QTest::newRow("wholly off screen: first-run place")
            << "Stan=2\nOdLewej=4000\nOdGory=100" << 2 << QRect(10, 10, 1900, 1020);
        // 700 rows starting at -800 end at -101, so nothing shows on either screen and the whole
        // rectangle is replaced, not just the top.
        QTest::newRow("above every screen") << "OdGory=-800" << 0 << QRect(10, 10, 1900, 1020);
        // Even at the minimum width of 800 the window would end at column -101.
        QTest::newRow("no size, left of the screens")
            << "Szer=0\nWys=0\nOdLewej=-900" << 0 << QRect(10, 10, 1900, 1020);
        QTest::newRow("empty section is no section") << "" << 0 << QRect(10, 10, 1900, 1020);
    }
    void read_mainWindow()
    {
        QFETCH(QString, windowSection);
        QFETCH(int, state);
        QFETCH(QRect, bounds);
        const Settings s = readSettings(iniOf("[Okno]\n" + windowSection + "\n"), environment());
        QCOMPARE(s.windowState, state);
        QCOMPARE(s.mainWindow, bounds);
    }

    void read_glossaryKeys_eachOverTheDefault()
    {
        const Settings s = readSettings(iniOf("[Slownik]\nSzer=500\n"), environment());
        // Only the width changes. The left edge stays at 1320, worked out for the default width of
        // 600, and is not moved to keep the window against the right edge.
        QCOMPARE(s.glossary, QRect(1320, 640, 500, 400));
    }

    void write_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("windowSection");
        QTest::newRow("normal") << 0
                                << QStringList({"[Okno]", "Stan=0", "OdLewej=40", "OdGory=30", "Szer=1000", "Wys=600"});
        // While the window is minimised or maximised only Stan is updated; s.mainWindow is ignored
        // and the four old bounds stay, ready for the window's return to normal.
        QTest::newRow("minimised keeps the normal bounds")
            << 1 << QStringList({"[Okno]", "Stan=1", "OdLewej=1", "OdGory=2", "Szer=803", "Wys=504"});
        QTest::newRow("maximised keeps the normal bounds")
            << 2 << QStringList({"[Okno]", "Stan=2", "OdLewej=1", "OdGory=2", "Szer=803", "Wys=504"});
    }
    void write()
    {
        QFETCH(int, state);
        QFETCH(QStringList, windowSection);
        // The old bounds differ from s.mainWindow in all four numbers, so the result shows which
        // of the two was kept.
        IniFile ini = iniOf("[Okno]\nStan=0\nOdLewej=1\nOdGory=2\nSzer=803\nWys=504\n[Obce]\nx=1\n");
        Settings s;
        s.windowState = state;
        s.mainWindow = QRect(40, 30, 1000, 600);
        s.saveFolder = "/srv/pisma/";
        s.sounds = false;
        s.glossary = QRect(5, 6, 300, 200);
        s.showSaveAsHint = false;
        s.highContrast = true;
        s.resume = true;
        writeSettings(ini, s);
        // The unknown section [Obce] stays where it was, and the missing sections are added after
        // it in the order they are written.
        QCOMPARE(ini.lines(), windowSection + QStringList({"[Obce]", "x=1", "", "[Dokumenty]", "DokumDir=/srv/pisma/", "",
                                                  "[Testy]", "Dzwieki=0", "", "[Slownik]", "OdLewej=5", "OdGory=6",
                                                  "Szer=300", "Wys=200", "", "[Info]", "info1=0", "", "[Ekran]",
                                                  "WysokiKontrast=1", "", "[Nauka]", "Wznawiaj=1"}));
    }

    void windowStateCode_data()
    {
        QTest::addColumn<Qt::WindowStates>("states");
        QTest::addColumn<int>("code");
        QTest::newRow("normal") << Qt::WindowStates(Qt::WindowNoState) << 0;
        QTest::newRow("active only") << Qt::WindowStates(Qt::WindowActive) << 0;
        QTest::newRow("minimised") << Qt::WindowStates(Qt::WindowMinimized) << 1;
        QTest::newRow("maximised") << Qt::WindowStates(Qt::WindowMaximized) << 2;
        // A window minimised while maximised carries both flags, so the minimised one has to be
        // tested first. The other rows name Qt::WindowStates outright because a single flag has
        // another type than the column.
        QTest::newRow("minimised from maximised") << (Qt::WindowMinimized | Qt::WindowMaximized) << 1;
    }
    void windowStateCode()
    {
        QFETCH(Qt::WindowStates, states);
        QFETCH(int, code);
        // The kolva:: prefix is needed because this slot has the same name and hides the free
        // function; defaultGlossaryBounds above needs it for the same reason.
        QCOMPARE(kolva::windowStateCode(states), code);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The include after it brings in
// the moc output, which a Q_OBJECT class defined in a .cpp file requires.
QTEST_GUILESS_MAIN(SettingsTest)
#include "settings_test.moc"
