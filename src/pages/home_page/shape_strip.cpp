#include "pages/home_page/shape_strip.h"

#include "pages/theme.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace {

constexpr int stripHeight = 86;
constexpr int legendHeight = 16;
constexpr int margin = 6;

} // namespace

ShapeStrip::ShapeStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("shapeStrip"));
    setFixedHeight(stripHeight);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Shape of the sets"));
    setAccessibleDescription(
        QStringLiteral("Energy and tempo of the setlist's songs, song by song; a click selects "
                       "the song."));
}

void ShapeStrip::setShape(SetShape shape, const QList<ListViewItem>& rows)
{
    shape_ = std::move(shape);
    rows_ = rows; // shared, not copied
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

void ShapeStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), theme::white);
    p.setPen(theme::frameGrey);
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    QFont small = theme::condensed(8);
    p.setFont(small);
    const QRectF plot = plotRect();
    const int n = int(shape_.points.size());
    if (n == 0) {
        p.setPen(theme::lightGrey);
        p.drawText(rect(), Qt::AlignCenter,
                   QStringLiteral("The energy and tempo of the setlist's songs show here."));
        return;
    }
    const double slot = plot.width() / n;
    const auto xOf = [&](int i) { return plot.left() + shape_.xOf(i, plot.width()); };

    // Section bands, every other one shaded, each headed by its title.
    for (size_t s = 0; s < shape_.sections.size(); ++s) {
        const ShapeSection& section = shape_.sections[s];
        const double left = plot.left() + section.first * slot;
        const double right = plot.left() + section.end * slot;
        if (s % 2 == 1)
            p.fillRect(QRectF(left, plot.top(), right - left, plot.height()),
                       QColor(0xF1, 0xF3, 0xF6));
        if (section.dividerRow >= 0) {
            p.setPen(QPen(theme::dividerGrey, 1));
            p.drawLine(QPointF(left, plot.top() - 2), QPointF(left, plot.bottom()));
            const QRectF label(left + 3, plot.top(), std::max(0.0, right - left - 4), 12);
            p.setPen(theme::dividerGrey);
            p.drawText(
                label, Qt::AlignLeft | Qt::AlignTop,
                QFontMetrics(small).elidedText(section.title, Qt::ElideRight, int(label.width())));
        }
    }
    // The selected songs.
    for (int i = 0; i < n; ++i) {
        const int row = shape_.points[size_t(i)].row;
        if (row < rows_.size() && rows_[row].selected)
            p.fillRect(QRectF(plot.left() + i * slot, plot.top(), slot, plot.height()),
                       QColor(0x21, 0x96, 0xF3, 0x40));
    }

    // Lines: energy on 0..maxEnergy, tempo on its own range; values of 0 are gaps.
    const double top = plot.top() + 14; // below the section titles
    const double span = plot.bottom() - 3 - top;
    const auto energyY = [&](qint64 e) {
        return plot.bottom() - 3 - span * double(e) / double(std::max<qint64>(shape_.maxEnergy, 1));
    };
    const auto tempoY = [&](qint64 t) {
        if (shape_.maxTempo == shape_.minTempo)
            return top + span / 2;
        return plot.bottom() - 3 - span * 0.1 -
               span * 0.85 * double(t - shape_.minTempo) /
                   double(shape_.maxTempo - shape_.minTempo);
    };
    p.setRenderHint(QPainter::Antialiasing);
    const auto drawLine = [&](auto value, auto y, const QPen& pen, bool squares) {
        QPainterPath path;
        bool open = false;
        for (int i = 0; i < n; ++i) {
            const qint64 v = value(shape_.points[size_t(i)]);
            if (v <= 0) {
                open = false;
                continue;
            }
            const QPointF at(xOf(i), y(v));
            if (open)
                path.lineTo(at);
            else
                path.moveTo(at);
            open = true;
        }
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.setPen(QPen(pen.color(), 1.2));
        p.setBrush(squares ? QBrush(theme::white) : QBrush(pen.color()));
        const double r = std::min(3.0, std::max(1.5, slot / 4));
        for (int i = 0; i < n; ++i) {
            const qint64 v = value(shape_.points[size_t(i)]);
            if (v <= 0)
                continue;
            const QPointF at(xOf(i), y(v));
            if (squares)
                p.drawRect(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r));
            else
                p.drawEllipse(at, r, r);
        }
    };
    QPen tempoPen(theme::buttonBlue, 1.5, Qt::DashLine);
    drawLine([](const ShapePoint& pt) { return pt.tempo; }, tempoY, tempoPen, true);
    drawLine([](const ShapePoint& pt) { return pt.energy; }, energyY, QPen(theme::onSurface, 2),
             false);

    // The legend.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(theme::onSurface);
    double x = margin + 2;
    const double y = legendHeight / 2.0 + 2;
    const auto legend = [&](const QPen& pen, const QString& text) {
        p.setPen(pen);
        p.drawLine(QPointF(x, y), QPointF(x + 16, y));
        p.setPen(theme::onSurface);
        const QRectF box(x + 20, 2, QFontMetrics(small).horizontalAdvance(text) + 4, legendHeight);
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
        x = box.right() + 12;
    };
    legend(QPen(theme::onSurface, 2), QStringLiteral("Energy (0\u2013%1)").arg(shape_.maxEnergy));
    if (shape_.maxTempo > 0)
        legend(
            tempoPen,
            shape_.minTempo == shape_.maxTempo
                ? QStringLiteral("Tempo %1").arg(shape_.minTempo)
                : QStringLiteral("Tempo (%1\u2013%2)").arg(shape_.minTempo).arg(shape_.maxTempo));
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
        text += QStringLiteral("\nEnergy ") +
                (point.energy > 0 ? QString::number(point.energy) : QStringLiteral("not given"));
        text += QStringLiteral(", tempo ") +
                (point.tempo > 0 ? QString::number(point.tempo) : QStringLiteral("not given"));
        QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}
