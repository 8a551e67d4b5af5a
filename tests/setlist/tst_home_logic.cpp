// The logic behind the main window: selection, sorting, the song list's views and setlist editing.
#include "core/library/song_search.h"
#include "core/setlist/file_operations.h"
#include "core/setlist/gig_plan.h"
#include "core/setlist/set_shape.h"
#include "logic_fixture.h"
#include "test_files.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

// Drives the song list and setlist logic through its manager without a window and checks what
// comes out: row order, flags, figures, titles and the bytes of saved files. Apart from the test
// on the shape of the sets, each test builds its own LogicFixture, so no library, rows or
// selection pass from one test to the next. Tests that need files fill a temporary folder first
// and then have the fixture load it. The order matters where a file is written after loading, as
// that stands for a change from outside. Table tests take their rows from the slot of the same
// name ending in _data, and the two declarations here let Sort and DiskChange be column types
// there.
Q_DECLARE_METATYPE(Sort)
Q_DECLARE_METATYPE(DiskChange)

namespace {

// Setlist rows from a compact description: "s:Title:duration:energy", "d:Title", "i:Title".
void fillSetlist(LogicFixture& f, const QStringList& entries)
{
    // Rows go straight into the list, past the manager's editing methods. Nothing here computes
    // numbers, times or section figures, so a test that reads them calls updateSetlistContent or
    // an editing method afterwards.
    f.manager->setlistRows.clear();
    for (const QString& e : entries) {
        // The colon parts the fields, so a title can't hold one, and an entry needs at least a
        // kind and a title because p[1] is read directly. Duration and energy may be left out:
        // value() gives an empty string past the end, which toLongLong turns into 0. "s:a" is thus
        // a song a.cho with both at 0.
        const QStringList p = e.split(':');
        if (p[0] == "s")
            f.manager->setlistRows.append(ListViewItem(
                SetlistItem::song(p[1] + ".cho", p[1], QString(), QString(),
                                  p.value(2).toLongLong(), p.value(3).toLongLong(), 0)));
        else
            f.manager->setlistRows.append(
                ListViewItem(SetlistItem::nonSong(p[1], QString(), p[0] == "d")));
    }
}

// One flag per row in row order, so a single comparison checks both which rows are selected and
// how many rows there are.
QList<bool> selectedFlags(const QList<ListViewItem>& rows)
{
    QList<bool> s;
    for (const auto& r : rows)
        s << r.selected;
    return s;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is no test of
// its own: it fills the table for the slot named like it, which then runs once per table row.
class TestHomeLogic : public QObject {
    Q_OBJECT
private slots:
    void selection();
    void sortCycles_data();
    void sortCycles();
    void sortMovesWholeRows();
    void titlesSortInTheUsersLanguage_data();
    void titlesSortInTheUsersLanguage();
    void textOrderIsCodeUnitOrder();
    void views();
    void selectorList();
    void checkUsedCountsAnyCopy();
    void addSelectedFollowsShownOrder();
    void search_data();
    void search();
    void searchWorksOnShownRows();
    void narrowedSearchMatchesFreshSearch();
    void searchIndexFromElsewhere();
    void keyCapoTimeSorts();
    void moveItem_data();
    void moveItem();
    void numbering_data();
    void numbering();
    void sectionFigures();
    void nonSongEntries();
    void droppedEditLeavesStoredSetlist();
    void clockTimes();
    void notesAndSectionTimes();
    void shapeOfTheSets();
    void titleStates();
    void saveAndLoad();
    void failedSaveKeepsMark();
    void loadReadsTheFilesAsTheyAreNow();
    void filesChangedByOthers_data();
    void filesChangedByOthers();
    void copyNames_data();
    void copyNames();
};

void TestHomeLogic::selection()
{
    LogicFixture f;
    for (const char* t : {"a", "b", "c", "d", "e", "f"})
        f.addSong(t);
    f.manager->loadSourceAll();
    f.manager->sourceSelect(0);
    // The ends may come in either order, and both belong to the range. A range adds to the
    // selection: 4 to 2 takes rows 2, 3 and 4, while row 0 stays selected from before.
    f.manager->sourceSelectBetween(4, 2);
    QCOMPARE(selectedFlags(f.manager->sourceRows),
             QList<bool>({true, false, true, true, true, false}));
    f.manager->sourceUnselect(3);
    // A range whose ends are the same row takes just that row. Rows 0, 2 and 4 keep their
    // selection, and row 3 stays as it was just unselected.
    f.manager->sourceSelectBetween(5, 5);
    QCOMPARE(selectedFlags(f.manager->sourceRows),
             QList<bool>({true, false, true, false, true, true}));
    f.manager->sourceUnselectAll();
    QCOMPARE(selectedFlags(f.manager->sourceRows), QList<bool>(6, false));

    f.manager->addSelectedToList(); // nothing selected: still a change
    QVERIFY(f.manager->modified);
    f.manager->sourceSelectBetween(1, 2);
    f.manager->addSelectedToList();
    // The setlist side follows the same rule as the song list: a range given backwards takes both
    // of its ends.
    f.manager->songSelectBetween(1, 0);
    QCOMPARE(selectedFlags(f.manager->setlistRows), QList<bool>({true, true}));
    f.manager->songUnselectAll();
    QCOMPARE(selectedFlags(f.manager->setlistRows), QList<bool>({false, false}));
}

void TestHomeLogic::sortCycles_data()
{
    // The requests are made one after the other on a freshly loaded list; state and order are what
    // must hold after the last of them.
    QTest::addColumn<QList<Sort>>("requests");
    QTest::addColumn<Sort>("state");
    QTest::addColumn<QStringList>("order");
    using L = QList<Sort>;
    // Songs: title, artist, tempo, energy.
    QTest::newRow("title") << L{Sort::title} << Sort::title
                           << QStringList({"Alpha", "alpha", "beta"});
    QTest::newRow("artist") << L{Sort::artist} << Sort::artist
                            << QStringList({"alpha", "beta", "Alpha"});
    // Tempos are 0 for Alpha, 90 for beta and 120 for alpha. A song without a tempo counts as 0
    // and so comes first in ascending order.
    QTest::newRow("tempo once") << L{Sort::tempo} << Sort::tempoInc
                                << QStringList({"Alpha", "beta", "alpha"});
    QTest::newRow("tempo twice") << L{Sort::tempo, Sort::tempo} << Sort::tempoDec
                                 << QStringList({"alpha", "beta", "Alpha"});
    // The third request for the same column turns the order back to ascending, so requests
    // alternate between the two directions. The sort by title before them has no effect on where
    // the cycle starts.
    QTest::newRow("tempo three times") << L{Sort::title, Sort::tempo, Sort::tempo, Sort::tempo}
                                       << Sort::tempoInc << QStringList({"Alpha", "beta", "alpha"});
    // Only a repeat of the same column flips the direction. Energies are beta 0, alpha 3 and Alpha
    // 5, so a first request for energy gives that order even right after a tempo sort.
    QTest::newRow("energy after tempo starts ascending")
        << L{Sort::tempo, Sort::energy} << Sort::energyInc
        << QStringList({"beta", "alpha", "Alpha"});
    QTest::newRow("energy twice") << L{Sort::energy, Sort::energy} << Sort::energyDec
                                  << QStringList({"Alpha", "alpha", "beta"});
    // The descending state of energy does not carry over to tempo: the new column starts ascending
    // again.
    QTest::newRow("tempo after energy starts ascending")
        << L{Sort::energy, Sort::energy, Sort::tempo} << Sort::tempoInc
        << QStringList({"Alpha", "beta", "alpha"});
    QTest::newRow("title twice stays ascending")
        << L{Sort::title, Sort::title} << Sort::title << QStringList({"Alpha", "alpha", "beta"});
    // tempoInc is a value that sortState takes, while the request for that column is Sort::tempo.
    // Passed as a request it must leave both the state and the order of the title sort alone.
    QTest::newRow("a state is no request")
        << L{Sort::title, Sort::tempoInc} << Sort::title << QStringList({"Alpha", "alpha", "beta"});
}

void TestHomeLogic::sortCycles()
{
    QFETCH(QList<Sort>, requests);
    QFETCH(Sort, state);
    QFETCH(QStringList, order);
    LogicFixture f;
    // Each column puts these three in a different order, so a sort by the wrong column can't pass
    // by chance. Alpha and alpha differ only in case, which shows how a tie between titles falls.
    f.addSong("beta", 0, 0, 90, "Mo");
    f.addSong("Alpha", 0, 5, 0, "Zed");
    f.addSong("alpha", 0, 3, 120, "Ann");
    f.manager->loadSourceAll();
    for (Sort r : requests)
        f.manager->sourceSort(r);
    QCOMPARE(f.manager->sortState, state);
    QCOMPARE(titlesOf(f.manager->sourceRows), order);
    // The library's own list is never reordered.
    QCOMPARE(titlesOf(f.manager->sourceRows).size(), 3);
    // The songs were added as beta, Alpha, alpha, yet Alpha stands first in the library whatever
    // the requests did to the rows. Sorting must touch the rows alone.
    QCOMPARE(f.global->getAllSongs().items[0]->title, "Alpha");

    // Loading a view drops the sort state, so the next request for tempo or energy starts
    // ascending.
    f.manager->loadSource("");
    QCOMPARE(f.manager->sortState, Sort::original);
}

void TestHomeLogic::sortMovesWholeRows()
{
    LogicFixture f;
    f.addSong("b");
    f.addSong("a");
    f.manager->loadSource("");
    // Both songs have the same artist, so either may end up first. The test therefore remembers
    // the title of the row it marks instead of assuming one.
    f.manager->sourceSort(Sort::artist); // equal keys: any order
    f.manager->sourceRows[0].selected = true;
    const QString selectedTitle = f.manager->sourceRows[0].item->title;
    f.manager->sourceSort(Sort::title);
    // The flag must have travelled with its song. A sort that moved only the items and left the
    // flags at their positions would fail here whenever the two rows changed places.
    for (const auto& r : std::as_const(f.manager->sourceRows))
        QCOMPARE(r.selected, r.item->title == selectedTitle);

    LogicFixture empty;
    // With no rows to sort the request still counts: the state moves on to ascending energy and
    // the list stays empty.
    empty.manager->sourceSort(Sort::energy);
    QCOMPARE(empty.manager->sortState, Sort::energyInc);
    QVERIFY(empty.manager->getSourceTitles().isEmpty());
}

// Title and artist sort in the user's language, case and accents aside, whether the rows are songs
// of the library (sorted by ranks) or not (sorted by their texts); the library keeps its order.
void TestHomeLogic::titlesSortInTheUsersLanguage_data()
{
    QTest::addColumn<bool>("inLibrary");
    QTest::newRow("songs of the library") << true;
    QTest::newRow("other rows") << false;
}

void TestHomeLogic::titlesSortInTheUsersLanguage()
{
    QFETCH(bool, inLibrary);
    // The default locale belongs to the whole process, so the one in force is kept here and set
    // again on the last line of the test.
    const QLocale before;
    // With accents aside, Ölmeyi files under O and comes before Omega, since l precedes m, and "Ça
    // plane pour moi" comes before Cello, since a precedes e. By code units the accented titles
    // would all stand after Zebra.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QStringList titles{"Zebra",          "Ölmeyi", "banana", "Ça plane pour moi",
                             "Águas de Março", "apple",  "Omega",  "Cello",
                             "Apple"};
    LogicFixture f;
    for (const QString& t : titles) {
        // The title serves as the artist too, so one expected list does for both sorts.
        const auto song = SetlistItem::song(t + ".cho", t, t, QString(), 0, 0, 0);
        if (inLibrary)
            f.global->dataLayer.source.addSong(song);
        else
            f.manager->sourceRows.append(ListViewItem(song));
    }
    if (inLibrary) {
        // The library orders by code unit, where Ö (U+00D6) lies above the other first letters
        // used here: Z, the lower case ones, Á (U+00C1) and Ç (U+00C7). This shows that the
        // language order below is made for the rows and not taken over from the library.
        QCOMPARE(f.global->getAllSongs().items.last()->title, "Ölmeyi"); // code units
        f.manager->loadSourceAll();
    }
    const QStringList expected{"Águas de Março", "Apple",  "apple", "banana", "Ça plane pour moi",
                               "Cello",          "Ölmeyi", "Omega", "Zebra"};
    f.manager->sourceSort(Sort::title);
    QCOMPARE(titlesOf(f.manager->sourceRows), expected);
    // Reversing puts apple before Apple again and every other pair the wrong way round. The artist
    // sort must still give the same list, so the order of texts equal but for case can't come from
    // the order the rows had before.
    std::reverse(f.manager->sourceRows.begin(), f.manager->sourceRows.end());
    f.manager->sourceSort(Sort::artist);
    QCOMPARE(f.manager->getSourceArtists(), expected);
    QLocale::setDefault(before);
}

// The order of texts where no language decides (the Time column): their code units.
void TestHomeLogic::textOrderIsCodeUnitOrder()
{
    // Long shared starts, texts shorter than eight units, NUL and units above 0x7FFF.
    const QStringList titles{"abcdefgh1",
                             "abcdefgh",
                             "abcdefgi",
                             "abcdefg",
                             "a",
                             QString("a") + QChar(0),
                             "",
                             "The Night",
                             "The Nigh",
                             "Z",
                             QString::fromUtf16(u"\uFFFF"),
                             QString::fromUtf16(u"\U0001F3B8"),
                             QString::fromUtf16(u"\u00E9t\u00E9")};
    LogicFixture f;
    for (const QString& t : titles) {
        auto song = SetlistItem::song("f", t, t, QString(), 0, 0, 0);
        // Title and time hold the same text: the sort goes by time, and the titles then show which
        // order came out.
        song->time = t;
        f.manager->sourceRows.append(ListViewItem(song));
    }
    // QString compares by code unit, so a plain std::sort gives the reference. Capitals come
    // before small letters, "a" before "a" with a NUL after it, and "abcdefgh" before "abcdefgh1".
    // The guitar sign, stored as a surrogate pair starting with 0xD83C, comes before U+FFFF
    // although its code point is higher.
    QStringList expected = titles;
    std::sort(expected.begin(), expected.end());
    f.manager->sourceSort(Sort::time);
    QCOMPARE(titlesOf(f.manager->sourceRows), expected);
}

void TestHomeLogic::views()
{
    LogicFixture f;
    auto a = f.addSong("A");
    auto b = f.addSong("B");
    f.global->dataLayer.source.addToBook("Rock", b);
    f.global->dataLayer.source.addToBook("Book\\Live", a);
    f.global->dataLayer.source.addToSetlist("Gig", SetlistItem::nonSong("Set", "", true));
    f.global->dataLayer.source.addToSetlist("Gig", b);
    f.global->dataLayer.source.addToSetlist("Gig", SetlistItem::nonSong("Talk", "", false));
    f.global->dataLayer.source.addToSetlist("Gig", a);
    // The row is added without the manager's help, so used flags can only come from the loading of
    // a view below, which compares its songs with the setlist rows.
    f.manager->setlistRows.append(ListViewItem(a));

    f.manager->loadSource("");
    QCOMPARE(titlesOf(f.manager->sourceRows), QStringList({"A", "B"}));
    QCOMPARE(f.manager->sourceRows[0].used, true);
    QCOMPARE(f.manager->sourceRows[1].used, false);
    QCOMPARE(f.manager->viewKind, ViewKind::allSongs);
    QVERIFY(f.manager->sourceRows[0].item == a); // shared, not copied

    // This view lists the same songs as the one before but leaves the used flags off: A is still
    // in the setlist, yet its row says false.
    f.manager->loadSourceAll();
    QCOMPARE(titlesOf(f.manager->sourceRows), QStringList({"A", "B"}));
    QCOMPARE(f.manager->sourceRows[0].used, false);

    f.manager->loadSource("Book\\Rock");
    QCOMPARE(titlesOf(f.manager->sourceRows), QStringList({"B"}));
    QCOMPARE(f.manager->viewName, "Rock");
    QCOMPARE(f.manager->viewKind, ViewKind::book);

    f.manager->loadSource("Book\\Book\\Live"); // only the first five characters go
    QCOMPARE(titlesOf(f.manager->sourceRows), QStringList({"A"}));
    QCOMPARE(f.manager->viewName, "Book\\Live");

    f.manager->loadSource("Gig");
    // Of the four entries only the two songs show, in setlist order and not by title. The divider
    // and the instruction are left out.
    QCOMPARE(titlesOf(f.manager->sourceRows), QStringList({"B", "A"}));
    QCOMPARE(f.manager->viewKind, ViewKind::setlist);
    QCOMPARE(f.manager->sourceRows[1].used, true);

    // An unknown name is no error: the view becomes an empty setlist view under that name, and the
    // rows of the view before are gone.
    f.manager->loadSource("No such list");
    QVERIFY(f.manager->sourceRows.isEmpty());
    QCOMPARE(f.manager->viewName, "No such list");
    QCOMPARE(f.manager->viewKind, ViewKind::setlist);
}

void TestHomeLogic::selectorList()
{
    LogicFixture f;
    // Even an empty library offers one choice, the default item, which stands for all songs.
    QCOMPARE(f.manager->getSelectorList(), QList<SelectorItem>({SelectorItem{}}));
    auto s = f.addSong("s");
    f.global->dataLayer.source.addToSetlist("b-list", s);
    f.global->dataLayer.source.addToSetlist("A-list", s);
    f.global->dataLayer.source.addToBook("zz", s);
    f.global->dataLayer.source.addToBook("Rock", s);
    // Books and setlists were added against their order. The list must still give all songs first,
    // then the books by name, then the setlists by name.
    const QList<SelectorItem> expected{
        {"", false}, {"Rock", true}, {"zz", true}, {"A-list", false}, {"b-list", false}};
    QCOMPARE(f.manager->getSelectorList(), expected);
    QCOMPARE(selectorValue(expected[0]), "");
    QCOMPARE(selectorValue(expected[1]), "Book\\Rock");
    QCOMPARE(selectorValue(expected[3]), "A-list");
}

void TestHomeLogic::checkUsedCountsAnyCopy()
{
    LogicFixture f;
    f.addSong("A");
    f.addSong("B");
    f.manager->loadSource("");
    f.manager->sourceSelect(0);
    f.manager->addSelectedToList();
    // The same song is added a second time: being used does not keep it from being selected and
    // added again.
    f.manager->sourceSelect(0);
    f.manager->addSelectedToList();
    f.manager->addNonSong(0, "Set", "", true);
    QCOMPARE(f.manager->setlistRows.size(), 3);
    // The rows are Set, A, A. Taking out row 1 leaves one copy of A, so the song must stay marked
    // as used.
    f.manager->songSelect(1);
    f.manager->removeSelectedFromList();
    QCOMPARE(f.manager->sourceRows[0].used, true);
    QCOMPARE(f.manager->sourceRows[1].used, false);
    // The other copy has moved up to row 1. With it the last A goes, and only now may the mark be
    // cleared.
    f.manager->songSelect(1);
    f.manager->removeSelectedFromList();
    QCOMPARE(f.manager->sourceRows[0].used, false);
}

void TestHomeLogic::addSelectedFollowsShownOrder()
{
    LogicFixture f;
    f.addSong("a", 0, 0, 200);
    f.addSong("b", 0, 0, 100);
    f.addSong("c", 0, 0, 300);
    f.manager->loadSource("");
    // Ascending tempo shows b (100), a (200), c (300). The songs must enter the setlist in this
    // order, not in that of the library.
    f.manager->sourceSort(Sort::tempo);
    f.manager->sourceSelectBetween(0, 2);
    f.manager->addSelectedToList();
    QCOMPARE(titlesOf(f.manager->setlistRows), QStringList({"b", "a", "c"}));
    // Adding clears the selection in the song list, so a second call doesn't add the same songs
    // again.
    QCOMPARE(selectedFlags(f.manager->sourceRows), QList<bool>(3, false));
    // A new setlist with entries is work that is not saved yet.
    QCOMPARE(f.manager->getSetlistTitle(), QString::fromUtf8("<New Setlist> \u2022"));
    QVERIFY(f.manager->modified);
}

// A small library for the search: title, artist and books of each song.
void searchLibrary(LogicFixture& f)
{
    // Seven songs, a number that tests below rely on, as they do on the positions these take in
    // title order. Queen has two of them, and Rock is both a book of its own and the start of the
    // name of another.
    const struct {
        const char* title;
        const char* artist;
        const char* book;
    } songs[] = {
        {"Bohemian Rhapsody", "Queen", "Rock"},
        {"Halo", "Beyonc\u00e9", ""},
        {"Don't Stop Me Now", "Queen", "Rock"},
        {"Highway to Hell", "AC/DC", "Rock Classics"},
        {"99 Problems", "Jay-Z", ""},
        {"\u00c9t\u00e9 Indien", "Joe Dassin", "Chanson"},
        {"Boots", "", ""},
    };
    for (const auto& s : songs) {
        auto song = f.addSong(QString::fromUtf8(s.title), 0, 0, 0, QString::fromUtf8(s.artist));
        // A song with an empty book name is put in no book at all, so it can be found by title and
        // artist only.
        if (*s.book)
            f.global->dataLayer.source.addToBook(s.book, song);
    }
}

void TestHomeLogic::search_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");
    // The song list is in title order.
    const QStringList all{
        "99 Problems",     "Bohemian Rhapsody",   "Boots", "Don't Stop Me Now", "Halo",
        "Highway to Hell", "\u00c9t\u00e9 Indien"};
    // The typed text has to start a word. "bo" starts Bohemian and Boots, while "ohem" in the next
    // row lies inside a word and finds nothing.
    QTest::newRow("start of a title word") << "bo" << QStringList{"Bohemian Rhapsody", "Boots"};
    QTest::newRow("inside a word is no match") << "ohem" << QStringList{};
    QTest::newRow("case") << "RHAP" << QStringList{"Bohemian Rhapsody"};
    QTest::newRow("accent in the song") << "beyonce" << QStringList{"Halo"};
    QTest::newRow("accent typed") << "\u00e9t\u00e9" << QStringList{"\u00c9t\u00e9 Indien"};
    QTest::newRow("accent left out") << "ete ind" << QStringList{"\u00c9t\u00e9 Indien"};
    // Each typed word must start some word of the song, whichever field that is in. Both Queen
    // songs match "queen" by artist and "ro" by their book Rock, but only Don't Stop Me Now has a
    // word starting with "no".
    QTest::newRow("every word, any order, any field")
        << "queen ro no" << QStringList{"Don't Stop Me Now"};
    QTest::newRow("a word that matches none") << "queen jazz" << QStringList{};
    QTest::newRow("book") << "classics" << QStringList{"Highway to Hell"};
    // The apostrophe is dropped instead of parting the word, so Don't is found as one word with or
    // without it. A slash does part words: AC/DC is also found by "dc".
    QTest::newRow("apostrophe kept out") << "dont" << QStringList{"Don't Stop Me Now"};
    QTest::newRow("apostrophe typed") << "don't" << QStringList{"Don't Stop Me Now"};
    QTest::newRow("slash parts words") << "dc" << QStringList{"Highway to Hell"};
    QTest::newRow("digits") << "99" << QStringList{"99 Problems"};
    QTest::newRow("blanks around") << "  halo  " << QStringList{"Halo"};
    // Blanks, a hyphen and a slash hold no word to look for, so this counts as no search and shows
    // every song.
    QTest::newRow("no word typed") << " -/ " << all;
    QTest::newRow("nothing typed") << "" << all;
}

void TestHomeLogic::search()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    LogicFixture f;
    searchLibrary(f);
    f.manager->loadSourceAll();
    f.manager->setFilter(typed);
    QCOMPARE(titlesOf(f.manager->sourceRows), shown);
    // The text comes back exactly as typed, with its case, accents and outer blanks, although the
    // search itself sets these aside.
    QCOMPARE(f.manager->filterText(), typed);
    // The filter only narrows sourceRows. The whole view of seven rows stays behind it, ready for
    // when the filter is widened.
    QCOMPARE(f.manager->viewRows().size(), 7);
}

void TestHomeLogic::searchWorksOnShownRows()
{
    LogicFixture f;
    searchLibrary(f);
    f.manager->loadSourceAll();
    auto& m = *f.manager;

    // A range takes only the rows shown; rows that go out of sight lose their selection.
    m.setFilter("queen");
    QCOMPARE(titlesOf(m.sourceRows), QStringList({"Bohemian Rhapsody", "Don't Stop Me Now"}));
    // In the whole view Boots lies between these two songs. Being hidden it must not be taken,
    // though a range over positions in the whole view would include it.
    m.sourceSelectBetween(0, 1);
    m.setFilter("queen now");
    // "queen now" hides Bohemian Rhapsody, which loses its selection by that. Going back to
    // "queen" brings the row back unselected, while Don't Stop Me Now, in sight all along, keeps
    // its mark.
    QCOMPARE(selectedFlags(m.sourceRows), QList<bool>({true}));
    m.setFilter("queen");
    QCOMPARE(selectedFlags(m.sourceRows), QList<bool>({false, true}));
    m.setFilter("");
    // Position 3 of the whole view is Don't Stop Me Now: positions count the shown rows, so the
    // same song moves from 1 to 3 when the filter goes.
    QCOMPARE(selectedFlags(m.sourceRows),
             QList<bool>({false, false, false, true, false, false, false}));

    // Adding takes the selected rows shown; the hidden ones are marked used when they come back.
    m.setFilter("h");
    QCOMPARE(titlesOf(m.sourceRows), QStringList({"Halo", "Highway to Hell"}));
    m.sourceUnselectAll();
    m.sourceSelect(1);
    m.addSelectedToList();
    QCOMPARE(titlesOf(m.setlistRows), QStringList({"Highway to Hell"}));
    QCOMPARE(m.sourceRows[1].used, true);
    m.loadSetlist("none"); // no such setlist: nothing changes
    m.setFilter("");
    // Highway to Hell is row 1 of the filtered list and row 5 of the whole view. The mark set on
    // the shown row must be found on the same song here.
    QCOMPARE(m.sourceRows[5].used, true);
    m.setFilter("hi");
    m.songSelect(0);
    m.removeSelectedFromList();
    m.setFilter("");
    QCOMPARE(m.sourceRows[5].used, false);

    // A sort orders what is shown, and the whole view behind it.
    m.setFilter("queen");
    m.sourceSort(Sort::artist);
    m.setFilter("b");
    // "b" finds Boots (no artist), Halo by Beyoncé and Bohemian Rhapsody by Queen, in artist
    // order. Two of them were hidden during the sort, so the order can only come from the whole
    // view having been sorted as well.
    QCOMPARE(titlesOf(m.sourceRows), QStringList({"Boots", "Halo", "Bohemian Rhapsody"}));
    m.sourceSort(Sort::title);
    QCOMPARE(titlesOf(m.sourceRows), QStringList({"Bohemian Rhapsody", "Boots", "Halo"}));
    m.setFilter("");
    QCOMPARE(m.sourceRows.first().item->title, "99 Problems");
    // Sorted while no search is typed, the next search follows the new order.
    m.sourceSort(Sort::artist);
    m.setFilter("b");
    QCOMPARE(titlesOf(m.sourceRows), QStringList({"Boots", "Halo", "Bohemian Rhapsody"}));

    // A new view keeps the search.
    m.setFilter("rock");
    // The filter stays in force while the view changes under it. In the whole library "rock" then
    // finds three songs by their books, two in Rock and one in Rock Classics.
    m.loadSource("Book\\Rock Classics");
    QCOMPARE(titlesOf(m.sourceRows), QStringList({"Highway to Hell"}));
    m.loadSourceAll();
    QCOMPARE(m.sourceRows.size(), 3);
    QCOMPARE(m.sortState, Sort::original);
}

void TestHomeLogic::narrowedSearchMatchesFreshSearch()
{
    // Typing on only tries the rows shown; the result must be that of the whole search.
    LogicFixture f;
    searchLibrary(f);
    f.manager->loadSourceAll();
    // The steps go each way a user can type: longer ("h" to "hi"), a further word ("hi h"),
    // shorter again ("hi he" to "h", which must bring Halo back) and something else altogether
    // ("ha" to "b"). Only the first two kinds may reuse the rows shown.
    const QStringList steps{"h", "hi", "hi h", "hi he", "h", "ha", "b", "bo r", "bo rh"};
    for (const QString& typed : steps) {
        f.manager->setFilter(typed);
        // The second manager has never had a filter before, so it has no shown rows to narrow and
        // serves as the reference for this one step.
        LogicFixture fresh;
        searchLibrary(fresh);
        fresh.manager->loadSourceAll();
        fresh.manager->setFilter(typed);
        QCOMPARE(titlesOf(f.manager->sourceRows), titlesOf(fresh.manager->sourceRows));
    }
}

void TestHomeLogic::searchIndexFromElsewhere()
{
    // The window's loader makes the index on its thread and hands it over later; by then the
    // library may be another one, whose index it must not become.
    LogicFixture f;
    searchLibrary(f);
    // A copy of the library with its songs in reverse, so the index built from it belongs to
    // another order. Halo is song 2 there, while position 2 in the library in use is Boots;
    // positions mixed up between the two would show the wrong song.
    Source other = f.global->dataLayer.source;
    std::reverse(other.allSongs.items.begin(), other.allSongs.items.end());
    f.global->dataLayer.adoptSearchIndex(std::make_shared<const SongSearchIndex>(other),
                                         other.allSongs.items);
    f.manager->loadSourceAll();
    f.manager->setFilter("halo");
    QCOMPARE(titlesOf(f.manager->sourceRows), QStringList({"Halo"}));

    // Made for this very list, it is taken.
    LogicFixture g;
    searchLibrary(g);
    const Source same = g.global->dataLayer.source;
    auto index = std::make_shared<const SongSearchIndex>(same);
    g.global->dataLayer.adoptSearchIndex(index, same.allSongs.items);
    // The addresses are compared, not the contents: the library must use the very index it was
    // handed instead of building an equal one.
    QCOMPARE(&g.global->dataLayer.searchIndex(), index.get());
}

void TestHomeLogic::keyCapoTimeSorts()
{
    LogicFixture f;
    const struct {
        const char* title;
        const char* key;
        qint64 capo;
        const char* time;
    } songs[] = {{"s1", "Am", 3, "6/8"}, {"s2", "C", 0, "4/4"},    {"s3", "Bb", 1, "3/4"},
                 {"s4", "A#m", 2, ""},   {"s5", "", 5, "12/8"},    {"s6", "Gmaj7", 0, "2/2"},
                 {"s7", "c#", 4, "4/4"}, {"s8", "Dmin", 7, "5/4"}, {"s9", "H", 6, "7/8"},
                 {"s10", "A", 0, "4/4"}};
    for (const auto& s : songs) {
        // Key, capo and time are set on the song that addSong returns, before the view is loaded
        // and sorted.
        auto song = f.addSong(s.title);
        song->key = s.key;
        song->capo = s.capo;
        song->time = s.time;
    }
    f.manager->loadSourceAll();
    // C, C#, D minor, G (major seventh), A, A minor, Bb and A# minor (the same note), then what
    // is not a note, then no key.
    f.manager->sourceSort(Sort::key);
    QCOMPARE(titlesOf(f.manager->sourceRows),
             QStringList({"s2", "s7", "s8", "s6", "s10", "s1", "s3", "s4", "s9", "s5"}));
    QCOMPARE(f.manager->sortState, Sort::key);
    // A minor key ranks one above the major key of the same note, as the line on Em shows, so
    // halving the rank leaves the note alone. Spellings of one note share a rank, and blanks
    // around the key don't count.
    QVERIFY(songKeyRank(u"Bb") / 2 == songKeyRank(u"A#") / 2);
    QVERIFY(songKeyRank(u"Db") == songKeyRank(u" C# "));
    QVERIFY(songKeyRank(u"Em") == songKeyRank(u"E") + 1);
    QVERIFY(songKeyRank(u"Emin") == songKeyRank(u"E-"));

    f.manager->sourceSort(Sort::capo);
    // Three songs have capo 0, so only the figure is checked at the top. At the bottom s8 with
    // capo 7 is the sole candidate.
    QCOMPARE(f.manager->sourceRows.first().item->capo, 0);
    QCOMPARE(f.manager->sourceRows.last().item->title, "s8");
    f.manager->sourceSort(Sort::capo); // again ascending, like Title
    QCOMPARE(f.manager->sourceRows.last().item->title, "s8");
    f.manager->sourceSort(Sort::time); // as text
    QCOMPARE(f.manager->sourceRows.first().item->title, "s4");
    QCOMPARE(f.manager->sourceRows[1].item->title, "s5");     // "12/8"
    QCOMPARE(f.manager->sourceRows.last().item->title, "s9"); // "7/8"
}

void TestHomeLogic::moveItem_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("order");
    // The target is a gap between rows, counted before the moved row is taken out. Moving row 0 to
    // 3 puts A in front of D, which gives BCAD. It follows that 4 is the end of a list of four,
    // and that both 1 and 2 leave row 1 where it is.
    QTest::newRow("down") << 0 << 3 << "BCAD";
    QTest::newRow("up") << 3 << 1 << "ADBC";
    QTest::newRow("to the end") << 1 << 4 << "ACDB";
    QTest::newRow("to the top") << 2 << 0 << "CABD";
    QTest::newRow("own place") << 1 << 1 << "ABCD";
    QTest::newRow("just below itself") << 1 << 2 << "ABCD";
}

void TestHomeLogic::moveItem()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, order);
    LogicFixture f;
    fillSetlist(f, {"s:A", "s:B", "s:C", "s:D"});
    // fillSetlist leaves the rows without numbers, so they get their first ones here; the check at
    // the end then shows that the move numbers them anew.
    f.manager->updateSetlistContent();
    f.manager->moveItem(from, to);
    QCOMPARE(titlesOf(f.manager->setlistRows).join(""), order);
    // The mark is expected for every table row, the two that leave the order as it was included.
    QVERIFY(f.manager->modified);
    // Numbers follow the new order.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(f.manager->setlistRows[i].number, i + 1);
}

void TestHomeLogic::numbering_data()
{
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<int>>("numbers"); // 0: no number
    const QStringList mixed{"s:a", "s:b", "d:Set", "s:c", "i:Talk", "s:d"};
    // With the reset on, a and b get 1 and 2, and the divider starts again at 1 for c. The
    // instruction between c and d neither takes a number nor restarts the count, so d gets 2.
    QTest::newRow("reset per section") << true << mixed << QList<int>({1, 2, 0, 1, 0, 2});
    QTest::newRow("running on") << false << mixed << QList<int>({1, 2, 0, 3, 0, 4});
    QTest::newRow("leading divider")
        << true << QStringList({"d:x", "s:a", "d:y", "d:z", "s:b"}) << QList<int>({0, 1, 0, 0, 1});
}

void TestHomeLogic::numbering()
{
    QFETCH(bool, reset);
    QFETCH(QStringList, rows);
    QFETCH(QList<int>, numbers);
    LogicFixture f;
    f.global->settings.resetNumbersPerSection = reset;
    fillSetlist(f, rows);
    f.manager->updateSetlistContent();
    QList<int> got;
    // number is empty for dividers and instructions; value_or turns that into the 0 that the table
    // uses for no number.
    for (const auto& r : std::as_const(f.manager->setlistRows))
        got << r.number.value_or(0);
    QCOMPARE(got, numbers);
}

void TestHomeLogic::sectionFigures()
{
    LogicFixture f;
    f.global->settings.timeBetween = 20;
    // Rows 0 to 9: a song before any divider, then the section One with an instruction in it, the
    // section Empty without songs, and the section Zero whose songs have no energy. The opening
    // song counts in the totals but in no section.
    fillSetlist(f, {"s:lead:100:9", "d:One", "s:a:200:4", "i:talk", "s:b:0:0", "s:c:100:5",
                    "d:Empty", "d:Zero", "s:d:60:0", "s:e:60:0"});
    f.manager->updateSetlistContent();
    const auto& rows = f.manager->setlistRows;
    QCOMPARE(f.manager->songCount, 6);
    QCOMPARE(f.manager->totalDuration, 520);
    // The songs last 100 + 200 + 0 + 100 + 60 + 60 = 520 seconds. Running time adds the 20 between
    // songs for each of the six, the last one included: 520 + 120 = 640.
    QCOMPARE(f.manager->runningTime, 640);
    QCOMPARE(rows[1].sectionSongs, 3);
    QCOMPARE(rows[1].sectionTime, 360); // 200 + 0 + 100 + 3 x 20
    // Of the energies 4, 0 and 5 only the two that are set count: (4 + 5) / 2 = 4.5.
    QCOMPARE(rows[1].avgEnergy, 4.5);   // a song without energy does not pull it down
    QCOMPARE(rows[6].sectionSongs, 0);
    QCOMPARE(rows[6].sectionTime, 0);
    // No song has an energy to average here, so the figure is a plain 0. The section Zero below
    // gets the same result with two songs in it.
    QCOMPARE(rows[6].avgEnergy, 0.0);
    QCOMPARE(rows[7].sectionSongs, 2);
    QCOMPARE(rows[7].avgEnergy, 0.0);
    QCOMPARE(rows[3].sectionSongs, 0); // instructions carry no figures

    // Huge durations clamp instead of overflowing.
    fillSetlist(f, {"d:x", "s:a:9223372036854775807", "s:b:9223372036854775807"});
    f.manager->updateSetlistContent();
    QCOMPARE(f.manager->totalDuration, std::numeric_limits<qint64>::max());
    QCOMPARE(f.manager->setlistRows[0].sectionTime, std::numeric_limits<qint64>::max());
}

void TestHomeLogic::nonSongEntries()
{
    LogicFixture f;
    fillSetlist(f, {"s:a", "s:b"});
    // An entry needs a title to be added. Without one nothing is inserted, and the setlist is not
    // marked as changed.
    f.manager->addNonSong(1, "", "details", true);
    QCOMPARE(f.manager->setlistRows.size(), 2);
    QVERIFY(!f.manager->modified);

    // Position 2 equals the number of rows and so appends. The entry added at 0 afterwards pushes
    // everything down by one, which puts Encore at row 3.
    f.manager->addNonSong(2, "Encore", "loud\nlong", true);
    f.manager->addNonSong(0, "Hello", "", false);
    QCOMPARE(titlesOf(f.manager->setlistRows), QStringList({"Hello", "a", "b", "Encore"}));
    const SetlistItemPtr encore = f.manager->setlistRows[3].item; // as a stored setlist holds it
    QVERIFY(encore->isDivider && !encore->isInstruction);
    QCOMPARE(encore->details, "loud\nlong");
    QVERIFY(f.manager->setlistRows[0].item->isInstruction);
    QCOMPARE(f.manager->setlistRows[2].number, 2);

    f.manager->modified = false;
    // Row 1 is a song, and updateEntry edits dividers and instructions only. The call must leave
    // both the title and the mark alone.
    f.manager->updateEntry(1, "changed", "x");
    QCOMPARE(f.manager->setlistRows[1].item->title, "a");
    QVERIFY(!f.manager->modified);
    // Unlike adding, editing accepts an empty title. The entry stays a divider, since the kind is
    // kept from the entry being edited.
    f.manager->updateEntry(3, "", "");
    QCOMPARE(f.manager->setlistRows[3].item->title, "");
    QCOMPARE(f.manager->setlistRows[3].item->details, "");
    QVERIFY(f.manager->setlistRows[3].item->isDivider);
    QVERIFY(f.manager->modified);
    // The edit went into a copy: whoever else holds the entry keeps it as it was.
    QCOMPARE(encore->title, "Encore");
    QCOMPARE(encore->details, "loud\nlong");
}

void TestHomeLogic::droppedEditLeavesStoredSetlist()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("Autumn.cho"), "{title: Autumn}\n");
    writeBytes(dir.filePath("Setlists/Gig.txt"), "--- Set 1 ---\n/loud\nAutumn\n- Talk -\n");
    LogicFixture f;
    f.loadFolder(dir.path());
    // Row 0 is the divider and row 2 the instruction, the two kinds of entry that updateEntry
    // changes.
    for (int entry : {0, 2}) {
        f.manager->loadSetlist("Gig");
        f.manager->updateEntry(entry, "edited", "");
        f.manager->clearSetlist(); // the user drops the edit
        f.manager->loadSetlist("Gig");
        QCOMPARE(titlesOf(f.manager->setlistRows), QStringList({"Set 1", "Autumn", "Talk"}));
        // Details read from a file end in a line break. Saving must still write a single /loud
        // line, or the file would grow with each load and save.
        QCOMPARE(f.manager->setlistRows[0].item->details, "loud\n");
        QCOMPARE(f.manager->getSetlistTitle(), "Gig");
        // Saving right after the reload has to give back the bytes the file began with, so no
        // trace of the dropped edit may have survived in memory.
        QCOMPARE(f.manager->saveSetlist(), FileResult::done);
        QCOMPARE(readBytes(dir.filePath("Setlists/Gig.txt")),
                 QByteArray("--- Set 1 ---\n/loud\nAutumn\n- Talk -\n"));
    }
}

void TestHomeLogic::clockTimes()
{
    LogicFixture f;
    f.global->settings.timeBetween = 20;
    fillSetlist(f, {"s:a:600", "d:Set 2", "i:talk", "s:b:0", "s:c:1200", "d:Encore"});
    // The arguments are the row of the divider, its target and the break before it, in seconds: no
    // target and a break of 15 minutes.
    f.manager->setSectionTimes(1, 0, 900);
    QVERIFY(f.manager->modified);
    // One text per row and the end time as the last one, with a dash where there is no time. It
    // reads the manager afresh on each call, so the same lambda serves after every change.
    const auto clocks = [&] {
        QStringList out;
        for (const ListViewItem& row : f.manager->setlistRows)
            out << (row.clock ? gig::formatClock(*row.clock) : "-");
        out << (f.manager->endClock ? gig::formatClock(*f.manager->endClock) : "-");
        return out;
    };
    // No start time: no clock anywhere.
    QCOMPARE(clocks(), QStringList({"-", "-", "-", "-", "-", "-", "-"}));

    f.manager->modified = false;
    f.manager->setPlan({23 * 3600 + 30 * 60, 0});
    QVERIFY(f.manager->modified);
    // 23:30 a (10:00 + 0:20), break 15:00 before Set 2 at 23:55:20, b without a duration
    // takes only the time around it, c at 23:55:40 ends at 00:16:00 of the next day.
    QCOMPARE(clocks(), QStringList({"23:30", "23:55", "-", "23:55", "23:55", "00:16", "00:16"}));
    // The end is kept in seconds from midnight of the first day and runs past 24 hours: 84600 +
    // 2760 = 87360. Only the formatted text wraps round to 00:16.
    QCOMPARE(*f.manager->endClock, 23 * 3600 + 30 * 60 + 620 + 900 + 20 + 1220);
    QCOMPARE(f.manager->runningTime, 1860); // breaks are not running time

    f.manager->modified = false;
    f.manager->setPlan({23 * 3600 + 30 * 60, 0}); // the same plan changes nothing
    f.manager->setSectionTimes(0, 60, 60);        // a song has no section times
    QVERIFY(!f.manager->modified);
    f.manager->moveItem(4, 0); // c first: every time after it moves
    // c now runs from 23:30 to 23:50:20 and a to 00:00:40. The break of 900 seconds then puts Set
    // 2 at 00:15:40, b starts there as well, and its 20 seconds bring Encore and the end to 00:16.
    QCOMPARE(clocks(), QStringList({"23:30", "23:50", "00:15", "-", "00:15", "00:16", "00:16"}));
    // A break after the last song moves the section it opens, not the end.
    f.manager->setSectionTimes(5, 0, 600);
    QCOMPARE(clocks(), QStringList({"23:30", "23:50", "00:15", "-", "00:15", "00:26", "00:16"}));
    f.manager->clearSetlist();
    // Clearing drops the plan together with the rows, so a start time can't pass on to the next
    // setlist.
    QCOMPARE(f.manager->plan, SetlistPlan{});
    QVERIFY(!f.manager->endClock);
}

void TestHomeLogic::notesAndSectionTimes()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("Autumn.cho"), "{title: Autumn}\n{duration: 20:00}\n");
    writeBytes(dir.filePath("Blue.cho"), "{title: Blue}\n{duration: 26:00}\n");
    LogicFixture f;
    f.loadFolder(dir.path());
    f.manager->loadSource("");
    f.manager->sourceSelectBetween(0, 1);
    f.manager->addSelectedToList();
    f.manager->sourceSelect(0);
    f.manager->addSelectedToList(); // Autumn, Blue, Autumn
    f.manager->addNonSong(0, "Set 1", "bring water", true);
    f.manager->modified = false;

    // The library's own song, kept to show further down that a note on a setlist row does not
    // reach it.
    const SetlistItemPtr autumn = f.global->dataLayer.source.allSongs.items[0];
    // A note is tidied before it is stored: Windows line ends become plain ones, and blanks and
    // empty lines at either end go. The break between the two lines stays.
    f.manager->setNote(1, "  capo 2\r\nstart with the chorus \n\n");
    f.manager->setNote(3, "key of A");
    QVERIFY(f.manager->modified);
    // A reference, so it follows the manager's list through the clearing and loading further down.
    const auto& rows = f.manager->setlistRows;
    QCOMPARE(rows[1].item->details, "capo 2\nstart with the chorus");
    // Rows 1 and 3 are the same song but carry different notes, so each noted row needs an entry
    // of its own.
    QCOMPARE(rows[3].item->details, "key of A");
    QVERIFY(autumn->details.isEmpty()); // the song itself has no note
    QCOMPARE(rows[1].item->title, "Autumn");
    // The noted rows no longer hold the library's song object, yet the song list must still see
    // that the song is in use.
    QVERIFY(f.manager->sourceRows[0].used);

    f.manager->modified = false;
    // Tidied, this equals the note already there, so it is no change. Row 0 is a divider, whose
    // details setNote leaves alone.
    f.manager->setNote(3, "key of A "); // the same note
    f.manager->setNote(0, "on a divider");
    QVERIFY(!f.manager->modified);
    QCOMPARE(rows[0].item->details, "bring water");

    // A target of 45:00 for a section of 66:00 is 21:00 over; the setlist's 1:30:00 is under.
    f.manager->setSectionTimes(0, 45 * 60, 0);
    f.manager->setPlan({21 * 3600, 90 * 60});
    QCOMPARE(gig::fitText(rows[0].sectionTime, rows[0].item->target), "21:00 over");
    QCOMPARE(gig::fitText(f.manager->runningTime, f.manager->plan.target), "24:00 under");

    QCOMPARE(f.manager->saveSetlist("Gig"), FileResult::done);
    // The plan's lines come before the first entry. A divider's target comes before its details,
    // and a song's note follows the song's line, one slash line for each line of the note.
    const QByteArray file = "/start 21:00\n/target 1:30:00\n--- Set 1 ---\n/target 45:00\n"
                            "/bring water\nAutumn\n/capo 2\n/start with the chorus\nBlue\n"
                            "Autumn\n/key of A\n";
    QCOMPARE(readBytes(dir.filePath("Setlists/Gig.txt")), file);
    f.global->loadSource("Songs");
    f.manager->clearSetlist();
    f.manager->loadSetlist("Gig");
    QCOMPARE(rows[1].item->details, "capo 2\nstart with the chorus");
    QCOMPARE(rows[3].item->details, "key of A");
    QCOMPARE(rows[0].item->target, 45 * 60);
    QCOMPARE(f.manager->plan, (SetlistPlan{21 * 3600, 90 * 60}));
    // The last song starts after 20 and 26 minutes of music: 21:00 + 0:46 = 21:46.
    QCOMPARE(rows[3].clock, 21 * 3600 + 46 * 60);
    QVERIFY(!f.manager->modified);
    // In the song list, a stored setlist's noted entry is searched and sorted as its song.
    f.manager->loadSource("Gig");
    f.manager->setFilter("autumn");
    QCOMPARE(titlesOf(f.manager->sourceRows), QStringList({"Autumn", "Autumn"}));
    f.manager->setFilter("");
    f.manager->sourceSort(Sort::title);
    QCOMPARE(titlesOf(f.manager->sourceRows), QStringList({"Autumn", "Autumn", "Blue"}));
    // Removing the note writes the song's line alone again.
    f.manager->setNote(3, "");
    QCOMPARE(f.manager->saveSetlist(), FileResult::done);
    QVERIFY(readBytes(dir.filePath("Setlists/Gig.txt")).endsWith("Blue\nAutumn\n"));
}

void TestHomeLogic::shapeOfTheSets()
{
    QList<ListViewItem> rows;
    const auto song = [&](qint64 energy, qint64 tempo) {
        rows.append(ListViewItem(SetlistItem::song("x.cho", "x", "", "", 0, energy, tempo)));
    };
    const auto other = [&](const char* title, bool divider) {
        rows.append(ListViewItem(SetlistItem::nonSong(title, "", divider)));
    };
    song(3, 0);            // 0: before any divider
    other("One", true);    // 1
    song(4, 120);          // 2
    other("talk", false);  // 3
    song(0, 90);           // 4: no energy, a gap
    song(7, 160);          // 5: above the usual top
    other("Empty", true);  // 6
    other("Encore", true); // 7
    song(-2, 0);           // 8: nonsense is no value
    const SetShape shape = setShape(rows);
    // Each point holds the row, the energy and the tempo of a song; dividers and instructions give
    // none. The energy of -2 becomes 0, which stands for no value.
    QCOMPARE(shape.points,
             (std::vector<ShapePoint>{{0, 3, 0}, {2, 4, 120}, {4, 0, 90}, {5, 7, 160}, {8, 0, 0}}));
    // A section holds its divider's row, the title, and the first point and the one after its
    // last. Songs before any divider form a section with row -1 and no title. Empty runs from 4 to
    // 4 and so has no points, but it is still listed.
    QCOMPARE(shape.sections,
             (std::vector<ShapeSection>{
                 {-1, "", 0, 1}, {1, "One", 1, 4}, {6, "Empty", 4, 4}, {7, "Encore", 4, 5}}));
    // The top is 5 unless a song goes above it, as the 7 does here; the empty shape further down
    // keeps 5. The lowest tempo is 90, since songs without a tempo are left out.
    QCOMPARE(shape.maxEnergy, 7);
    QCOMPARE(shape.minTempo, 90);
    QCOMPARE(shape.maxTempo, 160);
    // Points stand in even slots: a click anywhere in a slot finds its point.
    QCOMPARE(shape.xOf(0, 500), 50.0);
    QCOMPARE(shape.pointAt(99, 500), 0);
    QCOMPARE(shape.pointAt(100, 500), 1);
    QCOMPARE(shape.pointAt(-5, 500), 0);
    QCOMPARE(shape.pointAt(900, 500), 4);

    // Without dividers or songs.
    const SetShape empty = setShape({});
    QVERIFY(empty.points.empty() && empty.sections.empty());
    QCOMPARE(empty.pointAt(10, 500), -1);
    QCOMPARE(empty.maxEnergy, 5);
}

void TestHomeLogic::titleStates()
{
    LogicFixture f;
    // The second case is marked as modified but has neither a name nor entries, so the title shows
    // no dot. A named setlist shows it as soon as it is modified.
    const struct {
        const char* name;
        bool modified;
        const char* title;
    } cases[] = {{"", false, "<New Setlist>"},
                 {"", true, "<New Setlist>"},
                 {"Gig", false, "Gig"},
                 {"Gig", true, "Gig \u2022"}};
    for (const auto& c : cases) {
        f.manager->setlistName = QString::fromUtf8(c.name);
        f.manager->modified = c.modified;
        QCOMPARE(f.manager->getSetlistTitle(), QString::fromUtf8(c.title));
    }
    // Unsaved work: changes to a named setlist, or any entries of one never saved.
    f.manager->setlistName.clear();
    f.manager->addNonSong(0, "x", "", false);
    QCOMPARE(f.manager->getSetlistTitle(), QString::fromUtf8("<New Setlist> \u2022"));
    QVERIFY(f.manager->hasUnsavedChanges());
    // Nothing is selected yet, so this call takes nothing out; the row goes only after the
    // selection that follows.
    f.manager->removeSelectedFromList();
    f.manager->songSelect(0);
    f.manager->removeSelectedFromList();
    QVERIFY(f.manager->modified);
    QVERIFY(!f.manager->hasUnsavedChanges()); // nothing left to lose
    QCOMPARE(f.manager->getSetlistTitle(), "<New Setlist>");
    f.manager->addNonSong(0, "x", "", false);
    f.manager->clearSetlist();
    QCOMPARE(f.manager->getSetlistTitle(), "<New Setlist>");
    QVERIFY(f.manager->setlistRows.isEmpty());
    QCOMPARE(f.manager->songCount, 0);
}

void TestHomeLogic::saveAndLoad()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("Autumn.cho"), "{title: Autumn}\n{duration: 1:00}\n");
    writeBytes(dir.filePath("Blue.cho"), "{title: Blue}\n{duration: 2:00}\n");
    LogicFixture f;
    f.loadFolder(dir.path());
    f.manager->loadSource("");

    // Without a name there is nothing to write to. The result is noFolder although a folder is
    // loaded, so a caller can't read it as a missing folder alone.
    QCOMPARE(f.manager->saveSetlist(), FileResult::noFolder); // never named
    QCOMPARE(f.manager->getSetlistTitle(), "<New Setlist>");

    f.manager->sourceSelectBetween(0, 1);
    f.manager->addSelectedToList();
    f.manager->addNonSong(1, "Break", "get water", false);
    QCOMPARE(f.manager->saveSetlist("Friday"), FileResult::done);
    QCOMPARE(f.manager->getSetlistTitle(), "Friday");
    QCOMPARE(readBytes(dir.filePath("Setlists/Friday.txt")),
             QByteArray("Autumn\n- Break -\n/get water\nBlue\n"));
    QVERIFY(f.manager->setlistExists("Friday"));
    QVERIFY(f.manager->getSelectorList().contains(SelectorItem{"Friday", false}));

    // Save keeps the name; the library holds the very items of the rows.
    f.manager->moveItem(2, 0);
    QCOMPARE(f.manager->getSetlistTitle(), QString::fromUtf8("Friday \u2022"));
    QCOMPARE(f.manager->saveSetlist(), FileResult::done);
    // The pointers are compared: saving puts the entries of the rows themselves into the library,
    // not copies. Edits must therefore go into new entries, or they would change the stored
    // setlist before it is saved.
    QVERIFY(f.global->getSetlist("Friday").items[0] == f.manager->setlistRows[0].item);

    f.manager->clearSetlist();
    f.manager->loadSetlist("Nothing");
    QVERIFY(f.manager->setlistRows.isEmpty());
    f.manager->addNonSong(0, "keep me", "", false);
    // A failed load must not cost the user unsaved work: the entry and the mark both stay.
    f.manager->loadSetlist("Nothing");
    QCOMPARE(titlesOf(f.manager->setlistRows), QStringList({"keep me"}));
    QVERIFY(f.manager->modified);

    f.manager->loadSetlist("Friday");
    QCOMPARE(titlesOf(f.manager->setlistRows), QStringList({"Blue", "Autumn", "Break"}));
    QCOMPARE(f.manager->getSetlistTitle(), "Friday");
    // One minute for Autumn and two for Blue; the instruction adds no time.
    QCOMPARE(f.manager->runningTime, 180);
    QCOMPARE(f.manager->sourceRows[0].used, true);
    QCOMPARE(f.manager->getSetlistNames(), QStringList({"Friday"}));
}

void TestHomeLogic::failedSaveKeepsMark()
{
    LogicFixture f;
    f.global->sourcePath.clear();
    f.manager->setlistName = "Gig";
    f.manager->addNonSong(0, "x", "", false);
    QString why;
    // An empty name means the current one, so this fails for want of a folder, not of a name, and
    // the reason comes back as text.
    QCOMPARE(f.manager->saveSetlist(QString(), &why), FileResult::noFolder);
    QVERIFY(!why.isEmpty());
    // Not written, so not saved: the name stays, and so does the mark.
    QCOMPARE(f.manager->getSetlistTitle(), QString::fromUtf8("Gig \u2022"));
    QVERIFY(!f.global->setlistExists("Gig"));

    QTemporaryDir dir;
    f.global->sourcePath = dir.path();
    // A slash in the name would lead to another folder. The name is refused before it takes the
    // place of the old one, so the setlist stays Gig and unsaved.
    QCOMPARE(f.manager->saveSetlist("a/b"), FileResult::unsafeName);
    QCOMPARE(f.manager->setlistName, "Gig");
    QVERIFY(f.manager->modified);
    QCOMPARE(f.manager->saveSetlist("Other"), FileResult::done);
    QCOMPARE(f.manager->getSetlistTitle(), "Other");
}

// Another program rewrites or removes a stored setlist after the folder was read.
void TestHomeLogic::loadReadsTheFilesAsTheyAreNow()
{
    QTemporaryDir dir;
    for (const char* song : {"Autumn", "Blue", "Cold"})
        writeBytes(dir.filePath(QString("%1.cho").arg(song)),
                   QString("{title: %1}\n").arg(song).toUtf8());
    writeBytes(dir.filePath("Setlists/Gig.txt"), "Autumn\nBlue\n");
    LogicFixture f;
    f.loadFolder(dir.path());
    HomePageManager& m = *f.manager;
    m.loadSourceAll();

    // Written after the folder was loaded, so the library still holds the old two entries. Loading
    // the setlist must take the file's new text, its start time included.
    writeBytes(dir.filePath("Setlists/Gig.txt"), "/start 20:00\nCold\n- Talk -\nAutumn\n");
    QCOMPARE(m.loadSetlist("Gig"), SetlistLoad::loaded);
    QCOMPARE(titlesOf(m.setlistRows), QStringList({"Cold", "Talk", "Autumn"}));
    QCOMPARE(m.plan.start, 20 * 3600);
    // Cold is row 2 of the song list. Loading a setlist renews the used flags of the view already
    // shown.
    QVERIFY(m.sourceRows[2].used);
    // The library's copy follows (the song list's view of the setlist, the next Load).
    QCOMPARE(f.global->getSetlist("Gig").items.size(), 3);
    QCOMPARE(m.saveSetlist(), FileResult::done);
    QCOMPARE(readBytes(dir.filePath("Setlists/Gig.txt")),
             QByteArray("/start 20:00\nCold\n- Talk -\nAutumn\n"));

    // A second spelling of the extension adds its entries in listing order, as the loader
    // reads them.
    writeBytes(dir.filePath("Setlists/Gig.TXT"), "Blue\n");
    QCOMPARE(m.loadSetlist("Gig"), SetlistLoad::loaded);
    // Gig.TXT is listed before Gig.txt, since capitals sort first, so Blue leads. The start time
    // stands in the second of the two files and must still reach the plan. The step needs a file
    // system that tells case apart.
    QCOMPARE(titlesOf(m.setlistRows), QStringList({"Blue", "Cold", "Talk", "Autumn"}));
    QCOMPARE(m.plan.start, 20 * 3600);
    f.global->loadSource("Songs");
    QCOMPARE(f.global->getSetlist("Gig").items.size(), 4);

    // Gone: nothing changes, and it says so.
    m.addNonSong(0, "keep me", "", false);
    // Both spellings have to go before the setlist counts as missing, as either file alone would
    // still be read as Gig.
    QVERIFY(QFile::remove(dir.filePath("Setlists/Gig.txt")));
    QVERIFY(QFile::remove(dir.filePath("Setlists/Gig.TXT")));
    QCOMPARE(m.loadSetlist("Gig"), SetlistLoad::missing);
    QCOMPARE(titlesOf(m.setlistRows), QStringList({"keep me", "Blue", "Cold", "Talk", "Autumn"}));
    QVERIFY(m.modified);
    // A file that came after the folder was read is a setlist on disk.
    QVERIFY(!m.setlistOnDisk("Later"));
    writeBytes(dir.filePath("Setlists/Later.txt"), "Blue\n");
    QVERIFY(m.setlistOnDisk("Later"));
    QVERIFY(!m.setlistOnDisk("later")); // another name on a file system that tells case apart
    QCOMPARE(m.loadSetlist("Later"), SetlistLoad::loaded);
    QCOMPARE(titlesOf(m.setlistRows), QStringList({"Blue"}));
}

void TestHomeLogic::filesChangedByOthers_data()
{
    // Names the change made to the file behind the manager's back. The first row matches none of
    // the branches in the test and leaves the file alone.
    QTest::addColumn<QString>("outside");
    QTest::addColumn<DiskChange>("change");
    QTest::newRow("nothing") << "" << DiskChange::none;
    QTest::newRow("the same text again, a new time") << "same" << DiskChange::none;
    QTest::newRow("other text") << "other" << DiskChange::changed;
    // A sync tool keeps the time of the file it copies: only the content tells.
    QTest::newRow("other text, same size and time") << "same size and time" << DiskChange::changed;
    QTest::newRow("a second spelling") << "spelling" << DiskChange::changed;
    QTest::newRow("removed") << "removed" << DiskChange::removed;
    QTest::newRow("removed and written back alike") << "back" << DiskChange::none;
}

void TestHomeLogic::filesChangedByOthers()
{
    QFETCH(QString, outside);
    QFETCH(DiskChange, change);
    QTemporaryDir dir;
    writeBytes(dir.filePath("Autumn.cho"), "{title: Autumn}\n");
    writeBytes(dir.filePath("Blue.cho"), "{title: Blue}\n");
    const QString gig = dir.filePath("Setlists/Gig.txt");
    writeBytes(gig, "Autumn\nBlue\n");
    LogicFixture f;
    f.loadFolder(dir.path());
    HomePageManager& m = *f.manager;

    // Once after loading it, once after saving it here.
    for (const char* after : {"load", "save"}) {
        if (QByteArray(after) == "load") {
            QCOMPARE(m.loadSetlist("Gig"), SetlistLoad::loaded);
        } else {
            // The round before may have left a second spelling. It has to go first, or it would
            // still count as part of the setlist after the save.
            QFile::remove(dir.filePath("Setlists/Gig.TXT"));
            m.moveItem(1, 0);
            QCOMPARE(m.saveSetlist(), FileResult::done);
            // The manager's own save must not look like a change by others, so saving also renews
            // what it remembers of the files.
            QCOMPARE(m.setlistDiskChange(), DiskChange::none);
        }
        const QByteArray text = readBytes(gig);
        const QDateTime time = QFileInfo(gig).lastModified();
        QFile file(gig);
        if (outside == "same") {
            writeBytes(gig, text);
            // setFileTime needs an open file, and ReadWrite opens it without cutting its content.
            // The same bytes with a time one minute later must not count as a change.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(time.addSecs(60), QFileDevice::FileModificationTime));
        } else if (outside == "other") {
            writeBytes(gig, text + "- Talk -\n");
        } else if (outside == "same size and time") {
            QByteArray swapped = text;
            // Reversing the bytes gives another text of the same length. With the old time put
            // back as well, neither size nor time can give the change away.
            std::reverse(swapped.begin(), swapped.end());
            writeBytes(gig, swapped);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
        } else if (outside == "spelling") {
            writeBytes(dir.filePath("Setlists/Gig.TXT"), "Autumn\n");
        } else if (outside == "removed") {
            QVERIFY(QFile::remove(gig));
        } else if (outside == "back") {
            QVERIFY(QFile::remove(gig));
            writeBytes(gig, text);
        }
        QCOMPARE(m.setlistDiskChange(), change);
        // Taken as seen, the same files ask nothing any more.
        m.acceptDiskState(m.setlistFilesNow());
        QCOMPARE(m.setlistDiskChange(), DiskChange::none);
    }
    // A setlist never read from or written to the folder has nothing to compare.
    m.clearSetlist();
    // Clearing forgets the files, and the name is set by hand without a load. The file on disk is
    // then no change, as there is no earlier state to hold it against.
    m.setlistName = "Unknown";
    writeBytes(dir.filePath("Setlists/Unknown.txt"), "Blue\n");
    QCOMPARE(m.setlistDiskChange(), DiskChange::none);
}

void TestHomeLogic::copyNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("copy");
    // The first copy is number 2, as the setlist itself counts as the first.
    QTest::newRow("first copy") << "Gig" << QStringList{"Gig.txt"} << "Gig (2)";
    QTest::newRow("the next free number")
        << "Gig" << QStringList{"Gig.txt", "Gig (2).txt"} << "Gig (3)";
    QTest::newRow("any spelling takes the name")
        << "Gig" << QStringList{"Gig.txt", "Gig (2).TXT"} << "Gig (3)";
    // The search starts at 2 and takes the first free number; it does not go on from the highest
    // one in the folder.
    QTest::newRow("a gap is used") << "Gig" << QStringList{"Gig (3).txt"} << "Gig (2)";
    // A number at the end is taken off before counting, so a copy of Gig (2) becomes Gig (3) and
    // not Gig (2) (2). Text in brackets, as in the next row, is part of the name and stays.
    QTest::newRow("a copy counts on") << "Gig (2)" << QStringList{"Gig (2).txt"} << "Gig (3)";
    QTest::newRow("not a number") << "Gig (live)" << QStringList{} << "Gig (live) (2)";
}

void TestHomeLogic::copyNames()
{
    QFETCH(QString, name);
    QFETCH(QStringList, files);
    QFETCH(QString, copy);
    QTemporaryDir dir;
    writeBytes(dir.filePath("Autumn.cho"), "{title: Autumn}\n");
    LogicFixture f;
    f.loadFolder(dir.path());
    // The library knows nothing of these files, so the numbers they take can only be found by
    // looking in the folder at the time of the call.
    for (const QString& file : files) // after the folder was read
        writeBytes(dir.filePath("Setlists/" + file), "Autumn\n");
    QCOMPARE(f.manager->copyName(name), copy);
}

// Runs the tests without creating an application object, so nothing here may depend on one. The
// include after it brings in the meta-object code, which a Q_OBJECT class declared in a .cpp file
// needs.
QTEST_APPLESS_MAIN(TestHomeLogic)
#include "tst_home_logic.moc"
