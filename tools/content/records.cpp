/*
 * Turns the text sources of a content set into the rows of a ContentModel, and writes rows back as
 * text of the same form. parseRecords has splitRecords cut a file into raw records, then reads
 * each one through Fields, which unquotes, converts and checks values while the row is filled.
 * Faults are thrown as ContentError with file and line, and the first one ends the parse.
 * RecordWriter builds the opposite direction and quotes whatever the reader would otherwise trim
 * or misread, so the reader's and writer's rules must change together. fieldPlace reads a source
 * file again to find the line of a field for a later message.
 */
#include "contentmodel.h"

#include "windows1250.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <initializer_list>

namespace kolva::contenttool {

namespace {

// One block from an '@' line up to the next, still raw: quotes and escapes are in place and
// neither the kind nor the field names have been checked. Line numbers count from 1.
struct Record
{
    QString kind;
    // Filled together with fieldLines under the same keys. When a field is given twice, the later
    // value and line replace the earlier ones in both.
    QHash<QString, QString> fields;
    QHash<QString, int> fieldLines;
    QStringList body;
    // Tells a '---' with nothing below it from no '---' at all, since body is empty in both cases.
    bool hasBody = false;
    int line = 0;
    int bodyLine = 0; // of the body's first line
};

// A value between double quotes is read with the escapes of a JSON string, so that export can write any text.
bool unquote(const QString &value, QString *text)
{
    // The size test keeps a lone double quote from counting as both the opening and the closing
    // one.
    if (value.size() < 2 || !value.startsWith(QLatin1Char('"')) || !value.endsWith(QLatin1Char('"')))
        return false;
    // Collected apart, so that *text stays as it was when a later character turns out to be
    // malformed.
    QString out;
    for (qsizetype i = 1; i < value.size() - 1; ++i) {
        const QChar c = value.at(i);
        // An unescaped quote before the last character means the text ended early, as in "a"b".
        if (c == QLatin1Char('"'))
            return false;
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // The backslash must have a character after it before the closing quote. In "a\" it stands
        // at index 2 of 4, the next index is 3, the closing quote itself, and the value is
        // refused.
        if (++i >= value.size() - 1)
            return false;
        switch (value.at(i).unicode()) {
        case u'"':
        case u'\\':
        case u'/':
            out += value.at(i);
            break;
        case u'b':
            out += QLatin1Char('\b');
            break;
        case u'f':
            out += QLatin1Char('\f');
            break;
        case u'n':
            out += QLatin1Char('\n');
            break;
        case u'r':
            out += QLatin1Char('\r');
            break;
        case u't':
            out += QLatin1Char('\t');
            break;
        case u'u': {
            bool ok = false;
            const ushort code = value.mid(i + 1, 4).toUShort(&ok, 16);
            if (!ok || i + 4 >= value.size() - 1)
                return false;
            out += QChar(code);
            // Stops on the last digit; the loop's own step then moves past it.
            i += 4;
            break;
        }
        default:
            return false;
        }
    }
    *text = out;
    return true;
}

// The inverse of unquote. Line breaks have to be escaped because a field value is a single line of
// the file.
QString quote(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

// The reader trims a value and takes a leading double quote as the start of a quoted text, so " x"
// would come back as "x". A quote further in, as in a"b, does no harm and needs no quoting.
bool survivesUnquoted(const QString &value)
{
    if (value != value.trimmed() || value.startsWith(QLatin1Char('"')))
        return false;
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c == QChar(0x7f))
            return false;
    }
    return true;
}

// A body survives below "---" when every line ends with CR LF, no line begins a record and the last line holds more
// than blanks (the reader drops trailing empty lines).
bool survivesAsBody(const QString &text)
{
    if (text.isEmpty())
        return false;
    // A CR or LF still inside a line after this split stands alone. The reader joins body lines
    // with CR LF, so "a\nb" would come back as "a\r\nb".
    const QStringList lines = text.split(QLatin1String("\r\n"));
    for (const QString &line : lines) {
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')) || line.startsWith(QLatin1Char('@')))
            return false;
    }
    return !lines.last().trimmed().isEmpty();
}

// "'x' (U+0078)" for the character at a position, both halves of a surrogate pair taken together.
QString describeCharacter(QStringView text, qsizetype at)
{
    char32_t code = text.at(at).unicode();
    qsizetype length = 1;
    if (text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
        code = QChar::surrogateToUcs4(text.at(at), text.at(at + 1));
        length = 2;
    }
    // Padded to at least four digits, so 0x101 gives U+0101.
    const QString number = QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
    if (QChar::isPrint(code))
        return QLatin1Char('\'') + text.mid(at, length).toString() + QStringLiteral("' (") + number + QLatin1Char(')');
    return number;
}

// Checked access to the fields of one record: a getter returns a usable value or throws
// ContentError, so parseRecords can fill its rows without testing results.
class Fields
{
public:
    Fields(const QString &fileName, const Record &record)
        : m_fileName(fileName)
        , m_record(record)
    {}

    bool has(const char *key) const { return m_record.fields.contains(QString::fromLatin1(key)); }

    QString text(const char *key, bool required = true) const
    {
        const QString k = QString::fromLatin1(key);
        if (!m_record.fields.contains(k)) {
            if (required)
                fail(QStringLiteral("missing field '%1'").arg(k));
            return {};
        }
        const QString value = m_record.fields.value(k);
        QString text = value;
        if (value.startsWith(QLatin1Char('"')) && !unquote(value, &text))
            fail(QStringLiteral("field '%1' is not a well-formed quoted text").arg(k));
        // A thumbnail's name is a file of the sources; every other value goes into the database.
        if (k != QLatin1String("thumbnail"))
            requireCodePage(k, text, m_record.fieldLines.value(k, m_record.line), 0);
        return text;
    }

    // An empty value fails here as well. Negative numbers pass; id and reference narrow the range
    // themselves.
    int number(const char *key) const
    {
        bool ok = false;
        const int value = text(key).toInt(&ok);
        if (!ok)
            fail(QStringLiteral("field '%1' is not a number").arg(QString::fromLatin1(key)));
        return value;
    }

    // Zero is refused because reference uses it for "no row".
    int id() const
    {
        const int value = number("id");
        if (value <= 0)
            fail(QStringLiteral("field 'id' is %1: an ID is a whole number above 0").arg(value));
        return value;
    }

    // The ID of the row this one belongs to, or 0 for none.
    int reference(const char *key) const
    {
        // Only the sign is checked at this point; whether a row with that ID exists is not looked
        // up.
        const int value = number(key);
        if (value < 0)
            fail(QStringLiteral("field '%1' is %2: it names a row by its ID, or none by 0")
                     .arg(QString::fromLatin1(key))
                     .arg(value));
        return value;
    }

    // A field of another kind of record, or misspelt, would be left out without a word.
    void allowOnly(std::initializer_list<const char *> keys, bool body) const
    {
        QString unknown;
        int line = 0;
        for (auto it = m_record.fieldLines.cbegin(); it != m_record.fieldLines.cend(); ++it) {
            const bool known =
                std::any_of(keys.begin(), keys.end(), [&](const char *key) { return it.key() == QLatin1String(key); });
            if (!known && (unknown.isEmpty() || it.value() < line)) {
                unknown = it.key();
                line = it.value();
            }
        }
        if (!unknown.isEmpty())
            throw ContentError(QStringLiteral("%1:%2: unknown field '%3' in a @%4 record")
                                   .arg(m_fileName)
                                   .arg(line)
                                   .arg(unknown, m_record.kind));
        // The body's first line is the one after '---', so one less points at the '---' itself.
        if (m_record.hasBody && !body)
            throw ContentError(QStringLiteral("%1:%2: a @%3 record has no body")
                                   .arg(m_fileName)
                                   .arg(m_record.bodyLine - 1)
                                   .arg(m_record.kind));
    }

    // The body comes either from the lines below '---', joined with CR LF, or from a quoted 'body'
    // field, which RecordWriter uses for text the plain form would change. With neither, the
    // result is empty.
    QString body() const
    {
        if (!has("body")) {
            const QString text = m_record.body.join(QLatin1String("\r\n"));
            requireCodePage(QStringLiteral("body"), text, m_record.bodyLine, 1);
            return text;
        }
        if (m_record.hasBody)
            fail(QStringLiteral("both a 'body' field and a body after '---'"));
        return text("body");
    }

    // A file name under folder (a folder of dane/, or of the sources); it may not lead out of it.
    QString nameInFolder(const char *key, const QString &folder, bool required = true) const
    {
        // An optional name that is absent arrives here empty and passes the folder test.
        const QString name = text(key, required);
        if (leadsOutOfFolder(name))
            failAt(key, QStringLiteral("field '%1' names '%2', which lies outside %3")
                            .arg(QString::fromLatin1(key), name, folder));
        return name;
    }

    // Kept in the row so that fieldPlace can find this record again by the line of its '@'.
    SourcePlace place() const { return {m_fileName, m_record.line}; }

    // Reports the line of the record's '@', which also serves for a field that is missing and has
    // no line of its own.
    [[noreturn]] void fail(const QString &message) const
    {
        throw ContentError(QStringLiteral("%1:%2: %3").arg(m_fileName).arg(m_record.line).arg(message));
    }

    // The database holds windows-1250 text, which would keep a question mark for anything else. A body counts its
    // lines from line on (linesPerBreak 1), a field value stays at its own line whatever it holds (0).
    void requireCodePage(const QString &key, const QString &value, int line, int linesPerBreak) const
    {
        const qsizetype at = firstOutsideWindows1250(value);
        if (at < 0)
            return;
        const int where = line + linesPerBreak * int(value.left(at).count(QLatin1String("\r\n")));
        throw ContentError(QStringLiteral("%1:%2: field '%3' holds %4, which windows-1250, the code page of the "
                                          "database, cannot hold")
                               .arg(m_fileName)
                               .arg(where)
                               .arg(key, describeCharacter(value, at)));
    }

    // At the line of the field itself.
    [[noreturn]] void failAt(const char *key, const QString &message) const
    {
        const int line = m_record.fieldLines.value(QString::fromLatin1(key), m_record.line);
        throw ContentError(QStringLiteral("%1:%2: %3").arg(m_fileName).arg(line).arg(message));
    }

private:
    QString m_fileName;
    // A reference, so a Fields object must not outlive its record.
    const Record &m_record;
};

// Goes line by line, and the order of the tests matters: '@' first, so that it ends a body too,
// then body lines, and only then blanks, '#' comments, '---' and fields.
QVector<Record> splitRecords(const QString &fileName, const QString &text)
{
    static const QRegularExpression field(QStringLiteral("^([A-Za-z]+):\\s?(.*)$"));
    QVector<Record> records;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // Lets files with CR LF and with LF read alike.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1Char('@'))) {
            Record record;
            record.kind = line.mid(1).trimmed();
            record.line = i + 1;
            records.append(record);
            continue;
        }
        // Must come before the skipping of blanks and '#' lines, which inside a body are part of
        // the text.
        if (!records.isEmpty() && records.last().hasBody) {
            records.last().body.append(line);
            continue;
        }
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (records.isEmpty())
            throw ContentError(QStringLiteral("%1:%2: text before the first record").arg(fileName).arg(i + 1));
        if (line.trimmed() == QLatin1String("---")) {
            records.last().hasBody = true;
            // '---' is at line i + 1 counted from 1, so the body begins at i + 2.
            records.last().bodyLine = i + 2;
            continue;
        }
        const auto match = field.match(line);
        if (!match.hasMatch())
            throw ContentError(QStringLiteral("%1:%2: expected 'field: value'").arg(fileName).arg(i + 1));
        records.last().fields.insert(match.captured(1), match.captured(2).trimmed());
        records.last().fieldLines.insert(match.captured(1), i + 1);
    }
    for (Record &record : records) {
        // Drops the blank line that separates records and the empty piece after the file's last
        // line break; otherwise they would become part of the body.
        while (!record.body.isEmpty() && record.body.last().trimmed().isEmpty())
            record.body.removeLast();
    }
    return records;
}

// The values go into TreeRow by position, not by name. They are evaluated from left to right, so
// with several faulty fields the first in this order is reported.
TreeRow treeRow(const Fields &f)
{
    f.allowOnly({"id", "parent", "type", "order", "name"}, false);
    return {f.id(), f.reference("parent"), f.text("name"), f.text("type"), f.number("order"), f.place()};
}

// The folders file names are taken in, as messages name them.
QString dataFolder(const QString &kind)
{
    return QStringLiteral("dane/") + kind;
}

// The caller owns the list, which sets the range within which an ID must be unique.
void checkUnique(QVector<int> &ids, int id, const Fields &f)
{
    if (ids.contains(id))
        f.fail(QStringLiteral("duplicate ID %1").arg(id));
    ids.append(id);
}

} // namespace

// Appends to what the model already holds. IDs are compared only within one call, and when a
// record fails, the rows before it have already been added.
void parseRecords(const QString &kind, const QString &fileName, const QString &text, ContentModel &model)
{
    const bool topics = kind == QLatin1String("praktyk") || kind == QLatin1String("rady");
    // Kinds not named here fall through to quizTree. For 'slownik' that choice goes unused,
    // because the node branch below excludes it.
    auto &tree = kind == QLatin1String("praktyk") ? model.definitionsTree
                 : kind == QLatin1String("rady")  ? model.tipsTree
                 : kind == QLatin1String("dokum") ? model.documentGroups
                                                  : model.quizTree;
    // Used only by the slide branch, which requires topics, so the fallback to tipsSlides stands
    // for 'rady' alone.
    auto &slides = kind == QLatin1String("praktyk") ? model.definitionsSlides : model.tipsSlides;
    // Two lists, so a node and a slide of the same file may both have ID 1, but two slides may
    // not.
    QVector<int> nodeIds, rowIds;

    for (const Record &record : splitRecords(fileName, text)) {
        const Fields f(fileName, record);
        if (record.kind == QLatin1String("node") && kind != QLatin1String("slownik")) {
            TreeRow row = treeRow(f);
            checkUnique(nodeIds, row.id, f);
            tree.append(row);
        } else if (record.kind == QLatin1String("slide") && topics) {
            f.allowOnly({"id", "topic", "order", "type", "name", "file", "thumbnail", "body"}, true);
            SlideRow row;
            row.id = f.id();
            checkUnique(rowIds, row.id, f);
            row.topic = f.reference("topic");
            row.order = f.number("order");
            row.type = f.text("type");
            row.name = f.text("name");
            row.file = f.nameInFolder("file", dataFolder(kind), false);
            row.body = f.body();
            // Tells a thumbnail field left empty from one that is absent; thumbnailFile is empty
            // in both cases.
            row.thumbnailGiven = f.has("thumbnail");
            row.thumbnailFile = f.nameInFolder("thumbnail", QStringLiteral("thumbnails"), false);
            row.place = f.place();
            slides.append(row);
        } else if (record.kind == QLatin1String("document") && kind == QLatin1String("dokum")) {
            f.allowOnly({"id", "group", "order", "name", "file", "preview", "link"}, false);
            DocumentRow row;
            row.id = f.id();
            checkUnique(rowIds, row.id, f);
            row.group = f.reference("group");
            row.order = f.number("order");
            row.name = f.text("name");
            // Unlike a slide's file, both names must be given here, even if left empty.
            row.file = f.nameInFolder("file", dataFolder(kind));
            row.preview = f.nameInFolder("preview", dataFolder(kind));
            row.link = f.text("link", false);
            row.place = f.place();
            model.documents.append(row);
        } else if (record.kind == QLatin1String("question") && kind == QLatin1String("test")) {
            f.allowOnly({"id", "test", "q", "a", "b", "c", "d", "answer", "link"}, false);
            QuestionRow row;
            row.id = f.id();
            checkUnique(rowIds, row.id, f);
            row.test = f.reference("test");
            row.question = f.text("q");
            row.answers[0] = f.text("a");
            row.answers[1] = f.text("b");
            row.answers[2] = f.text("c");
            row.answers[3] = f.text("d");
            row.right = f.text("answer");
            row.link = f.text("link", false);
            row.place = f.place();
            model.questions.append(row);
        } else if (record.kind == QLatin1String("entry") && kind == QLatin1String("slownik")) {
            f.allowOnly({"id", "word", "body"}, true);
            GlossaryRow row;
            row.id = f.id();
            checkUnique(rowIds, row.id, f);
            row.word = f.text("word");
            row.body = f.body();
            row.place = f.place();
            model.glossary.append(row);
        } else {
            // A valid kind in the wrong source ends here too, such as '@slide' in 'dokum'.
            f.fail(QStringLiteral("unknown record kind '@%1'").arg(record.kind));
        }
    }
}

// Rows carry only the line of their record, so the file is split again to find the field. If it
// cannot be opened, no longer parses or has no record at that line, the record's line is used.
QString fieldPlace(const SourcePlace &place, const QString &field)
{
    int line = place.line;
    QFile file(place.file);
    if (file.open(QIODevice::ReadOnly)) {
        try {
            for (const Record &record : splitRecords(place.file, QString::fromUtf8(file.readAll()))) {
                if (record.line != place.line)
                    continue;
                // A body below '---' has no entry in fieldLines, so its own first line is taken. A
                // quoted 'body' field is found like the others.
                line = field == QLatin1String("body") && record.hasBody ? record.bodyLine
                                                                        : record.fieldLines.value(field, line);
                break;
            }
        } catch (const ContentError &) {
            // Changed since it was read: the record's line still says where to look.
        }
    }
    return QStringLiteral("%1:%2: field '%3'").arg(place.file).arg(line).arg(field);
}

// Works on the text of the name alone, without looking at the disk. "a/../b.png" cleans to "b.png"
// and stays inside, while "a/../../b.png" cleans to "../b.png" and leads out.
bool leadsOutOfFolder(const QString &name)
{
    const QString path = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(QLatin1Char('/')))
        return true;
    const QString clean = QDir::cleanPath(path);
    // The slash in the second test keeps a plain name such as "..a" from being refused.
    return clean == QLatin1String("..") || clean.startsWith(QLatin1String("../"));
}

// A blank line goes before each record unless nothing has been written yet. After a body the
// reader drops it again.
void RecordWriter::begin(const char *kind)
{
    if (!m_text.isEmpty())
        m_text += QLatin1Char('\n');
    m_text += QLatin1Char('@') + QLatin1String(kind) + QLatin1Char('\n');
}

// An empty value is written as the bare "key:", which reads back as present and empty, not as
// missing.
void RecordWriter::field(const char *key, const QString &value)
{
    m_text += QLatin1String(key) + QLatin1Char(':');
    if (!value.isEmpty())
        m_text += QLatin1Char(' ') + (survivesUnquoted(value) ? value : quote(value));
    m_text += QLatin1Char('\n');
}

void RecordWriter::field(const char *key, int value)
{
    field(key, QString::number(value));
}

// Call it last for a record: once '---' is written, the reader takes everything up to the next '@'
// line as body. An empty text writes nothing and reads back as an empty body.
void RecordWriter::body(const QString &text)
{
    if (text.isEmpty())
        return;
    if (!survivesAsBody(text)) {
        field("body", text);
        return;
    }
    // Lines are stored with LF; the reader restores CR LF when it joins them.
    m_text +=
        QLatin1String("---\n") + QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")) + QLatin1Char('\n');
}

// Each line gets its own '#', since a second line without one would be parsed as a field. Directly
// after a body such lines would be read as part of it.
void RecordWriter::comment(const QString &text)
{
    for (const QString &line : text.split(QLatin1Char('\n')))
        m_text += QLatin1String("# ") + line + QLatin1Char('\n');
}

} // namespace kolva::contenttool
