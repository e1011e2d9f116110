/*
 * Converts text between windows-1250 bytes and QString and checks the results in both directions.
 * Rows from the _data methods feed the tests of the same name: Polish letters must convert both
 * ways, while unmappable characters are only encoded. No state is shared between the tests, so
 * their order does not matter.
 */
#include "win1250.h"

#include <QTest>

using namespace kolva;

class Win1250Test : public QObject
{
    Q_OBJECT
private slots:
    void fromWin1250_polishLetters_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("lower") << QByteArray("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF") << QStringLiteral("ąćęłńóśźż");
        QTest::newRow("upper") << QByteArray("\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF") << QStringLiteral("ĄĆĘŁŃÓŚŹŻ");
        QTest::newRow("ascii") << QByteArray("<p>abc</p>") << QStringLiteral("<p>abc</p>");
        QTest::newRow("punctuation") << QByteArray("\x96\x84\x94\x80") << QStringLiteral("–„”€");
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void fromWin1250_polishLetters()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(fromWin1250(bytes), text);
        QCOMPARE(toWin1250(text), bytes);
    }

    // Bytes to which windows-1250 assigns no character, such as 0x81, must survive too, as must
    // the zero byte inside the array. Decoding may therefore not merge two bytes into one
    // character.
    void roundTrip_everyByte_survives()
    {
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        QCOMPARE(toWin1250(fromWin1250(all)), all);
    }

    void toWin1250_characterOutsideCodePage_becomesQuestionMark_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("arrow and ideograph") << QStringLiteral("a→b 漢") << QByteArray("a?b ?");
        // The Polish letters around the arrow keep their own bytes, so one missing character must
        // not spoil the rest.
        QTest::newRow("beside Polish letters") << QStringLiteral("żółw→ą") << QByteArray("\xBF\xF3\xB3w?\xB9");
        // A character outside the basic plane is one character.
        QTest::newRow("emoji") << QStringLiteral("x\U0001F600y") << QByteArray("x?y");
        // The control character the converter itself puts for a missing character stays what it is.
        QTest::newRow("substitute control") << QStringLiteral("\x1A→") << QByteArray("\x1A?");
    }
    void toWin1250_characterOutsideCodePage_becomesQuestionMark()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(toWin1250(text), bytes);
    }
};

QTEST_APPLESS_MAIN(Win1250Test)
#include "win1250_test.moc"
