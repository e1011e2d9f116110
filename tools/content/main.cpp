// kolva-content: builds the content database and the files under dane/ from readable sources.
#include "contentmodel.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || args.at(1) != QLatin1String("build")) {
        std::fprintf(stderr, "usage: kolva-content build <source folder> <output folder>\n");
        return 2;
    }
    try {
        kolva::contenttool::buildContent(args.at(2), args.at(3));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "kolva-content: %s\n", e.what());
        return 1;
    }
    return 0;
}
