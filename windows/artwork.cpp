#include "artwork.h"

#include <QGuiApplication>
#include <QIcon>
#include <QWidget>

#include <algorithm>

namespace kolva {

QPixmap artPixmap(const QString &path, const QWidget *widget)
{
    // An icon made from the file also holds its "@2x" companion and hands out the one the ratio needs.
    const QIcon icon(path);
    const QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty())
        return QPixmap(path);
    const QSize logical = *std::min_element(sizes.cbegin(), sizes.cend(), [](const QSize &a, const QSize &b) {
        return a.width() < b.width();
    });
    const qreal ratio = widget ? widget->devicePixelRatioF() : qApp->devicePixelRatio();
    return icon.pixmap(logical, ratio);
}

} // namespace kolva
