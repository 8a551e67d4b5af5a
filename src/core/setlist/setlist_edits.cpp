// Editing the setlist: adding, removing and moving entries, notes, transpositions, dividers and
// times, and the figures of the setlist after each change.
#include "core/setlist/home_page_logic.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>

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

bool HomePageManager::setTranspose(int index, int semitones)
{
    SetlistItemPtr& item = setlistRows[index].item;
    semitones %= 12;
    if (!item->isSong() || item->transpose == semitones)
        return false;
    // As a note does, the transposition belongs to this entry alone.
    auto moved = std::make_shared<SetlistItem>(*item);
    moved->transpose = qint8(semitones);
    item = std::move(moved);
    modified = true;
    return true;
}

int HomePageManager::transposeSelected(int by)
{
    int changed = 0;
    for (int i = 0; i < setlistRows.size(); ++i) {
        if (setlistRows[i].selected && setTranspose(i, setlistRows[i].item->transpose + by))
            ++changed;
    }
    return changed;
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
