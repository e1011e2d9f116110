/*
 * Checks, on real files in a temporary folder, how names given by the content are turned into
 * paths and which of those paths may be read. The test slots share m_dir: initTestCase puts two
 * empty files there first, and later slots add files, links and a fifo that stay for the slots
 * after them. A slot ending in _data supplies rows to the slot it is named after, which runs once
 * per row.
 */
#include "contentfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace kolva;

class ContentFilesTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Creates an empty file with its parent folders. A failing QVERIFY marks the running test as
    // failed but returns from this helper alone, so the caller goes on.
    void touch(const QString &relative)
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private slots:
    void initTestCase()
    {
        touch("dane/praktyk/monitor.png");
        touch("dane/Dokum/Karta_Oceny.rtf");
    }

    void resolveContentPath_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("found");
        QTest::newRow("exact") << "dane/praktyk/monitor.png"
                               << "dane/praktyk/monitor.png";
        QTest::newRow("other case") << "dane/praktyk/Monitor.PNG"
                                    << "dane/praktyk/monitor.png";
        QTest::newRow("backslashes") << "dane\\praktyk\\monitor.png"
                                     << "dane/praktyk/monitor.png";
        QTest::newRow("folder in other case") << "DANE/dokum/karta_oceny.RTF"
                                              << "dane/Dokum/Karta_Oceny.rtf";
        // With no file to match in another case, the name keeps its own case, yet its backslashes
        // still become slashes.
        QTest::newRow("missing keeps the name") << "dane\\praktyk\\brak.png"
                                                << "dane/praktyk/brak.png";
    }
    void resolveContentPath()
    {
        QFETCH(QString, given);
        QFETCH(QString, found);
        // The namespace is spelled out because the slot of the same name hides the free function
        // inside this class.
        QCOMPARE(kolva::resolveContentPath(m_dir.path() + "/" + given), m_dir.path() + "/" + found);
    }

    // A file named by the content is used only when it is a plain file inside its folder; anything else is refused
    // before it is opened (a fifo would hold the reader for ever, a device would never end).
    void contentFileState_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<ContentFileState>("state");
        QTest::newRow("plain file") << "dane/praktyk/monitor.png" << ContentFileState::Usable;
        QTest::newRow("missing") << "dane/praktyk/brak.png" << ContentFileState::Missing;
        // Two steps up from dane/praktyk lead to poza.png in m_dir. That file exists, so the
        // expected state cannot come from a missing file.
        QTest::newRow("way out") << "dane/praktyk/../../poza.png" << ContentFileState::OutsideFolder;
        QTest::newRow("link out") << "dane/praktyk/link.png" << ContentFileState::OutsideFolder;
        // The target is both outside the folder and no plain file; being outside has to win.
        QTest::newRow("link to a device") << "dane/praktyk/zero.png" << ContentFileState::OutsideFolder;
        QTest::newRow("folder") << "dane/praktyk/folder.png" << ContentFileState::NotAFile;
        QTest::newRow("fifo") << "dane/praktyk/fifo.png" << ContentFileState::NotAFile;
    }
    // This body runs for each row, so from the second row on the links and the fifo already exist.
    // Making them again fails without harm, which is why those results are not checked.
    void contentFileState()
    {
        QFETCH(QString, name);
        QFETCH(ContentFileState, state);
        const QString praktyk = m_dir.filePath("dane/praktyk/");
        touch("poza.png");
        QFile::link(m_dir.filePath("poza.png"), praktyk + "link.png");
        QFile::link("/dev/zero", praktyk + "zero.png");
        QDir().mkpath(praktyk + "folder.png");
        ::mkfifo(QFile::encodeName(praktyk + "fifo.png").constData(), 0600);
        QCOMPARE(kolva::contentFileState(m_dir.filePath(name), praktyk), state);
    }

    void isInsideFolder_refusesWayOutAndLinksOut()
    {
        const QString dane = m_dir.filePath("dane");
        QVERIFY(isInsideFolder(dane + "/praktyk/monitor.png", dane));
        // The path leads to dane2, whose name begins with dane: comparing the start of the text
        // alone would take it for a path inside.
        QVERIFY(!isInsideFolder(dane + "/../dane2/x", dane));
        QVERIFY(!isInsideFolder("/etc/passwd", dane));
        QFile::link("/etc/passwd", dane + "/praktyk/passwd");
        QVERIFY(!isInsideFolder(dane + "/praktyk/passwd", dane));
    }
};

QTEST_GUILESS_MAIN(ContentFilesTest)
#include "contentfiles_test.moc"
