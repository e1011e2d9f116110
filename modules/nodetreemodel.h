#pragma once

#include "nodeforest.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>

namespace kolva {

// Where a tree node keeps its row: its kind (the picture it shows), the row's ID, and a second identifier.
enum NodeRole
{
    IdRole = 0x0100,
    KindRole = 0x0101,
    DataRole = 0x0102
};

// The 16 x 16 pictures of the module trees and grids: 0 group, 1 presentation, 2 found slide, 3 test.
QIcon nodeIcon(int kind);

// The model over a NodeForest. Indexes carry the node's place, so a view asks only for the rows it shows.
class NodeTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit NodeTreeModel(QObject *parent = nullptr);

    // Replaces every node at once (a model reset: the view's current node and selection are cleared).
    void setForest(NodeForest forest);
    const NodeForest &forest() const { return m_forest; }
    void clear() { setForest(NodeForest()); }
    // The picture of a node kind; kinds without one of their own show nodeIcon(kind).
    void setKindIcon(int kind, const QIcon &icon);

    QModelIndex indexOfNode(int node) const;
    // The node's place; -1 for an invalid index.
    static int nodeOf(const QModelIndex &index);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    NodeForest m_forest;
    QHash<int, QIcon> m_kindIcons;
};

// The row-th child of a node.
inline QModelIndex childNode(const QModelIndex &parent, int row)
{
    return parent.model() ? parent.model()->index(row, 0, parent) : QModelIndex();
}

inline QString nodeName(const QModelIndex &node)
{
    return node.data(Qt::DisplayRole).toString();
}

} // namespace kolva
