// Time of one call of each operation of the window logic that a click or key press runs, on a
// song list of 20,000 rows and a setlist of 500 entries. The target is well under one frame
// (16 ms) each. Last, the check of the library with many setlist lines that name no song (median
// of 5).
#include "core/app/service_locator.h"
#include "core/library/library_check.h"
#include "core/output/create_html.h"
#include "core/setlist/home_page_logic.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const char* const words[] = {"night",   "River",  "golden", "road", "Heart", "blue",   "fire",
                             "morning", "Shadow", "dance",  "home", "wild",  "silver", "rain"};

QString phrase(QRandomGenerator& rng, int n)
{
    QStringList parts;
    for (int i = 0; i < n; ++i)
        parts << words[rng.bounded(int(std::size(words)))];
    return parts.join(' ');
}

// Median of several runs; prepare runs before each, untimed.
double timeIt(const std::function<void()>& prepare, const std::function<void()>& op, int runs = 21)
{
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        prepare();
        QElapsedTimer t;
        t.start();
        op();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// songCount songs of made-up titles in title order; every fourth one also in a book.
void fillLibrary(Source& source, int songCount, QRandomGenerator& rng)
{
    for (int i = 0; i < songCount; ++i) {
        const QString title = phrase(rng, 3) + QString::number(i);
        auto song =
            SetlistItem::song(title + ".cho", title, "The " + phrase(rng, 2), "r",
                              120 + rng.bounded(300), rng.bounded(6), 60 + rng.bounded(120));
        source.allSongs.items.append(song);
        if (i % 4 == 0)
            source.books.isEmpty() ? source.books.append(Setlist{"Big Book", {song}})
                                   : source.books[0].items.append(song);
    }
    std::sort(source.allSongs.items.begin(), source.allSongs.items.end(),
              [](const auto& a, const auto& b) { return a->title < b->title; });
}

// For the check of the library when setlists hold many lines that name no song: 150 misspelt
// file names and 150 instructions written as plain lines, each looked up against every file
// name for the nearest one.
LoadNotes linesWithoutSongs(const Source& source, int songCount, QRandomGenerator& rng)
{
    LoadNotes notes;
    SetlistNotes file{"Gig.txt", "Gig", 0, {}};
    for (int i = 0; i < 300; ++i) {
        QString text;
        if (i % 2 == 0) {
            text = songfile::baseName(source.allSongs.items[rng.bounded(songCount)]->fileName);
            text[text.size() / 2] = u'x';
        } else {
            text = "Tune to " + phrase(rng, 2) + " " + QString::number(i);
        }
        file.lines.append(LineNote{false, i + 1, i, text, {}, 0});
    }
    notes.setlists.append(file);
    return notes;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    setupServiceRegistry();
    auto global = ServiceLocator::get<GlobalDataManager>();
    auto manager = ServiceLocator::get<HomePageManager>();
    global->settings.timeBetween = 20;

    QRandomGenerator rng(7);
    Source& source = global->dataLayer.source;
    const int songCount = 20000;
    fillLibrary(source, songCount, rng);

    manager->loadSource("");
    QList<ListViewItem> setlist;
    for (int i = 0; i < 500; ++i) {
        if (i % 25 == 0)
            setlist.append(ListViewItem(SetlistItem::nonSong("Set", "", true)));
        else if (i % 25 == 12)
            setlist.append(ListViewItem(SetlistItem::nonSong("Talk", "", false)));
        else
            setlist.append(ListViewItem(source.allSongs.items[rng.bounded(songCount)]));
    }
    auto resetSetlist = [&] { manager->setlistRows = setlist; };
    resetSetlist();
    manager->updateSetlistContent();
    auto nothing = [] {};

    std::printf("song list: %lld rows, setlist: %lld entries; median of 21 calls\n",
                qsizetype(manager->sourceRows.size()), qsizetype(manager->setlistRows.size()));
    auto report = [](const char* what, double ms) { std::printf("%-34s %7.2f ms\n", what, ms); };
    const struct {
        const char* name;
        Sort request;
    } sorts[] = {{"sourceSort(title)", Sort::title},
                 {"sourceSort(artist)", Sort::artist},
                 {"sourceSort(tempo)", Sort::tempo},
                 {"sourceSort(energy)", Sort::energy}};
    for (const auto& s : sorts) {
        // Each run starts from the list's own order, as after a refill.
        report(s.name,
               timeIt([&] { manager->loadSourceAll(); }, [&] { manager->sourceSort(s.request); }));
    }
    manager->loadSource("");
    report("checkUsed", timeIt(nothing, [&] { manager->checkUsed(); }));
    report("updateSetlistContent", timeIt(nothing, [&] { manager->updateSetlistContent(); }));
    report("addSelectedToList (50 selected)", timeIt(
                                                  [&] {
                                                      resetSetlist();
                                                      for (int i = 0; i < 50; ++i)
                                                          manager->sourceSelect(i * 397);
                                                  },
                                                  [&] { manager->addSelectedToList(); }));
    resetSetlist();
    report("loadSource(a book of 5,000)",
           timeIt(nothing, [&] { manager->loadSource("Book\\Big Book"); }));
    manager->updateSetlistContent();
    report("createHTML (the document)", timeIt(nothing, [&] {
               createHTML(manager->printName(), manager->setlistRows, PrintOptions{true, 20, {}});
           }));

    const LoadNotes notes = linesWithoutSongs(source, songCount, rng);
    report("checkLibrary (300 lines, no song)",
           timeIt(
               nothing, [&] { check::checkLibrary(global->dataLayer, notes); }, 5));
    return 0;
}
