// The order of the song list: by title, artist, key, tempo, energy and the other columns.
#include "core/setlist/home_page_logic.h"

#include "core/library/sort_order.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

namespace {

// Puts the rows into the order of their keys. The keys are gathered into one array first, so the
// sort compares values next to each other instead of following every row to its item.
template <typename K, typename Less>
void _reorder(QList<ListViewItem>& rows, std::vector<std::pair<K, int>>& keyed, Less less)
{
    std::sort(keyed.begin(), keyed.end(),
              [&](const auto& a, const auto& b) { return less(a.first, b.first); });
    QList<ListViewItem> sorted;
    sorted.reserve(rows.size());
    for (const auto& k : keyed)
        sorted.append(std::move(rows[k.second]));
    rows = std::move(sorted);
}

// A text key: its first eight code units packed into two integers (the order of the texts when
// they differ there), then the whole text.
struct TextKey {
    quint64 high = 0;
    quint64 low = 0;
    std::u16string_view text;

    explicit TextKey(const QString& s)
        : text(reinterpret_cast<const char16_t*>(s.constData()), size_t(s.size()))
    {
        for (size_t i = 0; i < 8; ++i) {
            const quint64 unit = i < text.size() ? text[i] : 0;
            (i < 4 ? high : low) |= unit << (16 * (3 - i % 4));
        }
    }
    bool operator<(const TextKey& o) const
    {
        if (high != o.high)
            return high < o.high;
        if (low != o.low)
            return low < o.low;
        return text < o.text; // same start (or padding): the whole texts decide
    }
};

void _sortByText(QList<ListViewItem>& rows, QString SetlistItem::*field)
{
    std::vector<std::pair<TextKey, int>> keyed;
    keyed.reserve(rows.size());
    for (int i = 0; i < int(rows.size()); ++i)
        keyed.emplace_back(TextKey((*rows[i].item).*field), i);
    _reorder(rows, keyed, std::less<TextKey>());
}

// Sorts by a text in the order of the user's language (CollatedOrder), equal texts in the order
// of their code units.
void _sortByCollatedText(QList<ListViewItem>& rows, QString SetlistItem::*field)
{
    const QCollator collator = CollatedOrder::collator(QLocale());
    std::vector<std::pair<std::pair<QCollatorSortKey, TextKey>, int>> keyed;
    keyed.reserve(rows.size());
    for (int i = 0; i < int(rows.size()); ++i) {
        const QString& text = (*rows[i].item).*field;
        keyed.push_back({{collator.sortKey(text), TextKey(text)}, i});
    }
    _reorder(rows, keyed, [](const auto& a, const auto& b) {
        const int c = a.first.compare(b.first);
        return c != 0 ? c < 0 : a.second < b.second;
    });
}

// Sorts by the places the library gives its songs in the window's title or artist order:
// numbers instead of texts. False, and nothing changed, when a row's entry is no song of the
// library.
bool _sortByRank(QList<ListViewItem>& rows, const DataLayer& library, bool byArtist)
{
    std::vector<std::pair<int, int>> keyed;
    keyed.reserve(rows.size());
    for (int i = 0; i < int(rows.size()); ++i) {
        const auto ranks = library.collatedRanks(rows[i].item.get());
        if (!ranks)
            return false;
        keyed.emplace_back(byArtist ? ranks->second : ranks->first, i);
    }
    _reorder(rows, keyed, std::less<int>());
    return true;
}

void _sortByNumber(QList<ListViewItem>& rows, qint64 SetlistItem::*field, bool descending)
{
    std::vector<std::pair<qint64, int>> keyed;
    keyed.reserve(rows.size());
    for (int i = 0; i < int(rows.size()); ++i)
        keyed.emplace_back((*rows[i].item).*field, i);
    if (descending)
        _reorder(rows, keyed, std::greater<qint64>());
    else
        _reorder(rows, keyed, std::less<qint64>());
}

} // namespace

int songKeyRank(QStringView key)
{
    key = songfile::trimmed(key);
    if (key.isEmpty())
        return 1000;
    static const int notes[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G, from C
    const char16_t letter = QChar::toUpper(key[0].unicode());
    if (letter < u'A' || letter > u'G')
        return 999;
    int note = notes[letter - u'A'];
    qsizetype at = 1;
    if (at < key.size()) {
        const char16_t sign = key[at].unicode();
        if (sign == u'#' || sign == u'\u266F') {
            note += 1;
            ++at;
        } else if (sign == u'b' || sign == u'\u266D') {
            note += 11;
            ++at;
        }
    }
    // "m", "min" or "-" makes it minor; "maj" does not.
    const QStringView rest = key.sliced(at);
    const bool minor = (rest.startsWith(u'm') && !rest.startsWith(u"maj")) ||
                       rest.startsWith(u"min", Qt::CaseInsensitive) || rest.startsWith(u'-');
    return (note % 12) * 2 + (minor ? 1 : 0);
}
void HomePageManager::sourceSort(Sort request)
{
    // A search shows part of the view: the whole view is sorted, and what is shown follows.
    storeShownRows();
    QList<ListViewItem>& rows = isFiltered() ? viewRows_ : sourceRows;
    switch (request) {
    case Sort::title:
        if (!_sortByRank(rows, globalData->dataLayer, false))
            _sortByCollatedText(rows, &SetlistItem::title);
        sortState = Sort::title;
        break;
    case Sort::artist:
        if (!_sortByRank(rows, globalData->dataLayer, true))
            _sortByCollatedText(rows, &SetlistItem::artist);
        sortState = Sort::artist;
        break;
    case Sort::tempo: {
        const bool descending = sortState == Sort::tempoInc;
        _sortByNumber(rows, &SetlistItem::tempo, descending);
        sortState = descending ? Sort::tempoDec : Sort::tempoInc;
        break;
    }
    case Sort::energy: {
        const bool descending = sortState == Sort::energyInc;
        _sortByNumber(rows, &SetlistItem::energy, descending);
        sortState = descending ? Sort::energyDec : Sort::energyInc;
        break;
    }
    case Sort::key: {
        std::vector<std::pair<std::pair<int, TextKey>, int>> keyed;
        keyed.reserve(size_t(rows.size()));
        for (int i = 0; i < int(rows.size()); ++i) {
            const QString& k = rows[i].item->key;
            keyed.push_back({{songKeyRank(k), TextKey(k)}, i});
        }
        _reorder(rows, keyed, std::less<>());
        sortState = Sort::key;
        break;
    }
    case Sort::capo:
        _sortByNumber(rows, &SetlistItem::capo, false);
        sortState = Sort::capo;
        break;
    case Sort::time:
        _sortByText(rows, &SetlistItem::time);
        sortState = Sort::time;
        break;
    default:
        return;
    }
    searchPlaces_.clear(); // the rows have other places now
    if (isFiltered())
        applyFilter(false);
}
