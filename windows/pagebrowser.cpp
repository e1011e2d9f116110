#include "pagebrowser.h"

#include "contentfiles.h"
#include "linkcommands.h"
#include "pagetemplates.h"

#include <QApplication>
#include <QBuffer>
#include <QChildEvent>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QMenu>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <algorithm>
#include <limits>

#include <signal.h>

namespace kolva {

namespace {

Q_LOGGING_CATEGORY(lcBrowser, "kolva.browser", QtWarningMsg)

const QByteArray kScheme = QByteArrayLiteral("kolva");
// Composed pages and the content's files are served under one host, pages written to files (the home page) and the
// files beside them under another.
const QString kContentHost = QStringLiteral("content");
const QString kLocalHost = QStringLiteral("local");
const QString kPagePrefix = QStringLiteral("/~page/");

// Pages waiting to be fetched by the web engine, by number; a browser keeps only its current one.
QHash<quint64, QByteArray> &pageStore()
{
    static QHash<quint64, QByteArray> store;
    return store;
}

// The folders of the pages written to files that a browser was asked to show; only files inside them are served.
QStringList &localFolders()
{
    static QStringList folders;
    return folders;
}

// The browsers alive, to find those whose pages share a render process that hangs.
QList<PageBrowser *> &liveBrowsers()
{
    static QList<PageBrowser *> browsers;
    return browsers;
}

bool isStoredPage(const QUrl &url)
{
    return url.host() == kContentHost && url.path().startsWith(kPagePrefix);
}

quint64 storedPageNumber(const QUrl &url)
{
    return url.path().mid(kPagePrefix.size()).toULongLong();
}

class ContentSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    ContentSchemeHandler(const QString &dataFolder, QObject *parent)
        : QWebEngineUrlSchemeHandler(parent)
        , m_dataFolder(dataFolder)
    {}

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QString path = job->requestUrl().path(QUrl::FullyDecoded);
        if (job->requestUrl().host() == kLocalHost) {
            serveLocalFile(job, path);
            return;
        }
        if (path.startsWith(kPagePrefix)) {
            const auto it = pageStore().constFind(path.mid(kPagePrefix.size()).toULongLong());
            if (it == pageStore().cend()) {
                job->fail(QWebEngineUrlRequestJob::UrlNotFound);
                return;
            }
            // The code page is named where the web engine takes it as given: the templates' own label, "win-1250",
            // is one it does not know, and left to guess it reads short Polish pages as ISO-8859-2.
            reply(job, QByteArrayLiteral("text/html; charset=utf-8"), *it);
            return;
        }
        const QString file = resolveContentPath(path);
        if (!isInsideFolder(file, m_dataFolder)) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        QFile source(file);
        if (!source.open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        reply(job, QMimeDatabase().mimeTypeForFile(file).name().toLatin1(), source.readAll());
    }

private:
    static void serveLocalFile(QWebEngineUrlRequestJob *job, const QString &path)
    {
        const bool allowed = std::any_of(localFolders().cbegin(), localFolders().cend(),
                                         [&](const QString &folder) { return isInsideFolder(path, folder); });
        if (!allowed) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        QByteArray mime = QMimeDatabase().mimeTypeForFile(path).name().toLatin1();
        // Pages written by the program are in the content's code page, named for the reason given above.
        if (mime == "text/html")
            mime += "; charset=windows-1250";
        reply(job, mime, source.readAll());
    }

    static void reply(QWebEngineUrlRequestJob *job, const QByteArray &mime, const QByteArray &bytes)
    {
        auto *buffer = new QBuffer(job);
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        job->reply(mime, buffer);
    }

    QString m_dataFolder;
};

// Pages come from the content, which may be hostile: nothing they ask for leaves the program. Only the program's own
// scheme and what a page carries in itself (data: pictures, blobs it made) are let through; http, https, ws, wss,
// ftp and file are refused before any connection is made.
class OfflineInterceptor : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QString scheme = info.requestUrl().scheme();
        if (scheme == QLatin1String(kScheme) || scheme == QLatin1String("data") || scheme == QLatin1String("blob"))
            return;
        qCDebug(lcBrowser) << "refused a request of a page:" << scheme << info.resourceType();
        info.block(true);
    }
};

const char *const kNoPeerConnections = "kolva-no-peer-connections";

// WebRTC opens its connections (to STUN and TURN servers, to peers) below the web engine's requests, where no
// interceptor and no content security policy sees them: the pages' documents, frames included, are left without
// the interfaces that start them.
QWebEngineScript noPeerConnectionsScript()
{
    QWebEngineScript script;
    script.setName(QLatin1String(kNoPeerConnections));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    // A frame's first, empty document gets no script of the profile: the way into it from its element takes the
    // interfaces away too. Reached by number (frames[0]) it keeps them; only an engine built without WebRTC closes
    // that way.
    script.setSourceCode(QStringLiteral(
        "(function () {"
        " function strip(w) {"
        "  ['RTCPeerConnection', 'webkitRTCPeerConnection', 'RTCIceTransport'].forEach(function (name) {"
        "   try { Object.defineProperty(w, name, {value: undefined, writable: false, configurable: false}); }"
        "   catch (e) {} });"
        "  return w; }"
        " strip(window);"
        " [HTMLIFrameElement, HTMLFrameElement, HTMLObjectElement].forEach(function (element) {"
        "  var window = Object.getOwnPropertyDescriptor(element.prototype, 'contentWindow');"
        "  var document = Object.getOwnPropertyDescriptor(element.prototype, 'contentDocument');"
        "  Object.defineProperty(element.prototype, 'contentWindow', {configurable: false,"
        "   get: function () { var w = window.get.call(this); return w && strip(w); }});"
        "  Object.defineProperty(element.prototype, 'contentDocument', {configurable: false,"
        "   get: function () { var d = document.get.call(this); if (d && d.defaultView) strip(d.defaultView);"
        "    return d; }});"
        " });"
        "})();"));
    return script;
}

} // namespace

void registerContentScheme()
{
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Everything a page shows comes from the scheme itself, so its pages need no access to local files; being no
    // local scheme either, they stay out of reach of what the settings allow local pages.
    scheme.setFlags(QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
    QWebEngineUrlScheme::registerScheme(scheme);
}

namespace {

const char *const kHighContrastStyle = "kolva-high-contrast";

// Adds or removes the high-contrast style sheet of the document the script runs in.
QString highContrastScript(bool on)
{
    static const QString css =
        QStringLiteral("html, body, body * { background-color: #000 !important; color: #fff !important;"
                       " border-color: #fff !important; }"
                       " a, a *, acronym { color: #ffeb3b !important; }"
                       " span { background-color: #ffeb3b !important; color: #000 !important; }"
                       // Pictures drawn for a white page keep a white ground behind their transparent parts.
                       " img { background-color: #fff !important; }"
                       " :focus { outline: 3px solid #ffeb3b !important; }");
    return QStringLiteral("(function (on) {"
                          " var id = '%1', old = document.getElementById(id);"
                          " if (old) old.remove();"
                          " if (!on) return;"
                          " function add() {"
                          "  var style = document.createElement('style');"
                          "  style.id = id; style.textContent = '%2';"
                          "  (document.head || document.documentElement).appendChild(style);"
                          " }"
                          " if (document.documentElement) add();"
                          " else document.addEventListener('readystatechange', add, {once: true});"
                          "})(%3);")
        .arg(QLatin1String(kHighContrastStyle), css, on ? QStringLiteral("true") : QStringLiteral("false"));
}

bool highContrast = false;

} // namespace

void setHighContrastPages(bool on)
{
    // The start applies the saved setting: off, as it already is, costs no walk over every widget.
    if (on == highContrast)
        return;
    highContrast = on;
    QWebEngineScriptCollection &scripts = *QWebEngineProfile::defaultProfile()->scripts();
    for (const QWebEngineScript &script : scripts.find(QLatin1String(kHighContrastStyle)))
        scripts.remove(script);
    if (on) {
        QWebEngineScript script;
        script.setName(QLatin1String(kHighContrastStyle));
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::ApplicationWorld);
        script.setRunsOnSubFrames(true);
        script.setSourceCode(highContrastScript(true));
        scripts.insert(script);
    }
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *browser = qobject_cast<PageBrowser *>(widget))
            browser->page()->runJavaScript(highContrastScript(on), QWebEngineScript::ApplicationWorld);
    }
}

bool highContrastPages()
{
    return highContrast;
}

QString plainColoursScript()
{
    return highContrastScript(false);
}

QUrl holdComposedPage(const QStringList &pageLines)
{
    static quint64 counter = 0;
    // Counted down from the top, so that they never meet the numbers of the page browsers' pages.
    const quint64 number = std::numeric_limits<quint64>::max() - counter++;
    pageStore().insert(number, joinLines(pageLines).toUtf8());
    QUrl url;
    url.setScheme(QString::fromLatin1(kScheme));
    url.setHost(kContentHost);
    url.setPath(kPagePrefix + QString::number(number));
    return url;
}

void releaseComposedPage(const QUrl &url)
{
    if (isStoredPage(url))
        pageStore().remove(storedPageNumber(url));
}

void shareContentRenderer()
{
    const QByteArray flag = QByteArrayLiteral("--process-per-site");
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.split(' ').contains(flag))
        return;
    if (!flags.isEmpty())
        flags += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + flag);
}

void composePagesInSoftware()
{
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && qEnvironmentVariableIsEmpty("QMLSCENE_DEVICE"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

void installContentScheme(QWebEngineProfile *profile, const QString &dataFolder)
{
    if (const QWebEngineUrlSchemeHandler *old = profile->urlSchemeHandler(kScheme)) {
        profile->removeUrlSchemeHandler(const_cast<QWebEngineUrlSchemeHandler *>(old));
        delete old;
    }
    profile->installUrlSchemeHandler(kScheme, new ContentSchemeHandler(dataFolder, profile));
    auto *interceptor = profile->findChild<OfflineInterceptor *>();
    if (!interceptor)
        interceptor = new OfflineInterceptor(profile);
    profile->setUrlRequestInterceptor(interceptor);
    QWebEngineScriptCollection &scripts = *profile->scripts();
    if (scripts.find(QLatin1String(kNoPeerConnections)).isEmpty())
        scripts.insert(noPeerConnectionsScript());
}

BrowserPage::BrowserPage(QObject *parent)
    : QWebEnginePage(parent)
{
    // What a page asks of the user (a position, notifications, the camera, the whole screen) it is refused.
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl &origin, Feature feature) {
        setFeaturePermission(origin, feature, PermissionDeniedByUser);
    });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
}

void BrowserPage::javaScriptAlert(const QUrl &, const QString &)
{
    qCDebug(lcBrowser) << "a page's alert was dropped";
}

bool BrowserPage::javaScriptConfirm(const QUrl &, const QString &)
{
    qCDebug(lcBrowser) << "a page's confirmation was answered no";
    return false;
}

bool BrowserPage::javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *)
{
    qCDebug(lcBrowser) << "a page's question was cancelled";
    return false;
}

QStringList BrowserPage::chooseFiles(FileSelectionMode, const QStringList &, const QStringList &)
{
    return {};
}

QWebEnginePage *BrowserPage::createWindow(WebWindowType)
{
    return nullptr;
}

bool BrowserPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // A frame inside the page loads as part of the page; only the page's own navigations are clicks on links. The
    // flag stays for the program's load it stands for.
    if (!isMainFrame)
        return true;
    // The program's own loads arrive as typed navigations while the flag is up; anything else is a link.
    const bool own = ownNavigation && type == NavigationTypeTyped;
    ownNavigation = false;
    const bool topicLink = handsOverTopicLinks && parseTopicCommand(url.fileName()).has_value();
    if (own || (followsLinks && !topicLink))
        return true;
    emit navigationCancelled(url);
    return false;
}

PageBrowser::PageBrowser(QWidget *parent)
    : QWebEngineView(parent)
    , m_page(new BrowserPage(this))
{
    setPage(m_page);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Files of the content that name no code page of their own are in the content's one.
    settings()->setDefaultTextEncoding(QStringLiteral("windows-1250"));
    // Nothing of the program is shown from a file address, and no page shown may read one.
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    // A script's window.open then gets no window at all; one opened from a click is dropped by the page.
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    // A link's command may open a message box: not from inside the engine's navigation handling, whose work (and
    // with it every page's answers) would wait behind the box.
    connect(m_page, &BrowserPage::navigationCancelled, this, &PageBrowser::linkActivated, Qt::QueuedConnection);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this, &PageBrowser::showPageAgain);
    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            return;
        if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus && info.url() == m_pageUrl)
            markShown();
        // Asked at once, the page that has just loaded answers before a page loaded next can hold the process; and a
        // page whose loading its own links broke off says so that it is there.
        if (m_pingTimer.isActive()) {
            forgetPing();
            checkPage();
        }
    });
    m_pingTimer.setInterval(kPingIntervalMs);
    connect(&m_pingTimer, &QTimer::timeout, this, &PageBrowser::checkPage);
    liveBrowsers().append(this);
}

PageBrowser::~PageBrowser()
{
    liveBrowsers().removeOne(this);
    if (isStoredPage(m_pageUrl))
        pageStore().remove(storedPageNumber(m_pageUrl));
    // The page hands back its unanswered questions as it goes: while this browser is still whole, and disowned.
    forgetPing();
    delete m_page;
}

void PageBrowser::loadPage(const QStringList &pageLines)
{
    static quint64 counter = 0;
    const quint64 number = ++counter;
    if (isStoredPage(m_pageUrl))
        pageStore().remove(storedPageNumber(m_pageUrl));
    pageStore().insert(number, joinLines(pageLines).toUtf8());
    m_pageUrl.clear();
    m_pageUrl.setScheme(QString::fromLatin1(kScheme));
    m_pageUrl.setHost(kContentHost);
    m_pageUrl.setPath(kPagePrefix + QString::number(number));
    loadGivenPage();
}

void PageBrowser::loadLocalPage(const QString &path)
{
    const QFileInfo page(path);
    if (!localFolders().contains(page.absolutePath()))
        localFolders().append(page.absolutePath());
    if (isStoredPage(m_pageUrl))
        pageStore().remove(storedPageNumber(m_pageUrl));
    m_pageUrl.clear();
    m_pageUrl.setScheme(QString::fromLatin1(kScheme));
    m_pageUrl.setHost(kLocalHost);
    m_pageUrl.setPath(page.absoluteFilePath());
    loadGivenPage();
}

void PageBrowser::loadGivenPage()
{
    m_shownAgain = false;
    m_stopped = false;
    forgetPing();
    m_answeredSinceLoad = false;
    m_shown = false;
    m_pingTimer.start();
    m_page->ownNavigation = true;
    load(m_pageUrl);
}

// The pages of the content share one render process. When it ends (a crash, the system short of memory) every page
// turns blank, and a window shown again later, such as the glossary, would stay blank until it got another page. The
// page is still at hand, so it is loaded again, once, so that a page that ends its render process cannot keep the
// browser loading it.
void PageBrowser::showPageAgain(QWebEnginePage::RenderProcessTerminationStatus status)
{
    m_pingTimer.stop();
    forgetPing();
    if (status == QWebEnginePage::NormalTerminationStatus || m_pageUrl.isEmpty() || m_shownAgain || m_stopped)
        return;
    qCWarning(lcBrowser) << "the render process ended, status" << status << "; loading the page again";
    m_shownAgain = true;
    // Not from inside the engine's own report.
    QTimer::singleShot(0, this, [this] {
        m_answeredSinceLoad = false;
        m_shown = false;
        m_pingTimer.start();
        m_page->ownNavigation = true;
        load(m_pageUrl);
    });
}

// One question at a time: the next goes once the last is answered, so a page that answers slowly is not flooded.
void PageBrowser::checkPage()
{
    // A check that comes late was held up by the program itself (a long query, a blocked event loop): the page's
    // answer may be waiting behind it, so the page gets a new question instead of the blame.
    const bool late = m_lastCheck.isValid() && m_lastCheck.elapsed() > 2 * kPingIntervalMs;
    m_lastCheck.start();
    if (late)
        forgetPing();
    if (m_pingSent.isValid()) {
        if (m_pingSent.hasExpired(kUnresponsiveMs))
            endHangingRenderer();
        return;
    }
    m_pingSent.start();
    const quint64 number = ++m_pingNumber;
    const QPointer<PageBrowser> self(this);
    m_page->runJavaScript(QStringLiteral("location.href"), QWebEngineScript::ApplicationWorld,
                          [self, number](const QVariant &address) {
                              if (!self || number != self->m_pingNumber)
                                  return;
                              self->m_pingSent.invalidate();
                              self->m_answeredSinceLoad = true;
                              if (QUrl(address.toString()) == self->m_pageUrl)
                                  self->markShown();
                          });
}

void PageBrowser::markShown()
{
    if (m_shown)
        return;
    m_shown = true;
    emit pageShown();
}

void PageBrowser::forgetPing()
{
    m_pingSent.invalidate();
    ++m_pingNumber;
}

// A script that never ends cannot be interrupted from outside its process: the process is ended, and the web engine
// starts another for the next page. A page that answered since it was loaded only waited for the one that hangs.
void PageBrowser::endHangingRenderer()
{
    const qint64 process = m_page->renderProcessPid();
    forgetPing();
    if (process <= 0)
        return;
    for (PageBrowser *browser : liveBrowsers()) {
        if (browser->m_page->renderProcessPid() != process)
            continue;
        browser->m_pingTimer.stop();
        browser->forgetPing();
        browser->m_stopped = !browser->m_answeredSinceLoad && !browser->m_pageUrl.isEmpty();
    }
    qCWarning(lcBrowser) << "a page stopped answering; ending its render process" << process;
    ::kill(pid_t(process), SIGKILL);
    emit unresponsivePageStopped();
}

QString unresponsivePageMessage()
{
    return QCoreApplication::translate("PageBrowser", "Strona przestała odpowiadać i została zatrzymana.");
}

bool PageBrowser::hasSelection() const
{
    return !selectedText().trimmed().isEmpty();
}

void PageBrowser::copySelection() const
{
    const QString text = selectedText();
    if (!text.trimmed().isEmpty())
        QApplication::clipboard()->setText(text);
}

void PageBrowser::selectAllText()
{
    triggerPageAction(QWebEnginePage::SelectAll);
}

// The web engine paints into a child widget of its own that receives the mouse; the right button is taken there.
void PageBrowser::childEvent(QChildEvent *event)
{
    QWebEngineView::childEvent(event);
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
}

bool PageBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
        event->type() == QEvent::MouseButtonDblClick) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            if (event->type() == QEvent::MouseButtonRelease) {
                const QPoint global = mouse->globalPosition().toPoint();
                emit popupRequested(global);
                if (m_popup)
                    m_popup->popup(global);
            }
            return true;
        }
    }
    if (event->type() == QEvent::ContextMenu) {
        // The mouse's menu comes on the release above; the keyboard's (Menu key, Shift+F10) opens at the page's
        // top left corner.
        if (static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
            const QPoint global = mapToGlobal(QPoint(8, 8));
            emit popupRequested(global);
            if (m_popup)
                m_popup->popup(global);
        }
        return true;
    }
    return QWebEngineView::eventFilter(watched, event);
}

} // namespace kolva
