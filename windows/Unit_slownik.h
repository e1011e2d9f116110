#pragma once

#include "glossaryhistory.h"

#include <QMargins>
#include <QRect>
#include <QStringList>
#include <QWidget>

class QAction;
class QFrame;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class QUrl;

namespace kolva {

struct AppContext;
class FbQuery;
class PageBrowser;
class Shell;

// The glossary window's bounds (without its frame) before the settings file gives any: 600 x 400, or half the work
// area where that is smaller, in the bottom right corner with the frame the window manager puts around it.
QRect DefaultGlossaryGeometry(QRect workArea, QMargins frame = {});

// Where an activated window goes: no larger than the work area and with its right and bottom edges inside it; its
// left and top edges are not pushed back in.
QRect ClampIntoWorkArea(QRect window, QRect workArea);

// The page of a glossary entry: the header template, the headword in h4 as it stands, a rule, the definition with
// picture names pointing into picturesDir (only the exact form "<img src=" and a double quote), the footer template.
QStringList ComposeEntryPage(const QStringList &headerLines, const QStringList &footerLines, const QString &heading,
                             const QString &definition, const QString &picturesDir);

// A link's address as the page wrote it: one relative to the page comes back without the page's own location,
// any other whole.
QString LinkAddress(const QUrl &url, const QUrl &pageUrl);

// "Słownik": one glossary entry at a time, with a browser's way back and forward; stays on top and gets out of the
// way when another window takes the focus.
class TForm_Slownik : public QWidget
{
    Q_OBJECT
public:
    TForm_Slownik(AppContext &context, Shell *shell, QWidget *parent = nullptr);
    ~TForm_Slownik() override;

    QToolBar *ToolBar1 = nullptr;
    QToolButton *ToolButton1 = nullptr;
    QToolButton *ToolButton2 = nullptr;
    QAction *aWstecz = nullptr;
    QAction *aDalej = nullptr;
    QAction *aMinimaluzuj = nullptr;
    QMenu *popmenuWstecz = nullptr;
    QMenu *popmenuDalej = nullptr;
    QFrame *Panel1 = nullptr;
    PageBrowser *WB = nullptr;
    QMenu *popmenuWebBrowser = nullptr;
    QAction *Kopiuj1 = nullptr;
    QAction *ZaznaczWszystko1 = nullptr;
    QTimer *timer_Minimalizuj = nullptr;
    QTimer *timer_FocusNaWB = nullptr;
    FbQuery *sqlSlownik = nullptr;

    QString picturesDir;
    QStringList headerLines;
    QStringList footerLines;
    QStringList pageLines;
    bool suppressLinks = false;

    int currentId() const { return m_history.currentId(); }
    QString currentHeading() const { return m_history.currentHeading(); }
    const GlossaryHistory &history() const { return m_history; }

    void ShowEntry(int id);

    void aWsteczExecute();
    void aDalejExecute();
    void popmenuWsteczPopup();
    void popmenuDalejPopup();
    void pmWsteczClick(int index);
    void pmDalejClick(int index);
    void WBBeforeNavigate2(const QUrl &url);
    void popmenuWebBrowserPopup();
    void aMinimaluzujExecute();
    void timer_MinimalizujTimer();
    void timer_FocusNaWBTimer();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormActivate();
    void FormDeactivate();
    void ShowCurrent();
    void RenderEntry();
    void UpdateHistoryActions();
    void FocusClick();
    void FillHistoryMenu(QMenu *menu, const QStringList &headings, void (TForm_Slownik::*click)(int));
    void keepDefaultPlaceInside();

    Shell *m_shell;
    QWidget *m_client = nullptr;
    GlossaryHistory m_history;
    bool m_shownOnce = false;
};

} // namespace kolva
