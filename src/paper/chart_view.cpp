#include "paper/chart_view.h"

#include "core/chart/chart_text.h"
#include "paper/fonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <vector>

namespace chartview {

namespace {

bool _endsWithLetter(QStringView s)
{
    return !s.isEmpty() && (s.back().isLetter() || s.back().isMark());
}

bool _startsWithLetter(QStringView s)
{
    return !s.isEmpty() && s.front().isLetter();
}

// Tabs in a tab or grid line stand for blanks up to the next multiple of eight columns.
QString _expandTabs(const QString& text)
{
    if (!text.contains(u'\t'))
        return text;
    QString out;
    for (const QChar c : text) {
        if (c == u'\t')
            out += QString(8 - out.size() % 8, u' ');
        else
            out += c;
    }
    return out;
}

QString _rightTrimmed(const QString& s)
{
    qsizetype end = s.size();
    while (end > 0 && s[end - 1].isSpace())
        --end;
    return s.first(end);
}

// The text in parts of whole words, each ending with the blanks after it.
QStringList _words(QStringView text)
{
    QStringList words;
    qsizetype start = 0;
    for (qsizetype i = 1; i <= text.size(); ++i) {
        if (i == text.size() || (text[i - 1].isSpace() && !text[i].isSpace())) {
            words.append(text.sliced(start, i - start).toString());
            start = i;
        }
    }
    return words;
}

// A lyric word with the chord that stands over its first character.
struct Piece {
    QString chord;
    bool annotation = false;
    bool hasChord = false;
    QString text;
};

QList<Piece> _pieces(const chart::Line& line)
{
    QList<chart::ChordAt> chords = line.chords;
    std::stable_sort(chords.begin(), chords.end(),
                     [](const auto& a, const auto& b) { return a.column < b.column; });
    const QString& text = line.text;
    const auto columnOf = [&](qsizetype i) {
        return std::clamp<qsizetype>(chords[i].column, 0, text.size());
    };
    QList<Piece> pieces;
    const auto addText = [&](QStringView part, const chart::ChordAt* chord) {
        QStringList words = _words(part);
        if (words.isEmpty())
            words.append(QString());
        for (qsizetype w = 0; w < words.size(); ++w) {
            Piece piece;
            piece.text = words[w];
            if (w == 0 && chord) {
                piece.chord = chord->text;
                piece.annotation = chord->annotation;
                piece.hasChord = true;
            }
            pieces.append(piece);
        }
    };
    const qsizetype first = chords.isEmpty() ? text.size() : columnOf(0);
    if (first > 0)
        addText(QStringView(text).first(first), nullptr);
    for (qsizetype i = 0; i < chords.size(); ++i) {
        const qsizetype from = columnOf(i);
        const qsizetype to = i + 1 < chords.size() ? columnOf(i + 1) : text.size();
        addText(QStringView(text).sliced(from, to - from), &chords[i]);
    }
    return pieces;
}

class Builder {
public:
    Builder(const Look& look, qreal width) : look_(look), width_(width)
    {
        metrics_.reserve(inkCount);
        for (const QFont& font : look.fonts)
            metrics_.emplace_back(font, look.device);
        layout_.width = width;
        y_ = look.margin;
    }

    void header(const chart::Chart& chart);
    void body(const chart::Chart& chart);
    void message(const QString& text);
    Layout finish()
    {
        layout_.height = y_ + look_.margin;
        return std::move(layout_);
    }

private:
    const QFontMetricsF& fm(Ink ink) const { return metrics_[size_t(ink)]; }
    qreal lineHeight(Ink ink) const { return fm(ink).height(); }
    // The width of a lyric or a chord. Shaping each word of a long chart would take longer than
    // a frame: text of the Latin letters (the fonts are set without kerning) is measured as the
    // sum of its characters' advances, each measured once; other text is shaped.
    qreal advance(Ink ink, QStringView text);
    qreal right() const { return width_ - look_.margin; }

    // Opens a block at the current height; a section's label waits for its first line.
    Block& open(qreal gapAbove = 0);
    void close();
    // Text wrapped between words to the width from x on, one row after another.
    void addWrapped(const QString& text, Ink ink, qreal x);
    void addLyrics(const chart::Line& line, qreal x);
    void addMono(const chart::Line& line, qreal x);
    void addLine(const chart::Line& line, qreal x, bool mono);
    void addSection(const chart::Chart& chart, qsizetype index);

    const Look& look_;
    const qreal width_;
    std::vector<QFontMetricsF> metrics_;
    static constexpr char16_t simpleEnd = 0x300; // the combining marks begin here
    std::array<std::vector<qreal>, inkCount> advances_;
    Layout layout_;
    Block block_;
    qreal y_ = 0;             // the top of the next block
    qreal h_ = 0;             // the height of the open block so far
    bool label_ = false;      // the open block holds a label that waits for its line
    bool afterEmpty_ = false; // the last line was an empty one
};

qreal Builder::advance(Ink ink, QStringView text)
{
    std::vector<qreal>& known = advances_[size_t(ink)];
    if (known.empty())
        known.assign(simpleEnd, -1);
    qreal sum = 0;
    for (const QChar c : text) {
        if (c.unicode() >= simpleEnd)
            return fm(ink).horizontalAdvance(text.toString());
        qreal& a = known[c.unicode()];
        if (a < 0)
            a = fm(ink).horizontalAdvance(c);
        sum += a;
    }
    return sum;
}

Block& Builder::open(qreal gapAbove)
{
    if (!label_) {
        block_ = Block();
        block_.top = y_;
        h_ = gapAbove;
    }
    return block_;
}

void Builder::close()
{
    if (label_)
        return;
    block_.height = h_;
    y_ += h_;
    layout_.blocks.append(std::move(block_));
    block_ = Block();
    h_ = 0;
}

void Builder::addWrapped(const QString& text, Ink ink, qreal x)
{
    const QFontMetricsF& m = fm(ink);
    QString row;
    qreal rowWidth = 0;
    const auto flush = [&] {
        block_.runs.append({QPointF(x, h_ + m.ascent()), _rightTrimmed(row), ink});
        layout_.width = std::max(layout_.width, x + rowWidth + look_.margin);
        h_ += m.height();
        row.clear();
        rowWidth = 0;
    };
    // Most texts (titles, labels, comments) fit in one row: measured once, not word by word.
    row = _rightTrimmed(text);
    rowWidth = m.horizontalAdvance(row);
    if (x + rowWidth <= right()) {
        flush();
        return;
    }
    row.clear();
    rowWidth = 0;
    for (const QString& word : _words(text)) {
        QString candidate = row + word;
        qreal candidateWidth = m.horizontalAdvance(_rightTrimmed(candidate));
        if (!row.isEmpty() && x + candidateWidth > right()) {
            flush();
            candidate = word;
            candidateWidth = m.horizontalAdvance(_rightTrimmed(word));
        }
        row = candidate;
        rowWidth = candidateWidth;
    }
    flush();
}

void Builder::header(const chart::Chart& chart)
{
    const chart::ChartInfo& info = chart.info;
    QString facts = chart::factsLine(info);
    if (chart.transposedBy != 0) {
        //: Among the facts over a chart moved from its file's key: the semitones, as "+2" or "-3".
        const QString moved =
            QCoreApplication::translate("ChartView", "Transposed %1")
                .arg(chart.transposedBy > 0 ? QStringLiteral("+%1").arg(chart.transposedBy)
                                            : QString::number(chart.transposedBy));
        facts = facts.isEmpty() ? moved : facts + QStringLiteral(" \u00B7 ") + moved;
    }
    const std::pair<QString, Ink> lines[] = {
        {info.title, Ink::Title},
        {info.subtitle, Ink::Subtitle},
        {info.artist == info.subtitle ? QString() : info.artist, Ink::Subtitle},
        {facts, Ink::Facts}};
    open();
    for (const auto& [text, ink] : lines) {
        if (!text.trimmed().isEmpty())
            addWrapped(text.trimmed(), ink, look_.margin);
    }
    if (h_ > 0) {
        h_ += lineHeight(Ink::Lyrics) * 0.6;
        close();
    }
}

// One pass over the words of the line, kept whole: where each word goes depends on the chord
// before it, the row so far and the run it may join, which parts of it would pass to each other.
void Builder::addLyrics(const chart::Line& line, qreal x)
{
    const QList<Piece> pieces = _pieces(line);
    const bool words = !line.text.trimmed().isEmpty();
    const QFontMetricsF& lyricMetrics = fm(Ink::Lyrics);
    const qreal lyricRow = words || line.chords.isEmpty() ? lineHeight(Ink::Lyrics) : 0;
    const qreal blank = advance(Ink::Lyrics, u" ");
    const qreal wrapIndent = x + look_.indent;

    // The runs of a row are placed across first; the row's chord line, when it has chords, then
    // decides how far down its lyrics stand.
    struct Placed {
        Run run;
        bool lyricRow;
    };
    QList<Placed> row;
    bool rowChords = false;
    const auto endRow = [&] {
        const qreal chordRow = rowChords ? lineHeight(Ink::Chord) : 0;
        // The chords first, then the lyrics: the order a reader of a PDF takes the text in, and
        // one change of font and colour between them instead of one at every chord.
        for (bool lyrics : {false, true}) {
            for (Placed& placed : row) {
                if (placed.lyricRow != lyrics)
                    continue;
                placed.run.at.ry() += h_ + (lyrics ? chordRow : 0);
                block_.runs.append(std::move(placed.run));
            }
        }
        h_ += chordRow + lyricRow;
        row.clear();
        rowChords = false;
    };

    qreal at = x;          // where the next lyric text starts
    qreal chordEnd = -1e9; // where the last chord of the row ends
    QString lastText;
    qsizetype lyricRun = -1; // the run of the row that the next words may join
    QString lyricText;       // its text with the blanks after it
    for (const Piece& piece : pieces) {
        const Ink chordInk = piece.annotation ? Ink::Annotation : Ink::Chord;
        const QString trimmed = _rightTrimmed(piece.text);
        const qreal trimmedWidth = advance(Ink::Lyrics, trimmed);
        const qreal textWidth =
            trimmedWidth + (piece.text.size() - trimmed.size()) * advance(Ink::Lyrics, u" ");
        const qreal chordWidth = piece.hasChord ? advance(chordInk, piece.chord) : 0;
        // A row breaks between words only, never inside one.
        const bool mayBreak = !row.isEmpty() && (lastText.isEmpty() || lastText.back().isSpace());
        qreal pos = at;
        if (piece.hasChord && pos < chordEnd + blank)
            pos = chordEnd + blank; // the chord before needs the room
        if (mayBreak && pos + std::max(trimmedWidth, chordWidth) > right()) {
            endRow();
            lyricRun = -1;
            at = pos = wrapIndent;
            chordEnd = -1e9;
        }
        if (pos > at && words && _endsWithLetter(lastText) && _startsWithLetter(piece.text)) {
            // A word pulled apart by a wide chord is joined by a dash in its gap.
            const qreal dash = advance(Ink::Lyrics, u"-");
            row.append({{QPointF((at + pos - dash) / 2, lyricMetrics.ascent()), QStringLiteral("-"),
                         Ink::Joint},
                        true});
        }
        if (piece.hasChord) {
            row.append({{QPointF(pos, fm(chordInk).ascent()), piece.chord, chordInk}, false});
            chordEnd = pos + chordWidth;
            rowChords = true;
        }
        if (words) {
            // Words that follow one another without a gap are one run, painted at once.
            if (pos == at && lyricRun >= 0) {
                lyricText += piece.text;
                row[lyricRun].run.text = _rightTrimmed(lyricText);
            } else if (!trimmed.isEmpty()) {
                lyricRun = row.size();
                lyricText = piece.text;
                row.append({{QPointF(pos, lyricMetrics.ascent()), trimmed, Ink::Lyrics}, true});
            } else {
                lyricRun = -1;
            }
        }
        at = pos + textWidth;
        layout_.width =
            std::max(layout_.width, std::max(pos + trimmedWidth, chordEnd) + look_.margin);
        lastText = piece.text;
    }
    endRow();
}

void Builder::addMono(const chart::Line& line, qreal x)
{
    const QFontMetricsF& m = fm(Ink::Mono);
    QString lyrics = line.text;
    QString chords;
    if (line.kind == chart::LineKind::Lyrics && !line.chords.isEmpty()) {
        const chart::LaidOutLine laidOut = chart::layOut(line);
        chords = _rightTrimmed(laidOut.chords);
        lyrics = laidOut.lyrics;
    }
    lyrics = _rightTrimmed(_expandTabs(lyrics));
    if (!chords.isEmpty()) {
        block_.runs.append({QPointF(x, h_ + m.ascent()), chords, Ink::MonoChord});
        layout_.width = std::max(layout_.width,
                                 x + fm(Ink::MonoChord).horizontalAdvance(chords) + look_.margin);
        h_ += m.height();
    }
    if (!lyrics.isEmpty() || chords.isEmpty()) {
        block_.runs.append({QPointF(x, h_ + m.ascent()), lyrics, Ink::Mono});
        layout_.width = std::max(layout_.width, x + m.horizontalAdvance(lyrics) + look_.margin);
        h_ += m.height();
    }
}

void Builder::addLine(const chart::Line& line, qreal x, bool mono)
{
    afterEmpty_ = line.kind == chart::LineKind::Empty;
    switch (line.kind) {
    case chart::LineKind::Empty:
        h_ += lineHeight(mono ? Ink::Mono : Ink::Lyrics) * (mono ? 1.0 : 0.6);
        break;
    case chart::LineKind::Comment: {
        const Ink ink = line.style == chart::CommentStyle::Plain ? Ink::QuietComment : Ink::Comment;
        const qreal top = h_;
        const bool highlight = line.style == chart::CommentStyle::Highlight;
        const qreal unit = look_.unit;
        const qreal pad = highlight ? 6 * unit : 0;
        h_ += 2 * unit;
        addWrapped(line.text.trimmed(), ink, x + pad);
        h_ += 2 * unit;
        if (highlight) {
            block_.grounds.append({QRectF(x, top, right() - x, h_ - top), Paint::Highlight});
            block_.grounds.append({QRectF(x, top, 3 * unit, h_ - top), Paint::HighlightBar});
        }
        break;
    }
    case chart::LineKind::Tab:
    case chart::LineKind::Grid:
        addMono(line, x);
        break;
    case chart::LineKind::Lyrics:
        if (mono)
            addMono(line, x);
        else
            addLyrics(line, x);
        break;
    }
}

void Builder::addSection(const chart::Chart& chart, qsizetype index)
{
    const chart::Section& section = chart.body[index];
    const chart::Section* lines = &section;
    if (section.recall)
        lines = chart::recalledChorus(chart, index);
    const bool mono = chart.chordsOverLyrics;
    const bool indented = section.kind == chart::SectionKind::Verse ||
                          section.kind == chart::SectionKind::Chorus ||
                          section.kind == chart::SectionKind::Bridge;
    const qreal x = look_.margin + (indented ? look_.indent : 0);
    const bool bar = section.kind == chart::SectionKind::Chorus;
    // A section is set off from what comes before it, unless an empty line does that already.
    const qreal gap = index > 0 && !afterEmpty_ ? lineHeight(Ink::Lyrics) * 0.5 : 0;
    const QString label = chart::sectionLabel(chart, index).trimmed();
    if (!label.isEmpty()) {
        open(gap);
        addWrapped(label, Ink::Label, look_.margin);
        label_ = true; // kept with the first line
    }
    bool first = true;
    for (const chart::Line& line : lines ? lines->lines : QList<chart::Line>()) {
        open(first && label.isEmpty() ? gap : 0);
        label_ = false;
        const qreal top = h_;
        addLine(line, x, mono);
        if (bar)
            block_.grounds.append(
                {QRectF(look_.margin + 2 * look_.unit, top, 3 * look_.unit, h_ - top), Paint::Bar});
        close();
        first = false;
    }
    if (label_) {
        label_ = false; // a label without lines
        close();
    }
}

void Builder::body(const chart::Chart& chart)
{
    for (qsizetype i = 0; i < chart.body.size(); ++i)
        addSection(chart, i);
}

void Builder::message(const QString& text)
{
    open();
    addWrapped(text, Ink::Message, look_.margin);
    close();
}

} // namespace

QColor Look::color(Paint paint) const
{
    switch (paint) {
    case Paint::Bar:
        return bar;
    case Paint::Highlight: {
        QColor tint = highlight;
        tint.setAlphaF(0.16f);
        return tint;
    }
    case Paint::HighlightBar:
        return highlight;
    }
    return bar;
}

Look Look::make(const Inks& inks, qreal size, const QPaintDevice* device)
{
    Look look;
    const auto set = [&](Ink ink, const QFont& font, const QColor& color) {
        look.fonts[size_t(ink)] = font;
        look.colors[size_t(ink)] = color;
    };
    const qreal scale = size / 11;
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(10 * scale);
    QFont monoBold = mono;
    monoBold.setBold(true);
    set(Ink::Title, fonts::roboto(size * 1.45, QFont::Bold), inks.text);
    set(Ink::Subtitle, fonts::roboto(size, QFont::Medium), inks.text);
    set(Ink::Facts, fonts::roboto(size * 0.9), inks.muted);
    set(Ink::Label, fonts::roboto(size * 0.9, QFont::Bold), inks.accent);
    set(Ink::Lyrics, fonts::roboto(size), inks.text);
    set(Ink::Chord, fonts::roboto(size, QFont::Bold), inks.accent);
    set(Ink::Annotation, fonts::condensed(size, QFont::Normal, true), inks.muted);
    set(Ink::Comment, fonts::condensed(size, QFont::Normal, true), inks.text);
    set(Ink::QuietComment, fonts::condensed(size, QFont::Normal, true), inks.muted);
    set(Ink::Mono, mono, inks.text);
    set(Ink::MonoChord, monoBold, inks.accent);
    set(Ink::Joint, fonts::roboto(size), inks.muted);
    set(Ink::Message, fonts::roboto(size * 0.95), inks.muted);
    // Lyrics and chords are measured character by character (see Builder::advance).
    for (Ink ink : {Ink::Lyrics, Ink::Chord, Ink::Annotation, Ink::Joint})
        look.fonts[size_t(ink)].setKerning(false);
    look.bar = inks.accent;
    look.highlight = inks.mark;
    // Lengths in the device's units: a point is as many of them as its resolution says.
    look.device = device;
    look.unit = device ? device->logicalDpiY() / 96.0 : 1.0;
    look.margin = 12 * scale * look.unit;
    look.indent = 16 * scale * look.unit;
    return look;
}

Layout layOut(const chart::Chart& chart, const Look& look, qreal width)
{
    Builder builder(look, width);
    builder.header(chart);
    builder.body(chart);
    return builder.finish();
}

Layout layOutMessage(const QString& text, const Look& look, qreal width)
{
    Builder builder(look, width);
    builder.message(text);
    return builder.finish();
}

namespace {

// The runs of the fonts set without kerning, which a chart measures character by character
// (Builder::advance), are drawn as their glyphs at those same advances when they hold only text
// below the combining marks (Latin letters, digits, signs), the runs of one font that follow one
// another as one glyph run: shaping and drawing each of the thousands of short runs of a chart
// costs more than all the rest of painting it, on screen and most of all on the many pages of a
// PDF. Other text, and a character the font has no glyph for, is shaped as usual.
class GlyphCache {
public:
    struct Face;
    // The glyphs of font on the painter's device; none when the font is kerned.
    Face* faceOf(const QFont& font, const QPaintDevice* device)
    {
        if (font.kerning())
            return nullptr;
        const int dpi = device ? device->logicalDpiY() : 96;
        const QString key = font.key() + u'@' + QString::number(dpi);
        auto it = faces_.find(key);
        if (it == faces_.end()) {
            Face face;
            face.font = font;
            face.raw = QRawFont::fromFont(font);
            face.raw.setPixelSize(font.pointSizeF() > 0 ? font.pointSizeF() * dpi / 72.0
                                                        : font.pixelSize());
            it = faces_.insert(key, std::move(face));
        }
        return &*it;
    }

    // Adds the glyphs of text at the base line's start to those waiting to be drawn in face;
    // false, adding nothing, when the text is not one to draw this way.
    bool add(const QPaintDevice* device, Face& face, QPointF at, const QString& text)
    {
        const qsizetype before = glyphs_.size();
        qreal x = at.x();
        for (const QChar c : text) {
            Face::Glyph* g = c.unicode() >= 0x20 && c.unicode() < simpleEnd
                                 ? &face.glyphs[c.unicode()]
                                 : nullptr;
            if (g && g->advance < 0) {
                g->index = face.raw.glyphIndexesForString(QString(c)).value(0);
                g->advance = QFontMetricsF(face.font, device).horizontalAdvance(c);
            }
            if (!g || g->index == 0) { // shaped text, or another font would stand in
                glyphs_.resize(before);
                positions_.resize(before);
                return false;
            }
            glyphs_.append(g->index);
            positions_.append(QPointF(x, at.y()));
            x += g->advance;
        }
        waiting_ = &face;
        return true;
    }

    // Draws the glyphs waiting, all at once.
    void flush(QPainter& painter)
    {
        if (glyphs_.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(waiting_->raw);
        run.setGlyphIndexes(glyphs_);
        run.setPositions(positions_);
        painter.drawGlyphRun(QPointF(0, 0), run);
        glyphs_.clear();
        positions_.clear();
    }

    static constexpr char16_t simpleEnd = 0x300;
    struct Face {
        QFont font;
        QRawFont raw;
        struct Glyph {
            quint32 index = 0;
            qreal advance = -1;
        };
        std::vector<Glyph> glyphs = std::vector<Glyph>(simpleEnd);
    };

private:
    QHash<QString, Face> faces_;
    Face* waiting_ = nullptr;
    QList<quint32> glyphs_;
    QList<QPointF> positions_;
};

} // namespace

void paintBlocks(QPainter& painter, const Layout& layout, const Look& look, qsizetype first,
                 qsizetype end)
{
    static GlyphCache glyphs; // painting happens on the thread of the screens only
    GlyphCache::Face* face = nullptr;
    int ink = -1;
    for (qsizetype b = first; b < end; ++b) {
        const Block& block = layout.blocks[b];
        const QPointF origin(0, block.top);
        glyphs.flush(painter);
        for (const Ground& ground : block.grounds)
            painter.fillRect(ground.rect.translated(origin), look.color(ground.paint));
        for (const Run& run : block.runs) {
            if (int(run.ink) != ink) {
                glyphs.flush(painter);
                ink = int(run.ink);
                painter.setFont(look.font(run.ink));
                painter.setPen(look.color(run.ink));
                face = glyphs.faceOf(look.font(run.ink), painter.device());
            }
            // The glyphs of a row's chords, and of its lyrics, are drawn as one run each.
            if (!face || !glyphs.add(painter.device(), *face, run.at + origin, run.text)) {
                glyphs.flush(painter);
                painter.drawText(run.at + origin, run.text);
            }
        }
    }
    glyphs.flush(painter);
}

void paint(QPainter& painter, const Layout& layout, const Look& look, const QRectF& visible)
{
    // The blocks run down the chart: those in sight are found by halving.
    const auto begin = layout.blocks.cbegin();
    const auto first = std::partition_point(begin, layout.blocks.cend(), [&](const Block& b) {
        return b.top + b.height < visible.top();
    });
    const auto end = std::partition_point(
        first, layout.blocks.cend(), [&](const Block& b) { return b.top <= visible.bottom(); });
    paintBlocks(painter, layout, look, first - begin, end - begin);
}

} // namespace chartview
