#pragma once

#include "appcontext.h"
#include "fakeseams.h"
#include "pagebrowser.h"
#include "recordingshell.h"

#include <QDir>
#include <QWebEngineProfile>

namespace kolva::bench {

// A content folder opened as the program opens it, with quiet seams: what the window benchmarks run against.
struct BenchEnvironment
{
    explicit BenchEnvironment(const QString &programFolder)
        : folder(QDir(programFolder).absolutePath() + QLatin1Char('/'))
        , shell(folder)
    {
        installContentScheme(QWebEngineProfile::defaultProfile(), folder + QStringLiteral("dane"));
        context.programFolder = folder;
        context.seams = fakes.seams();
    }

    QString folder;
    testing::FakeSeams fakes;
    AppContext context;
    testing::RecordingShell shell;
};

} // namespace kolva::bench
