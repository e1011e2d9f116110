/*
 * Starts the whole program inside the test process, on a small content database, and follows it
 * from the first window to the exit. A test makes a temporary private folder and a Run, which
 * holds the program and its fake seams, waits for the start to end, then looks at windows, tabs,
 * messages and files on disk. The tests that need good content share one program folder, built
 * once in initTestCase. Closing the main window asks a question, so tests queue a Yes in the fake
 * messages before they close it. The order in main matters too: the web engine is set up before
 * the application object exists.
 */
#include "mainwindow.h"
#include "documentsmodule.h"
#include "definitionsmodule.h"
#include "tipsmodule.h"
#include "quizmodule.h"
#include "appcontext.h"
#include "fakeseams.h"
#include "fixture.h"
#include "pagebrowser.h"
#include "moduletabs.h"
#include "pagescript.h"
#include "program.h"
#include "programrun.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHostInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <sys/stat.h>

using namespace kolva;
using namespace kolva::testing;

namespace {

// Compared with listings sorted by name, so the order counts: capital letters sort before small
// ones, which puts sg.html last. The comparison is exact, so one extra file left in the working
// folder fails the tests as well.
const QStringList kHomePageFiles = {"SG_PlytaCD.png",         "SG_TytulProgramu01.png", "SG_TytulProgramu02.png",
                                    "SG_TytulProgramu03.png", "SG_Wydawca.png",         "sg.html"};

} // namespace

// The content is held as a member so that its temporary folders stay on disk while the tests run;
// the web engine's default profile is pointed into the same folder.
class StartupTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContentFixture> m_content;

    // Gives the owner alone access to the folder. The caller keeps the QTemporaryDir, whose
    // destructor deletes the folder, so it has to be declared before the Run that uses it and thus
    // goes after it.
    QString newPrivateFolder(QTemporaryDir &dir)
    {
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
        return dir.path();
    }

private slots:
    // The program's own start sets the web engine up the same way.
    void initTestCase()
    {
        m_content = std::make_unique<ContentFixture>(smallContent());
        // programFolder() ends with a slash, so "dane" can be appended as it is.
        installContentScheme(QWebEngineProfile::defaultProfile(), m_content->programFolder() + "dane");
    }

    // Looks at the program twice: just after it is made, and again after waitForStartup. Nothing
    // in the first half may run the event loop, or the start-up timer could fire and the checks
    // for the waiting state would fail.
    void start_createsWindowsInOrderAndEndsOnTheHomePage()
    {
        QTemporaryDir priv;
        Run run(m_content->programFolder(), newPrivateFolder(priv));
        // The order is part of the check, so a window added, removed or made at another point in
        // the program needs the same change here.
        QCOMPARE(run.program->windows().creationOrder,
                 QStringList({"MainWindow", "DefinitionsModule", "TipsModule", "QuizModule", "DocumentsModule",
                              "GlossaryWindow", "ModuleSearchWindow", "WrongAnswersWindow", "TestHistoryWindow",
                              "AboutWindow", "PublisherWindow", "PasswordDialog", "SplashScreen", "FilmPlayerWindow",
                              "SaveAsHintDialog"}));
        MainWindow *f = run.form();

        // Until the start-up timer has run: every action off, hourglass on.
        for (QAction *action : {f->showDefinitionsAction, f->showTipsAction, f->showDocumentsAction, f->showQuizAction,
                                f->searchAction, f->showHomePageAction, f->setPasswordAction, f->removePasswordAction,
                                f->changePasswordAction, f->aboutAction, f->publisherAction, f->manualAction,
                                f->exitAction, f->minimizeWindowsAction, f->closeWindowsAction})
            QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
        QVERIFY(!f->homePageButton->isEnabled());
        // overrideCursor() is null when no cursor is set, so this has to pass before the shape is
        // read.
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

        QVERIFY(run.waitForStartup());
        QVERIFY(!QApplication::overrideCursor());
        // The fake clock records pauses without waiting. Exactly one pause, of 0 milliseconds, is
        // expected during the start.
        QCOMPARE(run.fakes.clock.pauses, QVector<int>({0}));
        QVERIFY(run.fakes.messages.messages.isEmpty());
        QCOMPARE(f->moduleTabs->currentWidget(), f->homeTab);
        // The home page is the current page although its tab is hidden: it is reached by the
        // button and the menu action, not from the tab bar.
        QVERIFY(!f->moduleTabs->isTabVisible(f->moduleTabs->indexOf(f->homeTab)));
        QVERIFY(f->showHomePageAction->isChecked());
        // The keyboard starts on the home page.
        QVERIFY(f->focusWidget());
        // A web view hands the focus to a widget inside it, so either the browser itself or a
        // descendant of it is accepted.
        QVERIFY2(f->focusWidget() == f->homePageBrowser || f->homePageBrowser->isAncestorOf(f->focusWidget()),
                 f->focusWidget()->metaObject()->className());
        for (QAction *action :
             {f->showDefinitionsAction, f->showHomePageAction, f->aboutAction, f->exitAction, f->manualAction})
            QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
        QVERIFY(f->homePageButton->isEnabled());
        // No presentation window open, and the home page has no search.
        QVERIFY(!f->minimizeWindowsAction->isEnabled());
        QVERIFY(!f->openWindowsBox->isEnabled());
        QVERIFY(!f->searchAction->isEnabled());
        QVERIFY(f->searchButton->isHidden());
        // The date is the fake clock's fixed day, 14 March 2026, so the result does not depend on
        // the day the test runs. Only its format follows the machine's locale.
        QCOMPARE(f->statusDate->text(), QLocale().toString(QDate(2026, 3, 14), QLocale::ShortFormat));
        QCOMPARE(f->statusModule->text(), QStringLiteral("Strona główna"));

        // The module views live inside the main window; the module windows never show.
        ProgramWindows &forms = run.program->windows();
        QCOMPARE(forms.definitions->content->parentWidget(), f->definitionsTab);
        QCOMPARE(forms.tips->content->parentWidget(), f->tipsTab);
        QCOMPARE(forms.documents->content->parentWidget(), f->documentsTab);
        QCOMPARE(forms.quiz->content->parentWidget(), f->quizTab);
        for (QWidget *module :
             std::initializer_list<QWidget *>{forms.definitions, forms.tips, forms.documents, forms.quiz})
            QVERIFY(!module->isVisible());
        // Texts arrive from the database with their Polish letters.
        QCOMPARE(forms.definitions->tree->topLevelNode(0).data().toString(), QStringLiteral("Środowisko pracy — żółw"));
        // In smallContent() this is node 2, whose parent is node 1, the first top-level node by
        // its order.
        QCOMPARE(childNode(forms.definitions->tree->topLevelNode(0), 0).data().toString(),
                 QStringLiteral("Oświetlenie stanowiska"));
        QCOMPARE(forms.tips->tree->topLevelNode(0).data().toString(), QStringLiteral("Ćwiczenia oczu"));
    }

    // The value picks what is done at the moment startupFinished is emitted: nothing, a switch to
    // the tips tab, or a link command that leads to a definition.
    void modules_startAfterTheHomePage_orAtOnceWhenNeededBefore_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("nothing asked for") << "";
        QTest::newRow("a module's tab") << "tab";
        QTest::newRow("a link command") << "link";
    }

    // The modules read their trees once the home page is on screen; a user who gets to one first waits for that one.
    void modules_startAfterTheHomePage_orAtOnceWhenNeededBefore()
    {
        QFETCH(QString, before);
        QTemporaryDir priv;
        Run run(m_content->programFolder(), newPrivateFolder(priv));
        MainWindow *f = run.form();
        ProgramWindows &forms = run.program->windows();
        // Filled inside the handler below and compared after the wait, where it must still be
        // empty: no module may have started by the time startupFinished is emitted.
        QStringList startedAtTheEndOfTheStart;
        QSignalSpy homePageLoaded(f->homePageBrowser, &QWebEngineView::loadFinished);
        // Connected before the event loop runs, so the signal cannot be missed. A failed QVERIFY
        // or QCOMPARE in here returns from the lambda only; the failure is recorded, but the test
        // function goes on.
        connect(f, &MainWindow::startupFinished, this, [&] {
            for (TreeListModule *module :
                 std::initializer_list<TreeListModule *>{forms.definitions, forms.tips, forms.documents, forms.quiz}) {
                if (module->isStarted())
                    startedAtTheEndOfTheStart.append(module->metaObject()->className());
            }
            // There is no wait between the switch and the checks: the tips module must be started,
            // with its first node current, when setCurrentWidget returns. Definitions must still
            // be unstarted, which shows that only the module asked for is brought forward.
            if (before == "tab") {
                f->moduleTabs->setCurrentWidget(f->tipsTab);
                QVERIFY(forms.tips->isStarted());
                QVERIFY(!forms.definitions->isStarted());
                QCOMPARE(nodeName(forms.tips->currentNode()), QStringLiteral("Ćwiczenia oczu"));
            } else if (before == "link") {
                // Here too the work is done before the call returns: the module started, the topic
                // selected and its tab in front.
                f->runLinkCommand("OR0_PR_2_0");
                QVERIFY(forms.definitions->isStarted());
                QCOMPARE(nodeName(forms.definitions->currentNode()), QStringLiteral("Oświetlenie stanowiska"));
                QCOMPARE(f->moduleTabs->currentWidget(), f->definitionsTab);
            }
            QVERIFY(!QApplication::overrideCursor());
        });
        // Both conditions are needed, since the modules start after startupFinished. The 30
        // seconds are only an upper limit; the wait ends as soon as both hold.
        QVERIFY(QTest::qWaitFor([f] { return f->startupDone() && f->modulesStarted(); }, 30000));
        QCOMPARE(startedAtTheEndOfTheStart, QStringList());
        // With no user stepping in, one load of the home page must have finished by now, and
        // starting the modules must not have caused another.
        if (before.isEmpty())
            QCOMPARE(homePageLoaded.size(), 1);
        QCOMPARE(nodeName(forms.definitions->tree->topLevelNode(0)), QStringLiteral("Środowisko pracy — żółw"));
        QVERIFY(run.fakes.messages.messages.isEmpty());
        QCOMPARE(f->moduleTabs->currentWidget(), before == ""      ? f->homeTab
                                                 : before == "tab" ? f->tipsTab
                                                                   : f->definitionsTab);
        // The status bar tells about the page on screen, whatever the modules starting behind it show on theirs.
        const QString status = f->statusInfo->text();
        // The first two cases judge the text copied above. The link case reads the label afresh at
        // each try, because the copy may have been taken before the slide's page arrived.
        if (before.isEmpty())
            QCOMPARE(status, QString());
        else if (before == "tab")
            QVERIFY2(status.startsWith(QStringLiteral("Ćwiczenia oczu")), qPrintable(status));
        else // a link command's presentation goes by the name of its group, once its slide's page is on screen
            QTRY_VERIFY2(f->statusInfo->text().startsWith(QStringLiteral("Środowisko pracy — żółw;  Slajd 1 z")),
                         qPrintable(f->statusInfo->text()));
        run.fakes.messages.answers = {true};
        f->close();
    }

    void homePage_writtenToThePrivateWorkingFolderShownWithPolishLetters_removedAtExit()
    {
        QTemporaryDir priv;
        // Held by pointer so that the program can be destroyed in the middle of the test and the
        // disk looked at afterwards.
        auto run = std::make_unique<Run>(m_content->programFolder(), newPrivateFolder(priv));
        // Made before the wait, since the page may finish loading while the start is still
        // running.
        QSignalSpy loaded(run->form(), &MainWindow::homePageLoaded);
        QVERIFY(run->waitForStartup());
        const QString working = run->form()->workingFolder();
        QCOMPARE(working, priv.path() + "/kolva/");
        QCOMPARE(run->workingFiles(), kHomePageFiles);
        QFile page(working + "sg.html");
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QByteArray bytes = page.readAll();
        QVERIFY(bytes.contains("charset=win-1250"));
        // Searching the raw bytes shows the encoding on disk: "Ż" is the single byte AF in
        // windows-1250, but the two bytes C5 BB in UTF-8, so a page saved as UTF-8 would not
        // match.
        QVERIFY(bytes.contains("\xAF\x79\x63\x7A\x79\x6D\x79")); // "Życzymy" in windows-1250
        QVERIFY(bytes.endsWith("</html>\r\n"));

        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 20000);
        QCOMPARE(loaded.at(0).at(0).toBool(), true);
        // Reads the text back from the loaded page, which shows that the engine decoded those
        // bytes by the right character set.
        const QString text = pageText(run->form()->homePageBrowser->page());
        QVERIFY2(text.contains(QStringLiteral("Życzymy miłego użytkowania!")), qPrintable(text.left(200)));
        QVERIFY(text.contains(QStringLiteral("Testy sprawdzające")));
        // Its pictures come from beside it.
        QCOMPARE(evaluate(run->form()->homePageBrowser->page(), "document.images.length").toInt(), 4);
        // naturalWidth stays 0 for a picture that has not arrived or could not be read, so this is
        // tried again until every picture has a width.
        QTRY_VERIFY(evaluate(run->form()->homePageBrowser->page(),
                             "Array.from(document.images).every(function (i) { return i.naturalWidth > 0; })")
                        .toBool());
        // The right button on the home page opens nothing of the web engine's.
        QSignalSpy popups(run->form()->homePageBrowser, &PageBrowser::popupRequested);
        // A web view takes its mouse input in an inner widget, its focus proxy, so the click is
        // sent there instead of to the view.
        QWidget *surface = run->form()->homePageBrowser->focusProxy();
        QVERIFY(surface);
        QTest::mouseClick(surface, Qt::RightButton, {}, QPoint(30, 30));
        // One request proves that the click reached the browser; without it, finding no popup
        // below would prove nothing.
        QCOMPARE(popups.size(), 1);
        QVERIFY(!QApplication::activePopupWidget());

        run->fakes.messages.answers = {true};
        QVERIFY(run->form()->close());
        // The working folder is looked for only after the window is closed and the program
        // destroyed. It must be gone by then, while the private folder around it stays.
        run.reset();
        QVERIFY(!QFileInfo::exists(working));
        QVERIFY(QFileInfo::exists(priv.path()));
    }

    // A link planted where the home page's files go is replaced, never written through to its target.
    void homePage_linksPlantedInTheWorkingFolder_areReplacedNotFollowed()
    {
        QTemporaryDir priv;
        const QString working = newPrivateFolder(priv) + "/kolva/";
        // The working folder is made before the program starts, so that the links are already
        // waiting there when the home page's files are written.
        QVERIFY(QDir().mkpath(working));
        QTemporaryDir elsewhere;
        QStringList victims;
        for (const QString &name : {QStringLiteral("sg.html"), QStringLiteral("SG_PlytaCD.png")}) {
            const QString victim = elsewhere.path() + "/" + name;
            QFile file(victim);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("do not touch");
            file.close();
            // The first argument is the target and the second the link: the name in the working
            // folder points to the file elsewhere.
            QVERIFY(QFile::link(victim, working + name));
            victims.append(victim);
        }
        auto run = std::make_unique<Run>(m_content->programFolder(), priv.path());
        QVERIFY(run->waitForStartup());
        for (const QString &victim : std::as_const(victims)) {
            QFile file(victim);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("do not touch"));
        }
        const QFileInfo page(working + "sg.html");
        QVERIFY(!page.isSymLink());
        // The planted text has 12 bytes, so a size above 1000 shows that a real page was written
        // in place of the link.
        QVERIFY(page.size() > 1000);
        QVERIFY(!QFileInfo(working + "SG_PlytaCD.png").isSymLink());
        run->fakes.messages.answers = {true};
        QVERIFY(run->form()->close());
    }

    void secondInstance_refusesAndTouchesNothing()
    {
        QTemporaryDir priv;
        const QString shared = newPrivateFolder(priv);
        // Both programs get the same private folder, which is what makes them meet, and the first
        // has to stay alive while the second is made.
        Run first(m_content->programFolder(), shared);
        QVERIFY(first.waitForStartup());
        const QString working = first.form()->workingFolder();
        // Kept to compare later: an unchanged time shows that the second start did not write the
        // page again, even with the same content.
        const QDateTime written = QFileInfo(working + "sg.html").lastModified();

        {
            // The inner block destroys the second program before the files are checked, so its
            // clean-up is covered as well as its start.
            Run second(m_content->programFolder(), shared);
            QVERIFY(!second.program->shouldRun());
            QCOMPARE(second.fakes.messages.messages, QStringList({"Ten program jest już uruchomiony!"}));
            QCOMPARE(second.program->windows().creationOrder, QStringList({"MainWindow"}));
            QVERIFY(!second.form()->isVisible());
        }

        QCOMPARE(QDir(working).entryList(QDir::Files, QDir::Name), kHomePageFiles);
        QCOMPARE(QFileInfo(working + "sg.html").lastModified(), written);
        first.fakes.messages.answers = {true};
        first.form()->close();
    }

    void staleLock_ofADeadProcess_doesNotBlock()
    {
        QTemporaryDir priv;
        const QString folder = newPrivateFolder(priv);
        QFile lock(folder + "/semafor_kolva.lock");
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // Three lines, as QLockFile writes them: process id, application name, host name. The host
        // must be this machine, because only a local process id can be looked up to see whether
        // its owner still runs.
        lock.write("999999\nkolva\n" + QHostInfo::localHostName().toUtf8() + "\n");
        // Closing writes the buffered text out before the program reads the file.
        lock.close();
        Run run(m_content->programFolder(), folder);
        QVERIFY(run.program->shouldRun());
        QVERIFY(run.waitForStartup());
        run.fakes.messages.answers = {true};
        run.form()->close();
    }

    // Content that is not there, or cannot be opened, is told once, in Polish, and the start ends there: no module
    // reports the same again, and the program ends with a failure status.
    void contentThatCannotBeOpened_toldOnce_andTheStartEnds_data()
    {
        QTest::addColumn<QByteArray>("database"); // what dane/KOLVA.FDB holds; empty: no such file
        QTest::addColumn<QString>("message");
        QTest::newRow("no content") << QByteArray() << "W folderze %1 nie ma treści programu: brak dane/KOLVA.FDB.";
        // The line has 24 bytes, so the file holds 12,000: it exists and can be read, but is no
        // database.
        QTest::newRow("not a database") << QByteArray("to nie jest baza danych\n").repeated(500)
                                        << "Nie można otworzyć treści programu: %1dane/KOLVA.FDB";
    }
    void contentThatCannotBeOpened_toldOnce_andTheStartEnds()
    {
        QFETCH(QByteArray, database);
        QFETCH(QString, message);
        QTemporaryDir programFolder;
        // Without content not even the dane folder is made. Otherwise the file is closed at the
        // end of this block, so it is complete before the program starts.
        if (!database.isEmpty()) {
            QDir().mkpath(programFolder.filePath("dane"));
            QFile file(programFolder.filePath("dane/KOLVA.FDB"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(database);
        }
        QTemporaryDir priv;
        Run run(programFolder.path() + "/", newPrivateFolder(priv));
        // True here means that the start has ended, not that it succeeded; startFailed() below
        // tells the two apart.
        QVERIFY(run.waitForStartup());
        const QStringList messages = run.fakes.messages.messages;
        QCOMPARE(messages.size(), 1);
        // The two messages take the folder in different forms. For /tmp/x the first reads "W
        // folderze /tmp/x nie ma", without a final slash, while the second needs one to give
        // /tmp/x/dane/KOLVA.FDB.
        const QString expected = message.arg(database.isEmpty() ? QDir::toNativeSeparators(programFolder.path())
                                                                : programFolder.path() + "/");
        QVERIFY2(messages[0].startsWith(expected), qPrintable(messages[0]));
        QVERIFY(run.form()->startFailed());
        QTRY_VERIFY(!run.form()->isVisible());
    }

    void exitQuestion_noKeepsRunning_yesStopsAndClosesTheDatabase()
    {
        QTemporaryDir priv;
        Run run(m_content->programFolder(), newPrivateFolder(priv));
        QVERIFY(run.waitForStartup());
        MainWindow *f = run.form();
        QVERIFY(f->contentDatabase.isOpen());

        run.fakes.messages.answers = {false};
        // close() returns false when the window refuses to close, here because the queued answer
        // is No.
        QVERIFY(!f->close());
        QCOMPARE(run.fakes.messages.questions,
                 QStringList({"Zamknięcie programu|Czy chcesz na pewno zakończyć pracę z programem?"}));
        QVERIFY(f->isVisible());
        QVERIFY(f->contentDatabase.isOpen());

        run.fakes.messages.answers = {true};
        // The second attempt goes through the menu action, and the count of two questions shows
        // that this way out asks as well.
        f->exitAction->trigger();
        QVERIFY(!f->isVisible());
        QCOMPARE(run.fakes.messages.questions.size(), 2);
        QVERIFY(!f->contentDatabase.isOpen());
    }

    void homePageButton_returnsToTheHomePageFromAModule()
    {
        QTemporaryDir priv;
        Run run(m_content->programFolder(), newPrivateFolder(priv));
        QVERIFY(run.waitForStartup());
        MainWindow *f = run.form();
        f->showDefinitionsAction->trigger();
        QCOMPARE(f->moduleTabs->currentWidget(), f->definitionsTab);
        QVERIFY(f->showDefinitionsAction->isChecked());
        QVERIFY(f->searchAction->isEnabled());
        QVERIFY(!f->searchButton->isHidden());
        QCOMPARE(f->statusModule->text(), QStringLiteral("Definicje i przykłady"));
        QTest::mouseClick(f->homePageButton, Qt::LeftButton);
        QCOMPARE(f->moduleTabs->currentWidget(), f->homeTab);
        QVERIFY(f->showHomePageAction->isChecked());
        QVERIFY(f->searchButton->isHidden());
        // A tab picks its page like the menu does.
        ModuleTabBar *bar = f->moduleTabs->tabBar();
        // Index 2 is the documents tab, so a change in the order of the tabs needs a new number
        // here and in the currentIndex check below.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
        QCOMPARE(f->moduleTabs->currentWidget(), f->documentsTab);
        QVERIFY(f->showDocumentsAction->isChecked());
        QCOMPARE(bar->currentIndex(), 2);
        run.fakes.messages.answers = {true};
        f->close();
    }
};

// Written out instead of QTEST_MAIN because the steps before QApplication must come first: Qt
// wants shared OpenGL contexts requested before the application object is made. The test object is
// declared after the application and so destroyed before it. qExec returns the number of failures,
// which becomes the exit status.
int main(int argc, char *argv[])
{
    registerContentScheme();
    kolva::composePagesInSoftware(); // as the program does
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "startup_test.moc"
