#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QComboBox;

namespace kolva {

struct AppContext;
class ModuleSearchWindow;
class PresentationWindow;
class Shell;

// The presentation windows the program has open and the "Otwarte okna" box that lists them by caption. A link to a
// presentation already on screen raises its window at the linked slide; a new window gets the next number.
class PresentationWindowList : public QObject
{
    Q_OBJECT
public:
    PresentationWindowList(AppContext &context, Shell *shell, QComboBox *box, QObject *parent = nullptr);
    ~PresentationWindowList() override;

    // While this search window is on screen, paging in a presentation window moves the module's tree too.
    void setSearchWindow(ModuleSearchWindow *search);

    void open(const QString &table, int topicId, int slideId, bool withStrip, const QString &key);
    // Called from a window's own close handling: the window goes once that has returned.
    void remove(int number);
    void closeAll();
    void minimizeAll();
    // Windows go without being stopped first, for the end of the program.
    void deleteAll();
    // The box shows the caption of the active presentation window.
    void selectActive();
    void stopFocusTimers();

    bool isEmpty() const { return m_windows.isEmpty(); }
    const QList<PresentationWindow *> &windows() const { return m_windows; }
    // The number the last window opened got; numbers are not reused while the program runs.
    int lastNumber() const { return m_lastNumber; }

signals:
    // A window was opened or closed.
    void changed();

private:
    void rebuildBox();
    void showChosenWindow();

    AppContext &m_context;
    Shell *m_shell;
    QComboBox *m_box;
    QPointer<ModuleSearchWindow> m_search;
    QList<PresentationWindow *> m_windows;
    int m_lastNumber = 0;
};

} // namespace kolva
