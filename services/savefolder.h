#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace kolva {

// The folder a save dialog starts in: the first of candidates that is an existing folder (written with or without
// the closing slash), else the home folder; always with the closing slash, so that a file name can follow it. A
// dialog given a folder that does not exist opens in the process's working folder instead.
inline QString saveStartFolder(const QStringList &candidates)
{
    for (const QString &candidate : candidates) {
        if (!candidate.isEmpty() && QFileInfo(candidate).isDir())
            return QDir::cleanPath(QDir(candidate).absolutePath()) + QLatin1Char('/');
    }
    return QDir::homePath() + QLatin1Char('/');
}

} // namespace kolva
