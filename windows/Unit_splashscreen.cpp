/*
 * Shows a borderless picture above other windows and fades it out when it closes. The constructor
 * itself ends by showing and painting the window, and closeEvent runs the whole fade before it
 * accepts the event.
 */
#include "Unit_splashscreen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QScreen>

namespace kolva {

TForm_SplashScreen::TForm_SplashScreen(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TForm_SplashScreen"));
    setFixedSize(640, 479);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 640, 480);
    Image1->setPixmap(QPixmap(QStringLiteral(":/art/splash.png")));
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    FormCreate();
}

void TForm_SplashScreen::FormCreate()
{
    show();
    repaint();
    // Lets the window system's events through so that the picture appears before the constructor
    // returns; clicks and keys stay queued.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TForm_SplashScreen::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

void TForm_SplashScreen::FormClose()
{
    m_fadeSteps.clear();
    // Platforms without window opacity (the offscreen one) would warn at every step.
    const bool fades = QGuiApplication::platformName() != QLatin1String("offscreen");
    // Alpha runs 255, 245 and so on down to 5, which makes 26 steps; they are recorded even where
    // the opacity is left alone.
    for (int alpha = 255; alpha > 0; alpha -= 10) {
        m_fadeSteps.append(alpha);
        if (fades)
            setWindowOpacity(alpha / 255.0);
    }
}

} // namespace kolva
