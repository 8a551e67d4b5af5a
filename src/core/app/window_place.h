#pragma once

#include <QRect>

// Where a window kept from another run opens: its frame moved and, where it must be, shrunk so
// that all of it lies within the available area of the screen (a window kept from a larger
// monitor, or from a smaller scale factor). A frame that fits already is returned as it is; an
// invalid area changes nothing.
QRect fitWindowRect(const QRect& frame, const QRect& available);
