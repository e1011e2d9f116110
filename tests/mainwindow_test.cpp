/*
 * Starts the program for each case on a small content folder and a private temporary folder,
 * drives it through its windows, and checks their state, the recorded messages and the files left
 * behind. The content is built once and shared; settings and password store lie in the private
 * folder, which is renewed per case. A case that calls start(), closeProgram() and start() again
 * shows what one run hands to the next through its files. Password dialogs hold up the code that
 * opens them, so a timer-driven script has to be in place beforehand.
 */
#include "mainwindow.h"
#include "documentsmodule.h"
#include "passworddialog.h"
#include "presentationwindow.h"
#include "glossarywindow.h"
#include "quizmodule.h"
#include "fixture.h"
#include "inifile.h"
#include "pagebrowser.h"
#include "passwordstore.h"
#include "programrun.h"
#include "settings.h"
#include "typetext.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWindow>

#include <functional>
#include <optional>

using namespace kolva;
using namespace kolva::testing;

namespace {

// Acts once on the password dialog when it is up as the modal window the program waits in.
class PasswordDialogScript
{
public:
    // Create the script before the step that opens the dialog: the timer fires inside the dialog's
    // own event loop, while the calling code waits. The timer ends with the object, so a script
    // whose dialog never appears stops looking at the end of its scope.
    explicit PasswordDialogScript(std::function<void(PasswordDialog *)> act)
        : m_act(std::move(act))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<PasswordDialog *>(QApplication::activeModalWidget());
            // With no modal window, or with one of another type, the cast gives null and the next
            // tick looks again.
            if (!dialog || !dialog->isVisible())
                return;
            // Stopped before the act, since anything in the act that runs the event loop would
            // otherwise let another tick start it again.
            m_timer.stop();
            ++shown;
            m_act(dialog);
            // A failed check inside the act must not leave the program waiting in the dialog.
            if (dialog->isVisible())
                dialog->reject();
        });
        m_timer.start();
    }

    // Stays 0 or becomes 1, as the timer is not started again after the first dialog.
    int shown = 0;

private:
    QTimer m_timer;
    std::function<void(PasswordDialog *)> m_act;
};

// Fills the rows the dialog shows (old, new or the one to check, confirmation) and presses "Zatwierdź".
void enter(PasswordDialog *dialog, const QString &old, const QString &typed)
{
    // A script may call this several times on one dialog after a refused password, so text from
    // the previous try has to go first.
    for (QLineEdit *edit : {dialog->oldPasswordEdit, dialog->passwordEdit, dialog->confirmationEdit})
        edit->clear();
    // isHidden tells whether the row itself was hidden for this kind of dialog, whatever the state
    // of the windows around it.
    if (!dialog->oldPasswordEdit->isHidden())
        typeText(dialog->oldPasswordEdit, old);
    typeText(dialog->passwordEdit, typed);
    // The confirmation gets the same text, so a mismatch between the two rows can't be produced
    // with this helper.
    if (!dialog->confirmationEdit->isHidden())
        typeText(dialog->confirmationEdit, typed);
    dialog->confirmButton->click();
}

// The names come in the fixed order set, change, remove, so one list comparison checks the whole
// password menu.
QStringList visiblePasswordActions(MainWindow *f)
{
    QStringList names;
    for (QAction *action : {f->setPasswordAction, f->changePasswordAction, f->removePasswordAction}) {
        if (action->isVisible())
            names.append(action->objectName());
    }
    return names;
}

QRect workArea()
{
    // The area without task bars and panels; the default window bounds in the expectations are
    // computed from it.
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContentFixture> m_content;
    // Members are destroyed in reverse order, so m_run goes before the two folders it works in.
    std::unique_ptr<QTemporaryDir> m_private;
    std::unique_ptr<Run> m_run;

    QString iniPath() const { return m_private->path() + "/config/kolva.ini"; }
    // Lies in the shared content folder, not the private one, so it would survive into the next
    // case; init and cleanup therefore remove it.
    QString besideProgram() const { return m_content->programFolder() + "kolva.ini"; }
    // Cases put a password digest here before a start to make the program ask for it, and read it
    // here after a change.
    QString storePath() const { return m_private->path() + "/machine/KOLVA10.ini"; }

    void writeIni(const QByteArray &text, const QString &path = {})
    {
        // Without a path the text goes to the user's own settings file, whose folder doesn't exist
        // yet in a fresh private folder.
        QDir().mkpath(m_private->path() + "/config");
        QFile file(path.isEmpty() ? iniPath() : path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Reads the file from disk afresh, so it shows the result of a run only after the program has
    // closed and written its settings.
    IniFile savedIni()
    {
        IniFile ini;
        ini.load(iniPath());
        return ini;
    }

    MainWindow *start()
    {
        // The new Run is built before the assignment destroys an old one, so a second start in a
        // case needs closeProgram() first. A failed startup gives null, which the callers check.
        m_run = std::make_unique<Run>(m_content->programFolder(), m_private->path());
        if (!m_run->waitForStartup())
            return nullptr;
        return m_run->form();
    }

    // Closes with Yes to the exit question, as the user does.
    void closeProgram()
    {
        // The answer has to be in place before close(), which asks the exit question during the
        // call.
        m_run->fakes.messages.answers = {true};
        m_run->form()->close();
        QVERIFY(!m_run->form()->isVisible());
        // Ends the run, so window pointers taken from it are no longer valid; cases that go on
        // fetch them again from the next start().
        m_run.reset();
    }

private slots:
    void initTestCase()
    {
        // Runs once before all cases. The page scheme is installed on the default profile for this
        // content folder, so m_content has to last until the end.
        m_content = std::make_unique<ContentFixture>(smallContent());
        installContentScheme(QWebEngineProfile::defaultProfile(), m_content->programFolder() + "dane");
    }

    void init()
    {
        // Must come first, because iniPath() is built from this folder. Replacing the old object
        // also deletes the previous case's folder.
        m_private = std::make_unique<QTemporaryDir>();
        QFile::remove(iniPath());
        QFile::remove(besideProgram());
        // The help cases create this folder in the shared content, where the next case would find
        // it.
        QDir(m_content->programFolder() + "manual").removeRecursively();
    }

    void cleanup()
    {
        // A window still open, as after a failed check, is closed with Yes. Where startup was
        // refused the window is already hidden and the run is only destroyed.
        if (m_run && m_run->form()->isVisible())
            closeProgram();
        m_run.reset();
        QFile::remove(iniPath());
        QFile::remove(besideProgram());
    }

    // An installed program's folder is shared and not writable: settings live in the user's configuration folder,
    // and a kolva.ini beside the program gives the starting values the first time only.
    void settings_besideTheProgram_readOnce_thenTheUsersOwnFile()
    {
        // The comment line and the foreign section are there to check that text the program
        // doesn't use is carried over.
        writeIni("; stare ustawienia\n[Okno]\nStan=0\nOdLewej=40\nOdGory=30\nSzer=820\nWys=560\n[Cudze]\nx=1\n",
                 besideProgram());
        // Keeps the bytes of the file so that the end of the run can be compared with them
        // exactly.
        const QByteArray beside = [this] {
            QFile file(besideProgram());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        MainWindow *f = start();
        QVERIFY(f);
        QCOMPARE(f->geometry(), QRect(40, 30, 820, 560));
        f->setGeometry(50, 60, 830, 570);
        closeProgram();

        // Written to the user's file, with what the old one held; the old one is left as it was.
        const IniFile saved = savedIni();
        QCOMPARE(saved.readInteger("Okno", "OdLewej", 0), 50);
        QCOMPARE(saved.readString("Cudze", "x", {}), "1");
        QVERIFY(saved.lines().contains("; stare ustawienia"));
        QFile file(besideProgram());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), beside);

        // From now on the user's own file counts.
        f = start();
        // The file beside the program still says 40, 30, 820, 560, so the bounds expected next can
        // only come from the user's file.
        QVERIFY(f);
        QCOMPARE(f->geometry(), QRect(50, 60, 830, 570));
    }

    void close_settingsFolderCannotBeMade_onlyTheLogSaysSo()
    {
        // The configuration folder's place is taken by a file.
        QFile blocker(m_private->path() + "/config");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        MainWindow *f = start();
        QVERIFY(f);
        // ignoreMessage also fails the case when the message doesn't come, so these two lines
        // check that both warnings are logged. They have to stand before the close that causes
        // them.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot make the settings folder"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot write the settings file"));
        closeProgram();
        QVERIFY(m_run == nullptr);
        QVERIFY(QFileInfo(m_private->path() + "/config").isFile());
    }

    void firstRun_withoutSettings_defaultsEverywhere_andCloseWritesThemAll()
    {
        MainWindow *f = start();
        QVERIFY(f);
        ProgramWindows &forms = m_run->program->windows();
        const QRect main = defaultMainWindowBounds(workArea());
        // On a small screen the default size can be below the window's minimum, and the window
        // then takes the minimum.
        QCOMPARE(f->geometry(), QRect(main.topLeft(), main.size().expandedTo(f->minimumSize())));
        QVERIFY(!f->isMaximized() && !f->isMinimized());
        QCOMPARE(forms.glossary->geometry(), defaultGlossaryBounds(workArea()));
        QVERIFY(forms.quiz->soundsBox->isChecked());
        QCOMPARE(forms.documents->saveFolder, f->documentsFolder());
        QVERIFY(f->showSaveAsHint());
        // Starting alone writes nothing; the file appears at the close.
        QVERIFY(!QFileInfo::exists(iniPath()));

        // Copied now, because the windows are gone once closeProgram() returns.
        const QRect glossary = forms.glossary->geometry();
        const QRect bounds = f->geometry();
        const QString documents = f->documentsFolder();
        closeProgram();
        const IniFile ini = savedIni();
        // The fallback -1 tells a missing key from a stored 0.
        QCOMPARE(ini.readInteger("Okno", "Stan", -1), 0);
        QCOMPARE(QRect(ini.readInteger("Okno", "OdLewej", -1), ini.readInteger("Okno", "OdGory", -1),
                       ini.readInteger("Okno", "Szer", -1), ini.readInteger("Okno", "Wys", -1)),
                 bounds);
        QCOMPARE(QRect(ini.readInteger("Slownik", "OdLewej", -1), ini.readInteger("Slownik", "OdGory", -1),
                       ini.readInteger("Slownik", "Szer", -1), ini.readInteger("Slownik", "Wys", -1)),
                 glossary);
        QCOMPARE(ini.readString("Dokumenty", "DokumDir", {}), documents);
        QCOMPARE(ini.readString("Testy", "Dzwieki", {}), "1");
        QCOMPARE(ini.readString("Info", "info1", {}), "1");
    }

    void settings_roundTrip_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("normal") << 0;
        QTest::newRow("minimised") << 1;
        QTest::newRow("maximised") << 2;
    }
    void settings_roundTrip()
    {
        QFETCH(int, state);
        // The comment and the foreign section must come through the rewriting of the file
        // unchanged.
        writeIni("; ręcznie dopisane\n[Okno]\nStan=0\nOdLewej=30\nOdGory=40\nSzer=820\nWys=510\n"
                 "[Obce]\nklucz=zostaje\n");
        MainWindow *f = start();
        QVERIFY(f);
        ProgramWindows &forms = m_run->program->windows();
        QCOMPARE(f->geometry(), QRect(30, 40, 820, 510));
        // What the user changes during the run.
        f->setGeometry(50, 60, 830, 520);
        // The blank and the non-ASCII letter check that the path survives being written and read
        // back.
        forms.documents->saveFolder = "/srv/Pisma urzędowe/";
        forms.quiz->soundsBox->setChecked(false);
        forms.glossary->setGeometry(70, 80, 350, 250);
        f->setShowSaveAsHint(false);
        QVERIFY(!f->highContrastAction->isChecked());
        f->highContrastAction->trigger();
        QVERIFY(highContrastPages());
        if (state == 1)
            f->showMinimized();
        else if (state == 2)
            f->showMaximized();
        closeProgram();

        const IniFile ini = savedIni();
        // For states 1 and 2 the bounds expected below are the 30, 40, 820, 510 from before the
        // start, not the 50, 60, 830, 520 set during the run: closing in such a state leaves the
        // stored bounds alone.
        QCOMPARE(ini.readInteger("Okno", "Stan", -1), state);
        // Minimised or maximised, the file keeps the last normal bounds.
        const QRect normal = state == 0 ? QRect(50, 60, 830, 520) : QRect(30, 40, 820, 510);
        QCOMPARE(QRect(ini.readInteger("Okno", "OdLewej", -1), ini.readInteger("Okno", "OdGory", -1),
                       ini.readInteger("Okno", "Szer", -1), ini.readInteger("Okno", "Wys", -1)),
                 normal);
        QCOMPARE(ini.lines().constFirst(), "; ręcznie dopisane");
        QCOMPARE(ini.readString("Obce", "klucz", {}), "zostaje");
        QCOMPARE(ini.readString("Ekran", "WysokiKontrast", {}), "1");
        setHighContrastPages(false); // as a new process would start

        f = start();
        QVERIFY(f);
        ProgramWindows &again = m_run->program->windows();
        QCOMPARE(f->isMinimized(), state == 1);
        QCOMPARE(f->isMaximized(), state == 2);
        // While minimised or maximised, geometry() doesn't give the bounds to return to;
        // normalGeometry() does.
        QCOMPARE(state == 0 ? f->geometry() : f->normalGeometry(), normal);
        QCOMPARE(again.documents->saveFolder, "/srv/Pisma urzędowe/");
        QVERIFY(!again.quiz->soundsBox->isChecked());
        QCOMPARE(again.glossary->geometry(), QRect(70, 80, 350, 250));
        QVERIFY(!f->showSaveAsHint());
        QVERIFY(f->highContrastAction->isChecked());
        QVERIFY(highContrastPages());
        // The contrast setting lasts beyond a run within this process, so it is switched off again
        // for the rows and cases that follow.
        f->highContrastAction->trigger();
        QVERIFY(!highContrastPages());
    }

    // Window managers take the state a window is mapped with; a state asked for later is ignored by some of them.
    void start_storedState_isTheStateTheWindowIsFirstShownIn_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("normal") << 0;
        QTest::newRow("minimised") << 1;
        QTest::newRow("maximised") << 2;
    }
    void start_storedState_isTheStateTheWindowIsFirstShownIn()
    {
        QFETCH(int, state);
        writeIni(QStringLiteral("[Okno]\nStan=%1\nOdLewej=30\nOdGory=40\nSzer=820\nWys=510\n").arg(state).toUtf8());
        m_run = std::make_unique<Run>(m_content->programFolder(), m_private->path(), false);
        MainWindow *f = m_run->form();
        // Forces the native window into being; before the first show windowHandle() would
        // otherwise be null and there would be nothing to connect to.
        f->winId();
        std::optional<Qt::WindowStates> atFirstShow;
        // Connected before show(), so the state is read at the moment the window first becomes
        // visible. Later changes don't overwrite it.
        connect(f->windowHandle(), &QWindow::visibleChanged, this, [&](bool visible) {
            if (visible && !atFirstShow)
                atFirstShow = f->windowHandle()->windowStates();
        });
        f->show();
        QVERIFY(m_run->waitForStartup());
        QVERIFY(atFirstShow);
        // The first check covers the state at the first show, the second the state after startup;
        // a state applied afterwards would fail only the first.
        QCOMPARE(windowStateCode(*atFirstShow), state);
        QCOMPARE(windowStateCode(f->windowState()), state);
        QCOMPARE(f->normalGeometry(), QRect(30, 40, 820, 510));
    }

    void settings_windowSectionWithOnlyState2_opensMaximisedOverItsOwnBounds_andKeepsTheFileSo()
    {
        writeIni("[Okno]\nStan=2\n[Testy]\nDzwieki=0\n");
        MainWindow *f = start();
        QVERIFY(f);
        QVERIFY(f->isMaximized());
        // With no stored size the window keeps its own, which is the one to return to from
        // maximised.
        QCOMPARE(f->normalGeometry().size(), QSize(891, 700));
        QVERIFY(!m_run->program->windows().quiz->soundsBox->isChecked());
        closeProgram();
        const IniFile ini = savedIni();
        QCOMPARE(ini.readInteger("Okno", "Stan", -1), 2);
        // Closing maximised adds no bounds where the file had none, unlike the close of a normal
        // window, which writes all four.
        QVERIFY(!ini.contains("Okno", "OdLewej"));
        QVERIFY(!ini.contains("Okno", "Szer"));
        QCOMPARE(ini.readString("Testy", "Dzwieki", {}), "0");
    }

    void settings_mainWindowOffEveryScreen_startsAtTheFirstRunPlace()
    {
        const QRect area = workArea();
        // Three thousand pixels past the right edge of the primary screen. The stored size is
        // dropped along with the place, as the expected bounds are wholly the defaults.
        writeIni(
            QStringLiteral("[Okno]\nOdLewej=%1\nOdGory=20\nSzer=820\nWys=510\n").arg(area.right() + 3000).toUtf8());
        MainWindow *f = start();
        QVERIFY(f);
        const QRect main = defaultMainWindowBounds(area);
        QCOMPARE(f->geometry(), QRect(main.topLeft(), main.size().expandedTo(f->minimumSize())));
    }

    void close_settingsCannotBeWritten_closesAllTheSame()
    {
        // A settings file that leads into a folder that is not there: no user, not even root, can write it.
        QVERIFY(QDir().mkpath(m_private->path() + "/config"));
        QVERIFY(QFile::link(m_private->path() + "/brak/kolva.ini", iniPath()));
        MainWindow *f = start();
        QVERIFY(f);
        m_run->fakes.messages.answers = {true};
        // Closed directly and not through closeProgram(), because the return value and the
        // recorded questions are needed before the run is destroyed.
        QVERIFY(f->close());
        QVERIFY(!f->isVisible());
        QVERIFY(!f->contentDatabase.isOpen());
        QCOMPARE(m_run->fakes.messages.questions.size(), 1);
        // The user gets the exit question and nothing about the failed writing.
        QVERIFY(m_run->fakes.messages.messages.isEmpty());
        // exists() follows the link, so this stays false while its target is absent. The link
        // itself is still there and is removed below.
        QVERIFY(!QFileInfo::exists(iniPath()));
        m_run.reset();
        QFile::remove(iniPath());
    }

    void help_data()
    {
        QTest::addColumn<bool>("file");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("message"); // before the path
        // The shell would succeed here, but it is not asked when the file is absent.
        QTest::newRow("no help file") << false << true << "Brak pliku pomocy: '";
        QTest::newRow("opened") << true << true << "";
        QTest::newRow("shell cannot open it") << true << false << "Błąd otwaria pliku pomocy: '";
    }
    void help()
    {
        QFETCH(bool, file);
        QFETCH(bool, opens);
        QFETCH(QString, message);
        const QString path = m_content->programFolder() + "manual/index.html";
        if (file) {
            QVERIFY(QDir().mkpath(m_content->programFolder() + "manual"));
            QFile page(path);
            // An empty file will do, as the program only hands its path to the shell.
            QVERIFY(page.open(QIODevice::WriteOnly));
        }
        MainWindow *f = start();
        QVERIFY(f);
        m_run->fakes.shell.result = opens;
        f->activateWindow();
        // Shortcuts belong to the active window, so the key may only be sent once the window is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(f));
        QTest::keyClick(f, Qt::Key_F1);
        // The shell receives the path also in the row where it then fails; only the message tells
        // the two rows apart.
        QCOMPARE(m_run->fakes.shell.opened, file ? QStringList({path}) : QStringList());
        QCOMPARE(m_run->fakes.messages.messages,
                 message.isEmpty() ? QStringList() : QStringList({message + path + "'"}));
    }

    void help_aFolderNamedLikeTheManualPage_isNoManual()
    {
        const QString path = m_content->programFolder() + "manual/index.html";
        // Makes index.html itself a folder, so a check for mere existence would wrongly pass.
        QVERIFY(QDir().mkpath(path));
        MainWindow *f = start();
        QVERIFY(f);
        f->manualAction->trigger();
        QDir(m_content->programFolder() + "manual").removeRecursively();
        QVERIFY(m_run->fakes.shell.opened.isEmpty());
        QCOMPARE(m_run->fakes.messages.messages, QStringList({"Brak pliku pomocy: '" + path + "'"}));
    }

    void shortcuts_reachTheMainWindowFromItsOtherWindows_butNotPastAModalOne()
    {
        MainWindow *f = start();
        QVERIFY(f);
        // A reference to the live list, so each later size check counts all messages since the
        // start of the run.
        QStringList &messages = m_run->fakes.messages.messages;
        const QString noHelp = "Brak pliku pomocy: '" + m_content->programFolder() + "manual/index.html'";

        // Opens a presentation in a window of its own, which the first part of the case needs.
        f->runLinkCommand("OR4_PR_2_0");
        QCOMPARE(f->presentationWindows().size(), 1);
        PresentationWindow *presentation = f->presentationWindows()[0];
        presentation->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(presentation));
        QTest::keyClick(presentation, Qt::Key_F1);
        QCOMPARE(messages, QStringList({noHelp}));
        // Space minimises the presentation, which also takes it out of the way of the glossary
        // window.
        QTest::keyClick(presentation, Qt::Key_Space);
        QTRY_VERIFY(presentation->isMinimized());

        GlossaryWindow *glossary = m_run->program->windows().glossary;
        glossary->show();
        glossary->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(glossary));
        QTest::keyClick(glossary, Qt::Key_F1);
        QCOMPARE(messages.size(), 2);

        // While this dialog is open, F1 is sent to it and to two windows it blocks, and the count
        // has to stay at 2.
        QDialog modal(f);
        modal.setModal(true);
        modal.show();
        modal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&modal));
        QTest::keyClick(&modal, Qt::Key_F1);
        QTest::keyClick(glossary, Qt::Key_F1);
        QTest::keyClick(f, Qt::Key_F1);
        QCOMPARE(messages.size(), 2);

        modal.close();
        glossary->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(glossary));
        // The same key works again once the dialog is closed, so the silence before was due to the
        // dialog alone.
        QTest::keyClick(glossary, Qt::Key_F1);
        QCOMPARE(messages.size(), 3);
        glossary->close();
    }

    void startup_noPasswordSet_asksNothing_menuOffersSetPassword()
    {
        // Here only as a guard: should the program ask after all, the dialog is rejected and the
        // case fails on the count instead of waiting.
        PasswordDialogScript script([](PasswordDialog *dialog) { dialog->reject(); });
        MainWindow *f = start();
        QVERIFY(f);
        QCOMPARE(script.shown, 0);
        QCOMPARE(visiblePasswordActions(f), QStringList({"setPasswordAction"}));
        QVERIFY(f->setPasswordAction->isEnabled());
    }

    void startup_wrongThenRightPassword_startsWithChangeAndRemoveOffered()
    {
        // A digest in the store before the start is what makes the program ask for a password.
        QVERIFY(PasswordStore(storePath()).writeValue("b", passwordDigest("Tajne")));
        QStringList seenWhileOpen;
        // Starts as true so that the check below fails if the script never ran.
        bool homePageWhileOpen = true;
        PasswordDialogScript script([&seenWhileOpen, &homePageWhileOpen, this](PasswordDialog *dialog) {
            QCOMPARE(dialog->mode, "KONTROLA");
            // Nothing of the content shows behind the password: the home page is not even written.
            homePageWhileOpen = QFile::exists(m_run->form()->workingFolder() + "sg.html");
            enter(dialog, {}, "tajne");
            QVERIFY(dialog->isVisible());
            // Copied while the dialog is still open, to show that the refusal was reported before
            // the right password was typed.
            seenWhileOpen = m_run->fakes.messages.messages;
            enter(dialog, {}, "Tajne");
        });
        // Built here and not with start(), so that the spy is connected before startup can finish.
        // The script also reaches the window through m_run, which must be set by then.
        m_run = std::make_unique<Run>(m_content->programFolder(), m_private->path());
        QSignalSpy finished(m_run->form(), &MainWindow::startupFinished);
        QVERIFY(m_run->waitForStartup());
        QCOMPARE(script.shown, 1);
        QCOMPARE(seenWhileOpen, QStringList({"Niepoprawne hasło."}));
        QVERIFY(!homePageWhileOpen);
        // The signal's argument is true when the program goes on and false when the password was
        // refused.
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QVERIFY(m_run->workingFiles().contains("sg.html"));
        MainWindow *f = m_run->form();
        QVERIFY(f->isVisible());
        QCOMPARE(visiblePasswordActions(f), QStringList({"changePasswordAction", "removePasswordAction"}));
        QCOMPARE(m_run->fakes.messages.messages, QStringList({"Niepoprawne hasło."}));
        QVERIFY(m_run->fakes.messages.questions.isEmpty());
    }

    void startup_passwordRefused_closesWithoutTheExitQuestion()
    {
        QVERIFY(PasswordStore(storePath()).writeValue("b", passwordDigest("Tajne")));
        PasswordDialogScript script([](PasswordDialog *dialog) { dialog->cancelButton->click(); });
        m_run = std::make_unique<Run>(m_content->programFolder(), m_private->path());
        // Connected before waiting, as in the case above, or the signal could be missed.
        QSignalSpy finished(m_run->form(), &MainWindow::startupFinished);
        QVERIFY(m_run->waitForStartup());
        QCOMPARE(script.shown, 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        MainWindow *f = m_run->form();
        QVERIFY(!f->isVisible());
        QVERIFY(m_run->fakes.messages.questions.isEmpty());
        QVERIFY(m_run->fakes.messages.messages.isEmpty());
        QVERIFY(!f->contentDatabase.isOpen());
        QVERIFY(!m_run->workingFiles().contains("sg.html"));
        // Closed as after a Yes: the settings are written.
        QCOMPARE(savedIni().readInteger("Okno", "Stan", -1), 0);
        // An override cursor belongs to the whole application and would outlast this run.
        QVERIFY(!QApplication::overrideCursor());
    }

    void passwordActions_setChangeRemove()
    {
        MainWindow *f = start();
        QVERIFY(f);
        FakeMessages &fake = m_run->fakes.messages;
        PasswordStore store(storePath());

        {
            // Each step has its own block, so its script and timer are gone before the next dialog
            // opens.
            PasswordDialogScript script([](PasswordDialog *dialog) {
                QVERIFY(dialog->oldPasswordEdit->isHidden());
                enter(dialog, {}, "Tajne");
            });
            f->setPasswordAction->trigger();
            QCOMPARE(script.shown, 1);
        }
        QCOMPARE(fake.messages, QStringList({"Ustawiono nowe hasło."}));
        const QString first = store.readValue("b", {});
        // The store holds an Argon2id digest and not the password.
        QVERIFY(first.startsWith("$argon2id$"));
        QVERIFY(passwordMatches("Tajne", first));
        QCOMPARE(visiblePasswordActions(f), QStringList({"changePasswordAction", "removePasswordAction"}));

        // Cancelling a change keeps everything.
        fake.messages.clear();
        {
            PasswordDialogScript script([](PasswordDialog *dialog) { dialog->reject(); });
            f->changePasswordAction->trigger();
            QCOMPARE(script.shown, 1);
        }
        QVERIFY(fake.messages.isEmpty());
        QCOMPARE(store.readValue("b", {}), first);

        // A wrong old password, in another case, keeps the dialog; then the same password again.
        {
            PasswordDialogScript script([&fake](PasswordDialog *dialog) {
                QVERIFY(!dialog->oldPasswordEdit->isHidden());
                // The old password is checked with regard to case, so "tajne" is refused and the
                // dialog stays open for the second try.
                enter(dialog, "tajne", "Tajne");
                QVERIFY(dialog->isVisible());
                QCOMPARE(fake.messages, QStringList({"Niepoprawne stare hasło."}));
                enter(dialog, "Tajne", "Tajne");
            });
            f->changePasswordAction->trigger();
        }
        QCOMPARE(fake.messages, QStringList({"Niepoprawne stare hasło.", "Zmieniono hasło."}));
        const QString second = store.readValue("b", {});
        // The same password gives a different stored text, since each digest has its own salt;
        // comparing needs passwordMatches and not equality.
        QVERIFY(second != first);
        QVERIFY(passwordMatches("Tajne", second));
        QVERIFY(!passwordMatches("tajne", second));

        // Removing asks first; No shows no dialog and keeps the password.
        fake.messages.clear();
        // A No to the question has to end the removal before a password is even asked for, hence
        // shown is 0 below.
        fake.answers = {false};
        {
            PasswordDialogScript script([](PasswordDialog *dialog) { dialog->reject(); });
            f->removePasswordAction->trigger();
            QCOMPARE(script.shown, 0);
        }
        // The recorder joins title and text with a bar.
        QCOMPARE(fake.questions, QStringList({"Usunięcie hasła|Na pewno usunąć hasło dostępu do programu?\n"
                                              "(Wymaga podania hasła)"}));
        QCOMPARE(store.readValue("b", {}), second);
        QVERIFY(fake.messages.isEmpty());

        fake.answers = {true};
        {
            PasswordDialogScript script([&fake](PasswordDialog *dialog) {
                QCOMPARE(dialog->mode, "KONTROLA");
                enter(dialog, {}, "TAJNE");
                QCOMPARE(fake.messages, QStringList({"Niepoprawne hasło."}));
                enter(dialog, {}, "Tajne");
            });
            f->removePasswordAction->trigger();
            QCOMPARE(script.shown, 1);
        }
        QCOMPARE(fake.messages, QStringList({"Niepoprawne hasło.", "Usunięto hasło."}));
        // The fallback is "brak", so the empty result is not the fallback.
        QCOMPARE(store.readValue("b", "brak"), QString());
        QCOMPARE(visiblePasswordActions(f), QStringList({"setPasswordAction"}));
    }

    void passwordActions_storeCannotBeWritten_saysSo_andTheMenuStays()
    {
        MainWindow *f = start();
        QVERIFY(f);
        QFile plain(m_private->path() + "/plik");
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // Changed only after the start. The path uses a plain file as a folder, so writing fails
        // for any user.
        m_run->context.config.passwordStore = plain.fileName() + "/KOLVA10.ini";
        {
            PasswordDialogScript script([](PasswordDialog *dialog) { enter(dialog, {}, "Tajne"); });
            f->setPasswordAction->trigger();
            QCOMPARE(script.shown, 1);
        }
        QCOMPARE(m_run->fakes.messages.messages, QStringList({"Nie udało się zapisać hasła."}));
        // The menu goes by what was stored: after the failed writing it still offers to set a
        // password.
        QCOMPARE(visiblePasswordActions(f), QStringList({"setPasswordAction"}));
    }
};

int main(int argc, char *argv[])
{
    // Qt WebEngine requires custom schemes to be registered before the application object exists,
    // which is why this file has its own main instead of a Qt Test macro.
    registerContentScheme();
    kolva::composePagesInSoftware(); // as the program does
    // This attribute, too, only takes effect if set before the QApplication is constructed.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "mainwindow_test.moc"
