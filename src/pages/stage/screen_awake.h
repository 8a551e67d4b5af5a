#pragma once

#include <QObject>

// Keeps the screen from blanking while it lives: the desktop's screen saver is asked over D-Bus
// (org.freedesktop.ScreenSaver) to hold off, and released when this goes. Without a session bus
// or the service nothing happens and nothing fails.
class ScreenAwake : public QObject {
    Q_OBJECT
public:
    explicit ScreenAwake(const QString& reason, QObject* parent = nullptr);
    ~ScreenAwake() override;

    // Whether the screen saver answered and holds off now.
    bool holding() const { return cookie_ != 0; }

private:
    quint32 cookie_ = 0;
};
