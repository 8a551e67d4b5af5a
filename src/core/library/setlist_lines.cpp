/*
 * Turns the text of a setlist into entries, one pass from top to bottom. Each line is tried as a
 * song first, then as a plan line, a divider, an instruction or a line naming no song, and an
 * entry takes the "/" lines right below it. The line and entry counters move along with the
 * reading, so what is noted about a line is recorded before its detail lines are taken. With a
 * SharedEntries, equal dividers and instructions of different files become one object, and
 * appendEntries parts them again where two files make one setlist.
 */
#include "core/library/setlist_lines.h"
#include "core/library/song_text.h"

#include "core/library/song_index.h"
#include "core/library/time_lines.h"

#include <algorithm>
#include <optional>
#include <utility>

using songfile::trimmed;

namespace {

// The text between two markers, when the line is "open" + text + "close" and the text holds no
// line terminator (as "^--- (.*) ---$" would match it).
bool _between(QStringView line, QStringView open, QStringView close, QStringView* inner)
{
    // The length check keeps the two markers from sharing characters: "--- ---" has 7 characters,
    // fewer than the 8 of both markers, and so is no divider with an empty title.
    if (line.size() < open.size() + close.size() || !line.startsWith(open) || !line.endsWith(close))
        return false;
    const QStringView middle = line.sliced(open.size(), line.size() - open.size() - close.size());
    if (songfile::hasLineTerminator(middle))
        return false;
    *inner = middle;
    return true;
}

// One setlist text read line by line.
class SetlistReader {
public:
    SetlistReader(QStringView text, const SongIndex& index, const QList<SetlistItemPtr>& songs,
                  SetlistNotes* notes, QList<SetlistItemPtr>* entries, SharedEntries* shared)
        : lines_(text), index_(index), songs_(songs), notes_(notes), entries_(entries),
          shared_(shared)
    {
    }

    // Returns false at the first entry beyond maxEntries, before that entry is appended; the
    // entries read until then stay in the list.
    bool read(SetlistPlan* plan, int maxEntries)
    {
        bool first = true;
        while (const std::optional<QStringView> raw = lines_.next()) {
            ++number_;
            LineNote note;
            // The index comes before the markers, so a line that resolves to a song is that song
            // even if it looks like a divider or starts with "/".
            if (const int song = index_.resolve(*raw, notes_ ? &note : nullptr); song >= 0) {
                if (++count_ > maxEntries)
                    return false;
                if (note.byPrefix) {
                    // Must come before songEntry below: noteOf reads on and moves number_ past the
                    // song's own line. Lines count from 1, entries from 0.
                    note.line = number_;
                    note.entry = count_ - 1;
                    note.text = trimmed(*raw).toString();
                    notes_->lines.append(std::move(note));
                }
                entries_->append(songEntry(songs_, song, noteOf()));
                first = false;
                continue;
            }
            const QStringView line = trimmed(*raw);
            if (line.isEmpty())
                continue;
            // Detail lines right under an entry are already taken by then, so a "/" line gets here
            // only before the first entry, where it may set the plan, or after an empty line,
            // where it is dropped.
            if (line.front() == u'/') {
                if (first && plan)
                    readPlanLine(trimmed(line.sliced(1)), plan);
                continue;
            }
            first = false;
            if (++count_ > maxEntries)
                return false;
            readOther(line);
        }
        return true;
    }

private:
    // The detail lines that follow the line taken last, each trimmed after its "/".
    template <typename Take> void detailLines(Take&& take)
    {
        // Peeks before taking, so that the line that ends the details is still there for the loop
        // in read(). An empty line ends them too.
        while (const std::optional<QStringView> next = lines_.peek()) {
            const QStringView detail = trimmed(*next);
            if (detail.isEmpty() || detail.front() != u'/')
                break;
            take(trimmed(detail.sliced(1)));
            lines_.next();
            ++number_;
        }
    }

    // The note of a song entry: its detail lines, one per line, without empty lines at its end.
    QString noteOf()
    {
        // The flag, not an empty note, tells whether a line came before: "/" followed by "/slow"
        // must give an empty line and then "slow".
        QString note;
        bool noteLine = false;
        detailLines([&](QStringView line) {
            if (std::exchange(noteLine, true))
                note += u'\n';
            note += line;
        });
        while (note.endsWith(u'\n'))
            note.chop(1);
        return note;
    }

    static void readPlanLine(QStringView detail, SetlistPlan* plan)
    {
        // Of several lines of the same kind the last one wins; a line that is neither a start nor
        // a target is ignored.
        const gig::TimeLineValue time = gig::readTimeLine(detail);
        if (time.kind == gig::TimeLine::start)
            plan->start = time.seconds;
        else if (time.kind == gig::TimeLine::target)
            plan->target = time.seconds;
    }

    // A divider, an instruction, or a line that names no song.
    void readOther(QStringView line)
    {
        bool isDivider = false;
        QStringView title;
        if (_between(line, u"--- ", u" ---", &title)) {
            isDivider = true;
        } else if (!_between(line, u"- ", u" -", &title)) {
            // A line that names no song keeps its line and its note, so that it is written back
            // as it was and names its song again once the folder holds it.
            if (notes_)
                notes_->lines.append(LineNote{false, number_, count_ - 1, line.toString(), {}, 0});
            entries_->append(SetlistItem::missingSong(line.toString(), noteOf()));
            return;
        }
        QString details;
        qint64 target = 0, breakLength = 0;
        // Only a divider's lines are read as times. What is not a target or a break, a start time
        // included, stays in the details, and each line there keeps its line break, unlike in a
        // song's note.
        detailLines([&](QStringView detail) {
            const gig::TimeLineValue time =
                isDivider ? gig::readTimeLine(detail) : gig::TimeLineValue{};
            if (time.kind == gig::TimeLine::target) {
                target = time.seconds;
            } else if (time.kind == gig::TimeLine::breakLength) {
                breakLength = time.seconds;
            } else {
                details += detail;
                details += u'\n';
            }
        });
        details.squeeze(); // grown line by line; a library holds thousands of these
        SetlistItem wanted;
        wanted.title = title.toString();
        wanted.details = std::move(details);
        wanted.isDivider = isDivider;
        wanted.isInstruction = !isDivider;
        wanted.target = target;
        wanted.breakLength = breakLength;
        if (!shared_) {
            entries_->append(std::make_shared<SetlistItem>(std::move(wanted)));
            return;
        }
        entries_->append(shared_->entry(wanted));
    }

    songfile::Lines lines_;
    const SongIndex& index_;
    const QList<SetlistItemPtr>& songs_;
    SetlistNotes* notes_;
    QList<SetlistItemPtr>* entries_;
    SharedEntries* shared_;
    int number_ = 0; // of the line taken last, from 1
    int count_ = 0;  // the entries so far
};

} // namespace

std::optional<int> readTransposeLine(QStringView detail)
{
    constexpr QStringView keyword = u"transpose";
    if (!detail.startsWith(keyword, Qt::CaseInsensitive))
        return std::nullopt;
    QStringView value = trimmed(detail.sliced(keyword.size()));
    const bool down = value.startsWith(u'-');
    if (down || value.startsWith(u'+'))
        value = value.sliced(1);
    // Two digits at most, so the sum below can't overflow. "+ 2" fails at its space, "12" at the
    // upper bound.
    if (value.isEmpty() || value.size() > 2)
        return std::nullopt;
    int semitones = 0;
    for (const QChar c : value) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        semitones = semitones * 10 + (c.unicode() - u'0');
    }
    if (semitones > 11)
        return std::nullopt;
    return down ? -semitones : semitones;
}

QString transposeLineText(int semitones)
{
    return QStringLiteral("transpose %1%2")
        .arg(QChar(semitones < 0 ? u'-' : u'+'))
        .arg(qAbs(semitones));
}

SetlistItemPtr songEntry(const QList<SetlistItemPtr>& songs, int song, QString note)
{
    const SetlistItemPtr& item = songs.at(song);
    if (note.isEmpty())
        return item;
    int transpose = 0;
    qsizetype start = 0;
    // For "capo 2\ntranspose -3\nslow" the second line spans 7 to 19; 13 characters go, its line
    // break included, and "capo 2\nslow" is left with transpose -3.
    while (start <= note.size()) {
        qsizetype end = note.indexOf(u'\n', start);
        if (end < 0)
            end = note.size();
        if (const std::optional<int> moved =
                readTransposeLine(QStringView(note).sliced(start, end - start))) {
            transpose = *moved;
            // The last line has no line break after it, hence the qMin; the one before it is then
            // left at the end and chopped below.
            note.remove(start, qMin(end + 1, note.size()) - start);
            while (note.endsWith(u'\n'))
                note.chop(1);
            break;
        }
        start = end + 1;
    }
    // A note of only "transpose 0" changes nothing, so the library's own song will do.
    if (note.isEmpty() && transpose == 0)
        return item;
    // The library's song is shared by other setlists, so the note goes on a copy.
    auto noted = std::make_shared<SetlistItem>(*item);
    noted->details = std::move(note);
    noted->transpose = qint8(transpose);
    return noted;
}

bool readSetlistLines(QStringView text, const SongIndex& index, const QList<SetlistItemPtr>& songs,
                      SetlistPlan* plan, SetlistNotes* notes, int maxEntries,
                      QList<SetlistItemPtr>* entries, SharedEntries* shared)
{
    // Has to precede the reading: it lets this file take the shared entries from the first one
    // again.
    if (shared)
        shared->startFile();
    return SetlistReader(text, index, songs, notes, entries, shared).read(plan, maxEntries);
}

QString SharedEntries::text(QString text)
{
    if (text.isEmpty())
        return text;
    // Inserting a text that the set already holds gives back the held one, so equal texts share
    // one buffer.
    return *texts_.insert(std::move(text));
}

SetlistItemPtr SharedEntries::entry(const SetlistItem& wanted)
{
    // Only the texts and times of a divider or instruction are set.
    Alike& alike = alike_[Reading{wanted.title, wanted.details, wanted.isDivider, wanted.target,
                                  wanted.breakLength}];
    // The first request of a new file starts over. If one file has "Set 1" twice, two entries are
    // made; the next file gets those same two in order, and a third "Set 1" there is made anew.
    if (alike.file != file_) {
        alike.file = file_;
        alike.used = 0;
    }
    if (alike.used < alike.entries.size())
        return alike.entries[alike.used++];
    auto made = std::make_shared<SetlistItem>(wanted);
    made->title = text(made->title);
    made->details = text(made->details);
    alike.entries.append(made);
    ++alike.used;
    return made;
}

// Two files read with the same SharedEntries may hold the same divider object. Only what was in
// the list beforehand is compared, by address and not by text; songs stay shared even when they
// repeat.
void appendEntries(QList<SetlistItemPtr>& into, const QList<SetlistItemPtr>& more)
{
    QSet<const SetlistItem*> held;
    for (const SetlistItemPtr& e : std::as_const(into)) {
        if (!e->isSong())
            held.insert(e.get());
    }
    into.reserve(into.size() + more.size());
    for (const SetlistItemPtr& e : more) {
        if (!e->isSong() && held.contains(e.get()))
            into.append(std::make_shared<SetlistItem>(*e));
        else
            into.append(e);
    }
}
