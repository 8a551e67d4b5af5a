#pragma once

#include "core/library/time_lines.h"

#include <QString>

// Planning a gig: how the running time of a setlist or a section meets its target.
namespace gig {

// How a time compares with its target: within a minute either way, under or over. none when
// there is no target (0).
enum class Fit { none, within, under, over };
Fit fit(qint64 time, qint64 target);
// "1:10 over", "29:03 under" or "on target" (within a minute); "" without a target.
QString fitText(qint64 time, qint64 target);

} // namespace gig
