// The stage copy: for the floor, read from a few steps away. Each section on a page of its own
// under its divider's title, the song titles in bold in one size for the section, as large as
// lets it fit its page, the song's number and the key it is played in beside it, instructions in
// italics between the songs; nothing else.
#include "core/chart/transpose.h"
#include "paper/fonts.h"
#include "paper/layouts.h"
#include "paper/setlist_paper.h"

#include <QCoreApplication>

#include <algorithm>

namespace paper {
namespace {

constexpr int largest = 48;  // points of the titles
constexpr int smallest = 20; // below this a section goes on over pages

// One size of a section's titles, with what follows from it.
struct Setting {
    qreal size = 0;
    QFont title, side, instruction;
    qreal numberWidth = 0, keyWidth = 0, gap = 0, spacing = 0;
    qreal titleX = 0, titleWidth = 0;
};

Setting _setting(const Sheet& sheet, const Section& section, qreal size)
{
    Setting s;
    s.size = size;
    s.title = fonts::roboto(size, QFont::Bold);
    s.side = fonts::roboto(std::max(size * 0.55, 14.0));
    s.instruction = fonts::condensed(std::max(size * 0.6, 14.0), QFont::Normal, true);
    s.gap = sheet.pt(size * 0.3);
    s.spacing = sheet.pt(size * 0.22);
    s.numberWidth = sheet.advance(s.side, QStringLiteral("000"));
    for (const ListViewItem* row : section.rows) {
        if (row->item->isSong()) {
            const QString key = chart::keyReached(row->item->key, row->item->transpose);
            s.keyWidth = std::max(s.keyWidth, sheet.advance(s.side, key));
        }
    }
    s.titleX = s.numberWidth + s.gap;
    s.titleWidth = sheet.width() - s.titleX - (s.keyWidth > 0 ? s.keyWidth + s.gap : 0);
    return s;
}

// The lines of an entry at a setting, and their font.
struct Entry {
    const ListViewItem* row;
    QStringList lines;
    const QFont* font;
};

QList<Entry> _entries(const Sheet& sheet, const Section& section, const Setting& s)
{
    QList<Entry> entries;
    for (const ListViewItem* row : section.rows) {
        const bool song = row->item->isSong();
        const QFont& font = song ? s.title : s.instruction;
        entries.append({row, sheet.wrap(row->item->title, font, s.titleWidth), &font});
    }
    return entries;
}

qreal _height(const Sheet& sheet, const Entry& e)
{
    return e.lines.size() * sheet.metrics(*e.font).lineSpacing();
}

qreal _totalHeight(const Sheet& sheet, const QList<Entry>& entries, const Setting& s)
{
    qreal total = 0;
    for (const Entry& e : entries)
        total += _height(sheet, e) + s.spacing;
    return total;
}

// The heading of a section's page; the height it takes.
qreal _heading(Sheet& sheet, int page, const QString& title)
{
    const QFont font = fonts::condensed(26, QFont::Bold);
    const QFontMetricsF m = sheet.metrics(font);
    const QStringList lines = sheet.wrap(title, font, sheet.width());
    qreal y = 0;
    for (const QString& line : lines) {
        sheet.text(page, QPointF(0, y + m.ascent()), line, font);
        y += m.lineSpacing();
    }
    y += sheet.pt(4);
    sheet.rule(page, QLineF(0, y, sheet.width(), y), 1.5);
    return y + sheet.pt(14);
}

void _place(Sheet& sheet, int page, qreal top, const Entry& e, const Setting& s)
{
    const QFontMetricsF m = sheet.metrics(*e.font);
    const qreal baseline = top + m.ascent();
    // Drawn in reading order, which is the order a reader of the file takes the text in.
    const SetlistItem& item = *e.row->item;
    if (item.isSong() && e.row->number)
        sheet.textEndingAt(page, s.numberWidth, baseline, QString::number(*e.row->number), s.side,
                           quietInk);
    qreal y = baseline;
    for (const QString& line : e.lines) {
        sheet.text(page, QPointF(s.titleX, y), line, *e.font);
        y += m.lineSpacing();
    }
    if (!item.isSong())
        return;
    const QString key = chart::keyReached(item.key, item.transpose);
    if (!key.isEmpty())
        sheet.textEndingAt(page, sheet.width(), baseline, key, s.side);
}

void _layOutSection(Sheet& sheet, const Section& section, const QString& heading)
{
    int page = sheet.newPage();
    qreal top = _heading(sheet, page, heading);
    const qreal room = sheet.height() - top;
    // The largest whole size at which the section fits its page, found by halving: a larger
    // size never takes less room. None fits: the smallest, over pages.
    const auto fits = [&](int size) {
        const Setting s = _setting(sheet, section, size);
        return _totalHeight(sheet, _entries(sheet, section, s), s) <= room;
    };
    int low = smallest, high = largest; // low fits, or is the smallest
    if (fits(high)) {
        low = high;
    } else {
        while (high - low > 1) {
            const int mid = (low + high) / 2;
            (fits(mid) ? low : high) = mid;
        }
    }
    const Setting s = _setting(sheet, section, low);
    const QList<Entry> entries = _entries(sheet, section, s);
    qreal first = top; // where the page's first entry stands
    for (const Entry& e : entries) {
        const qreal h = _height(sheet, e);
        if (top + h > sheet.height() && top > first) {
            page = sheet.newPage();
            //: The heading of the pages over which a long section of the stage copy goes on.
            top = _heading(sheet, page, PaperText::tr("%1 (continued)").arg(heading));
            first = top;
        }
        _place(sheet, page, top, e, s);
        top += h + s.spacing;
    }
}

} // namespace

void layOutStageCopy(Sheet& sheet, const SetlistPaper& setlist)
{
    const QList<Section> sections = sectionsOf(setlist.rows);
    if (sections.isEmpty()) {
        _layOutSection(sheet, Section{}, setlist.name);
        return;
    }
    for (const Section& section : sections)
        _layOutSection(sheet, section,
                       section.divider ? section.divider->item->title : setlist.name);
}

} // namespace paper
