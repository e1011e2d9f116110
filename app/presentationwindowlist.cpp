/*
 * Keeps the open presentation windows, finds them again by key and mirrors their captions in a
 * combo box. The list owns the windows: a new one joins it after it has opened, and leaving the
 * list goes with its deletion. The box is rebuilt from the list on opening and closing, and its
 * sorted entries are matched to windows by caption, not by position.
 */
#include "presentationwindowlist.h"

#include "fbdatabase.h"
#include "modulesearchwindow.h"
#include "presentationframe.h"
#include "presentationwindow.h"

#include <QComboBox>
#include <QTimer>

#include <memory>

namespace kolva {

PresentationWindowList::PresentationWindowList(AppContext &context, Shell *shell, QComboBox *box, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_shell(shell)
    , m_box(box)
{
    connect(m_box, &QComboBox::activated, this, &PresentationWindowList::showChosenWindow);
}

PresentationWindowList::~PresentationWindowList()
{
    deleteAll();
}

// Affects windows opened from now on; those already open keep the search window they were given.
void PresentationWindowList::setSearchWindow(ModuleSearchWindow *search)
{
    m_search = search;
}

void PresentationWindowList::open(const QString &table, int topicId, int slideId, bool withStrip, const QString &key)
{
    for (PresentationWindow *window : std::as_const(m_windows)) {
        if (window->presentationKey != key)
            continue;
        window->showNormal();
        window->raise();
        window->activateWindow();
        FbQuery *slides = window->frame->slidesQuery;
        // A slide id of 0 stands for no particular slide and goes to the first one.
        if (slideId != 0)
            slides->locate(QStringLiteral("ID"), slideId);
        else
            slides->first();
        return;
    }
    // The unique_ptr owns the window until release(), so an exception from open() destroys it and
    // leaves list and box untouched. The number it took is not given out again.
    auto window = std::make_unique<PresentationWindow>(m_context, m_shell);
    window->presentationNumber = ++m_lastNumber;
    window->presentationKey = key;
    // Paging here moves the active module's tree too while the search window is shown, as paging in the module does.
    if (m_search) {
        // The callback is kept by the presentation window, which may outlive the search window;
        // the copied QPointer is null then.
        QPointer<ModuleSearchWindow> search = m_search;
        window->frame->trackSlide = [search](int presentationId, int slideNumber) {
            if (search && search->isVisible())
                search->trackSlide(presentationId, slideNumber);
        };
    }
    window->open(table, topicId, slideId, withStrip); // a window that cannot show its slides goes again
    m_windows.append(window.release());
    rebuildBox();
    selectActive();
    emit changed();
}

void PresentationWindowList::remove(int number)
{
    for (int i = 0; i < m_windows.size(); ++i) {
        if (m_windows[i]->presentationNumber == number) {
            m_windows.takeAt(i)->deleteLater();
            break;
        }
    }
    rebuildBox();
    emit changed();
}

void PresentationWindowList::closeAll()
{
    // The list is emptied before the first deletion, so a remove() called meanwhile finds no
    // window and cannot delete one twice.
    const QList<PresentationWindow *> windows = std::exchange(m_windows, {});
    for (PresentationWindow *window : windows) {
        window->frame->stop();
        delete window;
    }
    rebuildBox();
    emit changed();
}

void PresentationWindowList::minimizeAll()
{
    for (PresentationWindow *window : std::as_const(m_windows))
        window->showMinimized();
}

// Unlike closeAll this leaves the box alone and emits nothing, so the destructor does not need the
// box to exist still.
void PresentationWindowList::deleteAll()
{
    qDeleteAll(std::exchange(m_windows, {}));
}

void PresentationWindowList::rebuildBox()
{
    QStringList captions;
    for (PresentationWindow *window : std::as_const(m_windows))
        captions.append(window->windowTitle());
    captions.sort(Qt::CaseInsensitive);
    const QSignalBlocker quiet(m_box);
    m_box->clear();
    m_box->addItems(captions);
    // Filling an empty box selects its first entry, which may not be the active window;
    // selectActive() chooses afterwards.
    m_box->setCurrentIndex(-1);
}

void PresentationWindowList::selectActive()
{
    QString caption;
    for (PresentationWindow *window : std::as_const(m_windows)) {
        if (window->isActiveWindow())
            caption = window->windowTitle();
    }
    const QSignalBlocker quiet(m_box);
    const int index = caption.isEmpty() ? -1 : m_box->findText(caption, Qt::MatchExactly);
    // When no presentation window is active the box keeps its present entry.
    if (index >= 0)
        m_box->setCurrentIndex(index);
}

void PresentationWindowList::showChosenWindow()
{
    const QString caption = m_box->currentText();
    for (PresentationWindow *window : std::as_const(m_windows)) {
        // Windows that share a caption are all restored, since the box cannot tell them apart.
        if (window->windowTitle() == caption)
            window->showNormal();
    }
}

void PresentationWindowList::stopFocusTimers()
{
    for (PresentationWindow *window : std::as_const(m_windows))
        window->focusTimer->stop();
}

} // namespace kolva
