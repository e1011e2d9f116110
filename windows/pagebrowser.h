#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

class QMenu;
class QWebEngineProfile;

namespace kolva {

// Registers the "kolva" URL scheme that serves composed pages from memory and content pictures from the data folder.
// Must run before the application object exists.
void registerContentScheme();

// All the program's pages in one renderer process instead of one per view (ten presentation windows cost one process,
// not ten): the web engine's process-per-site model, added to its flags. Pages of other sites still get their own.
// Must run before the application object exists.
void shareContentRenderer();

// The pages' frames composed by the processor and painted into the windows as pictures, rather than through OpenGL:
// Qt Quick's software scene graph, which also turns the web engine to its software compositor. A page view then
// keeps about a third of the memory (no OpenGL context or surface per window) and a slide is on screen sooner; where
// OpenGL is itself emulated by the processor (no graphics card, a virtual machine) the difference is largest. An
// environment that names a scene graph itself (QT_QUICK_BACKEND) keeps its choice. Must run before the first page
// view exists; the program calls it before the application object.
void composePagesInSoftware();

// Installs the scheme's handler on a profile; of the content only files inside dataFolder are served. No page of the
// profile reaches anything outside the program's scheme.
void installContentScheme(QWebEngineProfile *profile, const QString &dataFolder);

// A composed page held for the web engine under an address of the program's scheme, for a page loaded outside a page
// browser (one printed to PDF); held until released.
QUrl holdComposedPage(const QStringList &pageLines);
void releaseComposedPage(const QUrl &url);

// Takes the high-contrast colours off the document it runs in (a page printed is printed in its own colours).
QString plainColoursScript();

// Pages shown in high-contrast colours, for new pages and for those on screen: white text on black, links and the
// search's highlighted words in yellow; pictures stay as they are.
void setHighContrastPages(bool on);
bool highContrastPages();

// The page of a program browser: lets the program's own loads and the loading of frames inside a page through, and
// turns every other navigation of the page (a link, a script changing the location, a form) into a report to the
// owner.
class BrowserPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit BrowserPage(QObject *parent = nullptr);

    bool ownNavigation = false;
    // A page that is an ordinary local page (the home page) follows its links itself.
    bool followsLinks = false;
    // With followsLinks: a link to a topic command ("OR0_PR_..."), which no page can load, is handed over as a click
    // all the same.
    bool handsOverTopicLinks = false;

signals:
    // A navigation that was cancelled, with the address it went to.
    void navigationCancelled(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    // A page of the content talks to nobody: its boxes are never shown (a confirmation or a question is answered
    // "Anuluj"), it chooses no files and opens no windows.
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                          QString *result) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                            const QStringList &acceptedMimeTypes) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
};

// What the user is told when a page stopped answering and was stopped.
QString unresponsivePageMessage();

// Every page browser of the program: pages are loaded from memory, any size; the right button opens the owner's
// menu on release instead of the web engine's own.
//
// A page whose script never ends holds the render process that all content pages share. Each browser asks its page
// every second for an answer; one not given in five seconds ends the render process. The pages that never answered
// since the program gave them are stopped for good, the others are shown again.
class PageBrowser : public QWebEngineView
{
    Q_OBJECT
public:
    static constexpr int kPingIntervalMs = 1000;
    // The renderer answers in milliseconds even while it lays out a large page; five seconds is a page that hangs.
    static constexpr int kUnresponsiveMs = 5000;

    explicit PageBrowser(QWidget *parent = nullptr);
    ~PageBrowser() override;

    BrowserPage *browserPage() const { return m_page; }

    // Shows the page made of these lines (each ended with CR LF); the web engine gets it in UTF-8, said so in the
    // content type.
    void loadPage(const QStringList &pageLines);
    // Shows a page written to a file in the content's code page, windows-1250 (the home page), with the pictures
    // beside it. The program's scheme serves them from that folder, so the page needs no access to local files.
    void loadLocalPage(const QString &path);

    bool hasSelection() const;
    void copySelection() const;
    void selectAllText();

    // The menu shown on release of the right button; none keeps the right button silent.
    void setPopupMenu(QMenu *menu) { m_popup = menu; }

signals:
    void linkActivated(const QUrl &url);
    void popupRequested(const QPoint &globalPos);
    // The page the program gave is on screen: it has loaded, or it answers from its own address (its loading broken
    // off by its own links); once for each page given or shown again.
    void pageShown();
    // This browser found the render process hanging and ended it: the owner tells the user, once for all pages.
    void unresponsivePageStopped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    void loadGivenPage();
    void showPageAgain(QWebEnginePage::RenderProcessTerminationStatus status);
    void checkPage();
    void forgetPing();
    void markShown();
    void endHangingRenderer();

    BrowserPage *m_page;
    QMenu *m_popup = nullptr;
    QUrl m_pageUrl; // the page the program gave, a composed one or a file
    bool m_shownAgain = false;
    QTimer m_pingTimer;
    QElapsedTimer m_pingSent; // valid while a question to the page is unanswered
    QElapsedTimer m_lastCheck;
    quint64 m_pingNumber = 0;
    bool m_answeredSinceLoad = false;
    bool m_shown = false;
    bool m_stopped = false; // ended as the page that hung: not shown again
};

} // namespace kolva
