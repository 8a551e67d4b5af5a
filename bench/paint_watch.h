#pragma once

// Notes every paint of any widget, for the benchmarks that time from an input event to the end
// of the paint it causes.

#include <QEvent>
#include <QObject>

namespace benchlib {

class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

} // namespace benchlib
