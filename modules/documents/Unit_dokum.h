#pragma once

#include "moduleform.h"

#include <QPointer>

class QAction;
class QStandardItemModel;
class QTableView;
class QToolBar;

namespace kolva {

class DocumentPreview;
class FbQuery;
class TForm_Info1;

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
class TForm_DOKUM : public ModuleForm
{
    Q_OBJECT
public:
    TForm_DOKUM(AppContext &context, Shell *shell, QWidget *parent = nullptr);
    ~TForm_DOKUM() override;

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

    // The names below follow the catalogue's own: the tree pane is Panel7 with its header Panel8; Panel2 is the
    // preview (it shadows the base's name for the tree pane, which this window calls Panel7).
    QWidget *Panel7 = nullptr;
    QWidget *Panel8 = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QTableView *DBGrid2 = nullptr;
    DocumentPreview *Panel2 = nullptr;

    QAction *aPrzyklad = nullptr;
    QAction *aSzablon = nullptr;
    QAction *aZapisz = nullptr;
    QAction *aDrukuj = nullptr;
    QAction *aInfo = nullptr;
    QAction *aPowrot = nullptr;

    FbQuery *sqlGrupy = nullptr;
    FbQuery *sqlDokumenty = nullptr;
    QString returnLink;
    // 0 none since the last list, 1 the example shown, 2 the empty template shown.
    int previewMode = 0;
    // The folder "Zapisz jako" offers; kept in the settings file.
    QString saveFolder;

    // The hint shown after "Szablon"; the program's own window when set, else one made on demand.
    void setInfoWindow(TForm_Info1 *window);

    // Shows a document of a group and keeps the link back; false when either is missing.
    bool ShowDocument(int groupId, int documentId, const QString &link);
    void FocusFirstList();
    // Key-down and mouse-wheel events of the main window while this module's tab is active.
    void HandleModuleInput(const QString &eventName, int value, Qt::KeyboardModifiers shift);

    View currentView() const;
    // The document every action works on: the one on screen while the preview shows, else the list's current row.
    DocumentRecord currentDocument() const;
    void UpdateActions();
    // Opens the example (1) or the empty template (2) of the current document.
    void OpenPreview(int mode);
    void SelectGroupNode(int id);
    // Enter or a double click on a sub-group row.
    void OpenGridRow(int row) override;
    void Panel1Resize();

    void aPrzykladExecute();
    void aSzablonExecute();
    void aZapiszExecute();
    void aDrukujExecute();
    void aInfoExecute();
    void aPowrotExecute();

protected:
    void startModule() override;
    void stopModule() override;
    void displayNode(QTreeWidgetItem *node) override;
    int gridKind(const QString &type) const override { return type == QLatin1String("G") ? 0 : 1; }
    bool focusTreeWhenSwitchedOn() const override { return false; }
    bool focusTreeWhenSplitterMoved() const override { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildTree();
    void AddTreeLevel(int parentId, QTreeWidgetItem *parentNode, QList<QTreeWidgetItem *> &topLevel);
    void ShowGroupList(int id);
    void ShowDocumentList(int id);
    void ShowDocumentNode(QTreeWidgetItem *node);
    void reopenDocuments(int groupId);
    void reloadDocumentGrid();
    void sqlDokumentyAfterScroll();
    DocumentRecord listDocument() const;
    void showPreview(const DocumentRecord &document, int mode);
    QString documentFile(const QString &name) const;
    bool isDocumentFile(const QString &path) const;
    void setView(View view);

    QStandardItemModel *m_documentModel = nullptr;
    // The document whose picture the preview holds.
    DocumentRecord m_shownDocument;
    QPointer<TForm_Info1> m_info1;
    TForm_Info1 *m_ownInfo1 = nullptr;
    bool m_scrollQuiet = false;
};

} // namespace kolva
