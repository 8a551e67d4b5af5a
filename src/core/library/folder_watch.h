#pragma once

// Watching the active song folder for changes that other programs make (a sync tool, a
// bandmate's edit, a song saved from an editor): the folder and its Setlists folder, and the open
// setlist's file, whose changes in place its folder does not report. A look at the sizes and
// times of the files the library is read from tells a change of the library from one that
// touched nothing it reads (an editor's swap file, the printout, this program's own save).

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

class QFileSystemWatcher;
class QTimer;

// What a listing tells of the files a library is read from: the song files of a folder and the
// setlist files of its Setlists folder, by their paths inside the folder ("A.cho",
// "Setlists/Gig.txt", in the file system's bytes).
struct FolderSnapshot {
    struct Stamp {
        qint64 size = -1;    // -1: a link to nothing, or a file that cannot be looked at
        qint64 modified = 0; // nanoseconds since the epoch (milliseconds where nothing finer)
        qint64 changed = 0;  // the last change of the file's entry, likewise
        quint64 inode = 0;   // a file written anew and renamed over the old one has another
        bool operator==(const Stamp&) const = default;
    };
    QHash<QByteArray, Stamp> files;
    bool operator==(const FolderSnapshot&) const = default;
};

// The files of folder with one of the song extensions (lower case, with the dot) and those of
// its Setlists folder ending in .txt, as they are now; an incomplete one once cancelled is set.
FolderSnapshot takeSnapshot(const QString& folder, const QList<QLatin1StringView>& songExtensions,
                            const std::atomic<bool>* cancelled = nullptr);

// Tells the window when the library of its folder should be read again. Changes come in bursts
// (a sync tool writes a file, renames it, sets its time; twenty files at once): the folder is
// looked at once, settleMs after the last change of a burst (at the latest a few seconds after its
// first), on a thread of its own. Changes that come while the folder is being read lead to one
// more reading after it, never to a second one at the same time.
class FolderWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int settleMs = 500;

    explicit FolderWatch(QObject* parent = nullptr);
    // Stops a look that runs and waits for its thread.
    ~FolderWatch() override;

    // A reading of folder begins: from now on that folder is watched ("" watches nothing).
    void loadStarted(const QString& folder, const QList<QLatin1StringView>& songExtensions);
    // Its library is shown: a moment later, the folder as it is then is what later changes are
    // measured against.
    void loadDelivered();
    // This program wrote the file at path inside the folder ("Setlists/Gig.txt"), and removed
    // the other spellings of its extension: what is there now is no change.
    void noteOwnWrite(const QString& path);
    // A file watched besides the folders, for its changes in place; "" for none.
    void setOpenFile(const QString& path);
    // Nothing waits or runs: no reading, no look, no change waiting to be looked at.
    bool isIdle() const;

signals:
    // Files of the library changed since it was read: read the folder again.
    void changed();

private:
    struct Scan;
    void onEvent();
    void look();
    void startScan(bool baseline);
    void onScanned(const std::shared_ptr<Scan>& scan);
    void updatePaths();
    void reapFinished();

    QFileSystemWatcher* watcher_;
    QTimer* settle_;
    QTimer* baselineLater_; // the baseline's listing, once the window shows the folder
    QElapsedTimer burst_;   // since the first change of the burst
    QString folder_;
    QList<QLatin1StringView> extensions_;
    QString openFile_;
    FolderSnapshot baseline_;
    bool haveBaseline_ = false;
    bool loading_ = false;
    bool changedMeanwhile_ = false; // a change came while reading or taking the baseline
    bool lookAgain_ = false;        // a change came while looking
    std::shared_ptr<Scan> scan_;    // the look or baseline under way
    std::vector<std::pair<std::shared_ptr<Scan>, std::thread>> threads_;
};
