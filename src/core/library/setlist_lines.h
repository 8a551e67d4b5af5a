#pragma once

// The lines of setlist files: songs named by their file names, dividers, instructions, and the
// notes and times under them.

#include "core/library/song_lists.h"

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

// Turns the lines of one setlist file into entries, appended to entries; songs is the song list
// that index was made from. Detail lines before the first entry may give the setlist's start
// time and target (plan); detail lines under a song are that entry's note; under a divider, a
// target and a break are taken out of its comments. With notes, the lines a check of the folder
// reports are noted there. Stops and returns false once the text holds more than maxEntries
// entries. With known, the texts and comments of dividers and instructions are shared with equal
// texts met before (a library's setlists repeat "Set 1" thousands of times), and added there.
bool readSetlistLines(QStringView text, const SongIndex& index, const QList<SetlistItemPtr>& songs,
                      SetlistPlan* plan, SetlistNotes* notes, int maxEntries,
                      QList<SetlistItemPtr>* entries, QSet<QString>* known = nullptr);
