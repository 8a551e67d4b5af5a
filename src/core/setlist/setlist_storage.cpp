// The stored setlists: saving and loading the setlist, names of copies, how its files stand on
// disk, and its printout.
#include "core/setlist/home_page_logic.h"

#include "core/library/song_text.h"
#include "core/setlist/file_operations.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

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
    setlistRows = rowsFor(setlist.items);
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
