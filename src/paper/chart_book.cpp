// The chart book: a contents page (each entry with its song number, its title and the page its
// chart begins on; dividers and instructions as lines of their own), then the chart of each song
// of the set from a new page, moved by the entry's transposition, on as many pages as it takes,
// cut between the chart's blocks only.
#include "core/chart/chart_reader.h"
#include "core/chart/transpose.h"
#include "core/library/folder_reader.h"
#include "paper/chart_view.h"
#include "paper/fonts.h"
#include "paper/layouts.h"
#include "paper/setlist_paper.h"

#include <QDir>
#include <QPainter>

#include <memory>
#include <vector>

namespace paper {
namespace {

// A song's chart, and the blocks each of its pages begins with.
struct Chapter {
    chartview::Layout layout;
    QList<qsizetype> pageStarts;
};

chartview::Look _look(const Sheet& sheet)
{
    chartview::Look look = chartview::Look::make(
        {Qt::black, quietInk, QColor(0x0D, 0x3C, 0x8C), QColor(0xF9, 0xA8, 0x25)}, 11,
        &sheet.device());
    look.margin = 0; // the paper has margins of its own
    return look;
}

// The charts of the songs, read, parsed and moved on every core: the files are many, and nothing
// of this touches the fonts. Nothing for a song whose file could not be read, with why.
std::vector<chart::ChartFile> _readCharts(const SetlistPaper& setlist,
                                          const QList<const SetlistItem*>& songs)
{
    std::vector<chart::ChartFile> charts(size_t(songs.size()));
    if (setlist.folder.isEmpty())
        return charts;
    parallelFor(songs.size(), [&](qsizetype i, qsizetype) {
        const SetlistItem& item = *songs[i];
        chart::ChartFile& file = charts[size_t(i)];
        file =
            chart::readChartFile(QDir(setlist.folder).filePath(item.fileName), setlist.readOptions);
        if (file.chart && item.transpose != 0)
            file.chart = chart::transposed(*file.chart, item.transpose);
    });
    return charts;
}

chartview::Layout _layOutSong(const SetlistItem& item, const chart::ChartFile& file,
                              const chartview::Look& look, qreal width)
{
    if (!file.chart) {
        const QString why = file.error.isEmpty() ? PaperText::tr("no song folder") : file.error;
        //: In the chart book, in place of a chart whose file could not be read: the song's
        //: title and why.
        const QString message = PaperText::tr("%1: %2").arg(item.title, why);
        return chartview::layOutMessage(message, look, width);
    }
    return chartview::layOut(*file.chart, look, width);
}

// Where the pages of a chart begin: a block that would reach past the room goes to the next page,
// unless it is the page's first.
QList<qsizetype> _pageStarts(const chartview::Layout& layout, qreal room)
{
    QList<qsizetype> starts{0};
    qreal pageTop = 0;
    for (qsizetype b = 0; b < layout.blocks.size(); ++b) {
        const chartview::Block& block = layout.blocks[b];
        if (block.top + block.height - pageTop > room && b > starts.last()) {
            starts.append(b);
            pageTop = block.top;
        }
    }
    return starts;
}

class ChartBook {
public:
    ChartBook(Sheet& sheet, const SetlistPaper& setlist)
        : sheet_(sheet), setlist_(setlist),
          look_(std::make_shared<const chartview::Look>(_look(sheet)))
    {
    }
    void layOut();

private:
    qreal room() const { return sheet_.height() - sheet_.metrics(foot_).lineSpacing() * 2; }
    // The contents from page 0 on; with place false only counts its pages.
    int contents(bool place);
    void charts();

    Sheet& sheet_;
    const SetlistPaper& setlist_;
    // Shared with the drawings of the pages, which are painted after this is gone.
    const std::shared_ptr<const chartview::Look> look_;
    const QFont foot_ = fonts::condensed(9);
    const QFont heading_ = fonts::roboto(20, QFont::Bold);
    const QFont entry_ = fonts::roboto(11);
    QList<std::shared_ptr<const Chapter>> chapters_;
    QList<int> firstPages_; // of each chapter, from 1
};

int ChartBook::contents(bool place)
{
    const QFont divider = fonts::roboto(11, QFont::Bold);
    const QFont instruction = fonts::condensed(11, QFont::Normal, true);
    const qreal numberWidth = sheet_.advance(entry_, QStringLiteral("000")) + sheet_.pt(8);
    const qreal pageWidth = sheet_.advance(entry_, QStringLiteral("0000"));
    const qreal titleWidth = sheet_.width() - numberWidth - pageWidth - sheet_.pt(8);
    int pages = 1;
    int page = place ? sheet_.newPage() : 0;
    const QFontMetricsF h = sheet_.metrics(heading_);
    qreal y = 0;
    for (const QString& line : sheet_.wrap(setlist_.name, heading_, sheet_.width())) {
        if (place)
            sheet_.text(page, QPointF(0, y + h.ascent()), line, heading_);
        y += h.lineSpacing();
    }
    y += sheet_.pt(4);
    if (place)
        sheet_.rule(page, QLineF(0, y, sheet_.width(), y), 1);
    y += sheet_.pt(10);
    qsizetype chapter = 0;
    for (const ListViewItem& row : setlist_.rows) {
        const SetlistItem& item = *row.item;
        const QFont& font = item.isSong() ? entry_ : item.isDivider ? divider : instruction;
        const QFontMetricsF m = sheet_.metrics(font);
        const QStringList lines = sheet_.wrap(item.title, font, titleWidth);
        const qreal gap = item.isDivider ? sheet_.pt(8) : sheet_.pt(2);
        const qreal height = gap + lines.size() * m.lineSpacing();
        if (y + height > room() && y > 0) {
            ++pages;
            if (place)
                page = sheet_.newPage();
            y = 0;
        }
        y += gap;
        const qreal baseline = y + m.ascent();
        if (place) {
            // Drawn in reading order, which is the order a reader of the file takes the text in.
            if (row.number)
                sheet_.textEndingAt(page, numberWidth - sheet_.pt(8), baseline,
                                    QString::number(*row.number), entry_, quietInk);
            qreal b = baseline;
            for (const QString& line : lines) {
                sheet_.text(page, QPointF(numberWidth, b), line, font,
                            item.isInstruction ? quietInk : QColor(Qt::black));
                b += m.lineSpacing();
            }
            if (item.isSong()) {
                sheet_.textEndingAt(page, sheet_.width(), baseline,
                                    QString::number(firstPages_[chapter]), entry_);
            }
        }
        if (item.isSong())
            ++chapter;
        y += lines.size() * m.lineSpacing();
    }
    return pages;
}

void ChartBook::charts()
{
    for (const std::shared_ptr<const Chapter>& c : std::as_const(chapters_)) {
        const QList<chartview::Block>& blocks = c->layout.blocks;
        for (qsizetype p = 0; p < c->pageStarts.size(); ++p) {
            const qsizetype first = c->pageStarts[p];
            const qsizetype end =
                p + 1 < c->pageStarts.size() ? c->pageStarts[p + 1] : blocks.size();
            const qreal top = first < blocks.size() ? blocks[first].top : 0;
            sheet_.draw(sheet_.newPage(), [c, look = look_, first, end, top](QPainter& painter) {
                painter.translate(0, -top);
                chartview::paintBlocks(painter, c->layout, *look, first, end);
            });
        }
    }
}

void ChartBook::layOut()
{
    QList<const SetlistItem*> songs;
    for (const ListViewItem& row : setlist_.rows) {
        if (row.item->isSong())
            songs.append(row.item.get());
    }
    const std::vector<chart::ChartFile> files = _readCharts(setlist_, songs);
    for (qsizetype i = 0; i < songs.size(); ++i) {
        auto c = std::make_shared<Chapter>();
        c->layout = _layOutSong(*songs[i], files[size_t(i)], *look_, sheet_.width());
        c->pageStarts = _pageStarts(c->layout, room());
        chapters_.append(std::move(c));
    }
    // The contents' own pages come first, so the charts' pages are counted after them.
    firstPages_.fill(0, chapters_.size());
    int next = contents(false) + 1;
    for (qsizetype i = 0; i < chapters_.size(); ++i) {
        firstPages_[i] = next;
        next += int(chapters_[i]->pageStarts.size());
    }
    contents(true);
    charts();
    footPages(sheet_, setlist_.name);
}

} // namespace

void layOutChartBook(Sheet& sheet, const SetlistPaper& setlist)
{
    ChartBook(sheet, setlist).layOut();
}

} // namespace paper
