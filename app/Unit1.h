#pragma once

#include "fbdatabase.h"
#include "settings.h"
#include "shell.h"

#include <QLockFile>
#include <QMainWindow>

#include <memory>

class QAction;
class QActionGroup;
class QComboBox;
class QFrame;
class QLabel;
class QTimer;
class QToolButton;

namespace kolva {

struct AppContext;
struct Forms;
class ModuleForm;
class PageBrowser;
class PageControl;
class TForm_Prezentacja;
class LinkTargets;

// The main window: owns the database connection, the folders and the working folder, hosts the module views in its
// tabs and runs start-up and shut-down.
class TForm1 : public QMainWindow, public Shell
{
    Q_OBJECT
public:
    TForm1(AppContext &context, Forms *forms, QWidget *parent = nullptr);
    ~TForm1() override;

    // Shell
    FbDatabase *database() override { return &IBDatabase1; }
    QString programFolder() const override { return m_programFolder; }
    QString workingFolder() const override { return m_workingFolder; }
    QString documentsFolder() const override { return m_documentsFolder; }
    void ShowStatus(const QString &info) override;
    void RunLinkCommand(const QString &command) override;
    void RemovePresentation(int number) override;
    void SelectActiveInWindowList() override;
    void StopFocusTimers() override;
    QRect mainWindowGeometry() const override { return frameGeometry(); }
    bool showSaveAsHint() const override { return m_showSaveAsHint; }
    void setShowSaveAsHint(bool on) override { m_showSaveAsHint = on; }

    bool passedInstanceCheck() const { return m_instanceLock != nullptr; }
    bool startupDone() const { return m_startupDone; }
    bool firstShow = false;
    int startWindowState = 0; // 0 normal, 1 minimised, 2 maximised; applied as the window is first shown
    int presentationCounter = 0;

    // Controls, named as the product names them.
    QWidget *Panel2 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *cbOtwarteOkna = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *btnSzukaj = nullptr;
    QToolButton *btnStronaGlowna = nullptr;
    PageControl *PageControl1 = nullptr;
    QWidget *tsRozwiazania = nullptr;
    QWidget *tsWskazowki = nullptr;
    QWidget *tsDokumenty = nullptr;
    QWidget *tsTesty = nullptr;
    QWidget *tsStronaGlowna = nullptr;
    QFrame *Panel1 = nullptr;
    PageBrowser *WB = nullptr;
    QLabel *statusData = nullptr;
    QLabel *statusModul = nullptr;
    QLabel *statusInfo = nullptr;
    QTimer *timer_OnStart = nullptr;
    QTimer *timer_FocusNaModulDokumenty = nullptr;

    QAction *aPraktRozwiazania = nullptr;
    QAction *aWskazowkiRady = nullptr;
    QAction *aDokumenty = nullptr;
    QAction *aTesty = nullptr;
    QAction *aSzukaj = nullptr;
    QAction *aStronaGlowna = nullptr;
    QAction *aHaslo = nullptr;
    QAction *aUsunHaslo = nullptr;
    QAction *aZmienHaslo = nullptr;
    QAction *aOProgramie = nullptr;
    QAction *aWydawca = nullptr;
    QAction *aInstrukcja = nullptr;
    QAction *aWyjscie = nullptr;
    QAction *aOknaMinimalizuj = nullptr;
    QAction *aOknaZamknij = nullptr;

    FbDatabase IBDatabase1;

    // Start-up and shut-down steps.
    void FormShow();
    void FormActivate();
    void timer_OnStartTimerTimer();
    bool FormCloseQuery();
    void FormClose();
    // The close path without the exit question, for a shut-down asked from outside (log-out, kill).
    void closeWithoutQuestion();
    void FormDestroy();

    void LoadSettings();
    void SaveSettings();
    void aInstrukcjaExecute();
    // The access password: true when none is set or the right one was entered.
    bool CheckAccessPassword();
    void UpdatePasswordActions(const QString &value);
    void aHasloExecute();
    void aZmienHasloExecute();
    void aUsunHasloExecute();
    void EnableActions(bool on);
    void UpdateWindowActions();
    void PageControl1Change();
    void CloseAllPresentations();
    void MinimizeAllPresentations();
    void OpenPresentation(const QString &table, int topicId, int slideId, bool withStrip, const QString &key);
    void RebuildWindowList();
    void cbOtwarteOknaCloseUp();
    void timer_FocusNaModulDokumentyTimer();
    QString CurrentViewLink();
    const QList<TForm_Prezentacja *> &presentationWindows() const { return m_presentationWindows; }
    void BuildHomePage();
    void ExtractResourceFile(const QString &resourceName, const QString &fileName);
    void Panel1Resize();

    // Key-down and unconsumed wheel events of the main window go to the module on screen.
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);
    void FormMouseWheel(Qt::KeyboardModifiers shift, int delta);
    void RouteInput(const QString &eventName, int value, Qt::KeyboardModifiers shift);

    void aStronaGlownaExecute();
    void aSzukajExecute();
    void aOProgramieExecute();
    void aWydawcaExecute();
    void aWyjscieExecute();

    // Hands the module panels back to their module windows before this window goes away.
    void releaseModulePanels();

signals:
    // The home page finished loading (true) or failed (false).
    void homePageLoaded(bool ok);
    // The start-up timer has run; granted tells whether the access password let the program start.
    void startupFinished(bool granted);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    bool CheckSingleInstance();
    void PrepareFolders();
    void createControls();
    void createActions();
    void createMenu();
    void layoutBanner();
    void applyStartWindowState();
    void openDatabase();
    QString settingsPath() const;
    // Shows the password dialog in a mode over the stored digest; on OK, typed (when given) gets what was typed.
    bool askPassword(const QString &mode, const QString &stored, QString *typed);
    // Stores a new password's digest; false, after telling the user, when it cannot be stored.
    bool storeNewPassword(const QString &password);
    bool writePasswordValue(const QString &value);
    void showPage(QWidget *page);
    // The four module windows in the order they start and stop: definitions, tips, documents, tests.
    QVector<ModuleForm *> modulesInStartOrder() const;

    AppContext &m_context;
    Forms *m_forms;
    std::unique_ptr<QLockFile> m_instanceLock;
    QString m_programFolder;
    QString m_workingFolder;
    QString m_documentsFolder;
    QActionGroup *m_group1 = nullptr;
    QList<TForm_Prezentacja *> m_presentationWindows;
    std::unique_ptr<LinkTargets> m_linkTargets;
    bool m_askOnClose = true;
    bool m_closed = false;
    bool m_shown = false;
    bool m_startupDone = false;
    bool m_settingPage = false;
    bool m_overrideCursor = false;
    bool m_showSaveAsHint = true;
    Settings m_settings; // as read; what no window holds is written back from here
};

} // namespace kolva
