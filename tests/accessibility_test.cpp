// Every control a user can focus or press has a name a screen reader can say: the windows' widget trees walked
// through Qt's accessibility interfaces, window by window.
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
#include "quizmodule.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEngineProfile>

#include <functional>

using namespace kolva;
using namespace kolva::testing;

namespace {

// One test of a single question whose right answer is "B", so that answering "A" ends it with a mistake.
QMap<QString, QString> contentWithATest()
{
    QMap<QString, QString> sources = smallContent();
    sources.insert(QStringLiteral("test.rec"), QStringLiteral(R"(@node
id: 1
parent: 0
type: T
order: 1
name: Ergonomia

@question
id: 101
test: 1
q: Ile przerw w pracy?
a: Jedna
b: Co godzinę pięć minut
c: Żadnej
d: Dwie
answer: B
link:
)"));
    return sources;
}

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
        m_content = std::make_unique<ContentFixture>(contentWithATest());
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
        QTest::newRow("tests module, question page") << std::function<QWidget *(Run &)>([](Run &run) -> QWidget * {
            run.form()->showQuizAction->trigger();
            QuizModule *quiz = run.program->windows().quiz;
            quiz->tree->setCurrentItem(quiz->tree->topLevelItem(0));
            quiz->startButton->click();
            return run.form();
        });
        QTest::newRow("tests module, summary page") << std::function<QWidget *(Run &)>([](Run &run) -> QWidget * {
            run.form()->showQuizAction->trigger();
            QuizModule *quiz = run.program->windows().quiz;
            quiz->tree->setCurrentItem(quiz->tree->topLevelItem(0));
            quiz->startButton->click();
            quiz->chooseAnswer(0);
            quiz->confirmButton->click();
            quiz->nextButton->click();
            return quiz->pages->currentWidget() == quiz->summaryPage ? run.form() : nullptr;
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
