#pragma once

#include <QString>

namespace kolva {

// Writes the home page and its pictures into the working folder, each through a new file renamed into place (a link
// planted there is replaced, never followed). Returns the page's path; empty when there is no working folder.
QString writeHomePage(const QString &workingFolder);

} // namespace kolva
