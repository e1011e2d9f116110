/*
 * Runs a quiz module's widgets through simulated clicks, key presses and accessibility calls, then
 * checks the texts, focus, recorded answers and sounds that result. One generated set of questions
 * serves the whole class, while the environment, the module and the widget hosting its content are
 * built anew before each test and taken down in a fixed order after it. A run goes from a node
 * chosen in the tree to the start page, through the questions, to the summary. A wrong answer
 * waits for the next button but a right one steps on after a short delay, so checks after a right
 * answer poll with the QTRY macros. Fakes in the environment record messages, sounds and shell
 * commands, and supply the replies to yes-or-no questions.
 */
#include "quizmodule.h"
#include "wronganswerswindow.h"
#include "appcontext.h"
#include "fakeseams.h"
#include "fixture.h"
#include "panelhost.h"
#include "windowenvironment.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QScreen>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace kolva;
using namespace kolva::testing;

namespace {

// Tests 11 (7 questions, right answers A,B,C,D,A,B,C), 12 (12 questions, all "A") and 13 (none) under group 1;
// group 2 is empty.
QMap<QString, QString> content()
{
    // Both lambdas append to this one string through their reference capture, so the order of the
    // calls below is the order of the records in the file.
    QString text;
    auto node = [&](int id, int parent, const char *type, int order, const QString &name) {
        text += QString("@node\nid: %1\nparent: %2\ntype: %3\norder: %4\nname: %5\n\n")
                    .arg(id)
                    .arg(parent)
                    .arg(QString::fromLatin1(type))
                    .arg(order)
                    .arg(name);
    };
    // The last arg() call fills %3, %4 and %5 in a single pass, so nothing inside the question
    // text can be taken for a placeholder. Question 105 has an equals sign in its text on purpose:
    // wrong answers are kept as lines like "1=Pytanie numer 101?", and the text after the first
    // sign must come through whole.
    auto question = [&](int id, int test, const char *right, const QString &link) {
        const QString q = id == 105 ? QString("Czy 2+2=4 w pytaniu %1?").arg(id) : QString("Pytanie numer %1?").arg(id);
        text += QString("@question\nid: %1\ntest: %2\nq: %5\na: Krzesło %1\nb: Biurko %1\n"
                        "c: Lampa %1\nd: Monitor %1\nanswer: %3\nlink: %4\n\n")
                    .arg(id)
                    .arg(test)
                    .arg(QString::fromLatin1(right), link, q);
    };
    node(1, 0, "G", 1, "Testy BHP");
    node(11, 1, "T", 1, "Ergonomia");
    node(12, 1, "T", 2, "Pożar");
    node(13, 1, "T", 3, "Pusty test");
    node(2, 0, "G", 2, "Pusta grupa");
    const char *rights[] = {"A", "B", "C", "D", "A", "B", "C"};
    // Ids run from 101 to 107. Only question 101 carries a link, which is what the hint button
    // test expects to see sent to the shell.
    for (int i = 0; i < 7; ++i)
        question(101 + i, 11, rights[i], i == 0 ? "SL_4" : "");
    // Ids run from 201 to 212. Twelve questions are more than the ten drawn for a run, so this
    // test shows the pool and the draw as different numbers.
    for (int i = 0; i < 12; ++i)
        question(201 + i, 12, "A", "");
    return {{"test.rec", text}};
}

} // namespace

// Holds the state that the tests share. The pointers from m_env down are replaced for each test,
// and m_content stays for the life of the class.
class QuizModuleTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContentFixture> m_content;
    // The module is given this object's context and the address of its shell, so it must be
    // created before m_tests and destroyed after it.
    std::unique_ptr<WindowEnvironment> m_env;
    // Parent of the module's content while a test runs. The content has to be taken out again
    // before this widget is destroyed, as cleanup() does.
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<QuizModule> m_tests;

    // Child of the first group by position, not by id: 0 is "Ergonomia", 1 is "Pożar" and 2 is the
    // test without questions.
    QModelIndex testNode(int index) { return childNode(m_tests->tree->topLevelNode(0), index); }

    // Chooses an answer by clicking its text, then confirms it. It does not wait for the step to
    // the next question, so the caller can still read the feedback of this one.
    void answer(const char *letter)
    {
        // The letter becomes an index into the answer widgets: "C" gives 67 - 65 = 2. Only capital
        // A to D are valid here.
        const int index = QString::fromLatin1(letter).at(0).unicode() - 'A';
        QTest::mouseClick(m_tests->answerTexts[index], Qt::LeftButton);
        QTest::mouseClick(m_tests->confirmButton, Qt::LeftButton);
    }

    // Test 11 from the start page to the summary, with the mouse, one letter a question.
    void runWithTheMouse(const char *const (&given)[7])
    {
        // Test 11 must already be selected in the tree, because this click starts whichever test
        // the start page shows.
        QTest::mouseClick(m_tests->startButton, Qt::LeftButton);
        for (int i = 0; i < 7; ++i) {
            // Polls because a right answer to the previous question turns the page only after a
            // delay. Clicking earlier would hit the question already judged.
            QTRY_COMPARE(m_tests->questionCounter->text(), QStringLiteral("Pytanie %1/7:").arg(i + 1));
            answer(given[i]);
            // Only a wrong answer needs the click. On the seventh question the same click leads to
            // the summary.
            if (m_tests->answerStatus->text() == QStringLiteral("Błędna odpowiedź"))
                QTest::mouseClick(m_tests->nextButton, Qt::LeftButton);
        }
        QTRY_COMPARE(m_tests->pages->currentWidget(), m_tests->summaryPage);
    }

    // What a run leaves behind: the summary's lines and the recorded answers.
    QStringList outcome() const
    {
        // The three summary texts come first, so a caller can check them alone with mid(0, 3) and
        // still compare the whole list between two runs.
        return QStringList({m_tests->summaryQuestionCount->text(), m_tests->summaryErrorCount->text(),
                            m_tests->summaryScore->text()}) +
               m_tests->run().answers().lines() + m_tests->run().wrongAnswers().lines();
    }

    // Null when no widget of the application has the focus, which tabTo() tests before it sends a
    // key.
    static QWidget *focused() { return QApplication::focusWidget(); }

    // Presses Tab until target has the focus; false when it never gets there.
    static bool tabTo(QWidget *target)
    {
        // Each press goes to the widget focused at that moment, since the previous press moved the
        // focus. The limit of 20 ends the loop when the target is not in the tab order, for
        // example because it is disabled.
        for (int i = 0; i < 20 && focused() && !target->hasFocus(); ++i)
            QTest::keyClick(focused(), Qt::Key_Tab);
        return target->hasFocus();
    }

    // What a screen reader says when the module announces something: the labels of the notification area shown.
    QString announcement() const
    {
        // Found by object name under the module's content. A missing area and a hidden one both
        // count as silence and give an empty string.
        auto *area = m_tests->content->findChild<QWidget *>("announcer");
        if (!area || !area->isVisible())
            return QString();
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(area);
        // The odd text makes a wrong role fail a comparison visibly; an empty string would look
        // like a proper silence.
        if (!accessible || accessible->role() != QAccessible::Notification)
            return QStringLiteral("(not a notification)");
        QStringList texts;
        // Each child of the area is one part of the announcement, joined in child order with a
        // space. The checks therefore cover the order of the parts too.
        for (int i = 0; i < accessible->childCount(); ++i)
            texts.append(accessible->child(i)->text(QAccessible::Name));
        return texts.join(QLatin1Char(' '));
    }

    // "-" for an answer a screen reader reports unchecked, "x" for a checked one, A to D.
    QString checkedAnswers() const
    {
        QString marks;
        for (QWidget *panel : m_tests->answerPanels) {
            // Reads the state through the accessibility interface and not from the run, so it
            // proves what assistive software is told. With C chosen the result is "--x-".
            const bool checked = QAccessible::queryAccessibleInterface(panel)->state().checked;
            marks += checked ? QLatin1Char('x') : QLatin1Char('-');
        }
        return marks;
    }

private slots:
    // Runs once, before the first test. The folder it makes is reused by each environment that
    // init() builds.
    void initTestCase() { m_content = std::make_unique<ContentFixture>(content()); }

    // Qt Test calls this before each test function and again before each data row, so no run,
    // focus or recorded message carries over from one row to the next.
    void init()
    {
        m_env = std::make_unique<WindowEnvironment>(m_content->programFolder());
        m_tests = std::make_unique<QuizModule>(m_env->context, &m_env->shell);
        // The content gets its host before start(), because the tests go on to check visibility
        // and focus, and a widget counts as visible only when its ancestors are shown.
        m_host = hostPanel(m_tests->content);
        m_tests->start();
    }

    // Qt Test calls this after each test function or data row, also when a check in it has failed.
    void cleanup()
    {
        m_tests->stop();
        // A widget deletes its children with it. Without this step the reset of the host below
        // would destroy the content while the module still points to it.
        m_tests->content->setParent(m_tests.get());
        m_host.reset();
        m_tests.reset();
        // Goes last, because the module keeps using the context and the shell until it is
        // destroyed.
        m_env.reset();
    }

    void moduleStart_treeOfGroupsAndTests_firstGroupListsItsEntries()
    {
        NodeTreeView *tree = m_tests->tree;
        // The group without tests counts too, so an empty group is kept in the tree.
        QCOMPARE(tree->topLevelCount(), 2);
        QCOMPARE(tree->topLevelNode(0).data(KindRole).toInt(), 0);
        QCOMPARE(testNode(0).data(KindRole).toInt(), 3);
        QVERIFY(m_tests->groupList->isVisible());
        QVERIFY(!m_tests->pages->isVisible());
        // Nothing has been selected yet, and still the list shows the first group's three tests,
        // the one without questions included.
        QCOMPARE(m_tests->groupList->model()->rowCount(), 3);
        QVERIFY(m_env->shell.statuses.isEmpty());
    }

    void openingAGridRow_selectsItsNodeAndFocusesTheTree()
    {
        m_tests->groupList->setFocus();
        // Called directly, with a row number and no click. Rows follow the order of the group's
        // children, so row 1 matches testNode(1).
        m_tests->openListRow(1); // "Pożar"
        QCOMPARE(m_tests->tree->currentIndex(), testNode(1));
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->startPage);
        QVERIFY(m_tests->tree->hasFocus());
    }

    // The draw takes at most ten questions: 7 of 7, 10 of 12, and 0 of 0. The last row also
    // expects a start button that cannot be pressed.
    void selectingATest_drawsAndShowsTheStartPage_data()
    {
        QTest::addColumn<int>("node");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("pool");
        QTest::addColumn<bool>("startable");
        QTest::newRow("7 of 7") << 0 << "Ilość pytań w teście: 7"
                                << "Wylosowanych z zestawu 7 pytań." << true;
        QTest::newRow("10 of 12") << 1 << "Ilość pytań w teście: 10"
                                  << "Wylosowanych z zestawu 12 pytań." << true;
        QTest::newRow("none") << 2 << "Ilość pytań w teście: 0"
                              << "Wylosowanych z zestawu 0 pytań." << false;
    }
    void selectingATest_drawsAndShowsTheStartPage()
    {
        QFETCH(int, node);
        QFETCH(QString, count);
        QFETCH(QString, pool);
        QFETCH(bool, startable);
        // Selecting the node is enough to draw the questions and show the start page; no other
        // call is needed.
        m_tests->tree->setCurrentIndex(testNode(node));
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->startPage);
        QVERIFY(!m_tests->groupList->isVisible());
        QCOMPARE(m_tests->startTestName->text(), testNode(node).data().toString());
        QCOMPARE(m_tests->questionCountLabel->text(), count);
        QCOMPARE(m_tests->poolSizeLabel->text(), pool);
        QCOMPARE(m_tests->startButton->isEnabled(), startable);
        // The whole list is compared, so a test with questions must give no message and the empty
        // one exactly one.
        QCOMPARE(m_env->fakes.messages.messages, startable ? QStringList() : QStringList({"Nie wylosowano pytań."}));
    }

    // Follows one run with a single mistake from start to summary. Six right out of seven is 85.7
    // per cent, shown as 86%.
    void run_wrongStaysRightStepsOn_scoreAndBar()
    {
        m_tests->tree->setCurrentIndex(testNode(0));
        QTest::mouseClick(m_tests->startButton, Qt::LeftButton);
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->questionPage);
        QCOMPARE(m_tests->questionCounter->text(), QStringLiteral("Pytanie 1/7:"));
        QCOMPARE(m_tests->questionText->text(), QStringLiteral("Pytanie numer 101?"));
        QVERIFY(!m_tests->confirmButton->isEnabled());

        // Question 1, right answer A: B then C chosen, C confirmed, wrong.
        QTest::mouseClick(m_tests->answerTexts[1], Qt::LeftButton);
        answer("C");
        QCOMPARE(m_tests->errorCounter->text(), QStringLiteral("Ilość błędów: 1"));
        QCOMPARE(m_tests->answerStatus->text(), QStringLiteral("Błędna odpowiedź"));
        QCOMPARE(m_tests->answerCorrection->text(), QStringLiteral("  (poprawna 'A')"));
        // The fake keeps the names of the sounds in the order played; only the confirmation plays
        // one, not the two choices.
        QCOMPARE(m_env->fakes.sound.played, QStringList({"WAV_ERR"}));
        // Answers are stored under the question's id, while the list of wrong answers further down
        // uses its position in the run, here 1.
        QCOMPARE(m_tests->run().answers().value("101"), QStringLiteral("C"));
        // Longer than the half second after which a right answer steps on, so an automatic step
        // that had wrongly been started would show in the next check.
        QTest::qWait(700);
        QCOMPARE(m_tests->questionCounter->text(), QStringLiteral("Pytanie 1/7:")); // a wrong answer waits for "Dalej"
        QTest::mouseClick(m_tests->nextButton, Qt::LeftButton);

        // Questions 2 to 7 right: each steps on by itself.
        const char *rights[] = {"B", "C", "D", "A", "B", "C"};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(m_tests->questionCounter->text(), QStringLiteral("Pytanie %1/7:").arg(i + 2));
            answer(rights[i]);
            // Read at once after confirming, before the delayed step replaces the status with that
            // of the next question.
            QCOMPARE(m_tests->answerStatus->text(), QStringLiteral("Poprawna odpowiedź"));
            // Either sign of progress will do: after questions 2 to 6 the counter changes, but
            // after question 7 the summary comes up and there is no further number to wait for.
            QTRY_VERIFY(m_tests->questionCounter->text() != QStringLiteral("Pytanie %1/7:").arg(i + 2) ||
                        m_tests->pages->currentWidget() == m_tests->summaryPage);
        }
        QTRY_COMPARE(m_tests->pages->currentWidget(), m_tests->summaryPage);
        QCOMPARE(m_env->fakes.sound.played.count("WAV_OK"), 6);
        QCOMPARE(m_tests->summaryQuestionCount->text(), QStringLiteral("7"));
        QCOMPARE(m_tests->summaryErrorCount->text(), QStringLiteral("1"));
        QCOMPARE(m_tests->summaryScore->text(), QStringLiteral("86%"));
        QVERIFY(m_tests->showWrongAnswersButton->isEnabled());
        QCOMPARE(m_tests->run().wrongAnswers().lines(), QStringList({"1=Pytanie numer 101?"}));

        // The bar: green for the score's share of the inner width.
        m_tests->scoreBar->setFixedWidth(201 + 16 + 30);
        QApplication::processEvents();
        // Called after the pending events have been handled, so the parts are laid out from the
        // new width and not the old one.
        m_tests->layoutScoreBar();
        // Integer division rounds down: 201 * 86 / 100 is 172. The wrong part takes the remaining
        // 29, so the two always fill the inner width without a gap.
        QCOMPARE(m_tests->scoreBarRight->width(), 201 * 86 / 100);
        QCOMPARE(m_tests->scoreBarRight->width() + m_tests->scoreBarWrong->width(), 201);
    }

    void wrongAnswers_listTheQuestionsAndLeadToReviewAndSummary()
    {
        WrongAnswersWindow wrong(m_env->context);
        // These two callbacks tie the module and the window together. The module hands over the
        // test's name and the list of wrong answers, and the window calls back with the position
        // of the question to show. The lambda refers to the local window, so it must not be called
        // after this test ends.
        m_tests->showWrongAnswers = [&wrong](const QString &name, const NameValueList &answers) {
            wrong.testName->setText(name);
            wrong.show();
            wrong.fillWrongAnswers(answers);
        };
        wrong.showQuestionInQuiz = [this](int position) { m_tests->reviewQuestion(position); };
        m_tests->tree->setCurrentIndex(testNode(0));
        // Right answers A,B,C,D,A,B,C; questions 2 and 5 answered wrongly.
        runWithTheMouse({"A", "C", "C", "D", "B", "B", "C"});
        // Five right out of seven is 71.4 per cent and shows as 72%. The 86% and 29% expected
        // elsewhere also agree with rounding up.
        QCOMPARE(m_tests->summaryScore->text(), QStringLiteral("72%"));

        QTest::mouseClick(m_tests->showWrongAnswersButton, Qt::LeftButton);
        QCOMPARE(wrong.testName->text(), QStringLiteral("Ergonomia"));
        // Two wrong questions and a closing row for the summary. That last row has no position in
        // its first cell.
        QCOMPARE(wrong.answersTable->rowCount(), 3);
        QCOMPARE(wrong.answersTable->item(0, 0)->text(), QStringLiteral("2"));
        QCOMPARE(wrong.answersTable->item(1, 0)->text(), QStringLiteral("5"));
        // The equals sign in the text has survived the split into position and question.
        QCOMPARE(wrong.answersTable->item(1, 1)->text(), QStringLiteral("Czy 2+2=4 w pytaniu 105?"));
        QCOMPARE(wrong.answersTable->item(2, 0)->text(), QString());
        QCOMPARE(wrong.answersTable->item(2, 1)->text(), QStringLiteral("Podsumowanie testu"));
        // The first wrong question is shown at once, in review.
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->questionPage);
        QCOMPARE(m_tests->questionCounter->text(), QStringLiteral("Pytanie 2/7:"));
        QCOMPARE(m_tests->answerStatus->text(), QStringLiteral("Błędna odpowiedź"));
        QVERIFY(!m_tests->confirmButton->isEnabled());
        QVERIFY(!m_tests->finishButton->isEnabled());

        // The row without a position leads to the summary page, and row 1 then leads to the
        // question at position 5. The number passed on is taken from the row, not the row's own
        // index.
        wrong.answersTable->setCurrentCell(2, 1);
        wrong.showCurrentRowInQuiz();
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->summaryPage);
        wrong.answersTable->setCurrentCell(1, 1);
        wrong.showCurrentRowInQuiz();
        QCOMPARE(m_tests->questionCounter->text(), QStringLiteral("Pytanie 5/7:"));
        // The window is expected in the bottom left corner of the usable screen area.
        // QRect::bottom() is the last row inside the rectangle on both sides of the comparison, so
        // no correction by one is needed.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(wrong.frameGeometry().bottomLeft(), QPoint(area.left(), area.bottom()));
    }

    void goingBackTwoQuestions_showsOutcomes_andForwardReachesTheOpenQuestion()
    {
        m_tests->tree->setCurrentIndex(testNode(0));
        QTest::mouseClick(m_tests->startButton, Qt::LeftButton);
        answer("D"); // question 1 (A is right): wrong
        QTest::mouseClick(m_tests->nextButton, Qt::LeftButton);
        answer("B"); // question 2: right, steps on by itself
        QTRY_COMPARE(m_tests->questionCounter->text(), QStringLiteral("Pytanie 3/7:"));
        // Question 3 is open and the furthest one reached, so there is nothing to go forward to
        // until it has been answered.
        QVERIFY(!m_tests->nextButton->isEnabled());
        QTest::mouseClick(m_tests->previousButton, Qt::LeftButton);
        QTest::mouseClick(m_tests->previousButton, Qt::LeftButton);
        QCOMPARE(m_tests->questionCounter->text(), QStringLiteral("Pytanie 1/7:"));
        QCOMPARE(m_tests->answerStatus->text(), QStringLiteral("Błędna odpowiedź"));
        QVERIFY(m_tests->nextButton->isEnabled());
        // A question already judged cannot be confirmed again when it is shown later, so its
        // answer and the error count stay as they were.
        QVERIFY(!m_tests->confirmButton->isEnabled());
        QVERIFY(!m_tests->previousButton->isEnabled());
        QTest::mouseClick(m_tests->nextButton, Qt::LeftButton);
        QCOMPARE(m_tests->answerStatus->text(), QStringLiteral("Poprawna odpowiedź"));
        QTest::mouseClick(m_tests->nextButton, Qt::LeftButton);
        // Going forward comes back to the open question; it does not skip it or draw a new one.
        QCOMPARE(m_tests->questionCounter->text(), QStringLiteral("Pytanie 3/7:"));
        QVERIFY(!m_tests->confirmButton->isEnabled()); // nothing chosen yet
        QVERIFY(m_tests->answerStatus->text().isEmpty());
        // Passing the wrong question again in both directions has not counted its mistake twice.
        QCOMPARE(m_tests->errorCounter->text(), QStringLiteral("Ilość błędów: 1"));
    }

    void sounds_off_playNothing()
    {
        m_tests->tree->setCurrentIndex(testNode(0));
        // Switched off before the run starts. The answer below is wrong, which with sounds on
        // would play "WAV_ERR".
        m_tests->soundsBox->setChecked(false);
        QTest::mouseClick(m_tests->startButton, Qt::LeftButton);
        answer("D");
        QVERIFY(m_env->fakes.sound.played.isEmpty());
    }

    void changingTestWhileRunning_asksFirst()
    {
        m_tests->tree->setCurrentIndex(testNode(0));
        QTest::mouseClick(m_tests->startButton, Qt::LeftButton);
        // Replies for the fake message box, used up one for each question asked. They must be set
        // before the selection changes, because the question is asked during that call.
        m_env->fakes.messages.answers = {false};
        m_tests->tree->setCurrentIndex(testNode(1));
        // Title and text are recorded joined by a bar. Exactly one entry is expected, so putting
        // the running test back in the tree must not ask a second time.
        QCOMPARE(m_env->fakes.messages.questions,
                 QStringList({"Zmiana testu|Czy przerwać aktualnie wykonywany test?"}));
        QCOMPARE(m_tests->tree->currentIndex(), testNode(0));
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->questionPage);
        m_env->fakes.messages.answers = {true};
        m_tests->tree->setCurrentIndex(testNode(1));
        QCOMPARE(m_tests->tree->currentIndex(), testNode(1));
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->startPage);
        QCOMPARE(m_tests->startTestName->text(), QStringLiteral("Pożar"));
    }

    // Clicked with the mouse and refused: the tree marks the test that goes on running, not the one clicked.
    void clickOnAnotherTestWhileRunning_declined_keepsTheRunningTestSelected()
    {
        NodeTreeView *tree = m_tests->tree;
        tree->setCurrentIndex(testNode(0));
        QTest::mouseClick(m_tests->startButton, Qt::LeftButton);
        m_env->fakes.messages.answers = {false};
        // Item views take mouse input on their viewport, and visualRect() gives its rectangle in
        // viewport coordinates.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(testNode(1)).center());
        QCOMPARE(m_env->fakes.messages.questions.size(), 1);
        QCOMPARE(tree->currentIndex(), testNode(0));
        // The current index and the selection are kept separately by the selection model. A click
        // changes both, so after the refusal both have to be back on the running test.
        QCOMPARE(tree->selectionModel()->selectedIndexes(), QModelIndexList({testNode(0)}));
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->questionPage);
    }

    void abandon_hintAndNextTest()
    {
        m_tests->tree->setCurrentIndex(testNode(0));
        QTest::mouseClick(m_tests->startButton, Qt::LeftButton);
        QTest::mouseClick(m_tests->hintButton, Qt::LeftButton);
        // Question 101 is the open one, and its link is passed to the shell as it stands in the
        // content.
        QCOMPARE(m_env->shell.commands, QStringList({"SL_4"}));
        // The first click on the finish button below gets the refusal and keeps the run going; the
        // second gets the consent.
        m_env->fakes.messages.answers = {false, true};
        QTest::mouseClick(m_tests->finishButton, Qt::LeftButton);
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->questionPage);
        QTest::mouseClick(m_tests->finishButton, Qt::LeftButton);
        QCOMPARE(m_env->fakes.messages.questions.last(),
                 QStringLiteral("Zakończenie testu|Czy zakończyć aktualnie wykonywany test?"));
        // A run given up ends on the start page, not on the summary.
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->startPage);

        // From the last test of the tree "Następny test" goes round to the first.
        m_tests->tree->setCurrentIndex(testNode(2));
        m_tests->startNextTest();
        QCOMPARE(m_tests->tree->currentIndex(), testNode(0));
    }

    // The whole test by keyboard alone, each way of choosing, ends as the same answers by mouse do.
    void keyboardRun_endsAsTheMouseRunDoes_data()
    {
        QTest::addColumn<QString>("choose");
        QTest::addColumn<int>("confirmKey");
        QTest::newRow("letters, Return") << "letters" << int(Qt::Key_Return);
        QTest::newRow("lower-case letters, Enter") << "lower-case letters" << int(Qt::Key_Enter);
        QTest::newRow("digits, Return") << "digits" << int(Qt::Key_Return);
        QTest::newRow("arrows and Space, Space") << "arrows" << int(Qt::Key_Space);
    }
    void keyboardRun_endsAsTheMouseRunDoes()
    {
        QFETCH(QString, choose);
        QFETCH(int, confirmKey);
        // Right answers A,B,C,D,A,B,C; only questions 3 and 7 answered rightly, so few waits for the step.
        const char *const given[7] = {"B", "C", "C", "A", "B", "A", "C"};
        m_tests->tree->setCurrentIndex(testNode(0));
        runWithTheMouse(given);
        // Taken before the test is repeated, since from then on the module's run is the new one.
        const QStringList byMouse = outcome();
        // Two right out of seven is 28.6 per cent, shown as 29%. Fixing these values first means
        // that two runs equally wrong in the same way cannot pass as equal.
        QCOMPARE(byMouse.mid(0, 3), QStringList({"7", "5", "29%"}));
        QTest::mouseClick(m_tests->repeatTestButton, Qt::LeftButton);
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->startPage);

        // Starts from the tree so that the way to the start button is also covered by the
        // keyboard.
        m_tests->tree->setFocus();
        QVERIFY(tabTo(m_tests->startButton));
        // A focused button takes Enter as it takes Space.
        QTest::keyClick(m_tests->startButton, Qt::Key(confirmKey));
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->questionPage);
        for (int i = 0; i < 7; ++i) {
            QTRY_COMPARE(m_tests->questionCounter->text(), QStringLiteral("Pytanie %1/7:").arg(i + 1));
            QVERIFY2(m_tests->answerPanels[0]->hasFocus(), "a new question starts at its first answer");
            // Each way of choosing works from this index: "C" gives 2, which becomes the key C, c
            // or 3, or two presses of Down.
            const int index = given[i][0] - 'A';
            if (choose == "letters") {
                QTest::keyClick(focused(), char('A' + index));
            } else if (choose == "lower-case letters") {
                QTest::keyClick(focused(), char('a' + index));
            } else if (choose == "digits") {
                QTest::keyClick(focused(), char('1' + index));
            } else {
                // Counts on the focus being on the first answer, as checked above: A needs no
                // press and D needs three. The arrows only move the focus, so Space is needed to
                // choose.
                for (int step = 0; step < index; ++step)
                    QTest::keyClick(focused(), Qt::Key_Down);
                QTest::keyClick(focused(), Qt::Key_Space);
            }
            QCOMPARE(m_tests->run().selectedLetter(), QString::fromLatin1(given[i]));
            QVERIFY2(m_tests->answerPanels[index]->hasFocus(), "the chosen answer has the focus");
            // In the row that uses Space this is the second press on the same answer: the first
            // chose it, this one confirms it.
            QTest::keyClick(focused(), Qt::Key(confirmKey));
            QVERIFY(m_tests->run().confirmed());
            if (m_tests->answerStatus->text() == QStringLiteral("Błędna odpowiedź")) {
                // Enter goes on from the judged answer; Space only on "Dalej".
                if (confirmKey == Qt::Key_Space) {
                    QVERIFY(tabTo(m_tests->nextButton));
                    QTest::keyClick(focused(), Qt::Key_Space);
                } else {
                    QTest::keyClick(focused(), Qt::Key(confirmKey));
                }
            }
        }
        // The seventh answer is right, so the summary comes by itself after the delay.
        QTRY_COMPARE(m_tests->pages->currentWidget(), m_tests->summaryPage);
        QCOMPARE(outcome(), byMouse);
        // The keyboard goes on from the summary: the review of mistakes first, and a repeat back to the start.
        QCOMPARE(focused()->objectName(), QStringLiteral("showWrongAnswersButton"));
        // Tab walks the summary's buttons in the order they are seen: from the top, then from left to right.
        QList<QPushButton *> buttons;
        // findChildren() gives the order of the object tree, which need not be the order on
        // screen. Hidden and disabled buttons are left out because Tab passes them by.
        for (QPushButton *button : m_tests->summaryPage->findChildren<QPushButton *>()) {
            if (button->isVisible() && button->isEnabled())
                buttons.append(button);
        }
        // Keeps the comparison below from passing on a list too short to prove an order.
        QVERIFY(buttons.size() >= 3);
        std::sort(buttons.begin(), buttons.end(), [](const QPushButton *a, const QPushButton *b) {
            // Global coordinates, since the buttons may lie in different parent widgets.
            const QRect ra(a->mapToGlobal(QPoint()), a->size()), rb(b->mapToGlobal(QPoint()), b->size());
            // A button counts as being in a higher row when its middle lies above the other's top
            // edge. Buttons of slightly different height or offset therefore still count as one
            // row and are ordered from left to right.
            if (ra.center().y() < rb.top()) // a row above
                return true;
            if (rb.center().y() < ra.top())
                return false;
            return ra.x() < rb.x();
        });
        QStringList seen, walked;
        for (const QPushButton *button : buttons)
            seen.append(button->objectName());
        // The name is noted before each Tab, so the button that got the focus on arrival must also
        // be the first one seen. The last press moves the focus past the buttons, which is why it
        // is set back to the first one afterwards.
        for (int i = 0; i < buttons.size(); ++i) {
            walked.append(focused()->objectName());
            QTest::keyClick(focused(), Qt::Key_Tab);
        }
        QCOMPARE(walked, seen);
        buttons.first()->setFocus();
        QVERIFY(tabTo(m_tests->repeatTestButton));
        QTest::keyClick(focused(), Qt::Key_Space);
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->startPage);
        QVERIFY(m_tests->startButton->hasFocus());
    }

    // A run without mistakes has no mistakes to review: the focus lands on "Powtórz test".
    void keyboardRunWithoutMistakes_leavesTheFocusOnRepeat()
    {
        m_tests->tree->setCurrentIndex(testNode(0));
        m_tests->startButton->setFocus();
        QTest::keyClick(focused(), Qt::Key_Space);
        // One letter for each question in order, so the run ends with no mistake and no click on
        // the next button is needed.
        const QString rights = "ABCDABC";
        for (int i = 0; i < 7; ++i) {
            QTRY_COMPARE(m_tests->questionCounter->text(), QStringLiteral("Pytanie %1/7:").arg(i + 1));
            QTest::keyClick(focused(), rights.at(i).toLatin1());
            QTest::keyClick(focused(), Qt::Key_Return);
        }
        QTRY_COMPARE(m_tests->pages->currentWidget(), m_tests->summaryPage);
        // A disabled button cannot hold the focus, so it has to land elsewhere on the page.
        QVERIFY(!m_tests->showWrongAnswersButton->isEnabled());
        QVERIFY(focused());
        QCOMPARE(focused()->objectName(), QStringLiteral("repeatTestButton"));
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->startPage);
    }

    // A to D and 1 to 4 choose only while a question awaits its answer on the page shown, as a click does.
    void answerKeys_chooseOnlyOnTheQuestionPage_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("answerTo101"); // the letter stored for the first question afterwards
        QTest::addColumn<bool>("confirmed");
        // A choice is stored under the question's id as soon as it is made, which is why B is
        // expected here although nothing has been confirmed.
        QTest::newRow("answer focused, B") << "answer" << int(Qt::Key_B) << "B" << false;
        QTest::newRow("button focused, 2") << "button" << int(Qt::Key_2) << "B" << false;
        QTest::newRow("nothing chosen, Return") << "answer" << int(Qt::Key_Return) << "" << false;
        // The key differs from the stored C, so a key that got through would change the answer.
        QTest::newRow("answered already, B") << "answered" << int(Qt::Key_B) << "C" << true;
        QTest::newRow("answered already, Return") << "answered" << int(Qt::Key_Return) << "C" << true;
        QTest::newRow("tree focused, B") << "tree" << int(Qt::Key_B) << "" << false;
        QTest::newRow("start page, B") << "start page" << int(Qt::Key_B) << "" << false;
        QTest::newRow("start page, Return") << "start page" << int(Qt::Key_Return) << "" << false;
        // The run that leads here answers A throughout, so a stray B would show in the stored
        // answer. The last question of the run stays confirmed.
        QTest::newRow("summary page, B") << "summary page" << int(Qt::Key_B) << "A" << true;
        QTest::newRow("summary page, 1") << "summary page" << int(Qt::Key_1) << "A" << true;
    }
    void answerKeys_chooseOnlyOnTheQuestionPage()
    {
        QFETCH(QString, place);
        QFETCH(int, key);
        QFETCH(QString, answerTo101);
        QFETCH(bool, confirmed);
        m_tests->tree->setCurrentIndex(testNode(0));
        // Default for the two start page rows; the other places choose their own target below.
        QWidget *target = m_tests->startButton;
        if (place == "summary page") {
            const char *const given[7] = {"A", "A", "A", "A", "A", "A", "A"};
            runWithTheMouse(given);
            target = m_tests->repeatTestButton;
        } else if (place != "start page") {
            QTest::mouseClick(m_tests->startButton, Qt::LeftButton);
            if (place == "answered")
                answer("C");
            // The casts give the branches a common pointer type, which the conditional operator
            // needs.
            target = place == "button" ? static_cast<QWidget *>(m_tests->hintButton)
                     : place == "tree" ? static_cast<QWidget *>(m_tests->tree)
                                       : static_cast<QWidget *>(m_tests->answerPanels[0]);
        }
        // Page, counter and error count are noted before the key is sent, to compare them with
        // what it leaves behind.
        QWidget *page = m_tests->pages->currentWidget();
        const QString counter = m_tests->questionCounter->text();
        const int errors = m_tests->run().errorCount();
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        // Gives an empty string when nothing is stored for the question, which is what the rows
        // without a choice expect.
        QCOMPARE(m_tests->run().answers().value("101"), answerTo101);
        QCOMPARE(m_tests->run().errorCount(), errors);
        // Return on the focused start button starts the test (without answering anything); nothing else turns a page.
        const bool starts = place == "start page" && key == Qt::Key_Return;
        QCOMPARE(m_tests->pages->currentWidget(), starts ? m_tests->questionPage : page);
        // Return after the answer was judged goes on to the next question, as "Dalej" does; nothing else does.
        const bool goesOn = place == "answered" && key == Qt::Key_Return;
        // Once Return has moved on, the run stands at question 2, which is not confirmed yet. The
        // row "answered already, Return" therefore expects false here although its column says
        // true.
        QCOMPARE(m_tests->run().confirmed(), confirmed && !goesOn);
        if (page == m_tests->questionPage) {
            QCOMPARE(m_tests->questionCounter->text(), goesOn ? QStringLiteral("Pytanie 2/7:") : counter);
            if (goesOn)
                QVERIFY2(m_tests->answerPanels[0]->hasFocus(), "a new question starts at its first answer");
        }
    }

    void arrowsAndTab_walkTheAnswersThenTheButtons()
    {
        m_tests->tree->setCurrentIndex(testNode(0));
        QTest::mouseClick(m_tests->startButton, Qt::LeftButton);
        QVERIFY(m_tests->answerPanels[0]->hasFocus());
        // Up goes from answer 0 round to 3. The two presses of Down then go round to 0 and on to
        // 1.
        QTest::keyClick(focused(), Qt::Key_Up);
        QVERIFY2(m_tests->answerPanels[3]->hasFocus(), "up from the first answer goes round to the last");
        QTest::keyClick(focused(), Qt::Key_Down);
        QTest::keyClick(focused(), Qt::Key_Down);
        QVERIFY(m_tests->answerPanels[1]->hasFocus());
        QVERIFY2(m_tests->run().selectedLetter().isEmpty(), "moving the focus chooses nothing");

        // The answers in order, then the buttons that can be pressed on the first question.
        m_tests->answerPanels[0]->setFocus();
        // The back, next and confirm buttons are missing because they are disabled here: this is
        // the first question, it is still open and nothing is chosen. If the steps above chose an
        // answer, the confirm button would join the order.
        const QStringList order = {"answerPanelB", "answerPanelC", "answerPanelD", "hintButton", "finishButton",
                                   "soundsBox"};
        for (const QString &name : order) {
            QTest::keyClick(focused(), Qt::Key_Tab);
            QCOMPARE(focused()->objectName(), name);
        }
    }

    void answerPanels_areRadioButtonsNamedAfterTheirAnswers()
    {
        m_tests->tree->setCurrentIndex(testNode(0));
        QTest::mouseClick(m_tests->startButton, Qt::LeftButton);
        const QStringList names = {"Odpowiedź A: Krzesło 101", "Odpowiedź B: Biurko 101", "Odpowiedź C: Lampa 101",
                                   "Odpowiedź D: Monitor 101"};
        // Checks what assistive software is told about each panel: its kind, its name made of
        // letter and answer text, and that it can be focused and checked.
        for (int i = 0; i < 4; ++i) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(m_tests->answerPanels[i]);
            QVERIFY(accessible);
            QCOMPARE(accessible->role(), QAccessible::RadioButton);
            QCOMPARE(accessible->text(QAccessible::Name), names[i]);
            QVERIFY(accessible->state().focusable);
            QVERIFY(accessible->state().checkable);
        }
        QCOMPARE(checkedAnswers(), "----");
        QTest::keyClick(focused(), 'c');
        QCOMPARE(checkedAnswers(), "--x-");
        QVERIFY(QAccessible::queryAccessibleInterface(m_tests->answerPanels[2])->state().focused);

        // The screen reader's own "press" on an answer chooses it, as a click does.
        QAccessibleActionInterface *actions =
            QAccessible::queryAccessibleInterface(m_tests->answerPanels[3])->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(m_tests->run().selectedLetter(), QStringLiteral("D"));
        QCOMPARE(checkedAnswers(), "---x");
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(m_tests->answerStatus->text(), QStringLiteral("Błędna odpowiedź"));
        QCOMPARE(checkedAnswers(), "---x"); // the confirmed choice stays marked

        QTest::mouseClick(m_tests->nextButton, Qt::LeftButton);
        // The marks and the names belong to the question shown: both must change when the next one
        // comes up.
        QCOMPARE(checkedAnswers(), "----");
        QCOMPARE(QAccessible::queryAccessibleInterface(m_tests->answerPanels[0])->text(QAccessible::Name),
                 QStringLiteral("Odpowiedź A: Krzesło 102"));
    }

    void questionsAndFeedback_areAnnounced()
    {
        m_tests->tree->setCurrentIndex(testNode(0));
        // The start page is shown and no question has been asked, so nothing is announced.
        QCOMPARE(announcement(), QString());
        QTest::mouseClick(m_tests->startButton, Qt::LeftButton);
        QCOMPARE(announcement(), "Pytanie 1/7: Pytanie numer 101? Odpowiedź A: Krzesło 101. Odpowiedź B: Biurko 101. "
                                 "Odpowiedź C: Lampa 101. Odpowiedź D: Monitor 101.");
        // The page's own name holds only the counter and the question. The answers are left to
        // their panels.
        QCOMPARE(QAccessible::queryAccessibleInterface(m_tests->questionPage)->text(QAccessible::Name),
                 QStringLiteral("Pytanie 1/7: Pytanie numer 101?"));
        answer("C");
        QCOMPARE(announcement(), "Błędna odpowiedź (poprawna 'A'). Ilość błędów: 1.");
        QTest::mouseClick(m_tests->nextButton, Qt::LeftButton);
        QCOMPARE(announcement(), "Pytanie 2/7: Pytanie numer 102? Odpowiedź A: Krzesło 102. Odpowiedź B: Biurko 102. "
                                 "Odpowiedź C: Lampa 102. Odpowiedź D: Monitor 102.");
        answer("B");
        // The count is still 1, from the first question, and it is repeated even after a right
        // answer.
        QCOMPARE(announcement(), "Poprawna odpowiedź. Ilość błędów: 1.");
        QTRY_COMPARE(m_tests->questionCounter->text(), QStringLiteral("Pytanie 3/7:"));
        // Half a second is too short to say the outcome before the next question: it comes again first.
        const QString afterRightAnswer = announcement();
        QVERIFY2(afterRightAnswer.startsWith("Poprawna odpowiedź. Pytanie 3/7: Pytanie numer 103? Odpowiedź A: "),
                 qPrintable(afterRightAnswer));
        // An answered question shown again says its outcome with it.
        QTest::mouseClick(m_tests->previousButton, Qt::LeftButton);
        QVERIFY(announcement().endsWith("Odpowiedź D: Monitor 102. Poprawna odpowiedź."));
        // Returns to the open question 3, where the remaining right answers below begin.
        QTest::mouseClick(m_tests->nextButton, Qt::LeftButton);
        const char *rights[] = {"C", "D", "A", "B", "C"};
        for (int i = 0; i < 5; ++i) {
            // The first pass finds question 3 already shown; the later ones wait for the automatic
            // step. The number is i + 3 because two questions are already answered.
            QTRY_COMPARE(m_tests->questionCounter->text(), QStringLiteral("Pytanie %1/7:").arg(i + 3));
            answer(rights[i]);
        }
        QTRY_COMPARE(m_tests->pages->currentWidget(), m_tests->summaryPage);
        // The last answer is right and its step comes after the same short delay, so its outcome
        // is said again before the summary.
        QCOMPARE(announcement(), "Poprawna odpowiedź. Podsumowanie testu: Ergonomia. Ilość pytań w teście: 7. "
                                 "Błędnych odpowiedzi: 1. Wynik testu: 86%.");
        // Another test drawn: nothing of the old run is said again.
        m_tests->tree->setCurrentIndex(testNode(1));
        QCOMPARE(announcement(), QString());
    }

    // A test's texts come from its author: markup in them is text, never a picture loaded from somewhere, a table as
    // wide as it asks or a heading.
    void contentTexts_markupIsShownAsText()
    {
        const QString wide = "<table width=\"5000\"><tr><td>szeroka</td></tr></table>";
        const QString picture = "<img src=\"/tmp/private.png\" width=\"3000\" height=\"3000\">";
        const QString text = QString("@node\nid: 1\nparent: 0\ntype: G\norder: 1\nname: Grupa\n\n"
                                     "@node\nid: 11\nparent: 1\ntype: T\norder: 1\nname: <h1>Ergonomia</h1>%1\n\n"
                                     "@question\nid: 101\ntest: 11\nq: <h1>Pytanie</h1>%1\na: %2\nb: <b>B</b>\n"
                                     "c: C\nd: D\nanswer: A\nlink:\n")
                                 .arg(wide, picture);
        // Builds its own content, environment and module, because the markup must be in the
        // questions themselves. The members made by init() are not used here.
        ContentFixture content({{"test.rec", text}});
        WindowEnvironment env(content.programFolder());
        QuizModule tests(env.context, &env.shell);
        // Declared after the module, so it is destroyed before it when the function ends. The
        // content must be out of this widget by then.
        std::unique_ptr<QWidget> host = hostPanel(tests.content);
        tests.start();
        tests.tree->setCurrentIndex(childNode(tests.tree->topLevelNode(0), 0));
        // QLabel::text() gives back the raw string whether or not it is drawn as markup, so these
        // comparisons prove only that the text arrives unchanged. The size checks below tell the
        // two cases apart.
        QCOMPARE(tests.startTestName->text(), "<h1>Ergonomia</h1>" + wide);
        QTest::mouseClick(tests.startButton, Qt::LeftButton);
        QCOMPARE(tests.questionText->text(), "<h1>Pytanie</h1>" + wide);
        QCOMPARE(tests.answerTexts[0]->text(), picture);
        // Drawn as markup, the table would ask for 5000 pixels in width and the picture for 3000
        // each way. As plain text the labels stay below 1500 by 300.
        for (QLabel *label : {tests.startTestName, tests.questionText, tests.answerTexts[0], tests.answerTexts[1]}) {
            QVERIFY2(label->sizeHint().width() < 1500, qPrintable(label->objectName()));
            QVERIFY2(label->sizeHint().height() < 300, qPrintable(label->objectName()));
        }
        tests.stop();
        // Gives the content back to the module, in the same order as cleanup(), so that the host
        // does not delete it.
        tests.content->setParent(&tests);
    }

    void pageControls_haveTrimmedAccessibleNames_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("start") << "startButton" << "Rozpocznij test";
        QTest::newRow("back") << "previousButton" << "Wstecz";
        QTest::newRow("next") << "nextButton" << "Dalej";
        QTest::newRow("confirm") << "confirmButton" << "Zatwierdź";
        QTest::newRow("hint") << "hintButton" << "Podpowiedź";
        QTest::newRow("finish") << "finishButton" << "Zakończ";
        QTest::newRow("sounds") << "soundsBox" << "Odtwarzaj dźwięki";
        QTest::newRow("wrong answers") << "showWrongAnswersButton" << "Pokaż błędne odpowiedzi";
        QTest::newRow("repeat") << "repeatTestButton" << "Powtórz test";
        QTest::newRow("next test") << "nextTestButton" << "Następny test";
    }
    // The comparison is exact, so a space around a caption or a shortcut mark left in it would
    // fail.
    void pageControls_haveTrimmedAccessibleNames()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        // Found by object name on whichever page holds it. The search includes pages not shown, so
        // no run has to be started for the question and summary controls.
        auto *widget = m_tests->pages->findChild<QWidget *>(control);
        QVERIFY(widget);
        QCOMPARE(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name), name);
    }
};

int main(int argc, char *argv[])
{
    // Must exist before any widget is made, and so before the tests run.
    QApplication app(argc, argv);
    QuizModuleTest test;
    // The result is the exit code: zero when all the tests passed.
    return QTest::qExec(&test, argc, argv);
}
#include "quizmodule_test.moc"
