#pragma once

#include "config.h"
#include "seams.h"

#include <QString>

namespace kolva {

// What main() hands to every window: folders, installation values and the seams.
struct AppContext
{
    QString programFolder; // ends with "/"
    QString privateFolder; // the user's own folder for the instance lock and the working folder, mode 0700
    Config config;
    Seams seams;
};

} // namespace kolva
