#pragma once

#include "services/data_layer.h"

#include <optional>

// One row of either list of the main window. Rows never copy their entry: they share the
// library's item.
struct ListViewItem {
    explicit ListViewItem(SetlistItemPtr entry) : item(std::move(entry)) {}

    std::optional<int> number; // song rows of the setlist only
    SetlistItemPtr item;
    bool selected = false;
    bool used = false; // song list only: the song stands in the setlist
    // Divider rows of the setlist only: figures of the section the divider opens.
    double avgEnergy = 0.0;
    qint64 sectionSongs = 0;
    qint64 sectionTime = 0;
    // Song and divider rows of a setlist with a start time: the clock time at which the song, or
    // the section after its break, starts (seconds after the start day's midnight).
    std::optional<qint64> clock;

    // The same entry, shown the same way.
    bool operator==(const ListViewItem&) const = default;
};

// The columns that the lists and the printout show after Artist when the user asks for them.
struct OptionalColumns {
    bool key = false;
    bool capo = false;
    bool time = false;
    bool operator==(const OptionalColumns&) const = default;
    int count() const { return int(key) + int(capo) + int(time); }
};

// What the printout adds for planning a gig, each only when asked for: the notes of song
// entries, the targets of sections and of the setlist, the clock times (with a start time), and
// the shape of each section. All off: the printout has exactly its usual content.
struct PlanPrinting {
    bool notes = false;
    bool targets = false;
    bool clock = false;
    bool shape = false;
    bool operator==(const PlanPrinting&) const = default;
};
