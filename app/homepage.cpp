#include "homepage.h"

#include "applog.h"
#include "folders.h"
#include "pagetemplates.h"
#include "windows1250.h"

#include <QFile>

namespace kolva {

namespace {

void writeResourceFile(const QString &folder, const QString &resourceName, const QString &fileName)
{
    QFile resource(QStringLiteral(":/rcdata/") + resourceName);
    if (!resource.open(QIODevice::ReadOnly))
        return;
    if (!writeFileReplacing(folder + fileName, resource.readAll()))
        qCWarning(lcApp) << "cannot write a picture of the home page";
}

} // namespace

QString writeHomePage(const QString &workingFolder)
{
    if (workingFolder.isEmpty()) {
        qCWarning(lcApp) << "no working folder: the home page is not shown";
        return QString();
    }
    const QString path = workingFolder + QStringLiteral("sg.html");
    if (!writeFileReplacing(path, toWindows1250(joinLines(splitLines(loadTemplate(1003))))))
        qCWarning(lcApp) << "cannot write the home page";
    writeResourceFile(workingFolder, QStringLiteral("PNG_SG00"), QStringLiteral("SG_PlytaCD.png"));
    writeResourceFile(workingFolder, QStringLiteral("PNG_SG01"), QStringLiteral("SG_TytulProgramu01.png"));
    writeResourceFile(workingFolder, QStringLiteral("PNG_SG02"), QStringLiteral("SG_TytulProgramu02.png"));
    writeResourceFile(workingFolder, QStringLiteral("PNG_SG03"), QStringLiteral("SG_TytulProgramu03.png"));
    writeResourceFile(workingFolder, QStringLiteral("PNG_SG04"), QStringLiteral("SG_Wydawca.png"));
    return path;
}

} // namespace kolva
