#pragma once

#include <QRect>
#include <QSize>

namespace kolva {

// The film player's sizes: the window fitted to a film's frame on the work area and the width of the progress bar.
namespace player {

constexpr int kPictureBorder = 1;            // the picture area's single border, each side
constexpr QSize kMinimumPictureArea(80, 60); // with the border
constexpr int kWorkAreaMargin = 50;

// The picture area, border included, that shows a frame at its own size; a file without a picture (an empty or
// invalid frame) gets the smallest area.
QSize pictureArea(QSize frame);

// The window's outer rectangle for a frame: chrome is what the window adds around its picture area (frame
// decoration, the bottom strip). A window larger than the work area becomes the work area less 50 pixels; the
// window is centred on the work area.
QRect fittedWindow(QSize frame, QSize chrome, QRect workArea);

// The position as a percentage of the length, within 0 to 100; 0 for a film without a length.
float progressPercent(qint64 position, qint64 length);

// The bar's width inside its frame (a 1-pixel border inside frameWidth): 1 pixel at 0 %, the whole inside at 100 %.
int barWidth(int frameWidth, float percent);

} // namespace player
} // namespace kolva
