#include "pages/home_page/shape_strip.h"

#include "pages/theme.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <optional>
#include <vector>

namespace {

constexpr int stripHeight = 86;
constexpr int legendHeight = 16;
constexpr int margin = 6;
constexpr double markerRadius = 3; // of the dots and squares at the points, at most

} // namespace

ShapeStrip::ShapeStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("shapeStrip"));
    setFixedHeight(stripHeight);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(tr("Shape of the sets"));
    setAccessibleDescription(
        tr("Energy and tempo of the setlist's songs, song by song; a click selects the song."));
}

void ShapeStrip::setShape(SetShape shape, const QList<ListViewItem>& rows)
{
    std::vector<bool> selected(shape.points.size());
    for (size_t i = 0; i < selected.size(); ++i)
        selected[i] = rows[shape.points[i].row].selected;
    rows_ = rows; // shared, not copied
    // Most changes of the window (the song list's) leave the strip as it is: no repaint then.
    if (shape == shape_ && selected == selected_)
        return;
    shape_ = std::move(shape);
    selected_ = std::move(selected);
    update();
}

QSize ShapeStrip::sizeHint() const
{
    return QSize(400, stripHeight);
}

QSize ShapeStrip::minimumSizeHint() const
{
    return QSize(100, stripHeight);
}

QRectF ShapeStrip::plotRect() const
{
    return QRectF(margin, legendHeight + 4, width() - 2 * margin,
                  height() - legendHeight - 4 - margin);
}

namespace {

// The y of each of columns columns of the plot (the mean of the values of its songs), or a gap
// where none of them has a value.
template <typename Value, typename Y>
std::vector<std::optional<double>> _columnYs(const SetShape& shape, int columns, Value value, Y y)
{
    const int n = int(shape.points.size());
    std::vector<std::optional<double>> ys(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        const int from = int(qint64(c) * n / columns);
        const int to = int(qint64(c + 1) * n / columns);
        double sum = 0;
        int count = 0;
        for (int i = from; i < to; ++i) {
            if (const qint64 v = value(shape.points[size_t(i)]); v > 0) {
                sum += double(v);
                ++count;
            }
        }
        if (count > 0)
            ys[size_t(c)] = y(sum / count);
    }
    return ys;
}

// One line through the columns' ys, left to right across plot, with a marker at each point
// (squares or dots) while the points stand apart.
void _drawLine(QPainter& p, const QRectF& plot, const std::vector<std::optional<double>>& ys,
               const QPen& pen, bool squares)
{
    const int columns = int(ys.size());
    const double step = plot.width() / columns;
    // Polylines, one for each run of columns with a value: much faster than a path.
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    std::vector<QPointF> run;
    run.reserve(size_t(columns));
    const auto flush = [&] {
        if (run.size() > 1)
            p.drawPolyline(run.data(), int(run.size()));
        run.clear();
    };
    for (int c = 0; c < columns; ++c) {
        if (!ys[size_t(c)]) {
            flush();
            continue;
        }
        run.emplace_back(plot.left() + (c + 0.5) * step, *ys[size_t(c)]);
    }
    flush();
    if (step < 4)
        return; // too close together for markers: the line says it
    p.setPen(QPen(pen.color(), 1.2));
    p.setBrush(squares ? QBrush(theme::base()) : QBrush(pen.color()));
    const double r = std::min(markerRadius, std::max(1.5, step / 4));
    for (int c = 0; c < columns; ++c) {
        if (!ys[size_t(c)])
            continue;
        const QPointF at(plot.left() + (c + 0.5) * step, *ys[size_t(c)]);
        if (squares)
            p.drawRect(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r));
        else
            p.drawEllipse(at, r, r);
    }
}

QPen _tempoPen()
{
    return QPen(theme::buttonBlue, 1.5, Qt::DashLine);
}

QPen _energyPen()
{
    return QPen(theme::onSurface(), 2);
}

} // namespace

void ShapeStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), theme::base());
    p.setPen(theme::frameGrey());
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setFont(theme::condensed(8));
    if (shape_.points.empty()) {
        p.setPen(theme::mutedText());
        p.drawText(rect(), Qt::AlignCenter,
                   tr("The energy and tempo of the setlist's songs show here."));
        return;
    }
    paintSections(p);
    paintSelection(p);
    paintLines(p);
    paintLegend(p);
}

void ShapeStrip::paintSections(QPainter& p) const
{
    // Section bands, every other one shaded, each headed by its title where there is room.
    const QRectF plot = plotRect();
    const double slot = plot.width() / double(shape_.points.size());
    const QFontMetrics metrics(p.font());
    double lastLine = -1;
    for (size_t s = 0; s < shape_.sections.size(); ++s) {
        const ShapeSection& section = shape_.sections[s];
        const double left = plot.left() + section.first * slot;
        const double right = plot.left() + section.end * slot;
        if (s % 2 == 1)
            p.fillRect(QRectF(left, plot.top(), right - left, plot.height()), theme::colors().band);
        if (section.dividerRow < 0 || left - lastLine < 2)
            continue; // one line a pixel is all that shows
        lastLine = left;
        p.setPen(QPen(theme::dividerGrey(), 1));
        p.drawLine(QPointF(left, plot.top() - 2), QPointF(left, plot.bottom()));
        if (right - left >= 24) {
            const QRectF label(left + 3, plot.top(), right - left - 4, metrics.height());
            p.setPen(theme::mutedText());
            p.drawText(label, Qt::AlignLeft | Qt::AlignTop,
                       metrics.elidedText(section.title, Qt::ElideRight, int(label.width())));
        }
    }
}

void ShapeStrip::paintSelection(QPainter& p) const
{
    // The selected songs, a band for each run of them.
    const QRectF plot = plotRect();
    const int n = int(shape_.points.size());
    const double slot = plot.width() / n;
    for (int i = 0; i < n;) {
        if (!selected_[size_t(i)]) {
            ++i;
            continue;
        }
        int end = i + 1;
        while (end < n && selected_[size_t(end)])
            ++end;
        p.fillRect(QRectF(plot.left() + i * slot, plot.top(), (end - i) * slot, plot.height()),
                   QColor(theme::selectionBlue().red(), theme::selectionBlue().green(),
                          theme::selectionBlue().blue(), 0x40));
        i = end;
    }
}

void ShapeStrip::paintLines(QPainter& p) const
{
    // Lines: energy on 0..maxEnergy, tempo on its own range; values of 0 are gaps. Where the
    // songs stand closer than two pixels, each two-pixel column shows the mean of its songs'
    // values: a long setlist draws as fast as a short one.
    const QRectF plot = plotRect();
    const int n = int(shape_.points.size());
    const int columns = std::min(n, std::max(1, int(plot.width() / 2)));
    // The highest point's marker and the line's width stay below the sections' titles.
    const double top = plot.top() + QFontMetrics(p.font()).height() + markerRadius + 1.5;
    const double span = plot.bottom() - 3 - top;
    const auto energyY = [&](double e) {
        return plot.bottom() - 3 - span * e / double(std::max<qint64>(shape_.maxEnergy, 1));
    };
    const auto tempoY = [&](double t) {
        if (shape_.maxTempo == shape_.minTempo)
            return top + span / 2;
        return plot.bottom() - 3 - span * 0.1 -
               span * 0.85 * (t - double(shape_.minTempo)) /
                   double(shape_.maxTempo - shape_.minTempo);
    };
    // Smooth lines where the points stand apart; a dense line draws several times faster without.
    p.setRenderHint(QPainter::Antialiasing, plot.width() / columns >= 4);
    _drawLine(p, plot,
              _columnYs(
                  shape_, columns, [](const ShapePoint& pt) { return pt.tempo; }, tempoY),
              _tempoPen(), true);
    _drawLine(p, plot,
              _columnYs(
                  shape_, columns, [](const ShapePoint& pt) { return pt.energy; }, energyY),
              _energyPen(), false);
}

void ShapeStrip::paintLegend(QPainter& p) const
{
    p.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetrics metrics(p.font());
    double x = margin + 2;
    const double y = legendHeight / 2.0 + 2;
    const auto legend = [&](const QPen& pen, const QString& text) {
        p.setPen(pen);
        p.drawLine(QPointF(x, y), QPointF(x + 16, y));
        p.setPen(theme::onSurface());
        const QRectF box(x + 20, 2, metrics.horizontalAdvance(text) + 4, legendHeight);
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
        x = box.right() + 12;
    };
    //: The legend of the line of the songs' energy (how lively they are): %1 is the highest.
    legend(_energyPen(), tr("Energy (0\u2013%1)").arg(shape_.maxEnergy));
    if (shape_.maxTempo > 0)
        legend(_tempoPen(),
               shape_.minTempo == shape_.maxTempo
                   ? tr("Tempo %1").arg(shape_.minTempo)
                   : tr("Tempo (%1\u2013%2)").arg(shape_.minTempo).arg(shape_.maxTempo));
}

void ShapeStrip::mousePressEvent(QMouseEvent* event)
{
    const QRectF plot = plotRect();
    const int i = shape_.pointAt(event->position().x() - plot.left(), plot.width());
    if (event->button() == Qt::LeftButton && i >= 0)
        emit songClicked(shape_.points[size_t(i)].row);
}

bool ShapeStrip::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QRectF plot = plotRect();
        const int i = shape_.pointAt(help->pos().x() - plot.left(), plot.width());
        if (i < 0) {
            QToolTip::hideText();
            return true;
        }
        const ShapePoint& point = shape_.points[size_t(i)];
        const ListViewItem& row = rows_[point.row];
        QString text =
            (row.number ? QString::number(*row.number) + QStringLiteral(". ") : QString()) +
            row.item->title.left(200);
        const QString notGiven = tr("not given");
        text += u'\n' + tr("Energy %1, tempo %2")
                            .arg(point.energy > 0 ? QString::number(point.energy) : notGiven,
                                 point.tempo > 0 ? QString::number(point.tempo) : notGiven);
        QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}
