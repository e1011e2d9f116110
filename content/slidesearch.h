#pragma once

#include <QString>
#include <QVector>

namespace kolva {

class FbQuery;
class SlideIndex;

// Whether a slide's HTML holds the phrase (already in lower case) on one of its lines, compared in lower case; tags
// and entities count as written.
bool slideContains(const QString &html, const QString &lowerPhrase);

// The text as the case-blind comparison of slideContains sees it: every character replaced by its simple case
// folding (for the content's letters, Polish ones included, its lower case). Folding twice changes nothing.
QString caseFolded(const QString &text);

// A found slide, as the module search lists it.
struct SlideHit
{
    int slideId = 0;        // ID
    int presentationId = 0; // MASTERID
    int number = 0;         // KOLEJ

    bool operator==(const SlideHit &other) const
    {
        return slideId == other.slideId && presentationId == other.presentationId && number == other.number;
    }
    bool operator!=(const SlideHit &other) const { return !(*this == other); }
};

// The HTML slides of module ("PRAKTYK" or "RADY") that hold the phrase, in the order of the module's search query
// (MASTERID, then KOLEJ). The index answers when it is given and can (a phrase of three characters or more);
// otherwise searchQuery (queries::slideSearch of the module) reads every slide. Either way the slides come out the
// same: the index only names candidates, which slideContains confirms. Throws DbError when the slides cannot be read.
QVector<SlideHit> findSlides(FbQuery *searchQuery, const QString &module, const QString &lowerPhrase,
                             const SlideIndex *index = nullptr);

} // namespace kolva
