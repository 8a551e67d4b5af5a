/*
 * Shrinks a window frame to the available area, then shifts its corner inside.
 */
#include "core/app/window_place.h"

#include <algorithm>

QRect fitWindowRect(const QRect& frame, const QRect& available)
{
    if (!available.isValid() || !frame.isValid())
        return frame;
    const QSize size = frame.size().boundedTo(available.size());
    // Needs the bounded size: std::clamp requires an upper limit no lower than x; width 800 in 0
    // to 1000 allows 0 to 200.
    const int x =
        std::clamp(frame.x(), available.x(), available.x() + available.width() - size.width());
    const int y =
        std::clamp(frame.y(), available.y(), available.y() + available.height() - size.height());
    return QRect(QPoint(x, y), size);
}
