#include "contentfiles.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kolva {

QString resolveContentPath(const QString &path)
{
    QString normalized = path;
    normalized.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (normalized.isEmpty() || QFileInfo::exists(normalized))
        return normalized;

    // Walk from the longest existing prefix, matching each further part without regard to letter case.
    const bool absolute = normalized.startsWith(QLatin1Char('/'));
    const QStringList parts = normalized.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    int i = 0;
    for (; i < parts.size(); ++i) {
        const QString next = QDir(current).filePath(parts[i]);
        if (!QFileInfo::exists(next))
            break;
        current = next;
    }
    for (; i < parts.size(); ++i) {
        const QStringList entries =
            QDir(current).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        const auto match = std::find_if(entries.cbegin(), entries.cend(), [&](const QString &entry) {
            return entry.compare(parts[i], Qt::CaseInsensitive) == 0;
        });
        if (match == entries.cend())
            return normalized;
        current = QDir(current).filePath(*match);
    }
    if (!absolute && current.startsWith(QLatin1String("./")))
        current.remove(0, 2);
    return current;
}

bool isInsideFolder(const QString &path, const QString &folder)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty() || root.isEmpty())
        return false;
    return real == root || real.startsWith(root + QLatin1Char('/'));
}

} // namespace kolva
