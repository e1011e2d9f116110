/*
 * Turns the learner's bookmarks into menu entries and link commands. The menu is rebuilt from the
 * store each time it is about to open, so adding or removing a bookmark only has to change the
 * store. The two callbacks are tested when they are used, so they can be set after construction;
 * until then, adding and opening do nothing.
 */
#include "bookmarkactions.h"

#include "appcontext.h"
#include "linkcommands.h"

#include <QAction>
#include <QMenu>

namespace kolva {

namespace {

const QLatin1String kGlossaryKind("glossary");

// A menu shows "&" as the mark of its key letter: a name's own one is doubled.
QString menuText(const Bookmark &bookmark)
{
    return BookmarkActions::captionOf(bookmark).replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

BookmarkActions::BookmarkActions(AppContext &context, QMenu *menu, QAction *addAction, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_menu(menu)
    , m_addAction(addAction)
{
    // qOverload<>() picks the version without arguments, which asks currentPlace.
    connect(m_addAction, &QAction::triggered, this, qOverload<>(&BookmarkActions::addBookmark));
    connect(m_menu, &QMenu::aboutToShow, this, &BookmarkActions::fillMenu);
    fillMenu();
}

bool BookmarkActions::addBookmark()
{
    return addBookmark(currentPlace ? currentPlace() : std::nullopt);
}

bool BookmarkActions::addBookmark(const std::optional<Bookmark> &place)
{
    LearnerStore *store = m_context.learner;
    if (!store || !place)
        return false;
    // The name, the slide number and the time are not compared: the same slide under a changed
    // title is still a duplicate.
    for (const Bookmark &kept : store->bookmarks()) {
        if (kept.kind == place->kind && kept.module == place->module && kept.itemId == place->itemId &&
            kept.slideId == place->slideId)
            return false;
    }
    Bookmark bookmark = *place;
    bookmark.created = m_context.seams.clock->now();
    return store->addBookmark(bookmark);
}

void BookmarkActions::fillMenu()
{
    // clear() deletes actions that the menu itself owns, so the add action must have another owner
    // to be put back on the next line.
    m_menu->clear();
    m_menu->addAction(m_addAction);
    m_menu->addSeparator();
    const QVector<Bookmark> bookmarks = m_context.learner ? m_context.learner->bookmarks() : QVector<Bookmark>();
    if (bookmarks.isEmpty()) {
        m_menu->addAction(tr("(brak zakładek)"))->setEnabled(false);
        return;
    }
    for (const Bookmark &bookmark : bookmarks) {
        QAction *open = m_menu->addAction(menuText(bookmark));
        // The link is captured by value, because the list of bookmarks is gone by the time the
        // entry is clicked.
        const QString link = linkOf(bookmark);
        connect(open, &QAction::triggered, this, [this, link] {
            if (runLinkCommand)
                runLinkCommand(link);
        });
    }
    m_menu->addSeparator();
    QMenu *remove = m_menu->addMenu(tr("&Usuń zakładkę"));
    for (const Bookmark &bookmark : bookmarks) {
        // The id stays valid for removal even if the store's order changes while the menu is open.
        const qint64 id = bookmark.id;
        connect(remove->addAction(menuText(bookmark)), &QAction::triggered, this, [this, id] {
            if (m_context.learner)
                m_context.learner->removeBookmark(id);
        });
    }
}

std::optional<Bookmark> BookmarkActions::glossaryEntry(int entryId, const QString &heading)
{
    if (entryId == 0)
        return std::nullopt;
    Bookmark bookmark;
    bookmark.kind = QString(kGlossaryKind);
    bookmark.module = QStringLiteral("SLOWNIK");
    bookmark.itemId = entryId;
    bookmark.name = heading;
    return bookmark;
}

QString BookmarkActions::linkOf(const Bookmark &bookmark)
{
    // Entry 12 gives SL_12; the slide plays no part.
    if (bookmark.kind == kGlossaryKind)
        return QStringLiteral("SL_%1").arg(bookmark.itemId);
    return topicLinkCommand(bookmark.module, bookmark.itemId, bookmark.slideId);
}

QString BookmarkActions::captionOf(const Bookmark &bookmark)
{
    if (bookmark.kind == kGlossaryKind)
        return tr("%1 — Słownik").arg(bookmark.name);
    // RADY is the only module name tested; any other is captioned as Definicje.
    const QString module = bookmark.module == QLatin1String("RADY") ? tr("Wskazówki") : tr("Definicje");
    return tr("%1 — %2, slajd %3").arg(bookmark.name, module).arg(bookmark.slide);
}

} // namespace kolva
