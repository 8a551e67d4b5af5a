#pragma once

#include "core/app/global_data.h"
#include "core/setlist/disk_state.h"
#include "core/setlist/file_operations.h"
#include "core/setlist/list_rows.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// What the song list shows.
enum class ViewKind { allSongs, book, setlist };

// Sort requests (title, artist, tempo, energy) and states of the song list.
enum class Sort {
    original,
    title,
    artist,
    tempo,
    tempoInc,
    tempoDec,
    energy,
    energyInc,
    energyDec,
    key,  // musical order (songKeyRank)
    capo, // numbers
    time  // texts
};

// The place of a key in musical order: C to B by the note (sharps and flats of the same note
// equal), each minor key right after the major key of its root ("Am" after "A"). Keys that are
// not written as a note (and empty ones, last) come after all others.
int songKeyRank(QStringView key);

// How the files of the open setlist stand against what was loaded or last saved.
enum class DiskChange { none, changed, removed };

// The outcome of loading a stored setlist from its files.
enum class SetlistLoad { loaded, missing, unreadable };

// One entry of the source selector: all songs (listName ""), a book or a stored setlist.
struct SelectorItem {
    QString listName;
    bool isBook = false;
    bool operator==(const SelectorItem&) const = default;
};

// The selector value of an entry: "" for all songs, "Book\" + name for a book, else the name.
QString selectorValue(const SelectorItem& item);

// The logic behind the main window: the rows of its two lists, their selection and order, and
// the setlist being edited with its figures. Nothing here draws; the window redraws after each
// call. Its work lies in files by job: home_page_logic.cpp (rows, selection, the song list's
// views), song_list_order.cpp, song_list_search.cpp, setlist_edits.cpp and setlist_storage.cpp
// (saving, loading, the files on disk, the printout).
class HomePageManager {
public:
    HomePageManager();

    std::shared_ptr<GlobalDataManager> globalData;
    QList<ListViewItem> sourceRows;
    QList<ListViewItem> setlistRows;
    QString setlistName;
    bool modified = false;
    QString viewName;
    ViewKind viewKind = ViewKind::allSongs;
    qint64 songCount = 0;
    qint64 runningTime = 0;
    qint64 totalDuration = 0;
    // The start time and target of the setlist being built, and, with a start time, the clock
    // time at which its last song ends (the breaks before it included).
    SetlistPlan plan;
    std::optional<qint64> endClock;
    Sort sortState = Sort::original;

    // Selection; indexes are valid row positions.
    void sourceSelect(int index) { sourceRows[index].selected = true; }
    void sourceUnselect(int index) { sourceRows[index].selected = false; }
    void sourceSelectBetween(int a, int b);
    void sourceUnselectAll();
    void songSelect(int index) { setlistRows[index].selected = true; }
    void songUnselect(int index) { setlistRows[index].selected = false; }
    void songSelectBetween(int a, int b);
    void songUnselectAll();

    // Column texts, for measuring the Title and Artist columns.
    QStringList getSourceTitles() const;
    QStringList getSourceArtists() const;
    QStringList getSetlistTitles() const;
    QStringList getSetlistArtists() const;

    void sourceSort(Sort request);

    // The search of the song list. While it has words, sourceRows holds only the rows of the view
    // whose songs match every one (songsearch), in the view's order; the others keep their place
    // and come back, unselected, when the search changes. "" shows the whole view again.
    void setFilter(const QString& text);
    const QString& filterText() const { return filterText_; }
    bool isFiltered() const { return !filterWords_.isEmpty(); }
    // Every row of the view, shown or not, in its order.
    const QList<ListViewItem>& viewRows() const;

    // What the song list shows, kept across a new reading of the library: the view (its selector
    // value), its order and the selected songs (by file name). Shown again over the new library
    // as far as it still holds them (a view that is gone gives all songs).
    struct SourceView {
        QString value;
        Sort sort = Sort::original;
        QStringList selected;
    };
    SourceView sourceView() const;
    void showSourceView(const SourceView& view);

    // The song list's views.
    void loadSource(const QString& value);
    void loadSourceAll();
    QList<SelectorItem> getSelectorList() const;
    void checkUsed();

    // Editing the setlist.
    void addSelectedToList();
    void removeSelectedFromList();
    void moveItem(int from, int to);
    // Moves every selected row one place up (by -1) or down (by 1), each run of selected rows as a
    // block; a run at the end it moves towards stays. False when nothing moved.
    bool moveSelected(int by);
    void addNonSong(int index, const QString& title, const QString& details, bool isDivider);
    void updateEntry(int index, const QString& title, const QString& details);
    // The note of a song row (blanks and empty lines around it dropped; "" removes it); the
    // target length and the break before a divider's section (0 for none); the setlist's start
    // time and target. Each marks the setlist modified when it changes something.
    void setNote(int index, const QString& note);
    void setSectionTimes(int index, qint64 target, qint64 breakLength);
    void setPlan(const SetlistPlan& plan);
    // The semitones a song row is moved by in this setlist (the song file stays as it is); a
    // whole octave is none. False when the row is no song or already has that transposition.
    bool setTranspose(int index, int semitones);
    // Moves every selected song row by the semitones more; how many rows changed.
    int transposeSelected(int by);
    void updateSetlistContent();
    // Setlist lines that named no song and name one of the folder now (the folder was read again,
    // or another one chosen) become entries of that song, with their notes. True when one did;
    // the setlist's figures are then up to date. The setlist's file would not change, so it is not
    // marked modified.
    bool relinkMissingSongs();
    void clearSetlist();
    QString getSetlistTitle() const;
    // Work that would be lost by dropping the setlist: changes to a named setlist since it was
    // loaded or saved, or the entries of one that was never saved.
    bool hasUnsavedChanges() const;
    // Writes the setlist under name (or its own name). The result is the writer's (noFolder also
    // when there is no name); error says why.
    FileResult saveSetlist(const QString& name = QString(), QString* error = nullptr);
    // Shows the stored setlist as its files are now, read with the songs of the library, which
    // keeps that setlist too. missing: no file of that name; unreadable: error says why. Nothing
    // changes unless it is loaded. Without an active folder the library's setlist is shown.
    SetlistLoad loadSetlist(const QString& name, QString* error = nullptr);
    bool setlistExists(const QString& name) const;
    // Whether a file of the setlist name is in the folder now (also one that came after the
    // folder was read).
    bool setlistOnDisk(const QString& name) const;
    // The first name "NAME (2)", "NAME (3)" ... that no stored setlist has, in the library or on
    // disk ("Gig (2)" gives "Gig (3)", not "Gig (2) (2)").
    QString copyName(const QString& name) const;

    // Another program may change the files of the open setlist. The files as they are now; how
    // they stand against what was loaded or last saved here (none for a setlist without a name
    // or never read from or written to this folder); and taking them as seen, so that saving
    // over them asks nothing (the user chose to keep this setlist).
    SetlistFileState setlistFilesNow() const;
    DiskChange diskChange(const SetlistFileState& now) const;
    DiskChange setlistDiskChange() const { return diskChange(setlistFilesNow()); }
    void acceptDiskState(const SetlistFileState& now);
    QStringList getSetlistNames() const;

    // The printout: the name it carries, writing it (result as saveHTMLFile) and opening it.
    QString printName() const;
    // Made in core/output/setlist_printout.cpp.
    FileResult createHTML(QString* error = nullptr);
    // Asks the platform to open the printout; false when there is none to open or nothing could
    // open it.
    bool openHTMLFile();

private:
    // What was last read from or written to the files of each stored setlist, by folder and name.
    QString seenKey(const QString& name) const;
    QHash<QString, SetlistFileState> seenFiles_;

    // The view's rows go back into viewRows_ with their marks, and sourceRows is made anew from
    // the rows that match; only the rows shown now are tried when the search only narrowed.
    void applyFilter(bool narrowed);
    void storeShownRows();
    // sourceRows from shownAt_.
    void showMatches();
    // After sourceRows was filled with a new view.
    void refilter();

    QString filterText_;
    QList<QByteArray> filterWords_;
    QList<ListViewItem> viewRows_; // the whole view while a search has words, else empty
    // The place in the search index of each row of the view, in its order (viewRows()); kept
    // while the search is emptied and typed again, made anew for a new view or order.
    std::vector<int> searchPlaces_;
    std::vector<int> shownAt_;      // the place in viewRows_ of each row of sourceRows
    std::vector<int> spareShownAt_; // the buffer of the next shownAt_
    // The searches typed on the way to this one, each narrowing the one before, with the places
    // of their rows: taking a key back finds its result here instead of searching again.
    struct FilterStep {
        QList<QByteArray> words;
        std::vector<int> shownAt;
    };
    std::vector<FilterStep> steps_;
};

// Registers the program's two services, the window's logic and the global data; each is made on
// its first request.
void setupServiceRegistry();
