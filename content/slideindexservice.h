#pragma once

#include "fbdatabase.h"
#include "slideindex.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class QThread;

namespace kolva {

// Keeps the slide index of the content at hand for the module search: opens the one beside the database or the one
// in the cache folder when it was made from the content as it is, and otherwise builds it on a thread of its own, with a connection of its own to
// the content database, while the program goes on searching without it. Lives on the GUI thread.
class SlideIndexService : public QObject
{
    Q_OBJECT
public:
    // params: how to reach the content database (a local file: a database on a server gets no index); modules: the
    // table prefixes of the topic modules.
    SlideIndexService(const FbDatabase::Params &params, const QStringList &modules, const QString &cacheFolder,
                      QObject *parent = nullptr);
    // Stops a build under way and waits for its thread.
    ~SlideIndexService() override;

    // Opens the index, or starts building it when there is none of the content as it is now.
    void prepare();
    // The index, when it is open and still of the content file as it is; null otherwise, and a stale or failed index
    // is then built again.
    const SlideIndex *index();
    bool building() const { return m_thread != nullptr; }
    // The index open or being built: the publisher's one beside the database when it holds, otherwise the user's
    // own in the cache folder.
    QString indexFile() const { return m_index.isOpen() ? m_index.file() : m_file; }

signals:
    void progressed(int percent);
    // The index is open (ready) or could not be built (failed, with the reason, for the log).
    void ready();
    void failed(const QString &message);

private:
    void startBuild();
    void buildFinished(bool built, const QString &message);

    FbDatabase::Params m_params;
    QStringList m_modules;
    QString m_cacheFolder;
    ContentStamp m_stamp;
    QString m_file;
    SlideIndex m_index;
    QThread *m_thread = nullptr;
    std::atomic<bool> m_stop{false};
    bool m_besideFailed = false; // the publisher's index failed once: only the cache's from then on
};

} // namespace kolva
