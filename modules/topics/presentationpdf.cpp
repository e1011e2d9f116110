/*
 * Builds the single HTML page from which a whole presentation is printed to PDF. The slide rows
 * are first copied out of the query; each copy then becomes one sheet sized from the printable
 * area of the layout, so printing needs that same layout. HTML slides are composed one at a time
 * and cut out of their page, picture slides become an image filling the sheet. The script is meant
 * for the loaded page and finds the sheets by the class names written here, so both places must
 * keep the same names.
 */
#include "presentationpdf.h"

#include "fbdatabase.h"
#include "pagecomposer.h"

#include <QPageSize>
#include <QRectF>
#include <QUrl>

namespace kolva {

QVector<PrintedSlide> slidesOf(const FbQuery &slides)
{
    QVector<PrintedSlide> result;
    // A closed query gives an empty list, which prints as the composer's header and footer with no
    // sheets between them.
    if (!slides.isOpen())
        return result;
    const int type = slides.fieldIndex(QStringLiteral("TYP"));
    const int text = slides.fieldIndex(QStringLiteral("TRESC"));
    const int file = slides.fieldIndex(QStringLiteral("PLIK"));
    for (int row = 0; row < slides.recordCount(); ++row) {
        result.append({slides.rowValue(row, type).toString(), slides.rowValue(row, text).toString(),
                       slides.rowValue(row, file).toString()});
    }
    return result;
}

QPageLayout presentationPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

QStringList presentationPrintPage(const PageComposer &composer, const QVector<PrintedSlide> &slides,
                                  const QString &slideFolderUrl, const QPageLayout &layout)
{
    // A4 landscape less 10 mm on each side leaves 277 x 190 mm, so a sheet is written as 277.0mm
    // by 189.0mm.
    const QRectF sheet = layout.paintRect(QPageLayout::Millimeter);
    // A little under the printable height, so that rounding never pushes a sheet onto a second page.
    const QString size =
        QStringLiteral("width: %1mm; height: %2mm;").arg(sheet.width(), 0, 'f', 1).arg(sheet.height() - 1, 0, 'f', 1);
    QStringList page = composer.headerLines;
    page.append(QStringLiteral("<style>"));
    page.append(QStringLiteral("html, body { margin: 0 !important; padding: 0 !important; }"));
    page.append(QStringLiteral(".kolva-sheet { ") + size +
                QStringLiteral(" overflow: hidden; position: relative; page-break-inside: avoid; }"));
    // The sibling rule breaks before each sheet but the first, so no blank page leads. It needs
    // the sheets to follow one another directly, with no element between them.
    page.append(QStringLiteral(".kolva-sheet + .kolva-sheet { page-break-before: always; break-before: page; }"));
    // Scaling starts from the top left corner; from the default centre a shrunken slide would
    // drift away from the sheet's edge.
    page.append(QStringLiteral(".kolva-fit { width: 100%; height: 100%; transform-origin: top left; }"));
    page.append(QStringLiteral(".kolva-picture { width: 100%; height: 100%; object-fit: contain; }"));
    page.append(QStringLiteral("</style>"));
    // Composing changes the composer, so it is done on a copy, and the original's header and
    // footer stay as the measure for the cut below.
    PageComposer slideComposer = composer;
    for (const PrintedSlide &slide : slides) {
        page.append(QStringLiteral("<div class=\"kolva-sheet\"><div class=\"kolva-fit\">"));
        if (slide.type == QLatin1String("PNG")) {
            // Slashes are kept so that subfolders still work, while a space becomes %20 and a
            // quote cannot end the attribute. The folder address is inserted as given and must be
            // encoded already.
            const QString source = QString::fromLatin1(QUrl::toPercentEncoding(slide.file, "/"));
            page.append(QStringLiteral("<img class=\"kolva-picture\" alt=\"\" src=\"") + slideFolderUrl + source +
                        QStringLiteral("\">"));
        } else {
            // The slide as the frame composes it, without the page around it.
            slideComposer.composeSlidePage(slide.text, QString(), slideFolderUrl);
            const QStringList &lines = slideComposer.pageLines;
            page += lines.mid(composer.headerLines.size(),
                              lines.size() - composer.headerLines.size() - composer.footerLines.size());
        }
        page.append(QStringLiteral("</div></div>"));
    }
    page += composer.footerLines;
    return page;
}

// A slide 1000 high on a sheet of 700 gets k = 0.7 and a width of about 143%, which the scaling
// brings back to the full sheet. The limit of 1 keeps small slides from growing, and the inner
// maximum prevents division by zero.
QString fitSlidesScript()
{
    return QStringLiteral("(function () {"
                          " var sheets = document.querySelectorAll('.kolva-sheet');"
                          " for (var i = 0; i < sheets.length; ++i) {"
                          "  var sheet = sheets[i], fit = sheet.firstElementChild;"
                          "  var k = Math.min(1, sheet.clientHeight / Math.max(1, fit.scrollHeight),"
                          "                   sheet.clientWidth / Math.max(1, fit.scrollWidth));"
                          "  if (k < 1) {"
                          "   fit.style.transform = 'scale(' + k + ')';"
                          "   fit.style.width = (100 / k) + '%';"
                          "   fit.style.height = (100 / k) + '%';"
                          "  }"
                          " }"
                          " return sheets.length;"
                          "})();");
}

} // namespace kolva
