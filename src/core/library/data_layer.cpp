#include "core/library/data_layer.h"

#include "core/library/folder_reader.h"
#include "core/library/song_search.h"
#include "core/library/sort_order.h"
#include "core/library/time_lines.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <bit>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Library model

std::shared_ptr<SetlistItem> SetlistItem::song(const QString& fileName, const QString& title,
                                               const QString& artist, const QString& color,
                                               qint64 duration, qint64 energy, qint64 tempo)
{
    auto item = std::make_shared<SetlistItem>();
    item->fileName = fileName;
    item->title = title;
    item->artist = artist;
    item->color = color;
    item->duration = duration;
    item->energy = energy;
    item->tempo = tempo;
    return item;
}

std::shared_ptr<SetlistItem> SetlistItem::nonSong(const QString& title, const QString& details,
                                                  bool isDivider)
{
    auto item = std::make_shared<SetlistItem>();
    item->title = title;
    item->details = details;
    item->isDivider = isDivider;
    item->isInstruction = !isDivider;
    return item;
}

std::shared_ptr<SetlistItem> SetlistItem::missingSong(const QString& line, const QString& note)
{
    auto item = nonSong(line, note, false);
    item->isMissing = true;
    return item;
}

namespace {

bool _byTitle(const SetlistItemPtr& a, const SetlistItemPtr& b)
{
    return a->title < b->title;
}

// Inserting after the last equal title keeps the order of insertion among equal titles, which
// is also what one stable sort of the whole list gives.
void _insertByTitle(QList<SetlistItemPtr>& items, const SetlistItemPtr& item)
{
    items.insert(std::upper_bound(items.begin(), items.end(), item, _byTitle), item);
}

qsizetype _indexOf(const QList<Setlist>& lists, const QString& name)
{
    for (qsizetype i = 0; i < lists.size(); ++i) {
        if (lists[i].name == name)
            return i;
    }
    return -1;
}

QStringList _sortedNames(const QList<Setlist>& lists)
{
    QStringList names;
    names.reserve(lists.size());
    for (const Setlist& s : lists)
        names.append(s.name);
    std::sort(names.begin(), names.end()); // QString's < compares UTF-16 code units
    return names;
}

} // namespace

void Source::addSong(const SetlistItemPtr& item)
{
    _insertByTitle(allSongs.items, item);
}

void Source::addToBook(const QString& bookName, const SetlistItemPtr& item)
{
    const qsizetype i = _indexOf(books, bookName);
    if (i < 0)
        books.append(Setlist{bookName, {item}});
    else
        _insertByTitle(books[i].items, item);
}

void Source::addToSetlist(const QString& setlistName, const SetlistItemPtr& item)
{
    const qsizetype i = _indexOf(setlists, setlistName);
    if (i < 0)
        setlists.append(Setlist{setlistName, {item}});
    else
        setlists[i].items.append(item);
}

QStringList Source::getSetlistNames() const
{
    return _sortedNames(setlists);
}

QStringList Source::getBookNames() const
{
    return _sortedNames(books);
}

bool Source::setlistExists(const QString& name) const
{
    return _indexOf(setlists, name) >= 0;
}

void Source::updateSetlist(const Setlist& setlist)
{
    const qsizetype i = _indexOf(setlists, setlist.name);
    if (i >= 0)
        setlists[i] = setlist;
}

Setlist DataLayer::getSetlist(const QString& name) const
{
    const qsizetype i = _indexOf(source.setlists, name);
    return i < 0 ? Setlist{} : source.setlists[i];
}

Setlist DataLayer::getBook(const QString& name) const
{
    const qsizetype i = _indexOf(source.books, name);
    return i < 0 ? Setlist{} : source.books[i];
}

void DataLayer::saveSetlist(const Setlist& setlist)
{
    if (source.setlistExists(setlist.name))
        source.updateSetlist(setlist);
    else
        source.setlists.append(setlist);
}

// ---------------------------------------------------------------------------------------------
// Setlist lines and loading a folder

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

bool _recordFailure(const QString& path, const ReadOutcome& r, QList<SkippedEntry>* skipped)
{
    if (r.status == ReadStatus::Ok)
        return false;
    // The folder reader's words for the same reason.
    skipped->append({path,
                     r.status == ReadStatus::NotRegular
                         ? QCoreApplication::translate("FolderReader", "not a regular file")
                         : r.error,
                     {}});
    return true;
}

} // namespace

// Finds the song that a line of a setlist file names without walking all songs: the songs
// sorted by file name put every song with a given prefix into one run, and a sparse table gives
// the smallest title position within a run.
class SongIndex {
public:
    explicit SongIndex(const QList<SetlistItemPtr>& songs)
        : SongIndex(songs, songfile::orderByText(songs.size(), [&](qsizetype i) {
                        return QStringView(songs[i]->fileName);
                    }))
    {
    }

    // byName: the title positions of the songs in the order of their file names.
    SongIndex(const QList<SetlistItemPtr>& songs, std::vector<int> byName)
    {
        const int n = int(songs.size());
        // The names in one buffer, in search order: a search touches little memory.
        size_t total = 0;
        for (const SetlistItemPtr& song : songs)
            total += size_t(song->fileName.size());
        text_.reserve(total);
        std::vector<size_t> offsets;
        offsets.reserve(n + 1);
        for (int i : byName) {
            offsets.push_back(text_.size());
            text_.append(reinterpret_cast<const char16_t*>(songs[i]->fileName.utf16()),
                         size_t(songs[i]->fileName.size()));
        }
        offsets.push_back(text_.size());
        names_.reserve(n);
        keys_.reserve(n);
        // An open table of twice the names or more: short probes, and no allocation per name.
        bareMask_ = std::bit_ceil(size_t(std::max(n, 1)) * 2) - 1;
        bare_.assign(bareMask_ + 1, Bare{});
        for (int i = 0; i < n; ++i) {
            names_.push_back(
                std::u16string_view(text_).substr(offsets[i], offsets[i + 1] - offsets[i]));
            keys_.push_back(_key(names_.back()));
            // The name without its extension; with two extensions of one name, the song first
            // in title order.
            const std::u16string_view base = _base(names_.back());
            if (base.empty())
                continue;
            const quint32 hash = _hash(base);
            for (size_t slot = hash & bareMask_;; slot = (slot + 1) & bareMask_) {
                Bare& b = bare_[slot];
                if (b.name < 0) {
                    b = Bare{hash, i, byName[size_t(i)]};
                    break;
                }
                if (b.hash == hash && _base(names_[size_t(b.name)]) == base) {
                    b.song = std::min(b.song, byName[size_t(i)]);
                    break;
                }
            }
        }

        // The smallest title position of each block of names, and a sparse table over the
        // blocks: a few hundred kilobytes for 100,000 songs instead of a table over every name.
        const int blocks = (n + blockSize - 1) / blockSize;
        std::vector<int> firstLevel(size_t(blocks), std::numeric_limits<int>::max());
        for (int i = 0; i < n; ++i)
            firstLevel[size_t(i / blockSize)] =
                std::min(firstLevel[size_t(i / blockSize)], byName[size_t(i)]);
        byName_ = std::move(byName);
        blockMin_.push_back(std::move(firstLevel));
        for (int width = 1; 2 * width <= blocks; width *= 2) {
            const std::vector<int>& prev = blockMin_.back();
            std::vector<int> level(size_t(blocks - 2 * width + 1));
            for (size_t i = 0; i < level.size(); ++i)
                level[i] = std::min(prev[i], prev[i + width]);
            blockMin_.push_back(std::move(level));
        }
    }

    // The title-order position of the song that a line names, or -1 when it names none: the
    // song whose file name is the line exactly (untrimmed, so that a name beginning with a blank
    // can be named), else, for the trimmed line, the song of exactly that file name, the song
    // whose file name without its extension is the line, or the first song in title order whose
    // file name begins with it. Empty lines and detail lines name none.
    // With note, a line that names its song only by a beginning shared with other file names
    // is noted there (byPrefix, sharing, sharingCount).
    int resolve(QStringView raw, LineNote* note = nullptr) const
    {
        const QStringView line = songfile::trimmed(raw);
        if (line.size() != raw.size()) {
            if (const int song = exact(raw); song >= 0)
                return song;
        }
        if (line.isEmpty() || line.front() == u'/')
            return -1;
        return exactOrFirstWithPrefix(line, note);
    }

private:
    static std::u16string_view _view(QStringView s)
    {
        // Plain code-unit comparison, the order of QString's operator<.
        return std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
    }

    // The first eight code units of a name packed into two integers, shorter names padded with
    // zeros. Where the keys of two texts differ, they order the texts as the texts would: a
    // search compares the texts only where the keys are equal, and touches little memory.
    using Key = std::pair<quint64, quint64>;
    static Key _key(std::u16string_view text)
    {
        Key k{0, 0};
        for (size_t u = 0; u < 8 && u < text.size(); ++u)
            (u < 4 ? k.first : k.second) |= quint64(text[u]) << (16 * (3 - u % 4));
        return k;
    }

    // The position of the first name that is not less than text.
    size_t lowerBound(std::u16string_view text) const
    {
        const Key key = _key(text);
        size_t lo = 0, count = names_.size();
        while (count > 0) {
            const size_t half = count / 2;
            const size_t mid = lo + half;
            const bool less = keys_[mid] != key ? keys_[mid] < key : names_[mid].compare(text) < 0;
            if (less) {
                lo = mid + 1;
                count -= half + 1;
            } else {
                count = half;
            }
        }
        return lo;
    }

    // A file name without its extension: empty for a name without one, or one that begins with
    // its only dot.
    static std::u16string_view _base(std::u16string_view name)
    {
        const size_t dot = name.rfind(u'.');
        return dot == std::u16string_view::npos ? std::u16string_view() : name.substr(0, dot);
    }

    static quint32 _hash(std::u16string_view text)
    {
        return quint32(qHash(QStringView(text.data(), qsizetype(text.size()))));
    }

    // The title position of the song whose file name without its extension is text, or -1.
    int bareName(std::u16string_view text) const
    {
        if (text.empty())
            return -1;
        const quint32 hash = _hash(text);
        for (size_t slot = hash & bareMask_;; slot = (slot + 1) & bareMask_) {
            const Bare& b = bare_[slot];
            if (b.name < 0)
                return -1;
            if (b.hash == hash && _base(names_[size_t(b.name)]) == text)
                return b.song;
        }
    }

    int exact(QStringView name) const
    {
        const std::u16string_view text = _view(name);
        const size_t at = lowerBound(text);
        if (at == names_.size() || names_[at] != text)
            return -1;
        return byName_[at];
    }

    // One search serves both: the run of names that begin with the line starts with the name
    // that equals it, if there is one.
    int exactOrFirstWithPrefix(QStringView line, LineNote* note) const
    {
        const std::u16string_view prefix = _view(line);
        const size_t lo = lowerBound(prefix);
        if (lo < names_.size() && names_[lo] == prefix)
            return byName_[lo];
        if (const int song = bareName(prefix); song >= 0)
            return song;
        size_t hi = lo;
        while (hi < names_.size() && names_[hi].starts_with(prefix)) {
            if (hi - lo == 64) { // a long run: find its end by halves
                hi = size_t(std::partition_point(
                                names_.begin() + qsizetype(hi), names_.end(),
                                [&](std::u16string_view a) { return a.starts_with(prefix); }) -
                            names_.begin());
                break;
            }
            ++hi;
        }
        if (lo == hi)
            return -1;
        const int song = smallestIn(lo, hi);
        if (note && hi - lo > 1) {
            note->byPrefix = true;
            note->sharingCount = int(hi - lo);
            for (size_t i = lo; i < hi; ++i) {
                if (byName_[i] == song)
                    note->sharing.prepend(_name(names_[i]));
                else if (note->sharing.size() < 5)
                    note->sharing.append(_name(names_[i]));
            }
            if (note->sharing.size() > 5)
                note->sharing.removeLast();
        }
        return song;
    }

    static QString _name(std::u16string_view name)
    {
        return QString::fromUtf16(name.data(), qsizetype(name.size()));
    }

    std::u16string text_;
    // The smallest title position among the names from begin to end (not included).
    int smallestIn(size_t begin, size_t end) const
    {
        int best = std::numeric_limits<int>::max();
        const auto scan = [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i)
                best = std::min(best, byName_[i]);
        };
        const size_t firstFull = (begin + blockSize - 1) / blockSize;
        const size_t endFull = end / blockSize;
        if (firstFull >= endFull) { // within a block or two: a short walk
            scan(begin, end);
            return best;
        }
        scan(begin, firstFull * blockSize);
        scan(endFull * blockSize, end);
        const size_t count = endFull - firstFull;
        const int level = std::bit_width(count) - 1;
        const std::vector<int>& row = blockMin_[size_t(level)];
        return std::min({best, row[firstFull], row[endFull - (size_t(1) << level)]});
    }

    static constexpr int blockSize = 32;
    std::vector<std::u16string_view> names_;
    std::vector<Key> keys_;
    std::vector<int> byName_; // title positions in name order
    // The title position of each name without its extension (the first in title order where
    // extensions differ).
    struct Bare {
        quint32 hash = 0;
        int name = -1; // a name of that base, by its place in names_; -1: a free slot
        int song = -1;
    };
    std::vector<Bare> bare_;
    size_t bareMask_ = 0;
    std::vector<std::vector<int>> blockMin_; // sparse table over blocks of byName_
};

namespace {

// One entry of a setlist file: a song by its position in the all-songs list, with the note of
// this entry, or a new divider or instruction.
struct ReadEntry {
    int song = -1;
    QString note;
    SetlistItemPtr other;
};

// The item of an entry: the library's song itself, or a copy of it that carries the note.
SetlistItemPtr _entryItem(ReadEntry&& e, const QList<SetlistItemPtr>& songs)
{
    if (e.song < 0)
        return std::move(e.other);
    const SetlistItemPtr& song = songs.at(e.song);
    if (e.note.isEmpty())
        return song;
    auto noted = std::make_shared<SetlistItem>(*song);
    noted->details = std::move(e.note);
    return noted;
}

// The text between two markers, when the line is "open" + text + "close" and the text holds no
// line terminator (as "^--- (.*) ---$" would match it).
bool _between(QStringView line, QStringView open, QStringView close, QStringView* inner)
{
    if (line.size() < open.size() + close.size() || !line.startsWith(open) || !line.endsWith(close))
        return false;
    const QStringView middle = line.sliced(open.size(), line.size() - open.size() - close.size());
    if (songfile::hasLineTerminator(middle))
        return false;
    *inner = middle;
    return true;
}

// Turns the lines of one setlist file into entries, handing each to add. Detail lines before
// the first entry may give the setlist's start time and target (plan); detail lines under a song
// are that entry's note; under a divider, a target and a break are taken out of its comments.
// With notes, the lines a check of the folder reports are noted there. Stops and returns false
// once the text holds more than maxEntries entries.
template <typename Add>
bool _readSetlist(QStringView text, const SongIndex& songs, SetlistPlan* plan, SetlistNotes* notes,
                  int maxEntries, Add&& add)
{
    using songfile::trimmed;
    songfile::Lines lines(text);
    int number = 0; // of the line taken last, from 1
    // The detail lines that follow the line taken last, each trimmed after its "/".
    const auto detailLines = [&](auto&& take) {
        while (const std::optional<QStringView> next = lines.peek()) {
            const QStringView detail = trimmed(*next);
            if (detail.isEmpty() || detail.front() != u'/')
                break;
            take(trimmed(detail.sliced(1)));
            lines.next();
            ++number;
        }
    };
    // The note of a song entry: its detail lines, one per line, without empty lines at its end.
    const auto noteOf = [&] {
        QString note;
        bool noteLine = false;
        detailLines([&](QStringView line) {
            if (std::exchange(noteLine, true))
                note += u'\n';
            note += line;
        });
        while (note.endsWith(u'\n'))
            note.chop(1);
        return note;
    };
    bool first = true;
    int entries = 0;
    while (const std::optional<QStringView> raw = lines.next()) {
        ++number;
        LineNote note;
        if (const int song = songs.resolve(*raw, notes ? &note : nullptr); song >= 0) {
            if (++entries > maxEntries)
                return false;
            if (note.byPrefix) {
                note.line = number;
                note.entry = entries - 1;
                note.text = trimmed(*raw).toString();
                notes->lines.append(std::move(note));
            }
            add(ReadEntry{song, noteOf(), nullptr});
            first = false;
            continue;
        }
        const QStringView line = trimmed(*raw);
        if (line.isEmpty())
            continue;
        if (line.front() == u'/') {
            if (first && plan) {
                const gig::TimeLineValue time = gig::readTimeLine(trimmed(line.sliced(1)));
                if (time.kind == gig::TimeLine::start)
                    plan->start = time.seconds;
                else if (time.kind == gig::TimeLine::target)
                    plan->target = time.seconds;
            }
            continue;
        }
        first = false;
        if (++entries > maxEntries)
            return false;
        bool isDivider = false;
        QStringView title;
        if (_between(line, u"--- ", u" ---", &title)) {
            isDivider = true;
        } else if (!_between(line, u"- ", u" -", &title)) {
            // A line that names no song keeps its line and its note, so that it is written back
            // as it was and names its song again once the folder holds it.
            if (notes)
                notes->lines.append(LineNote{false, number, entries - 1, line.toString(), {}, 0});
            add(ReadEntry{-1, {}, SetlistItem::missingSong(line.toString(), noteOf())});
            continue;
        }
        QString details;
        qint64 target = 0, breakLength = 0;
        detailLines([&](QStringView detail) {
            const gig::TimeLineValue time =
                isDivider ? gig::readTimeLine(detail) : gig::TimeLineValue{};
            if (time.kind == gig::TimeLine::target) {
                target = time.seconds;
            } else if (time.kind == gig::TimeLine::breakLength) {
                breakLength = time.seconds;
            } else {
                details += detail;
                details += u'\n';
            }
        });
        SetlistItemPtr item = SetlistItem::nonSong(title.toString(), details, isDivider);
        item->target = target;
        item->breakLength = breakLength;
        add(ReadEntry{-1, {}, std::move(item)});
    }
    return true;
}

// Whether a list kept beside something made from the song list is that very list still: any change
// of the library's list detaches the two.
bool _sameList(const QList<SetlistItemPtr>& kept, const QList<SetlistItemPtr>& songs)
{
    return kept.constData() == songs.constData() && kept.size() == songs.size();
}

// Takes what a worker made from the song list made (a search index, an order) unless the library's
// list is another one by now, or the library made its own meanwhile.
template <typename T>
void _adopt(std::shared_ptr<const T>& held, QList<SetlistItemPtr>& heldFor,
            std::shared_ptr<const T> made, const QList<SetlistItemPtr>& madeFor,
            const QList<SetlistItemPtr>& now)
{
    if (!_sameList(madeFor, now) || (held && _sameList(heldFor, now)))
        return;
    held = std::move(made);
    heldFor = madeFor;
}

} // namespace

const SongIndex& DataLayer::songIndex() const
{
    const QList<SetlistItemPtr>& songs = source.allSongs.items;
    if (!songIndex_ || !_sameList(indexedSongs_, songs)) {
        songIndex_ = std::make_shared<const SongIndex>(songs);
        indexedSongs_ = songs;
    }
    return *songIndex_;
}

void DataLayer::makePlaces() const
{
    const QList<SetlistItemPtr>& songs = source.allSongs.items;
    places_.clear();
    places_.reserve(songs.size());
    for (qsizetype i = 0; i < songs.size(); ++i)
        places_.insert(songs[i].get(), int(i));
    placedSongs_ = songs;
}

const SongSearchIndex& DataLayer::searchIndex() const
{
    const QList<SetlistItemPtr>& songs = source.allSongs.items;
    if (!search_ || !_sameList(searchedSongs_, songs)) {
        search_ = std::make_shared<const SongSearchIndex>(source);
        searchedSongs_ = songs;
    }
    return *search_;
}

int DataLayer::searchPlace(const SetlistItem* item) const
{
    // The index holds the songs in the order of the song list.
    if (!_sameList(placedSongs_, source.allSongs.items))
        makePlaces();
    return places_.value(item, -1);
}

void DataLayer::adoptSearchIndex(std::shared_ptr<const SongSearchIndex> index,
                                 const QList<SetlistItemPtr>& songs)
{
    _adopt(search_, searchedSongs_, std::move(index), songs, source.allSongs.items);
}

void DataLayer::prepareSearch() const
{
    searchIndex();
}

qsizetype DataLayer::searchIndexBytes() const
{
    return searchIndex().bytes();
}

std::optional<std::pair<int, int>> DataLayer::collatedRanks(const SetlistItem* song) const
{
    const QList<SetlistItemPtr>& songs = source.allSongs.items;
    if (!collated_ || !_sameList(collatedSongs_, songs)) {
        collated_ = std::make_shared<const CollatedOrder>(songs, QLocale());
        collatedSongs_ = songs;
    }
    return collated_->ranks(song);
}

void DataLayer::adoptCollatedOrder(std::shared_ptr<const CollatedOrder> order,
                                   const QList<SetlistItemPtr>& songs)
{
    _adopt(collated_, collatedSongs_, std::move(order), songs, source.allSongs.items);
}

std::optional<QString> DataLayer::lineForSong(const SetlistItem& song) const
{
    const QString& name = song.fileName;
    if (name.contains(u'\n') || name.contains(u'\r'))
        return std::nullopt;
    const SongIndex& index = songIndex();
    const QList<SetlistItemPtr>& songs = source.allSongs.items;
    const QString bare = songfile::baseName(name);
    const int named = index.resolve(bare);
    if (named >= 0 && songs.at(named)->fileName == name)
        return bare;
    // The whole name: the reader takes a song of exactly that name before any other.
    return name;
}

QList<SetlistItemPtr> DataLayer::readSetlistText(QStringView text, SetlistPlan* plan) const
{
    const SongIndex& index = songIndex();
    const QList<SetlistItemPtr>& songs = source.allSongs.items;
    QList<SetlistItemPtr> items;
    SetlistPlan read;
    // Text the program holds already: read whole, however long.
    _readSetlist(text, index, &read, nullptr, std::numeric_limits<int>::max(),
                 [&](ReadEntry&& e) { items.append(_entryItem(std::move(e), songs)); });
    if (plan)
        *plan = read;
    return items;
}

SetlistItemPtr DataLayer::findMissingSong(const SetlistItem& missing) const
{
    if (!missing.isMissing)
        return nullptr;
    const int song = songIndex().resolve(missing.title);
    if (song < 0)
        return nullptr;
    return _entryItem(ReadEntry{song, missing.details, nullptr}, source.allSongs.items);
}

LoadResult DataLayer::loadSource(const QString& folderPath, LoadControl* control, LoadNotes* notes)
{
    const auto cancelled = [control] {
        return control && control->cancelled.load(std::memory_order_relaxed);
    };
    const auto found = [control](qsizetype n) {
        if (control)
            control->filesFound.fetch_add(n, std::memory_order_relaxed);
    };
    const auto read = [control] {
        if (control)
            control->filesRead.fetch_add(1, std::memory_order_relaxed);
    };
    source = Source{};
    songIndex_.reset();
    indexedSongs_.clear();
    places_.clear();
    placedSongs_.clear();
    search_.reset();
    searchedSongs_.clear();
    skipped.clear();

    if (!isFolder(folderPath))
        return LoadResult::noFolder;

    // Songs: read and parsed on all cores, each into its item; then put in order here.
    FolderReader songFolder(folderPath);
    QList<SetlistItemPtr> readSongs; // in listing order, which is file name order
    QHash<QString, qsizetype> bookIndex;
    std::vector<std::pair<int, int>> membership; // (position in readSongs, book)
    {
        QList<Candidate> songFiles =
            songFolder.list(songfile::songExtensions(readOptions), &skipped);
        found(songFiles.size());
        std::vector<ReadOutcome> outcomes(size_t(songFiles.size()));
        std::vector<SetlistItemPtr> items(size_t(songFiles.size()));
        std::vector<QStringList> bookNames(size_t(songFiles.size()));
        // Songs of one artist, the few colour codes and the books share one text each (per
        // thread): a large library repeats them thousands of times.
        std::vector<QSet<QString>> texts(size_t(workerCount(songFiles.size())));
        parallelFor(songFiles.size(), [&](qsizetype i, qsizetype worker) {
            if (cancelled())
                return;
            QByteArray& bytes = FolderReader::threadBuffer();
            outcomes[i].status = songFolder.readInto(songFiles[i], &bytes, &outcomes[i].error);
            read();
            if (outcomes[i].status != ReadStatus::Ok)
                return;
            songfile::SongFields f = songfile::parseSong(QByteArrayView(bytes), readOptions);
            const QString& name = songFiles[i].name;
            if (f.title.isEmpty()) {
                f.title = songfile::baseName(name);
                outcomes[i].untitled = true;
            }
            QSet<QString>& known = texts[size_t(worker)];
            const auto shared = [&known](QString& text) {
                if (!text.isEmpty())
                    text = *known.insert(text);
            };
            shared(f.artist);
            shared(f.color);
            shared(f.key);
            shared(f.time);
            for (QString& book : f.books)
                shared(book);
            items[i] =
                SetlistItem::song(name, f.title, f.artist, f.color, f.duration, f.energy, f.tempo);
            items[i]->key = std::move(f.key);
            items[i]->capo = f.capo;
            items[i]->time = std::move(f.time);
            bookNames[i] = std::move(f.books);
        });
        texts.clear();
        FolderReader::trimThreadBuffer();
        if (cancelled())
            return LoadResult::cancelled;
        readSongs.reserve(songFiles.size());
        for (qsizetype i = 0; i < songFiles.size(); ++i) {
            if (_recordFailure(songFolder.pathOf(songFiles[i]), outcomes[i], &skipped))
                continue;
            if (notes && outcomes[i].untitled)
                notes->untitled.append(songFiles[i].name);
            const int position = int(readSongs.size());
            readSongs.append(std::move(items[i]));
            for (const QString& book : std::as_const(bookNames[i])) {
                auto found = bookIndex.constFind(book);
                if (found == bookIndex.cend()) {
                    found = bookIndex.insert(book, source.books.size());
                    source.books.append(Setlist{book, {}});
                }
                membership.emplace_back(position, int(*found));
            }
            bookNames[i] = QStringList();
        }
    } // the listing is not needed any more
    // One stable sort by title gives the order that inserting one by one in title order gives.
    const std::vector<int> order = songfile::orderByText(
        readSongs.size(), [&](qsizetype i) { return QStringView(readSongs[i]->title); });
    QList<SetlistItemPtr>& songs = source.allSongs.items;
    songs.reserve(readSongs.size());
    std::vector<int> titlePosition(readSongs.size());
    for (size_t k = 0; k < order.size(); ++k) {
        songs.append(readSongs[order[k]]);
        titlePosition[size_t(order[k])] = int(k);
    }
    // The books take their songs in title order as well, equal titles in listing order.
    std::stable_sort(membership.begin(), membership.end(), [&](const auto& a, const auto& b) {
        return titlePosition[size_t(a.first)] < titlePosition[size_t(b.first)];
    });
    for (const auto& [position, book] : membership)
        source.books[book].items.append(readSongs[position]);
    // The index for setlist lines needs the songs in file name order: the order they were read.
    songIndex_ = std::make_shared<const SongIndex>(songs, std::move(titlePosition));
    indexedSongs_ = songs;

    // Setlists, matched against the complete song list.
    const QString setlistFolder = joinPath(folderPath, QStringLiteral("Setlists"));
    if (!isFolder(setlistFolder))
        return LoadResult::loaded;
    FolderReader listFolder(setlistFolder, folderPath);
    const QList<Candidate> setlistFiles = listFolder.list({QLatin1StringView(".txt")}, &skipped);
    found(setlistFiles.size());
    const SongIndex& index = songIndex();
    // Each file is read and turned into entries on its own; the setlists are then assembled in
    // listing order.
    std::vector<ReadOutcome> setlistTexts(setlistFiles.size());
    std::vector<QList<SetlistItemPtr>> entries(setlistFiles.size());
    std::vector<SetlistPlan> plans(setlistFiles.size());
    std::vector<SetlistNotes> fileNotes(notes ? setlistFiles.size() : 0);
    parallelFor(setlistFiles.size(), [&](qsizetype i, qsizetype) {
        if (cancelled())
            return;
        QByteArray& bytes = FolderReader::threadBuffer();
        setlistTexts[i].status =
            listFolder.readInto(setlistFiles[i], &bytes, &setlistTexts[i].error);
        read();
        if (setlistTexts[i].status != ReadStatus::Ok)
            return;
        const QString text = songfile::decodeUtf8(bytes);
        if (!_readSetlist(
                text, index, &plans[i], notes ? &fileNotes[size_t(i)] : nullptr, maxSetlistEntries,
                [&](ReadEntry&& e) { entries[i].append(_entryItem(std::move(e), songs)); })) {
            setlistTexts[i].status = ReadStatus::Failed;
            setlistTexts[i].error = _tooManyEntries();
            entries[i] = QList<SetlistItemPtr>();
            if (notes)
                fileNotes[size_t(i)] = SetlistNotes{};
        }
    });
    FolderReader::trimThreadBuffer();
    if (cancelled())
        return LoadResult::cancelled;
    QHash<QString, qsizetype> setlistIndex;
    for (qsizetype i = 0; i < setlistFiles.size(); ++i) {
        if (_recordFailure(listFolder.pathOf(setlistFiles[i]), setlistTexts[i], &skipped))
            continue;
        if (notes)
            notes->setlistFiles.append(setlistFiles[i].name);
        if (entries[i].empty())
            continue;
        QList<SetlistItemPtr> items = std::move(entries[i]);
        // Gig.txt and Gig.TXT both name the setlist Gig: their entries go into one.
        const QString name = songfile::baseName(setlistFiles[i].name);
        const auto found = setlistIndex.constFind(name);
        if (notes && !fileNotes[size_t(i)].lines.isEmpty()) {
            SetlistNotes& noted = fileNotes[size_t(i)];
            noted.fileName = setlistFiles[i].name;
            noted.setlist = name;
            noted.firstEntry =
                found == setlistIndex.cend() ? 0 : int(source.setlists[*found].items.size());
            notes->setlists.append(std::move(noted));
        }
        if (found == setlistIndex.cend()) {
            setlistIndex.insert(name, source.setlists.size());
            source.setlists.append(Setlist{name, std::move(items), plans[i]});
        } else {
            Setlist& into = source.setlists[*found];
            into.items.append(items);
            if (into.plan.start < 0)
                into.plan.start = plans[i].start;
            if (into.plan.target == 0)
                into.plan.target = plans[i].target;
        }
    }
    return LoadResult::loaded;
}
