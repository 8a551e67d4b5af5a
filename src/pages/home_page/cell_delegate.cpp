#include "pages/home_page/cell_delegate.h"

#include "pages/home_page/rows_model.h"
#include "pages/theme.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <vector>

QFont cellFont()
{
    QFont f = theme::condensed();
    f.setPixelSize(14);
    return f;
}

namespace {

constexpr double unbounded = std::numeric_limits<double>::infinity();

// A width no narrower than the text in the cell font, found without laying the text out: the sum
// of its characters' own advances plus a quarter pixel each (kerning adds less than a tenth of a
// pixel per character in these fonts, ligatures make texts narrower). Only Latin-1 texts have
// one; any other text is unbounded and must be measured.
double _widthBound(QStringView text)
{
    static const std::array<double, 256> advance = [] {
        const QFontMetricsF metrics(cellFont());
        std::array<double, 256> a{};
        for (int c = 0x20; c < 0x100; ++c)
            a[c] = metrics.horizontalAdvance(QChar(c));
        return a;
    }();
    double bound = 0;
    for (QChar c : text.first(std::min<qsizetype>(text.size(), 2000))) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= 0x100)
            return unbounded;
        bound += advance[u] + 0.25;
    }
    return bound;
}

} // namespace

double measureColumn(qsizetype count, const std::function<QStringView(qsizetype)>& textAt)
{
    // Laying out 20,000 titles one by one takes a good part of a second, so only the texts that
    // may be the widest are measured, by their bounds. The text with the largest bound is
    // measured first; after it, only texts whose bound exceeds the width found so far can
    // change it.
    const QFontMetricsF metrics(cellFont());
    const auto measure = [&](qsizetype i) {
        return metrics.horizontalAdvance(visiblePart(textAt(i).toString())) + 25;
    };
    std::vector<double> bounds(size_t(count), 0.0);
    double width = 100;
    qsizetype widest = -1;
    for (qsizetype i = 0; i < count; ++i) {
        const double bound = _widthBound(textAt(i));
        if (bound == unbounded)
            width = std::max(width, measure(i));
        else if (widest < 0 || bound > bounds[size_t(widest)])
            widest = i;
        bounds[size_t(i)] = bound;
    }
    if (widest >= 0 && bounds[size_t(widest)] + 25 > width)
        width = std::max(width, measure(widest));
    for (qsizetype i = 0; i < count; ++i) {
        if (bounds[size_t(i)] != unbounded && bounds[size_t(i)] + 25 > width && i != widest)
            width = std::max(width, measure(i));
    }
    return width;
}

double measureColumn(const QStringList& texts)
{
    return measureColumn(texts.size(), [&](qsizetype i) { return QStringView(texts[i]); });
}

std::vector<int> fitColumns(const std::vector<ColumnRoom>& columns, int width)
{
    using Kind = ColumnRoom::Kind;
    std::vector<double> w;
    int title = -1;
    int artist = -1;
    for (size_t i = 0; i < columns.size(); ++i) {
        w.push_back(columns[i].natural);
        if (columns[i].kind == Kind::title)
            title = int(i);
        if (columns[i].kind == Kind::artist)
            artist = int(i);
    }
    double over = std::accumulate(w.cbegin(), w.cend(), 0.0) - width;
    const double text = title >= 0 && artist >= 0 ? w[title] + w[artist] : 0;
    if (over <= 0 && text > 0) {
        // Wide: Title and Artist grow in proportion and fill the row.
        w[title] *= (text - over) / text;
        w[artist] *= (text - over) / text;
    } else if (over > 0) {
        // Narrows the columns that `gives` picks toward target, each by the same share of what
        // it can give, until the row fits.
        const auto giveWay = [&](auto gives, auto target) {
            if (over <= 0)
                return;
            double slack = 0;
            for (size_t i = 0; i < columns.size(); ++i) {
                if (gives(columns[i]))
                    slack += std::max(0.0, w[i] - target(columns[i]));
            }
            if (slack <= 0)
                return;
            const double share = std::min(1.0, over / slack);
            for (size_t i = 0; i < columns.size(); ++i) {
                if (gives(columns[i]))
                    w[i] -= share * std::max(0.0, w[i] - target(columns[i]));
            }
            over -= share * slack;
        };
        const auto is = [](Kind kind) {
            return [kind](const ColumnRoom& c) { return c.kind == kind; };
        };
        const auto header = [](const ColumnRoom& c) { return c.header; };
        const auto content = [](const ColumnRoom& c) { return std::min(c.header, c.content); };
        const auto nothing = [](const ColumnRoom&) { return 0.0; };
        giveWay(is(Kind::optional), header);
        if (over > 0 && text > 0) {
            // Title and Artist keep their proportion while neither is at its least width.
            const double leastTitle = std::min(w[title], columns[title].header);
            const double leastArtist = std::min(w[artist], columns[artist].header);
            const double room = text - over;
            if (room >= leastTitle + leastArtist) {
                double t = room * w[title] / text;
                if (t < leastTitle)
                    t = leastTitle;
                else if (room - t < leastArtist)
                    t = room - leastArtist;
                w[title] = t;
                w[artist] = room - t;
                over = 0;
            } else {
                over -= text - leastTitle - leastArtist;
                w[title] = leastTitle;
                w[artist] = leastArtist;
            }
        }
        giveWay(is(Kind::standard), header);
        giveWay(
            [](const ColumnRoom& c) {
                return c.kind == Kind::optional || c.kind == Kind::standard;
            },
            content);
        giveWay(is(Kind::artist), nothing);
        giveWay(is(Kind::title), nothing);
    }
    std::vector<int> widths;
    for (double x : w)
        widths.push_back(std::max(0, int(std::floor(x + 1e-6))));
    return widths;
}

namespace {

// Centred texts stand clear of the lines anyway; narrow columns keep more of them.
int _inset(int alignment)
{
    return alignment & Qt::AlignHCenter ? columns::centredPadding / 2 : columns::textPadding / 2;
}

// Whether the text is cut in a cell of this width.
bool _isCut(const QString& text, const QFont& font, int width, int alignment)
{
    return !text.isEmpty() &&
           QFontMetrics(font).horizontalAdvance(text) > width - 2 * _inset(alignment);
}

void _paintCell(QPainter* p, const QRect& rect, const QString& text, const QColor& background,
                const QColor& color, int alignment, bool bold, bool bottomLine)
{
    p->save();
    p->fillRect(rect, background);
    QFont font = cellFont();
    if (bold)
        font.setWeight(QFont::Bold);
    p->setFont(font);
    p->setPen(color);
    const int inset = _inset(alignment);
    const QRect textRect = rect.adjusted(inset, 0, -inset, 0);
    // Most texts fit: their bound tells so without laying them out twice.
    const QString shown =
        !bold && _widthBound(text) <= textRect.width()
            ? text
            : QFontMetrics(font).elidedText(text, Qt::ElideRight, std::max(0, textRect.width()));
    p->drawText(textRect, alignment | Qt::TextSingleLine, shown);
    p->setPen(theme::cellLineGrey());
    p->drawLine(rect.topRight(), rect.bottomRight());
    if (bottomLine)
        p->drawLine(rect.bottomLeft(), rect.bottomRight());
    p->restore();
}

} // namespace

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    _paintCell(painter, option.rect, index.data(Qt::DisplayRole).toString(),
               index.data(Qt::BackgroundRole).value<QColor>(),
               index.data(Qt::ForegroundRole).value<QColor>(),
               index.data(Qt::TextAlignmentRole).toInt(), false, true);
    if (index.data(RowsModel::NoteRole).toBool()) {
        // A corner mark, as spreadsheets mark a cell with a comment.
        const QRect r = option.rect;
        const int size = 7;
        const QPointF corner[] = {QPointF(r.right() - size, r.top()), QPointF(r.right(), r.top()),
                                  QPointF(r.right(), r.top() + size)};
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme::colors().noteMark);
        painter->drawPolygon(corner, 3);
        painter->restore();
    }
    if (index.data(RowsModel::MissingRole).toBool()) {
        // A warning mark where the song's number would stand.
        const int size = std::min(option.rect.height() - 6, 18);
        const QRect mark(option.rect.center().x() - size / 2, option.rect.center().y() - size / 2,
                         size, size);
        theme::icon(QStringLiteral("report_problem"), theme::colors().missingText)
            .paint(painter, mark);
    }
}

QSize CellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return QSize(100, columns::rowHeight);
}

bool CellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                             const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::ToolTip && !index.data(Qt::ToolTipRole).isValid()) {
        const QString text = index.data(Qt::DisplayRole).toString();
        if (_isCut(text, cellFont(), option.rect.width(),
                   index.data(Qt::TextAlignmentRole).toInt())) {
            QToolTip::showText(event->globalPos(), text, view);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

ColumnHeader::ColumnHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsMovable(false);
    setHighlightSections(false);
    setFixedHeight(columns::rowHeight);
    setMinimumSectionSize(0);
    setStyleSheet(
        QStringLiteral("QHeaderView { background: %1; border: none; }").arg(theme::base().name()));
}

void ColumnHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const QAbstractItemModel* m = model();
    _paintCell(painter, rect, m->headerData(logicalIndex, Qt::Horizontal).toString(), theme::base(),
               theme::text(),
               m->headerData(logicalIndex, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), true,
               false);
}

QSize ColumnHeader::sizeHint() const
{
    return QSize(QHeaderView::sizeHint().width(), columns::rowHeight);
}

bool ColumnHeader::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int section = logicalIndexAt(help->pos());
        const QString text =
            section < 0 ? QString() : model()->headerData(section, Qt::Horizontal).toString();
        QFont bold = cellFont();
        bold.setWeight(QFont::Bold);
        if (_isCut(text, bold, sectionSize(section),
                   model()->headerData(section, Qt::Horizontal, Qt::TextAlignmentRole).toInt())) {
            QToolTip::showText(help->globalPos(), text, this);
            return true;
        }
    }
    return QHeaderView::viewportEvent(event);
}
