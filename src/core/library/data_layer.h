#pragma once

#include "core/library/song_lists.h"
#include "core/library/song_text.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class CollatedOrder;
class SongIndex;
class SongSearchIndex;

enum class LoadResult { loaded, noFolder, cancelled };

// Watches and stops a load that runs on another thread.
struct LoadControl {
    std::atomic<bool> cancelled{false};
    std::atomic<qint64> filesRead{0};
    std::atomic<qint64> filesFound{0}; // grows as the folder and its Setlists are listed
    // Called on the loading thread once the songs and books are complete, before the setlists
    // are read: they do not change after that, so another thread may read them meanwhile (the
    // output of a command can begin while the setlists are still read).
    std::function<void(const Source&)> songsComplete;
};

class DataLayer {
public:
    Source source;
    // How loadSource reads the song files.
    songfile::ReadOptions readOptions;
    // What the last load skipped because it could not be read; empty after a clean load.
    QList<SkippedEntry> skipped;

    // Empties the library and reads the folder: loaded when it exists, noFolder when it does
    // not. With a control, the load reports its progress there and stops early once it is
    // cancelled (the library is then incomplete). With notes, it also notes what a check of the
    // folder reports.
    LoadResult loadSource(const QString& folderPath, LoadControl* control = nullptr,
                          LoadNotes* notes = nullptr);

    // Lets go of the index of setlist lines that the load made for reading the setlist files; it
    // is made again when first needed (saving or loading a setlist). For a library that is kept:
    // the window then fills its lists without it.
    void releaseLineIndex();

    Setlist getSetlist(const QString& name) const;
    Setlist getBook(const QString& name) const;
    QStringList getSetlistNames() const { return source.getSetlistNames(); }
    QStringList getBookNames() const { return source.getBookNames(); }
    bool setlistExists(const QString& name) const { return source.setlistExists(name); }
    // Records in memory a setlist that was just written to disk.
    void saveSetlist(const Setlist& setlist);

    // The line of a setlist file that reads back as this very song: its file name without the
    // extension where that names it, else the whole file name. Nothing for a file name that
    // holds a line break, which no line can carry.
    std::optional<QString> lineForSong(const SetlistItem& song) const;
    // The entries that the text of a setlist file gives with the songs of this library, and the
    // times the file gives the setlist as a whole.
    QList<SetlistItemPtr> readSetlistText(QStringView text, SetlistPlan* plan = nullptr) const;
    // The entry of the song that the line of a missing entry names in this library now, with
    // the entry's note; nothing while it names none.
    SetlistItemPtr findMissingSong(const SetlistItem& missing) const;

    // The place of a song of this library in the window's title and artist order, which follows
    // the language of the user (CollatedOrder); nothing for an entry that is no song of this
    // library. Made on the loader's thread after the library, or when first asked for.
    std::optional<std::pair<int, int>> collatedRanks(const SetlistItem* song) const;
    // Takes an order made elsewhere for the song list songs, as adoptSearchIndex does.
    void adoptCollatedOrder(std::shared_ptr<const CollatedOrder> order,
                            const QList<SetlistItemPtr>& songs);

    // The index of the searched words of the songs (songsearch), made with the library or when
    // first needed, and the place of an entry in it: -1 for an entry that is no song of this
    // library.
    const SongSearchIndex& searchIndex() const;
    int searchPlace(const SetlistItem* item) const;
    void prepareSearch() const;
    // Takes an index made elsewhere (on a worker thread) for the song list songs; nothing
    // happens when the library's song list is another one by now, or has its index already.
    void adoptSearchIndex(std::shared_ptr<const SongSearchIndex> index,
                          const QList<SetlistItemPtr>& songs);
    qsizetype searchIndexBytes() const;

private:
    mutable std::shared_ptr<const SongSearchIndex> search_;
    mutable QList<SetlistItemPtr> searchedSongs_; // as indexedSongs_, for search_

    mutable std::shared_ptr<const CollatedOrder> collated_;
    mutable QList<SetlistItemPtr> collatedSongs_; // as indexedSongs_, for collated_

    // The place of each song in the song list, for searchPlace; made when first needed.
    void makePlaces() const;
    mutable QHash<const SetlistItem*, int> places_;
    mutable QList<SetlistItemPtr> placedSongs_; // as indexedSongs_, for places_

    // The index of the song list for reading setlist lines, made when first needed.
    const SongIndex& songIndex() const;
    // The song list the index was made from. Sharing it means that any change of the library's
    // list detaches the two, which shows that the index is out of date.
    mutable QList<SetlistItemPtr> indexedSongs_;
    mutable std::shared_ptr<const SongIndex> songIndex_;
};
