#pragma once

#include "contentfiles.h"
#include "treelistmodule.h"

#include <QPointer>

class QAction;
class QStandardItemModel;
class QTableView;
class QToolBar;

class QTimer;

namespace kolva {

class DocumentPreview;
class FbQuery;
class SaveAsHintDialog;

// What the preview and the actions need of one document row.
struct DocumentRecord
{
    int id = 0;
    QString name;
    QString file;    // the document file, relative to the documents folder
    QString picture; // the example's picture; the template's has "2" before the extension
    QString link;    // the link command "Info" runs
};

// The documents catalogue: a tree of groups with their documents, a list of sub-groups or of documents, and the
// preview of one document's page with the actions on its file.
class DocumentsModule : public TreeListModule
{
    Q_OBJECT
public:
    DocumentsModule(AppContext &context, Shell *shell, QWidget *parent = nullptr);
    ~DocumentsModule() override;

    // Node kinds of the tree.
    enum Kind
    {
        GroupOfGroups = 0,
        GroupOfDocuments = 1,
        Document = 3
    };
    // What the right-hand side shows, derived from which control is visible.
    enum View
    {
        GroupList = 1,
        DocumentList = 2,
        Preview = 3
    };

    // The tree pane and its switch strip are the base's, under the names this module gives them.
    QWidget *groupTreePane = nullptr;
    QWidget *groupTreeToggleStrip = nullptr;
    QToolBar *toolBar = nullptr;
    QTableView *documentList = nullptr;
    DocumentPreview *preview = nullptr;

    QAction *exampleAction = nullptr;
    QAction *templateAction = nullptr;
    QAction *saveAsAction = nullptr;
    QAction *printAction = nullptr;
    QAction *infoAction = nullptr;
    QAction *returnAction = nullptr;

    FbQuery *groupsQuery = nullptr;
    FbQuery *documentsQuery = nullptr;
    QString returnLink;
    // 0 none since the last list, 1 the example shown, 2 the empty template shown.
    int previewMode = 0;
    // The folder "Zapisz jako" offers; kept in the settings file.
    QString saveFolder;

    // The hint shown after "Szablon"; the program's own window when set, else one made on demand.
    void setSaveAsHintDialog(SaveAsHintDialog *window);

    // Shows a document of a group and keeps the link back; false when either is missing.
    bool showDocument(int groupId, int documentId, const QString &link);
    void focusFirstList();
    // Puts the focus on the first list a moment later, once a jump from a link has settled.
    void focusListsSoon();
    QTimer *focusTimer = nullptr;
    // Key-down and mouse-wheel events of the main window while this module's tab is active.
    void handleModuleInput(const QString &eventName, int value, Qt::KeyboardModifiers shift);

    View currentView() const;
    // The document every action works on: the one on screen while the preview shows, else the list's current row.
    DocumentRecord currentDocument() const;
    void updateActions();
    // Opens the example (1) or the empty template (2) of the current document.
    void openPreview(int mode);
    void selectGroupNode(int id);
    // Enter or a double click on a sub-group row.
    void openListRow(int row) override;
    void layoutListPane();

    void showExample();
    void showTemplate();
    void saveDocumentAs();
    void printDocument();
    void showDocumentInfo();
    void goBack();

protected:
    void startModule() override;
    void stopModule() override;
    void displayNode(const QModelIndex &node) override;
    int listRowKind(const QString &type) const override { return type == QLatin1String("G") ? 0 : 1; }
    bool focusTreeWhenSwitchedOn() const override { return false; }
    bool focusTreeWhenSplitterMoved() const override { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildGroupTree();
    // Adds the groups and documents under the group parentId (0: the top level) below the node parentNode (-1: the
    // top level), then the sub-groups' own, depth first.
    void addTreeLevel(int parentId, int parentNode, NodeForest &forest);
    void showGroupRows(int id);
    void showDocumentList(int id);
    void showDocumentNode(const QModelIndex &node);
    void reopenDocuments(int groupId);
    void reloadDocumentGrid();
    void documentRowChanged();
    DocumentRecord listDocument() const;
    void showPreview(const DocumentRecord &document, int mode);
    QString documentFile(const QString &name) const;
    ContentFileState documentFileState(const QString &path) const;
    // True for a document file the program may open; otherwise the user is told why, missingText leading the
    // message of a missing file.
    bool checkDocumentFile(const QString &path, const QString &missingText);
    void setView(View view);

    QStandardItemModel *m_documentModel = nullptr;
    // The document whose picture the preview holds.
    DocumentRecord m_shownDocument;
    QPointer<SaveAsHintDialog> m_saveAsHint;
    SaveAsHintDialog *m_ownSaveAsHint = nullptr;
    bool m_scrollQuiet = false;
};

} // namespace kolva
