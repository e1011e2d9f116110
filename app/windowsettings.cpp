#include "windowsettings.h"

#include "applog.h"
#include "documentsmodule.h"
#include "glossarywindow.h"
#include "inifile.h"
#include "programwindows.h"
#include "quizmodule.h"

#include <QCheckBox>

namespace kolva {

Settings loadWindowSettings(const QString &path, const SettingsEnvironment &environment, ProgramWindows *windows)
{
    IniFile ini;
    if (!ini.load(path))
        qCWarning(lcApp) << "cannot read the settings file" << path;
    const Settings settings = readSettings(ini, environment);
    if (windows && windows->documents)
        windows->documents->saveFolder = settings.saveFolder;
    if (windows && windows->quiz)
        windows->quiz->soundsBox->setChecked(settings.sounds);
    if (windows && windows->glossary)
        windows->glossary->setGeometry(settings.glossary);
    return settings;
}

void saveWindowSettings(const QString &source, const QString &path, Settings settings, ProgramWindows *windows)
{
    IniFile ini;
    // The file is read again so that everything else it holds is kept; one that cannot be read is left alone.
    if (!ini.load(source)) {
        qCWarning(lcApp) << "cannot read the settings file, not written" << source;
        return;
    }
    if (windows && windows->documents)
        settings.saveFolder = windows->documents->saveFolder;
    if (windows && windows->quiz)
        settings.sounds = windows->quiz->soundsBox->isChecked();
    if (QWidget *glossary = windows ? windows->glossary : nullptr) {
        const bool normal = windowStateCode(glossary->windowState()) == 0 && !glossary->isFullScreen();
        settings.glossary = normal ? glossary->geometry() : glossary->normalGeometry();
    }
    writeSettings(ini, settings);
    // A folder that cannot be written to costs the settings, never the close.
    if (!ini.save(path))
        qCWarning(lcApp) << "cannot write the settings file" << path;
}

} // namespace kolva
