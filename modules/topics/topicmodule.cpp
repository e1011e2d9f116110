/*
 * Shows a tree of groups and presentations whose current node decides whether the right pane holds
 * a group's list or a presentation's slides. The tree rows are read once at start and kept, so a
 * search and its end rebuild the tree from memory. Tree changes made in code block the tree's
 * signals, so code that wants the node displayed then calls showSelectedNode() or loads the
 * presentation itself. Slides shown are recorded as the place to resume at, unless m_startingUp is
 * set.
 */
#include "topicmodule.h"

#include "presentationframe.h"
#include "appcontext.h"
#include "contentqueries.h"
#include "fbdatabase.h"
#include "shell.h"
#include "slideindexservice.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace kolva {

namespace {

// The numbers are shared with TreeListModule, which tests for 0 as a group and 1 as a presentation
// when it opens and fills list rows, so they can't be changed here alone.
enum NodeKind
{
    GroupNode = 0,
    PresentationNode = 1,
    FoundSlideNode = 2
};

// An invalid index yields 0, the same as GroupNode, so callers that must tell the two apart check
// isValid() first.
int kindOf(const QModelIndex &node)
{
    return node.data(KindRole).toInt();
}

} // namespace

TopicModule::TopicModule(AppContext &context, Shell *shell, const QString &module, const QString &code, QWidget *parent)
    : TreeListModule(context, shell, module, parent)
    , m_module(module)
    , m_code(code)
{
    treeQuery = queries::tree(shell->database(), module + QLatin1Char('1'), this);
    wholeTreeQuery = queries::wholeTree(shell->database(), module + QLatin1Char('1'), this);
    searchQuery = queries::slideSearch(shell->database(), module, this);
    presentation = new PresentationFrame(context, shell, listPane);
    presentation->setObjectName(QStringLiteral("presentation"));
    presentation->showsStatus = true;
    listPane->layout()->addWidget(presentation);
    presentation->hide();
    // As in a presentation window: Alt+Right and Alt+Left turn the slides from anywhere on the module's page.
    presentation->nextAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    presentation->previousAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    for (QAction *action : {presentation->nextAction, presentation->previousAction}) {
        // This context covers the widget that holds the action and its children; adding the
        // actions to content makes the keys work from the tree and the list too.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        content->addAction(action);
    }
    connect(presentation, &PresentationFrame::presentationRead, this, [this] { m_shell->showProgress(progressText()); });
    connect(presentation, &PresentationFrame::slideShown, this, &TopicModule::recordResumePlace);
}

QString TopicModule::relatedTopicsName()
{
    return QStringLiteral("Przykłady/Zagadnienia pokrewne");
}

NodeForest TopicModule::topicForest(bool includeRelated) const
{
    // A kind of -1 drops the row. The match is by name, so renaming that group in the data would
    // bring it into the normal tree.
    return buildNodeForest(m_treeRows, [includeRelated](const Row &row) {
        if (!includeRelated && row.name == relatedTopicsName())
            return -1;
        return row.type == QLatin1String("P") ? int(PresentationNode) : int(GroupNode);
    });
}

void TopicModule::buildTopicTree(bool includeRelated)
{
    showForest(topicForest(includeRelated));
}

void TopicModule::startModule()
{
    presentation->start();
    // The content does not change while the program runs: the rows serve the search and its end as well.
    m_treeRows = readTreeRows(wholeTreeQuery);
    buildTopicTree(false);
    m_presentationIds.clear();
    // Taken from the normal tree, so presentations found just under the related topics don't count
    // in progressText(); an ID standing at several nodes counts once.
    for (const TreeNode &node : tree->nodes()->forest().nodes) {
        if (node.kind == PresentationNode)
            m_presentationIds.insert(node.id);
    }
    // Must be set before the first node is displayed: a slide shown here reaches
    // recordResumePlace() through slideShown and would overwrite the learner's saved place.
    const QScopedValueRollback<bool> startingUp(m_startingUp, true);
    showSelectedNode();
}

void TopicModule::recordResumePlace()
{
    if (!m_context.learner || m_startingUp)
        return;
    const std::optional<Bookmark> place = currentBookmark();
    if (!place)
        return;
    ResumePlace resume;
    resume.module = place->module;
    resume.nodeId = place->itemId;
    resume.slideId = place->slideId;
    resume.slide = place->slide;
    resume.name = place->name;
    resume.savedAt = m_context.seams.clock->now();
    m_context.learner->saveResumePlace(resume);
}

void TopicModule::stopModule()
{
    presentation->stop();
    treeQuery->close();
}

void TopicModule::displayNode(const QModelIndex &node)
{
    if (!node.isValid()) {
        showList(false);
        presentation->hide();
        m_context.seams.messages->showMessage(tr("Nie znaleziono pasujących wpisów."));
        return;
    }
    const int kind = kindOf(node);
    switch (kind) {
    case GroupNode:
        showList(true);
        presentation->hide();
        m_title = nodeName(node);
        // A module starting behind another page leaves that page's status alone.
        if (content->isVisible())
            m_shell->showStatus(m_title);
        showGroupList(treeQuery, node.data(IdRole).toInt());
        break;
    case PresentationNode:
        showList(false);
        presentation->show();
        m_title = nodeName(node);
        presentation->loadPresentation(m_module, node.data(IdRole).toInt(), 0, m_title, phrase);
        break;
    case FoundSlideNode:
        // A found slide carries its presentation's ID in IdRole and the slide's own ID in
        // DataRole, as search() stored them.
        showList(false);
        presentation->show();
        m_title = nodeName(node.parent());
        presentation->loadPresentation(m_module, node.data(IdRole).toInt(), node.data(DataRole).toInt(), m_title,
                                       phrase);
        break;
    default:
        m_context.seams.messages->showMessage(tr("Nieznany typ: '") + QString::number(kind) + QLatin1Char('\''));
        break;
    }
}

bool TopicModule::showTopic(int topicId, int slideId)
{
    ensureStarted();
    // selectNode() is quiet and displays nothing, so the frame is loaded here directly, which also
    // lets the result of loadPresentation() tell whether the slide was found.
    if (!selectNode(topicId))
        return false;
    showList(false);
    presentation->show();
    // A top-level presentation has no parent: its own name is the title then.
    const QModelIndex node = currentNode();
    m_title = nodeName(node.parent().isValid() ? node.parent() : node);
    return !presentation->loadPresentation(m_module, topicId, slideId, m_title, phrase).isEmpty();
}

void TopicModule::search(const QString &text)
{
    ensureStarted();
    phrase = text.toLower();
    if (!treeShown())
        toggleTree();

    NodeForest found = topicForest(true);
    // The first presentation node of each ID, in tree order.
    QHash<int, int> presentations;
    for (const int node : found.inTreeOrder()) {
        const TreeNode &presentationNode = found.nodes[node];
        if (presentationNode.kind == PresentationNode && !presentations.contains(presentationNode.id))
            presentations.insert(presentationNode.id, node);
    }

    const SlideIndex *searchIndex = m_context.slideIndex ? m_context.slideIndex->index() : nullptr;
    // Hits for a presentation without a node are dropped. The name must keep the form "Slajd 7",
    // since trackSlide() finds the node by that text.
    for (const SlideHit &hit : findSlides(searchQuery, m_module, phrase, searchIndex)) {
        const auto presentationNode = presentations.constFind(hit.presentationId);
        if (presentationNode == presentations.cend())
            continue;
        found.add(*presentationNode, hit.presentationId, FoundSlideNode,
                  QStringLiteral("Slajd ") + QString::number(hit.number), hit.slideId);
    }

    // Only the found slides stay, with the presentations and groups above them.
    showForest(found.prunedTo([](const TreeNode &node) { return node.kind == FoundSlideNode; }));
    {
        const QSignalBlocker quiet(tree);
        tree->expandAll();
    }
    // showForest() has made the first top-level node current; without hits the index is invalid
    // and displayNode() reports that nothing was found.
    showSelectedNode();
    tree->scrollToTop();
    tree->horizontalScrollBar()->setValue(0);
    tree->setFocus(Qt::OtherFocusReason);
}

void TopicModule::endSearch()
{
    if (!isStarted())
        return;
    // The presentation starts again because the search ended, not because the learner went there.
    const QScopedValueRollback<bool> notTheLearners(m_startingUp, true);
    // Kind and ID are read before buildTopicTree() replaces the nodes the index points to. A found
    // slide turns into its presentation: leaving "Slajd 7" of presentation 12 gives
    // PresentationNode and 12, because both nodes carry that ID.
    const QModelIndex selected = currentNode();
    const bool hadNode = selected.isValid();
    const int kind = hadNode && kindOf(selected) == GroupNode ? GroupNode : PresentationNode;
    const int state = hadNode ? selected.data(IdRole).toInt() : 0;
    buildTopicTree(false);
    phrase.clear();
    presentation->clearHighlight();
    if (hadNode) {
        const QSignalBlocker quiet(tree);
        const QModelIndex same =
            tree->findFirst([kind, state](const TreeNode &node) { return node.kind == kind && node.id == state; });
        // Without a match, as for a presentation that stands just under the related topics, the
        // first top-level node stays current.
        if (same.isValid())
            tree->setCurrentIndex(same);
    }
    showSelectedNode();
}

// Selects in two steps, so that the presentation stays current where the slide has no node, as in
// the normal tree. Signals are blocked so that neither step makes displayNode() load the
// presentation again.
void TopicModule::trackSlide(int presentationId, int slideNumber)
{
    const QSignalBlocker quiet(tree);
    const QString text = QStringLiteral("Slajd ") + QString::number(slideNumber);
    const QModelIndex presentationNode = tree->findFirst([presentationId](const TreeNode &node) {
        return node.kind == PresentationNode && node.id == presentationId;
    });
    if (presentationNode.isValid())
        tree->setCurrentIndex(presentationNode);
    const QModelIndex slideNode = tree->findFirst([presentationId, &text](const TreeNode &node) {
        return node.kind == FoundSlideNode && node.id == presentationId && node.name == text;
    });
    if (slideNode.isValid())
        tree->setCurrentIndex(slideNode);
}

QSet<int> TopicModule::readListRows() const
{
    return m_context.learner ? m_context.learner->readPresentations(m_module) : QSet<int>();
}

QString TopicModule::progressText() const
{
    if (!m_context.learner || !isStarted())
        return QString();
    // Intersected, so the first number can't exceed the second: with 3, 5 and 90 read and 3, 5 and
    // 8 in the tree it gives "Przeczytane: 2 z 3".
    const QSet<int> read = m_context.learner->readPresentations(m_module) & m_presentationIds;
    return tr("Przeczytane: %1 z %2").arg(read.size()).arg(m_presentationIds.size());
}

QString TopicModule::statusText() const
{
    // isHidden() tells what displayNode() last chose even while the whole page is behind another,
    // where isVisible() would be false either way.
    return presentation->isHidden() ? m_title : presentation->statusText();
}

std::optional<Bookmark> TopicModule::currentBookmark() const
{
    FbQuery *slides = presentation->slidesQuery;
    const QModelIndex node = currentNode();
    const int kind = kindOf(node);
    // With no current node kindOf() gives GroupNode, so this test covers that case too.
    if ((kind != PresentationNode && kind != FoundSlideNode) || !slides->isOpen() || slides->isEmpty())
        return std::nullopt;
    Bookmark bookmark;
    bookmark.kind = QStringLiteral("slide");
    bookmark.module = m_module;
    bookmark.itemId = presentation->presentationId();
    bookmark.slideId = slides->asInteger(QStringLiteral("ID"));
    bookmark.slide = slides->asInteger(QStringLiteral("KOLEJ"));
    // The presentation's own name (a link command titles the frame after the group above it).
    bookmark.name = nodeName(kind == PresentationNode ? node : node.parent());
    return bookmark;
}

QString TopicModule::currentTopicLink() const
{
    const int id = selectedNodeId();
    if (id == 0)
        return QString();
    FbQuery *slides = presentation->slidesQuery;
    // The slide part is the ID of the slide's row, not its number, and 0 without an open slide:
    // topic 12 and slide row 340 under the code PR give OR0_PR_12_340.
    const int slide = slides->isOpen() && !slides->isEmpty() ? slides->asInteger(QStringLiteral("ID")) : 0;
    return QStringLiteral("OR0_%1_%2_%3").arg(m_code).arg(id).arg(slide);
}

} // namespace kolva
