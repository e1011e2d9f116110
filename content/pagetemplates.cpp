/*
 * Reads the built-in templates as UTF-8 text and converts between one string and a list of lines,
 * dropping line ends on the way in and writing CR LF on the way out.
 */
#include "pagetemplates.h"

#include <QFile>

namespace kolva {

QString loadTemplate(int id)
{
    QFile file(QStringLiteral(":/templates/%1.html").arg(id));
    if (!file.open(QIODevice::ReadOnly))
        throw TemplateError();
    return QString::fromUtf8(file.readAll());
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            // Skips the LF of a CR LF pair, which would otherwise add an empty line.
            if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // Text that ends in a break adds no empty last line, and empty text gives no lines.
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

QString joinLines(const QStringList &lines)
{
    QString text;
    qsizetype total = 0;
    for (const QString &line : lines)
        total += line.size() + 2;
    text.reserve(total);
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

} // namespace kolva
