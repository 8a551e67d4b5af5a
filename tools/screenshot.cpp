// Pictures of the program's screens for the README, made from the real widgets:
//   quillory-screenshot EXAMPLES_FOLDER OUTPUT_FOLDER [dark]
// With "dark", the pictures show the dark scheme and their names end in "-dark".
// Run it under the offscreen platform; the fonts are compiled in, so the pictures do not depend
// on the machine.
#include "app.h"
#include "core/app/service_locator.h"
#include "core/setlist/home_page_logic.h"
#include "offscreen_screen.h"
#include "pages/dialogs.h"
#include "pages/home_page/drawer.h"
#include "pages/home_page/home_page.h"
#include "pages/home_page/search_field.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    MyApp::prepare(app);
    const bool dark = argc == 4 && QByteArray(argv[3]) == "dark";
    if (argc != 3 && !dark) {
        std::fputs("usage: quillory-screenshot EXAMPLES_FOLDER OUTPUT_FOLDER [dark]\n", stderr);
        return 64;
    }
    // The offscreen platform's own screen is 800 by 800, and a window never opens larger than its
    // screen: the pictures are taken on a screen with room for the window.
    useUsualScreen();
    const QString suffix = dark ? QStringLiteral("-dark.png") : QStringLiteral(".png");
    const QString examples = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);

    QTemporaryDir prefs;
    Settings settings;
    settings.storeFile = prefs.filePath("quillory.ini");
    settings.sources = {{"Examples", examples}, {"Wedding Band", "/home/me/Songs/Wedding"}};
    settings.currentSource = "Examples";
    settings.winWidth = 1180;
    settings.winHeight = 640;
    settings.timeBetween = 20;
    settings.colorScheme = dark ? "dark" : "light";
    settings.save();

    auto* page = static_cast<MyHomePage*>(startUp(settings.storeFile));
    QObject::connect(page, &MyHomePage::sourceLoaded, &app, [&] {
        page->loadSetlist("Friday Pub");
        page->onSetlistClick(3, Qt::NoModifier);
        QTimer::singleShot(50, &app, [&] {
            const QString file = out + "/main-window" + suffix;
            if (!page->grab().save(file))
                std::fprintf(stderr, "could not write %s\n", qPrintable(file));
            // A search under way, the keyboard on its first match.
            page->searchField()->setFocus();
            page->searchField()->setText("tide");
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(page->searchField(), &down);
            page->grab().save(out + "/search" + suffix);
            page->searchField()->clear();
            // The divider dialog over the window.
            QTimer::singleShot(100, &app, [&] {
                if (TwoButtonDialog* dialog = TwoButtonDialog::current()) {
                    dialog->grab().save(out + "/divider-dialog" + suffix);
                    dialog->reject();
                }
                page->drawer()->open();
                QTimer::singleShot(400, &app, [&] {
                    page->grab().save(out + "/drawer" + suffix);
                    page->drawer()->close();
                    // Planning the gig: a start time and a target, sections with targets and a
                    // break, a note; once the drawer has slid away.
                    QTimer::singleShot(400, &app, [&] {
                        HomePageManager& hpm = *page->hpm;
                        hpm.setPlan({21 * 3600, 40 * 60});
                        hpm.setSectionTimes(0, 20 * 60, 0);
                        hpm.setSectionTimes(6, 12 * 60, 15 * 60);
                        hpm.setNote(2, "Capo 2, start with the chorus");
                        hpm.songUnselectAll();
                        hpm.songSelect(3);
                        hpm.modified = false; // a picture, not a change to keep
                        page->refresh();
                        page->grab().save(out + "/planning" + suffix);
                        // The check of the folder, once it has read the folder; then the
                        // settings.
                        page->openLibraryCheck();
                        QTimer::singleShot(300, &app, [&] {
                            page->grab().save(out + "/check" + suffix);
                            page->closeLibraryCheck();
                            page->openSettings();
                            QTimer::singleShot(100, &app, [&] {
                                page->grab().save(out + "/settings" + suffix);
                                app.quit();
                            });
                        });
                    });
                });
            });
            page->addNonSong(0, true);
        });
    });
    const int result = app.exec();
    delete page;
    return result;
}
