#pragma once

#include <QObject>
#include <QPageLayout>
#include <QStringList>
#include <QUrl>

namespace kolva {

class BrowserPage;

// Prints a composed page to a PDF file through the web engine, off screen: the page is loaded as the program's own,
// its high-contrast colours are taken off, a script of the caller's may prepare it, then it is printed. One job at a
// time; finished() tells how it ended.
class PagePdfWriter : public QObject
{
    Q_OBJECT
public:
    explicit PagePdfWriter(QObject *parent = nullptr);
    ~PagePdfWriter() override;

    // False when a job is still running.
    bool write(const QStringList &pageLines, const QString &path, const QPageLayout &layout,
               const QString &preparingScript = QString());
    bool isBusy() const { return m_page != nullptr; }

signals:
    void finished(bool ok, const QString &path);

private:
    void pageLoaded(bool ok);
    void end(bool ok);

    BrowserPage *m_page = nullptr;
    QUrl m_url;
    QString m_path;
    QPageLayout m_layout;
    QString m_script;
};

} // namespace kolva
