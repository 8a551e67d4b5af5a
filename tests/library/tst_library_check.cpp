// The check of a song folder: what a load notes, the nearest file name, and the screen that
// lists the findings and leads to them.
#include "check_fixture.h"
#include "core/library/library_check.h"
#include "gui_fixture.h"
#include "pages/home_page/check_page.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTreeWidget>

#include <thread>

namespace {

// Turns the findings into the words the user reads, in the order of the report, so that a
// comparison checks the wording and the order together.
QStringList findingTexts(const check::Report& report)
{
    QStringList texts;
    for (const check::Finding& f : report.findings)
        texts << check::findingText(f);
    return texts;
}

// The screen's rows: groups as they read, findings indented.
QStringList treeRows(QTreeWidget* tree)
{
    // Goes two levels deep and reads the first column. The two spaces before a finding keep it
    // apart from a group heading when a test searches the rows.
    QStringList rows;
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = tree->topLevelItem(g);
        rows << group->text(0);
        for (int i = 0; i < group->childCount(); ++i)
            rows << "  " + group->child(i)->text(0);
    }
    return rows;
}

// Opens the screen through the drawer, as a user would, and waits until the check has ended. It
// returns null when no screen appears or the check takes more than 10 seconds, so callers can test
// the pointer.
LibraryCheckPage* openCheck(GuiFixture& f)
{
    clickDrawerEntry(f, "Check Library");
    LibraryCheckPage* page = f.page->libraryCheck();
    if (page && !QTest::qWaitFor([page] { return !page->isChecking(); }, 10000))
        return nullptr;
    return page;
}

// Looks through the findings and skips the group headings. It returns the first row that begins
// with the given text, or null when there is none.
QTreeWidgetItem* findingRow(QTreeWidget* tree, const QString& start)
{
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        for (int i = 0; i < tree->topLevelItem(g)->childCount(); ++i) {
            QTreeWidgetItem* row = tree->topLevelItem(g)->child(i);
            if (row->text(0).startsWith(start))
                return row;
        }
    }
    return nullptr;
}

// The row is scrolled into view first because an item outside the visible part has no usable
// rectangle. The rectangle is in the viewport's coordinates, so the click goes to the viewport and
// not to the tree. A click may close the screen, after which its page pointer must not be used;
// the tests open the check again.
void clickRow(QTreeWidget* tree, QTreeWidgetItem* row)
{
    tree->scrollToItem(row);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row).center());
}

} // namespace

// Tests the check at two levels: checkFolder() and its helpers called directly, and the screen
// driven by clicks and keys in a GuiFixture. Each test that needs files writes its own, so no test
// relies on what another left behind.
class TestLibraryCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installEnglishPlurals(); } // the check's texts count in English
    void linesOfTwoFilesOfOneSetlist();
    void nearestFileName_data();
    void nearestFileName();
    void screenListsAndLeads();
    void screenWhenAllIsWell();
    void screenCountsInWords_data();
    void screenCountsInWords();
    void cancelStopsNearestNames();
    void leavingLargeCheckIsInstant();
    void conflictCopyOf_data();
    void conflictCopyOf();
    void copiesAndLinksOutOfTheFolder();
};

void TestLibraryCheck::linesOfTwoFilesOfOneSetlist()
{
    // Gig.txt and Gig.TXT make one setlist: the lines of the second count on after the first's
    // entries; a line that names a song by its whole file name, or by its file name without the
    // extension, is no finding.
    QTemporaryDir dir;
    // Both songs have the same title. That leaves the file name to decide which is first by title,
    // and the space in "Hey Jude (live).cho" sorts before the dot in "Hey Jude.cho".
    writeBytes(dir.filePath("Hey Jude.cho"), songText("Hey Jude", "7:11", "4"));
    writeBytes(dir.filePath("Hey Jude (live).cho"), songText("Hey Jude", "8:00", "4"));
    writeBytes(dir.filePath("Setlists/Gig.TXT"), "Hey Jude.cho\n\n/ a note\nHey Jdue\n");
    writeBytes(dir.filePath("Setlists/Gig.txt"), "--- One ---\nHey Jud\nHey Jude\n");
    const auto report = check::checkFolder(dir.path(), {});
    QVERIFY(report);
    // Two files, yet one setlist: the names differ only in the case of the extension.
    QCOMPARE(report->setlists, 1);
    // Compares the first two findings alone, so other kinds of finding may follow them without
    // breaking the test.
    QCOMPARE(findingTexts(*report).mid(0, 2),
             QStringList({QString::fromUtf8("Gig.TXT, line 4: \u201CHey Jdue\u201D, nearest song "
                                            "file Hey Jude.cho"),
                          QString::fromUtf8("Gig.txt, line 2: \u201CHey Jud\u201D begins 2 song "
                                            "file names and names Hey Jude (live).cho (the first "
                                            "by title), not Hey Jude.cho")}));
    // Listing order puts Gig.TXT first: its entries are 0 and 1, Gig.txt's follow.
    QCOMPARE(report->findings[0].entry, 1);
    QCOMPARE(report->findings[1].entry, 3);
    QCOMPARE(report->findings[1].kind, check::Kind::lineNamesByPrefix);
    for (const QString& text : findingTexts(*report))
        QVERIFY2(!text.contains("line 3"), qPrintable(text));
}

void TestLibraryCheck::nearestFileName_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("nearest");
    // The expected value is the whole file name with its extension, and an empty text where
    // nothing is close enough. The input is a line as it stands in a setlist, usually without an
    // extension.
    QTest::newRow("one letter off") << "Yesterdy"
                                    << "Yesterday.cho";
    QTest::newRow("case only") << "yesterday"
                               << "Yesterday.cho";
    QTest::newRow("with a wrong extension") << "Yesterday.pro"
                                            << "Yesterday.cho";
    QTest::newRow("renamed with a number") << "Wonderwall"
                                           << "01 Wonderwall.cho";
    // "Helo" becomes "Help" by changing one letter, whereas "Helpless" would need four more. The
    // nearer of the two has to win although both begin alike.
    QTest::newRow("two letters off in a short name") << "Helo"
                                                     << "Help.cho";
    QTest::newRow("nothing near") << "Tune to drop D"
                                  << "";
    // "Wo" is the beginning of Wonderwall, but with two letters almost any name would be as near,
    // so the answer is empty.
    QTest::newRow("too short to hold") << "Wo"
                                       << "";
}

void TestLibraryCheck::nearestFileName()
{
    QFETCH(QString, line);
    QFETCH(QString, nearest);
    QList<SetlistItemPtr> songs;
    // The songs exist in memory only, with the file name as title too. nearestFileName() needs no
    // folder to work on.
    for (const char* name : {"Yesterday.cho", "01 Wonderwall.cho", "Help.cho", "Helpless.cho"})
        songs << SetlistItem::song(name, name, {}, {}, 0, 0, 0);
    QCOMPARE(check::nearestFileName(line, songs), nearest);
}

void TestLibraryCheck::screenListsAndLeads()
{
    GuiFixture f;
    writeCheckFolder(f.dir.filePath("songs"));
    // Loads the library again after the folder was written. The click on the drawer entry is
    // handed over as the step that starts the load.
    f.reload([&f] { clickDrawerEntry(f, "Refresh Data"); });
    LibraryCheckPage* page = openCheck(f);
    QVERIFY(page);
    QCOMPARE(page->status()->text(),
             "10 things to look at in 12 songs and 1 setlist. A click on one leads there.");
    const QStringList rows = treeRows(page->findings());
    QCOMPARE(rows.mid(0, 4),
             QStringList({"Setlist lines that name no song (2)",
                          QString::fromUtf8("  Gig.txt, line 3: \u201CYesterdy\u201D, nearest "
                                            "song file Yesterday.cho"),
                          QString::fromUtf8("  Gig.txt, line 6: \u201CTune to drop D\u201D"),
                          "Setlist lines that name a song only by the beginning of several file "
                          "names (1)"}));
    QVERIFY(rows.contains("Songs without a title (1)"));
    QVERIFY(rows.contains("  C.cho (C)")); // the fixture's song without a duration

    // A line leads to its setlist, with its entry selected.
    clickRow(page->findings(), findingRow(page->findings(), "Gig.txt, line 3"));
    QVERIFY(!f.page->libraryCheck());
    QCOMPARE(f.hpm->setlistName, "Gig");
    QCOMPARE(GuiFixture::selectedRows(f.hpm->setlistRows), QList<int>({2}));
    QCOMPARE(f.hpm->setlistRows[2].item->title, "Yesterdy");

    // A song leads to the song list, shown whole, with the song selected.
    f.page->onListSelected(selectorValue(SelectorItem{"Folk", true}));
    page = openCheck(f);
    clickRow(page->findings(), findingRow(page->findings(), "Let It Be.cho"));
    QCOMPARE(f.hpm->viewKind, ViewKind::allSongs);
    const QList<int> selected = GuiFixture::selectedRows(f.hpm->sourceRows);
    QCOMPARE(selected.size(), 1);
    QCOMPARE(f.hpm->sourceRows[selected[0]].item->fileName, "Let It Be.cho");

    // Books lead to the first spelling; Escape goes back to the lists.
    page = openCheck(f);
    // The row starts with the book's name in curly quotes, so the search text needs them too.
    clickRow(page->findings(), findingRow(page->findings(), QString::fromUtf8("\u201CRock\u201D")));
    QCOMPARE(f.hpm->viewKind, ViewKind::book);
    QCOMPARE(f.hpm->viewName, "Rock");
    page = openCheck(f);
    QTest::keyClick(page->findings(), Qt::Key_Escape);
    QVERIFY(!f.page->libraryCheck());
}

void TestLibraryCheck::screenWhenAllIsWell()
{
    GuiFixture f;
    // Leaving while it reads stops the reading; nothing comes back to a screen that is gone.
    clickDrawerEntry(f, "Check Library");
    QVERIFY(f.page->libraryCheck());
    QTest::keyClick(f.page->libraryCheck()->findings(), Qt::Key_Escape);
    QVERIFY(!f.page->libraryCheck());
    // Runs the event loop for a while, so that a result arriving late from the stopped check would
    // be delivered now and show up as a crash or an open screen.
    QTest::qWait(100);
    // The fixture's one flaw: C has no duration.
    writeBytes(f.dir.filePath("songs/C.cho"), songText("C", "1:00", "3", "All"));
    LibraryCheckPage* page = openCheck(f);
    QVERIFY(page);
    QCOMPARE(page->status()->text(),
             "Everything is in order: 6 songs and 1 setlist checked, nothing to mend.");
    QCOMPARE(page->findings()->topLevelItemCount(), 0);
}

void TestLibraryCheck::screenCountsInWords_data()
{
    // Covers one, several and zero of the things counted. The end of the sentence changes as well:
    // "a click on it" for a single finding, "a click on one" for more.
    QTest::addColumn<int>("songs");
    QTest::addColumn<int>("setlists");
    QTest::addColumn<int>("flawed"); // songs without energy
    QTest::addColumn<QString>("status");
    QTest::newRow("one of each")
        << 1 << 1 << 0 << "Everything is in order: 1 song and 1 setlist checked, nothing to mend.";
    QTest::newRow("one thing") << 1 << 2 << 1
                               << "1 thing to look at in 1 song and 2 setlists. A click on it "
                                  "leads there.";
    QTest::newRow("two things") << 3 << 0 << 2
                                << "2 things to look at in 3 songs and 0 setlists. A click on "
                                   "one leads there.";
}

// The check counts in words, one and more alike.
void TestLibraryCheck::screenCountsInWords()
{
    QFETCH(int, songs);
    QFETCH(int, setlists);
    QFETCH(int, flawed);
    QFETCH(QString, status);
    GuiFixture f;
    QTemporaryDir folder;
    for (int i = 0; i < songs; ++i) {
        const QByteArray title = "Song " + QByteArray::number(i);
        // The first songs, as many as "flawed" says, get no energy and so make one finding each.
        // With songs = 3 and flawed = 2, songs 0 and 1 are flawed and song 2 is complete.
        writeBytes(folder.filePath(title + ".cho"),
                   songText(title, "3:00", i < flawed ? nullptr : "3"));
    }
    // Song 0 exists in each row of the data, and the line gives its whole file name without the
    // extension. The setlists therefore add to the count of setlists and not to the findings.
    for (int i = 0; i < setlists; ++i)
        writeBytes(folder.filePath(QString("Setlists/Set %1.txt").arg(i)), "Song 0\n");
    // Points the sources at the test's own folder in place of the fixture's songs, so the counts
    // in the status come from the files written above.
    f.gdm->settings.sources = {{"Songs", folder.path()}};
    f.reload();
    LibraryCheckPage* page = openCheck(f);
    QVERIFY(page);
    QCOMPARE(page->status()->text(), status);
}

void TestLibraryCheck::cancelStopsNearestNames()
{
    // Thousands of misspelt lines take many seconds to match against ten thousand file names; a
    // cancel while that runs ends the check at once, with nothing.
    QTemporaryDir dir;
    writeMisspeltFolder(dir.path(), 10000, 2000);
    LoadControl control;
    // The outer optional stays empty until checkFolder() has returned, and the inner one is its
    // answer. This tells a check that never ended from one that ended with no report.
    std::optional<std::optional<check::Report>> result;
    // The worker writes to the result and reads the control, both of which live on this stack. It
    // must be joined before they go, and the result is not looked at until then.
    std::thread worker([&] { result = check::checkFolder(dir.path(), {}, &control); });
    // Every file read: the check is past the folder and looks for the nearest names.
    QVERIFY(QTest::qWaitFor(
        [&] { return control.filesFound > 10000 && control.filesRead == control.filesFound; },
        60000));
    // Gives the check time to get into the matching, so that the cancel arrives in the middle of
    // it and not just after the last file was read.
    QTest::qWait(300);
    QElapsedTimer sinceCancel;
    sinceCancel.start();
    control.cancelled = true;
    worker.join();
    // The time includes the wait in join(), so it measures how soon the worker notices the flag.
    // The matching must look at it again and again, not just between files.
    QVERIFY2(sinceCancel.elapsed() < 2000, qPrintable(QString::number(sinceCancel.elapsed())));
    // First the call must have returned at all, then what it returned must be empty: a cancelled
    // check gives no half-finished report.
    QVERIFY(result);
    QVERIFY(!*result);
}

void TestLibraryCheck::leavingLargeCheckIsInstant()
{
    GuiFixture f;
    writeMisspeltFolder(f.dir.filePath("songs"), 10000, 2000);
    f.reload([&f] { clickDrawerEntry(f, "Refresh Data"); });
    clickDrawerEntry(f, "Check Library");
    // The pointer turns null by itself when the page is destroyed. A plain pointer would dangle
    // after Escape, and the test could not see when the page goes.
    QPointer<LibraryCheckPage> page = f.page->libraryCheck();
    QVERIFY(page);
    QTest::qWait(1500);
    // Makes sure there is work left to walk away from. With a check that had already ended, the
    // times measured below would prove nothing.
    QVERIFY(page->isChecking());
    // Escape leaves at once, and the screen goes without waiting for its worker, whose result
    // no one reads any more.
    QElapsedTimer sinceEscape;
    sinceEscape.start();
    QTest::keyClick(page->findings(), Qt::Key_Escape);
    // The fixture's page lets go of the check screen at once, while the screen object itself may
    // live a little longer. The next line waits for its end with the event loop running.
    QVERIFY(!f.page->libraryCheck());
    QTRY_VERIFY_WITH_TIMEOUT(!page, 2000);
    // Counted from the key press, so the two seconds cover the handling of Escape and the
    // destruction of the page together.
    QVERIFY2(sinceEscape.elapsed() < 2000, qPrintable(QString::number(sinceEscape.elapsed())));
    // The window goes on: another check starts and is left the same way.
    clickDrawerEntry(f, "Check Library");
    QVERIFY(f.page->libraryCheck());
    QTest::keyClick(f.page->libraryCheck()->findings(), Qt::Key_Escape);
    QVERIFY(!f.page->libraryCheck());
    QTest::qWait(200); // the cancelled workers end before the folder goes
}

void TestLibraryCheck::conflictCopyOf_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("original");
    // The original's name is what remains when the mark is cut out and the extension kept. An
    // empty text stands for a name that is not taken as a copy.
    QTest::newRow("Syncthing") << "Gig.sync-conflict-20261217-101010-ABCDEFG.txt"
                               << "Gig.txt";
    // Dots that belong to the title must survive. Cutting at the first dot would leave "Mr"
    // instead of "Mr. Jones".
    QTest::newRow("Syncthing, dots in the name")
        << "Mr. Jones.sync-conflict-20261217-101010-ABCDEFG.cho"
        << "Mr. Jones.cho";
    QTest::newRow("Syncthing without the device") << "Gig.sync-conflict-20261217-101010.txt"
                                                  << "Gig.txt";
    QTest::newRow("conflicted copy") << "Gig (conflicted copy).txt"
                                     << "Gig.txt";
    QTest::newRow("conflicted copy with a date") << "Gig (conflicted copy 2026-12-17).txt"
                                                 << "Gig.txt";
    // Words may stand before "conflicted copy" inside the brackets, and a date or a date with a
    // time may follow. The whole bracket goes, together with the space before it.
    QTest::newRow("someone's conflicted copy") << "Gig (Someone's conflicted copy 2026-12-17).txt"
                                               << "Gig.txt";
    QTest::newRow("conflicted copy with date and time")
        << "Gig (conflicted copy 2026-12-17 101010).txt"
        << "Gig.txt";
    QTest::newRow("case conflict") << "Gig (Case Conflict).txt"
                                   << "Gig.txt";
    QTest::newRow("second case conflict") << "Gig (Case Conflict 1).txt"
                                          << "Gig.txt";
    QTest::newRow("selective sync conflict") << "Hey Jude (Selective Sync Conflict).cho"
                                             << "Hey Jude.cho";
    QTest::newRow("older ownCloud") << "Gig_conflict-20261217-101010.txt"
                                    << "Gig.txt";
    QTest::newRow("Seafile") << "Gig (SFConflict ann@example.com 2026-12-17-10-10-10).txt"
                             << "Gig.txt";
    QTest::newRow("a plain name") << "Gig.txt"
                                  << "";
    // From here on the names look similar but are no copies. The word conflict in brackets is not
    // enough, nor is a bare number. The marks with a date and time in them do not count without
    // it.
    QTest::newRow("a title with the word") << "War (Conflict Mix).cho"
                                           << "";
    // Without brackets the words are simply the title; cutting them out would leave no name for an
    // original.
    QTest::newRow("the words as the whole name") << "Conflicted Copy.cho"
                                                 << "";
    QTest::newRow("a numbered copy") << "Gig (1).txt"
                                     << "";
    QTest::newRow("the mark without its time") << "Gig.sync-conflict.txt"
                                               << "";
}

void TestLibraryCheck::conflictCopyOf()
{
    QFETCH(QString, name);
    QFETCH(QString, original);
    QCOMPARE(check::conflictCopyOf(name), original);
}

void TestLibraryCheck::copiesAndLinksOutOfTheFolder()
{
    GuiFixture f;
    const QString songs = f.dir.filePath("songs");
    writeCheckFolder(songs);
    // The title differs from the original's, so the copy is recognised by its file name and not by
    // what is in the file.
    writeBytes(songs + "/Hey Jude (conflicted copy).cho", songText("Hey Jude!", "7:11", "4"));
    writeBytes(songs + "/Setlists/Gig.sync-conflict-20261217-101010-ABCDEFG.txt", "Hey Jude\n");
    writeBytes(songs + "/Setlists/Gig (Case Conflict).txt", "\n"); // no entries, no setlist
    // The target exists and can be read, so the link is not a broken one. What makes it a finding
    // is that it leads out of the song folder.
    QVERIFY(QFile::link("/proc/self/environ", songs + "/Setlists/Env.txt"));
    f.reload([&f] { clickDrawerEntry(f, "Refresh Data"); });

    // The copies stay what they are: a song and a setlist of their own.
    QVERIFY(f.gdm->dataLayer.setlistExists("Gig.sync-conflict-20261217-101010-ABCDEFG"));
    // The file behind the link could be read, but its text must not become a setlist.
    QVERIFY(!f.gdm->dataLayer.setlistExists("Env"));

    const auto report = check::checkFolder(songs, {});
    QVERIFY(report);
    QList<check::Finding> copies, links;
    // Sorts out the two kinds looked at here and keeps them in report order, which the comparisons
    // below depend on.
    for (const check::Finding& finding : report->findings) {
        if (finding.kind == check::Kind::conflictCopy)
            copies << finding;
        else if (finding.kind == check::Kind::linkOutside)
            links << finding;
    }
    // The braces wrap the list in a Report for findingTexts(). The song comes first and the
    // setlists follow; "Gig (" stands before "Gig." because a space sorts before a dot. The Case
    // Conflict file is listed although it makes no setlist.
    QCOMPARE(findingTexts({copies}),
             QStringList({"Hey Jude (conflicted copy).cho, a copy of Hey Jude.cho",
                          "Setlists/Gig (Case Conflict).txt, a copy of Setlists/Gig.txt",
                          "Setlists/Gig.sync-conflict-20261217-101010-ABCDEFG.txt, a copy of "
                          "Setlists/Gig.txt"}));
    QCOMPARE(links.size(), 1);
    QCOMPARE(links[0].file, songs + "/Setlists/Env.txt");
    // The middle of the path is left open because /proc/self leads to a folder named after the
    // running process, and that number changes from run to run.
    QVERIFY2(links[0].text.startsWith("/proc/") && links[0].text.endsWith("/environ"),
             qPrintable(links[0].text));
    // Not also among the entries that could not be read.
    for (const check::Finding& finding : report->findings)
        QVERIFY(finding.kind != check::Kind::unreadable || !finding.file.endsWith("Env.txt"));

    const QJsonObject json = QJsonDocument::fromJson(check::reportJson(*report)).object();
    // Index 2 is the third copy of the list above. Copies are given relative to the song folder,
    // whereas the link's path in the next check is the full one.
    QCOMPARE(json["conflicts"].toArray()[2].toObject(),
             (QJsonObject{{"file", "Setlists/Gig.sync-conflict-20261217-101010-ABCDEFG.txt"},
                          {"copyOf", "Setlists/Gig.txt"}}));
    QCOMPARE(json["linksOutOfFolder"].toArray()[0].toObject()["path"].toString(),
             songs + "/Setlists/Env.txt");

    // On the screen, after the books: a setlist copy leads to the copy, a song copy to both
    // songs, and a link to nothing.
    LibraryCheckPage* page = openCheck(f);
    QVERIFY(page);
    const QStringList rows = treeRows(page->findings());
    const qsizetype at = rows.indexOf("Conflict copies left by sync tools (3)");
    // A heading that is not found gives -1, so if the group of copies were missing this comparison
    // would fail as well.
    QVERIFY(at > rows.indexOf("Books spelled in more than one way (1)"));
    // The heading at "at" is followed by its three copies, which puts the next group at at + 4.
    QCOMPARE(rows.mid(at + 4, 2),
             QStringList({"Links that lead out of the song folder (1)",
                          "  " + songs + "/Setlists/Env.txt leads to " + links[0].text}));
    clickRow(page->findings(), findingRow(page->findings(), "Setlists/Gig.sync-conflict"));
    QVERIFY(!f.page->libraryCheck());
    QCOMPARE(f.hpm->setlistName, "Gig.sync-conflict-20261217-101010-ABCDEFG");
    page = openCheck(f);
    clickRow(page->findings(), findingRow(page->findings(), "Hey Jude (conflicted copy).cho"));
    QVERIFY(!f.page->libraryCheck());
    QStringList selected;
    for (int row : GuiFixture::selectedRows(f.hpm->sourceRows))
        selected << f.hpm->sourceRows[row].item->fileName;
    // Both songs must be selected together, so that the user can compare the copy with its
    // original. The order of the two rows does not matter here.
    QCOMPARE(selected.size(), 2);
    QVERIFY(selected.contains("Hey Jude.cho") &&
            selected.contains("Hey Jude (conflicted copy).cho"));
    // Neither row has anything to lead to: the first file has no entries and so no setlist, the
    // second is the link. The screen stays open after the first click, which is why the same page
    // serves for both.
    page = openCheck(f);
    for (const QString& start :
         {QString("Setlists/Gig (Case Conflict)"), songs + "/Setlists/Env"}) {
        clickRow(page->findings(), findingRow(page->findings(), start));
        QVERIFY2(f.page->libraryCheck(), qPrintable(start));
    }
}

// Makes a main() with an application object, which the widgets, the simulated input and the
// waiting in these tests need.
QTEST_MAIN(TestLibraryCheck)
#include "tst_library_check.moc"
