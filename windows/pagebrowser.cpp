#include "pagebrowser.h"

#include "contentfiles.h"
#include "pagetemplates.h"

#include <QApplication>
#include <QBuffer>
#include <QChildEvent>
#include <QClipboard>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QMenu>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPointer>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace kolva {

namespace {

Q_LOGGING_CATEGORY(lcBrowser, "kolva.browser", QtWarningMsg)

const QByteArray kScheme = QByteArrayLiteral("kolva");
const QString kPagePrefix = QStringLiteral("/~page/");

// Pages waiting to be fetched by the web engine, by number; a browser keeps only its current one.
QHash<quint64, QByteArray> &pageStore()
{
    static QHash<quint64, QByteArray> store;
    return store;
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
    static void reply(QWebEngineUrlRequestJob *job, const QByteArray &mime, const QByteArray &bytes)
    {
        auto *buffer = new QBuffer(job);
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        job->reply(mime, buffer);
    }

    QString m_dataFolder;
};

} // namespace

void registerContentScheme()
{
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed |
                    QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void installContentScheme(QWebEngineProfile *profile, const QString &dataFolder)
{
    if (const QWebEngineUrlSchemeHandler *old = profile->urlSchemeHandler(kScheme)) {
        profile->removeUrlSchemeHandler(const_cast<QWebEngineUrlSchemeHandler *>(old));
        delete old;
    }
    profile->installUrlSchemeHandler(kScheme, new ContentSchemeHandler(dataFolder, profile));
}

BrowserPage::BrowserPage(QObject *parent)
    : QWebEnginePage(parent)
{}

bool BrowserPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // A frame inside the page loads as part of the page; only the page's own navigations are clicks on links. The
    // flag stays for the program's load it stands for.
    if (!isMainFrame)
        return true;
    // The program's own loads arrive as typed navigations while the flag is up; anything else is a link.
    const bool own = ownNavigation && type == NavigationTypeTyped;
    ownNavigation = false;
    if (own || followsLinks)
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
    connect(m_page, &BrowserPage::navigationCancelled, this, &PageBrowser::linkActivated);
}

PageBrowser::~PageBrowser()
{
    if (m_pageUrl.isValid())
        pageStore().remove(m_pageUrl.path().mid(kPagePrefix.size()).toULongLong());
}

void PageBrowser::LoadPageIntoBrowser(const QStringList &pageLines)
{
    static quint64 counter = 0;
    const quint64 number = ++counter;
    if (m_pageUrl.isValid())
        pageStore().remove(m_pageUrl.path().mid(kPagePrefix.size()).toULongLong());
    pageStore().insert(number, JoinLines(pageLines).toUtf8());
    m_pageUrl =
        QUrl(QString::fromLatin1(kScheme) + QStringLiteral("://content") + kPagePrefix + QString::number(number));
    m_page->ownNavigation = true;
    load(m_pageUrl);
}

void PageBrowser::loadLocalPage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcBrowser) << "cannot read the page" << path;
        return;
    }
    // Handed over with its code page named, for the reason given in the scheme handler; the file's own address
    // stays the base of the pictures beside it.
    m_page->ownNavigation = true;
    setContent(file.readAll(), QStringLiteral("text/html;charset=windows-1250"), QUrl::fromLocalFile(path));
}

bool PageBrowser::HasSelection() const
{
    return !selectedText().trimmed().isEmpty();
}

void PageBrowser::CopySelection() const
{
    const QString text = selectedText();
    if (!text.trimmed().isEmpty())
        QApplication::clipboard()->setText(text);
}

void PageBrowser::SelectAllText()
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
    if (event->type() == QEvent::ContextMenu)
        return true;
    return QWebEngineView::eventFilter(watched, event);
}

} // namespace kolva
