#pragma once

#include "appcontext.h"
#include "fakeseams.h"
#include "recordingshell.h"

#include <QDir>

namespace kolva::testing {

// What a window under test or benchmark gets: a content folder opened as the program opens it, fake seams and a
// main window that records what it is asked. Make a new one for every test case, so the records start empty.
struct WindowEnvironment
{
    explicit WindowEnvironment(const QString &programFolder)
        : folder(QDir(programFolder).absolutePath() + QLatin1Char('/'))
        , shell(folder)
    {
        context.programFolder = folder;
        context.seams = fakes.seams();
    }

    QString folder;
    FakeSeams fakes;
    AppContext context;
    RecordingShell shell;
};

} // namespace kolva::testing
