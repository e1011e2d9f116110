/*
 * Turns the sections of an INI file into a Settings value and back, and works out window bounds
 * where the file gives none. Reading gives each value a fallback, so a missing key or section
 * still yields a complete Settings. Main window bounds that reach no current screen are replaced
 * too. Both directions must use the same section and key names, some of which are literals
 * repeated in the two functions.
 */
#include "settings.h"

#include "inifile.h"

namespace kolva {

namespace {

const QString kWindowSection = QStringLiteral("Okno");
const QString kStateKey = QStringLiteral("Stan");
const QString kLeftKey = QStringLiteral("OdLewej");
const QString kTopKey = QStringLiteral("OdGory");
const QString kWidthKey = QStringLiteral("Szer");
const QString kHeightKey = QStringLiteral("Wys");
const QString kGlossarySection = QStringLiteral("Slownik");

// Left, top, width and height in this order, each keeping the given bounds' part when missing.
QRect readBounds(const IniFile &ini, const QString &section, QRect bounds)
{
    // moveLeft and moveTop keep the size; setLeft or setTop would change the width and height that
    // serve as fallbacks below.
    bounds.moveLeft(ini.readInteger(section, kLeftKey, bounds.left()));
    bounds.moveTop(ini.readInteger(section, kTopKey, bounds.top()));
    bounds.setWidth(ini.readInteger(section, kWidthKey, bounds.width()));
    bounds.setHeight(ini.readInteger(section, kHeightKey, bounds.height()));
    return bounds;
}

void writeBounds(IniFile &ini, const QString &section, const QRect &bounds)
{
    ini.writeInteger(section, kLeftKey, bounds.left());
    ini.writeInteger(section, kTopKey, bounds.top());
    ini.writeInteger(section, kWidthKey, bounds.width());
    ini.writeInteger(section, kHeightKey, bounds.height());
}

// One shared pixel is enough. An empty list gives false, which sends the main window to its
// default bounds.
bool onAnyScreen(const QRect &bounds, const QList<QRect> &workAreas)
{
    for (const QRect &area : workAreas) {
        if (area.intersects(bounds))
            return true;
    }
    return false;
}

} // namespace

QRect defaultMainWindowBounds(const QRect &workArea)
{
    return QRect(workArea.left() + 10, workArea.top() + 10, workArea.width() - 20, workArea.height() - 20);
}

QRect defaultGlossaryBounds(const QRect &workArea)
{
    // A 1920 x 1080 area at 0,0 gives 600 x 400 at 1320,680; a 1024 x 768 one gives 512 x 384 at
    // 512,384.
    const int w = workArea.width() > 1200 ? 600 : workArea.width() / 2;
    const int h = workArea.height() > 800 ? 400 : workArea.height() / 2;
    return QRect(workArea.left() + workArea.width() - w, workArea.top() + workArea.height() - h, w, h);
}

Settings readSettings(const IniFile &ini, const SettingsEnvironment &environment)
{
    Settings settings;
    if (ini.sectionExists(kWindowSection)) {
        const int state = ini.readInteger(kWindowSection, kStateKey, 0);
        // A state outside 0 to 2 counts as normal.
        settings.windowState = state >= 0 && state <= 2 ? state : 0;
        QRect bounds = readBounds(ini, kWindowSection, environment.mainWindow);
        // A window placed for a display that is no longer there would be out of reach: it starts where a first
        // run puts it. One partly on screen stays where it was.
        const QSize shown = bounds.size().expandedTo(environment.mainWindowMinimum);
        // The enlarged size serves this test only. With left -300, width 200 and a minimum width
        // of 400, the window still reaches a screen that begins at 0, so its bounds are kept as
        // read.
        if (!onAnyScreen(QRect(bounds.topLeft(), shown), environment.workAreas))
            bounds = defaultMainWindowBounds(environment.workArea);
        settings.mainWindow = bounds;
    } else {
        settings.windowState = 0;
        settings.mainWindow = defaultMainWindowBounds(environment.workArea);
    }
    settings.saveFolder =
        ini.readString(QStringLiteral("Dokumenty"), QStringLiteral("DokumDir"), environment.documentsFolder);
    settings.sounds = ini.readBool(QStringLiteral("Testy"), QStringLiteral("Dzwieki"), true);
    settings.glossary = readBounds(ini, kGlossarySection, defaultGlossaryBounds(environment.workArea));
    settings.showSaveAsHint = ini.readBool(QStringLiteral("Info"), QStringLiteral("info1"), true);
    settings.highContrast = ini.readBool(QStringLiteral("Ekran"), QStringLiteral("WysokiKontrast"), false);
    settings.resume = ini.readBool(QStringLiteral("Nauka"), QStringLiteral("Wznawiaj"), false);
    return settings;
}

void writeSettings(IniFile &ini, const Settings &settings)
{
    // Written in every state, so the section can exist without bounds; readSettings then takes
    // them from environment.mainWindow, not from the default.
    ini.writeInteger(kWindowSection, kStateKey, settings.windowState);
    if (settings.windowState == 0)
        writeBounds(ini, kWindowSection, settings.mainWindow);
    ini.writeString(QStringLiteral("Dokumenty"), QStringLiteral("DokumDir"), settings.saveFolder);
    ini.writeBool(QStringLiteral("Testy"), QStringLiteral("Dzwieki"), settings.sounds);
    writeBounds(ini, kGlossarySection, settings.glossary);
    ini.writeBool(QStringLiteral("Info"), QStringLiteral("info1"), settings.showSaveAsHint);
    ini.writeBool(QStringLiteral("Ekran"), QStringLiteral("WysokiKontrast"), settings.highContrast);
    ini.writeBool(QStringLiteral("Nauka"), QStringLiteral("Wznawiaj"), settings.resume);
}

int windowStateCode(Qt::WindowStates states)
{
    // Qt can set both flags on a maximised window that is then minimised; testing this one first
    // makes that 1.
    if (states & Qt::WindowMinimized)
        return 1;
    if (states & Qt::WindowMaximized)
        return 2;
    return 0;
}

} // namespace kolva
