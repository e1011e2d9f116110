/*
 * Builds a page with a tree of nodes on the left and a list on the right, and keeps the two in
 * step. A change of the tree's current node passes TreeView1Changing, then TreeView1Change, and
 * ends in displayNode, which the derived module supplies. Opening a list row makes the tree node
 * with the same id current and so takes the same path. Methods that alter the tree themselves
 * block its signals, so after them the display changes only when TreeView1Change is called
 * directly. Node ids and kinds travel in the item data, under IdRole and KindRole.
 */
#include "moduleform.h"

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
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace kolva {

namespace {

// Selected items: sky blue while the control has the focus, light grey when not; text black; odd records of the
// grid (the first, third, ...) on a very light grey.
const char *const kTreeStyle = R"(
QTreeWidget { border: none; color: black; }
QTreeWidget::item:selected:active { background: #A6CAF0; color: black; }
QTreeWidget::item:selected:!active { background: #CCCCCC; color: black; }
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

    // The cell is drawn by the style first, with icon and text emptied, so that selection and
    // alternating colours stay as in the other column. The picture follows on top, one pixel below
    // the middle: in a cell of 30 x 20 at the origin it lands at 7, 3.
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
// The width of the tree pane while the tree is off, and its minimum at other times. It has to hold
// the 12-pixel switch and the 2-pixel margin beside it.
constexpr int kPaneOffWidth = 16;

} // namespace

// Kinds 0 to 3 index the array; a kind outside it gets an empty icon. The bound has to follow the
// array when a kind is added. The icons are loaded at the first call and shared from then on.
QIcon nodeIcon(int kind)
{
    static const QIcon icons[] = {
        QIcon(QStringLiteral(":/art/bullet_red.png")), QIcon(QStringLiteral(":/art/bullet_blue.png")),
        QIcon(QStringLiteral(":/art/bullet_green.png")), QIcon(QStringLiteral(":/art/bullet_test.png"))};
    return kind >= 0 && kind < 4 ? icons[kind] : QIcon();
}

// The child widgets belong to their Qt parents and need no deleting here. The signals are
// connected last, after the controls they reach exist.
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
    Splitter1 = new QSplitter(Qt::Horizontal, Panel00);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(3);
    // A drag can't fold the pane away entirely: it stops at the minimum width, which keeps the
    // switch within reach.
    Splitter1->setChildrenCollapsible(false);
    // The panes take their new widths when the drag ends: the widths a drag passes on its way are never kept as
    // the width the tree pane comes back at.
    Splitter1->setOpaqueResize(false);
    layout->addWidget(Splitter1);

    Panel2 = new QWidget(Splitter1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setMinimumWidth(kPaneOffWidth);
    Panel2->setMaximumWidth(399); // the splitter refuses 400 and more
    auto *treeLayout = new QVBoxLayout(Panel2);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->setSpacing(0);
    Panel3 = new QWidget(Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedHeight(15);
    auto *buttonRow = new QHBoxLayout(Panel3);
    buttonRow->setContentsMargins(0, 1, 2, 1);
    buttonRow->addStretch(1);
    btnDrzewkoOnOff = new QToolButton(Panel3);
    btnDrzewkoOnOff->setObjectName(QStringLiteral("btnDrzewkoOnOff"));
    btnDrzewkoOnOff->setAutoRaise(true);
    btnDrzewkoOnOff->setFixedSize(12, 13);
    btnDrzewkoOnOff->setIconSize(QSize(8, 7));
    btnDrzewkoOnOff->setIcon(QIcon(QStringLiteral(":/art/tree_off.png")));
    // A click on the switch leaves the keyboard focus where it was; btnDrzewkoOnOffClick decides
    // whether the tree gets it.
    btnDrzewkoOnOff->setFocusPolicy(Qt::NoFocus);
    buttonRow->addWidget(btnDrzewkoOnOff);
    // At the top also while the tree is hidden and the strip is all that is left of the pane.
    treeLayout->addWidget(Panel3, 0, Qt::AlignTop);
    TreeView1 = new QTreeWidget(Panel2);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setIndentation(19);
    TreeView1->setIconSize(QSize(16, 16));
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setStyleSheet(QString::fromLatin1(kTreeStyle));
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    treeLayout->addWidget(TreeView1, 1);
    Panel2->resize(treeWidth, Panel2->height());

    Panel1 = new QWidget(Splitter1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *rightLayout = new QVBoxLayout(Panel1);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = new QTableView(Panel1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_gridModel = new QStandardItemModel(0, 2, this);
    DBGrid1->setModel(m_gridModel);
    DBGrid1->horizontalHeader()->hide();
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->setIconSize(QSize(16, 16));
    DBGrid1->setStyleSheet(QString::fromLatin1(kGridStyle));
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    // Lets eventFilter see Enter before the table does.
    DBGrid1->installEventFilter(this);
    DBGrid1->setItemDelegateForColumn(0, new TypeIconDelegate(DBGrid1));
    // The list's own font is 13 pixels high; the names are set smaller.
    QFont gridFont = DBGrid1->font();
    gridFont.setPixelSize(13);
    DBGrid1->setFont(gridFont);
    m_nameFont = gridFont;
    m_nameFont.setPixelSize(11);
    rightLayout->addWidget(DBGrid1);
    // The order matters: setTreeShown and Splitter1Moved take index 0 of the splitter's sizes for
    // the tree pane. The stretch factor below gives extra window width to the right pane.
    Splitter1->addWidget(Panel2);
    Splitter1->addWidget(Panel1);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({treeWidth, 600});
    Panel1->installEventFilter(this);

    popmenuDrzewko = new QMenu(this);
    popmenuDrzewko->setObjectName(QStringLiteral("popmenuDrzewko"));
    RozwinWszystko1 = popmenuDrzewko->addAction(tr("Rozwiń wszystko"));
    ZwinWszystko1 = popmenuDrzewko->addAction(tr("Zwiń wszystko"));

    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *, QTreeWidgetItem *previous) {
        // The signal comes after the current node has changed, so a refusal means putting the
        // previous one back. This is done with signals blocked, or the question would be asked
        // again for the way back. The first node to become current has no previous one and is not
        // questioned.
        if (previous && !TreeView1Changing()) {
            const QSignalBlocker quiet(TreeView1);
            TreeView1->setCurrentItem(previous);
            return;
        }
        // An error stops here and is shown: the tree's own code around this signal cannot be unwound through (its
        // clean-up would be skipped and its state left half changed).
        try {
            TreeView1Change();
        } catch (const DbError &e) {
            m_context.seams.messages->showMessage(e.message());
        } catch (const std::exception &e) {
            m_context.seams.messages->showMessage(QString::fromUtf8(e.what()));
        }
    });
    // The tree marks its current node and nothing else: a click on its empty space would leave the node unmarked,
    // and a click refused by TreeView1Changing would mark the clicked node once the current one is back.
    connect(TreeView1, &QTreeWidget::itemSelectionChanged, this, [this] {
        QTreeWidgetItem *current = TreeView1->currentItem();
        if (!current || TreeView1->selectedItems() == QList<QTreeWidgetItem *>{current})
            return;
        // Blocking the tree widget stops this handler from calling itself. The selection model is
        // a separate object and still tells the view to repaint.
        const QSignalBlocker quiet(TreeView1);
        TreeView1->selectionModel()->select(TreeView1->currentIndex(), QItemSelectionModel::ClearAndSelect);
    });
    connect(TreeView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { popmenuDrzewko->popup(TreeView1->viewport()->mapToGlobal(pos)); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { OpenGridRow(index.row()); });
    connect(btnDrzewkoOnOff, &QToolButton::clicked, this, &ModuleForm::btnDrzewkoOnOffClick);
    connect(Splitter1, &QSplitter::splitterMoved, this, &ModuleForm::Splitter1Moved);
    connect(RozwinWszystko1, &QAction::triggered, this, &ModuleForm::RozwinWszystko1Click);
    connect(ZwinWszystko1, &QAction::triggered, this, &ModuleForm::ZwinWszystko1Click);
}

ModuleForm::~ModuleForm()
{
    // The tree is a child widget, deleted only later by the base destructor. Signals sent while it
    // goes down would reach displayNode when the derived module no longer exists.
    TreeView1->blockSignals(true);
}

// Errors from the database and standard exceptions end here in a message that carries the module's
// tag, so the caller gets no sign of a failed start. What startModule had done before the error
// stays in place.
void ModuleForm::ModuleStart()
{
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

// While the module shuts down, changes to the tree must not lead to displayNode; the signals come
// back when the method returns.
void ModuleForm::ModuleStop()
{
    const QSignalBlocker quiet(TreeView1);
    stopModule();
}

// displayNode receives null when the tree has no current node.
void ModuleForm::TreeView1Change()
{
    displayNode(TreeView1->currentItem());
}

// The old selection is dropped before the search, so an unknown id leaves no node current and
// returns false. On a match the first node in tree order wins. The right-hand side is not
// refreshed; a caller that wants that calls TreeView1Change.
bool ModuleForm::selectNode(int id)
{
    const QSignalBlocker quiet(TreeView1);
    TreeView1->setCurrentItem(nullptr);
    TreeView1->clearSelection();
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        if ((*it)->data(0, IdRole).toInt() == id) {
            TreeView1->setCurrentItem(*it);
            return true;
        }
    }
    return false;
}

// Returns 0 for no current node, the same value buildTree passes as the parent of the top level.
int ModuleForm::selectedNodeId() const
{
    const QTreeWidgetItem *item = TreeView1->currentItem();
    return item ? item->data(0, IdRole).toInt() : 0;
}

QTreeWidgetItem *ModuleForm::parentNode(QTreeWidgetItem *node)
{
    return node ? node->parent() : nullptr;
}

// Replaces the whole tree and makes the first top node current without displaying it, as the
// signals are blocked. An empty result leaves the tree with no current node. The tree takes
// ownership of the items.
void ModuleForm::buildTree(FbQuery *query, const std::function<int(const Row &)> &kindOf)
{
    const QSignalBlocker quiet(TreeView1);
    TreeView1->clear();
    // The nodes are put together apart from the view and handed over at once: adding them one by one to a shown
    // tree costs more than reading them.
    const QList<QTreeWidgetItem *> top = readLevel(query, 0, kindOf);
    TreeView1->addTopLevelItems(top);
    if (!top.isEmpty())
        TreeView1->setCurrentItem(top.first());
}

// Reads one level, then calls itself for each node's children. The same query serves all levels,
// so the rows are copied and the query closed before going deeper: reopening it for a child would
// lose the place in the parent's rows. With ids 5 and 7 at the top, both items are made first,
// then everything below 5 is read, then everything below 7. The recursion ends where a level has
// no rows, so the parent links must not form a circle.
QList<QTreeWidgetItem *> ModuleForm::readLevel(FbQuery *query, int parentId,
                                               const std::function<int(const Row &)> &kindOf)
{
    QVector<Row> rows;
    query->close();
    query->setParam(QStringLiteral("popid"), parentId);
    query->open();
    const int id = query->fieldIndex(QStringLiteral("ID"));
    const int name = query->fieldIndex(QStringLiteral("NAZWA"));
    const int type = query->fieldIndex(QStringLiteral("TYP"));
    for (; !query->eof(); query->next())
        rows.append({query->valueAt(id).toInt(), query->valueAt(name).toString(), query->valueAt(type).toString()});
    query->close();
    QList<QTreeWidgetItem *> items;
    for (const Row &row : std::as_const(rows)) {
        const int kind = kindOf(row);
        // A negative kind leaves the row out together with all that lies below it, since children
        // are read only for items made here.
        if (kind < 0)
            continue;
        auto *item = new QTreeWidgetItem(QStringList(row.name));
        item->setIcon(0, nodeIcon(kind));
        item->setData(0, IdRole, row.id);
        item->setData(0, KindRole, kind);
        items.append(item);
    }
    for (QTreeWidgetItem *item : std::as_const(items))
        item->addChildren(readLevel(query, item->data(0, IdRole).toInt(), kindOf));
    return items;
}

void ModuleForm::showGrid(bool shown)
{
    DBGrid1->setVisible(shown);
}

// Only the rows are removed from the model, so its two columns remain. Both cells carry the id, of
// which OpenGridRow reads the one in the first column.
void ModuleForm::showGroupList(FbQuery *query, int groupId)
{
    query->close();
    query->setParam(QStringLiteral("popid"), groupId);
    query->open();
    m_gridModel->removeRows(0, m_gridModel->rowCount());
    for (query->first(); !query->eof(); query->next()) {
        auto *type = new QStandardItem;
        type->setIcon(nodeIcon(gridKind(query->asString(QStringLiteral("TYP")))));
        type->setData(query->asInteger(QStringLiteral("ID")), IdRole);
        auto *name = new QStandardItem(query->asString(QStringLiteral("NAZWA")));
        name->setFont(m_nameFont);
        name->setData(query->asInteger(QStringLiteral("ID")), IdRole);
        m_gridModel->appendRow({type, name});
    }
    // The query stays open, back on its first record, so code reading it afterwards doesn't start
    // at the end.
    query->first();
    DBGrid1->setColumnWidth(0, kTypeColumnWidth);
    layoutGrid();
}

// The name column gets what the type column leaves, less 30 pixels more: a list 400 wide gives
// 340. A very narrow list gives 0 rather than a negative width.
void ModuleForm::layoutGrid()
{
    DBGrid1->setColumnWidth(1, qMax(0, DBGrid1->width() - kTypeColumnWidth - 30));
}

void ModuleForm::OpenGridRow(int row)
{
    // Row -1, meaning no current row, has no item and ends here.
    const QStandardItem *item = m_gridModel->item(row, 0);
    if (!item)
        return;
    const int id = item->data(IdRole).toInt();
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        if ((*it)->data(0, IdRole).toInt() != id)
            continue;
        QTreeWidgetItem *node = *it;
        // Read before the node becomes current, because that change runs displayNode; the node
        // isn't touched after it, and the return also ends the walk through the tree. Kind 0 is a
        // group, which takes the focus to the tree only if the module asks for it.
        const bool group = node->data(0, KindRole).toInt() == 0;
        TreeView1->setCurrentItem(node);
        if ((!group || focusTreeForOpenedGroups()) && treeShown())
            TreeView1->setFocus(Qt::OtherFocusReason);
        return;
    }
}

// Asks for the tree's own hidden flag. isVisible would also be false while a parent is hidden,
// such as a page that isn't on screen.
bool ModuleForm::treeShown() const
{
    return !TreeView1->isHidden();
}

// Shares the unchanged total width anew between the panes. With treeWidth 200 and a total of 800,
// switching off gives 16 and 784, switching on gives 200 and 600. treeWidth itself is left alone,
// so the pane returns at its former width.
void ModuleForm::setTreeShown(bool shown)
{
    TreeView1->setVisible(shown);
    btnDrzewkoOnOff->setIcon(QIcon(shown ? QStringLiteral(":/art/tree_off.png") : QStringLiteral(":/art/tree_on.png")));
    QList<int> sizes = Splitter1->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    const int width = shown ? treeWidth : kPaneOffWidth;
    Splitter1->setSizes({width, qMax(0, total - width)});
}

void ModuleForm::btnDrzewkoOnOffClick()
{
    if (treeShown()) {
        setTreeShown(false);
    } else {
        setTreeShown(true);
        if (focusTreeWhenSwitchedOn())
            TreeView1->setFocus(Qt::OtherFocusReason);
    }
}

// A drag to 60 pixels or less counts as switching the tree off, and treeWidth keeps its last
// larger value: from 250 dragged to 40, the pane shrinks to 16 and later comes back at 250.
// Dragging the strip wider than 60 switches the tree on again. setSizes doesn't emit
// splitterMoved, so setTreeShown can't lead back here.
void ModuleForm::Splitter1Moved()
{
    const int width = Splitter1->sizes().value(0);
    if (width > 60) {
        treeWidth = width;
        setTreeShown(true);
        if (focusTreeWhenSplitterMoved())
            TreeView1->setFocus(Qt::OtherFocusReason);
    } else {
        setTreeShown(false);
    }
}

void ModuleForm::RozwinWszystko1Click()
{
    TreeView1->expandAll();
}

// Collapsing would leave a deeper current node out of sight, so its topmost ancestor becomes
// current instead. The signals are blocked meanwhile, hence TreeView1Changing isn't asked. The
// inner block ends before TreeView1Change so that displayNode runs with the tree's signals working
// again, and only if the node really changed.
void ModuleForm::ZwinWszystko1Click()
{
    QTreeWidgetItem *before = TreeView1->currentItem();
    QTreeWidgetItem *top = before;
    while (top && top->parent())
        top = top->parent();
    {
        const QSignalBlocker quiet(TreeView1);
        TreeView1->collapseAll();
        if (top != before)
            TreeView1->setCurrentItem(top);
    }
    if (top != before)
        TreeView1Change();
}

// Enter on the list is used up here, so the table doesn't handle it as well. The resize of the
// right pane is only observed and goes on to the pane.
bool ModuleForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            OpenGridRow(DBGrid1->currentIndex().row());
            return true;
        }
    }
    if (watched == Panel1 && event->type() == QEvent::Resize)
        layoutGrid();
    return QWidget::eventFilter(watched, event);
}

} // namespace kolva
