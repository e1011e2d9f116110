/*
 * Gives the program its real access to the desktop through classes derived from seam interfaces,
 * so callers hold only an interface pointer. main() creates one object of each before the windows
 * and puts their addresses in the AppContext, so they must outlive whatever works through it. The
 * main window becomes the owner of the messages and dialogs later, once it exists.
 */
#pragma once

#include "seams.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QWidget>

namespace kolva {

// The real seams: message boxes, the system clock, a randomly seeded generator, the desktop's "open".
class DesktopMessages : public MessageSeam
{
public:
    void setOwner(QWidget *owner) { m_owner = owner; }
    void showMessage(const QString &text) override;
    bool ask(const QString &text, const QString &title) override;

private:
    // Null until setOwner() is called, so a message during the main window's construction has no
    // owner; QPointer also clears itself when the owner is destroyed.
    QPointer<QWidget> m_owner;
};

class DesktopClock : public ClockSeam
{
public:
    QDateTime now() const override;
    void pause(int milliseconds) override;
};

class DesktopRandom : public RandomSeam
{
public:
    DesktopRandom();
    int below(int bound) override;

private:
    QRandomGenerator m_generator;
};

class DesktopSound : public SoundSeam
{
public:
    void playSync(const QString &name) override;
};

class DesktopShell : public ShellSeam
{
public:
    bool open(const QString &target) override;
};

class DesktopFileDialog : public FileDialogSeam
{
public:
    void setOwner(QWidget *owner) { m_owner = owner; }
    QString saveFileName(const QString &folder, const QString &fileName, const QString &filter,
                         const QString &defaultSuffix) override;

private:
    QPointer<QWidget> m_owner;
};

class DesktopPrinter : public PrinterSeam
{
public:
    void setOwner(QWidget *owner) { m_owner = owner; }
    bool hasPrinter() override;
    bool choose(QPrinter &printer) override;

private:
    QPointer<QWidget> m_owner;
};

class DesktopProcess : public ProcessSeam
{
public:
    bool runAndWait(const QString &program) override;
};

} // namespace kolva
