#include "core/library/sort_order.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// The places of the distinct texts of the songs in collation order: for each song, the rank of
// its text (equal texts, and texts the collation holds equal, share a rank).
std::vector<int> _collatedRanks(const QList<SetlistItemPtr>& songs, QString SetlistItem::*field,
                                const QCollator& collator, const std::atomic<bool>* cancelled,
                                bool& complete)
{
    // A library has fewer distinct texts than songs (artists far fewer): one key each. In a list
    // in the order of the texts (the titles of the song list), equal texts stand together and
    // the text before tells; otherwise a table of the texts seen does, which for 100,000 titles
    // would cost megabytes while the window fills its lists.
    const auto textAt = [&](qsizetype i) -> const QString& { return (*songs[i]).*field; };
    bool ordered = true;
    for (qsizetype i = 1; i < songs.size() && ordered; ++i)
        ordered = !(textAt(i) < textAt(i - 1));
    QHash<QString, int> index;
    QList<QCollatorSortKey> keys;
    std::vector<int> textOf(size_t(songs.size()));
    for (qsizetype i = 0; i < songs.size(); ++i) {
        const QString& text = textAt(i);
        if (ordered && i > 0 && text == textAt(i - 1)) {
            textOf[size_t(i)] = textOf[size_t(i - 1)];
            continue;
        }
        auto found = ordered ? index.cend() : index.constFind(text);
        if (found == index.cend()) {
            if (cancelled && (keys.size() & 1023) == 0 &&
                cancelled->load(std::memory_order_relaxed)) {
                complete = false;
                return {};
            }
            textOf[size_t(i)] = int(keys.size());
            if (!ordered)
                index.insert(text, int(keys.size()));
            keys.append(collator.sortKey(text));
            continue;
        }
        textOf[size_t(i)] = *found;
    }
    std::vector<int> order(size_t(keys.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return keys[a].compare(keys[b]) < 0; });
    std::vector<int> rankOfText(order.size());
    int rank = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && keys[order[k - 1]].compare(keys[order[k]]) != 0)
            ++rank;
        rankOfText[size_t(order[k])] = rank;
    }
    std::vector<int> ranks(textOf.size());
    for (size_t i = 0; i < textOf.size(); ++i)
        ranks[i] = rankOfText[size_t(textOf[i])];
    return ranks;
}

// The place of each song when the songs are sorted by key (ties by the place in the list).
std::vector<int> _places(size_t count, const auto& less)
{
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), less);
    std::vector<int> place(count);
    for (size_t k = 0; k < count; ++k)
        place[size_t(order[k])] = int(k);
    return place;
}

} // namespace

QCollator CollatedOrder::collator(const QLocale& locale)
{
    QCollator collator(locale.language() == QLocale::C ? QLocale(QLocale::English) : locale);
    // Case does not part titles either; texts equal but for case keep the order of the list.
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

CollatedOrder::CollatedOrder(const QList<SetlistItemPtr>& songs, const QLocale& locale,
                             const std::atomic<bool>* cancelled)
{
    const QCollator collator = CollatedOrder::collator(locale);
    complete_ = true;
    const std::vector<int> title =
        _collatedRanks(songs, &SetlistItem::title, collator, cancelled, complete_);
    if (!complete_)
        return;
    const std::vector<int> artist =
        _collatedRanks(songs, &SetlistItem::artist, collator, cancelled, complete_);
    if (!complete_)
        return;
    const size_t n = size_t(songs.size());
    const std::vector<int> byTitle =
        _places(n, [&](int a, int b) { return title[size_t(a)] < title[size_t(b)]; });
    const std::vector<int> byArtist = _places(n, [&](int a, int b) {
        return std::pair(artist[size_t(a)], byTitle[size_t(a)]) <
               std::pair(artist[size_t(b)], byTitle[size_t(b)]);
    });
    ranks_.reserve(songs.size());
    for (size_t i = 0; i < n; ++i)
        ranks_.insert(songs[qsizetype(i)].get(), {byTitle[i], byArtist[i]});
}

std::optional<std::pair<int, int>> CollatedOrder::ranks(const SetlistItem* song) const
{
    const auto found = ranks_.constFind(song);
    if (found == ranks_.cend())
        return std::nullopt;
    return *found;
}
