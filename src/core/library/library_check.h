#pragma once

// A health check of a song folder: what the load of the folder met that the user would want to
// mend (setlist lines that name no song, lines whose song depends on the titles, songs without
// a title, duration or energy, repeated titles, books spelt two ways, files it could not read).

#include "core/library/data_layer.h"
#include "core/library/song_text.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace check {

// In the order the report lists them.
enum class Kind {
    lineNamesNoSong,   // a plain setlist line that names no song and became an instruction
    lineNamesByPrefix, // a setlist line that names its song by a beginning shared with others
    noTitle,
    noDuration,
    noEnergy,
    sameTitle,
    bookSpellings,
    conflictCopy, // a copy that a sync tool left beside a song or setlist file
    linkOutside,  // a song or setlist file that is a link out of the song folder
    unreadable
};

struct Finding {
    Kind kind = Kind::unreadable;
    // Line findings: the setlist, its file, the line (from 1), the line's text (trimmed) and the
    // place of its entry in the setlist (from 0).
    QString setlist;
    // Also the song's file name for song findings, the path for unreadable ones and links; for
    // conflict copies, the copy's path in the song folder ("Setlists/Gig (conflicted copy).txt").
    // A setlist that is a conflict copy is named in setlist.
    QString file;
    int line = 0;
    int entry = -1;
    // The line's text, the title (sameTitle), why an entry could not be read, or where a link
    // leads.
    QString text;
    // lineNamesNoSong: the song file whose name is nearest the line, if one is near; sameTitle:
    // the songs' file names; bookSpellings: the spellings; lineNamesByPrefix: the song the line
    // names now first, then the others whose file names begin with it; conflictCopy: the path of
    // the file it is a copy of.
    QStringList names;
    // lineNamesByPrefix: how many songs' file names begin with the line (names holds at most
    // the first few).
    int sharing = 0;
};

struct Report {
    QList<Finding> findings; // grouped by kind in the order of Kind, each group in a stable order
    qsizetype songs = 0;
    qsizetype setlists = 0;
};

// Checks the library a load with notes made. A cancel through the control ends the work early,
// and the report is then incomplete.
Report checkLibrary(const DataLayer& library, const LoadNotes& notes,
                    const LoadControl* control = nullptr);
// Reads the folder as the program does and checks it; nothing when the folder does not exist, or
// when the control was cancelled while the folder was read or checked.
std::optional<Report> checkFolder(const QString& folder, const songfile::ReadOptions& options,
                                  LoadControl* control = nullptr);

// "1 song", "12 songs"; "1 setlist", "3 setlists": how much a report looked at.
QString songsText(qsizetype songs);
QString setlistsText(qsizetype setlists);
// The heading of a group of findings, and one finding as a line of text (without its group).
QString groupTitle(Kind kind);
QString findingText(const Finding& finding);
// The report for a terminal: groups with their counts and findings, or one line saying that
// all is in order.
QString reportText(const Report& report);
// The report as one JSON object (the README describes it).
QByteArray reportJson(const Report& report);

// The name of the file that a file of this name is a conflict copy of, as sync tools name them
// ("Gig.sync-conflict-20261217-101010-ABCDEFG.txt", "Gig (conflicted copy 2026-12-17).txt",
// "Gig (Case Conflict).txt" and the like are copies of "Gig.txt"); empty for other names.
QString conflictCopyOf(const QString& fileName);

// The song file whose name (with or without its extension) is nearest the text, ignoring case,
// when one is near enough to be a misspelling or a renamed file; empty otherwise.
QString nearestFileName(QStringView text, const QList<SetlistItemPtr>& songs);

} // namespace check
