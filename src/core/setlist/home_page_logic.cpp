#include "core/setlist/home_page_logic.h"

#include "core/app/service_locator.h"
#include "core/library/song_search.h"
#include "core/library/song_text.h"
#include "core/library/sort_order.h"
#include "core/setlist/file_operations.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

namespace {

const QString bookPrefix = QStringLiteral("Book\\");

void _selectBetween(QList<ListViewItem>& rows, int a, int b)
{
    for (int i = std::min(a, b); i <= std::max(a, b); ++i)
        rows[i].selected = true;
}

void _unselectAll(QList<ListViewItem>& rows)
{
    for (ListViewItem& row : rows)
        row.selected = false;
}

template <typename Field> QStringList _column(const QList<ListViewItem>& rows, Field field)
{
    QStringList texts;
    texts.reserve(rows.size());
    for (const ListViewItem& row : rows)
        texts.append((*row.item).*field);
    return texts;
}

QList<ListViewItem> _rowsFor(const QList<SetlistItemPtr>& items, bool songsOnly = false)
{
    QList<ListViewItem> rows;
    rows.reserve(items.size());
    for (const SetlistItemPtr& item : items) {
        if (!songsOnly || item->isSong())
            rows.append(ListViewItem(item));
    }
    return rows;
}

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
        : text(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()))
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

QString selectorValue(const SelectorItem& item)
{
    return item.isBook ? bookPrefix + item.listName : item.listName;
}

HomePageManager::HomePageManager() : globalData(ServiceLocator::get<GlobalDataManager>()) {}

void HomePageManager::sourceSelectBetween(int a, int b)
{
    _selectBetween(sourceRows, a, b);
}

void HomePageManager::sourceUnselectAll()
{
    _unselectAll(sourceRows);
}

void HomePageManager::songSelectBetween(int a, int b)
{
    _selectBetween(setlistRows, a, b);
}

void HomePageManager::songUnselectAll()
{
    _unselectAll(setlistRows);
}

QStringList HomePageManager::getSourceTitles() const
{
    return _column(sourceRows, &SetlistItem::title);
}

QStringList HomePageManager::getSourceArtists() const
{
    return _column(sourceRows, &SetlistItem::artist);
}

QStringList HomePageManager::getSetlistTitles() const
{
    return _column(setlistRows, &SetlistItem::title);
}

QStringList HomePageManager::getSetlistArtists() const
{
    return _column(setlistRows, &SetlistItem::artist);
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

void HomePageManager::loadSource(const QString& value)
{
    if (value.isEmpty()) {
        sourceRows = _rowsFor(globalData->getAllSongs().items);
        viewName.clear();
        viewKind = ViewKind::allSongs;
    } else if (value.startsWith(bookPrefix)) {
        viewName = value.sliced(bookPrefix.size());
        sourceRows = _rowsFor(globalData->getBook(viewName).items);
        viewKind = ViewKind::book;
    } else {
        sourceRows = _rowsFor(globalData->getSetlist(value).items, true);
        viewName = value;
        viewKind = ViewKind::setlist;
    }
    sortState = Sort::original;
    refilter();
    checkUsed();
}

void HomePageManager::loadSourceAll()
{
    sourceRows = _rowsFor(globalData->getAllSongs().items);
    viewName.clear();
    viewKind = ViewKind::allSongs;
    sortState = Sort::original;
    refilter();
}

HomePageManager::SourceView HomePageManager::sourceView() const
{
    SourceView view{
        selectorValue(SelectorItem{viewName, viewKind == ViewKind::book}), sortState, {}};
    if (viewKind == ViewKind::allSongs)
        view.value.clear();
    for (const ListViewItem& row : sourceRows) {
        if (row.selected)
            view.selected.append(row.item->fileName);
    }
    return view;
}

void HomePageManager::showSourceView(const SourceView& view)
{
    const bool exists =
        view.value.startsWith(bookPrefix)
            ? globalData->dataLayer.getBookNames().contains(view.value.sliced(bookPrefix.size()))
            : globalData->setlistExists(view.value);
    if (view.value.isEmpty() || !exists)
        loadSourceAll();
    else
        loadSource(view.value);
    // Tempo and energy turn round on every click: the state before the one kept gives it.
    switch (view.sort) {
    case Sort::original:
        break;
    case Sort::tempoInc:
    case Sort::energyInc:
        sortState = Sort::original;
        sourceSort(view.sort == Sort::tempoInc ? Sort::tempo : Sort::energy);
        break;
    case Sort::tempoDec:
    case Sort::energyDec:
        sortState = view.sort == Sort::tempoDec ? Sort::tempoInc : Sort::energyInc;
        sourceSort(view.sort == Sort::tempoDec ? Sort::tempo : Sort::energy);
        break;
    case Sort::title:
    case Sort::artist:
    case Sort::tempo:
    case Sort::energy:
    case Sort::key:
    case Sort::capo:
    case Sort::time:
        sourceSort(view.sort);
        break;
    }
    if (!view.selected.isEmpty()) {
        const QSet<QString> selected(view.selected.cbegin(), view.selected.cend());
        for (ListViewItem& row : sourceRows)
            row.selected = selected.contains(row.item->fileName);
    }
    checkUsed();
}

QList<SelectorItem> HomePageManager::getSelectorList() const
{
    QList<SelectorItem> list{SelectorItem{}};
    for (const QString& name : globalData->dataLayer.getBookNames())
        list.append({name, true});
    for (const QString& name : globalData->getSetlistNames())
        list.append({name, false});
    return list;
}

void HomePageManager::checkUsed()
{
    // One pass over each list instead of comparing every pair of rows.
    QSet<QString> inSetlist;
    inSetlist.reserve(setlistRows.size());
    for (const ListViewItem& row : std::as_const(setlistRows)) {
        if (!row.item->fileName.isEmpty())
            inSetlist.insert(row.item->fileName);
    }
    const auto mark = [&](QList<ListViewItem>& rows) {
        for (ListViewItem& row : rows)
            row.used = !row.item->fileName.isEmpty() && inSetlist.contains(row.item->fileName);
    };
    mark(sourceRows);
    if (isFiltered())
        mark(viewRows_); // the hidden rows show the right marks when they come back
}

void HomePageManager::addSelectedToList()
{
    setlistRows.reserve(setlistRows.size() +
                        std::count_if(sourceRows.cbegin(), sourceRows.cend(),
                                      [](const ListViewItem& r) { return r.selected; }));
    for (ListViewItem& row : sourceRows) {
        if (!row.selected)
            continue;
        setlistRows.append(ListViewItem(row.item));
        row.selected = false;
    }
    checkUsed();
    updateSetlistContent();
    modified = true;
}

void HomePageManager::removeSelectedFromList()
{
    setlistRows.removeIf([](const ListViewItem& row) { return row.selected; });
    checkUsed();
    updateSetlistContent();
    modified = true;
}

void HomePageManager::moveItem(int from, int to)
{
    ListViewItem row = setlistRows.takeAt(from);
    setlistRows.insert(from < to ? to - 1 : to, std::move(row));
    updateSetlistContent();
    modified = true;
}

bool HomePageManager::moveSelected(int by)
{
    // Each selected row changes places with the unselected row before (or after) it; a run
    // of selected rows moves as one, and one that has reached the end stays.
    bool moved = false;
    const qsizetype n = setlistRows.size();
    if (by < 0) {
        for (qsizetype i = 1; i < n; ++i) {
            if (setlistRows[i].selected && !setlistRows[i - 1].selected) {
                setlistRows.swapItemsAt(i - 1, i);
                moved = true;
            }
        }
    } else {
        for (qsizetype i = n - 2; i >= 0; --i) {
            if (setlistRows[i].selected && !setlistRows[i + 1].selected) {
                setlistRows.swapItemsAt(i, i + 1);
                moved = true;
            }
        }
    }
    if (moved) {
        updateSetlistContent();
        modified = true;
    }
    return moved;
}

void HomePageManager::addNonSong(int index, const QString& title, const QString& details,
                                 bool isDivider)
{
    if (title.isEmpty())
        return;
    setlistRows.insert(index, ListViewItem(SetlistItem::nonSong(title, details, isDivider)));
    updateSetlistContent();
    modified = true;
}

void HomePageManager::updateEntry(int index, const QString& title, const QString& details)
{
    SetlistItemPtr& item = setlistRows[index].item;
    if (item->isSong())
        return;
    // The row shares its entry with the library's setlist: the edit goes into a copy, so that
    // the stored setlist stays as it was until it is saved.
    auto edited = std::make_shared<SetlistItem>(*item);
    edited->title = title;
    edited->details = details;
    item = std::move(edited);
    modified = true;
}

void HomePageManager::setNote(int index, const QString& note)
{
    SetlistItemPtr& item = setlistRows[index].item;
    if (!item->isSong() && !item->isMissing)
        return;
    QString text = songfile::trimmed(note).toString();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (text == item->details)
        return;
    // The note belongs to this entry alone: the song shared with the song list and with other
    // entries stays as it is.
    auto noted = std::make_shared<SetlistItem>(*item);
    noted->details = text;
    item = std::move(noted);
    modified = true;
}

void HomePageManager::setSectionTimes(int index, qint64 target, qint64 breakLength)
{
    SetlistItemPtr& item = setlistRows[index].item;
    if (!item->isDivider || (item->target == target && item->breakLength == breakLength))
        return;
    auto edited = std::make_shared<SetlistItem>(*item);
    edited->target = target;
    edited->breakLength = breakLength;
    item = std::move(edited);
    updateSetlistContent();
    modified = true;
}

void HomePageManager::setPlan(const SetlistPlan& newPlan)
{
    if (newPlan == plan)
        return;
    plan = newPlan;
    updateSetlistContent();
    modified = true;
}

bool HomePageManager::relinkMissingSongs()
{
    bool relinked = false;
    for (ListViewItem& row : setlistRows) {
        if (!row.item->isMissing)
            continue;
        if (SetlistItemPtr song = globalData->dataLayer.findMissingSong(*row.item)) {
            row.item = std::move(song);
            relinked = true;
        }
    }
    if (relinked) {
        checkUsed();
        updateSetlistContent();
    }
    return relinked;
}

void HomePageManager::updateSetlistContent()
{
    const qint64 timeBetween = globalData->settings.timeBetween;
    const bool resetNumbers = globalData->settings.resetNumbersPerSection;

    songCount = 0;
    runningTime = 0;
    totalDuration = 0;
    int counter = 1;
    for (ListViewItem& row : setlistRows) {
        const SetlistItem& item = *row.item;
        if (item.isInstruction)
            continue;
        if (item.isDivider) {
            if (resetNumbers)
                counter = 1;
            continue;
        }
        row.number = counter++;
        ++songCount;
        runningTime = addSaturating(runningTime, addSaturating(item.duration, timeBetween));
        totalDuration = addSaturating(totalDuration, item.duration);
    }

    qint64 songs = 0;
    qint64 withEnergy = 0;
    double energySum = 0;
    qint64 time = 0;
    for (auto it = setlistRows.rbegin(); it != setlistRows.rend(); ++it) {
        const SetlistItem& item = *it->item;
        if (item.isInstruction)
            continue;
        if (item.isDivider) {
            it->sectionSongs = songs;
            it->sectionTime = time;
            it->avgEnergy = withEnergy > 0 ? energySum / double(withEnergy) : 0.0;
            songs = withEnergy = time = 0;
            energySum = 0;
            continue;
        }
        ++songs;
        if (item.energy > 0)
            ++withEnergy;
        energySum += double(item.energy);
        time = addSaturating(time, addSaturating(item.duration, timeBetween));
    }

    // Clock times: each song starts when the songs before it (with the time around them) and the
    // breaks before their sections have passed. The setlist ends when its last song does (a
    // break after it starts nothing).
    endClock.reset();
    qint64 clock = plan.start;
    qint64 end = plan.start;
    for (ListViewItem& row : setlistRows) {
        const SetlistItem& item = *row.item;
        if (plan.start < 0 || item.isInstruction) {
            row.clock.reset();
            continue;
        }
        if (item.isDivider)
            clock = addSaturating(clock, item.breakLength);
        row.clock = clock;
        if (item.isSong()) {
            clock = addSaturating(clock, addSaturating(item.duration, timeBetween));
            end = clock;
        }
    }
    if (plan.start >= 0)
        endClock = end;
}

void HomePageManager::clearSetlist()
{
    setlistRows.clear();
    setlistName.clear();
    plan = {};
    endClock.reset();
    songCount = runningTime = totalDuration = 0;
    modified = false;
}

QString HomePageManager::getSetlistTitle() const
{
    //: The title of a setlist that has no name yet.
    const QString name = setlistName.isEmpty()
                             ? QCoreApplication::translate("HomePageManager", "<New Setlist>")
                             : setlistName;
    return hasUnsavedChanges() ? name + QStringLiteral(" \u2022") : name;
}

bool HomePageManager::hasUnsavedChanges() const
{
    return setlistName.isEmpty() ? !setlistRows.isEmpty() : modified;
}

FileResult HomePageManager::saveSetlist(const QString& name, QString* error)
{
    const QString target = name.isEmpty() ? setlistName : name;
    if (target.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("HomePageManager", "The setlist has no name.");
        return FileResult::noFolder;
    }
    Setlist setlist{target, {}, plan};
    setlist.items.reserve(setlistRows.size());
    for (const ListViewItem& row : std::as_const(setlistRows))
        setlist.items.append(row.item);
    QByteArray written;
    const FileResult result =
        ::saveSetlist(globalData->sourcePath, setlist, globalData->dataLayer, error, &written);
    if (result == FileResult::done) {
        globalData->saveSetlist(setlist);
        // What we wrote is what the next save compares the file with.
        seenFiles_.insert(seenKey(target),
                          writtenSetlistState(globalData->sourcePath, target, written));
        // Only a setlist that reached the disk takes the name and loses the modified mark;
        // otherwise closing the window would lose it without a word.
        setlistName = target;
        modified = false;
    }
    return result;
}

SetlistLoad HomePageManager::loadSetlist(const QString& name, QString* error)
{
    Setlist setlist;
    if (globalData->sourcePath.isEmpty()) {
        setlist = globalData->getSetlist(name);
        if (setlist.name.isEmpty())
            return SetlistLoad::missing;
    } else {
        // The files as they are now: the library was read a while ago, and another program may
        // have changed them since.
        const StoredSetlist stored = readStoredSetlist(globalData->sourcePath, name);
        switch (stored.status) {
        case StoredSetlist::Status::missing:
            return SetlistLoad::missing;
        case StoredSetlist::Status::unreadable:
            if (error)
                *error = stored.error;
            return SetlistLoad::unreadable;
        case StoredSetlist::Status::found:
            break;
        }
        // Gig.txt and Gig.TXT make one setlist, as the loader makes it: a file without entries
        // adds nothing, the first start time and target count.
        setlist.name = name;
        bool first = true;
        for (const QByteArray& bytes : stored.texts) {
            SetlistPlan read;
            const QList<SetlistItemPtr> items =
                globalData->dataLayer.readSetlistText(songfile::decodeUtf8(bytes), &read);
            if (items.isEmpty())
                continue;
            setlist.items.append(items);
            if (first || setlist.plan.start < 0)
                setlist.plan.start = read.start;
            if (first || setlist.plan.target == 0)
                setlist.plan.target = read.target;
            first = false;
        }
        globalData->saveSetlist(setlist);
        seenFiles_.insert(seenKey(name), stored.state);
    }
    setlistRows = _rowsFor(setlist.items);
    setlistName = name;
    plan = setlist.plan;
    checkUsed();
    updateSetlistContent();
    modified = false;
    return SetlistLoad::loaded;
}

bool HomePageManager::setlistExists(const QString& name) const
{
    return globalData->setlistExists(name);
}

QStringList HomePageManager::getSetlistNames() const
{
    return globalData->getSetlistNames();
}

bool HomePageManager::setlistOnDisk(const QString& name) const
{
    return !storedSetlistFiles(globalData->sourcePath, name).isEmpty();
}

QString HomePageManager::copyName(const QString& name) const
{
    // A copy of a copy counts on from the name it was made from.
    QString base = name;
    static const QRegularExpression numbered(QStringLiteral("^(.*) \\((\\d+)\\)$"));
    int n = 2;
    if (const QRegularExpressionMatch m = numbered.match(name); m.hasMatch()) {
        base = m.captured(1);
        n = std::max(2, m.captured(2).toInt() + 1);
    }
    for (;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)").arg(base).arg(n);
        if (!setlistExists(candidate) && !setlistOnDisk(candidate))
            return candidate;
    }
}

QString HomePageManager::seenKey(const QString& name) const
{
    return globalData->sourcePath + u'\n' + name;
}

SetlistFileState HomePageManager::setlistFilesNow() const
{
    if (setlistName.isEmpty() || globalData->sourcePath.isEmpty())
        return {};
    return readStoredSetlist(globalData->sourcePath, setlistName).state;
}

DiskChange HomePageManager::diskChange(const SetlistFileState& now) const
{
    if (setlistName.isEmpty() || globalData->sourcePath.isEmpty())
        return DiskChange::none;
    const auto seen = seenFiles_.constFind(seenKey(setlistName));
    if (seen == seenFiles_.cend() || seen->sameContent(now))
        return DiskChange::none;
    return now.exists ? DiskChange::changed : DiskChange::removed;
}

void HomePageManager::acceptDiskState(const SetlistFileState& now)
{
    if (!setlistName.isEmpty())
        seenFiles_.insert(seenKey(setlistName), now);
}

QString HomePageManager::printName() const
{
    //: The name that the printout gives a setlist that has no name yet.
    return setlistName.isEmpty() ? QCoreApplication::translate("HomePageManager", "New Setlist")
                                 : setlistName;
}

bool HomePageManager::openHTMLFile()
{
    const QString path = htmlFilePath(globalData->sourcePath);
    if (path.isEmpty())
        return false;
    const QUrl url = QUrl::fromLocalFile(QDir::fromNativeSeparators(path));
    if (openUrl(url))
        return true;
    qWarning("Could not open %s", qPrintable(url.toString()));
    return false;
}

void setupServiceRegistry()
{
    ServiceLocator::registerLazySingleton<HomePageManager>(
        [] { return std::make_shared<HomePageManager>(); });
    ServiceLocator::registerLazySingleton<GlobalDataManager>(
        [] { return std::make_shared<GlobalDataManager>(); });
}
