// The rows of both lists, their selection, and the views of the song list. The song list's order
// and search, the setlist's edits and its files have files of their own.
#include "core/setlist/home_page_logic.h"

#include "core/app/service_locator.h"

#include <QSet>

#include <algorithm>

namespace {

// Tells a book from a setlist in a selector value: "Book\Hymns" opens the book Hymns, "Hymns" the
// setlist of that name.
const QString bookPrefix = QStringLiteral("Book\\");

// Takes both ends, in either order: 5 and 2 select rows 2 to 5. Rows outside the range keep their
// state, so a caller that wants only this range unselects all first.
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

// Field is a pointer to a member of SetlistItem, so one function reads titles and artists alike,
// one text per row in row order.
template <typename Field> QStringList _column(const QList<ListViewItem>& rows, Field field)
{
    QStringList texts;
    texts.reserve(rows.size());
    for (const ListViewItem& row : rows)
        texts.append((*row.item).*field);
    return texts;
}

} // namespace

QString selectorValue(const SelectorItem& item)
{
    return item.isBook ? bookPrefix + item.listName : item.listName;
}

// The global data comes from the service locator, so setupServiceRegistry must have run before a
// manager is made.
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
void HomePageManager::loadSource(const QString& value)
{
    if (value.isEmpty()) {
        sourceRows = rowsFor(globalData->getAllSongs().items);
        viewName.clear();
        viewKind = ViewKind::allSongs;
    } else if (value.startsWith(bookPrefix)) {
        viewName = value.sliced(bookPrefix.size());
        sourceRows = rowsFor(globalData->getBook(viewName).items);
        viewKind = ViewKind::book;
    } else {
        // With true, entries of the stored setlist that are not songs get no row in the song list.
        sourceRows = rowsFor(globalData->getSetlist(value).items, true);
        viewName = value;
        viewKind = ViewKind::setlist;
    }
    // The new rows stand in the order they were stored in, so the sort state goes back to original
    // before a running search is applied to them.
    sortState = Sort::original;
    refilter();
    checkUsed();
}

void HomePageManager::loadSourceAll()
{
    // These rows start with used unset; showSourceView calls checkUsed after it has loaded, sorted
    // and selected.
    sourceRows = rowsFor(globalData->getAllSongs().items);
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
    // Songs are kept by file name because showing the view again makes new rows. During a search
    // only the rows that match are looked at.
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
        // sourceSort takes a request, not a final state: with tempoInc set, asking for tempo steps
        // on to tempoDec.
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
    // Must come after loading, which makes new, unselected rows. A file name that no row carries
    // any more is passed over; several rows with the same one are all selected.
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
    // Writes the mark either way, so a song taken out of the setlist loses it. Rows without a file
    // name never count as used; otherwise one such entry in the setlist would mark them all.
    const auto mark = [&](QList<ListViewItem>& rows) {
        for (ListViewItem& row : rows)
            row.used = !row.item->fileName.isEmpty() && inSetlist.contains(row.item->fileName);
    };
    mark(sourceRows);
    if (isFiltered())
        mark(viewRows_); // the hidden rows show the right marks when they come back
}
void setupServiceRegistry()
{
    // The manager's constructor asks for the global data, yet the manager can be registered first:
    // its factory runs only on the first request, when both are known.
    ServiceLocator::registerLazySingleton<HomePageManager>(
        [] { return std::make_shared<HomePageManager>(); });
    ServiceLocator::registerLazySingleton<GlobalDataManager>(
        [] { return std::make_shared<GlobalDataManager>(); });
}
