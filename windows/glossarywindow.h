#pragma once

#include "glossaryhistory.h"
#include "linkthrottle.h"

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
QRect defaultGlossaryGeometry(QRect workArea, QMargins frame = {});

// Where an activated window goes: no larger than the work area and with its right and bottom edges inside it; its
// left and top edges are not pushed back in.
QRect clampIntoWorkArea(QRect window, QRect workArea);

// The page of a glossary entry: the header template, the headword in h4 as it stands, a rule, the definition with
// picture names pointing into picturesDir (only the exact form "<img src=" and a double quote), the footer template.
QStringList composeEntryPage(const QStringList &headerLines, const QStringList &footerLines, const QString &heading,
                             const QString &definition, const QString &picturesDir);

// A link's address as the page wrote it: one relative to the page comes back without the page's own location,
// any other whole.
QString linkAddress(const QUrl &url, const QUrl &pageUrl);

// "Słownik": one glossary entry at a time, with a browser's way back and forward; stays on top and gets out of the
// way when another window takes the focus.
class GlossaryWindow : public QWidget
{
    Q_OBJECT
public:
    GlossaryWindow(AppContext &context, Shell *shell, QWidget *parent = nullptr);
    ~GlossaryWindow() override;

    QToolBar *toolBar = nullptr;
    QToolButton *backButton = nullptr;
    QToolButton *forwardButton = nullptr;
    QAction *backAction = nullptr;
    QAction *forwardAction = nullptr;
    QAction *minimizeAction = nullptr;
    QMenu *backMenu = nullptr;
    QMenu *forwardMenu = nullptr;
    QFrame *pagePanel = nullptr;
    PageBrowser *browser = nullptr;
    QMenu *pageMenu = nullptr;
    QAction *copyAction = nullptr;
    QAction *selectAllAction = nullptr;
    QAction *bookmarkAction = nullptr; // "Dodaj zakładkę" (Ctrl+D): the program keeps the entry shown
    QTimer *minimizeTimer = nullptr;
    QTimer *focusTimer = nullptr;
    FbQuery *entryQuery = nullptr;

    QString picturesFolder;
    QStringList headerLines;
    QStringList footerLines;
    QStringList pageLines;
    bool suppressLinks = false;

    int currentId() const { return m_history.currentId(); }
    QString currentHeading() const { return m_history.currentHeading(); }
    const GlossaryHistory &history() const { return m_history; }

    void showEntry(int id);

    void goBack();
    void goForward();
    void fillBackMenu();
    void fillForwardMenu();
    void goBackTo(int index);
    void goForwardTo(int index);
    void followLink(const QUrl &url);
    void updatePageMenu();
    void minimizeWindow();
    void minimizeNow();
    void focusPage();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void activated();
    void deactivated();
    void showCurrent();
    void renderEntry();
    void updateHistoryActions();
    void clickIntoPage();
    void fillHistoryMenu(QMenu *menu, const QStringList &headings, void (GlossaryWindow::*click)(int));
    void keepDefaultPlaceInside();

    AppContext &m_context;
    Shell *m_shell;
    QWidget *m_client = nullptr;
    GlossaryHistory m_history;
    LinkThrottle m_linkThrottle;
    bool m_shownOnce = false;
};

} // namespace kolva
