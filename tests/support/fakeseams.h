#pragma once

#include "seams.h"

#include <QDateTime>
#include <QPrinter>
#include <QStringList>
#include <QVector>

namespace kolva::testing {

// Records every message and question; questions are answered from a queue (Yes when it is empty).
class FakeMessages : public MessageSeam
{
public:
    QStringList messages;
    QStringList questions; // "title|text"
    QVector<bool> answers;

    void showMessage(const QString &text) override { messages.append(text); }
    bool ask(const QString &text, const QString &title) override
    {
        questions.append(title + QLatin1Char('|') + text);
        return answers.isEmpty() ? true : answers.takeFirst();
    }
};

class FakeClock : public ClockSeam
{
public:
    QDateTime current = QDateTime(QDate(2026, 3, 14), QTime(9, 30));
    QVector<int> pauses;

    QDateTime now() const override { return current; }
    void pause(int milliseconds) override { pauses.append(milliseconds); }
};

class FakeRandom : public RandomSeam
{
public:
    QVector<int> values;
    int below(int bound) override { return values.isEmpty() ? 0 : values.takeFirst() % qMax(1, bound); }
};

class FakeShell : public ShellSeam
{
public:
    QStringList opened;
    bool result = true;
    bool open(const QString &target) override
    {
        opened.append(target);
        return result;
    }
};

class FakeSound : public SoundSeam
{
public:
    QStringList played;
    void playSync(const QString &name) override { played.append(name); }
};

// Answers save dialogs from a queue (cancel when it is empty) and records what each one was opened with.
class FakeFileDialog : public FileDialogSeam
{
public:
    struct Request
    {
        QString folder, fileName, filter, defaultSuffix;
    };
    QVector<Request> requests;
    QStringList answers;

    QString saveFileName(const QString &folder, const QString &fileName, const QString &filter,
                         const QString &defaultSuffix) override
    {
        requests.append({folder, fileName, filter, defaultSuffix});
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};

// A print dialog that sends the job to a PDF file when pdfPath is set, and cancels otherwise.
class FakePrinter : public PrinterSeam
{
public:
    bool installed = true;
    QString pdfPath;
    QVector<int> orientations; // what the dialog opened with: 0 portrait, 1 landscape

    bool hasPrinter() override { return installed; }
    bool choose(QPrinter &printer) override
    {
        orientations.append(printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0);
        if (pdfPath.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
        return true;
    }
};

class FakeProcess : public ProcessSeam
{
public:
    QStringList started;
    bool result = true;
    bool runAndWait(const QString &program) override
    {
        started.append(program);
        return result;
    }
};

struct FakeSeams
{
    FakeMessages messages;
    FakeClock clock;
    FakeRandom random;
    FakeShell shell;
    FakeSound sound;
    FakeFileDialog files;
    FakePrinter printer;
    FakeProcess process;

    Seams seams() { return {&messages, &clock, &random, &shell, &sound, &files, &printer, &process}; }
};

} // namespace kolva::testing
