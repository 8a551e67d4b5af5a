#pragma once

#include "core/setlist/list_rows.h"

#include <QList>
#include <QString>

#include <vector>

// The shape of a setlist: energy and tempo song by song, in sections opened by dividers. The
// strip under the setlist and the printout draw it from these figures.
struct ShapePoint {
    int row = 0;   // the setlist row of the song
    qint64 energy; // 0: the song has none, drawn as a gap
    qint64 tempo;  // likewise
    bool operator==(const ShapePoint&) const = default;
};

struct ShapeSection {
    int dividerRow = -1; // -1 for the songs before the first divider
    QString title;
    int first = 0; // its points: first to end (not included)
    int end = 0;
    bool operator==(const ShapeSection&) const = default;
};

struct SetShape {
    std::vector<ShapePoint> points;
    // Every divider opens one (also one without songs); the songs before the first divider make
    // one only when there are some.
    std::vector<ShapeSection> sections;
    qint64 maxEnergy = 5; // the top of the energy scale: 5, or more when a song has more
    qint64 minTempo = 0;  // the range of the tempos given (0 and 0 when none is)
    qint64 maxTempo = 0;

    bool operator==(const SetShape&) const = default;

    // The index of the point that lies nearest to x on a strip of the given width where the
    // points stand evenly spaced; -1 without points.
    int pointAt(double x, double width) const;
    // The x of point i on such a strip: the middle of its slot.
    double xOf(int i, double width) const;
};

SetShape setShape(const QList<ListViewItem>& rows);
