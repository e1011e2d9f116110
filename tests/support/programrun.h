#pragma once

#include "mainwindow.h"
#include "appcontext.h"
#include "fakeseams.h"
#include "learnerstore.h"
#include "program.h"

#include <QDir>
#include <QTest>

#include <memory>

namespace kolva::testing {

// One program run against a program folder, with fake seams, no start-up pause and the given private folder, which
// also holds the password store.
struct Run
{
    FakeSeams fakes;
    AppContext context;
    // The learner's store in the private folder: a later run on the same folder finds what this one wrote.
    std::unique_ptr<LearnerStore> learner;
    std::unique_ptr<Program> program;

    // showNow false leaves the main window to be shown by the test, as main() shows it.
    Run(const QString &programFolder, const QString &privateFolder, bool showNow = true)
    {
        context.programFolder = programFolder;
        context.privateFolder = privateFolder;
        context.settingsFile = privateFolder + QStringLiteral("/config/kolva.ini");
        context.config = Config::load(programFolder);
        context.config.startupPauseMs = 0;
        // Never the machine's own password store.
        context.config.passwordStore = privateFolder + QStringLiteral("/machine/KOLVA10.ini");
        context.seams = fakes.seams();
        if (!privateFolder.isEmpty()) {
            learner = std::make_unique<LearnerStore>(privateFolder + QStringLiteral("/data/learner.sqlite"));
            context.learner = learner.get();
        }
        program = std::make_unique<Program>(context);
        if (showNow && program->shouldRun())
            form()->show();
    }

    MainWindow *form() { return program->windows().mainWindow; }

    // Until the start has ended; in a window that stays open the modules are then started at once, without waiting
    // for the home page to be painted.
    bool waitForStartup()
    {
        if (!QTest::qWaitFor([this] { return form()->startupDone(); }, 20000))
            return false;
        if (form()->isVisible())
            form()->startAllModules();
        return true;
    }

    QStringList workingFiles() { return QDir(form()->workingFolder()).entryList(QDir::Files, QDir::Name); }
};

} // namespace kolva::testing
