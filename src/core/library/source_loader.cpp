#include "core/library/source_loader.h"

#include "core/library/song_search.h"
#include "core/library/sort_order.h"
#include "core/library/worker_threads.h"

#include <QMetaObject>

#ifdef __GLIBC__
#include <malloc.h>
#endif

struct SourceLoader::Job {
    QString path;
    songfile::ReadOptions options;
    LoadControl control;
    std::atomic<bool> finished{false};
};

SourceLoader::SourceLoader(QObject* parent) : QObject(parent) {}

SourceLoader::~SourceLoader()
{
    if (current_)
        current_->control.cancelled = true;
    for (auto& [job, thread] : threads_) {
        job->control.cancelled = true;
        thread.join();
    }
}

void SourceLoader::start(const QString& folderPath, const songfile::ReadOptions& options)
{
    // Whatever runs is for a library that this load replaces: a load, or a search index.
    for (auto& [job, thread] : threads_)
        job->control.cancelled = true;
    reapFinished();
    auto job = std::make_shared<Job>();
    job->path = folderPath;
    job->options = options;
    current_ = job;
    threads_.emplace_back(
        job, std::thread([this, job] {
            auto library = std::make_shared<DataLayer>();
            library->readOptions = job->options;
            const LoadResult result = library->loadSource(job->path, &job->control);
            library->releaseLineIndex();
#ifdef __GLIBC__
            // The load's passing buffers were freed amid the library's items, where the
            // allocator keeps their pages; they go back to the system before the window fills
            // its lists.
            malloc_trim(0);
#endif
            // The library is the window's once delivered; the search index is
            // made afterwards from this copy of its lists, which share its songs.
            const Source source = library->source;
            // Delivered on this object's thread; dropped when this object is gone
            // by then.
            QMetaObject::invokeMethod(
                this,
                [this, job, library, result] {
                    if (job != current_ || job->control.cancelled)
                        return; // superseded
                    current_.reset();
                    emit loaded(library, result);
                },
                Qt::QueuedConnection);
            // Closing the window or a new load does not wait for it.
            auto index = std::make_shared<const SongSearchIndex>(source, &job->control.cancelled);
            if (index->complete()) {
                QMetaObject::invokeMethod(
                    this,
                    [this, index, songs = source.allSongs.items] {
                        emit searchIndexReady(index, songs);
                    },
                    Qt::QueuedConnection);
            }
            // Then the window's order by title and artist, in the user's language.
            auto order = std::make_shared<const CollatedOrder>(source.allSongs.items, QLocale(),
                                                               &job->control.cancelled);
            if (order->complete()) {
                QMetaObject::invokeMethod(
                    this,
                    [this, order, songs = source.allSongs.items] {
                        emit collatedOrderReady(order, songs);
                    },
                    Qt::QueuedConnection);
            }
            job->finished = true;
        }));
}

qint64 SourceLoader::filesRead() const
{
    return current_ ? current_->control.filesRead.load() : 0;
}

qint64 SourceLoader::filesFound() const
{
    return current_ ? current_->control.filesFound.load() : 0;
}

void SourceLoader::reapFinished()
{
    joinFinished(threads_);
}
