/*
 * Runs multiple-choice tests picked from a tree: a chosen test gets its questions drawn, and a
 * stack of three pages leads from the start page through the questions to the summary. The state
 * of a run lives in m_run; handlers call its operations, and showQuestion repaints the question
 * page from m_run and the current row of questionsQuery. loadQuestions fills m_run, the query and
 * m_answerTexts together, so it has to come before startTest. A right answer starts
 * nextQuestionTimer, which later steps on by itself, so the code that drops a run stops that timer
 * first. Pages are filled before they are shown, and the text for screen readers comes last, after
 * the focus has settled.
 */
#include "quizmodule.h"

#include "announcer.h"
#include "answerpanel.h"
#include "appcontext.h"
#include "contentqueries.h"
#include "fbdatabase.h"
#include "learnerstore.h"
#include "pdftarget.h"
#include "shell.h"
#include "testhistory.h"
#include "testsummarypdf.h"

#include <algorithm>
#include <iterator>

#include <QAbstractButton>
#include <QLocale>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva {

namespace {

const QColor kHeaderColour(126, 0, 1);
const QColor kHeaderText(255, 255, 128);

// Sizes are in pixels, like the fixed heights and rows these labels sit in, so the text keeps its
// proportion to them: 13 px text goes into the 22 px value rows of the summary page, for example.
QLabel *label(const QString &name, const QString &text, int pixelSize, bool bold, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    // Texts of a test come from its author: markup in them is shown as written, never laid out or loaded.
    l->setTextFormat(Qt::PlainText);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    l->setFont(font);
    return l;
}

// A plain child widget lets its parent's background show through, so the fill has to be switched
// on for the colour to appear. Labels created inside the panel inherit its palette, which gives
// them the light text without a colour of their own.
QWidget *header(QWidget *parent, int height)
{
    auto *panel = new QWidget(parent);
    panel->setFixedHeight(height);
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, kHeaderColour);
    p.setColor(QPalette::WindowText, kHeaderText);
    panel->setPalette(p);
    return panel;
}

// The switch has no default label, so a compiler can warn when a picture is added to the enum. Off
// leaves the switch and shares the final return, which keeps a return value on every path.
QString pictureFile(AnswerPicture picture)
{
    switch (picture) {
    case AnswerPicture::On:
        return QStringLiteral(":/art/test_on.png");
    case AnswerPicture::Error:
        return QStringLiteral(":/art/test_err.png");
    case AnswerPicture::Off:
        break;
    }
    return QStringLiteral(":/art/test_off.png");
}

// Takes effect because createQuestionPage turns on autoFillBackground for the answer panels.
// Changing the palette instead of a style sheet leaves the raised frame drawn as before.
void paintPanel(QFrame *panel, const QColor &colour)
{
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, colour);
    panel->setPalette(p);
}

// Captions padded with blanks for the layout read badly; screen readers get them trimmed.
void nameAfterCaption(std::initializer_list<QAbstractButton *> buttons)
{
    // The name is read once from the current text. A button whose caption is changed later keeps
    // the old spoken name until this is called again.
    for (QAbstractButton *button : buttons)
        button->setAccessibleName(button->text().trimmed());
}

} // namespace

// The queries and pages are built once here and reused for each test. The pages have to exist
// before the loop over their push buttons and before the event filter is installed on them.
// Nothing of a test is visible yet: the stack stays hidden until a test is prepared.
QuizModule::QuizModule(AppContext &context, Shell *shell, QWidget *parent)
    : TreeListModule(context, shell, QStringLiteral("TESTY"), parent)
{
    setObjectName(QStringLiteral("QuizModule"));
    treeQuery = queries::tree(shell->database(), QStringLiteral("TEST1"), this);
    wholeTreeQuery = queries::wholeTree(shell->database(), QStringLiteral("TEST1"), this);
    questionPoolQuery = queries::slideRange(shell->database(), this);
    questionsQuery = queries::questions(shell->database(), this);

    pages = new QStackedWidget(listPane);
    pages->setObjectName(QStringLiteral("pages"));
    listPane->layout()->addWidget(pages);
    createStartPage();
    createQuestionPage();
    createSummaryPage();
    // A focused button is pressed with Enter as with Space, as in a dialog (outside one Qt's buttons take Space only).
    for (QPushButton *button : pages->findChildren<QPushButton *>())
        button->setAutoDefault(true);
    announcer = new Announcer(listPane);
    // A key press that the focused child does not accept travels up through its parents and
    // reaches the stack. One filter here therefore serves the keys of the question page wherever
    // the focus is inside it, while buttons still get their own keys first.
    pages->installEventFilter(this);
    pages->hide();

    // The timer is a repeating one, so whoever handles its tick has to stop it; goToNextQuestion
    // does so before anything else.
    nextQuestionTimer = new QTimer(this);
    nextQuestionTimer->setObjectName(QStringLiteral("nextQuestionTimer"));
    nextQuestionTimer->setInterval(500);
    connect(nextQuestionTimer, &QTimer::timeout, this, &QuizModule::goToNextQuestion);
}

void QuizModule::createStartPage()
{
    startPage = new QWidget(pages);
    startPage->setObjectName(QStringLiteral("startPage"));
    auto *page = new QVBoxLayout(startPage);
    page->setContentsMargins(0, 0, 0, 0);
    QWidget *top = header(startPage, 97);
    auto *topLayout = new QVBoxLayout(top);
    startCaption = label(QStringLiteral("startCaption"), tr("Test dotyczący zagadnienia:"), 13, false, top);
    startTestName = label(QStringLiteral("startTestName"), QString(), 19, false, top);
    for (QLabel *l : {startCaption, startTestName}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        topLayout->addWidget(l);
    }
    page->addWidget(top);
    // The free height is split 1 to 2 between this stretch and the one below the button: with 300
    // px to spare, the button gets 100 px above it and 200 px below.
    page->addStretch(1);
    startButton = new QToolButton(startPage);
    startButton->setObjectName(QStringLiteral("startButton"));
    startButton->setText(tr("   Rozpocznij test    "));
    startButton->setIcon(QIcon(QStringLiteral(":/art/test_start.png")));
    startButton->setIconSize(QSize(48, 48));
    startButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    startButton->setFixedSize(206, 54);
    QFont startFont(QStringLiteral("Liberation Sans"));
    startFont.setPixelSize(16);
    startFont.setBold(true);
    startButton->setFont(startFont);
    page->addWidget(startButton, 0, Qt::AlignHCenter);
    startButton->installEventFilter(this); // Enter presses it, as it presses the buttons of the other pages
    page->addStretch(2);
    questionCountLabel = label(QStringLiteral("questionCountLabel"), QString(), 13, false, startPage);
    poolSizeLabel = label(QStringLiteral("poolSizeLabel"), QString(), 13, false, startPage);
    page->addWidget(questionCountLabel);
    page->addWidget(poolSizeLabel);
    nameAfterCaption({startButton});
    pages->addWidget(startPage);
    connect(startButton, &QToolButton::clicked, this, &QuizModule::startTest);
}

// Builds the widgets and connections without any text of a question; showQuestion fills them in
// later. The four answers are made in the order of answerLetters(), and the index i ties together
// a panel, its mark, its letter and its text throughout the class.
void QuizModule::createQuestionPage()
{
    questionPage = new QWidget(pages);
    questionPage->setObjectName(QStringLiteral("questionPage"));
    auto *page = new QVBoxLayout(questionPage);
    page->setContentsMargins(6, 6, 6, 0);
    questionCounter = label(QStringLiteral("questionCounter"), QString(), 13, true, questionPage);
    questionText = label(QStringLiteral("questionText"), QString(), 16, true, questionPage);
    questionText->setWordWrap(true);
    page->addWidget(questionCounter);
    page->addWidget(questionText);
    for (int i = 0; i < 4; ++i) {
        const QString letter = answerLetters().at(i);
        auto *panel = new AnswerPanel(i, questionPage);
        panel->setObjectName(QStringLiteral("answerPanel") + letter);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setLineWidth(2);
        panel->setMinimumHeight(64);
        panel->setAutoFillBackground(true);
        auto *row = new QHBoxLayout(panel);
        answerMarks[i] = new QLabel(panel);
        answerMarks[i]->setObjectName(QStringLiteral("answerMark") + letter);
        answerMarks[i]->setFixedSize(65, 50);
        answerMarks[i]->setAlignment(Qt::AlignCenter);
        answerLetterLabels[i] =
            label(QStringLiteral("answerLetter") + letter, QStringLiteral(" %1:").arg(letter), 21, true, panel);
        answerLetterLabels[i]->setFixedWidth(101);
        answerLetterLabels[i]->setStyleSheet(QStringLiteral("color: maroon;"));
        answerTexts[i] = label(QStringLiteral("answerText") + letter, QString(), 13, true, panel);
        answerTexts[i]->setWordWrap(true);
        row->addWidget(answerMarks[i]);
        row->addWidget(answerLetterLabels[i]);
        row->addWidget(answerTexts[i], 1);
        // These two labels cover much of the panel and receive the mouse events there themselves,
        // so the module watches them through eventFilter. Mouse tracking makes them report moves
        // with no button held, which the hover colour relies on.
        for (QWidget *w : {static_cast<QWidget *>(answerLetterLabels[i]), static_cast<QWidget *>(answerTexts[i])}) {
            w->setMouseTracking(true);
            w->setCursor(Qt::PointingHandCursor);
            w->installEventFilter(this);
        }
        answerPanels[i] = panel;
        page->addWidget(panel);
        connect(panel, &AnswerPanel::pressed, this, &QuizModule::chooseAnswer);
    }
    auto *buttons = new QHBoxLayout;
    previousButton = new QPushButton(tr("Wstecz"), questionPage);
    nextButton = new QPushButton(tr("Dalej"), questionPage);
    // Reversing the layout direction puts the arrow icon to the right of the caption, on the side
    // it points to.
    nextButton->setLayoutDirection(Qt::RightToLeft);
    confirmButton = new QPushButton(tr("Zatwierdź"), questionPage);
    hintButton = new QPushButton(tr("Podpowiedź"), questionPage);
    finishButton = new QPushButton(tr(" Zakończ"), questionPage);
    const std::pair<QPushButton *, const char *> named[] = {{previousButton, "previousButton"},
                                                            {nextButton, "nextButton"},
                                                            {confirmButton, "confirmButton"},
                                                            {hintButton, "hintButton"},
                                                            {finishButton, "finishButton"}};
    for (const auto &[button, name] : named) {
        button->setObjectName(QString::fromLatin1(name));
        button->setMinimumHeight(32);
        if (button == finishButton)
            buttons->addStretch(1);
        buttons->addWidget(button);
    }
    previousButton->setIcon(QIcon(QStringLiteral(":/art/arrow_left.png")));
    nextButton->setIcon(QIcon(QStringLiteral(":/art/arrow_right.png")));
    page->addLayout(buttons);
    doubleClickHint = label(QStringLiteral("doubleClickHint"),
                    tr("Podwójne kliknięcie na odpowiedzi powoduje jednoczesne zaznaczenie i zatwierdzenie tej "
                       "odpowiedzi."),
                    12, false, questionPage);
    doubleClickHint->setStyleSheet(QStringLiteral("color: navy;"));
    page->addWidget(doubleClickHint);
    page->addStretch(1);
    auto *status = new QFrame(questionPage);
    status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(6, 2, 6, 2);
    errorCounter = label(QStringLiteral("errorCounter"), QString(), 13, false, status);
    soundsBox = new QCheckBox(tr("Odtwarzaj dźwięki"), status);
    soundsBox->setObjectName(QStringLiteral("soundsBox"));
    soundsBox->setChecked(true);
    answerStatus = label(QStringLiteral("answerStatus"), QString(), 13, true, status);
    answerCorrection = label(QStringLiteral("answerCorrection"), QString(), 13, false, status);
    statusRow->addWidget(errorCounter);
    statusRow->addSpacing(24);
    statusRow->addWidget(soundsBox);
    statusRow->addStretch(1);
    statusRow->addWidget(answerStatus);
    statusRow->addWidget(answerCorrection);
    page->addWidget(status);
    pages->addWidget(questionPage);
    nameAfterCaption({previousButton, nextButton, confirmButton, hintButton, finishButton, soundsBox});
    // The answers first, then the buttons, whatever the order the widgets were made in.
    QWidget *const order[] = {answerPanels[0], answerPanels[1], answerPanels[2], answerPanels[3], previousButton,
                              nextButton,      confirmButton,   hintButton,      finishButton,    soundsBox};
    // Each call places the second widget right after the first, so the pairs have to be chained in
    // sequence: ten widgets take nine calls.
    for (int i = 1; i < int(std::size(order)); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    connect(previousButton, &QPushButton::clicked, this, &QuizModule::showPreviousQuestion);
    connect(nextButton, &QPushButton::clicked, this, &QuizModule::showNextQuestion);
    connect(confirmButton, &QPushButton::clicked, this, &QuizModule::confirmChosenAnswer);
    connect(hintButton, &QPushButton::clicked, this, &QuizModule::showHint);
    connect(finishButton, &QPushButton::clicked, this, &QuizModule::finishTest);
}

void QuizModule::createSummaryPage()
{
    summaryPage = new QWidget(pages);
    summaryPage->setObjectName(QStringLiteral("summaryPage"));
    auto *page = new QVBoxLayout(summaryPage);
    page->setContentsMargins(0, 0, 0, 0);
    page->addSpacing(41);
    QWidget *top = header(summaryPage, 72);
    auto *topLayout = new QVBoxLayout(top);
    QLabel *title = label(QStringLiteral("title"), tr("Podsumowanie testu"), 19, false, top);
    summaryTestName = label(QStringLiteral("summaryTestName"), QString(), 15, true, top);
    for (QLabel *l : {title, summaryTestName}) {
        l->setAlignment(Qt::AlignCenter);
        topLayout->addWidget(l);
    }
    page->addWidget(top);
    page->addSpacing(24);
    auto *results = new QWidget(summaryPage);
    results->setFixedHeight(80);
    const char *captions[] = {"Ilość pytań w teście:", "Błędnych odpowiedzi:", "Wynik testu:"};
    // Holds the addresses of the member pointers, so the loop below can create each value label
    // and store it in its member. The three arrays are matched by index and have to keep the same
    // order.
    QLabel **values[] = {&summaryQuestionCount, &summaryErrorCount, &summaryScore};
    const char *valueNames[] = {"summaryQuestionCount", "summaryErrorCount", "summaryScore"};
    for (int i = 0; i < 3; ++i) {
        QLabel *caption = label(QString(), tr(captions[i]), 13, false, results);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The results widget has no layout, so rows are placed by hand, 24 px apart: they start at
        // 0, 24 and 48, and the last one ends at 70, inside the fixed height of 80.
        caption->setGeometry(0, i * 24, 169, 22);
        *values[i] = label(QString::fromLatin1(valueNames[i]), QString(), 13, true, results);
        (*values[i])->setGeometry(176, i * 24, 200, 22);
    }
    page->addWidget(results);
    scoreBar = new QFrame(summaryPage);
    scoreBar->setObjectName(QStringLiteral("scoreBar"));
    scoreBar->setFixedHeight(56);
    // The four pieces of the bar have no layout either. The filter reports each resize, and
    // layoutScoreBar then places them for the new width.
    scoreBar->installEventFilter(this);
    scoreBarLeftCap = new QLabel(scoreBar);
    scoreBarRight = new QLabel(scoreBar);
    scoreBarWrong = new QLabel(scoreBar);
    scoreBarRightCap = new QLabel(scoreBar);
    scoreBarRight->setPixmap(QPixmap(QStringLiteral(":/art/test_bar_green.png")));
    scoreBarWrong->setPixmap(QPixmap(QStringLiteral(":/art/test_bar_red.png")));
    // The two middle pieces are stretched to whatever width the score gives them. The caps are
    // left unscaled, since their width is fixed.
    for (QLabel *bar : {scoreBarRight, scoreBarWrong})
        bar->setScaledContents(true);
    page->addWidget(scoreBar);
    summaryNotRecorded = label(QStringLiteral("summaryNotRecorded"), tr("Wynik nie został zapisany w historii testów."),
                               13, true, summaryPage);
    summaryNotRecorded->setAlignment(Qt::AlignCenter);
    summaryNotRecorded->setStyleSheet(QStringLiteral("color: #b00000;"));
    summaryNotRecorded->hide();
    page->addWidget(summaryNotRecorded);
    showWrongAnswersButton = new QPushButton(tr("   Pokaż błędne odpowiedzi "), summaryPage);
    showWrongAnswersButton->setObjectName(QStringLiteral("showWrongAnswersButton"));
    showWrongAnswersButton->setFixedSize(233, 49);
    page->addWidget(showWrongAnswersButton, 0, Qt::AlignHCenter);
    page->addStretch(1);
    auto *bottom = new QHBoxLayout;
    repeatTestButton = new QPushButton(tr(" Powtórz test"), summaryPage);
    repeatTestButton->setObjectName(QStringLiteral("repeatTestButton"));
    nextTestButton = new QPushButton(tr("Następny test "), summaryPage);
    nextTestButton->setObjectName(QStringLiteral("nextTestButton"));
    nextTestButton->setIcon(QIcon(QStringLiteral(":/art/arrow_right.png")));
    nextTestButton->setLayoutDirection(Qt::RightToLeft);
    retakeWrongButton = new QPushButton(tr("Powtórz błędne"), summaryPage);
    retakeWrongButton->setObjectName(QStringLiteral("retakeWrongButton"));
    // Stays off until updateRetakeButton finds recorded wrong answers for the test; showSummary
    // asks it before the page appears.
    retakeWrongButton->setEnabled(false);
    retakeWrongButton->setToolTip(tr("Test z pytań tego testu, na które ostatnio odpowiedziano błędnie"));
    savePdfButton = new QPushButton(tr("Zapisz jako PDF"), summaryPage);
    savePdfButton->setObjectName(QStringLiteral("savePdfButton"));
    historyButton = new QPushButton(tr("Historia testów"), summaryPage);
    historyButton->setObjectName(QStringLiteral("historyButton"));
    bottom->addWidget(repeatTestButton);
    bottom->addWidget(retakeWrongButton);
    bottom->addStretch(1);
    bottom->addWidget(savePdfButton);
    bottom->addWidget(historyButton);
    bottom->addStretch(1);
    bottom->addWidget(nextTestButton);
    page->addLayout(bottom);
    nameAfterCaption({showWrongAnswersButton, repeatTestButton, nextTestButton, retakeWrongButton, savePdfButton,
                      historyButton});
    // Tab goes as the eye does: the review above, then the bottom row from left to right.
    QWidget *const summaryOrder[] = {showWrongAnswersButton, repeatTestButton, retakeWrongButton,
                                     savePdfButton,          historyButton,    nextTestButton};
    for (int i = 1; i < int(std::size(summaryOrder)); ++i)
        QWidget::setTabOrder(summaryOrder[i - 1], summaryOrder[i]);
    pages->addWidget(summaryPage);
    connect(retakeWrongButton, &QPushButton::clicked, this, &QuizModule::retakeWrongAnswers);
    connect(savePdfButton, &QPushButton::clicked, this, &QuizModule::saveSummaryAsPdf);
    // The callback is looked up at the moment of the click, so it can be set after this page has
    // been built. While it is empty, the click does nothing.
    connect(historyButton, &QPushButton::clicked, this, [this] {
        if (showTestHistory)
            showTestHistory();
    });
    connect(showWrongAnswersButton, &QPushButton::clicked, this, &QuizModule::showWrongAnswersWindow);
    connect(repeatTestButton, &QPushButton::clicked, this, &QuizModule::repeatTest);
    connect(nextTestButton, &QPushButton::clicked, this, &QuizModule::startNextTest);
}

void QuizModule::startModule()
{
    // An empty run is not running, so rebuilding the tree and selecting a node in it cannot bring
    // up the question about breaking off a test.
    m_run = QuizRun();
    // Rows of type "G" become kind 0 and the others kind 3. displayNode branches on these two
    // numbers and startNextTest looks for 3, so a new kind has to be added there as well.
    buildTree(readTreeRows(wholeTreeQuery), [](const Row &row) { return row.type == QLatin1String("G") ? 0 : 3; });
    showSelectedNode();
}

// The timer goes first: a pending step to the next question would otherwise read from
// questionsQuery after it has been closed.
void QuizModule::stopModule()
{
    nextQuestionTimer->stop();
    m_run.abandon();
    treeQuery->close();
    questionsQuery->close();
}

// Clears what still refers to the old run before another one takes its place: the pending step,
// the text being announced and the list of wrong answers, whose positions belong to the old
// questions. An ended run is left alone, since abandoning concerns a test in progress.
void QuizModule::stopRun()
{
    nextQuestionTimer->stop();
    announcer->clear();
    if (closeWrongAnswers)
        closeWrongAnswers();
    if (m_run.running())
        m_run.abandon();
}

// Asks only while a test is in progress. On the start page, on the summary or while reviewing an
// ended test there is no unfinished work to lose, so the answer is yes without a question.
bool QuizModule::canLeaveSelectedNode()
{
    if (!m_run.running())
        return true;
    return m_context.seams.messages->ask(tr("Czy przerwać aktualnie wykonywany test?"), tr("Zmiana testu"));
}

// An invalid index hides both the list and the pages. For a valid node the previous run is stopped
// before the new content is loaded, so no late timer tick can act on the new test.
void QuizModule::displayNode(const QModelIndex &node)
{
    if (!node.isValid()) {
        showList(false);
        pages->hide();
        return;
    }
    stopRun();
    const int kind = node.data(KindRole).toInt();
    if (kind == 0) {
        showList(true);
        pages->hide();
        showGroupList(treeQuery, node.data(IdRole).toInt());
    } else if (kind == 3) {
        prepareTest(node.data(IdRole).toInt(), nodeName(node));
    } else {
        // startModule hands out just the kinds 0 and 3, so this message points to a kind that was
        // added there without a branch here.
        m_context.seams.messages->showMessage(tr("Nieznany typ: '") + QString::number(kind) + QLatin1Char('\''));
    }
}

// Collects the ids of the test's questions, draws from them and loads the drawn ones. When no
// question comes out of this, a message is shown and the start page still appears, with its button
// disabled. Each call draws anew, so preparing the same test twice can give different questions.
void QuizModule::prepareTest(int testId, const QString &name)
{
    showList(false);
    pages->show();
    m_testId = testId;
    // Has to be set before loadQuestions, which checks the owner of each question when this is
    // true. A value left from an earlier retake would apply that check to an ordinary test.
    m_retake = false;
    queries::setQuestionPool(questionPoolQuery, testId);
    questionPoolQuery->open();
    QVector<int> pool;
    for (; !questionPoolQuery->eof(); questionPoolQuery->next())
        pool.append(questionPoolQuery->asInteger(QStringLiteral("ID")));
    questionPoolQuery->close();
    // This is the size before the draw: a pool of 25 ids shows 25 here, while the run gets ten
    // questions at most.
    poolSize = pool.size();
    if (!loadQuestions(drawQuestions(pool, *m_context.seams.random)))
        m_context.seams.messages->showMessage(tr("Nie wylosowano pytań."));
    startCaption->setText(tr("Test dotyczący zagadnienia:"));
    poolSizeLabel->setText(poolSizeText(poolSize));
    showStartPage(name);
}

// Works like prepareTest, except that the pool comes from the learner's recorded runs instead of
// questionPoolQuery. The user is asked before the selection changes or the run is stopped, so a
// refusal returns with the test in progress still going.
void QuizModule::prepareRetake(int testId, const QString &name)
{
    ensureStarted();
    if (!canLeaveSelectedNode())
        return;
    selectNode(testId);
    stopRun();
    showList(false);
    pages->show();
    // Both members are read by loadQuestions to drop questions of other tests, so they are set
    // before the draw is loaded.
    m_testId = testId;
    m_retake = true;
    // Without a learner there are no recorded runs. The pool is then empty and takes the same path
    // as a test with nothing to repeat: a message and a disabled start button.
    const QVector<int> pool =
        m_context.learner ? questionsToRetake(m_context.learner->testRunsOf(testId, kRetakeLookBack)) : QVector<int>();
    poolSize = pool.size();
    // Questions since taken out of the test are left out.
    if (!loadQuestions(drawQuestions(pool, *m_context.seams.random)))
        m_context.seams.messages->showMessage(tr("Brak pytań z błędnymi odpowiedziami do powtórzenia."));
    startCaption->setText(tr("Powtórka błędnych odpowiedzi w teście:"));
    poolSizeLabel->setText(tr("Pytań z błędną odpowiedzią do powtórzenia: %1.").arg(poolSize));
    showStartPage(name);
}

// The summary label still holds the name that showStartPage gave it, so the retake carries the
// same test name.
void QuizModule::retakeWrongAnswers()
{
    prepareRetake(m_testId, summaryTestName->text());
}

// Replaces the run and the stored answer texts with the drawn questions. On success the query
// stays open for showQuestion to read from; with no questions it is closed, its SQL is cleared and
// false is returned. An open query is thus the sign that a test can start, and showStartPage uses
// it that way.
bool QuizModule::loadQuestions(const QVector<int> &drawn)
{
    questionsQuery->close();
    QVector<Question> questions;
    m_answerTexts.clear();
    if (queries::setDrawnQuestions(questionsQuery, drawn)) {
        questionsQuery->open();
        for (; !questionsQuery->eof(); questionsQuery->next()) {
            const int id = questionsQuery->asInteger(QStringLiteral("ID"));
            // A retake names questions by ID alone: one of another test is no question of this one.
            if (m_retake && questionsQuery->asInteger(QStringLiteral("MASTERID")) != m_testId)
                continue;
            questions.append({id, questionsQuery->asString(QStringLiteral("PYTANIE")),
                              questionsQuery->asString(QStringLiteral("POPRAW")),
                              questionsQuery->asString(QStringLiteral("LINK"))});
            // Kept by question id apart from the query, because saveSummaryAsPdf needs the texts
            // of several questions at once while the query stands on a single row. The order A to
            // D has to match answerIndex.
            m_answerTexts.insert(id, {questionsQuery->asString(QStringLiteral("ODPA")),
                                      questionsQuery->asString(QStringLiteral("ODPB")),
                                      questionsQuery->asString(QStringLiteral("ODPC")),
                                      questionsQuery->asString(QStringLiteral("ODPD"))});
        }
        // The loop has run the query to its end, so it is brought back to a row that can be read.
        questionsQuery->first();
    }
    if (questions.isEmpty()) {
        questionsQuery->close();
        questionsQuery->clearSql();
    }
    m_run = QuizRun(questions);
    return !questions.isEmpty();
}

void QuizModule::showStartPage(const QString &name)
{
    announcer->clear();
    // An outcome still waiting to be repeated belongs to the previous run and must not be put in
    // front of the next announcement.
    m_outcomeToRepeat.clear();
    startTestName->setText(name);
    // The summary label doubles as the store of the test's name: the recorded run, the PDF report,
    // the list of wrong answers and a retake all read it from here.
    summaryTestName->setText(name);
    questionCountLabel->setText(QuestionCountText(m_run.questionCount()));
    // Set before showPage, which gives the focus to this button when it is enabled and to the tree
    // otherwise.
    startButton->setEnabled(questionsQuery->isOpen());
    showPage(startPage);
}

// The question is filled in before its page is shown, so no text of an earlier question flashes
// up. The focus is then set explicitly, because showPage moves it only when it was on the page
// being left, and a mouse click on the start button need not have put it there.
void QuizModule::startTest()
{
    if (!m_run.start())
        return;
    m_outcomeToRepeat.clear();
    for (QLabel *answer : answerTexts)
        answer->setStyleSheet(QStringLiteral("color: black;"));
    showQuestion();
    showPage(questionPage);
    focusAnswers();
    announceQuestion();
}

// Repaints the whole question page from m_run and the row the query is moved to, without changing
// the run. It is called after operations that changed something, so the enabled buttons and the
// chosen panel match the run again before the next event is handled.
void QuizModule::showQuestion()
{
    questionsQuery->moveTo(m_run.position());
    questionText->setText(questionsQuery->asString(QStringLiteral("PYTANIE")));
    const char *fields[] = {"ODPA", "ODPB", "ODPC", "ODPD"};
    for (int i = 0; i < 4; ++i)
        answerTexts[i]->setText(questionsQuery->asString(QString::fromLatin1(fields[i])));
    questionCounter->setText(m_run.counterText());
    errorCounter->setText(m_run.errorText());

    const AnswerState state = m_run.answerState();
    // Read at each repaint, so an unmarked answer follows the desktop's current button colour.
    const QColor neutral = palette().color(QPalette::Button);
    // The answers are keyed by question id written as text, not by position. With nothing stored
    // the value is empty, which equals none of the letters, so no panel is marked as chosen.
    const QString stored = m_run.answers().value(QString::number(m_run.current().id));
    for (int i = 0; i < 4; ++i) {
        answerMarks[i]->setPixmap(QPixmap(pictureFile(state.marks[i].picture)));
        paintPanel(answerPanels[i], panelRgb(state.marks[i].colour, neutral));
        const QString name = answerAccessibleName(i, answerTexts[i]->text());
        // Setting an accessible name tells screen readers that it changed, even when the text is
        // the same. The comparison keeps repaints of the same question from setting off such
        // notices.
        if (answerPanels[i]->accessibleName() != name)
            answerPanels[i]->setAccessibleName(name);
        answerPanels[i]->setChosen(stored == answerLetters().at(i));
    }
    const QString pageName = m_run.counterText() + QLatin1Char(' ') + questionText->text();
    if (questionPage->accessibleName() != pageName)
        questionPage->setAccessibleName(pageName);
    answerStatus->setText(state.status);
    // The colour is invalid while there is no status; the empty style sheet then removes the
    // colour of the previous outcome.
    answerStatus->setStyleSheet(state.statusColour.isValid() ? QStringLiteral("color: %1;").arg(state.statusColour.name())
                                                        : QString());
    answerCorrection->setText(state.correction);

    const QuizButtons buttons = m_run.buttons();
    previousButton->setEnabled(buttons.back);
    nextButton->setEnabled(buttons.next);
    confirmButton->setEnabled(buttons.confirm);
    hintButton->setEnabled(buttons.hint);
    finishButton->setEnabled(buttons.abandon);
    doubleClickHint->setVisible(buttons.doubleClickNote);
}

// Moves the keyboard focus along with the page, but only when it was on the page being left. A
// user working in the tree keeps the focus there. Callers enable or disable the target buttons
// beforehand, since a disabled button cannot take the focus and another control is chosen instead.
void QuizModule::showPage(QWidget *page)
{
    QWidget *current = pages->currentWidget();
    // Asking the window gives its focus widget even while another window is active, so the focus
    // is in the right place when the user comes back.
    QWidget *focus = pages->window()->focusWidget();
    const bool focusOnOldPage = focus && current != page && current->isAncestorOf(focus);
    // Left to itself, Qt would first hand the focus to the next control of the window, often the tree, and a
    // screen reader would read that out on the way.
    if (focusOnOldPage)
        focus->clearFocus();
    pages->setCurrentWidget(page);
    if (!focusOnOldPage)
        return;
    if (page == questionPage)
        focusAnswers();
    else if (page == summaryPage)
        (showWrongAnswersButton->isEnabled() ? showWrongAnswersButton : repeatTestButton)
            ->setFocus(Qt::OtherFocusReason);
    else if (startButton->isEnabled())
        startButton->setFocus(Qt::OtherFocusReason);
    else
        tree->setFocus(Qt::OtherFocusReason);
}

// Shows another question while the question page stays in front, where showPage would have no page
// to leave. The place of the focus is determined first, because showQuestion may disable the very
// button that was pressed and so make it lose the focus.
void QuizModule::presentQuestion()
{
    const bool keyboardOnPages = focusIsOnPages();
    // Taken off a button first: disabled, it would pass the focus on to the next button on the way.
    if (QWidget *focus = pages->window()->focusWidget(); keyboardOnPages && qobject_cast<QAbstractButton *>(focus))
        focus->clearFocus();
    showQuestion();
    if (keyboardOnPages)
        focusAnswers();
    announceQuestion();
}

// Reads the texts back from the labels, so showQuestion has to have filled them for the current
// question.
void QuizModule::announceQuestion()
{
    const QStringList answers = {answerTexts[0]->text(), answerTexts[1]->text(), answerTexts[2]->text(),
                                 answerTexts[3]->text()};
    announce(questionAnnouncement(m_run.counterText(), questionText->text(), answers, m_run.answerState()));
}

// Puts a waiting outcome in front of the text once and then forgets it, so it is heard with the
// next question or the summary and not again after that. confirmChosenAnswer goes to the announcer
// directly, since its text contains the outcome already.
void QuizModule::announce(const QString &text)
{
    announcer->announce(m_outcomeToRepeat.isEmpty() ? text : m_outcomeToRepeat + QLatin1Char(' ') + text);
    m_outcomeToRepeat.clear();
}

// Goes to the chosen answer when there is one, otherwise to A. At most one panel can be chosen,
// because showQuestion compares a single stored letter with four different ones.
void QuizModule::focusAnswers()
{
    AnswerPanel *target = answerPanels[0];
    for (AnswerPanel *panel : answerPanels) {
        if (panel->isChosen())
            target = panel;
    }
    target->setFocus(Qt::OtherFocusReason);
}

bool QuizModule::focusIsOnPages() const
{
    const QWidget *focus = pages->window()->focusWidget();
    // With no focus widget, no other control holds the keyboard, so moving it to the answers takes
    // it from nobody. A focus in the tree gives false and is left there.
    return !focus || focus == pages || pages->isAncestorOf(focus);
}

void QuizModule::chooseAnswer(int index)
{
    if (m_run.choose(answerLetters().at(index)))
        showQuestion();
}

// Serves the double click and the second press of Space. By then the answer has normally been
// chosen and the repaint has enabled the confirm button; if the button is still disabled, nothing
// happens. Choosing again is skipped when the letter is already the selected one.
void QuizModule::confirmAnswer(int index)
{
    if (!m_run.answerable() || !confirmButton->isEnabled())
        return;
    if (m_run.selectedLetter() != answerLetters().at(index))
        chooseAnswer(index);
    confirmChosenAnswer();
}

// Judges the chosen answer, then repaints and announces it before any sound. A refused
// confirmation ends here, with no repaint, sound or timer, so pressing twice cannot count an
// answer twice on screen.
void QuizModule::confirmChosenAnswer()
{
    const QuizRun::Confirmation result = m_run.confirm();
    if (result == QuizRun::Confirmation::Refused)
        return;
    showQuestion();
    announcer->announce(feedbackAnnouncement(m_run.answerState(), m_run.errorText()));
    // The next question follows half a second later and cuts a screen reader short: it says the outcome again.
    if (result == QuizRun::Confirmation::Right)
        m_outcomeToRepeat = m_run.answerState().status + QLatin1Char('.');
    // The colours are on screen before a sound starts.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The sound object may be absent; a test then runs silently, as it does with the box unticked.
    const bool sounds = soundsBox->isChecked() && m_context.seams.sound;
    if (result == QuizRun::Confirmation::Right) {
        if (sounds)
            m_context.seams.sound->playSync(QStringLiteral("WAV_OK"));
        // Started after the call that plays the sound has returned, so the 500 ms count from that
        // moment. A wrong answer starts no timer and stays on screen until the user goes on.
        nextQuestionTimer->start();
    } else if (sounds) {
        m_context.seams.sound->playSync(QStringLiteral("WAV_ERR"));
    }
}

// Reached by the timer and by Enter on a judged answer. The button's state decides whether there
// is a step to take, so a tick that comes too late does nothing.
void QuizModule::goToNextQuestion()
{
    nextQuestionTimer->stop();
    if (nextButton->isEnabled())
        showNextQuestion();
}

void QuizModule::showNextQuestion()
{
    // Pressing the button within the half second after a right answer must cancel the pending
    // tick, or one answer would move the test on by two questions.
    nextQuestionTimer->stop();
    switch (m_run.next()) {
    case QuizRun::Step::Moved:
        presentQuestion();
        break;
    // The run has just ended and is recorded here once. Step::Summary, below, returns to the
    // summary of a test that ended earlier and shows it without recording it again.
    case QuizRun::Step::Finished:
        endTest();
        break;
    case QuizRun::Step::Summary:
        showSummary();
        break;
    case QuizRun::Step::None:
        break;
    }
}

void QuizModule::showPreviousQuestion()
{
    if (m_run.back())
        presentQuestion();
}

void QuizModule::showHint()
{
    const QString link = m_run.current().link;
    if (!link.isEmpty())
        m_shell->runLinkCommand(link);
}

void QuizModule::finishTest()
{
    if (!m_context.seams.messages->ask(tr("Czy zakończyć aktualnie wykonywany test?"), tr("Zakończenie testu")))
        return;
    nextQuestionTimer->stop();
    // Nothing is recorded, because recording takes place in endTest. The start page is shown as it
    // was left, with the same drawn questions ready for another start.
    m_run.abandon();
    announcer->clear();
    showPage(startPage);
}

// Recording comes before the summary on purpose: showSummary reads the learner's runs to decide
// about a retake, and this run's wrong answers have to be among them. The note about a failed
// recording is also set first, since the spoken summary includes it when it is visible.
void QuizModule::endTest()
{
    const bool recorded = recordFinishedRun();
    summaryNotRecorded->setVisible(!recorded);
    showSummary();
}

bool QuizModule::recordFinishedRun()
{
    // Without a learner there is nowhere to record to. That counts as success, so the summary does
    // not report a failed save.
    if (!m_context.learner)
        return true;
    TestRunRecord record =
        testRunRecord(m_run, m_testId, summaryTestName->text(), m_context.seams.clock->now(), m_retake);
    return m_context.learner->recordTestRun(record);
}

// Asks for the same runs, with the same look-back, as prepareRetake does for its pool. The two
// have to stay alike, or the button would offer a retake that finds no questions.
void QuizModule::updateRetakeButton()
{
    const bool anyWrong =
        m_context.learner && !questionsToRetake(m_context.learner->testRunsOf(m_testId, kRetakeLookBack)).isEmpty();
    retakeWrongButton->setEnabled(anyWrong);
}

// Builds the report from the run still held in m_run. An empty target ends the method before
// anything is gathered or written. The clock supplies the date when there is no recorded run to
// take it from.
void QuizModule::saveSummaryAsPdf()
{
    const QString name = summaryTestName->text();
    const QString target = askPdfTarget(m_context.seams.files, m_shell->documentsFolder(), name);
    if (target.isEmpty())
        return;
    TestSummaryReport report;
    report.testName = name;
    report.finishedAt = m_context.seams.clock->now();
    if (m_context.learner) {
        // The date the run was recorded with, when this is the test's latest run.
        const QVector<TestRunRecord> latest = m_context.learner->testRunsOf(m_testId, 1);
        if (!latest.isEmpty())
            report.finishedAt = latest.first().finishedAt;
    }
    report.questionCount = m_run.questionCount();
    report.wrongCount = m_run.errorCount();
    report.score = m_run.score();
    const QStringList wrongPositions = m_run.wrongAnswers().names();
    for (const QString &position : wrongPositions) {
        // Positions count from 1 and the list from 0, so the name "3" leads to index 2. A position
        // outside the list would give an empty question instead of reading past its end.
        const Question &question = m_run.questions().value(position.toInt() - 1);
        const QStringList texts = m_answerTexts.value(question.id);
        const QString given = m_run.answers().value(QString::number(question.id));
        // The letter is turned into an index into the four texts: "C" gives 2 and so the text of
        // ODPC. A missing or unknown letter gives -1, for which value() returns an empty text.
        report.wrongAnswers.append({position.toInt(), question.text, given, texts.value(answerIndex(given)),
                                    question.correct, texts.value(answerIndex(question.correct))});
    }
    // The wait cursor is taken off before the result is examined, so the message about a failed
    // write appears with the normal pointer.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = writeTestSummaryPdf(report, target);
    QApplication::restoreOverrideCursor();
    if (!written) {
        m_context.seams.messages->showMessage(tr("Błąd, nie zapisano pliku PDF:\n'") + target + QLatin1Char('\''));
        return;
    }
    m_context.seams.shell->open(target);
}

void QuizModule::showSummary()
{
    // Enabled first: the focus may be handed to it.
    showWrongAnswersButton->setEnabled(m_run.canShowWrongAnswers());
    updateRetakeButton();
    // Without a callback the button would lead nowhere, so it is hidden rather than disabled.
    historyButton->setVisible(bool(showTestHistory));
    showPage(summaryPage);
    summaryQuestionCount->setText(QLocale().toString(m_run.questionCount()));
    summaryErrorCount->setText(QLocale().toString(m_run.errorCount()));
    summaryScore->setText(scoreText(m_run.score()));
    // A new score at an unchanged width causes no resize event, so the bar is laid out here as
    // well as from the filter.
    layoutScoreBar();
    QString announcement =
        summaryAnnouncement(summaryTestName->text(), m_run.questionCount(), m_run.errorCount(), m_run.score());
    // Asks whether the note would be seen with the page on screen, so the announcement mentions it
    // even if the module itself is hidden at the moment.
    if (summaryNotRecorded->isVisibleTo(summaryPage))
        announcement += QLatin1Char(' ') + summaryNotRecorded->text();
    announce(announcement);
}

// Places cap, green part, red part and cap side by side. With a width of 446 the inner width is
// 446 - 16 - 30 = 400; for a green share of 280, green starts at 23, red at 303 with 120 px, and
// the right cap covers 423 to 438, leaving 8 px of border. The height adds up likewise: 8 + 40 + 8
// = 56.
void QuizModule::layoutScoreBar()
{
    constexpr int border = 8;
    const int score = m_run.score();
    // Each cap takes the colour of the part next to it. The left one is red only for a score of 0,
    // and the right one is green only for 100.
    scoreBarLeftCap->setPixmap(QPixmap(score != 0 ? QStringLiteral(":/art/test_cap_left_green.png")
                                         : QStringLiteral(":/art/test_cap_left_red.png")));
    scoreBarRightCap->setPixmap(QPixmap(score == 100 ? QStringLiteral(":/art/test_cap_right_green.png")
                                           : QStringLiteral(":/art/test_cap_right_red.png")));
    const int inner = scoreBar->width() - 2 * border - 15 - 15;
    const int green = greenBarWidth(inner, score);
    scoreBarLeftCap->setGeometry(border, border, 15, 40);
    scoreBarRight->setGeometry(border + 15, border, green, 40);
    // A bar narrower than 46 px makes the inner width negative; the limit to 0 keeps this piece
    // from getting a negative width and the right cap from sliding over the left one.
    scoreBarWrong->setGeometry(border + 15 + green, border, qMax(0, inner - green), 40);
    scoreBarRightCap->setGeometry(border + 15 + qMax(0, inner), border, 15, 40);
}

// Goes through the selected node instead of calling m_run.start(), which would repeat the
// questions already drawn.
void QuizModule::repeatTest()
{
    showSelectedNode();
}

// Searches the tree in its displayed order from the node after the selected one and wraps around
// at the end. With five nodes and index 3 selected, it looks at 4, 0, 1 and 2. The selected node
// is not tried again, so nothing happens when there is no other test.
void QuizModule::startNextTest()
{
    const QModelIndexList order = tree->nodesInTreeOrder();
    const int selected = int(order.indexOf(tree->currentIndex()));
    for (int step = 1; step < order.size(); ++step) {
        const QModelIndex candidate = order[(selected + step) % order.size()];
        if (candidate.data(KindRole).toInt() == 3) {
            tree->setCurrentIndex(candidate);
            return;
        }
    }
}

void QuizModule::showWrongAnswersWindow()
{
    if (showWrongAnswers)
        showWrongAnswers(summaryTestName->text(), m_run.wrongAnswers());
}

// Takes a 1-based position. Zero, or one past the last question, leads back to the summary: in a
// test of ten questions, 0 and 11 both do. When goTo refuses, the page stays as it is.
void QuizModule::reviewQuestion(int position)
{
    if (position == 0 || position > m_run.questionCount()) {
        showSummary();
        return;
    }
    if (!m_run.goTo(position))
        return;
    // On the question page itself, presentQuestion looks after the focus. Coming from another
    // page, the question is filled in first and showPage then carries the focus over to the
    // answers.
    if (pages->currentWidget() == questionPage) {
        presentQuestion();
    } else {
        showQuestion();
        showPage(questionPage);
        announceQuestion();
    }
}

// Returns true for a key that is used up here and false for one that may go on to others.
// Held-down keys are used up without acting again, so a key kept pressed cannot choose, confirm
// and move on in one go.
bool QuizModule::handleQuestionKey(QKeyEvent *key)
{
    // The question page can be the current one of a hidden stack, so its visibility is checked
    // too.
    if (pages->currentWidget() != questionPage || !questionPage->isVisible())
        return false;
    // Shift for capitals and the keypad's digits and Enter; anything with Ctrl or Alt belongs to someone else.
    if (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    QWidget *focus = pages->window()->focusWidget();
    const auto focused = std::find(answerPanels.begin(), answerPanels.end(), focus);
    const int focusedIndex = focused == answerPanels.end() ? -1 : int(focused - answerPanels.begin());
    const int code = key->key();
    int chosen = -1;
    // The key codes of the letters are consecutive, as are those of the digits, so a subtraction
    // gives the index: C and 3 both give 2.
    if (code >= Qt::Key_A && code <= Qt::Key_D)
        chosen = code - Qt::Key_A;
    else if (code >= Qt::Key_1 && code <= Qt::Key_4)
        chosen = code - Qt::Key_1;
    if (chosen >= 0) {
        if (!key->isAutoRepeat()) {
            chooseAnswer(chosen);
            // The focus follows the choice only if it was accepted and the question is still open;
            // a key pressed on a judged question leaves the focus where it is.
            if (answerPanels[chosen]->isChosen() && m_run.answerable())
                answerPanels[chosen]->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    switch (code) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (focusedIndex < 0)
            return false;
        // Adding 3 modulo 4 is one step back without going negative: Up from A gives (0 + 3) % 4 =
        // 3, which is D, and Down from D gives 0, which is A.
        answerPanels[(focusedIndex + (code == Qt::Key_Down ? 1 : 3)) % 4]->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Space:
        if (focusedIndex < 0)
            return false;
        // Like a click, and a second press on the chosen answer like the double click.
        if (!key->isAutoRepeat()) {
            if (answerPanels[focusedIndex]->isChosen() && m_run.answerable())
                confirmAnswer(focusedIndex);
            else
                chooseAnswer(focusedIndex);
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused button or check box keeps its own handling of Enter.
        if (qobject_cast<QAbstractButton *>(focus))
            return false;
        // Enter confirms the chosen answer; once the answer is judged it goes on, as "Dalej" does.
        if (key->isAutoRepeat())
            return true;
        // The confirm button comes first, so one press of Enter judges the answer and a further
        // press moves on, without waiting for the timer after a right answer.
        if (confirmButton->isEnabled())
            confirmChosenAnswer();
        else if (m_run.confirmed())
            goToNextQuestion();
        return true;
    default:
        return false;
    }
}

bool QuizModule::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pages && event->type() == QEvent::KeyPress)
        return handleQuestionKey(static_cast<QKeyEvent *>(event));
    if (watched == startButton && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter on the keypad carries the keypad modifier, so that one is ignored in the
        // comparison; with Ctrl, Alt or Shift the key is left to others.
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!key->isAutoRepeat())
                startButton->click();
            return true;
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (watched != answerTexts[i] && watched != answerLetterLabels[i])
            continue;
        const QString letter = answerLetters().at(i);
        const QColor neutral = palette().color(QPalette::Button);
        switch (event->type()) {
        case QEvent::Enter:
        // A move counts like entering, because a repaint can turn the panel neutral while the
        // pointer rests on it. No new Enter event comes then, and the next move brings the hover
        // colour back.
        case QEvent::MouseMove:
            if (m_run.hoverRepaints(letter))
                paintPanel(answerPanels[i], panelRgb(PanelColour::Hover, neutral));
            break;
        case QEvent::Leave:
            if (m_run.hoverRepaints(letter))
                paintPanel(answerPanels[i], panelRgb(PanelColour::Neutral, neutral));
            break;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                chooseAnswer(i);
            break;
        // Qt sends an ordinary press before the double click, so the first click has gone through
        // chooseAnswer already and this event only has to confirm.
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                confirmAnswer(i);
            break;
        default:
            break;
        }
        // The mouse events are merely observed: returning false lets the label, and the panel
        // behind it, handle them as usual.
        return false;
    }
    if (watched == scoreBar && event->type() == QEvent::Resize)
        layoutScoreBar();
    return TreeListModule::eventFilter(watched, event);
}

} // namespace kolva
