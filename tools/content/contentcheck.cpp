/*
 * Opens a content database, reads its tables into memory and reports what would go wrong in use:
 * wrong columns, rows never shown, missing or undecodable files, links that lead nowhere. All
 * reading comes first, while the connection is open; the checks follow, since they look rows up
 * across tables. Links from rows and composed pages are turned into commands and run through the
 * program's own dispatcher, with the checker as its target, recording what each would do. Problems
 * are gathered as sorted findings, which can be written as text lines or JSON; a database that
 * cannot be found or opened raises ContentError instead.
 */
#include "contentcheck.h"

#include "contentfiles.h"
#include "contentmodel.h"
#include "contentqueries.h"
#include "dberror.h"
#include "fbdatabase.h"
#include "linkcommands.h"
#include "pagecomposer.h"
#include "pagetemplates.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <map>

namespace kolva::contenttool {

namespace {

using Severity = Finding::Severity;

// The group of related topics that the topic trees hide until a search shows it.
const QString kRelatedTopics = QStringLiteral("Przykłady/Zagadnienia pokrewne");
// Pages reach the web engine at an address of this form; links in them are resolved against it.
const QUrl kPageUrl(QStringLiteral("kolva://content/~page/1"));
// Compared with the length of a QString, so the limit counts UTF-16 units: 2097152 of them still
// pass, one more gives a warning.
constexpr qsizetype kLargeSlide = 2 * 1024 * 1024;
// A test with 1 to 9 questions gets a warning, one with 10 or more does not.
constexpr int kQuestionsDrawn = 10;

// The position of a name here is its rank when findings are sorted. A name that is not listed,
// such as the database file name used by checkReadOnly, gets -1 from indexOf and sorts in front of
// all the tables.
const QStringList &tableOrder()
{
    static const QStringList order = {
        QStringLiteral("PRAKTYK1"), QStringLiteral("PRAKTYK2"), QStringLiteral("RADY1"),
        QStringLiteral("RADY2"),    QStringLiteral("DOKUM1"),   QStringLiteral("DOKUM2"),
        QStringLiteral("TEST1"),    QStringLiteral("TEST2"),    QStringLiteral("SLOWNIK")};
    return order;
}

QString quoted(const QString &text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// Keeps an empty column apart from a stored 0, which toInt alone would merge. For POPID this
// matters: 0 is the top level, while a null means the row is never shown.
int intOf(const QVariant &value, bool *present)
{
    *present = !value.isNull();
    return value.toInt();
}

// --- Reading the tables ------------------------------------------------------------------------------------------

struct Node
{
    int id = 0;
    // False when POPID is null. parent is 0 then too, so this flag has to be asked before parent
    // is taken for the top level.
    bool hasParent = false;
    int parent = 0;
    QString name;
    QString type;
};

// One hierarchical table in memory, with the look-ups derived from it. index and children hold
// positions in rows, so rows may be appended to but not reordered. IDs may repeat in faulty
// content: index keeps the first row of an ID, while children keeps each row that has a parent.
struct Tree
{
    explicit Tree(const QString &name)
        : table(name)
    {}

    QString table;
    // True once all rows were read without a database error. While it is false a row that is not
    // found proves nothing, so checks that depend on this table are skipped.
    bool usable = false;
    QVector<Node> rows;
    QHash<int, int> index;             // ID -> its first row
    QHash<int, QVector<int>> children; // parent ID -> rows
    QSet<int> shown;                   // reachable from the top level, the related topics included
    QSet<int> normal;                  // reachable without the related topics

    // Returns null for an unknown ID. The pointer goes into rows and is good only until something
    // is appended there.
    const Node *node(int id) const
    {
        const auto it = index.constFind(id);
        return it == index.cend() ? nullptr : &rows[*it];
    }
};

// A picture tag or a link found in a composed page.
struct PictureRef
{
    QString written; // the source as the author wrote it
    QString path;    // the file the web engine asks for; empty when the composer left the tag unresolved
    QString tag;     // the tag, shortened, for messages
    // Set when the tag name is written other than img, as in IMG or Img; it only picks the wording
    // of the message.
    bool upperCase = false;
};

// What one page refers to, gathered while its text is at hand, so that the text need not be kept
// until the checks run.
struct PageRefs
{
    QStringList hrefs;
    QVector<PictureRef> pictures;
};

// A slide row without its HTML: the length of the text and the references found in it are all that
// stays in memory.
struct Slide
{
    int id = 0;
    bool hasTopic = false;
    int topic = 0;
    QString type;
    QString file;
    int order = 0;
    // Length of the HTML in UTF-16 units; it stays 0 for a slide whose type is neither HTML nor
    // empty.
    qsizetype bodySize = 0;
    PageRefs refs;
};

// byTopic and index hold positions in rows. byTopic leaves out slides without a MASTERID. index
// gives the first row of an ID, which lets a message tell a slide of another topic from one that
// does not exist.
struct SlideTable
{
    SlideTable(const QString &name, const QString &folder)
        : table(name)
        , module(folder)
    {}

    QString table;
    QString module; // "praktyk" or "rady": the slide folder under dane/
    bool usable = false;
    QVector<Slide> rows;
    QHash<int, QVector<int>> byTopic;
    QHash<int, int> index;
};

struct Document
{
    int id = 0;
    bool hasGroup = false;
    int group = 0;
    QString file;
    QString preview;
    QString link;
};

struct Question
{
    int id = 0;
    bool hasTest = false;
    int test = 0;
    QString question;
    // ODPA to ODPD in this order, so index 0 belongs to the letter A.
    QString answers[4];
    // Valid only as a single capital letter from A to D; checkTests reports anything else.
    QString right;
    QString link;
};

struct Entry
{
    int id = 0;
    PageRefs refs;
};

// --- Pages ---------------------------------------------------------------------------------------------------------

QString decodeEntities(QStringView text)
{
    // Without an ampersand nothing can change, so the loop is not entered.
    if (!text.contains(QLatin1Char('&')))
        return text.toString();
    // Names are matched in this exact spelling. Another name, such as eacute, stays in the text as
    // written, with its ampersand and semicolon.
    static const QHash<QString, QChar> named = {
        {QStringLiteral("amp"), QLatin1Char('&')},   {QStringLiteral("lt"), QLatin1Char('<')},
        {QStringLiteral("gt"), QLatin1Char('>')},    {QStringLiteral("quot"), QLatin1Char('"')},
        {QStringLiteral("apos"), QLatin1Char('\'')}, {QStringLiteral("nbsp"), QChar(0xa0)}};
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype semicolon = text.at(i) == QLatin1Char('&') ? text.indexOf(QLatin1Char(';'), i) : -1;
        // Between the ampersand and the semicolon there must be 1 to 9 characters. With amp the
        // semicolon stands 4 places on and the entity is the 3 characters between. An ampersand
        // whose next semicolon is farther away is plain text.
        if (semicolon > i + 1 && semicolon - i <= 10) {
            const QStringView entity = text.mid(i + 1, semicolon - i - 1);
            bool ok = false;
            uint code = 0;
            if (entity.startsWith(QLatin1String("#x")) || entity.startsWith(QLatin1String("#X")))
                code = entity.mid(2).toUInt(&ok, 16);
            else if (entity.startsWith(QLatin1Char('#')))
                code = entity.mid(1).toUInt(&ok, 10);
            // A number that is 0 or beyond the Unicode range falls through to the name look-up,
            // which fails for it, so it is kept as written. The number #x41 gives the letter A; a
            // code above 0xFFFF becomes two UTF-16 units.
            if (ok && code > 0 && code <= 0x10ffff) {
                out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
                // The loop's own increment then steps over the semicolon. What was put out is not
                // scanned again, so an escaped ampersand followed by lt and a semicolon gives
                // those characters and not a less-than sign.
                i = semicolon;
                continue;
            }
            const auto it = named.constFind(entity.toString());
            if (it != named.cend()) {
                out += *it;
                i = semicolon;
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
}

// A web engine drops the blanks around an address and the tabs and line breaks inside it.
QString cleanAddress(const QString &value)
{
    QString address = value.trimmed();
    address.remove(QLatin1Char('\t'));
    address.remove(QLatin1Char('\r'));
    address.remove(QLatin1Char('\n'));
    return address;
}

QUrl linkTarget(const QString &href)
{
    return kPageUrl.resolved(QUrl(cleanAddress(href)));
}

// Skips a link that never reaches the program as a navigation: one to a place in the same page, or a script.
bool leavesThePage(const QString &href)
{
    // Cleaning comes first, because a tab or line break inside the word javascript would otherwise
    // keep the prefix from matching.
    const QString address = cleanAddress(href);
    return !address.startsWith(QLatin1Char('#')) &&
           !address.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive);
}

// One opening tag found by forEachTag. name is a view into the scanned text and must not outlive
// it; start is the position of the less-than sign in that text, so the tag is end - start + 1
// characters long.
struct Tag
{
    QStringView name;
    qsizetype start = 0;
    qsizetype end = 0;                  // the position of ">"
    QHash<QString, QString> attributes; // lower-case names, the first of each name
};

// Plain ASCII letters and digits only, which QChar's own letter test would not ensure. A name thus
// ends at a hyphen or colon, and forEachTag then rejects the tag for the character that follows.
bool isNameChar(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// Walks the text between the tag's name and its closing bracket with a single index: blanks, a
// name, then perhaps an equals sign and a quoted or bare value. Each round takes at least one
// character of a name or stops, so malformed text cannot keep the loop going. A name without an
// equals sign gets an empty value.
void readAttributes(QStringView text, Tag &tag)
{
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size) {
        // A slash counts as a blank between attributes, so the one that closes a tag in XML style
        // is not read as a name.
        while (i < size && (text.at(i).isSpace() || text.at(i) == QLatin1Char('/')))
            ++i;
        const qsizetype nameStart = i;
        while (i < size && !text.at(i).isSpace() && text.at(i) != QLatin1Char('=') && text.at(i) != QLatin1Char('/'))
            ++i;
        // Nothing was taken: the text is at its end, or an equals sign stands where a name should
        // begin. Without the break the index would never move on from such a sign.
        if (i == nameStart)
            break;
        const QString name = text.mid(nameStart, i - nameStart).toString().toLower();
        // Blanks may stand on either side of the equals sign: width = 5 reads like width=5. If no
        // equals sign follows, the index already stands at the next name.
        while (i < size && text.at(i).isSpace())
            ++i;
        QString value;
        if (i < size && text.at(i) == QLatin1Char('=')) {
            ++i;
            while (i < size && text.at(i).isSpace())
                ++i;
            if (i < size && (text.at(i) == QLatin1Char('"') || text.at(i) == QLatin1Char('\''))) {
                const QChar quote = text.at(i);
                const qsizetype close = text.indexOf(quote, i + 1);
                // A quote that is never closed takes the rest of the text as its value. The index
                // then becomes size + 1, which is harmless because every test on it here asks for
                // less than size.
                const qsizetype end = close < 0 ? size : close;
                value = decodeEntities(text.mid(i + 1, end - i - 1));
                i = end + 1;
            } else {
                // A bare value runs to the next blank and may hold slashes, so an address such as
                // a/b.png stays whole.
                const qsizetype valueStart = i;
                while (i < size && !text.at(i).isSpace())
                    ++i;
                value = decodeEntities(text.mid(valueStart, i - valueStart));
            }
        }
        if (!tag.attributes.contains(name))
            tag.attributes.insert(name, value);
    }
}

// Calls visit for every "a", "area" and "img" tag outside comments, whatever the letter case of its name.
void forEachTag(QStringView text, const std::function<void(const Tag &)> &visit)
{
    // Each path through the loop moves pos past what it looked at, so the next search begins at a
    // later character.
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while ((pos = text.indexOf(QLatin1Char('<'), pos)) >= 0) {
        // A comment that is never closed hides the rest of the text, so the walk ends there.
        if (text.mid(pos, 4) == QLatin1String("<!--")) {
            const qsizetype close = text.indexOf(QLatin1String("-->"), pos + 4);
            if (close < 0)
                return;
            pos = close + 3;
            continue;
        }
        // A closing tag has a slash right behind the less-than sign. Its name comes out empty, so
        // it is passed over like an unknown tag.
        qsizetype nameEnd = pos + 1;
        while (nameEnd < size && isNameChar(text.at(nameEnd)))
            ++nameEnd;
        const QStringView name = text.mid(pos + 1, nameEnd - pos - 1);
        const bool wanted = name.compare(QLatin1String("a"), Qt::CaseInsensitive) == 0 ||
                            name.compare(QLatin1String("area"), Qt::CaseInsensitive) == 0 ||
                            name.compare(QLatin1String("img"), Qt::CaseInsensitive) == 0;
        // The character behind the name must really end it: in img-x the name reads as img, but
        // the hyphen rules it out. The test against size comes first, since there is no character
        // to read when the text breaks off at the name.
        if (!wanted || nameEnd == size ||
            !(text.at(nameEnd).isSpace() || text.at(nameEnd) == QLatin1Char('>') ||
              text.at(nameEnd) == QLatin1Char('/'))) {
            pos = nameEnd;
            continue;
        }
        // The tag ends at the first ">" outside a quoted value.
        qsizetype end = nameEnd;
        // Null outside a quoted value, otherwise the character that closes it, so an apostrophe
        // between double quotes ends nothing.
        QChar quote;
        for (; end < size; ++end) {
            const QChar c = text.at(end);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == QLatin1Char('>')) {
                break;
            }
        }
        // A tag without a closing bracket is not visited, and since the search for it ran to the
        // end of the text, no other tag can follow.
        if (end == size)
            return;
        Tag tag;
        tag.name = name;
        tag.start = pos;
        tag.end = end;
        // The slice begins behind the name and leaves the closing bracket out, so readAttributes
        // sees nothing but attributes.
        readAttributes(text.mid(nameEnd, end - nameEnd), tag);
        visit(tag);
        pos = end + 1;
    }
}

// Only a text holding "<a" or "<i" in some letter case can hold a link or a picture: most slides are passed over
// without composing them.
bool mayHoldReferences(QStringView text)
{
    // A cheap filter that errs on one side only. It also says true for other tags beginning with
    // these letters, such as i or article, which costs a needless composition; it does not say
    // false for a text holding an a, area or img tag.
    qsizetype pos = 0;
    while ((pos = text.indexOf(QLatin1Char('<'), pos)) >= 0 && pos + 1 < text.size()) {
        // pos stays on the character just read, so a second less-than sign directly behind the
        // first is found by the next search.
        const char16_t c = text.at(++pos).unicode();
        if (c == u'a' || c == u'A' || c == u'i' || c == u'I')
            return true;
    }
    return false;
}

// Folds line breaks and runs of blanks into single blanks, so that a tag written over several
// lines fits a message of one line. 80 characters pass whole; a tag of 81 is cut to 77 and three
// dots, again 80.
QString shortTag(QStringView page, const Tag &tag)
{
    const QString text = page.mid(tag.start, tag.end - tag.start + 1).toString().simplified();
    return text.size() > 80 ? text.left(77) + QStringLiteral("...") : text;
}

// Collects what a composed page links to and shows. encodedFolder is the folder the composer put in front of the
// sources of picture tags in their exact form.
PageRefs collectReferences(QStringView page, const QString &encodedFolder)
{
    PageRefs refs;
    // How a tag begins once the composer has put the folder in front of its source. The comparison
    // below is made on the raw page text, with exact letter case, spacing and double quote,
    // because decoded attributes would no longer show in which form the tag was written.
    const QString resolvedStart = QStringLiteral("<img src=\"") + encodedFolder;
    forEachTag(page, [&](const Tag &tag) {
        // The other names forEachTag lets through are a and area; what they lead to is in href.
        if (tag.name.compare(QLatin1String("img"), Qt::CaseInsensitive) != 0) {
            const auto href = tag.attributes.constFind(QStringLiteral("href"));
            if (href != tag.attributes.cend() && leavesThePage(*href))
                refs.hrefs.append(*href);
            return;
        }
        const QString source = tag.attributes.value(QStringLiteral("src"));
        PictureRef picture;
        picture.tag = shortTag(page, tag);
        if (page.mid(tag.start, resolvedStart.size()) == resolvedStart) {
            const QString address = cleanAddress(source);
            // Cutting off as many characters as the folder has leaves what the author wrote. With
            // the folder /d/praktyk/, which is 11 characters long, /d/praktyk/a.png gives a.png.
            picture.written = address.mid(cleanAddress(encodedFolder).size());
            // Decoding turns %20 back into a blank, so the result is a name that can be looked up
            // on disk. A query or fragment behind the name is not part of the path.
            picture.path = kPageUrl.resolved(QUrl(address)).path(QUrl::FullyDecoded);
            refs.pictures.append(picture);
            return;
        }
        // Left as written, a source is taken from the page's own address, where no content file lies; only a
        // picture given whole in the page or fetched from the web still shows.
        const QString scheme = QUrl(cleanAddress(source)).scheme().toLower();
        // These sources need no content file, so no reference is kept for them. The same goes for
        // an empty source.
        if (cleanAddress(source).isEmpty() || scheme == QLatin1String("data") || scheme == QLatin1String("http") ||
            scheme == QLatin1String("https"))
            return;
        // path is left empty on purpose: that is how checkPage recognises a tag the composer did
        // not resolve.
        picture.written = source;
        picture.upperCase = tag.name != QLatin1String("img");
        refs.pictures.append(picture);
    });
    return refs;
}

// Keeps the slashes and encodes what could break an address, such as a blank or a letter outside
// ASCII: Ala ma/ becomes Ala%20ma/. The same string must go to the composer and to
// collectReferences, which recognises resolved tags by it.
QString encodedFolder(const QString &folder)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(folder, "/"));
}

// The page of a slide as the presentation frame composes it (no search phrase).
PageRefs slideReferences(const QString &text, const QString &folder, PageComposer &composer)
{
    if (!mayHoldReferences(text))
        return {};
    const QString encoded = encodedFolder(folder);
    // The composer is shared by all slides of a table and leaves the page in its pageLines, so the
    // result is read before the next slide is composed.
    composer.composeSlidePage(text, QString(), encoded);
    return collectReferences(joinLines(composer.pageLines), encoded);
}

// The body of a glossary entry as the glossary window composes it.
PageRefs entryReferences(const QString &text, const QString &folder)
{
    if (!mayHoldReferences(text))
        return {};
    const QString encoded = encodedFolder(folder);
    QString body = joinLines(splitLines(text));
    if (body.contains(QLatin1String("<img"))) {
        const QString source = QStringLiteral("<img src=\"");
        // The folder goes between the opening quote and the name. Only the exact form with a
        // double quote is replaced; a tag written another way keeps its source, and
        // collectReferences then treats it as unresolved.
        body.replace(source, source + encoded);
    }
    return collectReferences(body, encoded);
}

// The empty template's picture: "2" in front of the extension of the preview's name.
QString templatePicture(const QString &path)
{
    // A dot counts only behind the last slash of either kind, so one in a folder name is not taken
    // for an extension. form.png gives form2.png, and a.b/form gives a.b/form2.
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash)
        return path + QLatin1Char('2');
    return path.left(dot) + QLatin1Char('2') + path.mid(dot);
}

// --- The checker ---------------------------------------------------------------------------------------------------

class Checker : public LinkTargets
{
public:
    // The program's folder is the parent of the data folder and ends with a slash, so that
    // fileState can append to it directly: for /c/kolva/dane it is /c/kolva/.
    explicit Checker(const ContentLocation &location)
        : m_location(location)
        , m_programFolder(QFileInfo(location.dataFolder).absolutePath() + QLatin1Char('/'))
    {}

    // Reads everything before checking anything, because the checks cross tables: a glossary entry
    // may link to a slide, and a slide names a topic in another table. Meant for one call per
    // object, since the members it fills are not cleared.
    QVector<Finding> run()
    {
        // Lives only as long as this call. m_db points to it while the tables are read and is
        // reset before the checks, which must work from the rows in memory.
        FbDatabase db;
        try {
            db.open({m_location.databasePath, QStringLiteral("sysdba"), QString(), QStringLiteral("WIN1250"), 3});
        } catch (const DbError &e) {
            throw ContentError(QStringLiteral("cannot open %1: %2")
                                   .arg(m_location.databasePath, e.detail().isEmpty() ? e.message() : e.detail()));
        }
        m_db = &db;
        checkReadOnly();
        // Must come before the reading below: it fills m_usable, and a table not named there is
        // not read.
        checkSchema();
        for (Tree *tree : {&m_definitionsTree, &m_tipsTree, &m_documentsTree, &m_quizTree})
            readTree(*tree);
        readSlides(m_definitionsSlides);
        readSlides(m_tipsSlides);
        readDocuments();
        readQuestions();
        readGlossary();
        m_db = nullptr;

        checkNotEmpty();
        for (const Tree *tree : {&m_definitionsTree, &m_tipsTree, &m_documentsTree, &m_quizTree})
            checkTree(*tree);
        checkTopics(m_definitionsTree, m_definitionsSlides);
        checkTopics(m_tipsTree, m_tipsSlides);
        checkDocuments();
        checkTests();
        checkGlossary();

        // Sorts by table, puts findings about a whole table before those about a row, then goes by
        // ID. The sort is stable, so several findings on one row stay in the order in which the
        // checks made them.
        std::stable_sort(m_findings.begin(), m_findings.end(), [](const Finding &a, const Finding &b) {
            const int ta = tableOrder().indexOf(a.table), tb = tableOrder().indexOf(b.table);
            if (ta != tb)
                return ta < tb;
            if (a.id.has_value() != b.id.has_value())
                return !a.id.has_value();
            return a.id.value_or(0) < b.id.value_or(0);
        });
        return m_findings;
    }

    // LinkTargets: what the program would do with a link command, answered from the content read.
    void showMessage(const QString &) override { m_messageShown = true; }
    // A fixed answer, so that the outcome of one link does not depend on those run before it.
    bool anyPresentationOpen() const override { return false; }
    void minimizeAllPresentations() override {}
    // Each test relies on the ones above it: a missing row means something only in a table that
    // was read, and a topic must be shown at all before it matters how. The first failure is
    // recorded and refuses the topic without setting m_acted.
    bool showTopic(const QString &tablePrefix, int topicId, int slideId) override
    {
        const Tree &tree = treeOf(tablePrefix);
        const Node *node = tree.node(topicId);
        if (!tree.usable)
            return linkProblem(QStringLiteral("%1 cannot be read").arg(tree.table));
        if (!node)
            return linkProblem(QStringLiteral("topic %1 does not exist in %2").arg(topicId).arg(tree.table));
        if (!tree.shown.contains(topicId))
            return linkProblem(QStringLiteral("topic %1 is never shown in the tree").arg(topicId));
        if (!tree.normal.contains(topicId))
            return linkProblem(QStringLiteral("topic %1 lies under '%2', which the tree shows only during a search")
                                   .arg(topicId)
                                   .arg(kRelatedTopics));
        if (node->name.isEmpty())
            return linkProblem(
                QStringLiteral("topic %1 has no name, which the program takes for no topic").arg(topicId));
        if (!slideOfTopic(tablePrefix, topicId, slideId))
            return false;
        m_acted = true;
        // The topic is opened even when it has nothing to show, so the call still succeeds. The
        // problem recorded here counts all the same, because checkLink looks for one before it
        // looks at m_acted.
        presentationHasSlides(tablePrefix, topicId);
        return true;
    }
    QString currentViewLink() override { return {}; }
    void showDocumentsPage() override {}
    // Succeeds only for a document that hangs under this very group. It does not set m_acted
    // itself; that is left to documentShown.
    bool showDocument(int groupId, int documentId, const QString &) override
    {
        const Node *group = m_documentsTree.node(groupId);
        if (!m_documentsTree.usable || !m_documentsUsable)
            return linkProblem(QStringLiteral("DOKUM1 or DOKUM2 cannot be read"));
        if (!group)
            return linkProblem(QStringLiteral("group %1 does not exist in DOKUM1").arg(groupId));
        if (!m_documentsTree.shown.contains(groupId))
            return linkProblem(QStringLiteral("group %1 is never shown in the tree").arg(groupId));
        for (int row : m_documentsByGroup.value(groupId)) {
            if (m_documents[row].id == documentId)
                return true;
        }
        // The document is not in this group. The index tells whether it exists elsewhere, which
        // decides between the two messages.
        const auto other = m_documentIndex.constFind(documentId);
        if (other == m_documentIndex.cend())
            return linkProblem(QStringLiteral("document %1 does not exist in DOKUM2").arg(documentId));
        return linkProblem(QStringLiteral("document %1 belongs to group %2, not to %3")
                               .arg(documentId)
                               .arg(m_documents[*other].group)
                               .arg(groupId));
    }
    void documentShown() override { m_acted = true; }
    // m_acted is set before any test, since a window opens even for a target that is missing. A
    // problem found afterwards is recorded beside it and takes precedence in checkLink.
    void openPresentation(const QString &tablePrefix, int topicId, int slideId, bool, const QString &) override
    {
        m_acted = true;
        // Only these two modules have slide tables. Other prefixes must be turned away before
        // treeOf is asked, because it answers with the definitions tree for each prefix except
        // RADY.
        if (tablePrefix != QLatin1String("PRAKTYK") && tablePrefix != QLatin1String("RADY")) {
            m_linkCheck = QStringLiteral("link-refused");
            m_linkProblem = QStringLiteral("opens a presentation window on %1, which holds no slides: the program "
                                           "reports a database error")
                                .arg(tablePrefix);
            return;
        }
        const Tree &tree = treeOf(tablePrefix);
        if (!tree.node(topicId)) {
            linkProblem(
                QStringLiteral("topic %1 does not exist in %2: the window stays empty").arg(topicId).arg(tree.table));
            return;
        }
        if (slideOfTopic(tablePrefix, topicId, slideId))
            presentationHasSlides(tablePrefix, topicId);
    }
    void showEntry(int id) override
    {
        if (m_entryIndex.contains(id))
            m_acted = true;
        else
            linkProblem(QStringLiteral("glossary entry %1 does not exist in SLOWNIK").arg(id));
    }
    // Moves the path the dispatcher asks for into the content under check, whose folder need not
    // be called dane. With the data in /c/new the program folder is /c/, and /c/dane/film/a.avi
    // becomes /c/new/film/a.avi. A path with another beginning is taken as it is. Apart from the
    // state returned, the reason for a refusal is recorded for checkLink.
    ContentFileState fileState(const QString &path, const QString &) const override
    {
        const QString prefix = m_programFolder + QStringLiteral("dane/");
        const QString file =
            path.startsWith(prefix) ? m_location.dataFolder + QLatin1Char('/') + path.mid(prefix.size()) : path;
        const QString filmFolder = m_location.dataFolder + QStringLiteral("/film/");
        const QString name = file.startsWith(filmFolder) ? file.mid(filmFolder.size()) : file;
        // exists follows a symbolic link and says false when its target is gone. Asking isSymLink
        // as well sends such a link to contentFileState instead of letting it pass for a missing
        // file.
        if (QFileInfo(file).exists() || QFileInfo(file).isSymLink()) {
            const ContentFileState state = contentFileState(file, filmFolder);
            if (state != ContentFileState::Usable) {
                linkProblem(QStringLiteral("film %1 %2: the program refuses to play it")
                                .arg(quoted(name), state == ContentFileState::OutsideFolder
                                                       ? QStringLiteral("leads out of dane/film")
                                                       : QStringLiteral("is no plain file")));
                // Replaces the check name that linkProblem has just set, so it has to stand after
                // that call.
                m_linkCheck = QStringLiteral("link-refused");
            }
            return state;
        }
        // Nothing lies at the exact path. A file found now has a name that differs from the one
        // written, and the state stays Missing, because films are opened by their exact name.
        const QString found = resolveContentPath(file);
        if (QFileInfo(found).isFile()) {
            linkProblem(QStringLiteral("film %1 exists only as %2 in dane/film, and the program looks for the name "
                                       "exactly as written")
                            .arg(quoted(name), quoted(QDir(filmFolder).relativeFilePath(found))));
            m_linkCheck = QStringLiteral("file-case");
            return ContentFileState::Missing;
        }
        linkProblem(QStringLiteral("film %1 does not exist in dane/film").arg(quoted(name)));
        return ContentFileState::Missing;
    }
    void playFilm(const QString &, const QString &) override { m_acted = true; }
    QString programFolder() const override { return m_programFolder; }

private:
    // All findings pass through here. id is empty for a finding about a whole table or the
    // database.
    void add(Severity severity, const QString &table, std::optional<int> id, const char *check, const QString &message)
    {
        m_findings.append({severity, table, id, QString::fromLatin1(check), message});
    }
    void error(const QString &table, std::optional<int> id, const char *check, const QString &message)
    {
        add(Severity::Error, table, id, check, message);
    }
    void warning(const QString &table, std::optional<int> id, const char *check, const QString &message)
    {
        add(Severity::Warning, table, id, check, message);
    }

    // --- reading

    // Every database build makes is read-only, and the program, reading one content set for all the users of a
    // computer, opens no other.
    void checkReadOnly()
    {
        FbQuery query(m_db, QStringLiteral("MON$DATABASE"));
        query.setSql({QStringLiteral("select MON$READ_ONLY from MON$DATABASE")});
        // Starts as true so that only a clear answer to the contrary gives a finding. A query that
        // fails ends the check without one.
        bool readOnly = true;
        try {
            query.forEachRow([&](const QVector<QVariant> &row) { readOnly = row.at(0).toInt() != 0; });
        } catch (const DbError &) {
            return;
        }
        if (!readOnly)
            error(QFileInfo(m_location.databasePath).fileName(), std::nullopt, "writable-database",
                  QStringLiteral("the database is not marked read-only: the program, which shares the content "
                                 "between the users of a computer, refuses to open it (kolva-content build marks "
                                 "every database it makes read-only)"));
    }

    // The column types the program's query components insist on, compared with what the database declares.
    void checkSchema()
    {
        const std::pair<const char *, QVector<FieldDef>> tables[] = {
            {"PRAKTYK1", fields::treeTable()}, {"PRAKTYK2", fields::slideTable()}, {"RADY1", fields::treeTable()},
            {"RADY2", fields::slideTable()},   {"DOKUM1", fields::treeTable()},    {"DOKUM2", fields::documents()},
            {"TEST1", fields::treeTable()},    {"TEST2", fields::questions()},     {"SLOWNIK", fields::glossary()}};
        for (const auto &[name, defs] : tables) {
            const QString table = QString::fromLatin1(name);
            QHash<QString, QString> declared; // column -> its type, described as the program describes its own
            // The system tables pad names with blanks, so without trim no column would match its
            // definition. The table name put into the text comes from the fixed list above.
            readRows(QStringLiteral("RDB$RELATION_FIELDS"),
                     {QStringLiteral("select trim(r.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE, "
                                     "f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_SCALE"),
                      QStringLiteral("from RDB$RELATION_FIELDS r join RDB$FIELDS f on f.RDB$FIELD_NAME = "
                                     "r.RDB$FIELD_SOURCE"),
                      QStringLiteral("where r.RDB$RELATION_NAME = '%1'").arg(table)},
                     [&](const QVector<QVariant> &row) {
                         declared.insert(row.at(0).toString(), columnType(row.at(1).toInt(), row.at(2).toInt(),
                                                                          row.at(3).toInt(), row.at(4).toInt()));
                     });
            // The system tables have no column rows for a table that is not there, so an empty
            // answer stands for a missing table. There is nothing to compare then.
            if (declared.isEmpty()) {
                error(table, std::nullopt, "schema", QStringLiteral("the table does not exist"));
                continue;
            }
            QStringList problems;
            for (const FieldDef &def : defs) {
                const QString wanted = def.type == FieldType::Other ? QString() : describeFieldType(def.type, def.size);
                const auto it = declared.constFind(def.name);
                if (it == declared.cend())
                    problems.append(QStringLiteral("column %1 is missing").arg(def.name));
                else if (*it != wanted)
                    problems.append(
                        QStringLiteral("column %1 is %2, but the program expects %3").arg(def.name, *it, wanted));
            }
            // A table becomes usable only when every expected column is there with the expected
            // type; additional columns do not matter. One that is left out is neither read nor
            // checked further, which spares the report a string of follow-up errors.
            if (problems.isEmpty())
                m_usable.insert(table);
            else
                error(table, std::nullopt, "schema",
                      problems.join(QStringLiteral("; ")) + QStringLiteral(": the program cannot read this table"));
        }
    }

    // Puts a declared type into the words of describeFieldType, so that checkSchema can compare
    // both sides as text and quote them in its message. A 4-byte integer with a scale holds a
    // decimal number, so it leaves the switch and is described as another type, with its code 8.
    static QString columnType(int type, int subType, int length, int scale)
    {
        // Type codes of the engine's system tables.
        switch (type) {
        case 8:
            if (scale == 0)
                return describeFieldType(FieldType::Integer, 0);
            break;
        case 37:
            return describeFieldType(FieldType::VarChar, length);
        case 14:
            return describeFieldType(FieldType::Char, length);
        case 261:
            // Subtype 1 marks a text blob; the others are all described as binary.
            return describeFieldType(subType == 1 ? FieldType::TextBlob : FieldType::BinaryBlob, 0);
        }
        return QStringLiteral("of another type (%1)").arg(type);
    }

    // Hands each row of a query to visit. A database error becomes a finding and takes the table
    // out of m_usable. Rows visited before the error stay in memory, which is why the readers ask
    // m_usable once more after reading before they mark a table as usable.
    void readRows(const QString &table, const QStringList &sql,
                  const std::function<void(const QVector<QVariant> &)> &visit)
    {
        FbQuery query(m_db, table);
        query.setSql(sql);
        try {
            query.forEachRow(visit);
        } catch (const DbError &e) {
            error(table, std::nullopt, "schema", QStringLiteral("reading failed: %1").arg(e.message().simplified()));
            m_usable.remove(table);
        }
    }

    // Reads one tree and then works out which of its rows can be reached from the top level, since
    // a row is visible only through its chain of parents.
    void readTree(Tree &tree)
    {
        if (!m_usable.contains(tree.table))
            return;
        readRows(tree.table, {QStringLiteral("select ID, POPID, NAZWA, TYP from ") + tree.table},
                 [&](const QVector<QVariant> &row) {
                     Node node;
                     node.id = row.at(0).toInt();
                     node.parent = intOf(row.at(1), &node.hasParent);
                     node.name = row.at(2).toString();
                     node.type = row.at(3).toString();
                     // rows.size() is the position this row is about to get, so both look-ups have
                     // to be filled before the append.
                     if (!tree.index.contains(node.id))
                         tree.index.insert(node.id, tree.rows.size());
                     // A row is filed under its parent's ID whether or not that parent has been
                     // read or exists at all. ID 0 collects the top level.
                     if (node.hasParent)
                         tree.children[node.parent].append(tree.rows.size());
                     tree.rows.append(node);
                 });
        tree.usable = m_usable.contains(tree.table);
        // The trees are told apart by address, so this works with the member trees themselves and
        // not with a copy; checkTree and checkNodeType rely on the same.
        const bool topics = &tree == &m_definitionsTree || &tree == &m_tipsTree;
        // The trees are built from the top level down, row by row under each parent.
        auto reach = [&](QSet<int> &reached, bool skipRelated) {
            // Starts from the rows directly under the top level and uses a list as a stack, so
            // deep trees need no recursion.
            QVector<int> pending = tree.children.value(0);
            QSet<int> visitedRows;
            while (!pending.isEmpty()) {
                const int row = pending.takeLast();
                // Repeated IDs can lead back to a row that was already expanded. Skipping it keeps
                // the walk from going round for ever.
                if (visitedRows.contains(row))
                    continue;
                visitedRows.insert(row);
                const Node &node = tree.rows[row];
                // Leaves the group out together with everything below it, because its children are
                // not added. The slash in the constant belongs to the name of this one row; it is
                // not a path.
                if (skipRelated && node.name == kRelatedTopics)
                    continue;
                // Marks the ID and not the row, so rows that share an ID count as reached
                // together.
                reached.insert(node.id);
                pending += tree.children.value(node.id);
            }
        };
        reach(tree.shown, false);
        // Only the topic trees have a group that is hidden outside a search; for the others both
        // sets are the same.
        if (topics)
            reach(tree.normal, true);
        else
            tree.normal = tree.shown;
    }

    // Composes each HTML slide while its text is at hand and keeps only the references. Whether
    // their targets exist is left to the checks, because links may point into tables that are read
    // later.
    void readSlides(SlideTable &slides)
    {
        if (!m_usable.contains(slides.table))
            return;
        // Ends with a slash, since the file name of a picture is joined to it directly.
        const QString folder = m_location.dataFolder + QLatin1Char('/') + slides.module + QLatin1Char('/');
        PageComposer composer;
        readRows(slides.table, {QStringLiteral("select ID, MASTERID, TYP, PLIK, TRESC, KOLEJ from ") + slides.table},
                 [&](const QVector<QVariant> &row) {
                     Slide slide;
                     slide.id = row.at(0).toInt();
                     slide.topic = intOf(row.at(1), &slide.hasTopic);
                     slide.type = row.at(2).toString();
                     slide.file = row.at(3).toString();
                     slide.order = row.at(5).toInt();
                     // An empty type counts as HTML. The comparison is exact, so a type written as
                     // html has no page composed here and is reported by checkTopics as unknown.
                     if (slide.type.isEmpty() || slide.type == QLatin1String("HTML")) {
                         const QString text = row.at(4).toString();
                         slide.bodySize = text.size();
                         slide.refs = slideReferences(text, folder, composer);
                     }
                     if (!slides.index.contains(slide.id))
                         slides.index.insert(slide.id, slides.rows.size());
                     if (slide.hasTopic)
                         slides.byTopic[slide.topic].append(slides.rows.size());
                     // The slide is emptied by the move, so the look-ups above have to take its ID
                     // and topic first.
                     slides.rows.append(std::move(slide));
                 });
        slides.usable = m_usable.contains(slides.table);
    }

    void readDocuments()
    {
        if (!m_usable.contains(QStringLiteral("DOKUM2")))
            return;
        readRows(QStringLiteral("DOKUM2"), {QStringLiteral("select ID, MASTERID, PLIK, PODGLAD, LINK from DOKUM2")},
                 [&](const QVector<QVariant> &row) {
                     Document document;
                     document.id = row.at(0).toInt();
                     document.group = intOf(row.at(1), &document.hasGroup);
                     document.file = row.at(2).toString();
                     document.preview = row.at(3).toString();
                     document.link = row.at(4).toString();
                     if (!m_documentIndex.contains(document.id))
                         m_documentIndex.insert(document.id, m_documents.size());
                     if (document.hasGroup)
                         m_documentsByGroup[document.group].append(m_documents.size());
                     m_documents.append(document);
                 });
        m_documentsUsable = m_usable.contains(QStringLiteral("DOKUM2"));
    }

    void readQuestions()
    {
        if (!m_usable.contains(QStringLiteral("TEST2")))
            return;
        readRows(QStringLiteral("TEST2"),
                 {QStringLiteral("select ID, MASTERID, PYTANIE, ODPA, ODPB, ODPC, ODPD, POPRAW, LINK from TEST2")},
                 [&](const QVector<QVariant> &row) {
                     Question question;
                     question.id = row.at(0).toInt();
                     question.test = intOf(row.at(1), &question.hasTest);
                     question.question = row.at(2).toString();
                     // The numbers follow the select list above: columns 3 to 6 are ODPA to ODPD,
                     // and POPRAW and LINK come behind them. A column inserted there shifts
                     // everything after it.
                     for (int i = 0; i < 4; ++i)
                         question.answers[i] = row.at(3 + i).toString();
                     question.right = row.at(7).toString();
                     question.link = row.at(8).toString();
                     if (question.hasTest)
                         m_questionsByTest[question.test].append(m_questions.size());
                     m_questions.append(question);
                 });
        m_test2Usable = m_usable.contains(QStringLiteral("TEST2"));
    }

    // Keeps no flag of its own for success. The checks ask m_usable for SLOWNIK instead, and
    // readRows removes the name there when reading fails.
    void readGlossary()
    {
        if (!m_usable.contains(QStringLiteral("SLOWNIK")))
            return;
        const QString folder = m_location.dataFolder + QStringLiteral("/slownik/");
        readRows(QStringLiteral("SLOWNIK"), {QStringLiteral("select ID, TRESC from SLOWNIK")},
                 [&](const QVector<QVariant> &row) {
                     Entry entry;
                     entry.id = row.at(0).toInt();
                     entry.refs = entryReferences(row.at(1).toString(), folder);
                     // A set is enough here, since a link only asks whether an entry exists.
                     m_entryIndex.insert(entry.id);
                     m_entries.append(std::move(entry));
                 });
    }

    // --- checking

    template<typename Rows, typename IdOf> void checkDuplicates(const QString &table, const Rows &rows, IdOf idOf)
    {
        // Gives one finding for each repeated ID however many rows share it: three rows with ID 5
        // make a single finding that says 3 times.
        std::map<int, int> counts;
        for (const auto &row : rows)
            ++counts[idOf(row)];
        for (const auto &[id, count] : counts) {
            if (count > 1)
                error(table, id, "duplicate-id",
                      QStringLiteral("ID occurs %1 times: the program finds only one of these rows").arg(count));
        }
    }

    // A module with nothing in it, or a content set with nothing at all, is not content a learner can use.
    void checkNotEmpty()
    {
        // Each test asks first whether its table could be read, because an unreadable one has no
        // rows either and has already been reported. One topic module may be empty, but not both.
        if (m_definitionsTree.usable && m_tipsTree.usable && m_definitionsTree.rows.isEmpty() &&
            m_tipsTree.rows.isEmpty())
            error(m_definitionsTree.table, std::nullopt, "empty-content",
                  QStringLiteral("neither PRAKTYK1 nor RADY1 holds a topic: both topic modules are empty"));
        // Any type other than G counts as a test, as it does in checkTests. A table holding
        // nothing but groups is therefore empty for a learner.
        const bool anyTest = std::any_of(m_quizTree.rows.cbegin(), m_quizTree.rows.cend(),
                                         [](const Node &node) { return node.type != QLatin1String("G"); });
        if (m_quizTree.usable && !anyTest)
            error(m_quizTree.table, std::nullopt, "empty-content",
                  QStringLiteral("TEST1 holds no tests: the tests module is empty"));
        if (m_usable.contains(QStringLiteral("SLOWNIK")) && m_entries.isEmpty())
            error(QStringLiteral("SLOWNIK"), std::nullopt, "empty-content",
                  QStringLiteral("SLOWNIK holds no entries: the glossary is empty"));
    }

    // Looks at one tree row by row: its parent, its type, and whether a group has anything to
    // list.
    void checkTree(const Tree &tree)
    {
        if (!tree.usable)
            return;
        checkDuplicates(tree.table, tree.rows, [](const Node &n) { return n.id; });
        const bool topics = &tree == &m_definitionsTree || &tree == &m_tipsTree;
        for (const Node &node : tree.rows) {
            checkParent(tree, node);
            checkNodeType(tree, node, topics);
            // An empty group matters only where it can be seen, so a row that is never shown gets
            // no warning about its contents.
            if (!tree.shown.contains(node.id))
                continue;
            const bool childless = tree.children.value(node.id).isEmpty();
            if (topics && node.type != QLatin1String("P") && childless)
                warning(tree.table, node.id, "empty-group", QStringLiteral("group holds nothing: its list is empty"));
            // A group of documents may hold groups as well as documents. When DOKUM2 could not be
            // read the absence of documents proves nothing, so the warning is withheld.
            if (&tree == &m_documentsTree && childless && m_documentsByGroup.value(node.id).isEmpty() &&
                m_documentsUsable)
                warning(tree.table, node.id, "empty-group",
                        QStringLiteral("group holds neither groups nor documents: its list is empty"));
            if (&tree == &m_quizTree && node.type == QLatin1String("G") && childless)
                warning(tree.table, node.id, "empty-group", QStringLiteral("group holds no tests: its list is empty"));
        }
    }

    // Reports a row where the chain to the top level breaks: no POPID, an unknown parent, or a
    // loop. A row that merely hangs below such a place gets no finding of its own, so one mistake
    // does not flood the report.
    void checkParent(const Tree &tree, const Node &node)
    {
        if (!node.hasParent) {
            error(tree.table, node.id, "missing-parent",
                  QStringLiteral("POPID is empty: this row and everything below it are never shown"));
            return;
        }
        // 0 is the top level, which has no row of its own.
        if (node.parent != 0 && !tree.index.contains(node.parent)) {
            error(tree.table, node.id, "missing-parent",
                  QStringLiteral("parent %1 does not exist: this row and everything below it are never shown")
                      .arg(node.parent));
            return;
        }
        if (tree.shown.contains(node.id))
            return;
        // Not reached from the top although its parent exists: below a row without a parent, or on a loop of
        // parents, which is reported once, at its smallest ID.
        QVector<int> chain;
        // Climbs from parent to parent. Each step either ends the climb or adds a new ID to chain,
        // and the first repeated ID is noticed, so it ends however the parents are linked.
        int id = node.id;
        while (true) {
            const Node *current = tree.node(id);
            if (!current || !current->hasParent || current->parent == 0)
                return;
            const qsizetype seen = chain.indexOf(id);
            if (seen >= 0) {
                // From its first occurrence on, the chain is the loop; what stands before only
                // leads into it. If 7 has the parent 3, 3 has 5 and 5 has 3, the climb from 7
                // gives 7, 3, 5 and the loop 3, 5. Row 7 stays silent because it is not in the
                // loop, row 5 because it is not the smallest, and row 3 reports.
                const QVector<int> loop = chain.mid(seen);
                if (*std::min_element(loop.cbegin(), loop.cend()) != node.id || !loop.contains(node.id))
                    return;
                QStringList ids;
                for (int member : loop)
                    ids.append(QString::number(member));
                error(tree.table, node.id, "parent-loop",
                      QStringLiteral("the parents of rows %1 lead round in a loop: they are never shown")
                          .arg(ids.join(QStringLiteral(", "))));
                return;
            }
            chain.append(id);
            id = current->parent;
        }
    }

    // An unknown type is a warning and not an error, because the program still shows the row in
    // some way; meaning says in which. Types are compared in exact letter case.
    void checkNodeType(const Tree &tree, const Node &node, bool topics)
    {
        QString known, meaning;
        if (topics) {
            known = QStringLiteral("P (presentation) or G (group)");
            meaning = QStringLiteral("the module shows the row as a group");
        } else if (&tree == &m_documentsTree) {
            known = QStringLiteral("G (group of groups) or D (group of documents)");
            meaning = QStringLiteral("the module lists the row's documents");
        } else {
            known = QStringLiteral("G (group) or T (test)");
            meaning = QStringLiteral("the module takes the row for a test");
        }
        const bool ok = topics ? node.type == QLatin1String("P") || node.type == QLatin1String("G")
                        : &tree == &m_documentsTree
                            ? node.type == QLatin1String("G") || node.type == QLatin1String("D")
                            : node.type == QLatin1String("G") || node.type == QLatin1String("T");
        if (!ok)
            warning(tree.table, node.id, "unknown-node-type",
                    QStringLiteral("type %1 is not %2: %3").arg(quoted(node.type), known, meaning));
    }

    // Compares slides and topics in both directions: presentations without slides, and slides no
    // presentation shows. Whatever needs the tree is skipped when it could not be read, while
    // files and pages of the slides are checked all the same.
    void checkTopics(const Tree &tree, const SlideTable &slides)
    {
        if (!slides.usable)
            return;
        checkDuplicates(slides.table, slides.rows, [](const Slide &s) { return s.id; });
        if (tree.usable) {
            for (const Node &node : tree.rows) {
                if (node.type == QLatin1String("P") && tree.shown.contains(node.id) &&
                    slides.byTopic.value(node.id).isEmpty())
                    error(tree.table, node.id, "empty-presentation",
                          QStringLiteral("presentation has no slides: it shows an empty page"));
            }
            // Topics that do not exist are left out here: their slides are reported below as
            // having no owner.
            for (auto it = slides.byTopic.cbegin(); it != slides.byTopic.cend(); ++it) {
                if (tree.node(it.key()))
                    checkSlideOrder(tree, slides, it.key(), it.value());
            }
        }
        const QString folder = slides.module;
        for (const Slide &slide : slides.rows) {
            if (tree.usable) {
                // Null for an empty MASTERID and for an unknown one. Both cases are dealt with
                // first, so the type is read only from a topic that exists.
                const Node *topic = slide.hasTopic ? tree.node(slide.topic) : nullptr;
                if (!slide.hasTopic)
                    error(slides.table, slide.id, "missing-owner", QStringLiteral("MASTERID is empty: never shown"));
                else if (!topic)
                    error(slides.table, slide.id, "missing-owner",
                          QStringLiteral("topic %1 does not exist in %2: the slide is never shown")
                              .arg(slide.topic)
                              .arg(tree.table));
                else if (topic->type != QLatin1String("P"))
                    warning(slides.table, slide.id, "owner-is-group",
                            QStringLiteral("topic %1 is a group: its slides show only when a link opens it")
                                .arg(slide.topic));
            }
            if (slide.type == QLatin1String("PNG")) {
                if (slide.file.isEmpty())
                    error(slides.table, slide.id, "missing-file", QStringLiteral("PNG slide names no picture file"));
                else
                    checkFile(slides.table, slide.id, QStringLiteral("picture"), folder, slide.file, true,
                              QStringLiteral("the program refuses it, and the slide shows no picture"));
            } else if (!slide.type.isEmpty() && slide.type != QLatin1String("HTML")) {
                error(slides.table, slide.id, "unknown-slide-type",
                      QStringLiteral("slide type %1 is neither HTML nor PNG: the program reports an unknown slide type")
                          .arg(quoted(slide.type)));
            } else {
                // The size is given with one decimal: 2621440 units read as 2.5.
                if (slide.bodySize > kLargeSlide)
                    warning(slides.table, slide.id, "large-slide",
                            QStringLiteral("slide HTML is %1 MB, over 2 MB: slow to show, and too large for a page "
                                           "handed to a web view whole")
                                .arg(double(slide.bodySize) / (1024 * 1024), 0, 'f', 1));
                // The last argument selects the way a slide window takes the command out of a
                // link.
                checkPage(slides.table, slide.id, slide.refs, folder, true);
            }
        }
    }

    // Reports places held by more than one slide, and places that do not run 1, 2, 3 without a
    // gap. A doubled place is a finding on the slide; a gap belongs to no single slide and is
    // therefore put on the topic in the tree's table.
    void checkSlideOrder(const Tree &tree, const SlideTable &slides, int topic, const QVector<int> &rows)
    {
        QMap<int, QVector<int>> byOrder; // KOLEJ -> slide IDs; an empty KOLEJ reads as 0, as the counter shows it
        for (int row : rows)
            byOrder[slides.rows[row].order].append(slides.rows[row].id);
        for (auto it = byOrder.cbegin(); it != byOrder.cend(); ++it) {
            QVector<int> ids = it.value();
            std::sort(ids.begin(), ids.end());
            // Starts at 1, because the slide with the smallest ID keeps the place and the others
            // are reported against it. If slides 8, 4 and 6 share a place, there are findings for
            // 6 and 8, both naming 4.
            for (int i = 1; i < ids.size(); ++i)
                error(slides.table, ids[i], "slide-order-duplicate",
                      QStringLiteral("KOLEJ %1 is also the place of slide %2 in topic %3")
                          .arg(it.key())
                          .arg(ids[0])
                          .arg(topic));
        }
        // The keys are distinct and ascending, so a doubled place alone is no gap: 1, 2, 2, 3
        // gives 1, 2, 3.
        const QList<int> orders = byOrder.keys();
        bool gapless = true;
        for (int i = 0; i < orders.size(); ++i)
            gapless = gapless && orders[i] == i + 1;
        if (gapless)
            return;
        // At most twelve places are listed. For three slides at 1, 2 and 4 the message says that
        // they run 1, 2, 4 instead of 1 to 3, and quotes the counter of the last slide as Slajd 4
        // z 3.
        QStringList shown;
        for (int i = 0; i < orders.size() && i < 12; ++i)
            shown.append(QString::number(orders[i]));
        if (orders.size() > 12)
            shown.append(QStringLiteral("..."));
        error(tree.table, topic, "slide-order-gap",
              QStringLiteral("slide order (KOLEJ) runs %1 instead of 1 to %2: the counter shows 'Slajd %3 z %4'")
                  .arg(shown.join(QStringLiteral(", ")))
                  .arg(orders.size())
                  .arg(orders.last())
                  .arg(rows.size()));
    }

    void checkDocuments()
    {
        if (!m_documentsUsable)
            return;
        checkDuplicates(QStringLiteral("DOKUM2"), m_documents, [](const Document &d) { return d.id; });
        const QString table = QStringLiteral("DOKUM2");
        const QString folder = QStringLiteral("dokum");
        const QString refused = QStringLiteral("the program refuses it");
        for (const Document &document : std::as_const(m_documents)) {
            if (m_documentsTree.usable && !document.hasGroup)
                error(table, document.id, "missing-owner", QStringLiteral("MASTERID is empty: never shown"));
            else if (m_documentsTree.usable && !m_documentsTree.node(document.group))
                error(table, document.id, "missing-owner",
                      QStringLiteral("group %1 does not exist in DOKUM1: the document is never shown")
                          .arg(document.group));
            // A document file is decoded only when its name ends in .png; for other kinds the
            // check stops at place and existence.
            if (document.file.isEmpty())
                warning(table, document.id, "no-file",
                        QStringLiteral("names no document file: it cannot be saved or printed"));
            else
                checkFile(table, document.id, QStringLiteral("document file"), folder, document.file,
                          document.file.endsWith(QLatin1String(".png"), Qt::CaseInsensitive), refused);
            // The empty template has no column of its own. Its name is derived from the preview's,
            // so a preview form.png also requires form2.png, and without a preview neither can be
            // looked for.
            if (document.preview.isEmpty()) {
                error(table, document.id, "missing-file",
                      QStringLiteral("names no preview picture: opening the document shows an error"));
            } else {
                checkFile(table, document.id, QStringLiteral("preview picture"), folder, document.preview, true,
                          refused);
                checkFile(table, document.id, QStringLiteral("empty-template picture"), folder,
                          templatePicture(document.preview), true, refused);
            }
            // The LINK column holds the command itself. Written form and command are the same
            // here, so a message quotes it once.
            if (!document.link.isEmpty())
                checkLink(table, document.id, document.link, document.link);
        }
    }

    void checkTests()
    {
        if (m_quizTree.usable && m_test2Usable) {
            for (const Node &node : m_quizTree.rows) {
                // Rows of any type but G are taken for tests, and those that are never shown
                // cannot be started, so their number of questions does not matter.
                if (node.type == QLatin1String("G") || !m_quizTree.shown.contains(node.id))
                    continue;
                const int count = m_questionsByTest.value(node.id).size();
                if (count == 0)
                    error(m_quizTree.table, node.id, "no-questions",
                          QStringLiteral("test has no questions: it cannot be started"));
                else if (count < kQuestionsDrawn)
                    warning(m_quizTree.table, node.id, "few-questions",
                            QStringLiteral("test has %1 questions: a run draws %2, so this one is shorter and asks "
                                           "the same questions every time")
                                .arg(count)
                                .arg(kQuestionsDrawn));
            }
        }
        if (!m_test2Usable)
            return;
        const QString table = QStringLiteral("TEST2");
        checkDuplicates(table, m_questions, [](const Question &q) { return q.id; });
        for (const Question &question : std::as_const(m_questions)) {
            if (m_quizTree.usable) {
                // Null both for an empty and for an unknown MASTERID; hasTest then picks the
                // message that fits.
                const Node *test = question.hasTest ? m_quizTree.node(question.test) : nullptr;
                if (!test)
                    error(table, question.id, "missing-owner",
                          question.hasTest
                              ? QStringLiteral("test %1 does not exist in TEST1: the question is never asked")
                                    .arg(question.test)
                              : QStringLiteral("MASTERID is empty: the question is never asked"));
                else if (test->type == QLatin1String("G"))
                    error(table, question.id, "owner-is-group",
                          QStringLiteral("test %1 is a group, not a test: the question is never asked")
                              .arg(question.test));
            }
            if (question.question.trimmed().isEmpty())
                error(table, question.id, "empty-question", QStringLiteral("question text is empty"));
            static const QString letters = QStringLiteral("ABCD");
            for (int i = 0; i < 4; ++i) {
                if (question.answers[i].trimmed().isEmpty())
                    error(table, question.id, "empty-answer", QStringLiteral("answer %1 is empty").arg(letters.at(i)));
            }
            // The size is tested first, because contains alone would accept an empty text or BC,
            // which are parts of ABCD. Small letters are refused too.
            if (question.right.size() != 1 || !letters.contains(question.right))
                error(table, question.id, "bad-answer-letter",
                      QStringLiteral("right answer %1 is not one of A, B, C, D: no answer can be right")
                          .arg(quoted(question.right)));
            if (!question.link.isEmpty())
                checkLink(table, question.id, question.link, question.link);
        }
    }

    void checkGlossary()
    {
        if (!m_usable.contains(QStringLiteral("SLOWNIK")))
            return;
        const QString table = QStringLiteral("SLOWNIK");
        checkDuplicates(table, m_entries, [](const Entry &e) { return e.id; });
        for (const Entry &entry : std::as_const(m_entries))
            checkPage(table, entry.id, entry.refs, QStringLiteral("slownik"), false);
    }

    // Links and pictures of a composed page; folder is the picture folder under dane/.
    void checkPage(const QString &table, int id, const PageRefs &refs, const QString &folder, bool slide)
    {
        // A link or tag that occurs several times on a page is checked once. The set is emptied
        // between the loops because the first stores addresses and the second shortened tags.
        QSet<QString> seen;
        for (const QString &href : refs.hrefs) {
            if (seen.contains(href))
                continue;
            seen.insert(href);
            // The two windows take the command out of an address in different ways, so the same
            // href can be a different command in a slide and in a glossary entry.
            checkLink(table, id, href, slide ? slideLinkCommand(href) : glossaryLinkCommand(href));
        }
        seen.clear();
        for (const PictureRef &picture : refs.pictures) {
            if (seen.contains(picture.tag))
                continue;
            seen.insert(picture.tag);
            // No path means the composer left the tag as written. There is no file to look for, so
            // the finding quotes the tag itself.
            if (picture.path.isEmpty()) {
                error(table, id, "unresolved-picture",
                      (picture.upperCase ? QStringLiteral("picture tag %1 is not in lower case")
                                         : QStringLiteral("picture tag %1 is not written as <img src=\"...\">"))
                              .arg(quoted(picture.tag)) +
                          QStringLiteral(": the page composer leaves its source unresolved and the picture does not "
                                         "show"));
                continue;
            }
            checkPicturePath(table, id, picture, folder);
        }
    }

    // Less strict than checkFile about the place: a picture in a page may lie anywhere under
    // dane/, not only in the folder of its module, because the program serves files from all of
    // it.
    void checkPicturePath(const QString &table, int id, const PictureRef &picture, const QString &folder)
    {
        const QString where = QStringLiteral("dane/") + folder;
        const Located &file = locate(picture.path);
        const QString &found = file.found;
        if (picture.written.isEmpty() || !file.exists) {
            error(table, id, "missing-file",
                  QStringLiteral("picture %1 does not exist in %2").arg(quoted(picture.written), where));
            return;
        }
        if (!inside(found, m_location.dataFolder)) {
            error(table, id, "outside-folder",
                  QStringLiteral("picture %1 lies outside dane/, where the program serves no file")
                      .arg(quoted(picture.written)));
            return;
        }
        if (!file.exact)
            warning(table, id, "file-case",
                    QStringLiteral("picture %1 exists only as %2: the program finds it, but a program that takes "
                                   "names as written (any on Linux) does not")
                        .arg(quoted(picture.written), quoted(QDir(m_location.dataFolder).relativeFilePath(found))));
        checkDecodes(table, id, QStringLiteral("picture"), picture.written, found);
    }

    // A file named in a row, under dane/<folder>/: named there, and there once symbolic links are followed.
    // outsideMeans says what the program does with one that lies elsewhere.
    void checkFile(const QString &table, int id, const QString &what, const QString &folder, const QString &name,
                   bool picture, const QString &outsideMeans)
    {
        const QString base = m_location.dataFolder + QLatin1Char('/') + folder + QLatin1Char('/');
        const Located &file = locate(base + name);
        const QString &found = file.found;
        // Works on the text of the path alone. cleanPath resolves the .. parts without asking the
        // disk, so a name like ../film/a.png is reported as outside its folder even when no such
        // file exists. Backslashes are turned first, since on Linux cleanPath would keep them as
        // ordinary characters.
        const bool named =
            QDir::cleanPath(QString(base + name).replace(QLatin1Char('\\'), QLatin1Char('/'))).startsWith(base);
        // The second test follows symbolic links, which only a file that is there allows. It
        // catches a name that looks right but leads elsewhere.
        if (!named || (file.exists && !inside(found, base))) {
            error(table, id, "outside-folder",
                  QStringLiteral("%1 %2 lies outside dane/%3: %4").arg(what, quoted(name), folder, outsideMeans));
            return;
        }
        if (!file.exists) {
            error(table, id, "missing-file",
                  QStringLiteral("%1 %2 does not exist in dane/%3").arg(what, quoted(name), folder));
            return;
        }
        // Only a warning, and the picture is still decoded below under the name that was found.
        if (!file.exact)
            warning(table, id, "file-case",
                    QStringLiteral("%1 %2 exists only as %3: the program finds it, but a program that takes names "
                                   "as written (any on Linux) does not")
                        .arg(what, quoted(name), quoted(QDir(base).relativeFilePath(found))));
        if (picture)
            checkDecodes(table, id, what, name, found);
    }

    // Many rows name the same files: each is looked up once.
    struct Located
    {
        QString found;       // as the program's case-insensitive look-up finds it
        bool exists = false; // found, and a file
        bool exact = false;  // there under the name as written
    };

    // Returns a reference into the hash. Inserting another path can move the entries, so a caller
    // has to be done with it before it calls locate again.
    const Located &locate(const QString &path)
    {
        auto it = m_located.constFind(path);
        if (it == m_located.cend()) {
            Located file;
            file.found = resolveContentPath(path);
            file.exists = QFileInfo(file.found).isFile();
            file.exact = file.exists && QFileInfo(path).isFile();
            it = m_located.insert(path, file);
        }
        return *it;
    }

    // Remembers the answer for each pair of folder and file. The line feed between them keeps
    // pairs apart that would otherwise join to the same text, such as a with bc and ab with c.
    bool inside(const QString &file, const QString &folder)
    {
        const QString key = folder + QLatin1Char('\n') + file;
        auto it = m_inside.constFind(key);
        if (it == m_inside.cend())
            it = m_inside.insert(key, isInsideFolder(file, folder));
        return *it;
    }

    // Each file is decoded once, however many rows name it, but the finding is added for every one
    // of those rows.
    void checkDecodes(const QString &table, int id, const QString &what, const QString &name, const QString &file)
    {
        auto it = m_decodeErrors.constFind(file);
        if (it == m_decodeErrors.cend()) {
            QImageReader reader(file);
            const QImage image = reader.read();
            it = m_decodeErrors.insert(file, image.isNull() ? reader.errorString() : QString());
        }
        if (!it->isEmpty())
            error(table, id, "bad-picture", QStringLiteral("%1 %2 cannot be decoded: %3").arg(what, quoted(name), *it));
    }

    // Runs the command through the program's own dispatcher against the content read.
    void checkLink(const QString &table, int id, const QString &written, const QString &command)
    {
        // Cleared before each run, because the look-ups only ever set these members: anything left
        // over would be blamed on this link.
        m_messageShown = m_acted = false;
        m_linkCheck.clear();
        m_linkProblem.clear();
        // Calls back into this object, which records what the command asks for. The record is then
        // read in a fixed order: a problem found by a look-up is the most precise and wins, then a
        // message shown to the user, then whether anything was done at all.
        runLinkCommand(*this, command);
        // The two differ for links in pages, where the command was cut out of an address. Showing
        // both lets an author find the link in the source.
        const QString link = written == command
                                 ? QStringLiteral("link %1").arg(quoted(command))
                                 : QStringLiteral("link %1 (command %2)").arg(quoted(written), quoted(command));
        if (!m_linkProblem.isEmpty()) {
            // The temporary from toLatin1 lives until the end of this statement, and add has
            // copied its text by then.
            error(table, id, m_linkCheck.toLatin1().constData(), link + QStringLiteral(": ") + m_linkProblem);
            return;
        }
        const QString text = stripLinkPrefixes(command);
        if (m_messageShown) {
            // A film link that gets here leads out of the film folder: a missing film is reported above.
            const QString film = filmName(text);
            // showMessage does not keep the program's own text, so the reason is worked out again
            // from how the command begins.
            const QString why =
                text.startsWith(QLatin1String("AVI"))
                    ? (film.isEmpty() ? QStringLiteral("names no film")
                                      : QStringLiteral("film %1 lies outside dane/film, where the program plays films "
                                                       "only")
                                            .arg(quoted(film)))
                : text.startsWith(QLatin1String("OR"))
                    ? QStringLiteral("not a well-formed topic command (OR, an action, the module PR, WR, DO or TE, "
                                     "a topic number other than 0, '_', a second number)")
                : text.startsWith(QLatin1String("SL")) ? QStringLiteral("names no glossary entry number")
                                                       : QStringLiteral("not a link command: commands begin with OR, "
                                                                        "SL or AVI");
            error(table, id, "link-refused", link + QStringLiteral(" is refused by the program: ") + why);
            return;
        }
        if (m_acted)
            return;
        // No problem, no message and no action: the command was accepted and had no effect. A
        // command that does not parse as a topic command has no action, so the message quotes an
        // empty one.
        const auto topic = parseTopicCommand(text);
        error(table, id, "link-does-nothing",
              link + (topic && topic->action == QLatin1Char('0')
                          ? QStringLiteral(": the program cannot go to a test; the link does nothing")
                          : QStringLiteral(": action %1 does nothing (0 goes to a topic, 2 and 4 open a window)")
                                .arg(quoted(topic ? QString(topic->action) : QString()))));
    }

    // Returns false so that a look-up can record its problem and refuse in one statement. It sets
    // a general check name, which callers with a more exact one overwrite afterwards. It is const
    // because fileState is, hence the mutable members.
    bool linkProblem(const QString &problem) const
    {
        m_linkCheck = QStringLiteral("link-target-missing");
        m_linkProblem = problem;
        return false;
    }

    // slidesOf falls back in the same way, so a prefix always gets a tree and a slide table that
    // belong together.
    const Tree &treeOf(const QString &prefix) const
    {
        return prefix == QLatin1String("RADY") ? m_tipsTree : m_definitionsTree;
    }
    const SlideTable &slidesOf(const QString &prefix) const
    {
        return prefix == QLatin1String("RADY") ? m_tipsSlides : m_definitionsSlides;
    }

    bool slideOfTopic(const QString &prefix, int topicId, int slideId)
    {
        // 0 stands for no particular slide, so there is nothing to look up.
        if (slideId == 0)
            return true;
        const SlideTable &slides = slidesOf(prefix);
        for (int row : slides.byTopic.value(topicId)) {
            if (slides.rows[row].id == slideId)
                return true;
        }
        // The slide is not under this topic. The index is asked only to say whether it belongs to
        // another topic or does not exist.
        const auto other = slides.index.constFind(slideId);
        if (other == slides.index.cend())
            return linkProblem(QStringLiteral("slide %1 does not exist in %2").arg(slideId).arg(slides.table));
        return linkProblem(QStringLiteral("slide %1 belongs to topic %2, not to %3")
                               .arg(slideId)
                               .arg(slides.rows[*other].topic)
                               .arg(topicId));
    }

    // A group opened as a presentation shows an empty page.
    void presentationHasSlides(const QString &prefix, int topicId)
    {
        if (!slidesOf(prefix).byTopic.value(topicId).isEmpty())
            return;
        const Node *node = treeOf(prefix).node(topicId);
        m_linkCheck = QStringLiteral("link-target-missing");
        m_linkProblem = node && node->type != QLatin1String("P")
                            ? QStringLiteral("topic %1 is a group: the link shows an empty presentation").arg(topicId)
                            : QStringLiteral("topic %1 has no slides: the link shows an empty page").arg(topicId);
    }

    ContentLocation m_location;
    QString m_programFolder;
    // Set only while run reads the tables, and null during the checks.
    FbDatabase *m_db = nullptr;
    // Names of the tables whose columns are as expected and whose reading has not failed.
    QSet<QString> m_usable;
    QVector<Finding> m_findings;

    Tree m_definitionsTree{QStringLiteral("PRAKTYK1")};
    Tree m_tipsTree{QStringLiteral("RADY1")};
    Tree m_documentsTree{QStringLiteral("DOKUM1")};
    Tree m_quizTree{QStringLiteral("TEST1")};
    SlideTable m_definitionsSlides{QStringLiteral("PRAKTYK2"), QStringLiteral("praktyk")};
    SlideTable m_tipsSlides{QStringLiteral("RADY2"), QStringLiteral("rady")};
    QVector<Document> m_documents;
    // Holds positions in m_documents, as does m_documentsByGroup, so that vector must not be
    // reordered once it has been read.
    QHash<int, int> m_documentIndex;
    QHash<int, QVector<int>> m_documentsByGroup;
    bool m_documentsUsable = false;
    QVector<Question> m_questions;
    QHash<int, QVector<int>> m_questionsByTest;
    bool m_test2Usable = false;
    QVector<Entry> m_entries;
    QSet<int> m_entryIndex;
    // This and the two members below remember answers from the disk, on the assumption that the
    // content does not change while it is checked.
    QHash<QString, Located> m_located;
    QHash<QString, bool> m_inside;
    QHash<QString, QString> m_decodeErrors; // file -> why it does not decode; empty when it does

    // Together with the three members below, the outcome of the link being run; checkLink clears
    // them all before each run.
    bool m_messageShown = false;
    bool m_acted = false;
    mutable QString m_linkCheck; // set by the look-ups, some of which the dispatcher calls as const
    mutable QString m_linkProblem;
};

} // namespace

// Accepts a database file, a program folder or a data folder. A file is taken whatever its name,
// and its own folder becomes the data folder. In a folder dane/KOLVA.FDB is tried first, so it
// wins over a KOLVA.FDB lying directly there. The paths returned are absolute.
ContentLocation locateContent(const QString &argument)
{
    const QFileInfo info(argument);
    if (info.isFile())
        return {info.absoluteFilePath(), info.absolutePath()};
    if (info.isDir()) {
        const QDir folder(info.absoluteFilePath());
        if (QFileInfo(folder.filePath(QStringLiteral("dane/KOLVA.FDB"))).isFile())
            return {folder.filePath(QStringLiteral("dane/KOLVA.FDB")), folder.filePath(QStringLiteral("dane"))};
        if (QFileInfo(folder.filePath(QStringLiteral("KOLVA.FDB"))).isFile())
            return {folder.filePath(QStringLiteral("KOLVA.FDB")), folder.absolutePath()};
        throw ContentError(QStringLiteral("%1 holds no dane/KOLVA.FDB").arg(argument));
    }
    throw ContentError(QStringLiteral("no such file or folder: %1").arg(argument));
}

// Makes a new Checker for each call, because it gathers its state in members.
QVector<Finding> checkContent(const ContentLocation &location)
{
    return Checker(location).run();
}

// Gives lines such as TEST2 17: error: question text is empty [empty-question]. Without an ID the
// number and the blank before it are left out.
QString formatFinding(const Finding &finding)
{
    return finding.table + (finding.id ? QLatin1Char(' ') + QString::number(*finding.id) : QString()) +
           (finding.severity == Finding::Severity::Error ? QStringLiteral(": error: ")
                                                         : QStringLiteral(": warning: ")) +
           finding.message + QStringLiteral(" [") + finding.check + QLatin1Char(']');
}

QByteArray findingsJson(const ContentLocation &location, const QVector<Finding> &findings)
{
    QJsonArray list;
    int errors = 0;
    for (const Finding &finding : findings) {
        const bool isError = finding.severity == Finding::Severity::Error;
        // Adds 1 for an error and 0 for a warning. The number of warnings is the remainder, which
        // holds as long as there are just these two severities.
        errors += isError;
        // The id key is present in each object; a finding without an ID gets null there.
        QJsonObject object{{QStringLiteral("severity"), isError ? QStringLiteral("error") : QStringLiteral("warning")},
                           {QStringLiteral("table"), finding.table},
                           {QStringLiteral("id"), finding.id ? QJsonValue(*finding.id) : QJsonValue()},
                           {QStringLiteral("check"), finding.check},
                           {QStringLiteral("message"), finding.message}};
        list.append(object);
    }
    const QJsonObject root{{QStringLiteral("database"), location.databasePath},
                           {QStringLiteral("errors"), errors},
                           {QStringLiteral("warnings"), int(findings.size()) - errors},
                           {QStringLiteral("findings"), list}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QString slideLinkCommand(const QString &href)
{
    const QString text = linkTarget(href).toString();
    const qsizetype cut = std::max(
        {text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')), text.lastIndexOf(QLatin1Char(':'))});
    return text.mid(cut + 1);
}

QString glossaryLinkCommand(const QString &href)
{
    const QString address = linkTarget(href).toString();
    const QString pageFolder =
        kPageUrl.adjusted(QUrl::RemoveFilename | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
    return address.startsWith(pageFolder) ? address.mid(pageFolder.size()) : address;
}

} // namespace kolva::contenttool
