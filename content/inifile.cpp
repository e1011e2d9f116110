/*
 * Keeps an INI text as a plain list of lines and answers every lookup by scanning that list again,
 * so there is no parsed index that could go out of step with it. A lookup finds the section's
 * header first and then the key between that header and the next one. Writes change the list in
 * memory only; the disk sees them when save() writes all lines out.
 */
#include "inifile.h"

#include "windows1250.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace kolva {

namespace {

constexpr int kMaxValueLength = 2047;

// Whatever follows the first "]" is ignored: "[ Main ] ; note" gives "Main". An empty result is
// ambiguous, as "[]" gives one too, so callers ask isHeader() first.
QString sectionName(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return QString();
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    if (close < 0)
        return QString();
    return trimmed.mid(1, close - 1).trimmed();
}

// A line like "[a]=b" counts as a header as well, and so ends the section before it.
bool isHeader(const QString &line)
{
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(QLatin1Char('[')) && trimmed.contains(QLatin1Char(']'));
}

bool isComment(const QString &line)
{
    return line.trimmed().startsWith(QLatin1Char(';'));
}

bool isEnclosedInQuotes(const QString &value)
{
    if (value.size() < 2)
        return false;
    const QChar first = value.front();
    return (first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first;
}

// The text as it is written after "=": quoted when reading would otherwise take blanks or quotes off.
QString storedForm(const QString &value)
{
    // The added pair is the one readString() takes off: "a" with its quotes is stored as ""a"" and
    // reads back with its own quotes intact.
    if (value.trimmed() != value || isEnclosedInQuotes(value))
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

bool IniFile::load(const QString &path)
{
    // Cleared before anything can fail, so after a missing or unreadable file no lines of an
    // earlier load remain.
    m_lines.clear();
    // A link to nothing is no file either.
    if (!QFileInfo::exists(path))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    read(file.readAll());
    return true;
}

void IniFile::read(const QByteArray &fileBytes)
{
    QByteArray bytes = fileBytes;
    // Taken off the bytes, not the decoded text, because the windows-1250 fallback below decodes
    // the same bytes and would turn the mark into characters.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Stateless makes a sequence cut off at the end of the data an error instead of a wait for
    // more bytes. The conversion runs on assignment to text, so hasError() means something only
    // after it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // A file written in the Windows code page of the content is read as such rather than with broken letters.
    if (utf8.hasError())
        text = fromWindows1250(bytes);
    // More marks than one may stand there; none is part of the first line, and the file is written with none.
    qsizetype marks = 0;
    while (marks < text.size() && text.at(marks) == QChar(0xFEFF))
        ++marks;
    text.remove(0, marks);
    // "a\nb\n" splits into "a", "b" and an empty piece. Dropping that last piece keeps load() and
    // save() from adding a blank line each time round.
    m_lines = text.split(QLatin1Char('\n'));
    if (!m_lines.isEmpty() && m_lines.constLast().isEmpty())
        m_lines.removeLast();
    // Only "\n" was split on, so lines ending in "\r\n" still carry the "\r". save() ends lines
    // with "\n" alone.
    for (QString &line : m_lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
}

bool IniFile::save(const QString &path) const
{
    QSaveFile file(path);
    // A writable file in a folder that is not writable is still written, though not atomically.
    file.setDirectWriteFallback(true);
    // Unbuffered: a buffered write reports every byte written even when the disk took only part, and the cut file
    // would then be committed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    QByteArray bytes;
    for (const QString &line : m_lines)
        bytes += line.toUtf8() + '\n';
    // Returning without commit() makes QSaveFile discard its temporary file, if it uses one, and
    // leave the target as it was.
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

int IniFile::sectionLine(const QString &section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        // The isHeader() test is needed because sectionName() gives an empty name for ordinary
        // lines, which would match an empty section name.
        if (isHeader(m_lines[i]) && sameName(sectionName(m_lines[i]), section))
            return i;
    }
    return -1;
}

// Blank lines and comments before the next header belong to this section; the last section ends at
// the end of the list.
int IniFile::sectionEnd(int header) const
{
    int i = header + 1;
    while (i < m_lines.size() && !isHeader(m_lines[i]))
        ++i;
    return i;
}

int IniFile::keyLine(int header, const QString &key) const
{
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const QString &line = m_lines[i];
        if (isComment(line))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // The first "=" divides name and value, so values may hold more of them. A line starting
        // with "=" has no name and is passed over.
        if (equals > 0 && sameName(line.left(equals).trimmed(), key))
            return i;
    }
    return -1;
}

bool IniFile::sectionExists(const QString &section) const
{
    // Only the first section of that name is looked at. A header with nothing but comments below
    // it counts as absent here, yet writeString() still adds its keys under it.
    const int header = sectionLine(section);
    if (header < 0)
        return false;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        if (!isComment(m_lines[i]) && m_lines[i].indexOf(QLatin1Char('=')) > 0)
            return true;
    }
    return false;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    const int header = sectionLine(section);
    return header >= 0 && keyLine(header, key) >= 0;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &fallback) const
{
    const int header = sectionLine(section);
    const int line = header < 0 ? -1 : keyLine(header, key);
    if (line < 0)
        return fallback;
    const QString &text = m_lines[line];
    // The order matters: blanks go first so that the quotes stand at the ends, and blanks inside
    // the quotes survive. A key with nothing after "=" gives an empty string, not the fallback.
    QString value = text.mid(text.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (isEnclosedInQuotes(value))
        value = value.mid(1, value.size() - 2);
    return value.left(kMaxValueLength);
}

int IniFile::readInteger(const QString &section, const QString &key, int fallback) const
{
    bool ok = false;
    // The empty fallback fails the conversion just as "12abc" or a number too large for int does,
    // so all of them end in the caller's fallback.
    const int value = readString(section, key, QString()).toInt(&ok, 10);
    return ok ? value : fallback;
}

bool IniFile::readBool(const QString &section, const QString &key, bool fallback) const
{
    // Words such as "true" are not integers and therefore give the fallback.
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        return false;
    const int header = sectionLine(section);
    if (header < 0) {
        // One blank line sets the new section apart, unless the text is empty or already ends with
        // one.
        if (!m_lines.isEmpty() && !m_lines.constLast().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        m_lines.append(key + QLatin1Char('=') + storedForm(value));
        return true;
    }
    const int line = keyLine(header, key);
    if (line >= 0) {
        // The key keeps its own spelling.
        const QString &old = m_lines[line];
        // Blanks around "=" are not kept: "Key = 1" becomes "Key=2".
        m_lines[line] = old.left(old.indexOf(QLatin1Char('='))).trimmed() + QLatin1Char('=') + storedForm(value);
        return true;
    }
    int insertAt = sectionEnd(header);
    // Steps back over trailing blank lines so that the key joins its section and the gap before
    // the next header stays. The header itself is the limit in an empty section.
    while (insertAt > header + 1 && m_lines[insertAt - 1].trimmed().isEmpty())
        --insertAt;
    m_lines.insert(insertAt, key + QLatin1Char('=') + storedForm(value));
    return true;
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    // The result can be ignored: digits and a sign hold no line break, the one reason for a
    // refusal.
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace kolva
