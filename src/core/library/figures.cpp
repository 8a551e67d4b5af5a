/*
 * Clamps sums and products of 64-bit figures to the ends of the range and writes seconds as clock
 * text, 65 as 1:05 and 3725 as 1:02:05.
 */
#include "core/library/figures.h"

#include <limits>

qint64 addSaturating(qint64 a, qint64 b)
{
    qint64 r;
    // A sum can overflow only when both terms have the same sign, so the sign of b tells which end
    // was passed.
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return r;
}

qint64 mulSaturating(qint64 a, qint64 b)
{
    qint64 r;
    // Neither factor is zero when a product overflows, so comparing signs is enough.
    if (__builtin_mul_overflow(a, b, &r))
        return (a < 0) != (b < 0) ? std::numeric_limits<qint64>::min()
                                  : std::numeric_limits<qint64>::max();
    return r;
}

QString formatDuration(qint64 seconds, bool forceHours)
{
    // The magnitude without overflow, also for the lowest value.
    const quint64 total = seconds < 0 ? 0 - quint64(seconds) : quint64(seconds);
    const quint64 hours = total / 3600;
    const quint64 minutes = total % 3600 / 60;
    const quint64 secs = total % 60;
    const auto two = [](quint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    QString text = seconds < 0 ? QStringLiteral("-") : QString();
    if (hours != 0 || forceHours)
        text += QString::number(hours) + u':' + two(minutes) + u':' + two(secs);
    else
        text += QString::number(minutes) + u':' + two(secs);
    return text;
}
