#include "shutdownsignals.h"

#include "fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kolva;
using namespace kolva::testing;

namespace {

const QString kProgram = QStringLiteral(KOLVA_EXECUTABLE);

} // namespace

class ShutdownSignalsTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContentFixture> m_content;

private slots:
    void initTestCase() { m_content = std::make_unique<ContentFixture>(smallContent()); }

    void signal_isDeliveredByTheEventLoopOnce_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void signal_isDeliveredByTheEventLoopOnce()
    {
        QFETCH(int, number);
        ShutdownSignals shutdown;
        QVERIFY(shutdown.isInstalled());
        QSignalSpy spy(&shutdown, &ShutdownSignals::shutdownRequested);
        // Raised before listening: it waits for the event loop instead of ending this process.
        ::raise(number);
        ::raise(SIGTERM);
        shutdown.listen();
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), number);
        ::raise(number);
        QTest::qWait(0);
        QCOMPARE(spy.count(), 1);
    }

    // A program whose event loop is held (an engine that does not answer, a long wait at start-up) cannot take the
    // signal through its close path: it still ends, by the signal, once the grace period is over.
    void signal_whileTheEventLoopIsHeld_endsTheProcessAfterTheGrace()
    {
        const pid_t child = fork();
        if (child == 0) {
            ShutdownSignals shutdown;
            shutdown.setGracePeriod(1);
            shutdown.listen();
            for (;;)
                ::pause(); // never back in the event loop
        }
        QVERIFY(child > 0);
        QTest::qWait(200);
        ::kill(child, SIGTERM);
        int status = 0;
        const bool ended = QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 10000);
        if (!ended) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        QVERIFY2(ended, "the process is still running");
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGTERM);
    }

    // The real program on its own content: a signal ends it as a close without the question would.
    void program_endsCleanlyOnASignal_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void program_endsCleanlyOnASignal()
    {
        QFETCH(int, number);
        const QString folder = m_content->programFolder();
        QFile::remove(folder + QStringLiteral("kolva.ini"));
        QTemporaryDir runtime;
        const QString settings = runtime.filePath(QStringLiteral("config/KOLVA/kolva.ini"));
        QProcess program;
        QVERIFY(start(program, folder, runtime));

        // The home page is written at the end of start-up.
        const QString homePage = runtime.filePath("kolva/sg.html");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(homePage) || program.state() == QProcess::NotRunning, 60000);
        QVERIFY(program.state() == QProcess::Running);
        QVERIFY(!QFile::exists(settings));

        ::kill(program.processId(), number);
        QVERIFY2(ended(program), "the program is still running");
        QVERIFY(QFile::exists(settings));
        QVERIFY(!QFile::exists(folder + QStringLiteral("kolva.ini")));
        QVERIFY(!QDir(runtime.filePath("kolva")).exists());
        QVERIFY(!QFile::exists(runtime.filePath("semafor_kolva.lock")));
    }

    // A kill while start-up waits on a message ("Błąd otwarcia bazy danych", no content here) ends it there.
    void program_endsOnASignalDuringAStartUpMessage()
    {
        QTemporaryDir folder;
        QTemporaryDir runtime;
        QProcess program;
        QVERIFY(start(program, folder.path() + QLatin1Char('/'), runtime));
        const QString lock = runtime.filePath("semafor_kolva.lock");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lock) || program.state() == QProcess::NotRunning, 60000);
        QVERIFY(program.state() == QProcess::Running);

        ::kill(program.processId(), SIGTERM);
        QVERIFY2(ended(program), "the program is still running");
        QVERIFY(!QDir(runtime.filePath("kolva")).exists());
        QVERIFY(!QFile::exists(lock));
    }

private:
    // Starts the program on folder with runtime as its private folder, which also holds the password store.
    bool start(QProcess &program, const QString &folder, QTemporaryDir &runtime)
    {
        ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
        QFile conf(folder + QStringLiteral("kolva.conf"));
        if (!conf.open(QIODevice::WriteOnly))
            return false;
        conf.write("[Password]\nStore=" + QFile::encodeName(runtime.filePath("KOLVA10.ini")) + "\n");
        conf.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        // The user's settings and the learner's store go to folders of the test's own, never the real ones.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), runtime.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), runtime.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("KOLVA_STARTUP_PAUSE_MS"), QStringLiteral("0"));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(kProgram, {QStringLiteral("--program-folder"), folder});
        return program.waitForStarted();
    }

    // True when the program ended by itself, with exit code 0; otherwise it is killed.
    bool ended(QProcess &program)
    {
        if (!program.waitForFinished(30000)) {
            program.kill();
            program.waitForFinished();
            return false;
        }
        return program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
    }
};

QTEST_MAIN(ShutdownSignalsTest)
#include "shutdownsignals_test.moc"
