/*
 * Shows groups and documents in a tree, with a panel beside it that switches between a list of
 * groups, a list of documents and a picture preview. displayNode turns a tree node into one of
 * these views and reopens the query behind it; the toolbar actions then work on currentDocument(),
 * which is the list's current row or, under the preview, the record kept when the preview opened.
 * sqlDokumenty and DBGrid2 follow each other's current row, and m_scrollQuiet stops them from
 * answering each other while either is refilled. The view is read back from the widgets'
 * visibility, so UpdateActions has to run after a change of view, mode, row or return link.
 */
#include "Unit_dokum.h"

#include "Unit_info1.h"
#include "appcontext.h"
#include "contentfiles.h"
#include "contentqueries.h"
#include "documentpreview.h"
#include "fbdatabase.h"
#include "previewgeometry.h"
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
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace kolva {

namespace {

const char *const kDocumentGridStyle = R"(
QTableView { color: black; background: white; gridline-color: #D8D8D8; }
)";

// In pixels. It need not fit the ID held in this column, because the delegate draws a 16-pixel
// picture there instead of the number.
constexpr int kIdColumnWidth = 34;

// Each row of the document list on its own colour (sky blue selected in the focused grid, light grey selected
// otherwise, odd records very light grey), the document picture centred in the first cell and the name 10 pixels
// in, centred on the tall row.
class DocumentRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base paint is not called, so the selection, the text colour and the font come from here
    // alone.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const bool focused = option.widget && option.widget->hasFocus();
        // Rows count from 0, so the first record (row 0) is a grey one and the second is white.
        QColor colour = index.row() % 2 == 0 ? QColor(245, 245, 245) : QColor(Qt::white);
        if (selected)
            colour = focused ? QColor(166, 202, 240) : QColor(204, 204, 204);
        const QRect cell = option.rect;
        painter->fillRect(cell, colour);
        if (index.column() == 0) {
            // Loaded at the first paint and shared by all later ones. The early return below keeps
            // the ID text from being drawn over it.
            static const QIcon document(QStringLiteral(":/art/doc_small.png"));
            document.paint(painter, cell.left() + (cell.width() - 16) / 2, cell.top() + (cell.height() - 16) / 2, 16,
                           16);
            return;
        }
        // The view's own font is 21 pixels high and serves to set the row height; the name is
        // drawn smaller, at 13.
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

// An empty hint makes the tooltip repeat the caption while the status tip stays empty, as for
// aDrukuj. The owner deletes the action.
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
    // Only the last dot counts: "umowa.v2.png" gives ".png", and a name ending in a dot gives just
    // the dot.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

// Lays out every level from the window down to widget at once: a panel just shown gets its final size before
// anything is fitted into it.
void settleLayouts(QWidget *widget)
{
    // Ordered from the window inwards, since each layout divides the space its parent has just
    // been given. The walk ends at the first widget that is a window.
    QList<QWidget *> chain;
    for (QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        chain.prepend(w);
    for (QWidget *w : std::as_const(chain)) {
        if (QLayout *layout = w->layout()) {
            // Without this a layout that believes itself up to date would ignore activate() and
            // keep the old sizes.
            layout->invalidate();
            layout->activate();
        }
    }
}

// Copies through a temporary file that replaces the target only when complete: a failed copy leaves an existing
// file as it was.
bool copyReplacing(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    // Reads at most 1 MiB (1,048,576 bytes) at a time. An empty chunk means either the end or a
    // read error, so the error is looked at after the loop; an empty source gives an empty target
    // and counts as success.
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace

TForm_DOKUM::TForm_DOKUM(AppContext &context, Shell *shell, QWidget *parent)
    : ModuleForm(context, shell, QStringLiteral("DOKUM"), parent)
{
    setObjectName(QStringLiteral("TForm_DOKUM"));
    // The base class's Panel2 and Panel3 go by Panel7 and Panel8 here, because the name Panel2
    // belongs to the preview in this class.
    Panel7 = ModuleForm::Panel2;
    Panel7->setObjectName(QStringLiteral("Panel7"));
    Panel8 = ModuleForm::Panel3;
    Panel8->setObjectName(QStringLiteral("Panel8"));
    TreeView1->setContextMenuPolicy(Qt::NoContextMenu);
    // Without tracking, moves would arrive only while a button is held, and eventFilter could not
    // report the pointer to the preview.
    TreeView1->viewport()->setMouseTracking(true);
    TreeView1->viewport()->installEventFilter(this);

    sqlGrupy = queries::sqlGrupy(shell->database(), this);
    // One query serves both the tree and the document list, so building the tree leaves it on
    // whichever group was read last; a list has to reopen it for its own group.
    sqlDokumenty = queries::sqlDokumenty(shell->database(), this);
    connect(sqlDokumenty, &FbQuery::afterScroll, this, &TForm_DOKUM::sqlDokumentyAfterScroll);

    aPrzyklad = toolAction(this, "aPrzyklad", tr("Przykład"), tr("Podgląd wypełnionego dokumentu"),
                           QStringLiteral(":/art/doc_przyklad.png"));
    aSzablon = toolAction(this, "aSzablon", tr("Szablon"), tr("Podgląd pustego dokumentu"),
                          QStringLiteral(":/art/doc_szablon.png"));
    aZapisz = toolAction(this, "aZapisz", tr("Zapisz jako"), tr("Zapisz dokument jako..."),
                         QStringLiteral(":/art/doc_zapisz.png"));
    aDrukuj = toolAction(this, "aDrukuj", tr("Drukuj"), QString(), QStringLiteral(":/art/doc_drukuj.png"));
    aInfo = toolAction(this, "aInfo", tr("Info"), tr("Opis dokumentu"), QStringLiteral(":/art/doc_info.png"));
    aPowrot = toolAction(this, "aPowrot", tr("Powrót"), tr("Powrót do poprzedniego widoku"),
                         QStringLiteral(":/art/doc_powrot.png"));

    ToolBar1 = new QToolBar(Panel1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(32, 32));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A null entry stands for a separator.
    const QList<QAction *> toolbarActions{aPrzyklad, aSzablon, nullptr, aZapisz, nullptr,
                                          aDrukuj,   nullptr,  aInfo,   nullptr, aPowrot};
    for (QAction *action : toolbarActions) {
        if (!action) {
            ToolBar1->addSeparator();
            continue;
        }
        ToolBar1->addAction(action);
        // The button exists only once the action has been added. Refusing focus leaves it with the
        // tree or list, so a click on the toolbar does not turn the selected row from blue to
        // grey.
        if (QWidget *button = ToolBar1->widgetForAction(action)) {
            button->setMinimumSize(97, 38);
            button->setMaximumHeight(38);
            button->setFocusPolicy(Qt::NoFocus);
        }
    }

    DBGrid2 = new QTableView(Panel1);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    // Column 0 holds the ID and column 1 the name, the order in which reloadDocumentGrid appends
    // them.
    m_documentModel = new QStandardItemModel(0, 2, this);
    // Setting the model also creates the selection model connected further down. Giving the grid
    // another model would leave that connection on the old one, so a reload empties this model and
    // fills it again.
    DBGrid2->setModel(m_documentModel);
    DBGrid2->horizontalHeader()->hide();
    DBGrid2->verticalHeader()->hide();
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list (its rows are chosen whole); the list hidden under the preview while it has the focus
    // then keeps its row instead of stepping to the next one.
    DBGrid2->setTabKeyNavigation(false);
    DBGrid2->setStyleSheet(QString::fromLatin1(kDocumentGridStyle));
    DBGrid2->setItemDelegate(new DocumentRowDelegate(DBGrid2));
    QFont tall(QStringLiteral("Arial"));
    // Sets the row height through the metrics below; the delegate draws the names in a size of its
    // own.
    tall.setPixelSize(21);
    DBGrid2->setFont(tall);
    DBGrid2->verticalHeader()->setDefaultSectionSize(QFontMetrics(tall).height() + 4);
    DBGrid2->installEventFilter(this);
    DBGrid2->hide();

    Panel2 = new DocumentPreview(Panel1);
    Panel2->hide();

    // Relies on the base class having given Panel1 a vertical box layout. The toolbar goes above
    // what is already there, the document list and the preview below it.
    auto *right = static_cast<QVBoxLayout *>(Panel1->layout());
    right->setSpacing(0);
    right->insertWidget(0, ToolBar1);
    right->addWidget(DBGrid2);
    right->addWidget(Panel2);
    Panel1->installEventFilter(this);

    // The grid counts rows from 0 and the query from 1, so row 0 moves the query to record 1.
    // Changes made while the grid is being filled are ignored.
    connect(DBGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!m_scrollQuiet && current.isValid() && sqlDokumenty->isOpen())
                    sqlDokumenty->moveTo(current.row() + 1);
            });
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, [this] {
        if (aPrzyklad->isEnabled())
            aPrzykladExecute();
    });
    connect(aPrzyklad, &QAction::triggered, this, &TForm_DOKUM::aPrzykladExecute);
    connect(aSzablon, &QAction::triggered, this, &TForm_DOKUM::aSzablonExecute);
    connect(aZapisz, &QAction::triggered, this, &TForm_DOKUM::aZapiszExecute);
    connect(aDrukuj, &QAction::triggered, this, &TForm_DOKUM::aDrukujExecute);
    connect(aInfo, &QAction::triggered, this, &TForm_DOKUM::aInfoExecute);
    connect(aPowrot, &QAction::triggered, this, &TForm_DOKUM::aPowrotExecute);

    // Needs the actions, both grids and the preview to exist, hence its place at the end.
    UpdateActions();
}

TForm_DOKUM::~TForm_DOKUM() = default;

// The window given here is used for the save hint in aSzablonExecute; with null, that method
// creates one of its own.
void TForm_DOKUM::setInfoWindow(TForm_Info1 *window)
{
    m_info1 = window;
}

void TForm_DOKUM::startModule()
{
    Panel2->ReleasePicture();
    BuildTree();
    // Called by hand because BuildTree blocks the tree's signals, so its choice of the first node
    // announces nothing.
    TreeView1Change();
    Panel2->timer_Podglad->stop();
}

// With sqlDokumenty closed, listDocument() gives an empty record until startModule or a list opens
// the query again.
void TForm_DOKUM::stopModule()
{
    Panel2->timer_Podglad->stop();
    sqlGrupy->close();
    sqlDokumenty->close();
    Panel2->ReleasePicture();
}

void TForm_DOKUM::BuildTree()
{
    const QSignalBlocker quiet(TreeView1);
    // AddTreeLevel scrolls through sqlDokumenty, and without this every step would move the grid's
    // selection and refresh the actions.
    m_scrollQuiet = true;
    TreeView1->clear();
    QList<QTreeWidgetItem *> topLevel;
    try {
        AddTreeLevel(0, nullptr, topLevel);
    } catch (...) {
        // The nodes gathered so far go to the view, which then owns them, and the flag is cleared;
        // left set, it would keep the grid and the query from following each other.
        TreeView1->addTopLevelItems(topLevel);
        m_scrollQuiet = false;
        throw;
    }
    // Built apart from the view and handed over at once.
    TreeView1->addTopLevelItems(topLevel);
    if (!topLevel.isEmpty())
        TreeView1->setCurrentItem(topLevel.first());
    m_scrollQuiet = false;
    reloadDocumentGrid();
}

// Reads one level of the tree, groups before documents; parentId 0 is the top. Both queries are
// shared by all levels of the recursion, so their rows are copied into children before a sub-group
// reopens them for itself.
void TForm_DOKUM::AddTreeLevel(int parentId, QTreeWidgetItem *parentNode, QList<QTreeWidgetItem *> &topLevel)
{
    QList<QTreeWidgetItem *> children;
    auto add = [&](int id, const QString &name, int kind) {
        auto *item = new QTreeWidgetItem(QStringList(name));
        static const QIcon document(QStringLiteral(":/art/doc_small.png"));
        item->setIcon(0, kind == Document ? document : nodeIcon(kind));
        item->setData(0, IdRole, id);
        item->setData(0, KindRole, kind);
        children.append(item);
    };
    sqlGrupy->close();
    sqlGrupy->setParam(QStringLiteral("popid"), parentId);
    sqlGrupy->open();
    // TYP "G" marks a group that holds groups; any other value is taken as a group of documents.
    for (sqlGrupy->first(); !sqlGrupy->eof(); sqlGrupy->next())
        add(sqlGrupy->asInteger(QStringLiteral("ID")), sqlGrupy->asString(QStringLiteral("NAZWA")),
            sqlGrupy->asString(QStringLiteral("TYP")) == QLatin1String("G") ? GroupOfGroups : GroupOfDocuments);
    sqlGrupy->close();
    sqlDokumenty->close();
    sqlDokumenty->setParam(QStringLiteral("masterid"), parentId);
    sqlDokumenty->open();
    for (sqlDokumenty->first(); !sqlDokumenty->eof(); sqlDokumenty->next())
        add(sqlDokumenty->asInteger(QStringLiteral("ID")), sqlDokumenty->asString(QStringLiteral("NAZWA")), Document);
    // Only the outermost call has no parent node. Deeper calls pass topLevel along but attach
    // their nodes to the parent.
    if (parentNode)
        parentNode->addChildren(children);
    else
        topLevel.append(children);
    // Sub-groups are filled once all their siblings are in: depth first, groups only (a document's ID names no
    // group, not even a document at the top level).
    for (QTreeWidgetItem *child : std::as_const(children)) {
        // Depends on both group kinds having smaller values than Document; a new kind has to keep
        // to that order.
        if (child->data(0, KindRole).toInt() < Document)
            AddTreeLevel(child->data(0, IdRole).toInt(), child, topLevel);
    }
}

void TForm_DOKUM::displayNode(QTreeWidgetItem *node)
{
    if (!node) {
        DBGrid1->hide();
        DBGrid2->hide();
        Panel2->hide();
        previewMode = 0;
    } else {
        const int kind = node->data(0, KindRole).toInt();
        switch (kind) {
        case GroupOfGroups:
            ShowGroupList(node->data(0, IdRole).toInt());
            break;
        case GroupOfDocuments:
            ShowDocumentList(node->data(0, IdRole).toInt());
            break;
        case Document:
            ShowDocumentNode(node);
            break;
        default:
            m_context.seams.messages->showMessage(tr("Nieznany typ: '") + QString::number(kind) + QLatin1Char('\''));
        }
    }
    // A place reached through the tree has no link to go back to. ShowDocument blocks the tree's
    // signals and sets its link last, so that it survives.
    returnLink.clear();
    UpdateActions();
}

void TForm_DOKUM::setView(View view)
{
    DBGrid1->setVisible(view == GroupList);
    DBGrid2->setVisible(view == DocumentList);
    Panel2->setVisible(view == Preview);
}

TForm_DOKUM::View TForm_DOKUM::currentView() const
{
    // isHidden() tells what setView asked for even while the whole form is off screen, when
    // isVisible() would be false for every view.
    if (!DBGrid1->isHidden())
        return GroupList;
    if (!DBGrid2->isHidden())
        return DocumentList;
    return Preview;
}

void TForm_DOKUM::ShowGroupList(int id)
{
    setView(GroupList);
    previewMode = 0;
    Panel1Resize();
    showGroupList(sqlGrupy, id);
    if (m_gridModel->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_gridModel->index(0, 1));
}

void TForm_DOKUM::ShowDocumentList(int id)
{
    setView(DocumentList);
    previewMode = 0;
    Panel1Resize();
    reopenDocuments(id);
}

// Opens the list of the parent group first, so that Powrót from the preview has a list to return
// to. A document at the top level has no parent node and uses group 0, the same value AddTreeLevel
// starts from.
void TForm_DOKUM::ShowDocumentNode(QTreeWidgetItem *node)
{
    returnLink.clear();
    const QTreeWidgetItem *group = parentNode(node);
    ShowDocumentList(group ? group->data(0, IdRole).toInt() : 0);
    const int id = node->data(0, IdRole).toInt();
    const bool found = sqlDokumenty->locate(QStringLiteral("ID"), id);
    // Has to come before isEnabled() is asked below, because the state of aPrzyklad still belongs
    // to the previous row. A document without a preview picture stays selected in the list.
    UpdateActions();
    if (!found)
        m_context.seams.messages->showMessage(tr("Nie znaleziono dokumentu (") + QString::number(id) +
                                              QLatin1Char(')'));
    else if (aPrzyklad->isEnabled())
        aPrzykladExecute();
}

void TForm_DOKUM::reopenDocuments(int groupId)
{
    // Opening may scroll the query while the grid still holds the previous group's rows.
    m_scrollQuiet = true;
    sqlDokumenty->close();
    sqlDokumenty->setParam(QStringLiteral("masterid"), groupId);
    try {
        sqlDokumenty->open();
    } catch (...) {
        m_scrollQuiet = false;
        // The failed query is not left with the old rows on screen: the grid is refilled from its
        // present state before the error goes on to the caller.
        reloadDocumentGrid();
        throw;
    }
    m_scrollQuiet = false;
    reloadDocumentGrid();
}

void TForm_DOKUM::reloadDocumentGrid()
{
    // The flag does not nest: it is cleared at the end whatever it was before. BuildTree and
    // reopenDocuments therefore finish their own quiet stretch before calling this.
    m_scrollQuiet = true;
    m_documentModel->removeRows(0, m_documentModel->rowCount());
    if (sqlDokumenty->isOpen()) {
        const int id = sqlDokumenty->fieldIndex(QStringLiteral("ID"));
        const int name = sqlDokumenty->fieldIndex(QStringLiteral("NAZWA"));
        // Rows are read by number, so the query's current record stays where it is and can be
        // selected afterwards.
        for (int row = 0; row < sqlDokumenty->recordCount(); ++row)
            m_documentModel->appendRow({new QStandardItem(sqlDokumenty->rowValue(row, id).toString()),
                                        new QStandardItem(sqlDokumenty->rowValue(row, name).toString())});
        // Counts from 1: record 3 selects row 2, and 0 or less selects nothing.
        const int current = sqlDokumenty->recNo();
        if (current > 0)
            DBGrid2->setCurrentIndex(m_documentModel->index(current - 1, 1));
    }
    DBGrid2->setColumnWidth(0, kIdColumnWidth);
    m_scrollQuiet = false;
    Panel1Resize();
}

void TForm_DOKUM::sqlDokumentyAfterScroll()
{
    if (m_scrollQuiet)
        return;
    // Keeps the selection change below from coming back to the query through moveTo. A record
    // beyond the rows now in the grid is passed over.
    m_scrollQuiet = true;
    const int row = sqlDokumenty->recNo() - 1;
    if (row >= 0 && row < m_documentModel->rowCount())
        DBGrid2->setCurrentIndex(m_documentModel->index(row, 1));
    m_scrollQuiet = false;
    UpdateActions();
}

void TForm_DOKUM::Panel1Resize()
{
    // The name column takes what is left: a grid 500 wide with a first column of 34 gives it 436.
    // In a very narrow panel the result would be negative, so it stops at 0.
    DBGrid1->setColumnWidth(1, qMax(0, DBGrid1->width() - DBGrid1->columnWidth(0) - 30));
    DBGrid2->setColumnWidth(1, qMax(0, DBGrid2->width() - DBGrid2->columnWidth(0) - 30));
}

DocumentRecord TForm_DOKUM::listDocument() const
{
    // With no row to read, the empty record leaves no picture, file or link, which disables the
    // actions that need them.
    if (!sqlDokumenty->isOpen() || sqlDokumenty->isEmpty())
        return {};
    // The values have to stand in the order of the record's fields: ID, name, file, picture, link.
    return {sqlDokumenty->asInteger(QStringLiteral("ID")), sqlDokumenty->asString(QStringLiteral("NAZWA")),
            sqlDokumenty->asString(QStringLiteral("PLIK")), sqlDokumenty->asString(QStringLiteral("PODGLAD")),
            sqlDokumenty->asString(QStringLiteral("LINK"))};
}

// The preview keeps its own record because the query can move on beneath it, for instance when
// ShowDocument opens another group and does not find its document. Saving and printing then still
// concern what is on screen.
DocumentRecord TForm_DOKUM::currentDocument() const
{
    return currentView() == Preview ? m_shownDocument : listDocument();
}

QString TForm_DOKUM::documentFile(const QString &name) const
{
    // The parts are joined as they are, so programFolder() has to end with a slash.
    return resolveContentPath(m_shell->programFolder() + QStringLiteral("dane/dokum/") + name);
}

bool TForm_DOKUM::isDocumentFile(const QString &path) const
{
    // A name that climbs out of the documents folder names no document of ours.
    return QFileInfo(path).isFile() && isInsideFolder(path, m_shell->programFolder() + QStringLiteral("dane/dokum"));
}

void TForm_DOKUM::UpdateActions()
{
    const View view = currentView();
    const DocumentRecord document = currentDocument();
    const bool hasPreview = !document.picture.isEmpty();
    const bool hasFile = (view == DocumentList || view == Preview) && !document.file.isEmpty();
    // Compared in lower case, so ".PNG" counts as well.
    const bool isPicture = extensionOf(document.file).toLower() == QLatin1String(".png");
    const bool hasLink = !document.link.isEmpty();
    const QTreeWidgetItem *node = TreeView1->currentItem();
    const int kind = node ? node->data(0, KindRole).toInt() : -1;

    // Mode 1 is the filled-in example and mode 2 the empty template. From the list both can be
    // opened; in the preview only the one not being shown.
    aPrzyklad->setEnabled(hasPreview && (view == DocumentList || (view == Preview && previewMode == 2)));
    aSzablon->setEnabled(hasPreview && (view == DocumentList || (view == Preview && previewMode == 1)));
    aZapisz->setEnabled(hasFile && previewMode == 2);
    // The printer is tested for null before it is asked anything, and aDrukujExecute relies on
    // that test having been made here.
    aDrukuj->setEnabled(hasFile && previewMode == 2 && isPicture && m_context.seams.printer &&
                        m_context.seams.printer->hasPrinter());
    aInfo->setEnabled(hasLink && (kind == GroupOfDocuments || kind == Document));
    aPowrot->setEnabled(!returnLink.isEmpty() || view == Preview);
}

void TForm_DOKUM::OpenPreview(int mode)
{
    showPreview(currentDocument(), mode);
}

void TForm_DOKUM::showPreview(const DocumentRecord &document, int mode)
{
    // The record names only the example's picture; the name of the template's picture is derived
    // from it.
    const QString path = documentFile(mode == 2 ? preview::TemplatePicture(document.picture) : document.picture);
    if (isDocumentFile(path)) {
        // The mode, the record and the view change only once the file is known to exist. Otherwise
        // the message appears over the view that was there before.
        previewMode = mode;
        m_shownDocument = document;
        setView(Preview);
        // The preview has only just been made visible, so its panel needs its final size before
        // ShowPicture uses it.
        settleLayouts(Panel2->Panel3);
        Panel2->ShowPicture(path, document.name);
    } else {
        m_context.seams.messages->showMessage(tr("Brak pliku podglądu:\n'") + path + QLatin1Char('\''));
    }
    Panel2->UpdateScrollBars();
}

void TForm_DOKUM::SelectGroupNode(int id)
{
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        QTreeWidgetItem *node = *it;
        const int kind = node->data(0, KindRole).toInt();
        // Documents are skipped because their IDs are numbered apart from those of groups, and the
        // same number may occur in both.
        if (kind == Document || node->data(0, IdRole).toInt() != id)
            continue;
        TreeView1->setCurrentItem(node);
        if (kind == GroupOfGroups)
            DBGrid1->setFocus(Qt::OtherFocusReason);
        else
            DBGrid2->setFocus(Qt::OtherFocusReason);
        return;
    }
}

// A row outside the model has no item, and nothing happens.
void TForm_DOKUM::OpenGridRow(int row)
{
    if (const QStandardItem *item = m_gridModel->item(row, 0))
        SelectGroupNode(item->data(IdRole).toInt());
}

// True means that the document's row was found; it is returned even when the picture is missing
// and only a message could be shown. The link is stored and the actions refreshed in either case.
bool TForm_DOKUM::ShowDocument(int groupId, int documentId, const QString &link)
{
    {
        // Lets the node be marked without displayNode running, which would replace the view and
        // clear the return link.
        const QSignalBlocker quiet(TreeView1);
        // Starting from no current node makes an unknown group recognisable below: the current
        // item is then still null.
        TreeView1->setCurrentItem(nullptr);
        TreeView1->clearSelection();
        for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
            QTreeWidgetItem *node = *it;
            if (node->data(0, KindRole).toInt() != Document && node->data(0, IdRole).toInt() == groupId) {
                TreeView1->setCurrentItem(node);
                break;
            }
        }
    }
    bool found = false;
    if (TreeView1->currentItem()) {
        reopenDocuments(groupId);
        if (sqlDokumenty->locate(QStringLiteral("ID"), documentId)) {
            // The row just found, also when another document's preview is on screen.
            showPreview(listDocument(), 1);
            found = true;
        }
    }
    returnLink = link;
    UpdateActions();
    return found;
}

void TForm_DOKUM::FocusFirstList()
{
    if (!DBGrid1->isHidden())
        DBGrid1->setFocus(Qt::OtherFocusReason);
    else if (!DBGrid2->isHidden())
        DBGrid2->setFocus(Qt::OtherFocusReason);
    else if (!TreeView1->isHidden())
        TreeView1->setFocus(Qt::OtherFocusReason);
}

void TForm_DOKUM::HandleModuleInput(const QString &eventName, int value, Qt::KeyboardModifiers shift)
{
    if (eventName == QLatin1String("MouseWheel"))
        Panel2->HandleWheel(value, shift);
}

void TForm_DOKUM::aPrzykladExecute()
{
    // Without a link, Powrót leads back to the document list.
    returnLink.clear();
    OpenPreview(1);
    UpdateActions();
}

void TForm_DOKUM::aSzablonExecute()
{
    returnLink.clear();
    OpenPreview(2);
    UpdateActions();
    if (!m_shell->showSaveAsHint())
        return;
    TForm_Info1 *hint = m_info1;
    // A window given through setInfoWindow comes first. The form's own is created at the first
    // need and kept for later.
    if (!hint) {
        if (!m_ownInfo1)
            m_ownInfo1 = new TForm_Info1(m_context, this);
        hint = m_ownInfo1;
    }
    // The box starts unticked each time; ticking it stores false in the shell, and the hint is not
    // shown again while that setting holds.
    hint->CheckBox1->setChecked(false);
    hint->exec();
    m_shell->setShowSaveAsHint(!hint->CheckBox1->isChecked());
}

void TForm_DOKUM::aZapiszExecute()
{
    // Also covers the first save, when no folder has been chosen, and a folder removed since the
    // last one.
    if (!QFileInfo(saveFolder).isDir())
        saveFolder = m_shell->documentsFolder();
    const QString source = documentFile(currentDocument().file);
    const QString name = QFileInfo(source).fileName();
    const QString extension = extensionOf(name);
    // The file kind decides the filter: for ".doc" it reads "Pliki *.doc|*.doc", and the default
    // extension passed below is "doc" without its dot.
    const QString filter = tr("Pliki *") + extension + QStringLiteral("|*") + extension;
    if (!isDocumentFile(source)) {
        m_context.seams.messages->showMessage(tr("Brak pliku źródłowego:\n'") + source + QLatin1Char('\''));
        return;
    }
    const QString target = m_context.seams.files->saveFileName(saveFolder, saveFolder + name, filter, extension.mid(1));
    // An empty name means that no target was chosen.
    if (target.isEmpty())
        return;
    // The final slash is needed because the next proposed path is made by adding the file name to
    // it. The folder is remembered even if the copy fails.
    saveFolder = QFileInfo(target).absolutePath() + QLatin1Char('/');
    if (!copyReplacing(source, target)) {
        m_context.seams.messages->showMessage(tr("Błąd, nie skopiowano pliku."));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Opens the copy, so changes made there do not reach the program's own document.
    m_context.seams.shell->open(target);
    QApplication::restoreOverrideCursor();
}

void TForm_DOKUM::aDrukujExecute()
{
    const QString source = documentFile(currentDocument().file);
    if (!isDocumentFile(source)) {
        m_context.seams.messages->showMessage(tr("Brak pliku źródłowego:\n'") + source + QLatin1Char('\''));
        return;
    }
    QImageReader reader(source);
    // Orientation marks in the file are ignored, so the width and height compared below are those
    // of the stored pixels.
    reader.setAutoTransform(false);
    const QImage picture = reader.read();
    QPrinter printer(QPrinter::HighResolution);
    // A square picture prints landscape, as a wider one does.
    printer.setPageOrientation(picture.width() >= picture.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!m_context.seams.printer->choose(printer))
        return;
    // Measured in printer pixels at the chosen resolution. Only its size is used, because the
    // painter's origin already lies at the corner of the printable area.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    printer.setDocName(QFileInfo(source).fileName());
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    // The picture fills the printable area; its proportions are not kept.
    painter.drawImage(QRect(0, 0, page.width(), page.height()), picture);
    painter.end();
}

void TForm_DOKUM::aInfoExecute()
{
    m_shell->RunLinkCommand(currentDocument().link);
}

void TForm_DOKUM::aPowrotExecute()
{
    if (!returnLink.isEmpty()) {
        // A copy, so the text stays whole even if running the link changes returnLink.
        const QString link = returnLink;
        m_shell->RunLinkCommand(link);
        returnLink.clear();
    } else {
        // Back on the row of the document that was on screen.
        sqlDokumenty->locate(QStringLiteral("ID"), m_shownDocument.id);
        DBGrid2->show();
        Panel2->hide();
        DBGrid2->setFocus(Qt::OtherFocusReason);
    }
    UpdateActions();
}

bool TForm_DOKUM::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid2 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (aPrzyklad->isEnabled())
                aPrzykladExecute();
            // Enter is swallowed even when there is no preview to open, so it does not reach the
            // grid. The mouse moves and resizes handled below are passed on to the base class.
            return true;
        }
    }
    if (watched == TreeView1->viewport() && event->type() == QEvent::MouseMove)
        Panel2->trackPointerOver(TreeView1);
    if (watched == Panel1 && event->type() == QEvent::Resize)
        Panel1Resize();
    return ModuleForm::eventFilter(watched, event);
}

} // namespace kolva
