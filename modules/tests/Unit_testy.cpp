/*
 * Fills the module's tree from sqlTematy and lists a group's children in the grid when its node is
 * displayed. The query is created once in the constructor and closed in stopModule().
 */
#include "Unit_testy.h"

#include "contentqueries.h"
#include "shell.h"

#include <QTreeWidget>

namespace kolva {

TForm_TESTY::TForm_TESTY(AppContext &context, Shell *shell, QWidget *parent)
    : ModuleForm(context, shell, QStringLiteral("TESTY"), parent)
{
    setObjectName(QStringLiteral("TForm_TESTY"));
    sqlTematy = queries::sqlTematy(shell->database(), QStringLiteral("TEST1"), this);
}

void TForm_TESTY::startModule()
{
    // Kind 0 is what displayNode() tests for, so both must agree on it.
    buildTree(sqlTematy, [](const Row &row) {
        Q_UNUSED(row);
        return row.type == QLatin1String("G") ? 0 : 3;
    });
    TreeView1Change();
}

void TForm_TESTY::displayNode(QTreeWidgetItem *node)
{
    // Groups list their children; the rest of this module's view comes with its own window.
    showGrid(node && node->data(0, KindRole).toInt() == 0);
    if (node && node->data(0, KindRole).toInt() == 0) {
        m_title = node->text(0);
        showGroupList(sqlTematy, node->data(0, IdRole).toInt());
    }
}

void TForm_TESTY::stopModule()
{
    sqlTematy->close();
}

} // namespace kolva
