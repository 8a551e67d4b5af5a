#include "app.h"
#include "pages/home_page/home_page.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    MyApp::prepare(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds setlists from folders of song files."));
    parser.addHelpOption();
    const QCommandLineOption settingsOption(
        QStringLiteral("settings"),
        QStringLiteral("Keep the preferences in this INI file instead of the usual place."),
        QStringLiteral("FILE"));
    parser.addOption(settingsOption);
    // For the start-up benchmark only: report the time to a filled song list, then quit.
    QCommandLineOption benchOption(QStringLiteral("quit-after-load"));
    benchOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(benchOption);
    parser.process(app);

    std::unique_ptr<QWidget> window(startUp(parser.value(settingsOption)));
    if (parser.isSet(benchOption)) {
        auto* page = static_cast<MyHomePage*>(window.get());
        QObject::connect(page, &MyHomePage::sourceLoaded, &app, [page, &sinceStart, &app] {
            // Let the filled list paint before the clock stops.
            page->repaint();
            std::printf("%.1f\n", sinceStart.nsecsElapsed() / 1e6);
            std::fflush(stdout);
            QTimer::singleShot(0, &app, &QApplication::quit);
        });
    }
    return app.exec();
}
