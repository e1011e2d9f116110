#pragma once

#include "settings.h"

namespace kolva {

struct ProgramWindows;

// Reads the settings file and hands the windows other than the main window their part (the documents' save folder,
// the sound option, the glossary's place); the main window takes its own from what is returned.
Settings loadWindowSettings(const QString &path, const SettingsEnvironment &environment, ProgramWindows *windows);

// Writes the settings to path: the main window's part as given, the other windows' part from them. Everything else
// the file at source holds (path itself, or the file the settings were first read from) is kept; a source that
// cannot be read leaves path alone, a path that cannot be written only costs the settings (a log line).
void saveWindowSettings(const QString &source, const QString &path, Settings settings, ProgramWindows *windows);

} // namespace kolva
