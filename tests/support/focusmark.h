#pragma once

#include <QImage>
#include <QPalette>
#include <QWidget>

namespace kolva::testing {

// Pixels of the widget in the colour that marks the keyboard focus.
inline int highlightPixels(QWidget *widget)
{
    const QImage shot = widget->grab().toImage();
    const QColor highlight = widget->palette().color(QPalette::Highlight);
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            count += shot.pixelColor(x, y) == highlight;
    return count;
}

} // namespace kolva::testing
