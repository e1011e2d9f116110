#pragma once

#include <QFont>
#include <QHash>
#include <QSet>
#include <QVector>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QSplitter;
class QStandardItemModel;
class QTableView;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kolva {

struct AppContext;
class FbQuery;
class Shell;

// Where a tree node keeps its row: its kind (the picture it shows), the row's ID, and a second identifier.
enum NodeRole
{
    IdRole = 0x0100,
    KindRole = 0x0101,
    DataRole = 0x0102
};

// The 16 x 16 pictures of the module trees and grids: 0 group, 1 presentation, 2 found slide, 3 test.
QIcon nodeIcon(int kind);

// The tree-and-list arrangement shared by the module windows: a tree pane with its switch button, a splitter, and a
// grid of the selected group's children. The module window itself is never shown: its content panel moves into a tab of the
// main window while handlers and state stay here.
class TreeListModule : public QWidget
{
    Q_OBJECT
public:
    // moduleTag names the module in start-up errors: "PRAKTYK", "RADY", "DOKUM", "TESTY".
    TreeListModule(AppContext &context, Shell *shell, const QString &moduleTag, QWidget *parent);
    // Nodes destroyed with the window show nothing: the tree's handlers are detached first.
    ~TreeListModule() override;

    QWidget *content = nullptr;
    QSplitter *splitter = nullptr;
    QWidget *treePane = nullptr; // the tree pane
    QWidget *treeToggleStrip = nullptr;
    QToolButton *treeToggle = nullptr;
    QTreeWidget *tree = nullptr;
    QWidget *listPane = nullptr; // the right pane
    QTableView *groupList = nullptr;
    QMenu *treeMenu = nullptr;
    QAction *expandAllAction = nullptr;
    QAction *collapseAllAction = nullptr;
    int treeWidth = 300;

    // The module's current title, shown in the status bar.
    QString title() const { return m_title; }

    // One error trap: a failure shows "Błąd w <tag>-START:" and the error, and the module keeps what it built.
    void start();
    void stop();

    // Selects quietly the first node, in tree order, whose ID is id; the selection is cleared when there is none.
    bool selectNode(int id);
    int selectedNodeId() const;
    // The node one level up, found walking back through the tree order; none for a top-level node.
    static QTreeWidgetItem *parentNode(QTreeWidgetItem *node);

    void showSelectedNode();
    virtual void openListRow(int row);
    void toggleTree();
    void splitterMoved();
    void expandAll();
    void collapseAll();
    bool treeShown() const;

protected:
    virtual void startModule() = 0;
    virtual void stopModule() {}
    // Shows what the node stands for; none when the selection is empty.
    virtual void displayNode(QTreeWidgetItem *node) = 0;
    // Asked before the selection leaves a node; false keeps the old selection.
    virtual bool canLeaveSelectedNode() { return true; }
    // The picture of a grid row by its TYP.
    virtual int listRowKind(const QString &type) const { return type == QLatin1String("P") ? 1 : 0; }
    virtual bool focusTreeWhenSwitchedOn() const { return true; }
    virtual bool focusTreeWhenSplitterMoved() const { return true; }
    // Whether opening a group row from the grid moves the focus to the tree (an opened presentation always does).
    virtual bool focusTreeForOpenedGroups() const { return false; }

    struct Row
    {
        int id = 0;
        QString name;
        QString type;
    };
    // Builds the tree from one reading of every node (wholeTreeQuery: all rows, each parent's children in order),
    // from the top level (POPID 0) down; kindOf gives a row's node kind, or -1 to leave the row and everything below
    // it out. Rows out of reach of the top level are not shown. The first node ends up selected, quietly.
    void buildTree(FbQuery *wholeTreeQuery, const std::function<int(const Row &)> &kindOf);
    // Lists the children of a group in the grid; query (parameter popid) stays open with them.
    void showGroupList(FbQuery *query, int groupId);
    void showList(bool shown);

    AppContext &m_context;
    Shell *m_shell;
    QString m_title;
    QStandardItemModel *m_listModel = nullptr;
    QFont m_nameFont;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QTreeWidgetItem *> makeLevel(const QHash<int, QVector<Row>> &children, int parentId,
                                       const std::function<int(const Row &)> &kindOf, QSet<int> &path);
    void setTreeShown(bool shown);
    void layoutList();

    QString m_moduleTag;
};

} // namespace kolva
