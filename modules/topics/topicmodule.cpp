#include "topicmodule.h"

#include "presentationframe.h"
#include "appcontext.h"
#include "contentqueries.h"
#include "fbdatabase.h"
#include "shell.h"
#include "slideindexservice.h"

#include <QHash>
#include <QScrollBar>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace kolva {

namespace {

enum NodeKind
{
    GroupNode = 0,
    PresentationNode = 1,
    FoundSlideNode = 2
};

int kindOf(const QTreeWidgetItem *node)
{
    return node->data(0, KindRole).toInt();
}

QList<QTreeWidgetItem *> allNodes(QTreeWidget *tree)
{
    QList<QTreeWidgetItem *> nodes;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        nodes.append(*it);
    return nodes;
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
}

QString TopicModule::relatedTopicsName()
{
    return QStringLiteral("Przykłady/Zagadnienia pokrewne");
}

void TopicModule::buildTopicTree(bool includeRelated)
{
    buildTree(wholeTreeQuery, [includeRelated](const Row &row) {
        if (!includeRelated && row.name == relatedTopicsName())
            return -1;
        return row.type == QLatin1String("P") ? 1 : 0;
    });
}

void TopicModule::startModule()
{
    presentation->start();
    buildTopicTree(false);
    showSelectedNode();
}

void TopicModule::stopModule()
{
    presentation->stop();
    treeQuery->close();
}

void TopicModule::displayNode(QTreeWidgetItem *node)
{
    if (!node) {
        showList(false);
        presentation->hide();
        m_context.seams.messages->showMessage(tr("Nie znaleziono pasujących wpisów."));
        return;
    }
    const int kind = node->data(0, KindRole).toInt();
    switch (kind) {
    case 0:
        showList(true);
        presentation->hide();
        m_title = node->text(0);
        m_shell->showStatus(m_title);
        showGroupList(treeQuery, node->data(0, IdRole).toInt());
        break;
    case 1:
        showList(false);
        presentation->show();
        m_title = node->text(0);
        presentation->loadPresentation(m_module, node->data(0, IdRole).toInt(), 0, m_title, phrase);
        break;
    case 2: {
        showList(false);
        presentation->show();
        QTreeWidgetItem *presentationNode = parentNode(node);
        m_title = presentationNode ? presentationNode->text(0) : QString();
        presentation->loadPresentation(m_module, node->data(0, IdRole).toInt(), node->data(0, DataRole).toInt(),
                                         m_title, phrase);
        break;
    }
    default:
        m_context.seams.messages->showMessage(tr("Nieznany typ: '") + QString::number(kind) + QLatin1Char('\''));
        break;
    }
}

bool TopicModule::showTopic(int topicId, int slideId)
{
    if (!selectNode(topicId))
        return false;
    showList(false);
    presentation->show();
    // A top-level presentation has no parent: its own name is the title then.
    QTreeWidgetItem *node = tree->currentItem();
    QTreeWidgetItem *parent = parentNode(node);
    m_title = parent ? parent->text(0) : node->text(0);
    return !presentation->loadPresentation(m_module, topicId, slideId, m_title, phrase).isEmpty();
}

void TopicModule::search(const QString &text)
{
    phrase = text.toLower();
    if (!treeShown())
        toggleTree();
    buildTopicTree(true);

    {
        const QSignalBlocker quiet(tree);
        // The first presentation node of each ID, in tree order.
        QHash<int, QTreeWidgetItem *> presentations;
        const QList<QTreeWidgetItem *> nodes = allNodes(tree);
        for (QTreeWidgetItem *node : nodes) {
            if (kindOf(node) == PresentationNode && !presentations.contains(node->data(0, IdRole).toInt()))
                presentations.insert(node->data(0, IdRole).toInt(), node);
        }

        static const QIcon foundIcon = nodeIcon(FoundSlideNode);
        const SlideIndex *searchIndex = m_context.slideIndex ? m_context.slideIndex->index() : nullptr;
        for (const SlideHit &hit : findSlides(searchQuery, m_module, phrase, searchIndex)) {
            QTreeWidgetItem *presentationNode = presentations.value(hit.presentationId);
            if (!presentationNode)
                continue;
            auto *found = new QTreeWidgetItem(QStringList(QStringLiteral("Slajd ") + QString::number(hit.number)));
            found->setIcon(0, foundIcon);
            found->setData(0, KindRole, FoundSlideNode);
            found->setData(0, IdRole, hit.presentationId);
            found->setData(0, DataRole, hit.slideId);
            presentationNode->addChild(found);
        }

        // From the last node up: a group whose members all went is empty by the time it is reached.
        const QList<QTreeWidgetItem *> pruned = allNodes(tree);
        for (auto it = pruned.crbegin(); it != pruned.crend(); ++it) {
            if (kindOf(*it) != FoundSlideNode && (*it)->childCount() == 0)
                delete *it;
        }
        tree->expandAll();
    }
    showSelectedNode();
    tree->scrollToTop();
    tree->horizontalScrollBar()->setValue(0);
    tree->setFocus(Qt::OtherFocusReason);
}

void TopicModule::endSearch()
{
    const QTreeWidgetItem *selected = tree->currentItem();
    const bool hadNode = selected != nullptr;
    const bool wasGroup = hadNode && kindOf(selected) == GroupNode;
    const int state = hadNode ? selected->data(0, IdRole).toInt() : 0;
    buildTopicTree(false);
    phrase.clear();
    presentation->clearHighlight();
    if (hadNode) {
        const QSignalBlocker quiet(tree);
        const int kind = wasGroup ? GroupNode : PresentationNode;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if (kindOf(*it) == kind && (*it)->data(0, IdRole).toInt() == state) {
                tree->setCurrentItem(*it);
                break;
            }
        }
    }
    showSelectedNode();
}

void TopicModule::trackSlide(int presentationId, int slideNumber)
{
    const QSignalBlocker quiet(tree);
    const QString text = QStringLiteral("Slajd ") + QString::number(slideNumber);
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (kindOf(*it) == PresentationNode && (*it)->data(0, IdRole).toInt() == presentationId) {
            tree->setCurrentItem(*it);
            break;
        }
    }
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (kindOf(*it) == FoundSlideNode && (*it)->data(0, IdRole).toInt() == presentationId &&
            (*it)->text(0) == text) {
            tree->setCurrentItem(*it);
            break;
        }
    }
}

QString TopicModule::currentTopicLink() const
{
    const int id = selectedNodeId();
    if (id == 0)
        return QString();
    FbQuery *slides = presentation->slidesQuery;
    const int slide = slides->isOpen() && !slides->isEmpty() ? slides->asInteger(QStringLiteral("ID")) : 0;
    return QStringLiteral("OR0_%1_%2_%3").arg(m_code).arg(id).arg(slide);
}

} // namespace kolva
