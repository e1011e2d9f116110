#include "contentmodel.h"

#include "contentfiles.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QStringDecoder>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtEndian>

namespace kolva::contenttool {

namespace {

constexpr int kThumbWidth = 96;
constexpr int kThumbHeight = 72;

QByteArray toBitmap(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    return bytes;
}

// Sources are UTF-8: a file saved in another encoding would come in with replacement characters.
QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ContentError(QStringLiteral("cannot read %1").arg(path));
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (!decoder.hasError())
        return text;
    // No UTF-8 sequence holds a line feed byte: the lines decode one by one.
    int line = 1;
    for (const QByteArray &bytesOfLine : bytes.split('\n')) {
        QStringDecoder lineDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = lineDecoder(bytesOfLine);
        if (lineDecoder.hasError())
            break;
        ++line;
    }
    throw ContentError(
        QStringLiteral("%1:%2: the text is not valid UTF-8; save the file in UTF-8").arg(path).arg(line));
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ContentError(QStringLiteral("cannot read %1").arg(path));
    return file.readAll();
}

void renderSvg(const QString &svgPath, const QString &pngPath)
{
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid())
        throw ContentError(QStringLiteral("not a valid SVG drawing: %1").arg(svgPath));
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    renderer.render(&painter);
    painter.end();
    QDir().mkpath(QFileInfo(pngPath).absolutePath());
    if (!image.save(pngPath, "PNG"))
        throw ContentError(QStringLiteral("cannot write %1").arg(pngPath));
}

void put32(QByteArray &out, quint32 value)
{
    char b[4];
    qToLittleEndian(value, b);
    out.append(b, 4);
}

void put16(QByteArray &out, quint16 value)
{
    char b[2];
    qToLittleEndian(value, b);
    out.append(b, 2);
}

void patch32(QByteArray &out, qsizetype at, quint32 value)
{
    qToLittleEndian(value, out.data() + at);
}

// Opens a chunk and returns the position of its size field, patched by endChunk.
qsizetype beginChunk(QByteArray &out, const char *id, const char *listType = nullptr)
{
    out.append(id, 4);
    const qsizetype sizeAt = out.size();
    put32(out, 0);
    if (listType)
        out.append(listType, 4);
    return sizeAt;
}

void endChunk(QByteArray &out, qsizetype sizeAt)
{
    patch32(out, sizeAt, quint32(out.size() - sizeAt - 4));
    if (out.size() % 2)
        out.append('\0');
}

} // namespace

QByteArray pictureThumbnail(const QString &pngPath)
{
    QImage picture(pngPath);
    QImage thumb(kThumbWidth, kThumbHeight, QImage::Format_RGB32);
    thumb.fill(Qt::white);
    if (!picture.isNull()) {
        const QImage scaled = picture.scaled(thumb.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&thumb);
        painter.drawImage((thumb.width() - scaled.width()) / 2, (thumb.height() - scaled.height()) / 2, scaled);
    }
    return toBitmap(thumb);
}

QByteArray cardThumbnail(const QString &title)
{
    QImage thumb(kThumbWidth, kThumbHeight, QImage::Format_RGB32);
    thumb.fill(QColor(250, 250, 246));
    QPainter painter(&thumb);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.fillRect(0, 0, kThumbWidth, 14, QColor(31, 78, 95));
    painter.setPen(QColor(90, 90, 90));
    for (int y = 40; y < kThumbHeight - 6; y += 7)
        painter.drawLine(10, y, kThumbWidth - 10 - (y % 3) * 8, y);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(31, 78, 95));
    painter.drawText(QRect(4, 15, kThumbWidth - 8, 22), Qt::AlignCenter | Qt::TextWordWrap, title);
    painter.end();
    return toBitmap(thumb);
}

void writeFilm(const QString &path, int width, int height, int seconds, int fps, const QStringList &captions)
{
    // No seconds make a film without frames: a film of length 0.
    const int frames = qMax(0, seconds * fps);
    QVector<QByteArray> jpegs;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(qMax(12, height / 14));
    font.setBold(true);
    for (int i = 0; i < frames; ++i) {
        QImage image(width, height, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        QLinearGradient sky(0, 0, 0, height);
        sky.setColorAt(0, QColor(31, 78, 95));
        sky.setColorAt(1, QColor(120, 170, 180));
        painter.fillRect(image.rect(), sky);
        // A clock hand turning once per film, so that playback is visibly moving.
        const QPointF centre(width * 0.8, height * 0.3);
        const qreal radius = height * 0.15;
        painter.setPen(QPen(Qt::white, 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, radius, radius);
        painter.save();
        painter.translate(centre);
        painter.rotate(360.0 * i / frames);
        painter.drawLine(QPointF(0, 0), QPointF(0, -radius * 0.85));
        painter.restore();
        const QString caption = captions.isEmpty() ? QString() : captions.at(i * captions.size() / frames);
        painter.setFont(font);
        painter.drawText(QRect(16, height / 2, width - 32, height / 2 - 24), Qt::AlignCenter | Qt::TextWordWrap,
                         caption);
        painter.fillRect(QRect(0, height - 8, width * (i + 1) / frames, 8), QColor(240, 170, 60));
        painter.end();
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 85);
        jpegs.append(jpeg);
    }

    quint32 largest = 0;
    for (const QByteArray &jpeg : jpegs)
        largest = qMax<quint32>(largest, quint32(jpeg.size()));

    QByteArray avi;
    const qsizetype riff = beginChunk(avi, "RIFF", "AVI ");
    const qsizetype hdrl = beginChunk(avi, "LIST", "hdrl");
    const qsizetype avih = beginChunk(avi, "avih");
    put32(avi, quint32(1000000 / fps)); // microseconds per frame
    put32(avi, largest * quint32(fps)); // max bytes per second
    put32(avi, 0);                      // padding granularity
    put32(avi, 0x10);                   // AVIF_HASINDEX
    put32(avi, quint32(frames));
    put32(avi, 0);       // initial frames
    put32(avi, 1);       // streams
    put32(avi, largest); // suggested buffer size
    put32(avi, quint32(width));
    put32(avi, quint32(height));
    for (int i = 0; i < 4; ++i)
        put32(avi, 0);
    endChunk(avi, avih);
    const qsizetype strl = beginChunk(avi, "LIST", "strl");
    const qsizetype strh = beginChunk(avi, "strh");
    avi.append("vids", 4);
    avi.append("MJPG", 4);
    put32(avi, 0);            // flags
    put16(avi, 0);            // priority
    put16(avi, 0);            // language
    put32(avi, 0);            // initial frames
    put32(avi, 1);            // scale
    put32(avi, quint32(fps)); // rate
    put32(avi, 0);            // start
    put32(avi, quint32(frames));
    put32(avi, largest);
    put32(avi, 0xFFFFFFFF); // quality
    put32(avi, 0);          // sample size
    put16(avi, 0);
    put16(avi, 0);
    put16(avi, quint16(width));
    put16(avi, quint16(height));
    endChunk(avi, strh);
    const qsizetype strf = beginChunk(avi, "strf");
    put32(avi, 40);
    put32(avi, quint32(width));
    put32(avi, quint32(height));
    put16(avi, 1);
    put16(avi, 24);
    avi.append("MJPG", 4);
    put32(avi, quint32(width * height * 3));
    for (int i = 0; i < 4; ++i)
        put32(avi, 0);
    endChunk(avi, strf);
    endChunk(avi, strl);
    endChunk(avi, hdrl);

    const qsizetype movi = beginChunk(avi, "LIST", "movi");
    const qsizetype moviStart = movi + 4; // offsets in the index count from the "movi" type
    QVector<QPair<quint32, quint32>> index;
    for (const QByteArray &jpeg : jpegs) {
        index.append({quint32(avi.size() - moviStart), quint32(jpeg.size())});
        const qsizetype chunk = beginChunk(avi, "00dc");
        avi.append(jpeg);
        endChunk(avi, chunk);
    }
    endChunk(avi, movi);
    const qsizetype idx1 = beginChunk(avi, "idx1");
    for (const auto &entry : index) {
        avi.append("00dc", 4);
        put32(avi, 0x10); // key frame
        put32(avi, entry.first);
        put32(avi, entry.second);
    }
    endChunk(avi, idx1);
    endChunk(avi, riff);

    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(avi) != avi.size())
        throw ContentError(QStringLiteral("cannot write %1").arg(path));
}

namespace {

// The path of a name taken in folder, or an empty string when the name leads out of it: up past it, to an absolute
// path, or through a symbolic link.
QString pathInside(const QString &folder, const QString &name)
{
    if (leadsOutOfFolder(name))
        return {};
    const QString path = folder + QLatin1Char('/') + name;
    const QFileInfo info(path);
    if ((info.exists() || info.isSymLink()) && !isInsideFolder(path, folder))
        return {};
    return path;
}

// A symbolic link in the sources that leads out of their folder, or out of its own: what it points at is not part of
// the sources, and may be anything on the author's machine.
void refuseLinkOut(const QDir &source, const QString &path, const QString &outOf)
{
    throw ContentError(QStringLiteral("%1: %2 is a symbolic link that leads out of %3")
                           .arg(source.path(), source.relativeFilePath(path), outOf));
}

// A folder of the sources, when there is one; a symbolic link out of the sources is refused.
bool sourceFolderThere(const QDir &source, const QString &folder)
{
    const QFileInfo info(source.filePath(folder));
    if (!info.exists() && !info.isSymLink())
        return false;
    if (!isInsideFolder(info.filePath(), source.path()))
        refuseLinkOut(source, info.filePath(), QStringLiteral("the source folder"));
    return true;
}

// The names of the files under a folder of the sources, relative to it; a symbolic link out of it is refused.
QStringList filesUnder(const QDir &source, const QString &folderName)
{
    if (!sourceFolderThere(source, folderName))
        return {};
    const QString folder = source.filePath(folderName);
    QStringList names;
    for (QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo info(it.next());
        if (info.isSymLink() && !isInsideFolder(info.filePath(), folder))
            refuseLinkOut(source, info.filePath(), folderName);
        if (info.isFile())
            names.append(QDir(folder).relativeFilePath(info.filePath()));
    }
    return names;
}

// Renders, copies, generates and writes everything the sources describe into dane, a new folder.
void writeContent(const QDir &source, const QString &dane)
{
    ContentModel model;
    for (const char *kind : {"praktyk", "rady", "dokum", "test", "slownik"}) {
        const QString name = QString::fromLatin1(kind);
        const QString path = source.filePath(name + QStringLiteral(".rec"));
        if (QFileInfo::exists(path))
            parseRecords(name, path, readText(path), model);
    }
    if (QFileInfo::exists(source.filePath(QStringLiteral("schema.sql"))))
        model.schemaSql = readText(source.filePath(QStringLiteral("schema.sql")));

    QDir().mkpath(dane);
    // Pictures before thumbnails: picture slides take their thumbnails from them.
    const QString pictures = source.filePath(QStringLiteral("pictures"));
    for (QString relative : filesUnder(source, QStringLiteral("pictures"))) {
        if (!relative.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
            continue;
        const QString svg = pictures + QLatin1Char('/') + relative;
        relative.chop(4);
        renderSvg(svg, dane + QLatin1Char('/') + relative + QStringLiteral(".png"));
    }
    const QString files = source.filePath(QStringLiteral("files"));
    for (const QString &relative : filesUnder(source, QStringLiteral("files"))) {
        const QString from = files + QLatin1Char('/') + relative;
        const QString to = dane + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(to).absolutePath());
        if (!QFile::copy(from, to))
            throw ContentError(QStringLiteral("cannot copy %1").arg(from));
    }

    const QString givenThumbnails = source.filePath(QStringLiteral("thumbnails"));
    sourceFolderThere(source, QStringLiteral("thumbnails"));
    auto thumbnails = [&](QVector<SlideRow> &slides, const QString &folder) {
        const QString slideFolder = dane + QLatin1Char('/') + folder;
        for (SlideRow &slide : slides) {
            if (slide.thumbnailGiven) {
                if (slide.thumbnailFile.isEmpty())
                    continue;
                const QString path = pathInside(givenThumbnails, slide.thumbnailFile);
                if (path.isEmpty())
                    throw ContentError(
                        fieldPlace(slide.place, QStringLiteral("thumbnail")) +
                        QStringLiteral(" names '%1', which lies outside thumbnails").arg(slide.thumbnailFile));
                if (!QFileInfo(path).isFile())
                    throw ContentError(
                        fieldPlace(slide.place, QStringLiteral("thumbnail")) +
                        QStringLiteral(" names '%1', which is not a file in thumbnails").arg(slide.thumbnailFile));
                slide.thumbnail = readBytes(path);
            } else if (slide.type.compare(QLatin1String("PNG"), Qt::CaseInsensitive) == 0) {
                const QString path = pathInside(slideFolder, slide.file);
                if (path.isEmpty())
                    throw ContentError(
                        fieldPlace(slide.place, QStringLiteral("file")) +
                        QStringLiteral(" names '%1', which lies outside dane/%2").arg(slide.file, folder));
                slide.thumbnail = pictureThumbnail(path);
            } else {
                slide.thumbnail = cardThumbnail(slide.name);
            }
        }
    };
    thumbnails(model.definitionsSlides, QStringLiteral("praktyk"));
    thumbnails(model.tipsSlides, QStringLiteral("rady"));

    const QString filmSpec = source.filePath(QStringLiteral("film.txt"));
    if (QFileInfo::exists(filmSpec)) {
        QString file;
        int fileLine = 0;
        int width = 320, height = 240, seconds = 5, fps = 10;
        QStringList captions;
        const QStringList lines = readText(filmSpec).split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            const QString &line = lines.at(i);
            const int colon = line.indexOf(QLatin1Char(':'));
            if (colon < 0)
                continue;
            const QString key = line.left(colon).trimmed();
            const QString value = line.mid(colon + 1).trimmed();
            if (key == QLatin1String("file")) {
                file = value;
                fileLine = i + 1;
            } else if (key == QLatin1String("width"))
                width = value.toInt();
            else if (key == QLatin1String("height"))
                height = value.toInt();
            else if (key == QLatin1String("seconds"))
                seconds = value.toInt();
            else if (key == QLatin1String("fps"))
                fps = value.toInt();
            else if (key == QLatin1String("caption"))
                captions.append(value);
        }
        if (file.isEmpty() || width <= 0 || height <= 0 || fps <= 0)
            throw ContentError(QStringLiteral("%1: incomplete film description").arg(filmSpec));
        const QString path = pathInside(dane + QStringLiteral("/film"), file);
        if (path.isEmpty())
            throw ContentError(QStringLiteral("%1:%2: field 'file' names '%3', which lies outside dane/film")
                                   .arg(filmSpec)
                                   .arg(fileLine)
                                   .arg(file));
        writeFilm(path, width, height, seconds, fps, captions);
    }

    writeDatabase(model, dane + QStringLiteral("/KOLVA.FDB"));
}

// The folder that building into path creates first: path itself or its first missing parent; empty when path exists.
QString firstMissingFolder(const QString &path)
{
    QString missing;
    for (QString folder = path; !QFileInfo::exists(folder); folder = QFileInfo(folder).absolutePath())
        missing = folder;
    return missing;
}

// Swaps the new data folder in for the old one with two renames on one file system, putting the old one back when
// the second fails; the old one goes to previous, which the caller removes.
void moveIntoPlace(const QString &built, const QString &target, const QString &previous)
{
    const QFileInfo old(target);
    const bool hadOld = old.exists() || old.isSymLink();
    if (hadOld && !QDir().rename(target, previous))
        throw ContentError(QStringLiteral("cannot move the previous %1 aside").arg(target));
    if (!QDir().rename(built, target)) {
        if (hadOld)
            QDir().rename(previous, target);
        throw ContentError(QStringLiteral("cannot move the new content into %1").arg(target));
    }
}

} // namespace

void buildContent(const QString &sourceFolder, const QString &outputFolder)
{
    // Both folders as the system resolves them: every name below them is then taken from, and written to, the same
    // place whatever the working folder and the links on the way.
    const QString sourcePath = QFileInfo(sourceFolder).canonicalFilePath();
    if (sourcePath.isEmpty() || !QFileInfo(sourcePath).isDir())
        throw ContentError(QStringLiteral("no such source folder: %1").arg(sourceFolder));
    const QString outputPath = QFileInfo(outputFolder).absoluteFilePath();
    const QString created = firstMissingFolder(outputPath);
    if (!QDir().mkpath(outputPath) || !QFileInfo(outputPath).isDir())
        throw ContentError(QStringLiteral("cannot create %1").arg(outputFolder));
    const QString output = QFileInfo(outputPath).canonicalFilePath();

    // The content is built beside its place and renamed into it only when whole: a build that fails leaves the
    // previous content (or none) as it was, and a learner's program never meets a half-written one.
    QTemporaryDir staging(output + QStringLiteral("/.kolva-build-XXXXXX"));
    if (!staging.isValid())
        throw ContentError(QStringLiteral("cannot write into %1").arg(outputFolder));
    try {
        writeContent(QDir(sourcePath), staging.filePath(QStringLiteral("dane")));
        moveIntoPlace(staging.filePath(QStringLiteral("dane")), output + QStringLiteral("/dane"),
                      staging.filePath(QStringLiteral("previous")));
    } catch (...) {
        staging.remove();
        if (!created.isEmpty()) {
            for (QString folder = outputPath; folder.size() >= created.size();
                 folder = QFileInfo(folder).absolutePath())
                QDir().rmdir(folder);
        }
        throw;
    }
}

} // namespace kolva::contenttool
