#include "nodeforest.h"

#include <QSet>

namespace kolva {

int NodeForest::add(int parent, int id, int kind, const QString &name, int data)
{
    const int place = int(nodes.size());
    QVector<int> &siblings = parent < 0 ? topLevel : nodes[parent].children;
    TreeNode node;
    node.id = id;
    node.kind = kind;
    node.data = data;
    node.name = name;
    node.parent = parent;
    node.row = int(siblings.size());
    siblings.append(place);
    nodes.append(std::move(node));
    return place;
}

QVector<int> NodeForest::inTreeOrder() const
{
    QVector<int> order;
    order.reserve(nodes.size());
    // Depth first without recursion: a stack of the siblings still to visit, the next one last.
    QVector<int> pending(topLevel.crbegin(), topLevel.crend());
    while (!pending.isEmpty()) {
        const int node = pending.takeLast();
        order.append(node);
        const QVector<int> &children = nodes[node].children;
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            pending.append(*it);
    }
    return order;
}

int NodeForest::findFirst(const std::function<bool(const TreeNode &)> &accept) const
{
    QVector<int> pending(topLevel.crbegin(), topLevel.crend());
    while (!pending.isEmpty()) {
        const int node = pending.takeLast();
        if (accept(nodes[node]))
            return node;
        const QVector<int> &children = nodes[node].children;
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            pending.append(*it);
    }
    return -1;
}

NodeForest NodeForest::prunedTo(const std::function<bool(const TreeNode &)> &keep) const
{
    // A node stays when it is kept itself or when one of its descendants stays: decided children first.
    const QVector<int> order = inTreeOrder();
    QVector<bool> stays(nodes.size(), false);
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        const TreeNode &node = nodes[*it];
        if (!stays[*it] && keep(node))
            stays[*it] = true;
        if (stays[*it] && node.parent >= 0)
            stays[node.parent] = true;
    }
    NodeForest pruned;
    QVector<int> newPlace(nodes.size(), -1);
    for (const int old : order) {
        if (!stays[old])
            continue;
        const TreeNode &node = nodes[old];
        newPlace[old] =
            pruned.add(node.parent < 0 ? -1 : newPlace[node.parent], node.id, node.kind, node.name, node.data);
    }
    return pruned;
}

NodeForest buildNodeForest(const TreeRowsByParent &rows, const std::function<int(const TreeRow &)> &kindOf)
{
    NodeForest forest;
    qsizetype rowCount = 0;
    for (const QVector<TreeRow> &siblings : rows)
        rowCount += siblings.size();
    forest.nodes.reserve(rowCount);
    // Depth first without recursion (a chain of nodes may be as deep as the table is long): a frame per level, with
    // the parent IDs on the way down, so that a row that is its own ancestor ends its branch.
    struct Level
    {
        int parentId;
        int parentPlace;
        const QVector<TreeRow> *rows;
        int next;
    };
    QVector<Level> levels;
    QSet<int> path;
    const auto enter = [&](int parentId, int parentPlace) {
        const auto level = rows.constFind(parentId);
        if (level == rows.cend() || path.contains(parentId))
            return;
        path.insert(parentId);
        levels.append({parentId, parentPlace, &*level, 0});
        if (parentPlace >= 0)
            forest.nodes[parentPlace].children.reserve(level->size());
    };
    enter(0, -1);
    while (!levels.isEmpty()) {
        Level &level = levels.last();
        if (level.next >= level.rows->size()) {
            path.remove(level.parentId);
            levels.removeLast();
            continue;
        }
        const TreeRow &row = level.rows->at(level.next++);
        const int kind = kindOf(row);
        if (kind < 0)
            continue;
        enter(row.id, forest.add(level.parentPlace, row.id, kind, row.name));
    }
    return forest;
}

} // namespace kolva
