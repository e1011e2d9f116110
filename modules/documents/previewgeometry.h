#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace kolva {

// The geometry of the document preview: a picture of W0 x H0 pixels shown at P percent (10 to 100) in a viewport,
// moved by scroll bars within an 8-pixel margin. All arithmetic on integers, divisions truncating toward zero.
namespace preview {

constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 100;
constexpr int kMargin = 8;
constexpr int kBar = 16;

// The zoom at which a page opens: its own size when narrower than the viewport less 16, else fitted to that width.
int fitZoom(int pictureWidth, int viewportWidth);
// The zoom after a step (or any value) as the slider keeps it: within 10 to 100.
int boundZoom(int percent);
QSize zoomedSize(QSize picture, int percent);

// The point of the picture that stays put while zooming, in percent of the shown picture: the pointer's position
// over the picture when it is there, else the viewport's centre. A picture shown at 0 width or height has no
// percent to give: it is anchored at its middle.
QPoint zoomAnchor(bool pointerOverPicture, QPoint pointer, QRect image, QSize viewport);

// Keeps an offset so that a picture at least as large as the viewport shows its edge at most 8 pixels inside, and
// centres a smaller one.
QPoint clampOffset(QPoint offset, QSize image, QSize viewport);

// The picture's new place after a zoom to newSize about anchor (percent), clamped.
QRect zoom(QRect image, QSize newSize, QPoint anchor, QSize viewport);

struct ScrollRange
{
    int maximum = 0;
    int page = 0;
    int position = 0;
    bool shown = false;
};
// One scroll bar for an image extent, the viewport extent and the image's offset along that axis.
ScrollRange scrollRangeFor(int imageExtent, int viewportExtent, int offset);

// The empty template's picture: "2" before the extension (from the last dot of the file name).
QString templatePicture(const QString &path);

} // namespace preview
} // namespace kolva
