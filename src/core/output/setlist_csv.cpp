#include "core/output/setlist_csv.h"

#include "core/chart/transpose.h"
#include "core/library/figures.h"
#include "core/library/time_lines.h"

#include <algorithm>

namespace {

// A count the window leaves empty when it is not there (0 or less).
QString _positive(qint64 n)
{
    return n > 0 ? QString::number(n) : QString();
}

QString _duration(qint64 seconds)
{
    return seconds > 0 ? formatDuration(seconds) : QString();
}

QString _clock(const std::optional<qint64>& clock)
{
    return clock ? gig::formatClock(*clock) : QString();
}

// The fields after position and kind, empty ones for what the row does not have.
struct Record {
    QString number, title, artist, key, capo, tempo, energy, duration, start, note, file;
};

void _append(QString& out, qsizetype position, QLatin1StringView kind, const Record& r)
{
    const QString fields[] = {QString::number(position),
                              QString(kind),
                              r.number,
                              r.title,
                              r.artist,
                              r.key,
                              r.capo,
                              r.tempo,
                              r.energy,
                              r.duration,
                              r.start,
                              r.note,
                              r.file};
    bool first = true;
    for (const QString& field : fields) {
        if (!first)
            out += u',';
        first = false;
        out += csvField(field);
    }
    out += QLatin1StringView("\r\n");
}

} // namespace

QString csvField(const QString& text)
{
    const bool quoted = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == u',' || c == u'"' || c == u'\n' || c == u'\r';
    });
    if (!quoted)
        return text;
    QString field;
    field.reserve(text.size() + 8);
    field += u'"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            field += QLatin1StringView("\"\"");
        } else if (c == u'\r' || c == u'\n') {
            // CR, LF and CR LF are each one line break.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            field += QLatin1StringView("\r\n");
        } else {
            field += c;
        }
    }
    field += u'"';
    return field;
}

QByteArray setlistCsv(const QList<ListViewItem>& rows)
{
    QString out;
    out.reserve(64 + rows.size() * 96);
    out += QLatin1StringView(
        "position,kind,number,title,artist,key,capo,tempo,energy,duration,start,note,file\r\n");
    qsizetype position = 0;
    for (const ListViewItem& row : rows) {
        const SetlistItem& item = *row.item;
        Record r;
        r.title = item.title;
        r.note = item.details;
        // The comments of a divider or an instruction end each line with a line break; the
        // note of a song, or of a line that names no song, has none after its last line.
        if ((item.isDivider || (item.isInstruction && !item.isMissing)) && r.note.endsWith(u'\n'))
            r.note.chop(1);
        if (item.isSong()) {
            r.number = row.number ? QString::number(*row.number) : QString();
            r.artist = item.artist;
            r.key = chart::keyReached(item.key, item.transpose);
            r.capo = _positive(item.capo);
            r.tempo = _positive(item.tempo);
            r.energy = _positive(item.energy);
            r.duration = _duration(item.duration);
            r.start = _clock(row.clock);
            r.file = item.fileName;
            _append(out, ++position, QLatin1StringView("song"), r);
            continue;
        }
        if (!item.isDivider) {
            // An instruction, or a line that names no song: it counts as an instruction in the
            // window, and keeps its line as the title.
            _append(out, ++position, QLatin1StringView("instruction"), r);
            continue;
        }
        // The break comes before its section: it starts when the section would have, and the
        // section starts when it ends.
        if (item.breakLength > 0) {
            Record pause;
            pause.duration = _duration(item.breakLength);
            if (row.clock)
                pause.start = _clock(addSaturating(*row.clock, -item.breakLength));
            _append(out, ++position, QLatin1StringView("break"), pause);
        }
        r.start = _clock(row.clock);
        _append(out, ++position, QLatin1StringView("divider"), r);
    }
    // The mark tells spreadsheet programs that the file is UTF-8; without it some read it in
    // the system's legacy code page.
    return QByteArrayLiteral("\xEF\xBB\xBF") + out.toUtf8();
}
