#pragma once

#include <QPixmap>

class QWidget;

namespace kolva {

// One of the program's pictures (":/art/name.png") for a widget: on a screen of twice the pixel density the picture
// rendered at twice the size, so that it stays sharp; elsewhere the picture itself.
QPixmap artPixmap(const QString &path, const QWidget *widget);

} // namespace kolva
