/*
 * Holds the library's songs, books and setlists in memory and answers questions about them through
 * four things derived from the song list: the line index, the search index, the collated order and
 * the table of places. Each of these is kept beside a shared copy of the list it was made from,
 * and is made again on demand once the library's list is another one. Const queries therefore
 * write to the mutable caches, so two threads asking the same library at once need a lock outside.
 * Worker threads can make the search index and the order beforehand and hand them over for
 * adoption.
 */
#include "core/library/data_layer.h"

#include "core/library/setlist_lines.h"
#include "core/library/song_index.h"
#include "core/library/song_search.h"
#include "core/library/sort_order.h"

#include <algorithm>
#include <limits>
#include <utility>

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

// Stores the line as the title and the note as the details; findMissingSong reads them back from
// there when the song turns up. The entry also counts as an instruction, because it is made as a
// non-song that is no divider.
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
    // upper_bound needs the list sorted by title already, so items must not reach a list kept this
    // way by a plain append.
    items.insert(std::upper_bound(items.begin(), items.end(), item, _byTitle), item);
}

// Names are compared exactly, case included, and the first list of that name wins. The result is
// -1 when there is none.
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

// The first song of a name creates the book; later ones go in by title. A setlist, in contrast,
// keeps the order in which its entries are added.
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

// Replaces the whole setlist of that name, entries included. An unknown name changes nothing here,
// which is why saveSetlist tests for it and appends.
void Source::updateSetlist(const Setlist& setlist)
{
    const qsizetype i = _indexOf(setlists, setlist.name);
    if (i >= 0)
        setlists[i] = setlist;
}

// An unknown name gives a default Setlist, so a caller that must tell it from an empty setlist
// asks setlistExists first.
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
// The indexes made from the song list

namespace {

// Whether a list kept beside something made from the song list is that very list still: any change
// of the library's list detaches the two.
bool _sameList(const QList<SetlistItemPtr>& kept, const QList<SetlistItemPtr>& songs)
{
    // Compares the address of the shared buffer and not the entries, so it costs the same for ten
    // songs or ten thousand. The kept copy holds a reference to its buffer, so that address cannot
    // be reused for a new list meanwhile. Changes inside a SetlistItem go unnoticed, because the
    // list holds pointers.
    return kept.constData() == songs.constData() && kept.size() == songs.size();
}

// Takes what a worker made from the song list made (a search index, an order) unless the library's
// list is another one by now, or the library made its own meanwhile.
template <typename T>
void _adopt(std::shared_ptr<const T>& held, QList<SetlistItemPtr>& heldFor,
            std::shared_ptr<const T> made, const QList<SetlistItemPtr>& madeFor,
            const QList<SetlistItemPtr>& now)
{
    // Dropping a late result matters for two reasons: it may describe songs that are gone, and
    // replacing a current one would leave references handed out earlier dangling.
    if (!_sameList(madeFor, now) || (held && _sameList(heldFor, now)))
        return;
    held = std::move(made);
    heldFor = madeFor;
}

} // namespace

// The reference stays good until the index is made again or released, so it should not be kept
// across a change of the song list.
const SongIndex& DataLayer::songIndex() const
{
    const QList<SetlistItemPtr>& songs = source.allSongs.items;
    if (!songIndex_ || !_sameList(indexedSongs_, songs)) {
        songIndex_ = std::make_shared<const SongIndex>(songs);
        indexedSongs_ = songs;
    }
    return *songIndex_;
}

void DataLayer::releaseLineIndex()
{
    songIndex_.reset();
    indexedSongs_ = {}; // clear() would keep a buffer of the song list's size
}

void DataLayer::makePlaces() const
{
    const QList<SetlistItemPtr>& songs = source.allSongs.items;
    places_.clear();
    places_.reserve(songs.size());
    // The keys are bare pointers. The copy in placedSongs_ keeps the items alive, so a new item
    // cannot appear at the address of an old key.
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

// Asking for the size makes the index first if there is none for the present list.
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
    // Two files can share a base name and differ in the extension, and the index gives one song
    // for it. That song is written with the short name; the other fails this comparison and gets
    // its whole name.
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
    // Filled even when the caller wants no plan, since plan may be null.
    SetlistPlan read;
    // Text the program holds already: read whole, however long.
    readSetlistLines(text, index, songs, &read, nullptr, std::numeric_limits<int>::max(), &items);
    if (plan)
        *plan = read;
    return items;
}

SetlistItemPtr DataLayer::findMissingSong(const SetlistItem& missing) const
{
    // Entries not marked as missing are refused, because their title is a song title or a text and
    // not the line of a setlist file.
    if (!missing.isMissing)
        return nullptr;
    const int song = songIndex().resolve(missing.title);
    if (song < 0)
        return nullptr;
    return songEntry(source.allSongs.items, song, missing.details);
}
