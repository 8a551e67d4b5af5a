#pragma once

#include "core/setlist/set_shape.h"

#include <QPen>
#include <QWidget>

class QPainter;

#include <optional>
#include <vector>

// The strip under the setlist that draws its shape: energy (a dark line with dots) and tempo (a
// blue dashed line) song by song, each section on its own band, headed by its divider's title.
// Songs without a value leave a gap in that line. A click selects the song of the nearest point.
class ShapeStrip : public QWidget {
    Q_OBJECT
public:
    explicit ShapeStrip(QWidget* parent = nullptr);

    // The shape to draw, the rows it was made of (for numbers, titles and selection).
    void setShape(SetShape shape, const QList<ListViewItem>& rows);
    const SetShape& shape() const { return shape_; }
    // The area the points stand in.
    QRectF plotRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The setlist row of the song whose point was clicked.
    void songClicked(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The parts of the picture, in the order they are painted over each other.
    void paintBands(QPainter& p, const QRectF& plot, const QFontMetrics& metrics) const;
    void paintSelection(QPainter& p, const QRectF& plot) const;
    void paintLines(QPainter& p, const QRectF& plot) const;
    void paintLegend(QPainter& p, const QFont& small) const;
    // One line of values (ys: of each column, or a gap), with markers where they stand apart.
    static void drawSeries(QPainter& p, const QRectF& plot, double step,
                           const std::vector<std::optional<double>>& ys, const QPen& pen,
                           bool squares);
    static QPen tempoPen();

    SetShape shape_;
    QList<ListViewItem> rows_;
    std::vector<bool> selected_; // of each point
};
