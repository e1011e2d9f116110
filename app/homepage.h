#pragma once

#include <QString>

namespace kolva {

// Writes the home page and its pictures into the working folder, each through a new file renamed into place (a link
// planted there is replaced, never followed). Returns the page's path; empty when there is no working folder.
// continueText and continueCommand, when given, add a link to the place the learner left ("Kontynuuj: ...").
QString writeHomePage(const QString &workingFolder, const QString &continueText = QString(),
                      const QString &continueCommand = QString());

// The home page's HTML with a paragraph linking to command before the end of its body; the text is escaped.
QString withContinueLink(const QString &page, const QString &text, const QString &command);

// A script that makes the shown home page's link what withContinueLink() writes: its text and command changed, the
// paragraph added where the page has none, or taken away when text is empty. The strings reach it as JSON literals.
QString continueLinkScript(const QString &text, const QString &command);

} // namespace kolva
