#pragma once

#include "settings.h"

namespace kolva {

struct ProgramWindows;

// Reads the settings file and hands the windows other than the main window their part (the documents' save folder,
// the sound option, the glossary's place); the main window takes its own from what is returned.
Settings loadWindowSettings(const QString &path, const SettingsEnvironment &environment, ProgramWindows *windows);

// Writes the settings back: the main window's part as given, the other windows' part from them. Everything else the
// file holds is kept; a file that cannot be read is left alone, one that cannot be written only costs the settings.
void saveWindowSettings(const QString &path, Settings settings, ProgramWindows *windows);

} // namespace kolva
