#pragma once

#include "contentcheck.h"
#include "contentmodel.h"

#include <QStringList>

namespace kolva::contenttool {

// Reads every content table into the model the sources describe. notes receives what the sources cannot hold as
// the database does (an empty value where the tool writes none, and the like). Throws ContentError.
ContentModel readContentDatabase(const QString &databasePath, QStringList *notes);

// Writes the readable sources of a content set into sourceFolder (which must be empty or new): the record files,
// every file under dane/ in files/, and the thumbnails the tool would not make itself in thumbnails/. Building them
// again gives the same rows. Returns the notes of readContentDatabase and of the files left out. Throws ContentError.
QStringList exportContent(const ContentLocation &location, const QString &sourceFolder);

} // namespace kolva::contenttool
