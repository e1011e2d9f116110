#pragma once

#include "nodetreemodel.h"

#include <QTreeView>

#include <functional>

namespace kolva {

// A module's tree view over its own NodeTreeModel. It tells of a change of the current node as a signal of its own,
// so that QSignalBlocker on the view keeps a programmatic selection quiet while the view still follows it.
class NodeTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit NodeTreeView(QWidget *parent = nullptr);

    NodeTreeModel *nodes() const { return m_model; }
    void setForest(NodeForest forest) { m_model->setForest(std::move(forest)); }
    int topLevelCount() const { return m_model->rowCount(); }
    QModelIndex topLevelNode(int row) const { return m_model->index(row, 0); }
    // The first node in tree order for which accept is true; invalid when none is.
    QModelIndex findFirst(const std::function<bool(const TreeNode &)> &accept) const;
    // Every node in tree order.
    QModelIndexList nodesInTreeOrder() const;

signals:
    void currentNodeChanged(const QModelIndex &current, const QModelIndex &previous);
    void nodeSelectionChanged();

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    NodeTreeModel *m_model;
};

} // namespace kolva
