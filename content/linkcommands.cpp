/*
 * Turns the text commands behind links into calls on LinkTargets. runLinkCommand() strips the
 * prefixes, picks the kind of command by its first letters and reports anything it doesn't know as
 * a message. Topic commands are parsed completely before a target is called, so a malformed one
 * changes nothing on screen. topicLinkCommand() goes the other way and builds text that
 * parseTopicCommand() reads back.
 */
#include "linkcommands.h"

#include <QDir>
#include <QObject>
#include <QRegularExpression>

namespace kolva {

int toIntOr(const QString &text, int fallback)
{
    // toInt() alone would also accept blanks around the number, as in " 7 ".
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    if (!number.match(text).hasMatch())
        return fallback;
    // The pattern sets no limit on the digits, so "99999999999" gets this far and overflows; ok
    // turns it into the fallback.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : fallback;
}

// Each prefix is removed once, in this order and in this exact case: "about:blankSL_5" becomes
// "SL_5". A "blank" without "about:" goes too.
QString stripLinkPrefixes(const QString &text)
{
    QString rest = text;
    if (rest.startsWith(QLatin1String("about:")))
        rest.remove(0, 6);
    if (rest.startsWith(QLatin1String("blank")))
        rest.remove(0, 5);
    return rest;
}

int glossaryEntryOf(const QString &command)
{
    const QString text = stripLinkPrefixes(command);
    // The third character is skipped unchecked, whatever separator it is. "SL_12" gives 12, while
    // "SL_x" and "SL_-3" give 0.
    const int id = text.startsWith(QLatin1String("SL")) ? toIntOr(text.mid(3), 0) : 0;
    return id > 0 ? id : 0; // entries are numbered from 1
}

QString topicLinkCommand(const QString &tablePrefix, int topicId, int slideId)
{
    // Any prefix other than "RADY" is written as "PR", so callers should pass only the two the
    // command is meant for.
    const QString code = tablePrefix == QLatin1String("RADY") ? QStringLiteral("WR") : QStringLiteral("PR");
    return QStringLiteral("OR0_%1_%2_%3").arg(code).arg(topicId).arg(slideId);
}

std::optional<TopicCommand> parseTopicCommand(const QString &text)
{
    // The length test makes at(2) below valid. "OR2_PR_15_0" then reads as action "2", code "PR",
    // topic 15 and slide 0; the separators after the action and the code are skipped unchecked.
    if (text.size() < 4 || !text.startsWith(QLatin1String("OR")))
        return std::nullopt;
    TopicCommand command;
    command.action = text.at(2);
    QString rest = text.mid(4);
    const QString code = rest.left(2);
    if (code == QLatin1String("PR"))
        command.tablePrefix = QStringLiteral("PRAKTYK");
    else if (code == QLatin1String("WR"))
        command.tablePrefix = QStringLiteral("RADY");
    else if (code == QLatin1String("DO"))
        command.tablePrefix = QStringLiteral("DOKUM");
    else if (code == QLatin1String("TE"))
        command.tablePrefix = QStringLiteral("TEST");
    else
        return std::nullopt;
    rest = rest.mid(3);
    const qsizetype underscore = rest.indexOf(QLatin1Char('_'));
    if (underscore < 0)
        return std::nullopt;
    // Rows are numbered from 1; a slide of 0 is the presentation's first.
    command.topicId = toIntOr(rest.left(underscore), 0);
    if (command.topicId <= 0)
        return std::nullopt;
    // The fallback is -1 because 0 is a valid slide. Everything after the underscore must be the
    // number, so "15_0_1" is refused.
    command.slideId = toIntOr(rest.mid(underscore + 1), -1);
    if (command.slideId < 0)
        return std::nullopt;
    return command;
}

QString filmName(const QString &command)
{
    return command.mid(4);
}

QString filmTitle(const QString &name)
{
    // Takes off four characters, whatever they are: "a_b_c.avi" gives "a b_c". qMax keeps the
    // count from going negative for shorter names, which give an empty title.
    QString title = name.left(qMax<qsizetype>(0, name.size() - 4));
    const qsizetype underscore = title.indexOf(QLatin1Char('_'));
    if (underscore >= 0)
        title[underscore] = QLatin1Char(' ');
    return title;
}

namespace {

// Presentations are minimised even when the topic then turns out not to exist. A "TEST" command
// matches neither branch and ends without a message.
void goToTopic(LinkTargets &targets, const TopicCommand &command)
{
    if (targets.anyPresentationOpen())
        targets.minimizeAllPresentations();
    const QString where = QString::number(command.topicId) + QLatin1Char(':') + QString::number(command.slideId);
    if (command.tablePrefix == QLatin1String("PRAKTYK") || command.tablePrefix == QLatin1String("RADY")) {
        if (!targets.showTopic(command.tablePrefix, command.topicId, command.slideId))
            targets.showMessage(QObject::tr("Nie znaleziono ") + where + QStringLiteral(" w tabeli '") +
                                command.tablePrefix + QStringLiteral("'."));
    } else if (command.tablePrefix == QLatin1String("DOKUM")) {
        // Asked for before the page changes, so that it describes the view being left and not the
        // documents page.
        const QString returnLink = targets.currentViewLink();
        targets.showDocumentsPage();
        if (targets.showDocument(command.topicId, command.slideId, returnLink))
            targets.documentShown();
        else
            targets.showMessage(QObject::tr("Nie znaleziono ") + where + QStringLiteral(" w tabeli 'DOKUMENTY'."));
    }
}

} // namespace

void runLinkCommand(LinkTargets &targets, const QString &command)
{
    const QString text = stripLinkPrefixes(command);
    if (text.startsWith(QLatin1String("OR"))) {
        const auto topic = parseTopicCommand(text);
        if (!topic) {
            targets.showMessage(QObject::tr("Błędne CMD: '") + text + QLatin1Char('\''));
            return;
        }
        // Other action characters parse as valid but do nothing here, without a message.
        if (topic->action == QLatin1Char('0'))
            goToTopic(targets, *topic);
        else if (topic->action == QLatin1Char('2') || topic->action == QLatin1Char('4'))
            targets.openPresentation(topic->tablePrefix, topic->topicId, topic->slideId,
                                     topic->action == QLatin1Char('2'), text);
    } else if (text.startsWith(QLatin1String("SL"))) {
        const int id = glossaryEntryOf(text);
        if (id > 0)
            targets.showEntry(id);
        else
            targets.showMessage(QObject::tr("Błędny link do słownika: '") + text + QLatin1Char('\''));
    } else if (text.startsWith(QLatin1String("AVI"))) {
        const QString name = filmName(text);
        // Appended without a separator, so programFolder() has to end with "/".
        const QString folder = targets.programFolder() + QStringLiteral("dane/film/");
        const QString path = folder + name;
        // The name comes from the content: it may lead into a subfolder, never out of the film folder.
        const QString clean = QDir::cleanPath(path);
        // cleanPath() resolves ".." in the text alone: "../x.avi" lands in "dane/" and is
        // OutsideFolder. The slash ending folder matters, as it keeps a sibling like "dane/film2/"
        // from matching. An empty name or "." cleans to the folder without its slash, hence the
        // second comparison and NotAFile. Only paths within the folder reach fileState().
        const ContentFileState state =
            !clean.startsWith(folder)
                ? (clean + QLatin1Char('/') == folder ? ContentFileState::NotAFile : ContentFileState::OutsideFolder)
                : targets.fileState(path, folder);
        if (state == ContentFileState::Usable)
            targets.playFilm(path, filmTitle(name));
        else if (state == ContentFileState::Missing)
            targets.showMessage(QObject::tr("Brak pliku '") + path + QLatin1Char('\''));
        else
            targets.showMessage(refusedFileMessage(state, path));
    } else {
        targets.showMessage(QObject::tr("Nieznane polecenie: '") + text + QLatin1Char('\''));
    }
}

} // namespace kolva
