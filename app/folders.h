#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace kolva {

// The user's private folder for the instance lock and the working folder: $XDG_RUNTIME_DIR when it is the user's
// own with mode 0700, otherwise "kolva-<uid>" in the temporary folder, created with mode 0700 and checked to be a
// real folder owned by the user. Empty when no safe folder can be had.
QString privateFolder();

// True when path is a folder (not a link) owned by the current user and closed to everyone else.
bool isPrivateFolder(const QString &path);

// Removes a folder and everything in it. Symbolic links are removed themselves, never followed; write-protected
// entries are made writable first. Failures are ignored.
void deleteFolderTree(const QString &folder);

// Writes a whole file by way of a new file beside it that then takes its place: whatever stood at path, a
// symbolic link included, is replaced, never written through. False when it could not be written.
bool writeFileReplacing(const QString &path, const QByteArray &bytes);

// The lock that lets one instance of the program run per user, taken in the private folder; a lock left by a crashed
// instance names a dead process and is taken over. Null when another instance holds it. Without a private folder
// the program runs unlocked: the returned lock then holds nothing.
std::unique_ptr<QLockFile> lockSingleInstance(const QString &privateFolder);

// The working folder for the home page's files, made in the private folder; empty without one.
QString makeWorkingFolder(const QString &privateFolder);

// The user's documents folder, ending in "/".
QString userDocumentsFolder();

} // namespace kolva
