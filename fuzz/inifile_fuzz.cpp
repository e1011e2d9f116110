// kolva.ini is written by the program but lies beside it where anyone with access may edit it. Whatever it holds,
// reading must not fail, and a value the program writes must read back as written, in memory and from the file.
//
// Input (FuzzedDataProvider): a section name, a key name, a value, then the file's bytes.
#include "inifile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Names as the program spells them: letters and digits only.
QString nameFrom(const std::string &text)
{
    QString name;
    for (const char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            name += QLatin1Char(c);
    }
    return name.isEmpty() ? QStringLiteral("Okno") : name;
}

void expectValue(const kolva::IniFile &ini, const QString &section, const QString &key, const QString &value,
                 const char *where)
{
    const QString read = ini.readString(section, key, QStringLiteral("\x01"));
    if (read != value.left(2047)) {
        std::fprintf(stderr, "%s: [%s] %s wrote \"%s\", read \"%s\"\n", where, section.toUtf8().constData(),
                     key.toUtf8().constData(), value.toUtf8().constData(), read.toUtf8().constData());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const QString section = nameFrom(input.ConsumeRandomLengthString(16));
    const QString key = nameFrom(input.ConsumeRandomLengthString(16));
    const std::string valueBytes = input.ConsumeRandomLengthString(64);
    const QString value = QString::fromUtf8(valueBytes.data(), qsizetype(valueBytes.size()));
    const std::string fileBytes = input.ConsumeRemainingBytesAsString();

    kolva::IniFile ini;
    ini.read(QByteArray(fileBytes.data(), qsizetype(fileBytes.size())));
    ini.sectionExists(section);
    ini.contains(section, key);
    ini.readInteger(section, key, 7);
    ini.readBool(section, key, true);

    const bool breaksLine = value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
    const QStringList before = ini.lines();
    if (ini.writeString(section, key, value) == breaksLine)
        std::abort();
    if (breaksLine) {
        if (ini.lines() != before)
            std::abort();
        return 0;
    }
    expectValue(ini, section, key, value, "in memory");
    if (!ini.sectionExists(section) || !ini.contains(section, key))
        std::abort();

    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kolva.ini"));
    if (!ini.save(path))
        std::abort();
    kolva::IniFile reread;
    if (!reread.load(path))
        std::abort();
    expectValue(reread, section, key, value, "from the file");

    reread.writeInteger(section, key, -42);
    if (reread.readInteger(section, key, 0) != -42 || !reread.readBool(section, key, false))
        std::abort();
    return 0;
}
