// The logic behind the main window's setlist files: saving and loading, files changed by other
// programs, and names of copies.
#include "core/setlist/file_operations.h"
#include "logic_fixture.h"
#include "test_files.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

// Checks that the setlist in the window, the library's copy and the files in the Setlists folder
// stay in step. Each test makes its own temporary folder and a LogicFixture, whose manager holds
// the rows, the name and the mark for unsaved changes, while global holds the library. Songs are
// written before loadFolder() reads the folder; setlist files written after it play the part of
// other programs. DiskChange is registered as a meta type so that a table of test data can have it
// as a column.
Q_DECLARE_METATYPE(DiskChange)

class TestSetlistStorage : public QObject {
    Q_OBJECT
private slots:
    void saveAndLoad();
    void failedSaveKeepsMark();
    void loadReadsTheFilesAsTheyAreNow();
    void filesChangedByOthers_data();
    void filesChangedByOthers();
    void copyNames_data();
    void copyNames();
};

// Follows one setlist through its life: unnamed, saved under a name, changed, saved again, cleared
// and loaded.
void TestSetlistStorage::saveAndLoad()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("Autumn.cho"), "{title: Autumn}\n{duration: 1:00}\n");
    writeBytes(dir.filePath("Blue.cho"), "{title: Blue}\n{duration: 2:00}\n");
    LogicFixture f;
    f.loadFolder(dir.path());
    f.manager->loadSource("");

    // Without a name there is nothing to save to; the call is refused and the setlist stays a new
    // one.
    QCOMPARE(f.manager->saveSetlist(), FileResult::noFolder); // never named
    QCOMPARE(f.manager->getSetlistTitle(), "<New Setlist>");

    f.manager->sourceSelectBetween(0, 1);
    f.manager->addSelectedToList();
    // Inserted at row 1, between the two songs just added, which is where the file below has it.
    f.manager->addNonSong(1, "Break", "get water", false);
    QCOMPARE(f.manager->saveSetlist("Friday"), FileResult::done);
    QCOMPARE(f.manager->getSetlistTitle(), "Friday");
    QCOMPARE(readBytes(dir.filePath("Setlists/Friday.txt")),
             QByteArray("Autumn\n- Break -\n/get water\nBlue\n"));
    QVERIFY(f.manager->setlistExists("Friday"));
    QVERIFY(f.manager->getSelectorList().contains(SelectorItem{"Friday", false}));

    // Save keeps the name; the library holds the very items of the rows.
    f.manager->moveItem(2, 0);
    // Moving a row is an unsaved change, shown by the dot after the name. The save on the next
    // line takes no name and uses the current one.
    QCOMPARE(f.manager->getSetlistTitle(), QString::fromUtf8("Friday \u2022"));
    QCOMPARE(f.manager->saveSetlist(), FileResult::done);
    // The pointers are compared: after a save the library shares the items of the rows and holds
    // no copies.
    QVERIFY(f.global->getSetlist("Friday").items[0] == f.manager->setlistRows[0].item);

    f.manager->clearSetlist();
    f.manager->loadSetlist("Nothing");
    QVERIFY(f.manager->setlistRows.isEmpty());
    f.manager->addNonSong(0, "keep me", "", false);
    // Loading a setlist that does not exist must not clear the rows, or unsaved work would be lost
    // to a wrong name. The earlier call on empty rows could not show this.
    f.manager->loadSetlist("Nothing");
    QCOMPARE(titlesOf(f.manager->setlistRows), QStringList({"keep me"}));
    QVERIFY(f.manager->modified);

    f.manager->loadSetlist("Friday");
    QCOMPARE(titlesOf(f.manager->setlistRows), QStringList({"Blue", "Autumn", "Break"}));
    QCOMPARE(f.manager->getSetlistTitle(), "Friday");
    // 1:00 for Autumn and 2:00 for Blue make 180 seconds; the break adds nothing.
    QCOMPARE(f.manager->runningTime, 180);
    QCOMPARE(f.manager->sourceRows[0].used, true);
    QCOMPARE(f.manager->getSetlistNames(), QStringList({"Friday"}));
}

// A save fails first for want of a folder, then for its name, and works in the end. Name, mark and
// library may change with the last one alone.
void TestSetlistStorage::failedSaveKeepsMark()
{
    LogicFixture f;
    f.global->sourcePath.clear();
    f.manager->setlistName = "Gig";
    f.manager->addNonSong(0, "x", "", false);
    QString why;
    // An empty name means the current one. The reason is passed back through the pointer and must
    // not be empty on failure.
    QCOMPARE(f.manager->saveSetlist(QString(), &why), FileResult::noFolder);
    QVERIFY(!why.isEmpty());
    // Not written, so not saved: the name stays, and so does the mark.
    QCOMPARE(f.manager->getSetlistTitle(), QString::fromUtf8("Gig \u2022"));
    // The library must not list a setlist that is on no disk.
    QVERIFY(!f.global->setlistExists("Gig"));

    QTemporaryDir dir;
    f.global->sourcePath = dir.path();
    // The slash would turn the name into a path into another folder, so it is refused even though
    // the folder itself is there now.
    QCOMPARE(f.manager->saveSetlist("a/b"), FileResult::unsafeName);
    QCOMPARE(f.manager->setlistName, "Gig");
    QVERIFY(f.manager->modified);
    QCOMPARE(f.manager->saveSetlist("Other"), FileResult::done);
    QCOMPARE(f.manager->getSetlistTitle(), "Other");
}

// Another program rewrites or removes a stored setlist after the folder was read.
void TestSetlistStorage::loadReadsTheFilesAsTheyAreNow()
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

    writeBytes(dir.filePath("Setlists/Gig.txt"), "/start 20:00\nCold\n- Talk -\nAutumn\n");
    QCOMPARE(m.loadSetlist("Gig"), SetlistLoad::loaded);
    QCOMPARE(titlesOf(m.setlistRows), QStringList({"Cold", "Talk", "Autumn"}));
    QCOMPARE(m.plan.start, 20 * 3600);
    // The songs are listed by title, so row 2 is Cold. It is in the new file and not in the old
    // one, so the mark shows that the song list followed too.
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
    // Gig.TXT is listed before Gig.txt, so its Blue comes first, followed by the three entries of
    // the other file. The start time in the second file still counts.
    QCOMPARE(titlesOf(m.setlistRows), QStringList({"Blue", "Cold", "Talk", "Autumn"}));
    QCOMPARE(m.plan.start, 20 * 3600);
    f.global->loadSource("Songs");
    QCOMPARE(f.global->getSetlist("Gig").items.size(), 4);

    // Gone: nothing changes, and it says so.
    m.addNonSong(0, "keep me", "", false);
    // Both spellings have to go, as either one alone would still be the setlist Gig.
    QVERIFY(QFile::remove(dir.filePath("Setlists/Gig.txt")));
    QVERIFY(QFile::remove(dir.filePath("Setlists/Gig.TXT")));
    QCOMPARE(m.loadSetlist("Gig"), SetlistLoad::missing);
    // The row added by hand and the rows of the vanished file all stay, so the setlist can still
    // be saved again.
    QCOMPARE(titlesOf(m.setlistRows), QStringList({"keep me", "Blue", "Cold", "Talk", "Autumn"}));
    QVERIFY(m.modified);
    // A file that came after the folder was read is a setlist on disk.
    QVERIFY(!m.setlistOnDisk("Later"));
    writeBytes(dir.filePath("Setlists/Later.txt"), "Blue\n");
    // The folder has not been loaded again in between, so the answer must come from the disk and
    // not from the library.
    QVERIFY(m.setlistOnDisk("Later"));
    QVERIFY(!m.setlistOnDisk("later")); // another name on a file system that tells case apart
    QCOMPARE(m.loadSetlist("Later"), SetlistLoad::loaded);
    QCOMPARE(titlesOf(m.setlistRows), QStringList({"Blue"}));
}

// Each row is one thing another program may do to Gig.txt, and what the manager should report
// about it.
void TestSetlistStorage::filesChangedByOthers_data()
{
    QTest::addColumn<QString>("outside");
    QTest::addColumn<DiskChange>("change");
    QTest::newRow("nothing") << "" << DiskChange::none;
    // The time of a file alone proves nothing; with equal content there is no reason to ask the
    // user.
    QTest::newRow("the same text again, a new time") << "same" << DiskChange::none;
    QTest::newRow("other text") << "other" << DiskChange::changed;
    // A sync tool keeps the time of the file it copies: only the content tells.
    QTest::newRow("other text, same size and time") << "same size and time" << DiskChange::changed;
    // The file itself is untouched, but a second one now adds entries to the same setlist, so the
    // setlist has changed.
    QTest::newRow("a second spelling") << "spelling" << DiskChange::changed;
    QTest::newRow("removed") << "removed" << DiskChange::removed;
    QTest::newRow("removed and written back alike") << "back" << DiskChange::none;
}

void TestSetlistStorage::filesChangedByOthers()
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
            // The "spelling" row leaves Gig.TXT behind from the first pass; it is cleared away so
            // that the second pass can create it anew.
            QFile::remove(dir.filePath("Setlists/Gig.TXT"));
            m.moveItem(1, 0);
            QCOMPARE(m.saveSetlist(), FileResult::done);
            // The manager's own save is no change by others, although the file has new content and
            // a new time.
            QCOMPARE(m.setlistDiskChange(), DiskChange::none);
        }
        // Content and time are noted after the load or save, since that is the state the manager
        // compares with.
        const QByteArray text = readBytes(gig);
        const QDateTime time = QFileInfo(gig).lastModified();
        QFile file(gig);
        if (outside == "same") {
            writeBytes(gig, text);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // A full minute is added, so the time differs even where the file system keeps it
            // coarsely.
            QVERIFY(file.setFileTime(time.addSecs(60), QFileDevice::FileModificationTime));
        } else if (outside == "other") {
            writeBytes(gig, text + "- Talk -\n");
        } else if (outside == "same size and time") {
            // Reversing the bytes keeps the size and changes the content; the old time is then set
            // again, so neither size nor time gives the change away.
            QByteArray swapped = text;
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
    // The name is set directly, without a load or save, so there is no earlier state to compare
    // with even though a file of that name exists.
    m.setlistName = "Unknown";
    writeBytes(dir.filePath("Setlists/Unknown.txt"), "Blue\n");
    QCOMPARE(m.setlistDiskChange(), DiskChange::none);
}

// A copy gets the lowest free number from 2 upwards, in brackets after the name.
void TestSetlistStorage::copyNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("copy");
    QTest::newRow("first copy") << "Gig" << QStringList{"Gig.txt"} << "Gig (2)";
    QTest::newRow("the next free number")
        << "Gig" << QStringList{"Gig.txt", "Gig (2).txt"} << "Gig (3)";
    // Gig (2).TXT would be read as the setlist Gig (2), so that number is taken as well.
    QTest::newRow("any spelling takes the name")
        << "Gig" << QStringList{"Gig.txt", "Gig (2).TXT"} << "Gig (3)";
    // 3 is in use but 2 is free, so the search starts at 2 and does not go on from the highest
    // number.
    QTest::newRow("a gap is used") << "Gig" << QStringList{"Gig (3).txt"} << "Gig (2)";
    // A number already at the end is replaced by the next one, not followed by another as in "Gig
    // (2) (2)".
    QTest::newRow("a copy counts on") << "Gig (2)" << QStringList{"Gig (2).txt"} << "Gig (3)";
    // Brackets without a number are part of the name and stay. No file exists here, yet counting
    // still starts at 2.
    QTest::newRow("not a number") << "Gig (live)" << QStringList{} << "Gig (live) (2)";
}

void TestSetlistStorage::copyNames()
{
    QFETCH(QString, name);
    QFETCH(QStringList, files);
    QFETCH(QString, copy);
    QTemporaryDir dir;
    writeBytes(dir.filePath("Autumn.cho"), "{title: Autumn}\n");
    LogicFixture f;
    f.loadFolder(dir.path());
    // The library does not know these files, so copyName() has to look into the folder to find the
    // numbers in use.
    for (const QString& file : files) // after the folder was read
        writeBytes(dir.filePath("Setlists/" + file), "Autumn\n");
    QCOMPARE(f.manager->copyName(name), copy);
}

QTEST_APPLESS_MAIN(TestSetlistStorage)
#include "tst_setlist_storage.moc"
