#pragma once

#include <QString>

// Arithmetic on durations and other figures read from files: clamps instead of overflowing.
qint64 addSaturating(qint64 a, qint64 b);
qint64 mulSaturating(qint64 a, qint64 b);

// The only place where seconds become text, for the cells, the summary and the printout: m:ss,
// or h:mm:ss from one hour up or when forceHours is set; a minus sign in front below zero.
QString formatDuration(qint64 seconds, bool forceHours = false);
