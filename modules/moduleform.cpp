#include "moduleform.h"

#include "appcontext.h"
#include "dberror.h"
#include "fbdatabase.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace kolva {

ModuleForm::ModuleForm(AppContext &context, Shell *shell, const QString &moduleTag, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_shell(shell)
    , m_moduleTag(moduleTag)
{
    Panel00 = new QWidget(this);
    Panel00->setObjectName(QStringLiteral("Panel00"));
    auto *layout = new QVBoxLayout(Panel00);
    layout->setContentsMargins(0, 0, 0, 0);
    TreeView1 = new QTreeWidget(Panel00);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    layout->addWidget(TreeView1);
}

void ModuleForm::ModuleStart()
{
    try {
        startModule();
    } catch (const DbError &e) {
        m_context.seams.messages->showMessage(tr("Błąd w ") + m_moduleTag + QStringLiteral("-START:\n") + e.message());
    } catch (const std::exception &e) {
        m_context.seams.messages->showMessage(tr("Błąd w ") + m_moduleTag + QStringLiteral("-START:\n") +
                                              QString::fromUtf8(e.what()));
    }
}

void ModuleForm::ModuleStop()
{
    stopModule();
}

bool ModuleForm::selectNode(int id)
{
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toInt() == id) {
            const QSignalBlocker quiet(TreeView1);
            TreeView1->setCurrentItem(*it);
            return true;
        }
    }
    return false;
}

int ModuleForm::selectedNodeId() const
{
    const QTreeWidgetItem *item = TreeView1->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

void ModuleForm::buildTree(FbQuery *query)
{
    const QSignalBlocker quiet(TreeView1);
    TreeView1->clear();
    addLevel(query, 0, nullptr);
}

void ModuleForm::addLevel(FbQuery *query, int parentId, QTreeWidgetItem *parent)
{
    struct Row
    {
        int id;
        QString name;
    };
    QVector<Row> rows;
    query->setParam(QStringLiteral("popid"), parentId);
    query->open();
    for (; !query->eof(); query->next())
        rows.append({query->asInteger(QStringLiteral("ID")), query->asString(QStringLiteral("NAZWA"))});
    query->close();
    for (const Row &row : rows) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView1);
        item->setText(0, row.name);
        item->setData(0, Qt::UserRole, row.id);
        addLevel(query, row.id, item);
    }
}

} // namespace kolva
