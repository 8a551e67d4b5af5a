#pragma once

// The screen of the offscreen platform, replaced from a test: the platform takes a new
// configuration while it runs.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QRect>
#include <QScreen>
#include <qpa/qplatformnativeinterface.h>

// One screen of this geometry in the window's pixels (a screen of 2,560 by 1,440 at twice the
// scale is 1,280 by 720 of them). False when the platform is not the offscreen one.
inline bool useScreen(const QRect& geometry)
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    using Configure = void (*)(const QJsonObject&, QPlatformNativeInterface*);
    const auto configure = reinterpret_cast<Configure>(
        native ? native->nativeResourceForIntegration("setConfiguration") : nullptr);
    if (!configure)
        return false;
    const QJsonObject screen{{"name", ""},
                             {"x", geometry.x()},
                             {"y", geometry.y()},
                             {"width", geometry.width()},
                             {"height", geometry.height()},
                             {"logicalDpi", 96},
                             {"logicalBaseDpi", 96},
                             {"dpr", 1.0}};
    configure(QJsonObject{{"screens", QJsonArray{screen}}}, native);
    // The platform tells the application of the change by an event.
    QCoreApplication::processEvents();
    return QGuiApplication::primaryScreen()->geometry() == geometry;
}

// The screen the window tests run on: larger than their windows.
inline bool useUsualScreen()
{
    return useScreen(QRect(0, 0, 1920, 1200));
}
