#include "desktopseams.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QAbstractButton>
#include <QMessageBox>
#include <QThread>
#include <QUrl>

namespace kolva {

void DesktopMessages::showMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("KOLVA"), text, QMessageBox::Ok, m_owner);
    box.exec();
}

bool DesktopMessages::ask(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, m_owner);
    box.setDefaultButton(QMessageBox::Yes);
    box.button(QMessageBox::Yes)->setText(QObject::tr("Tak"));
    box.button(QMessageBox::No)->setText(QObject::tr("Nie"));
    return box.exec() == QMessageBox::Yes;
}

QDateTime DesktopClock::now() const
{
    return QDateTime::currentDateTime();
}

void DesktopClock::pause(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(qMax(0, milliseconds)));
}

DesktopRandom::DesktopRandom()
    : m_generator(QRandomGenerator::securelySeeded())
{}

int DesktopRandom::below(int bound)
{
    return bound <= 0 ? 0 : static_cast<int>(m_generator.bounded(static_cast<quint32>(bound)));
}

bool DesktopShell::open(const QString &target)
{
    const QUrl url = QFileInfo::exists(target) ? QUrl::fromLocalFile(target) : QUrl(target, QUrl::StrictMode);
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace kolva
