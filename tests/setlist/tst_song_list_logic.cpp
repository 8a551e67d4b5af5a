// The logic behind the main window's song list: selection, sorting, its views, the marks of
// songs in the setlist, and its search.
#include "core/library/song_search.h"
#include "logic_fixture.h"

#include <QtTest>

// Each test builds its own LogicFixture, puts songs into its library or rows into its lists, calls
// the manager as the window would, and compares the rows that result. In tests that load a view,
// the library is filled first, because the view's rows are made from it at that point. sourceRows
// holds the songs shown and setlistRows the setlist being made; both hold shared items plus marks
// such as selected and used. Sorting, searching and adding to the setlist all meet in those rows,
// so several tests mix them in a fixed order. Sort is declared a metatype so that it can be a
// column of test data.
Q_DECLARE_METATYPE(Sort)

class TestSongListLogic : public QObject {
    Q_OBJECT
private slots:
    void selection();
    void sortCycles_data();
    void sortCycles();
    void sortMovesWholeRows();
    void sortWithRepeatedTexts();
    void titlesSortInTheUsersLanguage_data();
    void titlesSortInTheUsersLanguage();
    void textOrderIsCodeUnitOrder();
    void views();
    void selectorList();
    void checkUsedCountsAnyCopy();
    void addSelectedFollowsShownOrder();
    void search_data();
    void search();
    void searchFindsEveryBookOfASong();
    void searchWorksOnShownRows();
    void narrowedSearchMatchesFreshSearch();
    void searchIndexFromElsewhere();
    void keyCapoTimeSorts();
};

void TestSongListLogic::selection()
{
    LogicFixture f;
    for (const char* t : {"a", "b", "c", "d", "e", "f"})
        f.addSong(t);
    f.manager->loadSourceAll();
    f.manager->sourceSelect(0);
    // The ends of a range may come in either order and both count: 4 to 2 selects rows 2, 3 and 4.
    // Row 0 stays selected, because a range adds to the selection instead of replacing it.
    f.manager->sourceSelectBetween(4, 2);
    QCOMPARE(selectedFlags(f.manager->sourceRows),
             QList<bool>({true, false, true, true, true, false}));
    f.manager->sourceUnselect(3);
    f.manager->sourceSelectBetween(5, 5);
    QCOMPARE(selectedFlags(f.manager->sourceRows),
             QList<bool>({true, false, true, false, true, true}));
    f.manager->sourceUnselectAll();
    QCOMPARE(selectedFlags(f.manager->sourceRows), QList<bool>(6, false));

    f.manager->addSelectedToList(); // nothing selected: still a change
    QVERIFY(f.manager->modified);
    // Rows 1 and 2 become the setlist's two rows. They arrive unselected, so the reversed range 1
    // to 0 below is what selects them.
    f.manager->sourceSelectBetween(1, 2);
    f.manager->addSelectedToList();
    f.manager->songSelectBetween(1, 0);
    QCOMPARE(selectedFlags(f.manager->setlistRows), QList<bool>({true, true}));
    f.manager->songUnselectAll();
    QCOMPARE(selectedFlags(f.manager->setlistRows), QList<bool>({false, false}));
}

// Each row replays its requests on one manager, then gives the state and order expected.
// Sort::tempo and Sort::energy are requests; the Inc and Dec values are the states they lead to.
// From the songs in sortCycles(), tempo runs Alpha 0, beta 90, alpha 120, and energy runs beta 0,
// alpha 3, Alpha 5.
void TestSongListLogic::sortCycles_data()
{
    QTest::addColumn<QList<Sort>>("requests");
    QTest::addColumn<Sort>("state");
    QTest::addColumn<QStringList>("order");
    using L = QList<Sort>;
    // Songs: title, artist, tempo, energy.
    QTest::newRow("title") << L{Sort::title} << Sort::title
                           << QStringList({"Alpha", "alpha", "beta"});
    QTest::newRow("artist") << L{Sort::artist} << Sort::artist
                            << QStringList({"alpha", "beta", "Alpha"});
    QTest::newRow("tempo once") << L{Sort::tempo} << Sort::tempoInc
                                << QStringList({"Alpha", "beta", "alpha"});
    QTest::newRow("tempo twice") << L{Sort::tempo, Sort::tempo} << Sort::tempoDec
                                 << QStringList({"alpha", "beta", "Alpha"});
    // A third request turns the order round again: ascending, descending, ascending. Title comes
    // first to show that the cycle starts ascending after another sort too.
    QTest::newRow("tempo three times") << L{Sort::title, Sort::tempo, Sort::tempo, Sort::tempo}
                                       << Sort::tempoInc << QStringList({"Alpha", "beta", "alpha"});
    QTest::newRow("energy after tempo starts ascending")
        << L{Sort::tempo, Sort::energy} << Sort::energyInc
        << QStringList({"beta", "alpha", "Alpha"});
    QTest::newRow("energy twice") << L{Sort::energy, Sort::energy} << Sort::energyDec
                                  << QStringList({"Alpha", "alpha", "beta"});
    QTest::newRow("tempo after energy starts ascending")
        << L{Sort::energy, Sort::energy, Sort::tempo} << Sort::tempoInc
        << QStringList({"Alpha", "beta", "alpha"});
    QTest::newRow("title twice stays ascending")
        << L{Sort::title, Sort::title} << Sort::title << QStringList({"Alpha", "alpha", "beta"});
    // Passing a state where a request belongs changes nothing: both the title state and the title
    // order stay.
    QTest::newRow("a state is no request")
        << L{Sort::title, Sort::tempoInc} << Sort::title << QStringList({"Alpha", "alpha", "beta"});
}

void TestSongListLogic::sortCycles()
{
    QFETCH(QList<Sort>, requests);
    QFETCH(Sort, state);
    QFETCH(QStringList, order);
    LogicFixture f;
    f.addSong("beta", 0, 0, 90, "Mo");
    f.addSong("Alpha", 0, 5, 0, "Zed");
    f.addSong("alpha", 0, 3, 120, "Ann");
    f.manager->loadSourceAll();
    // All requests go to the same manager, since what a repeated tempo or energy request does
    // depends on the state left by the one before.
    for (Sort r : requests)
        f.manager->sourceSort(r);
    QCOMPARE(f.manager->sortState, state);
    QCOMPARE(titlesOf(f.manager->sourceRows), order);
    // The library's own list is never reordered.
    QCOMPARE(titlesOf(f.manager->sourceRows).size(), 3);
    QCOMPARE(f.global->getAllSongs().items[0]->title, "Alpha");

    // Loading a view drops the sort, so its rows come in the order of their list again.
    f.manager->loadSource("");
    QCOMPARE(f.manager->sortState, Sort::original);
}

// Titles and artists that repeat: equal texts sort together, in the order of the song list, and
// each text keeps its own place among the others.
void TestSongListLogic::sortWithRepeatedTexts()
{
    LogicFixture f;
    f.addSong("Zulu", 0, 0, 0, "x");
    f.addSong("beta", 0, 0, 0, "x");
    f.addSong("Bravo", 0, 0, 0, "y");
    f.addSong("beta", 0, 0, 0, "y");
    f.addSong("alpha", 0, 0, 0, "y");
    f.manager->loadSourceAll();
    // The song list is in code unit order, where capitals come before small letters: Bravo and
    // Zulu stand ahead of alpha. The title sort below mixes the cases instead.
    const QStringList listed{"Bravo", "Zulu", "alpha", "beta", "beta"};
    QCOMPARE(titlesOf(f.manager->sourceRows), listed);
    f.manager->sourceSort(Sort::title);
    QCOMPARE(titlesOf(f.manager->sourceRows),
             QStringList({"alpha", "beta", "beta", "Bravo", "Zulu"}));
    // Rows with the same artist come out in the order the title sort left them: beta, Zulu for x,
    // then alpha, beta, Bravo for y. The song list's own order would have put Zulu before beta and
    // Bravo before alpha.
    f.manager->sourceSort(Sort::artist);
    QCOMPARE(titlesOf(f.manager->sourceRows),
             QStringList({"beta", "Zulu", "alpha", "beta", "Bravo"}));
}

// The selection belongs to the row and must travel with it. If only the items moved, the mark
// would stay at its index and end up on another song. The two titles differ, so a title is enough
// to tell which row was marked.
void TestSongListLogic::sortMovesWholeRows()
{
    LogicFixture f;
    f.addSong("b");
    f.addSong("a");
    f.manager->loadSource("");
    f.manager->sourceSort(Sort::artist); // equal keys: any order
    f.manager->sourceRows[0].selected = true;
    const QString selectedTitle = f.manager->sourceRows[0].item->title;
    f.manager->sourceSort(Sort::title);
    for (const auto& r : std::as_const(f.manager->sourceRows))
        QCOMPARE(r.selected, r.item->title == selectedTitle);

    // With no rows to order, a request still moves the state on, here to ascending energy.
    LogicFixture empty;
    empty.manager->sourceSort(Sort::energy);
    QCOMPARE(empty.manager->sortState, Sort::energyInc);
    QVERIFY(empty.manager->getSourceTitles().isEmpty());
}

// Title and artist sort in the user's language, case and accents aside, whether the rows are songs
// of the library (sorted by ranks) or not (sorted by their texts); the library keeps its order.
void TestSongListLogic::titlesSortInTheUsersLanguage_data()
{
    QTest::addColumn<bool>("inLibrary");
    QTest::newRow("songs of the library") << true;
    QTest::newRow("other rows") << false;
}

void TestSongListLogic::titlesSortInTheUsersLanguage()
{
    QFETCH(bool, inLibrary);
    // A default-constructed QLocale is a copy of the current default. That default is shared by
    // the whole process, so it is noted before the switch.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QStringList titles{"Zebra",          "Ölmeyi", "banana", "Ça plane pour moi",
                             "Águas de Março", "apple",  "Omega",  "Cello",
                             "Apple"};
    LogicFixture f;
    for (const QString& t : titles) {
        // The same text serves as title and artist, so one expected list checks both columns.
        const auto song = SetlistItem::song(t + ".cho", t, t, QString(), 0, 0, 0);
        if (inLibrary)
            f.global->dataLayer.source.addSong(song);
        else
            f.manager->sourceRows.append(ListViewItem(song));
    }
    if (inLibrary) {
        // Ö is U+00D6, above Á (U+00C1), Ç (U+00C7) and the plain letters, so by code units Ölmeyi
        // is last. In the sorted view it stands before Omega.
        QCOMPARE(f.global->getAllSongs().items.last()->title, "Ölmeyi"); // code units
        f.manager->loadSourceAll();
    }
    // Without accents the neighbours read ag before ap, ca before ce, and ol before om. Apple and
    // apple differ in case alone, and Apple comes first in both data rows, although the input
    // lists apple first.
    const QStringList expected{"Águas de Março", "Apple",  "apple", "banana", "Ça plane pour moi",
                               "Cello",          "Ölmeyi", "Omega", "Zebra"};
    f.manager->sourceSort(Sort::title);
    QCOMPARE(titlesOf(f.manager->sourceRows), expected);
    // Reversing the rows keeps the artist sort from passing merely because the title sort already
    // left them in order. It also shows that the place of Apple before apple doesn't depend on the
    // order the rows come in.
    std::reverse(f.manager->sourceRows.begin(), f.manager->sourceRows.end());
    f.manager->sourceSort(Sort::artist);
    QCOMPARE(f.manager->getSourceArtists(), expected);
    QLocale::setDefault(before);
}

// The order of texts where no language decides (the Time column): their code units.
void TestSongListLogic::textOrderIsCodeUnitOrder()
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
        // The time is what gets sorted; the title carries the same text so that titlesOf() can
        // read the result back.
        song->time = t;
        f.manager->sourceRows.append(ListViewItem(song));
    }
    QStringList expected = titles;
    // QString's operator< compares UTF-16 code units, so it serves as the reference. The guitar
    // sign is stored as the pair D83C DFB8 and so sorts before U+FFFF, although its code point is
    // higher. The empty text comes first, and "a" comes before "a" followed by NUL.
    std::sort(expected.begin(), expected.end());
    f.manager->sourceSort(Sort::time);
    QCOMPARE(titlesOf(f.manager->sourceRows), expected);
}

// The text given to loadSource() picks the view: an empty one means all songs, one starting with
// "Book\" a book, and other names a setlist. The book is itself called "Book\Live" to check that
// the prefix is taken off once and not searched for again.
void TestSongListLogic::views()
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
    // A goes straight into the setlist rows, so the views loaded below have one song to mark as
    // used and one to leave unmarked.
    f.manager->setlistRows.append(ListViewItem(a));

    f.manager->loadSource("");
    QCOMPARE(titlesOf(f.manager->sourceRows), QStringList({"A", "B"}));
    QCOMPARE(f.manager->sourceRows[0].used, true);
    QCOMPARE(f.manager->sourceRows[1].used, false);
    QCOMPARE(f.manager->viewKind, ViewKind::allSongs);
    QVERIFY(f.manager->sourceRows[0].item == a); // shared, not copied

    // loadSourceAll() shows the same songs as loadSource(""), but doesn't mark the ones in the
    // setlist as used.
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

    // The entries that are no songs, Set and Talk, are left out, and the songs keep the setlist's
    // order, B before A, instead of title order.
    f.manager->loadSource("Gig");
    QCOMPARE(titlesOf(f.manager->sourceRows), QStringList({"B", "A"}));
    QCOMPARE(f.manager->viewKind, ViewKind::setlist);
    QCOMPARE(f.manager->sourceRows[1].used, true);

    // An unknown name is no error: the view is empty, but takes the name and counts as a setlist.
    f.manager->loadSource("No such list");
    QVERIFY(f.manager->sourceRows.isEmpty());
    QCOMPARE(f.manager->viewName, "No such list");
    QCOMPARE(f.manager->viewKind, ViewKind::setlist);
}

void TestSongListLogic::selectorList()
{
    LogicFixture f;
    // Even an empty library offers one entry, the default one, whose value is the empty text that
    // loadSource() takes for all songs.
    QCOMPARE(f.manager->getSelectorList(), QList<SelectorItem>({SelectorItem{}}));
    auto s = f.addSong("s");
    f.global->dataLayer.source.addToSetlist("b-list", s);
    f.global->dataLayer.source.addToSetlist("A-list", s);
    f.global->dataLayer.source.addToBook("zz", s);
    f.global->dataLayer.source.addToBook("Rock", s);
    // Books come before setlists, and each group is in name order whatever the order of adding.
    // The flag marks a book, and selectorValue() turns it into the "Book\" prefix that
    // loadSource() reads.
    const QList<SelectorItem> expected{
        {"", false}, {"Rock", true}, {"zz", true}, {"A-list", false}, {"b-list", false}};
    QCOMPARE(f.manager->getSelectorList(), expected);
    QCOMPARE(selectorValue(expected[0]), "");
    QCOMPARE(selectorValue(expected[1]), "Book\\Rock");
    QCOMPARE(selectorValue(expected[3]), "A-list");
}

// The used mark must follow what is left in the setlist, not the last removal. With A in it twice,
// taking one copy out leaves A used, and taking the second out clears the mark.
void TestSongListLogic::checkUsedCountsAnyCopy()
{
    LogicFixture f;
    f.addSong("A");
    f.addSong("B");
    f.manager->loadSource("");
    f.manager->sourceSelect(0);
    f.manager->addSelectedToList();
    f.manager->sourceSelect(0);
    f.manager->addSelectedToList();
    f.manager->addNonSong(0, "Set", "", true);
    QCOMPARE(f.manager->setlistRows.size(), 3);
    // Set went in at index 0, so the setlist reads Set, A, A and row 1 is the first A. After its
    // removal row 1 is the other A, which the second removal takes.
    f.manager->songSelect(1);
    f.manager->removeSelectedFromList();
    QCOMPARE(f.manager->sourceRows[0].used, true);
    QCOMPARE(f.manager->sourceRows[1].used, false);
    f.manager->songSelect(1);
    f.manager->removeSelectedFromList();
    QCOMPARE(f.manager->sourceRows[0].used, false);
}

void TestSongListLogic::addSelectedFollowsShownOrder()
{
    LogicFixture f;
    f.addSong("a", 0, 0, 200);
    f.addSong("b", 0, 0, 100);
    f.addSong("c", 0, 0, 300);
    f.manager->loadSource("");
    // By tempo the rows are b 100, a 200, c 300, so a setlist filled in shown order differs from
    // one in title order. Adding also clears the selection in the song list.
    f.manager->sourceSort(Sort::tempo);
    f.manager->sourceSelectBetween(0, 2);
    f.manager->addSelectedToList();
    QCOMPARE(titlesOf(f.manager->setlistRows), QStringList({"b", "a", "c"}));
    QCOMPARE(selectedFlags(f.manager->sourceRows), QList<bool>(3, false));
    // A new setlist with entries is work that is not saved yet.
    QCOMPARE(f.manager->getSetlistTitle(), QString::fromUtf8("<New Setlist> \u2022"));
    QVERIFY(f.manager->modified);
}

// A small library for the search: title, artist and books of each song.
void searchLibrary(LogicFixture& f)
{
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
        // An empty book text puts the song in no book. Halo, 99 Problems and Boots can therefore
        // be found by title or artist alone.
        if (*s.book)
            f.global->dataLayer.source.addToBook(s.book, song);
    }
}

void TestSongListLogic::search_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");
    // The song list is in title order.
    const QStringList all{
        "99 Problems",     "Bohemian Rhapsody",   "Boots", "Don't Stop Me Now", "Halo",
        "Highway to Hell", "\u00c9t\u00e9 Indien"};
    QTest::newRow("start of a title word") << "bo" << QStringList{"Bohemian Rhapsody", "Boots"};
    QTest::newRow("inside a word is no match") << "ohem" << QStringList{};
    QTest::newRow("case") << "RHAP" << QStringList{"Bohemian Rhapsody"};
    QTest::newRow("accent in the song") << "beyonce" << QStringList{"Halo"};
    QTest::newRow("accent typed") << "\u00e9t\u00e9" << QStringList{"\u00c9t\u00e9 Indien"};
    QTest::newRow("accent left out") << "ete ind" << QStringList{"\u00c9t\u00e9 Indien"};
    // Each typed word must start some word of the song, and the words may match in different
    // fields: queen in the artist, ro in the book Rock, no in Now. Bohemian Rhapsody has the first
    // two but no word starting with no, so it drops out.
    QTest::newRow("every word, any order, any field")
        << "queen ro no" << QStringList{"Don't Stop Me Now"};
    QTest::newRow("a word that matches none") << "queen jazz" << QStringList{};
    QTest::newRow("book") << "classics" << QStringList{"Highway to Hell"};
    QTest::newRow("apostrophe kept out") << "dont" << QStringList{"Don't Stop Me Now"};
    QTest::newRow("apostrophe typed") << "don't" << QStringList{"Don't Stop Me Now"};
    QTest::newRow("slash parts words") << "dc" << QStringList{"Highway to Hell"};
    QTest::newRow("digits") << "99" << QStringList{"99 Problems"};
    QTest::newRow("blanks around") << "  halo  " << QStringList{"Halo"};
    // Blanks, a dash and a slash hold no word to look for, so this counts as no search and the
    // whole view is shown.
    QTest::newRow("no word typed") << " -/ " << all;
    QTest::newRow("nothing typed") << "" << all;
}

void TestSongListLogic::search()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    LogicFixture f;
    searchLibrary(f);
    f.manager->loadSourceAll();
    f.manager->setFilter(typed);
    QCOMPARE(titlesOf(f.manager->sourceRows), shown);
    // The typed text is given back unchanged, blanks included, and viewRows() still holds all
    // seven songs whatever the search shows.
    QCOMPARE(f.manager->filterText(), typed);
    QCOMPARE(f.manager->viewRows().size(), 7);
}

// Books made by hand need not list their songs in the song list's order, and a song may stand in
// several books: the search finds a song by each of them.
void TestSongListLogic::searchFindsEveryBookOfASong()
{
    LogicFixture f;
    const SetlistItemPtr alpha = f.addSong("Alpha");
    const SetlistItemPtr beta = f.addSong("Beta");
    const SetlistItemPtr gamma = f.addSong("Gamma");
    // The books are appended directly, so their names and songs keep the order written here: Zebra
    // lists Gamma before Alpha. The results still come in the order of the song list.
    QList<Setlist>& books = f.global->dataLayer.source.books;
    books.append(Setlist{"Zebra", {gamma, alpha}});
    books.append(Setlist{"Yak", {beta}});
    books.append(Setlist{"Xylophone", {alpha, beta}});
    f.manager->loadSourceAll();
    f.manager->setFilter("zebra");
    QCOMPARE(titlesOf(f.manager->sourceRows), QStringList({"Alpha", "Gamma"}));
    // The two words may be met by different books: Beta is in both Xylophone and Yak, while Alpha
    // is in Xylophone but not in Yak.
    f.manager->setFilter("xylophone yak");
    QCOMPARE(titlesOf(f.manager->sourceRows), QStringList({"Beta"}));
    f.manager->setFilter("zebra xylophone");
    QCOMPARE(titlesOf(f.manager->sourceRows), QStringList({"Alpha"}));
}

void TestSongListLogic::searchWorksOnShownRows()
{
    LogicFixture f;
    searchLibrary(f);
    f.manager->loadSourceAll();
    auto& m = *f.manager;

    // A range takes only the rows shown; rows that go out of sight lose their selection.
    m.setFilter("queen");
    QCOMPARE(titlesOf(m.sourceRows), QStringList({"Bohemian Rhapsody", "Don't Stop Me Now"}));
    m.sourceSelectBetween(0, 1);
    // Bohemian Rhapsody goes out of sight here and loses its selection for good: when queen brings
    // it back, it is unselected. Don't Stop Me Now was shown all along and stays selected, at row
    // 3 of the full list.
    m.setFilter("queen now");
    QCOMPARE(selectedFlags(m.sourceRows), QList<bool>({true}));
    m.setFilter("queen");
    QCOMPARE(selectedFlags(m.sourceRows), QList<bool>({false, true}));
    m.setFilter("");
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
    QCOMPARE(m.sourceRows[5].used, true);
    // With hi typed, only Highway to Hell is shown while it is taken out of the setlist. Its mark
    // must also be gone at row 5 of the full view, once the search is cleared.
    m.setFilter("hi");
    m.songSelect(0);
    m.removeSelectedFromList();
    m.setFilter("");
    QCOMPARE(m.sourceRows[5].used, false);

    // A sort orders what is shown, and the whole view behind it.
    m.setFilter("queen");
    // Two songs are shown, but the next search finds rows that were hidden during this sort, and
    // they must follow it too. By artist they run Boots (none), Halo (Beyoncé), Bohemian Rhapsody
    // (Queen); Halo matches b through its artist.
    m.sourceSort(Sort::artist);
    m.setFilter("b");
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
    // The search runs on the new view at once. Back in all songs, rock finds three: two in the
    // book Rock and one in Rock Classics. The sort, unlike the search, is dropped.
    m.loadSource("Book\\Rock Classics");
    QCOMPARE(titlesOf(m.sourceRows), QStringList({"Highway to Hell"}));
    m.loadSourceAll();
    QCOMPARE(m.sourceRows.size(), 3);
    QCOMPARE(m.sortState, Sort::original);
}

void TestSongListLogic::narrowedSearchMatchesFreshSearch()
{
    // Typing on only tries the rows shown; the result must be that of the whole search.
    LogicFixture f;
    searchLibrary(f);
    f.manager->loadSourceAll();
    // The steps type on, go back and start afresh. By "hi he" only Highway to Hell is left, so
    // going back to h must look beyond the rows shown to find Halo again; b after ha shares
    // nothing with the text before it.
    const QStringList steps{"h", "hi", "hi h", "hi he", "h", "ha", "b", "bo r", "bo rh"};
    for (const QString& typed : steps) {
        f.manager->setFilter(typed);
        // The second fixture has no earlier search to build on, so it goes through the whole view
        // and gives the reference for this step.
        LogicFixture fresh;
        searchLibrary(fresh);
        fresh.manager->loadSourceAll();
        fresh.manager->setFilter(typed);
        QCOMPARE(titlesOf(f.manager->sourceRows), titlesOf(fresh.manager->sourceRows));
    }
}

void TestSongListLogic::searchIndexFromElsewhere()
{
    // The window's loader makes the index on its thread and hands it over later; by then the
    // library may be another one, whose index it must not become.
    LogicFixture f;
    searchLibrary(f);
    // This is a copy with the same songs, so reversing it leaves the library's own list alone.
    // Halo moves from position 4 to 2, where the library has Boots: having the same songs isn't
    // enough for an index to fit, their order counts too.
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
    // Comparing addresses shows that the very index handed over is in use, and not an equal one
    // built anew.
    QCOMPARE(&g.global->dataLayer.searchIndex(), index.get());
}

void TestSongListLogic::keyCapoTimeSorts()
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
        // addSong() returns the item the library holds, so the key, capo and time set after adding
        // are seen by the view loaded below.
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
    // Halving the rank gives the note, with one more for minor. Bb and A# are the same note, so Bb
    // sorts just before A#m. Sharps and flats, blanks around the key, and "min" or "-" for minor
    // make no difference.
    QVERIFY(songKeyRank(u"Bb") / 2 == songKeyRank(u"A#") / 2);
    QVERIFY(songKeyRank(u"Db") == songKeyRank(u" C# "));
    QVERIFY(songKeyRank(u"Em") == songKeyRank(u"E") + 1);
    QVERIFY(songKeyRank(u"Emin") == songKeyRank(u"E-"));

    // Three songs have capo 0, so the first row is checked by its capo and not by title. The
    // highest, 7, belongs to s8 alone.
    f.manager->sourceSort(Sort::capo);
    QCOMPARE(f.manager->sourceRows.first().item->capo, 0);
    QCOMPARE(f.manager->sourceRows.last().item->title, "s8");
    f.manager->sourceSort(Sort::capo); // again ascending, like Title
    QCOMPARE(f.manager->sourceRows.last().item->title, "s8");
    // As text, no time at all comes first, and "12/8" comes before "2/2" because 1 is below 2; by
    // number it would be the other way round.
    f.manager->sourceSort(Sort::time); // as text
    QCOMPARE(f.manager->sourceRows.first().item->title, "s4");
    QCOMPARE(f.manager->sourceRows[1].item->title, "s5");     // "12/8"
    QCOMPARE(f.manager->sourceRows.last().item->title, "s9"); // "7/8"
}

QTEST_APPLESS_MAIN(TestSongListLogic)
#include "tst_song_list_logic.moc"
