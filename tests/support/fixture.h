#pragma once

#include <QMap>
#include <QString>
#include <QTemporaryDir>

namespace kolva::testing {

// A program folder with dane/KOLVA.FDB built by the content tool from a few source files (name -> text, as in
// demo/). Throws when the build fails.
class ContentFixture
{
public:
    // The program folder's name holds spaces around a one-letter word and Polish letters, as real ones may.
    explicit ContentFixture(const QMap<QString, QString> &sources);

    QString programFolder() const { return m_program.path() + QLatin1Char('/'); }
    QString databasePath() const { return programFolder() + QStringLiteral("dane/KOLVA.FDB"); }

private:
    QTemporaryDir m_sources;
    QTemporaryDir m_program;
};

// Runs statements on a built content database as its author could have (its own triggers off), the database made
// writable for them and read-only again after: for content the content tool would refuse to build. False when the
// engine refused one of them.
bool alterContentDatabase(const QString &path, const QStringList &statements);

// A small content set in Polish: two topic groups, slides with a text blob and a thumbnail, a glossary entry.
QMap<QString, QString> smallContent();

} // namespace kolva::testing
