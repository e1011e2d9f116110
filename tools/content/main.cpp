// kolva-content: builds the content database and the files under dane/ from readable sources, checks a content set,
// writes the sources of a content set back out, and builds the index of the slides' text for the module search beside
// the database.
#include "contentcheck.h"
#include "contentexport.h"
#include "contentmodel.h"
#include "dberror.h"
#include "fbdatabase.h"
#include "slideindex.h"

#include <QGuiApplication>

#include <cstdio>

using namespace kolva::contenttool;

namespace {

const char kUsage[] = "usage: kolva-content build <source folder> <output folder>\n"
                      "       kolva-content check [--json] <content folder or .FDB file>\n"
                      "       kolva-content export <content folder or .FDB file> <source folder>\n"
                      "       kolva-content index <content folder or .FDB file>\n";

void print(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

int check(const QStringList &args)
{
    QStringList rest = args;
    const bool json = rest.removeAll(QStringLiteral("--json")) > 0;
    if (rest.size() != 1 || rest.first().startsWith(QLatin1String("--"))) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const ContentLocation location = locateContent(rest.first());
    const QVector<Finding> findings = checkContent(location);
    int errors = 0;
    for (const Finding &finding : findings)
        errors += finding.severity == Finding::Severity::Error;
    if (json) {
        const QByteArray text = findingsJson(location, findings);
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    } else {
        for (const Finding &finding : findings)
            print(stdout, formatFinding(finding) + QLatin1Char('\n'));
        const int warnings = int(findings.size()) - errors;
        print(stderr, QStringLiteral("%1: %2 error%3, %4 warning%5\n")
                          .arg(location.databasePath)
                          .arg(errors)
                          .arg(errors == 1 ? QString() : QStringLiteral("s"))
                          .arg(warnings)
                          .arg(warnings == 1 ? QString() : QStringLiteral("s")));
    }
    return errors > 0 ? 1 : 0;
}

// The index of the slides' text beside the database, which the program then takes instead of building its own. It
// holds while the database keeps its size and modification time: build it last, and install the two together.
int index(const QString &content)
{
    const QString database = locateContent(content).databasePath;
    kolva::FbDatabase db;
    db.open({database, QStringLiteral("sysdba"), QString(), QStringLiteral("WIN1250"), 3});
    const QString file = kolva::SlideIndex::fileBeside(database);
    QString error;
    const bool built = kolva::SlideIndex::build(db, {QStringLiteral("PRAKTYK"), QStringLiteral("RADY")},
                                                kolva::ContentStamp::of(database), file, {}, &error);
    db.close();
    if (!built) {
        print(stderr, QStringLiteral("kolva-content: the index was not built: ") + error + QLatin1Char('\n'));
        return 1;
    }
    print(stderr, file + QLatin1Char('\n'));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString command = args.value(0);
    if (command == QLatin1String("build") && args.size() == 3) {
        try {
            buildContent(args.at(1), args.at(2));
        } catch (const std::exception &e) {
            std::fprintf(stderr, "kolva-content: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    try {
        if (command == QLatin1String("check"))
            return check(args.mid(1));
        if (command == QLatin1String("index") && args.size() == 2)
            return index(args.at(1));
        if (command == QLatin1String("export") && args.size() == 3) {
            for (const QString &note : exportContent(locateContent(args.at(1)), args.at(2)))
                print(stderr, QStringLiteral("kolva-content: warning: ") + note + QLatin1Char('\n'));
            return 0;
        }
    } catch (const kolva::DbError &e) {
        // The engine's own words say more to a content author than the program's message for a user.
        print(stderr, QStringLiteral("kolva-content: ") + (e.detail().isEmpty() ? e.message() : e.detail()) +
                          QLatin1Char('\n'));
        return 2;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "kolva-content: %s\n", e.what());
        return 2;
    }
    std::fputs(kUsage, stderr);
    return 2;
}
