/*
 * Records each page as a list of drawing functions and replays them later on a paged device.
 * Callers open a page with newPage(), add to it by its index, and call paint() once the layout is
 * done. Text is measured against the device given at construction, which is kept by reference and
 * must outlive the sheet.
 */
#include "paper/sheet.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QTextLayout>

namespace paper {

// At 1200 dots per inch a point is 16.67 units, so pt(1.5) gives 25.
Sheet::Sheet(const QPaintDevice& device)
    : device_(device), perPoint_(device.logicalDpiY() / 72.0), width_(device.width()),
      height_(device.height())
{
}

QFontMetricsF Sheet::metrics(const QFont& font) const
{
    return QFontMetricsF(font, &device_);
}

qreal Sheet::advance(const QFont& font, const QString& text) const
{
    return metrics(font).horizontalAdvance(text);
}

QStringList Sheet::wrap(const QString& text, const QFont& font, qreal width) const
{
    if (text.isEmpty())
        return {QString()};
    QTextLayout layout(text, font, &device_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A width of zero or less becomes one unit.
        line.setLineWidth(std::max<qreal>(width, 1));
        // Trimming drops the blank at which a line was broken.
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

int Sheet::newPage()
{
    pages_.emplace_back();
    return int(pages_.size()) - 1;
}

void Sheet::draw(int page, Drawing drawing)
{
    // The index is not checked: it must come from newPage().
    pages_[size_t(page)].push_back(std::move(drawing));
}

void Sheet::text(int page, QPointF baseline, const QString& text, const QFont& font,
                 const QColor& color)
{
    // Captured by value, because the drawing runs long after the caller's arguments are gone.
    draw(page, [=](QPainter& p) {
        p.setFont(font);
        p.setPen(color);
        p.drawText(baseline, text);
    });
}

void Sheet::textEndingAt(int page, qreal right, qreal baseline, const QString& text,
                         const QFont& font, const QColor& color)
{
    this->text(page, QPointF(right - advance(font, text), baseline), text, font, color);
}

void Sheet::rule(int page, QLineF line, qreal widthPoints, const QColor& color)
{
    const qreal w = pt(widthPoints);
    draw(page, [=](QPainter& p) {
        p.setPen(QPen(color, w));
        p.drawLine(line);
    });
}

bool Sheet::paint(QPagedPaintDevice& device) const
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (size_t i = 0; i < pages_.size(); ++i) {
        // A paged device starts with its first page open.
        if (i > 0 && !device.newPage())
            return false;
        for (const Drawing& drawing : pages_[i]) {
            // Keeps one drawing's pen and font from reaching the next.
            painter.save();
            drawing(painter);
            painter.restore();
        }
    }
    return painter.end();
}

} // namespace paper
