#pragma once

#include "slidesearch.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kolva {

class FbDatabase;

// The content database file an index is made from: its absolute path, size and modification time. A change of any
// of them makes an index of it stale.
struct ContentStamp
{
    QString path;
    qint64 size = -1;
    qint64 modified = 0; // milliseconds since the epoch

    // Invalid for what is not a readable local file (a database on a server, say).
    static ContentStamp of(const QString &databaseFile);
    bool isValid() const { return size >= 0 && !path.isEmpty(); }
    bool operator==(const ContentStamp &other) const
    {
        return path == other.path && size == other.size && modified == other.modified;
    }
    bool operator!=(const ContentStamp &other) const { return !(*this == other); }
};

// A substring index of the HTML slides of the topic modules: an SQLite file with an FTS5 table of trigrams over each
// slide's case-folded text (looked up with LIKE, the phrase bound as a value), and per slide its module, ID, MASTERID and KOLEJ in the order the module's search query
// reads them. It names the candidate slides of a phrase; slideContains, run on the stored text, decides.
// One object is used by one thread at a time (it holds an SQLite connection of its own).
class SlideIndex
{
public:
    SlideIndex();
    ~SlideIndex();
    SlideIndex(const SlideIndex &) = delete;
    SlideIndex &operator=(const SlideIndex &) = delete;

    // Where the index of the content lives in a cache folder: a file named after the database's path.
    static QString fileIn(const QString &cacheFolder, const ContentStamp &content);
    // Where a publisher's index lies beside the database ("kolva-content index"), which the program prefers.
    static QString fileBeside(const QString &databaseFile);

    // An index in the user's cache is the program's own: it names the database's path and is deleted when it cannot
    // be used. One beside the database came with the content: moved with it, it holds for the same size and time,
    // and it is only ever read.
    enum class Origin
    {
        Cache,
        BesideContent
    };

    // Deletes the index files in cacheFolder (other than keep) whose content database is gone, and any that cannot
    // be read: indexes of content that was moved or removed would otherwise stay for ever.
    static void removeOrphans(const QString &cacheFolder, const QString &keep);

    // Opens the index in file, built completely from the content as stamped. A file that is not such an index (not
    // SQLite, damaged, another format, unfinished) or stems from the content as it was before is deleted (in the
    // cache only): false then, as when there is no file.
    bool open(const QString &file, const ContentStamp &content, Origin origin = Origin::Cache);
    void close();
    bool isOpen() const { return !m_connection.isEmpty(); }
    QString file() const { return m_file; }
    Origin origin() const { return m_origin; }

    // Whether the database file is still the one the index was made from.
    bool isCurrent() const;

    // Phrases shorter than this (in characters) have too few trigrams to look up.
    static constexpr int shortestPhrase = 3;
    // The most of a phrase the index looks up; the rest is checked on the candidates.
    static constexpr int longestLookup = 64;

    // The slides of module that hold the phrase, in the order of the module's search query; nothing when the index
    // cannot answer: closed, stale, a phrase too short, with LIKE's wildcards '%' or '_', or with characters it does
    // not hold, or the file failed
    // (then damaged() is true and the file should be built again).
    std::optional<QVector<SlideHit>> find(const QString &module, const QString &lowerPhrase) const;
    bool damaged() const { return m_damaged; }

    // Told the slides read so far and the slides in all; returns false to stop building.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    // Builds the index of the modules' HTML slides read from content (open, made from the stamped file) into file.
    // The index is written beside it under another name and takes its place only when complete, so that no reader
    // ever opens half an index. False, with a message in error, when building failed or was stopped.
    static bool build(FbDatabase &content, const QStringList &modules, const ContentStamp &stamp, const QString &file,
                      const Progress &progress, QString *error);

private:
    void markDamaged() const;

    QString m_connection;
    QString m_file;
    ContentStamp m_content;
    Origin m_origin = Origin::Cache;
    QHash<QString, QPair<qint64, qint64>> m_ranges; // module -> first and last row of its slides
    mutable bool m_damaged = false;
};

} // namespace kolva
