// The content tool reads record files written by hand. Whatever they hold, it either fills the model or stops with
// an error that names the file and line; it never crashes.
//
// Input: the first byte chooses the kind of file, the rest is its text in UTF-8.
#include "contentmodel.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const std::array<QString, 5> kinds = {QStringLiteral("praktyk"), QStringLiteral("rady"),
                                                 QStringLiteral("dokum"), QStringLiteral("test"),
                                                 QStringLiteral("slownik")};
    const QString &kind = kinds[data[0] % kinds.size()];
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    const QString fileName = kind + QStringLiteral(".rec");
    kolva::contenttool::ContentModel model;
    try {
        kolva::contenttool::parseRecords(kind, fileName, text, model);
    } catch (const kolva::contenttool::ContentError &e) {
        if (!QString::fromStdString(e.what()).startsWith(fileName + QLatin1Char(':')))
            std::abort();
    }
    return 0;
}
