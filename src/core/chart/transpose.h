#pragma once

// Moving a chart to another key. The chart comes back as a new value: the song as read, a
// setlist entry's transposed copy and what a pane shows never share one that changes.

#include "core/chart/chart.h"

#include <QStringView>

#include <optional>

namespace chart {

// The chart moved by the semitones: every chord's root and the bass of a slash chord (G/B up 3
// is Bb/D), with the rest of each name as written; annotations and text that is not a chord
// stay. Chords are spelt for the key reached (F, Bb, Eb, Ab, Db, Gb, Dm, Gm, Cm, Fm, Bbm, Ebm
// take flats, the others sharps); without a key, up gives sharps and down gives flats. The key
// in the facts moves along. 0 (or a multiple of 12) gives the chart as it is.
Chart transposed(const Chart& chart, int semitones);

enum class KeyProblem {
    None,
    NoSongKey, // the chart names no key to start from
    NotAKey,   // the key asked for is not one
    OtherMode, // a minor key asked for a major song, or the other way round
};
struct KeyMove {
    std::optional<Chart> chart;
    KeyProblem problem = KeyProblem::None;
};
// The chart moved to reach the key (the shorter way: at most 6 semitones up or 5 down), spelt
// as that key is written: "Gb" gives flats, "F#" sharps. A key without its mode ("A" for a song
// in Em) takes the song's.
KeyMove transposedToKey(const Chart& chart, QStringView key);

// The key a song in the key is moved to by the semitones, spelt as the header of its moved chart
// spells it; the key as it is for 0 (or a multiple of 12) and for a key that does not read.
QString keyReached(const QString& key, int semitones);

// The key of a setlist entry as the setlist shows and prints it: the key reached, marked with the
// move, "A (+2)"; without a move the key as it is, and "(-3)" for a song without a key.
QString keyInSet(const QString& key, int semitones);

// The key a chart sounds in with its capo, as the player reads it ("A" for a chart in G with
// capo 2), or "" without a key that reads or a capo.
QString soundingKey(const ChartInfo& info);

} // namespace chart
