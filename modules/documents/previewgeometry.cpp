/*
 * Works out the zoom, place and scroll bars of a picture in a viewport from plain integers,
 * keeping no state. zoomedSize and zoomAnchor give the inputs of zoom, which shifts each axis with
 * zoomAxis and then bounds it with clampAxis. scrollRangeFor turns an offset into scroll bar
 * values.
 */
#include "previewgeometry.h"

#include <QtGlobal>

namespace kolva::preview {

int boundZoom(int percent)
{
    return qBound(kMinZoom, percent, kMaxZoom);
}

int fitZoom(int pictureWidth, int viewportWidth)
{
    if (pictureWidth < viewportWidth - kBar)
        return kMaxZoom;
    // The zero check guards the division. A width of 1200 in a viewport of 816 gives 800 * 100 /
    // 1200 = 66; a negative result is lifted to 10 by boundZoom.
    return boundZoom(pictureWidth > 0 ? (viewportWidth - kBar) * 100 / pictureWidth : kMaxZoom);
}

QSize zoomedSize(QSize picture, int percent)
{
    return QSize(picture.width() * percent / 100, picture.height() * percent / 100);
}

QPoint zoomAnchor(bool pointerOverPicture, QPoint pointer, QRect image, QSize viewport)
{
    if (image.width() <= 0 || image.height() <= 0)
        return QPoint(50, 50);
    if (pointerOverPicture)
        return QPoint(pointer.x() * 100 / image.width(), pointer.y() * 100 / image.height());
    return QPoint((viewport.width() / 2 - image.left()) * 100 / image.width(),
                  (viewport.height() / 2 - image.top()) * 100 / image.height());
}

namespace {

// An image of 1000 in a viewport of 600 may lie from -408 to 8; for a smaller image the offset is
// ignored.
int clampAxis(int offset, int image, int viewport)
{
    if (viewport > image)
        return (viewport - image) / 2;
    if (offset < viewport - image - kMargin)
        offset = viewport - image - kMargin;
    if (offset > kMargin)
        offset = kMargin;
    return offset;
}

// Growing from 1000 to 1200 about anchor 50 moves an offset of -100 to -200.
int zoomAxis(int offset, int oldExtent, int newExtent, int anchor, int viewport)
{
    if (newExtent > viewport)
        return offset + (oldExtent - newExtent) * anchor / 100;
    return (viewport - newExtent) / 2;
}

} // namespace

QPoint clampOffset(QPoint offset, QSize image, QSize viewport)
{
    return QPoint(clampAxis(offset.x(), image.width(), viewport.width()),
                  clampAxis(offset.y(), image.height(), viewport.height()));
}

QRect zoom(QRect image, QSize newSize, QPoint anchor, QSize viewport)
{
    const QPoint moved(zoomAxis(image.left(), image.width(), newSize.width(), anchor.x(), viewport.width()),
                       zoomAxis(image.top(), image.height(), newSize.height(), anchor.y(), viewport.height()));
    return QRect(clampOffset(moved, newSize, viewport), newSize);
}

ScrollRange scrollRangeFor(int imageExtent, int viewportExtent, int offset)
{
    ScrollRange range;
    range.maximum = imageExtent + kBar;
    range.page = qMin(viewportExtent - kBar, range.maximum);
    // The position runs against the offset: 8 gives 8, -408 gives 424.
    range.position = kBar - offset;
    range.shown = range.page < range.maximum;
    return range;
}

QString templatePicture(const QString &path)
{
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot in a folder name is no extension: "a.b/pic" becomes "a.b/pic2".
    if (dot <= slash)
        return path + QLatin1Char('2');
    return path.left(dot) + QLatin1Char('2') + path.mid(dot);
}

} // namespace kolva::preview
