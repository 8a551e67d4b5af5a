#pragma once

// A chart drawn with the program's fonts: chords in bold and the accent colour over the lyric
// character they stand before, section labels set off, comments in italics, tab and grid blocks
// in a monospace font. Laying out (the chart, a look and a width give blocks of known heights) is
// apart from painting (the blocks in sight), so that a screen may lay a chart out once and paint
// it often, or cut it into pages between blocks.

#include "core/chart/chart.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>

class QPainter;
class QPaintDevice;

namespace chartview {

// What a piece of text is, which gives its font and colour.
enum class Ink {
    Title,
    Subtitle,
    Facts,
    Label, // a section's label
    Lyrics,
    Chord,
    Annotation, // a remark among the chords
    Comment,
    QuietComment,
    Mono,      // tab and grid lines, the lyrics of a chords-over-lyrics file
    MonoChord, // the chord lines of a chords-over-lyrics file
    Joint,     // the "-" in a word that a wide chord pulled apart
    Message,   // the grey line of an empty pane
};
constexpr int inkCount = int(Ink::Message) + 1;

// Grounds drawn before the text: the bar beside a chorus, a highlighted comment.
enum class Paint { Bar, Highlight, HighlightBar };

// Fonts, colours and room of a chart's drawing.
struct Look {
    std::array<QFont, inkCount> fonts;
    std::array<QColor, inkCount> colors;
    QColor bar;        // beside a chorus
    QColor highlight;  // the mark of a highlighted comment
    qreal margin = 12; // around the chart
    qreal indent = 16; // of the lines of verses, choruses and bridges
    // What the fonts are measured for (the screen when none: a printer or a PDF has a resolution
    // of its own), and one pixel of a screen in that device's units, for the chorus bar and marks.
    const QPaintDevice* device = nullptr;
    qreal unit = 1;

    const QFont& font(Ink ink) const { return fonts[size_t(ink)]; }
    QColor color(Ink ink) const { return colors[size_t(ink)]; }
    QColor color(Paint paint) const;

    // The colours of a look: text, quieter text, chords and labels, the mark of a highlight.
    struct Inks {
        QColor text, muted, accent, mark;
    };
    // Lyrics of size points (the rest in proportion) in these colours, measured for device.
    static Look make(const Inks& inks, qreal size = 11, const QPaintDevice* device = nullptr);
};

struct Run {
    QPointF at; // the start of its base line, from the block's top left
    QString text;
    Ink ink = Ink::Lyrics;
};

struct Ground {
    QRectF rect; // from the block's top left
    Paint paint = Paint::Bar;
};

// A piece of the chart that is never cut: the header, a line (a chord line with its lyrics,
// wrapped or not), a section's label with its first line.
struct Block {
    qreal top = 0; // from the top of the chart
    qreal height = 0;
    QList<Ground> grounds;
    QList<Run> runs;
    bool operator==(const Block&) const = default;
};

struct Layout {
    QList<Block> blocks;
    qreal width = 0; // what the widest block needs (tabs are not wrapped); at least the width given
    qreal height = 0;
};

// The chart laid out to the width: proportional lyric lines wrap between words (a wrapped part is
// indented a little); a chord and a blank wider than its syllable push the lyrics after it on, so
// that chords never overlap. A chords-over-lyrics file, tabs and grids keep their columns.
Layout layOut(const chart::Chart& chart, const Look& look, qreal width);

// A short grey text in place of a chart (no song, or why its file could not be read).
Layout layOutMessage(const QString& text, const Look& look, qreal width);

// Paints the blocks that reach into visible (in the layout's coordinates).
void paint(QPainter& painter, const Layout& layout, const Look& look, const QRectF& visible);
// Paints the blocks from first up to end (their indexes) where the layout places them.
void paintBlocks(QPainter& painter, const Layout& layout, const Look& look, qsizetype first,
                 qsizetype end);

} // namespace chartview
