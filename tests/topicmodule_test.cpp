#include "definitionsmodule.h"
#include "learnerstore.h"
#include "presentationframe.h"
#include "tipsmodule.h"
#include "appcontext.h"
#include "fakeseams.h"
#include "fixture.h"
#include "hostedmodule.h"
#include "itemnames.h"
#include "pagebrowser.h"
#include "panelhost.h"
#include "records.h"
#include "windowenvironment.h"

#include <QApplication>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineProfile>

using namespace kolva;
using namespace kolva::testing;

namespace {

QMap<QString, QString> content()
{
    QString definitions = nodeRecord(1, 0, "G", 2, "Stanowisko") + nodeRecord(2, 1, "G", 1, "Krzesło") +
                      nodeRecord(3, 2, "P", 1, "Oparcie") + nodeRecord(4, 1, "P", 2, "Monitor") +
                      nodeRecord(5, 0, "G", 1, "Pusta grupa") +
                      nodeRecord(6, 0, "G", 3, "Przykłady/Zagadnienia pokrewne") + nodeRecord(7, 6, "P", 1, "Ukryta") +
                      nodeRecord(8, 0, "p", 4, "Małe p") + nodeRecord(9, 0, "", 5, "Bez typu") +
                      nodeRecord(10, 77, "P", 1, "Sierota") + slideRecord(30, 3, 1, "<p>Slajd 30</p>") +
                      slideRecord(31, 3, 2, "<p>Slajd 31</p>") + slideRecord(40, 4, 1, "<p>Slajd 40</p>") +
                      slideRecord(70, 7, 1, "<p>Slajd 70</p>");
    return {{"praktyk.rec", definitions}};
}

QStringList topLevel(NodeTreeView *tree)
{
    QStringList names;
    for (int i = 0; i < tree->topLevelCount(); ++i)
        names.append(tree->topLevelNode(i).data().toString());
    return names;
}

// Drags the splitter's handle with the mouse, in steps, until the tree pane is width pixels wide, and lets go.
void dragSplitter(TreeListModule *module, int width)
{
    QSplitter *splitter = module->splitter;
    QWidget *handle = splitter->handle(1);
    const int y = handle->height() / 2;
    const QPoint grip(handle->width() / 2, y);
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    const int from = splitter->sizes().first();
    const int step = width < from ? -10 : 10;
    for (int x = from + step; step < 0 ? x > width : x < width; x += step)
        QTest::mouseMove(handle, handle->mapFromGlobal(splitter->mapToGlobal(QPoint(x + grip.x(), y))));
    const QPoint end = handle->mapFromGlobal(splitter->mapToGlobal(QPoint(width + grip.x(), y)));
    QTest::mouseMove(handle, end);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, end);
}

} // namespace

class TopicModuleTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContentFixture> m_content;
    std::unique_ptr<HostedModule<DefinitionsModule>> m_hosted;
    WindowEnvironment *m_env = nullptr;
    TopicModule *m_module = nullptr;

    // Puts the module's panel into a window of its own, as the main window puts it into a tab, and starts it.
    static std::unique_ptr<QWidget> startModule(TopicModule *module)
    {
        auto host = hostPanel(module->content);
        module->start();
        return host;
    }

private slots:
    void initTestCase()
    {
        m_content = std::make_unique<ContentFixture>(content());
        installContentScheme(QWebEngineProfile::defaultProfile(), m_content->programFolder() + "dane");
    }

    void init()
    {
        m_hosted = std::make_unique<HostedModule<DefinitionsModule>>(m_content->programFolder());
        m_env = &m_hosted->env;
        m_module = m_hosted->module.get();
    }

    void cleanup() { m_hosted.reset(); }

    void moduleStart_buildsTheTreeWithoutRelatedTopicsAndOrphans_andShowsTheFirstGroup()
    {
        NodeTreeView *tree = m_module->tree;
        QCOMPARE(topLevel(tree), QStringList({"Pusta grupa", "Stanowisko", "Małe p", "Bez typu"}));
        QModelIndex workstation = tree->topLevelNode(1);
        QCOMPARE(tree->model()->rowCount(workstation), 2);
        QCOMPARE(childNode(childNode(workstation, 0), 0).data().toString(), QStringLiteral("Oparcie"));
        QCOMPARE(childNode(childNode(workstation, 0), 0).data(KindRole).toInt(), 1);
        QCOMPARE(tree->topLevelNode(2).data(KindRole).toInt(), 0); // a lower-case "p" is a group
        QCOMPARE(tree->topLevelNode(3).data(KindRole).toInt(), 0);
        // The first node is shown: an empty group lists nothing, and its name goes to the status bar.
        QCOMPARE(tree->currentIndex(), tree->topLevelNode(0));
        QVERIFY(m_module->groupList->isVisible());
        QVERIFY(!m_module->presentation->isVisible());
        QCOMPARE(m_module->groupList->model()->rowCount(), 0);
        QCOMPARE(m_env->shell.statuses.last(), QStringLiteral("Pusta grupa"));
        QVERIFY(m_env->fakes.messages.messages.isEmpty());
    }

    void selectingNodes_groupListsChildren_presentationShowsSlides()
    {
        NodeTreeView *tree = m_module->tree;
        tree->setCurrentIndex(tree->topLevelNode(1));
        QCOMPARE(gridNames(m_module->groupList), QStringList({"Krzesło", "Monitor"}));
        QVERIFY(!m_module->groupList->model()->index(0, 0).data(Qt::DecorationRole).isNull());
        tree->setCurrentIndex(childNode(tree->topLevelNode(1), 1));
        QVERIFY(m_module->presentation->isVisible());
        QVERIFY(!m_module->groupList->isVisible());
        QCOMPARE(m_module->title(), QStringLiteral("Monitor"));
        // The slide's page is in the status bar once it is on screen.
        QTRY_COMPARE(m_env->shell.statuses.last(), QStringLiteral("Monitor;  Slajd 1 z 1"));
        QCOMPARE(m_module->currentTopicLink(), QStringLiteral("OR0_PR_4_40"));
    }

    // A presentation shown to its last slide, in the module or after "Dalej", counts as read: kept in the learner's
    // store, counted over the module's own tree and shown with a faded bullet in its group's grid.
    void lastSlide_marksThePresentationRead_inTheStoreTheCountAndTheGrid()
    {
        QTemporaryDir folder;
        LearnerStore store(folder.filePath("learner.sqlite"));
        m_env->context.learner = &store;
        // A presentation under the related topics is not in the module's tree and does not count.
        QVERIFY(store.markPresentationRead("PRAKTYK", 7, QDateTime::currentDateTime()));
        QCOMPARE(m_module->progressText(), QStringLiteral("Przeczytane: 0 z 2"));
        const auto readMarks = [this] {
            QStringList marks;
            for (int row = 0; row < m_module->groupList->model()->rowCount(); ++row)
                marks.append(m_module->groupList->model()->index(row, 0).data(Qt::AccessibleTextRole).toString());
            return marks;
        };

        NodeTreeView *tree = m_module->tree;
        const QModelIndex chair = childNode(tree->topLevelNode(1), 0);
        tree->setCurrentIndex(childNode(chair, 0)); // Oparcie: slides 30 and 31
        QVERIFY(!store.isPresentationRead("PRAKTYK", 3));
        // A page slide is read once its page is on screen.
        m_module->presentation->nextAction->trigger();
        QTRY_VERIFY(store.isPresentationRead("PRAKTYK", 3));
        QCOMPARE(m_env->shell.progress, QStringLiteral("Przeczytane: 1 z 2"));
        m_env->shell.progress.clear();
        m_module->presentation->previousAction->trigger();
        QTRY_VERIFY(m_module->presentation->statusText().endsWith("Slajd 1 z 2"));
        m_module->presentation->nextAction->trigger();
        QTRY_VERIFY(m_module->presentation->statusText().endsWith("Slajd 2 z 2"));
        QCOMPARE(m_env->shell.progress, QString()); // read once, told once

        tree->setCurrentIndex(tree->topLevelNode(1)); // Stanowisko: Krzesło (a group), Monitor (not read)
        QCOMPARE(gridNames(m_module->groupList), QStringList({"Krzesło", "Monitor"}));
        QCOMPARE(readMarks(), QStringList({"", ""}));
        tree->setCurrentIndex(chair);
        QCOMPARE(readMarks(), QStringList({"Przeczytana"}));

        tree->setCurrentIndex(childNode(tree->topLevelNode(1), 1)); // Monitor: one slide, read once it is shown
        QTRY_COMPARE(m_env->shell.progress, QStringLiteral("Przeczytane: 2 z 2"));
        QCOMPARE(store.readPresentations("PRAKTYK"), QSet<int>({3, 4, 7}));
        QVERIFY(store.readPresentations("RADY").isEmpty());
        m_env->context.learner = nullptr;
        QCOMPARE(m_module->progressText(), QString());
    }

    // As in a presentation window, Alt+Right and Alt+Left turn the slides: from the tree as from the slide itself.
    void altArrows_turnTheSlides_fromTheTreeAndFromTheSlide()
    {
        NodeTreeView *tree = m_module->tree;
        tree->setCurrentIndex(childNode(childNode(tree->topLevelNode(1), 0), 0)); // Oparcie: slides 30 and 31
        PresentationFrame *presentation = m_module->presentation;
        QCOMPARE(presentation->slidesQuery->asInteger("ID"), 30);
        QVERIFY(QTest::qWaitForWindowActive(tree->window()));
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(presentation->slidesQuery->asInteger("ID"), 31);
        QWidget *slide = presentation->browser->focusProxy() ? presentation->browser->focusProxy() : presentation->browser;
        slide->setFocus();
        QTest::keyClick(slide, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(presentation->slidesQuery->asInteger("ID"), 30);
        QTest::keyClick(slide, Qt::Key_Left, Qt::AltModifier); // the first slide: nothing before it
        QCOMPARE(presentation->slidesQuery->asInteger("ID"), 30);
    }

    // A picture slide has no page to keep the keyboard: stepping onto one from the page must not send the focus out
    // of the module, where Alt and the arrows no longer turn the slides.
    void altArrows_fromTheSlide_keepTheFocusOnTheSlide_acrossPictureSlides()
    {
        const QString picture = QStringLiteral("@slide\nid: 21\ntopic: 2\norder: 2\ntype: PNG\nname: Obraz\n"
                                               "file: obraz.png\n\n");
        ContentFixture mixed({{"rady.rec", nodeRecord(1, 0, "G", 1, "Grupa") + nodeRecord(2, 1, "P", 1, "Temat") +
                                               slideRecord(20, 2, 1, "<p>Pierwszy</p>") + picture +
                                               slideRecord(22, 2, 3, "<p>Trzeci</p>")},
                              {"pictures/rady/obraz.svg",
                               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\"/>"}});
        HostedModule<TipsModule> hosted(mixed.programFolder());
        TipsModule *tips = hosted.module.get();
        tips->tree->setCurrentIndex(childNode(tips->tree->topLevelNode(0), 0));
        PresentationFrame *presentation = tips->presentation;
        QCOMPARE(presentation->slidesQuery->asInteger("ID"), 20);
        QVERIFY(QTest::qWaitForWindowActive(tips->tree->window()));
        const auto onTheSlide = [presentation] {
            const QWidget *focused = QApplication::focusWidget();
            return focused && presentation->isAncestorOf(focused) && focused->isVisible();
        };
        QWidget *page = presentation->browser->focusProxy() ? presentation->browser->focusProxy() : presentation->browser;
        page->setFocus();
        QVERIFY(onTheSlide());
        for (const int expected : {21, 22, 21, 20}) {
            const bool forward = expected > presentation->slidesQuery->asInteger("ID");
            QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Right : Qt::Key_Left, Qt::AltModifier);
            QCOMPARE(presentation->slidesQuery->asInteger("ID"), expected);
            QTRY_VERIFY2(onTheSlide(), qPrintable(QStringLiteral("after slide %1 the focus is on %2")
                                                  .arg(expected)
                                                  .arg(QApplication::focusWidget()
                                                           ? QApplication::focusWidget()->objectName()
                                                           : QStringLiteral("nothing"))));
        }
        QVERIFY(hosted.env.fakes.messages.messages.isEmpty());
    }

    void openGridRow_groupKeepsTheGridFocused_presentationFocusesTheTree()
    {
        NodeTreeView *tree = m_module->tree;
        tree->setCurrentIndex(tree->topLevelNode(1));
        m_module->groupList->setFocus();
        m_module->openListRow(0); // Krzesło, a group
        QCOMPARE(tree->currentIndex().data().toString(), QStringLiteral("Krzesło"));
        QCOMPARE(gridNames(m_module->groupList), QStringList({"Oparcie"}));
        QVERIFY(m_module->groupList->hasFocus());
        m_module->groupList->setCurrentIndex(m_module->groupList->model()->index(0, 1));
        QTest::keyClick(m_module->groupList, Qt::Key_Return);
        QCOMPARE(tree->currentIndex().data().toString(), QStringLiteral("Oparcie"));
        QVERIFY(m_module->presentation->isVisible());
        QVERIFY(tree->hasFocus());
    }

    void showTopic_findsTopicAndSlide_orFails()
    {
        QVERIFY(m_module->showTopic(3, 31));
        QCOMPARE(m_module->tree->currentIndex().data().toString(), QStringLiteral("Oparcie"));
        QCOMPARE(m_module->title(), QStringLiteral("Krzesło"));
        QCOMPARE(m_module->currentTopicLink(), QStringLiteral("OR0_PR_3_31"));

        QVERIFY(!m_module->showTopic(3, 99)); // the topic is shown, the slide is not there
        QCOMPARE(m_module->tree->currentIndex().data().toString(), QStringLiteral("Oparcie"));
        QCOMPARE(m_env->fakes.messages.messages, QStringList({"Nie odnaleziono slajdu ID=99"}));

        QVERIFY(!m_module->showTopic(7, 0)); // under the related topics: not in the normal tree
        QVERIFY(!m_module->tree->currentIndex().isValid());
        QCOMPARE(m_module->currentTopicLink(), QString());
    }

    void clickOnTheTreesEmptySpace_keepsTheNodeSelected()
    {
        NodeTreeView *tree = m_module->tree;
        tree->setCurrentIndex(tree->topLevelNode(1));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(40, tree->viewport()->height() - 4));
        QCOMPARE(tree->currentIndex(), tree->topLevelNode(1));
        QVERIFY(tree->selectionModel()->isSelected(tree->currentIndex()));
    }

    void treePane_switchAndSplitter()
    {
        NodeTreeView *tree = m_module->tree;
        m_module->toggleTree();
        QVERIFY(tree->isHidden());
        QCOMPARE(m_module->splitter->sizes().first(), 16);
        m_module->toggleTree();
        QVERIFY(!tree->isHidden());
        QCOMPARE(m_module->splitter->sizes().first(), 300);
        QVERIFY(tree->hasFocus());

        m_module->splitter->setSizes({200, 700});
        m_module->splitterMoved();
        QCOMPARE(m_module->treeWidth, 200);
        m_module->splitter->setSizes({60, 840});
        m_module->splitterMoved();
        QVERIFY(tree->isHidden());
        QCOMPARE(m_module->splitter->sizes().first(), 16);
        m_module->toggleTree();
        QCOMPARE(m_module->splitter->sizes().first(), 200);
        // The pane never grows to 400.
        m_module->splitter->setSizes({500, 400});
        QApplication::processEvents();
        QVERIFY(m_module->treePane->width() < 400);
    }

    // As in the main window: the module starts while its page is neither current nor laid out, then its page is
    // shown; switching the pane off and on gives it back its designed width.
    void treePane_startedOnAHiddenPage_comesBackAtTheDesignedWidth()
    {
        DefinitionsModule definitions(m_env->context, &m_env->shell);
        QWidget window;
        window.resize(1000, 700);
        auto *pages = new QTabWidget(&window);
        (new QVBoxLayout(&window))->addWidget(pages);
        pages->addTab(new QWidget, "Strona główna");
        auto *page = new QWidget;
        (new QVBoxLayout(page))->addWidget(definitions.content);
        pages->addTab(page, "Definicje i przykłady");
        pages->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        definitions.start();
        pages->show();
        pages->setCurrentWidget(page);
        QTRY_VERIFY(definitions.tree->isVisible());
        definitions.toggleTree();
        QCOMPARE(definitions.splitter->sizes().first(), 16);
        definitions.toggleTree();
        QCOMPARE(definitions.splitter->sizes().first(), 300);
        definitions.stop();
        definitions.content->setParent(&definitions);
    }

    // The user's drag: every width it passes is only on the way; switching the pane on again gives back the width
    // where the last drag that left the tree open ended.
    void treePane_afterDrags_comesBackAtTheWidthWhereTheLastOpenDragEnded()
    {
        dragSplitter(m_module, 200);
        QCOMPARE(m_module->splitter->sizes().first(), 200);
        m_module->toggleTree();
        m_module->toggleTree();
        QCOMPARE(m_module->splitter->sizes().first(), 200);

        dragSplitter(m_module, 40);
        QVERIFY(m_module->tree->isHidden());
        QCOMPARE(m_module->splitter->sizes().first(), 16);
        m_module->toggleTree();
        QVERIFY(!m_module->tree->isHidden());
        QCOMPARE(m_module->splitter->sizes().first(), 200);
    }

    void treePaneOff_keepsItsButtonAtTheTop()
    {
        const QPoint shown = m_module->treeToggle->mapTo(m_module->treePane, QPoint());
        m_module->toggleTree();
        QTRY_COMPARE(m_module->treePane->width(), 16);
        QCOMPARE(m_module->treeToggle->mapTo(m_module->treePane, QPoint()).y(), shown.y());
    }

    void collapseAll_movesADeepSelectionToItsTopLevelAncestor()
    {
        NodeTreeView *tree = m_module->tree;
        m_module->expandAll();
        QVERIFY(tree->isExpanded(childNode(tree->topLevelNode(1), 0)));
        tree->setCurrentIndex(childNode(childNode(tree->topLevelNode(1), 0), 0));
        m_module->collapseAll();
        QCOMPARE(tree->currentIndex(), tree->topLevelNode(1));
        QVERIFY(!tree->isExpanded(tree->topLevelNode(1)));
        QCOMPARE(gridNames(m_module->groupList), QStringList({"Krzesło", "Monitor"}));
    }

    void buildTree_withRelated_showsTheRelatedGroup()
    {
        m_module->buildTopicTree(true);
        QCOMPARE(topLevel(m_module->tree),
                 QStringList({"Pusta grupa", "Stanowisko", "Przykłady/Zagadnienia pokrewne", "Małe p", "Bez typu"}));
    }

    // A node that names itself as its parent (ID 0 among the top-level nodes, POPID 0) is shown once, with nothing of
    // itself below it; the rest of the tree is whole.
    void moduleStart_aNodeThatIsItsOwnParent_isShownOnce()
    {
        ContentFixture own(
            {{"rady.rec", nodeRecord(3, 0, "G", 1, "Sam sobie rodzicem") + nodeRecord(1, 0, "G", 2, "Grupa") +
                              nodeRecord(2, 1, "P", 1, "Temat") + slideRecord(20, 2, 1, "<p>Slajd</p>")}});
        // Node 0 under node 0: the content tool numbers rows from 1, another author's tool may not.
        QVERIFY(alterContentDatabase(own.databasePath(), {"UPDATE RADY1 SET ID = 0 WHERE ID = 3"}));
        HostedModule<TipsModule> hosted(own.programFolder());
        NodeTreeView *tree = hosted.module->tree;
        QCOMPARE(topLevel(tree), QStringList({"Sam sobie rodzicem", "Grupa"}));
        QCOMPARE(tree->model()->rowCount(tree->topLevelNode(0)), 0);
        QCOMPARE(tree->model()->rowCount(tree->topLevelNode(1)), 1);
        QCOMPARE(childNode(tree->topLevelNode(1), 0).data().toString(), QStringLiteral("Temat"));
        QVERIFY(hosted.env.fakes.messages.messages.isEmpty());
    }

    void tipsModule_emptyTree_reportsNothingFound_andSwitchingOnKeepsTheFocus()
    {
        TipsModule tips(m_env->context, &m_env->shell);
        auto host = startModule(&tips);
        QCOMPARE(m_env->fakes.messages.messages, QStringList({"Nie znaleziono pasujących wpisów."}));
        QVERIFY(!tips.groupList->isVisible());
        tips.toggleTree();
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        tips.toggleTree();
        QVERIFY(!tips.tree->isHidden());
        QVERIFY(!tips.tree->hasFocus());
        tips.stop();
        tips.content->setParent(&tips);
    }
};

int main(int argc, char *argv[])
{
    registerContentScheme();
    kolva::composePagesInSoftware(); // as the program does
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TopicModuleTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "topicmodule_test.moc"
