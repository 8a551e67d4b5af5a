/*
 * Turns setlist rows into points, one per song, and sections that hold index ranges into those
 * points. One pass in row order builds both, skipping instructions. Drawing and hit testing then
 * share one layout of equal slots.
 */
#include "core/setlist/set_shape.h"

#include <algorithm>
#include <cmath>

SetShape setShape(const QList<ListViewItem>& rows)
{
    SetShape shape;
    ShapeSection current;
    // A section's end is known only at the next divider or after the last row.
    const auto close = [&] {
        current.end = int(shape.points.size());
        if (current.dividerRow >= 0 || current.end > current.first)
            shape.sections.push_back(current);
    };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const SetlistItem& item = *rows[i].item;
        if (item.isInstruction)
            continue;
        if (item.isDivider) {
            close();
            current = ShapeSection{int(i), item.title, int(shape.points.size()), 0};
            continue;
        }
        const qint64 energy = std::max<qint64>(item.energy, 0);
        const qint64 tempo = std::max<qint64>(item.tempo, 0);
        shape.points.push_back({int(i), energy, tempo});
        shape.maxEnergy = std::max(shape.maxEnergy, energy);
        if (tempo > 0) {
            shape.minTempo = shape.minTempo == 0 ? tempo : std::min(shape.minTempo, tempo);
            shape.maxTempo = std::max(shape.maxTempo, tempo);
        }
    }
    close();
    return shape;
}

double SetShape::xOf(int i, double width) const
{
    return (double(i) + 0.5) * width / double(std::max<size_t>(points.size(), 1));
}

int SetShape::pointAt(double x, double width) const
{
    if (points.empty() || width <= 0)
        return -1;
    const double slot = width / double(points.size());
    // With 4 points on a width of 200, x = 60 gives 60 / 50, so point 1; x = 200 would give 4 and
    // is held at 3.
    return std::clamp(int(std::floor(x / slot)), 0, int(points.size()) - 1);
}
