#pragma once

#include "core/library/data_layer.h"

#include <QList>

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

// The rows of the entries, or of the songs among them.
inline QList<ListViewItem> rowsFor(const QList<SetlistItemPtr>& items, bool songsOnly = false)
{
    QList<ListViewItem> rows;
    rows.reserve(items.size());
    for (const SetlistItemPtr& item : items) {
        if (!songsOnly || item->isSong())
            rows.append(ListViewItem(item));
    }
    return rows;
}
