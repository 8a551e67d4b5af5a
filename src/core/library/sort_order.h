#pragma once

#include "core/library/song_lists.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <atomic>
#include <optional>
#include <utility>

// The order in which the window sorts songs by title and by artist: the user's language decides,
// so that case and accents do not part "Águas de Março" from the other titles under A. The
// library itself (its song list, its setlist lines, the files and the JSON) keeps the order of
// the texts' code units, which stored setlists rely on.
class CollatedOrder {
public:
    // With a flag, the making stops early once it is set (the order is then incomplete).
    CollatedOrder(const QList<SetlistItemPtr>& songs, const QLocale& locale,
                  const std::atomic<bool>* cancelled = nullptr);

    bool complete() const { return complete_; }
    // The place of a song of the list in title order and in artist order (equal titles in the
    // order of the list; equal artists by title); nothing for an entry that is not in the list.
    std::optional<std::pair<int, int>> ranks(const SetlistItem* song) const;

    // The collation of locale (English for the C locale) that sorts, case aside.
    static QCollator collator(const QLocale& locale);

private:
    QHash<const SetlistItem*, std::pair<int, int>> ranks_;
    bool complete_ = false;
};
