#pragma once

// The lines of setlist files: songs named by their file names, dividers, instructions, and the
// notes and times under them.

#include "core/library/song_lists.h"

#include <QHash>
#include <QSet>
#include <QStringView>

#include <optional>

class SongIndex;

// The entry of the song at a position of the song list (title order): the library's song
// itself, or a copy of it that carries the note of this entry. The first line of the note that
// reads as a transposition is taken out of it into the entry's transpose.
SetlistItemPtr songEntry(const QList<SetlistItemPtr>& songs, int song, QString note);

// The detail line under a song that moves it for the set, "/transpose +2": the keyword in any
// case, then a whole number of semitones from -11 to 11 with or without its sign. Nothing for
// any other line (it stays part of the note).
std::optional<int> readTransposeLine(QStringView detail);
// Its text without the "/": "transpose +2", "transpose -3".
QString transposeLineText(int semitones);

// The dividers and instructions of a library's setlists, read once for each that reads alike
// (a library's setlists repeat "Set 1" thousands of times): an entry is never changed once read
// (an edit makes a copy), so setlists may share it, as they share their songs. Within one setlist
// each row stays an entry of its own: the second "Set 1" of a file is another entry, which the
// second "Set 1" of the files after shares. For one thread.
class SharedEntries {
public:
    // The next file's entries follow.
    void startFile() { ++file_; }
    // The text, or the equal one met before.
    QString text(QString text);
    // The divider or instruction that reads as wanted: one that an earlier file read, else a new
    // one, kept for the files after.
    SetlistItemPtr entry(const SetlistItem& wanted);

private:
    // What tells entries apart.
    struct Reading {
        QString title, details;
        bool isDivider = false;
        qint64 target = 0, breakLength = 0;
        bool operator==(const Reading&) const = default;
        friend size_t qHash(const Reading& r, size_t seed)
        {
            return qHashMulti(seed, r.title, r.details, r.isDivider, r.target, r.breakLength);
        }
    };
    struct Alike {
        QList<SetlistItemPtr> entries;
        int file = -1; // the file that took the first of them last
        int used = 0;  // how many of them that file took
    };
    QSet<QString> texts_;
    QHash<Reading, Alike> alike_;
    int file_ = 0;
};

// Turns the lines of one setlist file into entries, appended to entries; songs is the song list
// that index was made from. Detail lines before the first entry may give the setlist's start
// time and target (plan); detail lines under a song are that entry's note; under a divider, a
// target and a break are taken out of its comments. With notes, the lines a check of the folder
// reports are noted there. Stops and returns false once the text holds more than maxEntries
// entries. With shared, dividers and instructions are shared with equal ones read before, and
// added there.
bool readSetlistLines(QStringView text, const SongIndex& index, const QList<SetlistItemPtr>& songs,
                      SetlistPlan* plan, SetlistNotes* notes, int maxEntries,
                      QList<SetlistItemPtr>* entries, SharedEntries* shared = nullptr);

// Appends the entries of another file of the same setlist (Gig.txt after Gig.TXT): a divider or
// instruction that the setlist holds already is taken as a copy, so that each row stays an entry
// of its own.
void appendEntries(QList<SetlistItemPtr>& into, const QList<SetlistItemPtr>& more);
