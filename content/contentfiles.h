#pragma once

#include <QMetaType>
#include <QString>

namespace kolva {

// The content was authored on a case-insensitive file system with "\" as separator: a name that differs from the
// file on disk only in letter case, or uses "\", still names that file. Returns the path as it exists on disk, or
// the path with "/" separators when nothing matches (so that a message can name it).
QString resolveContentPath(const QString &path);

// True when path, once resolved, lies inside folder (both taken without symbolic links).
bool isInsideFolder(const QString &path, const QString &folder);

// What a file named by the content is to the program: only a plain file inside its folder is opened.
enum class ContentFileState
{
    Usable,
    Missing,
    OutsideFolder, // by "..", an absolute name or a symbolic link
    NotAFile,      // a folder, a device, a fifo: nothing the program may read as a file
};

// The state of path (as resolveContentPath gives it), which must lie in folder.
ContentFileState contentFileState(const QString &path, const QString &folder);

// The message for a file the program refuses to open, naming it; empty for a usable or missing file.
QString refusedFileMessage(ContentFileState state, const QString &path);

} // namespace kolva

Q_DECLARE_METATYPE(kolva::ContentFileState)
