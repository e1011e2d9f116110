#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>

namespace kolva {

class IniFile;

// What the program keeps in "kolva.ini" between runs. Bounds are those of the windows' client areas (Qt's geometry),
// so that what is read places a window exactly where it was written from.
struct Settings
{
    int windowState = 0; // main window: 0 normal, 1 minimised, 2 maximised
    QRect mainWindow;
    QString saveFolder; // the documents module's "Zapisz jako" folder
    bool sounds = true; // the tests module plays its sounds
    QRect glossary;
    bool showSaveAsHint = true;
    bool highContrast = false; // slides, the glossary and the home page in high-contrast colours
    bool resume = false;       // the start reopens the last slide read in a topic module
};

// What reading needs to know of the desktop and of the main window as it stands.
struct SettingsEnvironment
{
    QRect workArea;         // the primary screen without the task bar
    QList<QRect> workAreas; // every screen's; a main window outside all of them is not used
    QRect mainWindow;       // the main window's bounds before reading: a missing key keeps its part of them
    QSize mainWindowMinimum;
    QString documentsFolder;
};

// The main window without settings: at 10,10 within the work area, 20 pixels smaller each way.
QRect defaultMainWindowBounds(const QRect &workArea);
// The glossary window without settings: at most 600 x 400, in the bottom-right corner of the work area.
QRect defaultGlossaryBounds(const QRect &workArea);

Settings readSettings(const IniFile &ini, const SettingsEnvironment &environment);
// The main window's bounds are written only in the normal state: otherwise the file keeps the last normal ones.
void writeSettings(IniFile &ini, const Settings &settings);

// 0 normal, 1 minimised, 2 maximised.
int windowStateCode(Qt::WindowStates states);

} // namespace kolva
