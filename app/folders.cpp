/*
 * Finds and prepares the per-user places the program writes to, and does the file work there
 * without following symbolic links. privateFolder() yields a checked folder or an empty string,
 * and that result feeds lockSingleInstance() and makeWorkingFolder(), which both accept the empty
 * string as "none". Writing goes through a temporary file and a rename, and deleting looks at each
 * entry with lstat() before deciding how to remove it.
 */
#include "folders.h"

#include "applog.h"
#include "savefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace kolva {

bool isPrivateFolder(const QString &path)
{
    struct stat st;
    // lstat() describes a link itself, so a link to a suitable folder fails the S_ISDIR test
    // below. A mode of 0750 fails too: 0750 & 0077 leaves 0050.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

QString privateFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return QDir::cleanPath(runtime);

    const QString fallback = QDir::tempPath() + QStringLiteral("/kolva-%1").arg(::getuid());
    const QByteArray native = QFile::encodeName(fallback);
    ::mkdir(native.constData(), S_IRWXU); // may exist already; checked below
    // The outcome of mkdir() is not consulted: a folder already there under this name, for example
    // /tmp/kolva-1000, has to pass the same test as a new one.
    return isPrivateFolder(fallback) ? fallback : QString();
}

bool writeFileReplacing(const QString &path, const QByteArray &bytes)
{
    // QSaveFile would write to a link's target; a new file made exclusively and renamed over path never follows.
    QTemporaryFile file(QFileInfo(path).absolutePath() + QStringLiteral("/.kolva-XXXXXX"));
    // flush() brings out errors of buffered data while the old file at path is still untouched.
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return false;
    file.close();
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    // Only after the rename: on the earlier returns the destructor still removes the temporary
    // file.
    file.setAutoRemove(false);
    return true;
}

void deleteFolderTree(const QString &folder)
{
    // cleanPath() drops a trailing slash, with which lstat() would follow a link to its target.
    const QByteArray native = QFile::encodeName(QDir::cleanPath(folder));
    struct stat st;
    if (::lstat(native.constData(), &st) != 0)
        return;
    if (!S_ISDIR(st.st_mode)) {
        ::unlink(native.constData());
        return;
    }
    // Listing the folder needs read permission and removing its entries needs write and search, so
    // this comes before entryList().
    if ((st.st_mode & S_IRWXU) != S_IRWXU)
        ::chmod(native.constData(), st.st_mode | S_IRWXU);
    const QDir dir(folder);
    const auto entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        const QString path = dir.filePath(entry);
        const QByteArray entryNative = QFile::encodeName(path);
        struct stat est;
        if (::lstat(entryNative.constData(), &est) != 0)
            continue;
        if (S_ISDIR(est.st_mode))
            deleteFolderTree(path);
        else
            ::unlink(entryNative.constData());
    }
    ::rmdir(native.constData());
}

QString userDocumentsFolder()
{
    // An account without xdg-user-dirs has no Documents folder: the home folder stands in for it.
    return saveStartFolder({QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)});
}

std::unique_ptr<QLockFile> lockSingleInstance(const QString &privateFolder)
{
    if (privateFolder.isEmpty()) {
        qCWarning(lcApp) << "no private folder: running without the single-instance lock";
        return std::make_unique<QLockFile>(QString());
    }
    auto lock = std::make_unique<QLockFile>(privateFolder + QStringLiteral("/semafor_kolva.lock"));
    // Zero turns off expiry by age, so a long-running instance does not lose its lock to a second
    // one.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

QString makeWorkingFolder(const QString &privateFolder)
{
    if (privateFolder.isEmpty())
        return QString();
    // The trailing slash is part of the result: writeHomePage() appends file names to it directly.
    const QString folder = privateFolder + QStringLiteral("/kolva/");
    QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

} // namespace kolva
