/*
 * Checks the arithmetic that places a picture in a preview viewport: the zoom it opens at, how far
 * it may be moved, which point stays put while zooming, and what a scroll bar gets. It also checks
 * how one picture's file name is derived from another's. Everything under test is a plain function
 * of its arguments, so the cases share no state and need no order. Where a slot has a partner
 * ending in _data, Qt Test fills the table from that one first and then runs the slot once per
 * row.
 */
#include "previewgeometry.h"

#include <QTest>

using namespace kolva::preview;

class PreviewGeometryTest : public QObject
{
    Q_OBJECT
private slots:
    void fitZoom_data()
    {
        QTest::addColumn<int>("picture");
        QTest::addColumn<int>("viewport");
        QTest::addColumn<int>("zoom");
        QTest::newRow("narrow page opens at its own size") << 300 << 400 << 100;
        QTest::newRow("just too wide") << 384 << 400 << 100;
        // The width to fill is the viewport less 16: 516 leaves 500, half of 1000. By the same sum
        // 400 leaves 384, so a picture of 384 still gets 100.
        QTest::newRow("wide page fits the width") << 1000 << 516 << 50;
        // 400 / 10000 would be 4 percent, which the lower bound raises to 10.
        QTest::newRow("very wide page stops at 10") << 10000 << 416 << 10;
        QTest::newRow("undecodable picture") << 0 << 400 << 100;
    }
    void fitZoom()
    {
        QFETCH(int, picture);
        QFETCH(int, viewport);
        QFETCH(int, zoom);
        // The slot has the same name and hides the free function inside the class, so the call
        // must be qualified.
        QCOMPARE(kolva::preview::fitZoom(picture, viewport), zoom);
    }

    void clampOffset_data()
    {
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QPoint>("clamped");
        // Viewport 600 x 500.
        QTest::newRow("smaller picture is centred") << QPoint(-50, 3) << QSize(300, 200) << QPoint(150, 150);
        QTest::newRow("left edge at most 8 inside") << QPoint(40, 20) << QSize(1000, 1400) << QPoint(8, 8);
        // The lowest offsets are 600 - 1000 - 8 = -408 and 500 - 1400 - 8 = -908.
        QTest::newRow("right edge at most 8 inside") << QPoint(-900, -2000) << QSize(1000, 1400) << QPoint(-408, -908);
        QTest::newRow("inside the range stays") << QPoint(-100, -300) << QSize(1000, 1400) << QPoint(-100, -300);
        // An equal size is not centred: 30 is cut to 8, while 0 lies between -8 and 8 and stays.
        QTest::newRow("as wide as the viewport") << QPoint(30, 0) << QSize(600, 500) << QPoint(8, 0);
    }
    void clampOffset()
    {
        QFETCH(QPoint, offset);
        QFETCH(QSize, image);
        QFETCH(QPoint, clamped);
        QCOMPARE(kolva::preview::clampOffset(offset, image, QSize(600, 500)), clamped);
    }

    void zoom_keepsTheAnchoredPointUnderThePointer()
    {
        const QSize viewport(600, 500);
        const QRect image(-200, 8, 1000, 1400);
        const QPoint pointer(700, 100); // in picture coordinates; on screen at (500, 108)
        const QPoint anchor = zoomAnchor(true, pointer, image, viewport);
        QCOMPARE(anchor, QPoint(70, 7));
        const QRect zoomed = zoom(image, QSize(1200, 1680), anchor, viewport);
        // Anchors are whole percents. 700 / 1000 is exactly 70, but 100 / 1400 is cut to 7, so
        // only the horizontal position can be checked to the pixel.
        QCOMPARE(zoomed.left() + pointer.x() * 1200 / 1000, 500);
        QCOMPARE(zoomed.size(), QSize(1200, 1680));
    }

    void zoom_nearTheRightEdge_isHeldByTheMargin()
    {
        const QSize viewport(600, 500);
        const QRect image(-408, 8, 1000, 1400); // right edge 8 pixels inside
        const QRect zoomed = zoom(image, QSize(800, 1120), QPoint(100, 0), viewport);
        QCOMPARE(zoomed.left(), 600 - 800 - 8);
        QCOMPARE(zoomed.top(), 8);
    }

    void zoom_belowTheViewportSize_centres()
    {
        const QRect zoomed = zoom(QRect(-100, -100, 1000, 1400), QSize(200, 280), QPoint(10, 90), QSize(600, 500));
        QCOMPARE(zoomed, QRect(200, 110, 200, 280));
    }

    void zoomAnchor_withoutThePointerOrSize()
    {
        // Without the pointer the viewport's middle is the anchor: (300 + 100) / 1000 = 40 percent
        // across and 250 / 500 = 50 down.
        QCOMPARE(zoomAnchor(false, QPoint(1, 1), QRect(-100, 0, 1000, 500), QSize(600, 500)), QPoint(40, 50));
        // A picture shown 0 wide (an undecodable file) zooms about its middle instead of dividing by zero.
        QCOMPARE(zoomAnchor(true, QPoint(10, 10), QRect(300, 250, 0, 0), QSize(600, 500)), QPoint(50, 50));
        QCOMPARE(zoom(QRect(300, 250, 0, 0), QSize(0, 0), QPoint(50, 50), QSize(600, 500)), QRect(300, 250, 0, 0));
    }

    void scrollRangeFor_data()
    {
        QTest::addColumn<int>("image");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("shown");
        // Viewport 400.
        QTest::newRow("small picture") << 300 << 50 << 316 << 316 << -34 << false;
        QTest::newRow("exactly fits with its margins") << 368 << 16 << 384 << 384 << 0 << false;
        // The maximum is the image plus 16, the page is 384 or the maximum if that is smaller, and
        // the position is 16 - offset. The bar shows once the maximum exceeds the page, here 385
        // against 384.
        QTest::newRow("one pixel more") << 369 << 8 << 385 << 384 << 8 << true;
        QTest::newRow("wide picture moved") << 1000 << -100 << 1016 << 384 << 116 << true;
    }
    void scrollRangeFor()
    {
        QFETCH(int, image);
        QFETCH(int, offset);
        const ScrollRange range = kolva::preview::scrollRangeFor(image, 400, offset);
        QTEST(range.maximum, "maximum");
        QTEST(range.page, "page");
        QTEST(range.position, "position");
        QTEST(range.shown, "shown");
    }

    void boundZoom_keepsTenToHundred()
    {
        QCOMPARE(boundZoom(100 + 10), 100);
        QCOMPARE(boundZoom(10 - 10), 10);
        QCOMPARE(boundZoom(55), 55);
        // 1754 * 20 / 100 = 350.8 is cut to 350, not rounded.
        QCOMPARE(zoomedSize(QSize(1240, 1754), 20), QSize(248, 350));
    }

    void templatePicture_data()
    {
        QTest::addColumn<QString>("example");
        QTest::addColumn<QString>("empty");
        QTest::newRow("plain") << "/d/dane/dokum/page.png"
                               << "/d/dane/dokum/page2.png";
        QTest::newRow("upper-case extension") << "FORM.PNG"
                                              << "FORM2.PNG";
        // The 2 goes before the last dot only, and a dot in a folder name does not count.
        QTest::newRow("two dots") << "karta.v1.png"
                                  << "karta.v12.png";
        QTest::newRow("no extension") << "karta"
                                      << "karta2";
        QTest::newRow("dot only in a folder") << "/d/dane.v2/karta"
                                              << "/d/dane.v2/karta2";
    }
    void templatePicture()
    {
        QFETCH(QString, example);
        QFETCH(QString, empty);
        QCOMPARE(kolva::preview::templatePicture(example), empty);
    }
};

QTEST_APPLESS_MAIN(PreviewGeometryTest)
#include "previewgeometry_test.moc"
