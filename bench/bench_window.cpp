// What the user waits for in the main window: from the input event (a click, a key, the wheel) to
// the end of the next paint it causes, on the real widgets, with 20,000 songs and a setlist of
// 5,000 entries. Each action runs 21 times after an untimed preparation; the median is reported.
// The target is one frame (16 ms) each.
//
//   quillory-bench-window [--songs N] [--rounds N]
//
// It runs on the display when there is one, offscreen otherwise.
#include "app.h"
#include "core/app/service_locator.h"
#include "library_maker.h"
#include "pages/home_page/cell_delegate.h"
#include "pages/home_page/home_page.h"
#include "pages/home_page/list_view.h"
#include "pages/home_page/rows_model.h"
#include "pages/home_page/search_field.h"
#include "pages/home_page/selector_popup.h"
#include "paint_watch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Stays null until main has the window loaded and shown. timeToPaint uses it unchecked, so no
// action may be timed before main sets it.
benchlib::PaintWatch* watch = nullptr;

// The time from the action's input events to the end of the paint they cause.
double timeToPaint(const std::function<void()>& action)
{
    QCoreApplication::processEvents(); // nothing left over from before
    // Runs the event loop for 10 ms more, so that short timers and repaints left by the
    // preparation are done before the clock starts; a late one would end the measurement too
    // early.
    QTest::qWait(10);
    // Cleared before the action, not after it: a paint that happens while the action is still
    // running must count, or the loop below would wait for another.
    watch->painted = false;
    QElapsedTimer t;
    t.start();
    action();
    // A paint event is handled whole before processEvents returns.
    while (!watch->painted && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Without any paint the loop gives up, and the figure is then 2000 ms or more rather than an
    // error.
    return t.nsecsElapsed() / 1e6;
}

// Sorts its own copy, so the caller's order is kept. v must not be empty. Of 21 values it takes
// index 10, the middle one; of an even count, say 4, it takes index 2, the upper of the two middle
// ones.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The number after name, or fallback when name is absent or is the last argument. Text that is no
// number gives 0, not fallback.
int argValue(const QStringList& args, const QString& name, int fallback)
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
}

// A folder of songs with a setlist "Big" of 5,000 songs, a divider every 25, and settings that
// open it in a window of 1200 by 800; the settings file.
QString makeLibrary(const QTemporaryDir& dir, int songs)
{
    const QString folder = dir.filePath("songs");
    benchlib::makeFolder(folder, songs, songs / 10);
    QByteArray big;
    // Lists the song files directly in the folder, not those under Setlists. As makeFolder uses a
    // fixed seed, the sorted names give the same setlist on each run with the same number of
    // songs.
    QStringList names = QDir(folder).entryList({"*.cho", "*.pro"}, QDir::Files, QDir::Name);
    for (int i = 0; i < 5000; ++i) {
        // i = 0 writes "Set 1", i = 25 "Set 2" and i = 4975 "Set 200": the dividers come on top of
        // the 5,000 songs, 5,200 lines in all.
        if (i % 25 == 0)
            big += "--- Set " + QByteArray::number(i / 25 + 1) + " ---\n";
        // With fewer than 5,000 songs the names start over: of 3,000, i = 3000 takes names[0]
        // again. There must be at least one song. Only the last suffix is cut off.
        big += QFileInfo(names[i % names.size()]).completeBaseName().toUtf8() + "\n";
    }
    // Has to come after makeFolder, which creates the Setlists directory; writeFile creates none.
    benchlib::writeFile(folder + "/Setlists/Big.txt", big);
    const QString ini = dir.filePath("bench.ini");
    benchlib::writeSettings(ini, folder, QSize(1200, 800));
    return ini;
}

// prepare runs before each round, not just once, because act changes the very state it is timed
// on: the sort, the selection, the setlist or an open popup.
struct Action {
    const char* name;
    std::function<void()> prepare;
    std::function<void()> act;
};

// The actions timed, each with its untimed preparation: a table, one entry each, which is as
// long as the actions are many.
QList<Action> windowActions(MyHomePage* page)
{
    // The lambdas below capture these pointers by value, since they run after this function has
    // returned. They must not be called once page is deleted.
    HomePageManager* hpm = page->hpm.get();
    ListView* left = page->sourceView();
    // The centre of the row's cell in column 1, in viewport coordinates, so clicks go to the
    // viewport and not to the view. The row must be scrolled into view for the click to land on
    // it.
    const auto rowPoint = [](ListView* view, int row) {
        return view->visualRect(view->model()->index(row, 1)).center();
    };
    // Finds the column by the title shown, so the order of columns does not matter. If no title
    // matches, nothing is clicked.
    const auto headerClick = [=](const char* title) {
        QHeaderView* header = left->horizontalHeader();
        for (int i = 0; i < header->count(); ++i) {
            if (left->model()->headerData(i, Qt::Horizontal).toString() == title) {
                // The middle of the section, away from the edges where a header is dragged to
                // resize: a section at 200 that is 80 wide is clicked at x = 240.
                const QPoint at(header->sectionViewportPosition(i) + header->sectionSize(i) / 2,
                                header->height() / 2);
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
                return;
            }
        }
    };
    const auto refreshed = [=] {
        page->refresh();
        QCoreApplication::processEvents();
    };
    const auto loadBig = [=] {
        hpm->loadSetlist("Big");
        page->calcSetlistWidths();
        refreshed();
    };
    const auto clearSetlist = [=] {
        hpm->clearSetlist();
        hpm->checkUsed();
        page->calcSetlistWidths();
        refreshed();
    };

    // Each sort is prepared by a click on another column's header, so that the timed click moves
    // the sort to a new column in every round.
    return QList<Action>{
        {"sort by Title", [=] { headerClick("Tempo"); }, [=] { headerClick("Title"); }},
        {"sort by Artist", [=] { headerClick("Title"); }, [=] { headerClick("Artist"); }},
        {"sort by Tempo", [=] { headerClick("Title"); }, [=] { headerClick("Tempo"); }},
        {"sort by Energy", [=] { headerClick("Title"); }, [=] { headerClick("Energy"); }},
        {"click a song",
         [=] {
             hpm->sourceUnselectAll();
             refreshed();
         },
         [=] { QTest::mouseClick(left->viewport(), Qt::LeftButton, {}, rowPoint(left, 3)); }},
        {"Shift-click 5,000 songs",
         [=] {
             left->scrollToTop();
             // This plain click on row 0 sets where the range starts; the timed Shift-click on row
             // 4999 then ends it, 5,000 rows counting both ends.
             QTest::mouseClick(left->viewport(), Qt::LeftButton, {}, rowPoint(left, 0));
             // Brings the last row into the viewport, as rowPoint needs, and keeps the scrolling
             // out of the timed part.
             left->scrollTo(left->model()->index(4999, 1));
             QCoreApplication::processEvents();
         },
         [=] {
             QTest::mouseClick(left->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                               rowPoint(left, 4999));
         }},
        {"add 5,000 songs (Return)",
         [=] {
             // Every round adds to an empty setlist; otherwise the list left by the round before
             // would be part of the work.
             clearSetlist();
             hpm->sourceUnselectAll();
             hpm->sourceSelectBetween(0, 4999);
             refreshed();
         },
         [=] { QTest::keyClick(page, Qt::Key_Return); }},
        {"delete 5,000 entries (Delete)",
         [=] {
             // The timed Delete removes the entries, so each round has to load them again.
             loadBig();
             hpm->songSelectBetween(0, int(hpm->setlistRows.size()) - 1);
             refreshed();
         },
         [=] { QTest::keyClick(page, Qt::Key_Delete); }},
        {"open the source selector",
         [=] {
             // The previous round leaves the popup open, and the timed click has to open it, not
             // meet one already there.
             if (QWidget* popup = QApplication::activePopupWidget())
                 popup->close();
         },
         [=] {
             auto* face = page->findChild<QToolButton*>("sourceSelector");
             QTest::mouseClick(face, Qt::LeftButton);
         }},
        {"type \"rock\", Return in the selector",
         [=] {
             if (QWidget* popup = QApplication::activePopupWidget())
                 popup->close();
             page->onListSelected(QString());
             // Opening the popup is not timed here. The timed part takes the active popup without
             // a null check, so it must be open by the time prepare ends.
             page->findChild<QToolButton*>("sourceSelector")->click();
             QCoreApplication::processEvents();
         },
         [=] {
             // The book is found by typing, then taken with Return.
             auto* popup = qobject_cast<SelectorPopup*>(QApplication::activePopupWidget());
             // The four letters and Return are all sent before timeToPaint looks at the flag, so
             // the figure covers the five keys together.
             QTest::keyClicks(popup->filterField(), "rock");
             QTest::keyClick(popup->filterField(), Qt::Key_Return);
         }},
        {"choose All Songs again",
         [=] {
             if (QWidget* popup = QApplication::activePopupWidget())
                 popup->close();
             // Starts from a book, so that choosing the first row really changes the list shown.
             page->onListSelected(QString("Book\\Rock"));
             page->findChild<QToolButton*>("sourceSelector")->click();
             QCoreApplication::processEvents();
         },
         [=] {
             auto* popup = qobject_cast<SelectorPopup*>(QApplication::activePopupWidget());
             QListView* list = popup->list();
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                               list->visualRect(list->model()->index(0, 0)).center());
         }},
        {"Down arrow in the song list",
         [=] {
             left->setFocus();
             // A fixed start, so each round makes the same move, from row 100 to 101.
             left->setCurrentRow(100);
         },
         [=] { QTest::keyClick(left, Qt::Key_Down); }},
        {"Ctrl+A in the song list",
         [=] {
             hpm->sourceUnselectAll();
             refreshed();
             left->setFocus();
         },
         [=] { QTest::keyClick(left, Qt::Key_A, Qt::ControlModifier); }},
        {"move 1,000 setlist rows (Alt+Down)",
         [=] {
             // Loading again restores the order that the last round's move changed, so the same
             // 1,000 rows, 0 to 999, move each time.
             loadBig();
             hpm->songUnselectAll();
             hpm->songSelectBetween(0, 999);
             refreshed();
             page->setlistView()->setFocus();
         },
         [=] { QTest::keyClick(page->setlistView(), Qt::Key_Down, Qt::AltModifier); }},
        {"scroll the song list (wheel)",
         [=] {
             if (QWidget* popup = QApplication::activePopupWidget())
                 popup->close();
             // Half way down there is room to scroll; at the bottom the wheel would move nothing
             // and no paint might follow.
             left->verticalScrollBar()->setValue(left->verticalScrollBar()->maximum() / 2);
             QCoreApplication::processEvents();
         },
         [=] {
             const QPoint at = left->viewport()->rect().center();
             // A vertical angle delta of -120 is one notch of a common mouse wheel, turned to
             // scroll down.
             QWheelEvent wheel(at, left->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             // sendEvent delivers at once and does not take ownership, so the event can live on
             // the stack.
             QApplication::sendEvent(left->viewport(), &wheel);
         }},
    };
}

} // namespace

int main(int argc, char* argv[])
{
    // Must be set before QApplication is constructed, which is when Qt picks its platform plugin.
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MyApp::prepare(app);
    const QStringList args = app.arguments();
    const int songs = argValue(args, "--songs", 20000);
    const int rounds = argValue(args, "--rounds", 21);

    QTemporaryDir dir;
    const QString ini = makeLibrary(dir, songs);
    auto* page = static_cast<MyHomePage*>(startUp(ini));
    {
        // The spy is connected only after startUp returns, so this relies on sourceLoaded being
        // emitted later, from the event loop that wait runs.
        QSignalSpy loaded(page, &MyHomePage::sourceLoaded);
        if (!loaded.wait(60000))
            qFatal("the folder did not load");
    }
    if (!QTest::qWaitForWindowExposed(page))
        qFatal("the window did not show");
    watch = new benchlib::PaintWatch;
    // Installed on the application, the filter sees the events of every widget, popups included,
    // not just the main window's.
    app.installEventFilter(watch);

    const QList<Action> actions = windowActions(page);
    ListView* left = page->sourceView();

    std::printf("%d songs, setlist of 5,000 entries, %s; from the input event to the end of "
                "the next paint, median of %d\n",
                songs, qEnvironmentVariableIsSet("DISPLAY") ? "on the display" : "offscreen",
                rounds);
    for (const Action& a : actions) {
        std::vector<double> ms;
        for (int r = 0; r < rounds; ++r) {
            a.prepare();
            QCoreApplication::processEvents();
            ms.push_back(timeToPaint(a.act));
        }
        std::printf("  %-38s %7.2f ms\n", a.name, median(ms));
    }
    // The part of each figure that any paint costs: a repaint of the song list asked for.
    std::vector<double> idle;
    // Measured through timeToPaint like the actions, so it carries the same overhead and can be
    // compared with them directly.
    for (int r = 0; r < rounds; ++r)
        idle.push_back(timeToPaint([&] { left->viewport()->update(); }));
    std::printf("  %-38s %7.2f ms  (baseline: one repaint of the song list)\n", "repaint only",
                median(idle));
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    // Deleted by hand so that the window is gone before app and the temporary folder, which are
    // destroyed when main returns.
    delete page;
    return 0;
}
