// Every control a user can focus or press has a name a screen reader can say: the windows' widget trees walked
// through Qt's accessibility interfaces, window by window.
#include "documentpreview.h"
#include "documentsmodule.h"
#include "filmplayerwindow.h"
#include "fixture.h"
#include "glossarywindow.h"
#include "mainwindow.h"
#include "modulesearchwindow.h"
#include "moduletabs.h"
#include "pagebrowser.h"
#include "passworddialog.h"
#include "presentationwindow.h"
#include "programrun.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QTableView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineProfile>

#include <functional>

using namespace kolva;
using namespace kolva::testing;

namespace {

bool isControl(const QWidget *widget)
{
    return widget->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractButton *>(widget) ||
           qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSlider *>(widget) ||
           qobject_cast<const QAbstractItemView *>(widget) || qobject_cast<const QLineEdit *>(widget);
}

// The controls on screen in the window that a screen reader cannot name: "objectName (class)".
QStringList unnamedControls(QWidget *window)
{
    QStringList unnamed;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->isVisible() || !isControl(widget) || widget == window)
            continue;
        // Inside a web view the page names what it shows.
        bool inPage = false;
        for (QWidget *parent = widget->parentWidget(); parent && !inPage; parent = parent->parentWidget())
            inPage = qobject_cast<PageBrowser *>(parent) != nullptr;
        if (inPage)
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
            unnamed.append(widget->objectName() + QStringLiteral(" (") + QString::fromLatin1(widget->metaObject()->className()) +
                           QLatin1Char(')'));
    }
    return unnamed;
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContentFixture> m_content;
    QTemporaryDir m_private;
    std::unique_ptr<Run> m_run;

private slots:
    void initTestCase()
    {
        m_content = std::make_unique<ContentFixture>(smallContent());
        installContentScheme(QWebEngineProfile::defaultProfile(), m_content->programFolder() + "dane");
        QFile::setPermissions(m_private.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_run = std::make_unique<Run>(m_content->programFolder(), m_private.path());
        QVERIFY(m_run->waitForStartup());
    }

    void cleanupTestCase()
    {
        m_run->fakes.messages.answers = {true};
        m_run->form()->close();
        m_run.reset();
    }

    void everyControl_hasAName_data()
    {
        QTest::addColumn<std::function<QWidget *(Run &)>>("show");
        QTest::newRow("main window, home page") << std::function<QWidget *(Run &)>([](Run &run) -> QWidget * {
            run.form()->showHomePageAction->trigger();
            return run.form();
        });
        const std::pair<const char *, QAction *MainWindowUi::*> modules[] = {
            {"definitions module", &MainWindowUi::showDefinitionsAction},
            {"tips module", &MainWindowUi::showTipsAction},
            {"documents module", &MainWindowUi::showDocumentsAction},
            {"tests module", &MainWindowUi::showQuizAction}};
        for (const auto &[name, action] : modules) {
            QTest::newRow(name) << std::function<QWidget *(Run &)>([action = action](Run &run) -> QWidget * {
                (run.form()->*action)->trigger();
                return run.form();
            });
        }
        QTest::newRow("presentation window") << std::function<QWidget *(Run &)>([](Run &run) -> QWidget * {
            run.form()->runLinkCommand("OR2_PR_2_0");
            return run.form()->presentationWindows().value(0);
        });
        QTest::newRow("glossary") << std::function<QWidget *(Run &)>([](Run &run) -> QWidget * {
            run.program->windows().glossary->show();
            return run.program->windows().glossary;
        });
        QTest::newRow("module search") << std::function<QWidget *(Run &)>([](Run &run) -> QWidget * {
            run.form()->showDefinitionsAction->trigger();
            run.form()->showSearchWindow();
            return run.program->windows().search;
        });
        QTest::newRow("film player") << std::function<QWidget *(Run &)>([](Run &run) -> QWidget * {
            run.program->windows().filmPlayer->show();
            return run.program->windows().filmPlayer;
        });
        QTest::newRow("documents module, a document's preview")
            << std::function<QWidget *(Run &)>([](Run &run) -> QWidget * {
                   run.form()->showDocumentsAction->trigger();
                   DocumentsModule *documents = run.program->windows().documents;
                   // This content has no documents: a page of its own, shown where a document's preview shows.
                   static QTemporaryDir pictures;
                   QImage page(1600, 2200, QImage::Format_RGB32);
                   page.fill(Qt::white);
                   page.save(pictures.filePath("strona.png"));
                   documents->groupList->hide();
                   documents->documentList->hide();
                   documents->preview->show();
                   documents->preview->showPicture(pictures.filePath("strona.png"), "Strona");
                   for (int i = 0; i < 4; ++i)
                       documents->preview->zoomIn(); // wider and taller than the viewport: both scroll bars on screen
                   return run.form();
               });
    }
    void everyControl_hasAName()
    {
        QFETCH(std::function<QWidget *(Run &)>, show);
        QWidget *window = show(*m_run);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCoreApplication::processEvents();
        const QStringList unnamed = unnamedControls(window);
        if (window != m_run->form())
            window->close();
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
