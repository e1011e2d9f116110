/*
 * Drives the documents module through its own widgets and actions, then the whole program for
 * links between modules. Each DocumentsModuleTest case gets a fresh HostedModule from init and
 * checks the view, the preview's geometry, the current record and what the fakes in its
 * WindowEnvironment recorded. The content folder is built once and shared by the cases, so a case
 * that moves or replaces a picture has to put it back. DocumentLinkTest starts a Run with the main
 * window instead. Both test objects run in one process, after main has registered the content
 * scheme.
 */
#include "documentsmodule.h"
#include "saveashintdialog.h"
#include "diskfull.h"
#include "documentpreview.h"
#include "fbdatabase.h"
#include "fixture.h"
#include "focusmark.h"
#include "hostedmodule.h"
#include "itemnames.h"
#include "pagebrowser.h"
#include "moduletabs.h"
#include "panelhost.h"
#include "programrun.h"
#include "records.h"
#include "testmain.h"
#include "windowenvironment.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineProfile>

#include <functional>

#include <optional>

#include <sys/stat.h>

using namespace kolva;
using namespace kolva::testing;

namespace {

// Groups: "Formularze" (documents, first by order) and "Dokumentacja" (sub-groups, and one document of its own).
// Document 11 shares its number with the group "Szkolenia", which comes later in the tree.
QMap<QString, QString> content()
{
    // Starts from the small content and replaces only the documents' records. A node record holds
    // the number, the parent, the type, the order and the name: 2, 0, "D", 1 puts "Formularze" at
    // the top, ahead of "Dokumentacja" with order 2. A document record holds the number, the
    // group, the order, the name, the document's file, the preview's file and a link. Type "G" is
    // a group of groups and "D" a group of documents.
    QMap<QString, QString> sources = smallContent();
    sources["dokum.rec"] = nodeRecord(1, 0, "G", 2, "Dokumentacja") + nodeRecord(11, 1, "D", 2, "Szkolenia") +
                           nodeRecord(12, 1, "D", 1, "Ocena ryzyka") + nodeRecord(2, 0, "D", 1, "Formularze") +
                           documentRecord(5, 1, 1, "Dokument w grupie G", "a.txt", "brak.png", "") +
                           documentRecord(21, 2, 2, "Plakat", "plakat.png", "plakat_p.png", "SL_4") +
                           documentRecord(22, 2, 1, "Arkusz", "arkusz.xls", "arkusz.PNG", "") +
                           documentRecord(23, 2, 3, "Bez podglądu", "x.doc", "", "") +
                           documentRecord(11, 2, 4, "Dokument jedenasty", "", "", "") +
                           documentRecord(25, 2, 5, "Portret", "portret.png", "portret_p.png", "") +
                           documentRecord(31, 12, 1, "Karta oceny", "karta.rtf", "karta.png", "OR0_PR_3_0");
    return sources;
}

// QVERIFY returns only from this helper when it fails: the failure is recorded, but the calling
// test goes on.
void writePicture(const QString &path, int width, int height, QColor colour = Qt::white)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    QVERIFY(picture.save(path));
}

// Opening with WriteOnly empties a file that exists, and the QFile closes, and so writes out, when
// the helper returns.
void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The pointer moving over a control, delivered to it directly (the platform's own pointer is not ours to move).
void hover(QWidget *widget, QPoint pos)
{
    // The position is in the widget's own coordinates, and the global one is derived from it.
    // sendEvent delivers at once, so the effect can be checked right after the call.
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), widget->mapToGlobal(QPointF(pos)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Names of the direct children in tree order. The index must be valid, since an invalid one has no
// model to ask.
QStringList childNames(const QModelIndex &node)
{
    QStringList names;
    for (int i = 0; i < node.model()->rowCount(node); ++i)
        names.append(childNode(node, i).data().toString());
    return names;
}

// Takes the first match in the tree and gives an invalid index if there is none, which callers
// have to check. It cannot tell two nodes of the same name apart, so the names in content()
// differ.
QModelIndex nodeNamed(NodeTreeView *tree, const QString &name)
{
    return tree->findFirst([&name](const TreeNode &node) { return node.name == name; });
}

// The PDF page's size in points, from its media box.
QSizeF pdfPageSize(const QString &path)
{
    // Searches the file's bytes for the first media box instead of parsing the PDF. A failure
    // gives an invalid size, for which isEmpty() is true, and that is how the callers notice it.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pdf = file.readAll();
    const qsizetype box = pdf.indexOf("/MediaBox");
    if (box < 0)
        return {};
    const qsizetype open = pdf.indexOf('[', box);
    const qsizetype close = pdf.indexOf(']', open);
    // simplified() trims the ends and folds runs of white space, so the split gives exactly four
    // numbers for a well-formed box.
    const QList<QByteArray> numbers = pdf.mid(open + 1, close - open - 1).simplified().split(' ');
    if (numbers.size() != 4)
        return {};
    // The box holds two opposite corners: [0 0 842 595] gives 842 x 595, a landscape page.
    return QSizeF(numbers[2].toDouble() - numbers[0].toDouble(), numbers[3].toDouble() - numbers[1].toDouble());
}

} // namespace

class DocumentsModuleTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContentFixture> m_content;
    // Owns the module and its environment. m_env and m_module only point into it and are set again
    // by init for each case.
    std::unique_ptr<HostedModule<DocumentsModule>> m_hosted;
    WindowEnvironment *m_env = nullptr;
    DocumentsModule *m_module = nullptr;
    // Lives as long as the test object, so files written by one case are still there for the next
    // ones.
    QTemporaryDir m_scratch;

    QString documentsFolder() const { return m_content->programFolder() + "dane/dokum/"; }
    DocumentPreview *preview() { return m_module->preview; }

    // Makes a node current, as a click in the tree would, and then, if asked, a row of the
    // document list. A row can be given only with a node that shows that list.
    void select(const QString &node, const QString &row = QString())
    {
        QModelIndex item = nodeNamed(m_module->tree, node);
        QVERIFY2(item.isValid(), qPrintable(node));
        m_module->tree->setCurrentIndex(item);
        if (!row.isEmpty()) {
            // indexOf gives -1 for a name that is not listed, and the check stops before such a
            // row is used.
            const int index = gridNames(m_module->documentList).indexOf(row);
            QVERIFY2(index >= 0, qPrintable(row));
            m_module->documentList->setCurrentIndex(m_module->documentList->model()->index(index, 1));
        }
    }

    QStringList enabledActions()
    {
        // The names come in the order of this list, so the expected lists have to follow it:
        // Przykład, Szablon, Zapisz jako, Drukuj, Info, Powrót.
        QStringList names;
        for (QAction *action : {m_module->exampleAction, m_module->templateAction, m_module->saveAsAction, m_module->printAction,
                                m_module->infoAction, m_module->returnAction}) {
            if (action->isEnabled())
                names.append(action->text());
        }
        return names;
    }

    // Reads the record the query stands on, not the row marked in the list, so a test notices when
    // the two drift apart.
    QString currentDocument() { return m_module->documentsQuery->asString("NAZWA"); }

    // Opens "Plakat"'s example (300 x 200, at 100 %) or template (2000 x 2800, fitted to the width), then zooms by
    // the buttons: steps above 0 in, below 0 out.
    void openPoster(bool example, int zoomSteps)
    {
        hover(m_module->tree->viewport(), QPoint(5, 5)); // the pointer away from the page, as on the way to the buttons
        // From an open preview the way leads back to the list first, so that each call opens the
        // page anew with its starting zoom.
        if (m_module->currentView() == DocumentsModule::Preview)
            m_module->returnAction->trigger();
        select("Formularze", "Plakat");
        (example ? m_module->exampleAction : m_module->templateAction)->trigger();
        // Lets the layout settle, since the fit depends on the viewport's size and the scroll bars
        // change that size.
        QApplication::processEvents();
        // A disabled button ignores click(), so steps beyond either end of the zoom range do
        // nothing.
        for (int i = 0; i < qAbs(zoomSteps); ++i)
            (zoomSteps > 0 ? preview()->zoomInButton : preview()->zoomOutButton)->click();
    }

    // Answers the hint window that "Szablon" may show, ticking its box or not.
    void answerHint(bool tick, bool *shown)
    {
        // Has to be called before the action that opens the hint: the window is modal and blocks
        // the caller, and the timer fires inside its event loop. Without a hint the timer finds no
        // such window and leaves the flag as it was. The flag must live until the timer has run.
        QTimer::singleShot(0, this, [tick, shown] {
            auto *hint = qobject_cast<SaveAsHintDialog *>(QApplication::activeModalWidget());
            if (!hint)
                return;
            *shown = true;
            hint->dontShowAgainBox->setChecked(tick);
            hint->okButton->click();
        });
    }

private slots:
    void initTestCase()
    {
        m_content = std::make_unique<ContentFixture>(content());
        QDir().mkpath(documentsFolder());
        // The document itself is wide and its template picture, plakat_p2.png, is tall, so the
        // orientation of a print tells which of the two files was used.
        writePicture(documentsFolder() + "plakat.png", 800, 500, Qt::red);
        writePicture(documentsFolder() + "plakat_p.png", 300, 200);
        // A template's picture carries a 2 before the extension of the example's picture:
        // plakat_p.png and plakat_p2.png.
        writePicture(documentsFolder() + "plakat_p2.png", 2000, 2800);
        writeText(documentsFolder() + "arkusz.xls", "arkusz");
        writePicture(documentsFolder() + "arkusz.PNG", 400, 300);
        writePicture(documentsFolder() + "arkusz2.PNG", 400, 300);
        writePicture(documentsFolder() + "portret.png", 500, 800);
        // Only the template of "Portret" is made. Its example, portret_p.png, is left out for the
        // test of missing pictures.
        writePicture(documentsFolder() + "portret_p2.png", 500, 800);
        // "Karta oceny" gets its example picture but not the document file karta.rtf, which the
        // test of a missing source relies on.
        writePicture(documentsFolder() + "karta.png", 400, 560);
        installContentScheme(QWebEngineProfile::defaultProfile(), m_content->programFolder() + "dane");
    }

    void init()
    {
        // The hint is switched off before the module is built. Otherwise "Szablon" would open a
        // modal window that nothing answers, and the case would hang.
        m_hosted = std::make_unique<HostedModule<DocumentsModule>>(
            m_content->programFolder(), [](WindowEnvironment &env) { env.shell.saveAsHint = false; });
        m_env = &m_hosted->env;
        m_module = m_hosted->module.get();
    }

    // Deletes the module and its environment, so m_module and m_env point nowhere until the next
    // init.
    void cleanup() { m_hosted.reset(); }

    void moduleStart_putsSubGroupsBeforeDocuments_eachInOrder()
    {
        NodeTreeView *tree = m_module->tree;
        QCOMPARE(tree->topLevelCount(), 2);
        QModelIndex forms = tree->topLevelNode(0);
        QModelIndex records = tree->topLevelNode(1);
        QCOMPARE(forms.data().toString(), QStringLiteral("Formularze"));
        // The order field decides, not the number: "Arkusz" is document 22 with order 1, "Plakat"
        // is 21 with order 2.
        QCOMPARE(childNames(forms), QStringList({"Arkusz", "Plakat", "Bez podglądu", "Dokument jedenasty", "Portret"}));
        // "Dokument w grupie G" has order 1 but still comes last, because sub-groups go before
        // documents.
        QCOMPARE(childNames(records), QStringList({"Ocena ryzyka", "Szkolenia", "Dokument w grupie G"}));
        QCOMPARE(childNames(childNode(records, 0)), QStringList({"Karta oceny"}));
        // The kinds are 0 for a group of groups, 1 for a group of documents and 3 for a document.
        QCOMPARE(records.data(KindRole).toInt(), 0);
        QCOMPARE(forms.data(KindRole).toInt(), 1);
        QCOMPARE(childNode(records, 2).data(KindRole).toInt(), 3);
        // The group's number is also that of "Dokument jedenasty", so a number alone does not
        // identify a node; later tests depend on this pair.
        QCOMPARE(childNode(records, 1).data(IdRole).toInt(), 11);
        // The first node is shown: a group of documents lists them.
        QCOMPARE(tree->currentIndex(), forms);
        QCOMPARE(m_module->currentView(), DocumentsModule::DocumentList);
        QCOMPARE(gridNames(m_module->documentList), childNames(forms));
        QCOMPARE(currentDocument(), QStringLiteral("Arkusz"));
        QVERIFY(m_env->fakes.messages.messages.isEmpty());
    }

    void emptyCatalogue_showsNothing_andReturnOpensTheEmptyList()
    {
        ContentFixture empty(smallContent()); // no documents at all
        // A second module with its own content, so the one made by init stays untouched.
        HostedModule<DocumentsModule> hosted(empty.programFolder());
        DocumentsModule &documents = *hosted.module;
        QCOMPARE(documents.tree->topLevelCount(), 0);
        // None of the three views is shown at first. "Powrót" is enabled all the same and leads to
        // the document list, which is empty.
        QVERIFY(documents.groupList->isHidden() && documents.documentList->isHidden() && documents.preview->isHidden());
        QVERIFY(hosted.env.fakes.messages.messages.isEmpty());
        QVERIFY(documents.returnAction->isEnabled());
        QVERIFY(!documents.exampleAction->isEnabled() && !documents.infoAction->isEnabled());
        documents.returnAction->trigger();
        QCOMPARE(documents.currentView(), DocumentsModule::DocumentList);
        QCOMPARE(documents.documentList->model()->rowCount(), 0);
        QVERIFY(!documents.returnAction->isEnabled());
    }

    void groupOfGroups_listsOnlyItsSubGroups_andOpeningARowSelectsTheGroup()
    {
        select("Dokumentacja");
        QCOMPARE(m_module->currentView(), DocumentsModule::GroupList);
        // The group's own document, "Dokument w grupie G", is in the tree but must not appear in
        // this list.
        QCOMPARE(gridNames(m_module->groupList), QStringList({"Ocena ryzyka", "Szkolenia"}));
        // Enter on "Szkolenia" (ID 11) takes the group, not the document 11 that comes before it in the tree.
        m_module->groupList->setFocus();
        m_module->groupList->setCurrentIndex(m_module->groupList->model()->index(1, 1));
        QTest::keyClick(m_module->groupList, Qt::Key_Return);
        QCOMPARE(m_module->tree->currentIndex().data().toString(), QStringLiteral("Szkolenia"));
        QCOMPARE(m_module->currentView(), DocumentsModule::DocumentList);
        QVERIFY(m_module->documentList->hasFocus());

        select("Dokumentacja");
        // The same step by row number, without the keyboard: row 0 is "Ocena ryzyka".
        m_module->openListRow(0);
        QCOMPARE(m_module->tree->currentIndex().data().toString(), QStringLiteral("Ocena ryzyka"));
        QCOMPARE(gridNames(m_module->documentList), QStringList({"Karta oceny"}));
    }

    void selectingADocument_opensItsExampleInItsGroupsList()
    {
        select("Plakat");
        QCOMPARE(m_module->currentView(), DocumentsModule::Preview);
        // The mode is 0 before a preview has been opened, 1 for the example and 2 for the
        // template.
        QCOMPARE(m_module->previewMode, 1);
        QCOMPARE(currentDocument(), QStringLiteral("Plakat"));
        QCOMPARE(preview()->documentName->text(), QStringLiteral("Plakat"));
        // 300 x 200 is the size of the example's picture; the template's would be 2000 x 2800.
        QCOMPARE(preview()->previewPicture.size(), QSize(300, 200));
        // Back from the preview to the list of its group, on its row.
        m_module->returnAction->trigger();
        QCOMPARE(m_module->currentView(), DocumentsModule::DocumentList);
        // "Plakat" has order 2 in its group, so it is in row 1, counted from 0.
        QCOMPARE(m_module->documentList->currentIndex().row(), 1);
        QVERIFY(m_module->documentList->hasFocus());
    }

    void actions_followViewRowAndPreview_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("row");
        // The steps are names of actions, triggered in turn once the node and the row are
        // selected. The last column lists what must then be enabled, in the order enabledActions()
        // uses.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("printer");
        QTest::addColumn<QStringList>("enabled");
        QTest::newRow("sub-group list") << "Dokumentacja"
                                        << "" << QStringList() << true << QStringList();
        QTest::newRow("document list") << "Formularze"
                                       << "Arkusz" << QStringList() << true << QStringList({"Przykład", "Szablon"});
        QTest::newRow("row with a link") << "Formularze"
                                         << "Plakat" << QStringList() << true
                                         << QStringList({"Przykład", "Szablon", "Info"});
        // The record names a file, x.doc, but no preview, and that alone leaves both preview
        // actions disabled.
        QTest::newRow("row without preview") << "Formularze"
                                             << "Bez podglądu" << QStringList() << true << QStringList();
        // The action for the picture already on show is disabled, while the other one stays
        // available.
        QTest::newRow("example") << "Formularze"
                                 << "Plakat" << QStringList({"Przykład"}) << true
                                 << QStringList({"Szablon", "Info", "Powrót"});
        QTest::newRow("template of a picture") << "Formularze"
                                               << "Plakat" << QStringList({"Szablon"}) << true
                                               << QStringList({"Przykład", "Zapisz jako", "Drukuj", "Info", "Powrót"});
        QTest::newRow("template, no printer") << "Formularze"
                                              << "Plakat" << QStringList({"Szablon"}) << false
                                              << QStringList({"Przykład", "Zapisz jako", "Info", "Powrót"});
        // The document is an .xls file, so it can be saved but not printed from here. "Info" is
        // missing because the record has no link.
        QTest::newRow("template of a sheet")
            << "Formularze"
            << "Arkusz" << QStringList({"Szablon"}) << true << QStringList({"Przykład", "Zapisz jako", "Powrót"});
        // "Powrót" keeps the preview mode: the list still offers saving and printing the row.
        QTest::newRow("back from a template") << "Formularze"
                                              << "Plakat" << QStringList({"Szablon", "Powrót"}) << true
                                              << QStringList({"Przykład", "Szablon", "Zapisz jako", "Drukuj", "Info"});
        // Its example picture is missing: the list of its group stays, on its row.
        QTest::newRow("a document whose example is missing")
            << "Dokument w grupie G"
            << "" << QStringList() << true << QStringList({"Przykład", "Szablon"});
    }
    void actions_followViewRowAndPreview()
    {
        QFETCH(QString, node);
        QFETCH(QString, row);
        QFETCH(QStringList, steps);
        QFETCH(bool, printer);
        QFETCH(QStringList, enabled);
        // Set after the module was built, so the module has to ask about the printer when it
        // updates its actions and not just once at the start.
        m_env->fakes.printer.installed = printer;
        select(node, row);
        for (const QString &step : steps) {
            QAction *action = step == "Przykład"  ? m_module->exampleAction
                              : step == "Szablon" ? m_module->templateAction
                                                  : m_module->returnAction;
            // Triggering a disabled action does nothing, so without this check a wrong step would
            // pass unnoticed and only the final list would differ.
            QVERIFY2(action->isEnabled(), qPrintable(step));
            action->trigger();
        }
        QCOMPARE(enabledActions(), enabled);
    }

    // The row is chosen as a person does, with the mouse: every action then works on that row's document, whichever
    // row was current before.
    void preview_ofARowOtherThanTheFirst_actionsFollowTheDocumentShown_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("double click") << "double click";
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("Przykład") << "Przykład";
        QTest::newRow("Szablon") << "Szablon";
    }
    void preview_ofARowOtherThanTheFirst_actionsFollowTheDocumentShown()
    {
        QFETCH(QString, way);
        select("Formularze");
        QCOMPARE(currentDocument(), QStringLiteral("Arkusz"));
        QTableView *grid = m_module->documentList;
        grid->setFocus();
        // Row 1 is "Plakat". visualRect gives viewport coordinates, so the mouse events go to the
        // viewport and not to the grid.
        const QPoint plakat = grid->visualRect(grid->model()->index(1, 1)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, plakat);
        if (way == "double click") {
            // The second press of a double click arrives as the double-click event.
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, plakat);
        } else {
            if (way == "Enter")
                QTest::keyClick(grid, Qt::Key_Return);
            else
                (way == "Przykład" ? m_module->exampleAction : m_module->templateAction)->trigger();
        }
        // Each of the four ways must open the row that was clicked and not "Arkusz", which was
        // current before.
        QCOMPARE(m_module->currentView(), DocumentsModule::Preview);
        QCOMPARE(preview()->documentName->text(), QStringLiteral("Plakat"));
        // Three of the ways open the example, so the template is opened from there. "Szablon" has
        // already done it.
        if (way != "Szablon")
            m_module->templateAction->trigger();
        QCOMPARE(preview()->previewPicture.size(), QSize(2000, 2800));
        QCOMPARE(preview()->documentName->text(), QStringLiteral("Plakat"));
        QCOMPARE(enabledActions(), QStringList({"Przykład", "Zapisz jako", "Drukuj", "Info", "Powrót"}));

        m_module->infoAction->trigger();
        QCOMPARE(m_env->shell.commands, QStringList({"SL_4"}));
        // An empty name stands for a cancelled dialog. The request is recorded all the same, and
        // its suggested name shows which document was meant.
        m_env->fakes.files.answers = {QString()};
        m_module->saveAsAction->trigger();
        QCOMPARE(m_env->fakes.files.requests.size(), 1);
        QCOMPARE(m_env->fakes.files.requests.first().fileName, m_env->shell.documentsFolder() + "plakat.png");
        // The scratch folder is shared by the data rows, so each way writes a PDF of its own.
        const QString pdf = m_scratch.filePath("plakat-" + way + ".pdf");
        m_env->fakes.printer.pdfPath = pdf;
        m_module->printAction->trigger();
        QCOMPARE(m_env->fakes.printer.orientations, QVector<int>({1})); // plakat.png is 800 x 500
        QVERIFY(!pdfPageSize(pdf).isEmpty());

        // Back to the list, on the row shown.
        m_module->returnAction->trigger();
        QCOMPARE(m_module->currentView(), DocumentsModule::DocumentList);
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(currentDocument(), QStringLiteral("Plakat"));
        QVERIFY(m_env->fakes.messages.messages.isEmpty());
    }

    void openPreview_missingPicture_saysSoAndKeepsTheView()
    {
        // Selecting the document of the group of groups tries its example, whose file is not there.
        select("Dokument w grupie G");
        // A failed example names the full path it tried, and the message comes once.
        QCOMPARE(m_env->fakes.messages.messages, QStringList({"Brak pliku podglądu:\n'" + documentsFolder() + "brak.png'"}));
        QCOMPARE(m_module->currentView(), DocumentsModule::DocumentList);
        // The view stays on the list, yet the record has moved to the document chosen in the tree.
        QCOMPARE(currentDocument(), QStringLiteral("Dokument w grupie G"));
        QCOMPARE(m_module->previewMode, 0);

        // The template's name keeps an upper-case extension: arkusz.PNG is looked for as arkusz2.PNG.
        select("Formularze", "Arkusz");
        m_module->templateAction->trigger();
        QCOMPARE(m_module->currentView(), DocumentsModule::Preview);
        QCOMPARE(m_module->previewMode, 2);
        // Still the one message from before: the template was found in spite of its upper-case
        // extension.
        QCOMPARE(m_env->fakes.messages.messages.size(), 1);
        m_module->returnAction->trigger();
        // Portret has no example picture: its message names the example, and "Szablon" still finds its template.
        select("Formularze", "Portret");
        m_module->exampleAction->trigger();
        QCOMPARE(m_env->fakes.messages.messages.size(), 2);
        QCOMPARE(m_env->fakes.messages.messages.last(), "Brak pliku podglądu:\n'" + documentsFolder() + "portret_p.png'");
        QCOMPARE(m_module->currentView(), DocumentsModule::DocumentList);
    }

    // The preview shows only a plain file of the documents folder, and says so when it cannot show one.
    void openPreview_fileThatCannotBeShown_saysWhy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("link out") << "link"
                                  << "Odrzucono plik spoza folderu treści: '%1'";
        QTest::newRow("fifo") << "fifo"
                              << "Odrzucono plik, który nie jest zwykłym plikiem: '%1'";
        QTest::newRow("undecodable") << "damaged"
                                     << "Nie można wyświetlić obrazu (uszkodzony albo za duży):\n'%1'";
    }
    void openPreview_fileThatCannotBeShown_saysWhy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const QString example = documentsFolder() + "plakat_p.png";
        QTemporaryDir outside;
        // The picture is moved out of the folder, so its name is free for the link, the fifo or
        // the damaged file.
        QVERIFY(QFile::rename(example, outside.filePath("plakat_p.png")));
        const auto restore = qScopeGuard([&] {
            QFile::remove(example);
            QFile::rename(outside.filePath("plakat_p.png"), example);
        });
        if (kind == "link")
            QVERIFY(QFile::link(outside.filePath("plakat_p.png"), example));
        else if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(example).constData(), 0600), 0);
        else
            writeText(example, "not a picture");
        select("Formularze", "Plakat");
        m_module->exampleAction->trigger();
        // The path in the message is the one inside the documents folder, even when it is a link
        // to a file elsewhere.
        QCOMPARE(m_env->fakes.messages.messages, QStringList(message.arg(example)));
    }

    void showDocument_data()
    {
        QTest::addColumn<int>("groupId");
        QTest::addColumn<int>("documentId");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("selected");
        // The view travels as an int, so the enum needs no meta-type declaration.
        QTest::addColumn<int>("view");
        QTest::newRow("found") << 2 << 21 << true << "Formularze" << int(DocumentsModule::Preview);
        // The group is found, so it stays selected and shows its list although the document is not
        // there.
        QTest::newRow("document missing") << 2 << 99 << false << "Formularze" << int(DocumentsModule::DocumentList);
        QTest::newRow("group missing") << 77 << 21 << false << "" << int(DocumentsModule::DocumentList);
        // Number 11 belongs to a document under "Formularze" as well, which comes first in the
        // tree. The link has to reach the group "Szkolenia".
        QTest::newRow("group sharing a document's number")
            << 11 << 99 << false << "Szkolenia" << int(DocumentsModule::DocumentList);
        QTest::newRow("document in a sub-group") << 12 << 31 << true << "Ocena ryzyka" << int(DocumentsModule::Preview);
    }
    void showDocument()
    {
        QFETCH(int, groupId);
        QFETCH(int, documentId);
        QFETCH(bool, found);
        QFETCH(QString, selected);
        QFETCH(int, view);
        QCOMPARE(m_module->showDocument(groupId, documentId, "OR0_PR_3_12"), found);
        QModelIndex current = m_module->tree->currentIndex();
        QCOMPARE(nodeName(current), selected);
        QCOMPARE(int(m_module->currentView()), view);
        // The way back is kept whether or not the document was there.
        QCOMPARE(m_module->returnLink, QStringLiteral("OR0_PR_3_12"));
        // Enabled by the stored link even in the plain list, where "Powrót" would otherwise have
        // nothing to go back to.
        QVERIFY(m_module->returnAction->isEnabled());
        QVERIFY(m_env->fakes.messages.messages.isEmpty());
        if (found)
            QCOMPARE(m_module->previewMode, 1);
    }

    void showDocument_whileAnotherPreviewIsOpen_showsAndActsOnTheLinkedOne()
    {
        // Leaves another document and the template mode behind, and the link has to replace both.
        select("Formularze", "Arkusz");
        m_module->templateAction->trigger();
        QVERIFY(m_module->showDocument(2, 21, "OR0_PR_3_12"));
        QCOMPARE(preview()->documentName->text(), QStringLiteral("Plakat"));
        QCOMPARE(preview()->previewPicture.size(), QSize(300, 200));
        m_module->templateAction->trigger();
        // "Szablon" now follows the linked document: 2000 x 2800 is the template of "Plakat",
        // while that of "Arkusz" is 400 x 300.
        QCOMPARE(preview()->previewPicture.size(), QSize(2000, 2800));
        QVERIFY(m_module->printAction->isEnabled());
        m_module->infoAction->trigger();
        QCOMPARE(m_env->shell.commands, QStringList({"SL_4"}));
    }

    void returnAction_runsTheReturnLinkOnce_thenGoesBackToTheList()
    {
        QVERIFY(m_module->showDocument(2, 21, "OR0_PR_3_12"));
        m_module->returnAction->trigger();
        QCOMPARE(m_env->shell.commands, QStringList({"OR0_PR_3_12"}));
        // The link is used up by the first return, so a second one cannot run it again.
        QVERIFY(m_module->returnLink.isEmpty());
        // The shell here only records the command and nothing switches module, so the preview is
        // still open for the second return.
        QCOMPARE(m_module->currentView(), DocumentsModule::Preview);
        m_module->returnAction->trigger();
        QCOMPARE(m_env->shell.commands.size(), 1);
        QCOMPARE(m_module->currentView(), DocumentsModule::DocumentList);
        // In the list, with no link stored, there is nothing left to return to.
        QVERIFY(!m_module->returnAction->isEnabled());
    }

    void info_runsTheDocumentsLink()
    {
        select("Formularze", "Plakat");
        m_module->infoAction->trigger();
        QCOMPARE(m_env->shell.commands, QStringList({"SL_4"}));
    }

    void templateAction_hintFollowsUntilTicked()
    {
        // Turns the hint back on, which init had switched off for the other cases.
        m_env->shell.saveAsHint = true;
        select("Formularze", "Plakat");
        bool shown = false;
        // Prepared before the action, because the modal hint blocks trigger() until it is
        // answered.
        answerHint(false, &shown);
        m_module->templateAction->trigger();
        QVERIFY(shown);
        // Closing the hint without a tick leaves it on for the next time.
        QVERIFY(m_env->shell.saveAsHint);
        QCOMPARE(m_module->currentView(), DocumentsModule::Preview);

        // Also after a missing template picture, and ticking the box ends it for good.
        m_module->returnAction->trigger();
        m_module->documentList->setCurrentIndex(m_module->documentList->model()->index(1, 1));
        shown = false;
        answerHint(true, &shown);
        // Hides the template's picture for the one call and puts it back at once, before a check
        // that could fail and return early.
        QFile::rename(documentsFolder() + "plakat_p2.png", documentsFolder() + "plakat_p2.bak");
        m_module->templateAction->trigger();
        QFile::rename(documentsFolder() + "plakat_p2.bak", documentsFolder() + "plakat_p2.png");
        QVERIFY(shown);
        // The single message is about the missing picture; the hint came up as well.
        QCOMPARE(m_env->fakes.messages.messages.size(), 1);
        QVERIFY(!m_env->shell.saveAsHint);

        QVERIFY(m_module->templateAction->isEnabled());
        shown = false;
        answerHint(false, &shown);
        m_module->templateAction->trigger();
        // No hint opens this time, so the timer of answerHint is still waiting. It has to run now,
        // while the flag it refers to exists.
        QApplication::processEvents();
        QVERIFY(!shown);
    }

    void saveAs_copiesIntoTheChosenFile_andOpensIt()
    {
        select("Formularze", "Arkusz");
        m_module->templateAction->trigger();
        // A remembered folder that is gone falls back to the documents folder.
        m_module->saveFolder = m_scratch.filePath("gone/");
        const QString target = m_scratch.filePath("kopia.xls");
        // The old text is longer than the new "arkusz", so a copy that overwrote only the
        // beginning would leave a tail behind.
        writeText(target, "stara treść, dłuższa niż nowa");
        m_env->fakes.files.answers = {target};
        m_module->saveAsAction->trigger();

        QCOMPARE(m_env->fakes.files.requests.size(), 1);
        const FakeFileDialog::Request request = m_env->fakes.files.requests.first();
        QCOMPARE(request.folder, m_env->shell.documentsFolder());
        QCOMPARE(request.fileName, m_env->shell.documentsFolder() + "arkusz.xls");
        // The filter and the default suffix both come from the document's file, here arkusz.xls.
        QCOMPARE(request.filter, QStringLiteral("Pliki *.xls|*.xls"));
        QCOMPARE(request.defaultSuffix, QStringLiteral("xls"));
        QFile copy(target);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("arkusz"));
        // A finished copy is opened, and it is the copy and not the original.
        QCOMPARE(m_env->fakes.shell.opened, QStringList({target}));
        // The folder is remembered with a closing slash, the form the next dialog gets.
        QCOMPARE(m_module->saveFolder, m_scratch.path() + "/");
        QVERIFY(m_env->fakes.messages.messages.isEmpty());

        // The next dialog starts in the folder chosen last; cancelling it copies nothing.
        m_module->saveAsAction->trigger();
        QCOMPARE(m_env->fakes.files.requests.last().folder, m_scratch.path() + "/");
        // The one answer was used by the first dialog, so the second counts as cancelled and the
        // number of opened files stays at 1.
        QCOMPARE(m_env->fakes.shell.opened.size(), 1);
    }

    // The dialog starts in a folder that exists, with the file's name joined to it: the remembered folder (written
    // with or without the closing slash), else the documents folder, else the home folder.
    void saveAs_startsInAFolderThatExists_data()
    {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<bool>("documentsThere");
        QTest::addColumn<QString>("expected"); // "remembered", "documents" or "home"
        QTest::newRow("remembered with a slash") << "scratch/" << true << "remembered";
        QTest::newRow("remembered without a slash") << "scratch" << true << "remembered";
        QTest::newRow("remembered gone") << "gone/" << true << "documents";
        QTest::newRow("remembered and documents gone") << "gone" << false << "home";
        QTest::newRow("nothing remembered, no documents") << "" << false << "home";
    }
    void saveAs_startsInAFolderThatExists()
    {
        QFETCH(QString, remembered);
        QFETCH(bool, documentsThere);
        QFETCH(QString, expected);
        select("Formularze", "Plakat");
        m_module->templateAction->trigger();
        const QString scratch = m_scratch.path();
        m_module->saveFolder = remembered.isEmpty() ? QString() : scratch + "/" + QString(remembered).remove("scratch");
        // The content folder serves as a documents folder that exists; the other path is never
        // created.
        m_env->shell.documents = documentsThere ? m_content->programFolder() : scratch + "/nie ma/";
        m_env->fakes.files.answers = {QString()}; // cancelled
        m_module->saveAsAction->trigger();
        QCOMPARE(m_env->fakes.files.requests.size(), 1);
        // The expected folder ends in a slash in all three cases, so the file name can be joined
        // to it directly.
        const QString folder = expected == "remembered"  ? scratch + "/"
                               : expected == "documents" ? m_content->programFolder()
                                                         : QDir::homePath() + "/";
        QCOMPARE(m_env->fakes.files.requests.first().folder, folder);
        QCOMPARE(m_env->fakes.files.requests.first().fileName, folder + "plakat.png");
    }

    // A copy that fails says where to and why.
    void saveAs_failedCopy_saysWhyAndKeepsTheChosenFolder_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder gone") << "gone"
                                     << "Folder nie istnieje";
        QTest::newRow("disk full") << "full"
                                   << "Brak miejsca na dysku";
    }
    void saveAs_failedCopy_saysWhyAndKeepsTheChosenFolder()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        select("Formularze", "Plakat");
        m_module->templateAction->trigger();
        // A folder that vanished while the dialog was open, or a disk with no room for the file.
        const QString folder = fault == "gone" ? m_scratch.filePath("usunięty folder") : m_scratch.path();
        const QString target = folder + "/plakat.png";
        m_env->fakes.files.answers = {target};
        {
            // The optional is filled only for the "full" row and dies with the block, so the
            // DiskFull object exists just for the save and not for the checks after it.
            std::optional<DiskFull> full;
            if (fault == "full")
                full.emplace();
            m_module->saveAsAction->trigger();
        }
        QCOMPARE(m_env->fakes.messages.messages,
                 QStringList("Błąd, nie skopiowano pliku do:\n'" + target + "'\n" + reason + "."));
        // The choice is remembered although the copy failed, and even when the folder is gone. The
        // next dialog then falls back as in the test above.
        QCOMPARE(m_module->saveFolder, folder + "/");
        QVERIFY(m_env->fakes.shell.opened.isEmpty());
        // Nothing may be left at the target, not even the part of a copy that ran out of room.
        QVERIFY(!QFileInfo::exists(target));
    }

    void saveAs_missingDocumentFile_saysSoBeforeAnyDialog()
    {
        select("Ocena ryzyka");
        m_module->documentList->setCurrentIndex(m_module->documentList->model()->index(0, 1));
        // Called directly, because the action is not enabled in the list before a template has
        // been opened.
        m_module->saveDocumentAs();
        QCOMPARE(m_env->fakes.messages.messages, QStringList({"Brak pliku źródłowego:\n'" + documentsFolder() + "karta.rtf'"}));
        // The source is checked first, so the user does not choose a folder for nothing.
        QVERIFY(m_env->fakes.files.requests.isEmpty());
    }

    void print_printsThePictureOnAPageOfItsShape_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("landscape");
        // The shapes are those of the documents themselves, 800 x 500 and 500 x 800, not of their
        // preview pictures.
        QTest::newRow("wide picture") << "Plakat" << true;
        QTest::newRow("tall picture") << "Portret" << false;
    }
    void print_printsThePictureOnAPageOfItsShape()
    {
        QFETCH(QString, row);
        QFETCH(bool, landscape);
        select("Formularze", row);
        m_module->templateAction->trigger();
        QVERIFY(m_module->printAction->isEnabled());
        const QString pdf = m_scratch.filePath(row + ".pdf");
        m_env->fakes.printer.pdfPath = pdf;
        m_module->printAction->trigger();
        // The fake printer records 1 for landscape and 0 for portrait.
        QCOMPARE(m_env->fakes.printer.orientations, QVector<int>({landscape ? 1 : 0}));
        const QSizeF page = pdfPageSize(pdf);
        QVERIFY2(!page.isEmpty(), "no page in the PDF");
        // Also checks the page that was written, because the recorded orientation alone does not
        // prove that the PDF followed it.
        QCOMPARE(page.width() > page.height(), landscape);
    }

    void print_cancelledDialog_printsNothing()
    {
        select("Formularze", "Plakat");
        m_module->templateAction->trigger();
        // Without a path the fake acts as a cancelled print dialog.
        m_env->fakes.printer.pdfPath.clear();
        // Earlier cases may have left files in the shared folder, so the list is compared with
        // what was there before and not with an empty one.
        const QStringList before = QDir(m_scratch.path()).entryList(QDir::Files);
        m_module->printAction->trigger();
        // The dialog was reached once, already with an orientation, before it was cancelled.
        QCOMPARE(m_env->fakes.printer.orientations.size(), 1);
        QCOMPARE(QDir(m_scratch.path()).entryList(QDir::Files), before);
        QVERIFY(m_env->fakes.messages.messages.isEmpty());
    }

    void preview_narrowPictureAtFullSizeCentred_andWideOneFittedToItsWidth()
    {
        select("Formularze", "Plakat");
        m_module->exampleAction->trigger();
        QApplication::processEvents();
        // Taken before the template opens, because the fit checked further down is worked out from
        // this size.
        const QSize viewport = preview()->viewportArea->size();
        QCOMPARE(preview()->zoom(), 100);
        QCOMPARE(preview()->zoomLabel->text(), QStringLiteral("100%"));
        // In a viewport of 700 x 500 the picture would lie at x = (700 - 300) / 2 = 200 and y =
        // (500 - 200) / 2 = 150.
        QCOMPARE(preview()->image->geometry(),
                 QRect((viewport.width() - 300) / 2, (viewport.height() - 200) / 2, 300, 200));
        QVERIFY(preview()->horizontalBarRow->isHidden());
        QVERIFY(preview()->verticalBar->isHidden());
        // 100 % is the upper end of the zoom, so there is nothing to zoom in to.
        QVERIFY(!preview()->zoomInButton->isEnabled());
        // A click in plus mode at 100 % changes nothing.
        QTest::mouseClick(preview()->image, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(preview()->zoom(), 100);

        m_module->templateAction->trigger(); // 2000 x 2800
        QApplication::processEvents();
        // Fitted to the viewport as it was when the page opened (the vertical bar then takes its room).
        QCOMPARE(preview()->zoom(), qMax(10, (viewport.width() - 16) * 100 / 2000));
        QCOMPARE(preview()->image->y(), 8);
        // At 35 % the 2000 pixels become 700.
        QCOMPARE(preview()->image->width(), 2000 * preview()->zoom() / 100);
        QVERIFY(!preview()->verticalBar->isHidden());
        // The full-quality bitmap follows the zoom once the redraw timer has run.
        QTRY_COMPARE(preview()->image->bitmap().size(), preview()->image->size());
    }

    void preview_zoomAtAPoint_keepsItUnderThePointer()
    {
        select("Formularze", "Plakat");
        m_module->templateAction->trigger();
        QApplication::processEvents();
        PreviewImage *image = preview()->image;
        const QRect before = image->geometry();
        // Far from the centre, so that zooming about the middle of the page would visibly move the
        // clicked point.
        const QPoint pointer(before.width() - 6, 120); // near the right edge of the page
        hover(image, pointer);
        QVERIFY(preview()->mouseOverPreview);
        const int zoom = preview()->zoom();
        // The press alone zooms; no release is needed.
        QTest::mousePress(image, Qt::LeftButton, {}, pointer);
        QCOMPARE(preview()->zoom(), zoom + 10);
        const QRect after = image->geometry();
        const int viewportWidth = preview()->viewportArea->width();
        // The clicked point stays where it was, to within the anchor's one-percent steps.
        const int pointAfter = after.left() + pointer.x() * after.width() / before.width();
        QVERIFY2(qAbs(pointAfter - (before.left() + pointer.x())) <= after.width() / 100 + 1,
                 qPrintable(QString("%1 vs %2").arg(pointAfter).arg(before.left() + pointer.x())));
        // ... and the page never leaves more than 8 pixels of the viewport uncovered.
        QVERIFY(after.left() <= 8);
        // QRect::right() is the last pixel inside, so 1 is added to get the edge.
        QVERIFY(after.right() + 1 >= viewportWidth - 8);

        // Minus mode zooms out about the clicked point; at 10 % a click changes nothing.
        preview()->magnifierMinusButton->click();
        QVERIFY(!preview()->plusMode());
        preview()->magnifierMinusButton->click(); // the button already down keeps the mode
        QVERIFY(!preview()->plusMode());
        // Each click takes 10 off, so nine would lead from 100 down to 10. The others show that
        // the zoom stops there.
        for (int i = 0; i < 12; ++i)
            QTest::mousePress(image, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(preview()->zoom(), 10);
        QVERIFY(!preview()->zoomOutButton->isEnabled());
    }

    void preview_resizingKeepsTheZoom_andTheBarsFollowTheRoom()
    {
        select("Formularze", "Plakat");
        m_module->exampleAction->trigger(); // 300 x 200 at 100 %
        // Small enough that the picture no longer fits either way. The layout follows through
        // events, hence the waiting checks.
        m_hosted->host->resize(520, 300);
        QTRY_VERIFY(!preview()->horizontalBarRow->isHidden());
        QVERIFY(!preview()->verticalBar->isHidden());
        QCOMPARE(preview()->zoom(), 100);
        // The picture starts at the margin at the latest and is not centred any more, which would
        // put its left part out of reach.
        QVERIFY(preview()->image->x() <= 8);
        m_hosted->host->resize(1000, 700);
        QTRY_VERIFY(preview()->horizontalBarRow->isHidden());
        QVERIFY(preview()->verticalBar->isHidden());
        QCOMPARE(preview()->zoom(), 100);
        // With enough room again the picture returns to the middle.
        QCOMPARE(preview()->image->x(), (preview()->viewportArea->width() - 300) / 2);
    }

    // The preview's frame is drawn by its style sheet, which names the frame by its object name.
    void preview_framedByAGreyLine()
    {
        select("Formularze", "Plakat");
        m_module->exampleAction->trigger();
        QWidget *frame = preview()->viewportFrame;
        // The frame has to be on screen and styled before its pixels are read.
        QTRY_VERIFY(frame->isVisible());
        const QImage shot = frame->grab().toImage();
        // Looks at the middle of the left edge and of the bottom edge, away from the corners.
        QCOMPARE(shot.pixelColor(0, shot.height() / 2), QColor(0x7A, 0x7A, 0x7A));
        QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() - 1), QColor(0x7A, 0x7A, 0x7A));
    }

    void handleModuleInput_wheelScrollsOrZooms_onlyOverThePreview()
    {
        select("Formularze", "Plakat");
        m_module->templateAction->trigger();
        QApplication::processEvents();
        const int top = preview()->image->y();
        const int zoom = preview()->zoom();

        // The pointer last seen over the tree: the wheel does nothing here.
        hover(m_module->tree->viewport(), QPoint(20, 20));
        QVERIFY(!preview()->mouseOverPreview);
        // Tried with and without Ctrl, since zooming and scrolling both have to be ignored while
        // the pointer is elsewhere.
        m_module->handleModuleInput("MouseWheel", -120, Qt::ControlModifier);
        m_module->handleModuleInput("MouseWheel", -120, {});
        QCOMPARE(preview()->zoom(), zoom);
        QCOMPARE(preview()->image->y(), top);

        hover(preview()->image, QPoint(30, 30));
        QVERIFY(preview()->mouseOverPreview);
        // A key handed over by this route leaves the page alone.
        m_module->handleModuleInput("KeyDown", Qt::Key_Down, {});
        QCOMPARE(preview()->image->y(), top);
        m_module->handleModuleInput("MouseWheel", -120, {});
        // One notch of 120 moves the page by 20 pixels: from the top margin, y goes from 8 to -12.
        QCOMPARE(preview()->image->y(), top - 20);
        m_module->handleModuleInput("MouseWheel", 120, {});
        QCOMPARE(preview()->image->y(), top);
        // With Ctrl, the wheel turned away zooms out and towards the user zooms in.
        m_module->handleModuleInput("MouseWheel", 120, Qt::ControlModifier);
        QCOMPARE(preview()->zoom(), zoom - 10);
        // Twice the delta still makes a single step of 10: from 35 % the first call goes to 25 %
        // and this one back to 35 %.
        m_module->handleModuleInput("MouseWheel", -240, Qt::ControlModifier);
        QCOMPARE(preview()->zoom(), zoom);
    }

    void preview_zoomKeys_zoomAsTheButtonsDo_data()
    {
        QTest::addColumn<bool>("example");
        // Steps of the buttons before the key is pressed, above 0 in and below 0 out, as
        // openPoster takes them.
        QTest::addColumn<int>("zoomSteps");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("button"); // "in", "out", or "fit" for the page fitted to the viewport's width
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        // Keys of the numeric keypad arrive with a modifier of their own, which must not stop the
        // match.
        const Qt::KeyboardModifiers keypad = Qt::ControlModifier | Qt::KeypadModifier;
        QTest::newRow("Ctrl+plus") << false << 0 << "viewport" << int(Qt::Key_Plus) << ctrl << "in";
        QTest::newRow("Ctrl+=") << false << 0 << "viewport" << int(Qt::Key_Equal) << ctrl << "in";
        QTest::newRow("Ctrl and the keypad's plus") << false << 0 << "viewport" << int(Qt::Key_Plus) << keypad << "in";
        QTest::newRow("Ctrl+minus") << false << 0 << "viewport" << int(Qt::Key_Minus) << ctrl << "out";
        QTest::newRow("Ctrl and the keypad's minus")
            << false << 0 << "viewport" << int(Qt::Key_Minus) << keypad << "out";
        QTest::newRow("Ctrl+plus with the focus on the tree")
            << false << 0 << "tree" << int(Qt::Key_Plus) << ctrl << "in";
        QTest::newRow("Ctrl+minus with the focus on the slider")
            << false << 2 << "slider" << int(Qt::Key_Minus) << ctrl << "out";
        // Three steps in take the page away from its fitted size, so "fit" has something to undo.
        QTest::newRow("Ctrl+0 after zooming in") << false << 3 << "viewport" << int(Qt::Key_0) << ctrl << "fit";
        QTest::newRow("Ctrl+0 after zooming out") << false << -1 << "tree" << int(Qt::Key_0) << ctrl << "fit";
        // At the ends, where the buttons are disabled: nothing changes.
        QTest::newRow("Ctrl+plus at 100 %") << true << 0 << "viewport" << int(Qt::Key_Plus) << ctrl << "in";
        QTest::newRow("Ctrl+minus at 10 %") << false << -9 << "viewport" << int(Qt::Key_Minus) << ctrl << "out";
    }
    void preview_zoomKeys_zoomAsTheButtonsDo()
    {
        QFETCH(bool, example);
        QFETCH(int, zoomSteps);
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, button);
        PreviewImage *image = preview()->image;
        const QPoint pointer(10, 10); // resting over the page: the keys still zoom about the viewport's centre

        // Once opened, a tall page keeps the vertical bar: both openings below fit it to the same viewport.
        openPoster(example, 0);
        openPoster(example, zoomSteps);
        hover(image, pointer);
        // The keys have to work from the page, from the tree and from the slider, which handles
        // keys of its own. The casts give the branches one type.
        QWidget *target = focus == "viewport" ? preview()->viewportArea
                          : focus == "tree"   ? static_cast<QWidget *>(m_module->tree)
                                              : static_cast<QWidget *>(preview()->zoomSlider);
        target->setFocus();
        // Focus may arrive only once the window has become active, so the check waits.
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QApplication::processEvents(); // the scroll bars shown or hidden resize the viewport
        const QRect byKey = image->geometry();
        const int zoomByKey = preview()->zoom();
        // The label follows the user's locale for both the digits and the percent sign.
        QCOMPARE(preview()->zoomLabel->text(), QLocale().toString(zoomByKey) + QLocale().percent());

        if (button == "fit") {
            // As when a page opens: fitted to the viewport as it is now (with its vertical bar), its top shown.
            const QSize viewport = preview()->viewportArea->size();
            QCOMPARE(zoomByKey, qMax(10, (viewport.width() - 16) * 100 / 2000));
            QCOMPARE(byKey.x(), (viewport.width() - byKey.width()) / 2);
            QCOMPARE(byKey.y(), 8);
            return;
        }
        // The same starting point is set up again and the button is used instead; zoom, size and
        // position must come out the same as by key.
        openPoster(example, zoomSteps);
        hover(image, pointer);
        // Moves the pointer off the page, so the button, like the key, zooms about the centre of
        // the viewport.
        hover(preview()->zoomInButton, QPoint(5, 5)); // on the way to the button
        (button == "in" ? preview()->zoomInButton : preview()->zoomOutButton)->click();
        QApplication::processEvents();
        QCOMPARE(zoomByKey, preview()->zoom());
        QCOMPARE(byKey, image->geometry());
    }

    void preview_scrollKeys_moveThePicture_data()
    {
        using Place = std::function<QPoint(QRect image, QSize viewport)>;
        QTest::addColumn<int>("zoomSteps");
        // Keys that bring the picture to its starting place. Their effect is not judged, only that
        // of the key in the next column.
        QTest::addColumn<QList<int>>("keysBefore");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // The target is worked out from the picture's place before the key and from the viewport's
        // size, because both depend on the layout and cannot be written as fixed numbers.
        QTest::addColumn<Place>("place"); // where the picture goes from where it was before the key
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        // The template, 2000 x 2800 fitted to the width: taller than the viewport, narrower than it.
        QTest::newRow("Down") << 0 << QList<int>() << int(Qt::Key_Down) << none
                              << Place([](QRect r, QSize) { return r.topLeft() - QPoint(0, 20); });
        QTest::newRow("Down on the keypad")
            << 0 << QList<int>() << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::KeypadModifier)
            << Place([](QRect r, QSize) { return r.topLeft() - QPoint(0, 20); });
        // Starting 20 pixels down gives Up the room for a full step; at the top it would be cut
        // short.
        QTest::newRow("Up after Down") << 0 << QList<int>{Qt::Key_Down} << int(Qt::Key_Up) << none
                                       << Place([](QRect r, QSize) { return r.topLeft() + QPoint(0, 20); });
        QTest::newRow("Up at the top does nothing")
            << 0 << QList<int>() << int(Qt::Key_Up) << none << Place([](QRect r, QSize) { return r.topLeft(); });
        // Four steps in make the page tall enough for a full jump. A viewport 500 high moves it by
        // 500 - 16 = 484 pixels, so a strip stays in sight.
        QTest::newRow("PageDown: a viewport less the bar")
            << 4 << QList<int>() << int(Qt::Key_PageDown) << none
            << Place([](QRect r, QSize v) { return r.topLeft() - QPoint(0, v.height() - 16); });
        // With a viewport 500 high and a page of 980 the top goes to 500 - 980 - 8 = -488, which
        // puts the bottom edge at 492.
        QTest::newRow("End: the bottom 8 pixels inside")
            << 0 << QList<int>() << int(Qt::Key_End) << none
            << Place([](QRect r, QSize v) { return QPoint(r.x(), v.height() - r.height() - 8); });
        QTest::newRow("Down at the bottom does nothing") << 0 << QList<int>{Qt::Key_End} << int(Qt::Key_Down) << none
                                                         << Place([](QRect r, QSize) { return r.topLeft(); });
        QTest::newRow("PageUp from the bottom")
            << 4 << QList<int>{Qt::Key_End} << int(Qt::Key_PageUp) << none
            << Place([](QRect r, QSize v) { return r.topLeft() + QPoint(0, v.height() - 16); });
        // End and Up leave the page at neither end, so Home has to do the whole way itself.
        QTest::newRow("Home: the top 8 pixels inside")
            << 0 << QList<int>{Qt::Key_End, Qt::Key_Up} << int(Qt::Key_Home) << none
            << Place([](QRect r, QSize) { return QPoint(r.x(), 8); });
        // The fitted page leaves 8 pixels free on both sides, so there is nothing to scroll to.
        QTest::newRow("Right on a page narrower than the viewport does nothing")
            << 0 << QList<int>() << int(Qt::Key_Right) << none << Place([](QRect r, QSize) { return r.topLeft(); });
        QTest::newRow("Right on a page zoomed wider")
            << 4 << QList<int>() << int(Qt::Key_Right) << none
            << Place([](QRect r, QSize) { return r.topLeft() - QPoint(20, 0); });
        QTest::newRow("Left on a page zoomed wider")
            << 4 << QList<int>{Qt::Key_Right, Qt::Key_Right} << int(Qt::Key_Left) << none
            << Place([](QRect r, QSize) { return r.topLeft() + QPoint(20, 0); });
        // In parentheses this makes forty presses of Left, 800 pixels in all, to reach the edge.
        // Braces would make a list of two numbers.
        QTest::newRow("Left at the left edge does nothing")
            << 4 << QList<int>(40, Qt::Key_Left) << int(Qt::Key_Left) << none
            << Place([](QRect r, QSize) { return r.topLeft(); });
    }
    void preview_scrollKeys_moveThePicture()
    {
        using Place = std::function<QPoint(QRect image, QSize viewport)>;
        QFETCH(int, zoomSteps);
        QFETCH(QList<int>, keysBefore);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        // The column is found by its type, so this has to be the same std::function type as in the
        // data function.
        QFETCH(Place, place);
        openPoster(false, zoomSteps);
        QWidget *viewport = preview()->viewportArea;
        viewport->setFocus();
        QTRY_VERIFY(viewport->hasFocus());
        for (int before : keysBefore)
            QTest::keyClick(viewport, Qt::Key(before));
        // Measured after the preparing keys, so only the last key counts.
        const QRect before = preview()->image->geometry();
        const int zoom = preview()->zoom();
        QTest::keyClick(viewport, Qt::Key(key), modifiers);
        const QRect after = preview()->image->geometry();
        // Position, size and zoom are checked apart: a scroll key must move the page and change
        // nothing else.
        QCOMPARE(after.topLeft(), place(before, viewport->size()));
        QCOMPARE(after.size(), before.size());
        QCOMPARE(preview()->zoom(), zoom);
        // Never further than the 8-pixel margin, and the scroll bars follow.
        QVERIFY(after.top() <= 8 && after.bottom() + 1 >= viewport->height() - 8);
        // The bar's value runs against the position: with the page's top at 8 it is 8, and one
        // step further down, at -12, it is 28.
        QCOMPARE(preview()->verticalBar->value(), 16 - after.top());
        if (!preview()->horizontalBarRow->isHidden())
            QCOMPARE(preview()->horizontalBar->value(), 16 - after.left());
    }

    void preview_takesTheFocusWithTab_namedAndMarked()
    {
        openPoster(false, 0);
        QWidget *viewport = preview()->viewportArea;
        QCOMPARE(viewport->focusPolicy(), Qt::TabFocus); // a click on the page zooms, and leaves the focus alone
        m_module->tree->setFocus();
        QTRY_VERIFY(m_module->tree->hasFocus());
        // No mark before the focus arrives, so the pixels counted below come from the focus and
        // not from the frame's own look.
        QCOMPARE(highlightPixels(preview()->viewportFrame), 0);
        // A single Tab leads from the tree straight to the page.
        QTest::keyClick(m_module->tree, Qt::Key_Tab);
        QVERIFY(viewport->hasFocus());
        QVERIFY(highlightPixels(preview()->viewportFrame) > 1000);
        QCOMPARE(QAccessible::queryAccessibleInterface(viewport)->text(QAccessible::Name),
                 QStringLiteral("Podgląd dokumentu"));
        QTest::mousePress(preview()->image, Qt::LeftButton, {}, QPoint(5, 5));
        // The press on the page does not leave the focus with the viewport.
        QVERIFY(!viewport->hasFocus());
    }

    void preview_controls_haveNames_data()
    {
        // The first column is a widget's object name, so renaming a widget breaks its row here.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("magnifier plus") << "btnLupaPlus"
                                        << "Kliknięcie obrazu powiększa";
        QTest::newRow("magnifier minus") << "btnLupaMinus"
                                         << "Kliknięcie obrazu pomniejsza";
        QTest::newRow("zoom in") << "btnPodgladPlus"
                                 << "Powiększ";
        QTest::newRow("zoom out") << "btnPodgladMinus"
                                  << "Pomniejsz";
        QTest::newRow("slider") << "zoomSlider"
                                << "Powiększenie";
        QTest::newRow("horizontal bar") << "horizontalBar"
                                        << "Przewijanie poziome";
        QTest::newRow("vertical bar") << "verticalBar"
                                      << "Przewijanie pionowe";
        QTest::newRow("picture") << "viewportArea"
                                 << "Podgląd dokumentu";
    }
    void preview_controls_haveNames()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        // Searches the preview's children at any depth and gives null for an unknown name, which
        // is checked before use.
        auto *widget = preview()->findChild<QWidget *>(control);
        QVERIFY(widget);
        QCOMPARE(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name), name);
    }

    void treePane_neitherButtonNorSplitterTakesTheFocus()
    {
        m_module->documentList->setFocus();
        // Hides the tree and shows it again while the focus stays with the list; the check for
        // that comes after the splitter has moved as well.
        m_module->toggleTree();
        QVERIFY(m_module->tree->isHidden());
        m_module->toggleTree();
        QVERIFY(!m_module->tree->isHidden());
        m_module->splitter->setSizes({200, 800});
        // setSizes() from code does not announce a move as dragging does, so the handler is called
        // by hand.
        m_module->splitterMoved();
        QCOMPARE(m_module->treeWidth, 200);
        QVERIFY(m_module->documentList->hasFocus());
        // A width of 50 is too narrow for the tree: it is hidden, and its pane shrinks to a strip
        // of 16 pixels.
        m_module->splitter->setSizes({50, 950});
        m_module->splitterMoved();
        QVERIFY(m_module->tree->isHidden());
        QCOMPARE(m_module->splitter->sizes().first(), 16);
        QCOMPARE(m_module->tree->contextMenuPolicy(), Qt::NoContextMenu);
    }
};

// The whole program: a document link from a topic and the way back, and the wheel reaching the module.
class DocumentLinkTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContentFixture> m_content;
    // Handed to Run as its private folder, kept apart from the program folder with the content.
    QTemporaryDir m_private;

private slots:
    void initTestCase()
    {
        m_content = std::make_unique<ContentFixture>(content());
        QDir().mkpath(m_content->programFolder() + "dane/dokum");
        // Document 31 gets its example, so the link can open a preview. The other pictures of the
        // content are not made here.
        writePicture(m_content->programFolder() + "dane/dokum/karta.png", 400, 560);
        writePicture(m_content->programFolder() + "dane/dokum/plakat_p2.png", 2000, 2800);
        installContentScheme(QWebEngineProfile::defaultProfile(), m_content->programFolder() + "dane");
        ::chmod(QFile::encodeName(m_private.path()).constData(), 0700);
    }

    void documentLink_andReturn_returnToTheSameTopicAndSlide()
    {
        Run run(m_content->programFolder(), m_private.path());
        QVERIFY(run.waitForStartup());
        MainWindow *f = run.form();
        DocumentsModule *documents = run.program->windows().documents;
        f->runLinkCommand("OR0_PR_2_11");
        // The program reports the view it shows as a link, and that is what "Powrót" has to lead
        // back to.
        const QString back = f->currentViewLink();
        QCOMPARE(back, QStringLiteral("OR0_PR_2_11"));

        // The two numbers are the group, 12 for "Ocena ryzyka", and the document, 31 for "Karta
        // oceny".
        f->runLinkCommand("OR0_DO_12_31");
        QCOMPARE(f->moduleTabs->currentWidget(), f->documentsTab);
        QCOMPARE(documents->tree->currentIndex().data().toString(), QStringLiteral("Ocena ryzyka"));
        QCOMPARE(documents->currentView(), DocumentsModule::Preview);
        // The link of the view that was left is stored on the way, without the link itself naming
        // it.
        QCOMPARE(documents->returnLink, back);
        // Waits until the timer has run out, so it cannot fire in the middle of the return to the
        // other page.
        QTRY_VERIFY(!documents->focusTimer->isActive());

        documents->returnAction->trigger();
        QCOMPARE(f->moduleTabs->currentWidget(), f->definitionsTab);
        QCOMPARE(f->currentViewLink(), back);
        QVERIFY(run.fakes.messages.messages.isEmpty());

        // Only the documents page hands the wheel on.
        documents->preview->mouseOverPreview = true;
        const int zoom = documents->preview->zoom();
        f->routeInput("MouseWheel", 120, Qt::ControlModifier);
        // The definitions are on show, so the documents' preview keeps its zoom.
        QCOMPARE(documents->preview->zoom(), zoom);
        f->moduleTabs->setCurrentWidget(f->documentsTab);
        // A real wheel event sent to the main window, which covers the whole route; the call above
        // began only at routeInput.
        QWheelEvent wheel(QPointF(5, 5), f->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f, &wheel);
        // One step out, from 100 to 90 for example, but not below 10.
        QCOMPARE(documents->preview->zoom(), qMax(10, zoom - 10));

        // Closing the program asks a question, and this is the answer that lets it close.
        run.fakes.messages.answers = {true};
        f->close();
    }
};

int main(int argc, char **argv)
{
    // Qt WebEngine wants custom URL schemes registered before the application object is made, so
    // this has to come first.
    registerContentScheme();
    QApplication app(argc, argv);
    // Made after the application, because the objects and the widgets they create need it, and
    // destroyed before it.
    DocumentsModuleTest module;
    DocumentLinkTest program;
    return runTestObjects(argc, argv, {&module, &program});
}

#include "documentsmodule_test.moc"
