/*
 * Condenses the files of one stored setlist into a state that can be compared later to notice a
 * change. Reading gathers the matching spellings, runs them all through one SHA-256 and keeps
 * their names and bytes; after a write, the state is built from the bytes just written instead.
 * Both ways share the same hashing helper, so a single file read back unchanged yields the hash
 * computed at the write.
 */
#include "core/setlist/disk_state.h"

#include "core/library/folder_reader.h"
#include "core/library/song_text.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>

namespace {

QString _setlistsFolder(const QString& sourceFolder)
{
    return joinPath(sourceFolder, QStringLiteral("Setlists"));
}

// Each file's name and length go into the hash before its bytes, so that moving text from one
// spelling to another is a change too.
void _addFile(QCryptographicHash& hash, const QString& name, const QByteArray& bytes)
{
    // For a Gig.txt of 5 bytes the hash takes "Gig.txt", a line break, "5", a line break, then the
    // bytes. Any change to this layout makes states hashed before it compare as different.
    hash.addData(name.toUtf8());
    hash.addData(QByteArrayView("\n"));
    hash.addData(QByteArray::number(bytes.size()));
    hash.addData(QByteArrayView("\n"));
    hash.addData(bytes);
}

qint64 _modified(const QString& path)
{
    return QFileInfo(path).lastModified().toMSecsSinceEpoch();
}

QList<Candidate> _spellings(FolderReader& folder, const QString& name)
{
    QList<SkippedEntry> skipped; // the loader reports those; they are no part of the setlist
    QList<Candidate> files = folder.list({QLatin1StringView(".txt")}, &skipped);
    // Only the extension may vary in case: for the name Gig, Gig.TXT stays and gig.txt goes.
    files.removeIf([&](const Candidate& c) { return songfile::baseName(c.name) != name; });
    return files;
}

} // namespace

QString setlistFilePath(const QString& sourceFolder, const QString& name)
{
    if (sourceFolder.isEmpty() || name.isEmpty())
        return QString();
    return joinPath(_setlistsFolder(sourceFolder), name + QStringLiteral(".txt"));
}

QStringList storedSetlistFiles(const QString& sourceFolder, const QString& name)
{
    QStringList names;
    if (sourceFolder.isEmpty() || name.isEmpty() || !isFolder(_setlistsFolder(sourceFolder)))
        return names;
    FolderReader folder(_setlistsFolder(sourceFolder));
    for (const Candidate& c : _spellings(folder, name))
        names.append(c.name);
    return names;
}

StoredSetlist readStoredSetlist(const QString& sourceFolder, const QString& name)
{
    StoredSetlist stored;
    // The defaults already say missing, so no folder and no matching file look the same to the
    // caller.
    if (sourceFolder.isEmpty() || name.isEmpty() || !isFolder(_setlistsFolder(sourceFolder)))
        return stored;
    FolderReader folder(_setlistsFolder(sourceFolder));
    const QList<Candidate> files = _spellings(folder, name);
    if (files.isEmpty())
        return stored;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    stored.status = StoredSetlist::Status::found;
    stored.state.exists = true;
    for (const Candidate& file : files) {
        FileBytes read = folder.read(file);
        if (read.status != ReadStatus::Ok) {
            // One unreadable file fails the whole setlist. The names and texts of files read
            // before it stay in the result, so check the status before using them.
            stored.status = StoredSetlist::Status::unreadable;
            //: %1 is a file, %2 the reason it could not be read.
            stored.error =
                QCoreApplication::translate("SetlistFiles", "%1 could not be read: %2")
                    .arg(folder.pathOf(file),
                         read.status == ReadStatus::NotRegular
                             ? QCoreApplication::translate("SetlistFiles", "not a regular file")
                             : read.error);
            stored.state.hash.clear();
            return stored;
        }
        // The hash and the size need the bytes, so both come before the move into texts empties
        // them.
        _addFile(hash, file.name, read.bytes);
        stored.state.size += read.bytes.size();
        stored.state.modified = std::max(stored.state.modified, _modified(folder.pathOf(file)));
        stored.fileNames.append(file.name);
        stored.texts.append(std::move(read.bytes));
    }
    stored.state.hash = hash.result();
    return stored;
}

SetlistFileState writtenSetlistState(const QString& sourceFolder, const QString& name,
                                     const QByteArray& bytes)
{
    const QString fileName = name + QStringLiteral(".txt");
    QCryptographicHash hash(QCryptographicHash::Sha256);
    _addFile(hash, fileName, bytes);
    SetlistFileState state;
    state.exists = true;
    state.size = bytes.size();
    // The time comes from the disk, so call this only after the write has finished.
    state.modified = _modified(joinPath(_setlistsFolder(sourceFolder), fileName));
    state.hash = hash.result();
    return state;
}
