/*
 * Stands in for the main window behind the Shell interface. What a window reports through status
 * lines, link commands, removals and timer stops lands in public fields that a test reads back,
 * while its questions are answered from the fixture folder, one open database or fixed values. The
 * records belong to the object and nothing here clears them.
 */
#pragma once

#include "fbdatabase.h"
#include "shell.h"

#include <QStringList>

namespace kolva::testing {

// The main window as the other windows see it: a database of a fixture, and every status line and link command
// recorded.
class RecordingShell : public Shell
{
public:
    // The folder must end in a slash, because the database path is made by plain joining:
    // "/tmp/x/" gives "/tmp/x/dane/KOLVA.FDB".
    explicit RecordingShell(const QString &programFolder)
        : m_programFolder(programFolder)
    {
        m_db.open({programFolder + QStringLiteral("dane/KOLVA.FDB"), QStringLiteral("sysdba"), QString(),
                   QStringLiteral("WIN1250"), 3});
    }

    QStringList statuses;
    // Holds just the latest text, since each call overwrites it, whereas statuses keeps the whole
    // sequence.
    QString progress;
    QStringList commands;

    FbDatabase *database() override { return &m_db; }
    QString programFolder() const override { return m_programFolder; }
    QString workingFolder() const override { return m_programFolder; }
    QString documentsFolder() const override { return documents.isEmpty() ? m_programFolder : documents; }
    void showStatus(const QString &info) override { statuses.append(info); }
    void showProgress(const QString &text) override { progress = text; }
    void runLinkCommand(const QString &command) override { commands.append(command); }
    void removePresentationWindow(int number) override { removed.append(number); }
    void selectActiveInWindowList() override {}
    void stopFocusTimers() override { ++focusTimerStops; }
    QRect mainWindowGeometry() const override { return QRect(10, 10, 600, 500); }
    bool showSaveAsHint() const override { return saveAsHint; }
    void setShowSaveAsHint(bool on) override { saveAsHint = on; }

    bool saveAsHint = true;
    QString documents; // the user's documents folder; empty: the program folder

    QVector<int> removed;
    int focusTimerStops = 0;

private:
    QString m_programFolder;
    FbDatabase m_db;
};

} // namespace kolva::testing
