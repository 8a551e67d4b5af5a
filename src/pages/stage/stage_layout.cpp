/*
 * Turns a chart into blocks of lines and finds a font size and a division into columns and pages
 * for them. blocksOf makes the blocks; fitBlocks measures them in characters and rows, tries sizes
 * from large to small, and returns index ranges into the same list. The ranges hold only for the
 * list that was fitted, so blocks and fit have to be kept together. Widths are character counts
 * times the width of one character, which rests on the monospace font from stageFont.
 */
#include "pages/stage/stage_layout.h"

#include "core/chart/chart_text.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

// The blank between columns, in characters.
constexpr int columnGap = 3;

// Blanks at the end would count in the width of the widest line and could make the song smaller;
// blanks at the front stay, as they place the chords.
QString _trimmedEnd(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// Adds one block for each line of the section. When labelWaiting is set, the last block in the
// list must be the section's label; the first line joins it and clears the flag.
void _addLines(QList<Block>* blocks, const chart::Section& section, const QString& indent,
               bool* labelWaiting)
{
    for (const chart::Line& line : section.lines) {
        Block block;
        if (*labelWaiting) {
            block = blocks->takeLast(); // the label stays with its first line
            *labelWaiting = false;
        }
        switch (line.kind) {
        case chart::LineKind::Lyrics: {
            const chart::LaidOutLine out = chart::layOut(line);
            const QString chords = _trimmedEnd(out.chords);
            const QString lyrics = _trimmedEnd(out.lyrics);
            if (!chords.isEmpty())
                block.lines.append({Line::Kind::Chords, indent + chords});
            // A line with neither chords nor lyrics still gives one lyric line without words, so
            // its row is kept.
            if (!lyrics.isEmpty() || chords.isEmpty())
                block.lines.append({Line::Kind::Lyrics, indent + lyrics});
            break;
        }
        case chart::LineKind::Empty:
            block.lines.append({Line::Kind::Empty, QString()});
            break;
        case chart::LineKind::Comment:
            block.lines.append({line.style == chart::CommentStyle::Highlight ? Line::Kind::Highlight
                                                                             : Line::Kind::Comment,
                                indent + line.text, line.style == chart::CommentStyle::Italic});
            break;
        case chart::LineKind::Tab:
        case chart::LineKind::Grid:
            block.lines.append({Line::Kind::Verbatim, line.text});
            break;
        }
        blocks->append(block);
    }
}

// The width of the widest line and the height of the blocks, in characters and lines.
int _widest(const QList<Block>& blocks)
{
    int widest = 0;
    for (const Block& b : blocks) {
        for (const Line& l : b.lines)
            widest = std::max(widest, int(l.text.size()));
    }
    return widest;
}

// Fills columns of rowsPerColumn lines with the blocks in order; the columns used, each a run of
// blocks. A block taller than a column has one of its own.
QList<Column> _columns(const QList<Block>& blocks, int rowsPerColumn)
{
    QList<Column> columns;
    Column current;
    int used = 0;
    for (int i = 0; i < blocks.size(); ++i) {
        const int height = int(blocks[i].lines.size());
        // Blocks of 2, 2 and 3 lines in columns of 5 rows give [0, 2) and [2, 3), as 4 + 3 is over
        // 5. The test for used > 0 keeps a block taller than the column from leaving an empty
        // column before it.
        if (used > 0 && used + height > rowsPerColumn) {
            current.end = i;
            columns.append(current);
            current = Column{i, i};
            used = 0;
        }
        used += height;
    }
    current.end = int(blocks.size());
    columns.append(current);
    return columns;
}

} // namespace

QList<Block> blocksOf(const chart::Chart& chart)
{
    QList<Block> blocks;
    for (qsizetype s = 0; s < chart.body.size(); ++s) {
        const chart::Section& section = chart.body[s];
        const QString label = chart::sectionLabel(chart, s);
        bool labelWaiting = false;
        if (!label.isEmpty()) {
            blocks.append(Block{{{Line::Kind::Label, label}}});
            labelWaiting = true;
        }
        const bool indented = section.kind == chart::SectionKind::Verse ||
                              section.kind == chart::SectionKind::Chorus ||
                              section.kind == chart::SectionKind::Bridge;
        const QString indent = indented ? QStringLiteral("  ") : QString();
        // A recalled chorus is set out in full under this section's own label; when no chorus is
        // found, the label stands alone.
        if (section.recall) {
            if (const chart::Section* chorus = chart::recalledChorus(chart, s))
                _addLines(&blocks, *chorus, indent, &labelWaiting);
        } else {
            _addLines(&blocks, section, indent, &labelWaiting);
        }
    }
    return blocks;
}

QFont stageFont(qreal pointSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(pointSize);
    return font;
}

Fit fitBlocks(const QList<Block>& blocks, QSizeF area, qreal minPoints, qreal maxPoints)
{
    const int widest = std::max(1, _widest(blocks));
    const auto measure = [](qreal points) {
        const QFontMetricsF metrics(stageFont(points));
        return std::pair(metrics.horizontalAdvance(u'M'), metrics.lineSpacing());
    };
    const auto rowsAt = [&](qreal lineHeight) {
        return std::max(1, int(std::floor(area.height() / lineHeight)));
    };
    // A count of n columns takes n times the widest line and n - 1 gaps: at 40 characters two need
    // 83 and three 126. One is returned even when a single column is too wide, so the width is
    // checked separately below.
    const auto columnsThatFit = [&](qreal charWidth) {
        int columns = 1;
        while (columns < 3 &&
               (columns + 1) * widest * charWidth + columns * columnGap * charWidth <= area.width())
            ++columns;
        return columns;
    };
    for (qreal points = std::floor(maxPoints); points >= minPoints; points -= 1) {
        const auto [charWidth, lineHeight] = measure(points);
        if (widest * charWidth > area.width())
            continue;
        const QList<Column> columns = _columns(blocks, rowsAt(lineHeight));
        if (columns.size() <= columnsThatFit(charWidth))
            return Fit{points, int(columns.size()), {columns}};
    }
    // Too long even at the smallest size: pages of as many columns as fit side by side. A line
    // is never cut at the screen's edge: lines wider than the screen at the smallest size set
    // the song smaller, as small as lets them fit.
    qreal points = minPoints;
    while (points > 6 && widest * measure(points).first > area.width())
        points -= 1;
    const auto [charWidth, lineHeight] = measure(points);
    const int perPage = columnsThatFit(charWidth);
    const QList<Column> columns = _columns(blocks, rowsAt(lineHeight));
    // The column count is that of a full page, also for a shorter last page, so the column width
    // stays the same: 7 columns at 3 a page give pages of 3, 3 and 1.
    Fit fit{points, perPage, {}};
    for (qsizetype i = 0; i < columns.size(); i += perPage)
        fit.pages.append(columns.mid(i, perPage));
    return fit;
}

} // namespace stage
