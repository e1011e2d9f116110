// Opens a content database the way the program does, from a private engine folder of its own, reads from it, says
// "open" and keeps the connection until its standard input closes. Several of these at once stand for several users.
//   kolva-shared-reader <engine folder> <database>
#include "contentqueries.h"
#include "dberror.h"
#include "fbdatabase.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    kolva::FbDatabase::shareEngineFrom(args.at(1));
    try {
        kolva::FbDatabase db;
        db.open({args.at(2), QStringLiteral("sysdba"), QString(), QStringLiteral("WIN1250"), 3});
        std::unique_ptr<kolva::FbQuery> topics(kolva::queries::tree(&db, QStringLiteral("PRAKTYK1"), nullptr));
        topics->setParam(QStringLiteral("popid"), 0);
        topics->open();
        std::printf("open %d %s\n", topics->recordCount(),
                    topics->asString(QStringLiteral("NAZWA")).toUtf8().constData());
        std::fflush(stdout);
        char buffer[64];
        while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
        }
    } catch (const kolva::DbError &e) {
        std::printf("error %s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
