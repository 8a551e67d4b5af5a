// Reading setlist files while a folder loads: entries, plans and times, names that share a
// beginning or look alike, and what a written setlist reads back as.
#include "core/setlist/gig_plan.h"
#include "full_disk.h"
#include "setlist_files_fixture.h"

#include <QtTest>

// Writes small setlist files into a folder of songs, loads the folder into a DataLayer and
// compares a text form of the entries with the expected strings. The tests that save go through
// the shared library in global_, because the writer looks up song names there; tests that merely
// read can use a DataLayer of their own. After a save the folder is loaded again, so what is
// compared comes from the file and not from memory. The tables at the top of each data function
// hold the rules of the format, and the function after it runs one row at a time.
class TestSetlistReading : public SetlistFilesTest {
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around each test function and, where there is a table,
    // around each row of it, so every row goes through setUpFolder() and tearDownFolder() again.
    void init() { setUpFolder(); }
    void cleanup() { tearDownFolder(); }
    void reading_data();
    void reading();
    void entryLimit_data();
    void entryLimit();
    void songsAreSharedWithTheLibrary();
    void dividersAreSharedBetweenSetlists();
    void setlistsPastWhatIsReadAhead();
    void roundTrip();
    void planning_data();
    void planning();
    void timeTexts();
    void longPrefixRuns();
    void lookAlikeNames_data();
    void lookAlikeNames();
    void lineBreaksInTitles();
    void otherCasesOfTheExtension();
};

// An expected entry is its kind, a colon and the file name or title. For dividers, instructions
// and missing lines a bar follows, and then the details; a song without a note has no bar.
void TestSetlistReading::reading_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("entries");

    // Both Hello.cho and Hello World.cho begin with "Hell". The title decides between them, not
    // the shorter file name.
    QTest::newRow("prefix takes the first in title order")
        << QByteArray("Hell\n") << QStringList({"song:Hello World.cho"});
    // "Hello" is also the beginning of Hello World.cho, which the prefix rule would pick as in the
    // row above. The exact name therefore has to be tried before the prefix.
    QTest::newRow("file name without its extension wins over the prefix")
        << QByteArray("Hello\n") << QStringList({"song:Hello.cho"});
    QTest::newRow("file name with extension")
        << QByteArray("Hello.cho\n") << QStringList({"song:Hello.cho"});
    // No song begins with a small "hello", so the line is kept as a missing entry instead of being
    // matched loosely or dropped.
    QTest::newRow("prefix is case-sensitive")
        << QByteArray("hello\n") << QStringList({"missing:hello|"});
    QTest::newRow("a line that names no song keeps its line")
        << QByteArray("Gone Song\n") << QStringList({"missing:Gone Song|"});
    // Each detail line of a divider or instruction ends in a line break, so /a and /b give
    // "a\nb\n".
    QTest::newRow("divider and instruction with details")
        << QByteArray("--- Set 1 ---\n/a\n/b\n- Tune guitar -\n")
        << QStringList({"divider:Set 1|a\nb\n", "instruction:Tune guitar|"});
    // After the blank line, /b has no entry to belong to and is dropped; it goes neither to x
    // before it nor to Hello.cho after it. A song's note also comes without the closing line
    // break: "c", not "c\n".
    QTest::newRow("blank line ends details")
        << QByteArray("- x -\n/a\n\n/b\nHello.cho\n/c\n")
        << QStringList({"instruction:x|a\n", "song:Hello.cho|c"});
    // Blanks go at both ends of each detail line, but a lone slash still counts as an empty line.
    // That gives "x\n" and "\n", and an instruction keeps the empty line at its end.
    QTest::newRow("details are trimmed")
        << QByteArray("- x -\n/   x  \n/\n") << QStringList({"instruction:x|x\n\n"});
    // Two blanks are enough for an empty title, one for the opening marker and one for the closing
    // marker.
    QTest::newRow("empty divider title") << QByteArray("---  ---\n") << QStringList({"divider:|"});
    // The carriage return of a Windows line end goes with the outer blanks; left in place it would
    // keep the closing marker from matching.
    QTest::newRow("trimmed before matching")
        << QByteArray("  --- Set 1 ---   \r\n") << QStringList({"divider:Set 1|"});
    // Just one blank on each side is part of the marker. Of the two blanks here the second stays,
    // giving " Set 1 ", and "- - -" is an instruction titled "-".
    QTest::newRow("blanks inside markers belong to the title")
        << QByteArray("---  Set 1  ---\n- - -\n")
        << QStringList({"divider: Set 1 |", "instruction:-|"});
    // With a single blank the two markers would have to share it, so the line is no divider and is
    // looked up as a song name.
    QTest::newRow("too short for a divider")
        << QByteArray("--- ---\n") << QStringList({"missing:--- ---|"});
    // Detail lines attach to the entry above them. With no entry above, the line is not saved up
    // for the song that follows.
    QTest::newRow("leading detail lines are ignored")
        << QByteArray("/orphan\n\nHello.cho\n") << QStringList({"song:Hello.cho"});
    QTest::newRow("markers are case and space exact")
        << QByteArray("-- x --\n") << QStringList({"missing:-- x --|"});
    // U+2028 does not end a line of the file, so this stays one entry, but the text is not
    // accepted as a divider either. Titles with such characters are therefore written with a blank
    // instead, see lineBreaksInTitles().
    QTest::newRow("line separator inside a divider")
        << QString::fromUtf16(u"--- a\u2028b ---\n").toUtf8()
        << QStringList({QString::fromUtf16(u"missing:--- a\u2028b ---|")});
}

// Runs one row: the bytes are written unchanged as Gig.txt, so line ends and odd characters reach
// the reader as the table gives them.
void TestSetlistReading::reading()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, entries);
    writeBytes(dir_->filePath("Setlists/Gig.txt"), file);
    DataLayer d;
    QCOMPARE(d.loadSource(dir_->path()), LoadResult::loaded);
    QCOMPARE(describe(d.getSetlist("Gig")), entries);
}

// The limit is tested on both sides: 100,000 entries still load, one more makes the whole file be
// skipped.
void TestSetlistReading::entryLimit_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("entries"); // -1: skipped

    const QByteArray song("Hello\n");
    QTest::newRow("100,000 songs") << song.repeated(100000) << 100000;
    QTest::newRow("100,001 songs") << song.repeated(100001) << -1;
    // A line that finds no song is an entry too and counts towards the limit.
    QTest::newRow("100,001 lines that name no song") << QByteArray("Gone\n").repeated(100001) << -1;
    // The file has more than 300,000 lines, yet 100,000 entries: the plan line, the notes and the
    // blank lines do not count. The + binds tighter than <<, so the parts are joined before they
    // go into the column.
    QTest::newRow("100,000 instructions with notes, blank lines and a plan")
        << "/start 20:00\n\n" + QByteArray("- x -\n/note\n\n").repeated(100000) << 100000;
    // The divider is entry 100,001, which shows that the limit covers other kinds of entries and
    // not just songs.
    QTest::newRow("the last entry a divider") << song.repeated(100000) + "--- Set ---\n" << -1;
}

void TestSetlistReading::entryLimit()
{
    QFETCH(QByteArray, file);
    QFETCH(int, entries);
    writeBytes(dir_->filePath("Setlists/Gig.txt"), file);
    DataLayer d;
    QCOMPARE(d.loadSource(dir_->path()), LoadResult::loaded);
    // A file over the limit is left out whole, not cut to its first 100,000 entries, and is
    // reported with path and reason. The load of the folder still succeeds.
    if (entries < 0) {
        QVERIFY(!d.setlistExists("Gig"));
        QCOMPARE(d.skipped.size(), 1);
        QCOMPARE(d.skipped[0].path, dir_->filePath("Setlists/Gig.txt"));
        QCOMPARE(d.skipped[0].reason, "more than 100,000 entries, far too many for a setlist");
    } else {
        QCOMPARE(d.getSetlist("Gig").items.size(), entries);
        QVERIFY(d.skipped.isEmpty());
    }
}

// Three files, one setlist: the extension counts in any case, a file with nothing but blank lines
// makes no setlist, and a file with another extension is not read.
void TestSetlistReading::songsAreSharedWithTheLibrary()
{
    writeBytes(dir_->filePath("Setlists/Gig.TXT"), "Autumn\n");
    writeBytes(dir_->filePath("Setlists/Empty.txt"), "\n\n");
    writeBytes(dir_->filePath("Setlists/notes.md"), "Autumn\n");
    DataLayer d;
    d.loadSource(dir_->path());
    QCOMPARE(d.getSetlistNames(), QStringList({"Gig"}));
    // The pointers are compared, not the texts: the row has to be the library's own song object
    // and not a copy that reads the same.
    QVERIFY(d.getSetlist("Gig").items[0] == d.source.allSongs.items[1]); // Autumn Leaves
}

// A divider or instruction that reads alike in several setlists is one entry, as a song is;
// within one setlist each row is an entry of its own, also where two files make one setlist.
void TestSetlistReading::dividersAreSharedBetweenSetlists()
{
    // The same divider with the same target stands twice in this text, so sharing between setlists
    // and keeping rows apart within one are tested together.
    const QByteArray gig = "--- Set 1 ---\n/target 45:00\nHello\n--- Set 1 ---\n/target 45:00\n"
                           "- Tune -\n";
    writeBytes(dir_->filePath("Setlists/A.txt"), gig);
    writeBytes(dir_->filePath("Setlists/B.txt"), gig);
    // Differs from A and B in the target of the divider and the details of the instruction.
    // Neither entry may be taken from the others just because the title is the same.
    writeBytes(dir_->filePath("Setlists/C.txt"), "--- Set 1 ---\n/target 30:00\n- Tune -\n/a\n");
    // D.TXT and D.txt are two files on a file system that tells case apart. They become one
    // setlist with two equal rows, which must still be two objects.
    writeBytes(dir_->filePath("Setlists/D.TXT"), "- Tune -\n");
    writeBytes(dir_->filePath("Setlists/D.txt"), "- Tune -\n");
    DataLayer& library = global_->dataLayer;
    QCOMPARE(library.loadSource(dir_->path()), LoadResult::loaded);
    const Setlist a = library.getSetlist("A"), b = library.getSetlist("B"),
                  c = library.getSetlist("C"), d = library.getSetlist("D");
    const QStringList entries{"divider:Set 1| target 45:00", "song:Hello.cho",
                              "divider:Set 1| target 45:00", "instruction:Tune|"};
    QCOMPARE(describe(a), entries);
    QCOMPARE(describe(b), entries);
    QCOMPARE(describe(c), QStringList({"divider:Set 1| target 30:00", "instruction:Tune|a\n"}));
    QCOMPARE(describe(d), QStringList({"instruction:Tune|", "instruction:Tune|"}));
    // If both rows were one object, a change to the first divider would show up in the second as
    // well.
    QVERIFY(a.items[0] != a.items[2]);
    // A has two equal dividers and so has B, and which of B's two is shared with A's first is left
    // open.
    QVERIFY(a.items[0] == b.items[0] || a.items[0] == b.items[2]);
    QVERIFY(d.items[0] != d.items[1]);

    // An edit of the entry in the window changes a copy; the other setlists keep theirs.
    HomePageManager manager;
    QCOMPARE(manager.loadSetlist("A"), SetlistLoad::loaded);
    // Row 0 gets a new title and empty details; its target of 45:00 is not part of this call and
    // stays.
    manager.updateEntry(0, "Set one", QString());
    // The times are in seconds: 60 becomes a target of 1:00, and 0 means no break, so none is
    // described.
    manager.setSectionTimes(2, 60, 0);
    QCOMPARE(describe(library.getSetlist("A")), entries);
    QCOMPARE(describe(library.getSetlist("B")), entries);
    QCOMPARE(describe(*manager.setlistRows[0].item), "divider:Set one| target 45:00");
    QCOMPARE(describe(*manager.setlistRows[2].item), "divider:Set 1| target 1:00");
}

// The setlist files are read into memory while the songs are put in order, up to some
// megabytes; the files after those are read as their lines are.
void TestSetlistReading::setlistsPastWhatIsReadAhead()
{
    // 9 << 20 is 9,437,184 bytes, so A1 and A2 together hold about 18 MB before C.txt has its
    // turn. Being a detail line ahead of the first entry, the long line leaves the expected
    // entries short.
    const QByteArray notes = "/" + QByteArray(9 << 20, 'x') + "\n"; // a plan line, no entry
    writeBytes(dir_->filePath("Setlists/A1.txt"), notes + "Hello\n");
    writeBytes(dir_->filePath("Setlists/A2.txt"), notes + "- Tune -\n");
    writeBytes(dir_->filePath("Setlists/C.txt"), "Autumn Leaves\n--- Set 2 ---\n");
    // D is a link to a readable file and has to give the same entries as C.
    QVERIFY(QFile::link(dir_->filePath("Setlists/C.txt"), dir_->filePath("Setlists/D.txt")));
    // The target of this link does not exist, so E cannot be opened. It must be reported as
    // skipped without making the load fail.
    QVERIFY(QFile::link(dir_->filePath("Nowhere.txt"), dir_->filePath("Setlists/E.txt")));
    DataLayer d;
    QCOMPARE(d.loadSource(dir_->path()), LoadResult::loaded);
    QCOMPARE(d.getSetlistNames(), QStringList({"A1", "A2", "C", "D"}));
    QCOMPARE(describe(d.getSetlist("A1")), QStringList({"song:Hello.cho"}));
    QCOMPARE(describe(d.getSetlist("A2")), QStringList({"instruction:Tune|"}));
    const QStringList c{"song:Autumn Leaves.cho", "divider:Set 2|"};
    QCOMPARE(describe(d.getSetlist("C")), c);
    QCOMPARE(describe(d.getSetlist("D")), c);
    QCOMPARE(d.skipped.size(), 1);
    QCOMPARE(QFileInfo(d.skipped[0].path).fileName(), "E.txt");
}

// Saves a setlist made by hand, checks the bytes, and then loads it again.
void TestSetlistReading::roundTrip()
{
    DataLayer& d = global_->dataLayer; // the library the writer names songs in
    d.loadSource(dir_->path());
    // The details use different line ends on purpose. In "x\r\ny\rz\n" each kind ends one line,
    // giving /x, /y and /z, and the last break adds no fourth line.
    const Setlist written{"Friday",
                          {d.source.allSongs.items[1], // Autumn Leaves.cho
                           SetlistItem::nonSong("Set 1", "a\nb", true),
                           SetlistItem::nonSong("Tune guitar", "", false),
                           SetlistItem::nonSong("Mixed", "x\r\ny\rz\n", false)}};
    QCOMPARE(save(written), FileResult::done);
    // Autumn Leaves is written without its extension, since the bare name is enough to find it
    // again.
    QCOMPARE(readBytes(dir_->filePath("Setlists/Friday.txt")),
             QByteArray("Autumn Leaves\n--- Set 1 ---\n/a\n/b\n- Tune guitar -\n"
                        "- Mixed -\n/x\n/y\n/z\n"));

    d.loadSource(dir_->path());
    // Set 1 was made with "a\nb" and comes back as "a\nb\n": the reader ends each detail line with
    // a break, whether or not the saved text had one at the end.
    QCOMPARE(describe(d.getSetlist("Friday")),
             QStringList({"song:Autumn Leaves.cho", "divider:Set 1|a\nb\n",
                          "instruction:Tune guitar|", "instruction:Mixed|x\ny\nz\n"}));

    // An empty setlist is an empty file, which reads back as no setlist at all.
    QCOMPARE(save(Setlist{"Friday", {}}), FileResult::done);
    QCOMPARE(readBytes(dir_->filePath("Setlists/Friday.txt")), QByteArray());
    d.loadSource(dir_->path());
    QVERIFY(!d.setlistExists("Friday"));
}

// Columns: the file as found, its entries, the start and target of the whole setlist in seconds,
// and the file after a save. The last one differs from the first where the writer brings lines
// into its own form.
void TestSetlistReading::planning_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("plan");         // "start target", "-" for none of each
    QTest::addColumn<QByteArray>("rewritten"); // empty: the file itself

    QTest::newRow("notes under songs")
        << QByteArray("Hello.cho\n/capo 2, start with the chorus\n/key of A\nHello.cho\n/second\n")
        << QStringList(
               {"song:Hello.cho|capo 2, start with the chorus\nkey of A", "song:Hello.cho|second"})
        << "- -"
        << QByteArray("Hello\n/capo 2, start with the chorus\n/key of A\nHello\n/second\n");
    QTest::newRow("the same song with and without a note")
        << QByteArray("Autumn Leaves\n/fast\nAutumn Leaves\n")
        << QStringList({"song:Autumn Leaves.cho|fast", "song:Autumn Leaves.cho"}) << "- -"
        << QByteArray();
    // The slash between a and b is an empty line of the note and is kept; the one after b is
    // dropped, and the blanks around b go as well.
    QTest::newRow("empty lines inside a note stay, at its end they go")
        << QByteArray("Autumn Leaves\n/a\n/\n/  b \n/\n")
        << QStringList({"song:Autumn Leaves.cho|a\n\nb"}) << "- -"
        << QByteArray("Autumn Leaves\n/a\n/\n/b\n");
    // The word may be in any case with extra blanks around it, and 2 without a sign is written
    // back as +2. Just the first such line of an entry sets the transposition: in the last entry
    // +11 counts and "transpose -1" stays in the note.
    QTest::newRow("a transposition next to a note, wherever it stands, is written first")
        << QByteArray("Autumn Leaves\n/fast\n/ TRANSPOSE  -3 \n/end on G\nHello.cho\n/transpose 2\n"
                      "Autumn Leaves\n/transpose +11\n/transpose -1\n")
        << QStringList({"song:Autumn Leaves.cho -3|fast\nend on G", "song:Hello.cho 2",
                        "song:Autumn Leaves.cho 11|transpose -1"})
        << "- -"
        << QByteArray("Autumn Leaves\n/transpose -3\n/fast\n/end on G\nHello\n/transpose +2\n"
                      "Autumn Leaves\n/transpose +11\n/transpose -1\n");
    // 12 is out of range, where +11 in the row above is still read. +0 does read as a
    // transposition, but of nothing, so it appears neither in the entry nor in the rewritten file.
    QTest::newRow("lines that only look like a transposition stay in the note")
        << QByteArray("Autumn Leaves\n/transpose 12\n/transpose +\n/transposed +2\n/transpose 2b\n"
                      "/transpose +0\n")
        << QStringList({"song:Autumn Leaves.cho|transpose 12\ntranspose +\ntransposed +2\n"
                        "transpose 2b"})
        << "- -"
        << QByteArray("Autumn Leaves\n/transpose 12\n/transpose +\n/transposed +2\n"
                      "/transpose 2b\n");
    // Target and break are taken out of the details and described behind them. The break is no
    // part of the target.
    QTest::newRow("divider with target and break")
        << QByteArray("--- Set 2 ---\n/target 45:00\n/break 15:00\n/bring water\n")
        << QStringList({"divider:Set 2|bring water\n target 45:00 break 15:00"}) << "- -"
        << QByteArray();
    // Whatever the order by hand, the writer puts the target first, then the break, then the
    // comments.
    QTest::newRow("edited by hand: any case, blanks, any place")
        << QByteArray("--- Set 2 ---\n/ comment\n/  Break   15:00 \n/TARGET 1:00:00\n")
        << QStringList({"divider:Set 2|comment\n target 1:00:00 break 15:00"}) << "- -"
        << QByteArray("--- Set 2 ---\n/target 1:00:00\n/break 15:00\n/comment\n");
    // "break 5" has no colon and stays a comment, although parseLength() on its own takes a bare
    // number as minutes. 45:99 has too many seconds, and "targets" is another word.
    QTest::newRow("comments that only look like times")
        << QByteArray("--- S ---\n/break 5\n/target soon\n/target 45:99\n/targets 45:00\n")
        << QStringList({"divider:S|break 5\ntarget soon\ntarget 45:99\ntargets 45:00\n"}) << "- -"
        << QByteArray();
    // Without a song there is nothing to transpose, so that line stays in the note and the file is
    // written back byte for byte. Hello World.pro does not fall back to Hello World.cho: a
    // different extension is a different name.
    QTest::newRow("lines that name no song are written back as they were, with their notes")
        << QByteArray("Yesterdy\n/capo 2\n/transpose +2\n/\n/end on G\nHello World.pro\n"
                      "- Talk -\n/Hello\n")
        << QStringList({"missing:Yesterdy|capo 2\ntranspose +2\n\nend on G",
                        "missing:Hello World.pro|", "instruction:Talk|Hello\n"})
        << "- -" << QByteArray();
    QTest::newRow("an instruction has no target")
        << QByteArray("- Tune -\n/target 45:00\n")
        << QStringList({"instruction:Tune|target 45:00\n"}) << "- -" << QByteArray();
    // 21:00 is 21 * 3600 = 75600 seconds after midnight, and 2:15:00 is 7200 + 900 = 8100 seconds.
    QTest::newRow("start and target of the setlist")
        << QByteArray("/start 21:00\n/target 2:15:00\nAutumn Leaves\n")
        << QStringList({"song:Autumn Leaves.cho"}) << "75600 8100" << QByteArray();
    // 9:05 is 32700 seconds and is written back with two digits for the hour. The comment above
    // the first entry and the target after the blank line belong to nothing and are lost on
    // saving.
    QTest::newRow("only before the first entry")
        << QByteArray("/comment\n/start 9:05\nAutumn Leaves\n\n/target 45:00\n")
        << QStringList({"song:Autumn Leaves.cho"}) << "32700 -"
        << QByteArray("/start 09:05\nAutumn Leaves\n");
    // 24:00 is past the last time of day, a target of 0:00 is no target, and the minutes in 21:5
    // need two digits.
    QTest::newRow("times that do not read are dropped")
        << QByteArray("/start 24:00\n/target 0:00\n/start 21:5\nAutumn Leaves\n")
        << QStringList({"song:Autumn Leaves.cho"}) << "- -" << QByteArray("Autumn Leaves\n");
}

// Notes, targets, breaks and start times are read from their detail lines and written back.
void TestSetlistReading::planning()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, entries);
    QFETCH(QString, plan);
    QFETCH(QByteArray, rewritten);
    writeBytes(dir_->filePath("Setlists/Gig.txt"), file);
    DataLayer& d = global_->dataLayer;
    QCOMPARE(d.loadSource(dir_->path()), LoadResult::loaded);
    const Setlist read = d.getSetlist("Gig");
    QCOMPARE(describe(read), entries);
    const QStringList times = plan.split(' ');
    // No start is -1 and not 0, because 0 is midnight. A target has no such clash, so there 0
    // means none.
    QCOMPARE(read.plan.start, times[0] == "-" ? -1 : times[0].toLongLong());
    QCOMPARE(read.plan.target, times[1] == "-" ? 0 : times[1].toLongLong());
    // A note belongs to its entry: the library's song stays without one.
    for (const SetlistItemPtr& song : d.source.allSongs.items)
        QVERIFY(song->details.isEmpty());

    QCOMPARE(save(read), FileResult::done);
    QCOMPARE(readBytes(dir_->filePath("Setlists/Gig.txt")), rewritten.isEmpty() ? file : rewritten);
    d.loadSource(dir_->path());
    QCOMPARE(describe(d.getSetlist("Gig")), entries);
    QCOMPARE(d.getSetlist("Gig").plan, read.plan);
}

// The same text means different things as a length and as a time of day: "21:00" is 21 minutes
// (1260 seconds) or nine in the evening (75600 seconds).
void TestSetlistReading::timeTexts()
{
    using gig::parseClock;
    using gig::parseLength;
    const std::optional<qint64> none;
    // With two parts a length is minutes and seconds, a clock time hours and minutes, so " 3:05 "
    // gives 185 and 11100. Zero is a valid result of both, which is why failure is an empty
    // optional and not 0.
    const struct {
        const char* text;
        std::optional<qint64> length, clock;
    } cases[] = {
        {"45:00", 2700, none},     {"45", 2700, none},       {"1:02:03", 3723, none},
        {" 3:05 ", 185, 11100},    {"21:00", 1260, 75600},   {"0:00", 0, 0},
        {"23:59", 1439, 86340},    {"24:00", 1440, none},    {"9:5", none, none},
        {"1:60", none, none},      {"1:00:60", none, none},  {"", none, none},
        {"-5:00", none, none},     {"4:00pm", none, none},   {"1:2:3:4", none, none},
        {"168:00:00", none, none}, {"99999999", none, none},
    };
    for (const auto& c : cases) {
        QCOMPARE(parseLength(QString::fromLatin1(c.text)), c.length);
        QCOMPARE(parseClock(QString::fromLatin1(c.text)), c.clock);
    }
    QCOMPARE(gig::formatClock(75600), "21:00");
    QCOMPARE(gig::formatClock(86400 + 15 * 60 + 59), "00:15"); // past midnight, the minute begun
    // Up to and including one minute either way counts as on target; from 61 seconds the
    // difference is spelled out, here 1:01.
    QCOMPARE(gig::fitText(2700 + 60, 2700), "on target");
    QCOMPARE(gig::fitText(2700 - 60, 2700), "on target");
    QCOMPARE(gig::fitText(2700 + 61, 2700), "1:01 over");
    // 2700 - 957 = 1743 seconds, which is 29 minutes and 3 seconds.
    QCOMPARE(gig::fitText(957, 2700), "29:03 under");
    // A target of 0 means that none is set, so there is nothing to compare and the text is empty.
    QCOMPARE(gig::fitText(957, 0), "");
}

void TestSetlistReading::longPrefixRuns()
{
    // 300 songs share the prefix "Song"; the first in title order stands at the start, in the
    // middle or at the end of the run of names, and the run spans many blocks of the index.
    for (int first : {0, 150, 299, 37}) {
        QTemporaryDir folder;
        for (int i = 0; i < 300; ++i) {
            // The chosen song gets rank 0, the others 1 to 1000. 7919 shares no factor with 1000,
            // so the 300 ranks are all different and no two titles tie, while their order has
            // nothing to do with that of the file names.
            const int rank = i == first ? 0 : 1 + (i * 7919) % 1000;
            // File numbers are padded to three digits and ranks to four, so sorting them as text
            // is the same as sorting by number.
            writeBytes(folder.filePath(QString("Song %1.cho").arg(i, 3, 10, QChar('0'))),
                       QString("{title: T%1}\n").arg(rank, 4, 10, QChar('0')).toUtf8());
        }
        // "Song" matches all 300 files, "Song 1" the hundred from Song 100 to Song 199, and "Song
        // 29" the ten from Song 290 to Song 299.
        writeBytes(folder.filePath("Setlists/Gig.txt"), "Song\nSong 1\nSong 29\n");
        DataLayer d;
        d.loadSource(folder.path());
        const auto title = [&](int i) { return d.getSetlist("Gig").items[i]->title; };
        QCOMPARE(title(0), "T0000");
        // Shorter runs inside it have their own first, found by walking all songs here.
        for (const auto& [line, entry] :
             {std::pair{QString("Song 1"), 1}, {QString("Song 29"), 2}}) {
            // A plain walk over the songs gives the expected title, independent of the index being
            // tested. An empty value means that no match was found so far.
            QString best;
            for (const SetlistItemPtr& song : std::as_const(d.source.allSongs.items)) {
                if (song->fileName.startsWith(line) && (best.isEmpty() || song->title < best))
                    best = song->title;
            }
            QCOMPARE(title(entry), best);
        }
    }
}

// The writer should use the shortest line that still reads back as the same song: the bare name
// where that is enough, otherwise the name with its extension.
void TestSetlistReading::lookAlikeNames_data()
{
    // Song files (name = title; a title starting with "!" sorts before letters), and the line
    // each is written as.
    QTest::addColumn<QStringList>("songs");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("ordinary names stay bare")
        << QStringList({"Autumn Leaves.cho=Autumn Leaves", "Blue.pro=Blue"})
        << QStringList({"Autumn Leaves", "Blue"});
    // "1" is also the beginning of 10.cho, whose title Apple sorts first. The exact name wins over
    // the prefix, so the bare "1" is enough.
    QTest::newRow("prefix of a song with an earlier title")
        << QStringList({"1.cho=Zebra", "10.cho=Apple"}) << QStringList({"1", "10"});
    QTest::newRow("prefix of a longer name")
        << QStringList({"Hello.cho=Zed", "Hello World.cho=Alpha"})
        << QStringList({"Hello", "Hello World"});
    QTest::newRow("bare name shared by a longer name with a dot")
        << QStringList({"Hello.cho=Zed", "Hello.live.cho=Alpha", "Hello (Live).cho=!A"})
        << QStringList({"Hello", "Hello.live", "Hello (Live)"});
    // Both files have the bare name Hello. It goes to the one with the earlier title, Alpha, which
    // is Hello.chopro, so Hello.cho needs its extension.
    QTest::newRow("same name, other extension")
        << QStringList({"Hello.cho=Zed", "Hello.chopro=Alpha"})
        << QStringList({"Hello.cho", "Hello"});
    // Without its extension a.txt.cho would read as a.txt, the full name of the other file.
    QTest::newRow("a song file named like another's bare name")
        << QStringList({"a.txt=Zed", "a.txt.cho=Alpha"}) << QStringList({"a", "a.txt.cho"});
    // Lines are trimmed on reading, so a bare " Intro" would find Intro.cho instead. With the
    // extension the full name still tells the two apart.
    QTest::newRow("leading blank") << QStringList({" Intro.cho=Intro", "Intro.cho=!Intro"})
                                   << QStringList({" Intro.cho", "Intro"});
    QTest::newRow("leading no-break space")
        << QStringList({"\u00A0Intro.cho=Intro"}) << QStringList({"\u00A0Intro.cho"});
    // The bare name would be a blank line, which is no entry at all.
    QTest::newRow("only blanks") << QStringList({"   .cho=Blank"}) << QStringList({"   .cho"});
    // A song with exactly this bare name wins over the reading as a divider or instruction, so the
    // first two stay bare. The third begins with a blank that trimming would take away and needs
    // its extension.
    QTest::newRow("looks like a divider or an instruction")
        << QStringList({"--- Set 1 ---.cho=Set", "- Talk -.cho=Talk", " --- x ---.cho=x"})
        << QStringList({"--- Set 1 ---", "- Talk -", " --- x ---.cho"});
}

void TestSetlistReading::lookAlikeNames()
{
    QFETCH(QStringList, songs);
    QFETCH(QStringList, lines);
    QTemporaryDir folder;
    QStringList files;
    for (const QString& s : songs) {
        const QString name = QString(s.section('=', 0, 0)).replace("\\u00A0", QChar(0xA0));
        writeBytes(folder.filePath(name), "{title: " + s.section('=', 1).toUtf8() + "}\n");
        files << name;
    }
    // A save goes to the folder in sourcePath, so it has to point to the folder of this row before
    // save() is called.
    global_->sourcePath = folder.path();
    DataLayer& library = global_->dataLayer;
    library.loadSource(folder.path());
    Setlist gig{"Gig", {}};
    // The songs are added in the order of the table and not in the title order of the library, so
    // that line n of the written file belongs to file n.
    for (const QString& file : files) {
        for (const SetlistItemPtr& song : std::as_const(library.source.allSongs.items)) {
            if (song->fileName == file)
                gig.items.append(song);
        }
    }
    // Makes sure each song was found; a missing one would otherwise show up later as a confusing
    // difference in the lines.
    QCOMPARE(gig.items.size(), files.size());
    QCOMPARE(save(gig), FileResult::done);
    QStringList expected;
    for (const QString& line : std::as_const(lines))
        expected << QString(line).replace("\\u00A0", QChar(0xA0));
    const QString written = QString::fromUtf8(readBytes(folder.filePath("Setlists/Gig.txt")));
    QCOMPARE(written.split('\n', Qt::SkipEmptyParts), expected);

    // The real aim of the table: whatever form a name was written in, it must lead back to the
    // same file.
    library.loadSource(folder.path());
    QStringList back;
    for (const SetlistItemPtr& e : library.getSetlist("Gig").items)
        back << describe(*e);
    QStringList want;
    for (const QString& file : std::as_const(files))
        want << "song:" + file;
    QCOMPARE(back, want);
}

// A title has to fit on one line of the file, so line and paragraph separators and plain line
// breaks in it are written as blanks.
void TestSetlistReading::lineBreaksInTitles()
{
    DataLayer& library = global_->dataLayer;
    library.loadSource(dir_->path());
    const Setlist gig{"Gig",
                      {SetlistItem::nonSong(QString::fromUtf16(u"Set\u2028One"), "a", true),
                       SetlistItem::nonSong(QString::fromUtf16(u"Talk\u2029now"), "", false),
                       SetlistItem::nonSong("two\nlines", "", false)}};
    QCOMPARE(save(gig), FileResult::done);
    const QByteArray first = readBytes(dir_->filePath("Setlists/Gig.txt"));
    QCOMPARE(first, QByteArray("--- Set One ---\n/a\n- Talk now -\n- two lines -\n"));
    // Reading and saving again must not change the file any further. A blank or slash added in
    // each round would show after ten.
    for (int round = 0; round < 10; ++round) {
        library.loadSource(dir_->path());
        QCOMPARE(save(library.getSetlist("Gig")), FileResult::done);
    }
    QCOMPARE(readBytes(dir_->filePath("Setlists/Gig.txt")), first);
    QCOMPARE(
        describe(library.getSetlist("Gig")),
        QStringList({"divider:Set One|a\n", "instruction:Talk now|", "instruction:two lines|"}));
}

// Setlist names differ by case, the extension does not: Gig.TXT and Gig.Txt are one setlist,
// gig.txt is another. This needs a file system that tells case apart.
void TestSetlistReading::otherCasesOfTheExtension()
{
    const QString folder = dir_->filePath("full");
    FullDisk disk(folder);
    // Gig.TXT beside Gig.Txt: both are read into one setlist Gig.
    writeBytes(folder + "/Setlists/Gig.TXT", "- upper -\n");
    writeBytes(folder + "/Setlists/Gig.Txt", "- mixed -\n");
    writeBytes(folder + "/Setlists/gig.txt", "- another setlist -\n");
    global_->sourcePath = folder;
    DataLayer& library = global_->dataLayer;
    library.loadSource(folder);
    // Capital letters sort before small ones, so the entries of Gig.TXT come before those of
    // Gig.Txt.
    const QStringList entries({"instruction:upper|", "instruction:mixed|"});
    QCOMPARE(describe(library.getSetlist("Gig")), entries);

    // A save that fails removes nothing.
    disk.fill();
    // The old files may go once the new one is complete. Removing them first would lose the
    // setlist when the disk is full.
    QCOMPARE(save(library.getSetlist("Gig")), FileResult::writeFailed);
    disk.release();
    QCOMPARE(QDir(folder + "/Setlists").entryList(QDir::Files, QDir::Name),
             QStringList({"Gig.TXT", "Gig.Txt", "gig.txt"}));

    // Saved unchanged, it stays the same setlist, in one file, however often it is saved.
    for (int round = 0; round < 3; ++round) {
        // The first save puts both entries into Gig.txt and removes the other spellings. If they
        // stayed, the next load would read their entries a second time and the setlist would grow
        // with each round.
        QCOMPARE(save(library.getSetlist("Gig")), FileResult::done);
        library.loadSource(folder);
        QCOMPARE(describe(library.getSetlist("Gig")), entries);
    }
    QCOMPARE(QDir(folder + "/Setlists").entryList(QDir::Files, QDir::Name),
             QStringList({"Gig.txt", "gig.txt"}));
    // Tidying up the spellings of Gig must not touch a setlist whose name differs by case.
    QCOMPARE(readBytes(folder + "/Setlists/gig.txt"), QByteArray("- another setlist -\n"));
}

// This main function creates no application object, so nothing tested here may depend on one or on
// its event loop.
QTEST_APPLESS_MAIN(TestSetlistReading)
#include "tst_setlist_reading.moc"
