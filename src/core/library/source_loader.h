#pragma once

#include "core/library/data_layer.h"

#include <QObject>
#include <QString>

#include <memory>
#include <thread>
#include <vector>

// Reads song folders on a worker thread, so that the window stays responsive while a large
// folder loads. One load counts at a time: starting another cancels the running one, whose
// library is never delivered.
class SourceLoader : public QObject {
    Q_OBJECT
public:
    explicit SourceLoader(QObject* parent = nullptr);
    // Cancels a running load and waits for its thread.
    ~SourceLoader() override;

    void start(const QString& folderPath, const songfile::ReadOptions& options = {});
    bool isLoading() const { return bool(current_); }
    // Of the running load: the files read so far and the files found so far.
    qint64 filesRead() const;
    qint64 filesFound() const;

signals:
    // The library of the folder of the latest start, with the result of DataLayer::loadSource.
    void loaded(std::shared_ptr<DataLayer> library, LoadResult result);
    // The search index of a library delivered before, made after it on the same thread; for the
    // library whose song list is songs (DataLayer::adoptSearchIndex).
    void searchIndexReady(std::shared_ptr<const SongSearchIndex> index,
                          QList<SetlistItemPtr> songs);
    // The window's order by title and artist of a library delivered before, made after its
    // search index (DataLayer::adoptCollatedOrder).
    void collatedOrderReady(std::shared_ptr<const CollatedOrder> order,
                            QList<SetlistItemPtr> songs);

private:
    struct Job;
    void reapFinished();

    std::shared_ptr<Job> current_;
    std::vector<std::pair<std::shared_ptr<Job>, std::thread>> threads_;
};
