#include "pages/widgets.h"

#include "pages/theme.h"

#include <QMouseEvent>
#include <QPainter>

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    emit clicked();
    QLabel::mousePressEvent(event);
}

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(2, 4, width() - 4, height() - 8);
    const qreal r = track.height() / 2;
    p.setPen(isChecked() ? Qt::NoPen : QPen(theme::mutedText(), 2));
    p.setBrush(isChecked() ? theme::primary() : theme::frameGrey());
    p.drawRoundedRect(track, r, r);
    const qreal knob = isChecked() ? track.height() - 8 : track.height() - 12;
    const qreal cx = isChecked() ? track.right() - r : track.left() + r;
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? theme::onColor : theme::mutedText());
    p.drawEllipse(QPointF(cx, track.center().y()), knob / 2, knob / 2);
    if (hasFocus()) {
        p.setPen(QPen(theme::primary(), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(rect().adjusted(0, 1, -1, -2), r + 2, r + 2);
    }
}
