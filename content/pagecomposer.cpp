#include "pagecomposer.h"

#include "pagetemplates.h"

#include <array>
#include <iterator>
#include <utility>

namespace kolva {

namespace {

// QStringView::indexOf(QStringView) is about twice as slow on short lines as looking for the first character with the
// vectorised single-character search and comparing the rest there.
qsizetype findText(QStringView text, QStringView needle, qsizetype from)
{
    const QChar first = needle.front();
    const qsizetype last = text.size() - needle.size();
    while (from <= last) {
        from = text.indexOf(first, from);
        if (from < 0 || from > last)
            return -1;
        if (text.mid(from, needle.size()) == needle)
            return from;
        ++from;
    }
    return -1;
}

bool isBracket(QChar c)
{
    return c == QLatin1Char('<') || c == QLatin1Char('>');
}

// Hits found in the lower-case copy are cut out of the original line at the same positions, so every character is
// mapped on its own and keeps its place (the one letter whose lower case is two characters, U+0130, stays as it is).
// The buffer is reused from line to line. QString::toLower and QChar::toLower are slow on Polish text, hence the
// table for the Latin blocks that hold all letters of the content's code page.
void lowerKeepingPositions(QStringView line, QString &lower)
{
    constexpr char16_t tableSize = 0x180;
    static const auto table = [] {
        std::array<char16_t, tableSize> t{};
        for (char16_t c = 0; c < tableSize; ++c)
            t[c] = char16_t(QChar::toLower(char32_t(c)));
        return t;
    }();
    const qsizetype size = line.size();
    lower.resize(size);
    QChar *out = lower.data();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = line[i].unicode();
        if (c < tableSize) {
            out[i] = QChar(table[c]);
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && line[i + 1].isLowSurrogate()) {
            const char32_t folded = QChar::toLower(QChar::surrogateToUcs4(line[i], line[i + 1]));
            if (QChar::requiresSurrogates(folded)) {
                out[i] = QChar(QChar::highSurrogate(folded));
                out[i + 1] = QChar(QChar::lowSurrogate(folded));
            } else {
                out[i] = line[i];
                out[i + 1] = line[i + 1];
            }
            ++i;
        } else {
            out[i] = QChar(QChar::toLower(char32_t(c)));
        }
    }
}

bool highlightLine(QString &line, const QString &phrase, QString &lower)
{
    lowerKeepingPositions(line, lower);
    const QStringView lowerView(lower);
    qsizetype hit = findText(lowerView, phrase, 0);
    if (hit < 0)
        return false;
    const qsizetype n = phrase.size();
    const QStringView text(line);
    const qsizetype size = text.size();
    QString out;
    out.reserve(size + 64);
    // Each tag test sees only what follows the previous hit. nextBracket is kept as the first bracket at or after
    // restStart: the backward scan needs to go no further down, or not at all when that bracket lies past the hit,
    // and the forward scan reuses it until a hit lies beyond it. A line with many hits stays linear.
    qsizetype restStart = 0;
    qsizetype nextBracket = 0;
    while (nextBracket < size && !isBracket(text[nextBracket]))
        ++nextBracket;
    while (hit >= 0) {
        out.append(text.mid(restStart, hit - restStart));
        bool openBefore = false;
        if (nextBracket <= hit) {
            qsizetype i = hit;
            while (!isBracket(text[i]))
                --i;
            openBefore = text[i] == QLatin1Char('<');
        }
        const qsizetype after = hit + n;
        if (nextBracket < after) {
            nextBracket = after;
            while (nextBracket < size && !isBracket(text[nextBracket]))
                ++nextBracket;
        }
        const bool closeAfter = nextBracket < size && text[nextBracket] == QLatin1Char('>');
        if (!openBefore && !closeAfter) {
            out.append(u"<span>");
            out.append(text.mid(hit, n));
            out.append(u"</span>");
        } else {
            out.append(text.mid(hit, n));
        }
        restStart = after;
        hit = findText(lowerView, phrase, restStart);
    }
    out.append(text.mid(restStart));
    line = out;
    return true;
}

// One-letter words are tied to the next word by ten replace-all passes, " w " to " w&nbsp;" first and " O " to
// " O&nbsp;" last. They are done here in one scan: a pass only ever takes the space after its letter, which is the
// space before the next one-letter word, so a word stays unbound exactly when the word right before it was bound by
// the same or an earlier pass.
constexpr char16_t bindingOrder[] = {u'w', u'i', u'a', u'z', u'o', u'W', u'I', u'A', u'Z', u'O'};

int bindingPass(QChar c)
{
    for (int pass = 0; pass < int(std::size(bindingOrder)); ++pass) {
        if (bindingOrder[pass] == c.unicode())
            return pass;
    }
    return -1;
}

bool bindOneLetterWords(QString &line)
{
    const QStringView text(line);
    const qsizetype size = text.size();
    QString out;
    qsizetype copied = 0;
    qsizetype previousBound = -2; // no word can sit right before the first one
    int previousPass = 0;
    for (qsizetype j = 1; j + 1 < size; ++j) {
        if (text[j + 1] != QLatin1Char(' ') || text[j - 1] != QLatin1Char(' '))
            continue;
        const int pass = bindingPass(text[j]);
        if (pass < 0 || (previousBound == j - 2 && previousPass <= pass))
            continue;
        if (out.isNull())
            out.reserve(size + 64);
        out.append(text.mid(copied, j + 1 - copied));
        out.append(u"&nbsp;");
        copied = j + 2;
        previousBound = j;
        previousPass = pass;
    }
    if (copied == 0)
        return false;
    out.append(text.mid(copied));
    line = out;
    return true;
}

// Elements whose content is no running text of the slide: scripts and style sheets are code, and pre and textarea
// show their text exactly as written. Neither binding nor highlighting reaches into them.
constexpr std::array<QLatin1String, 4> rawElements = {QLatin1String("script"), QLatin1String("style"),
                                                      QLatin1String("pre"), QLatin1String("textarea")};

// The raw element whose start tag begins at "<" at position at, or -1.
int rawElementAt(QStringView text, qsizetype at)
{
    // Most tags of a slide are none of these, and their first letter says so (measured: checking every name at every
    // tag took a third of a slide's composing).
    const auto candidates = [&]() -> std::pair<int, int> {
        switch (at + 1 < text.size() ? char16_t(text[at + 1].unicode() | 0x20) : 0) {
        case u's':
            return {0, 2};
        case u'p':
            return {2, 3};
        case u't':
            return {3, 4};
        default:
            return {0, 0};
        }
    }();
    for (int element = candidates.first; element < candidates.second; ++element) {
        const QLatin1String name = rawElements[element];
        const qsizetype end = at + 1 + name.size();
        if (end > text.size())
            continue;
        qsizetype i = 0;
        while (i < name.size() && char16_t(text[at + 1 + i].unicode() | 0x20) == char16_t(name[i].unicode()))
            ++i;
        if (i < name.size())
            continue;
        // "<pre>" and "<pre class=...>", never "<preface>".
        if (end == text.size() || text[end] == QLatin1Char('>') || text[end] == QLatin1Char('/') || text[end].isSpace())
            return element;
    }
    return -1;
}

// The start ("<") of the next raw element in text from position from on, setting open to it; text's size when there is
// none. A plain loop: a call of indexOf() for each tag cost more than the scan itself.
qsizetype nextRawStart(QStringView text, qsizetype from, int &open)
{
    const char16_t *chars = text.utf16();
    for (qsizetype lt = from; lt < text.size(); ++lt) {
        if (chars[lt] == u'<' && (open = rawElementAt(text, lt)) >= 0)
            return lt;
    }
    return text.size();
}

// The position after the end tag's ">" of the open raw element, from position from on, clearing open; -1 when the
// element goes on past the line (an end tag broken over lines ends it all the same).
qsizetype rawEndAfter(QStringView text, qsizetype from, int &open)
{
    // A start tag never matches "</name".
    const qsizetype endStart = text.indexOf(QLatin1String("</") + rawElements[open], from, Qt::CaseInsensitive);
    const qsizetype rawEnd = endStart < 0 ? -1 : text.indexOf(QLatin1Char('>'), endStart);
    if (endStart >= 0)
        open = -1;
    return rawEnd < 0 ? -1 : rawEnd + 1;
}

// Which lines a raw element touches (open at the line's start, or starting in it), in one scan: only those are cut
// into pieces, the others are changed whole.
QVector<bool> linesTouchedByRawElements(const QStringList &lines)
{
    QVector<bool> touched(lines.size(), false);
    int open = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView text(lines[i]);
        qsizetype from = 0;
        touched[i] = open >= 0;
        while (from >= 0 && from < text.size()) {
            if (open < 0) {
                from = nextRawStart(text, from, open);
                if (from == text.size())
                    break;
                touched[i] = true;
            }
            from = rawEndAfter(text, from, open);
        }
    }
    return touched;
}

// Calls change(piece) for the parts of a line outside raw elements and keeps the rest as it is; open carries the raw
// element still open at the end of a line (-1: none) to the next. A raw part runs from its start tag's "<" to its end
// tag's ">". Returns whether the line changed.
template<typename Change> bool changeOutsideRawElements(QString &line, int &open, Change change)
{
    const QStringView text(line);
    qsizetype rawStart = open < 0 ? nextRawStart(text, 0, open) : 0;
    if (rawStart == text.size())
        return change(line);
    QString out;
    bool changed = false;
    qsizetype from = 0;
    while (from < text.size()) {
        if (from < rawStart) {
            QString piece = text.mid(from, rawStart - from).toString();
            changed = change(piece) || changed;
            out += piece;
            from = rawStart;
            if (from >= text.size())
                break;
        }
        const qsizetype after = rawEndAfter(text, from, open);
        if (after < 0) {
            out += text.mid(from);
            break;
        }
        out += text.mid(from, after - from);
        from = after;
        rawStart = nextRawStart(text, from, open);
    }
    if (changed)
        line = out;
    return changed;
}

// Changes each line outside its raw elements; touched says which lines have any (linesTouchedByRawElements).
template<typename Change> void changeLines(QStringList &lines, const QVector<bool> &touched, Change change)
{
    int open = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (touched[i])
            changeOutsideRawElements(lines[i], open, change);
        else
            change(lines[i]);
    }
}

void highlightLines(QStringList &lines, const QVector<bool> &touched, const QString &phrase)
{
    if (phrase.isEmpty())
        return;
    QString lower;
    changeLines(lines, touched, [&](QString &piece) { return highlightLine(piece, phrase, lower); });
}

} // namespace

bool isOutsideTag(const QString &line, int p, int n)
{
    const qsizetype size = line.size();
    bool openBefore = false;
    for (qsizetype i = qMin<qsizetype>(p, size) - 1; i >= 0; --i) {
        if (isBracket(line.at(i))) {
            openBefore = line.at(i) == QLatin1Char('<');
            break;
        }
    }
    bool closeAfter = false;
    for (qsizetype i = qMax<qsizetype>(qsizetype(p) + n - 1, 0); i < size; ++i) {
        if (isBracket(line.at(i))) {
            closeAfter = line.at(i) == QLatin1Char('>');
            break;
        }
    }
    return !openBefore && !closeAfter;
}

void highlightPhrase(QStringList &lines, const QString &phrase)
{
    if (!phrase.isEmpty())
        highlightLines(lines, linesTouchedByRawElements(lines), phrase);
}

void PageComposer::start()
{
    headerLines = splitLines(loadTemplate(1001));
    footerLines = splitLines(loadTemplate(1002));
}

void PageComposer::stop()
{
    headerLines.clear();
    footerLines.clear();
    bodyLines.clear();
    pageLines.clear();
}

// The page is the header, the centring table around the slide, and the footer, joined into one text and split into
// lines again. No replacement can reach across a line end, so each slide line is transformed on its own, lines that
// need no change are shared with bodyLines instead of copied, and the template lines are taken over as they are.
void PageComposer::composeSlidePage(const QString &slideText, const QString &phrase, const QString &slideFolder)
{
    bodyLines = splitLines(slideText);
    // Highlighting adds no raw element, nor does the pictures' folder: the lines found here stay the ones touched.
    const QVector<bool> touched = linesTouchedByRawElements(bodyLines);
    highlightLines(bodyLines, touched, phrase);

    const QString source = QStringLiteral("<img src=\"");
    const QString folderSource = source + slideFolder;
    const bool folderBreaksLines = slideFolder.contains(QLatin1Char('\r')) || slideFolder.contains(QLatin1Char('\n'));

    QStringList page;
    page.reserve(headerLines.size() + bodyLines.size() + footerLines.size() + 2);
    page += headerLines;
    page.append(QStringLiteral("<table id=\"tg\"><tr><td id=\"tg\"> "));
    int open = -1;
    for (qsizetype i = 0; i < bodyLines.size(); ++i) {
        QString line = bodyLines.at(i);
        // Any line holding the exact form also holds "<img", the condition for rewriting at all.
        if (findText(line, source, 0) >= 0)
            line.replace(source, folderSource);
        if (touched[i])
            changeOutsideRawElements(line, open, bindOneLetterWords);
        else
            bindOneLetterWords(line);
        if (folderBreaksLines)
            page += splitLines(line + QLatin1String("\r\n"));
        else
            page.append(line);
    }
    page.append(QStringLiteral("</td></tr></table> "));
    page += footerLines;
    pageLines = std::move(page);
}

} // namespace kolva
