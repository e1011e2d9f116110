/*
 * Creates the program's windows in a fixed order, ties them together with callbacks and destroys
 * them in a fixed order. The main window comes first and decides by its instance check whether the
 * rest is made at all. Windows that need one another get lambdas instead of direct links, which is
 * why most wiring follows directly after the creation of the later of the two.
 */
#include "program.h"

#include "mainwindow.h"
#include "programlifecycle.h"
#include "documentsmodule.h"
#include "passworddialog.h"
#include "saveashintdialog.h"
#include "aboutwindow.h"
#include "filmplayerwindow.h"
#include "definitionsmodule.h"
#include "presentationframe.h"
#include "tipsmodule.h"
#include "glossarywindow.h"
#include "splashscreen.h"
#include "modulesearchwindow.h"
#include "quizmodule.h"
#include "wronganswerswindow.h"
#include "testhistorywindow.h"
#include "publisherwindow.h"
#include "appcontext.h"
#include "bookmarkactions.h"
#include "moduletabs.h"

#include <QAction>
#include <QLabel>

namespace kolva {

namespace {

// Notes the class name without its namespace, so "kolva::QuizModule" is listed as "QuizModule".
// The argument is constructed before the name is added, so the order is that of finished
// constructors.
template<typename T> T *created(ProgramWindows &windows, T *window)
{
    windows.creationOrder.append(QString::fromLatin1(T::staticMetaObject.className()).section(QStringLiteral("::"), -1));
    return window;
}

} // namespace

Program::Program(AppContext &context)
{
    ProgramWindows &f = m_windows;
    // The main window gets the address of m_windows while the other windows are still missing, so
    // its constructor must not use them.
    f.mainWindow = created(f, new MainWindow(context, &m_windows));
    // The destructor runs after this early return too, so the pointers not set yet have to be
    // null.
    if (!f.mainWindow->passedInstanceCheck())
        return;
    Shell *shell = f.mainWindow;
    f.definitions = created(f, new DefinitionsModule(context, shell));
    f.tips = created(f, new TipsModule(context, shell));
    f.quiz = created(f, new QuizModule(context, shell));
    f.documents = created(f, new DocumentsModule(context, shell));
    f.glossary = created(f, new GlossaryWindow(context, shell));
    GlossaryWindow *glossary = f.glossary;
    QObject::connect(glossary->bookmarkAction, &QAction::triggered, f.mainWindow, [main = f.mainWindow, glossary] {
        main->bookmarks()->addBookmark(BookmarkActions::glossaryEntry(glossary->currentId(), glossary->currentHeading()));
    });
    f.search = created(f, new ModuleSearchWindow(context, f.mainWindow));
    ModuleSearchWindow *search = f.search;
    MainWindow *main = f.mainWindow;
    // Looked up at each call, so the search sees the page that is current then; the tabs need at
    // least one page.
    search->activePage = [main] { return main->moduleTabs->currentWidget()->objectName(); };
    search->activePageCaption = [main] { return main->moduleTabs->tabText(main->moduleTabs->currentIndex()); };
    search->definitions = f.definitions;
    search->tips = f.tips;
    // The casts give both modules their common base type, which the braced list needs.
    for (TopicModule *module : {static_cast<TopicModule *>(f.definitions), static_cast<TopicModule *>(f.tips)}) {
        module->presentation->trackSlide = [search](int presentationId, int slideNumber) {
            if (search->isVisible())
                search->trackSlide(presentationId, slideNumber);
        };
    }
    f.wrongAnswers = created(f, new WrongAnswersWindow(context, f.mainWindow));
    QuizModule *tests = f.quiz;
    WrongAnswersWindow *wrong = f.wrongAnswers;
    tests->showWrongAnswers = [wrong](const QString &testName, const NameValueList &wrongAnswers) {
        wrong->testName->setText(testName);
        wrong->show();
        wrong->fillWrongAnswers(wrongAnswers);
        // show() leaves a minimised window minimised; this brings it back to its normal size.
        wrong->showNormal();
    };
    tests->closeWrongAnswers = [wrong] { wrong->close(); };
    wrong->showQuestionInQuiz = [tests](int position) { tests->reviewQuestion(position); };
    f.testHistory = created(f, new TestHistoryWindow(context, f.mainWindow));
    TestHistoryWindow *history = f.testHistory;
    tests->showTestHistory = [history] { history->showHistory(); };
    history->retakeWrong = [main, tests](int testId, const QString &testName) {
        // Slots connected directly to the action have finished when trigger() returns, so the
        // retake is prepared after them.
        main->showQuizAction->trigger();
        tests->prepareRetake(testId, testName);
    };
    f.about = created(f, new AboutWindow(context, f.mainWindow));
    f.publisher = created(f, new PublisherWindow(context, f.mainWindow));
    f.password = created(f, new PasswordDialog(context, f.mainWindow));
    f.splash = created(f, new SplashScreen());
    f.filmPlayer = created(f, new FilmPlayerWindow(context));
    f.saveAsHint = created(f, new SaveAsHintDialog(context, f.mainWindow));
    // The documents module was made before the dialog and can be given it only now.
    f.documents->setSaveAsHintDialog(f.saveAsHint);
}

Program::~Program()
{
    // The main window goes first, taking the windows it owns with it; its destruction removes the working folder.
    // The module panels it hosts go back to their module windows before.
    ProgramWindows &f = m_windows;
    if (f.mainWindow)
        f.mainWindow->lifecycle()->releaseModulePanels();
    delete f.mainWindow;
    // These were constructed without the main window as a QWidget owner, so they are deleted by
    // hand. A new window made that way needs its line here too.
    delete f.filmPlayer;
    delete f.splash;
    delete f.definitions;
    delete f.tips;
    delete f.quiz;
    delete f.documents;
    delete f.glossary;
}

// To be asked before using any window but the main one: when it is false, the others were not
// created.
bool Program::shouldRun() const
{
    return m_windows.mainWindow && m_windows.mainWindow->passedInstanceCheck();
}

} // namespace kolva
