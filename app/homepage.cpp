/*
 * Produces the home page in the working folder and keeps its "continue" link current.
 * writeHomePage() loads the template, passes it through withContinueLink(), encodes it as
 * Windows-1250 and writes it with its pictures; continueLinkScript() makes the same change to a
 * page already loaded. The two ways meet in the paragraph id "kontynuuj", which must stay the same
 * in both.
 */
#include "homepage.h"

#include "applog.h"
#include "folders.h"
#include "pagetemplates.h"
#include "windows1250.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace kolva {

namespace {

// The folder must end in "/", as the name is appended as it is. A resource that cannot be opened
// is skipped silently; a failed write is only logged.
void writeResourceFile(const QString &folder, const QString &resourceName, const QString &fileName)
{
    QFile resource(QStringLiteral(":/rcdata/") + resourceName);
    if (!resource.open(QIODevice::ReadOnly))
        return;
    if (!writeFileReplacing(folder + fileName, resource.readAll()))
        qCWarning(lcApp) << "cannot write a picture of the home page";
}

} // namespace

QString withContinueLink(const QString &page, const QString &text, const QString &command)
{
    // The last closing tag is taken, in either letter case; a page without one comes back
    // unchanged.
    const int end = page.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
    if (text.isEmpty() || command.isEmpty() || end < 0)
        return page;
    // Both values go through one arg() call, so a "%2" inside the command is not taken for a
    // placeholder. Escaping turns "A & B" into "A &amp; B".
    const QString paragraph = QStringLiteral("<p id=\"kontynuuj\"><b><a href=\"%1\">%2</a></b></p>\r\n")
                                  .arg(command.toHtmlEscaped(), text.toHtmlEscaped());
    return QString(page).insert(end, paragraph);
}

QString writeHomePage(const QString &workingFolder, const QString &continueText, const QString &continueCommand)
{
    if (workingFolder.isEmpty()) {
        qCWarning(lcApp) << "no working folder: the home page is not shown";
        return QString();
    }
    const QString path = workingFolder + QStringLiteral("sg.html");
    const QString page = withContinueLink(joinLines(splitLines(loadTemplate(1003))), continueText, continueCommand);
    // A failed write is only logged, and the path is returned all the same.
    if (!writeFileReplacing(path, toWindows1250(page)))
        qCWarning(lcApp) << "cannot write the home page";
    writeResourceFile(workingFolder, QStringLiteral("PNG_SG00"), QStringLiteral("SG_PlytaCD.png"));
    writeResourceFile(workingFolder, QStringLiteral("PNG_SG01"), QStringLiteral("SG_TytulProgramu01.png"));
    writeResourceFile(workingFolder, QStringLiteral("PNG_SG02"), QStringLiteral("SG_TytulProgramu02.png"));
    writeResourceFile(workingFolder, QStringLiteral("PNG_SG03"), QStringLiteral("SG_TytulProgramu03.png"));
    writeResourceFile(workingFolder, QStringLiteral("PNG_SG04"), QStringLiteral("SG_Wydawca.png"));
    return path;
}

QString continueLinkScript(const QString &text, const QString &command)
{
    // The compact array serves as the argument list of apply(): text A"B with command x gives
    // ["A\"B","x"]. No HTML escaping is needed, since the script sets textContent and an
    // attribute.
    const QByteArray arguments = QJsonDocument(QJsonArray{text, command}).toJson(QJsonDocument::Compact);
    return QStringLiteral("(function (text, command) {"
                          " var paragraph = document.getElementById('kontynuuj');"
                          " if (!text || !command) { if (paragraph) paragraph.remove(); return; }"
                          " if (!paragraph) {"
                          "  paragraph = document.createElement('p'); paragraph.id = 'kontynuuj';"
                          "  paragraph.appendChild(document.createElement('b')).appendChild(document.createElement('a'));"
                          "  document.body.appendChild(paragraph);"
                          " }"
                          " var link = paragraph.querySelector('a');"
                          " link.textContent = text; link.setAttribute('href', command);"
                          "}).apply(null, %1);")
        .arg(QString::fromUtf8(arguments));
}

} // namespace kolva
