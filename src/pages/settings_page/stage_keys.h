#pragma once

#include <QWidget>

struct StageOptions;
class QKeySequenceEdit;
class QSpinBox;

// The stage view's sizes and a pedal's keys on the settings screen: the smallest and largest size
// of a song's text, and a key for forward and one for back, each recorded by pressing it.
class StageKeys : public QWidget {
    Q_OBJECT
public:
    StageKeys(StageOptions* options, QWidget* parent);
    // Shows the options as they are now.
    void refresh();

signals:
    void changed();

private:
    StageOptions* options_;
    QSpinBox* smallest_;
    QSpinBox* largest_;
    QKeySequenceEdit* forward_;
    QKeySequenceEdit* back_;
};
