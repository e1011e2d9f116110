#pragma once

#include <QByteArray>
#include <QString>

namespace kolva {

// The content is stored in the windows-1250 code page. Every byte survives a round trip (the five unassigned bytes
// read as the C1 controls of the same value).
QString fromWindows1250(const char *data, qsizetype size);
inline QString fromWindows1250(const QByteArray &bytes)
{
    return fromWindows1250(bytes.constData(), bytes.size());
}

// Characters outside the code page become '?'.
QByteArray toWindows1250(const QString &text);

// The position of the first UTF-16 unit the code page cannot hold, or -1 when it holds the whole text.
qsizetype firstOutsideWindows1250(QStringView text);

} // namespace kolva
