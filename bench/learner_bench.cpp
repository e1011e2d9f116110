// kolva-bench-learner [runs]: the learner's store. Recording a finished test of ten questions and marking a
// presentation read, each timed on its own (the goal: under 5 ms each), on a store in a temporary folder; then, with
// 1,000 recorded tests, opening "Historia testów" (reading the history and showing the window; the goal: under
// 200 ms). Prints medians and maxima.
#include "appcontext.h"
#include "benchstats.h"
#include "learnerstore.h"
#include "testhistorywindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

using namespace kolva;

namespace {

TestRunRecord run(int number)
{
    TestRunRecord record;
    record.finishedAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0)).addSecs(600LL * number);
    record.testId = 10 + number % 7;
    record.testName = QStringLiteral("Test numer %1 – ergonomia, pożar i pierwsza pomoc").arg(record.testId);
    record.questionCount = 10;
    for (int position = 1; position <= 10; ++position) {
        const bool wrong = (number + position) % 4 == 0;
        record.questions.append({position, 1000 * record.testId + position,
                                 QStringLiteral("Pytanie %1: jak ustawić monitor względem okna?").arg(position),
                                 wrong ? QStringLiteral("C") : QStringLiteral("A"), QStringLiteral("A"), wrong});
        record.wrongCount += wrong ? 1 : 0;
    }
    record.score = 100 - record.wrongCount * 10;
    return record;
}

double milliseconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

void report(const char *what, const QVector<double> &times, double goal)
{
    const auto over = std::count_if(times.cbegin(), times.cend(), [goal](double time) { return time >= goal; });
    std::printf("%-44s median %7.3f ms   max %7.3f ms   (%lld runs, %lld of them %.0f ms or more)\n", what,
                bench::median(times), bench::maximum(times), static_cast<long long>(times.size()),
                static_cast<long long>(over), goal);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 101;
    QTemporaryDir folder;
    LearnerStore store(folder.filePath(QStringLiteral("learner.sqlite")));

    // The store copies its log back a second after its last write, so in the program that copy falls between two
    // tests; here it runs every tenth test, timed on its own.
    QVector<double> recording;
    QVector<double> checkpoints;
    for (int i = 0; i < 1000; ++i) {
        TestRunRecord record = run(i);
        QElapsedTimer timer;
        timer.start();
        store.recordTestRun(record);
        recording.append(milliseconds(timer));
        if (i % 10 == 9) {
            timer.start();
            store.checkpoint();
            checkpoints.append(milliseconds(timer));
        }
    }
    report("recording a finished test (10 questions)", recording, 5);
    report("copying the log back when idle", checkpoints, 5);

    QVector<double> marking;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        store.markPresentationRead(QStringLiteral("PRAKTYK"), 100 + i, QDateTime::currentDateTime());
        marking.append(milliseconds(timer));
    }
    report("marking a presentation read", marking, 5);

    AppContext context;
    context.learner = &store;
    QVector<double> opening;
    for (int i = 0; i < std::min(runs, 15); ++i) {
        TestHistoryWindow window(context);
        QElapsedTimer timer;
        timer.start();
        window.showHistory();
        QCoreApplication::processEvents();
        opening.append(milliseconds(timer));
        if (!QTest::qWaitForWindowExposed(&window))
            std::fputs("the history window was not shown\n", stderr);
        window.close();
    }
    report("opening the history of 1,000 tests", opening, 200);
    return 0;
}
