#include "contentfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kolva;

class ContentFilesTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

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
        QTest::newRow("missing keeps the name") << "dane\\praktyk\\brak.png"
                                                << "dane/praktyk/brak.png";
    }
    void resolveContentPath()
    {
        QFETCH(QString, given);
        QFETCH(QString, found);
        QCOMPARE(kolva::resolveContentPath(m_dir.path() + "/" + given), m_dir.path() + "/" + found);
    }

    void isInsideFolder_refusesWayOutAndLinksOut()
    {
        const QString dane = m_dir.filePath("dane");
        QVERIFY(isInsideFolder(dane + "/praktyk/monitor.png", dane));
        QVERIFY(!isInsideFolder(dane + "/../dane2/x", dane));
        QVERIFY(!isInsideFolder("/etc/passwd", dane));
        QFile::link("/etc/passwd", dane + "/praktyk/passwd");
        QVERIFY(!isInsideFolder(dane + "/praktyk/passwd", dane));
    }
};

QTEST_GUILESS_MAIN(ContentFilesTest)
#include "contentfiles_test.moc"
