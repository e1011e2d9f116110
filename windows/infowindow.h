#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kolva {

class ShellSeam;

// The borderless About and Publisher windows: a picture covering the window, labels over it, a close button;
// dragged by the picture with the left button, closed with Esc.
class InfoWindow : public QDialog
{
    Q_OBJECT
public:
    InfoWindow(const QString &caption, const QString &picturePath, QSize clientSize, ShellSeam *shell, QWidget *parent);

    QLabel *picture = nullptr;
    QPushButton *closeButton = nullptr;

    void closeWindow();
    // Opens an address with the desktop's default program, showing the hourglass meanwhile; failures are silent.
    void openAddress(const QString &address);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ShellSeam *m_shell;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

} // namespace kolva
