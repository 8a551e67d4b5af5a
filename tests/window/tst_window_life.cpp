// The window's life: the folder read in the background, what an empty or damaged folder shows,
// the preferences kept and told about, and what closing stores.
#include "full_disk.h"
#include "gui_fixture.h"
#include "pages/home_page/drawer.h"
#include "pages/home_page/search_field.h"
#include "pages/home_page/selector_popup.h"
#include "pages/theme.h"

#include <QAccessible>
#include <QDropEvent>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSettings>

// Each test builds its own GuiFixture, drives the real page through it, and then looks at what the
// user would see or at what the preferences file holds. No state lives in the class itself, so the
// tests do not depend on one another. Many tests write straight into the fixture's settings and
// call reload to make the page take them up. Where a dialog is expected, its handler is registered
// before the step that opens it, because the handler also has to press OK.
class TestWindowLife : public QObject {
    Q_OBJECT
private slots:
    void closeStoresGeometry();
    void skippedFilesAreShown();
    void emptySongListExplainsItself();
    void damagedPreferencesAreKept();
    void failedPreferenceSaveIsToldOnce();
    void failedSaveOnClosingIsTold();
    void folderLoadsInTheBackground();
    void laterLoadTakesThePlace();
};

void TestWindowLife::closeStoresGeometry()
{
    {
        GuiFixture f;
        f.page->move(300, 200);
        f.page->resize(1024, 768);
        f.page->close();
        QSettings s(f.ini, QSettings::IniFormat);
        QCOMPARE(s.value("winWidth").toDouble(), 1024.0);
        QCOMPARE(s.value("winHeight").toDouble(), 768.0);
        // The position is compared with what the window reports, not with the 300 asked for, since
        // the platform may place the frame elsewhere.
        QCOMPARE(s.value("winX").toDouble(), double(f.page->frameGeometry().x()));
        QCOMPARE(s.value("currentSource").toString(), "Songs");
    }
    {
        GuiFixture f;
        f.page->showMaximized();
        QTest::qWait(20);
        QVERIFY(f.page->isMaximized());
        f.page->close();
        QSettings s(f.ini, QSettings::IniFormat);
        // A maximized window must not store its maximized size. The fixture's own preferences end
        // in winHeight=700, and that normal size has to survive the close.
        QCOMPARE(s.value("winWidth").toDouble(), 1200.0);
        QCOMPARE(s.value("winHeight").toDouble(), 700.0);
    }
}

void TestWindowLife::skippedFilesAreShown()
{
    GuiFixture f;
    auto* label = f.page->findChild<QLabel*>("skippedFiles");
    QVERIFY(label->isHidden());
    // The link broken.cho points at gone.cho, which does not exist, so the folder lists a song
    // file that cannot be opened.
    QVERIFY(QFile::link(f.dir.filePath("songs/gone.cho"), f.dir.filePath("songs/broken.cho")));
    f.reload();
    QVERIFY(label->isVisible());
    QVERIFY(label->text().startsWith("1 file"));
    QVERIFY(label->toolTip().contains("broken.cho"));
    whenDialogOpens([](TwoButtonDialog* d) {
        QVERIFY(d->findChild<QLabel*>("messageText")->text().contains("broken.cho"));
        d->okButton()->click();
    });
    QTest::mouseClick(label, Qt::LeftButton);
}

void TestWindowLife::emptySongListExplainsItself()
{
    GuiFixture f;
    ListView* songs = f.page->sourceView();
    QVERIFY(songs->placeholder().isEmpty());
    // A first start: the default source has no folder.
    f.gdm->settings.sources = {{"Default", ""}};
    f.gdm->settings.currentSource = "Default";
    f.reload();
    QVERIFY(songs->placeholder().startsWith("No song folder is chosen yet."));
    QVERIFY(songs->placeholder().contains("Settings"));
    // The source now names a folder that was never created, which must read differently from no
    // folder chosen and from the existing but empty folder below.
    f.gdm->settings.sources = {{"Default", f.dir.filePath("gone")}};
    f.reload();
    QVERIFY(songs->placeholder().startsWith("The song folder"));
    QDir(f.dir.path()).mkdir("empty");
    f.gdm->settings.sources = {{"Default", f.dir.filePath("empty")}};
    f.reload();
    QVERIFY(songs->placeholder().startsWith("No songs in"));
    // The "It holds" sentence belongs to folders with unread files, so it must be absent while the
    // folder has none.
    QVERIFY(!songs->placeholder().contains("It holds"));
    // Files that the program would read with the ChordPro setting on, or files of other kinds.
    writeBytes(f.dir.filePath("empty/a.chordpro"), "{meta: title A}\n");
    writeBytes(f.dir.filePath("empty/b.pdf"), "%PDF");
    f.reload();
    // Two files are present but the count is 1: the .chordpro file takes precedence in the message
    // and b.pdf is not counted with it.
    QVERIFY2(songs->placeholder().contains(
                 "It holds 1 ChordPro file ending in .chordpro or .crd: turn on \"Read "
                 "ChordPro files in full\" in Settings to read it."),
             qPrintable(songs->placeholder()));
    f.gdm->settings.fullChordPro = true;
    f.reload();
    QCOMPARE(titlesOf(f.hpm->sourceRows), QStringList({"A"}));
    // Only b.pdf is left, and fullChordPro stays on, so the hint about the setting must give way
    // to the one about other kinds of file.
    QFile::remove(f.dir.filePath("empty/a.chordpro"));
    f.reload();
    QVERIFY2(songs->placeholder().contains(
                 "It holds 1 file of another kind (such as .pdf), which is not a song."),
             qPrintable(songs->placeholder()));
    QVERIFY(songs->placeholder().contains(".chopro, .chordpro or .crd"));
    // An empty setlist view says nothing.
    f.page->onListSelected(QString("Nothing"));
    QVERIFY(songs->placeholder().isEmpty());
}

void TestWindowLife::damagedPreferencesAreKept()
{
    QString message;
    // Registered before the fixture is built, because building it loads the damaged preferences.
    // The message is declared earlier still, as the handler writes to it by reference.
    whenDialogOpens([&message](TwoButtonDialog* d) {
        message = dialogTitle(d) + ": " + d->findChild<QLabel*>("messageText")->text();
        d->okButton()->click();
    });
    // A section line without its bracket, after the sources.
    GuiFixture f({"[Broken", "timeBetween=20"});
    QCOMPARE(f.gdm->settings.currentSource, "Songs");
    QCOMPARE(f.hpm->sourceRows.size(), 6); // the sources were read
    QTRY_VERIFY(message.startsWith("Preferences damaged: "));
    QVERIFY(message.contains(f.ini + ".broken"));
    // The load saved the settings: the file as it was is kept.
    QVERIFY(readBytes(f.ini + ".broken").endsWith("winHeight=700\n[Broken\ntimeBetween=20\n"));
    QVERIFY(readBytes(f.ini).contains("currentSource=Songs"));
    // Said once.
    f.reload();
    QTest::qWait(50);
    QVERIFY(!TwoButtonDialog::current());
}

void TestWindowLife::failedPreferenceSaveIsToldOnce()
{
    GuiFixture f;
    // The file system of the store fills up while the program runs.
    const QString folder = f.dir.filePath("full");
    // Declared after the fixture and therefore destroyed before it, as locals go in reverse order.
    FullDisk disk(folder);
    f.gdm->settings.storeFile = folder + "/prefs.ini";
    disk.fill();
    QString message;
    whenDialogOpens([&message](TwoButtonDialog* d) {
        message = dialogTitle(d) + ": " + d->findChild<QLabel*>("messageText")->text();
        d->okButton()->click();
    });
    // Each ignoreMessage call accounts for one warning, and the test fails if that warning never
    // comes. The three calls here therefore also prove that three saves failed.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Could not save the preferences"));
    clickDrawerEntry(f, "Hide Set Shape"); // remembered at once
    QTRY_VERIFY(!message.isEmpty());
    QVERIFY2(message.startsWith("Preferences not saved: Quillory could not save your preferences "
                                "in " +
                                QDir::toNativeSeparators(f.gdm->settings.storeFile) + ": "),
             qPrintable(message));
    // The reason is the system's error text, and either way of running out of room is accepted.
    QVERIFY2(message.contains(QRegularExpression("No space left on device|File too large")),
             qPrintable(message));

    // Once in a run: later failures, also the one on closing, go to the diagnostic output only.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Could not save the preferences"));
    // The entry now reads "Show", so the choice took effect in the running program although it
    // could not be saved.
    clickDrawerEntry(f, "Show Set Shape");
    f.page->resize(1100, 700);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Could not save the preferences"));
    f.page->close();
    QVERIFY(!TwoButtonDialog::current());
    QVERIFY(f.page->isHidden());
}

void TestWindowLife::failedSaveOnClosingIsTold()
{
    // The first failure comes as the window closes (its place changed): told before it goes.
    GuiFixture f;
    const QString folder = f.dir.filePath("full");
    FullDisk disk(folder);
    f.gdm->settings.storeFile = folder + "/prefs.ini";
    // The width differs from the 1200 the fixture starts with, so closing has something new to
    // write.
    f.page->resize(1100, 700);
    disk.fill();
    QString message;
    whenDialogOpens([&message](TwoButtonDialog* d) {
        message = dialogTitle(d);
        d->okButton()->click();
    });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Could not save the preferences"));
    f.page->close();
    // Checked without waiting: the dialog has to be opened and answered before close returns.
    QCOMPARE(message, "Preferences not saved");
    QVERIFY(f.page->isHidden());
}

void TestWindowLife::folderLoadsInTheBackground()
{
    GuiFixture f;
    QTemporaryDir big;
    // So many files keep the load running while the checks below look at the unfinished state.
    for (int i = 0; i < 3000; ++i)
        writeBytes(big.filePath(QString("s%1.cho").arg(i)), "{title: Song}\n{book: Big}\n");
    f.gdm->settings.sources.append({"Big", big.path()});
    // The spy is connected before the switch so that it cannot miss the signal.
    QSignalSpy loaded(f.page.get(), &MyHomePage::sourceLoaded);
    f.page->switchSource("Big");
    // The call returns at once; the window is usable and says what it does.
    QVERIFY(f.page->isLoading());
    QVERIFY(f.hpm->sourceRows.isEmpty());
    QVERIFY(f.page->sourceView()->placeholder().startsWith("Reading the song folder"));
    f.page->drawer()->open();
    QVERIFY(f.page->drawer()->isOpen());
    f.page->drawer()->close();
    QVERIFY(loaded.wait(10000));
    QVERIFY(!f.page->isLoading());
    // All files share one title, yet each keeps its own row.
    QCOMPARE(f.hpm->sourceRows.size(), 3000);
    QCOMPARE(f.gdm->settings.currentSource, "Big");
    QVERIFY(f.page->sourceView()->placeholder().isEmpty());

    // Closing while a folder is read does not wait for it.
    f.page->refreshSource();
    QVERIFY(f.page->isLoading());
    QVERIFY(f.page->close());
}

void TestWindowLife::laterLoadTakesThePlace()
{
    GuiFixture f;
    QTemporaryDir b, c;
    // B has 2000 files and C has one, so B's load would likely end last and could overwrite C's
    // songs if its result were still accepted.
    for (int i = 0; i < 2000; ++i)
        writeBytes(b.filePath(QString("b%1.cho").arg(i)), "{title: B song}\n");
    writeBytes(c.filePath("c.cho"), "{title: C song}\n{book: C book}\n");
    f.gdm->settings.sources.append({"B", b.path()});
    f.gdm->settings.sources.append({"C", c.path()});
    QSignalSpy loaded(f.page.get(), &MyHomePage::sourceLoaded);
    f.page->switchSource("B");
    f.page->switchSource("C");
    QVERIFY(loaded.wait(10000));
    QTest::qWait(300); // time enough for B's load to end as well
    // One signal for two switches: the overtaken load must not announce itself. The checks below
    // make sure that B left nothing in the rows, the settings or the data behind them.
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(titlesOf(f.hpm->sourceRows), QStringList({"C song"}));
    QCOMPARE(f.gdm->settings.currentSource, "C");
    QCOMPARE(f.gdm->getAllSongs().items.size(), 1);
    QCOMPARE(f.gdm->dataLayer.getBookNames(), QStringList({"C book"}));
}
// The moc output is included after this line because the Q_OBJECT class is defined in a source
// file, not in a header.
QTEST_MAIN(TestWindowLife)
#include "tst_window_life.moc"
