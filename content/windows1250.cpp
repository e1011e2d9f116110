#include "windows1250.h"

#include <bitset>

#include <QStringDecoder>
#include <QStringEncoder>

namespace kolva {

namespace {

// Qt has no built-in converter for the code page; Debian's Qt reaches ICU's by name. An encoder is made for each
// text, because one that met a character outside the code page does not reliably report the next.
constexpr auto kCodePage = "windows-1250";

// The code page maps each byte to one UTF-16 unit, so decoding is a table of ICU's own answers for the 256 bytes.
// Calling ICU for each field made opening a 100,000-node module 270 ms instead of 220 (kolva-bench-module).
struct DecodingTable
{
    char16_t units[256];

    DecodingTable()
    {
        QStringDecoder decoder(kCodePage, QStringConverter::Flag::Stateless);
        for (int byte = 0; byte < 256; ++byte) {
            const char one = char(byte);
            const QString unit = decoder.decode(QByteArrayView(&one, 1));
            units[byte] = unit.size() == 1 ? unit.front().unicode() : char16_t(0xFFFD);
        }
    }
};

const DecodingTable &decodingTable()
{
    static const DecodingTable table;
    return table;
}

} // namespace

QString fromWindows1250(const char *data, qsizetype size)
{
    const DecodingTable &table = decodingTable();
    QString text(size, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *in = reinterpret_cast<const unsigned char *>(data);
    for (qsizetype i = 0; i < size; ++i)
        out[i] = table.units[in[i]];
    return text;
}

QByteArray toWindows1250(const QString &text)
{
    QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;
    // The converter writes a control character for what the code page lacks; the program writes a question mark for
    // each such UTF-16 unit, as it always has.
    bytes.clear();
    for (const QChar unit : text) {
        QStringEncoder single(kCodePage, QStringConverter::Flag::Stateless);
        const QByteArray one = single.encode(QStringView(&unit, 1));
        bytes.append(single.hasError() ? QByteArray(1, '?') : one);
    }
    return bytes;
}

qsizetype firstOutsideWindows1250(QStringView text)
{
    // A single-byte code page holds exactly the 256 units it decodes to.
    static const std::bitset<0x10000> held = [] {
        std::bitset<0x10000> units;
        for (const char16_t unit : decodingTable().units)
            units.set(unit);
        return units;
    }();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!held.test(text.at(i).unicode()))
            return i;
    }
    return -1;
}

} // namespace kolva
