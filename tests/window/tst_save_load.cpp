// The command bar's save, load, clear and print, answered through the real dialogs, with the
// files they write and what other programs changed meanwhile.
#include "command_helpers.h"
#include "core/setlist/file_operations.h"
#include "full_disk.h"
#include "pages/home_page/shape_strip.h"
#include "pages/theme.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>

// Drives the window's setlist commands through real widgets and then checks the dialog that came
// up, the bytes on disk and the title, where a bullet marks unsaved changes. The test methods
// build their own GuiFixture, with songs A to F in source rows 0 to 5 and a Gig.txt holding a
// divider One, then A, a Talk entry and B. Dialog answers are registered with whenDialogOpens
// before the action that opens the dialog, because the checks right after the action count on it
// having been answered.
class TestSaveLoad : public QObject {
    Q_OBJECT
private slots:
    void clearModifiedSetlist();
    // Qt Test pairs this slot with unsavedWorkAsks by its name and runs that test once per row
    // added here, so the two names must change together.
    void unsavedWorkAsks_data();
    void unsavedWorkAsks();
    void newSetlistAsksForAName();
    void failedSaveKeepsWork();
    void loadMenu();
    void loadWithoutSetlists();
    void saveNeverSavedAsksForName();
    void overwriteQuestion();
    void saveAsBlankName_data();
    void saveAsBlankName();
    void unsafeNameIsRefused();
    void saveWithoutFolder();
    void print();
    void fullDisk();
    void saveAfterAnotherProgram_data();
    void saveAfterAnotherProgram();
    void saveAsOverAFileThatCameLater();
    void loadShowsTheFileAsItIsNow();
};

// Deletes A, row 1 of Gig, then clears and discards. B is still in the setlist after the deletion,
// so its source row stays marked as used until the clear; the file keeps its four lines because
// discarding writes nothing.
void TestSaveLoad::clearModifiedSetlist()
{
    GuiFixture f;
    f.page->loadSetlist("Gig");
    f.click(f.page->setlistView(), 1, {}, 2);
    QTest::keyClick(f.page.get(), Qt::Key_Delete);
    QCOMPARE(titleText(f), QString::fromUtf8("Gig \u2022"));
    QVERIFY(f.hpm->sourceRows[1].used);
    whenDialogOpens([](TwoButtonDialog* d) {
        QCOMPARE(dialogTitle(d), "Save changes?");
        d->findChild<QPushButton*>("discardButton")->click();
    });
    button(f, "buttonClear")->click();
    QCOMPARE(titleText(f), "<New Setlist>");
    QCOMPARE(f.page->setlistModel()->rowCount(), 0);
    QVERIFY(!f.hpm->sourceRows[1].used);
    QCOMPARE(f.page->lastSetlistIndex, -1);
    QCOMPARE(readBytes(f.dir.filePath("songs/Setlists/Gig.txt")),
             QByteArray("--- One ---\nA\n- Talk -\nB\n"));
    button(f, "buttonClear")->click(); // on an empty, unnamed setlist: no question, stays so
    QCOMPARE(titleText(f), "<New Setlist>");
    // Nothing unsaved: no question either.
    f.page->loadSetlist("Gig");
    button(f, "buttonClear")->click();
    QCOMPARE(f.page->setlistModel()->rowCount(), 0);
}

// Crosses the four actions that would drop the setlist with the four answers, sixteen rows in all.
// Cancel and escape must come out alike, but one is a button click and the other a key press, so
// both have rows.
void TestSaveLoad::unsavedWorkAsks_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("answer");
    for (const char* action : {"clear", "load", "switch folder", "close"}) {
        for (const char* answer : {"cancel", "escape", "don't save", "save"})
            QTest::addRow("%s, %s", action, answer) << action << answer;
    }
}

// One body serves the sixteen rows: it edits Gig, starts the action, answers the question and
// derives the expected result from the answer first and the action second. A new action or answer
// needs its own branch, as an unknown one falls into the last else, which closes the window or
// presses OK.
void TestSaveLoad::unsavedWorkAsks()
{
    QFETCH(QString, action);
    QFETCH(QString, answer);
    GuiFixture f;
    f.page->loadSetlist("Gig");
    f.click(f.page->setlistView(), 0, {}, 2);
    QTest::keyClick(f.page.get(), Qt::Key_Delete); // Gig: A, Talk, B
    // Read after the deletion but before anything is saved, so these are still the original bytes
    // with the divider One, which a cancelled or discarded change must leave behind.
    const QByteArray stored = readBytes(f.dir.filePath("songs/Setlists/Gig.txt"));
    QCOMPARE(f.page->windowHandle()->title(), QString::fromUtf8("Gig \u2022 \u2014 Quillory"));

    QString asked;
    whenDialogOpens([&](TwoButtonDialog* d) {
        asked = d->findChild<QLabel*>("messageText")->text();
        if (answer == "cancel")
            d->cancelButton()->click();
        else if (answer == "escape")
            QTest::keyClick(d, Qt::Key_Escape);
        else if (answer == "don't save")
            d->findChild<QPushButton*>("discardButton")->click();
        else
            d->okButton()->click();
    });
    if (action == "clear") {
        button(f, "buttonClear")->click();
    } else if (action == "load") {
        QTest::mouseClick(button(f, "buttonLoad"), Qt::LeftButton);
        chooseInOpenMenu("Gig");
    } else if (action == "switch folder") {
        // Picking the folder that is already active still empties the setlist, so it has to ask
        // like a real switch.
        f.page->switchSource("Songs"); // the active one
    } else {
        f.page->close();
    }
    QVERIFY2(asked.contains("\u201CGig\u201D"), qPrintable(asked));

    const bool goesOn = answer == "don't save" || answer == "save";
    const QByteArray saved("A\n- Talk -\nB\n");
    QCOMPARE(readBytes(f.dir.filePath("songs/Setlists/Gig.txt")),
             answer == "save" ? saved : stored);
    // A refused action must leave nothing half done: rows, bullet and window stay as they were,
    // whichever action was started.
    if (!goesOn) {
        QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"A", "Talk", "B"}));
        QCOMPARE(titleText(f), QString::fromUtf8("Gig \u2022"));
        QVERIFY(f.page->isVisible());
        return;
    }
    if (action == "close") {
        QVERIFY(!f.page->isVisible());
    } else if (action == "load") {
        // Load picks Gig again, so the row count tells which version was on disk: three rows after
        // saving without the divider, four when the deletion was thrown away and the divider comes
        // back.
        QCOMPARE(f.hpm->setlistRows.size(), answer == "save" ? 3 : 4);
        QCOMPARE(titleText(f), "Gig");
    } else {
        QVERIFY(f.hpm->setlistRows.isEmpty());
        QCOMPARE(titleText(f), "<New Setlist>");
    }
}

// Source row 2 is C, so the new setlist holds one song and has no name to save under. The window
// title drops the angle brackets that the title on the page puts around the placeholder name.
void TestSaveLoad::newSetlistAsksForAName()
{
    GuiFixture f;
    f.click(f.page->sourceView(), 2);
    QTest::keyClick(f.page.get(), Qt::Key_Return);
    QCOMPARE(titleText(f), QString::fromUtf8("<New Setlist> \u2022"));
    QCOMPARE(f.page->windowHandle()->title(),
             QString::fromUtf8("New Setlist \u2022 \u2014 Quillory"));
    // Save leads to Save as; cancelling that keeps the work.
    for (const char* name : {"", "Late"}) {
        // The first round cancels the name dialog, the second types Late. The second meets the
        // question again, and writes C, only if the abandoned save in the first round also stopped
        // the clear.
        whenDialogOpens([name](TwoButtonDialog* d) {
            QVERIFY(dialogTitle(d) == "Save changes?");
            QVERIFY(d->findChild<QLabel*>("messageText")->text().contains("new setlist"));
            whenDialogOpens(
                [name](TwoButtonDialog* saveAs) {
                    QCOMPARE(dialogTitle(saveAs), "Save Setlist As");
                    typeAndAnswer(saveAs, name, *name ? "ok" : "cancel");
                },
                d);
            d->okButton()->click();
        });
        button(f, "buttonClear")->click();
    }
    QVERIFY(f.hpm->setlistRows.isEmpty());
    QCOMPARE(readBytes(f.dir.filePath("songs/Setlists/Late.txt")), QByteArray("C\n"));
}

// Clear asks, the user chooses to save, and the save fails for want of a folder. The clear must
// then be dropped: the three edited rows exist nowhere but in memory, as Gig.txt still has the
// version with the divider.
void TestSaveLoad::failedSaveKeepsWork()
{
    GuiFixture f;
    f.page->loadSetlist("Gig");
    f.click(f.page->setlistView(), 0, {}, 2);
    QTest::keyClick(f.page.get(), Qt::Key_Delete);
    f.gdm->sourcePath.clear(); // nowhere to save
    QStringList seen;
    whenDialogOpens([&seen](TwoButtonDialog* d) {
        seen << dialogTitle(d);
        whenDialogOpens(
            [&seen](TwoButtonDialog* message) {
                seen << dialogTitle(message);
                message->okButton()->click();
            },
            d);
        d->okButton()->click();
    });
    button(f, "buttonClear")->click();
    // Compared out here, where a mismatch ends the test itself; a QCOMPARE inside a handler
    // returns from the lambda alone. The list also proves the order of the two dialogs.
    QCOMPARE(seen, QStringList({"Save changes?", "No song folder"}));
    QCOMPARE(f.hpm->setlistRows.size(), 3);
    QCOMPARE(titleText(f), QString::fromUtf8("Gig \u2022"));
}

// Starts from an unsaved setlist holding E, so loading Gig has to replace the used marks along
// with the rows: A becomes used and E is free again.
void TestSaveLoad::loadMenu()
{
    GuiFixture f;
    writeBytes(f.dir.filePath("songs/Setlists/Another.txt"), "C\n");
    // The menu lists the names found when the folder was last read, so the new Another.txt needs
    // this reload before the button is clicked.
    f.reload();
    f.click(f.page->sourceView(), 4);
    f.page->addSelectedToList();
    whenDialogOpens(
        [](TwoButtonDialog* d) { d->findChild<QPushButton*>("discardButton")->click(); });
    QTest::mouseClick(button(f, "buttonLoad"), Qt::LeftButton);
    QCOMPARE(openMenuEntries(), QStringList({"Another", "Gig"}));
    QWidget* menu = QApplication::activePopupWidget();
    // Under the button (moved sideways only as far as the screen needs).
    QCOMPARE(menu->pos().y(),
             f.page->loadButton()->mapToGlobal(QPoint(0, f.page->loadButton()->height())).y());
    chooseInOpenMenu("Gig");
    QCOMPARE(titleText(f), "Gig");
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"One", "A", "Talk", "B"}));
    QVERIFY(f.hpm->sourceRows[0].used);
    QVERIFY(!f.hpm->sourceRows[4].used);

    // Escape closes the menu and loads nothing.
    QTest::mouseClick(button(f, "buttonLoad"), Qt::LeftButton);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(titleText(f), "Gig");
}

// With the only setlist file gone and the folder read again there is nothing to list, and the
// button must open no popup at all.
void TestSaveLoad::loadWithoutSetlists()
{
    GuiFixture f;
    QVERIFY(QFile::remove(f.dir.filePath("songs/Setlists/Gig.txt")));
    f.reload();
    QTest::mouseClick(button(f, "buttonLoad"), Qt::LeftButton);
    QVERIFY(!QApplication::activePopupWidget());
}

// Save behaves like Save as while the setlist has no name; once it is called Friday, the same
// command rewrites Friday.txt directly.
void TestSaveLoad::saveNeverSavedAsksForName()
{
    GuiFixture f;
    f.click(f.page->sourceView(), 2);
    QTest::keyClick(f.page.get(), Qt::Key_Return);
    // Cancelling the name dialog leaves the setlist unnamed.
    whenDialogOpens([](TwoButtonDialog* d) {
        QCOMPARE(dialogTitle(d), "Save Setlist As");
        // Friday is typed before Escape, so a name taken over from a cancelled dialog would be
        // noticed.
        typeAndAnswer(d, "Friday", "escape");
    });
    button(f, "buttonSave")->click();
    QCOMPARE(titleText(f), QString::fromUtf8("<New Setlist> \u2022"));

    whenDialogOpens([](TwoButtonDialog* d) { typeAndAnswer(d, "Friday", "return"); });
    button(f, "buttonSave")->click();
    QCOMPARE(titleText(f), "Friday");
    QCOMPARE(readBytes(f.dir.filePath("songs/Setlists/Friday.txt")), QByteArray("C\n"));

    // Save of a named setlist writes at once, without any question.
    f.click(f.page->sourceView(), 3);
    QTest::keyClick(f.page.get(), Qt::Key_Return);
    QCOMPARE(titleText(f), QString::fromUtf8("Friday \u2022"));
    // A shortcut reaches the page only while its window is active, and activation returns from the
    // closed dialog through the event loop, so Ctrl+S has to wait for it.
    QTRY_VERIFY(f.page->isActiveWindow()); // back from the dialog
    QTest::keyClick(f.page.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(titleText(f), "Friday");
    QCOMPARE(readBytes(f.dir.filePath("songs/Setlists/Friday.txt")), QByteArray("C\nD\n"));
}

// Saves an unnamed setlist holding F under the name of the existing Gig. Refusing the overwrite
// must leave the old bytes alone and the setlist unnamed; agreeing replaces the whole file, which
// ends up as the single line F.
void TestSaveLoad::overwriteQuestion()
{
    GuiFixture f;
    f.click(f.page->sourceView(), 5);
    QTest::keyClick(f.page.get(), Qt::Key_Return);
    const QByteArray old = readBytes(f.dir.filePath("songs/Setlists/Gig.txt"));
    for (const char* answer : {"cancel", "escape"}) {
        whenDialogOpens([answer](TwoButtonDialog* d) {
            // The question comes up while the name dialog is being answered, so its handler has to
            // be in place before typeAndAnswer is called.
            whenDialogOpens([answer](TwoButtonDialog* question) {
                QCOMPARE(dialogTitle(question), "Overwrite file");
                if (QByteArray(answer) == "cancel")
                    question->cancelButton()->click();
                else
                    QTest::keyClick(question, Qt::Key_Escape);
            });
            typeAndAnswer(d, "Gig");
        });
        button(f, "buttonSaveas")->click();
        QCOMPARE(readBytes(f.dir.filePath("songs/Setlists/Gig.txt")), old);
        QCOMPARE(titleText(f), QString::fromUtf8("<New Setlist> \u2022"));
    }
    // A name that differs only in case is another setlist: no question.
    whenDialogOpens([](TwoButtonDialog* d) { typeAndAnswer(d, "gig"); });
    button(f, "buttonSaveas")->click();
    QCOMPARE(titleText(f), "gig");

    whenDialogOpens([](TwoButtonDialog* d) {
        // The save just before made gig the setlist's name, and Save as offers the current name to
        // start from.
        QCOMPARE(d->findChild<QLineEdit*>("titleField")->text(), "gig");
        whenDialogOpens([](TwoButtonDialog* question) { question->okButton()->click(); });
        typeAndAnswer(d, "Gig");
    });
    button(f, "buttonSaveas")->click();
    QCOMPARE(titleText(f), "Gig");
    QCOMPARE(readBytes(f.dir.filePath("songs/Setlists/Gig.txt")), QByteArray("F\n"));
}

void TestSaveLoad::saveAsBlankName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("named");
    for (const bool named : {false, true}) {
        const char* setlist = named ? "Gig, edited" : "new setlist";
        QTest::addRow("%s, empty", setlist) << "" << named;
        QTest::addRow("%s, blanks", setlist) << "   " << named;
        // U+00A0 is a different character from the ordinary space, so a check for plain spaces
        // would take this as a name.
        QTest::addRow("%s, no-break spaces", setlist)
            << QString::fromUtf16(u"\u00A0 \u00A0") << named;
    }
}

// A name of blanks is no name: the dialog says so once and stays open, nothing is written, and
// a name typed then saves.
void TestSaveLoad::saveAsBlankName()
{
    QFETCH(QString, name);
    QFETCH(bool, named);
    GuiFixture f;
    if (named) {
        f.page->loadSetlist("Gig");
        f.click(f.page->setlistView(), 0, {}, 2);
        QTest::keyClick(f.page.get(), Qt::Key_Delete); // Gig: A, Talk, B
    } else {
        f.click(f.page->sourceView(), 1);
        QTest::keyClick(f.page.get(), Qt::Key_Return); // a new setlist: B
    }
    const QString folder = f.dir.filePath("songs");
    // A snapshot of the whole song folder, keyed by path relative to it, so a stray file under an
    // odd name would show up as well as a changed one.
    const QMap<QString, QByteArray> before = filesIn(folder);
    const QString rule = "Write a name for the setlist; blanks alone are no name.";
    QStringList shown;
    QMap<QString, QByteArray> meanwhile;
    whenDialogOpens([&](TwoButtonDialog* d) {
        // Two refusals in a row, first by the OK button and then by Return on whatever has the
        // focus. Both must leave the dialog up, and the count after the dialog shows that the
        // second refusal didn't put the message there twice.
        typeAndAnswer(d, name, "ok");
        QVERIFY(d->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(d->isVisible());
        for (const QLabel* label : d->findChildren<QLabel*>()) {
            if (label->isVisible())
                shown << label->text();
        }
        meanwhile = filesIn(folder);
        typeAndAnswer(d, "Friday", "return");
    });
    button(f, "buttonSaveas")->click();
    QCOMPARE(shown.count(rule), 1);
    QCOMPARE(meanwhile, before);
    QMap<QString, QByteArray> expected = before;
    // Save as doesn't touch Gig.txt, so the expected folder is the earlier snapshot plus one file,
    // with the three edited rows or with B alone.
    expected["Setlists/Friday.txt"] = named ? "A\n- Talk -\nB\n" : "B\n";
    QCOMPARE(filesIn(folder), expected);
    QCOMPARE(titleText(f), "Friday");
    QCOMPARE(f.hpm->getSetlistNames(), QStringList({"Friday", "Gig"}));
}

// Walks through three dialogs, each opened by the answer to the one before: the name, the refusal,
// and the name again. The handlers are nested for that reason, and seen records the titles in the
// order they came.
void TestSaveLoad::unsafeNameIsRefused()
{
    GuiFixture f;
    f.click(f.page->sourceView(), 1);
    QTest::keyClick(f.page.get(), Qt::Key_Return);
    QStringList seen;
    whenDialogOpens([&seen](TwoButtonDialog* d) {
        whenDialogOpens([&seen](TwoButtonDialog* message) {
            seen << dialogTitle(message);
            QVERIFY(message->findChild<QLabel*>("messageText")->text().contains("/ \\ :"));
            QVERIFY(!message->cancelButton());
            // The name dialog comes back with the text as typed.
            whenDialogOpens(
                [&seen](TwoButtonDialog* again) {
                    seen << dialogTitle(again) + ":" +
                                again->findChild<QLineEdit*>("titleField")->text();
                    again->cancelButton()->click();
                },
                message);
            QTest::keyClick(message, Qt::Key_Return);
        });
        typeAndAnswer(d, "../escape");
    });
    button(f, "buttonSaveas")->click();
    QCOMPARE(seen, QStringList({"Name not allowed", "Save Setlist As:../escape"}));
    QCOMPARE(titleText(f), QString::fromUtf8("<New Setlist> \u2022"));
    QVERIFY(!QFileInfo::exists(f.dir.filePath("escape.txt")));
}

// Takes the folder away and tries both commands that write to it. sourcePath is emptied after
// loading, since Gig itself has to come from that folder.
void TestSaveLoad::saveWithoutFolder()
{
    GuiFixture f;
    f.page->loadSetlist("Gig");
    f.click(f.page->setlistView(), 0, {}, 2);
    QTest::keyClick(f.page.get(), Qt::Key_Delete);
    f.gdm->sourcePath.clear();
    QString message;
    whenDialogOpens([&message](TwoButtonDialog* d) {
        message = d->findChild<QLabel*>("messageText")->text();
        d->okButton()->click();
    });
    button(f, "buttonSave")->click();
    QVERIFY(message.contains("Settings"));
    // Not written, so still marked as changed.
    QCOMPARE(titleText(f), QString::fromUtf8("Gig \u2022"));

    // Print without a folder says so too.
    message.clear();
    // The text was emptied first, or the check below could pass on what Save had said.
    whenDialogOpens([&message](TwoButtonDialog* d) {
        message = d->findChild<QLabel*>("messageText")->text();
        d->okButton()->click();
    });
    button(f, "buttonPrint")->click();
    QVERIFY(message.contains("Settings"));
}

// Prints three times to the same output.html, so a check reads what the latest print wrote over
// the one before. The opener stands in for the browser: it records the URL, and its return value
// says whether the page could be opened.
void TestSaveLoad::print()
{
    GuiFixture f;
    QList<QUrl> opened;
    setUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    button(f, "buttonPrint")->click(); // empty and unnamed
    const QString out = f.dir.filePath("songs/Setlists/output.html");
    QVERIFY(readBytes(out).contains("<h1>New Setlist</h1>"));
    QCOMPARE(opened, QList<QUrl>({QUrl::fromLocalFile(out)}));

    f.page->loadSetlist("Gig");
    QTest::keyClick(f.page.get(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(readBytes(out).contains("<h1>Gig</h1>"));
    QCOMPARE(opened.size(), 2);

    // No browser to open it: the user learns where the printout is.
    setUrlOpener([](const QUrl&) { return false; });
    QString message;
    whenDialogOpens([&message](TwoButtonDialog* d) {
        message = d->findChild<QLabel*>("messageText")->text();
        d->okButton()->click();
    });
    // Announced before the click, because Qt Test matches the warning as it arrives; the test
    // fails if it doesn't come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Could not open file:"));
    button(f, "buttonPrint")->click();
    QVERIFY2(message.contains(QDir::toNativeSeparators(out)), qPrintable(message));
    setUrlOpener(nullptr);
}

// Save and print with no room left in the Setlists folder. Both must report it and leave nothing
// half written: the earlier Gig.txt keeps its bytes, and no output.html stays behind.
void TestSaveLoad::fullDisk()
{
    GuiFixture f;
    f.page->loadSetlist("Gig");
    f.click(f.page->setlistView(), 0, {}, 2);
    QTest::keyClick(f.page.get(), Qt::Key_Delete);
    const QString setlists = f.dir.filePath("songs/Setlists");
    const QByteArray old = readBytes(setlists + "/Gig.txt");
    FullDisk disk(setlists);
    // The order matters: the bytes are read before FullDisk takes the folder over, put back while
    // there is still room, and then the space is used up.
    writeBytes(setlists + "/Gig.txt", old);
    disk.fill();

    QStringList messages;
    auto record = [&messages](TwoButtonDialog* d) {
        messages << dialogTitle(d);
        d->okButton()->click();
    };
    whenDialogOpens(record);
    button(f, "buttonSave")->click();
    QCOMPARE(messages, QStringList({"Not saved"}));
    QCOMPARE(titleText(f), QString::fromUtf8("Gig \u2022"));
    QCOMPARE(readBytes(setlists + "/Gig.txt"), old);

    QList<QUrl> opened;
    setUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    whenDialogOpens(record);
    button(f, "buttonPrint")->click();
    // The opener refers to the local list opened, so it is removed before that list goes out of
    // scope.
    setUrlOpener(nullptr);
    QCOMPARE(messages, QStringList({"Not saved", "Not printed"}));
    QVERIFY(opened.isEmpty());
    QVERIFY(!QFileInfo::exists(setlists + "/output.html"));
}

// Fourteen rows. For either kind of interference four answers decline, one keeps mine and one
// saves a copy; two more rows reload, for the rewritten file alone, since a removed one has
// nothing to read.
void TestSaveLoad::saveAfterAnotherProgram_data()
{
    QTest::addColumn<QString>("outside");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("gig");  // Setlists/Gig.txt afterwards
    QTest::addColumn<QByteArray>("copy"); // Setlists/Gig (2).txt afterwards
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("rows");
    const QByteArray mine = "A\n- Talk -\nB\n";
    const QByteArray theirs = "C\nD\n";
    // What readBytes is expected to return for a file that isn't there, so one comparison covers
    // both a file's bytes and its absence.
    const QByteArray none = "<missing>";
    const QString unsaved = QString::fromUtf8("Gig \u2022");
    const QStringList myRows{"A", "Talk", "B"};
    for (const char* outside : {"rewritten", "removed"}) {
        const QByteArray left = QByteArray(outside) == "rewritten" ? theirs : none;
        // The safe answer is focused and the default: Return without looking keeps both.
        for (const char* answer : {"cancel", "escape", "return", "space"})
            QTest::addRow("%s, %s", outside, answer)
                << outside << answer << left << none << unsaved << myRows;
        QTest::addRow("%s, keep mine", outside)
            << outside << "keep mine" << mine << none << "Gig" << myRows;
        // The copy takes over: the setlist is called Gig (2) from then on and has no bullet, while
        // Gig.txt stays as the other program left it.
        QTest::addRow("%s, save mine as a copy", outside)
            << outside << "copy" << left << mine << "Gig (2)" << myRows;
    }
    QTest::newRow("rewritten, reload, throw away")
        << "rewritten"
        << "reload" << theirs << none << "Gig" << QStringList{"C", "D"};
    QTest::newRow("rewritten, reload, but keep the changes")
        << "rewritten"
        << "reload, cancel" << theirs << none << unsaved << myRows;
}

// Another program rewrites or removes the setlist being edited; Save must not overwrite its
// work without asking.
void TestSaveLoad::saveAfterAnotherProgram()
{
    QFETCH(QString, outside);
    QFETCH(QString, answer);
    QFETCH(QByteArray, gig);
    QFETCH(QByteArray, copy);
    QFETCH(QString, title);
    QFETCH(QStringList, rows);
    GuiFixture f;
    f.page->loadSetlist("Gig");
    f.click(f.page->setlistView(), 0, {}, 2);
    QTest::keyClick(f.page.get(), Qt::Key_Delete); // A, Talk, B
    const QString path = f.dir.filePath("songs/Setlists/Gig.txt");
    // Done after loading, so that it counts as a change made since the setlist was opened.
    if (outside == "rewritten")
        writeBytes(path, "C\nD\n");
    else
        QVERIFY(QFile::remove(path));

    QString asked;
    QStringList buttons;
    whenDialogOpens([&](TwoButtonDialog* d) {
        asked = d->findChild<QLabel*>("messageText")->text();
        for (auto* b : d->findChildren<QPushButton*>())
            buttons << b->objectName();
        // The return and space rows send their key to whatever has the focus, so they decline only
        // because Cancel holds it.
        QCOMPARE(QApplication::focusWidget(), d->cancelButton());
        QVERIFY(d->cancelButton()->isDefault());
        const auto press = [d](const char* name) { d->findChild<QPushButton*>(name)->click(); };
        if (answer == "cancel")
            d->cancelButton()->click();
        else if (answer == "escape")
            QTest::keyClick(d, Qt::Key_Escape);
        else if (answer == "return")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else if (answer == "space")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        else if (answer == "keep mine")
            press("keepMineButton");
        else if (answer == "copy")
            press("copyButton");
        else {
            // Reloading throws the changes away: a second question, Cancel focused.
            whenDialogOpens(
                [answer](TwoButtonDialog* sure) {
                    QCOMPARE(dialogTitle(sure), "Throw away your changes?");
                    QCOMPARE(QApplication::focusWidget(), sure->cancelButton());
                    // Two answers end up here: "reload" confirms, while "reload, cancel" presses
                    // Return on the focused Cancel and so keeps the edited rows.
                    if (answer == "reload")
                        sure->okButton()->click();
                    else
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                },
                d);
            press("reloadButton");
        }
    });
    button(f, "buttonSave")->click();
    QCOMPARE(readBytes(path), gig);
    QCOMPARE(readBytes(f.dir.filePath("songs/Setlists/Gig (2).txt")), copy);
    QVERIFY2(asked.startsWith(outside == "rewritten"
                                  ? "Gig was changed by another program since you opened it."
                                  : "Gig was removed or renamed by another program since you "
                                    "opened it."),
             qPrintable(asked));
    // Nothing to reload when it is gone.
    QCOMPARE(buttons.contains("reloadButton"), outside == "rewritten");
    QVERIFY(buttons.contains("keepMineButton") && buttons.contains("copyButton"));
    QCOMPARE(titleText(f), title);
    QCOMPARE(titlesOf(f.hpm->setlistRows), rows);
    QCOMPARE(f.page->windowHandle()->title().startsWith(title), true);

    // Once answered, the files as they are now count as seen: the next save asks nothing.
    if (answer == "keep mine" || answer == "copy" || answer == "reload") {
        // Deletes one more row and saves with no answer registered. The setlist goes from three
        // rows to two after keep mine or a copy, and from two to one after the reload.
        f.click(f.page->setlistView(), 0, {}, 2);
        QTest::keyClick(f.page.get(), Qt::Key_Delete);
        button(f, "buttonSave")->click();
        QCOMPARE(titleText(f), title);
        QCOMPARE(f.hpm->setlistRows.size(), rows.size() - 1);
    }
}

// Later is not among the names read with the folder, so the overwrite question has to come from
// looking at the disk when saving. The first round declines and must leave the other program's A;
// the second agrees and must replace it with F.
void TestSaveLoad::saveAsOverAFileThatCameLater()
{
    GuiFixture f;
    f.click(f.page->sourceView(), 5);
    QTest::keyClick(f.page.get(), Qt::Key_Return);
    // Another program stores a setlist after the folder was read.
    const QString later = f.dir.filePath("songs/Setlists/Later.txt");
    writeBytes(later, "A\n");
    for (const char* answer : {"cancel", "ok"}) {
        QString asked;
        whenDialogOpens([&asked, answer](TwoButtonDialog* d) {
            whenDialogOpens(
                [&asked, answer](TwoButtonDialog* question) {
                    asked = dialogTitle(question);
                    if (QByteArray(answer) == "ok")
                        question->okButton()->click();
                    else
                        question->cancelButton()->click();
                },
                d);
            typeAndAnswer(d, "Later");
        });
        button(f, "buttonSaveas")->click();
        QCOMPARE(readBytes(later), QByteArray(QByteArray(answer) == "ok" ? "F\n" : "A\n"));
        QCOMPARE(asked, "Overwrite file");
    }
    QCOMPARE(titleText(f), "Later");
}

// Gig.txt is rewritten with no reload in between, so the load has to take its rows from the disk
// at that moment. E, source row 4, must be marked as used for the same reason.
void TestSaveLoad::loadShowsTheFileAsItIsNow()
{
    GuiFixture f;
    const QString gig = f.dir.filePath("songs/Setlists/Gig.txt");
    writeBytes(gig, "E\n- Encore -\nF\n");
    QTest::mouseClick(button(f, "buttonLoad"), Qt::LeftButton);
    chooseInOpenMenu("Gig");
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"E", "Encore", "F"}));
    QCOMPARE(titleText(f), "Gig");
    QVERIFY(f.hpm->sourceRows[4].used);
    // Saving keeps the other program's change and adds ours.
    f.click(f.page->setlistView(), 1, {}, 2);
    QTest::keyClick(f.page.get(), Qt::Key_Delete);
    // No question comes up here: the loaded rows are already the other program's version, and
    // nothing has touched the file since.
    button(f, "buttonSave")->click();
    QCOMPARE(readBytes(gig), QByteArray("E\nF\n"));

    // Gone since the folder was read: the user hears it, and the setlist shown stays.
    QVERIFY(QFile::remove(gig));
    QString message;
    whenDialogOpens([&message](TwoButtonDialog* d) {
        message = d->findChild<QLabel*>("messageText")->text();
        d->okButton()->click();
    });
    QTest::mouseClick(button(f, "buttonLoad"), Qt::LeftButton);
    // The menu still offers Gig because its names date from the last folder read; the missing file
    // shows when the entry is chosen.
    chooseInOpenMenu("Gig");
    QVERIFY2(message.contains("\u201CGig\u201D is no longer in the folder"), qPrintable(message));
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"E", "F"}));
}
QTEST_MAIN(TestSaveLoad)
#include "tst_save_load.moc"
