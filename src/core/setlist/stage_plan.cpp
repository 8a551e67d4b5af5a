#include "core/setlist/stage_plan.h"

#include "core/chart/transpose.h"
#include "core/library/figures.h"
#include "core/setlist/gig_plan.h"

#include <QCoreApplication>

namespace stage {

QString counter(const QList<ListViewItem>& rows, int row)
{
    if (row < 0 || row >= rows.size() || !rows[row].item->isSong())
        return QString();
    int number = 0;
    int count = 0;
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows[i].item->isSong())
            continue;
        ++count;
        if (i <= row)
            number = count;
    }
    return QStringLiteral("%1 / %2").arg(number).arg(count);
}

QString nextText(const QList<ListViewItem>& rows, int row)
{
    if (row + 1 >= rows.size())
        return QCoreApplication::translate("Stage", "End of the set");
    const SetlistItem& next = *rows[row + 1].item;
    QString name = next.title;
    if (next.isSong()) {
        const QString key = chart::keyReached(next.key, next.transpose);
        if (!key.isEmpty())
            name += QStringLiteral(" (%1)").arg(key);
    }
    //: What comes after the entry on stage; %1 names a song (with its key), a section or an
    //: instruction.
    return QCoreApplication::translate("Stage", "Next: %1").arg(name);
}

QString facts(const SetlistItem& item)
{
    QStringList parts;
    if (!item.key.isEmpty() || item.transpose != 0)
        //: %1 is the key the song is played in tonight, as "A (+2)".
        parts << QCoreApplication::translate("Stage", "Key %1")
                     .arg(chart::keyInSet(item.key, item.transpose));
    if (item.capo > 0)
        parts << QCoreApplication::translate("Stage", "Capo %1").arg(item.capo);
    if (item.tempo > 0)
        parts << QCoreApplication::translate("Stage", "Tempo %1").arg(item.tempo);
    return parts.join(QStringLiteral(" \u00B7 "));
}

int sectionOf(const QList<ListViewItem>& rows, int row)
{
    for (int i = std::min(row, int(rows.size()) - 1); i >= 0; --i) {
        if (rows[i].item->isDivider)
            return i;
    }
    return -1;
}

Standing standing(const QList<ListViewItem>& rows, const QList<std::optional<qint64>>& reached,
                  int row, qint64 now)
{
    Standing s;
    if (row < 0 || row >= rows.size())
        return s;
    // The planned start: the row's clock, or for an instruction that of the entry after it.
    std::optional<qint64> planned;
    for (int i = row; i < rows.size() && !planned; ++i) {
        planned = rows[i].clock;
        if (!rows[i].item->isInstruction)
            break;
    }
    if (planned && row < reached.size() && reached[row])
        s.behind = *reached[row] - *planned;
    s.section = sectionOf(rows, row);
    if (s.section >= 0) {
        s.sectionTarget = rows[s.section].item->target;
        // From the moment the section's first entry was reached.
        for (int i = s.section; i <= row; ++i) {
            if (i < reached.size() && reached[i]) {
                s.sectionPlayed = std::max<qint64>(0, now - *reached[i]);
                break;
            }
        }
    }
    return s;
}

QString standingText(const QList<ListViewItem>& rows, const Standing& standing)
{
    QStringList parts;
    if (standing.section >= 0 && standing.sectionTarget > 0) {
        //: %1 is the section's title, %2 the time played in it, %3 its target.
        parts << QCoreApplication::translate("Stage", "%1 %2 of %3")
                     .arg(rows[standing.section].item->title,
                          formatDuration(standing.sectionPlayed),
                          formatDuration(standing.sectionTarget));
    }
    if (standing.behind) {
        const qint64 off = *standing.behind;
        if (off > 30)
            //: %1 is how long after its planned start the entry began, as "+2:10".
            parts << QCoreApplication::translate("Stage", "+%1 behind").arg(formatDuration(off));
        else if (off < -30)
            //: %1 is how long before its planned start the entry began.
            parts << QCoreApplication::translate("Stage", "%1 ahead").arg(formatDuration(-off));
        else
            parts << QCoreApplication::translate("Stage", "on time");
    }
    return parts.join(QStringLiteral(" \u00B7 "));
}

qint64 secondsOfSet(int secondsOfDay, qint64 setStart)
{
    constexpr qint64 day = 24 * 3600;
    const qint64 startOfDay = setStart >= 0 ? setStart % day : 0;
    return secondsOfDay + 12 * 3600 < startOfDay ? secondsOfDay + day : secondsOfDay;
}

} // namespace stage
