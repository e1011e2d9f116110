#pragma once

#include "savefolder.h"
#include "seams.h"

#include <QCoreApplication>
#include <QString>

namespace kolva {

// A file name for a PDF of a title: characters no file name may hold, or that would make it a path, become "_".
inline QString pdfFileName(const QString &title)
{
    QString name = title.simplified();
    for (QChar &c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QLatin1Char('*') ||
            c == QLatin1Char('?') || c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('>') ||
            c == QLatin1Char('|') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("dokument");
    return name + QStringLiteral(".pdf");
}

// "Zapisz jako PDF": the save dialog, as for documents, in folder (or the home folder, when it is not there) with the
// title as the file name; the chosen path, or empty when cancelled.
inline QString askPdfTarget(FileDialogSeam *files, const QString &documentsFolder, const QString &title)
{
    if (!files)
        return QString();
    const QString folder = saveStartFolder({documentsFolder});
    return files->saveFileName(folder, folder + pdfFileName(title),
                               QCoreApplication::translate("PdfTarget", "Pliki *.pdf|*.pdf"), QStringLiteral("pdf"));
}

} // namespace kolva
