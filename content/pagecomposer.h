#pragma once

#include <QString>
#include <QStringList>

namespace kolva {

// p is the 1-based position of a hit of length n in line. The hit is outside a tag unless the nearest angle
// bracket before it (the hit's first character included) is "<" or the nearest one after it is ">".
bool isOutsideTag(const QString &line, int p, int n);

// Wraps every hit of phrase (given in lower case) in "<span>"..."</span>", keeping the hit as written, unless it
// lies inside a tag or inside a script, style, pre or textarea element. Lines are searched one by one, so a phrase
// never spans a line break.
void highlightPhrase(QStringList &lines, const QString &phrase);

// Turns stored slide texts into complete pages. The templates are read once in Start(), not per page.
class PageComposer
{
public:
    void start(); // throws TemplateError
    void stop();

    // Leaves the page in pageLines; join it with JoinLines to hand it to a browser.
    void composeSlidePage(const QString &slideText, const QString &phrase, const QString &slideFolder);

    QStringList headerLines;
    QStringList footerLines;
    QStringList bodyLines;
    QStringList pageLines;
};

} // namespace kolva
