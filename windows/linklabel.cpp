/*
 * Shows text that acts as a link: pointer events switch its palette between blue and red, and a
 * left-button release inside it emits clicked.
 */
#include "linklabel.h"

#include <QMouseEvent>

namespace kolva {

LinkLabel::LinkLabel(const QString &text, int pixelSize, bool bold, QWidget *parent)
    : QLabel(text, parent)
{
    QFont f = font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    // Without tracking, move events would arrive only while a button is held.
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setColour(Qt::blue);
    // Comes after setFont, because the size is measured with the current font.
    adjustSize();
}

void LinkLabel::setColour(const QColor &colour)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

void LinkLabel::markHovered()
{
    setColour(Qt::red);
}

void LinkLabel::markLeft()
{
    setColour(Qt::blue);
}

void LinkLabel::enterEvent(QEnterEvent *event)
{
    markHovered();
    QLabel::enterEvent(event);
}

void LinkLabel::mouseMoveEvent(QMouseEvent *event)
{
    markHovered();
    QLabel::mouseMoveEvent(event);
}

void LinkLabel::leaveEvent(QEvent *event)
{
    markLeft();
    QLabel::leaveEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A release reaches the pressed label even outside it, so dragging off cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

} // namespace kolva
