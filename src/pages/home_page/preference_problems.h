#pragma once

#include <QObject>

struct Settings;
class QWidget;

// Tells what went wrong with the stored preferences and was not told yet in this run: that they
// could not be read, that they could not be saved. The first save after a damaged store was
// read may fail too: one message says both.
class PreferenceProblems : public QObject {
    Q_OBJECT
public:
    PreferenceProblems(const Settings& settings, QWidget* window);

    // Now, or (later) once the current event is handled.
    enum class Tell { now, later };
    void tell(Tell when = Tell::later);

private:
    const Settings& settings_;
    QWidget* window_;
    bool loadProblemTold_ = false;
    bool saveProblemTold_ = false;
};
