#pragma once

#include <QPageLayout>
#include <QStringList>
#include <QVector>

namespace kolva {

class FbQuery;
class PageComposer;

// One slide as stored: "HTML" with its text, or "PNG" with its picture file.
struct PrintedSlide
{
    QString type;
    QString text;
    QString file;
};

// The slides of an open slide query, in its order, without moving it.
QVector<PrintedSlide> slidesOf(const FbQuery &slides);

// The page size of a presentation's PDF: A4 landscape, the shape of a slide, with 10 mm margins.
QPageLayout presentationPageLayout();

// One page holding every slide, each on a sheet of its own the size of layout's printable area: HTML slides composed
// by composer (started) as on screen, picture slides fitted to the sheet. slideFolderUrl is the slide folder as the
// slides' pictures name it (see PresentationFrame).
QStringList presentationPrintPage(const PageComposer &composer, const QVector<PrintedSlide> &slides,
                                  const QString &slideFolderUrl, const QPageLayout &layout);

// Run on the loaded page before printing: a slide taller or wider than its sheet is scaled down to fit it.
QString fitSlidesScript();

} // namespace kolva
