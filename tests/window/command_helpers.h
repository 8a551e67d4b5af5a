// Helpers of the tests that drive the window's commands and dialogs through their real widgets.
#pragma once

#include "gui_fixture.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QPlainTextEdit>

inline QString titleText(GuiFixture& f)
{
    return f.page->findChild<QLabel*>("setlistTitle")->text();
}

inline QToolButton* button(GuiFixture& f, const char* name)
{
    return f.page->findChild<QToolButton*>(name);
}

// Types text into the dialog's name or title field and answers with a key or a button.
inline void typeAndAnswer(TwoButtonDialog* d, const QString& text, const char* how = "ok")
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

inline const QList<DialogStops>& dialogStops()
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
inline QMap<QString, QByteArray> filesIn(const QString& folder)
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
inline void openDialog(GuiFixture& f, const QString& dialog,
                       std::function<void(TwoButtonDialog*)> answer)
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
        chooseInOpenMenu(dialog == "note" ? "&Note..." : "Add &Divider...");
    } else {
        whenDialogOpens(answer);
        QTest::mouseClick(f.page->findChild<QLabel*>("summary"), Qt::LeftButton);
    }
}
