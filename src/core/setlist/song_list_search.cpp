// The search of the song list: the rows of the view that match the words typed.
#include "core/setlist/home_page_logic.h"

#include "core/library/song_search.h"

#include <algorithm>
#include <vector>

void HomePageManager::storeShownRows()
{
    if (!isFiltered())
        return;
    // The marks of the rows shown are the only ones that change: the selection (used follows the
    // setlist in both lists).
    for (qsizetype i = 0; i < sourceRows.size(); ++i)
        viewRows_[shownAt_[size_t(i)]].selected = std::as_const(sourceRows)[i].selected;
}

void HomePageManager::applyFilter(bool narrowed)
{
    const DataLayer& library = globalData->dataLayer;
    if (searchPlaces_.size() != size_t(viewRows_.size())) {
        // Once for each view (and order): then a key costs a pass over the index alone.
        searchPlaces_.resize(size_t(viewRows_.size()));
        for (qsizetype at = 0; at < viewRows_.size(); ++at)
            searchPlaces_[size_t(at)] = library.searchPlace(viewRows_[at].item.get());
    }
    const SongSearchIndex& index = library.searchIndex();
    const SearchQuery query(filterWords_);
    // The lists of a search are made in buffers kept from the search before: a fresh buffer of
    // megabytes costs more in page faults than the search itself.
    std::vector<int>& shownAt = spareShownAt_;
    shownAt.clear();
    shownAt.reserve(narrowed ? shownAt_.size() : size_t(viewRows_.size()));
    const auto tryRow = [&](int at) {
        ListViewItem& row = viewRows_[at];
        const int place = searchPlaces_[size_t(at)];
        bool match = false;
        if (place >= 0) {
            match = index.matches(place, query);
        } else {
            const QByteArray text = SongSearchIndex::textOf(row.item->title, row.item->artist, {});
            match = SongSearchIndex::textMatches(text.constData(), text.size(), query);
        }
        if (match)
            shownAt.push_back(at);
        else
            row.selected = false; // hidden rows keep no selection
    };
    if (narrowed) {
        for (int at : shownAt_)
            tryRow(at);
    } else {
        for (int at = 0; at < int(viewRows_.size()); ++at)
            tryRow(at);
        steps_.clear();
    }
    const bool inPlace = narrowed && sourceRows.size() == qsizetype(shownAt_.size());
    if (inPlace && shownAt.size() != shownAt_.size()) {
        // The rows to show are some of those shown, in the same order: the others go, and the
        // rows that stay are moved within the list instead of copied.
        ListViewItem* rows = sourceRows.data();
        size_t kept = 0;
        for (size_t i = 0; i < shownAt_.size() && kept < shownAt.size(); ++i) {
            if (shownAt_[i] == shownAt[kept]) {
                if (i != kept)
                    rows[kept] = std::move(rows[i]);
                ++kept;
            }
        }
        sourceRows.erase(sourceRows.begin() + qsizetype(kept), sourceRows.end());
    }
    shownAt_.swap(shownAt);
    // Kept for taking keys back, within a bound: a step costs four bytes per row it shows.
    steps_.push_back({filterWords_, shownAt_});
    size_t kept = 0;
    for (const FilterStep& step : steps_)
        kept += step.shownAt.size();
    while (kept > 4'000'000 && steps_.size() > 1) {
        kept -= steps_.front().shownAt.size();
        steps_.erase(steps_.begin());
    }
    if (!inPlace)
        showMatches();
}

void HomePageManager::showMatches()
{
    // The list's buffer is used again when nothing else shares it (see RowsModel::replaceRows).
    sourceRows.clear();
    sourceRows.reserve(qsizetype(shownAt_.size()));
    const ListViewItem* rows = std::as_const(viewRows_).constData();
    for (int at : shownAt_)
        sourceRows.append(rows[at]);
}

void HomePageManager::setFilter(const QString& text)
{
    QList<QByteArray> words = songsearch::queryWords(text);
    filterText_ = text;
    if (words == filterWords_)
        return;
    storeShownRows();
    if (words.isEmpty()) {
        sourceRows = std::move(viewRows_);
        viewRows_ = {};
        shownAt_ = {};
        steps_ = {};
        filterWords_ = {};
        return;
    }
    // A search typed on the way to this one (a key taken back): its rows again. The rows it
    // showed that are hidden now lost their selection, as hidden rows do.
    for (size_t k = 0; k < steps_.size(); ++k) {
        if (steps_[k].words == words) {
            steps_.resize(k + 1);
            filterWords_ = std::move(words);
            shownAt_ = steps_[k].shownAt;
            showMatches();
            return;
        }
    }
    // Each word that was there before starts a word typed now: only the rows shown can match.
    const bool narrowed =
        isFiltered() && std::all_of(filterWords_.cbegin(), filterWords_.cend(), [&](const auto& w) {
            return std::any_of(words.cbegin(), words.cend(),
                               [&](const QByteArray& n) { return n.startsWith(w); });
        });
    if (!isFiltered()) {
        viewRows_ = std::move(sourceRows); // moved, not shared: hiding rows would copy them all
        sourceRows = {};
    }
    filterWords_ = std::move(words);
    applyFilter(narrowed);
}

void HomePageManager::refilter()
{
    // sourceRows holds a new view, all of it.
    searchPlaces_.clear();
    if (!isFiltered())
        return;
    viewRows_ = std::move(sourceRows);
    sourceRows = {};
    applyFilter(false);
}

const QList<ListViewItem>& HomePageManager::viewRows() const
{
    return isFiltered() ? viewRows_ : sourceRows;
}
