#include "topicmodule.h"

#include "Unit_prezent.h"
#include "appcontext.h"
#include "contentqueries.h"
#include "fbdatabase.h"
#include "shell.h"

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

bool SlideContains(const QString &html, const QString &lowerPhrase)
{
    if (lowerPhrase.isEmpty())
        return false;
    // Lines are compared one by one, so a phrase never spans a line break; one holding a break is never found.
    if (lowerPhrase.contains(QLatin1Char('\n')) || lowerPhrase.contains(QLatin1Char('\r')))
        return false;
    // Without breaks in the phrase, a hit anywhere in the text is a hit on one line. Case folding equals lower case
    // for every letter the content's code page has.
    return html.contains(lowerPhrase, Qt::CaseInsensitive);
}

TopicModule::TopicModule(AppContext &context, Shell *shell, const QString &module, const QString &code, QWidget *parent)
    : ModuleForm(context, shell, module, parent)
    , m_module(module)
    , m_code(code)
{
    sqlTematy = queries::sqlTematy(shell->database(), module + QLatin1Char('1'), this);
    sqlSzukaj = queries::sqlSzukaj(shell->database(), module, this);
    Frame_Prezent1 = new TFrame_Prezent(context, shell, Panel1);
    Frame_Prezent1->setObjectName(QStringLiteral("Frame_Prezent1"));
    Frame_Prezent1->showsStatus = true;
    Panel1->layout()->addWidget(Frame_Prezent1);
    Frame_Prezent1->hide();
}

QString TopicModule::relatedTopicsName()
{
    return QStringLiteral("Przykłady/Zagadnienia pokrewne");
}

void TopicModule::BuildTree(bool includeRelated)
{
    buildTree(sqlTematy, [includeRelated](const Row &row) {
        if (!includeRelated && row.name == relatedTopicsName())
            return -1;
        return row.type == QLatin1String("P") ? 1 : 0;
    });
}

void TopicModule::startModule()
{
    Frame_Prezent1->Start();
    BuildTree(false);
    TreeView1Change();
}

void TopicModule::stopModule()
{
    Frame_Prezent1->Stop();
    sqlTematy->close();
}

void TopicModule::displayNode(QTreeWidgetItem *node)
{
    if (!node) {
        showGrid(false);
        Frame_Prezent1->hide();
        m_context.seams.messages->showMessage(tr("Nie znaleziono pasujących wpisów."));
        return;
    }
    const int kind = node->data(0, KindRole).toInt();
    switch (kind) {
    case 0:
        showGrid(true);
        Frame_Prezent1->hide();
        m_title = node->text(0);
        m_shell->ShowStatus(m_title);
        showGroupList(sqlTematy, node->data(0, IdRole).toInt());
        break;
    case 1:
        showGrid(false);
        Frame_Prezent1->show();
        m_title = node->text(0);
        Frame_Prezent1->LoadPresentation(m_module, node->data(0, IdRole).toInt(), 0, m_title, phrase);
        break;
    case 2: {
        showGrid(false);
        Frame_Prezent1->show();
        QTreeWidgetItem *presentation = parentNode(node);
        m_title = presentation ? presentation->text(0) : QString();
        Frame_Prezent1->LoadPresentation(m_module, node->data(0, IdRole).toInt(), node->data(0, DataRole).toInt(),
                                         m_title, phrase);
        break;
    }
    default:
        m_context.seams.messages->showMessage(tr("Nieznany typ: '") + QString::number(kind) + QLatin1Char('\''));
        break;
    }
}

bool TopicModule::ShowTopic(int topicId, int slideId)
{
    if (!selectNode(topicId))
        return false;
    showGrid(false);
    Frame_Prezent1->show();
    // A top-level presentation has no parent: its own name is the title then.
    QTreeWidgetItem *node = TreeView1->currentItem();
    QTreeWidgetItem *parent = parentNode(node);
    m_title = parent ? parent->text(0) : node->text(0);
    return !Frame_Prezent1->LoadPresentation(m_module, topicId, slideId, m_title, phrase).isEmpty();
}

void TopicModule::Search(const QString &text)
{
    phrase = text.toLower();
    if (!treeShown())
        btnDrzewkoOnOffClick();
    BuildTree(true);

    {
        const QSignalBlocker quiet(TreeView1);
        // The first presentation node of each ID, in tree order.
        QHash<int, QTreeWidgetItem *> presentations;
        const QList<QTreeWidgetItem *> nodes = allNodes(TreeView1);
        for (QTreeWidgetItem *node : nodes) {
            if (kindOf(node) == PresentationNode && !presentations.contains(node->data(0, IdRole).toInt()))
                presentations.insert(node->data(0, IdRole).toInt(), node);
        }

        // Every HTML slide of the module in one query, matched as it arrives: the texts are not kept.
        sqlSzukaj->close();
        int id = -1, master = -1, html = -1, order = -1;
        static const QIcon foundIcon = nodeIcon(FoundSlideNode);
        sqlSzukaj->forEachRow([&](const QVector<QVariant> &row) {
            if (html < 0) {
                id = sqlSzukaj->fieldIndex(QStringLiteral("ID"));
                master = sqlSzukaj->fieldIndex(QStringLiteral("MASTERID"));
                html = sqlSzukaj->fieldIndex(QStringLiteral("TRESC"));
                order = sqlSzukaj->fieldIndex(QStringLiteral("KOLEJ"));
            }
            if (!SlideContains(row.at(html).toString(), phrase))
                return;
            const int masterId = row.at(master).toInt();
            QTreeWidgetItem *presentation = presentations.value(masterId);
            if (!presentation)
                return;
            auto *found =
                new QTreeWidgetItem(QStringList(QStringLiteral("Slajd ") + QString::number(row.at(order).toInt())));
            found->setIcon(0, foundIcon);
            found->setData(0, KindRole, FoundSlideNode);
            found->setData(0, IdRole, masterId);
            found->setData(0, DataRole, row.at(id).toInt());
            presentation->addChild(found);
        });

        // From the last node up: a group whose members all went is empty by the time it is reached.
        const QList<QTreeWidgetItem *> pruned = allNodes(TreeView1);
        for (auto it = pruned.crbegin(); it != pruned.crend(); ++it) {
            if (kindOf(*it) != FoundSlideNode && (*it)->childCount() == 0)
                delete *it;
        }
        TreeView1->expandAll();
    }
    TreeView1Change();
    TreeView1->scrollToTop();
    TreeView1->horizontalScrollBar()->setValue(0);
    TreeView1->setFocus(Qt::OtherFocusReason);
}

void TopicModule::EndSearch()
{
    const QTreeWidgetItem *selected = TreeView1->currentItem();
    const bool hadNode = selected != nullptr;
    const bool wasGroup = hadNode && kindOf(selected) == GroupNode;
    const int state = hadNode ? selected->data(0, IdRole).toInt() : 0;
    BuildTree(false);
    phrase.clear();
    Frame_Prezent1->ClearHighlight();
    if (hadNode) {
        const QSignalBlocker quiet(TreeView1);
        const int kind = wasGroup ? GroupNode : PresentationNode;
        for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
            if (kindOf(*it) == kind && (*it)->data(0, IdRole).toInt() == state) {
                TreeView1->setCurrentItem(*it);
                break;
            }
        }
    }
    TreeView1Change();
}

void TopicModule::TrackSlide(int presentationId, int slideNumber)
{
    const QSignalBlocker quiet(TreeView1);
    const QString text = QStringLiteral("Slajd ") + QString::number(slideNumber);
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        if (kindOf(*it) == PresentationNode && (*it)->data(0, IdRole).toInt() == presentationId) {
            TreeView1->setCurrentItem(*it);
            break;
        }
    }
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        if (kindOf(*it) == FoundSlideNode && (*it)->data(0, IdRole).toInt() == presentationId &&
            (*it)->text(0) == text) {
            TreeView1->setCurrentItem(*it);
            break;
        }
    }
}

QString TopicModule::CurrentTopicLink() const
{
    const int id = selectedNodeId();
    if (id == 0)
        return QString();
    FbQuery *slides = Frame_Prezent1->sqlPrezentacja;
    const int slide = slides->isOpen() && !slides->isEmpty() ? slides->asInteger(QStringLiteral("ID")) : 0;
    return QStringLiteral("OR0_%1_%2_%3").arg(m_code).arg(id).arg(slide);
}

} // namespace kolva
