#pragma once

// What the files of a stored setlist held when this program last read or wrote them, so that a
// change by another program (a bandmate's edit arriving through a synced folder) is noticed
// before it would be overwritten.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct SetlistFileState {
    bool exists = false;
    qint64 size = 0;     // of all its files together
    qint64 modified = 0; // milliseconds since the epoch, of the newest of its files
    QByteArray hash;     // SHA-256 of the names and contents of its files; empty when unreadable

    // The same files with the same contents. The times alone may differ: a sync tool that wrote
    // the same text again changed nothing.
    bool sameContent(const SetlistFileState& other) const
    {
        return exists == other.exists && size == other.size && hash == other.hash;
    }
};

// The files of one stored setlist as they are on disk now.
struct StoredSetlist {
    enum class Status { found, missing, unreadable };
    Status status = Status::missing;
    QStringList fileNames;   // <name>.txt and the other spellings of its extension, by name
    QList<QByteArray> texts; // their bytes
    SetlistFileState state;
    QString error; // unreadable: which file, and why
};

// The path of <sourceFolder>/Setlists/<name>.txt; "" without a folder or a name.
QString setlistFilePath(const QString& sourceFolder, const QString& name);

// The names of the files in <sourceFolder>/Setlists that the reader takes into the setlist name:
// <name>.txt and the spellings of its extension in other cases (Gig.TXT), sorted.
QStringList storedSetlistFiles(const QString& sourceFolder, const QString& name);

// Reads those files now, as the folder's loader reads them.
StoredSetlist readStoredSetlist(const QString& sourceFolder, const QString& name);

// The state of the setlist name right after bytes were written as its one file <name>.txt.
SetlistFileState writtenSetlistState(const QString& sourceFolder, const QString& name,
                                     const QByteArray& bytes);
