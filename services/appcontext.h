#pragma once

#include "config.h"
#include "seams.h"

#include <QString>

namespace kolva {

class LearnerStore;
class SlideIndexService;

// What main() hands to every window: folders, installation values and the seams.
struct AppContext
{
    QString programFolder; // the folder with dane/, ends with "/"
    QString installFolder; // the folder with kolva.conf and manual/, ends with "/"; empty: the program folder
    // The user's own settings (window places, save folder, sound option): ~/.config/KOLVA/kolva.ini. Empty: the
    // kolva.ini in the program folder, as a program run from a folder of its own keeps it.
    QString settingsFile;
    QString privateFolder; // the user's own folder for the instance lock and the working folder, mode 0700
    Config config;
    Seams seams;
    // The learner's own store (test history, progress, bookmarks); none in tests that do not need one.
    LearnerStore *learner = nullptr;
    // The index of the slides' text for the module search, while the content is open; null: every search reads
    // every slide.
    SlideIndexService *slideIndex = nullptr;
};

} // namespace kolva
