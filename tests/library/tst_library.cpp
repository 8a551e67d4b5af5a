// The in-memory library and the reading of a song folder.
#include "core/library/data_layer.h"
#include "core/library/sort_order.h"
#include "test_files.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <numeric>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds an item in memory without writing a file. The strings and numbers the tests here do not
// look at stay empty or zero.
SetlistItemPtr song(const QString& fileName, const QString& title)
{
    return SetlistItem::song(fileName, title, QString(), QString(), 0, 0, 0);
}

// Keeps the order of the list, so a comparison with the result checks the order of the songs as
// well as which songs are there.
QStringList titles(const QList<SetlistItemPtr>& items)
{
    QStringList t;
    for (const auto& i : items)
        t << i->title;
    return t;
}

// Gives the names in stored order. That differs from getSetlistNames() and getBookNames(), which
// sort, and the tests use both to tell the two orders apart.
QStringList names(const QList<Setlist>& lists)
{
    QStringList n;
    for (const auto& l : lists)
        n << l.name;
    return n;
}

// Puts the title on the first line and the extra text after it, so songText("A") is one directive
// and a line end. Both values go into one arg() call, so a percent sign followed by a digit in the
// title is not taken for a place marker.
QByteArray songText(const QString& title, const QString& extra = QString())
{
    return QStringLiteral("{title: %1}\n%2").arg(title, extra).toUtf8();
}

} // namespace

// Qt Test runs the private slots in the order declared here, and a slot whose name ends in _data
// supplies the rows for the slot of the same name. The tests share no members: each builds its own
// Source, DataLayer or song list and, where it needs files, its own temporary folder.
class TestLibrary : public QObject {
    Q_OBJECT
private slots:
    void titleOrderIsByCodeUnits();
    void collatedOrderAcrossKeyChunks_data();
    void collatedOrderAcrossKeyChunks();
    void namesAndLookups();
    void saveSetlistReplacesInPlace();
    void loadMissingFolderEmptiesLibrary();
    void loadPicksSongFilesOnly();
    void loadTitlesAndBooks();
    void booksOfAFolderReadOnSeveralThreads();
    void fullChordProFolder();
    void reloadDetachesOldItems();
    void unreadableEntriesAreSkipped();
    void namedPipeIsNeverOpened();
    void hugeFilesAreSkipped();
};

// The order compares UTF-16 values and knows nothing of language: B (0x42) and Z (0x5A) come
// before a (0x61), and the accented capital E (0xC9) comes after them all. Zeb precedes Zebra
// because it is the beginning of it.
void TestLibrary::titleOrderIsByCodeUnits()
{
    Source s;
    // The accented title is split into two literals because a hex escape takes in as many hex
    // digits as follow. Written in one piece, the c of "clair" would become part of the escape.
    for (const char* t : {"apple", "Zebra", "Banana",
                          "\xC3\x89"
                          "clair",
                          "Zeb"})
        s.addSong(song(QString::fromUtf8(t) + ".cho", QString::fromUtf8(t)));
    QCOMPARE(titles(s.allSongs.items), QStringList({"Banana", "Zeb", "Zebra", "apple",
                                                    QString::fromUtf8("\xC3\x89"
                                                                      "clair")}));

    // Equal titles keep the order in which they came.
    s.addSong(song("second.cho", "Zeb"));
    // The new Zeb goes behind the one already there and before Zebra, so index 1 is still the
    // first song and index 2 is the second.
    QCOMPARE(s.allSongs.items[1]->fileName, "Zeb.cho");
    QCOMPARE(s.allSongs.items[2]->fileName, "second.cho");

    // A song naming one book twice stands in it twice; books sort their songs.
    auto b = song("b.cho", "b");
    auto a = song("a.cho", "a");
    // The songs arrive as b, a, a and are expected as a, a, b. The book therefore puts a song in
    // its place by title as it is added, and does not drop the repeated one.
    s.addToBook("Rock", b);
    s.addToBook("Rock", a);
    s.addToBook("Rock", a);
    QCOMPARE(titles(s.books[0].items), QStringList({"a", "a", "b"}));
    QVERIFY(s.books[0].items[0] == a); // the very object, not a copy
}

// The order in the user's language is made with collation keys for a part of the texts at a
// time; it is the order a plain sort of all the texts by the collation gives, texts that the
// collation holds equal (case and accents aside) included, wherever in the list they stand.
void TestLibrary::collatedOrderAcrossKeyChunks_data()
{
    // The count is both the number of songs and the bound of the numbers added to titles. The last
    // two rows use the same count and differ in whether the list is sorted before the order is
    // built, so the result may not rest on sorted input.
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("inTitleOrder");
    QTest::newRow("a few titles") << 50 << true;
    QTest::newRow("more titles than one chunk of keys") << 40000 << true;
    QTest::newRow("the same, out of order") << 40000 << false;
}

void TestLibrary::collatedOrderAcrossKeyChunks()
{
    QFETCH(int, count);
    QFETCH(bool, inTitleOrder);
    const QStringList words{
        "apple", "Apple", "APPLE",     "\u00c1guas", "aguas",  "Zebra", "zebra", "\u00e9t\u00e9",
        "ete",   "Ete",   "caf\u00e9", "cafe",       "\u00df", "ss",    "",      "1",
        "10",    "9",     "-",         "a-b",        "ab"};
    // The fixed seed gives the same texts on each run of a build, so a failure can be repeated.
    QRandomGenerator rng(11);
    const auto text = [&] {
        QString t = words[rng.bounded(int(words.size()))];
        // bounded(4) gives 0 to 3, so about one title in four stays a bare word. With 40000 songs
        // that is some 10000 titles drawn from 21 words, which gives long runs of equal texts
        // scattered over the whole list.
        if (rng.bounded(4) > 0) // most titles are distinct, some are repeated
            t += u' ' + QString::number(rng.bounded(count));
        return t;
    };
    QList<SetlistItemPtr> songs;
    for (int i = 0; i < count; ++i) {
        // The artist is one of the first six words. Thousands of songs share an artist in the
        // large rows, so the artist order depends heavily on how ties are settled by title.
        songs << SetlistItem::song(QString::number(i) + ".cho", text(), words[rng.bounded(6)],
                                   QString(), 0, 0, 0);
    }
    // This is the order by UTF-16 values that the library keeps its songs in. It still differs
    // from the collated order, which for instance does not put all capitals before small letters.
    if (inTitleOrder) {
        std::stable_sort(songs.begin(), songs.end(),
                         [](const auto& a, const auto& b) { return a->title < b->title; });
    }
    const size_t n = size_t(count);
    const QCollator collator = CollatedOrder::collator(QLocale(QLocale::English));
    // Ranks of a plain sort of every text by the collation.
    const auto ranksBy = [&](QString SetlistItem::*field) {
        std::vector<int> order(n);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return collator.compare((*songs[a]).*field, (*songs[b]).*field) < 0;
        });
        std::vector<int> rank(n);
        // The first text keeps rank 0 from the vector's initial value, so the loop starts at 1. A
        // text that compares equal to the one before it shares its rank: three sorted texts of
        // which the first two are equal get 0, 0, 1.
        for (size_t k = 1; k < order.size(); ++k) {
            const bool same =
                collator.compare((*songs[order[k - 1]]).*field, (*songs[order[k]]).*field) == 0;
            rank[size_t(order[k])] = rank[size_t(order[k - 1])] + (same ? 0 : 1);
        }
        return rank;
    };
    const std::vector<int> title = ranksBy(&SetlistItem::title);
    const std::vector<int> artist = ranksBy(&SetlistItem::artist);
    // Starting from 0, 1, 2 and sorting stably leaves songs whose titles compare equal in their
    // list order.
    std::vector<int> byTitle(n);
    std::iota(byTitle.begin(), byTitle.end(), 0);
    std::stable_sort(byTitle.begin(), byTitle.end(),
                     [&](int a, int b) { return title[size_t(a)] < title[size_t(b)]; });
    // Begins with the title order, not the list order. The stable sort by artist then leaves the
    // songs of one artist sorted by title, and those with equal titles as well in list order.
    std::vector<int> byArtist = byTitle;
    std::stable_sort(byArtist.begin(), byArtist.end(),
                     [&](int a, int b) { return artist[size_t(a)] < artist[size_t(b)]; });

    const CollatedOrder order(songs, QLocale(QLocale::English));
    QVERIFY(order.complete());
    for (int k = 0; k < count; ++k) {
        // ranks() takes the item's address and may return nothing, so it is checked before it is
        // read. The first number is the song's place by title and the second its place by artist.
        // Both run from 0 to count - 1 without sharing, unlike the ranks made above.
        const auto ranks = order.ranks(songs[byTitle[size_t(k)]].get());
        QVERIFY(ranks);
        QCOMPARE(ranks->first, k);
        QCOMPARE(order.ranks(songs[byArtist[size_t(k)]].get())->second, k);
    }
    // A song that was not in the list given to the constructor has no place in the order, and
    // asking for it gives nothing.
    QVERIFY(!order.ranks(song("x.cho", "x").get()));
}

// Names are matched with their case, so b, A and a are setlists of their own combinations of
// letter and case. A lookup that finds nothing returns a setlist with an empty name and no items.
void TestLibrary::namesAndLookups()
{
    DataLayer d;
    for (const char* n : {"b", "A", "a"})
        d.source.addToSetlist(n, song("x.cho", "x"));
    // The name b is already there, so y joins that setlist at its end and no fourth setlist
    // appears.
    d.source.addToSetlist("b", song("y.cho", "y"));
    QCOMPARE(d.getSetlistNames(), QStringList({"A", "a", "b"}));
    QCOMPARE(names(d.source.setlists), QStringList({"b", "A", "a"}));
    QCOMPARE(titles(d.getSetlist("b").items), QStringList({"x", "y"})); // file order, unsorted

    QCOMPARE(d.getSetlist("B").name, QString());
    QVERIFY(d.getSetlist("B").items.isEmpty());
    QCOMPARE(d.getSetlist("").name, QString());
    QCOMPARE(d.source.setlists.size(), 3); // lookups add nothing
    QVERIFY(d.setlistExists("A"));
    QVERIFY(!d.setlistExists("B"));

    d.source.addToBook("Rock", song("r.cho", "r"));
    QCOMPARE(d.getBook("Rock").items.size(), 1);
    QCOMPARE(d.getBook("rock").name, QString());
}

// Saving under a known name swaps the contents and keeps the setlist's place; saving under a new
// name appends it.
void TestLibrary::saveSetlistReplacesInPlace()
{
    DataLayer d;
    for (const char* n : {"one", "two", "three"})
        d.source.addToSetlist(n, song("x.cho", n));
    d.saveSetlist(Setlist{"two", {song("n.cho", "new")}});
    QCOMPARE(names(d.source.setlists), QStringList({"one", "two", "three"}));
    QCOMPARE(d.getSetlist("two").items[0]->title, "new");

    d.saveSetlist(Setlist{"four", {}});
    QCOMPARE(names(d.source.setlists), QStringList({"one", "two", "three", "four"}));

    // Unlike saveSetlist(), updateSetlist() does not add a setlist it cannot find, so the count
    // stays at 4.
    d.source.updateSetlist(Setlist{"five", {}});
    QCOMPARE(d.source.setlists.size(), 4);
}

// The first load puts a song into the library, so the empty list after the second load shows that
// a failed load clears what was there. An empty path gives the same result as a missing folder,
// while a folder that exists but holds nothing counts as loaded.
void TestLibrary::loadMissingFolderEmptiesLibrary()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("a.cho"), songText("A"));
    DataLayer d;
    QCOMPARE(d.loadSource(dir.path()), LoadResult::loaded);
    QCOMPARE(d.source.allSongs.items.size(), 1);

    QCOMPARE(d.loadSource(dir.filePath("missing")), LoadResult::noFolder);
    QVERIFY(d.source.allSongs.items.isEmpty());
    QCOMPARE(d.loadSource(QString()), LoadResult::noFolder);

    QTemporaryDir empty;
    QCOMPARE(d.loadSource(empty.path()), LoadResult::loaded);
    QVERIFY(d.source.allSongs.items.isEmpty());
    QVERIFY(d.source.setlists.isEmpty());
    QVERIFY(d.skipped.isEmpty());
}

void TestLibrary::loadPicksSongFilesOnly()
{
    QTemporaryDir dir;
    // Upper and lower case in the extension make no difference. With the default options .chordpro
    // is not taken; neither are a name that is nothing but an extension and a song in a subfolder.
    // The files are empty, so what is picked depends on the names alone.
    for (const char* f : {"SONG.CHO", "Song.ChoPro", "a.pro", "b.txt", "Song.chordpro", "Song.pdf",
                          ".cho", "sub/inner.cho", "Setlists/Gig.txt"})
        writeBytes(dir.filePath(f), QByteArray());
    QDir(dir.path()).mkdir("folder.cho"); // a folder is no song, and no error either
    DataLayer d;
    QCOMPARE(d.loadSource(dir.path()), LoadResult::loaded);
    QStringList files;
    for (const auto& s : std::as_const(d.source.allSongs.items))
        files << s->fileName;
    // The library holds the songs by title. Sorting the file names makes the comparison
    // independent of that; SONG.CHO comes first because O is before o.
    files.sort();
    QCOMPARE(files, QStringList({"SONG.CHO", "Song.ChoPro", "a.pro", "b.txt"}));
    QVERIFY(d.skipped.isEmpty());
    QVERIFY(d.source.setlists.isEmpty()); // an empty setlist file makes no setlist
}

void TestLibrary::fullChordProFolder()
{
    // Lead sheets as others write them: read in full only when asked.
    QTemporaryDir dir;
    // One meta line has a colon after the key and the other has none; both must be read. The
    // duration becomes 1 * 3600 + 2 * 60 + 3 = 3723 seconds.
    writeBytes(dir.filePath("amazing.chordpro"),
               "{meta: title Amazing Grace}\n{meta: artist: John Newton}\n{duration: 1:02:03}\n");
    writeBytes(dir.filePath("old.CRD"), "{title: Caf\xE9 \x93Ol\xE9\x94}\n"); // Windows-1252
    // The length must be given because the text holds zero bytes, and a plain literal would end at
    // the first. It is 2 bytes of byte order mark and 10 characters of 2 bytes each, 22 in all.
    writeBytes(dir.filePath("wide.cho"),
               QByteArray("\xFF\xFE{\0t\0:\0 \0W\0i\0d\0e\0}\0\n\0", 22)); // UTF-16LE
    // Names two titles. With the option off the meta line is not used and the title is Plain; with
    // it on, the later line wins and the title is Other.
    writeBytes(dir.filePath("plain.cho"), "{title: Plain}\n{meta: title Other}\n");
    writeBytes(dir.filePath("Setlists/Set.txt"), "amazing\nold\n");
    writeBytes(dir.filePath("notes.pdf"), "%PDF");

    const auto songs = [](const DataLayer& d) {
        QStringList s;
        for (const auto& item : std::as_const(d.source.allSongs.items))
            s << item->fileName + "|" + item->title + "|" + item->artist + "|" +
                     QString::number(item->duration);
        return s;
    };
    DataLayer off;
    QCOMPARE(off.loadSource(dir.path()), LoadResult::loaded);
    // Off, the UTF-16 file shows no directive (it takes its file name), and the others are no
    // song files.
    QCOMPARE(songs(off), QStringList({"plain.cho|Plain||0", "wide.cho|wide||0"}));

    DataLayer full;
    full.readOptions.fullChordPro = true;
    QCOMPARE(full.loadSource(dir.path()), LoadResult::loaded);
    QCOMPARE(songs(full),
             QStringList({"amazing.chordpro|Amazing Grace|John Newton|3723",
                          QString::fromUtf16(u"old.CRD|Caf\u00e9 \u201cOl\u00e9\u201d||0"),
                          "plain.cho|Other||0", "wide.cho|Wide||0"}));
    // The setlist names them as any other song.
    const Setlist set = full.getSetlist("Set");
    // The lines of the setlist leave out the extension, so "old" has to find old.CRD, a file that
    // counts as a song with this option set.
    QCOMPARE(set.items.size(), 2);
    QCOMPARE(set.items[1]->fileName, "old.CRD");
}

void TestLibrary::loadTitlesAndBooks()
{
    QTemporaryDir dir;
    // A file without a title directive takes its name up to the last dot, so a.b.pro becomes a.b.
    // A title directive with nothing in it does not fall back to the name: it gives a single
    // space, which sorts before the other titles.
    writeBytes(dir.filePath("Autumn.chopro"), "{artist: X}\n");
    writeBytes(dir.filePath("a.b.pro"), "");
    writeBytes(dir.filePath("blank.cho"), "{title: }\n");
    writeBytes(dir.filePath("bom.cho"), "\xEF\xBB\xBF{title: With BOM}\r\n{book: B}\r\n");
    writeBytes(dir.filePath("two.cho"), "{book: A}\n{book: B}\n{title: Two}\n");
    DataLayer d;
    QCOMPARE(d.loadSource(dir.path()), LoadResult::loaded);
    QCOMPARE(titles(d.source.allSongs.items),
             QStringList({" ", "Autumn", "Two", "With BOM", "a.b"}));
    QCOMPARE(d.getBookNames(), QStringList({"A", "B"}));
    // Read by name, bom.cho comes before two.cho and names B first. Then two.cho brings A.
    QCOMPARE(names(d.source.books), QStringList({"B", "A"})); // first appearance, files by name
    QCOMPARE(titles(d.getBook("B").items), QStringList({"Two", "With BOM"}));
}

// A folder large enough to be read on several threads: the books come in the order the files
// (by name) first name them, each with its songs in title order, whichever thread read them.
void TestLibrary::booksOfAFolderReadOnSeveralThreads()
{
    QTemporaryDir dir;
    const int count = 600;
    QStringList third, seventh, all;
    for (int i = 0; i < count; ++i) {
        // Titles run against the file names: 000.cho is t599 and 599.cho is t000. Padding to three
        // digits makes the text order equal to the number order, and prepending keeps the expected
        // lists in title order while i rises.
        const QString title = QStringLiteral("t%1").arg(count - 1 - i, 3, 10, QLatin1Char('0'));
        QByteArray text = "{title: " + title.toUtf8() + "}\n";
        if (i % 3 == 0) {
            text += "{book: Third}\n";
            third.prepend(title);
        }
        text += "{book: All}\n";
        all.prepend(title);
        if (i % 7 == 0) {
            text += "{book: Seventh}\n{book: Seventh}\n"; // named twice: there twice
            seventh.prepend(title);
            seventh.prepend(title);
        }
        // The book Late is named in one file well into the folder, whose title is t149 since 599 -
        // 450 = 149. It must come last, as file 000.cho already names Third, All and Seventh in
        // that order.
        if (i == 450)
            text += "{book: Late}\n";
        writeBytes(dir.filePath(QStringLiteral("%1.cho").arg(i, 3, 10, QLatin1Char('0'))), text);
    }
    DataLayer d;
    QCOMPARE(d.loadSource(dir.path()), LoadResult::loaded);
    QCOMPARE(d.source.allSongs.items.size(), count);
    QCOMPARE(names(d.source.books), QStringList({"Third", "All", "Seventh", "Late"}));
    QCOMPARE(titles(d.getBook("Third").items), third);
    QCOMPARE(titles(d.getBook("All").items), all);
    QCOMPARE(titles(d.getBook("Seventh").items), seventh);
    QCOMPARE(titles(d.getBook("Late").items), QStringList({"t149"}));
}

void TestLibrary::reloadDetachesOldItems()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("a.cho"), songText("Old"));
    DataLayer d;
    d.loadSource(dir.path());
    // Keeps one item and a copy of the whole list from the first load. The second load has to make
    // new items and leave these alone, or a holder of an old item would see its title change.
    const SetlistItemPtr old = d.source.allSongs.items[0];
    const Setlist oldAll = d.source.allSongs;

    writeBytes(dir.filePath("a.cho"), songText("New"));
    d.loadSource(dir.path());
    QCOMPARE(old->title, "Old");
    QCOMPARE(d.source.allSongs.items[0]->title, "New");
    QVERIFY(d.source.allSongs.items[0] != old);
    QCOMPARE(oldAll.items[0]->title, "Old");
}

void TestLibrary::unreadableEntriesAreSkipped()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("good.cho"), songText("Good"));
    writeBytes(dir.filePath("zz last.cho"), songText("Last"));
    // The first argument is the target and the second the link made. This target does not exist,
    // whereas the next link leads to a real song and makes Good appear twice.
    QVERIFY(QFile::link(dir.filePath("nowhere.cho"), dir.filePath("dangling.cho")));
    QVERIFY(QFile::link(dir.filePath("good.cho"), dir.filePath("link.cho")));
    writeBytes(dir.filePath("locked.cho"), songText("Locked"));
    const bool root = ::geteuid() == 0; // root reads files whatever their permissions
    // Takes away all permissions, so opening the file fails for an ordinary user. Root can still
    // read it, and then the song is expected in the library instead of among the skipped entries.
    QFile::setPermissions(dir.filePath("locked.cho"), QFileDevice::Permissions());
    writeBytes(dir.filePath("Setlists/Gig.txt"), "Good\n");
    QVERIFY(QFile::link(dir.filePath("none.txt"), dir.filePath("Setlists/Broken.txt")));

    DataLayer d;
    QCOMPARE(d.loadSource(dir.path()), LoadResult::loaded);
    QStringList read = titles(d.source.allSongs.items);
    QStringList expected{"Good", "Good", "Last"}; // the link to a song is read like the song
    if (root)
        expected.append("Locked");
    QCOMPARE(read, expected);
    QCOMPARE(d.source.setlists.size(), 1);

    QStringList skippedNames;
    for (const SkippedEntry& s : std::as_const(d.skipped)) {
        skippedNames << QFileInfo(s.path).fileName();
        QVERIFY2(!s.reason.isEmpty(), qPrintable(s.path));
    }
    // Sorted by UTF-16 values, which puts Broken.txt before the names in small letters. The list
    // also shows that broken entries of the Setlists folder are noted along with those of the song
    // folder.
    skippedNames.sort();
    QStringList expectedSkipped{"Broken.txt", "dangling.cho"};
    if (!root)
        expectedSkipped.append("locked.cho");
    QCOMPARE(skippedNames, expectedSkipped);
}

void TestLibrary::namedPipeIsNeverOpened()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("song.cho"), songText("Song"));
    // The name ends like a song's, so the pipe cannot be ruled out by its name: the load has to
    // look at the kind of entry before opening it. It is then noted as skipped and the real song
    // is still read.
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe.cho")).constData(), 0644), 0);
    DataLayer d;
    // Opening the pipe for reading would block here for good.
    QCOMPARE(d.loadSource(dir.path()), LoadResult::loaded);
    QCOMPARE(titles(d.source.allSongs.items), QStringList({"Song"}));
    QCOMPARE(d.skipped.size(), 1);
    QCOMPARE(QFileInfo(d.skipped[0].path).fileName(), "pipe.cho");
}

void TestLibrary::hugeFilesAreSkipped()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("song.cho"), songText("Song"));
    writeBytes(dir.filePath("Setlists/Gig.txt"), "song\n");
    // Sparse files that claim 100 GB: nothing may be allocated for what they claim.
    for (const char* name : {"huge.cho", "Setlists/Huge.txt"}) {
        QFile huge(dir.filePath(name));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // The cast comes before the shift because 100 << 30 does not fit into an int. The result
        // is 107374182400 bytes.
        QVERIFY(huge.resize(qint64(100) << 30));
    }
    // Just above the limit, and just at it (a real file, read whole).
    QFile above(dir.filePath("above.cho"));
    QVERIFY(above.open(QIODevice::WriteOnly) && above.resize((16 << 20) + 1));
    // The title line is 12 bytes long, so the spaces fill the file to exactly 16 << 20 = 16777216
    // bytes. That size is still read; the file above, one byte larger, is not.
    writeBytes(dir.filePath("at.cho"), "{title: At}\n" + QByteArray((16 << 20) - 12, ' '));

    DataLayer d;
    QCOMPARE(d.loadSource(dir.path()), LoadResult::loaded);
    QCOMPARE(titles(d.source.allSongs.items), QStringList({"At", "Song"}));
    QCOMPARE(d.getSetlistNames(), QStringList({"Gig"}));
    QStringList skipped;
    for (const SkippedEntry& e : std::as_const(d.skipped)) {
        skipped << QFileInfo(e.path).fileName();
        // The reason shown to the user must name the limit. Setlist files and songs are held to
        // the same one, as Huge.txt is in the list too.
        QVERIFY2(e.reason.contains("16 MB"), qPrintable(e.reason));
    }
    skipped.sort();
    QCOMPARE(skipped, QStringList({"Huge.txt", "above.cho", "huge.cho"}));
}

// Makes a main() without an application object, so the tests above must do without an event loop.
// The generated file included below it is needed because the class with Q_OBJECT is declared in
// this source file.
QTEST_APPLESS_MAIN(TestLibrary)
#include "tst_library.moc"
