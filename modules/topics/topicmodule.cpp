#include "topicmodule.h"

#include "Unit_prezent.h"
#include "appcontext.h"
#include "contentqueries.h"
#include "fbdatabase.h"
#include "shell.h"

#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kolva {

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
