#pragma once

#include "contentfiles.h"

#include <QString>

#include <optional>

namespace kolva {

// A whole decimal number with an optional sign, or the default when the text is anything else.
int toIntOr(const QString &text, int fallback);

// "about:" and then "blank" in front of a command are left out (links of pages loaded into a blank document).
QString stripLinkPrefixes(const QString &text);

struct TopicCommand
{
    QChar action;        // '0' go to, '2' window with thumbnails, '4' window without, others: nothing
    QString tablePrefix; // "PRAKTYK", "RADY", "DOKUM" or "TEST"
    int topicId = 0;
    int slideId = 0;
};

// Reads "OR" c sep code sep topic "_" second; empty when the command is invalid.
std::optional<TopicCommand> parseTopicCommand(const QString &text);

// The glossary entry a glossary command ("SL_<id>") goes to; 0 for any other command.
int glossaryEntryOf(const QString &command);

// "OR0_PR_<topic>_<slide>" going to a slide of the definitions module ("PRAKTYK"), "OR0_WR_..." of the tips ("RADY").
QString topicLinkCommand(const QString &tablePrefix, int topicId, int slideId);

// The film command's file name and the title shown by the player (extension left out, the first "_" a blank).
QString filmName(const QString &command);
QString filmTitle(const QString &name);

// What running a command may do; the main window provides it.
class LinkTargets
{
public:
    virtual ~LinkTargets() = default;
    virtual void showMessage(const QString &text) = 0;
    virtual bool anyPresentationOpen() const = 0;
    virtual void minimizeAllPresentations() = 0;
    // Shows a topic of "PRAKTYK" or "RADY" and, when found, makes its page the active one.
    virtual bool showTopic(const QString &tablePrefix, int topicId, int slideId) = 0;
    virtual QString currentViewLink() = 0;
    virtual void showDocumentsPage() = 0;
    virtual bool showDocument(int groupId, int documentId, const QString &returnLink) = 0;
    virtual void documentShown() = 0; // the page change handling and the delayed focus of the documents lists
    virtual void openPresentation(const QString &tablePrefix, int topicId, int slideId, bool withStrip,
                                  const QString &key) = 0;
    virtual void showEntry(int id) = 0;
    // Whether path, a film named by a link, is a file the program may play from folder.
    virtual ContentFileState fileState(const QString &path, const QString &folder) const = 0;
    virtual void playFilm(const QString &path, const QString &title) = 0;
    virtual QString programFolder() const = 0;
};

// Runs a link command against the targets, with every message of a wrong command or a missing target.
void runLinkCommand(LinkTargets &targets, const QString &command);

} // namespace kolva
