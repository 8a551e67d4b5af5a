#include "app.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QWidget>

#include <memory>

int main(int argc, char* argv[])
{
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
    parser.process(app);

    std::unique_ptr<QWidget> window(startUp(parser.value(settingsOption)));
    return app.exec();
}
