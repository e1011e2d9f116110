// kolva-bench-bareview: the web engine alone, with nothing of the program in between: a QApplication and one
// QWebEngineView showing a page file. The anchor of the start-up benchmark (kolva-bench startup starts it the way it
// starts the program and watches the screen the same way).
//   kolva-bench-bareview <page file> <x> <y> <width> <height> [text encoding]
// Writes "page loaded" to the error output when the view reports the page loaded.
#include <QApplication>
#include <QUrl>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 6) {
        std::fprintf(stderr, "usage: kolva-bench-bareview <page file> <x> <y> <width> <height> [text encoding]\n");
        return 2;
    }
    QWebEngineView view;
    if (args.size() > 6)
        view.settings()->setDefaultTextEncoding(args[6]);
    view.setGeometry(args[2].toInt(), args[3].toInt(), args[4].toInt(), args[5].toInt());
    QObject::connect(&view, &QWebEngineView::loadFinished, [](bool ok) {
        std::fprintf(stderr, "page loaded %s\n", ok ? "true" : "false");
        std::fflush(stderr);
    });
    view.load(QUrl::fromLocalFile(args[1]));
    view.show();
    return app.exec();
}
