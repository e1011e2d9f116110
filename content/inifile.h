#pragma once

#include <QString>
#include <QStringList>

namespace kolva {

// An INI text kept line by line, so that whatever the program does not know (other sections and keys, comments,
// blank lines, the spelling of names) is written back as it was found. Section and key names compare without regard
// to case, as INI readers do; the first of two equal names wins.
class IniFile
{
public:
    // Reads the file; a missing file reads as empty. False only when an existing file cannot be read.
    bool load(const QString &path);
    // Takes the text from the bytes of a file, as load() does: UTF-8, or windows-1250 when it is not UTF-8.
    void read(const QByteArray &bytes);
    // Writes the whole text; false when it cannot be written (the file keeps its old content then).
    bool save(const QString &path) const;

    // A section counts as present when it holds at least one key.
    bool sectionExists(const QString &section) const;
    bool contains(const QString &section, const QString &key) const;

    // Surrounding blanks and one pair of enclosing quotes are taken off; at most 2047 characters are read.
    QString readString(const QString &section, const QString &key, const QString &fallback) const;
    // A missing value, or one that is not a decimal integer, gives the fallback.
    int readInteger(const QString &section, const QString &key, int fallback) const;
    // Any integer but 0 reads as true.
    bool readBool(const QString &section, const QString &key, bool fallback) const;

    // Replaces the first value of the key in place, or adds the key at the end of its section, or adds the section
    // at the end. A value with a line break cannot be kept in an INI line: it is refused (false) and nothing changes.
    bool writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    QStringList lines() const { return m_lines; }
    void setLines(const QStringList &lines) { m_lines = lines; }

private:
    // Index of the section's header line, or -1.
    int sectionLine(const QString &section) const;
    // Index of the key's line within the section that starts at header, or -1.
    int keyLine(int header, const QString &key) const;
    // Index one past the section's last line.
    int sectionEnd(int header) const;

    QStringList m_lines;
};

} // namespace kolva
