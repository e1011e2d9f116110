#include "nodetreeview.h"

namespace kolva {

NodeTreeView::NodeTreeView(QWidget *parent)
    : QTreeView(parent)
    , m_model(new NodeTreeModel(this))
{
    // Every row one line high: the view then lays out only the rows it shows, whatever the tree's size.
    setUniformRowHeights(true);
    setModel(m_model);
}

QModelIndex NodeTreeView::findFirst(const std::function<bool(const TreeNode &)> &accept) const
{
    return m_model->indexOfNode(m_model->forest().findFirst(accept));
}

QModelIndexList NodeTreeView::nodesInTreeOrder() const
{
    QModelIndexList indexes;
    const QVector<int> order = m_model->forest().inTreeOrder();
    indexes.reserve(order.size());
    for (const int node : order)
        indexes.append(m_model->indexOfNode(node));
    return indexes;
}

void NodeTreeView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    emit currentNodeChanged(current, previous);
}

void NodeTreeView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    emit nodeSelectionChanged();
}

} // namespace kolva
