#pragma once

#include "learnerstore.h"

#include <QObject>

#include <functional>
#include <optional>

class QAction;
class QMenu;

namespace kolva {

struct AppContext;

// The learner's bookmarks: "Dodaj zakładkę" (Ctrl+D) keeps the slide on screen, or the glossary entry of the glossary
// window, in the learner's store, and the "Zakładki" menu lists them to open one (through the link commands, as a link
// on a page would) or remove it.
class BookmarkActions : public QObject
{
    Q_OBJECT
public:
    BookmarkActions(AppContext &context, QMenu *menu, QAction *addAction, QObject *parent = nullptr);

    // The place on screen worth a bookmark; none where there is no slide.
    std::function<std::optional<Bookmark>()> currentPlace;
    // Runs a link command of the program.
    std::function<void(const QString &command)> runLinkCommand;

    // Keeps the current place; a place already kept is not kept twice. False when nothing was added.
    bool addBookmark();
    bool addBookmark(const std::optional<Bookmark> &place);
    // Fills the menu from the store: the add action, the bookmarks, and a sub-menu to remove them.
    void fillMenu();

    // A glossary entry's bookmark; none for no entry.
    static std::optional<Bookmark> glossaryEntry(int entryId, const QString &heading);

    // "OR0_PR_<presentation>_<slide>" for a bookmark of the definitions module, "OR0_WR_..." of the tips module,
    // "SL_<entry>" for a glossary entry.
    static QString linkOf(const Bookmark &bookmark);
    // "<name> — <module>, slajd <n>", or "<headword> — Słownik".
    static QString captionOf(const Bookmark &bookmark);

private:
    AppContext &m_context;
    QMenu *m_menu;
    QAction *m_addAction;
};

} // namespace kolva
