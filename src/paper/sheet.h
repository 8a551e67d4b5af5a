#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace paper {

// The pages of a document laid out for one device before any is painted, so that every page can
// say how many there are. Lengths are in the device's units: pt() turns points into them, and
// fonts, whose sizes are in points, are measured for the device. The page is the device's paint
// rectangle (the paper within its margins), its top left corner at 0, 0.
class Sheet {
public:
    explicit Sheet(const QPaintDevice& device);

    qreal pt(qreal points) const { return points * perPoint_; }
    qreal width() const { return width_; }
    qreal height() const { return height_; }
    const QPaintDevice& device() const { return device_; }
    QFontMetricsF metrics(const QFont& font) const;
    qreal advance(const QFont& font, const QString& text) const;

    // The text broken into lines no wider than width: between words, and inside a word that is
    // wider than the width on its own. An empty text is one empty line.
    QStringList wrap(const QString& text, const QFont& font, qreal width) const;

    // Opens a new page and gives its index (from 0).
    int newPage();
    int pageCount() const { return int(pages_.size()); }
    // Adds a drawing to a page, painted after the page's earlier ones.
    using Drawing = std::function<void(QPainter&)>;
    void draw(int page, Drawing drawing);
    // Text from its base line's start; or ending at right.
    void text(int page, QPointF baseline, const QString& text, const QFont& font,
              const QColor& color = Qt::black);
    void textEndingAt(int page, qreal right, qreal baseline, const QString& text, const QFont& font,
                      const QColor& color = Qt::black);
    void rule(int page, QLineF line, qreal widthPoints, const QColor& color = Qt::black);

    // Paints the pages on device, one after another; false when painting could not begin or a
    // page could not be opened.
    bool paint(QPagedPaintDevice& device) const;

private:
    const QPaintDevice& device_;
    qreal perPoint_ = 1;
    qreal width_ = 0;
    qreal height_ = 0;
    std::vector<std::vector<Drawing>> pages_;
};

} // namespace paper
