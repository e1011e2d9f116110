/*
 * Builds a page with a tree on the left and a list of the current group's rows on the right, which
 * derived classes fill through startModule() and displayNode(). A change of the current tree node
 * passes canLeaveSelectedNode() and showSelectedNode() on its way to displayNode(); opening a list
 * row moves the tree's current node and so takes the same path. Methods that set the current node
 * with signals blocked leave the display to a later showSelectedNode() or to the caller. treeWidth
 * remembers the width a hidden tree pane returns to.
 */
#include "treelistmodule.h"

#include "appcontext.h"
#include "dberror.h"
#include "fbdatabase.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kolva {

namespace {

// Selected items: sky blue while the control has the focus, light grey when not; text black; odd records of the
// grid (the first, third, ...) on a very light grey.
const char *const kTreeStyle = R"(
QTreeView { border: none; color: black; }
QTreeView::item:selected:active { background: #A6CAF0; color: black; }
QTreeView::item:selected:!active { background: #CCCCCC; color: black; }
)";

const char *const kGridStyle = R"(
QTableView { color: black; background: #F5F5F5; alternate-background-color: white; gridline-color: #D8D8D8; }
QTableView::item:selected:active { background: #A6CAF0; color: black; }
QTableView::item:selected:!active { background: #CCCCCC; color: black; }
)";

constexpr int kTypeColumnWidth = 30;

// The type column shows only its 16 x 16 picture, centred in the cell, on the row's colours.
class TypeIconDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The style first draws the cell without icon and text, so the selection and alternate colours
    // stay, and the picture goes on top. In a 30 by 20 cell it starts 7 pixels from the left, (30
    // - 16) / 2, and 3 from the top, (20 - 16) / 2 + 1.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.icon = QIcon();
        background.text.clear();
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        const QRect cell = option.rect;
        icon.paint(painter, cell.left() + (cell.width() - 16) / 2, cell.top() + (cell.height() - 16) / 2 + 1, 16, 16);
    }
};
// Width of the tree pane while the tree is hidden. It is also the pane's minimum width, and has to
// leave room for the 12 pixel toggle button and its 2 pixel right margin.
constexpr int kPaneOffWidth = 16;

} // namespace

// A presentation read to its last slide: its bullet, faded.
static QIcon readPresentationIcon()
{
    // Built at the first call, not at load time, because a QPixmap needs the application object;
    // later calls return the same icon.
    static const QIcon icon = [] {
        QPixmap faded(16, 16);
        faded.fill(Qt::transparent);
        QPainter painter(&faded);
        painter.setOpacity(0.35);
        nodeIcon(1).paint(&painter, faded.rect());
        return QIcon(faded);
    }();
    return icon;
}

TreeListModule::TreeListModule(AppContext &context, Shell *shell, const QString &moduleTag, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_shell(shell)
    , m_moduleTag(moduleTag)
{
    content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    splitter = new QSplitter(Qt::Horizontal, content);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setHandleWidth(3);
    // Without this a drag could shrink a pane to nothing, past its minimum width, and take the
    // toggle button out of sight.
    splitter->setChildrenCollapsible(false);
    // The panes take their new widths when the drag ends: the widths a drag passes on its way are never kept as
    // the width the tree pane comes back at.
    splitter->setOpaqueResize(false);
    layout->addWidget(splitter);

    treePane = new QWidget(splitter);
    treePane->setObjectName(QStringLiteral("treePane"));
    treePane->setMinimumWidth(kPaneOffWidth);
    treePane->setMaximumWidth(399); // the splitter refuses 400 and more
    auto *treeLayout = new QVBoxLayout(treePane);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->setSpacing(0);
    treeToggleStrip = new QWidget(treePane);
    treeToggleStrip->setObjectName(QStringLiteral("treeToggleStrip"));
    treeToggleStrip->setFixedHeight(15);
    auto *buttonRow = new QHBoxLayout(treeToggleStrip);
    buttonRow->setContentsMargins(0, 1, 2, 1);
    buttonRow->addStretch(1);
    treeToggle = new QToolButton(treeToggleStrip);
    treeToggle->setObjectName(QStringLiteral("treeToggle"));
    treeToggle->setAutoRaise(true);
    treeToggle->setFixedSize(12, 13);
    treeToggle->setIconSize(QSize(8, 7));
    treeToggle->setIcon(QIcon(QStringLiteral(":/art/tree_off.png")));
    treeToggle->setFocusPolicy(Qt::NoFocus);
    treeToggle->setAccessibleName(tr("Pokaż lub ukryj drzewo"));
    buttonRow->addWidget(treeToggle);
    // At the top also while the tree is hidden and the strip is all that is left of the pane.
    treeLayout->addWidget(treeToggleStrip, 0, Qt::AlignTop);
    tree = new NodeTreeView(treePane);
    tree->setObjectName(QStringLiteral("tree"));
    tree->setAccessibleName(tr("Spis treści modułu"));
    tree->setHeaderHidden(true);
    tree->setIndentation(19);
    tree->setIconSize(QSize(16, 16));
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setStyleSheet(QString::fromLatin1(kTreeStyle));
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    treeLayout->addWidget(tree, 1);
    treePane->resize(treeWidth, treePane->height());

    listPane = new QWidget(splitter);
    listPane->setObjectName(QStringLiteral("listPane"));
    auto *rightLayout = new QVBoxLayout(listPane);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    groupList = new QTableView(listPane);
    groupList->setObjectName(QStringLiteral("groupList"));
    groupList->setAccessibleName(tr("Zawartość wybranej grupy"));
    m_listModel = new QStandardItemModel(0, 2, this);
    groupList->setModel(m_listModel);
    groupList->horizontalHeader()->hide();
    groupList->verticalHeader()->hide();
    groupList->setSelectionBehavior(QAbstractItemView::SelectRows);
    groupList->setSelectionMode(QAbstractItemView::SingleSelection);
    groupList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    groupList->setAlternatingRowColors(true);
    groupList->setIconSize(QSize(16, 16));
    groupList->setStyleSheet(QString::fromLatin1(kGridStyle));
    groupList->verticalHeader()->setDefaultSectionSize(20);
    groupList->installEventFilter(this);
    groupList->setItemDelegateForColumn(0, new TypeIconDelegate(groupList));
    // The list's own font is 13 pixels high; the names are set smaller.
    QFont gridFont = groupList->font();
    gridFont.setPixelSize(13);
    groupList->setFont(gridFont);
    m_nameFont = gridFont;
    m_nameFont.setPixelSize(11);
    rightLayout->addWidget(groupList);
    splitter->addWidget(treePane);
    splitter->addWidget(listPane);
    // A wider page gives the extra width to the list; the tree pane keeps its own.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({treeWidth, 600});
    // The name column's width is computed by layoutList(), not by the header, so resizes have to
    // be watched.
    listPane->installEventFilter(this);

    treeMenu = new QMenu(this);
    treeMenu->setObjectName(QStringLiteral("treeMenu"));
    expandAllAction = treeMenu->addAction(tr("Rozwiń wszystko"));
    collapseAllAction = treeMenu->addAction(tr("Zwiń wszystko"));

    connect(tree, &NodeTreeView::currentNodeChanged, this, [this](const QModelIndex &, const QModelIndex &previous) {
        // A refusal comes after the tree has already moved, so the old node is put back, quietly,
        // or this handler would run again. With no previous node there is nothing to leave and the
        // check is skipped.
        if (previous.isValid() && !canLeaveSelectedNode()) {
            const QSignalBlocker quiet(tree);
            tree->setCurrentIndex(previous);
            return;
        }
        // An error stops here and is shown: the tree's own code around this signal cannot be unwound through (its
        // clean-up would be skipped and its state left half changed).
        try {
            showSelectedNode();
        } catch (const DbError &e) {
            m_context.seams.messages->showMessage(e.message());
        } catch (const std::exception &e) {
            m_context.seams.messages->showMessage(QString::fromUtf8(e.what()));
        }
    });
    // The tree marks its current node and nothing else: a click on its empty space would leave the node unmarked,
    // and a click refused by canLeaveSelectedNode would mark the clicked node once the current one is back.
    connect(tree, &NodeTreeView::nodeSelectionChanged, this, [this] {
        const QModelIndex current = tree->currentIndex();
        // Nothing to do when the selection is exactly the current node; otherwise it is set back
        // to that node, with signals blocked so that the correction doesn't call this handler
        // again.
        if (!current.isValid() || tree->selectionModel()->selectedIndexes() == QModelIndexList{current})
            return;
        const QSignalBlocker quiet(tree);
        tree->selectionModel()->select(tree->currentIndex(), QItemSelectionModel::ClearAndSelect);
    });
    // An item view reports this position relative to its viewport, so the viewport maps it.
    connect(tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { treeMenu->popup(tree->viewport()->mapToGlobal(pos)); });
    connect(groupList, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { openListRow(index.row()); });
    connect(treeToggle, &QToolButton::clicked, this, &TreeListModule::toggleTree);
    connect(splitter, &QSplitter::splitterMoved, this, &TreeListModule::splitterMoved);
    connect(expandAllAction, &QAction::triggered, this, &TreeListModule::expandAll);
    connect(collapseAllAction, &QAction::triggered, this, &TreeListModule::collapseAll);
}

TreeListModule::~TreeListModule()
{
    // The derived part of the object is already destroyed here. A node change while the child
    // widgets are deleted would otherwise still call displayNode().
    tree->blockSignals(true);
}

void TreeListModule::start()
{
    // Set before startModule(), so a call to ensureStarted() from inside it returns at once, and
    // left set after an error, so ensureStarted() doesn't repeat a failed start.
    m_started = true;
    try {
        // treeWidth keeps the designed width: the pane's own width means nothing before its page is laid out.
        startModule();
    } catch (const DbError &e) {
        m_context.seams.messages->showMessage(tr("Błąd w ") + m_moduleTag + QStringLiteral("-START:\n") + e.message());
    } catch (const std::exception &e) {
        m_context.seams.messages->showMessage(tr("Błąd w ") + m_moduleTag + QStringLiteral("-START:\n") +
                                              QString::fromUtf8(e.what()));
    }
}

void TreeListModule::ensureStarted()
{
    if (m_started)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    start();
    QApplication::restoreOverrideCursor();
}

void TreeListModule::stop()
{
    if (!m_started)
        return;
    const QSignalBlocker quiet(tree);
    stopModule();
}

void TreeListModule::showSelectedNode()
{
    displayNode(tree->currentIndex());
}

QModelIndex TreeListModule::currentNode() const
{
    return tree->currentIndex();
}

bool TreeListModule::selectNode(int id)
{
    // The selection is cleared before the lookup, so a missing ID leaves no current node and
    // selectedNodeId() then gives 0. Nothing is displayed: the caller does that. The first node
    // with the ID wins, whatever its kind.
    const QSignalBlocker quiet(tree);
    tree->setCurrentIndex(QModelIndex());
    tree->clearSelection();
    const QModelIndex node = tree->findFirst([id](const TreeNode &node) { return node.id == id; });
    if (!node.isValid())
        return false;
    tree->setCurrentIndex(node);
    return true;
}

int TreeListModule::selectedNodeId() const
{
    const QModelIndex node = tree->currentIndex();
    return node.isValid() ? node.data(IdRole).toInt() : 0;
}

TreeRowsByParent TreeListModule::readTreeRows(FbQuery *wholeTreeQuery)
{
    // One query for the whole table, its rows taken as they come and put in order here: a query per node, or the
    // engine sorting 100,000 rows, cost more than building the tree. The rows are gathered first and then handed to
    // their parents, each list made once at its full size.
    QVector<TreeRow> table;
    QVector<int> parentIds; // of the table's rows
    QHash<int, int> childCounts;
    wholeTreeQuery->close();
    int id = -1, parent = -1, name = -1, type = -1, order = -1;
    wholeTreeQuery->forEachRow([&](const QVector<QVariant> &row) {
        // Field positions are looked up once, at the first row; id stays -1 until then. A query
        // without rows skips this and gives an empty result.
        if (id < 0) {
            id = wholeTreeQuery->fieldIndex(QStringLiteral("ID"));
            parent = wholeTreeQuery->fieldIndex(QStringLiteral("POPID"));
            name = wholeTreeQuery->fieldIndex(QStringLiteral("NAZWA"));
            type = wholeTreeQuery->fieldIndex(QStringLiteral("TYP"));
            order = wholeTreeQuery->fieldIndex(QStringLiteral("KOLEJ"));
        }
        const int parentId = row.at(parent).toInt();
        // The counts let each parent's list be reserved at its size: three rows with POPID 5 make
        // room for 3 under key 5.
        ++childCounts[parentId];
        parentIds.append(parentId);
        table.append({row.at(id).toInt(), row.at(name).toString(), row.at(type).toString(), row.at(order).toInt()});
    });
    TreeRowsByParent rows;
    rows.reserve(childCounts.size());
    for (auto count = childCounts.cbegin(); count != childCounts.cend(); ++count)
        rows[count.key()].reserve(count.value());
    // table and parentIds were appended to together, so one index serves both. The rows are moved
    // out, so table must not be read afterwards.
    for (qsizetype i = 0; i < table.size(); ++i)
        rows[parentIds.at(i)].append(std::move(table[i]));
    // Siblings by KOLEJ; rows with one KOLEJ keep the table's order.
    for (QVector<TreeRow> &siblings : rows) {
        // std::sort wouldn't do, as it may reorder equal keys: KOLEJ 2, 1, 2 has to give 1, first
        // 2, second 2.
        std::stable_sort(siblings.begin(), siblings.end(),
                         [](const TreeRow &a, const TreeRow &b) { return a.order < b.order; });
    }
    return rows;
}

void TreeListModule::buildTree(const TreeRowsByParent &rows, const std::function<int(const Row &)> &kindOf)
{
    showForest(buildNodeForest(rows, kindOf));
}

void TreeListModule::showForest(NodeForest forest)
{
    // Blocked so that neither the new forest nor the selection of its first node displays
    // anything; callers finish their own changes and then call showSelectedNode(). Indexes taken
    // before the call must not be used after it.
    const QSignalBlocker quiet(tree);
    tree->setForest(std::move(forest));
    if (tree->topLevelCount() > 0)
        tree->setCurrentIndex(tree->topLevelNode(0));
}

void TreeListModule::showList(bool shown)
{
    groupList->setVisible(shown);
}

void TreeListModule::showGroupList(FbQuery *query, int groupId)
{
    query->close();
    query->setParam(QStringLiteral("popid"), groupId);
    query->open();
    m_listModel->removeRows(0, m_listModel->rowCount());
    const QSet<int> read = readListRows();
    for (query->first(); !query->eof(); query->next()) {
        auto *type = new QStandardItem;
        const int kind = listRowKind(query->asString(QStringLiteral("TYP")));
        const int id = query->asInteger(QStringLiteral("ID"));
        // The kind is tested too, because the set holds presentation IDs and a group with the same
        // number must keep its own picture.
        if (kind == 1 && read.contains(id)) {
            type->setIcon(readPresentationIcon());
            type->setData(tr("Przeczytana"), Qt::AccessibleTextRole);
            type->setToolTip(tr("Przeczytana"));
        } else {
            type->setIcon(nodeIcon(kind));
        }
        // Both cells carry the ID; openListRow() reads it from this one.
        type->setData(id, IdRole);
        auto *name = new QStandardItem(query->asString(QStringLiteral("NAZWA")));
        name->setFont(m_nameFont);
        name->setData(query->asInteger(QStringLiteral("ID")), IdRole);
        m_listModel->appendRow({type, name});
    }
    query->first();
    groupList->setColumnWidth(0, kTypeColumnWidth);
    layoutList();
}

void TreeListModule::layoutList()
{
    // Leaves the type column and 30 more pixels free: a list 630 wide gives 570, and one narrower
    // than 60 gives 0 instead of a negative width.
    groupList->setColumnWidth(1, qMax(0, groupList->width() - kTypeColumnWidth - 30));
}

void TreeListModule::openListRow(int row)
{
    // Null for a row outside the model, such as -1 when Enter is pressed with no current row.
    const QStandardItem *item = m_listModel->item(row, 0);
    if (!item)
        return;
    const int id = item->data(IdRole).toInt();
    const QModelIndex node = tree->findFirst([id](const TreeNode &node) { return node.id == id; });
    if (!node.isValid())
        return;
    const bool group = node.data(KindRole).toInt() == 0;
    tree->setCurrentIndex(node);
    // A presentation moves the focus to the tree, a group does so if the module wants it, and a
    // hidden tree doesn't get it.
    if ((!group || focusTreeForOpenedGroups()) && treeShown())
        tree->setFocus(Qt::OtherFocusReason);
}

bool TreeListModule::treeShown() const
{
    // isHidden() keeps its answer while the whole page is out of sight, where isVisible() would
    // turn false.
    return !tree->isHidden();
}

void TreeListModule::setTreeShown(bool shown)
{
    tree->setVisible(shown);
    treeToggle->setIcon(QIcon(shown ? QStringLiteral(":/art/tree_off.png") : QStringLiteral(":/art/tree_on.png")));
    // Shifts width between the panes and keeps their sum: hiding a tree of 220 beside a list of
    // 580 gives 16 and 784, and showing it again gives 220 and 580. qMax covers a splitter whose
    // sizes add up to less than the tree's width.
    QList<int> sizes = splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    const int width = shown ? treeWidth : kPaneOffWidth;
    splitter->setSizes({width, qMax(0, total - width)});
}

void TreeListModule::toggleTree()
{
    if (treeShown()) {
        setTreeShown(false);
    } else {
        setTreeShown(true);
        if (focusTreeWhenSwitchedOn())
            tree->setFocus(Qt::OtherFocusReason);
    }
}

void TreeListModule::splitterMoved()
{
    const int width = splitter->sizes().value(0);
    // At 60 pixels or less the drag counts as hiding the tree. treeWidth then keeps its old value,
    // so after a drag to 45 the toggle brings back the width from before; a drag to 180 stores 180
    // and also shows a hidden tree.
    if (width > 60) {
        treeWidth = width;
        setTreeShown(true);
        if (focusTreeWhenSplitterMoved())
            tree->setFocus(Qt::OtherFocusReason);
    } else {
        setTreeShown(false);
    }
}

void TreeListModule::expandAll()
{
    tree->expandAll();
}

void TreeListModule::collapseAll()
{
    // Finds the top-level ancestor, since a current node inside a collapsed branch would be out of
    // sight. For a top-level node, or none, the loop ends at once and nothing is displayed anew.
    const QModelIndex before = tree->currentIndex();
    QModelIndex top = before;
    while (top.parent().isValid())
        top = top.parent();
    {
        const QSignalBlocker quiet(tree);
        tree->collapseAll();
        if (top != before)
            tree->setCurrentIndex(top);
    }
    if (top != before)
        showSelectedNode();
}

bool TreeListModule::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == groupList && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Key_Return is the main key, Key_Enter the one on the keypad. Returning true keeps the
        // key from the table itself.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            openListRow(groupList->currentIndex().row());
            return true;
        }
    }
    if (watched == listPane && event->type() == QEvent::Resize)
        layoutList();
    return QWidget::eventFilter(watched, event);
}

} // namespace kolva
