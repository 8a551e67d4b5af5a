// Loading a song folder into the library: the songs read and parsed on all cores, put in title
// order with their books, then the setlist files read against the complete song list.
#include "core/library/data_layer.h"

#include "core/library/folder_reader.h"
#include "core/library/setlist_lines.h"
#include "core/library/song_index.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

// How the read of one file went; its bytes are gone once they were parsed.
struct ReadOutcome {
    ReadStatus status = ReadStatus::Failed;
    QString error;
    bool untitled = false; // a song file without a title of its own
};

QString _tooManyEntries()
{
    return QCoreApplication::translate("FolderReader",
                                       "more than 100,000 entries, far too many for a setlist");
}

// The path is made only for a failure: a large folder has 100,000 files that were read.
bool _recordFailure(const FolderReader& folder, const Candidate& file, const ReadOutcome& r,
                    QList<SkippedEntry>* skipped)
{
    if (r.status == ReadStatus::Ok)
        return false;
    // The folder reader's words for the same reason.
    skipped->append({folder.pathOf(file),
                     r.status == ReadStatus::NotRegular
                         ? QCoreApplication::translate("FolderReader", "not a regular file")
                         : r.error,
                     {}});
    return true;
}

// What a load tells the LoadControl it was given, if any.
struct Progress {
    LoadControl* control = nullptr;

    bool cancelled() const { return control && control->cancelled.load(std::memory_order_relaxed); }
    void found(qsizetype n) const
    {
        if (control)
            control->filesFound.fetch_add(n, std::memory_order_relaxed);
    }
    void read() const
    {
        if (control)
            control->filesRead.fetch_add(1, std::memory_order_relaxed);
    }
};

// What reading one song file gave: its song, and the place of its books in its thread's list.
struct SongRead {
    SetlistItemPtr item;
    int firstBook = 0;
    int books = 0;
    quint8 worker = 0;
    ReadStatus status = ReadStatus::Failed;
    bool untitled = false; // a song file without a title of its own
};

// What the threads that read the song files keep apart: the texts their songs share (a large
// library repeats artists, colours and books thousands of times), the books of their songs one
// after another, and the reasons of the files they could not read, by their places in the
// listing.
struct SongReader {
    songfile::SharedTexts texts;
    std::vector<QString> books;
    std::vector<std::pair<qsizetype, QString>> errors;
};

// Reads and parses one song file.
void _readSong(const FolderReader& folder, const Candidate& file, qsizetype place,
               const songfile::ReadOptions& options, quint8 worker, SongReader& reader,
               SongRead* out)
{
    QByteArray& bytes = FolderReader::threadBuffer();
    QString error;
    out->status = folder.readInto(file, &bytes, &error);
    out->worker = worker;
    if (out->status != ReadStatus::Ok) {
        reader.errors.emplace_back(place, std::move(error));
        return;
    }
    songfile::SongFields f = songfile::parseSong(QByteArrayView(bytes), options, &reader.texts);
    if (f.title.isEmpty()) {
        f.title = songfile::baseName(file.name);
        out->untitled = true;
    }
    out->item =
        SetlistItem::song(file.name, f.title, f.artist, f.color, f.duration, f.energy, f.tempo);
    out->item->key = std::move(f.key);
    out->item->capo = f.capo;
    out->item->time = std::move(f.time);
    out->firstBook = int(reader.books.size());
    out->books = int(f.books.size());
    for (QString& book : f.books)
        reader.books.push_back(std::move(book));
}

// The songs of a folder in listing order (which is file name order), and the books they name.
struct SongsRead {
    QList<SetlistItemPtr> songs;
    QList<Setlist> books;                        // empty yet, in the order first named
    std::vector<std::pair<int, int>> membership; // (position in songs, book)
};

// Reads and parses the song files on all cores; false when the load was cancelled.
bool _readSongs(const QString& folderPath, const songfile::ReadOptions& options,
                const Progress& progress, QList<SkippedEntry>* skipped, LoadNotes* notes,
                SongsRead* out, const std::function<void()>& filesRead)
{
    FolderReader folder(folderPath);
    const QList<Candidate> files = folder.list(songfile::songExtensions(options), skipped);
    progress.found(files.size());
    std::vector<SongRead> read(size_t(files.size()));
    std::vector<SongReader> readers(size_t(workerCount(files.size())));
    parallelFor(files.size(), [&](qsizetype i, qsizetype worker) {
        if (progress.cancelled())
            return;
        _readSong(folder, files[i], i, options, quint8(worker), readers[size_t(worker)],
                  &read[size_t(i)]);
        progress.read();
    });
    FolderReader::trimThreadBuffer();
    if (progress.cancelled())
        return false;
    filesRead();
    QHash<qsizetype, QString> errors;
    for (SongReader& reader : readers) {
        for (auto& [place, error] : reader.errors)
            errors.insert(place, std::move(error));
    }
    QHash<QString, qsizetype> bookIndex;
    out->songs.reserve(files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        const SongRead& r = read[size_t(i)];
        if (r.status != ReadStatus::Ok) {
            _recordFailure(folder, files[i], {r.status, errors.value(i), false}, skipped);
            continue;
        }
        if (notes && r.untitled)
            notes->untitled.append(files[i].name);
        const int position = int(out->songs.size());
        out->songs.append(r.item);
        const std::vector<QString>& books = readers[r.worker].books;
        for (int b = r.firstBook; b < r.firstBook + r.books; ++b) {
            auto found = bookIndex.constFind(books[size_t(b)]);
            if (found == bookIndex.cend()) {
                found = bookIndex.insert(books[size_t(b)], out->books.size());
                out->books.append(Setlist{books[size_t(b)], {}});
            }
            out->membership.emplace_back(position, int(*found));
        }
    }
    return true;
}

// Puts the songs read into the library in title order, and the books' songs likewise. Returns
// the title position of each song read.
std::vector<int> _orderSongs(SongsRead&& read, Source* source)
{
    const QList<SetlistItemPtr>& listed = read.songs;
    // One stable sort by title gives the order that inserting one by one in title order gives.
    const std::vector<int> order = songfile::orderByText(
        listed.size(), [&](qsizetype i) { return QStringView(listed[i]->title); });
    QList<SetlistItemPtr>& songs = source->allSongs.items;
    songs.reserve(listed.size());
    std::vector<int> titlePosition(listed.size());
    for (size_t k = 0; k < order.size(); ++k) {
        songs.append(listed[order[k]]);
        titlePosition[size_t(order[k])] = int(k);
    }
    // The books take their songs in title order as well, equal titles in listing order.
    std::stable_sort(read.membership.begin(), read.membership.end(),
                     [&](const auto& a, const auto& b) {
                         return titlePosition[size_t(a.first)] < titlePosition[size_t(b.first)];
                     });
    source->books = std::move(read.books);
    // Each book's list made at its size: grown by appending, the lists of a large library keep
    // megabytes they never use.
    std::vector<qsizetype> members(size_t(source->books.size()));
    for (const auto& [position, book] : read.membership)
        ++members[size_t(book)];
    for (qsizetype b = 0; b < source->books.size(); ++b)
        source->books[b].items.reserve(members[size_t(b)]);
    for (const auto& [position, book] : read.membership)
        source->books[book].items.append(listed[position]);
    return titlePosition;
}

// One setlist file read into entries.
struct SetlistFile {
    ReadOutcome outcome;
    QList<SetlistItemPtr> entries;
    SetlistPlan plan;
    SetlistNotes notes;
};

// The setlist files, listed and read into memory on a thread of their own while the songs are
// put in order: the songs' reading has ended by then, and a core would wait. Their lines are
// read once the song list is complete.
class SetlistPrefetch {
public:
    SetlistPrefetch(const QString& folderPath, const Progress& progress)
        : path_(joinPath(folderPath, QStringLiteral("Setlists"))), songFolder_(folderPath),
          progress_(progress)
    {
    }
    ~SetlistPrefetch()
    {
        if (thread_.joinable())
            thread_.join();
    }
    SetlistPrefetch(const SetlistPrefetch&) = delete;
    SetlistPrefetch& operator=(const SetlistPrefetch&) = delete;

    void start()
    {
        thread_ = std::thread([this] { run(); });
    }
    // Waits for the listing and reading: false when there is no Setlists folder.
    bool finish()
    {
        if (thread_.joinable())
            thread_.join();
        else
            run();
        return bool(folder);
    }

    std::unique_ptr<FolderReader> folder;
    QList<Candidate> files;
    QList<SkippedEntry> skipped; // by the listing
    std::vector<FileBytes> read; // the files read ahead, in listing order

private:
    // A library's setlists take a few megabytes; those past this many bytes are read when they
    // are parsed.
    static constexpr qsizetype aheadBytes = qsizetype(16) << 20;

    void run()
    {
        if (folder || !isFolder(path_))
            return;
        folder = std::make_unique<FolderReader>(path_, songFolder_);
        files = folder->list({QLatin1StringView(".txt")}, &skipped);
        progress_.found(files.size());
        qsizetype bytes = 0;
        for (qsizetype i = 0; i < files.size() && bytes < aheadBytes; ++i) {
            if (progress_.cancelled())
                return;
            read.push_back(folder->read(files[i]));
            bytes += read.back().bytes.size();
        }
    }

    QString path_;
    QString songFolder_;
    Progress progress_;
    std::thread thread_;
};

// Reads the setlist files, each on its own into entries, on all cores; those read ahead are
// taken from there.
std::vector<SetlistFile> _readSetlistFiles(SetlistPrefetch& ahead, const SongIndex& index,
                                           const QList<SetlistItemPtr>& songs, bool withNotes,
                                           const Progress& progress)
{
    const QList<Candidate>& files = ahead.files;
    std::vector<SetlistFile> read(size_t(files.size()));
    std::vector<SharedEntries> shared(size_t(workerCount(files.size())));
    parallelFor(files.size(), [&](qsizetype i, qsizetype worker) {
        if (progress.cancelled())
            return;
        SetlistFile& file = read[size_t(i)];
        QByteArray* bytes = &FolderReader::threadBuffer();
        if (size_t(i) < ahead.read.size()) {
            FileBytes& early = ahead.read[size_t(i)];
            file.outcome.status = early.status;
            file.outcome.error = std::move(early.error);
            bytes = &early.bytes;
        } else {
            file.outcome.status = ahead.folder->readInto(files[i], bytes, &file.outcome.error);
        }
        progress.read();
        if (file.outcome.status != ReadStatus::Ok)
            return;
        const QString text = songfile::decodeUtf8(*bytes);
        if (size_t(i) < ahead.read.size())
            *bytes = QByteArray();
        if (!readSetlistLines(text, index, songs, &file.plan, withNotes ? &file.notes : nullptr,
                              maxSetlistEntries, &file.entries, &shared[size_t(worker)])) {
            file.outcome.status = ReadStatus::Failed;
            file.outcome.error = _tooManyEntries();
            file.entries = QList<SetlistItemPtr>();
            file.notes = SetlistNotes{};
        }
        file.entries.squeeze(); // thousands of setlists, each grown by appending
    });
    FolderReader::trimThreadBuffer();
    return read;
}

// Assembles the setlists in listing order: Gig.txt and Gig.TXT both name the setlist Gig, and
// their entries go into one.
void _assembleSetlists(const FolderReader& folder, const QList<Candidate>& files,
                       std::vector<SetlistFile>& read, Source* source, QList<SkippedEntry>* skipped,
                       LoadNotes* notes)
{
    QHash<QString, qsizetype> setlistIndex;
    source->setlists.reserve(files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        SetlistFile& file = read[size_t(i)];
        if (_recordFailure(folder, files[i], file.outcome, skipped))
            continue;
        if (notes)
            notes->setlistFiles.append(files[i].name);
        if (file.entries.empty())
            continue;
        const QString name = songfile::baseName(files[i].name);
        const auto found = setlistIndex.constFind(name);
        if (notes && !file.notes.lines.isEmpty()) {
            file.notes.fileName = files[i].name;
            file.notes.setlist = name;
            file.notes.firstEntry =
                found == setlistIndex.cend() ? 0 : int(source->setlists[*found].items.size());
            notes->setlists.append(std::move(file.notes));
        }
        if (found == setlistIndex.cend()) {
            setlistIndex.insert(name, source->setlists.size());
            source->setlists.append(Setlist{name, std::move(file.entries), file.plan});
        } else {
            Setlist& into = source->setlists[*found];
            appendEntries(into.items, file.entries);
            if (into.plan.start < 0)
                into.plan.start = file.plan.start;
            if (into.plan.target == 0)
                into.plan.target = file.plan.target;
        }
    }
}

} // namespace

LoadResult DataLayer::loadSource(const QString& folderPath, LoadControl* control, LoadNotes* notes)
{
    const Progress progress{control};
    source = Source{};
    // Assigned empty rather than cleared: clearing a list shared with the old library would
    // make it an empty buffer of the old list's size.
    songIndex_.reset();
    indexedSongs_ = {};
    places_ = {};
    placedSongs_ = {};
    search_.reset();
    searchedSongs_ = {};
    skipped = {};

    if (!isFolder(folderPath))
        return LoadResult::noFolder;

    SetlistPrefetch setlists(folderPath, progress);
    std::vector<int> titlePosition;
    {
        SongsRead read;
        if (!_readSongs(folderPath, readOptions, progress, &skipped, notes, &read,
                        [&] { setlists.start(); }))
            return LoadResult::cancelled;
        titlePosition = _orderSongs(std::move(read), &source);
    }
    // The index for setlist lines needs the songs in file name order: the order they were read.
    const QList<SetlistItemPtr>& songs = source.allSongs.items;
    songIndex_ = std::make_shared<const SongIndex>(songs, std::move(titlePosition));
    indexedSongs_ = songs;
    if (control && control->songsComplete)
        control->songsComplete(source);

    // Setlists, matched against the complete song list.
    if (!setlists.finish())
        return LoadResult::loaded;
    skipped.append(setlists.skipped);
    std::vector<SetlistFile> read =
        _readSetlistFiles(setlists, *songIndex_, songs, notes != nullptr, progress);
    if (progress.cancelled())
        return LoadResult::cancelled;
    _assembleSetlists(*setlists.folder, setlists.files, read, &source, &skipped, notes);
    return LoadResult::loaded;
}
