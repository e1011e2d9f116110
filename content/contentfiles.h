#pragma once

#include <QString>

namespace kolva {

// The content was authored on a case-insensitive file system with "\" as separator: a name that differs from the
// file on disk only in letter case, or uses "\", still names that file. Returns the path as it exists on disk, or
// the path with "/" separators when nothing matches (so that a message can name it).
QString resolveContentPath(const QString &path);

// True when path, once resolved, lies inside folder (both taken without symbolic links).
bool isInsideFolder(const QString &path, const QString &folder);

} // namespace kolva
