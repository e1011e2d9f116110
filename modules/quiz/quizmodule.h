#pragma once

#include "answerpanel.h"
#include "quizengine.h"
#include "treelistmodule.h"

#include <array>
#include <functional>

#include <QHash>

class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace kolva {

class Announcer;
class FbQuery;

// "Testy sprawdzające": the tree of tests beside a group's entries or the start, question and summary pages.
class QuizModule : public TreeListModule
{
    Q_OBJECT
public:
    QuizModule(AppContext &context, Shell *shell, QWidget *parent = nullptr);

    FbQuery *treeQuery = nullptr;
    FbQuery *wholeTreeQuery = nullptr; // every node at once, to build the tree
    FbQuery *questionPoolQuery = nullptr;
    FbQuery *questionsQuery = nullptr;

    QStackedWidget *pages = nullptr;
    QWidget *startPage = nullptr;
    QWidget *questionPage = nullptr;
    QWidget *summaryPage = nullptr;
    // start page
    QLabel *startCaption = nullptr;
    QLabel *startTestName = nullptr;
    QLabel *questionCountLabel = nullptr;
    QLabel *poolSizeLabel = nullptr;
    QToolButton *startButton = nullptr;
    // question page
    QLabel *questionCounter = nullptr;
    QLabel *questionText = nullptr;
    std::array<AnswerPanel *, 4> answerPanels{};
    std::array<QLabel *, 4> answerMarks{};
    std::array<QLabel *, 4> answerLetterLabels{};
    std::array<QLabel *, 4> answerTexts{};
    QPushButton *previousButton = nullptr;
    QPushButton *nextButton = nullptr;
    QPushButton *confirmButton = nullptr;
    QPushButton *hintButton = nullptr;
    QPushButton *finishButton = nullptr;
    QLabel *doubleClickHint = nullptr;
    QLabel *errorCounter = nullptr; // the error counter
    QCheckBox *soundsBox = nullptr;
    QLabel *answerStatus = nullptr;
    QLabel *answerCorrection = nullptr;
    QTimer *nextQuestionTimer = nullptr;
    // Tells a screen reader about a new question, the outcome of an answer and the summary.
    Announcer *announcer = nullptr;
    // summary page
    QLabel *summaryTestName = nullptr;
    QLabel *summaryQuestionCount = nullptr;
    QLabel *summaryErrorCount = nullptr;
    QLabel *summaryScore = nullptr;
    QLabel *summaryNotRecorded = nullptr; // shown when the run could not be written to the history
    QFrame *scoreBar = nullptr;
    QLabel *scoreBarLeftCap = nullptr;
    QLabel *scoreBarRight = nullptr;
    QLabel *scoreBarWrong = nullptr;
    QLabel *scoreBarRightCap = nullptr;
    QPushButton *showWrongAnswersButton = nullptr;
    QPushButton *repeatTestButton = nullptr;
    QPushButton *nextTestButton = nullptr;
    QPushButton *retakeWrongButton = nullptr; // "Powtórz błędne"
    QPushButton *savePdfButton = nullptr;     // "Zapisz jako PDF"
    QPushButton *historyButton = nullptr;     // "Historia testów"

    const QuizRun &run() const { return m_run; }
    int poolSize = 0;
    // The wrong-answers window: shown with the test's name and the wrong answers.
    std::function<void(const QString &testName, const NameValueList &wrongAnswers)> showWrongAnswers;
    std::function<void()> closeWrongAnswers;
    // The window "Historia testów".
    std::function<void()> showTestHistory;
    // The test of the pages on screen, and whether its run is a retake of the wrong answers.
    int testId() const { return m_testId; }
    bool isRetake() const { return m_retake; }

    void prepareTest(int testId, const QString &name);
    // The start page of a test of the questions of testId answered wrongly in its recent runs (all of them up to
    // ten, ten drawn at random beyond); the test is selected in the tree, quietly.
    void prepareRetake(int testId, const QString &name);
    void retakeWrongAnswers();
    void saveSummaryAsPdf();
    void startTest();
    void chooseAnswer(int index);
    void confirmAnswer(int index);
    void confirmChosenAnswer();
    void showNextQuestion();
    void showPreviousQuestion();
    void showHint();
    void finishTest();
    void goToNextQuestion();
    void repeatTest();
    void startNextTest();
    void showWrongAnswersWindow();
    // Review from the wrong-answers list: the question at that position, or the summary.
    void reviewQuestion(int position);
    void showSummary();
    void layoutScoreBar();

protected:
    void startModule() override;
    void stopModule() override;
    void displayNode(const QModelIndex &node) override;
    bool canLeaveSelectedNode() override;
    int listRowKind(const QString &type) const override { return type == QLatin1String("G") ? 0 : 3; }
    bool focusTreeWhenSwitchedOn() const override { return false; }
    bool focusTreeForOpenedGroups() const override { return true; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createStartPage();
    void createQuestionPage();
    void createSummaryPage();
    void showQuestion();
    // The focus, when it was on the page that goes, moves straight to the first control of the new one.
    void showPage(QWidget *page);
    // Another question of the run on the question page: shown, the keyboard on its answers unless it is outside the
    // pages, and announced.
    void presentQuestion();
    void announceQuestion();
    void announce(const QString &text);
    // The chosen answer, or the first.
    void focusAnswers();
    bool focusIsOnPages() const;
    // The keys of the question page: A to D and 1 to 4 choose, Up and Down move between the answers, Space
    // chooses the focused answer or confirms it once chosen, Enter confirms. True when the key was used.
    bool handleQuestionKey(QKeyEvent *key);
    void endTest();
    void stopRun();
    // The questions of these IDs, read into the question query and the run; false when there are none.
    bool loadQuestions(const QVector<int> &drawn);
    void showStartPage(const QString &name);
    // False when the run was meant for the history and could not be written there.
    bool recordFinishedRun();
    void updateRetakeButton();

    QuizRun m_run;
    int m_testId = 0;
    bool m_retake = false;
    // The four answer texts of each drawn question, by its ID, for the summary's PDF.
    QHash<int, QStringList> m_answerTexts;
    // Said before the next announcement: the outcome of a right answer, followed at once by the next question.
    QString m_outcomeToRepeat;
};

} // namespace kolva
