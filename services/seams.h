#pragma once

#include <QDateTime>
#include <QString>

class QPrinter;

namespace kolva {

// Everything that meets the user or the outside world goes through one of these, so tests can answer and observe.

class MessageSeam
{
public:
    virtual ~MessageSeam() = default;
    // A plain message box: the text, an OK button, caption "KOLVA".
    virtual void showMessage(const QString &text) = 0;
    // A Yes/No question with the question icon, owned by the main window; true only for Yes.
    virtual bool ask(const QString &text, const QString &title) = 0;
};

class ClockSeam
{
public:
    virtual ~ClockSeam() = default;
    virtual QDateTime now() const = 0;
    // Blocks the GUI thread for the given time.
    virtual void pause(int milliseconds) = 0;
};

class RandomSeam
{
public:
    virtual ~RandomSeam() = default;
    // Uniform in [0, bound).
    virtual int below(int bound) = 0;
};

class ShellSeam
{
public:
    virtual ~ShellSeam() = default;
    // Opens a file or an address with the desktop's default program; false when that failed.
    virtual bool open(const QString &target) = 0;
};

class SoundSeam
{
public:
    virtual ~SoundSeam() = default;
    // Plays a sound of the program ("WAV_OK", "WAV_ERR") and returns when it has ended; without a sound device it
    // returns at once. No user input is taken meanwhile.
    virtual void playSync(const QString &name) = 0;
};

class FileDialogSeam
{
public:
    virtual ~FileDialogSeam() = default;
    // The save dialog: starts in folder with fileName filled in, shows one filter ("Pliki *.doc|*.doc" style: text,
    // bar, pattern), asks before replacing a file and wants an existing folder; a name typed without an extension
    // gets defaultSuffix. The chosen full path, or empty when cancelled.
    virtual QString saveFileName(const QString &folder, const QString &fileName, const QString &filter,
                                 const QString &defaultSuffix) = 0;
};

class PrinterSeam
{
public:
    virtual ~PrinterSeam() = default;
    // Whether at least one printer is installed.
    virtual bool hasPrinter() = 0;
    // The print dialog over printer, whose settings (orientation) it opens with; false when cancelled.
    virtual bool choose(QPrinter &printer) = 0;
};

class ProcessSeam
{
public:
    virtual ~ProcessSeam() = default;
    // Runs a program and waits until it ends; false when it could not be started.
    virtual bool runAndWait(const QString &program) = 0;
};

struct Seams
{
    MessageSeam *messages = nullptr;
    ClockSeam *clock = nullptr;
    RandomSeam *random = nullptr;
    ShellSeam *shell = nullptr;
    SoundSeam *sound = nullptr;
    FileDialogSeam *files = nullptr;
    PrinterSeam *printer = nullptr;
    ProcessSeam *process = nullptr;
};

} // namespace kolva
