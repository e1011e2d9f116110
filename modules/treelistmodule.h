#pragma once

#include "nodetreeview.h"

#include <QFont>
#include <QSet>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QSplitter;
class QStandardItemModel;
class QTableView;
class QToolButton;

namespace kolva {

struct AppContext;
class FbQuery;
class Shell;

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
    NodeTreeView *tree = nullptr;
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
    // Starts the module if it has not started yet, under a busy cursor: the program starts its modules after the
    // home page is on screen, and whatever needs one before that (its tab, a link command) starts it at once.
    void ensureStarted();
    bool isStarted() const { return m_started; }
    // Stops a started module; one never started has nothing to stop.
    void stop();

    // Selects quietly the first node, in tree order, whose ID is id; the selection is cleared when there is none.
    bool selectNode(int id);
    int selectedNodeId() const;
    // The node the tree has selected; invalid when none is.
    QModelIndex currentNode() const;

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
    virtual void displayNode(const QModelIndex &node) = 0;
    // Asked before the selection leaves a node; false keeps the old selection.
    virtual bool canLeaveSelectedNode() { return true; }
    // The IDs of the grid's presentations the learner has read to the end; they show a lighter bullet.
    virtual QSet<int> readListRows() const { return {}; }
    // The picture of a grid row by its TYP.
    virtual int listRowKind(const QString &type) const { return type == QLatin1String("P") ? 1 : 0; }
    virtual bool focusTreeWhenSwitchedOn() const { return true; }
    virtual bool focusTreeWhenSplitterMoved() const { return true; }
    // Whether opening a group row from the grid moves the focus to the tree (an opened presentation always does).
    virtual bool focusTreeForOpenedGroups() const { return false; }

    using Row = TreeRow;
    // Reads every node of the tree table at once (wholeTreeQuery: all rows, each parent's children in order).
    static TreeRowsByParent readTreeRows(FbQuery *wholeTreeQuery);
    // Builds the tree from the rows (buildNodeForest: kindOf gives a row's kind, -1 leaves it out with everything
    // below it). The first node ends up selected, quietly.
    void buildTree(const TreeRowsByParent &rows, const std::function<int(const Row &)> &kindOf);
    // Shows the nodes and selects the first one, quietly.
    void showForest(NodeForest forest);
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
    void setTreeShown(bool shown);
    void layoutList();

    QString m_moduleTag;
    bool m_started = false;
};

} // namespace kolva
