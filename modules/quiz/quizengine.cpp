/*
 * Holds the rules of a quiz apart from any window: drawing the questions, running through them,
 * marking answers, scoring and wording what a screen reader says. QuizRun carries the state: start
 * opens question 1, choose stores a letter, confirm settles it, and next moves on or, after the
 * last question, scores and ends the run. The free functions get that state as arguments and
 * return what to display. QuizRun asks the same button rules before it confirms or moves, so a
 * call that its button would not allow is refused. Answers are kept by question id, wrong answers
 * by position in the run.
 */
#include "quizengine.h"

#include <QLocale>
#include <algorithm>
#include <utility>

#include <QObject>

#include "seams.h"

namespace kolva {

namespace {

constexpr int MaxDrawnQuestions = 10;

QString NameOf(const QString &line)
{
    // The first '=' ends the name, so a name must not contain one, while a value may.
    const int separator = line.indexOf(QLatin1Char('='));
    return separator < 0 ? QString() : line.left(separator);
}

} // namespace

int NameValueList::indexOfName(const QString &name) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        if (NameOf(m_lines.at(i)) == name)
            return i;
    }
    return -1;
}

QString NameValueList::value(const QString &name) const
{
    const int index = indexOfName(name);
    // Skips the name and its '=': for "12=b" the value starts at 3. An unknown name and an empty
    // value both give an empty string.
    return index < 0 ? QString() : m_lines.at(index).mid(name.size() + 1);
}

// Replaces the first line of that name where it stands, so changing an answer does not add a
// second entry.
void NameValueList::setValue(const QString &name, const QString &value)
{
    const int index = indexOfName(name);
    if (index < 0)
        append(name, value);
    else
        m_lines[index] = name + QLatin1Char('=') + value;
}

// Does not look for an existing name. When names repeat, value() finds the first one, and later
// ones can be reached only by line.
void NameValueList::append(const QString &name, const QString &value)
{
    m_lines.append(name + QLatin1Char('=') + value);
}

QStringList NameValueList::names() const
{
    QStringList result;
    result.reserve(m_lines.size());
    for (const QString &line : m_lines)
        result.append(NameOf(line));
    return result;
}

QVector<int> drawQuestions(const QVector<int> &pool, RandomSeam &random)
{
    // Dropping a uniformly chosen survivor each round leaves every subset of the final size equally likely.
    QVector<int> drawn = pool;
    // A pool of 13 takes three rounds, with below(13), below(12) and below(11), each of which must
    // return a valid index. The survivors keep their pool order, and a pool of ten or fewer is
    // returned whole.
    while (drawn.size() > MaxDrawnQuestions)
        drawn.removeAt(random.below(drawn.size()));
    return drawn;
}

// 4, 7 and 9 become "4,7,9"; no ids give an empty string.
QString joinIds(const QVector<int> &ids)
{
    QStringList parts;
    parts.reserve(ids.size());
    for (int id : ids)
        parts.append(QString::number(id));
    return parts.join(QLatin1Char(','));
}

QString QuestionCountText(int questionCount)
{
    return QObject::tr("Ilość pytań w teście: %1").arg(questionCount);
}

QString poolSizeText(int poolSize)
{
    return QObject::tr("Wylosowanych z zestawu %1 pytań.").arg(poolSize);
}

QString pictureResource(AnswerPicture picture)
{
    switch (picture) {
    case AnswerPicture::On:
        return QStringLiteral("BMP_ON");
    case AnswerPicture::Error:
        return QStringLiteral("BMP_ERR");
    case AnswerPicture::Off:
        break;
    }
    return QStringLiteral("BMP_OFF");
}

QColor panelRgb(PanelColour colour, const QColor &neutral)
{
    switch (colour) {
    case PanelColour::Hover:
        return QColor(166, 202, 240);
    case PanelColour::Selected:
        return QColor(137, 184, 235);
    case PanelColour::Correct:
        return QColor(121, 213, 123);
    case PanelColour::Wrong:
        return QColor(255, 128, 128);
    case PanelColour::Neutral:
        break;
    }
    return neutral;
}

int answerIndex(const QString &letter)
{
    // An unknown letter gives -1, which choose() relies on to refuse it.
    return answerLetters().indexOf(letter);
}

// While the question is open only the stored letter is marked and the status stays empty, so
// nothing gives the answer away. Once closed, with the second letter stored and the third correct,
// the second gets Error and Wrong, the third Off and Correct, and the other two stay neutral. With
// nothing stored, the correct one is still coloured and the status is the wrong-answer one.
AnswerState answerStateFor(bool answerable, const QString &stored, const QString &correct)
{
    // Nothing stored is never right, even when the correct letter is missing from the row too.
    const bool right = !stored.isEmpty() && stored == correct;
    AnswerState state;
    for (int i = 0; i < 4; ++i) {
        const QString &letter = answerLetters().at(i);
        AnswerMark &mark = state.marks[i];
        if (answerable) {
            mark = stored == letter ? AnswerMark{AnswerPicture::On, PanelColour::Selected} : AnswerMark{};
        } else if (stored == letter) {
            mark = right ? AnswerMark{AnswerPicture::On, PanelColour::Correct}
                         : AnswerMark{AnswerPicture::Error, PanelColour::Wrong};
        } else {
            mark = {AnswerPicture::Off, correct == letter ? PanelColour::Correct : PanelColour::Neutral};
        }
    }
    if (answerable)
        return state;
    if (right) {
        state.status = QObject::tr("Poprawna odpowiedź");
        state.statusColour = QColor(0, 128, 0);
    } else {
        state.status = QObject::tr("Błędna odpowiedź");
        state.statusColour = QColor(255, 0, 0);
        state.correction = QObject::tr("  (poprawna '%1')").arg(correct);
    }
    return state;
}

// confirm needs an answerable question and next a closed one, so the two are never enabled
// together.
QuizButtons quizButtons(int position, bool answerable, const QString &selectedLetter, const QString &link,
                              bool running)
{
    QuizButtons buttons;
    buttons.back = position > 1;
    buttons.next = !answerable;
    buttons.confirm = answerable && !selectedLetter.isEmpty();
    buttons.hint = !link.isEmpty();
    buttons.abandon = running;
    buttons.doubleClickNote = answerable;
    return buttons;
}

QString QuestionCounterText(int position, int questionCount)
{
    return QObject::tr("Pytanie %1/%2:").arg(position).arg(questionCount);
}

QString errorCounterText(int errorCount)
{
    return QObject::tr("Ilość błędów: %1").arg(errorCount);
}

int quizScore(int questionCount, int errorCount)
{
    // A run cannot end without questions; the guard only keeps the division defined.
    if (questionCount <= 0)
        return 0;
    // The division rounds the deduction down: one error in three questions costs 33 and leaves 67.
    // The lower bound holds the score at 0 if errors ever outnumber questions.
    return std::max(0, 100 - errorCount * 100 / questionCount);
}

int greenBarWidth(int innerWidth, int score)
{
    // Multiplies before dividing, since score / 100 alone would be 0 for any score under 100. A
    // width of 250 at score 67 gives 167.
    return qMax(0, innerWidth) * score / 100;
}

QString scoreText(int score)
{
    return QLocale().toString(score) + QLocale().percent();
}

namespace {

// A screen reader pauses at the end of a sentence; texts that already end in punctuation keep theirs.
QString Sentence(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The empty test has to come first, because back() needs at least one character.
    if (trimmed.isEmpty() || QStringLiteral(".?!:;").contains(trimmed.back()))
        return trimmed;
    return trimmed + QLatin1Char('.');
}

// Empty while the question is open, which both announcements below use to leave the outcome out.
// The correction is trimmed because its text begins with two spaces.
QString OutcomeSentence(const AnswerState &state)
{
    if (state.status.isEmpty())
        return QString();
    const QString correction = state.correction.trimmed();
    return Sentence(correction.isEmpty() ? state.status : state.status + QLatin1Char(' ') + correction);
}

} // namespace

QString answerAccessibleName(int index, const QString &text)
{
    // value() gives an empty letter for an index out of range. Passing both texts to one arg()
    // call keeps a "%1" inside an answer from being replaced.
    return QObject::tr("Odpowiedź %1: %2").arg(answerLetters().value(index), text.trimmed());
}

QString questionAnnouncement(const QString &counter, const QString &question, const QStringList &answers,
                             const AnswerState &state)
{
    QStringList sentences = {Sentence(counter + QLatin1Char(' ') + question.trimmed())};
    for (int i = 0; i < answers.size(); ++i)
        sentences.append(Sentence(answerAccessibleName(i, answers.at(i))));
    const QString outcome = OutcomeSentence(state);
    if (!outcome.isEmpty())
        sentences.append(outcome);
    return sentences.join(QLatin1Char(' '));
}

// An open question gives no feedback at all, even when errorText is filled.
QString feedbackAnnouncement(const AnswerState &state, const QString &errorText)
{
    const QString outcome = OutcomeSentence(state);
    return outcome.isEmpty() ? QString() : outcome + QLatin1Char(' ') + Sentence(errorText);
}

QString summaryAnnouncement(const QString &testName, int questionCount, int errorCount, int score)
{
    const QLocale locale;
    return QStringList({Sentence(QObject::tr("Podsumowanie testu: %1").arg(testName)),
                        Sentence(QObject::tr("Ilość pytań w teście: %1").arg(locale.toString(questionCount))),
                        Sentence(QObject::tr("Błędnych odpowiedzi: %1").arg(locale.toString(errorCount))),
                        Sentence(QObject::tr("Wynik testu: %1").arg(scoreText(score)))})
        .join(QLatin1Char(' '));
}

// m_position looks at the member, since the parameter has been moved from; m_questions must
// therefore be declared before it. Position 0 means there is no question.
QuizRun::QuizRun(QVector<Question> questions)
    : m_questions(std::move(questions))
    , m_position(m_questions.isEmpty() ? 0 : 1)
{}

const Question &QuizRun::current() const
{
    // Lets current() return a valid reference at position 0 too; static, so that it outlives the
    // call.
    static const Question none;
    return m_position >= 1 && m_position <= m_questions.size() ? m_questions.at(m_position - 1) : none;
}

// Only the furthest question reached can be open. m_confirmed belongs to that question, not to an
// earlier one the user has gone back to.
bool QuizRun::answerable() const
{
    return running() && m_position == m_furthest && !m_confirmed;
}

AnswerState QuizRun::answerState() const
{
    return answerStateFor(answerable(), m_answers.value(QString::number(current().id)), current().correct);
}

QuizButtons QuizRun::buttons() const
{
    return quizButtons(m_position, answerable(), m_selectedLetter, current().link, running());
}

// The chosen answer keeps its selected colour under the mouse.
bool QuizRun::hoverRepaints(const QString &letter) const
{
    return answerable() && letter != m_selectedLetter;
}

bool QuizRun::start()
{
    if (!canStart())
        return false;
    // An abandoned run left its position, furthest and errors behind; a new start always begins afresh.
    m_answers.clear();
    m_wrongAnswers.clear();
    m_furthest = 0;
    m_errorCount = 0;
    m_score = 0;
    // Must precede show(1), which resets the letter and flags only in a running quiz and only when
    // the position passes m_furthest, here 1 over 0.
    m_state = State::Running;
    show(1);
    return true;
}

bool QuizRun::choose(const QString &letter)
{
    if (!answerable() || answerIndex(letter) < 0)
        return false;
    // May be repeated until the answer is confirmed; the last letter replaces the earlier one.
    m_selectedLetter = letter;
    m_answers.setValue(QString::number(current().id), letter);
    return true;
}

QuizRun::Confirmation QuizRun::confirm()
{
    if (!buttons().confirm)
        return Confirmation::Refused;
    // Closes the question, so a second confirm is refused and cannot count the error again.
    m_confirmed = true;
    if (m_selectedLetter == current().correct)
        return Confirmation::Right;
    if (!m_errorCounted)
        ++m_errorCount;
    m_errorCounted = true;
    // Stored under the 1-based position, the number that goTo() accepts for a review.
    m_wrongAnswers.append(QString::number(m_position), current().text);
    return Confirmation::Wrong;
}

QuizRun::Confirmation QuizRun::chooseAndConfirm(const QString &letter)
{
    if (!choose(letter))
        return Confirmation::Refused;
    return confirm();
}

QuizRun::Step QuizRun::next()
{
    // The state needs its own test: outside a run nothing is answerable, so buttons().next alone
    // would let a prepared quiz move.
    if (m_state == State::Prepared || !buttons().next)
        return Step::None;
    // Only the last question leads out of the run. With three questions, next on a confirmed third
    // scores it and returns Finished; after the end the same step returns Summary and leaves the
    // score alone.
    if (m_position >= m_furthest && m_position >= questionCount()) {
        if (!running())
            return Step::Summary;
        finish();
        return Step::Finished;
    }
    show(m_position + 1);
    return Step::Moved;
}

bool QuizRun::back()
{
    if (m_state == State::Prepared || !buttons().back)
        return false;
    show(m_position - 1);
    return true;
}

// Free jumps are for a finished run only, so a running quiz cannot skip ahead. Positions count
// from 1, and 0 is refused.
bool QuizRun::goTo(int position)
{
    if (m_state != State::Ended || position < 1 || position > questionCount())
        return false;
    show(position);
    return true;
}

// A finished run stays finished, so its answers can still be reviewed.
void QuizRun::abandon()
{
    if (running())
        m_state = State::Prepared;
}

void QuizRun::show(int position)
{
    m_position = position;
    // Returning to a question already reached leaves the letter and flags alone. From an open
    // question 4 back to 2 and forward again, the letter chosen on 4 is still selected.
    if (running() && position > m_furthest) {
        m_furthest = position;
        m_selectedLetter.clear();
        m_confirmed = false;
        m_errorCounted = false;
    }
}

void QuizRun::finish()
{
    // Scored before the state changes, from all questions of the run: 2 errors in 10 give 80.
    m_score = quizScore(questionCount(), m_errorCount);
    m_state = State::Ended;
}

} // namespace kolva
