#include "pagepdfwriter.h"

#include "pagebrowser.h"

#include <QFileInfo>
#include <QWebEngineScript>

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

void PagePdfWriter::end(bool ok)
{
    if (!m_page)
        return;
    releaseComposedPage(m_url);
    m_url.clear();
    m_page->deleteLater();
    m_page = nullptr;
    emit finished(ok, m_path);
}

} // namespace kolva
