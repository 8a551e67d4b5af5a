#pragma once

// A song's chart set for the stage: its body in blocks that a column or page never splits (a
// chord line with its lyric line, a section's label with its first line), in a monospace font so
// that every chord stands over its syllable at any size, and fitted to the screen: one size for
// the whole song, as large as lets it fit, in one to three columns, else in pages at the
// smallest size.

#include "core/chart/chart.h"

#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>

namespace stage {

struct Line {
    enum class Kind { Chords, Lyrics, Label, Comment, Highlight, Verbatim, Empty };
    Kind kind = Kind::Lyrics;
    QString text;
    bool italic = false;
};

struct Block {
    QList<Line> lines;
};

// The body of the chart as blocks; a section's lines are indented by two blanks under its label.
QList<Block> blocksOf(const chart::Chart& chart);

// Which blocks stand where: pages of columns, each column a run of blocks [first, end).
struct Column {
    int first = 0;
    int end = 0;
};
struct Fit {
    qreal pointSize = 0;
    int columns = 1;
    QList<QList<Column>> pages;
};

// The monospace font of the stage at a size.
QFont stageFont(qreal pointSize);

// The largest size from maxPoints down to minPoints (whole points) at which the blocks fit the
// area in one to three columns (fewer columns first at each size); when none does, pages at
// minPoints with as many columns as the widest line allows. Lines wider than the area at
// minPoints take a smaller size, down to 6 points, rather than be cut.
Fit fitBlocks(const QList<Block>& blocks, QSizeF area, qreal minPoints, qreal maxPoints);

} // namespace stage
