/*
 * Drives the quiz module and the test history window against a real learner store, with the clock,
 * random numbers, message boxes and file dialogs replaced by fakes. Runs reach the store in two
 * ways: played through the module's pages by runWith, or built by storedRun and recorded directly.
 * The cases then follow them to the retake pool, the score chart, the PDF and the history list.
 * The content folder is made once and shared, while the store, module and host window are new for
 * each case, so no run leaks into the next. Positions and IDs in the expectations come from
 * content().
 */
#include "learnerstore.h"
#include "quizengine.h"
#include "quizmodule.h"
#include "testhistory.h"
#include "testhistorywindow.h"
#include "diskfull.h"
#include "fixture.h"
#include "panelhost.h"
#include "windowenvironment.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

using namespace kolva;
using namespace kolva::testing;

namespace {

// Tests 11 (7 questions, right answers A,B,C,D,A,B,C) and 12 (12 questions, all "A") under group 1.
QMap<QString, QString> content()
{
    // Both lambdas append to this one text, so the records stand in the order of the calls below:
    // the group, its tests, then the questions.
    QString text;
    auto node = [&](int id, int parent, const char *type, int order, const QString &name) {
        text += QString("@node\nid: %1\nparent: %2\ntype: %3\norder: %4\nname: %5\n\n")
                    .arg(id)
                    .arg(parent)
                    .arg(QString::fromLatin1(type))
                    .arg(order)
                    .arg(name);
    };
    auto question = [&](int id, int test, const char *right) {
        // QString::arg replaces every occurrence of the lowest marker, so one ID fills the
        // question and its four answers and makes each text unique. "<numer>" looks like a markup
        // tag on purpose of the checks below: it has to come through to the store and the PDF as
        // literal text.
        text += QString("@question\nid: %1\ntest: %2\nq: Pytanie <numer> %1?\na: Krzesło %1\nb: Biurko %1\n"
                        "c: Lampa %1\nd: Monitor %1\nanswer: %3\nlink:\n\n")
                    .arg(id)
                    .arg(test)
                    .arg(QString::fromLatin1(right));
    };
    node(1, 0, "G", 1, "Testy BHP");
    node(11, 1, "T", 1, "Ergonomia");
    node(12, 1, "T", 2, "Pożar");
    // Question n of test 11 gets ID 100 + n, so its second question is 102 with right answer B and
    // its fifth is 105 with right answer A. The letter strings given to runWith are read against
    // this key.
    const char *rights[] = {"A", "B", "C", "D", "A", "B", "C"};
    for (int i = 0; i < 7; ++i)
        question(101 + i, 11, rights[i]);
    // Twelve questions allow a retake pool larger than the ten a retake asks, which the drawing
    // cases need.
    for (int i = 0; i < 12; ++i)
        question(201 + i, 12, "A");
    return {{"test.rec", text}};
}

// A fixed moment instead of the current time; runs are placed before or after one another by
// adding seconds or days to it.
const QDateTime kMorning(QDate(2026, 3, 14), QTime(9, 30));

// A run of test 12 in the store: the given questions, those in wrong answered wrongly.
TestRunRecord storedRun(const QVector<int> &asked, const QVector<int> &wrong, const QDateTime &when, int testId = 12)
{
    // The name stays "Pożar" for any testId, so a case that shows the name of another test sets it
    // afterwards. IDs in wrong that are not in asked have no effect, as only asked questions are
    // looked up.
    TestRunRecord run;
    run.finishedAt = when;
    run.testId = testId;
    run.testName = QStringLiteral("Pożar");
    run.questionCount = asked.size();
    for (int i = 0; i < asked.size(); ++i) {
        const bool isWrong = wrong.contains(asked[i]);
        // Positions count from 1 in the order of asked. The right answer is "A" throughout and a
        // wrong one is stored as "B", which agrees with the key of test 12 but not with every
        // question of test 11.
        run.questions.append({i + 1, asked[i], QStringLiteral("Pytanie %1?").arg(asked[i]),
                              isWrong ? QStringLiteral("B") : QStringLiteral("A"), QStringLiteral("A"), isWrong});
        run.wrongCount += isWrong ? 1 : 0;
    }
    // The score comes from the same function the program's code offers, after the loop has counted
    // the wrong answers; one wrong of two gives 50.
    run.score = quizScore(run.questionCount, run.wrongCount);
    return run;
}

// Both ends are included: range(201, 210) gives ten IDs. A last below first gives an empty list.
QVector<int> range(int first, int last)
{
    QVector<int> ids;
    for (int id = first; id <= last; ++id)
        ids.append(id);
    return ids;
}

// Keeps the order in which the run holds its questions, so comparing with a list checks the order
// as well as the choice.
QVector<int> idsOf(const QuizRun &run)
{
    QVector<int> ids;
    for (const Question &question : run.questions())
        ids.append(question.id);
    return ids;
}

} // namespace

// Each case starts from a module that is already started and shown in a host window, with an empty
// store. Cases reach into the module's public widgets and call its methods directly where a mouse
// click would add nothing to what is checked.
class TestHistoryTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContentFixture> m_content;
    // From here on the members are made anew by init() and released by cleanup() in an order that
    // matters: the store's file lies in this folder, and the module works with the store and the
    // environment.
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<WindowEnvironment> m_env;
    std::unique_ptr<LearnerStore> m_store;
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<QuizModule> m_tests;

    // Indexes count within the single top-level group: 0 is test 11 and 1 is test 12, by their
    // order values.
    QModelIndex testNode(int index) { return childNode(m_tests->tree->topLevelNode(0), index); }

    // Through the question page to the summary with the keyboard's letters, one a question; a wrong answer waits
    // for "Dalej".
    void runWith(const QString &letters)
    {
        // The module must be on its start page with a test prepared, and letters must have one
        // character for each question, because the counter's total is compared with the length of
        // the string.
        QTest::mouseClick(m_tests->startButton, Qt::LeftButton);
        for (int i = 0; i < letters.size(); ++i) {
            // Waits rather than compares at once, since after a right answer nothing here asks for
            // the next question: the page moves on by itself. Without the wait a letter could be
            // given to the question before.
            QTRY_COMPARE(m_tests->questionCounter->text(),
                         QStringLiteral("Pytanie %1/%2:").arg(i + 1).arg(letters.size()));
            // Turns the letter into an answer index: 'A' is 0 and 'D' is 3.
            m_tests->chooseAnswer(letters[i].unicode() - 'A');
            m_tests->confirmChosenAnswer();
            if (m_tests->answerStatus->text() == QStringLiteral("Błędna odpowiedź"))
                m_tests->showNextQuestion();
        }
        QTRY_COMPARE(m_tests->pages->currentWidget(), m_tests->summaryPage);
    }

private slots:
    void initTestCase() { m_content = std::make_unique<ContentFixture>(content()); }

    void init()
    {
        m_data = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<LearnerStore>(m_data->filePath("learner.sqlite"));
        m_env = std::make_unique<WindowEnvironment>(m_content->programFolder());
        // Set before the module is built from this context, so the module has a store to record to
        // from its first run.
        m_env->context.learner = m_store.get();
        m_tests = std::make_unique<QuizModule>(m_env->context, &m_env->shell);
        m_host = hostPanel(m_tests->content);
        m_tests->start();
    }

    void cleanup()
    {
        m_tests->stop();
        // A QWidget deletes its children, so the panel must leave the host before the host goes;
        // otherwise the module would be left with a pointer to a deleted panel.
        m_tests->content->setParent(m_tests.get());
        m_host.reset();
        m_tests.reset();
        // Users go before what they use: the module before the environment and store, and the
        // store before the folder that holds its database file.
        m_env.reset();
        m_store.reset();
        m_data.reset();
    }

    void questionsToRetake_theLatestAnswerDecides_data()
    {
        // The order is part of the input: the first run that contains a question decides whether
        // it is still to be retaken.
        QTest::addColumn<QVector<TestRunRecord>>("runs"); // newest first
        QTest::addColumn<QVector<int>>("expected");
        QTest::newRow("no runs") << QVector<TestRunRecord>() << QVector<int>();
        QTest::newRow("all right") << QVector<TestRunRecord>{storedRun({201, 202}, {}, kMorning)} << QVector<int>();
        QTest::newRow("one run, two wrong, in ID order")
            << QVector<TestRunRecord>{storedRun({209, 203, 205}, {209, 203}, kMorning)} << QVector<int>({203, 209});
        // 203 was wrong in the older run but right in the newer, so it drops out. 205 was not
        // asked again and stays, and 204 is added by the newer run.
        QTest::newRow("answered right since")
            << QVector<TestRunRecord>{storedRun({203, 204}, {204}, kMorning.addDays(1)),
                                      storedRun({203, 205}, {203, 205}, kMorning)}
            << QVector<int>({204, 205});
        // The reverse case: an older right answer does not cancel a newer wrong one.
        QTest::newRow("wrong again after a right one")
            << QVector<TestRunRecord>{storedRun({203}, {203}, kMorning.addDays(1)), storedRun({203}, {}, kMorning)}
            << QVector<int>({203});
    }
    void questionsToRetake_theLatestAnswerDecides()
    {
        QFETCH(QVector<TestRunRecord>, runs);
        QFETCH(QVector<int>, expected);
        QCOMPARE(questionsToRetake(runs), expected);
    }

    void scoreChartPoints_spreadOverTheArea_data()
    {
        QTest::addColumn<QVector<int>>("scores");
        QTest::addColumn<QVector<QPointF>>("points");
        // With a height of 100, one score point is one unit up from the bottom edge at 120, so 50
        // lies at y 70 and 40 at y 80. Three points stand at x 10, 110 and 210, the full width; a
        // single one has no neighbours to spread from and goes to the middle, 110.
        const QRectF area(10, 20, 200, 100); // bottom 120
        QTest::newRow("none") << QVector<int>() << QVector<QPointF>();
        QTest::newRow("one, in the middle") << QVector<int>{50} << QVector<QPointF>{{110, 70}};
        QTest::newRow("three, 0 to 100") << QVector<int>{0, 100, 40}
                                         << QVector<QPointF>{{10, 120}, {110, 20}, {210, 80}};
    }
    void scoreChartPoints_spreadOverTheArea()
    {
        QFETCH(QVector<int>, scores);
        QFETCH(QVector<QPointF>, points);
        QCOMPARE(scoreChartPoints(scores, QRectF(10, 20, 200, 100)), points);
    }

    void finishedTest_recordsOneRow_abandonedNone()
    {
        // Set before the run, so the recorded finishing time can be compared exactly.
        m_env->fakes.clock.current = kMorning;
        m_tests->tree->setCurrentIndex(testNode(0));
        // Questions 2 and 5 wrong.
        runWith("AACDBBC");
        // The tests pass -1 as the second argument and expect every run of the test back, newest
        // first.
        QVector<TestRunRecord> runs = m_store->testRunsOf(11, -1);
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].finishedAt, kMorning);
        QCOMPARE(runs[0].testName, QStringLiteral("Ergonomia"));
        QCOMPARE(runs[0].questionCount, 7);
        QCOMPARE(runs[0].wrongCount, 2);
        // Five right of seven is 71.4%, which would round to 71; 72 is what is left when the wrong
        // share, 28.57%, is cut to 28 and taken from 100.
        QCOMPARE(runs[0].score, 72);
        QVERIFY(!runs[0].retake);
        QCOMPARE(runs[0].questions.size(), 7);
        // The fields are position, question ID, text, given answer, right answer and whether it
        // was wrong. Index 1 is therefore the second question, answered A where B is right.
        QCOMPARE(runs[0].questions[1], (AnsweredQuestion{2, 102, "Pytanie <numer> 102?", "A", "B", true}));
        QCOMPARE(runs[0].questions[2], (AnsweredQuestion{3, 103, "Pytanie <numer> 103?", "C", "C", false}));
        QCOMPARE(questionsToRetake(runs), QVector<int>({102, 105}));

        // Abandoned with " Zakończ", and dropped for another test: nothing more is recorded.
        m_tests->repeatTestButton->click();
        // One answer is given before the test is ended, so this is a run with content that still
        // must not be recorded.
        QTest::mouseClick(m_tests->startButton, Qt::LeftButton);
        m_tests->chooseAnswer(0);
        m_tests->confirmChosenAnswer();
        m_tests->finishTest();
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->startPage);
        QTest::mouseClick(m_tests->startButton, Qt::LeftButton);
        // The other way to leave a run: choosing another test in the tree while a question is
        // open. The count below covers the whole store, so a row under either test would show.
        m_tests->tree->setCurrentIndex(testNode(1));
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->startPage);
        QCOMPARE(m_store->testRuns().size(), 1);
    }

    void finishedTest_thatCannotBeRecorded_summarySaysSo()
    {
        m_tests->tree->setCurrentIndex(testNode(0));
        runWith("AACDBBC");
        QVERIFY(m_tests->summaryNotRecorded->isHidden());

        // The expected warning must be announced before the store that causes it is constructed.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no Qt SQL driver")));
        LearnerStore unusable(m_data->filePath("other.sqlite"), QStringLiteral("QNOSUCHDRIVER"));
        // Swapping the pointer in the context is enough for the running module, which shows that
        // it looks the store up when it records and does not keep the one it was built with.
        m_env->context.learner = &unusable;
        m_tests->repeatTestButton->click();
        runWith("AACDBBC");
        QVERIFY(m_tests->summaryNotRecorded->isVisible());
        QCOMPARE(m_tests->summaryNotRecorded->text(), QStringLiteral("Wynik nie został zapisany w historii testów."));

        // Puts the working store back, which also has to happen before unusable goes out of scope,
        // as cleanup() still uses the module. The note must disappear again after a recorded run.
        m_env->context.learner = m_store.get();
        m_tests->repeatTestButton->click();
        runWith("AACDBBC");
        QVERIFY(m_tests->summaryNotRecorded->isHidden());
        // The first and third runs; the second one went nowhere.
        QCOMPARE(m_store->testRunsOf(11, -1).size(), 2);
    }

    void summaryRetake_asksExactlyTheMissedQuestions_withTheSameScoring()
    {
        m_tests->tree->setCurrentIndex(testNode(0));
        // Choosing a test is not enough: with no stored run there is nothing wrong to repeat.
        QVERIFY(!m_tests->retakeWrongButton->isEnabled());
        runWith("AACDBBC");
        QVERIFY(m_tests->retakeWrongButton->isEnabled());
        QCOMPARE(m_tests->retakeWrongButton->accessibleName(), QStringLiteral("Powtórz błędne"));
        m_tests->retakeWrongButton->click();
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->startPage);
        QCOMPARE(m_tests->startCaption->text(), QStringLiteral("Powtórka błędnych odpowiedzi w teście:"));
        QCOMPARE(m_tests->startTestName->text(), QStringLiteral("Ergonomia"));
        QCOMPARE(m_tests->questionCountLabel->text(), QStringLiteral("Ilość pytań w teście: 2"));
        QCOMPARE(idsOf(m_tests->run()), QVector<int>({102, 105}));
        // The retake stays tied to its test, so the tree selection does not move.
        QCOMPARE(m_tests->tree->currentIndex(), testNode(0));
        // Same feedback and scoring: one of two wrong gives 50%.
        runWith("BB");
        QCOMPARE(m_tests->summaryScore->text(), QStringLiteral("50%"));
        const QVector<TestRunRecord> runs = m_store->testRunsOf(11, -1);
        QCOMPARE(runs.size(), 2);
        QVERIFY(runs[0].retake);
        QCOMPARE(runs[0].score, 50);
        // Question 102 is right now: the next retake asks only 105.
        m_tests->retakeWrongButton->click();
        // The pool is worked out again from the stored runs, the retake included: 102 was answered
        // B, its right answer, while 105 got B where A is right.
        QCOMPARE(idsOf(m_tests->run()), QVector<int>({105}));
        // "Powtórz test" draws from the whole test again.
        runWith("A");
        m_tests->repeatTestButton->click();
        QCOMPARE(m_tests->startCaption->text(), QStringLiteral("Test dotyczący zagadnienia:"));
        QCOMPARE(m_tests->run().questionCount(), 7);
    }

    void retake_drawsOnlyWronglyAnsweredQuestions_data()
    {
        QTest::addColumn<QVector<TestRunRecord>>("runs"); // oldest first, as recorded
        QTest::addColumn<QVector<int>>("randomValues");
        QTest::addColumn<QVector<int>>("expected");
        QTest::addColumn<QString>("poolLine");
        // The older run leaves 201, 202 and 203 wrong; the newer one has 201 right and 211 wrong,
        // so 202, 203 and 211 remain. With a pool below ten nothing is drawn, and the random value
        // 5 must stay unused.
        QTest::newRow("fewer than ten: all of them")
            << QVector<TestRunRecord>{storedRun(range(201, 210), {201, 202, 203}, kMorning),
                                      storedRun({201, 204, 205, 206, 207, 208, 209, 210, 211, 212}, {211},
                                                kMorning.addDays(1))}
            << QVector<int>({5}) << QVector<int>({202, 203, 211}) << "Pytań z błędną odpowiedzią do powtórzenia: 3.";
        // 209 and 210 were not asked in the newer run and stay wrong, so the pool is 201 to 212.
        // Two must go: value 0 removes the first, 201, and value 3 then removes the fourth of the
        // remaining eleven, 205.
        QTest::newRow("more than ten: ten drawn")
            << QVector<TestRunRecord>{storedRun(range(201, 210), range(201, 210), kMorning),
                                      storedRun({201, 202, 203, 204, 205, 206, 207, 208, 211, 212},
                                                {201, 202, 203, 204, 205, 206, 207, 208, 211, 212},
                                                kMorning.addDays(1))}
            << QVector<int>({0, 3}) << QVector<int>({202, 203, 204, 206, 207, 208, 209, 210, 211, 212})
            << "Pytań z błędną odpowiedzią do powtórzenia: 12.";
        // The wrong answers 101 and 102 belong to test 11, so the retake of test 12 has a pool of
        // one.
        QTest::newRow("another test's wrong answers are not this one's")
            << QVector<TestRunRecord>{storedRun({101, 102}, {101, 102}, kMorning, 11),
                                      storedRun({203, 204}, {204}, kMorning)}
            << QVector<int>() << QVector<int>({204}) << "Pytań z błędną odpowiedzią do powtórzenia: 1.";
    }
    void retake_drawsOnlyWronglyAnsweredQuestions()
    {
        QFETCH(QVector<TestRunRecord>, runs);
        QFETCH(QVector<int>, randomValues);
        QFETCH(QVector<int>, expected);
        QFETCH(QString, poolLine);
        for (TestRunRecord run : runs)
            QVERIFY(m_store->recordTestRun(run));
        m_env->fakes.random.values = randomValues;
        // Called directly with ID and name, as the history window's callback would supply them,
        // with no test chosen in the tree beforehand; the call itself has to select the test's
        // node.
        m_tests->prepareRetake(12, "Pożar");
        QCOMPARE(idsOf(m_tests->run()), expected);
        QCOMPARE(m_tests->poolSizeLabel->text(), poolLine);
        QVERIFY(m_tests->startButton->isEnabled());
        // Values left over show how often the seam was asked. In the second row both are used up,
        // 2 - 2 = 0; in the first the one value remains, 1 - 0 = 1.
        QCOMPARE(m_tests->tree->currentIndex(), testNode(1));
        // The draw asks the random seam once for each question beyond ten, no more.
        QCOMPARE(m_env->fakes.random.values.size(), qMax(0, randomValues.size() - (expected.size() < 10 ? 0 : 2)));
    }

    void retake_withNothingWrong_saysSoAndCannotStart()
    {
        // The test has been taken, but with every answer right, which is a different state from
        // never taken and leads to the same empty pool.
        TestRunRecord run = storedRun({201, 202}, {}, kMorning);
        QVERIFY(m_store->recordTestRun(run));
        m_tests->prepareRetake(12, "Pożar");
        QCOMPARE(m_tests->run().questionCount(), 0);
        QVERIFY(!m_tests->startButton->isEnabled());
        QCOMPARE(m_env->fakes.messages.messages, QStringList({"Brak pytań z błędnymi odpowiedziami do powtórzenia."}));
    }

    void retake_whileATestRuns_asksFirst()
    {
        TestRunRecord run = storedRun({201}, {201}, kMorning);
        QVERIFY(m_store->recordTestRun(run));
        m_tests->tree->setCurrentIndex(testNode(0));
        m_tests->startButton->click();
        // Queues "no" as the reply to the next question box, so the running test 11 must go on and
        // the retake of test 12 must not replace it.
        m_env->fakes.messages.answers = {false};
        m_tests->prepareRetake(12, "Pożar");
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->questionPage);
        QVERIFY(m_tests->run().running());
        QCOMPARE(m_env->fakes.messages.questions,
                 QStringList({"Zmiana testu|Czy przerwać aktualnie wykonywany test?"}));
    }

    void summaryPdf_holdsTheNameDateScoreAndWrongAnswersWithTheRightOnes()
    {
        m_env->fakes.clock.current = kMorning;
        m_tests->tree->setCurrentIndex(testNode(0));
        runWith("AACDBBC");
        QTemporaryDir out;
        const QString path = out.filePath("wynik.pdf");
        m_env->fakes.files.answers = {path};
        m_tests->savePdfButton->click();
        // The suggested name is the test's name in the documents folder, which for this shell is
        // the program folder, as documents is left empty.
        QCOMPARE(m_env->fakes.files.requests.value(0).fileName, m_env->shell.documentsFolder() + "Ergonomia.pdf");
        QCOMPARE(m_env->fakes.files.requests.value(0).filter, QStringLiteral("Pliki *.pdf|*.pdf"));
        QCOMPARE(m_env->fakes.shell.opened, QStringList({path}));
        QPdfDocument pdf;
        QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
        QString text;
        for (int page = 0; page < pdf.pageCount(); ++page)
            text += pdf.getAllText(page).text();
        // Text taken from a PDF is broken where the page's lines break, and dates may hold
        // non-breaking spaces. Both the text and the expected date are brought to single spaces
        // before they are compared.
        text.replace(QChar(0xA0), QLatin1Char(' '));
        text = text.simplified();
        for (const QString &expected :
             {QStringLiteral("Ergonomia"), QLocale().toString(kMorning, QLocale::LongFormat).simplified(),
              QStringLiteral("Ilość pytań w teście: 7"), QStringLiteral("Błędnych odpowiedzi: 2"),
              QStringLiteral("Wynik testu: 72%"), QStringLiteral("Pytanie 2: Pytanie <numer> 102?"),
              QStringLiteral("Udzielona odpowiedź: A: Krzesło 102"),
              QStringLiteral("Poprawna odpowiedź: B: Biurko 102"), QStringLiteral("Pytanie 5: Pytanie <numer> 105?"),
              QStringLiteral("Udzielona odpowiedź: B: Biurko 105"),
              QStringLiteral("Poprawna odpowiedź: A: Krzesło 105")})
            QVERIFY2(text.contains(expected), qPrintable(expected + " not in: " + text));
        // Question 3 was answered right, so it has no entry; the report lists wrong answers alone.
        QVERIFY(!text.contains("Pytanie 3:"));
    }

    void summaryPdf_notWritten_saysSo()
    {
        m_tests->tree->setCurrentIndex(testNode(0));
        // All answers are right here, so the failure comes from the path and not from the content.
        runWith("ABCDABC");
        m_env->fakes.files.answers = {"/nonexistent-kolva-folder/wynik.pdf"};
        m_tests->savePdfButton->click();
        // The message names the chosen path, and the file must not be opened afterwards.
        QCOMPARE(m_env->fakes.messages.messages,
                 QStringList({"Błąd, nie zapisano pliku PDF:\n'/nonexistent-kolva-folder/wynik.pdf'"}));
        QVERIFY(m_env->fakes.shell.opened.isEmpty());
    }

    // The PDF is written whole or not at all: a disk that takes only part of it is a failure, said as such.
    void summaryPdf_onAFullDisk_saysSoAndLeavesNoFile()
    {
        m_tests->tree->setCurrentIndex(testNode(0));
        runWith("ABCDABC");
        const QString target = m_data->filePath("wynik.pdf");
        m_env->fakes.files.answers = {target};
        {
            // The guard's block ends right after the click, so it is gone before the checks and
            // the cleanup that follow.
            const DiskFull full;
            m_tests->savePdfButton->click();
        }
        QCOMPARE(m_env->fakes.messages.messages, QStringList({"Błąd, nie zapisano pliku PDF:\n'" + target + "'"}));
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(m_env->fakes.shell.opened.isEmpty());
    }

    void historyWindow_listsRunsNewestFirst_chartsTheSelectedTest_andRetakes()
    {
        TestRunRecord first = storedRun({201, 202}, {201}, kMorning);
        TestRunRecord other = storedRun({101}, {}, kMorning.addSecs(3600), 11);
        other.testName = "Ergonomia";
        TestRunRecord second = storedRun({201, 202}, {}, kMorning.addDays(1));
        TestRunRecord retake = storedRun({201}, {201}, kMorning.addDays(2));
        retake.retake = true;
        // Recorded from oldest to newest; the window has to show them the other way round.
        for (TestRunRecord *run : {&first, &other, &second, &retake})
            QVERIFY(m_store->recordTestRun(*run));

        TestHistoryWindow window(m_env->context);
        QVector<std::pair<int, QString>> retakes;
        // Collects the calls in place of the main program, so the case can check both that the
        // callback comes and that it comes once.
        window.retakeWrong = [&retakes](int testId, const QString &name) { retakes.append({testId, name}); };
        window.showHistory();
        // Keyboard focus and the Alt shortcut below depend on the window being active, not just
        // shown.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Historia testów"));
        QTableWidget *list = window.runList;
        QCOMPARE(list->rowCount(), 4);
        QStringList header;
        for (int column = 0; column < list->columnCount(); ++column)
            header.append(list->horizontalHeaderItem(column)->text());
        QCOMPARE(header, QStringList({"Data", "Test", "Pytań", "Błędnych", "Wynik"}));
        auto row = [list](int r) {
            QStringList cells;
            for (int column = 0; column < list->columnCount(); ++column)
                cells.append(list->item(r, column)->text());
            return cells;
        };
        const QLocale locale;
        // The marker for a retake is added to the name in the list. Its one question was wrong,
        // hence 0%.
        QCOMPARE(row(0), QStringList({locale.toString(retake.finishedAt, QLocale::ShortFormat),
                                      "Pożar (powtórka błędnych)", "1", "1", "0%"}));
        QCOMPARE(row(3),
                 QStringList({locale.toString(first.finishedAt, QLocale::ShortFormat), "Pożar", "2", "1", "50%"}));
        QCOMPARE(row(2)[1], QStringLiteral("Ergonomia"));

        // The newest row is selected and the keyboard is on the list; the chart holds the test's full runs.
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(list->hasFocus());
        // Oldest first, the reverse of the list. The selected retake with 0% is left out, so test
        // 12 has two points.
        QCOMPARE(window.chart->scores(), QVector<int>({50, 100}));
        QVERIFY(window.retakeButton->isEnabled()); // 201 was wrong in the latest run
        // Two steps down from row 0 reach row 2, the run of test 11.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(window.selectedRun()->testId, 11);
        QCOMPARE(window.chart->scores(), QVector<int>({100}));
        QVERIFY(!window.retakeButton->isEnabled()); // nothing wrong in test 11
        QCOMPARE(window.chart->accessibleDescription(), QStringLiteral("Wyniki od najstarszego: 100%"));
        // Row 1 is a run of test 12 without mistakes, yet the button is enabled: the latest
        // answers to the test's questions count, not the selected run, and 201 was missed in the
        // later retake.
        QTest::keyClick(list, Qt::Key_Up);
        QVERIFY(window.retakeButton->isEnabled());
        QTest::keyClick(list, Qt::Key_P, Qt::AltModifier);
        // The mnemonic presses the button as a click would, a moment later.
        QTRY_COMPARE(retakes, (QVector<std::pair<int, QString>>{{12, "Pożar"}}));
        // Asking for a retake also closes the window. The callback above got the plain name,
        // without the list's marker.
        QVERIFY(!window.isVisible());
    }

    void historyWindow_empty_saysSoAndOffersNoRetake()
    {
        TestHistoryWindow window(m_env->context);
        window.showHistory();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.runList->rowCount(), 0);
        // With no runs the chart's caption carries the notice, so the empty list is explained.
        QCOMPARE(window.chartCaption->text(), QStringLiteral("Nie ukończono jeszcze żadnego testu."));
        QVERIFY(!window.retakeButton->isEnabled());
        // The key goes to the list, not the window, so this also checks that an empty list lets
        // Escape through to close it.
        QTest::keyClick(window.runList, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }
};

// The widgets under test need a QApplication, which this macro creates. The class is declared in a
// source file, so its generated moc code has to be included after it.
QTEST_MAIN(TestHistoryTest)
#include "testhistory_test.moc"
