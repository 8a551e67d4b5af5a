#pragma once

#include <QSlider>

// A horizontal slider of a few steps, drawn in the screens' colours: a groove, its part up to the
// handle in the primary colour, a tick under each step and a round handle. The platform's styles
// draw the groove and the ticks in shades of the window's colour, which a dark window all but
// hides. Keys, mouse and the handle's place stay the style's.
class StepSlider : public QSlider {
    Q_OBJECT
public:
    explicit StepSlider(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the style puts the handle for a value.
    QRect handleAt(int value) const;
};
