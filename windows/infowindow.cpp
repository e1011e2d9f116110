/*
 * Builds a modal, borderless dialog of fixed size, filled by a picture with a close button over
 * it. As there is no title bar to drag, the dialog filters the picture's mouse events and moves
 * itself.
 */
#include "infowindow.h"

#include "seams.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

namespace kolva {

InfoWindow::InfoWindow(const QString &caption, const QString &picturePath, QSize clientSize, ShellSeam *shell,
                       QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_shell(shell)
{
    setWindowTitle(caption);
    setFixedSize(clientSize);
    setModal(true);
    picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setGeometry(0, 0, clientSize.width(), clientSize.height() + 1);
    picture->setPixmap(QPixmap(picturePath));
    // The picture keeps its own size and is not stretched to the label.
    picture->setScaledContents(false);
    picture->installEventFilter(this);
    closeButton = new QPushButton(tr("Zamknij"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(closeButton, &QPushButton::clicked, this, &InfoWindow::closeWindow);
}

void InfoWindow::closeWindow()
{
    // Ends the dialog with the Rejected result.
    reject();
}

// Override cursors stack, so the one set here is restored once, with or without a shell.
void InfoWindow::openAddress(const QString &address)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_shell)
        m_shell->open(address);
    QApplication::restoreOverrideCursor();
}

// A press on the picture: the left button drags the borderless window; the platform's own move where it has one.
bool InfoWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != picture)
        return QDialog::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton)
            return false;
        // Once the platform has taken over the move, the manual dragging below must stay off.
        if (windowHandle() && windowHandle()->startSystemMove())
            return true;
        m_dragging = true;
        // Keeps the grip: pressed at 510,320 on a window at 400,300 the offset is 110,20, and a
        // pointer at 530,330 puts the window at 420,310.
        m_dragOffset = mouse->globalPosition().toPoint() - frameGeometry().topLeft();
        return true;
    case QEvent::MouseMove:
        // The held button is checked too, so a release that never arrived does not leave the
        // window following the pointer.
        if (m_dragging && (mouse->buttons() & Qt::LeftButton)) {
            move(mouse->globalPosition().toPoint() - m_dragOffset);
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        return false;
    default:
        return false;
    }
}

} // namespace kolva
