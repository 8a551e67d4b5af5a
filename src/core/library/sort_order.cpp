#include "core/library/sort_order.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

namespace {

// Collation keys are made for this many texts at a time: a key costs about a hundred bytes, and
// the keys of 100,000 titles at once would be ten megabytes more at the moment the window fills
// its lists.
constexpr qsizetype keyChunk = 16384;

// The texts in collation order: sorted by their keys a chunk at a time, then the chunks' runs
// merged by comparing the texts themselves. False when cancelled.
bool _collate(std::vector<int>& order, const std::function<QStringView(int)>& textOf,
              const QCollator& collator, const std::atomic<bool>* cancelled)
{
    const auto stop = [cancelled] {
        return cancelled && cancelled->load(std::memory_order_relaxed);
    };
    const qsizetype count = qsizetype(order.size());
    std::vector<QCollatorSortKey> keys;
    for (qsizetype begin = 0; begin < count; begin += keyChunk) {
        const qsizetype end = std::min(count, begin + keyChunk);
        keys.clear();
        keys.reserve(size_t(end - begin));
        for (qsizetype t = begin; t < end; ++t) {
            if ((t & 1023) == 0 && stop())
                return false;
            keys.push_back(collator.sortKey(textOf(int(t)).toString()));
        }
        std::sort(order.begin() + begin, order.begin() + end, [&](int a, int b) {
            return keys[size_t(a - begin)].compare(keys[size_t(b - begin)]) < 0;
        });
    }
    keys = {};
    // Runs merged two by two, as many passes as it takes.
    const auto less = [&](int a, int b) { return collator.compare(textOf(a), textOf(b)) < 0; };
    std::vector<int> merged(order.size());
    for (qsizetype width = keyChunk; width < count; width *= 2) {
        if (stop())
            return false;
        for (qsizetype begin = 0; begin < count; begin += 2 * width) {
            const auto first = order.begin() + begin;
            const auto middle = order.begin() + std::min(count, begin + width);
            const auto last = order.begin() + std::min(count, begin + 2 * width);
            std::merge(first, middle, middle, last, merged.begin() + begin, less);
        }
        order.swap(merged);
    }
    return true;
}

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
    std::vector<int> firstSong; // of each distinct text
    std::vector<int> textOf(size_t(songs.size()));
    for (qsizetype i = 0; i < songs.size(); ++i) {
        const QString& text = textAt(i);
        if (ordered && i > 0 && text == textAt(i - 1)) {
            textOf[size_t(i)] = textOf[size_t(i - 1)];
            continue;
        }
        auto found = ordered ? index.cend() : index.constFind(text);
        if (found == index.cend()) {
            textOf[size_t(i)] = int(firstSong.size());
            if (!ordered)
                index.insert(text, int(firstSong.size()));
            firstSong.push_back(int(i));
            continue;
        }
        textOf[size_t(i)] = *found;
    }
    index = {};
    const auto text = [&](int t) { return QStringView(textAt(firstSong[size_t(t)])); };
    std::vector<int> order(firstSong.size());
    std::iota(order.begin(), order.end(), 0);
    if (!_collate(order, text, collator, cancelled)) {
        complete = false;
        return {};
    }
    std::vector<int> rankOfText(order.size());
    int rank = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && collator.compare(text(order[k - 1]), text(order[k])) != 0)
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
