/*
 * Pins down the conversion between byte strings and text in both directions, and the search for
 * the first character that has no byte in the code page. Slots with sample rows get them from the
 * slot of the same name ending in _data, which Qt Test runs first. Fixed samples, round trips over
 * all 256 byte values and a comparison with Qt's own converter complement each other.
 */
#include "windows1250.h"

#include <QStringDecoder>
#include <QTest>

using namespace kolva;

class Windows1250Test : public QObject
{
    Q_OBJECT
private slots:
    void fromWindows1250_polishLetters_data()
    {
        // QFETCH looks a column up by its name and type, so both must agree with the variables
        // fetched in the test slot.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("lower") << QByteArray("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF") << QStringLiteral("ąćęłńóśźż");
        QTest::newRow("upper") << QByteArray("\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF") << QStringLiteral("ĄĆĘŁŃÓŚŹŻ");
        QTest::newRow("ascii") << QByteArray("<p>abc</p>") << QStringLiteral("<p>abc</p>");
        QTest::newRow("punctuation") << QByteArray("\x96\x84\x94\x80") << QStringLiteral("–„”€");
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void fromWindows1250_polishLetters()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(fromWindows1250(bytes), text);
        // The row is read backwards here, so a sample must be reversible: a character without a
        // byte would come back as a question mark.
        QCOMPARE(toWindows1250(text), bytes);
    }

    void roundTrip_everyByte_survives()
    {
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        // The round trip holds only if decoding gives each of the 256 bytes a character of its
        // own.
        QCOMPARE(toWindows1250(fromWindows1250(all)), all);
    }

    // Decoding answers what the system's converter answers, for every byte and wherever it stands in a text.
    void fromWindows1250_everyByte_asTheConverterDecodesIt()
    {
        QByteArray text("Za\xBF\xF3\xB3\xE6 "); // "Zażółć "
        // The x after each byte shows up a decoder that takes a byte for the start of a longer
        // sequence: the size checked below would change.
        for (int i = 255; i >= 0; --i)
            text.append(char(i)).append('x');
        QStringDecoder converter("windows-1250", QStringConverter::Flag::Stateless);
        QVERIFY(converter.isValid());
        const QString expected = converter.decode(text);
        QCOMPARE(expected.size(), text.size());
        QCOMPARE(fromWindows1250(text), expected);
        // Decodes from the middle by pointer and length: 3 and 4 select the bytes F3 B3 E6 and the
        // blank, with more text behind them.
        QCOMPARE(fromWindows1250(text.constData() + 3, 4), expected.mid(3, 4));
    }

    void toWindows1250_characterOutsideCodePage_becomesQuestionMark_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("arrow and ideograph") << QStringLiteral("a→b 漢") << QByteArray("a?b ?");
        QTest::newRow("beside Polish letters") << QStringLiteral("żółw→ą") << QByteArray("\xBF\xF3\xB3w?\xB9");
        // A character outside the basic plane is two UTF-16 units, each written as a question mark.
        QTest::newRow("emoji") << QStringLiteral("x\U0001F600y") << QByteArray("x??y");
        // The control character the converter itself puts for a missing character stays what it is.
        QTest::newRow("substitute control") << QStringLiteral("\x1A→") << QByteArray("\x1A?");
    }
    void toWindows1250_characterOutsideCodePage_becomesQuestionMark()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(toWindows1250(text), bytes);
    }

    // What toWindows1250 would write as a question mark, found before anything is written.
    void firstOutsideWindows1250_findsTheFirstCharacterTheCodePageLacks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::newRow("Polish letters and punctuation") << QStringLiteral("Zażółć „gęślą” – 5 €") << -1;
        QTest::newRow("empty") << QString() << -1;
        QTest::newRow("arrow") << QStringLiteral("a→b") << 1;
        QTest::newRow("emoji after a letter") << QStringLiteral("ż\U0001F600") << 1;
        QTest::newRow("Cyrillic after Polish") << QStringLiteral("łŻЖ") << 2;
        QTest::newRow("a lone half of a surrogate pair") << QString(QChar(0xD83D)) << 0;
    }
    void firstOutsideWindows1250_findsTheFirstCharacterTheCodePageLacks()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QCOMPARE(firstOutsideWindows1250(text), qsizetype(position));
        // Each UTF-16 unit becomes one byte, so both searches stop at the same index. A row must
        // hold no question mark of its own.
        QCOMPARE(toWindows1250(text).indexOf('?'), qsizetype(position));
    }

    void firstOutsideWindows1250_everyByteDecoded_fits()
    {
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        QCOMPARE(firstOutsideWindows1250(fromWindows1250(all)), qsizetype(-1));
    }
};

QTEST_APPLESS_MAIN(Windows1250Test)
#include "windows1250_test.moc"
