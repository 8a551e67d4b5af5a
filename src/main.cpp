#include "app.h"
#include "core/app/global_data.h"
#include "core/app/translation.h"
#include "pages/home_page/home_page.h"
#include "single_instance.h"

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

    // Help and version answer before the application starts, so that they need no display.
    for (int i = 1; i < argc; ++i) {
        const QByteArray word(argv[i]);
        if (word == "-h" || word == "--help") {
            std::fputs("usage: quillory [--settings FILE]\n"
                       "Builds setlists from folders of song files.\n\n"
                       "  --settings FILE  keep the preferences in this INI file instead of the\n"
                       "                   usual place\n"
                       "  -h, --help       show this help\n"
                       "  -v, --version    show the version\n",
                       stdout);
            return 0;
        }
        if (word == "-v" || word == "--version") {
            std::printf("Quillory %s\n", programVersion().toLocal8Bit().constData());
            return 0;
        }
    }

    QApplication app(argc, argv);
    installTranslation(); // before the preferences are read, which may have something to say
    MyApp::prepare(app);

    // Qt has taken its own options (-platform, -style...) out of the arguments by now.
    QCommandLineParser parser;
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption versionOption(
        QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption settingsOption(QStringLiteral("settings"), QString(),
                                            QStringLiteral("FILE"));
    // For the start-up benchmark only: report the time to a filled song list, then quit.
    const QCommandLineOption benchOption(QStringLiteral("quit-after-load"));
    parser.addOptions({helpOption, versionOption, settingsOption, benchOption});
    if (!parser.parse(app.arguments())) {
        std::fprintf(stderr, "quillory: %s (quillory --help lists the options)\n",
                     parser.errorText().toLocal8Bit().constData());
        return 2;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "quillory: takes no file or folder, only options (quillory --help "
                             "lists them)\n");
        return 2;
    }

    // One program per preference store: a second start brings the first window to the front.
    SingleInstance instance(parser.value(settingsOption));
    if (!instance.claim()) {
        std::printf("Quillory is already running with these preferences; its window was brought "
                    "to the front.\n");
        return 0;
    }
    std::unique_ptr<QWidget> window(startUp(parser.value(settingsOption)));
    QObject::connect(&instance, &SingleInstance::raiseRequested, window.get(), [&window] {
        QWidget* w = window.get();
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->show();
        w->raise();
        w->activateWindow();
    });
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
