#pragma once

#include "seams.h"

#include <QDateTime>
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

struct FakeSeams
{
    FakeMessages messages;
    FakeClock clock;
    FakeRandom random;
    FakeShell shell;
    FakeSound sound;

    Seams seams() { return {&messages, &clock, &random, &shell, &sound}; }
};

} // namespace kolva::testing
