/*
 * Looks over a loaded song library for things its owner may want to put right and gives the result
 * as plain text or as JSON. checkFolder loads a folder and passes the library and the load's notes
 * to checkLibrary, whose steps append their findings to one shared Report. One Finding type serves
 * all kinds, so what its text and names hold depends on its kind, and findingText and reportJson
 * must read them the way the steps fill them. Findings of one kind must stand next to each other,
 * because reportText starts a new heading wherever the kind changes. Within checkLibrary only the
 * search for nearest names runs on several threads and heeds a cancel.
 */
#include "core/library/library_check.h"

#include "core/library/folder_reader.h"
#include "core/library/nearest_name.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <map>
#include <optional>
#include <vector>

namespace check {

namespace {

// The context of the report's texts.
struct LibraryCheck {
    // Gives the struct a static tr() that looks texts up under the context "LibraryCheck"; with
    // another name here, translations filed under this one would no longer be found.
    Q_DECLARE_TR_FUNCTIONS(LibraryCheck)
};

// A name without its blanks, in case-folded form: books that differ only in case or blanks have
// the same key.
QString _bookKey(const QString& name)
{
    // Blanks are dropped wherever they stand, so "Real Book", "real book" and "RealBook" all
    // become "realbook".
    QString key;
    key.reserve(name.size());
    for (QChar c : name) {
        if (!c.isSpace())
            key += c;
    }
    return key.toCaseFolded();
}

// Unlike a book's key, a title's key keeps one blank between words: "  Blue   Moon" becomes "blue
// moon", which still differs from "bluemoon".
QString _titleKey(const QString& title)
{
    return title.simplified().toCaseFolded();
}

} // namespace

// Gives the name of the file that a sync tool's copy was made from, or an empty string when the
// name bears no such mark. The mark must stand directly before the last extension, or at the end
// of a name without one, with at least one character before it: "Gig (case conflict 1).txt" gives
// "Gig.txt". Of two marks in a row only the last is taken off, since the first group matches as
// much as it can. The patterns are static, so they are built once and not for each file name.
QString conflictCopyOf(const QString& fileName)
{
    // Each pattern gives the name before the mark of the copy and the extension after it.
    static const QRegularExpression patterns[] = {
        // Syncthing; older versions leave out the device.
        QRegularExpression(
            QStringLiteral(R"(^(.+)\.sync-conflict-\d{8}-\d{6}(?:-[A-Z0-9]{7})?(\.[^.]*)?$)")),
        // Dropbox ("conflicted copy", with who and when), Nextcloud and ownCloud clients.
        QRegularExpression(
            QStringLiteral(R"(^(.+) \((?:[^()]* )?conflicted copy(?: [^()]*)?\)(\.[^.]*)?$)"),
            QRegularExpression::CaseInsensitiveOption),
        // Dropbox, for names that differ only in case or after a selective sync.
        QRegularExpression(
            QStringLiteral(R"(^(.+) \((?:case|selective sync) conflict(?: \d+)?\)(\.[^.]*)?$)"),
            QRegularExpression::CaseInsensitiveOption),
        // Older ownCloud clients.
        QRegularExpression(QStringLiteral(R"(^(.+)_conflict-\d{8}-\d{6}(\.[^.]*)?$)")),
        // Seafile.
        QRegularExpression(QStringLiteral(R"(^(.+) \(SFConflict [^()]*\)(\.[^.]*)?$)")),
    };
    // The first pattern that matches decides; each must keep the same two groups, as the result is
    // put together from their numbers.
    for (const QRegularExpression& pattern : patterns) {
        const QRegularExpressionMatch match = pattern.match(fileName);
        // Without an extension the second group captures nothing, and the name before the mark is
        // the whole result.
        if (match.hasMatch())
            return match.captured(1) + match.captured(2);
    }
    return QString();
}

// Builds an index of the songs for this single look-up; for many texts, build one NameIndex and
// ask it repeatedly, as _nearestNames does.
QString nearestFileName(QStringView text, const QList<SetlistItemPtr>& songs)
{
    return NameIndex(songs).nearest(text);
}

namespace {

// The nearest file name of each line that names no song, by the line's text: the same misspelt
// line in many setlists is looked up once, and the lines on all cores. Nothing after a cancel.
std::optional<QHash<QString, QString>> _nearestNames(const QList<SetlistItemPtr>& songs,
                                                     const LoadNotes& notes,
                                                     const LoadControl* control)
{
    // Without a control there is nothing that could cancel the search.
    const auto cancelled = [control] { return control && control->cancelled; };
    QHash<QString, QString> nearest;
    for (const SetlistNotes& file : notes.setlists) {
        for (const LineNote& line : file.lines) {
            // Lines that matched by a shared beginning already have their song. The others go in
            // as keys with an empty value, so a line that stands in five setlists takes one
            // look-up.
            if (!line.byPrefix)
                nearest.insert(line.text, QString());
        }
    }
    // With no line to look up, the index is not built. An empty hash means "nothing to name",
    // which the caller must be able to tell from the nullopt of a cancel.
    if (nearest.isEmpty())
        return nearest;
    // One index serves all the threads; it and the list of texts are const, so the threads only
    // read them.
    const NameIndex names(songs);
    const QStringList texts = nearest.keys();
    // Sized before the threads start, so that each call writes its own element and neither a lock
    // nor a reallocation comes into play.
    std::vector<QString> found(size_t(texts.size()));
    // The search looks at the cancel as it goes, and the lines left after a cancel are passed
    // over.
    parallelFor(texts.size(), [&](qsizetype i, qsizetype) {
        // The worker number is not needed, as no thread keeps a buffer of its own here.
        if (!cancelled())
            found[size_t(i)] = names.nearest(texts[i], control ? &control->cancelled : nullptr);
    });
    // A slot passed over after a cancel is as empty as one for which no near name was found, so
    // the results as a whole are given up.
    if (cancelled())
        return std::nullopt;
    // Back on one thread, the hash may be written again. The texts are its own keys, so this
    // replaces values and adds no entry.
    for (qsizetype i = 0; i < texts.size(); ++i)
        nearest[texts[i]] = found[size_t(i)];
    return nearest;
}

// Setlist lines, by setlist file and line: those that name no song, then those that name their
// song by a shared beginning.
void _lineFindings(Report& report, const LoadNotes& notes, const QHash<QString, QString>& nearest)
{
    // Held back until all files are through: appended as they come, the two kinds would alternate
    // and reportText would print their headings again and again.
    QList<Finding> byPrefix;
    for (const SetlistNotes& file : notes.setlists) {
        for (const LineNote& line : file.lines) {
            Finding f;
            f.setlist = file.setlist;
            f.file = file.fileName;
            f.line = line.line;
            // The line's entry is counted from the first entry of its file: with firstEntry 10, a
            // line whose entry is 2 becomes entry 12.
            f.entry = file.firstEntry + line.entry;
            f.text = line.text;
            if (line.byPrefix) {
                f.kind = Kind::lineNamesByPrefix;
                // The names may be fewer than the songs that share the beginning, so their full
                // count travels beside them. The first name is the song the line stands for, and
                // findingText and reportJson rely on that place.
                f.names = line.sharing;
                f.sharing = line.sharingCount;
                byPrefix.append(std::move(f));
                continue;
            }
            f.kind = Kind::lineNamesNoSong;
            // Without a near name the list stays empty, which findingText and reportJson take as
            // "none found".
            if (const QString& near = nearest.value(line.text); !near.isEmpty())
                f.names = QStringList{near};
            report.findings.append(std::move(f));
        }
    }
    report.findings.append(byPrefix);
}

// Compares by character codes, without regard to language: "Z.cho" comes before "a.cho".
bool _byName(const SetlistItem* a, const SetlistItem* b)
{
    return a->fileName < b->fileName;
}

// Songs without a title, a duration or energy, each group in file name order. Only the few songs
// found are sorted: a library has tens of thousands.
void _songFindings(Report& report, const QList<SetlistItemPtr>& songs, const LoadNotes& notes)
{
    // The pointers are borrowed from the song list, which outlives them here. A song that lacks
    // both values goes into both groups.
    std::vector<const SetlistItem*> noDuration, noEnergy;
    for (const SetlistItemPtr& song : songs) {
        // Zero and negative values both count as missing.
        if (song->duration <= 0)
            noDuration.push_back(song.get());
        if (song->energy <= 0)
            noEnergy.push_back(song.get());
    }
    std::sort(noDuration.begin(), noDuration.end(), _byName);
    std::sort(noEnergy.begin(), noEnergy.end(), _byName);
    for (const QString& name : notes.untitled)
        report.findings.append(Finding{Kind::noTitle, {}, name, 0, -1, {}, {}, 0});
    for (const SetlistItem* song : noDuration)
        report.findings.append(
            Finding{Kind::noDuration, {}, song->fileName, 0, -1, song->title, {}, 0});
    for (const SetlistItem* song : noEnergy)
        report.findings.append(
            Finding{Kind::noEnergy, {}, song->fileName, 0, -1, song->title, {}, 0});
}

// Titles that read the same (ignoring case and runs of blanks), in title order: the first song
// of each title is remembered, and a second one opens a group there.
void _sameTitleFindings(Report& report, const QList<SetlistItemPtr>& songs)
{
    // Maps a title's key to the place in songs where it was first seen.
    QHash<QString, qsizetype> first;
    first.reserve(songs.size());
    // Ordered by place, so the groups come out in the order of the song list. With the titles
    // "Blue", "Red" and "blue", the third song finds key "blue" at place 0 and opens group 0 with
    // songs 0 and 2; "Red" gets no group.
    std::map<qsizetype, std::vector<const SetlistItem*>> groups; // by the first's place
    for (qsizetype i = 0; i < songs.size(); ++i) {
        const QString key = _titleKey(songs[i]->title);
        const auto found = first.constFind(key);
        if (found == first.cend()) {
            first.insert(key, i);
            continue;
        }
        std::vector<const SetlistItem*>& group = groups[*found];
        // The first song joins only when a second one turns up, so each group holds at least two.
        if (group.empty())
            group.push_back(songs[*found].get());
        group.push_back(songs[i].get());
    }
    // The members are sorted by file name, while the title shown is the one of the song that came
    // first in the list; the spellings within a group may differ in case and blanks.
    for (auto& [place, group] : groups) {
        std::sort(group.begin(), group.end(), _byName);
        QStringList files;
        for (const SetlistItem* song : group)
            files.append(song->fileName);
        report.findings.append(
            Finding{Kind::sameTitle, {}, files.constFirst(), 0, -1, songs[place]->title, files, 0});
    }
}

// Books spelled in more than one way, in the order of their first spelling.
void _bookFindings(Report& report, const DataLayer& library)
{
    // Collects the books' names under their common key; a key with a single name is passed over
    // below.
    std::map<QString, QStringList> spellings;
    for (const Setlist& book : library.source.books)
        spellings[_bookKey(book.name)].append(book.name);
    QList<QStringList> groups;
    for (auto& [key, names] : spellings) {
        if (names.size() < 2)
            continue;
        // Sorting fixes which spelling comes first, and the order of the groups is taken from that
        // one.
        names.sort();
        groups.append(names);
    }
    // The map's order will not do, as its keys have no blanks: "A Z" (key "az") would come after
    // "Ab" (key "ab"), though by name it comes first.
    std::sort(groups.begin(), groups.end(), [](const QStringList& a, const QStringList& b) {
        return a.constFirst().compare(b.constFirst(), Qt::CaseInsensitive) < 0;
    });
    for (const QStringList& names : groups)
        report.findings.append(Finding{Kind::bookSpellings, {}, {}, 0, -1, {}, names, 0});
}

// Copies that sync tools left, songs and setlists, by path.
void _copyFindings(Report& report, const DataLayer& library, const LoadNotes& notes)
{
    // The notes hold bare setlist file names; the prefix makes them paths inside the song folder,
    // like those of the songs.
    const QString setlists = QStringLiteral("Setlists/");
    QList<Finding> copies;
    for (const SetlistItemPtr& song : library.source.allSongs.items) {
        if (const QString original = conflictCopyOf(song->fileName); !original.isEmpty())
            copies.append(Finding{
                Kind::conflictCopy, {}, song->fileName, 0, -1, {}, QStringList{original}, 0});
    }
    for (const QString& file : notes.setlistFiles) {
        const QString original = conflictCopyOf(file);
        if (original.isEmpty())
            continue;
        // The setlist is named only if the library has one under that name; otherwise the field
        // stays empty and the path alone tells which file is meant.
        const QString setlist = songfile::baseName(file);
        copies.append(Finding{Kind::conflictCopy,
                              library.setlistExists(setlist) ? setlist : QString(),
                              setlists + file,
                              0,
                              -1,
                              {},
                              QStringList{setlists + original},
                              0});
    }
    // Songs and setlists are sorted together, so the "Setlists/" paths stand among the song files
    // where the alphabet puts them.
    std::sort(copies.begin(), copies.end(),
              [](const Finding& a, const Finding& b) { return a.file < b.file; });
    report.findings.append(copies);
}

// Links out of the folder, then what could not be read, each by path.
void _skippedFindings(Report& report, const DataLayer& library)
{
    // A copy, since the library is const. The stable sort leaves several entries of one path in
    // the order in which they were recorded.
    QList<SkippedEntry> skipped = library.skipped;
    std::stable_sort(skipped.begin(), skipped.end(),
                     [](const SkippedEntry& a, const SkippedEntry& b) { return a.path < b.path; });
    // Two passes over the sorted list keep each kind in one run. A link target marks an entry as a
    // link out of the folder; for those the finding's text is the target, for the rest it is the
    // reason.
    for (const SkippedEntry& s : skipped) {
        if (!s.linkTarget.isEmpty())
            report.findings.append(
                Finding{Kind::linkOutside, {}, s.path, 0, -1, s.linkTarget, {}, 0});
    }
    for (const SkippedEntry& s : skipped) {
        if (s.linkTarget.isEmpty())
            report.findings.append(Finding{Kind::unreadable, {}, s.path, 0, -1, s.reason, {}, 0});
    }
}

} // namespace

// The order of the steps is the order of the groups in the text report. After a cancel during the
// name search the report has its counts but no findings, so a caller that passes a control must
// look at it before using the result, as checkFolder does.
Report checkLibrary(const DataLayer& library, const LoadNotes& notes, const LoadControl* control)
{
    Report report;
    const QList<SetlistItemPtr>& songs = library.source.allSongs.items;
    report.songs = songs.size();
    report.setlists = library.source.setlists.size();
    const std::optional<QHash<QString, QString>> nearest = _nearestNames(songs, notes, control);
    if (!nearest)
        return report;
    _lineFindings(report, notes, *nearest);
    _songFindings(report, songs, notes);
    _sameTitleFindings(report, songs);
    _bookFindings(report, library);
    _copyFindings(report, library, notes);
    _skippedFindings(report, library);
    return report;
}

// Gives nothing both when the folder could not be loaded and when the check was cancelled; a
// caller that needs to tell the two apart can look at its control.
std::optional<Report> checkFolder(const QString& folder, const songfile::ReadOptions& options,
                                  LoadControl* control)
{
    DataLayer library;
    library.readOptions = options;
    LoadNotes notes;
    if (library.loadSource(folder, control, &notes) != LoadResult::loaded)
        return std::nullopt;
    Report report = checkLibrary(library, notes, control);
    // A cancelled check comes back without findings, which reportText would print as "All in
    // order". A cancel that arrives after the search drops a finished report as well.
    if (control && control->cancelled)
        return std::nullopt;
    return report;
}

// The switch has no default, so a compiler that warns of unhandled enum values can point here when
// a kind is added.
QString groupTitle(Kind kind)
{
    switch (kind) {
    case Kind::lineNamesNoSong:
        return LibraryCheck::tr("Setlist lines that name no song");
    case Kind::lineNamesByPrefix:
        return LibraryCheck::tr(
            "Setlist lines that name a song only by the beginning of several file names");
    case Kind::noTitle:
        return LibraryCheck::tr("Songs without a title");
    case Kind::noDuration:
        return LibraryCheck::tr("Songs without a duration");
    case Kind::noEnergy:
        return LibraryCheck::tr("Songs without energy");
    case Kind::sameTitle:
        return LibraryCheck::tr("Songs with the same title");
    case Kind::bookSpellings:
        return LibraryCheck::tr("Books spelled in more than one way");
    case Kind::conflictCopy:
        return LibraryCheck::tr("Conflict copies left by sync tools");
    case Kind::linkOutside:
        return LibraryCheck::tr("Links that lead out of the song folder");
    case Kind::unreadable:
        return LibraryCheck::tr("Entries that could not be read");
    }
    return {};
}

// One line of the report, without its indent and line break, which reportText adds. Which fields
// are read follows from the kind.
QString findingText(const Finding& f)
{
    const auto quoted = [](const QString& s) { return u'\u201C' + s + u'\u201D'; };
    switch (f.kind) {
    case Kind::lineNamesNoSong:
        if (f.names.isEmpty())
            return LibraryCheck::tr("%1, line %2: %3").arg(f.file).arg(f.line).arg(quoted(f.text));
        // The quoted line and the file name go in with one call, so a "%4" inside the quoted text
        // is not taken for the place of the file name.
        return LibraryCheck::tr("%1, line %2: %3, nearest song file %4")
            .arg(f.file)
            .arg(f.line)
            .arg(quoted(f.text), f.names.constFirst());
    case Kind::lineNamesByPrefix: {
        // The first name is the song chosen, the rest are those passed over. With sharing 5 and
        // the names A, B and C, others becomes "B, C" and then "B, C and 2 more".
        QString others = f.names.mid(1).join(QStringLiteral(", "));
        if (f.sharing > f.names.size())
            others = LibraryCheck::tr("%1 and %2 more").arg(others).arg(f.sharing - f.names.size());
        // The count replaces %n and also picks the singular or plural form of the translation.
        // value(0) gives an empty text instead of failing if there are no names.
        return LibraryCheck::tr("%1, line %2: %3 begins %n song file name(s) and names %4 (the "
                                "first by title), not %5",
                                nullptr, f.sharing)
            .arg(f.file)
            .arg(f.line)
            .arg(quoted(f.text))
            .arg(f.names.value(0), others);
    }
    case Kind::noTitle:
        return f.file;
    case Kind::noDuration:
    case Kind::noEnergy:
        return LibraryCheck::tr("%1 (%2)").arg(f.file, f.text);
    case Kind::sameTitle:
        return LibraryCheck::tr("%1: %2").arg(quoted(f.text), f.names.join(QStringLiteral(", ")));
    case Kind::bookSpellings: {
        QStringList names;
        for (const QString& n : f.names)
            names.append(quoted(n));
        return names.join(QStringLiteral(", "));
    }
    // Paths are kept with '/' in the report and turned into the system's form only here, for
    // display.
    case Kind::conflictCopy:
        return LibraryCheck::tr("%1, a copy of %2")
            .arg(QDir::toNativeSeparators(f.file), QDir::toNativeSeparators(f.names.value(0)));
    case Kind::linkOutside:
        return LibraryCheck::tr("%1 leads to %2")
            .arg(QDir::toNativeSeparators(f.file), QDir::toNativeSeparators(f.text));
    case Kind::unreadable:
        return LibraryCheck::tr("%1: %2").arg(QDir::toNativeSeparators(f.file), f.text);
    }
    return {};
}

// tr() takes its count as an int, hence the cast; the count selects the plural form.
QString songsText(qsizetype songs)
{
    return LibraryCheck::tr("%n song(s)", nullptr, int(songs));
}

QString setlistsText(qsizetype setlists)
{
    return LibraryCheck::tr("%n setlist(s)", nullptr, int(setlists));
}

QString reportText(const Report& report)
{
    if (report.findings.isEmpty())
        return LibraryCheck::tr("All in order: %1 and %2 checked, nothing to report.\n")
            .arg(songsText(report.songs), setlistsText(report.setlists));
    QString out;
    // The header has no step, because the inner loop moves i on to end. For two findings of one
    // kind and then one of another, the first round covers 0 and 1 under a heading with the count
    // 2, and the second starts at i = 2. The finding at i matches its own kind, so end moves at
    // least one further and the loop comes to its end.
    for (qsizetype i = 0; i < report.findings.size();) {
        const Kind kind = report.findings[i].kind;
        qsizetype end = i;
        while (end < report.findings.size() && report.findings[end].kind == kind)
            ++end;
        // An empty line goes between groups, not before the first.
        if (!out.isEmpty())
            out += u'\n';
        out += LibraryCheck::tr("%1 (%2):\n").arg(groupTitle(kind)).arg(end - i);
        for (; i < end; ++i)
            out += QStringLiteral("  ") + findingText(report.findings[i]) + u'\n';
    }
    return out;
}

// Sorts the findings into one array for each kind. The keys are fixed and untranslated, and an
// array without findings is still written, so a program reading this need not test whether a key
// is there.
QByteArray reportJson(const Report& report)
{
    QJsonArray noSong, byPrefix, untitled, noDuration, noEnergy, sameTitle, books, conflicts, links,
        unreadable;
    for (const Finding& f : report.findings) {
        switch (f.kind) {
        case Kind::lineNamesNoSong:
            // "nearest" is null, not an empty string, when no near name was found.
            noSong.append(
                QJsonObject{{"setlist", f.setlist},
                            {"file", f.file},
                            {"line", f.line},
                            {"entry", f.entry},
                            {"text", f.text},
                            {"nearest", f.names.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                          : QJsonValue(f.names.constFirst())}});
            break;
        case Kind::lineNamesByPrefix:
            // "sharing" counts all songs with that beginning, while "others" lists only the names
            // kept: with sharing 5 and three names it has two elements.
            byPrefix.append(QJsonObject{{"setlist", f.setlist},
                                        {"file", f.file},
                                        {"line", f.line},
                                        {"entry", f.entry},
                                        {"text", f.text},
                                        {"song", f.names.value(0)},
                                        {"sharing", f.sharing},
                                        {"others", QJsonArray::fromStringList(f.names.mid(1))}});
            break;
        case Kind::noTitle:
            untitled.append(f.file);
            break;
        case Kind::noDuration:
            noDuration.append(f.file);
            break;
        case Kind::noEnergy:
            noEnergy.append(f.file);
            break;
        case Kind::sameTitle:
            sameTitle.append(
                QJsonObject{{"title", f.text}, {"files", QJsonArray::fromStringList(f.names)}});
            break;
        case Kind::bookSpellings:
            books.append(QJsonArray::fromStringList(f.names));
            break;
        case Kind::conflictCopy:
            // These paths keep their '/', whereas those of links and unreadable entries are
            // written with the system's separators.
            conflicts.append(QJsonObject{{"file", f.file}, {"copyOf", f.names.value(0)}});
            break;
        case Kind::linkOutside:
            links.append(QJsonObject{{"path", QDir::toNativeSeparators(f.file)},
                                     {"target", QDir::toNativeSeparators(f.text)}});
            break;
        case Kind::unreadable:
            unreadable.append(
                QJsonObject{{"path", QDir::toNativeSeparators(f.file)}, {"reason", f.text}});
            break;
        }
    }
    // "findings" is the sum of the lengths of the arrays below, as each finding goes into exactly
    // one of them.
    const QJsonObject root{{"songs", qint64(report.songs)},
                           {"setlists", qint64(report.setlists)},
                           {"findings", qint64(report.findings.size())},
                           {"linesNamingNoSong", noSong},
                           {"linesNamingByPrefix", byPrefix},
                           {"songsWithoutTitle", untitled},
                           {"songsWithoutDuration", noDuration},
                           {"songsWithoutEnergy", noEnergy},
                           {"sameTitles", sameTitle},
                           {"bookSpellings", books},
                           {"conflicts", conflicts},
                           {"linksOutOfFolder", links},
                           {"unreadable", unreadable}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace check
