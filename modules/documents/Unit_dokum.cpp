#include "Unit_dokum.h"

#include "contentqueries.h"
#include "shell.h"

#include <QTreeWidget>

namespace kolva {

TForm_DOKUM::TForm_DOKUM(AppContext &context, Shell *shell, QWidget *parent)
    : ModuleForm(context, shell, QStringLiteral("DOKUM"), parent)
{
    setObjectName(QStringLiteral("TForm_DOKUM"));
    sqlGrupy = queries::sqlGrupy(shell->database(), this);
}

bool TForm_DOKUM::ShowDocument(int groupId, int documentId, const QString &link)
{
    Q_UNUSED(documentId);
    returnLink = link;
    return selectNode(groupId);
}

void TForm_DOKUM::FocusFirstList()
{
    TreeView1->setFocus(Qt::OtherFocusReason);
}

void TForm_DOKUM::startModule()
{
    buildTree(sqlGrupy, [](const Row &row) {
        Q_UNUSED(row);
        return 0;
    });
    TreeView1Change();
}

void TForm_DOKUM::displayNode(QTreeWidgetItem *node)
{
    // Groups list their children; the rest of this module's view comes with its own window.
    showGrid(node && node->data(0, KindRole).toInt() == 0);
    if (node && node->data(0, KindRole).toInt() == 0) {
        m_title = node->text(0);
        showGroupList(sqlGrupy, node->data(0, IdRole).toInt());
    }
}

void TForm_DOKUM::stopModule()
{
    sqlGrupy->close();
}

} // namespace kolva
