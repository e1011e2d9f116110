#pragma once

#include <QString>
#include <QStringList>

#include <exception>

namespace kolva {

// The page templates built into the program: 1001 page header, 1002 page footer, 1003 home page.
class TemplateError : public std::exception
{
public:
    const char *what() const noexcept override { return "missing page template"; }
};

QString loadTemplate(int id); // throws TemplateError

// Lines end at CR LF, a lone CR or a lone LF.
QStringList splitLines(const QString &text);
// Every line followed by CR LF, the last one included.
QString joinLines(const QStringList &lines);

} // namespace kolva
