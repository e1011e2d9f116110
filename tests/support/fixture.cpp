#include "fixture.h"

#include "contentmodel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kolva::testing {

ContentFixture::ContentFixture(const QMap<QString, QString> &sources)
    : m_program(QDir::tempPath() + QStringLiteral("/kolva w biurze ż-XXXXXX"))
{
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        const QString path = m_sources.filePath(it.key());
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw contenttool::ContentError(QStringLiteral("cannot write ") + path);
        file.write(it.value().toUtf8());
    }
    contenttool::buildContent(m_sources.path(), m_program.path());
}

QMap<QString, QString> smallContent()
{
    return {
        {QStringLiteral("praktyk.rec"), QStringLiteral(R"(@node
id: 1
parent: 0
type: G
order: 1
name: Środowisko pracy — żółw

@node
id: 2
parent: 1
type: P
order: 1
name: Oświetlenie stanowiska

@node
id: 3
parent: 0
type: P
order: 2
name: Przerwy w pracy

@slide
id: 10
topic: 2
order: 1
type: HTML
name: Światło dzienne
---
<h1>Światło dzienne</h1>
<p>ZAŻÓŁĆ GĘŚLĄ JAŹŃ, zażółć gęślą jaźń</p>

@slide
id: 11
topic: 2
order: 2
type: HTML
name: Lampa
---
<p>Lampa biurowa</p>
)")},
        {QStringLiteral("rady.rec"), QStringLiteral(R"(@node
id: 5
parent: 0
type: P
order: 1
name: Ćwiczenia oczu
)")},
        {QStringLiteral("slownik.rec"), QStringLiteral(R"(@entry
id: 1
word: Ergonomia
---
<p>Nauka o dopasowaniu pracy do człowieka.</p>
)")},
    };
}

} // namespace kolva::testing
