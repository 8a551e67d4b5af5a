/*
 * Lists the wanted files of one folder and reads their bytes, following symbolic links only into
 * that folder or the song folder. The constructor resolves these two roots and, on Unix, opens the
 * directory; listing then checks the type and link target of the entries and returns the accepted
 * names in text order. Reading opens a file afresh and checks it again, since it may have been
 * replaced after the listing. Broken links, links leading outside and special files are reported
 * with a reason, while folders and other extensions are passed over silently. A separate helper
 * spreads numbered work over threads.
 */
#include "core/library/folder_reader.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The reasons for skipping an entry follow its path, as in "PATH: not a regular file".
QString _tooLarge()
{
    return QCoreApplication::translate(
        "FolderReader", "larger than 16 MB, far too large for a song or setlist file");
}

QString _notRegular()
{
    return QCoreApplication::translate("FolderReader", "not a regular file");
}

QString _danglingLink()
{
    return QCoreApplication::translate("FolderReader", "the link points to nothing");
}

// A folder's canonical path as a prefix of the paths inside it, in the file system's bytes.
QByteArray _canonicalRoot(const QString& folder)
{
#ifdef Q_OS_UNIX
    // With a null second argument realpath allocates the result itself, so it has to be freed here
    // after the copy.
    char* real = ::realpath(QFile::encodeName(folder).constData(), nullptr);
    if (!real)
        return QByteArray();
    QByteArray root(real);
    std::free(real);
#else
    QByteArray root = QFile::encodeName(QFileInfo(folder).canonicalFilePath());
    if (root.isEmpty())
        return root;
#endif
    // The closing slash makes the later prefix test stop at a whole folder name: without it,
    // /music would also match /music2/a.
    if (!root.endsWith('/'))
        root += '/';
    return root;
}

#ifdef Q_OS_UNIX
bool _isAscii(const char* text, size_t n)
{
    return std::all_of(text, text + n, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool _isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Whether a file name in the file system's bytes may end in one of the extensions (ASCII, lower
// case, with the dot). The dot is an ASCII byte in every encoding a file name may use here.
bool _mayHaveExtension(const char* name, const QList<QLatin1StringView>& exts)
{
    const char* dot = std::strrchr(name, '.');
    // A name whose last dot is its first character, such as ".abc", is a hidden file without an
    // extension.
    if (!dot || dot == name)
        return false;
    // The lengths must agree as well, because strncasecmp alone would take ".abcd" for ".abc".
    const size_t length = std::strlen(dot);
    return std::any_of(exts.begin(), exts.end(), [&](QLatin1StringView e) {
        return size_t(e.size()) == length && ::strncasecmp(dot, e.data(), length) == 0;
    });
}
#endif

} // namespace

QString joinPath(const QString& folder, const QString& name)
{
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder + name;
    return folder + u'/' + name;
}

bool isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString linkOutsideReason()
{
    return QCoreApplication::translate("FolderReader", "the link leads out of the song folder");
}

FolderReader::FolderReader(const QString& path, const QString& songFolder) : path_(path)
{
    // An empty or unresolvable folder adds no root, and a folder given twice is kept once. With no
    // roots at all, resolveLink finds no target inside, so links are refused.
    for (const QString& folder : {path, songFolder}) {
        if (const QByteArray root = folder.isEmpty() ? QByteArray() : _canonicalRoot(folder);
            !root.isEmpty() && !roots_.contains(root))
            roots_.append(root);
    }
#ifdef Q_OS_UNIX
    dir_ = ::opendir(QFile::encodeName(path).constData());
    // Kept as text because errno will be overwritten long before list() reports it.
    if (!dir_)
        error_ = qt_error_string(errno);
#else
    if (!QFileInfo(path).isReadable())
        error_ = QCoreApplication::translate("FolderReader", "the folder cannot be read");
#endif
}

FolderReader::~FolderReader()
{
#ifdef Q_OS_UNIX
    if (dir_)
        ::closedir(static_cast<DIR*>(dir_));
#endif
}

QList<Candidate> FolderReader::list(const QList<QLatin1StringView>& exts,
                                    QList<SkippedEntry>* skipped)
{
    if (!error_.isEmpty()) {
        //: %1 is the system's reason.
        skipped->append(
            {path_,
             QCoreApplication::translate("FolderReader", "the folder could not be read: %1")
                 .arg(error_),
             {}});
        return {};
    }
    QList<Candidate> files = listUnsorted(exts, skipped);
    // order[i] is the index of the file that belongs at place i.
    const std::vector<int> order = songfile::orderByText(
        files.size(), [&](qsizetype i) { return QStringView(files[i].name); });
    // Put in that order in place, cycle by cycle: a sorted copy would hold the listing twice.
    std::vector<bool> placed(order.size());
    // Each round follows one cycle, pulling the right file into the gap the last move left. With
    // order 2, 0, 1 the first file is set aside, file 2 goes to place 0, file 1 to place 2, and
    // the one set aside to place 1. The placed marks keep a finished cycle from being turned
    // again.
    for (size_t start = 0; start < order.size(); ++start) {
        if (placed[start])
            continue;
        Candidate first = std::move(files[qsizetype(start)]);
        size_t at = start;
        for (;;) {
            placed[at] = true;
            const size_t from = size_t(order[at]);
            if (from == start)
                break;
            files[qsizetype(at)] = std::move(files[qsizetype(from)]);
            at = from;
        }
        files[qsizetype(at)] = std::move(first);
    }
    return files;
}

#ifdef Q_OS_UNIX
QList<Candidate> FolderReader::listUnsorted(const QList<QLatin1StringView>& exts,
                                            QList<SkippedEntry>* skipped) const
{
    QList<Candidate> files;
    for (;;) {
        // readdir returns null both at the end and on an error, and leaves errno alone at the end,
        // so errno must be zero before the call to tell them apart. The stream is not rewound
        // here, so one reader serves for one listing.
        errno = 0;
        const dirent* entry = ::readdir(static_cast<DIR*>(dir_));
        if (!entry) {
            if (errno != 0) {
                //: %1 is the system's reason.
                skipped->append({path_,
                                 QCoreApplication::translate(
                                     "FolderReader", "the folder could not be read to its end: %1")
                                     .arg(qt_error_string(errno)),
                                 {}});
            }
            break;
        }
        // Most entries of a big folder are songs; names without a wanted extension are
        // passed over before they are decoded.
        if (!_mayHaveExtension(entry->d_name, exts))
            continue;
        // The byte test above is the whole test: the extension is ASCII.
        if (std::optional<Candidate> file = examine(entry->d_name, entry->d_type, skipped))
            files.append(std::move(*file));
    }
    return files;
}

std::optional<Candidate> FolderReader::examine(const char* entryName, unsigned char type,
                                               QList<SkippedEntry>* skipped) const
{
    // Names in ASCII, as most are, read the same in every encoding a file name may use: they
    // are widened without a decoder, and their bytes are not kept.
    const size_t length = std::strlen(entryName);
    const bool ascii = _isAscii(entryName, length);
    const QByteArray native = ascii ? QByteArray() : QByteArray(entryName, qsizetype(length));
    const QString name =
        ascii ? QString::fromLatin1(entryName, qsizetype(length)) : QFile::decodeName(native);
    const int dirFd = ::dirfd(static_cast<DIR*>(dir_));
    struct stat st;
    // Some file systems do not report a type with the entry. This look at the entry itself finds
    // out whether it is a link; anything else stays unknown and is settled by the stat below.
    if (type == DT_UNKNOWN && ::fstatat(dirFd, entryName, &st, AT_SYMLINK_NOFOLLOW) == 0)
        type = S_ISLNK(st.st_mode) ? DT_LNK : DT_UNKNOWN;
    const bool link = type == DT_LNK;
    if (link || type == DT_UNKNOWN) {
        // Flags of 0 follow a link, so st now describes what it points to. ENOENT on a link means
        // that its target is gone.
        if (::fstatat(dirFd, entryName, &st, 0) != 0) {
            skipped->append({joinPath(path_, name),
                             errno == ENOENT ? _danglingLink() : qt_error_string(errno),
                             {}});
            return std::nullopt;
        }
        // DT_FIFO stands here for everything that is neither a regular file nor a folder, and
        // leads to the report at the end.
        type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_FIFO;
    }
    if (type == DT_DIR)
        return std::nullopt; // a folder named like a song file is no song
    if (link) {
        // Done after the folder test, so a link to a folder is passed over without a report even
        // when it leads outside.
        const LinkTarget target = resolveLink(QByteArray(entryName));
        if (!target.error.isEmpty()) {
            skipped->append({joinPath(path_, name), target.error, {}});
            return std::nullopt;
        }
        if (!target.inside) {
            skipped->append(
                {joinPath(path_, name), linkOutsideReason(), QFile::decodeName(target.path)});
            return std::nullopt;
        }
    }
    if (type != DT_REG) {
        skipped->append({joinPath(path_, name), _notRegular(), {}});
        return std::nullopt;
    }
    return Candidate{name, native};
}
#else
QList<Candidate> FolderReader::listUnsorted(const QList<QLatin1StringView>& exts,
                                            QList<SkippedEntry>* skipped) const
{
    QList<Candidate> files;
    // System entries are asked for so that special files reach the test below and are reported
    // instead of being left out.
    QDirIterator it(path_, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString ext = songfile::extension(info.fileName());
        const bool wanted =
            !ext.isEmpty() &&
            std::any_of(exts.begin(), exts.end(), [&](QLatin1StringView e) { return ext == e; });
        if (!wanted || info.isDir())
            continue;
        // exists() follows the link, so a link that does not exist is one whose target is missing.
        if (info.isSymLink() && !info.exists()) {
            skipped->append({info.filePath(), _danglingLink(), {}});
            continue;
        }
        if (info.isSymLink()) {
            const LinkTarget target = resolveLink(QFile::encodeName(info.fileName()));
            if (!target.inside) {
                skipped->append(
                    {info.filePath(), linkOutsideReason(), QFile::decodeName(target.path)});
                continue;
            }
        }
        if (!info.isFile())
            skipped->append({info.filePath(), _notRegular(), {}});
        else
            files.append({info.fileName()});
    }
    return files;
}
#endif

FolderReader::LinkTarget FolderReader::resolveLink(const QByteArray& name) const
{
    LinkTarget t;
#ifdef Q_OS_UNIX
    // realpath resolves links along the whole path and removes "..", so the prefix test compares
    // real locations. A path that merely starts with a root and climbs out again does not pass.
    char* real = ::realpath((QFile::encodeName(path_) + '/' + name).constData(), nullptr);
    if (!real) {
        t.error = errno == ENOENT ? _danglingLink() : qt_error_string(errno);
        return t;
    }
    t.path = QByteArray(real);
    std::free(real);
#else
    t.path =
        QFile::encodeName(QFileInfo(joinPath(path_, QFile::decodeName(name))).canonicalFilePath());
    if (t.path.isEmpty()) {
        t.error = _danglingLink();
        return t;
    }
#endif
    // Both sides are canonical paths in the file system's bytes, and the roots end in a slash, so
    // a match means that the target lies below the root.
    t.inside = std::any_of(roots_.begin(), roots_.end(),
                           [&](const QByteArray& root) { return t.path.startsWith(root); });
    return t;
}

QString FolderReader::pathOf(const Candidate& file) const
{
    return joinPath(path_, file.name);
}

FileBytes FolderReader::read(const Candidate& file) const
{
    FileBytes r;
    r.status = readInto(file, &r.bytes, &r.error);
    return r;
}

#ifdef Q_OS_UNIX
// Returns a descriptor that the caller must close, or -1 with the reason in error. O_NOFOLLOW
// makes a link fail to open, which brings it to the check here, and O_NONBLOCK keeps the opening
// of a pipe without a writer from waiting.
int FolderReader::openFile(const Candidate& file, QString* error) const
{
    // A link is followed only into the folders it may lead into (also one that took the file's
    // place since the listing): it is resolved and checked, and its canonical path opened.
    constexpr int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW;
    // An ASCII name is written out here, without an allocation for each file.
    char ascii[256];
    QByteArray other;
    const char* name = ascii;
    // The size must stay below 256 to leave room for the closing zero; longer names take the
    // allocating way.
    if (file.nativeName.isEmpty() && file.name.size() < qsizetype(sizeof ascii) &&
        _isAscii(file.name)) {
        std::transform(file.name.cbegin(), file.name.cend(), ascii,
                       [](QChar c) { return char(c.unicode()); });
        ascii[file.name.size()] = '\0';
    } else {
        other = native(file);
        name = other.constData();
    }
    // Opened relative to the directory held open, so the name is looked up in the folder that was
    // listed even if its path has been renamed since.
    int fd = ::openat(::dirfd(static_cast<DIR*>(dir_)), name, flags);
    // Systems differ in the error that O_NOFOLLOW gives for a link: Linux sets ELOOP, FreeBSD
    // EMLINK.
    if (fd < 0 && (errno == ELOOP || errno == EMLINK)) {
        const LinkTarget target = resolveLink(QByteArray(name));
        if (!target.error.isEmpty() || !target.inside) {
            *error = target.error.isEmpty() ? linkOutsideReason() : target.error;
            return -1;
        }
        // The same flags apply, so if the last part of the canonical path has become a link since
        // the check, the opening fails instead of following it.
        fd = ::open(target.path.constData(), flags);
    }
    if (fd < 0)
        *error = qt_error_string(errno);
    return fd;
}

QByteArray FolderReader::native(const Candidate& file)
{
    // The bytes from the listing are preferred, because a name that is not valid in the local
    // encoding may not come back the same after decoding and encoding.
    if (!file.nativeName.isEmpty() || !_isAscii(file.name))
        return file.nativeName.isEmpty() ? QFile::encodeName(file.name) : file.nativeName;
    return file.name.toLatin1();
}

namespace {

// Reads an open regular file of the size it had at opening into data, and closes it.
ReadStatus _readOpenFile(int fd, qsizetype size, QByteArray& data, QString* error)
{
    // One byte more than the size, so that a file read whole ends with a short read.
    data.resize(size + 1);
    qsizetype used = 0;
    for (;;) {
        // A full buffer means that the file has outgrown its size at opening. The buffer doubles
        // up to one byte past the limit, and filling that last byte proves the file too large.
        if (used == data.size()) {
            if (used > maxFileBytes) { // it grew since it was opened
                ::close(fd);
                *error = _tooLarge();
                return ReadStatus::Failed;
            }
            data.resize(std::min<qsizetype>(data.size() * 2, maxFileBytes + 1));
        }
        const ssize_t n = ::read(fd, data.data() + used, size_t(data.size() - used));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = qt_error_string(errno);
            ::close(fd);
            return ReadStatus::Failed;
        }
        // The end came before the expected size, because the file is empty or has shrunk; what was
        // read counts as the whole file.
        if (n == 0)
            break;
        // For a file of 100 bytes the buffer has 101, the first read usually gives 100, and the
        // loop ends after that single call. A result of 101 shows growth, and the loop goes on.
        used += n;
        // The size known at opening is read: no second call just to see the end.
        if (used == size)
            break;
    }
    ::close(fd);
    data.truncate(used);
    return ReadStatus::Ok;
}

} // namespace
#endif

// On Failed the error holds the reason, but NotRegular leaves it untouched, so the caller words
// that case itself, as songfile::_readFile does. The contents of out count only with Ok.
ReadStatus FolderReader::readInto(const Candidate& file, QByteArray* out, QString* error) const
{
#ifdef Q_OS_UNIX
    const int fd = openFile(file, error);
    if (fd < 0)
        return ReadStatus::Failed;
    struct stat st;
    // Asks about the open descriptor and not the path, so the answer concerns the very file that
    // will be read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadStatus::NotRegular; // replaced by something else since the listing
    }
    if (st.st_size > maxFileBytes) {
        ::close(fd);
        *error = _tooLarge();
        return ReadStatus::Failed;
    }
    return _readOpenFile(fd, qsizetype(st.st_size), *out, error);
#else
    // The link is checked again here because the entry may have changed since the listing.
    if (QFileInfo(pathOf(file)).isSymLink()) {
        const LinkTarget target = resolveLink(QFile::encodeName(file.name));
        if (!target.error.isEmpty() || !target.inside) {
            *error = target.error.isEmpty() ? linkOutsideReason() : target.error;
            return ReadStatus::Failed;
        }
    }
    QFile f(pathOf(file));
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return ReadStatus::Failed;
    }
    if (f.isSequential())
        return ReadStatus::NotRegular;
    if (f.size() > maxFileBytes) {
        *error = _tooLarge();
        return ReadStatus::Failed;
    }
    *out = f.read(maxFileBytes + 1);
    // The read asked for one byte above the limit, so a file that grew after the size test shows
    // up here and is not silently cut.
    if (out->size() > maxFileBytes) {
        *error = _tooLarge();
        return ReadStatus::Failed;
    }
    if (f.error() != QFileDevice::NoError) {
        *error = f.errorString();
        return ReadStatus::Failed;
    }
    return ReadStatus::Ok;
#endif
}

// Each thread gets its own buffer, so no lock is needed. The reference belongs to the calling
// thread, and the next read into the buffer overwrites what it held.
QByteArray& FolderReader::threadBuffer()
{
    static thread_local QByteArray buffer;
    return buffer;
}

void FolderReader::trimThreadBuffer()
{
    QByteArray& buffer = threadBuffer();
    // Up to 1 MiB stays allocated for the next file; a larger buffer left by one big file is given
    // back.
    if (buffer.capacity() > (qsizetype(1) << 20))
        buffer = QByteArray();
}

qsizetype workerCount(qsizetype n)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // A worker is added for each full 32 items, up to the number of cores: 100 items on 8 cores
    // get 3 workers, 20 items get 1. hardware_concurrency may return 0 when the count is unknown,
    // hence the lower bound above.
    return std::max<qsizetype>(1, std::min<qsizetype>(cores, n / 32));
}

// Calls f once for each index below n and returns when all are done. The second argument is the
// worker's number, below workerCount(n), so a caller can give each worker its own storage and do
// without locks. With several workers the indexes come in no fixed order, f runs on several
// threads at once, and an exception leaving it would end the program.
void parallelFor(qsizetype n, const std::function<void(qsizetype, qsizetype)>& f)
{
    const qsizetype workers = workerCount(n);
    if (workers <= 1) {
        for (qsizetype i = 0; i < n; ++i)
            f(i, 0);
        return;
    }
    std::atomic<qsizetype> next{0};
    auto run = [&](qsizetype worker) {
        constexpr qsizetype chunk = 16;
        // fetch_add hands out separate ranges, 0 to 15, then 16 to 31 and so on, so a worker with
        // quick items simply takes more of them. With n of 100 the last range is cut to 96 to 99.
        for (qsizetype begin; (begin = next.fetch_add(chunk)) < n;) {
            const qsizetype end = std::min(n, begin + chunk);
            for (qsizetype i = begin; i < end; ++i)
                f(i, worker);
        }
    };
    std::vector<std::thread> threads;
    for (qsizetype w = 1; w < workers; ++w)
        threads.emplace_back(run, w);
    // The calling thread works as number 0, which is why the threads above start at 1.
    run(0);
    // The threads use next and f by reference, so they must have ended before this function
    // returns.
    for (std::thread& t : threads)
        t.join();
}

std::optional<QStringList> songfile::_readFile(const QString& path, QString* error)
{
    const QFileInfo info(path);
    // Going through a reader for the file's own folder applies the same limits as for a listed
    // file: a link leading out of that folder is refused, as is a file that is too large.
    FolderReader folder(info.absolutePath());
    Candidate file;
    file.name = info.fileName();
#ifdef Q_OS_UNIX
    if (!_isAscii(file.name))
        file.nativeName = QFile::encodeName(file.name);
#endif
    const FileBytes r = folder.read(file);
    if (r.status != ReadStatus::Ok) {
        // error may be null when the caller does not want the reason.
        if (error)
            *error = r.status == ReadStatus::NotRegular ? _notRegular() : r.error;
        return std::nullopt;
    }
    const QString text = songfile::decodeUtf8(r.bytes);
    QStringList lines;
    // The lines are views and are copied into strings of their own, since text is gone after the
    // return.
    for (QStringView line : songfile::splitLines(text))
        lines.append(line.toString());
    return lines;
}
