// The program's pictures on a screen of twice the pixel density: every picture has its companion rendered at twice
// the size, and what the windows are handed is that one, not the small one blown up.
#include "artwork.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>

using namespace kolva;

class ArtworkTest : public QObject
{
    Q_OBJECT

private slots:
    void everyPicture_hasACompanionOfTwiceItsSize()
    {
        const QStringList pictures = QDir(QStringLiteral(":/art")).entryList({"*.png"}, QDir::Files);
        // The count includes the "@2x" files; it keeps the loop from passing with nothing to check
        // when the resources are not linked in.
        QVERIFY(pictures.size() > 20);
        for (const QString &name : pictures) {
            if (name.contains('@'))
                continue;
            const QImage small(":/art/" + name);
            const QImage large(":/art/" + QString(name).replace(".png", "@2x.png"));
            QVERIFY2(!large.isNull(), qPrintable(name));
            QCOMPARE(large.size(), small.size() * 2);
        }
    }

    void artPixmap_atTwiceTheDensity_isTheLargePicture_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("banner") << ":/art/banner.png";
        QTest::newRow("splash") << ":/art/splash.png";
        QTest::newRow("answer mark") << ":/art/test_on.png";
    }
    void artPixmap_atTwiceTheDensity_isTheLargePicture()
    {
        QFETCH(QString, path);
        // Holds through the scale factor set in main(); at a ratio of 1 the checks below would say
        // nothing about the large picture.
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        QLabel label;
        const QPixmap pixmap = artPixmap(path, &label);
        const QImage small(path);
        QCOMPARE(pixmap.devicePixelRatio(), 2.0);
        // Pixels divided by the ratio: a large picture of twice the size, at ratio 2.0, takes up
        // the same room in a layout as the small one.
        QCOMPARE(pixmap.deviceIndependentSize().toSize(), small.size());
        // Both sides are brought to one pixel format, so the comparison is about the pixels and
        // not about how each image happens to be stored. A small picture scaled up would fail
        // here.
        QCOMPARE(pixmap.toImage().convertToFormat(QImage::Format_ARGB32),
                 QImage(QString(path).replace(".png", "@2x.png")).convertToFormat(QImage::Format_ARGB32));
    }

    void artPixmap_ofAFileThatIsNoPicture_isEmpty()
    {
        QVERIFY(artPixmap(":/art/none.png", nullptr).isNull());
    }
};

int main(int argc, char *argv[])
{
    // Qt reads the scale factor while QApplication is being built, so setting it later would leave
    // the ratio unchanged.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    ArtworkTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "artwork_test.moc"
