/*
 * Checks the quiz logic without a window, from drawing the questions to the final score. The first
 * half tests free functions through tables: the draw, the name=value list, the look of the four
 * answers, the buttons and the Polish texts. The second half drives a QuizRun through start,
 * choose, confirm and next, then through going back, reviewing after the end and abandoning.
 * Helpers turn marks and buttons into short strings, so one comparison covers a whole state and a
 * failure can be read at once. Each case builds its own run or random source, so none depends on
 * another.
 */
#include "quizengine.h"

#include "fakeseams.h"

#include <algorithm>
#include <utility>

#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

using namespace kolva;

// QFETCH and addColumn carry values through QVariant, which needs these enums registered as
// metatypes. The macro specialises a template and therefore has to stand outside any namespace,
// with the full name of the type.
Q_DECLARE_METATYPE(kolva::PanelColour)
Q_DECLARE_METATYPE(kolva::AnswerPicture)

namespace {

// The scripted fake, also noting the bound of every call.
class RecordingRandom : public testing::FakeRandom
{
public:
    // Bounds in the order they were asked for. They show how many random numbers a draw used and
    // how long the list was at each step, which the drawn ids alone would not reveal.
    QVector<int> bounds;
    int below(int bound) override
    {
        // Noted before the call is passed on, so the bound is on record whatever the scripted fake
        // does with it.
        bounds.append(bound);
        return FakeRandom::below(bound);
    }
};

// A real generator behind the same interface, for the statistical cases. The fixed seed makes each
// run of the test see the same sequence, so a result near a margin cannot come and go between
// runs.
class SeededRandom : public RandomSeam
{
public:
    explicit SeededRandom(quint32 seed)
        : m_generator(seed)
    {}
    // QRandomGenerator::bounded leaves out its upper end, so the result is 0 to bound - 1 and can
    // serve directly as an index into a list of that length.
    int below(int bound) override { return m_generator.bounded(bound); }

private:
    QRandomGenerator m_generator;
};

// Both ends are included when the step meets the last one: Range(5, 50, 5) holds ten ids, 5 to 50.
// With last below first the list is empty.
QVector<int> Range(int first, int last, int step = 1)
{
    QVector<int> ids;
    for (int id = first; id <= last; id += step)
        ids.append(id);
    return ids;
}

QString Describe(const AnswerMark &mark)
{
    // Both tables are indexed by the enum's numeric value, so their order must follow the order of
    // the enumerators. After a reordering or an insertion in the engine, these words would be
    // wrong or the index would run past the end.
    static const char *pictures[] = {"off", "on", "err"};
    static const char *colours[] = {"neutral", "hover", "selected", "correct", "wrong"};
    return QString("%1 %2").arg(pictures[int(mark.picture)], colours[int(mark.colour)]);
}

// "on selected|off neutral|off neutral|off neutral" for the answers A to D.
QString DescribeMarks(const AnswerState &state)
{
    QStringList marks;
    for (const AnswerMark &mark : state.marks)
        marks << Describe(mark);
    return marks.join('|');
}

// The words come out in this fixed order whatever the state, so expected strings in the tables
// must list them the same way. With nothing enabled the result is an empty string.
QString DescribeButtons(const QuizButtons &buttons)
{
    QStringList on;
    if (buttons.back)
        on << "back";
    if (buttons.next)
        on << "next";
    if (buttons.confirm)
        on << "confirm";
    if (buttons.hint)
        on << "hint";
    if (buttons.abandon)
        on << "abandon";
    if (buttons.doubleClickNote)
        on << "note";
    return on.join(' ');
}

// Three questions whose right answers are A, B and C; only the second has a hint.
QVector<Question> ThreeQuestions()
{
    // The ids 31, 47 and 52 are deliberately unlike the positions 1, 2 and 3, so a mix-up of the
    // two shows up in the checks below. The second text contains an equals sign, which must
    // survive being stored as a name=value line.
    return {{31, "Ile to 2+2?", "A", ""}, {47, "Co oznacza a=b?", "B", "SL_12"}, {52, "Trzecie pytanie", "C", ""}};
}

// The questions are taken by value and moved into the run, so each caller gets an independent run
// that already waits on question 1.
QuizRun StartedRun(QVector<Question> questions = ThreeQuestions())
{
    QuizRun run(std::move(questions));
    run.start();
    return run;
}

} // namespace

class QuizEngineTest : public QObject
{
    Q_OBJECT
private slots:
    void drawQuestions_data()
    {
        QTest::addColumn<QVector<int>>("pool");
        QTest::addColumn<QVector<int>>("script");
        QTest::addColumn<QVector<int>>("drawn");
        QTest::addColumn<QVector<int>>("bounds");

        QTest::newRow("empty pool") << QVector<int>{} << QVector<int>{} << QVector<int>{} << QVector<int>{};
        QTest::newRow("one id") << QVector<int>{42} << QVector<int>{} << QVector<int>{42} << QVector<int>{};
        // Ten is the number to keep, so a pool of up to ten comes back whole and in order, and the
        // random source must not be asked at all.
        QTest::newRow("ten ids stay") << Range(5, 50, 5) << QVector<int>{} << Range(5, 50, 5) << QVector<int>{};
        // A larger pool is cut down by removing one position at a time, not by picking ten. Eleven
        // ids need a single removal, so there is one call with bound 11; position 0 takes out 101.
        QTest::newRow("eleven, first removed")
            << Range(101, 111) << QVector<int>{0} << Range(102, 111) << QVector<int>{11};
        QTest::newRow("eleven, last removed")
            << Range(101, 111) << QVector<int>{10} << Range(101, 110) << QVector<int>{11};
        QTest::newRow("eleven, middle removed")
            << Range(101, 111) << QVector<int>{5} << QVector<int>{101, 102, 103, 104, 105, 107, 108, 109, 110, 111}
            << QVector<int>{11};
        // Position 2 is the id 7. The others keep the pool's order, which shows that the draw does
        // not sort.
        QTest::newRow("eleven unsorted keep their order")
            << QVector<int>{9, 3, 7, 1, 8, 2, 6, 4, 5, 11, 10} << QVector<int>{2}
            << QVector<int>{9, 3, 1, 8, 2, 6, 4, 5, 11, 10} << QVector<int>{11};

        // Going from thirty to ten takes twenty removals. The bound is the current length, so it
        // falls from 30 to 11 and the call that would have bound 10 is never made.
        const QVector<int> bounds30 = {30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11};
        QTest::newRow("thirty, always the first")
            << Range(10, 300, 10) << QVector<int>(20, 0) << Range(210, 300, 10) << bounds30;
        // The last valid position shrinks with the list, from 29 down to 10. This removes 300
        // first and 110 last, leaving 10 to 100.
        QVector<int> lastEachTime;
        for (int n = 30; n > 10; --n)
            lastEachTime << n - 1;
        QTest::newRow("thirty, always the last")
            << Range(10, 300, 10) << lastEachTime << Range(10, 100, 10) << bounds30;
        // The list closes up after each removal, so a position means a different id each time. The
        // first five values take out 300, 10, 150, 90 and 100: the second 7 hits 100 because 90
        // has just gone from that place.
        const QVector<int> mixed = {29, 0, 13, 7, 7, 20, 1, 3, 15, 0, 11, 2, 9, 4, 8, 5, 10, 6, 1, 10};
        QTest::newRow("thirty, mixed") << Range(10, 300, 10) << mixed
                                       << QVector<int>{40, 80, 110, 130, 160, 210, 230, 240, 270, 280} << bounds30;
    }
    void drawQuestions()
    {
        QFETCH(QVector<int>, pool);
        QFETCH(QVector<int>, script);
        QFETCH(QVector<int>, drawn);
        QFETCH(QVector<int>, bounds);
        RecordingRandom random;
        random.values = script;
        // Qualified because the slot of the same name hides the engine's function. The draw has to
        // come before the bounds are compared, since it is what fills them.
        QCOMPARE(kolva::drawQuestions(pool, random), drawn);
        QCOMPARE(random.bounds, bounds);
    }

    void drawQuestions_realGenerator_everyIdAndEverySetEquallyLikely()
    {
        // Twelve ids with ten kept means two left out, which gives 12 * 11 / 2 = 66 possible sets.
        // That is few enough to count every one, and 66000 draws give each an expected 1000.
        const QVector<int> pool = Range(1, 12);
        const int draws = 66000;
        SeededRandom random(20260314);
        QMap<int, int> perId;
        QMap<QPair<int, int>, int> perLeftOutPair;
        for (int i = 0; i < draws; ++i) {
            const QVector<int> drawn = kolva::drawQuestions(pool, random);
            QCOMPARE(drawn.size(), 10);
            // The pool is ascending, so a draw that keeps the order must be ascending too.
            QVERIFY(std::is_sorted(drawn.begin(), drawn.end()));
            // Filled in pool order, so the smaller id comes first and each pair has a single key:
            // 3 and 7 are always counted as (3,7), never as (7,3).
            QVector<int> leftOut;
            for (int id : pool) {
                if (drawn.contains(id))
                    ++perId[id];
                else
                    leftOut << id;
            }
            // QCOMPARE leaves the slot when it fails, so the two index accesses below are reached
            // only with exactly two elements.
            QCOMPARE(leftOut.size(), 2);
            ++perLeftOutPair[qMakePair(leftOut[0], leftOut[1])];
        }
        // Each id is kept in 10 of 12 draws (55000 ± 96 as one standard deviation); each of the 66 sets of ten once
        // in 66 (1000 ± 31). The margins are more than six deviations wide.
        QCOMPARE(perId.size(), 12);
        for (auto it = perId.cbegin(); it != perId.cend(); ++it)
            QVERIFY2(qAbs(it.value() - 55000) < 1000, qPrintable(QString("id %1: %2").arg(it.key()).arg(it.value())));
        QCOMPARE(perLeftOutPair.size(), 66);
        for (auto it = perLeftOutPair.cbegin(); it != perLeftOutPair.cend(); ++it)
            QVERIFY2(qAbs(it.value() - 1000) < 200,
                     qPrintable(QString("without %1,%2: %3").arg(it.key().first).arg(it.key().second).arg(it.value())));
    }

    void drawQuestions_poolOf25_eachQuestionNearTenInTwentyFive_andDrawsDiffer()
    {
        // Here fifteen ids are removed per draw instead of two, so an uneven choice in the later
        // steps has more room to show. The sets are too many to count one by one, so only the ids
        // are counted.
        const QVector<int> pool = Range(1, 25);
        const int draws = 20000;
        SeededRandom random(7);
        QMap<int, int> perId;
        QSet<QVector<int>> distinct;
        for (int i = 0; i < draws; ++i) {
            const QVector<int> drawn = kolva::drawQuestions(pool, random);
            QCOMPARE(drawn.size(), 10);
            QVERIFY(std::is_sorted(drawn.begin(), drawn.end()));
            // The sortedness check lets equal neighbours pass, so a repeated id has to be caught
            // separately: a set drops duplicates and would come out smaller than ten.
            QCOMPARE(QSet<int>(drawn.begin(), drawn.end()).size(), 10); // no question twice
            for (int id : drawn)
                ++perId[id];
            // Twenty sets are enough to notice a generator that starts over with every draw; that
            // would leave a single entry here.
            if (i < 20)
                distinct.insert(drawn);
        }
        // Kept with probability 10/25: 8000 ± 69 per id as one standard deviation; the margin is above six.
        QCOMPARE(perId.size(), 25);
        for (auto it = perId.cbegin(); it != perId.cend(); ++it)
            QVERIFY2(qAbs(it.value() - 8000) < 450, qPrintable(QString("id %1: %2").arg(it.key()).arg(it.value())));
        // Repeated draws from one generator differ (twenty equal sets of ten out of 3,268,760 would be a fault).
        QVERIFY(distinct.size() > 15);
    }

    void greenBarWidth_data()
    {
        QTest::addColumn<int>("inner");
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("green");
        // 201 * 50 / 100 = 100.5 is cut to 100, so the green part never gets the odd pixel at one
        // half.
        QTest::newRow("half of 201") << 201 << 50 << 100;
        QTest::newRow("nothing right") << 201 << 0 << 0;
        QTest::newRow("all right") << 201 << 100 << 201;
        // A negative inner width gives 0 rather than a negative bar.
        QTest::newRow("no room") << -4 << 70 << 0;
    }
    void greenBarWidth()
    {
        QFETCH(int, inner);
        QFETCH(int, score);
        QFETCH(int, green);
        QCOMPARE(kolva::greenBarWidth(inner, score), green);
    }

    void joinIds_data()
    {
        QTest::addColumn<QVector<int>>("ids");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << QVector<int>{} << "";
        QTest::newRow("one") << QVector<int>{12} << "12";
        QTest::newRow("three") << QVector<int>{3, 7, 12} << "3,7,12";
    }
    void joinIds()
    {
        QFETCH(QVector<int>, ids);
        QFETCH(QString, text);
        QCOMPARE(kolva::joinIds(ids), text);
    }

    void nameValueList_data()
    {
        // Each step is "set name=value" or "add name=value".
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<QString>("value");

        QTest::newRow("empty list has no value") << QStringList{} << QStringList{} << QStringList{} << "12"
                                                 << "";
        QTest::newRow("set on a new name appends")
            << QStringList{"set 12=B", "set 7=A"} << QStringList{"12=B", "7=A"} << QStringList{"12", "7"} << "7"
            << "A";
        QTest::newRow("set again replaces in place") << QStringList{"set 12=B", "set 7=A", "set 12=C"}
                                                     << QStringList{"12=C", "7=A"} << QStringList{"12", "7"} << "12"
                                                     << "C";
        QTest::newRow("add keeps duplicates, lookup takes the first")
            << QStringList{"add 2=x", "add 5=y", "add 2=z"} << QStringList{"2=x", "5=y", "2=z"}
            << QStringList{"2", "5", "2"} << "2"
            << "x";
        // A list can hold the same name twice through append. Setting then changes the first match
        // and leaves the second, in line with the lookup, which also takes the first.
        QTest::newRow("set replaces the first duplicate only")
            << QStringList{"add 2=x", "add 2=y", "set 2=z"} << QStringList{"2=z", "2=y"} << QStringList{"2", "2"} << "2"
            << "z";
        QTest::newRow("value may hold equals signs")
            << QStringList{"add 3=Co oznacza a=b?"} << QStringList{"3=Co oznacza a=b?"} << QStringList{"3"} << "3"
            << "Co oznacza a=b?";
        // The longer name 10 stands first on purpose. A search for lines that merely begin with 1
        // would overwrite it instead of adding a new line.
        QTest::newRow("names match whole, not as prefix")
            << QStringList{"set 10=A", "set 1=B"} << QStringList{"10=A", "1=B"} << QStringList{"10", "1"} << "1"
            << "B";
        QTest::newRow("missing name is empty")
            << QStringList{"set 10=A"} << QStringList{"10=A"} << QStringList{"10"} << "1"
            << "";
        // Setting an empty value does not delete the entry: the line stays as 5= and still counts,
        // although the lookup gives the same empty text as for a missing name.
        QTest::newRow("empty value keeps its line")
            << QStringList{"set 5=A", "set 5="} << QStringList{"5="} << QStringList{"5"} << "5"
            << "";
    }
    void nameValueList()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, names);
        QFETCH(QString, lookup);
        QFETCH(QString, value);
        NameValueList list;
        for (const QString &step : steps) {
            // Both commands are four characters long including the blank, so the pair starts at
            // the same place for either.
            const QString pair = step.mid(4);
            // Only the first equals sign separates, so 3=Co oznacza a=b? is split into the name 3
            // and the whole rest as its value.
            const int separator = pair.indexOf('=');
            if (step.startsWith("set "))
                list.setValue(pair.left(separator), pair.mid(separator + 1));
            else
                list.append(pair.left(separator), pair.mid(separator + 1));
        }
        QCOMPARE(list.lines(), lines);
        QCOMPARE(list.names(), names);
        QCOMPARE(list.count(), lines.size());
        QCOMPARE(list.value(lookup), value);
    }

    void nameValueList_clear_removesEverything()
    {
        NameValueList list;
        list.setValue("1", "A");
        list.setValue("2", "B");
        list.clear();
        QVERIFY(list.isEmpty());
        // QString treats null and empty as equal, so this holds whichever of the two the lookup
        // returns.
        QCOMPARE(list.value("1"), QString());
        list.setValue("2", "C");
        // The earlier entry for 2 must not linger: after clearing, setting it adds the first line
        // anew.
        QCOMPARE(list.lines(), QStringList{"2=C"});
    }

    void showAnswerState_data()
    {
        QTest::addColumn<bool>("answerable");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("correct");
        QTest::addColumn<QString>("marks");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("statusColour");
        QTest::addColumn<QString>("correction");

        // A default QColor is invalid. It stands for no status colour while the answer is still
        // open.
        const QColor none;
        const QColor green(0, 128, 0);
        const QColor red(255, 0, 0);
        QTest::newRow("awaiting, nothing chosen") << true << ""
                                                  << "C"
                                                  << "off neutral|off neutral|off neutral|off neutral"
                                                  << "" << none << "";
        // As long as the question is open, the marks must not give away the right answer. The
        // chosen letter gets the same look here as in the next row, where it happens to be right,
        // and the status stays empty.
        QTest::newRow("awaiting, chosen is not the correct one") << true << "B"
                                                                 << "C"
                                                                 << "off neutral|on selected|off neutral|off neutral"
                                                                 << "" << none << "";
        QTest::newRow("awaiting, chosen is the correct one") << true << "C"
                                                             << "C"
                                                             << "off neutral|off neutral|on selected|off neutral"
                                                             << "" << none << "";
        QTest::newRow("confirmed right") << false << "C"
                                         << "C"
                                         << "off neutral|off neutral|on correct|off neutral"
                                         << "Poprawna odpowiedź" << green << "";
        // After confirmation two panels can stand out: the wrong choice gets the error picture and
        // its colour, the right one only the colour, because its picture still tells what was
        // chosen. The correction text starts with two blanks of its own.
        QTest::newRow("confirmed wrong") << false << "B"
                                         << "A"
                                         << "off correct|err wrong|off neutral|off neutral"
                                         << "Błędna odpowiedź" << red << "  (poprawna 'A')";
        QTest::newRow("wrong on the last letter") << false << "D"
                                                  << "B"
                                                  << "off neutral|off correct|off neutral|err wrong"
                                                  << "Błędna odpowiedź" << red << "  (poprawna 'B')";
        // Without a stored answer there is no error picture, yet the outcome is wrong and the
        // right letter is still shown.
        QTest::newRow("nothing stored") << false << ""
                                        << "D"
                                        << "off neutral|off neutral|off neutral|off correct"
                                        << "Błędna odpowiedź" << red << "  (poprawna 'D')";
        QTest::newRow("correct letter out of range") << false << "A"
                                                     << "E"
                                                     << "err wrong|off neutral|off neutral|off neutral"
                                                     << "Błędna odpowiedź" << red << "  (poprawna 'E')";
        // Letters are compared with their case, so a stored A does not match a, and no panel is
        // marked as correct. The correction repeats the letter just as the question gives it.
        QTest::newRow("correct letter in lower case") << false << "A"
                                                      << "a"
                                                      << "err wrong|off neutral|off neutral|off neutral"
                                                      << "Błędna odpowiedź" << red << "  (poprawna 'a')";
        // Two empty strings are equal, but this must not pass as a right answer.
        QTest::newRow("correct letter and answer both missing") << false << ""
                                                                << ""
                                                                << "off neutral|off neutral|off neutral|off neutral"
                                                                << "Błędna odpowiedź" << red << "  (poprawna '')";
    }
    void showAnswerState()
    {
        QFETCH(bool, answerable);
        QFETCH(QString, stored);
        QFETCH(QString, correct);
        QFETCH(QString, marks);
        QFETCH(QString, status);
        QFETCH(QColor, statusColour);
        QFETCH(QString, correction);
        const AnswerState state = answerStateFor(answerable, stored, correct);
        QCOMPARE(DescribeMarks(state), marks);
        QCOMPARE(state.status, status);
        QCOMPARE(state.statusColour, statusColour);
        QCOMPARE(state.correction, correction);
    }

    void panelRgb_data()
    {
        QTest::addColumn<PanelColour>("colour");
        QTest::addColumn<QColor>("rgb");
        // Only the neutral colour depends on the second argument. The other rows get the same
        // window colour and must ignore it.
        QTest::newRow("neutral is the window's") << PanelColour::Neutral << QColor(240, 240, 240);
        QTest::newRow("hover") << PanelColour::Hover << QColor(166, 202, 240);
        QTest::newRow("selected") << PanelColour::Selected << QColor(137, 184, 235);
        QTest::newRow("correct") << PanelColour::Correct << QColor(121, 213, 123);
        QTest::newRow("wrong") << PanelColour::Wrong << QColor(255, 128, 128);
    }
    void panelRgb()
    {
        QFETCH(PanelColour, colour);
        QFETCH(QColor, rgb);
        QCOMPARE(kolva::panelRgb(colour, QColor(240, 240, 240)), rgb);
    }

    void pictureResource_data()
    {
        QTest::addColumn<AnswerPicture>("picture");
        QTest::addColumn<QString>("name");
        QTest::newRow("off") << AnswerPicture::Off << "BMP_OFF";
        QTest::newRow("on") << AnswerPicture::On << "BMP_ON";
        QTest::newRow("error") << AnswerPicture::Error << "BMP_ERR";
    }
    void pictureResource()
    {
        QFETCH(AnswerPicture, picture);
        QFETCH(QString, name);
        QCOMPARE(kolva::pictureResource(picture), name);
    }

    void updateTestButtons_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("answerable");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("enabled");

        // The rules that the rows add up to: back needs a position above 1, next a question no
        // longer answerable, confirm an open question with a choice, hint a non-empty link,
        // abandon a running quiz, and the double-click note an open question.
        QTest::newRow("first question awaiting") << 1 << true << ""
                                                 << "" << true << "abandon note";
        QTest::newRow("later question chosen, with hint") << 3 << true << "B"
                                                          << "SL_5" << true << "back confirm hint abandon note";
        QTest::newRow("confirmed during the run") << 2 << false << "B"
                                                  << "" << true << "back next abandon";
        QTest::newRow("earlier question during the run") << 2 << false << ""
                                                         << "" << true << "back next abandon";
        QTest::newRow("review after the end, first") << 1 << false << ""
                                                     << "OR0_PR_1_0" << false << "next hint";
        // Next stays on even in a review at position 10, since stepping past the last question
        // leads back to the summary.
        QTest::newRow("review after the end, later") << 10 << false << ""
                                                     << "" << false << "back next";
    }
    void updateTestButtons()
    {
        QFETCH(int, position);
        QFETCH(bool, answerable);
        QFETCH(QString, selected);
        QFETCH(QString, link);
        QFETCH(bool, running);
        QFETCH(QString, enabled);
        QCOMPARE(DescribeButtons(quizButtons(position, answerable, selected, link, running)), enabled);
    }

    void texts_data()
    {
        // The texts are computed while the table is being filled, not in the slot that compares
        // them. To step through one of these functions, stop in texts_data.
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("question counter") << QuestionCounterText(3, 10) << "Pytanie 3/10:";
        QTest::newRow("error counter none") << errorCounterText(0) << "Ilość błędów: 0";
        QTest::newRow("error counter some") << errorCounterText(12) << "Ilość błędów: 12";
        QTest::newRow("question count") << QuestionCountText(7) << "Ilość pytań w teście: 7";
        QTest::newRow("pool size") << poolSizeText(25) << "Wylosowanych z zestawu 25 pytań.";
        QTest::newRow("empty pool size") << poolSizeText(0) << "Wylosowanych z zestawu 0 pytań.";
        QTest::newRow("score") << scoreText(67) << "67%";
        QTest::newRow("full score") << scoreText(100) << "100%";
        // The number is a zero-based index, so 2 becomes C. Blanks around the answer are trimmed
        // and no full stop is added to the name.
        QTest::newRow("answer name") << answerAccessibleName(2, " Lampa ") << "Odpowiedź C: Lampa";
        // Each part gets a full stop only if it lacks closing punctuation: Ile przerw and Jedna
        // gain one, Dwie. and Trzy? stay as they are. Though B is stored and A is right, neither
        // is mentioned while the question is open.
        QTest::newRow("question awaiting its answer")
            << questionAnnouncement("Pytanie 3/10:", "Ile przerw", {"Jedna", "Dwie.", "Trzy?", "Cztery"},
                                    answerStateFor(true, "B", "A"))
            << "Pytanie 3/10: Ile przerw. Odpowiedź A: Jedna. Odpowiedź B: Dwie. Odpowiedź C: Trzy? "
               "Odpowiedź D: Cztery.";
        // Once answered, the outcome follows the answers. The two blanks that lead the correction
        // on screen shrink to one here.
        QTest::newRow("question answered wrongly")
            << questionAnnouncement("Pytanie 1/2:", "Ile?", {"1", "2", "3", "4"}, answerStateFor(false, "C", "A"))
            << "Pytanie 1/2: Ile? Odpowiedź A: 1. Odpowiedź B: 2. Odpowiedź C: 3. Odpowiedź D: 4. "
               "Błędna odpowiedź (poprawna 'A').";
        QTest::newRow("feedback right") << feedbackAnnouncement(answerStateFor(false, "A", "A"), errorCounterText(0))
                                        << "Poprawna odpowiedź. Ilość błędów: 0.";
        QTest::newRow("feedback wrong") << feedbackAnnouncement(answerStateFor(false, "B", "D"), errorCounterText(2))
                                        << "Błędna odpowiedź (poprawna 'D'). Ilość błędów: 2.";
        // With no outcome there is nothing to say, so even the error counter is left out and the
        // text is empty.
        QTest::newRow("no feedback while awaiting")
            << feedbackAnnouncement(answerStateFor(true, "A", "A"), errorCounterText(0)) << "";
        QTest::newRow("summary") << summaryAnnouncement("Pożar", 10, 3, 70)
                                 << "Podsumowanie testu: Pożar. Ilość pytań w teście: 10. Błędnych odpowiedzi: 3. "
                                    "Wynik testu: 70%.";
    }
    void texts()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void testScore_data()
    {
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("errors");
        QTest::addColumn<int>("score");
        QTest::newRow("10 / 3") << 10 << 3 << 70;
        // The error share is cut first and then taken from 100: 1 * 100 / 3 = 33 leaves 67.
        // Cutting the share of right answers instead would give 66. Likewise 3 of 7 is 42 and
        // leaves 58.
        QTest::newRow("3 / 1 truncates the error share") << 3 << 1 << 67;
        QTest::newRow("3 / 2") << 3 << 2 << 34;
        QTest::newRow("7 / 3") << 7 << 3 << 58;
        QTest::newRow("6 / 1") << 6 << 1 << 84;
        QTest::newRow("no errors") << 10 << 0 << 100;
        QTest::newRow("all wrong") << 7 << 7 << 0;
        QTest::newRow("one question wrong") << 1 << 1 << 0;
        // 4 * 100 / 3 = 133 would leave -33, so the score is held at 0.
        QTest::newRow("more errors than questions") << 3 << 4 << 0;
        // Zero questions must not reach the division, and the result is 0 rather than 100.
        QTest::newRow("no questions") << 0 << 0 << 0;
    }
    void testScore()
    {
        QFETCH(int, questions);
        QFETCH(int, errors);
        QFETCH(int, score);
        QCOMPARE(quizScore(questions, errors), score);
    }

    void testRun_prepared_waitsOnTheFirstQuestion()
    {
        QuizRun run(ThreeQuestions());
        QCOMPARE(run.state(), QuizRun::State::Prepared);
        QVERIFY(run.canStart());
        QCOMPARE(run.position(), 1);
        // Nothing has been opened yet, so the furthest question is 0 although the position already
        // points at the first one. Until start, every way to answer or move is refused and changes
        // nothing.
        QCOMPARE(run.furthest(), 0);
        QVERIFY(!run.answerable());
        QVERIFY(!run.choose("A"));
        QCOMPARE(run.next(), QuizRun::Step::None);
        QVERIFY(!run.goTo(2));
        QCOMPARE(run.position(), 1);
    }

    void testRun_noQuestions_cannotStart()
    {
        QuizRun run;
        QVERIFY(!run.canStart());
        QVERIFY(!run.start());
        QCOMPARE(run.state(), QuizRun::State::Prepared);
        QCOMPARE(run.position(), 0);
        // An empty run has no current question. It gives one with id 0 instead of reaching into
        // the empty list.
        QCOMPARE(run.current().id, 0);
    }

    void start_showsTheFirstQuestionAwaitingAnAnswer()
    {
        QuizRun run = StartedRun();
        QCOMPARE(run.state(), QuizRun::State::Running);
        QCOMPARE(run.position(), 1);
        QCOMPARE(run.furthest(), 1);
        QCOMPARE(run.current().id, 31);
        QVERIFY(run.answerable());
        QCOMPARE(run.counterText(), QString("Pytanie 1/3:"));
        QCOMPARE(run.errorText(), QString("Ilość błędów: 0"));
        QCOMPARE(DescribeButtons(run.buttons()), QString("abandon note"));
        // With no letter chosen there is nothing to confirm, and without a confirmation there is
        // no step forward. Both calls are refused and leave the run as it was.
        QCOMPARE(run.confirm(), QuizRun::Confirmation::Refused);
        QCOMPARE(run.next(), QuizRun::Step::None);
    }

    void choose_twice_recordsOnlyTheLastLetter()
    {
        QuizRun run = StartedRun();
        run.chooseAndConfirm("A");
        run.next();
        QVERIFY(run.choose("A"));
        QVERIFY(run.choose("B"));
        QCOMPARE(run.selectedLetter(), QString("B"));
        // Answers are kept under the question's id, one line each. The second choice therefore
        // replaces 47=A by 47=B instead of adding a line, and only the last letter counts when
        // confirmed.
        QCOMPARE(run.answers().lines(), QStringList({"31=A", "47=B"}));
        QCOMPARE(DescribeMarks(run.answerState()), QString("off neutral|on selected|off neutral|off neutral"));
        QCOMPARE(DescribeButtons(run.buttons()), QString("back confirm hint abandon note"));
        QCOMPARE(run.confirm(), QuizRun::Confirmation::Right);
        QCOMPARE(run.errorCount(), 0);
    }

    void choose_unknownLetter_isRefused()
    {
        QuizRun run = StartedRun();
        QVERIFY(!run.choose("E"));
        // The empty letter is refused too, so a choice cannot be taken back by choosing nothing.
        QVERIFY(!run.choose(""));
        QVERIFY(run.selectedLetter().isEmpty());
        QVERIFY(run.answers().isEmpty());
    }

    void confirm_right_showsTheOutcomeAndAllowsTheStep()
    {
        QuizRun run = StartedRun();
        run.choose("A");
        QCOMPARE(run.confirm(), QuizRun::Confirmation::Right);
        QVERIFY(run.confirmed());
        // Confirming closes the question at once, and this is what switches the buttons from
        // confirm to next. The position changes only with the separate call to next.
        QVERIFY(!run.answerable());
        QCOMPARE(run.errorCount(), 0);
        QVERIFY(run.wrongAnswers().isEmpty());
        QCOMPARE(DescribeMarks(run.answerState()), QString("on correct|off neutral|off neutral|off neutral"));
        QCOMPARE(run.answerState().status, QString("Poprawna odpowiedź"));
        QCOMPARE(DescribeButtons(run.buttons()), QString("next abandon"));
        QCOMPARE(run.next(), QuizRun::Step::Moved);
        QCOMPARE(run.position(), 2);
        QVERIFY(run.answerable());
        QVERIFY(run.selectedLetter().isEmpty());
    }

    void confirm_wrong_countsOneErrorAndOneLineOnce()
    {
        QuizRun run = StartedRun();
        run.chooseAndConfirm("A");
        run.next();
        QCOMPARE(run.chooseAndConfirm("D"), QuizRun::Confirmation::Wrong);
        QCOMPARE(run.errorCount(), 1);
        QCOMPARE(run.errorText(), QString("Ilość błędów: 1"));
        // Wrong answers are listed under the position, here 2, whereas the stored answers use the
        // id 47. The review relies on this, because it passes the name to goTo.
        QCOMPARE(run.wrongAnswers().lines(), QStringList{"2=Co oznacza a=b?"});
        QCOMPARE(DescribeMarks(run.answerState()), QString("off neutral|off correct|off neutral|err wrong"));
        QCOMPARE(run.answerState().correction, QString("  (poprawna 'B')"));

        // Neither another answer nor a visit back and forth counts the question again.
        QVERIFY(!run.choose("B"));
        QCOMPARE(run.chooseAndConfirm("B"), QuizRun::Confirmation::Refused);
        QCOMPARE(run.confirm(), QuizRun::Confirmation::Refused);
        QVERIFY(run.back());
        // Returning to a question that was confirmed before counts as an ordinary move and does
        // not open it again.
        QCOMPARE(run.next(), QuizRun::Step::Moved);
        QCOMPARE(run.position(), 2);
        QVERIFY(!run.answerable());
        QCOMPARE(run.errorCount(), 1);
        QCOMPARE(run.wrongAnswers().count(), 1);
        // The refused attempts with B have left the recorded letter alone.
        QCOMPARE(run.answers().value("47"), QString("D"));
    }

    void confirm_correctLetterOutOfRange_isAlwaysWrong()
    {
        QuizRun run = StartedRun({{1, "Pytanie", "E", ""}});
        // No choice can match E, so whatever is picked is an error. The run still goes on to its
        // end, and one error in one question gives a score of 0.
        QCOMPARE(run.chooseAndConfirm("A"), QuizRun::Confirmation::Wrong);
        QCOMPARE(DescribeMarks(run.answerState()), QString("err wrong|off neutral|off neutral|off neutral"));
        QCOMPARE(run.next(), QuizRun::Step::Finished);
        QCOMPARE(run.score(), 0);
    }

    void hoverRepaints_onlyUnchosenAnswersWhileAwaiting()
    {
        QuizRun prepared(ThreeQuestions());
        // Before the start no question is open, so the pointer must not change any answer.
        QVERIFY(!prepared.hoverRepaints("A"));

        QuizRun run = StartedRun();
        for (const QString &letter : answerLetters())
            QVERIFY(run.hoverRepaints(letter));
        run.choose("B");
        // The chosen answer keeps its selected colour under the pointer; the other three may still
        // change.
        QVERIFY(!run.hoverRepaints("B"));
        QVERIFY(run.hoverRepaints("C"));
        run.confirm();
        QVERIFY(!run.hoverRepaints("C"));
        run.next();
        // B was chosen on the first question. The second has its own, still empty choice, so B
        // reacts to the pointer again.
        QVERIFY(run.hoverRepaints("B"));
        run.back();
        QVERIFY(!run.hoverRepaints("A"));
    }

    void hint_followsTheLinkOfTheQuestionShown()
    {
        QuizRun run = StartedRun();
        // Whether a hint is offered depends on the question shown: the first has no link, the
        // second has SL_12.
        QVERIFY(!run.buttons().hint);
        run.chooseAndConfirm("A");
        run.next();
        QVERIFY(run.buttons().hint);
        QCOMPARE(run.current().link, QString("SL_12"));
    }

    void backAndForth_duringTheRun_showsOutcomesAndKeepsAnOpenChoice_data()
    {
        QTest::addColumn<QString>("openChoice");
        QTest::addColumn<QString>("buttonsOnReturn");
        QTest::addColumn<QString>("marksOnReturn");
        // Neither row expects a hint, since the return is to the third question, which has no
        // link. Confirm appears only where a choice was left open.
        QTest::newRow("with a choice") << "B"
                                       << "back confirm abandon note"
                                       << "off neutral|on selected|off neutral|off neutral";
        QTest::newRow("without a choice") << ""
                                          << "back abandon note"
                                          << "off neutral|off neutral|off neutral|off neutral";
    }
    void backAndForth_duringTheRun_showsOutcomesAndKeepsAnOpenChoice()
    {
        QFETCH(QString, openChoice);
        QFETCH(QString, buttonsOnReturn);
        QFETCH(QString, marksOnReturn);
        QuizRun run = StartedRun();
        // Sets up three different states to move between: the first question right, the second
        // wrong, the third still open.
        run.chooseAndConfirm("A");
        run.next();
        run.chooseAndConfirm("C");
        run.next();
        if (!openChoice.isEmpty())
            run.choose(openChoice);

        QVERIFY(run.back());
        QVERIFY(run.back());
        QCOMPARE(run.position(), 1);
        // Going back moves the position but not the furthest question, which is how the run can
        // tell the open third question from those already passed.
        QCOMPARE(run.furthest(), 3);
        QVERIFY(!run.answerable());
        QCOMPARE(run.answerState().status, QString("Poprawna odpowiedź"));
        QCOMPARE(DescribeButtons(run.buttons()), QString("next abandon"));
        // On the first question going back is refused.
        QVERIFY(!run.back());

        QCOMPARE(run.next(), QuizRun::Step::Moved);
        QCOMPARE(DescribeMarks(run.answerState()), QString("off neutral|off correct|err wrong|off neutral"));
        QCOMPARE(DescribeButtons(run.buttons()), QString("back next hint abandon"));

        QCOMPARE(run.next(), QuizRun::Step::Moved);
        QCOMPARE(run.position(), 3);
        QVERIFY(run.answerable());
        // The letter was chosen but not confirmed, and it has to survive the way to the first
        // question and back. Without a choice both sides are empty.
        QCOMPARE(run.selectedLetter(), openChoice);
        QCOMPARE(DescribeButtons(run.buttons()), buttonsOnReturn);
        QCOMPARE(DescribeMarks(run.answerState()), marksOnReturn);
        // Only the second question was wrong, and walking past it again has added nothing.
        QCOMPARE(run.errorCount(), 1);
    }

    void next_afterTheLastConfirmation_finishes_data()
    {
        QTest::addColumn<QString>("chosen"); // one letter per question; the right ones are A, B, C
        QTest::addColumn<int>("errors");
        QTest::addColumn<int>("score");
        QTest::addColumn<QStringList>("wrongLines");
        QTest::newRow("all right") << "ABC" << 0 << 100 << QStringList{};
        QTest::newRow("one wrong") << "ABD" << 1 << 67 << QStringList{"3=Trzecie pytanie"};
        // B, B and A against A, B and C: the first and third are wrong. 2 * 100 / 3 = 66 leaves a
        // score of 34, and the two lines carry positions 1 and 3.
        QTest::newRow("two wrong") << "BBA" << 2 << 34 << QStringList{"1=Ile to 2+2?", "3=Trzecie pytanie"};
        QTest::newRow("all wrong") << "DDD" << 3 << 0
                                   << QStringList{"1=Ile to 2+2?", "2=Co oznacza a=b?", "3=Trzecie pytanie"};
    }
    void next_afterTheLastConfirmation_finishes()
    {
        QFETCH(QString, chosen);
        QFETCH(int, errors);
        QFETCH(int, score);
        QFETCH(QStringList, wrongLines);
        QuizRun run = StartedRun();
        for (int i = 0; i < chosen.size(); ++i) {
            QVERIFY(run.chooseAndConfirm(chosen.at(i)) != QuizRun::Confirmation::Refused);
            // After a right answer the window steps on by itself; the step is the same as "Dalej".
            QCOMPARE(run.next(), i + 1 < chosen.size() ? QuizRun::Step::Moved : QuizRun::Step::Finished);
        }
        QCOMPARE(run.state(), QuizRun::State::Ended);
        QVERIFY(!run.running());
        QCOMPARE(run.errorCount(), errors);
        QCOMPARE(run.score(), score);
        QCOMPARE(run.wrongAnswers().lines(), wrongLines);
        // The list of wrong answers is offered only if it has something to show.
        QCOMPARE(run.canShowWrongAnswers(), errors != 0);
        // Each question has left exactly one answer, under its id and in the order it was asked.
        QCOMPARE(run.answers().names(), QStringList({"31", "47", "52"}));
    }

    void review_afterTheEnd_showsOutcomesAndReturnsToTheSummary()
    {
        QuizRun run = StartedRun();
        run.chooseAndConfirm("A");
        run.next();
        run.chooseAndConfirm("D");
        run.next();
        run.chooseAndConfirm("C");
        QCOMPARE(run.next(), QuizRun::Step::Finished);

        const QString firstWrong = run.wrongAnswers().names().first();
        // The names in the wrong-answer list are positions, so 2 can go straight to goTo. Jumping
        // is allowed now that the run has ended; before the start the same call was refused.
        QVERIFY(run.goTo(firstWrong.toInt()));
        QCOMPARE(run.position(), 2);
        QCOMPARE(run.counterText(), QString("Pytanie 2/3:"));
        QVERIFY(!run.answerable());
        QCOMPARE(DescribeMarks(run.answerState()), QString("off neutral|off correct|off neutral|err wrong"));
        QCOMPARE(run.answerState().status, QString("Błędna odpowiedź"));
        // Compared with a running quiz only abandon is missing, because there is nothing left to
        // break off.
        QCOMPARE(DescribeButtons(run.buttons()), QString("back next hint"));
        QVERIFY(!run.choose("B"));
        QVERIFY(!run.hoverRepaints("B"));

        QVERIFY(run.back());
        QCOMPARE(run.answerState().status, QString("Poprawna odpowiedź"));
        QCOMPARE(run.next(), QuizRun::Step::Moved);
        QCOMPARE(run.next(), QuizRun::Step::Moved);
        QCOMPARE(run.position(), 3);
        // In a review the step past the last question reports Summary rather than Finished, and
        // the position stays at 3. The score is not settled a second time.
        QCOMPARE(run.next(), QuizRun::Step::Summary);
        QCOMPARE(run.position(), 3);

        // Positions run from 1 to the number of questions, so both neighbours of that range are
        // refused.
        QVERIFY(!run.goTo(0));
        QVERIFY(!run.goTo(4));
        // Abandoning applies to a running quiz. After the end it must leave the state, the errors
        // and the score of 67 as they are.
        run.abandon();
        QCOMPARE(run.state(), QuizRun::State::Ended);
        QCOMPARE(run.errorCount(), 1);
        QCOMPARE(run.score(), 67);
    }

    void start_afterAbandoning_beginsAfreshWithTheSameQuestions()
    {
        QuizRun run = StartedRun();
        // Leaves something of every kind behind: a confirmed error, a step forward and an open
        // choice. The restart has to clear all of it.
        run.chooseAndConfirm("D");
        run.next();
        run.choose("B");
        run.abandon();
        // An abandoned run goes back to Prepared and not to Ended, so it has no result to review
        // and can be started again.
        QCOMPARE(run.state(), QuizRun::State::Prepared);
        QVERIFY(!run.answerable());
        QVERIFY(!run.buttons().abandon);

        QVERIFY(run.start());
        QCOMPARE(run.state(), QuizRun::State::Running);
        QCOMPARE(run.position(), 1);
        QCOMPARE(run.furthest(), 1);
        QCOMPARE(run.errorCount(), 0);
        QVERIFY(run.answers().isEmpty());
        QVERIFY(run.wrongAnswers().isEmpty());
        QVERIFY(run.answerable());
        QVERIFY(run.selectedLetter().isEmpty());
        QCOMPARE(DescribeMarks(run.answerState()), QString("off neutral|off neutral|off neutral|off neutral"));
        // The questions are not drawn anew, so the run begins with id 31 once more.
        QCOMPARE(run.current().id, 31);

        // The first question counts again as if it had never been answered.
        QCOMPARE(run.chooseAndConfirm("D"), QuizRun::Confirmation::Wrong);
        QCOMPARE(run.errorCount(), 1);
        QCOMPARE(run.wrongAnswers().lines(), QStringList{"1=Ile to 2+2?"});
    }
};

// Starts without a GUI application, which is enough because no widget or window is created and
// QColor is a plain value. The include below is needed since the class with Q_OBJECT is defined in
// a source file, not a header.
QTEST_GUILESS_MAIN(QuizEngineTest)
#include "quizengine_test.moc"
