/*
 * Runs a documents panel: a tree of groups and documents beside a pane that shows a group list, a
 * document list or a page preview. A node given to displayNode() decides the view, the tool bar
 * actions work on currentDocument(), and updateActions() works out afresh which of them apply. One
 * documentsQuery serves both the tree build and the list; its current record and the list's
 * current row follow each other, and m_scrollQuiet cuts that link during bulk changes.
 * startModule() builds the tree before it shows a node, and stopModule() closes both queries and
 * drops the picture.
 */
#include "documentsmodule.h"

#include "saveashintdialog.h"
#include "appcontext.h"
#include "contentfiles.h"
#include "contentqueries.h"
#include "documentpreview.h"
#include "fbdatabase.h"
#include "previewgeometry.h"
#include "savefolder.h"
#include "shell.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cerrno>

namespace kolva {

namespace {

const char *const kDocumentGridStyle = R"(
QTableView { color: black; background: white; gridline-color: #D8D8D8; }
)";

constexpr int kIdColumnWidth = 34;

// Each row of the document list on its own colour (sky blue selected in the focused grid, light grey selected
// otherwise, odd records very light grey), the document picture centred in the first cell and the name 10 pixels
// in, centred on the tall row.
class DocumentRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints the cell without calling the base class, so the ID text that reloadDocumentGrid()
    // puts in column 0 is not drawn; the picture takes its place.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const bool focused = option.widget && option.widget->hasFocus();
        // Rows count from 0: the first record is row 0 and gets the grey, the second is row 1 and
        // stays white. A selection overrides either colour.
        QColor colour = index.row() % 2 == 0 ? QColor(245, 245, 245) : QColor(Qt::white);
        if (selected)
            colour = focused ? QColor(166, 202, 240) : QColor(204, 204, 204);
        const QRect cell = option.rect;
        painter->fillRect(cell, colour);
        if (index.column() == 0) {
            // Loaded at the first paint and shared by later ones. In a cell 34 pixels wide the 16
            // pixel picture starts (34 - 16) / 2 = 9 pixels in.
            static const QIcon document(QStringLiteral(":/art/doc_small.png"));
            document.paint(painter, cell.left() + (cell.width() - 16) / 2, cell.top() + (cell.height() - 16) / 2, 16,
                           16);
            return;
        }
        QFont font = option.font;
        font.setFamily(QStringLiteral("Arial"));
        font.setPixelSize(13);
        painter->setFont(font);
        painter->setPen(Qt::black);
        const QFontMetrics metrics(font);
        const int top = cell.top() + (cell.height() - metrics.height()) / 2;
        painter->drawText(QRect(cell.left() + 10, top, cell.width() - 10, metrics.height()), Qt::AlignLeft,
                          index.data().toString());
    }
};

// The action belongs to owner. With an empty hint the tooltip falls back to the caption while the
// status tip stays empty, as for the print action.
QAction *toolAction(QObject *owner, const char *name, const QString &caption, const QString &hint, const QString &icon)
{
    auto *action = new QAction(QIcon(icon), caption, owner);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint.isEmpty() ? caption : hint);
    action->setStatusTip(hint);
    return action;
}

// The extension of a file name from its last dot, the dot included; empty when there is none.
QString extensionOf(const QString &name)
{
    // The last dot decides: "umowa.v2.png" gives ".png" and "umowa" gives an empty string.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

// Lays out every level from the window down to widget at once: a panel just shown gets its final size before
// anything is fitted into it.
void settleLayouts(QWidget *widget)
{
    // Prepending while climbing puts the window first. The order matters: a parent's layout has to
    // set its child's size before the child's own layout divides that size up.
    QList<QWidget *> chain;
    for (QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        chain.prepend(w);
    for (QWidget *w : std::as_const(chain)) {
        if (QLayout *layout = w->layout()) {
            // Throws away cached size hints first, since activate() does nothing for a layout that
            // still counts as up to date.
            layout->invalidate();
            layout->activate();
        }
    }
}

// Copies through a temporary file that replaces the target only when complete: a failed copy leaves an existing
// file as it was.
// Why a file could not be written, in the user's words where there are any, the system's text otherwise.
QString writeFailureReason(int error, const QFileDevice &file)
{
    // Works on the errno value the caller took right after the failing call. A code outside these
    // groups, 0 included, falls through to the file object's own text.
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QCoreApplication::translate("DocumentsModule", "Brak miejsca na dysku");
    case EACCES:
    case EPERM:
    case EROFS:
        return QCoreApplication::translate("DocumentsModule", "Brak uprawnień");
    case ENOENT:
    case ENOTDIR:
        return QCoreApplication::translate("DocumentsModule", "Folder nie istnieje");
    default:
        return file.errorString();
    }
}

// Copies source over target, whole or not at all; the reason when it failed, empty when it was copied.
QString copyReplacing(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    // Writes go to a temporary file beside the target. Leaving this function without commit()
    // discards it, so the early returns below do not touch an existing target.
    QSaveFile out(target);
    // Unbuffered, so that a write the disk takes only in part says so: a buffered one reports the whole chunk
    // written, and QSaveFile then commits the cut file as if nothing had happened.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return writeFailureReason(errno, out);
    QByteArray chunk;
    // Copies in pieces of at most 1 MiB, so memory use does not grow with the file: 2.5 MiB takes
    // two full reads, one of half a MiB, and an empty one that ends the loop.
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            // Saved before cancelWriting(), whose own system calls may overwrite errno.
            const int error = errno;
            out.cancelWriting();
            return writeFailureReason(error, out);
        }
    }
    // An empty read ends the loop both at the end of the file and on a read error; only this check
    // tells them apart and keeps a cut copy from being committed.
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return in.errorString();
    }
    // Cleared so that a code left over from an earlier call cannot be reported as the reason for a
    // failed commit.
    errno = 0;
    return out.commit() ? QString() : writeFailureReason(errno, out);
}

} // namespace

DocumentsModule::DocumentsModule(AppContext &context, Shell *shell, QWidget *parent)
    : TreeListModule(context, shell, QStringLiteral("DOKUM"), parent)
{
    setObjectName(QStringLiteral("DocumentsModule"));
    groupTreePane = TreeListModule::treePane;
    groupTreePane->setObjectName(QStringLiteral("groupTreePane"));
    groupTreeToggleStrip = TreeListModule::treeToggleStrip;
    groupTreeToggleStrip->setObjectName(QStringLiteral("groupTreeToggleStrip"));
    // A single shot of 200 ms: focusListsSoon() restarts it, so several requests in quick
    // succession move the focus once, after the last of them.
    focusTimer = new QTimer(this);
    focusTimer->setObjectName(QStringLiteral("focusTimer"));
    focusTimer->setSingleShot(true);
    focusTimer->setInterval(200);
    connect(focusTimer, &QTimer::timeout, this, &DocumentsModule::focusFirstList);
    tree->setContextMenuPolicy(Qt::NoContextMenu);
    tree->nodes()->setKindIcon(Document, QIcon(QStringLiteral(":/art/doc_small.png")));
    // Without tracking, move events arrive only while a button is held down, and eventFilter()
    // could not tell the preview that the pointer is over the tree.
    tree->viewport()->setMouseTracking(true);
    tree->viewport()->installEventFilter(this);

    groupsQuery = queries::documentGroups(shell->database(), this);
    documentsQuery = queries::documents(shell->database(), this);
    connect(documentsQuery, &FbQuery::afterScroll, this, &DocumentsModule::documentRowChanged);

    exampleAction = toolAction(this, "exampleAction", tr("Przykład"), tr("Podgląd wypełnionego dokumentu"),
                           QStringLiteral(":/art/doc_przyklad.png"));
    templateAction = toolAction(this, "templateAction", tr("Szablon"), tr("Podgląd pustego dokumentu"),
                          QStringLiteral(":/art/doc_szablon.png"));
    saveAsAction = toolAction(this, "saveAsAction", tr("Zapisz jako"), tr("Zapisz dokument jako..."),
                         QStringLiteral(":/art/doc_zapisz.png"));
    printAction = toolAction(this, "printAction", tr("Drukuj"), QString(), QStringLiteral(":/art/doc_drukuj.png"));
    infoAction = toolAction(this, "infoAction", tr("Info"), tr("Opis dokumentu"), QStringLiteral(":/art/doc_info.png"));
    returnAction = toolAction(this, "returnAction", tr("Powrót"), tr("Powrót do poprzedniego widoku"),
                         QStringLiteral(":/art/doc_powrot.png"));

    toolBar = new QToolBar(listPane);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setIconSize(QSize(32, 32));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const QList<QAction *> toolbarActions{exampleAction, templateAction, nullptr, saveAsAction, nullptr,
                                          printAction,   nullptr,  infoAction,   nullptr, returnAction};
    // A null entry in the list stands for a separator.
    for (QAction *action : toolbarActions) {
        if (!action) {
            toolBar->addSeparator();
            continue;
        }
        toolBar->addAction(action);
        // The shared minimum of 97 pixels lines up short captions, and NoFocus keeps the buttons
        // from taking the keyboard focus away from the list.
        if (QWidget *button = toolBar->widgetForAction(action)) {
            button->setMinimumSize(97, 38);
            button->setMaximumHeight(38);
            button->setFocusPolicy(Qt::NoFocus);
        }
    }
    // The tool bar's own button for the actions that do not fit.
    if (auto *more = toolBar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(tr("Więcej przycisków"));

    documentList = new QTableView(listPane);
    documentList->setObjectName(QStringLiteral("documentList"));
    m_documentModel = new QStandardItemModel(0, 2, this);
    documentList->setModel(m_documentModel);
    documentList->horizontalHeader()->hide();
    documentList->verticalHeader()->hide();
    documentList->setSelectionBehavior(QAbstractItemView::SelectRows);
    documentList->setSelectionMode(QAbstractItemView::SingleSelection);
    documentList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list (its rows are chosen whole); the list hidden under the preview while it has the focus
    // then keeps its row instead of stepping to the next one.
    documentList->setTabKeyNavigation(false);
    documentList->setStyleSheet(QString::fromLatin1(kDocumentGridStyle));
    documentList->setItemDelegate(new DocumentRowDelegate(documentList));
    // This font only sets the row height; DocumentRowDelegate draws the names at 13 pixels.
    QFont tall(QStringLiteral("Arial"));
    tall.setPixelSize(21);
    documentList->setFont(tall);
    documentList->verticalHeader()->setDefaultSectionSize(QFontMetrics(tall).height() + 4);
    documentList->installEventFilter(this);
    documentList->hide();

    preview = new DocumentPreview(listPane);
    preview->hide();

    // The cast is unchecked: listPane's layout must be a QVBoxLayout. The tool bar goes to index
    // 0, above what the layout already holds; the list and the preview go to its end and share the
    // space, as setView() shows one at a time.
    auto *right = static_cast<QVBoxLayout *>(listPane->layout());
    right->setSpacing(0);
    right->insertWidget(0, toolBar);
    right->addWidget(documentList);
    right->addWidget(preview);
    listPane->installEventFilter(this);

    // From list to query: rows count from 0 and records from 1, so row 0 moves to record 1.
    // documentRowChanged() handles the other direction, and m_scrollQuiet stops the two from
    // calling each other in a loop.
    connect(documentList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!m_scrollQuiet && current.isValid() && documentsQuery->isOpen())
                    documentsQuery->moveTo(current.row() + 1);
            });
    connect(documentList, &QAbstractItemView::doubleClicked, this, [this] {
        if (exampleAction->isEnabled())
            showExample();
    });
    connect(exampleAction, &QAction::triggered, this, &DocumentsModule::showExample);
    connect(templateAction, &QAction::triggered, this, &DocumentsModule::showTemplate);
    connect(saveAsAction, &QAction::triggered, this, &DocumentsModule::saveDocumentAs);
    connect(printAction, &QAction::triggered, this, &DocumentsModule::printDocument);
    connect(infoAction, &QAction::triggered, this, &DocumentsModule::showDocumentInfo);
    connect(returnAction, &QAction::triggered, this, &DocumentsModule::goBack);

    updateActions();
}

DocumentsModule::~DocumentsModule() = default;

// A dialog set here takes precedence over the one showTemplate() would create for itself; null
// returns to that one.
void DocumentsModule::setSaveAsHintDialog(SaveAsHintDialog *window)
{
    m_saveAsHint = window;
}

// The tree must be built before a node can be shown. The timer is stopped last, so a redraw still
// pending after these steps does not fire.
void DocumentsModule::startModule()
{
    preview->releasePicture();
    buildGroupTree();
    showSelectedNode();
    preview->renderTimer->stop();
}

void DocumentsModule::stopModule()
{
    preview->renderTimer->stop();
    groupsQuery->close();
    documentsQuery->close();
    preview->releasePicture();
}

// Filling the tree walks documentsQuery through each group, so row changes are silenced meanwhile.
// If a query throws, the part read so far is still shown and the flag is lowered before the
// exception goes on; otherwise the list would stay deaf to scrolling.
void DocumentsModule::buildGroupTree()
{
    m_scrollQuiet = true;
    NodeForest forest;
    try {
        addTreeLevel(0, -1, forest);
    } catch (...) {
        showForest(std::move(forest));
        m_scrollQuiet = false;
        throw;
    }
    showForest(std::move(forest));
    m_scrollQuiet = false;
    reloadDocumentGrid();
}

// Adds one level below parentNode, groups before documents. The top level is parentId 0 with
// parentNode -1. Both queries are shared by all levels, so this level is read to its end before
// the recursion reopens them. children holds positions in forest.nodes, not references, because
// the recursion keeps adding nodes.
void DocumentsModule::addTreeLevel(int parentId, int parentNode, NodeForest &forest)
{
    QVector<int> children;
    groupsQuery->close();
    groupsQuery->setParam(QStringLiteral("popid"), parentId);
    groupsQuery->open();
    for (groupsQuery->first(); !groupsQuery->eof(); groupsQuery->next())
        children.append(forest.add(parentNode, groupsQuery->asInteger(QStringLiteral("ID")),
                                   groupsQuery->asString(QStringLiteral("TYP")) == QLatin1String("G") ? GroupOfGroups
                                                                                                    : GroupOfDocuments,
                                   groupsQuery->asString(QStringLiteral("NAZWA"))));
    groupsQuery->close();
    documentsQuery->close();
    documentsQuery->setParam(QStringLiteral("masterid"), parentId);
    documentsQuery->open();
    for (documentsQuery->first(); !documentsQuery->eof(); documentsQuery->next())
        forest.add(parentNode, documentsQuery->asInteger(QStringLiteral("ID")), Document,
                   documentsQuery->asString(QStringLiteral("NAZWA")));
    // Sub-groups are filled once all their siblings are in: depth first, groups only (a document's ID names no
    // group, not even a document at the top level).
    for (const int child : std::as_const(children))
        addTreeLevel(forest.nodes[child].id, child, forest);
}

// An invalid node hides all three views and resets the mode. An unknown kind only reports its
// number and leaves the view as it was. In each case the return link is dropped before
// updateActions() reads it, so choosing a node ends the way back that showDocument() set up.
void DocumentsModule::displayNode(const QModelIndex &node)
{
    if (!node.isValid()) {
        groupList->hide();
        documentList->hide();
        preview->hide();
        previewMode = 0;
    } else {
        const int kind = node.data(KindRole).toInt();
        switch (kind) {
        case GroupOfGroups:
            showGroupRows(node.data(IdRole).toInt());
            break;
        case GroupOfDocuments:
            showDocumentList(node.data(IdRole).toInt());
            break;
        case Document:
            showDocumentNode(node);
            break;
        default:
            m_context.seams.messages->showMessage(tr("Nieznany typ: '") + QString::number(kind) + QLatin1Char('\''));
        }
    }
    returnLink.clear();
    updateActions();
}

// Keeps at most one of the three visible, which currentView() relies on to read the state back.
void DocumentsModule::setView(View view)
{
    groupList->setVisible(view == GroupList);
    documentList->setVisible(view == DocumentList);
    preview->setVisible(view == Preview);
}

// The widgets themselves hold the state. isHidden() tests the widget's own flag, so the answer
// holds even while the window is not on screen. Preview is also the answer when all three are
// hidden.
DocumentsModule::View DocumentsModule::currentView() const
{
    if (!groupList->isHidden())
        return GroupList;
    if (!documentList->isHidden())
        return DocumentList;
    return Preview;
}

// The view is switched before the columns are sized and the rows filled. The first row becomes
// current, so the keyboard has a starting point.
void DocumentsModule::showGroupRows(int id)
{
    setView(GroupList);
    previewMode = 0;
    layoutListPane();
    showGroupList(groupsQuery, id);
    if (m_listModel->rowCount() > 0)
        groupList->setCurrentIndex(m_listModel->index(0, 1));
}

void DocumentsModule::showDocumentList(int id)
{
    setView(DocumentList);
    previewMode = 0;
    layoutListPane();
    reopenDocuments(id);
}

// Opens the list of the document's group, finds the row, then goes on to the preview if the record
// names a picture. A document at the top level has no parent node and uses group 0, the same
// number addTreeLevel() starts from.
void DocumentsModule::showDocumentNode(const QModelIndex &node)
{
    returnLink.clear();
    const QModelIndex group = node.parent();
    showDocumentList(group.isValid() ? group.data(IdRole).toInt() : 0);
    const int id = node.data(IdRole).toInt();
    const bool found = documentsQuery->locate(QStringLiteral("ID"), id);
    updateActions();
    if (!found)
        m_context.seams.messages->showMessage(tr("Nie znaleziono dokumentu (") + QString::number(id) +
                                              QLatin1Char(')'));
    else if (exampleAction->isEnabled())
        showExample();
}

// Loads one group's documents into the list. If open() throws, the grid is reloaded from the
// closed query, which empties it, so no rows of the former group remain on screen.
void DocumentsModule::reopenDocuments(int groupId)
{
    m_scrollQuiet = true;
    documentsQuery->close();
    documentsQuery->setParam(QStringLiteral("masterid"), groupId);
    try {
        documentsQuery->open();
    } catch (...) {
        m_scrollQuiet = false;
        reloadDocumentGrid();
        throw;
    }
    m_scrollQuiet = false;
    reloadDocumentGrid();
}

// Rebuilds the rows from the query and selects its current record: recNo() 3 becomes row 2, and a
// value of 0 selects nothing. It ends with m_scrollQuiet lowered whatever it was before, so
// callers that raise the flag must finish their quiet work first.
void DocumentsModule::reloadDocumentGrid()
{
    m_scrollQuiet = true;
    m_documentModel->removeRows(0, m_documentModel->rowCount());
    if (documentsQuery->isOpen()) {
        const int id = documentsQuery->fieldIndex(QStringLiteral("ID"));
        const int name = documentsQuery->fieldIndex(QStringLiteral("NAZWA"));
        for (int row = 0; row < documentsQuery->recordCount(); ++row)
            m_documentModel->appendRow({new QStandardItem(documentsQuery->rowValue(row, id).toString()),
                                        new QStandardItem(documentsQuery->rowValue(row, name).toString())});
        const int current = documentsQuery->recNo();
        if (current > 0)
            documentList->setCurrentIndex(m_documentModel->index(current - 1, 1));
    }
    documentList->setColumnWidth(0, kIdColumnWidth);
    m_scrollQuiet = false;
    layoutListPane();
}

// From query to list. The flag is raised around setCurrentIndex() so that the list's handler does
// not move the query again; the bounds check covers a grid with fewer rows than the query.
void DocumentsModule::documentRowChanged()
{
    if (m_scrollQuiet)
        return;
    m_scrollQuiet = true;
    const int row = documentsQuery->recNo() - 1;
    if (row >= 0 && row < m_documentModel->rowCount())
        documentList->setCurrentIndex(m_documentModel->index(row, 1));
    m_scrollQuiet = false;
    updateActions();
}

// Gives column 1 the rest of the width less 30 pixels: a list 600 wide with a first column of 34
// leaves 536. qMax() keeps a very narrow pane from producing a negative width.
void DocumentsModule::layoutListPane()
{
    groupList->setColumnWidth(1, qMax(0, groupList->width() - groupList->columnWidth(0) - 30));
    documentList->setColumnWidth(1, qMax(0, documentList->width() - documentList->columnWidth(0) - 30));
}

// A closed or empty query gives a default record, whose empty strings make updateActions() disable
// what depends on them. The values are positional and must follow the order of DocumentRecord's
// fields.
DocumentRecord DocumentsModule::listDocument() const
{
    if (!documentsQuery->isOpen() || documentsQuery->isEmpty())
        return {};
    return {documentsQuery->asInteger(QStringLiteral("ID")), documentsQuery->asString(QStringLiteral("NAZWA")),
            documentsQuery->asString(QStringLiteral("PLIK")), documentsQuery->asString(QStringLiteral("PODGLAD")),
            documentsQuery->asString(QStringLiteral("LINK"))};
}

// In the preview this is the document on screen, which need not be the query's current row:
// showDocument() may already have moved the query on.
DocumentRecord DocumentsModule::currentDocument() const
{
    return currentView() == Preview ? m_shownDocument : listDocument();
}

// Joins the parts without a separator, so programFolder() has to end with a slash.
QString DocumentsModule::documentFile(const QString &name) const
{
    return resolveContentPath(m_shell->programFolder() + QStringLiteral("dane/dokum/") + name);
}

ContentFileState DocumentsModule::documentFileState(const QString &path) const
{
    // A name that climbs out of the documents folder names no document of ours.
    return contentFileState(path, m_shell->programFolder() + QStringLiteral("dane/dokum"));
}

// True only for a usable file; otherwise the user has already been told why, and callers just
// return. missingText is used only for a file that does not exist; other refusals get their own
// text.
bool DocumentsModule::checkDocumentFile(const QString &path, const QString &missingText)
{
    const ContentFileState state = documentFileState(path);
    if (state == ContentFileState::Usable)
        return true;
    m_context.seams.messages->showMessage(state == ContentFileState::Missing
                                              ? missingText + QStringLiteral("\n'") + path + QLatin1Char('\'')
                                              : refusedFileMessage(state, path));
    return false;
}

// Derives each action's state from the view, the mode, the record and the tree node. Call it after
// changing any of them or returnLink, since nothing here watches those values.
void DocumentsModule::updateActions()
{
    const View view = currentView();
    const DocumentRecord document = currentDocument();
    const bool hasPreview = !document.picture.isEmpty();
    const bool hasFile = (view == DocumentList || view == Preview) && !document.file.isEmpty();
    const bool isPicture = extensionOf(document.file).toLower() == QLatin1String(".png");
    const bool hasLink = !document.link.isEmpty();
    const QModelIndex node = currentNode();
    const int kind = node.isValid() ? node.data(KindRole).toInt() : -1;

    // In the list both previews are on offer; in the preview only the other one is. With the
    // example shown (mode 1) just the template is enabled, and with the template (mode 2) just the
    // example.
    exampleAction->setEnabled(hasPreview && (view == DocumentList || (view == Preview && previewMode == 2)));
    templateAction->setEnabled(hasPreview && (view == DocumentList || (view == Preview && previewMode == 1)));
    // Saving and printing need the template mode. Printing also needs a ".png" file, in either
    // case of letters, and an available printer.
    saveAsAction->setEnabled(hasFile && previewMode == 2);
    printAction->setEnabled(hasFile && previewMode == 2 && isPicture && m_context.seams.printer &&
                        m_context.seams.printer->hasPrinter());
    infoAction->setEnabled(hasLink && (kind == GroupOfDocuments || kind == Document));
    returnAction->setEnabled(!returnLink.isEmpty() || view == Preview);
}

void DocumentsModule::openPreview(int mode)
{
    showPreview(currentDocument(), mode);
}

// Mode 1 shows the record's own picture, mode 2 the one templatePicture() derives from its name. A
// file that fails the check changes nothing: view, mode and shown document stay. A file that
// passes but cannot be decoded leaves the preview open and empty, with a message.
void DocumentsModule::showPreview(const DocumentRecord &document, int mode)
{
    const QString path = documentFile(mode == 2 ? preview::templatePicture(document.picture) : document.picture);
    if (checkDocumentFile(path, tr("Brak pliku podglądu:"))) {
        previewMode = mode;
        m_shownDocument = document;
        setView(Preview);
        // showPicture() fits the page to the viewport's width, so the panel just made visible must
        // have its final size first.
        settleLayouts(preview->viewportArea);
        if (!preview->showPicture(path, document.name))
            m_context.seams.messages->showMessage(tr("Nie można wyświetlić obrazu (uszkodzony albo za duży):\n'") +
                                                  path + QLatin1Char('\''));
    }
    preview->updateScrollBars();
}

// Documents are skipped because their IDs may equal a group's. The focus goes to the list that
// belongs to the node's kind; an unknown ID changes nothing.
void DocumentsModule::selectGroupNode(int id)
{
    const QModelIndex node =
        tree->findFirst([id](const TreeNode &node) { return node.kind != Document && node.id == id; });
    if (!node.isValid())
        return;
    tree->setCurrentIndex(node);
    if (node.data(KindRole).toInt() == GroupOfGroups)
        groupList->setFocus(Qt::OtherFocusReason);
    else
        documentList->setFocus(Qt::OtherFocusReason);
}

// The group's ID is kept as data on the item in column 0; a row without such an item is ignored.
void DocumentsModule::openListRow(int row)
{
    if (const QStandardItem *item = m_listModel->item(row, 0))
        selectGroupNode(item->data(IdRole).toInt());
}

// Opens a document from outside the tree. The result says whether its row was found, not whether
// its picture could be shown: showPreview() reports that itself.
bool DocumentsModule::showDocument(int groupId, int documentId, const QString &link)
{
    ensureStarted();
    {
        // With the tree's signals blocked, the new selection does not set off the display of the
        // group. The old selection is cleared first, so an unknown group leaves no current node
        // and the search below is skipped.
        const QSignalBlocker quiet(tree);
        tree->setCurrentIndex(QModelIndex());
        tree->clearSelection();
        const QModelIndex node =
            tree->findFirst([groupId](const TreeNode &node) { return node.kind != Document && node.id == groupId; });
        if (node.isValid())
            tree->setCurrentIndex(node);
    }
    bool found = false;
    if (currentNode().isValid()) {
        reopenDocuments(groupId);
        if (documentsQuery->locate(QStringLiteral("ID"), documentId)) {
            // The row just found, also when another document's preview is on screen.
            showPreview(listDocument(), 1);
            found = true;
        }
    }
    // Stored whether or not the document was found, so Return can still follow the link.
    // updateActions() must come after it to enable that action.
    returnLink = link;
    updateActions();
    return found;
}

void DocumentsModule::focusListsSoon()
{
    focusTimer->start();
}

// The first list not hidden gets the focus. With the preview open both lists are hidden, so the
// focus goes to the tree if that is shown.
void DocumentsModule::focusFirstList()
{
    if (!groupList->isHidden())
        groupList->setFocus(Qt::OtherFocusReason);
    else if (!documentList->isHidden())
        documentList->setFocus(Qt::OtherFocusReason);
    else if (!tree->isHidden())
        tree->setFocus(Qt::OtherFocusReason);
}

void DocumentsModule::handleModuleInput(const QString &eventName, int value, Qt::KeyboardModifiers shift)
{
    if (eventName == QLatin1String("MouseWheel"))
        preview->handleWheel(value, shift);
}

// The link is dropped first: from a preview opened by hand, Return leads to the document list and
// not to where an earlier link came from.
void DocumentsModule::showExample()
{
    returnLink.clear();
    openPreview(1);
    updateActions();
}

void DocumentsModule::showTemplate()
{
    returnLink.clear();
    openPreview(2);
    updateActions();
    if (!m_shell->showSaveAsHint())
        return;
    // The module's own dialog is created at the first need, kept for later calls and owned by the
    // module.
    SaveAsHintDialog *hint = m_saveAsHint;
    if (!hint) {
        if (!m_ownSaveAsHint)
            m_ownSaveAsHint = new SaveAsHintDialog(m_context, this);
        hint = m_ownSaveAsHint;
    }
    // The box is cleared before each showing because the dialog is reused. Its state is stored
    // inverted: a ticked box turns the hint off.
    hint->dontShowAgainBox->setChecked(false);
    hint->exec();
    m_shell->setShowSaveAsHint(!hint->dontShowAgainBox->isChecked());
}

void DocumentsModule::saveDocumentAs()
{
    saveFolder = saveStartFolder({saveFolder, m_shell->documentsFolder()});
    const QString source = documentFile(currentDocument().file);
    const QString name = QFileInfo(source).fileName();
    const QString extension = extensionOf(name);
    // The part before the bar is the label, the part after it the pattern: ".doc" gives "Pliki
    // *.doc|*.doc", and mid(1) below passes "doc" as the suffix.
    const QString filter = tr("Pliki *") + extension + QStringLiteral("|*") + extension;
    if (!checkDocumentFile(source, tr("Brak pliku źródłowego:")))
        return;
    const QString target = m_context.seams.files->saveFileName(saveFolder, saveFolder + name, filter, extension.mid(1));
    if (target.isEmpty())
        return;
    // The chosen folder is remembered before copying, so a failed copy still starts there next
    // time. The slash is needed because the file name is appended directly.
    saveFolder = QFileInfo(target).absolutePath() + QLatin1Char('/');
    if (const QString reason = copyReplacing(source, target); !reason.isEmpty()) {
        m_context.seams.messages->showMessage(tr("Błąd, nie skopiowano pliku do:\n'%1'\n%2.").arg(target, reason));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_context.seams.shell->open(target);
    QApplication::restoreOverrideCursor();
}

// Uses the printer seam without a null check; updateActions() keeps the action disabled while
// there is none.
void DocumentsModule::printDocument()
{
    const QString source = documentFile(currentDocument().file);
    if (!checkDocumentFile(source, tr("Brak pliku źródłowego:")))
        return;
    QImageReader reader(source);
    // Orientation data in the file is ignored, so the width and height compared below are those of
    // the stored pixels.
    reader.setAutoTransform(false);
    const QImage picture = reader.read();
    QPrinter printer(QPrinter::HighResolution);
    // A square picture prints landscape, as a wider one does.
    printer.setPageOrientation(picture.width() >= picture.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!m_context.seams.printer->choose(printer))
        return;
    // Read after the dialog, which may change paper or resolution. The painter's origin is already
    // the corner of the printable area, so only the width and height are used below.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    printer.setDocName(QFileInfo(source).fileName());
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    // The picture fills the printable area; its proportions are not kept.
    painter.drawImage(QRect(0, 0, page.width(), page.height()), picture);
    painter.end();
}

void DocumentsModule::showDocumentInfo()
{
    m_shell->runLinkCommand(currentDocument().link);
}

void DocumentsModule::goBack()
{
    if (!returnLink.isEmpty()) {
        // A local copy keeps the text intact while the command runs, even if that command sets
        // returnLink. Whatever the member holds afterwards is cleared.
        const QString link = returnLink;
        m_shell->runLinkCommand(link);
        returnLink.clear();
    } else {
        // Back on the row of the document that was on screen.
        documentsQuery->locate(QStringLiteral("ID"), m_shownDocument.id);
        documentList->show();
        preview->hide();
        documentList->setFocus(Qt::OtherFocusReason);
    }
    updateActions();
}

// Serves three watched objects: Enter in the document list, pointer moves over the tree, and
// resizing of the list pane, which fits the columns again. All but Enter go on to the base class.
bool DocumentsModule::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == documentList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter is consumed even when there is no example to show, so the table does not act
            // on it.
            if (exampleAction->isEnabled())
                showExample();
            return true;
        }
    }
    if (watched == tree->viewport() && event->type() == QEvent::MouseMove)
        preview->trackPointerOver(tree);
    if (watched == listPane && event->type() == QEvent::Resize)
        layoutListPane();
    return TreeListModule::eventFilter(watched, event);
}

} // namespace kolva
