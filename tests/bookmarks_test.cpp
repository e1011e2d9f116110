// Bookmarks of slides: kept from the topic pages with Ctrl+D, listed in the "Zakładki" menu across restarts,
// opened through the link commands, removed.
#include "mainwindow.h"
#include "bookmarkactions.h"
#include "definitionsmodule.h"
#include "fixture.h"
#include "moduletabs.h"
#include "pagebrowser.h"
#include "presentationframe.h"
#include "programrun.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineProfile>

#include <sys/stat.h>

using namespace kolva;
using namespace kolva::testing;

namespace {

// The menu's items as a user sees them, the sub-menu's after a "/".
QStringList menuItems(QMenu *menu)
{
    // The menu is never opened here, so the signal is emitted by hand to let its listeners bring
    // the entries up to date before they are read.
    emit menu->aboutToShow();
    QStringList items;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        items.append(action->text());
        if (QMenu *sub = action->menu()) {
            for (QAction *inner : sub->actions())
                items.append(QStringLiteral("/ ") + inner->text());
        }
    }
    return items;
}

// Finds an item by the text menuItems() would list for it, and gives the first match or null, so
// callers check the result before triggering it. The "/ " prefix matters: a bookmark's caption
// stands both in the menu, where it opens the slide, and in the sub-menu, where it removes the
// bookmark.
QAction *menuItem(QMenu *menu, const QString &text)
{
    emit menu->aboutToShow();
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (QMenu *sub = action->menu()) {
            for (QAction *inner : sub->actions()) {
                if (QStringLiteral("/ ") + inner->text() == text)
                    return inner;
            }
        }
    }
    return nullptr;
}

} // namespace

class BookmarksTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContentFixture> m_content;
    // Shared by both runs of the restart test: what the first run stores here is what the second
    // one finds. The folder is deleted together with the test object.
    QTemporaryDir m_private;

private slots:
    void initTestCase()
    {
        // The content has to exist before the scheme is installed, since the scheme is given the
        // data folder inside it.
        m_content = std::make_unique<ContentFixture>(smallContent());
        installContentScheme(QWebEngineProfile::defaultProfile(), m_content->programFolder() + "dane");
        ::chmod(QFile::encodeName(m_private.path()).constData(), 0700);
    }

    void captions_andLinks_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("caption");
        // The module picks both the link's letters and the caption's word: PRAKTYK gives "PR" and
        // "Definicje", RADY gives "WR" and "Wskazówki". The link ends in the slide's id, 11, while
        // the caption shows its number within the topic, 2.
        QTest::newRow("definitions") << "PRAKTYK" << "Oświetlenie" << "OR0_PR_2_11" << "Oświetlenie — Definicje, slajd 2";
        // The ampersand checks that captionOf() returns the name as it is, without doubling the
        // character that menus use to mark a shortcut key.
        QTest::newRow("tips") << "RADY" << "Oczy & przerwy" << "OR0_WR_2_11" << "Oczy & przerwy — Wskazówki, slajd 2";
    }

    void captions_andLinks()
    {
        QFETCH(QString, module);
        QFETCH(QString, name);
        Bookmark bookmark;
        bookmark.kind = "slide";
        bookmark.module = module;
        bookmark.itemId = 2;
        bookmark.slideId = 11;
        bookmark.slide = 2;
        bookmark.name = name;
        QTEST(BookmarkActions::linkOf(bookmark), "link");
        QTEST(BookmarkActions::captionOf(bookmark), "caption");
    }

    void bookmark_keptAcrossARestart_opensItsSlide_andIsRemoved()
    {
        const QString caption = QStringLiteral("Oświetlenie stanowiska — Definicje, slajd 2");
        {
            // The inner block ends this run before the second one is built on the same folders, so
            // the second can know the bookmark only from what was stored.
            Run run(m_content->programFolder(), m_private.path());
            QVERIFY(run.waitForStartup());
            MainWindow *f = run.form();
            QVERIFY(!f->addBookmarkAction->isEnabled()); // the home page has no slide
            QCOMPARE(menuItems(f->bookmarksMenu), QStringList({"&Dodaj zakładkę", "(brak zakładek)"}));

            // A link command leads straight to item 2, slide 11, the same form of link that
            // linkOf() builds from a bookmark.
            f->runLinkCommand("OR0_PR_2_11");
            QCOMPARE(f->moduleTabs->currentWidget(), f->definitionsTab);
            QVERIFY(f->addBookmarkAction->isEnabled());
            f->addBookmarkAction->trigger();
            f->addBookmarkAction->trigger(); // the same place is kept once
            // With a bookmark kept, the "(brak zakładek)" line gives way to the caption, and the
            // removing sub-menu appears with the same caption inside.
            QCOMPARE(menuItems(f->bookmarksMenu),
                     QStringList({"&Dodaj zakładkę", caption, "&Usuń zakładkę", "/ " + caption}));
            // The menu could hide a duplicate, so the stored list is counted as well.
            const QVector<Bookmark> kept = run.learner->bookmarks();
            QCOMPARE(kept.size(), 1);
            QCOMPARE(kept[0].itemId, 2);
            QCOMPARE(kept[0].slideId, 11);

            // A group is no place for a bookmark.
            DefinitionsModule *definitions = run.program->windows().definitions;
            // Top-level nodes of the tree are groups. The trigger that follows must add nothing,
            // whether the action is disabled, in which case trigger() does nothing, or its handler
            // declines.
            definitions->tree->setCurrentIndex(definitions->tree->topLevelNode(0));
            f->addBookmarkAction->trigger();
            QCOMPARE(run.learner->bookmarks().size(), 1);
            // The answer is put in place before close(), so that a question asked while closing
            // finds it instead of waiting for a user.
            run.fakes.messages.answers = {true};
            f->close();
        }
        Run run(m_content->programFolder(), m_private.path());
        QVERIFY(run.waitForStartup());
        MainWindow *f = run.form();
        // The new run starts on the home page, so the definitions page seen after the trigger is
        // the bookmark's doing and not a remembered position.
        QCOMPARE(f->moduleTabs->currentWidget(), f->homeTab);
        QAction *open = menuItem(f->bookmarksMenu, caption);
        QVERIFY(open);
        open->trigger();
        QCOMPARE(f->moduleTabs->currentWidget(), f->definitionsTab);
        DefinitionsModule *definitions = run.program->windows().definitions;
        // Tab, slide and tree node are checked separately: the right tab alone could still show
        // another topic or the topic's first slide.
        QCOMPARE(definitions->presentation->slidesQuery->asInteger("ID"), 11);
        QCOMPARE(nodeName(definitions->currentNode()), QStringLiteral("Oświetlenie stanowiska"));

        QAction *remove = menuItem(f->bookmarksMenu, "/ " + caption);
        QVERIFY(remove);
        remove->trigger();
        // The stored list and the menu are both checked, as a bookmark gone from the menu alone
        // would return at the next start.
        QVERIFY(run.learner->bookmarks().isEmpty());
        QCOMPARE(menuItems(f->bookmarksMenu), QStringList({"&Dodaj zakładkę", "(brak zakładek)"}));
        run.fakes.messages.answers = {true};
        f->close();
    }
};

QTEST_MAIN(BookmarksTest)
#include "bookmarks_test.moc"
