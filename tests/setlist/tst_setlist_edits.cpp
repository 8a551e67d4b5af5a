// The logic behind the main window's setlist: moving entries, numbers, section figures,
// dividers, instructions and notes, clock times, the shape of the sets and the title.
#include "core/setlist/file_operations.h"
#include "core/setlist/gig_plan.h"
#include "core/setlist/set_shape.h"
#include "logic_fixture.h"
#include "test_files.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

// Drives the setlist manager of a LogicFixture through the edits a user can make and compares the
// rows, derived figures, titles and saved files with expected values. Tests that need a manager
// build their own fixture, so nothing carries over from one to the next. Inside a test the order
// of calls does matter, because later expectations build on the rows, plan and modified flag left
// by earlier steps. Several tests put the flag back to false first, so that the next call alone
// decides its value. Two tests work on song and setlist files in a temporary folder, and the set
// shape is computed from rows built by hand.
class TestSetlistEdits : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the private slots as tests and takes the rows for a slot from the one with the
    // same name plus _data, so such a pair has to be renamed together.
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
};

void TestSetlistEdits::moveItem_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("order");
    // The target is a gap counted before the entry is taken out. Moving 0 to 3 puts A in front of
    // D, so A ends at index 2, not 3. For four entries the targets run from 0 to 4, where 4 is the
    // gap after the last one.
    QTest::newRow("down") << 0 << 3 << "BCAD";
    QTest::newRow("up") << 3 << 1 << "ADBC";
    QTest::newRow("to the end") << 1 << 4 << "ACDB";
    QTest::newRow("to the top") << 2 << 0 << "CABD";
    QTest::newRow("own place") << 1 << 1 << "ABCD";
    // Gap 2 is the lower edge of entry 1 itself, so this is as much a move to its own place as 1
    // to 1.
    QTest::newRow("just below itself") << 1 << 2 << "ABCD";
}

void TestSetlistEdits::moveItem()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, order);
    LogicFixture f;
    fillSetlist(f, {"s:A", "s:B", "s:C", "s:D"});
    f.manager->updateSetlistContent();
    f.manager->moveItem(from, to);
    QCOMPARE(titlesOf(f.manager->setlistRows).join(""), order);
    // Expected for each data row, also for the two that leave the order as it was.
    QVERIFY(f.manager->modified);
    // Numbers follow the new order.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(f.manager->setlistRows[i].number, i + 1);
}

void TestSetlistEdits::numbering_data()
{
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<int>>("numbers"); // 0: no number
    const QStringList mixed{"s:a", "s:b", "d:Set", "s:c", "i:Talk", "s:d"};
    // Only a divider restarts the count. The instruction between c and d has no number and does
    // not interrupt it, so c is 1 and d is 2.
    QTest::newRow("reset per section") << true << mixed << QList<int>({1, 2, 0, 1, 0, 2});
    QTest::newRow("running on") << false << mixed << QList<int>({1, 2, 0, 3, 0, 4});
    QTest::newRow("leading divider")
        << true << QStringList({"d:x", "s:a", "d:y", "d:z", "s:b"}) << QList<int>({0, 1, 0, 0, 1});
}

void TestSetlistEdits::numbering()
{
    QFETCH(bool, reset);
    QFETCH(QStringList, rows);
    QFETCH(QList<int>, numbers);
    LogicFixture f;
    f.global->settings.resetNumbersPerSection = reset;
    fillSetlist(f, rows);
    f.manager->updateSetlistContent();
    QList<int> got;
    // The number is optional. Reading a missing one as 0 lets a single list check both the values
    // and the rows without a number, since counting starts at 1.
    for (const auto& r : std::as_const(f.manager->setlistRows))
        got << r.number.value_or(0);
    QCOMPARE(got, numbers);
}

void TestSetlistEdits::sectionFigures()
{
    LogicFixture f;
    f.global->settings.timeBetween = 20;
    // The fields after the title are the duration in seconds and the energy. The song ahead of the
    // first divider belongs to no section but still counts in the totals.
    fillSetlist(f, {"s:lead:100:9", "d:One", "s:a:200:4", "i:talk", "s:b:0:0", "s:c:100:5",
                    "d:Empty", "d:Zero", "s:d:60:0", "s:e:60:0"});
    f.manager->updateSetlistContent();
    // A reference, not a copy, so the indexes below read the manager's current rows: 1 is One, 3
    // the instruction, 6 Empty and 7 Zero.
    const auto& rows = f.manager->setlistRows;
    QCOMPARE(f.manager->songCount, 6);
    // 100 + 200 + 0 + 100 + 60 + 60 = 520. The running time adds 20 seconds for each of the six
    // songs, b without a duration included: 520 + 6 x 20 = 640.
    QCOMPARE(f.manager->totalDuration, 520);
    QCOMPARE(f.manager->runningTime, 640);
    QCOMPARE(rows[1].sectionSongs, 3);
    QCOMPARE(rows[1].sectionTime, 360); // 200 + 0 + 100 + 3 x 20
    QCOMPARE(rows[1].avgEnergy, 4.5);   // a song without energy does not pull it down
    QCOMPARE(rows[6].sectionSongs, 0);
    QCOMPARE(rows[6].sectionTime, 0);
    QCOMPARE(rows[6].avgEnergy, 0.0);
    QCOMPARE(rows[7].sectionSongs, 2);
    // With no energy in the whole section there is nothing to divide by, and the average has to
    // come out as 0.
    QCOMPARE(rows[7].avgEnergy, 0.0);
    QCOMPARE(rows[3].sectionSongs, 0); // instructions carry no figures

    // Huge durations clamp instead of overflowing.
    fillSetlist(f, {"d:x", "s:a:9223372036854775807", "s:b:9223372036854775807"});
    f.manager->updateSetlistContent();
    QCOMPARE(f.manager->totalDuration, std::numeric_limits<qint64>::max());
    QCOMPARE(f.manager->setlistRows[0].sectionTime, std::numeric_limits<qint64>::max());
}

void TestSetlistEdits::nonSongEntries()
{
    LogicFixture f;
    fillSetlist(f, {"s:a", "s:b"});
    // An entry without a title is not added, even with details, and the refused call leaves the
    // flag alone.
    f.manager->addNonSong(1, "", "details", true);
    QCOMPARE(f.manager->setlistRows.size(), 2);
    QVERIFY(!f.manager->modified);

    f.manager->addNonSong(2, "Encore", "loud\nlong", true);
    // Inserting at the top shifts the rest down by one, so Encore, added at 2, is found at 3
    // below.
    f.manager->addNonSong(0, "Hello", "", false);
    QCOMPARE(titlesOf(f.manager->setlistRows), QStringList({"Hello", "a", "b", "Encore"}));
    const SetlistItemPtr encore = f.manager->setlistRows[3].item; // as a stored setlist holds it
    QVERIFY(encore->isDivider && !encore->isInstruction);
    QCOMPARE(encore->details, "loud\nlong");
    QVERIFY(f.manager->setlistRows[0].item->isInstruction);
    QCOMPARE(f.manager->setlistRows[2].number, 2);

    f.manager->modified = false;
    // Row 1 is the song a. Its title comes from the song, so this edit must be ignored.
    f.manager->updateEntry(1, "changed", "x");
    QCOMPARE(f.manager->setlistRows[1].item->title, "a");
    QVERIFY(!f.manager->modified);
    // Unlike when adding, an empty title is accepted for an existing entry, which also stays a
    // divider.
    f.manager->updateEntry(3, "", "");
    QCOMPARE(f.manager->setlistRows[3].item->title, "");
    QCOMPARE(f.manager->setlistRows[3].item->details, "");
    QVERIFY(f.manager->setlistRows[3].item->isDivider);
    QVERIFY(f.manager->modified);
    // The edit went into a copy: whoever else holds the entry keeps it as it was.
    QCOMPARE(encore->title, "Encore");
    QCOMPARE(encore->details, "loud\nlong");
}

void TestSetlistEdits::droppedEditLeavesStoredSetlist()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("Autumn.cho"), "{title: Autumn}\n");
    writeBytes(dir.filePath("Setlists/Gig.txt"), "--- Set 1 ---\n/loud\nAutumn\n- Talk -\n");
    LogicFixture f;
    f.loadFolder(dir.path());
    // Row 0 is the divider and row 2 the instruction. Each pass edits one of them, and the second
    // pass relies on the first having left the file intact.
    for (int entry : {0, 2}) {
        f.manager->loadSetlist("Gig");
        f.manager->updateEntry(entry, "edited", "");
        f.manager->clearSetlist(); // the user drops the edit
        f.manager->loadSetlist("Gig");
        QCOMPARE(titlesOf(f.manager->setlistRows), QStringList({"Set 1", "Autumn", "Talk"}));
        // Details read from a file keep the line break after their last line.
        QCOMPARE(f.manager->setlistRows[0].item->details, "loud\n");
        QCOMPARE(f.manager->getSetlistTitle(), "Gig");
        // Without a name the setlist is saved under the one it was loaded from, and an unedited
        // setlist must come out byte for byte the same.
        QCOMPARE(f.manager->saveSetlist(), FileResult::done);
        QCOMPARE(readBytes(dir.filePath("Setlists/Gig.txt")),
                 QByteArray("--- Set 1 ---\n/loud\nAutumn\n- Talk -\n"));
    }
}

void TestSetlistEdits::clockTimes()
{
    LogicFixture f;
    f.global->settings.timeBetween = 20;
    fillSetlist(f, {"s:a:600", "d:Set 2", "i:talk", "s:b:0", "s:c:1200", "d:Encore"});
    // The arguments are the row, the target and the break before the section, both in seconds: Set
    // 2 gets no target and a break of 15 minutes.
    f.manager->setSectionTimes(1, 0, 900);
    QVERIFY(f.manager->modified);
    // Gives one text per row and then the end of the setlist, so six entries make seven texts. It
    // reads the rows anew at each call and can be reused after every edit.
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
    // The end is kept in seconds from the midnight before the start and is not wrapped: the sum is
    // 87360, past the 86400 of one day. Only the formatted text goes back to 00:16.
    QCOMPARE(*f.manager->endClock, 23 * 3600 + 30 * 60 + 620 + 900 + 20 + 1220);
    // 600 + 0 + 1200 plus 3 x 20 for the songs.
    QCOMPARE(f.manager->runningTime, 1860); // breaks are not running time

    f.manager->modified = false;
    f.manager->setPlan({23 * 3600 + 30 * 60, 0}); // the same plan changes nothing
    f.manager->setSectionTimes(0, 60, 60);        // a song has no section times
    QVERIFY(!f.manager->modified);
    // c takes 1220 seconds, so a starts at 23:50:20 and ends at 00:00:40. The break travels with
    // Set 2, which therefore opens at 00:15:40.
    f.manager->moveItem(4, 0); // c first: every time after it moves
    QCOMPARE(clocks(), QStringList({"23:30", "23:50", "00:15", "-", "00:15", "00:16", "00:16"}));
    // A break after the last song moves the section it opens, not the end.
    f.manager->setSectionTimes(5, 0, 600);
    QCOMPARE(clocks(), QStringList({"23:30", "23:50", "00:15", "-", "00:15", "00:26", "00:16"}));
    f.manager->clearSetlist();
    QCOMPARE(f.manager->plan, SetlistPlan{});
    QVERIFY(!f.manager->endClock);
}

void TestSetlistEdits::notesAndSectionTimes()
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
    // The divider goes in at the top, so the songs now stand at 1 to 3: Autumn, Blue, Autumn.
    f.manager->addNonSong(0, "Set 1", "bring water", true);
    f.manager->modified = false;

    const SetlistItemPtr autumn = f.global->dataLayer.source.allSongs.items[0];
    f.manager->setNote(1, "  capo 2\r\nstart with the chorus \n\n");
    f.manager->setNote(3, "key of A");
    QVERIFY(f.manager->modified);
    const auto& rows = f.manager->setlistRows;
    // Line ends become plain \n, and blanks and empty lines around the note are dropped.
    QCOMPARE(rows[1].item->details, "capo 2\nstart with the chorus");
    QCOMPARE(rows[3].item->details, "key of A");
    QVERIFY(autumn->details.isEmpty()); // the song itself has no note
    QCOMPARE(rows[1].item->title, "Autumn");
    // An entry with a note differs from the song in the source list but must still count as a use
    // of it.
    QVERIFY(f.manager->sourceRows[0].used);

    f.manager->modified = false;
    // Notes are compared after trimming, so the trailing blank makes no change.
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
    // The plan stands before the first entry. A divider's target comes ahead of its details, and
    // details and notes follow their entry as lines starting with a slash.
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
    // The start at 21:00 plus 20 minutes of Autumn and 26 of Blue.
    QCOMPARE(rows[3].clock, 21 * 3600 + 46 * 60);
    QVERIFY(!f.manager->modified);
    // In the song list, a stored setlist's noted entry is searched and sorted as its song.
    f.manager->loadSource("Gig");
    f.manager->setFilter("autumn");
    // Both Autumn entries match, each with its own note, and the lower-case filter finds the
    // capitalised title. The divider does not appear among the source rows.
    QCOMPARE(titlesOf(f.manager->sourceRows), QStringList({"Autumn", "Autumn"}));
    f.manager->setFilter("");
    f.manager->sourceSort(Sort::title);
    QCOMPARE(titlesOf(f.manager->sourceRows), QStringList({"Autumn", "Autumn", "Blue"}));
    // Removing the note writes the song's line alone again.
    f.manager->setNote(3, "");
    QCOMPARE(f.manager->saveSetlist(), FileResult::done);
    QVERIFY(readBytes(dir.filePath("Setlists/Gig.txt")).endsWith("Blue\nAutumn\n"));
}

void TestSetlistEdits::shapeOfTheSets()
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
    QCOMPARE(shape.points,
             (std::vector<ShapePoint>{{0, 3, 0}, {2, 4, 120}, {4, 0, 90}, {5, 7, 160}, {8, 0, 0}}));
    QCOMPARE(shape.sections,
             (std::vector<ShapeSection>{
                 {-1, "", 0, 1}, {1, "One", 1, 4}, {6, "Empty", 4, 4}, {7, "Encore", 4, 5}}));
    QCOMPARE(shape.maxEnergy, 7);
    // Songs without a tempo are left out, otherwise the minimum would be 0.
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
    // The top of the energy scale is 5 unless a song goes higher, as the 7 above did.
    QCOMPARE(empty.maxEnergy, 5);
}

void TestSetlistEdits::titleStates()
{
    LogicFixture f;
    const struct {
        const char* name;
        // The second case has the flag set but neither a name nor entries, so it gets no dot:
        // there is nothing to save.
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

// No application object is created, so a test added here cannot count on an event loop. The moc
// include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TestSetlistEdits)
#include "tst_setlist_edits.moc"
