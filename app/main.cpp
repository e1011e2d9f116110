#include "mainwindow.h"
#include "programlifecycle.h"
#include "filmplayerwindow.h"
#include "application.h"
#include "appcontext.h"
#include "applog.h"
#include "desktopseams.h"
#include "fbdatabase.h"
#include "folders.h"
#include "learnerstore.h"
#include "learnerstoremonitor.h"
#include "pagebrowser.h"
#include "program.h"
#include "shutdownsignals.h"
#include "commandline.h"
#include "translations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>
#include <QWebEngineProfile>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    // --help and --version need no display: answered before the application object exists.
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments.append(QString::fromLocal8Bit(argv[i]));
    if (const QString text = kolva::helpOrVersionText(rawArguments); !text.isEmpty()) {
        std::fputs(text.toUtf8().constData(), stdout);
        return 0;
    }

    // The web engine reports its set-up at every start; the environment can still ask for it.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    // The web engine keeps its pages' text from the accessibility bus on Linux unless asked; slides, the glossary and
    // the home page are what a screen reader must read. It builds that tree only while a reader is listening.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    kolva::registerContentScheme();
    kolva::shareContentRenderer();
    kolva::composePagesInSoftware();
    kolva::selectMediaBackend();
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    kolva::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KOLVA"));
    QApplication::setApplicationVersion(QStringLiteral(KOLVA_VERSION));
    // The desktop entry's name: window managers match the running program to its entry and icon by it.
    QApplication::setDesktopFileName(QStringLiteral(KOLVA_APP_ID));
    kolva::usePolishLocale();
    // Qt has taken its own options (-platform, -style, ...) out of the arguments by now.
    const kolva::CommandLine commandLine = kolva::parseCommandLine(QCoreApplication::arguments());
    if (!commandLine.error.isEmpty()) {
        std::fputs(commandLine.error.toUtf8().append('\n').constData(), stderr);
        return 2;
    }

    kolva::AppContext context;
    QString folder = !commandLine.programFolder.isEmpty() ? commandLine.programFolder
                                                           : qEnvironmentVariable("KOLVA_PROGRAM_FOLDER");
    if (folder.isEmpty())
        folder = kolva::defaultProgramFolder(QCoreApplication::applicationDirPath());
    const QString configFolder = QDir(folder).absolutePath() + QLatin1Char('/');
    context.programFolder =
        commandLine.contentFolder.isEmpty() ? configFolder : QDir(commandLine.contentFolder).absolutePath() + QLatin1Char('/');
    context.installFolder = configFolder;
    context.settingsFile =
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/kolva.ini");
    context.privateFolder = kolva::privateFolder();
    context.config = kolva::Config::load(configFolder);
    // Other users of the machine may read the same content at the same time: the embedded engine gets a folder of
    // this user's own, before the client library is first used.
    if (!context.privateFolder.isEmpty() &&
        QDir::isAbsolutePath(context.config.resolvedDatabaseLocation(context.programFolder)))
        kolva::FbDatabase::shareEngineFrom(context.privateFolder + QStringLiteral("/kolva-engine"));
    // From here a log-out or kill waits for the event loop and ends the program through its close path.
    kolva::ShutdownSignals shutdownSignals;
    kolva::installContentScheme(QWebEngineProfile::defaultProfile(), context.programFolder + QStringLiteral("dane"));

    kolva::DesktopMessages messages;
    kolva::DesktopClock clock;
    kolva::DesktopRandom random;
    kolva::DesktopShell shell;
    kolva::DesktopSound sound;
    kolva::DesktopFileDialog files;
    kolva::DesktopPrinter printer;
    kolva::DesktopProcess process;
    context.seams = {&messages, &clock, &random, &shell, &sound, &files, &printer, &process};
    app.setMessages(&messages);

    // Opened once the instance check has passed, and closed after the last window that may write to it.
    std::unique_ptr<kolva::LearnerStore> learner;
    try {
        qCInfo(lcStartup) << "creating the windows";
        kolva::Program program(context);
        qCInfo(lcStartup) << "windows created";
        if (!program.shouldRun())
            return 0;
        learner = std::make_unique<kolva::LearnerStore>(kolva::LearnerStore::defaultPath());
        context.learner = learner.get();
        messages.setOwner(program.windows().mainWindow);
        files.setOwner(program.windows().mainWindow);
        printer.setOwner(program.windows().mainWindow);
        kolva::MainWindow *mainWindow = program.windows().mainWindow;
        kolva::LearnerStoreMonitor learnerMonitor(learner.get(), &messages);
        QObject::connect(&learnerMonitor, &kolva::LearnerStoreMonitor::notKept, mainWindow,
                         &kolva::MainWindow::showProgressNotKept);
        // Told once the window is on screen, over it.
        QTimer::singleShot(0, &learnerMonitor, &kolva::LearnerStoreMonitor::reportOpening);
        QObject::connect(&shutdownSignals, &kolva::ShutdownSignals::shutdownRequested, &app, [mainWindow] {
            // A message or dialog waiting for an answer is cancelled, so that whatever asked goes on to its end.
            const auto windows = QApplication::topLevelWidgets();
            for (QWidget *window : windows) {
                if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
                    dialog->reject();
            }
            mainWindow->lifecycle()->closeWithoutQuestion();
            QCoreApplication::quit();
        });
        // Start-up may wait on a message before the event loop runs; a signal then ends the program there.
        shutdownSignals.listen();
        mainWindow->show();
        if (shutdownSignals.wasRequested())
            return 0;
        if (mainWindow->startFailed())
            return 1;
        return app.exec();
    } catch (const std::exception &e) {
        QMessageBox::critical(nullptr, QStringLiteral("KOLVA"), QString::fromUtf8(e.what()));
        return 1;
    }
}
