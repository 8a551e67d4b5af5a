#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The lengths and clock times that a setlist and its dividers may carry, as they are typed,
// stored in setlist files and shown, and the detail lines of a setlist file that hold them.
namespace gig {

// A length typed or stored as m:ss or h:mm:ss (minutes and seconds below 60 after the first
// field), or a bare number of minutes. Nothing for anything else, and for lengths of a week or
// more.
std::optional<qint64> parseLength(QStringView text);
// A clock time of day as h:mm or hh:mm, 0:00 to 23:59, in seconds after midnight.
std::optional<qint64> parseClock(QStringView text);
// hh:mm of the day a time in seconds after midnight falls on (the day after midnight as well):
// the minute that has begun.
QString formatClock(qint64 seconds);

// The detail lines that carry times: "/start 21:00", "/target 45:00", "/break 15:00" (written
// with the keyword in lower case; read in any case, with blanks around the value).
enum class TimeLine { none, start, target, breakLength };
struct TimeLineValue {
    TimeLine kind = TimeLine::none;
    qint64 seconds = 0;
};
// A detail line's text (after the "/", trimmed) read as a time line; kind none when it is not
// one, or when its value does not read.
TimeLineValue readTimeLine(QStringView detail);
// The text of a detail line (without its "/").
QString timeLineText(TimeLine kind, qint64 seconds);

} // namespace gig
