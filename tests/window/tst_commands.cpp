// The command bar, the context menus and the dialogs, answered through their real widgets.
#include "core/setlist/file_operations.h"
#include "full_disk.h"
#include "gui_fixture.h"
#include "pages/home_page/shape_strip.h"
#include "pages/theme.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace {

QString titleText(GuiFixture& f)
{
    return f.page->findChild<QLabel*>("setlistTitle")->text();
}

QToolButton* button(GuiFixture& f, const char* name)
{
    return f.page->findChild<QToolButton*>(name);
}

// Types text into the dialog's name or title field and answers with a key or a button.
void typeAndAnswer(TwoButtonDialog* d, const QString& text, const char* how = "ok")
{
    auto* field = d->findChild<QLineEdit*>("titleField");
    QCOMPARE(QApplication::focusWidget(), field);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    if (QByteArray(how) == "return")
        QTest::keyClick(field, Qt::Key_Return);
    else if (QByteArray(how) == "escape")
        QTest::keyClick(field, Qt::Key_Escape);
    else if (QByteArray(how) == "cancel")
        d->cancelButton()->click();
    else
        d->okButton()->click();
}

// The widgets of each dialog in the order Tab visits them (their order on screen), from the one
// that has the keyboard when it opens, each with what Return does there: the answer it gives,
// or "newline" in a field of several lines.
struct DialogStops {
    const char* dialog;
    QList<std::pair<const char*, const char*>> stops;
};

const QList<DialogStops>& dialogStops()
{
    static const QList<DialogStops> table = {
        // Questions that could overwrite or drop work open on the answer that keeps it.
        {"save changes",
         {{"cancelButton", "cancel"}, {"discardButton", "discard"}, {"okButton", "save"}}},
        {"overwrite", {{"cancelButton", "cancel"}, {"okButton", "ok"}}},
        {"save as", {{"titleField", "ok"}, {"cancelButton", "cancel"}, {"okButton", "ok"}}},
        {"divider",
         {{"titleField", "ok"},
          {"targetField", "ok"},
          {"breakField", "ok"},
          {"commentsField", "newline"},
          {"cancelButton", "cancel"},
          {"okButton", "ok"}}},
        {"note", {{"noteField", "newline"}, {"cancelButton", "cancel"}, {"okButton", "ok"}}},
        {"plan",
         {{"startField", "ok"},
          {"targetField", "ok"},
          {"cancelButton", "cancel"},
          {"okButton", "ok"}}},
        {"message", {{"okButton", "ok"}}},
    };
    return table;
}

// Every file under the folder, by its path in it.
QMap<QString, QByteArray> filesIn(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readBytes(path));
    }
    return files;
}

// Sets the window up for the dialog, opens it as its command does and hands it to answer:
// "save changes" before loading another setlist over an edited Gig, "overwrite" and "save as"
// from Save as of a new setlist, the divider and note dialogs from the setlist's menu, the start
// time and target from the summary line, and a message from Save without a song folder.
void openDialog(GuiFixture& f, const QString& dialog, std::function<void(TwoButtonDialog*)> answer)
{
    if (dialog == "save changes" || dialog == "message") {
        writeBytes(f.dir.filePath("songs/Setlists/Other.txt"), "C\n");
        f.reload();
        f.page->loadSetlist("Gig");
        f.click(f.page->setlistView(), 0, {}, 2);
        QTest::keyClick(f.page.get(), Qt::Key_Delete); // Gig: A, Talk, B
        whenDialogOpens(answer);
        if (dialog == "message") {
            f.gdm->sourcePath.clear();
            button(f, "buttonSave")->click();
            return;
        }
        QTest::mouseClick(button(f, "buttonLoad"), Qt::LeftButton);
        chooseInOpenMenu("Other");
    } else if (dialog == "overwrite" || dialog == "save as") {
        f.click(f.page->sourceView(), 5);
        QTest::keyClick(f.page.get(), Qt::Key_Return); // a new setlist: F
        if (dialog == "overwrite") {
            whenDialogOpens([answer](TwoButtonDialog* d) {
                whenDialogOpens(answer, d);
                typeAndAnswer(d, "Gig");
            });
        } else {
            whenDialogOpens(answer);
        }
        button(f, "buttonSaveas")->click();
    } else if (dialog == "divider" || dialog == "note") {
        f.page->loadSetlist("Gig"); // One, A, Talk, B
        whenDialogOpens(answer);
        f.click(f.page->setlistView(), 1, {}, 2, Qt::RightButton);
        chooseInOpenMenu(dialog == "note" ? "Note..." : "Add Divider...");
    } else {
        whenDialogOpens(answer);
        QTest::mouseClick(f.page->findChild<QLabel*>("summary"), Qt::LeftButton);
    }
}
} // namespace

class TestCommands : public QObject {
    Q_OBJECT
private slots:
    void clearModifiedSetlist();
    void unsavedWorkAsks_data();
    void unsavedWorkAsks();
    void newSetlistAsksForAName();
    void failedSaveKeepsWork();
    void dialogHoldsTheWindow();
    void closeRequestWhileDialogIsOpen();
    void loadMenu();
    void loadWithoutSetlists();
    void saveNeverSavedAsksForName();
    void overwriteQuestion();
    void saveAsBlankName_data();
    void saveAsBlankName();
    void unsafeNameIsRefused();
    void saveWithoutFolder();
    void songListMenu();
    void setlistMenuEntries();
    void addDividerAboveClickedRow();
    void editCancelAndOk();
    void planningAGig();
    void clickBesideDialogCancels();
    void tabFollowsTheScreen_data();
    void tabFollowsTheScreen();
    void keysAnswerWhereTheKeyboardIs_data();
    void keysAnswerWhereTheKeyboardIs();
    void print();
    void fullDisk();
    void saveAfterAnotherProgram_data();
    void saveAfterAnotherProgram();
    void saveAsOverAFileThatCameLater();
    void loadShowsTheFileAsItIsNow();
};

void TestCommands::clearModifiedSetlist()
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

void TestCommands::unsavedWorkAsks_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("answer");
    for (const char* action : {"clear", "load", "switch folder", "close"}) {
        for (const char* answer : {"cancel", "escape", "don't save", "save"})
            QTest::addRow("%s, %s", action, answer) << action << answer;
    }
}

void TestCommands::unsavedWorkAsks()
{
    QFETCH(QString, action);
    QFETCH(QString, answer);
    GuiFixture f;
    f.page->loadSetlist("Gig");
    f.click(f.page->setlistView(), 0, {}, 2);
    QTest::keyClick(f.page.get(), Qt::Key_Delete); // Gig: A, Talk, B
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
        f.page->switchSource("Songs"); // the active one
    } else {
        f.page->close();
    }
    QVERIFY2(asked.contains("\u201CGig\u201D"), qPrintable(asked));

    const bool goesOn = answer == "don't save" || answer == "save";
    const QByteArray saved("A\n- Talk -\nB\n");
    QCOMPARE(readBytes(f.dir.filePath("songs/Setlists/Gig.txt")),
             answer == "save" ? saved : stored);
    if (!goesOn) {
        QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"A", "Talk", "B"}));
        QCOMPARE(titleText(f), QString::fromUtf8("Gig \u2022"));
        QVERIFY(f.page->isVisible());
        return;
    }
    if (action == "close") {
        QVERIFY(!f.page->isVisible());
    } else if (action == "load") {
        QCOMPARE(f.hpm->setlistRows.size(), answer == "save" ? 3 : 4);
        QCOMPARE(titleText(f), "Gig");
    } else {
        QVERIFY(f.hpm->setlistRows.isEmpty());
        QCOMPARE(titleText(f), "<New Setlist>");
    }
}

void TestCommands::newSetlistAsksForAName()
{
    GuiFixture f;
    f.click(f.page->sourceView(), 2);
    QTest::keyClick(f.page.get(), Qt::Key_Return);
    QCOMPARE(titleText(f), QString::fromUtf8("<New Setlist> \u2022"));
    QCOMPARE(f.page->windowHandle()->title(),
             QString::fromUtf8("New Setlist \u2022 \u2014 Quillory"));
    // Save leads to Save as; cancelling that keeps the work.
    for (const char* name : {"", "Late"}) {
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

void TestCommands::failedSaveKeepsWork()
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
    QCOMPARE(seen, QStringList({"Save changes?", "No song folder"}));
    QCOMPARE(f.hpm->setlistRows.size(), 3);
    QCOMPARE(titleText(f), QString::fromUtf8("Gig \u2022"));
}

void TestCommands::dialogHoldsTheWindow()
{
    GuiFixture f;
    f.page->loadSetlist("Gig");
    f.click(f.page->setlistView(), 0, {}, 2);
    bool enabledMeanwhile = true;
    whenDialogOpens([&](TwoButtonDialog* d) {
        enabledMeanwhile = f.page->isEnabled();
        QTest::keyClick(f.page.get(), Qt::Key_Delete);
        d->cancelButton()->click();
    });
    button(f, "buttonSaveas")->click();
    QVERIFY(!enabledMeanwhile);
    QCOMPARE(f.hpm->setlistRows.size(), 4); // the key did not reach the setlist
    QVERIFY(f.page->isEnabled());
    QTRY_VERIFY(f.page->isActiveWindow());
    QTest::keyClick(f.page.get(), Qt::Key_Delete);
    QCOMPARE(f.hpm->setlistRows.size(), 3);
}

void TestCommands::closeRequestWhileDialogIsOpen()
{
    GuiFixture f;
    f.page->loadSetlist("Gig");
    f.click(f.page->setlistView(), 0, {}, 2);
    QTest::keyClick(f.page.get(), Qt::Key_Delete);
    QString question;
    whenDialogOpens([&](TwoButtonDialog* d) {
        QCOMPARE(dialogTitle(d), "Save Setlist As");
        QTest::keyClicks(d->findChild<QLineEdit*>("titleField"), "Half typed");
        // The window manager's close button, as the platform reports it.
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
            f.page->windowHandle());
        QVERIFY(!d->isVisible()); // answered with Cancel
        whenDialogOpens([&](TwoButtonDialog* next) {
            question = dialogTitle(next);
            next->findChild<QPushButton*>("discardButton")->click();
        });
    });
    button(f, "buttonSaveas")->click();
    QTRY_VERIFY(!f.page->isVisible());
    QCOMPARE(question, "Save changes?");
    QVERIFY(!QFileInfo::exists(f.dir.filePath("songs/Setlists/Half typed.txt")));
    QCOMPARE(readBytes(f.dir.filePath("songs/Setlists/Gig.txt")),
             QByteArray("--- One ---\nA\n- Talk -\nB\n"));
}

void TestCommands::loadMenu()
{
    GuiFixture f;
    writeBytes(f.dir.filePath("songs/Setlists/Another.txt"), "C\n");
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

void TestCommands::loadWithoutSetlists()
{
    GuiFixture f;
    QVERIFY(QFile::remove(f.dir.filePath("songs/Setlists/Gig.txt")));
    f.reload();
    QTest::mouseClick(button(f, "buttonLoad"), Qt::LeftButton);
    QVERIFY(!QApplication::activePopupWidget());
}

void TestCommands::saveNeverSavedAsksForName()
{
    GuiFixture f;
    f.click(f.page->sourceView(), 2);
    QTest::keyClick(f.page.get(), Qt::Key_Return);
    // Cancelling the name dialog leaves the setlist unnamed.
    whenDialogOpens([](TwoButtonDialog* d) {
        QCOMPARE(dialogTitle(d), "Save Setlist As");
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
    QTRY_VERIFY(f.page->isActiveWindow()); // back from the dialog
    QTest::keyClick(f.page.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(titleText(f), "Friday");
    QCOMPARE(readBytes(f.dir.filePath("songs/Setlists/Friday.txt")), QByteArray("C\nD\n"));
}

void TestCommands::overwriteQuestion()
{
    GuiFixture f;
    f.click(f.page->sourceView(), 5);
    QTest::keyClick(f.page.get(), Qt::Key_Return);
    const QByteArray old = readBytes(f.dir.filePath("songs/Setlists/Gig.txt"));
    for (const char* answer : {"cancel", "escape"}) {
        whenDialogOpens([answer](TwoButtonDialog* d) {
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
        QCOMPARE(d->findChild<QLineEdit*>("titleField")->text(), "gig");
        whenDialogOpens([](TwoButtonDialog* question) { question->okButton()->click(); });
        typeAndAnswer(d, "Gig");
    });
    button(f, "buttonSaveas")->click();
    QCOMPARE(titleText(f), "Gig");
    QCOMPARE(readBytes(f.dir.filePath("songs/Setlists/Gig.txt")), QByteArray("F\n"));
}

void TestCommands::saveAsBlankName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("named");
    for (const bool named : {false, true}) {
        const char* setlist = named ? "Gig, edited" : "new setlist";
        QTest::addRow("%s, empty", setlist) << "" << named;
        QTest::addRow("%s, blanks", setlist) << "   " << named;
        QTest::addRow("%s, no-break spaces", setlist)
            << QString::fromUtf16(u"\u00A0 \u00A0") << named;
    }
}

// A name of blanks is no name: the dialog says so once and stays open, nothing is written, and
// a name typed then saves.
void TestCommands::saveAsBlankName()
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
    const QMap<QString, QByteArray> before = filesIn(folder);
    const QString rule = "Write a name for the setlist; blanks alone are no name.";
    QStringList shown;
    QMap<QString, QByteArray> meanwhile;
    whenDialogOpens([&](TwoButtonDialog* d) {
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
    expected["Setlists/Friday.txt"] = named ? "A\n- Talk -\nB\n" : "B\n";
    QCOMPARE(filesIn(folder), expected);
    QCOMPARE(titleText(f), "Friday");
    QCOMPARE(f.hpm->getSetlistNames(), QStringList({"Friday", "Gig"}));
}

void TestCommands::unsafeNameIsRefused()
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

void TestCommands::saveWithoutFolder()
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
    whenDialogOpens([&message](TwoButtonDialog* d) {
        message = d->findChild<QLabel*>("messageText")->text();
        d->okButton()->click();
    });
    button(f, "buttonPrint")->click();
    QVERIFY(message.contains("Settings"));
}

void TestCommands::songListMenu()
{
    GuiFixture f;
    // Right-click on an unselected song while two others are selected: that song alone.
    f.click(f.page->sourceView(), 0);
    f.click(f.page->sourceView(), 1, Qt::ControlModifier);
    f.click(f.page->sourceView(), 4, {}, 1, Qt::RightButton);
    QCOMPARE(openMenuEntries(), QStringList({"Add to list"}));
    chooseInOpenMenu("Add to list");
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"E"}));
    // Right-click on one of three selected songs: all three.
    f.click(f.page->sourceView(), 0);
    f.click(f.page->sourceView(), 2, Qt::ShiftModifier);
    f.click(f.page->sourceView(), 1, {}, 1, Qt::RightButton);
    chooseInOpenMenu("Add to list");
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"E", "A", "B", "C"}));
    // Below the last row there is no menu.
    QTest::mouseClick(f.page->sourceView()->viewport(), Qt::RightButton, {},
                      QPoint(10, f.page->sourceView()->viewport()->height() - 3));
    QVERIFY(!QApplication::activePopupWidget());
}

void TestCommands::setlistMenuEntries()
{
    GuiFixture f;
    f.page->loadSetlist("Gig"); // One, A, Talk, B
    f.click(f.page->setlistView(), 1, {}, 2, Qt::RightButton);
    QCOMPARE(openMenuEntries(),
             QStringList({"Undo", "Redo", "-", "Delete", "-", "Note...", "Add Divider...",
                          "Add Instruction...", "-", "Start Time and Target..."}));
    QApplication::activePopupWidget()->close();
    f.click(f.page->setlistView(), 2, {}, 2, Qt::RightButton);
    QCOMPARE(openMenuEntries(),
             QStringList({"Undo", "Redo", "-", "Delete", "-", "Edit...", "Add Divider...",
                          "Add Instruction...", "-", "Start Time and Target..."}));
    QApplication::activePopupWidget()->close();
    // The keyboard opens it on the current row: Shift+F10 or the Menu key.
    f.page->setlistView()->setFocus();
    f.page->setlistView()->setCurrentRow(3);
    QTest::keyClick(f.page->setlistView(), Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(openMenuEntries(),
             QStringList({"Undo", "Redo", "-", "Delete", "-", "Note...", "Add Divider...",
                          "Add Instruction...", "-", "Start Time and Target..."}));
    QCOMPARE(GuiFixture::selectedRows(f.hpm->setlistRows), QList<int>({3}));
    QApplication::activePopupWidget()->close();
    QTest::keyClick(f.page->sourceView(), Qt::Key_Menu);
    QVERIFY(!QApplication::activePopupWidget()); // no current row there: no menu
    f.page->sourceView()->setCurrentRow(0);
    QTest::keyClick(f.page->sourceView(), Qt::Key_Menu);
    QCOMPARE(openMenuEntries(), QStringList({"Add to list"}));
    QApplication::activePopupWidget()->close();
    // Delete removes every selected entry, not only the clicked one.
    f.click(f.page->setlistView(), 0, {}, 2);
    f.click(f.page->setlistView(), 3, Qt::ControlModifier, 2, Qt::RightButton);
    chooseInOpenMenu("Delete");
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"A", "Talk"}));
}

void TestCommands::addDividerAboveClickedRow()
{
    GuiFixture f;
    f.page->loadSetlist("Gig");
    // On the first row: at the top. The comments take Return as a new line.
    whenDialogOpens([](TwoButtonDialog* d) {
        QCOMPARE(dialogTitle(d), "Add Divider");
        QTest::keyClicks(d->findChild<QLineEdit*>("titleField"), "Opener");
        auto* comments = d->findChild<QPlainTextEdit*>("commentsField");
        comments->setFocus();
        QTest::keyClicks(comments, "loud");
        QTest::keyClick(comments, Qt::Key_Return);
        QTest::keyClicks(comments, "fast");
        QVERIFY(d->isVisible());
        d->okButton()->click();
    });
    f.click(f.page->setlistView(), 0, {}, 2, Qt::RightButton);
    chooseInOpenMenu("Add Divider...");
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"Opener", "One", "A", "Talk", "B"}));
    QCOMPARE(f.hpm->setlistRows[0].item->details, "loud\nfast");
    QVERIFY(f.hpm->setlistRows[0].item->isDivider);
    // On the last row: just above it. Return in the Title field answers OK.
    whenDialogOpens([](TwoButtonDialog* d) {
        QCOMPARE(dialogTitle(d), "Add Instruction");
        typeAndAnswer(d, "Encore?", "return");
    });
    f.click(f.page->setlistView(), 4, {}, 2, Qt::RightButton);
    chooseInOpenMenu("Add Instruction...");
    QCOMPARE(titlesOf(f.hpm->setlistRows),
             QStringList({"Opener", "One", "A", "Talk", "Encore?", "B"}));
    QVERIFY(f.hpm->setlistRows[4].item->isInstruction);
    QVERIFY(GuiFixture::selectedRows(f.hpm->setlistRows).isEmpty());
    QCOMPARE(titleText(f), QString::fromUtf8("Gig \u2022"));
    // An empty title adds nothing.
    whenDialogOpens([](TwoButtonDialog* d) { d->okButton()->click(); });
    f.click(f.page->setlistView(), 0, {}, 2, Qt::RightButton);
    chooseInOpenMenu("Add Divider...");
    QCOMPARE(f.hpm->setlistRows.size(), 6);
}

void TestCommands::editCancelAndOk()
{
    GuiFixture f;
    f.page->loadSetlist("Gig");
    f.hpm->setlistRows[0].item->details = "first\nsecond\n";
    whenDialogOpens([](TwoButtonDialog* d) {
        QCOMPARE(dialogTitle(d), "Edit Divider");
        QCOMPARE(d->findChild<QLineEdit*>("titleField")->text(), "One");
        QCOMPARE(d->findChild<QPlainTextEdit*>("commentsField")->toPlainText(), "first\nsecond\n");
        d->cancelButton()->click();
    });
    f.click(f.page->setlistView(), 0, {}, 2, Qt::RightButton);
    chooseInOpenMenu("Edit...");
    QCOMPARE(f.hpm->setlistRows[0].item->title, "One");
    QVERIFY(GuiFixture::selectedRows(f.hpm->setlistRows).isEmpty());
    QCOMPARE(titleText(f), "Gig");

    whenDialogOpens([](TwoButtonDialog* d) {
        QCOMPARE(dialogTitle(d), "Edit Instruction");
        typeAndAnswer(d, "Say thanks");
    });
    f.click(f.page->setlistView(), 2, {}, 2, Qt::RightButton);
    chooseInOpenMenu("Edit...");
    QCOMPARE(f.hpm->setlistRows[2].item->title, "Say thanks");
    QCOMPARE(titleText(f), QString::fromUtf8("Gig \u2022"));
}

// A note on an entry, a target and a break on a divider, a start time and a target for the
// setlist, and the shape strip, all from the window.
void TestCommands::planningAGig()
{
    GuiFixture f;
    f.page->loadSetlist("Gig"); // One, A, Talk, B
    RowsModel* model = f.page->setlistModel();
    const auto cell = [&](int row, RowsModel::Column column, int role = Qt::DisplayRole) {
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->columnAt(c) == column)
                return model->index(row, c).data(role);
        }
        return QVariant();
    };

    whenDialogOpens([](TwoButtonDialog* d) {
        QCOMPARE(dialogTitle(d), "Note");
        QTest::keyClicks(d->findChild<QPlainTextEdit*>("noteField"), "capo 2");
        d->okButton()->click();
    });
    f.click(f.page->setlistView(), 1, {}, 2, Qt::RightButton);
    chooseInOpenMenu("Note...");
    QCOMPARE(f.hpm->setlistRows[1].item->details, "capo 2");
    QVERIFY(cell(1, RowsModel::title, RowsModel::NoteRole).toBool());
    QVERIFY(!cell(3, RowsModel::title, RowsModel::NoteRole).toBool());
    QCOMPARE(cell(1, RowsModel::title, Qt::ToolTipRole).toString(), "A\n\nNote: capo 2");
    QCOMPARE(titleText(f), QString::fromUtf8("Gig \u2022"));

    // A length that does not read keeps the dialog open and says why.
    whenDialogOpens([](TwoButtonDialog* d) {
        QCOMPARE(dialogTitle(d), "Edit Divider");
        auto* target = d->findChild<QLineEdit*>("targetField");
        QTest::keyClicks(target, "3/4 hour");
        d->okButton()->click();
        QVERIFY(d->isVisible());
        QVERIFY(d->findChild<QLabel*>("problemText")->text().startsWith("Target length:"));
        target->setText("45");
        QTest::keyClicks(d->findChild<QLineEdit*>("breakField"), "15:00");
        d->okButton()->click();
    });
    f.click(f.page->setlistView(), 0, {}, 2, Qt::RightButton);
    chooseInOpenMenu("Edit...");
    QCOMPARE(f.hpm->setlistRows[0].item->target, 2700);
    QCOMPARE(f.hpm->setlistRows[0].item->breakLength, 900);
    // A (3:20) and B (1:40) make 5:00 of 45:00: under, in the under colour.
    QCOMPARE(cell(0, RowsModel::artist).toString(), "2 songs, target 45:00");
    QCOMPARE(cell(0, RowsModel::tempo).toString(), "-40:00");
    QCOMPARE(cell(0, RowsModel::tempo, Qt::BackgroundRole).value<QColor>(), theme::underBlue);
    QVERIFY(cell(0, RowsModel::duration, Qt::ToolTipRole).toString().contains("40:00 under"));

    // The summary line leads to the start time and target; the times show in a column.
    const int columns = model->columnCount();
    whenDialogOpens([](TwoButtonDialog* d) {
        QCOMPARE(dialogTitle(d), "Start Time and Target");
        QTest::keyClicks(d->findChild<QLineEdit*>("startField"), "21:00");
        QTest::keyClicks(d->findChild<QLineEdit*>("targetField"), "1:00:00");
        QTest::keyClick(d->findChild<QLineEdit*>("targetField"), Qt::Key_Return);
    });
    auto* summary = f.page->findChild<QLabel*>("summary");
    QTest::mouseClick(summary, Qt::LeftButton);
    QCOMPARE(model->columnCount(), columns + 1);
    QCOMPARE(model->headerData(columns, Qt::Horizontal, Qt::DisplayRole).toString(), "Starts");
    QCOMPARE(cell(0, RowsModel::clock).toString(), "21:15"); // after the break
    QCOMPARE(cell(2, RowsModel::clock).toString(), "");      // instructions have no time
    QCOMPARE(cell(3, RowsModel::clock).toString(), "21:18");
    QVERIFY(summary->text().contains("55:00 under"));
    QVERIFY(summary->text().contains(QString::fromUtf8("21:00\u201321:20")));

    // The strip: one point per song; a click on one selects its song alone.
    auto* strip = f.page->findChild<ShapeStrip*>("shapeStrip");
    QVERIFY(strip->isVisible());
    QCOMPARE(strip->shape().points.size(), size_t(2));
    const QRectF plot = strip->plotRect();
    QTest::mouseClick(strip, Qt::LeftButton, {},
                      QPoint(int(plot.left() + strip->shape().xOf(1, plot.width())), 50));
    QCOMPARE(GuiFixture::selectedRows(f.hpm->setlistRows), QList<int>({3}));

    button(f, "buttonSave")->click();
    QCOMPARE(readBytes(f.dir.filePath("songs/Setlists/Gig.txt")),
             QByteArray("/start 21:00\n/target 1:00:00\n--- One ---\n/target 45:00\n"
                        "/break 15:00\nA\n/capo 2\n- Talk -\nB\n"));
    QCOMPARE(titleText(f), "Gig");

    // Hidden from the drawer, and so it stays.
    f.page->drawer()->open();
    clickDrawerEntry(f, "Hide Set Shape");
    QVERIFY(!strip->isVisible());
    QSettings stored(f.ini, QSettings::IniFormat);
    QCOMPARE(stored.value("showShape").toBool(), false);
}

void TestCommands::clickBesideDialogCancels()
{
    GuiFixture f;
    f.page->loadSetlist("Gig");
    whenDialogOpens([](TwoButtonDialog* d) {
        QTest::keyClicks(d->findChild<QLineEdit*>("titleField"), "Never");
        QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(3, 3));
    });
    f.click(f.page->setlistView(), 1, {}, 2, Qt::RightButton);
    chooseInOpenMenu("Add Divider...");
    QCOMPARE(f.hpm->setlistRows.size(), 4);
    QCOMPARE(titleText(f), "Gig");
}

void TestCommands::tabFollowsTheScreen_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("stops");
    for (const DialogStops& d : dialogStops()) {
        QStringList names;
        for (const auto& stop : d.stops)
            names << stop.first;
        QTest::newRow(d.dialog) << d.dialog << names;
    }
}

void TestCommands::tabFollowsTheScreen()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, stops);
    GuiFixture f;
    QStringList forward;
    QStringList backward;
    openDialog(f, dialog, [&](TwoButtonDialog* d) {
        // Each stop stands below the one before it, or beside it to the right.
        for (qsizetype i = 1; i < stops.size(); ++i) {
            const auto* before = d->findChild<QWidget*>(stops[i - 1]);
            const auto* next = d->findChild<QWidget*>(stops[i]);
            const QPoint a = before->mapTo(d, QPoint());
            const QPoint b = next->mapTo(d, QPoint());
            const bool sameRow = qAbs(a.y() - b.y()) < before->height() / 2;
            QVERIFY2(sameRow ? b.x() > a.x() : b.y() > a.y(), qPrintable(stops[i]));
        }
        forward = tabStops(int(stops.size()));
        backward = tabStops(int(stops.size()), true);
        d->reject();
    });
    QCOMPARE(forward, stops + QStringList{stops.first()}); // round to where it began
    QStringList reversed{stops.first()};
    for (qsizetype i = stops.size() - 1; i >= 0; --i)
        reversed << stops[i];
    QCOMPARE(backward, reversed);
}

void TestCommands::keysAnswerWhereTheKeyboardIs_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("opensOn");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("answer");
    for (const DialogStops& d : dialogStops()) {
        for (const auto& [focus, onReturn] : d.stops) {
            QTest::addRow("%s, %s, Return", d.dialog, focus)
                << d.dialog << d.stops.first().first << focus << "return" << onReturn;
            // Space presses a button as Return does; in a field it is a blank.
            if (QByteArray(focus).endsWith("Button"))
                QTest::addRow("%s, %s, Space", d.dialog, focus)
                    << d.dialog << d.stops.first().first << focus << "space" << onReturn;
            QTest::addRow("%s, %s, Escape", d.dialog, focus)
                << d.dialog << d.stops.first().first << focus << "escape"
                << "cancel";
        }
    }
}

// Every dialog with the keyboard on each of its widgets in turn: Return, Space and Escape give
// the answer of that place and nothing else, and the song folder shows it.
void TestCommands::keysAnswerWhereTheKeyboardIs()
{
    QFETCH(QString, dialog);
    QFETCH(QString, opensOn);
    QFETCH(QString, focus);
    QFETCH(QString, key);
    QFETCH(QString, answer);
    GuiFixture f;
    const QString folder = f.dir.filePath("songs");
    QMap<QString, QByteArray> before;
    QString openedOn;
    QString newlineSeen;
    openDialog(f, dialog, [&](TwoButtonDialog* d) {
        before = filesIn(folder);
        openedOn = focusName();
        // What OK would take, typed where the keyboard is when the dialog opens.
        const QMap<QString, QString> typed = {
            {"save as", "Friday"}, {"divider", "Opener"}, {"note", "capo 2"}, {"plan", "21:00"}};
        if (typed.contains(dialog))
            QTest::keyClicks(QApplication::focusWidget(), typed[dialog]);
        QVERIFY(tabTo(focus));
        pressKey(key);
        if (answer == "newline") {
            // A line break in the field, and the dialog stays; then Escape.
            if (d->isVisible())
                newlineSeen =
                    qobject_cast<QPlainTextEdit*>(QApplication::focusWidget())->toPlainText();
            pressKey("escape");
        }
    });
    QTRY_VERIFY(!TwoButtonDialog::current());
    if (answer == "newline") {
        QVERIFY(newlineSeen.endsWith(u'\n'));
        answer = "cancel";
    }

    QMap<QString, QByteArray> expected = before;
    const QString unsavedNew = QString::fromUtf8("<New Setlist> \u2022");
    if (dialog == "save changes") {
        if (answer == "save")
            expected["Setlists/Gig.txt"] = "A\n- Talk -\nB\n";
        QCOMPARE(titleText(f), answer == "cancel" ? QString::fromUtf8("Gig \u2022") : "Other");
    } else if (dialog == "overwrite") {
        if (answer == "ok")
            expected["Setlists/Gig.txt"] = "F\n";
        QCOMPARE(titleText(f), answer == "ok" ? "Gig" : unsavedNew);
    } else if (dialog == "save as") {
        if (answer == "ok")
            expected["Setlists/Friday.txt"] = "F\n";
        QCOMPARE(titleText(f), answer == "ok" ? "Friday" : unsavedNew);
    } else if (dialog == "divider") {
        QCOMPARE(titlesOf(f.hpm->setlistRows),
                 answer == "ok" ? QStringList({"One", "Opener", "A", "Talk", "B"})
                                : QStringList({"One", "A", "Talk", "B"}));
    } else if (dialog == "note") {
        QCOMPARE(f.hpm->setlistRows[1].item->details, answer == "ok" ? "capo 2" : "");
    } else if (dialog == "plan") {
        QCOMPARE(f.hpm->plan.start, answer == "ok" ? 21 * 3600 : -1);
    } else {
        QCOMPARE(titleText(f), QString::fromUtf8("Gig \u2022"));
    }
    QCOMPARE(filesIn(folder), expected);
    QCOMPARE(openedOn, opensOn);
}

void TestCommands::print()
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
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Could not open file:"));
    button(f, "buttonPrint")->click();
    QVERIFY2(message.contains(QDir::toNativeSeparators(out)), qPrintable(message));
    setUrlOpener(nullptr);
}

void TestCommands::fullDisk()
{
    GuiFixture f;
    f.page->loadSetlist("Gig");
    f.click(f.page->setlistView(), 0, {}, 2);
    QTest::keyClick(f.page.get(), Qt::Key_Delete);
    const QString setlists = f.dir.filePath("songs/Setlists");
    const QByteArray old = readBytes(setlists + "/Gig.txt");
    FullDisk disk(setlists);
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
    setUrlOpener(nullptr);
    QCOMPARE(messages, QStringList({"Not saved", "Not printed"}));
    QVERIFY(opened.isEmpty());
    QVERIFY(!QFileInfo::exists(setlists + "/output.html"));
}

void TestCommands::saveAfterAnotherProgram_data()
{
    QTest::addColumn<QString>("outside");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("gig");  // Setlists/Gig.txt afterwards
    QTest::addColumn<QByteArray>("copy"); // Setlists/Gig (2).txt afterwards
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("rows");
    const QByteArray mine = "A\n- Talk -\nB\n";
    const QByteArray theirs = "C\nD\n";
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
void TestCommands::saveAfterAnotherProgram()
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
        f.click(f.page->setlistView(), 0, {}, 2);
        QTest::keyClick(f.page.get(), Qt::Key_Delete);
        button(f, "buttonSave")->click();
        QCOMPARE(titleText(f), title);
        QCOMPARE(f.hpm->setlistRows.size(), rows.size() - 1);
    }
}

void TestCommands::saveAsOverAFileThatCameLater()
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

void TestCommands::loadShowsTheFileAsItIsNow()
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
    chooseInOpenMenu("Gig");
    QVERIFY2(message.contains("\u201CGig\u201D is no longer in the folder"), qPrintable(message));
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"E", "F"}));
}

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
