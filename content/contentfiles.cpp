/*
 * Turns file names as the content writes them into paths on disk and decides whether such a file
 * may be opened. A name goes through resolveContentPath first, its result through
 * contentFileState, and a refused state through refusedFileMessage for the text to show. The
 * functions keep nothing between calls.
 */
#include "contentfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

namespace kolva {

namespace {

// QFileInfo::isFile() is true of anything that is not a folder: devices and fifos too.
bool isPlainFile(const QString &path)
{
    struct stat info;
    // stat follows symbolic links, so the type is that of the target; a failed call counts as not
    // plain.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

// An exact name wins at once. Otherwise "Slajdy\A.PNG" becomes "Slajdy/A.PNG", and with
// slajdy/a.png on disk the walk goes from "." to "./slajdy" to "./slajdy/a.png" and returns
// "slajdy/a.png".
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
    // From the first part not found, each one is looked up in the folder's listing. The first
    // match is taken without backtracking, and a ".." here matches nothing, so the name comes back
    // unresolved.
    for (; i < parts.size(); ++i) {
        // Hidden and System bring in dot files, broken links and special files, which the listing
        // would otherwise leave out.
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

ContentFileState contentFileState(const QString &path, const QString &folder)
{
    const QFileInfo file(path);
    // exists() follows links, so a broken link needs the second test. It then has no canonical
    // path and ends as OutsideFolder, not Missing.
    if (!file.exists() && !file.isSymLink())
        return ContentFileState::Missing;
    if (!isInsideFolder(path, folder))
        return ContentFileState::OutsideFolder;
    return isPlainFile(file.canonicalFilePath()) ? ContentFileState::Usable : ContentFileState::NotAFile;
}

QString refusedFileMessage(ContentFileState state, const QString &path)
{
    switch (state) {
    case ContentFileState::OutsideFolder:
        return QCoreApplication::translate("ContentFiles", "Odrzucono plik spoza folderu treści: '%1'").arg(path);
    case ContentFileState::NotAFile:
        return QCoreApplication::translate("ContentFiles", "Odrzucono plik, który nie jest zwykłym plikiem: '%1'")
            .arg(path);
    case ContentFileState::Usable:
    case ContentFileState::Missing:
        break;
    }
    return QString();
}

bool isInsideFolder(const QString &path, const QString &folder)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty() || root.isEmpty())
        return false;
    // The added "/" keeps a sibling out: /dane/tresc2/a.png does not lie in /dane/tresc. The
    // folder itself counts as inside.
    return real == root || real.startsWith(root + QLatin1Char('/'));
}

} // namespace kolva
