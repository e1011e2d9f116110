#pragma once

#include <QByteArray>
#include <QString>

namespace kolva {

// The content is stored in the windows-1250 code page. Every byte survives a round trip (the five unassigned bytes
// read as the C1 controls of the same value).
QString fromWin1250(const char *data, qsizetype size);
inline QString fromWin1250(const QByteArray &bytes)
{
    return fromWin1250(bytes.constData(), bytes.size());
}

// Characters outside the code page become '?'.
QByteArray toWin1250(const QString &text);

} // namespace kolva
