// Renders an SVG picture to a PNG file at the picture's own size, at a multiple of it ("x2": the picture for screens
// of twice the pixel density) or at a given width x height, at build time.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool scaled = args.size() == 4 && args.at(3).startsWith(QLatin1Char('x'));
    if (args.size() != 3 && args.size() != 5 && !scaled) {
        std::fprintf(stderr, "usage: svg2png input.svg output.png [width height | xN]\n");
        return 2;
    }
    QSvgRenderer renderer(args.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "svg2png: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    QSize size = renderer.defaultSize();
    if (args.size() == 5)
        size = QSize(args.at(3).toInt(), args.at(4).toInt());
    if (scaled)
        size *= args.at(3).mid(1).toInt();
    if (size.isEmpty()) {
        std::fprintf(stderr, "svg2png: no size for %s\n", qPrintable(args.at(1)));
        return 2;
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    renderer.render(&painter);
    painter.end();
    if (!image.save(args.at(2), "PNG")) {
        std::fprintf(stderr, "svg2png: cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
