// Slide texts and search phrases reach the page composer from the content and from the user. The composer works
// line by line with single scans for speed; here every page is also composed the plain way the page rules describe
// it (the whole text, one replace-all pass per one-letter word, each hit tested on the unprocessed remainder), and
// the two must agree.
//
// Input: the first byte chooses windows-1250 (even) or UTF-8 (odd) for the rest, which is the phrase, a line break,
// the slide folder, a line break and the slide text.
#include "pagecomposer.h"
#include "pagetemplates.h"
#include "windows1250.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QString lowerCase(const QString &text)
{
    // Character by character, so that positions in the lower-case copy are positions in the text.
    QString lower = text;
    for (qsizetype i = 0; i < lower.size(); ++i) {
        const QChar c = lower.at(i);
        if (c.isHighSurrogate() && i + 1 < lower.size() && lower.at(i + 1).isLowSurrogate()) {
            const char32_t folded = QChar::toLower(QChar::surrogateToUcs4(c, lower.at(i + 1)));
            if (QChar::requiresSurrogates(folded)) {
                lower[i] = QChar(QChar::highSurrogate(folded));
                lower[i + 1] = QChar(QChar::lowSurrogate(folded));
            }
            ++i;
        } else {
            lower[i] = QChar(char16_t(QChar::toLower(char32_t(c.unicode()))));
        }
    }
    return lower;
}

// p 1-based, as the page rules count.
bool outsideTag(const QString &line, qsizetype p, qsizetype n)
{
    bool openBefore = false;
    for (qsizetype i = p; i >= 1; --i) {
        const QChar c = line.at(i - 1);
        if (c == QLatin1Char('<') || c == QLatin1Char('>')) {
            openBefore = c == QLatin1Char('<');
            break;
        }
    }
    bool closeAfter = false;
    for (qsizetype i = p + n; i <= line.size(); ++i) {
        const QChar c = line.at(i - 1);
        if (c == QLatin1Char('<') || c == QLatin1Char('>')) {
            closeAfter = c == QLatin1Char('>');
            break;
        }
    }
    return !openBefore && !closeAfter;
}

QString highlighted(const QString &line, const QString &phrase)
{
    QString rest = line;
    QString out;
    const qsizetype n = phrase.size();
    qsizetype p = lowerCase(rest).indexOf(phrase) + 1;
    if (p == 0)
        return line;
    while (p > 0) {
        out += rest.left(p - 1);
        const QString hit = rest.mid(p - 1, n);
        if (outsideTag(rest, p, n))
            out += QStringLiteral("<span>") + hit + QStringLiteral("</span>");
        else
            out += hit;
        rest.remove(0, p + n - 1);
        p = lowerCase(rest).indexOf(phrase) + 1;
    }
    return out + rest;
}

QStringList plainPage(const QStringList &header, const QStringList &footer, const QString &slideText,
                      const QString &phrase, const QString &folder)
{
    QStringList lines = kolva::splitLines(slideText);
    if (!phrase.isEmpty()) {
        for (QString &line : lines)
            line = highlighted(line, phrase);
    }
    QString body = kolva::joinLines(lines);
    if (body.contains(QLatin1String("<img")))
        body.replace(QStringLiteral("<img src=\""), QStringLiteral("<img src=\"") + folder);
    for (const char letter : {'w', 'i', 'a', 'z', 'o', 'W', 'I', 'A', 'Z', 'O'}) {
        const QString word = QStringLiteral(" ") + QLatin1Char(letter) + QLatin1Char(' ');
        body.replace(word, QStringLiteral(" ") + QLatin1Char(letter) + QStringLiteral("&nbsp;"));
    }
    const QString page = kolva::joinLines(header) + QStringLiteral("<table id=\"tg\"><tr><td id=\"tg\"> \n") + body +
                         QStringLiteral("</td></tr></table> \n") + kolva::joinLines(footer);
    return kolva::splitLines(page);
}

void report(const QStringList &expected, const QStringList &actual)
{
    std::fprintf(stderr, "expected %d lines, composed %d\n", int(expected.size()), int(actual.size()));
    for (qsizetype i = 0; i < qMax(expected.size(), actual.size()); ++i) {
        const QString e = expected.value(i), a = actual.value(i);
        if (e != a) {
            std::fprintf(stderr, "line %d\n  expected: %s\n  composed: %s\n", int(i), e.toUtf8().constData(),
                         a.toUtf8().constData());
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    const QString text = (data[0] & 1) ? QString::fromUtf8(bytes) : kolva::fromWindows1250(bytes);
    const qsizetype firstBreak = text.indexOf(QLatin1Char('\n'));
    const qsizetype secondBreak = firstBreak < 0 ? -1 : text.indexOf(QLatin1Char('\n'), firstBreak + 1);
    // The phrase arrives in lower case and on one line (the search field).
    const QString phrase = lowerCase(text.left(firstBreak < 0 ? text.size() : firstBreak)).remove(QLatin1Char('\r'));
    const QString folder = firstBreak < 0 ? QString() : text.mid(firstBreak + 1, secondBreak - firstBreak - 1);
    const QString slideText = secondBreak < 0 ? QString() : text.mid(secondBreak + 1);

    static kolva::PageComposer composer = [] {
        kolva::PageComposer c;
        c.start();
        return c;
    }();
    composer.composeSlidePage(slideText, phrase, folder);
    const QStringList expected = plainPage(composer.headerLines, composer.footerLines, slideText, phrase, folder);
    if (composer.pageLines != expected) {
        report(expected, composer.pageLines);
        std::abort();
    }

    for (qsizetype p = 0; p <= slideText.size() + 1 && p < 64; ++p)
        kolva::isOutsideTag(slideText, int(p), int(phrase.size()));
    return 0;
}
