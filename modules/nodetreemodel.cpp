/*
 * Serves a NodeForest to Qt views as a one-column, read-only tree. An index carries the node's
 * place in the forest's vector as its internal ID, so index(), parent() and data() reach the node
 * directly without searching. Places mean something only for the forest they came from, so the
 * forest is replaced as a whole, inside a model reset.
 */
#include "nodetreemodel.h"

namespace kolva {

QIcon nodeIcon(int kind)
{
    // Function-local, so the icons are built at the first call and not during static
    // initialisation, before the application object exists.
    static const QIcon icons[] = {
        QIcon(QStringLiteral(":/art/bullet_red.png")), QIcon(QStringLiteral(":/art/bullet_blue.png")),
        QIcon(QStringLiteral(":/art/bullet_green.png")), QIcon(QStringLiteral(":/art/bullet_test.png"))};
    return kind >= 0 && kind < 4 ? icons[kind] : QIcon();
}

NodeTreeModel::NodeTreeModel(QObject *parent)
    : QAbstractItemModel(parent)
{}

void NodeTreeModel::setForest(NodeForest forest)
{
    beginResetModel();
    m_forest = std::move(forest);
    endResetModel();
}

void NodeTreeModel::setKindIcon(int kind, const QIcon &icon)
{
    // No dataChanged is emitted, so rows already painted keep their old picture until the view
    // repaints them.
    m_kindIcons.insert(kind, icon);
}

QModelIndex NodeTreeModel::indexOfNode(int node) const
{
    if (node < 0 || node >= m_forest.size())
        return QModelIndex();
    return createIndex(m_forest.nodes[node].row, 0, quintptr(node));
}

int NodeTreeModel::nodeOf(const QModelIndex &index)
{
    return index.isValid() ? int(index.internalId()) : -1;
}

QModelIndex NodeTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return QModelIndex();
    const QVector<int> &children = m_forest.childrenOf(nodeOf(parent));
    if (row >= children.size())
        return QModelIndex();
    return createIndex(row, 0, quintptr(children[row]));
}

QModelIndex NodeTreeModel::parent(const QModelIndex &child) const
{
    const int node = nodeOf(child);
    // A top-level node has parent -1, which indexOfNode turns into the invalid index Qt expects
    // for the root.
    return node < 0 ? QModelIndex() : indexOfNode(m_forest.nodes[node].parent);
}

int NodeTreeModel::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0)
        return 0;
    return int(m_forest.childrenOf(nodeOf(parent)).size());
}

int NodeTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool NodeTreeModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant NodeTreeModel::data(const QModelIndex &index, int role) const
{
    const int place = nodeOf(index);
    if (place < 0 || place >= m_forest.size())
        return QVariant();
    const TreeNode &node = m_forest.nodes[place];
    switch (role) {
    case Qt::DisplayRole:
        return node.name;
    case Qt::DecorationRole: {
        const auto own = m_kindIcons.constFind(node.kind);
        return own != m_kindIcons.cend() ? *own : nodeIcon(node.kind);
    }
    case IdRole:
        return node.id;
    case KindRole:
        return node.kind;
    case DataRole:
        return node.data;
    default:
        return QVariant();
    }
}

Qt::ItemFlags NodeTreeModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace kolva
