#include "core/library/folder_watch.h"

#include "core/library/song_text.h"
#include "core/library/worker_threads.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <optional>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace {

// A sync tool that keeps writing postpones the look no longer than this.
constexpr qint64 _longestBurstMs = 3000;

const QByteArray _setlistsPrefix = QByteArrayLiteral("Setlists/");

// Whether a file name (in the file system's bytes) ends in one of the extensions, whatever its
// case. The extensions are ASCII, and so is the dot in every encoding a name may use here.
bool _wanted(QByteArrayView name, const QList<QLatin1StringView>& exts)
{
    const qsizetype dot = name.lastIndexOf('.');
    if (dot <= 0)
        return false;
    const QByteArrayView ext = name.sliced(dot);
    return std::any_of(exts.begin(), exts.end(), [&](QLatin1StringView e) {
        return ext.size() == e.size() && qstrnicmp(ext.data(), e.data(), ext.size()) == 0;
    });
}

QList<QLatin1StringView> _setlistExtensions()
{
    return {QLatin1StringView(".txt")};
}

#ifdef Q_OS_UNIX
qint64 _ns(const timespec& t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// A link to nothing stands as its own entry; a folder is no file.
std::optional<FolderSnapshot::Stamp> _stampAt(int dirFd, const char* name)
{
    struct stat st;
    FolderSnapshot::Stamp stamp;
    if (::fstatat(dirFd, name, &st, 0) == 0) {
        if (S_ISDIR(st.st_mode))
            return std::nullopt;
        stamp.size = st.st_size;
        stamp.modified = _ns(st.st_mtim);
    } else if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return std::nullopt;
    }
    stamp.changed = _ns(st.st_ctim);
    stamp.inode = st.st_ino;
    return stamp;
}
#else
std::optional<FolderSnapshot::Stamp> _stampOf(const QFileInfo& info)
{
    if (info.isDir() || (!info.exists() && !info.isSymLink()))
        return std::nullopt;
    FolderSnapshot::Stamp stamp;
    if (info.exists()) {
        stamp.size = info.size();
        stamp.modified = info.lastModified().toMSecsSinceEpoch() * 1'000'000;
    }
    stamp.changed = info.metadataChangeTime().toMSecsSinceEpoch() * 1'000'000;
    return stamp;
}
#endif

std::optional<FolderSnapshot::Stamp> _stampOfPath(const QString& path)
{
#ifdef Q_OS_UNIX
    return _stampAt(AT_FDCWD, QFile::encodeName(path).constData());
#else
    return _stampOf(QFileInfo(path));
#endif
}

void _scan(const QString& folder, const QByteArray& prefix, const QList<QLatin1StringView>& exts,
           FolderSnapshot& into, const std::atomic<bool>* cancelled)
{
    const auto stop = [cancelled] {
        return cancelled && cancelled->load(std::memory_order_relaxed);
    };
#ifdef Q_OS_UNIX
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        if (stop())
            break;
        if (!_wanted(entry->d_name, exts))
            continue;
        if (const auto stamp = _stampAt(::dirfd(dir), entry->d_name))
            into.files.insert(prefix + QByteArray(entry->d_name), *stamp);
    }
    ::closedir(dir);
#else
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext() && !stop()) {
        it.next();
        const QByteArray name = QFile::encodeName(it.fileName());
        if (!_wanted(name, exts))
            continue;
        if (const auto stamp = _stampOf(it.fileInfo()))
            into.files.insert(prefix + name, *stamp);
    }
#endif
}

} // namespace

FolderSnapshot takeSnapshot(const QString& folder, const QList<QLatin1StringView>& songExtensions,
                            const std::atomic<bool>* cancelled)
{
    FolderSnapshot snapshot;
    if (folder.isEmpty())
        return snapshot;
    _scan(folder, QByteArray(), songExtensions, snapshot, cancelled);
    _scan(folder + QStringLiteral("/Setlists"), _setlistsPrefix, _setlistExtensions(), snapshot,
          cancelled);
    return snapshot;
}

struct FolderWatch::Scan {
    QString folder;
    QList<QLatin1StringView> extensions; // static texts, safe to read on the thread
    bool baseline = false;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    FolderSnapshot snapshot;
};

FolderWatch::FolderWatch(QObject* parent)
    : QObject(parent), watcher_(new QFileSystemWatcher(this)), settle_(new QTimer(this)),
      baselineLater_(new QTimer(this))
{
    // The listing of a large folder would take a core from the first paint of the folder: it
    // waits a moment, and a change meanwhile counts as one during the reading.
    baselineLater_->setSingleShot(true);
    baselineLater_->setInterval(250);
    connect(baselineLater_, &QTimer::timeout, this, [this] {
        loading_ = false;
        startScan(true);
    });
    settle_->setSingleShot(true);
    settle_->setInterval(settleMs);
    connect(settle_, &QTimer::timeout, this, &FolderWatch::look);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &FolderWatch::onEvent);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &FolderWatch::onEvent);
}

FolderWatch::~FolderWatch()
{
    for (auto& [scan, thread] : threads_) {
        scan->cancelled = true;
        thread.join();
    }
}

void FolderWatch::loadStarted(const QString& folder, const QList<QLatin1StringView>& extensions)
{
    const QString cleaned = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
    if (cleaned != folder_) {
        folder_ = cleaned;
        baseline_ = {};
        haveBaseline_ = false;
    }
    extensions_ = extensions;
    // What changed before this reading is in it.
    loading_ = true;
    changedMeanwhile_ = false;
    lookAgain_ = false;
    settle_->stop();
    baselineLater_->stop();
    if (scan_) {
        scan_->cancelled = true;
        scan_.reset();
    }
    updatePaths();
}

void FolderWatch::loadDelivered()
{
    baselineLater_->start();
}

void FolderWatch::noteOwnWrite(const QString& path)
{
    const QString cleaned = QDir::cleanPath(path);
    if (folder_.isEmpty() || !cleaned.startsWith(folder_ + u'/'))
        return;
    updatePaths(); // the Setlists folder may be new
    if (!haveBaseline_)
        return; // the baseline to come sees it
    const QString inside = cleaned.sliced(folder_.size() + 1);
    const QString dir = inside.section(u'/', 0, -2);
    const QString base = songfile::baseName(inside.section(u'/', -1));
    // The file written, and the other spellings of its extension that the writer removed.
    QList<QByteArray> keys{QFile::encodeName(inside)};
    for (auto it = baseline_.files.cbegin(); it != baseline_.files.cend(); ++it) {
        const QString other = QFile::decodeName(it.key());
        if (other.section(u'/', 0, -2) == dir &&
            songfile::baseName(other.section(u'/', -1)) == base &&
            songfile::extension(other) == songfile::extension(inside))
            keys.append(it.key());
    }
    for (const QByteArray& key : std::as_const(keys)) {
        const auto stamp = _stampOfPath(folder_ + u'/' + QFile::decodeName(key));
        const QByteArray name = key.sliced(key.lastIndexOf('/') + 1);
        const bool inSetlists =
            key.startsWith(_setlistsPrefix) && !key.sliced(_setlistsPrefix.size()).contains('/');
        const bool counted = !key.contains('/') ? _wanted(name, extensions_)
                                                : inSetlists && _wanted(name, _setlistExtensions());
        if (stamp && counted)
            baseline_.files.insert(key, *stamp);
        else
            baseline_.files.remove(key);
    }
}

void FolderWatch::setOpenFile(const QString& path)
{
    openFile_ = path.isEmpty() ? QString() : QDir::cleanPath(path);
    updatePaths();
}

bool FolderWatch::isIdle() const
{
    return !loading_ && !scan_ && !settle_->isActive() && !changedMeanwhile_ && !lookAgain_;
}

void FolderWatch::onEvent()
{
    if (folder_.isEmpty())
        return;
    if (loading_ || (scan_ && scan_->baseline)) {
        changedMeanwhile_ = true;
        return;
    }
    if (scan_) {
        lookAgain_ = true;
        return;
    }
    if (!settle_->isActive())
        burst_.start();
    // Each change of a burst puts the look off, up to a point.
    if (!settle_->isActive() || burst_.elapsed() < _longestBurstMs)
        settle_->start();
}

void FolderWatch::look()
{
    if (loading_ || scan_ || !haveBaseline_)
        return; // the reading or the baseline under way takes the change in
    updatePaths();
    startScan(false);
}

void FolderWatch::startScan(bool baseline)
{
    if (scan_)
        scan_->cancelled = true;
    reapFinished();
    auto scan = std::make_shared<Scan>();
    scan->folder = folder_;
    scan->extensions = extensions_;
    scan->baseline = baseline;
    scan_ = scan;
    threads_.emplace_back(scan, std::thread([this, scan] {
                              scan->snapshot =
                                  takeSnapshot(scan->folder, scan->extensions, &scan->cancelled);
                              // Delivered on this object's thread; the destructor waits for
                              // this thread, so the object is there to take it.
                              QMetaObject::invokeMethod(
                                  this, [this, scan] { onScanned(scan); }, Qt::QueuedConnection);
                              scan->finished = true;
                          }));
}

void FolderWatch::onScanned(const std::shared_ptr<Scan>& scan)
{
    reapFinished();
    if (scan != scan_ || scan->cancelled)
        return; // another reading or look took its place
    scan_.reset();
    updatePaths();
    if (scan->baseline) {
        baseline_ = std::move(scan->snapshot);
        haveBaseline_ = true;
        // A change while the folder was read may have come after the reader passed the file:
        // one more reading.
        if (std::exchange(changedMeanwhile_, false))
            emit changed();
        else if (std::exchange(lookAgain_, false))
            settle_->start();
        return;
    }
    if (!(scan->snapshot == baseline_)) {
        lookAgain_ = false;
        emit changed();
    } else if (std::exchange(lookAgain_, false)) {
        settle_->start();
    }
}

void FolderWatch::updatePaths()
{
    QStringList dirs;
    QStringList files;
    if (!folder_.isEmpty() && QFileInfo(folder_).isDir()) {
        dirs << folder_;
        const QString setlists = folder_ + QStringLiteral("/Setlists");
        if (QFileInfo(setlists).isDir())
            dirs << setlists;
        // A file replaced by another (a save renames a new file over it) loses its watch: it is
        // watched again here.
        if (openFile_.startsWith(folder_ + u'/') && QFileInfo(openFile_).isFile())
            files << openFile_;
    }
    const QStringList watchedDirs = watcher_->directories();
    const QStringList watchedFiles = watcher_->files();
    QStringList gone;
    for (const QString& d : watchedDirs) {
        if (!dirs.contains(d))
            gone << d;
    }
    for (const QString& f : watchedFiles) {
        if (!files.contains(f))
            gone << f;
    }
    if (!gone.isEmpty())
        watcher_->removePaths(gone);
    QStringList added;
    for (const QString& d : std::as_const(dirs)) {
        if (!watchedDirs.contains(d))
            added << d;
    }
    for (const QString& f : std::as_const(files)) {
        if (!watchedFiles.contains(f))
            added << f;
    }
    if (!added.isEmpty())
        watcher_->addPaths(added);
}

void FolderWatch::reapFinished()
{
    joinFinished(threads_);
}
