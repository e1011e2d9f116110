/*
 * Moves a fake clock by hand and records which calls of allow return true. No real time passes, so
 * the limits can be checked to the millisecond.
 */
#include "linkthrottle.h"

#include "fakeseams.h"

#include <QTest>

using namespace kolva;
using kolva::testing::FakeClock;

class LinkThrottleTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row: the times of a page's links in milliseconds from the first, and which of them became commands.
    void allow_linksOfOnePage_letsThroughOnlyThoseAfterAQuietSecond_data()
    {
        QTest::addColumn<QList<int>>("times");
        QTest::addColumn<QList<bool>>("allowed");
        QTest::newRow("one link") << QList<int>{0} << QList<bool>{true};
        QTest::newRow("a person's links") << QList<int>{0, 1000, 4500} << QList<bool>{true, true, true};
        QTest::newRow("double click") << QList<int>{0, 250} << QList<bool>{true, false};
        // Refused links restart the wait too: 1599 is 999 ms after 600 and fails, while 2599 is
        // exactly 1000 ms after 1599 and passes.
        QTest::newRow("storm, then quiet")
            << QList<int>{0, 1, 2, 3, 600, 1599, 2599} << QList<bool>{true, false, false, false, false, false, true};
        QTest::newRow("a script's link just under every second")
            << QList<int>{0, 999, 1998, 2997} << QList<bool>{true, false, false, false};
        // A link dated a minute before the previous one passes at once, so setting the clock back
        // doesn't block links until it catches up.
        QTest::newRow("clock set back") << QList<int>{0, -60000} << QList<bool>{true, true};
    }
    void allow_linksOfOnePage_letsThroughOnlyThoseAfterAQuietSecond()
    {
        QFETCH(QList<int>, times);
        QFETCH(QList<bool>, allowed);
        FakeClock clock;
        const QDateTime start = clock.current;
        LinkThrottle throttle(clock);
        QList<bool> seen;
        for (int ms : times) {
            clock.current = start.addMSecs(ms);
            seen.append(throttle.allow());
        }
        QCOMPARE(seen, allowed);
    }

    void allow_stormOfTwoThousandLinks_runsOneCommand()
    {
        FakeClock clock;
        LinkThrottle throttle(clock);
        int commands = 0;
        // The links come 2 ms apart over about four seconds. No gap reaches a second, so only the
        // first passes.
        for (int i = 0; i < 2000; ++i) {
            clock.current = clock.current.addMSecs(2);
            commands += throttle.allow() ? 1 : 0;
        }
        QCOMPARE(commands, 1);
    }
};

QTEST_GUILESS_MAIN(LinkThrottleTest)
#include "linkthrottle_test.moc"
