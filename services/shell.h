#pragma once

#include <QRect>
#include <QString>

namespace kolva {

class FbDatabase;

// What the module windows and the other windows ask of the main window.
class Shell
{
public:
    virtual ~Shell() = default;
    virtual FbDatabase *database() = 0;
    virtual QString programFolder() const = 0;
    virtual QString workingFolder() const = 0;
    virtual QString documentsFolder() const = 0;
    virtual void showStatus(const QString &info) = 0;
    // The learner's progress in the module on screen ("Przeczytane: 12 z 40"); empty for none.
    virtual void showProgress(const QString &progress) { Q_UNUSED(progress) }
    virtual void runLinkCommand(const QString &command) = 0;

    // The list of presentation windows.
    virtual void removePresentationWindow(int number) = 0;
    virtual void selectActiveInWindowList() = 0;
    virtual void stopFocusTimers() = 0;
    // Whether "Szablon" shows the hint about editing a saved copy (stored in the settings file).
    virtual bool showSaveAsHint() const = 0;
    virtual void setShowSaveAsHint(bool on) = 0;
    // Presentation windows open just right of the main window.
    virtual QRect mainWindowGeometry() const = 0;
};

} // namespace kolva
