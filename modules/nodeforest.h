#pragma once

#include <QHash>
#include <QString>
#include <QVector>

#include <functional>

namespace kolva {

// One node of a module tree: a handful of numbers and a name. A tree of 100,000 nodes is a vector of these, with no
// object per node, so that building it costs about as much as reading its rows.
struct TreeNode
{
    int id = 0;
    int kind = 0;
    int data = 0;
    QString name;
    int parent = -1; // the parent's place in NodeForest::nodes, -1 at the top level
    int row = 0;     // the place among the parent's children
    QVector<int> children;
};

// The nodes of a tree, held in one vector and referred to by their places in it.
class NodeForest
{
public:
    // Adds a node as the last child of parent (-1: the top level) and returns its place.
    int add(int parent, int id, int kind, const QString &name, int data = 0);
    // The places of the children of parent (-1: the top level).
    const QVector<int> &childrenOf(int parent) const { return parent < 0 ? topLevel : nodes[parent].children; }
    // Every place, parents before their children and children in their order: the order in which a tree view
    // lists the nodes when everything is expanded.
    QVector<int> inTreeOrder() const;
    // The first node in tree order for which accept is true; -1 when none is.
    int findFirst(const std::function<bool(const TreeNode &)> &accept) const;
    // A copy holding only the nodes for which keep is true and the nodes above them, in the same order.
    NodeForest prunedTo(const std::function<bool(const TreeNode &)> &keep) const;
    int size() const { return int(nodes.size()); }
    bool isEmpty() const { return nodes.isEmpty(); }

    QVector<TreeNode> nodes;
    QVector<int> topLevel;
};

// A module tree's rows, as read from its table: children listed under their parents' IDs, in order.
struct TreeRow
{
    int id = 0;
    QString name;
    QString type;
    int order = 0; // KOLEJ: the place among its siblings
};
using TreeRowsByParent = QHash<int, QVector<TreeRow>>;

} // namespace kolva

// Both are moved by moving their bytes: growing a vector of 100,000 of them then copies memory instead of members.
Q_DECLARE_TYPEINFO(kolva::TreeNode, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(kolva::TreeRow, Q_RELOCATABLE_TYPE);

namespace kolva {

// Builds the tree from the top level (parent ID 0) down. kindOf gives a row's node kind, or -1 to leave the row and
// everything below it out; rows out of reach of the top level are not in the tree, and a row that would be its own
// ancestor (two rows with one ID) ends its branch instead of repeating it for ever.
NodeForest buildNodeForest(const TreeRowsByParent &rows, const std::function<int(const TreeRow &)> &kindOf);

} // namespace kolva
