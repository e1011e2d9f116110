/*
 * Hands out a slide index that matches the content file as it stands, and has one built on a
 * worker thread when there is none. prepare() tries the index beside the content, then the one in
 * the cache, then startBuild(); the worker posts its result to buildFinished(), which opens the
 * new file on this object's thread. index() starts the round again when the open index is stale or
 * damaged. A non-null m_thread marks a build under way, and until it ends m_index is neither
 * opened nor closed.
 */
#include "slideindexservice.h"

#include "contentlog.h"
#include "dberror.h"

#include <QFile>
#include <QThread>

namespace kolva {

SlideIndexService::SlideIndexService(const FbDatabase::Params &params, const QStringList &modules,
                                     const QString &cacheFolder, QObject *parent)
    : QObject(parent)
    , m_params(params)
    , m_modules(modules)
    , m_cacheFolder(cacheFolder)
{}

SlideIndexService::~SlideIndexService()
{
    // The worker sees this at its next progress report. Calls it has already queued for this
    // object are dropped when the QObject is destroyed.
    m_stop = true;
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void SlideIndexService::prepare()
{
    if (m_thread)
        return;
    m_stamp = ContentStamp::of(m_params.location);
    if (!m_stamp.isValid())
        return;
    m_file = SlideIndex::fileIn(m_cacheFolder, m_stamp);
    if (m_index.isOpen() && !m_index.damaged() && m_index.isCurrent())
        return;
    if (!m_besideFailed && m_index.open(SlideIndex::fileBeside(m_stamp.path), m_stamp, SlideIndex::Origin::BesideContent)) {
        emit ready();
        return;
    }
    if (m_index.open(m_file, m_stamp)) {
        emit ready();
        return;
    }
    startBuild();
}

const SlideIndex *SlideIndexService::index()
{
    if (m_thread || !m_index.isOpen())
        return nullptr;
    if (m_index.damaged() || !m_index.isCurrent()) {
        // These three are taken before close(), while they still describe the index that failed.
        const bool damaged = m_index.damaged();
        const bool beside = m_index.origin() == SlideIndex::Origin::BesideContent;
        const QString file = m_index.file();
        m_index.close();
        // A damaged index beside the content is not ours to delete: the cache has one of its own from now on.
        if (damaged && beside)
            m_besideFailed = true;
        else if (damaged)
            QFile::remove(file);
        prepare();
        return nullptr;
    }
    return &m_index;
}

void SlideIndexService::startBuild()
{
    SlideIndex::removeOrphans(m_cacheFolder, m_file);
    m_stop = false;
    // The worker gets copies of what it needs; of this object it uses m_stop and the address to
    // post to.
    m_thread = QThread::create([this, params = m_params, modules = m_modules, stamp = m_stamp, file = m_file] {
        QString message;
        bool built = false;
        try {
            FbDatabase content;
            content.open(params);
            int shown = -1;
            const auto progress = [this, &shown](qint64 done, qint64 total) {
                // 50 of 200 gives 25, and a total of 0 counts as 100. shown starts at -1 so that 0
                // percent is reported too.
                const int percent = total > 0 ? int(done * 100 / total) : 100;
                if (percent != shown) {
                    shown = percent;
                    QMetaObject::invokeMethod(this, [this, percent] { emit progressed(percent); }, Qt::QueuedConnection);
                }
                return !m_stop.load();
            };
            built = SlideIndex::build(content, modules, stamp, file, progress, &message);
        } catch (const DbError &e) {
            message = e.message();
        }
        QMetaObject::invokeMethod(this, [this, built, message] { buildFinished(built, message); },
                                  Qt::QueuedConnection);
    });
    m_thread->setObjectName(QStringLiteral("slideIndexBuilder"));
    m_thread->start(QThread::LowPriority);
}

void SlideIndexService::buildFinished(bool built, const QString &message)
{
    if (m_thread) {
        // Posting this call was the worker's last act, so the wait is short; a QThread must not be
        // deleted while it runs.
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    if (built && m_index.open(m_file, m_stamp)) {
        qCInfo(lcContent) << "slide index ready:" << m_file;
        emit ready();
        return;
    }
    const QString reason = built ? QStringLiteral("the new index cannot be opened") : message;
    qCWarning(lcContent) << "slide index not built:" << reason;
    emit failed(reason);
}

} // namespace kolva
