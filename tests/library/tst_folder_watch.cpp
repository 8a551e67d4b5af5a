// The window and changes that other programs make in its song folder while it is open.
#include "core/library/folder_watch.h"
#include "gui_fixture.h"
#include "pages/home_page/notice_bar.h"

#include <QLineEdit>
#include <QSaveFile>
#include <QScrollBar>

namespace {

// How long a change takes at most to show: the settling time, a look and a reading, with room
// for a slow machine.
constexpr int shownWithin = 8000;

void waitSettled(GuiFixture& f)
{
    QTRY_VERIFY_WITH_TIMEOUT(f.page->folderSettled(), shownWithin);
}

// Long enough for a change to have been seen, had it been taken for one.
void waitLongerThanALook()
{
    QTest::qWait(FolderWatch::settleMs * 3);
}

// As a sync tool writes: a new file renamed over the old one.
void replaceFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    QVERIFY(file.commit());
}

QString noticeText(GuiFixture& f)
{
    NoticeBar* bar = f.page->noticeBar();
    return bar->isVisible() ? bar->text() : QString();
}

QPushButton* noticeButton(GuiFixture& f, const char* name)
{
    return f.page->noticeBar()->findChild<QPushButton*>(name);
}

QString titleText(GuiFixture& f)
{
    return f.page->findChild<QLabel*>("setlistTitle")->text();
}

QStringList fileNames(const QList<ListViewItem>& rows)
{
    QStringList names;
    for (const ListViewItem& row : rows)
        names << row.item->fileName;
    return names;
}

} // namespace

class TestFolderWatch : public QObject {
    Q_OBJECT
private slots:
    void songsAndSetlistsComeAndGo();
    void aBurstIsReadOnce();
    void theSongListKeepsItsPlace();
    void cleanSetlistFollowsItsFile();
    void changedSetlistWithUnsavedWork_data();
    void changedSetlistWithUnsavedWork();
    void removedSetlistStays();
    void ownWritesAreNoChange();
    void waitsWhileADialogIsOpen();
    void readingHeldByADialogIsShownAfter();
};

void TestFolderWatch::songsAndSetlistsComeAndGo()
{
    GuiFixture f;
    waitSettled(f);
    const QString songs = f.dir.filePath("songs");
    writeBytes(songs + "/G.cho", "{title: G}\n");
    QTRY_COMPARE_WITH_TIMEOUT(titlesOf(f.hpm->sourceRows),
                              QStringList({"A", "B", "C", "D", "E", "F", "G"}), shownWithin);
    QVERIFY(QFile::remove(songs + "/B.cho"));
    QTRY_COMPARE_WITH_TIMEOUT(titlesOf(f.hpm->sourceRows),
                              QStringList({"A", "C", "D", "E", "F", "G"}), shownWithin);
    // Setlists stored by another program are in the Load menu, the copies a sync tool leaves
    // beside a file among them.
    writeBytes(songs + "/Setlists/Later.txt", "A\n");
    writeBytes(songs + "/Setlists/Gig.sync-conflict-20261217-101010-ABCDEFG.txt", "B\n");
    writeBytes(songs + "/Setlists/Gig (conflicted copy).txt", "C\n");
    QTRY_COMPARE_WITH_TIMEOUT(f.hpm->getSetlistNames(),
                              QStringList({"Gig", "Gig (conflicted copy)",
                                           "Gig.sync-conflict-20261217-101010-ABCDEFG", "Later"}),
                              shownWithin);
    // Files that are no songs are no change: nothing is read.
    waitSettled(f);
    QSignalSpy loaded(f.page.get(), &MyHomePage::sourceLoaded);
    writeBytes(songs + "/.A.cho.swp", "vim");
    writeBytes(songs + "/notes.md", "text");
    waitLongerThanALook();
    waitSettled(f);
    QCOMPARE(loaded.count(), 0);
}

void TestFolderWatch::aBurstIsReadOnce()
{
    GuiFixture f;
    waitSettled(f);
    QSignalSpy loaded(f.page.get(), &MyHomePage::sourceLoaded);
    for (int i = 0; i < 20; ++i) {
        writeBytes(f.dir.filePath(QString("songs/New %1.cho").arg(i, 2, 10, QChar('0'))),
                   QString("{title: New %1}\n").arg(i, 2, 10, QChar('0')).toUtf8());
        QTest::qWait(20);
    }
    QTRY_COMPARE_WITH_TIMEOUT(f.hpm->sourceRows.size(), 26, shownWithin);
    waitLongerThanALook();
    waitSettled(f);
    QCOMPARE(loaded.count(), 1);
}

void TestFolderWatch::theSongListKeepsItsPlace()
{
    GuiFixture f;
    for (int i = 0; i < 80; ++i)
        writeBytes(f.dir.filePath(QString("songs/S%1.cho").arg(i, 2, 10, QChar('0'))),
                   QString("{title: S%1}\n{tempo: %2}\n{book: Many}\n")
                       .arg(i, 2, 10, QChar('0'))
                       .arg(200 + i)
                       .toUtf8());
    f.reload();
    waitSettled(f);
    f.page->onListSelected(QString("Book\\Many"));
    f.page->onColumnClicked(Sort::tempo);
    f.page->onColumnClicked(Sort::tempo); // falling: S79 first
    ListView* view = f.page->sourceView();
    view->scrollTo(f.page->sourceModel()->index(30, 0), QAbstractItemView::PositionAtTop);
    f.click(view, 31);
    f.click(view, 33, Qt::ShiftModifier);
    view->setCurrentRow(33);
    const QStringList selectedBefore = fileNames(f.hpm->sourceRows).mid(31, 3); // S48, S47, S46
    const QString topBefore = f.hpm->sourceRows[view->rowAt(0)].item->fileName;
    QCOMPARE(topBefore, "S49.cho");

    // A faster song of the book comes first now, one row more above the place in sight.
    writeBytes(f.dir.filePath("songs/R.cho"), "{title: R}\n{tempo: 900}\n{book: Many}\n");
    QTRY_COMPARE_WITH_TIMEOUT(f.hpm->sourceRows.size(), 81, shownWithin);
    QCOMPARE(f.hpm->sourceRows[0].item->title, "R");
    QCOMPARE(f.hpm->viewName, "Many");
    QCOMPARE(f.hpm->sortState, Sort::tempoDec);
    QCOMPARE(GuiFixture::selectedRows(f.hpm->sourceRows), QList<int>({32, 33, 34}));
    QCOMPARE(fileNames(f.hpm->sourceRows).mid(32, 3), selectedBefore);
    QCOMPARE(f.hpm->sourceRows[view->rowAt(0)].item->fileName, topBefore);
    QCOMPARE(view->currentRow(), 34);
    // The Shift range goes on from where it started.
    f.click(view, 36, Qt::ShiftModifier);
    QCOMPARE(GuiFixture::selectedRows(f.hpm->sourceRows), QList<int>({32, 33, 34, 35, 36}));

    // A view that is gone gives all songs.
    for (int i = 0; i < 80; ++i)
        QFile::remove(f.dir.filePath(QString("songs/S%1.cho").arg(i, 2, 10, QChar('0'))));
    QFile::remove(f.dir.filePath("songs/R.cho"));
    QTRY_COMPARE_WITH_TIMEOUT(f.hpm->viewKind, ViewKind::allSongs, shownWithin);
    QCOMPARE(f.hpm->sourceRows.size(), 6);
}

void TestFolderWatch::cleanSetlistFollowsItsFile()
{
    GuiFixture f;
    f.page->loadSetlist("Gig");
    waitSettled(f);
    const QString gig = f.dir.filePath("songs/Setlists/Gig.txt");
    // Written in place (its folder does not tell), renamed over, in place again.
    const QList<QPair<bool, QByteArray>> writes{
        {false, "C\nD\n"}, {true, "D\n- Talk -\nE\n"}, {false, "F\n"}};
    for (const auto& [replace, text] : writes) {
        if (replace)
            replaceFile(gig, text);
        else
            writeBytes(gig, text);
        QTRY_COMPARE_WITH_TIMEOUT(f.hpm->setlistRows.size(), text.count('\n'), shownWithin);
        QCOMPARE(titleText(f), "Gig");
        QCOMPARE(noticeText(f), "Gig was changed by another program and is shown as it is now.");
        waitSettled(f);
    }
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"F"}));
    QVERIFY(f.hpm->sourceRows[5].used);
    // Closed, it stays away; another setlist takes it away as well.
    QTest::mouseClick(f.page->noticeBar()->findChild<QToolButton*>("closeNotice"), Qt::LeftButton);
    QVERIFY(!f.page->noticeBar()->isVisible());
    writeBytes(gig, "A\n");
    QTRY_COMPARE_WITH_TIMEOUT(titlesOf(f.hpm->setlistRows), QStringList({"A"}), shownWithin);
    QVERIFY(f.page->noticeBar()->isVisible());
    f.page->onClearButtonClick();
    QVERIFY(!f.page->noticeBar()->isVisible());
}

void TestFolderWatch::changedSetlistWithUnsavedWork_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QByteArray>("saved"); // Gig.txt after Save
    QTest::newRow("keep mine") << "keep mine" << QStringList{"A", "Talk", "B"}
                               << QByteArray("A\n- Talk -\nB\n");
    QTest::newRow("keep mine, from the keyboard")
        << "keep mine, Return" << QStringList{"A", "Talk", "B"} << QByteArray("A\n- Talk -\nB\n");
    QTest::newRow("reload") << "reload" << QStringList{"C", "D"} << QByteArray("C\nD\n");
    QTest::newRow("reload, then cancel")
        << "reload, cancel" << QStringList{"A", "Talk", "B"} << QByteArray();
}

void TestFolderWatch::changedSetlistWithUnsavedWork()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, rows);
    QFETCH(QByteArray, saved);
    GuiFixture f;
    f.page->loadSetlist("Gig");
    f.click(f.page->setlistView(), 0, {}, 2);
    QTest::keyClick(f.page.get(), Qt::Key_Delete); // A, Talk, B
    waitSettled(f);
    const QString gig = f.dir.filePath("songs/Setlists/Gig.txt");
    replaceFile(gig, "C\nD\n");
    QTRY_VERIFY_WITH_TIMEOUT(noticeButton(f, "noticeReload"), shownWithin);
    QVERIFY(noticeText(f).startsWith("Gig was changed by another program."));
    QVERIFY(noticeButton(f, "noticeKeepMine"));
    // Nothing changes until it is answered.
    waitLongerThanALook();
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"A", "Talk", "B"}));
    QCOMPARE(titleText(f), QString::fromUtf8("Gig \u2022"));
    QVERIFY(f.page->noticeBar()->isVisible());

    if (answer == "keep mine") {
        noticeButton(f, "noticeKeepMine")->click();
    } else if (answer == "keep mine, Return") {
        QTRY_VERIFY(f.page->isActiveWindow());
        noticeButton(f, "noticeKeepMine")->setFocus();
        f.page->refresh(); // the keyboard stays where it is
        QCOMPARE(QApplication::focusWidget(), noticeButton(f, "noticeKeepMine"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else {
        whenDialogOpens([answer](TwoButtonDialog* d) {
            QCOMPARE(dialogTitle(d), "Throw away your changes?");
            if (answer == "reload")
                d->okButton()->click();
            else
                d->cancelButton()->click();
        });
        noticeButton(f, "noticeReload")->click();
    }
    QCOMPARE(titlesOf(f.hpm->setlistRows), rows);
    QCOMPARE(f.page->noticeBar()->isVisible(), answer == "reload, cancel");
    if (answer == "keep mine, Return") // the keyboard goes on to the setlist below
        QCOMPARE(QApplication::focusWidget(), f.page->setlistView());
    if (saved.isEmpty())
        return;
    // Answered: Save writes without a question (a dialog would fail the test).
    QCOMPARE(readBytes(gig), QByteArray("C\nD\n"));
    f.page->onSaveButtonClick();
    QCOMPARE(readBytes(gig), saved);
    QCOMPARE(titleText(f), "Gig");
}

void TestFolderWatch::removedSetlistStays()
{
    GuiFixture f;
    f.page->loadSetlist("Gig");
    waitSettled(f);
    const QString gig = f.dir.filePath("songs/Setlists/Gig.txt");
    QVERIFY(QFile::remove(gig));
    QTRY_VERIFY_WITH_TIMEOUT(!noticeText(f).isEmpty(), shownWithin);
    QCOMPARE(noticeText(f), "Gig was removed or renamed by another program. It stays here; Save "
                            "writes it again.");
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"One", "A", "Talk", "B"}));
    // Work to be saved now: closing would ask.
    QCOMPARE(titleText(f), QString::fromUtf8("Gig \u2022"));
    QVERIFY(!f.hpm->getSetlistNames().contains("Gig"));
    f.page->onSaveButtonClick();
    QCOMPARE(readBytes(gig), QByteArray("--- One ---\nA\n- Talk -\nB\n"));
    QCOMPARE(titleText(f), "Gig");
    QVERIFY(!f.page->noticeBar()->isVisible());
}

void TestFolderWatch::ownWritesAreNoChange()
{
    GuiFixture f;
    QList<QUrl> opened;
    setUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    f.page->loadSetlist("Gig");
    waitSettled(f);
    QSignalSpy loaded(f.page.get(), &MyHomePage::sourceLoaded);
    const auto unchanged = [&] {
        waitLongerThanALook();
        waitSettled(f);
        QCOMPARE(loaded.count(), 0);
        QVERIFY(!f.page->noticeBar()->isVisible());
    };
    // Save, twice (the second over the file the first wrote), Save as, Print.
    for (int i = 0; i < 2; ++i) {
        f.click(f.page->setlistView(), 0, {}, 2);
        QTest::keyClick(f.page.get(), Qt::Key_Delete);
        f.page->onSaveButtonClick();
        QCOMPARE(titleText(f), "Gig");
        unchanged();
        if (QTest::currentTestFailed())
            return;
    }
    whenDialogOpens([](TwoButtonDialog* d) {
        d->findChild<QLineEdit*>("titleField")->setText("Late");
        d->okButton()->click();
    });
    f.page->onSaveAsButtonClick();
    QCOMPARE(titleText(f), "Late");
    f.page->onPrintButtonClick();
    QCOMPARE(opened.size(), 1);
    unchanged();
    setUrlOpener(nullptr);
    if (QTest::currentTestFailed())
        return;

    // The first save into a folder makes its Setlists folder.
    QVERIFY(QDir(f.dir.filePath("songs/Setlists")).removeRecursively());
    QTRY_VERIFY_WITH_TIMEOUT(f.hpm->getSetlistNames().isEmpty(), shownWithin);
    waitSettled(f);
    loaded.clear();
    whenDialogOpens([](TwoButtonDialog* d) {
        d->findChild<QLineEdit*>("titleField")->setText("First");
        d->okButton()->click();
    });
    f.page->onSaveAsButtonClick();
    QCOMPARE(readBytes(f.dir.filePath("songs/Setlists/First.txt")), QByteArray("- Talk -\nB\n"));
    unchanged();
    if (QTest::currentTestFailed())
        return;
    // and watches it from then on.
    writeBytes(f.dir.filePath("songs/Setlists/Other.txt"), "A\n");
    QTRY_COMPARE_WITH_TIMEOUT(f.hpm->getSetlistNames(), QStringList({"First", "Other"}),
                              shownWithin);
}

void TestFolderWatch::waitsWhileADialogIsOpen()
{
    GuiFixture f;
    waitSettled(f);
    whenDialogOpens([&f](TwoButtonDialog* d) {
        ++pendingAnswers(); // the dialog stays open a while on purpose
        writeBytes(f.dir.filePath("songs/G.cho"), "{title: G}\n");
        waitLongerThanALook();
        QTest::qWait(FolderWatch::settleMs * 2);
        QCOMPARE(f.hpm->sourceRows.size(), 6);
        --pendingAnswers();
        d->cancelButton()->click();
    });
    f.page->onSaveAsButtonClick();
    QTRY_COMPARE_WITH_TIMEOUT(f.hpm->sourceRows.size(), 7, shownWithin);
}

// The reading that the watch asked for ends while a dialog is open: it is held, and shown once the
// dialog is gone.
void TestFolderWatch::readingHeldByADialogIsShownAfter()
{
    GuiFixture f;
    waitSettled(f);
    auto* watch = f.page->findChild<FolderWatch*>();
    QVERIFY(watch);
    bool opened = false;
    // After the window's own answer to the change, which starts the reading.
    connect(watch, &FolderWatch::changed, this, [&] {
        if (opened || !f.page->isLoading())
            return;
        opened = true;
        whenDialogOpens([&f](TwoButtonDialog* d) {
            ++pendingAnswers(); // the dialog stays open until the reading ended
            QTRY_VERIFY_WITH_TIMEOUT(!f.page->isLoading(), shownWithin);
            QTest::qWait(50);
            QCOMPARE(f.hpm->sourceRows.size(), 6);
            --pendingAnswers();
            d->cancelButton()->click();
        });
        f.page->onSaveAsButtonClick();
    });
    writeBytes(f.dir.filePath("songs/G.cho"), "{title: G}\n");
    QTRY_VERIFY_WITH_TIMEOUT(opened, shownWithin);
    QTRY_COMPARE_WITH_TIMEOUT(f.hpm->sourceRows.size(), 7, shownWithin);
    waitSettled(f);
}

QTEST_MAIN(TestFolderWatch)
#include "tst_folder_watch.moc"
