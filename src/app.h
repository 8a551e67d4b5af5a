#pragma once

#include <QString>

class QApplication;
class QWidget;
struct Settings;

// The application root: the program's name, look and home screen.
class MyApp {
public:
    // Names the application (also where the platform keeps its preferences).
    static void prepare(QApplication& app);
    // The home screen, the main window.
    static QWidget* build();
};

// Places and sizes the window from the settings, within the screen it opens on; it can never be
// made smaller than 800 by 600.
void placeWindow(QWidget* window, const Settings& settings);

// The start-up sequence up to a shown main window. settingsFile "" means the platform's store.
// The returned window belongs to the caller.
QWidget* startUp(const QString& settingsFile);
