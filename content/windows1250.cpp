#include "windows1250.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace kolva {

namespace {

// Qt has no built-in converter for the code page; Debian's Qt reaches ICU's by name. Each thread keeps its decoder:
// opening one costs more than converting a short field. An encoder is made for each text, because one that met a
// character outside the code page does not reliably report the next.
constexpr auto kCodePage = "windows-1250";

} // namespace

QString fromWindows1250(const char *data, qsizetype size)
{
    thread_local QStringDecoder decoder(kCodePage, QStringConverter::Flag::Stateless);
    return decoder.decode(QByteArrayView(data, size));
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

} // namespace kolva
