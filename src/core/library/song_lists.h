#pragma once

// The entries of a library: songs, dividers and instructions, the lists they stand in (all songs,
// setlists, books), and what a load notes about a folder on the way.
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// One entry of any list: a song, a divider or an instruction.
struct SetlistItem {
    QString artist;
    QString title;
    QString fileName;
    // The comments of a divider or instruction; for a song, the note of this entry of a setlist
    // (such an entry is a copy of the song that holds it, so the same song can carry two notes).
    QString details;
    qint64 duration = 0;
    qint64 tempo = 0;
    qint64 energy = 0;
    QString color;
    bool isDivider = false;
    bool isInstruction = false;
    // A setlist line that names no song of the folder (a misspelt or renamed file, a folder not
    // there): it keeps the line as it was read (title) and the note under it (details), and is
    // written back as it was. It counts as no song, as an instruction does (isInstruction is set
    // too), until the folder holds a song that the line names.
    bool isMissing = false;
    // A song entry of a setlist: the semitones its chart is moved by for this set (-11 to 11),
    // from the entry's "/transpose" line; the song file stays as it is.
    qint8 transpose = 0;
    // Songs only, from {key}, {capo} and {time}.
    QString key;
    qint64 capo = 0;
    QString time;
    // Dividers only: the length the section should have and the break before it (seconds, 0 for
    // none).
    qint64 target = 0;
    qint64 breakLength = 0;

    static std::shared_ptr<SetlistItem> song(const QString& fileName, const QString& title,
                                             const QString& artist, const QString& color,
                                             qint64 duration, qint64 energy, qint64 tempo);
    // A divider (isDivider) or an instruction (!isDivider) with its text and details.
    static std::shared_ptr<SetlistItem> nonSong(const QString& title, const QString& details,
                                                bool isDivider);
    // A line that names no song, with the note under it.
    static std::shared_ptr<SetlistItem> missingSong(const QString& line, const QString& note);

    bool isSong() const { return !isDivider && !isInstruction; }
    bool operator==(const SetlistItem&) const = default;
};

using SetlistItemPtr = std::shared_ptr<SetlistItem>;

// What a setlist as a whole may carry for planning a gig.
struct SetlistPlan {
    qint64 start = -1; // the clock time it starts at, in seconds after midnight; -1 for none
    qint64 target = 0; // the running time it should have; 0 for none
    bool operator==(const SetlistPlan&) const = default;
};

// A named, ordered list of entries: the all-songs list (name ""), a stored setlist or a book.
struct Setlist {
    QString name;
    QList<SetlistItemPtr> items;
    SetlistPlan plan = {};
};

// The library of one source folder.
struct Source {
    Setlist allSongs;
    QList<Setlist> setlists;
    QList<Setlist> books;

    void addSong(const SetlistItemPtr& item);
    void addToBook(const QString& bookName, const SetlistItemPtr& item);
    void addToSetlist(const QString& setlistName, const SetlistItemPtr& item);
    QStringList getSetlistNames() const;
    QStringList getBookNames() const;
    bool setlistExists(const QString& name) const;
    void updateSetlist(const Setlist& setlist);
};

// An entry of the folder that a load could not read, and why.
struct SkippedEntry {
    QString path;
    QString reason;
    // For a link that leads out of the song folder: where it leads (the canonical path).
    QString linkTarget;
};

// What a load notes for a check of the folder, when asked to (see library_check.h).
struct LineNote {
    bool byPrefix = false; // false: the line names no song and became an instruction
    int line = 0;          // from 1
    int entry = 0;         // the place of its entry among the entries of its file
    QString text;          // trimmed
    // byPrefix: the file name of the song the line names, then up to four others whose file
    // names begin with the line, and how many begin with it in all.
    QStringList sharing;
    int sharingCount = 0;
};
struct SetlistNotes {
    QString fileName;
    QString setlist;
    int firstEntry = 0; // where the file's entries begin in the setlist (Gig.txt and Gig.TXT)
    QList<LineNote> lines;
};
struct LoadNotes {
    QStringList untitled;         // the file names of the songs without a title, in file name order
    QList<SetlistNotes> setlists; // the setlist files with notes, in listing order
    QStringList setlistFiles;     // the names of all setlist files that were read
};

// A setlist file with more entries than this is no setlist (a log or a word list in the
// Setlists folder) and is skipped: its entries would cost hundreds of times the file's size.
constexpr int maxSetlistEntries = 100000;
