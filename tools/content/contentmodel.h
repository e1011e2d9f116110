#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <stdexcept>

namespace kolva::contenttool {

// Where a row was written in the sources, for the messages about it; empty for a row read from a database.
struct SourcePlace
{
    QString file;
    int line = 0; // of the record's "@kind"
};

struct TreeRow
{
    int id = 0;
    int parent = 0;
    QString name;
    QString type;
    int order = 0;
    SourcePlace place{};
};

struct SlideRow
{
    int id = 0;
    int topic = 0;
    QString name;
    QString type;
    QString file;
    QString body;
    int order = 0;
    QByteArray thumbnail; // Windows bitmap
    // A thumbnail given by the sources instead of the one the tool makes: a file under thumbnails/, or none at all
    // when the name is empty. Export writes one only where the database holds another picture than the tool's own.
    bool thumbnailGiven = false;
    QString thumbnailFile;
    SourcePlace place{};
};

struct DocumentRow
{
    int id = 0;
    int group = 0;
    QString name;
    QString file;
    QString preview;
    QString link;
    int order = 0;
    SourcePlace place{};
};

struct QuestionRow
{
    int id = 0;
    int test = 0;
    QString question;
    QString answers[4];
    QString right;
    QString link;
    SourcePlace place{};
};

struct GlossaryRow
{
    int id = 0;
    QString word;
    QString body;
    SourcePlace place{};
};

// The rows of every content table; what the content tool turns into a database.
struct ContentModel
{
    QVector<TreeRow> definitionsTree, tipsTree, documentGroups, quizTree;
    QVector<SlideRow> definitionsSlides, tipsSlides;
    QVector<DocumentRow> documents;
    QVector<QuestionRow> questions;
    QVector<GlossaryRow> glossary;
    QString schemaSql; // empty: the built-in table definitions
};

class ContentError : public std::runtime_error
{
public:
    explicit ContentError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

// The built-in table definitions, one statement per entry.
QStringList defaultSchema();

// Parses one record file (see demo/README.md) into the model; kind tells which tables it fills:
// "praktyk", "rady", "dokum", "test" or "slownik". Throws ContentError naming the file and line.
void parseRecords(const QString &kind, const QString &fileName, const QString &text, ContentModel &model);

// "file:line: field 'name'", the line being the field's own (read again from the file) or else the record's.
QString fieldPlace(const SourcePlace &place, const QString &field);

// True when a file name from the sources leads out of the folder it is taken in: up past it, or an absolute path.
// "\" counts as a separator, as it does for the program.
bool leadsOutOfFolder(const QString &name);

// Writes records in the format parseRecords reads: a value that would not survive as written (blanks around it, line
// breaks, a leading double quote) is written quoted, a body that would not survive below "---" as a quoted field.
class RecordWriter
{
public:
    void begin(const char *kind);
    void field(const char *key, const QString &value);
    void field(const char *key, int value);
    void body(const QString &text);
    void comment(const QString &text);
    QString text() const { return m_text; }

private:
    QString m_text;
};

// Creates the database file (replacing an existing one) and fills it. Throws ContentError.
void writeDatabase(const ContentModel &model, const QString &path);

// Marks a database read-only, as every built one is, or back to writable.
void setDatabaseReadOnly(const QString &path, bool readOnly);

// A thumbnail of a picture, or a card showing a slide's name, as a Windows bitmap.
QByteArray pictureThumbnail(const QString &pngPath);
QByteArray cardThumbnail(const QString &title);

// Writes a short MJPEG AVI film with the given captions shown one after another; 0 seconds give no frames.
void writeFilm(const QString &path, int width, int height, int seconds, int fps, const QStringList &captions);

// The whole build: record files, pictures, files, film and database from a source folder into
// <output>/dane/. Throws ContentError.
void buildContent(const QString &sourceFolder, const QString &outputFolder);

} // namespace kolva::contenttool
