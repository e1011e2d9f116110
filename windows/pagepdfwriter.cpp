#include "pagepdfwriter.h"

#include "pagebrowser.h"

#include <QFile>
#include <QFileInfo>
#include <QWebEngineScript>

#include <sys/stat.h>

namespace kolva {

PagePdfWriter::PagePdfWriter(QObject *parent)
    : QObject(parent)
{}

PagePdfWriter::~PagePdfWriter()
{
    releaseComposedPage(m_url);
}

bool PagePdfWriter::write(const QStringList &pageLines, const QString &path, const QPageLayout &layout,
                          const QString &preparingScript)
{
    if (m_page)
        return false;
    m_path = path;
    m_layout = layout;
    m_script = preparingScript;
    m_page = new BrowserPage(this);
    connect(m_page, &QWebEnginePage::loadFinished, this, &PagePdfWriter::pageLoaded);
    connect(m_page, &QWebEnginePage::pdfPrintingFinished, this,
            [this](const QString &, bool ok) { end(ok && QFileInfo(m_path).size() > 0); });
    m_url = holdComposedPage(pageLines);
    m_page->ownNavigation = true;
    m_page->load(m_url);
    return true;
}

void PagePdfWriter::pageLoaded(bool ok)
{
    if (!ok) {
        end(false);
        return;
    }
    m_page->runJavaScript(plainColoursScript() + m_script, QWebEngineScript::ApplicationWorld,
                          [this](const QVariant &) {
                              if (m_page)
                                  m_page->printToPdf(m_path, m_layout);
                          });
}

namespace {

// The web engine writes its PDF for its owner alone; a file the user saves gets the mode of any other they save:
// 0666 less their umask (read from /proc, as asking umask() for it would change it for every thread meanwhile).
void giveSavedFileMode(const QString &path)
{
    mode_t mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint value = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    mask = static_cast<mode_t>(value);
                break;
            }
        }
    }
    ::chmod(QFile::encodeName(path).constData(), 0666 & ~mask);
}

} // namespace

void PagePdfWriter::end(bool ok)
{
    if (!m_page)
        return;
    if (ok)
        giveSavedFileMode(m_path);
    releaseComposedPage(m_url);
    m_url.clear();
    m_page->deleteLater();
    m_page = nullptr;
    emit finished(ok, m_path);
}

} // namespace kolva
