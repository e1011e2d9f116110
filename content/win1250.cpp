#include "win1250.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace kolva {

namespace {

// Qt has no built-in converter for the code page; Debian's Qt reaches ICU's by name. One converter per thread is
// kept: opening one costs more than converting a short field.
constexpr auto kCodePage = "windows-1250";

} // namespace

QString fromWin1250(const char *data, qsizetype size)
{
    thread_local QStringDecoder decoder(kCodePage, QStringConverter::Flag::Stateless);
    return decoder.decode(QByteArrayView(data, size));
}

QByteArray toWin1250(const QString &text)
{
    QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;
    // The converter writes a control character for what the code page lacks; the program writes a question mark
    // there, one for each character. A converter remembers an error until it is made again.
    bytes.clear();
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QStringEncoder single(kCodePage, QStringConverter::Flag::Stateless);
        const QByteArray one = single.encode(QStringView(text).mid(i, length));
        bytes.append(single.hasError() ? QByteArray(1, '?') : one);
        i += length;
    }
    return bytes;
}

} // namespace kolva
