#pragma once

// The chart of a song: what its file says about the song, then its body in order, as lines
// with their chords, sections, comments and tab and grid blocks. The plain-text rendering, the
// song pane and the printouts all draw from this; none of them reads a song file itself.

#include <QList>
#include <QString>

namespace chart {

// A chord (or an annotation) over a lyric line, standing before the lyric character at
// column (a UTF-16 index into the line's text; at or past its end for chords after the last
// word).
struct ChordAt {
    qsizetype column = 0;
    QString text;            // the chord's name as written (or transposed); an annotation's text
    bool annotation = false; // [*text]: shown with the chords, never transposed
    bool operator==(const ChordAt&) const = default;
};

enum class LineKind {
    Lyrics,  // text with its chords; a line of chords only has blank or no text
    Empty,   // one empty line (a run of them in the file is one)
    Comment, // a comment's text, in its style
    Tab,     // a line of a tab block, as written
    Grid,    // a line of a grid block, as written
};

enum class CommentStyle { Plain, Italic, Highlight };

struct Line {
    LineKind kind = LineKind::Lyrics;
    QString text;
    QList<ChordAt> chords; // Lyrics only, by column
    CommentStyle style = CommentStyle::Plain;
    bool operator==(const Line&) const = default;
};

enum class SectionKind {
    None, // lines outside any section
    Verse,
    Chorus,
    Bridge,
    Tab,
    Grid,
};

// A run of the body: the lines outside sections, or one section. A {chorus} line is a chorus
// section of its own that repeats another (recalls); it holds no lines itself.
struct Section {
    SectionKind kind = SectionKind::None;
    QString label; // as given in the file ("Final"); empty when none was given
    QList<Line> lines;
    bool recall = false;
    // For a recall: the index in Chart::body of the chorus it repeats (the last one before
    // it), or -1 when no chorus came before it.
    qsizetype recalls = -1;
    bool operator==(const Section&) const = default;
};

// What the file says about the song, read as the library reads it (a file without a title
// takes its file name, when it has one).
struct ChartInfo {
    QString title;
    QString subtitle;
    QString artist;
    QString key;
    qint64 capo = 0;
    qint64 tempo = 0;
    QString time;
    qint64 duration = 0;
    bool operator==(const ChartInfo&) const = default;
};

struct Chart {
    ChartInfo info;
    QList<Section> body;
    // A file of chord lines over lyric lines without directives: its lines are kept as they
    // stand (empty lines too), for a monospace font.
    bool chordsOverLyrics = false;
    // The semitones this chart was moved by from the song file (0: as written).
    int transposedBy = 0;
    bool operator==(const Chart&) const = default;
};

} // namespace chart
