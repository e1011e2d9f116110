#include "quizmodule.h"
#include "wronganswerswindow.h"
#include "appcontext.h"
#include "fakeseams.h"
#include "fixture.h"
#include "panelhost.h"
#include "windowenvironment.h"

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
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace kolva;
using namespace kolva::testing;

namespace {

// Tests 11 (7 questions, right answers A,B,C,D,A,B,C), 12 (12 questions, all "A") and 13 (none) under group 1;
// group 2 is empty.
QMap<QString, QString> content()
{
    QString text;
    auto node = [&](int id, int parent, const char *type, int order, const QString &name) {
        text += QString("@node\nid: %1\nparent: %2\ntype: %3\norder: %4\nname: %5\n\n")
                    .arg(id)
                    .arg(parent)
                    .arg(QString::fromLatin1(type))
                    .arg(order)
                    .arg(name);
    };
    auto question = [&](int id, int test, const char *right, const QString &link) {
        const QString q = id == 105 ? QString("Czy 2+2=4 w pytaniu %1?").arg(id) : QString("Pytanie numer %1?").arg(id);
        text += QString("@question\nid: %1\ntest: %2\nq: %5\na: Odpowiedź A\nb: Odpowiedź B\n"
                        "c: Odpowiedź C\nd: Odpowiedź D\nanswer: %3\nlink: %4\n\n")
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
    for (int i = 0; i < 7; ++i)
        question(101 + i, 11, rights[i], i == 0 ? "SL_4" : "");
    for (int i = 0; i < 12; ++i)
        question(201 + i, 12, "A", "");
    return {{"test.rec", text}};
}

} // namespace

class QuizModuleTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContentFixture> m_content;
    std::unique_ptr<WindowEnvironment> m_env;
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<QuizModule> m_tests;

    QTreeWidgetItem *testNode(int index) { return m_tests->tree->topLevelItem(0)->child(index); }

    void answer(const char *letter)
    {
        const int index = QString::fromLatin1(letter).at(0).unicode() - 'A';
        QTest::mouseClick(m_tests->answerTexts[index], Qt::LeftButton);
        QTest::mouseClick(m_tests->confirmButton, Qt::LeftButton);
    }

private slots:
    void initTestCase() { m_content = std::make_unique<ContentFixture>(content()); }

    void init()
    {
        m_env = std::make_unique<WindowEnvironment>(m_content->programFolder());
        m_tests = std::make_unique<QuizModule>(m_env->context, &m_env->shell);
        m_host = hostPanel(m_tests->content);
        m_tests->start();
    }

    void cleanup()
    {
        m_tests->stop();
        m_tests->content->setParent(m_tests.get());
        m_host.reset();
        m_tests.reset();
        m_env.reset();
    }

    void moduleStart_treeOfGroupsAndTests_firstGroupListsItsEntries()
    {
        QTreeWidget *tree = m_tests->tree;
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->data(0, KindRole).toInt(), 0);
        QCOMPARE(testNode(0)->data(0, KindRole).toInt(), 3);
        QVERIFY(m_tests->groupList->isVisible());
        QVERIFY(!m_tests->pages->isVisible());
        QCOMPARE(m_tests->groupList->model()->rowCount(), 3);
        QVERIFY(m_env->shell.statuses.isEmpty());
    }

    void openingAGridRow_selectsItsNodeAndFocusesTheTree()
    {
        m_tests->groupList->setFocus();
        m_tests->openListRow(1); // "Pożar"
        QCOMPARE(m_tests->tree->currentItem(), testNode(1));
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->startPage);
        QVERIFY(m_tests->tree->hasFocus());
    }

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
        m_tests->tree->setCurrentItem(testNode(node));
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->startPage);
        QVERIFY(!m_tests->groupList->isVisible());
        QCOMPARE(m_tests->startTestName->text(), testNode(node)->text(0));
        QCOMPARE(m_tests->questionCountLabel->text(), count);
        QCOMPARE(m_tests->poolSizeLabel->text(), pool);
        QCOMPARE(m_tests->startButton->isEnabled(), startable);
        QCOMPARE(m_env->fakes.messages.messages, startable ? QStringList() : QStringList({"Nie wylosowano pytań."}));
    }

    void run_wrongStaysRightStepsOn_scoreAndBar()
    {
        m_tests->tree->setCurrentItem(testNode(0));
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
        QCOMPARE(m_env->fakes.sound.played, QStringList({"WAV_ERR"}));
        QCOMPARE(m_tests->run().answers().value("101"), QStringLiteral("C"));
        QTest::qWait(700);
        QCOMPARE(m_tests->questionCounter->text(), QStringLiteral("Pytanie 1/7:")); // a wrong answer waits for "Dalej"
        QTest::mouseClick(m_tests->nextButton, Qt::LeftButton);

        // Questions 2 to 7 right: each steps on by itself.
        const char *rights[] = {"B", "C", "D", "A", "B", "C"};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(m_tests->questionCounter->text(), QStringLiteral("Pytanie %1/7:").arg(i + 2));
            answer(rights[i]);
            QCOMPARE(m_tests->answerStatus->text(), QStringLiteral("Poprawna odpowiedź"));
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
        m_tests->layoutScoreBar();
        QCOMPARE(m_tests->scoreBarRight->width(), 201 * 86 / 100);
        QCOMPARE(m_tests->scoreBarRight->width() + m_tests->scoreBarWrong->width(), 201);
    }

    void wrongAnswers_listTheQuestionsAndLeadToReviewAndSummary()
    {
        WrongAnswersWindow wrong(m_env->context);
        m_tests->showWrongAnswers = [&wrong](const QString &name, const NameValueList &answers) {
            wrong.testName->setText(name);
            wrong.show();
            wrong.fillWrongAnswers(answers);
        };
        wrong.showQuestionInQuiz = [this](int position) { m_tests->reviewQuestion(position); };
        m_tests->tree->setCurrentItem(testNode(0));
        QTest::mouseClick(m_tests->startButton, Qt::LeftButton);
        // Right answers A,B,C,D,A,B,C; questions 2 and 5 answered wrongly.
        const char *given[] = {"A", "C", "C", "D", "B", "B", "C"};
        for (int i = 0; i < 7; ++i) {
            QTRY_COMPARE(m_tests->questionCounter->text(), QStringLiteral("Pytanie %1/7:").arg(i + 1));
            answer(given[i]);
            if (m_tests->answerStatus->text() == QStringLiteral("Błędna odpowiedź"))
                QTest::mouseClick(m_tests->nextButton, Qt::LeftButton);
        }
        QTRY_COMPARE(m_tests->pages->currentWidget(), m_tests->summaryPage);
        QCOMPARE(m_tests->summaryScore->text(), QStringLiteral("72%"));

        QTest::mouseClick(m_tests->showWrongAnswersButton, Qt::LeftButton);
        QCOMPARE(wrong.testName->text(), QStringLiteral("Ergonomia"));
        QCOMPARE(wrong.answersTable->rowCount(), 3);
        QCOMPARE(wrong.answersTable->item(0, 0)->text(), QStringLiteral("2"));
        QCOMPARE(wrong.answersTable->item(1, 0)->text(), QStringLiteral("5"));
        QCOMPARE(wrong.answersTable->item(1, 1)->text(), QStringLiteral("Czy 2+2=4 w pytaniu 105?"));
        QCOMPARE(wrong.answersTable->item(2, 0)->text(), QString());
        QCOMPARE(wrong.answersTable->item(2, 1)->text(), QStringLiteral("Podsumowanie testu"));
        // The first wrong question is shown at once, in review.
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->questionPage);
        QCOMPARE(m_tests->questionCounter->text(), QStringLiteral("Pytanie 2/7:"));
        QCOMPARE(m_tests->answerStatus->text(), QStringLiteral("Błędna odpowiedź"));
        QVERIFY(!m_tests->confirmButton->isEnabled());
        QVERIFY(!m_tests->finishButton->isEnabled());

        wrong.answersTable->setCurrentCell(2, 1);
        wrong.showCurrentRowInQuiz();
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->summaryPage);
        wrong.answersTable->setCurrentCell(1, 1);
        wrong.showCurrentRowInQuiz();
        QCOMPARE(m_tests->questionCounter->text(), QStringLiteral("Pytanie 5/7:"));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(wrong.frameGeometry().bottomLeft(), QPoint(area.left(), area.bottom()));
    }

    void goingBackTwoQuestions_showsOutcomes_andForwardReachesTheOpenQuestion()
    {
        m_tests->tree->setCurrentItem(testNode(0));
        QTest::mouseClick(m_tests->startButton, Qt::LeftButton);
        answer("D"); // question 1 (A is right): wrong
        QTest::mouseClick(m_tests->nextButton, Qt::LeftButton);
        answer("B"); // question 2: right, steps on by itself
        QTRY_COMPARE(m_tests->questionCounter->text(), QStringLiteral("Pytanie 3/7:"));
        QVERIFY(!m_tests->nextButton->isEnabled());
        QTest::mouseClick(m_tests->previousButton, Qt::LeftButton);
        QTest::mouseClick(m_tests->previousButton, Qt::LeftButton);
        QCOMPARE(m_tests->questionCounter->text(), QStringLiteral("Pytanie 1/7:"));
        QCOMPARE(m_tests->answerStatus->text(), QStringLiteral("Błędna odpowiedź"));
        QVERIFY(m_tests->nextButton->isEnabled());
        QVERIFY(!m_tests->confirmButton->isEnabled());
        QVERIFY(!m_tests->previousButton->isEnabled());
        QTest::mouseClick(m_tests->nextButton, Qt::LeftButton);
        QCOMPARE(m_tests->answerStatus->text(), QStringLiteral("Poprawna odpowiedź"));
        QTest::mouseClick(m_tests->nextButton, Qt::LeftButton);
        QCOMPARE(m_tests->questionCounter->text(), QStringLiteral("Pytanie 3/7:"));
        QVERIFY(!m_tests->confirmButton->isEnabled()); // nothing chosen yet
        QVERIFY(m_tests->answerStatus->text().isEmpty());
        QCOMPARE(m_tests->errorCounter->text(), QStringLiteral("Ilość błędów: 1"));
    }

    void sounds_off_playNothing()
    {
        m_tests->tree->setCurrentItem(testNode(0));
        m_tests->soundsBox->setChecked(false);
        QTest::mouseClick(m_tests->startButton, Qt::LeftButton);
        answer("D");
        QVERIFY(m_env->fakes.sound.played.isEmpty());
    }

    void changingTestWhileRunning_asksFirst()
    {
        m_tests->tree->setCurrentItem(testNode(0));
        QTest::mouseClick(m_tests->startButton, Qt::LeftButton);
        m_env->fakes.messages.answers = {false};
        m_tests->tree->setCurrentItem(testNode(1));
        QCOMPARE(m_env->fakes.messages.questions,
                 QStringList({"Zmiana testu|Czy przerwać aktualnie wykonywany test?"}));
        QCOMPARE(m_tests->tree->currentItem(), testNode(0));
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->questionPage);
        m_env->fakes.messages.answers = {true};
        m_tests->tree->setCurrentItem(testNode(1));
        QCOMPARE(m_tests->tree->currentItem(), testNode(1));
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->startPage);
        QCOMPARE(m_tests->startTestName->text(), QStringLiteral("Pożar"));
    }

    // Clicked with the mouse and refused: the tree marks the test that goes on running, not the one clicked.
    void clickOnAnotherTestWhileRunning_declined_keepsTheRunningTestSelected()
    {
        QTreeWidget *tree = m_tests->tree;
        tree->setCurrentItem(testNode(0));
        QTest::mouseClick(m_tests->startButton, Qt::LeftButton);
        m_env->fakes.messages.answers = {false};
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(testNode(1)).center());
        QCOMPARE(m_env->fakes.messages.questions.size(), 1);
        QCOMPARE(tree->currentItem(), testNode(0));
        QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem *>({testNode(0)}));
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->questionPage);
    }

    void abandon_hintAndNextTest()
    {
        m_tests->tree->setCurrentItem(testNode(0));
        QTest::mouseClick(m_tests->startButton, Qt::LeftButton);
        QTest::mouseClick(m_tests->hintButton, Qt::LeftButton);
        QCOMPARE(m_env->shell.commands, QStringList({"SL_4"}));
        m_env->fakes.messages.answers = {false, true};
        QTest::mouseClick(m_tests->finishButton, Qt::LeftButton);
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->questionPage);
        QTest::mouseClick(m_tests->finishButton, Qt::LeftButton);
        QCOMPARE(m_env->fakes.messages.questions.last(),
                 QStringLiteral("Zakończenie testu|Czy zakończyć aktualnie wykonywany test?"));
        QCOMPARE(m_tests->pages->currentWidget(), m_tests->startPage);

        // From the last test of the tree "Następny test" goes round to the first.
        m_tests->tree->setCurrentItem(testNode(2));
        m_tests->startNextTest();
        QCOMPARE(m_tests->tree->currentItem(), testNode(0));
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QuizModuleTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "quizmodule_test.moc"
