#pragma once

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace kolva {

struct AppContext;
class FbQuery;
class Shell;

// A module window: never shown itself; its content panel Panel00 is moved into a tab of the main window, while
// handlers and state stay here.
class ModuleForm : public QWidget
{
    Q_OBJECT
public:
    // moduleTag names the module in start-up errors: "PRAKTYK", "RADY", "DOKUM", "TESTY".
    ModuleForm(AppContext &context, Shell *shell, const QString &moduleTag, QWidget *parent);

    QWidget *Panel00 = nullptr;
    QTreeWidget *TreeView1 = nullptr;

    // The module's current title, shown in the status bar.
    QString title() const { return m_title; }

    // One error trap: a failure shows "Błąd w <tag>-START:" and the error, and the module keeps what it built.
    void ModuleStart();
    void ModuleStop();

    // Selects, quietly, the first node (in tree order) whose identifier is id; false when there is none.
    bool selectNode(int id);
    int selectedNodeId() const;

protected:
    virtual void startModule() = 0;
    virtual void stopModule() {}

    // Builds the tree level by level, re-opening query (with parameter popid) for every node.
    void buildTree(FbQuery *query);

    AppContext &m_context;
    Shell *m_shell;
    QString m_title;

private:
    void addLevel(FbQuery *query, int parentId, QTreeWidgetItem *parent);
    QString m_moduleTag;
};

} // namespace kolva
