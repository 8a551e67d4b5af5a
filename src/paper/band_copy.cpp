// The band copy: everything the band needs on a few sheets. A table per section with each song's
// number, title, artist, the key it is played in, capo, tempo, length and (with a start time) the
// clock time it starts, the entry's note under its song; the section's heading with its song
// count, time and target, and the break before it on a line of its own; the setlist's name, the
// date and the page on every page.
#include "core/chart/transpose.h"
#include "core/library/figures.h"
#include "core/setlist/gig_plan.h"
#include "paper/fonts.h"
#include "paper/layouts.h"
#include "paper/setlist_paper.h"

#include <QCoreApplication>

#include <array>

namespace paper {
namespace {

// The order is both the order across the page and the index into the cells, heads_, x_ and width_.
// A new column needs its place in _cells() and in heads_ too, and columnCount must stay last.
enum Column { number, title, artist, key, capo, tempo, duration, start, columnCount };

// Zero and negative values count as not set and leave the cell empty.
QString _count(qint64 n)
{
    return n > 0 ? QString::number(n) : QString();
}

// The cells of a song's row.
std::array<QString, columnCount> _cells(const ListViewItem& row)
{
    // The row's item must exist. The start cell is filled whenever the row has a clock, even if
    // the start column is off; the drawing skips it then.
    const SetlistItem& item = *row.item;
    return {row.number ? QString::number(*row.number) : QString(),
            item.title,
            item.artist,
            chart::keyReached(item.key, item.transpose),
            _count(item.capo),
            _count(item.tempo),
            item.duration > 0 ? formatDuration(item.duration) : QString(),
            row.clock ? gig::formatClock(*row.clock) : QString()};
}

// Works with a cursor: each drawing method writes at y_ on page_ and moves y_ below what it drew.
// A method that needs room works out its height first and calls need(), which may turn the page
// and so change both. The sheet and the setlist are held by reference and must outlive the object.
class BandCopy {
public:
    BandCopy(Sheet& sheet, const SetlistPaper& setlist) : sheet_(sheet), setlist_(setlist) {}
    void layOut();

private:
    void measureColumns();
    // Where the text of a column of figures ends: numbers stand a little apart from the title.
    qreal cellEnd(int column) const
    {
        // The number column is 1.5 pads wider than its text, so taking off one pad here leaves
        // half a pad before the number and a whole one between it and the title.
        return x_[column] + width_[column] - (column == number ? pad_ : 0);
    }
    void openPage();
    // Room for h more on this page, else a new page (with the column headers when withHeaders).
    void need(qreal h, bool withHeaders);
    // Must equal what headers() adds to y_ (2 points above its rule and 3 below), since
    // sectionHeading() reserves room by it.
    qreal headersHeight() const { return sheet_.metrics(head_).lineSpacing() + sheet_.pt(5); }
    void headers();
    qreal songHeight(const ListViewItem& row, QList<QStringList>& cells, QStringList& note) const;
    void song(const ListViewItem& row);
    void instruction(const ListViewItem& row);
    void sectionHeading(const ListViewItem& divider, bool withRows);
    void totals();

    Sheet& sheet_;
    const SetlistPaper& setlist_;
    const QFont body_ = fonts::roboto(10);
    const QFont title_ = fonts::roboto(10, QFont::Medium);
    const QFont head_ = fonts::condensed(9, QFont::Bold);
    const QFont note_ = fonts::condensed(9.5, QFont::Normal, true);
    const QFont section_ = fonts::roboto(13, QFont::Bold);
    const QFont figures_ = fonts::condensed(10);
    const QFont name_ = fonts::roboto(12, QFont::Bold);
    const QFont small_ = fonts::condensed(9);
    bool clock_ = false; // the start column
    std::array<QString, columnCount> heads_;
    std::array<qreal, columnCount> x_{}, width_{};
    qreal pad_ = 0;
    qreal top_ = 0, bottom_ = 0; // of the table's room on a page
    // -1 until the first page is open; need() tests for it.
    int page_ = -1;
    qreal y_ = 0;
};

// Figure columns get the width of their widest text, and title and artist share what is left,
// because only those two can wrap. clock_ must be set before this runs.
void BandCopy::measureColumns()
{
    pad_ = sheet_.pt(6);
    heads_ = {//: A column header of the band copy: the song's number in the setlist.
              PaperText::tr("#"), PaperText::tr("Title"), PaperText::tr("Artist"),
              //: A column header of the band copy: the key a song is played in, with its
              //: transposition.
              PaperText::tr("Key"), PaperText::tr("Capo"), PaperText::tr("Tempo"),
              //: A column header of the band copy: the song's length.
              PaperText::tr("Time"),
              //: A column header of the band copy: the clock time the song starts.
              PaperText::tr("Start")};
    std::array<qreal, columnCount> need{};
    for (int c = 0; c < columnCount; ++c)
        need[c] = sheet_.advance(head_, heads_[c]);
    // Clock times are not measured row by row; this sample stands for them all.
    need[start] = std::max(need[start], sheet_.advance(body_, QStringLiteral("00:00")));
    for (const ListViewItem& row : setlist_.rows) {
        if (!row.item->isSong())
            continue;
        const auto cells = _cells(row);
        for (int c : {number, key, capo, tempo, duration})
            need[c] = std::max(need[c], sheet_.advance(body_, cells[c]));
    }
    qreal fixed = 0;
    for (int c : {number, key, capo, tempo, duration, start}) {
        // A start column that is off keeps the width 0 and takes nothing from the title and
        // artist.
        if (c == start && !clock_)
            continue;
        width_[c] = need[c] + (c == number ? pad_ * 1.5 : pad_);
        fixed += width_[c];
    }
    // The floor keeps the wrapping widths positive when the figures take nearly the whole sheet.
    // With a width of 500 and 200 fixed, 300 are left: 174 for titles and 126 for artists.
    const qreal rest = std::max(sheet_.width() - fixed, sheet_.pt(120));
    width_[title] = rest * 0.58;
    width_[artist] = rest - width_[title];
    qreal x = 0;
    for (int c = 0; c < columnCount; ++c) {
        x_[c] = x;
        x += width_[c];
    }
}

// Starts a page with the setlist's name and, if valid, its date, then sets the table's limits and
// puts the cursor at the top. It draws no column headers, since what comes next may be a section
// heading.
void BandCopy::openPage()
{
    page_ = sheet_.newPage();
    const QFontMetricsF m = sheet_.metrics(name_);
    sheet_.text(page_, QPointF(0, m.ascent()), setlist_.name, name_);
    if (setlist_.date.isValid()) {
        sheet_.textEndingAt(page_, sheet_.width(), m.ascent(),
                            QLocale().toString(setlist_.date, QLocale::LongFormat), small_,
                            quietInk);
    }
    const qreal line = m.lineSpacing() + sheet_.pt(3);
    sheet_.rule(page_, QLineF(0, line, sheet_.width(), line), 0.75);
    top_ = line + sheet_.pt(10);
    // Keeps one small line and 8 points free at the foot, outside the room that need() gives out.
    bottom_ = sheet_.height() - sheet_.metrics(small_).lineSpacing() - sheet_.pt(8);
    y_ = top_;
}

void BandCopy::need(qreal h, bool withHeaders)
{
    // With bottom_ at 700 and y_ at 680, a block of 30 would end at 710 and goes to a new page. At
    // the very top a block stays even if it is too tall, as another page would have no more room
    // and this one would be left empty.
    if (page_ >= 0 && (y_ + h <= bottom_ || y_ == top_))
        return;
    openPage();
    if (withHeaders)
        headers();
}

void BandCopy::headers()
{
    const QFontMetricsF m = sheet_.metrics(head_);
    for (int c = 0; c < columnCount; ++c) {
        if (c == start && !clock_)
            continue;
        const QString& text = heads_[c];
        if (c == title || c == artist)
            sheet_.text(page_, QPointF(x_[c], y_ + m.ascent()), text, head_, quietInk);
        else
            sheet_.textEndingAt(page_, cellEnd(c), y_ + m.ascent(), text, head_, quietInk);
    }
    y_ += m.lineSpacing() + sheet_.pt(2);
    sheet_.rule(page_, QLineF(0, y_, sheet_.width(), y_), 0.75, quietInk);
    y_ += sheet_.pt(3);
}

// Measures a song's row and hands back the wrapped texts, so that song() draws the very lines that
// were counted. cells gets one entry for each column, including a start column that is off, so it
// can be indexed by Column.
qreal BandCopy::songHeight(const ListViewItem& row, QList<QStringList>& cells,
                           QStringList& note) const
{
    const auto texts = _cells(row);
    qsizetype lines = 1;
    cells.clear();
    for (int c = 0; c < columnCount; ++c) {
        // Wrapping a pad short of the column's width keeps the text clear of the next column.
        if (c == title || c == artist)
            cells.append(sheet_.wrap(texts[c], c == title ? title_ : body_, width_[c] - pad_));
        else
            cells.append(QStringList{texts[c]});
        lines = std::max(lines, cells.last().size());
    }
    note.clear();
    // Each line of the note wraps by itself, from the title column to the right edge; empty lines
    // are dropped.
    for (const QString& part : row.item->details.split(u'\n', Qt::SkipEmptyParts))
        note += sheet_.wrap(part, note_, sheet_.width() - x_[title]);
    // A title of two lines with a note of one takes two body lines, one note line and 4 points.
    return lines * sheet_.metrics(body_).lineSpacing() +
           note.size() * sheet_.metrics(note_).lineSpacing() + sheet_.pt(4);
}

void BandCopy::song(const ListViewItem& row)
{
    QList<QStringList> cells;
    QStringList note;
    const qreal h = songHeight(row, cells, note);
    // Must come before any position is worked out from y_, because it may open a new page.
    need(h, true);
    const QFontMetricsF m = sheet_.metrics(body_);
    const qreal baseline = y_ + sheet_.pt(1.5) + m.ascent();
    for (int c = 0; c < columnCount; ++c) {
        if (c == start && !clock_)
            continue;
        // Every column starts on the same baseline, so figures stand beside the first line of a
        // wrapped title.
        qreal b = baseline;
        for (const QString& line : cells[c]) {
            if (c == title || c == artist)
                sheet_.text(page_, QPointF(x_[c], b), line, c == title ? title_ : body_);
            else
                sheet_.textEndingAt(page_, cellEnd(c), b, line, body_);
            b += m.lineSpacing();
        }
    }
    qsizetype lines = 1;
    for (const QStringList& cell : cells)
        lines = std::max(lines, cell.size());
    // Goes back from the baseline to the top of the text, down past the tallest cell, then to the
    // note's own baseline. With a baseline of 110.5, ascents of 9 and 8 and two lines of 12, the
    // note starts at 133.5.
    qreal b = baseline + lines * m.lineSpacing() - m.ascent() + sheet_.metrics(note_).ascent();
    for (const QString& line : note) {
        sheet_.text(page_, QPointF(x_[title], b), line, note_, quietInk);
        b += sheet_.metrics(note_).lineSpacing();
    }
    y_ += h;
    sheet_.rule(page_, QLineF(0, y_, sheet_.width(), y_), 0.4, lineInk);
}

// Sets the item's title as running text from the title column on, with no cells. It measures, asks
// for room and then draws, as song() does.
void BandCopy::instruction(const ListViewItem& row)
{
    const QFont font = fonts::condensed(10, QFont::Normal, true);
    const QFontMetricsF m = sheet_.metrics(font);
    const QStringList lines = sheet_.wrap(row.item->title, font, sheet_.width() - x_[title]);
    const qreal h = lines.size() * m.lineSpacing() + sheet_.pt(4);
    need(h, true);
    qreal b = y_ + sheet_.pt(1.5) + m.ascent();
    for (const QString& line : lines) {
        sheet_.text(page_, QPointF(x_[title], b), line, font, quietInk);
        b += m.lineSpacing();
    }
    y_ += h;
    sheet_.rule(page_, QLineF(0, y_, sheet_.width(), y_), 0.4, lineInk);
}

void BandCopy::sectionHeading(const ListViewItem& divider, bool withRows)
{
    const SetlistItem& item = *divider.item;
    QString pause;
    if (item.breakLength > 0) {
        pause = PaperText::tr("Break %1").arg(formatDuration(item.breakLength));
        if (divider.clock) {
            // The divider's clock is taken as the end of the break: a clock of 21:20 after a break
            // of 20 minutes gives 21:00–21:20.
            pause += QStringLiteral(", %1\u2013%2")
                         .arg(gig::formatClock(addSaturating(*divider.clock, -item.breakLength)),
                              gig::formatClock(*divider.clock));
        }
    }
    QString figures = PaperText::tr("%n song(s)", nullptr, int(divider.sectionSongs)) +
                      QStringLiteral(" \u00B7 ") + formatDuration(divider.sectionTime);
    if (item.target > 0) {
        //: The length a section should have and how its time meets it: "target 45:00, 3:30 over".
        figures +=
            QStringLiteral(" \u00B7 ") +
            PaperText::tr("target %1, %2")
                .arg(formatDuration(item.target), gig::fitText(divider.sectionTime, item.target));
    }
    const QStringList titleLines = sheet_.wrap(item.title, section_, sheet_.width());
    const qreal gap = sheet_.pt(12);
    // With rows to follow, room for the column headers and two body lines is asked for as well, so
    // that a heading is not left alone at the foot of a page.
    const qreal h = gap + (pause.isEmpty() ? 0 : sheet_.metrics(figures_).lineSpacing()) +
                    titleLines.size() * sheet_.metrics(section_).lineSpacing() +
                    sheet_.metrics(figures_).lineSpacing() + sheet_.pt(4) +
                    (withRows ? headersHeight() + sheet_.metrics(body_).lineSpacing() * 2 : 0);
    // No headers from need() here: they would stand above the heading, and the heading draws its
    // own below.
    need(h, false);
    // The gap only separates the heading from what is above it, so it is left out at the top of a
    // page, though h still counts it.
    if (y_ > top_)
        y_ += gap;
    if (!pause.isEmpty()) {
        const QFont font = fonts::condensed(10, QFont::Bold);
        const QFontMetricsF m = sheet_.metrics(font);
        sheet_.text(page_, QPointF(0, y_ + m.ascent()), pause, font, quietInk);
        y_ += m.lineSpacing();
    }
    const QFontMetricsF m = sheet_.metrics(section_);
    for (const QString& line : titleLines) {
        sheet_.text(page_, QPointF(0, y_ + m.ascent()), line, section_);
        y_ += m.lineSpacing();
    }
    const QFontMetricsF f = sheet_.metrics(figures_);
    sheet_.text(page_, QPointF(0, y_ + f.ascent()), figures, figures_, quietInk);
    y_ += f.lineSpacing() + sheet_.pt(4);
    if (withRows)
        headers();
}

// Sums up the songs only; breaks and instructions add nothing to the running time.
void BandCopy::totals()
{
    qint64 songs = 0;
    qint64 running = 0;
    for (const ListViewItem& row : setlist_.rows) {
        if (row.item->isSong()) {
            ++songs;
            // The time between songs is added after each one, the last included: three songs of
            // 200 with 30 between them make 690.
            running =
                addSaturating(running, addSaturating(row.item->duration, setlist_.timeBetween));
        }
    }
    QStringList lines{PaperText::tr("%n song(s)", nullptr, int(songs)) +
                      QStringLiteral(" \u00B7 ") +
                      PaperText::tr("running time %1").arg(formatDuration(running, true))};
    // A negative start means that none is set; the line needs both ends.
    if (setlist_.plan.start >= 0 && setlist_.endClock) {
        lines +=
            PaperText::tr("Starts %1, ends %2")
                .arg(gig::formatClock(setlist_.plan.start), gig::formatClock(*setlist_.endClock));
    }
    if (setlist_.plan.target > 0) {
        //: The running time the setlist should have, and how its running time meets it.
        lines += PaperText::tr("Target %1, %2")
                     .arg(formatDuration(setlist_.plan.target, true),
                          gig::fitText(running, setlist_.plan.target));
    }
    const QFontMetricsF m = sheet_.metrics(figures_);
    // Asked for as one block, so the lines of the totals stay together, and without column
    // headers, as no table rows follow.
    need(sheet_.pt(10) + lines.size() * m.lineSpacing(), false);
    y_ += sheet_.pt(10);
    for (const QString& line : lines) {
        sheet_.text(page_, QPointF(0, y_ + m.ascent()), line, figures_);
        y_ += m.lineSpacing();
    }
}

void BandCopy::layOut()
{
    // The start column needs both a start time and at least one row with a clock, otherwise it
    // would stand empty. This is settled first because the column widths depend on it.
    clock_ = setlist_.plan.start >= 0 &&
             std::any_of(setlist_.rows.cbegin(), setlist_.rows.cend(),
                         [](const ListViewItem& row) { return row.clock.has_value(); });
    measureColumns();
    // Opened here and not left to need(), since headers() below draws at once without asking for
    // room.
    openPage();
    for (const Section& section : sectionsOf(setlist_.rows)) {
        if (section.divider)
            sectionHeading(*section.divider, !section.rows.isEmpty());
        else
            headers();
        for (const ListViewItem* row : section.rows) {
            if (row->item->isSong())
                song(*row);
            else
                instruction(*row);
        }
    }
    totals();
    // Comes last, when all the pages exist.
    footPages(sheet_);
}

} // namespace

void layOutBandCopy(Sheet& sheet, const SetlistPaper& setlist)
{
    BandCopy(sheet, setlist).layOut();
}

} // namespace paper
