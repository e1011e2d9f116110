#include "desktopseams.h"

#include <algorithm>

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QFileInfo>
#include <QAbstractButton>
#include <QMessageBox>
#include <QThread>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QUrl>

namespace kolva {

namespace {

// A title and a close box only. The box opens above every window of the program that stays on top (the splash
// screen during start-up, the glossary): under one of them it could be neither read nor answered.
void setMessageWindowFlags(QMessageBox &box)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    const bool anyOnTop = std::any_of(windows.cbegin(), windows.cend(), [&box](const QWidget *window) {
        return window != &box && window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (anyOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    box.setWindowFlags(flags);
}

// The window a dialog belongs to: the program's active one, so that a dialog asked for by a presentation window
// (which stays on top of the main window) opens above it rather than hidden under it; else the owner.
QWidget *dialogParent(QWidget *owner)
{
    QWidget *active = QApplication::activeWindow();
    return active ? active : owner;
}

} // namespace

void DesktopMessages::showMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("KOLVA"), text, QMessageBox::Ok, m_owner);
    setMessageWindowFlags(box);
    box.exec();
}

bool DesktopMessages::ask(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, m_owner);
    setMessageWindowFlags(box);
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

void DesktopSound::playSync(const QString &name)
{
    if (QMediaDevices::defaultAudioOutput().isNull())
        return;
    QSoundEffect effect;
    effect.setSource(QUrl(QStringLiteral("qrc:/sounds/") + name + QStringLiteral(".wav")));
    QElapsedTimer clock;
    clock.start();
    // Bounded waits: a machine without a sound device reports an error or never starts, and must not hang.
    while (effect.status() == QSoundEffect::Loading && clock.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    if (effect.status() != QSoundEffect::Ready)
        return;
    effect.play();
    // The program's sounds last well under a second; a device that never reports the end is not waited for long.
    while (clock.elapsed() < 2000 && (effect.isPlaying() || clock.elapsed() < 50))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
}

bool DesktopShell::open(const QString &target)
{
    const QUrl url = QFileInfo::exists(target) ? QUrl::fromLocalFile(target) : QUrl(target, QUrl::StrictMode);
    return url.isValid() && QDesktopServices::openUrl(url);
}

QString DesktopFileDialog::saveFileName(const QString &folder, const QString &fileName, const QString &filter,
                                        const QString &defaultSuffix)
{
    // "text|pattern" as the dialog of the original format gives it; Qt wants "text (pattern)".
    const qsizetype bar = filter.indexOf(QLatin1Char('|'));
    const QString nameFilter =
        bar < 0 ? filter : filter.left(bar) + QStringLiteral(" (") + filter.mid(bar + 1) + QLatin1Char(')');
    QFileDialog dialog(dialogParent(m_owner), QString(), folder, nameFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

bool DesktopPrinter::hasPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool DesktopPrinter::choose(QPrinter &printer)
{
    QPrintDialog dialog(&printer, dialogParent(m_owner));
    return dialog.exec() == QDialog::Accepted;
}

bool DesktopProcess::runAndWait(const QString &program)
{
    QProcess process;
    process.setProgram(program);
    process.start();
    if (!process.waitForStarted())
        return false;
    // An installer takes as long as the user needs; the window stays painted meanwhile.
    while (!process.waitForFinished(100))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

} // namespace kolva
