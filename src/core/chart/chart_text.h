#pragma once

// The plain-text rendering of a chart, for the command-line tool and the tests: the header
// (title, subtitle, artist, a line of facts), an empty line, then the body with each chord over
// the lyric character it stands before.

#include "core/chart/chart.h"

#include <QString>
#include <QStringList>

namespace chart {

// A lyric line laid out in a monospace font: the chord line and the lyric line. Each chord
// starts in the column of its lyric character; where a chord and one blank are wider than the
// lyric up to the next chord, the lyric is padded ("-" inside a word, blanks elsewhere) so the
// next chord starts one blank after it. Trailing blanks are left on; either may be empty.
struct LaidOutLine {
    QString chords;
    QString lyrics;
};
LaidOutLine layOut(const Line& line);

// The facts of the header on one line ("Key G · Capo 2 (sounds A) · Tempo 96 · Time 6/8 ·
// Duration 4:10"), only those the song has; "" when it has none.
QString factsLine(const ChartInfo& info);

// The label line of a section: its own label, or "Verse", "Chorus", "Bridge"; a recalled
// chorus without a label of its own takes the label of the chorus it repeats. Empty for a tab
// or grid without a label and for lines outside sections.
QString sectionLabel(const Chart& chart, qsizetype section);

// The chorus a {chorus} line repeats, or nullptr when none came before it.
const Section* recalledChorus(const Chart& chart, qsizetype section);

// The whole chart as text, lines ended by "\n", without trailing blanks. The lines of verses,
// choruses and bridges are indented by two blanks under their labels.
QString plainText(const Chart& chart);

} // namespace chart
