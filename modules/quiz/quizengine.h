#pragma once

#include <array>

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kolva {

class RandomSeam;

// Lines "name=value" in insertion order. The name is the text before the first "=", so a value may hold "=" too.
class NameValueList
{
public:
    // The value of the first line with this name; empty when there is none.
    QString value(const QString &name) const;
    // Replaces the value of the first line with this name, or appends a line when there is none.
    void setValue(const QString &name, const QString &value);
    // Appends a line even when the name is already present.
    void append(const QString &name, const QString &value);

    QStringList names() const;
    int count() const { return m_lines.size(); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    void clear() { m_lines.clear(); }
    const QStringList &lines() const { return m_lines; }

private:
    int indexOfName(const QString &name) const;

    QStringList m_lines;
};

// Removes random ids until at most ten remain; the survivors keep the pool's order, so a pool sorted by id gives
// sorted questions. Each removal asks random.below(n) once with n the current size: for a pool of p > 10 ids
// that is p - 10 calls with the bounds p, p - 1, ..., 11, and none at all for ten ids or fewer.
QVector<int> drawQuestions(const QVector<int> &pool, RandomSeam &random);

// The ids as the question query wants them: "3,7,12", no blanks; empty for none.
QString joinIds(const QVector<int> &ids);

// Start page lines.
QString QuestionCountText(int questionCount);
QString poolSizeText(int poolSize);

enum class AnswerPicture
{
    Off,  // "BMP_OFF"
    On,   // "BMP_ON"
    Error // "BMP_ERR"
};

QString pictureResource(AnswerPicture picture);

enum class PanelColour
{
    Neutral,
    Hover,
    Selected,
    Correct,
    Wrong
};

// Neutral follows the desktop's button face, which only the window knows.
QColor panelRgb(PanelColour colour, const QColor &neutral);

inline const QStringList &answerLetters()
{
    static const QStringList letters = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                        QStringLiteral("D")};
    return letters;
}

// Index 0 to 3 for "A" to "D", -1 for anything else.
int answerIndex(const QString &letter);

struct AnswerMark
{
    AnswerPicture picture = AnswerPicture::Off;
    PanelColour colour = PanelColour::Neutral;
};

struct AnswerState
{
    std::array<AnswerMark, 4> marks; // "A" to "D"
    QString status;                  // left status label
    QColor statusColour;             // invalid while the status is empty
    QString correction;              // right status label
};

// How the four answers and the status bar look, given the stored letter of the question shown and its correct one.
AnswerState answerStateFor(bool answerable, const QString &stored, const QString &correct);

struct QuizButtons
{
    bool back = false;
    bool next = false;
    bool confirm = false;
    bool hint = false;
    bool abandon = false;
    bool doubleClickNote = false; // visibility of the line about double clicks
};

QuizButtons quizButtons(int position, bool answerable, const QString &selectedLetter, const QString &link,
                              bool running);

QString QuestionCounterText(int position, int questionCount);
QString errorCounterText(int errorCount);

// Percent, truncated toward zero on the error share, never below 0.
int quizScore(int questionCount, int errorCount);
QString scoreText(int score);
// The green share of the result bar's inner width; the red part takes the rest.
int greenBarWidth(int innerWidth, int score);

// What a screen reader is told. An answer's name: "Odpowiedź A: " and its text.
QString answerAccessibleName(int index, const QString &text);
// A question coming up: its counter and text, the four answers, and its outcome once it has one.
QString questionAnnouncement(const QString &counter, const QString &question, const QStringList &answers,
                             const AnswerState &state);
// A confirmation: the outcome and the error count; empty while the question awaits its answer.
QString feedbackAnnouncement(const AnswerState &state, const QString &errorText);
// The summary page's lines in one go.
QString summaryAnnouncement(const QString &testName, int questionCount, int errorCount, int score);

struct Question
{
    int id = 0;
    QString text;
    QString correct; // "A" to "D"; anything else is never right
    QString link;
};

// One run of a drawn test. Positions are 1-based like the rows of the question query; the window moves its query
// to position() after every operation and repaints from answerState(), buttons() and the counter texts.
// Operations whose button would be disabled, or whose handler would ignore the event, change nothing.
class QuizRun
{
public:
    enum class State
    {
        Prepared, // start page
        Running,
        Ended // summary page, or a question in review
    };

    enum class Confirmation
    {
        Refused,
        Right, // the window plays the right sound, then steps on after half a second
        Wrong
    };

    enum class Step
    {
        None,
        Moved,
        Finished, // the score is computed; show the summary
        Summary   // back to the summary of an ended test
    };

    explicit QuizRun(QVector<Question> questions = {});

    State state() const { return m_state; }
    bool running() const { return m_state == State::Running; }
    int questionCount() const { return m_questions.size(); }
    const QVector<Question> &questions() const { return m_questions; }
    int position() const { return m_position; }
    // An empty question when nothing was drawn.
    const Question &current() const;
    int furthest() const { return m_furthest; }
    int errorCount() const { return m_errorCount; }
    int score() const { return m_score; }
    const QString &selectedLetter() const { return m_selectedLetter; }
    bool confirmed() const { return m_confirmed; }
    bool answerable() const;

    // Keyed by question id, the letter last clicked.
    const NameValueList &answers() const { return m_answers; }
    // Keyed by position, the question text; one line per wrong confirmation in order.
    const NameValueList &wrongAnswers() const { return m_wrongAnswers; }

    AnswerState answerState() const;
    QuizButtons buttons() const;
    QString counterText() const { return QuestionCounterText(m_position, questionCount()); }
    QString errorText() const { return errorCounterText(m_errorCount); }
    bool canStart() const { return !m_questions.isEmpty(); }
    bool canShowWrongAnswers() const { return m_errorCount != 0; }

    // Whether the pointer entering the answer of this letter paints its panel in the hover colour, and leaving it
    // paints it neutral again; the chosen answer keeps its colour.
    bool hoverRepaints(const QString &letter) const;

    // From the start page, also after an abandoned run: the first drawn question, nothing answered, no errors.
    bool start();
    bool choose(const QString &letter);
    Confirmation confirm();
    // A double click: its first click has chosen already, the second confirms.
    Confirmation chooseAndConfirm(const QString &letter);
    Step next();
    bool back();
    // Shows a question by position, as the wrong-answers list does for review.
    bool goTo(int position);
    // The run is dropped without a score; the drawn questions stay for another start.
    void abandon();

private:
    void show(int position);
    void finish();

    QVector<Question> m_questions;
    State m_state = State::Prepared;
    int m_position = 0;
    int m_furthest = 0;
    int m_errorCount = 0;
    int m_score = 0;
    QString m_selectedLetter;
    bool m_confirmed = false;
    bool m_errorCounted = false;
    NameValueList m_answers;
    NameValueList m_wrongAnswers;
};

} // namespace kolva
