/*
 * Paints a slider by hand while leaving its geometry to the style: handleAt asks the style for the
 * handle's rectangle at a value, and paintEvent takes the groove's ends, the filled part and the
 * ticks from the centres of such rectangles. What is drawn therefore lies where the style expects
 * the mouse. The size hints keep enough height for the ticks below the groove.
 */
#include "pages/settings_page/step_slider.h"

#include "pages/theme.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

constexpr double grooveHeight = 4;
constexpr double handleRadius = 8;
// Two pixels more than the handle's radius of 8, so the handle doesn't touch the ticks.
constexpr double tickGap = 10; // from the groove's middle to the top of a tick
constexpr double tickLength = 5;

} // namespace

StepSlider::StepSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setTickPosition(QSlider::TicksBelow);
}

QSize StepSlider::sizeHint() const
{
    // Room for the handle and, below the groove, the ticks.
    QSize size = QSlider::sizeHint();
    // The 15 pixels below the groove are doubled because the groove runs through the middle: 2 *
    // 15 + 2 gives at least 32.
    size.setHeight(std::max(size.height(), int(2 * (tickGap + tickLength)) + 2));
    return size;
}

QSize StepSlider::minimumSizeHint() const
{
    return QSize(QSlider::minimumSizeHint().width(), sizeHint().height());
}

QRect StepSlider::handleAt(int value) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.sliderPosition = value;
    option.sliderValue = value;
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

void StepSlider::paintEvent(QPaintEvent*)
{
    const theme::Colors& c = theme::colors();
    const QColor line = c.controlLine;
    const QColor filled = isEnabled() ? c.primary : c.controlLine;
    const QRect handle = handleAt(sliderPosition());
    // The groove's middle: the handle's, kept clear of the ticks below.
    const double y = std::min(double(handle.center().y()), height() - tickGap - tickLength - 1);
    const double left = handleAt(minimum()).center().x();
    const double right = handleAt(maximum()).center().x();
    const double at = handle.center().x();

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double r = grooveHeight / 2;
    p.setBrush(line);
    // Half the groove's thickness is added at each end, so the round caps lie beyond the end
    // positions.
    p.drawRoundedRect(QRectF(left - r, y - r, right - left + grooveHeight, grooveHeight), r, r);
    p.setBrush(filled);
    p.drawRoundedRect(QRectF(left - r, y - r, at - left + grooveHeight, grooveHeight), r, r);

    // The step is at least 1, or the loop below would never end.
    const int interval = tickInterval() > 0 ? tickInterval() : std::max(1, pageStep());
    for (int v = minimum(); v <= maximum(); v += interval) {
        const double x = handleAt(v).center().x();
        p.fillRect(QRectF(x - 1, y + tickGap, 2, tickLength), line);
    }

    if (hasFocus()) {
        QColor ring = c.primary;
        ring.setAlpha(0x50);
        p.setBrush(ring);
        p.drawEllipse(QPointF(at, y), handleRadius + 4, handleRadius + 4);
    }
    p.setBrush(filled);
    p.drawEllipse(QPointF(at, y), handleRadius, handleRadius);
}
