/*
 * Puts a centred picture on screen from within its own constructor, and steps the opacity down
 * when the window is closed.
 */
#include "splashscreen.h"

#include "artwork.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QScreen>

namespace kolva {

SplashScreen::SplashScreen(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashScreen"));
    setFixedSize(640, 479);
    picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setGeometry(0, 0, 640, 480);
    picture->setPixmap(artPixmap(QStringLiteral(":/art/splash.png"), picture));
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    showAtOnce();
}

void SplashScreen::showAtOnce()
{
    show();
    repaint();
    // Handles pending window events so the picture can appear before control returns to the
    // caller; user input stays queued.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SplashScreen::closeEvent(QCloseEvent *event)
{
    // The fade runs before the event is accepted, while the window is still visible.
    fadeOut();
    event->accept();
}

void SplashScreen::fadeOut()
{
    m_fadeSteps.clear();
    // Platforms without window opacity (the offscreen one) would warn at every step.
    const bool fades = QGuiApplication::platformName() != QLatin1String("offscreen");
    // Gives 26 steps, 255, 245 and so on to 5; the next value, -5, ends the loop.
    for (int alpha = 255; alpha > 0; alpha -= 10) {
        m_fadeSteps.append(alpha);
        if (fades)
            setWindowOpacity(alpha / 255.0);
    }
}

} // namespace kolva
