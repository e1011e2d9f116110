#pragma once

#include <QLabel>

namespace kolva {

// A blue label that turns red under the pointer and reports clicks; the link labels of the information windows.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    LinkLabel(const QString &text, int pixelSize, bool bold, QWidget *parent);

    void markHovered();
    void markLeft();

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setColour(const QColor &colour);
};

} // namespace kolva
