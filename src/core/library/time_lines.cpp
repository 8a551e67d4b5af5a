/*
 * Converts typed lengths and clock times to whole seconds, and builds the detail lines that carry
 * them. Both parsers trim their text and share one digit scanner, then apply their own limits;
 * text they reject gives an empty optional. Reading a detail line picks the parser by its keyword,
 * and the same keywords are put back when a line is written. Nothing here keeps state between
 * calls.
 */
#include "core/library/time_lines.h"

#include "core/library/figures.h"

#include <array>

namespace gig {

namespace {

constexpr qint64 week = 7 * 24 * 3600;

// Up to three fields of digits separated by colons; false for anything else. The first field has
// one to seven digits (no sum below can overflow), each further field two.
bool _fields(QStringView text, std::array<qint64, 3>* fields, int* count)
{
    *count = 0;
    qsizetype digits = 0;
    qint64 value = 0;
    // Runs one step past the last character so that the end of the text closes the last field just
    // as a colon does. Empty text therefore fails there with no digits.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u':') {
            if (digits == 0 || *count == 3 || (*count > 0 && digits != 2))
                return false;
            (*fields)[size_t((*count)++)] = value;
            digits = 0;
            value = 0;
            continue;
        }
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9' || ++digits > 7)
            return false;
        value = value * 10 + (c - u'0');
    }
    return true;
}

} // namespace

std::optional<qint64> parseLength(QStringView text)
{
    std::array<qint64, 3> f{};
    int count = 0;
    if (!_fields(text.trimmed(), &f, &count))
        return std::nullopt;
    qint64 seconds = 0;
    // A bare number counts minutes, so "45" gives 2700, while "45:00" reaches the same value as
    // minutes and seconds.
    if (count == 1) {
        seconds = f[0] * 60;
    } else if (count == 2) {
        if (f[1] > 59)
            return std::nullopt;
        seconds = f[0] * 60 + f[1];
    } else {
        if (f[1] > 59 || f[2] > 59)
            return std::nullopt;
        seconds = f[0] * 3600 + f[1] * 60 + f[2];
    }
    if (seconds >= week)
        return std::nullopt;
    return seconds;
}

std::optional<qint64> parseClock(QStringView text)
{
    const QStringView t = text.trimmed();
    std::array<qint64, 3> f{};
    int count = 0;
    // The count is tested before the colon's position, so a colon is present by then. At most two
    // hour digits pass: "9:05" gives 32700, "009:05" nothing.
    if (!_fields(t, &f, &count) || count != 2 || t.indexOf(u':') > 2 ||
        t.size() - t.indexOf(u':') != 3 || f[0] > 23 || f[1] > 59)
        return std::nullopt;
    return f[0] * 3600 + f[1] * 60;
}

QString formatClock(qint64 seconds)
{
    const qint64 day = 24 * 3600;
    // The remainder of a negative number is negative in C++, hence the second step: -60 becomes
    // 86340, shown as 23:59, and 90000 becomes 3600, shown as 01:00.
    const qint64 inDay = ((seconds % day) + day) % day;
    return QStringLiteral("%1:%2")
        .arg(inDay / 3600, 2, 10, QLatin1Char('0'))
        .arg(inDay % 3600 / 60, 2, 10, QLatin1Char('0'));
}

TimeLineValue readTimeLine(QStringView detail)
{
    static const struct {
        QLatin1StringView keyword;
        TimeLine kind;
    } keywords[] = {{QLatin1StringView("start"), TimeLine::start},
                    {QLatin1StringView("target"), TimeLine::target},
                    {QLatin1StringView("break"), TimeLine::breakLength}};
    // The length test comes first because the character after the keyword is read next. It must be
    // a blank, so "breakfast" is no break.
    for (const auto& k : keywords) {
        if (detail.size() <= k.keyword.size() ||
            detail.first(k.keyword.size()).compare(k.keyword, Qt::CaseInsensitive) != 0 ||
            !detail[k.keyword.size()].isSpace())
            continue;
        const QStringView value = detail.sliced(k.keyword.size());
        const std::optional<qint64> seconds =
            k.kind == TimeLine::start ? parseClock(value) : parseLength(value);
        // Only the forms that the program writes: a comment such as "break 5" stays a comment.
        if (!seconds || (k.kind != TimeLine::start && !value.contains(u':')))
            return {};
        return {k.kind, *seconds};
    }
    return {};
}

// The keywords belong to the setlist file format and are never translated.
QString timeLineText(TimeLine kind, qint64 seconds)
{
    // A start outside the day is wrapped, so it reads back as a different number of seconds.
    switch (kind) {
    case TimeLine::start:
        return QStringLiteral("start ") + formatClock(seconds);
    case TimeLine::target:
        return QStringLiteral("target ") + formatDuration(seconds);
    case TimeLine::breakLength:
        return QStringLiteral("break ") + formatDuration(seconds);
    case TimeLine::none:
        break;
    }
    return QString();
}

} // namespace gig
