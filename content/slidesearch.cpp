#include "slidesearch.h"

#include "fbdatabase.h"
#include "slideindex.h"

namespace kolva {

bool slideContains(const QString &html, const QString &lowerPhrase)
{
    if (lowerPhrase.isEmpty())
        return false;
    // Lines are compared one by one, so a phrase never spans a line break; one holding a break is never found.
    if (lowerPhrase.contains(QLatin1Char('\n')) || lowerPhrase.contains(QLatin1Char('\r')))
        return false;
    // Without breaks in the phrase, a hit anywhere in the text is a hit on one line. Case folding equals lower case
    // for every letter the content's code page has.
    return html.contains(lowerPhrase, Qt::CaseInsensitive);
}

QString caseFolded(const QString &text)
{
    // Character by character, as QString's case-blind comparison folds (QChar::toCaseFolded per code point).
    QString folded;
    folded.reserve(text.size());
    const QChar *it = text.constData();
    const QChar *end = it + text.size();
    while (it != end) {
        char32_t code = it->unicode();
        if (it->isHighSurrogate() && it + 1 != end && (it + 1)->isLowSurrogate()) {
            code = QChar::surrogateToUcs4(*it, *(it + 1));
            it += 2;
        } else {
            ++it;
        }
        if (code < 0x80) {
            folded.append(QChar(code >= 'A' && code <= 'Z' ? code + ('a' - 'A') : code));
            continue;
        }
        code = QChar::toCaseFolded(code);
        if (QChar::requiresSurrogates(code)) {
            folded.append(QChar(QChar::highSurrogate(code)));
            folded.append(QChar(QChar::lowSurrogate(code)));
        } else {
            folded.append(QChar(code));
        }
    }
    return folded;
}

QVector<SlideHit> findSlides(FbQuery *searchQuery, const QString &module, const QString &lowerPhrase,
                             const SlideIndex *index)
{
    QVector<SlideHit> hits;
    // Such a phrase matches no slide (see slideContains): no need to read any.
    if (lowerPhrase.isEmpty() || lowerPhrase.contains(QLatin1Char('\n')) || lowerPhrase.contains(QLatin1Char('\r')))
        return hits;
    if (index) {
        if (std::optional<QVector<SlideHit>> found = index->find(module, lowerPhrase))
            return *found;
    }

    // Every HTML slide of the module in one query, matched as it arrives: the texts are not kept.
    searchQuery->close();
    int id = -1, master = -1, html = -1, order = -1;
    searchQuery->forEachRow([&](const QVector<QVariant> &row) {
        if (html < 0) {
            id = searchQuery->fieldIndex(QStringLiteral("ID"));
            master = searchQuery->fieldIndex(QStringLiteral("MASTERID"));
            html = searchQuery->fieldIndex(QStringLiteral("TRESC"));
            order = searchQuery->fieldIndex(QStringLiteral("KOLEJ"));
        }
        if (slideContains(row.at(html).toString(), lowerPhrase))
            hits.append({row.at(id).toInt(), row.at(master).toInt(), row.at(order).toInt()});
    });
    return hits;
}

} // namespace kolva
