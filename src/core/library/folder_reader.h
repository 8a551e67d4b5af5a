#pragma once

// Reading one folder: the files directly in it, read without blocking and never beyond a size
// that no song or setlist file reaches, on several threads at once. The only code here with
// threads.

#include "core/library/song_lists.h"
#include "core/library/song_text.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>

// A path inside a folder.
QString joinPath(const QString& folder, const QString& name);
// Whether the path names a folder.
bool isFolder(const QString& path);

enum class ReadStatus { Ok, NotRegular, Failed };

// Song and setlist files are a few kilobytes; anything beyond this is not one, and reading it
// would only cost memory and time.
constexpr qsizetype maxFileBytes = qsizetype(16) << 20;

// A file of a folder listing that is worth opening. Its path is made only when it is needed.
struct Candidate {
    QString name;
#ifdef Q_OS_UNIX
    // The name in the file system's bytes where they are not the name's ASCII characters (empty
    // for the ASCII names that nearly all files have: 100,000 of them would take megabytes while
    // the folder is read).
    QByteArray nativeName;
#endif
};

struct FileBytes {
    ReadStatus status = ReadStatus::Failed;
    QByteArray bytes;
    QString error;
};

// One folder: lists the files directly in it and reads them. On Unix the files are opened
// relative to the open folder (shorter path look-ups) and without blocking, and each is checked
// to be a regular file before a byte is read, so a named pipe never hangs a load.
class FolderReader {
public:
    // Links in the folder are followed only where they lead into the folder itself or into
    // songFolder (when given; the folder that holds this one): a link must not make a file from
    // elsewhere part of the library.
    explicit FolderReader(const QString& path, const QString& songFolder = QString());
    ~FolderReader();
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    // The files whose lower-cased extension is one of exts, sorted by name. Entries with such a
    // name that cannot be read as files are recorded in skipped; folders are passed over.
    QList<Candidate> list(const QList<QLatin1StringView>& exts, QList<SkippedEntry>* skipped);
    QString pathOf(const Candidate& file) const;
    // The file's bytes. May run on several threads at once.
    FileBytes read(const Candidate& file) const;
    // The file's bytes into out, whose memory is used again when it is large enough. May run on
    // several threads at once.
    ReadStatus readInto(const Candidate& file, QByteArray* out, QString* error) const;

    // Bytes of one file at a time for each thread, so that a folder of small files is read
    // without an allocation for each; and giving back what a large file made large.
    static QByteArray& threadBuffer();
    static void trimThreadBuffer();

private:
    // Where a link in the folder leads: its canonical path in the file system's bytes and
    // whether that lies in a folder it may lead into, or why it cannot be followed.
    struct LinkTarget {
        QByteArray path;
        bool inside = false;
        QString error;
    };
    LinkTarget resolveLink(const QByteArray& name) const;
    // The files with a wanted extension, in the folder's own order.
    QList<Candidate> listUnsorted(const QList<QLatin1StringView>& exts,
                                  QList<SkippedEntry>* skipped) const;
#ifdef Q_OS_UNIX
    // The file of a folder entry that may be read, or nothing (recorded in skipped where the
    // entry cannot be read as a file).
    std::optional<Candidate> examine(const char* entryName, unsigned char type,
                                     QList<SkippedEntry>* skipped) const;
    // The file opened for reading, or -1 with the reason in error.
    int openFile(const Candidate& file, QString* error) const;
    // The file's name in the file system's bytes: its own, or made from its ASCII characters.
    static QByteArray native(const Candidate& file);
#endif

    QString path_;
    QString error_;
    void* dir_ = nullptr;     // the open folder (DIR) on Unix
    QList<QByteArray> roots_; // the canonical folders links may lead into, each ending in '/'
};

// Why an entry that leads out of the song folder is skipped.
QString linkOutsideReason();

// How many threads parallelFor uses for n items.
qsizetype workerCount(qsizetype n);
// Runs f(i, worker) for i from 0 to n - 1 on workerCount(n) threads, worker being the number of
// the thread that runs it; each call must touch only its own slot of the results, or its
// worker's.
void parallelFor(qsizetype n, const std::function<void(qsizetype, qsizetype)>& f);

namespace songfile {
// The lines of a file decoded as UTF-8, or nothing when it cannot be read (error says why).
std::optional<QStringList> _readFile(const QString& path, QString* error = nullptr);
} // namespace songfile
