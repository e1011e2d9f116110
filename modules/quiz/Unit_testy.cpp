/*
 * Lets the user pick a test in the module tree, answer randomly drawn questions and read the
 * score. Choosing a test node leads through displayNode to PrepareTest, which draws the questions,
 * loads them and shows the start page; from there btnStartClick opens the question page, and the
 * last step shows the summary. m_run decides what each action may do, and the handlers redraw from
 * it through showQuestion or showSummary. The answer texts are not in m_run but are read from
 * sqlPytania, so that query has to stay open, on the same drawn questions, for as long as a
 * question can be shown.
 */
#include "Unit_testy.h"

#include "appcontext.h"
#include "contentqueries.h"
#include "fbdatabase.h"
#include "shell.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace kolva {

namespace {

const QColor kHeaderColour(126, 0, 1);
const QColor kHeaderText(255, 255, 128);

QLabel *label(const QString &name, const QString &text, int pixelSize, bool bold, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    l->setFont(font);
    return l;
}

QWidget *header(QWidget *parent, int height)
{
    auto *panel = new QWidget(parent);
    panel->setFixedHeight(height);
    // A plain child widget does not paint its Window colour unless auto-fill is on. The labels
    // created inside the panel inherit its WindowText colour.
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, kHeaderColour);
    p.setColor(QPalette::WindowText, kHeaderText);
    panel->setPalette(p);
    return panel;
}

QString pictureFile(AnswerPicture picture)
{
    switch (picture) {
    case AnswerPicture::On:
        return QStringLiteral(":/art/test_on.png");
    case AnswerPicture::Error:
        return QStringLiteral(":/art/test_err.png");
    case AnswerPicture::Off:
        // Off shares the final return, so a value outside the enumeration also gets a picture.
        break;
    }
    return QStringLiteral(":/art/test_off.png");
}

// Changes the Window colour alone and keeps the rest of the panel's palette. The colour shows
// because the answer panels are created with auto-fill on.
void paintPanel(QFrame *panel, const QColor &colour)
{
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, colour);
    panel->setPalette(p);
}

} // namespace

TForm_TESTY::TForm_TESTY(AppContext &context, Shell *shell, QWidget *parent)
    : ModuleForm(context, shell, QStringLiteral("TESTY"), parent)
{
    setObjectName(QStringLiteral("TForm_TESTY"));
    sqlTematy = queries::sqlTematy(shell->database(), QStringLiteral("TEST1"), this);
    sqlQuery1 = queries::sqlQuery1(shell->database(), this);
    sqlPytania = queries::sqlPytania(shell->database(), this);

    PageControl1 = new QStackedWidget(Panel1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    Panel1->layout()->addWidget(PageControl1);
    createStartPage();
    createQuestionPage();
    createSummaryPage();
    // Stays hidden until PrepareTest shows it; displayNode hides it again for a group or when
    // there is no node.
    PageControl1->hide();

    timer_NowePytanie = new QTimer(this);
    timer_NowePytanie->setObjectName(QStringLiteral("timer_NowePytanie"));
    // Half a second between a right answer and the next question. The timer repeats by nature, so
    // its handler has to stop it.
    timer_NowePytanie->setInterval(500);
    connect(timer_NowePytanie, &QTimer::timeout, this, &TForm_TESTY::timer_NowePytanieTimer);
}

void TForm_TESTY::createStartPage()
{
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto *page = new QVBoxLayout(TabSheet1);
    page->setContentsMargins(0, 0, 0, 0);
    QWidget *top = header(TabSheet1, 97);
    auto *topLayout = new QVBoxLayout(top);
    Label1 = label(QStringLiteral("Label1"), tr("Test dotyczący zagadnienia:"), 13, false, top);
    Label2 = label(QStringLiteral("Label2"), QString(), 19, false, top);
    for (QLabel *l : {Label1, Label2}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        topLayout->addWidget(l);
    }
    page->addWidget(top);
    page->addStretch(1);
    btnStart = new QToolButton(TabSheet1);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    btnStart->setText(tr("   Rozpocznij test    "));
    btnStart->setIcon(QIcon(QStringLiteral(":/art/test_start.png")));
    btnStart->setIconSize(QSize(48, 48));
    btnStart->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnStart->setFixedSize(206, 54);
    QFont startFont(QStringLiteral("Liberation Sans"));
    startFont.setPixelSize(16);
    startFont.setBold(true);
    btnStart->setFont(startFont);
    page->addWidget(btnStart, 0, Qt::AlignHCenter);
    page->addStretch(2);
    Label3 = label(QStringLiteral("Label3"), QString(), 13, false, TabSheet1);
    Label4 = label(QStringLiteral("Label4"), QString(), 13, false, TabSheet1);
    page->addWidget(Label3);
    page->addWidget(Label4);
    PageControl1->addWidget(TabSheet1);
    connect(btnStart, &QToolButton::clicked, this, &TForm_TESTY::btnStartClick);
}

void TForm_TESTY::createQuestionPage()
{
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto *page = new QVBoxLayout(TabSheet2);
    page->setContentsMargins(6, 6, 6, 0);
    Label11 = label(QStringLiteral("Label11"), QString(), 13, true, TabSheet2);
    LabelPytanie = label(QStringLiteral("LabelPytanie"), QString(), 16, true, TabSheet2);
    LabelPytanie->setWordWrap(true);
    page->addWidget(Label11);
    page->addWidget(LabelPytanie);
    // The index i ties together the letter, picture, labels and panel of one answer. showQuestion,
    // chooseAnswer and eventFilter rely on the same 0 to 3 numbering.
    for (int i = 0; i < 4; ++i) {
        const QString letter = AnswerLetters().at(i);
        auto *panel = new QFrame(TabSheet2);
        panel->setObjectName(QStringLiteral("PanelOdp") + letter);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setLineWidth(2);
        panel->setMinimumHeight(64);
        panel->setAutoFillBackground(true);
        auto *row = new QHBoxLayout(panel);
        ImageOdp[i] = new QLabel(panel);
        ImageOdp[i]->setObjectName(QStringLiteral("ImageOdp") + letter);
        ImageOdp[i]->setFixedSize(65, 50);
        ImageOdp[i]->setAlignment(Qt::AlignCenter);
        LabelLitera[i] =
            label(QStringLiteral("LabelLitera") + letter, QStringLiteral(" %1:").arg(letter), 21, true, panel);
        LabelLitera[i]->setFixedWidth(101);
        LabelLitera[i]->setStyleSheet(QStringLiteral("color: maroon;"));
        LabelOdp[i] = label(QStringLiteral("LabelOdp") + letter, QString(), 13, true, panel);
        LabelOdp[i]->setWordWrap(true);
        row->addWidget(ImageOdp[i]);
        row->addWidget(LabelLitera[i]);
        row->addWidget(LabelOdp[i], 1);
        // The two labels cover much of the panel and receive the mouse events themselves, so the
        // filter is installed on them and not on the panel. Mouse tracking makes MouseMove arrive
        // with no button pressed, which the hover colour needs.
        for (QWidget *w : {static_cast<QWidget *>(LabelLitera[i]), static_cast<QWidget *>(LabelOdp[i])}) {
            w->setMouseTracking(true);
            w->setCursor(Qt::PointingHandCursor);
            w->installEventFilter(this);
        }
        PanelOdp[i] = panel;
        page->addWidget(panel);
    }
    auto *buttons = new QHBoxLayout;
    btnWstecz = new QPushButton(tr("Wstecz"), TabSheet2);
    btnDalej = new QPushButton(tr("Dalej"), TabSheet2);
    // Right-to-left layout puts the arrow icon after the text.
    btnDalej->setLayoutDirection(Qt::RightToLeft);
    btnZatwierdz = new QPushButton(tr("Zatwierdź"), TabSheet2);
    btnPodpowiedz = new QPushButton(tr("Podpowiedź"), TabSheet2);
    btnZakoncz = new QPushButton(tr(" Zakończ"), TabSheet2);
    const std::pair<QPushButton *, const char *> named[] = {{btnWstecz, "btnWstecz"},
                                                            {btnDalej, "btnDalej"},
                                                            {btnZatwierdz, "btnZatwierdz"},
                                                            {btnPodpowiedz, "btnPodpowiedz"},
                                                            {btnZakoncz, "btnZakoncz"}};
    for (const auto &[button, name] : named) {
        button->setObjectName(QString::fromLatin1(name));
        button->setMinimumHeight(32);
        // The stretch goes in just before this button and pushes it to the right edge, away from
        // the others.
        if (button == btnZakoncz)
            buttons->addStretch(1);
        buttons->addWidget(button);
    }
    btnWstecz->setIcon(QIcon(QStringLiteral(":/art/arrow_left.png")));
    btnDalej->setIcon(QIcon(QStringLiteral(":/art/arrow_right.png")));
    page->addLayout(buttons);
    Label17 = label(QStringLiteral("Label17"),
                    tr("Podwójne kliknięcie na odpowiedzi powoduje jednoczesne zaznaczenie i zatwierdzenie tej "
                       "odpowiedzi."),
                    12, false, TabSheet2);
    Label17->setStyleSheet(QStringLiteral("color: navy;"));
    page->addWidget(Label17);
    page->addStretch(1);
    auto *status = new QFrame(TabSheet2);
    status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(6, 2, 6, 2);
    Panel4 = label(QStringLiteral("Panel4"), QString(), 13, false, status);
    cbxDzwieki = new QCheckBox(tr("Odtwarzaj dźwięki"), status);
    cbxDzwieki->setObjectName(QStringLiteral("cbxDzwieki"));
    cbxDzwieki->setChecked(true);
    Label15 = label(QStringLiteral("Label15"), QString(), 13, true, status);
    Label16 = label(QStringLiteral("Label16"), QString(), 13, false, status);
    statusRow->addWidget(Panel4);
    statusRow->addSpacing(24);
    statusRow->addWidget(cbxDzwieki);
    statusRow->addStretch(1);
    statusRow->addWidget(Label15);
    statusRow->addWidget(Label16);
    page->addWidget(status);
    PageControl1->addWidget(TabSheet2);

    connect(btnWstecz, &QPushButton::clicked, this, &TForm_TESTY::btnWsteczClick);
    connect(btnDalej, &QPushButton::clicked, this, &TForm_TESTY::btnDalejClick);
    connect(btnZatwierdz, &QPushButton::clicked, this, &TForm_TESTY::btnZatwierdzClick);
    connect(btnPodpowiedz, &QPushButton::clicked, this, &TForm_TESTY::btnPodpowiedzClick);
    connect(btnZakoncz, &QPushButton::clicked, this, &TForm_TESTY::btnZakonczClick);
}

void TForm_TESTY::createSummaryPage()
{
    TabSheet3 = new QWidget(PageControl1);
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    auto *page = new QVBoxLayout(TabSheet3);
    page->setContentsMargins(0, 0, 0, 0);
    page->addSpacing(41);
    QWidget *top = header(TabSheet3, 72);
    auto *topLayout = new QVBoxLayout(top);
    QLabel *title = label(QStringLiteral("Label7"), tr("Podsumowanie testu"), 19, false, top);
    Label12 = label(QStringLiteral("Label12"), QString(), 15, true, top);
    for (QLabel *l : {title, Label12}) {
        l->setAlignment(Qt::AlignCenter);
        topLayout->addWidget(l);
    }
    page->addWidget(top);
    page->addSpacing(24);
    auto *results = new QWidget(TabSheet3);
    results->setFixedHeight(80);
    const char *captions[] = {"Ilość pytań w teście:", "Błędnych odpowiedzi:", "Wynik testu:"};
    QLabel **values[] = {&Label6, &Label13, &Label14};
    const char *valueNames[] = {"Label6", "Label13", "Label14"};
    // These labels have no layout and are placed by hand, 24 pixels per row: the third starts at
    // 48 and ends at 70, inside the fixed height of 80. The value labels are created through
    // pointers to the members, so the three arrays must keep the same order.
    for (int i = 0; i < 3; ++i) {
        QLabel *caption = label(QString(), tr(captions[i]), 13, false, results);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setGeometry(0, i * 24, 169, 22);
        *values[i] = label(QString::fromLatin1(valueNames[i]), QString(), 13, true, results);
        (*values[i])->setGeometry(176, i * 24, 200, 22);
    }
    page->addWidget(results);
    Panel6 = new QFrame(TabSheet3);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setFixedHeight(56);
    // Panel6 has no layout either. The filter catches its resize events so that TabSheet3Resize
    // can place the four parts of the score bar.
    Panel6->installEventFilter(this);
    Image2 = new QLabel(Panel6);
    Image3 = new QLabel(Panel6);
    Image4 = new QLabel(Panel6);
    Image5 = new QLabel(Panel6);
    Image3->setPixmap(QPixmap(QStringLiteral(":/art/test_bar_green.png")));
    Image4->setPixmap(QPixmap(QStringLiteral(":/art/test_bar_red.png")));
    // The green and red parts change width with the score, so their pictures have to stretch with
    // the labels.
    for (QLabel *bar : {Image3, Image4})
        bar->setScaledContents(true);
    page->addWidget(Panel6);
    btnPokazBledneOdpowiedzi = new QPushButton(tr("   Pokaż błędne odpowiedzi "), TabSheet3);
    btnPokazBledneOdpowiedzi->setObjectName(QStringLiteral("btnPokazBledneOdpowiedzi"));
    btnPokazBledneOdpowiedzi->setFixedSize(233, 49);
    page->addWidget(btnPokazBledneOdpowiedzi, 0, Qt::AlignHCenter);
    page->addStretch(1);
    auto *bottom = new QHBoxLayout;
    btnTestPowtorz = new QPushButton(tr(" Powtórz test"), TabSheet3);
    btnTestPowtorz->setObjectName(QStringLiteral("btnTestPowtorz"));
    btnTestNastepny = new QPushButton(tr("Następny test "), TabSheet3);
    btnTestNastepny->setObjectName(QStringLiteral("btnTestNastepny"));
    btnTestNastepny->setIcon(QIcon(QStringLiteral(":/art/arrow_right.png")));
    btnTestNastepny->setLayoutDirection(Qt::RightToLeft);
    bottom->addWidget(btnTestPowtorz);
    bottom->addStretch(1);
    bottom->addWidget(btnTestNastepny);
    page->addLayout(bottom);
    PageControl1->addWidget(TabSheet3);
    connect(btnPokazBledneOdpowiedzi, &QPushButton::clicked, this, &TForm_TESTY::btnPokazBledneOdpowiedziClick);
    connect(btnTestPowtorz, &QPushButton::clicked, this, &TForm_TESTY::btnTestPowtorzClick);
    connect(btnTestNastepny, &QPushButton::clicked, this, &TForm_TESTY::btnTestNastepnyClick);
}

void TForm_TESTY::startModule()
{
    m_run = TestRun();
    // Rows of type "G" become kind 0, a group, and all other rows kind 3, a test. displayNode and
    // btnTestNastepnyClick depend on these two numbers.
    buildTree(sqlTematy, [](const Row &row) { return row.type == QLatin1String("G") ? 0 : 3; });
    TreeView1Change();
}

void TForm_TESTY::stopModule()
{
    // Stopped before the queries are closed: a late tick would go on to the next question and read
    // it from sqlPytania.
    timer_NowePytanie->stop();
    m_run.abandon();
    sqlTematy->close();
    sqlPytania->close();
}

// Ends whatever belongs to the test being left: the pending step to the next question, the
// wrong-answers view if a callback for it is set, and the run if one is going. A run that is not
// going is left as it is.
void TForm_TESTY::stopRun()
{
    timer_NowePytanie->stop();
    if (closeWrongAnswers)
        closeWrongAnswers();
    if (m_run.running())
        m_run.abandon();
}

// Tells whether the current node may change. With no run going the answer is yes without a
// question; otherwise the user decides. Nothing is abandoned here, since displayNode does that
// through stopRun once the change goes ahead.
bool TForm_TESTY::TreeView1Changing()
{
    if (!m_run.running())
        return true;
    return m_context.seams.messages->ask(tr("Czy przerwać aktualnie wykonywany test?"), tr("Zmiana testu"));
}

void TForm_TESTY::displayNode(QTreeWidgetItem *node)
{
    if (!node) {
        showGrid(false);
        PageControl1->hide();
        return;
    }
    // Comes before the kinds are told apart, so choosing a group ends a running test just as
    // choosing another test does.
    stopRun();
    const int kind = node->data(0, KindRole).toInt();
    if (kind == 0) {
        showGrid(true);
        PageControl1->hide();
        showGroupList(sqlTematy, node->data(0, IdRole).toInt());
    } else if (kind == 3) {
        PrepareTest(node->data(0, IdRole).toInt(), node->text(0));
    } else {
        m_context.seams.messages->showMessage(tr("Nieznany typ: '") + QString::number(kind) + QLatin1Char('\''));
    }
}

// Prepares a new run in two steps: sqlQuery1 gives the IDs of the whole pool, DrawQuestions picks
// from them, and sqlPytania then loads just the picked questions. Each call draws afresh, so
// preparing the same test again can give other questions.
void TForm_TESTY::PrepareTest(int testId, const QString &name)
{
    showGrid(false);
    PageControl1->show();
    queries::setQuestionPool(sqlQuery1, testId);
    sqlQuery1->open();
    QVector<int> pool;
    for (; !sqlQuery1->eof(); sqlQuery1->next())
        pool.append(sqlQuery1->asInteger(QStringLiteral("ID")));
    sqlQuery1->close();
    poolSize = pool.size();
    const QVector<int> drawn = DrawQuestions(pool, *m_context.seams.random);

    // The previous test may have left this query open; it is closed before its SQL is set for the
    // new draw.
    sqlPytania->close();
    QVector<Question> questions;
    if (queries::setDrawnQuestions(sqlPytania, drawn)) {
        sqlPytania->open();
        for (; !sqlPytania->eof(); sqlPytania->next()) {
            // Only these four fields go into the run. The answer texts stay in the dataset, and
            // since the list is filled in dataset order, a position in the run and a row of the
            // query refer to the same question.
            questions.append(
                {sqlPytania->asInteger(QStringLiteral("ID")), sqlPytania->asString(QStringLiteral("PYTANIE")),
                 sqlPytania->asString(QStringLiteral("POPRAW")), sqlPytania->asString(QStringLiteral("LINK"))});
        }
        // Reading the list has moved the cursor past the last row.
        sqlPytania->first();
    } else {
        // With no questions the query stays closed and the run gets an empty list. The start page
        // still appears, but with btnStart disabled below.
        sqlPytania->clearSql();
        m_context.seams.messages->showMessage(tr("Nie wylosowano pytań."));
    }
    m_run = TestRun(questions);
    Label2->setText(name);
    Label12->setText(name);
    Label3->setText(QuestionCountText(m_run.questionCount()));
    Label4->setText(PoolSizeText(poolSize));
    PageControl1->setCurrentWidget(TabSheet1);
    btnStart->setEnabled(sqlPytania->isOpen());
}

void TForm_TESTY::btnStartClick()
{
    if (!m_run.start())
        return;
    for (QLabel *answer : LabelOdp)
        answer->setStyleSheet(QStringLiteral("color: black;"));
    // Filled before the page is switched, so the question page does not appear with the contents
    // of an earlier run.
    showQuestion();
    PageControl1->setCurrentWidget(TabSheet2);
    // The clicked start button is now on a hidden page, so the keyboard focus is given to the page
    // stack.
    PageControl1->setFocus(Qt::OtherFocusReason);
}

// Redraws the whole question page from the run's present state, and is called after each accepted
// change: start, choice, confirmation, step or jump. It changes nothing in the run, so calling it
// again is harmless.
void TForm_TESTY::showQuestion()
{
    sqlPytania->moveTo(m_run.position());
    LabelPytanie->setText(sqlPytania->asString(QStringLiteral("PYTANIE")));
    const char *fields[] = {"ODPA", "ODPB", "ODPC", "ODPD"};
    for (int i = 0; i < 4; ++i)
        LabelOdp[i]->setText(sqlPytania->asString(QString::fromLatin1(fields[i])));
    Label11->setText(m_run.counterText());
    Panel4->setText(m_run.errorText());

    const AnswerState state = m_run.answerState();
    // Taken from the form's palette at each redraw, so an unmarked answer follows the current
    // theme.
    const QColor neutral = palette().color(QPalette::Button);
    for (int i = 0; i < 4; ++i) {
        ImageOdp[i]->setPixmap(QPixmap(pictureFile(state.marks[i].picture)));
        paintPanel(PanelOdp[i], PanelRgb(state.marks[i].colour, neutral));
    }
    Label15->setText(state.status);
    // Without a valid colour the style sheet is emptied; otherwise the colour of the previous
    // question's status would remain.
    Label15->setStyleSheet(state.statusColour.isValid() ? QStringLiteral("color: %1;").arg(state.statusColour.name())
                                                        : QString());
    Label16->setText(state.correction);

    // The enabled states are more than decoration: confirmAnswer and the timer handler read them
    // back to decide whether they may act.
    const TestButtons buttons = m_run.buttons();
    btnWstecz->setEnabled(buttons.back);
    btnDalej->setEnabled(buttons.next);
    btnZatwierdz->setEnabled(buttons.confirm);
    btnPodpowiedz->setEnabled(buttons.hint);
    btnZakoncz->setEnabled(buttons.abandon);
    Label17->setVisible(buttons.doubleClickNote);
}

void TForm_TESTY::chooseAnswer(int index)
{
    // The run may refuse the choice, and then the page is left untouched.
    if (m_run.choose(AnswerLetters().at(index)))
        showQuestion();
}

// Does for a double click what choosing an answer and pressing btnZatwierdz do, under the same
// conditions as the button.
void TForm_TESTY::confirmAnswer(int index)
{
    if (!m_run.answerable() || !btnZatwierdz->isEnabled())
        return;
    // Usually skipped, because the first press of the double click has already chosen this answer.
    if (m_run.selectedLetter() != AnswerLetters().at(index))
        chooseAnswer(index);
    btnZatwierdzClick();
}

// Redraws, plays a sound and, for a right answer only, starts the timer that moves on. After a
// wrong answer no timer runs, so the correction stays until the user goes on. Pending events are
// processed without user input, so a second click cannot re-enter this handler halfway through.
void TForm_TESTY::btnZatwierdzClick()
{
    const TestRun::Confirmation result = m_run.confirm();
    if (result == TestRun::Confirmation::Refused)
        return;
    showQuestion();
    // The colours are on screen before a sound starts.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The sound service may be absent; the test then works silently, and a right answer still
    // starts the timer.
    const bool sounds = cbxDzwieki->isChecked() && m_context.seams.sound;
    if (result == TestRun::Confirmation::Right) {
        if (sounds)
            m_context.seams.sound->playSync(QStringLiteral("WAV_OK"));
        timer_NowePytanie->start();
    } else if (sounds) {
        m_context.seams.sound->playSync(QStringLiteral("WAV_ERR"));
    }
}

// Stopping first turns the repeating timer into a single shot. The button is checked because the
// page may have changed during the half second.
void TForm_TESTY::timer_NowePytanieTimer()
{
    timer_NowePytanie->stop();
    if (btnDalej->isEnabled())
        btnDalejClick();
}

void TForm_TESTY::btnDalejClick()
{
    // Needed when the user clicks before the timer fires: with a right answer at 0 ms and a click
    // at 200 ms, the tick at 500 ms would otherwise skip the next question.
    timer_NowePytanie->stop();
    // Finished and Summary both end on the summary page, as FinishTest only calls showSummary.
    // None leaves everything as it was.
    switch (m_run.next()) {
    case TestRun::Step::Moved:
        showQuestion();
        break;
    case TestRun::Step::Finished:
        FinishTest();
        break;
    case TestRun::Step::Summary:
        showSummary();
        break;
    case TestRun::Step::None:
        break;
    }
}

void TForm_TESTY::btnWsteczClick()
{
    if (m_run.back())
        showQuestion();
}

void TForm_TESTY::btnPodpowiedzClick()
{
    // A question without a link does nothing here.
    const QString link = m_run.current().link;
    if (!link.isEmpty())
        m_shell->RunLinkCommand(link);
}

void TForm_TESTY::btnZakonczClick()
{
    if (!m_context.seams.messages->ask(tr("Czy zakończyć aktualnie wykonywany test?"), tr("Zakończenie testu")))
        return;
    timer_NowePytanie->stop();
    m_run.abandon();
    // Returns to the start page without a new draw: sqlPytania stays open and m_run still holds
    // the questions from PrepareTest.
    PageControl1->setCurrentWidget(TabSheet1);
}

void TForm_TESTY::FinishTest()
{
    showSummary();
}

void TForm_TESTY::showSummary()
{
    PageControl1->setCurrentWidget(TabSheet3);
    Label6->setText(QString::number(m_run.questionCount()));
    Label13->setText(QString::number(m_run.errorCount()));
    Label14->setText(ScoreText(m_run.score()));
    btnPokazBledneOdpowiedzi->setEnabled(m_run.canShowWrongAnswers());
    // Called directly because a new score with an unchanged panel size brings no resize event.
    TabSheet3Resize();
}

// Lays out the score bar as left cap, green part, red part and right cap. The left cap is red only
// at score 0 and the right one green only at 100, so a score of 50 has a green left end and a red
// right end.
void TForm_TESTY::TabSheet3Resize()
{
    constexpr int border = 8;
    const int score = m_run.score();
    Image2->setPixmap(QPixmap(score != 0 ? QStringLiteral(":/art/test_cap_left_green.png")
                                         : QStringLiteral(":/art/test_cap_left_red.png")));
    Image5->setPixmap(QPixmap(score == 100 ? QStringLiteral(":/art/test_cap_right_green.png")
                                           : QStringLiteral(":/art/test_cap_right_red.png")));
    // The width left between two borders of 8 and two caps of 15. A panel 400 wide gives 354; if
    // green takes 177, red starts at 200 and the right cap at 377, ending at 392, 8 short of the
    // edge.
    const int inner = Panel6->width() - 2 * border - 15 - 15;
    const int green = GreenBarWidth(inner, score);
    Image2->setGeometry(border, border, 15, 40);
    Image3->setGeometry(border + 15, border, green, 40);
    // On a panel narrower than 46 pixels inner is negative; qMax keeps the red width and the cap's
    // offset from following it.
    Image4->setGeometry(border + 15 + green, border, qMax(0, inner - green), 40);
    Image5->setGeometry(border + 15 + qMax(0, inner), border, 15, 40);
}

void TForm_TESTY::btnTestPowtorzClick()
{
    TreeView1Change();
}

// Selects the next test in tree order, passing over groups and going back to the top after the
// last node. Collapsed branches are searched too, because the iterator visits all items.
void TForm_TESTY::btnTestNastepnyClick()
{
    QList<QTreeWidgetItem *> order;
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        order.append(*it);
    const int selected = order.indexOf(TreeView1->currentItem());
    // Of 5 nodes with number 3 selected, it tries 4, 0, 1 and 2. It stops before reaching the
    // selected node again, so when that is the only test the selection does not change.
    for (int step = 1; step < order.size(); ++step) {
        QTreeWidgetItem *candidate = order[(selected + step) % order.size()];
        if (candidate->data(0, KindRole).toInt() == 3) {
            TreeView1->setCurrentItem(candidate);
            return;
        }
    }
}

void TForm_TESTY::btnPokazBledneOdpowiedziClick()
{
    // The callback is optional. Label12 holds the test's name, put there by PrepareTest.
    if (showWrongAnswers)
        showWrongAnswers(Label12->text(), m_run.wrongAnswers());
}

// Jumps to a question of the current run, or to the summary for position 0 and for positions past
// the end: with 10 questions, both 0 and 11 show the summary. If the run refuses the jump, the
// visible page stays.
void TForm_TESTY::reviewQuestion(int position)
{
    if (position == 0 || position > m_run.questionCount()) {
        showSummary();
        return;
    }
    if (m_run.goTo(position)) {
        showQuestion();
        PageControl1->setCurrentWidget(TabSheet2);
    }
}

// Turns mouse events on the answer labels into hover colours, choices and confirmations, and
// resizes of Panel6 into a new layout of the score bar.
bool TForm_TESTY::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < 4; ++i) {
        if (watched != LabelOdp[i] && watched != LabelLitera[i])
            continue;
        const QString letter = AnswerLetters().at(i);
        const QColor neutral = palette().color(QPalette::Button);
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseMove:
            // Checked on moves as well as on entry: showQuestion may repaint the panel under a
            // resting pointer, and no new Enter event follows. The run decides whether this answer
            // may take the hover colour, so that marked answers keep theirs.
            if (m_run.hoverRepaints(letter))
                paintPanel(PanelOdp[i], PanelRgb(PanelColour::Hover, neutral));
            break;
        case QEvent::Leave:
            if (m_run.hoverRepaints(letter))
                paintPanel(PanelOdp[i], PanelRgb(PanelColour::Neutral, neutral));
            break;
        // Qt delivers a double click as a press followed by a separate double-click event, so the
        // first press chooses the answer and the second click confirms it.
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                chooseAnswer(i);
            break;
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                confirmAnswer(i);
            break;
        default:
            break;
        }
        // The event is only observed; returning false lets the label handle it as usual.
        return false;
    }
    // Qt sets the new size before sending the resize event, so Panel6->width() is already up to
    // date here.
    if (watched == Panel6 && event->type() == QEvent::Resize)
        TabSheet3Resize();
    return ModuleForm::eventFilter(watched, event);
}

} // namespace kolva
