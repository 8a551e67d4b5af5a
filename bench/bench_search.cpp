// The search field: what a user waits for at each keystroke of a search, in the real window, over
// a song folder of 20,000 and of 100,000 songs; and what the search index costs in memory.
//
//   quillory-bench-search [--songs N[,N...]] [--rounds N]
//
// For each size a folder is generated as for the load benchmark (songs of about 2 KB; titles,
// artists and books made of 20 common words, so that the first letters typed match a large part
// of the library: the hard case). Then:
//   memory      the heap in use (glibc's mallinfo2) after reading the folder, with the sort ranks
//               the window makes, against the heap the search index adds
//   keystrokes  the window is started on the folder and, in each round, each of eight searches
//               is typed into the search field one key at a time, then taken back with Backspace;
//               every key is timed from the key event to the filtered list model (the field's
//               handler has run and the model has told the view what changed), and on to the end
//               of the paint it causes
//   baseline    one repaint of the song list, asked for, in the same window
// Medians and 95th percentiles over all keys of all rounds. The target is one frame (16 ms).
#include "app.h"
#include "core/app/service_locator.h"
#include "core/library/data_layer.h"
#include "library_maker.h"
#include "pages/home_page/cell_delegate.h"
#include "pages/home_page/home_page.h"
#include "pages/home_page/list_view.h"
#include "pages/home_page/rows_model.h"
#include "pages/home_page/search_field.h"
#include "paint_watch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <vector>

namespace {

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * p))];
}

size_t heapInUse()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}

QList<int> argList(const QStringList& args, const QString& name, QList<int> fallback)
{
    const qsizetype i = args.indexOf(name);
    if (i < 0 || i + 1 >= args.size())
        return fallback;
    QList<int> values;
    for (const QString& v : args[i + 1].split(','))
        values << v.toInt();
    return values;
}

// What the search index costs beside the library it indexes: heap and time to make it.
struct IndexCost {
    size_t libraryBytes = 0;
    size_t indexBytes = 0;
    double ms = 0;
};

IndexCost measureIndex(const QString& folder)
{
    IndexCost cost;
    const size_t before = heapInUse();
    auto library = std::make_unique<DataLayer>();
    library->loadSource(folder);
    const size_t loaded = heapInUse();
    QElapsedTimer made;
    made.start();
    library->prepareSearch();
    cost.ms = made.nsecsElapsed() / 1e6;
    cost.indexBytes = heapInUse() - loaded;
    cost.libraryBytes = loaded - before;
    return cost;
}

// The key that types c (a lower-case letter, a digit or a blank).
Qt::Key keyOf(char c)
{
    return c == ' '               ? Qt::Key_Space
           : c >= '0' && c <= '9' ? Qt::Key(Qt::Key_0 + (c - '0'))
                                  : Qt::Key(Qt::Key_A + (c - 'a'));
}

} // namespace

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MyApp::prepare(app);
    const QStringList args = app.arguments();
    const QList<int> sizes = argList(args, "--songs", {20000, 100000});
    const int rounds = argList(args, "--rounds", {5}).first();
    const char* const searches[] = {"golden road", "mo ri",   "the silver", "wedding night",
                                    "lonely 123",  "ec st 9", "jazz",       "highway zz"};

    benchlib::PaintWatch watch;
    app.installEventFilter(&watch);
    std::printf("search field, %s; each key from the key event to the filtered model and to the "
                "end of its paint, over %d rounds of %zu searches typed and taken back\n",
                qEnvironmentVariableIsSet("DISPLAY") ? "on the display" : "offscreen", rounds,
                std::size(searches));
    for (const int songs : sizes) {
        QTemporaryDir dir;
        const QString folder = dir.filePath("songs");
        benchlib::makeFolder(folder, songs, songs / 10);

        const IndexCost index = measureIndex(folder);

        const QString ini = dir.filePath("bench.ini");
        benchlib::writeSettings(ini, folder, QSize(1200, 800));
        ServiceLocator::reset();
        auto* page = static_cast<MyHomePage*>(startUp(ini));
        {
            QSignalSpy loaded(page, &MyHomePage::sourceLoaded);
            if (!loaded.wait(120000))
                qFatal("the folder did not load");
        }
        if (!QTest::qWaitForWindowExposed(page))
            qFatal("the window did not show");
        SearchField* field = page->searchField();
        field->setFocus();
        QCoreApplication::processEvents();

        std::vector<double> toModel, toPaint, repaint;
        qsizetype fewest = songs, most = 0;
        const auto timeKey = [&](Qt::Key key) {
            QCoreApplication::processEvents();
            watch.painted = false;
            QElapsedTimer t;
            t.start();
            QTest::keyClick(field, key, Qt::NoModifier);
            toModel.push_back(t.nsecsElapsed() / 1e6);
            while (!watch.painted && t.elapsed() < 2000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            toPaint.push_back(t.nsecsElapsed() / 1e6);
            fewest = std::min(fewest, page->hpm->sourceRows.size());
            most = std::max(most, page->hpm->sourceRows.size());
        };
        for (int r = 0; r < rounds; ++r) {
            for (const char* s : searches) {
                for (const char* c = s; *c; ++c) {
                    timeKey(keyOf(*c));
                }
                for (const char* c = s; *c; ++c)
                    timeKey(Qt::Key_Backspace);
            }
            QCoreApplication::processEvents();
            watch.painted = false;
            QElapsedTimer t;
            t.start();
            page->sourceView()->viewport()->update();
            while (!watch.painted && t.elapsed() < 2000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            repaint.push_back(t.nsecsElapsed() / 1e6);
        }
        std::printf("%d songs (rows shown while typing: %lld to %lld)\n", songs, qlonglong(fewest),
                    qlonglong(most));
        std::printf("  key to filtered model   median %6.2f ms   95th percentile %6.2f ms  (%zu "
                    "keys)\n",
                    percentile(toModel, 0.5), percentile(toModel, 0.95), toModel.size());
        std::printf("  key to painted window   median %6.2f ms   95th percentile %6.2f ms\n",
                    percentile(toPaint, 0.5), percentile(toPaint, 0.95));
        std::printf("  repaint only            median %6.2f ms  (baseline)\n",
                    percentile(repaint, 0.5));
        std::printf("  memory: library %.1f MB, search index %.1f MB (%.1f%% more), made in %.0f "
                    "ms\n",
                    double(index.libraryBytes) / 1e6, double(index.indexBytes) / 1e6,
                    100.0 * double(index.indexBytes) / double(index.libraryBytes), index.ms);
        delete page;
    }
    return 0;
}
