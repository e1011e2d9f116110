/*
 * Checks the back and forward lists of the glossary through GlossaryHistory alone, with no window
 * and no database. A test opens entries with the helpers, which make up a heading from the id
 * unless one is given, takes some steps, then compares the current entry and the two lists,
 * nearest entry first. Opening an entry takes two calls in a fixed order, open(id) and then
 * setCurrent(id, heading). The lists are compared as lines of the form id=heading, so one
 * comparison covers id, heading and order.
 */
#include "glossaryhistory.h"

#include <QTest>

using namespace kolva;

namespace {

// What the window does for a link: the history is told first, then what the database found.
void open(GlossaryHistory &history, int id, const QString &heading)
{
    history.open(id);
    history.setCurrent(id, heading);
}

QString headingOf(int id)
{
    return QStringLiteral("H%1").arg(id);
}

void open(GlossaryHistory &history, int id)
{
    open(history, id, headingOf(id));
}

// Current entry 50, back 40, 41, 42, 43 (nearest first), forward 60, 61.
GlossaryHistory inTheMiddle()
{
    GlossaryHistory history;
    // The order matters: once 61 is open the back list reads 60, 50, 40, 41, 42, 43, and the two
    // steps back then move 61 and 60 to the forward list.
    for (int id : {43, 42, 41, 40, 50, 60, 61})
        open(history, id);
    history.back();
    history.back();
    return history;
}

QStringList lines(std::initializer_list<int> ids)
{
    QStringList result;
    for (int id : ids)
        result.append(GlossaryHistory::line(id, headingOf(id)));
    return result;
}

} // namespace

class GlossaryHistoryTest : public QObject
{
    Q_OBJECT

private slots:
    void open_manyEntries_keepsTheNearestHundredBehind()
    {
        GlossaryHistory history;
        for (int id = 1; id <= 250; ++id)
            open(history, id);
        // Of the 249 entries opened before 250 only the nearest stay: 249 down to 150 makes 100
        // lines, and 149 and older are gone.
        QCOMPARE(history.backHistory().size(), GlossaryHistory::kLimit);
        QCOMPARE(history.backHistory().first(), GlossaryHistory::line(249, headingOf(249)));
        QCOMPARE(history.backHistory().last(), GlossaryHistory::line(150, headingOf(150)));
        QVERIFY(history.backTo(GlossaryHistory::kLimit - 1));
        QCOMPARE(history.currentId(), 150);
        // The jump moves 250 and the 99 skipped entries, 249 to 151, to the forward list, which
        // fills it exactly to the limit.
        QCOMPARE(history.forwardHistory().size(), GlossaryHistory::kLimit);
    }

    void open_fiveSevenNine_backShowsSeven_andALinkForgetsTheWayForward()
    {
        GlossaryHistory history;
        QVERIFY(!history.canGoBack());
        QVERIFY(!history.canGoForward());
        open(history, 5, "Pięć");
        open(history, 7, "Siedem");
        open(history, 9, "Dziewięć");
        QCOMPARE(history.currentId(), 9);
        QCOMPARE(history.backHistory(), QStringList({"7=Siedem", "5=Pięć"}));
        QVERIFY(history.forwardHistory().isEmpty());

        QVERIFY(history.back());
        QCOMPARE(history.currentId(), 7);
        QCOMPARE(history.currentHeading(), QStringLiteral("Siedem"));
        QCOMPARE(history.backHistory(), QStringList({"5=Pięć"}));
        QCOMPARE(history.forwardHistory(), QStringList({"9=Dziewięć"}));

        // 7 is current here and 9 lies ahead. The new entry puts 7 behind itself and empties the
        // forward list.
        open(history, 12, "Dwanaście");
        QCOMPARE(history.backHistory(), QStringList({"7=Siedem", "5=Pięć"}));
        QVERIFY(history.forwardHistory().isEmpty());
        QVERIFY(!history.canGoForward());
    }

    void open_theEntryShown_changesNoHistory()
    {
        GlossaryHistory history;
        open(history, 5);
        open(history, 7);
        history.back();
        // Opening 5 while 5 is current must neither record 5 behind itself nor drop the 7 that
        // lies ahead.
        open(history, 5);
        QCOMPARE(history.currentId(), 5);
        QVERIFY(history.backHistory().isEmpty());
        QCOMPARE(history.forwardHistory(), lines({7}));
    }

    void open_aThenBThenA_keepsTheDuplicate()
    {
        GlossaryHistory history;
        open(history, 1, "A");
        open(history, 2, "B");
        open(history, 1, "A");
        QCOMPARE(history.currentId(), 1);
        QCOMPARE(history.backHistory(), QStringList({"2=B", "1=A"}));
        QCOMPARE(history.backHeadings(), QStringList({"B", "A"}));
    }

    void open_headingWithEquals_comesBackWhole()
    {
        GlossaryHistory history;
        open(history, 3, "a = b");
        open(history, 4, "c");
        // The line for this entry is 3=a = b, so only its first equals sign can separate the id
        // from the heading.
        history.back();
        QCOMPARE(history.currentId(), 3);
        QCOMPARE(history.currentHeading(), QStringLiteral("a = b"));
    }

    void open_idWithoutRow_isNotRecordedByTheNextLink_butStepsKeepIt()
    {
        GlossaryHistory history;
        open(history, 5);
        history.open(99);
        history.setCurrent(0, QString()); // no row for 99
        QCOMPARE(history.currentId(), 0);
        QCOMPARE(history.backHistory(), lines({5}));

        open(history, 7);
        // The current 0 is left out when 7 is opened, so 5 stays the nearest entry and Back from 7
        // leads straight to it.
        QCOMPARE(history.backHistory(), lines({5}));

        history.open(99);
        history.setCurrent(0, QString());
        QVERIFY(history.back());
        // Unlike a link, a step does put the empty entry on a list, as an id of 0 with nothing
        // after the sign, so Forward can return to it.
        QCOMPARE(history.forwardHistory(), QStringList({"0="}));
        QVERIFY(history.forward());
        QCOMPARE(history.currentId(), 0);
        QCOMPARE(history.currentHeading(), QString());
        QCOMPARE(history.backHistory(), lines({7, 5}));
    }

    void backTo_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("back");
        QTest::addColumn<QStringList>("forward");
        QTest::newRow("first item is one Back") << 0 << 40 << lines({41, 42, 43}) << lines({50, 60, 61});
        QTest::newRow("second") << 1 << 41 << lines({42, 43}) << lines({50, 40, 60, 61});
        // A jump differs from repeated single steps. The entry left comes first, then the skipped
        // ones with the last one passed in front, then the old forward list. From 50 with k = 2
        // that gives 50, 41, 40, 60, 61, where three single steps would give 41, 40, 50, 60, 61.
        QTest::newRow("third") << 2 << 42 << lines({43}) << lines({50, 41, 40, 60, 61});
        QTest::newRow("last") << 3 << 43 << QStringList() << lines({50, 42, 41, 40, 60, 61});
    }
    void backTo()
    {
        QFETCH(int, k);
        QFETCH(int, current);
        QFETCH(QStringList, back);
        QFETCH(QStringList, forward);
        GlossaryHistory history = inTheMiddle();
        QCOMPARE(history.currentId(), 50);
        QCOMPARE(history.backHistory(), lines({40, 41, 42, 43}));
        QCOMPARE(history.forwardHistory(), lines({60, 61}));
        QCOMPARE(history.backHeadings(), QStringList({"H40", "H41", "H42", "H43"}));

        QVERIFY(history.backTo(k));
        QCOMPARE(history.currentId(), current);
        QCOMPARE(history.currentHeading(), headingOf(current));
        QCOMPARE(history.backHistory(), back);
        QCOMPARE(history.forwardHistory(), forward);
    }

    void forwardTo_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("back");
        QTest::addColumn<QStringList>("forward");
        QTest::newRow("first item is one Forward") << 0 << 60 << lines({50, 40, 41, 42, 43}) << lines({61});
        // The mirror image: 50 is left and 60 is skipped, so the back list starts 50, 60, where
        // two single steps would give 60, 50.
        QTest::newRow("second") << 1 << 61 << lines({50, 60, 40, 41, 42, 43}) << QStringList();
    }
    void forwardTo()
    {
        QFETCH(int, k);
        QFETCH(int, current);
        QFETCH(QStringList, back);
        QFETCH(QStringList, forward);
        GlossaryHistory history = inTheMiddle();
        QCOMPARE(history.forwardHeadings(), QStringList({"H60", "H61"}));
        QVERIFY(history.forwardTo(k));
        QCOMPARE(history.currentId(), current);
        QCOMPARE(history.backHistory(), back);
        QCOMPARE(history.forwardHistory(), forward);
    }

    void step_withNowhereToGo_changesNothing()
    {
        GlossaryHistory history;
        open(history, 5);
        QVERIFY(!history.back());
        QVERIFY(!history.forward());
        QVERIFY(!history.backTo(0));
        open(history, 7);
        // With one entry behind, 0 is the only valid index. 1 is past the end and -1 is below it,
        // and both must be refused with the lists untouched.
        QVERIFY(!history.backTo(1));
        QVERIFY(!history.backTo(-1));
        QVERIFY(!history.forwardTo(0));
        QCOMPARE(history.currentId(), 7);
        QCOMPARE(history.backHistory(), lines({5}));
        QVERIFY(history.forwardHistory().isEmpty());
    }
};

QTEST_APPLESS_MAIN(GlossaryHistoryTest)
#include "glossaryhistory_test.moc"
