#pragma once

// What the stage view says about a setlist while it is played: where the player stands, what
// comes next, and how the set keeps to its plan. The view keeps the moments at which the player
// reached each entry; everything here is worked out from those and the rows.

#include "core/setlist/list_rows.h"

#include <QString>

#include <optional>

namespace stage {

// "3 / 12": the number of a song row among the songs of the set, and how many there are; "" for
// the other rows.
QString counter(const QList<ListViewItem>& rows, int row);

// What follows the row: "Next: Harbour Lights (G)" (the key reached, when known), "Next: Set 2",
// "Next: Tune guitar"; "End of the set" after the last entry.
QString nextText(const QList<ListViewItem>& rows, int row);

// The facts of a song entry for the header: "Key A (+2) · Capo 2 · Tempo 120", those it has.
QString facts(const SetlistItem& item);

// The row of the divider that opens the section the row stands in, or -1 before any divider.
int sectionOf(const QList<ListViewItem>& rows, int row);

// How the set stands while the row is played.
struct Standing {
    // Seconds the entry began after its planned start (negative: before it); only with a
    // planned start (the setlist has a start time).
    std::optional<qint64> behind;
    // The section's divider row (-1 for none), the seconds played in it so far and its target
    // (0 for none).
    int section = -1;
    qint64 sectionPlayed = 0;
    qint64 sectionTarget = 0;
};

// reached[i] is the moment the player reached row i (seconds after the start day's midnight,
// past 24:00 after midnight), or nothing for a row not reached yet; now is the moment asked
// about, in the same count.
Standing standing(const QList<ListViewItem>& rows, const QList<std::optional<qint64>>& reached,
                  int row, qint64 now);

// "Set 2 12:30 of 45:00 · 2:10 behind", the parts that apply; "" when none does. Within 30
// seconds of the plan is "on time".
QString standingText(const QList<ListViewItem>& rows, const Standing& standing);

// A moment of the clock as seconds after the midnight of the day the set starts on: a moment
// more than twelve hours before the start counts as the next day's.
qint64 secondsOfSet(int secondsOfDay, qint64 setStart);

} // namespace stage
