/*
 * Turns a film's frame size into a centred player window, and a playing position into a percentage
 * and a bar width, by arithmetic alone.
 */
#include "playergeometry.h"

#include <QtGlobal>

namespace kolva::player {

QSize pictureArea(QSize frame)
{
    const QSize shown(qMax(0, frame.width()), qMax(0, frame.height()));
    return (shown + QSize(2 * kPictureBorder, 2 * kPictureBorder)).expandedTo(kMinimumPictureArea);
}

QRect fittedWindow(QSize frame, QSize chrome, QRect workArea)
{
    QSize window = chrome + pictureArea(frame);
    // Any excess, however small, would put the caption with its close box above the screen.
    if (window.width() > workArea.width())
        window.setWidth(workArea.width() - kWorkAreaMargin);
    // Each dimension is cut on its own: a height of 1090 on a work area 1080 high becomes 1030,
    // whatever the width.
    if (window.height() > workArea.height())
        window.setHeight(workArea.height() - kWorkAreaMargin);
    return QRect(QPoint(workArea.left() + (workArea.width() - window.width()) / 2,
                        workArea.top() + (workArea.height() - window.height()) / 2),
                 window);
}

float progressPercent(qint64 position, qint64 length)
{
    if (length <= 0)
        return 0.0f;
    // Converting before multiplying keeps a huge position from overflowing qint64.
    const long double percent = static_cast<long double>(position) * 100.0L / static_cast<long double>(length);
    return static_cast<float>(qBound(0.0L, percent, 100.0L));
}

int barWidth(int frameWidth, float percent)
{
    // For a frameWidth of 103, 50 % gives 51 and 100 % gives 101, the frame's inside.
    const int width = static_cast<int>((frameWidth - 3) * static_cast<double>(percent) * 0.01 + 1);
    return qMax(1, width);
}

} // namespace kolva::player
