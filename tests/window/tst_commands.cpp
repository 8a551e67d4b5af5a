// The context menus and the dialogs, answered through their real widgets, and the keyboard
// around them.
#include "command_helpers.h"
#include "core/output/setlist_csv.h"
#include "core/setlist/file_operations.h"
#include "full_disk.h"
#include "pages/home_page/shape_strip.h"
#include "pages/theme.h"

#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace {

// What the model gives for a row's cell of that column.
QVariant cellOf(const RowsModel* model, int row, RowsModel::Column column,
                int role = Qt::DisplayRole)
{
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->columnAt(c) == column)
            return model->index(row, c).data(role);
    }
    return QVariant();
}

} // namespace

class TestCommands : public QObject {
    Q_OBJECT
private slots:
    void dialogHoldsTheWindow();
    void closeRequestWhileDialogIsOpen();
    void songListMenu();
    void setlistMenuEntries();
    void addDividerAboveClickedRow();
    void editCancelAndOk();
    void planningAGig();
    void transposingEntries();
    void clickBesideDialogCancels();
    void tabFollowsTheScreen_data();
    void tabFollowsTheScreen();
    void keysAnswerWhereTheKeyboardIs_data();
    void keysAnswerWhereTheKeyboardIs();
    void exportCsv();
    void exportCsvFails();
    void saveDialog();
};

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

void TestCommands::songListMenu()
{
    GuiFixture f;
    // Right-click on an unselected song while two others are selected: that song alone.
    f.click(f.page->sourceView(), 0);
    f.click(f.page->sourceView(), 1, Qt::ControlModifier);
    f.click(f.page->sourceView(), 4, {}, 1, Qt::RightButton);
    QCOMPARE(openMenuEntries(), QStringList({"&Add to list"}));
    chooseInOpenMenu("&Add to list");
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"E"}));
    // Right-click on one of three selected songs: all three.
    f.click(f.page->sourceView(), 0);
    f.click(f.page->sourceView(), 2, Qt::ShiftModifier);
    f.click(f.page->sourceView(), 1, {}, 1, Qt::RightButton);
    chooseInOpenMenu("&Add to list");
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
             QStringList({"&Undo", "&Redo", "-", "&Delete", "-", "&Note...", "&Transpose...",
                          "Add &Divider...", "Add &Instruction...", "-", "&Play from Here",
                          "&Start Time and Target..."}));
    QApplication::activePopupWidget()->close();
    f.click(f.page->setlistView(), 2, {}, 2, Qt::RightButton);
    QCOMPARE(openMenuEntries(),
             QStringList({"&Undo", "&Redo", "-", "&Delete", "-", "&Edit...", "&Transpose...",
                          "Add &Divider...", "Add &Instruction...", "-", "&Play from Here",
                          "&Start Time and Target..."}));
    QApplication::activePopupWidget()->close();
    // The keyboard opens it on the current row: Shift+F10 or the Menu key.
    f.page->setlistView()->setFocus();
    f.page->setlistView()->setCurrentRow(3);
    QTest::keyClick(f.page->setlistView(), Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(openMenuEntries(),
             QStringList({"&Undo", "&Redo", "-", "&Delete", "-", "&Note...", "&Transpose...",
                          "Add &Divider...", "Add &Instruction...", "-", "&Play from Here",
                          "&Start Time and Target..."}));
    QCOMPARE(GuiFixture::selectedRows(f.hpm->setlistRows), QList<int>({3}));
    QApplication::activePopupWidget()->close();
    QTest::keyClick(f.page->sourceView(), Qt::Key_Menu);
    QVERIFY(!QApplication::activePopupWidget()); // no current row there: no menu
    f.page->sourceView()->setCurrentRow(0);
    QTest::keyClick(f.page->sourceView(), Qt::Key_Menu);
    QCOMPARE(openMenuEntries(), QStringList({"&Add to list"}));
    QApplication::activePopupWidget()->close();
    // Delete removes every selected entry, not only the clicked one.
    f.click(f.page->setlistView(), 0, {}, 2);
    f.click(f.page->setlistView(), 3, Qt::ControlModifier, 2, Qt::RightButton);
    chooseInOpenMenu("&Delete");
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
    chooseInOpenMenu("Add &Divider...");
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"Opener", "One", "A", "Talk", "B"}));
    QCOMPARE(f.hpm->setlistRows[0].item->details, "loud\nfast");
    QVERIFY(f.hpm->setlistRows[0].item->isDivider);
    // On the last row: just above it. Return in the Title field answers OK.
    whenDialogOpens([](TwoButtonDialog* d) {
        QCOMPARE(dialogTitle(d), "Add Instruction");
        typeAndAnswer(d, "Encore?", "return");
    });
    f.click(f.page->setlistView(), 4, {}, 2, Qt::RightButton);
    chooseInOpenMenu("Add &Instruction...");
    QCOMPARE(titlesOf(f.hpm->setlistRows),
             QStringList({"Opener", "One", "A", "Talk", "Encore?", "B"}));
    QVERIFY(f.hpm->setlistRows[4].item->isInstruction);
    // The added row is the selection, where the keyboard goes on.
    QCOMPARE(GuiFixture::selectedRows(f.hpm->setlistRows), QList<int>({4}));
    QCOMPARE(f.page->setlistView()->currentRow(), 4);
    QCOMPARE(titleText(f), QString::fromUtf8("Gig \u2022"));
    // An empty title adds nothing.
    whenDialogOpens([](TwoButtonDialog* d) { d->okButton()->click(); });
    f.click(f.page->setlistView(), 0, {}, 2, Qt::RightButton);
    chooseInOpenMenu("Add &Divider...");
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
    chooseInOpenMenu("&Edit...");
    QCOMPARE(f.hpm->setlistRows[0].item->title, "One");
    // Cancelled: the row stays the selection it became with the right-click.
    QCOMPARE(GuiFixture::selectedRows(f.hpm->setlistRows), QList<int>({0}));
    QCOMPARE(titleText(f), "Gig");

    whenDialogOpens([](TwoButtonDialog* d) {
        QCOMPARE(dialogTitle(d), "Edit Instruction");
        typeAndAnswer(d, "Say thanks");
    });
    f.click(f.page->setlistView(), 2, {}, 2, Qt::RightButton);
    chooseInOpenMenu("&Edit...");
    QCOMPARE(f.hpm->setlistRows[2].item->title, "Say thanks");
    QCOMPARE(titleText(f), QString::fromUtf8("Gig \u2022"));
}

// A note on an entry, a target and a break on a divider, a start time and a target for the
// setlist, and the shape strip, all from the window: one gig planned step by step, each step
// building on the one before, so the test stays one piece.
void TestCommands::planningAGig()
{
    GuiFixture f;
    f.page->loadSetlist("Gig"); // One, A, Talk, B
    RowsModel* model = f.page->setlistModel();
    const auto cell = [&](int row, RowsModel::Column column, int role = Qt::DisplayRole) {
        return cellOf(model, row, column, role);
    };

    whenDialogOpens([](TwoButtonDialog* d) {
        QCOMPARE(dialogTitle(d), "Note");
        QTest::keyClicks(d->findChild<QPlainTextEdit*>("noteField"), "capo 2");
        d->okButton()->click();
    });
    f.click(f.page->setlistView(), 1, {}, 2, Qt::RightButton);
    chooseInOpenMenu("&Note...");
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
    chooseInOpenMenu("&Edit...");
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

void TestCommands::transposingEntries()
{
    GuiFixture f({"columnKey=true"});
    f.page->loadSetlist("Gig"); // One, A, Talk, B
    const RowsModel* model = f.page->setlistModel();
    ListView* setlist = f.page->setlistView();
    const auto moves = [&] {
        QList<int> out;
        for (const ListViewItem& row : f.hpm->setlistRows)
            out << row.item->transpose;
        return out;
    };

    // Transpose... on a song row; dividers and instructions have it disabled.
    f.click(setlist, 2, {}, 2, Qt::RightButton);
    chooseInOpenMenu("&Transpose...");
    QVERIFY(!TwoButtonDialog::current());
    whenDialogOpens([](TwoButtonDialog* d) {
        QCOMPARE(dialogTitle(d), "Transpose");
        auto* field = d->findChild<QSpinBox*>("semitoneField");
        QCOMPARE(field->value(), 0);
        QTest::keyClick(field, Qt::Key_Up);
        QTest::keyClick(field, Qt::Key_Up);
        QCOMPARE(field->text(), "+2");
        QCOMPARE(d->findChild<QLabel*>("keyReached")->text(), "The song file names no key");
        QTest::keyClick(field, Qt::Key_Return);
    });
    f.click(setlist, 1, {}, 2, Qt::RightButton);
    chooseInOpenMenu("&Transpose...");
    QCOMPARE(moves(), QList<int>({0, 2, 0, 0}));
    QCOMPARE(cellOf(model, 1, RowsModel::key).toString(), "(+2)");
    QVERIFY(
        cellOf(model, 1, RowsModel::key, Qt::ToolTipRole).toString().contains("up 2 semitones"));
    QCOMPARE(titleText(f), QString::fromUtf8("Gig \u2022"));
    // The song list's row is the song as its file has it.
    QCOMPARE(f.hpm->sourceRows[0].item->transpose, 0);

    // Alt+Minus and Alt+Plus move every selected song, press after press one step; a divider
    // among them stays. Plus is Shift and "=" on many keyboards.
    f.click(setlist, 0, {}, 2);
    f.click(setlist, 1, Qt::ControlModifier, 2);
    f.click(setlist, 3, Qt::ControlModifier, 2);
    setlist->setFocus();
    const int steps = f.page->history().stack().count();
    const int current = setlist->currentRow();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(setlist, Qt::Key_Minus, Qt::AltModifier);
    QCOMPARE(moves(), QList<int>({0, -1, 0, -3}));
    // The keyboard stays on its row, and the selection with it.
    QCOMPARE(setlist->currentRow(), current);
    QCOMPARE(GuiFixture::selectedRows(f.hpm->setlistRows), QList<int>({0, 1, 3}));
    QTest::keyClick(setlist, Qt::Key_Plus, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(setlist, Qt::Key_Equal, Qt::AltModifier);
    QCOMPARE(moves(), QList<int>({0, 1, 0, -1}));
    QCOMPARE(f.page->history().stack().count(), steps + 1);
    QCOMPARE(f.page->history().undoText(), "Undo Transpose");
    // The window has the keyboard again after the dialog, as the window manager would see to.
    QApplication::setActiveWindow(f.page.get());
    QTest::keyClick(setlist, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(moves(), QList<int>({0, 2, 0, 0}));
    QTest::keyClick(setlist, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(moves(), QList<int>({0, 1, 0, -1}));

    // An octave is no move: eleven more up from +1 come back to the song's key.
    f.click(setlist, 2, {}, 2);
    f.click(setlist, 1, {}, 2);
    QCOMPARE(GuiFixture::selectedRows(f.hpm->setlistRows), QList<int>({1}));
    setlist->setFocus();
    for (int i = 0; i < 11; ++i)
        QTest::keyClick(setlist, Qt::Key_Plus, Qt::AltModifier);
    QCOMPARE(moves(), QList<int>({0, 0, 0, -1}));
    QCOMPARE(cellOf(model, 1, RowsModel::key).toString(), "");

    button(f, "buttonSave")->click();
    QCOMPARE(readBytes(f.dir.filePath("songs/Setlists/Gig.txt")),
             QByteArray("--- One ---\nA\n- Talk -\nB\n/transpose -1\n"));
    f.page->loadSetlist("Gig");
    QCOMPARE(moves(), QList<int>({0, 0, 0, -1}));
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
    chooseInOpenMenu("Add &Divider...");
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
            // In a field of several lines, where Return is a new line, Ctrl+Return answers.
            if (QByteArray(onReturn) == "newline")
                QTest::addRow("%s, %s, Ctrl+Return", d.dialog, focus)
                    << d.dialog << d.stops.first().first << focus << "ctrl+return"
                    << "ok";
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
namespace {

// Answers the save dialogs of the exports with path (or, while there are any, with the next of
// paths), noting where each one started.
struct SaveAnswers {
    QStringList suggested;
    QString path;
    QStringList paths;
    SaveAnswers()
    {
        setSaveFileChooser([this](QWidget*, const QString&, const QString& start, const QString&) {
            suggested << start;
            return paths.isEmpty() ? path : paths.takeFirst();
        });
    }
    ~SaveAnswers() { setSaveFileChooser(nullptr); }
};

} // namespace

void TestCommands::exportCsv()
{
    GuiFixture f;
    SaveAnswers answers;
    QAction* action = f.page->findChild<QAction*>("exportCsv");
    QToolButton* print = button(f, "buttonPrint");
    // Greyed while the setlist is empty, in the print button's menu and in the drawer.
    QVERIFY(!action->isEnabled());
    f.page->drawer()->open();
    const auto entries = f.page->drawer()->panel()->findChildren<QToolButton*>("drawerEntry");
    QCOMPARE(entries[5]->text(), "Export CSV...");
    QVERIFY(!entries[5]->isEnabled());
    f.page->drawer()->close();
    f.page->loadSetlist("Gig");
    QVERIFY(action->isEnabled());

    // From the keyboard: Alt+Down on the print button opens its menu. The first export starts in
    // the documents folder, under the setlist's name.
    QTemporaryDir out;
    answers.path = out.filePath("gig.csv");
    QStringList menu;
    QTimer::singleShot(0, [&] {
        menu = openMenuEntries();
        chooseInOpenMenu("Export CSV...");
    });
    print->setFocus();
    QTest::keyClick(print, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(menu, QStringList({"Print Setlist...", "Export PDF...", "Export CSV..."}));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QCOMPARE(
        answers.suggested,
        QStringList({(QFileInfo(documents).isDir() ? documents : QDir::homePath()) + "/Gig.csv"}));
    const QByteArray csv = setlistCsv(f.hpm->setlistRows);
    QVERIFY(csv.contains("\r\n2,song,1,A,Artist A,"));
    QCOMPARE(readBytes(answers.path), csv);
    QCOMPARE(f.gdm->settings.exportFolder, out.path());
    QCOMPARE(QSettings(f.ini, QSettings::IniFormat).value("exportFolder").toString(), out.path());

    // The next one starts where the last one went. Over a file that is there, the question opens
    // on Cancel: Return keeps the file and goes back to the save dialog at that name, where
    // cancelling writes nothing.
    writeBytes(answers.path, "old");
    QString asked;
    whenDialogOpens([&](TwoButtonDialog* d) {
        asked = dialogTitle(d);
        pressKey("return");
    });
    answers.paths = QStringList{answers.path, QString()};
    clickDrawerEntry(f, "Export CSV...");
    QCOMPARE(answers.suggested.mid(1), QStringList({out.filePath("Gig.csv"), answers.path}));
    QCOMPARE(asked, "Overwrite file");
    QCOMPARE(readBytes(answers.path), QByteArray("old"));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList({"gig.csv"}));
    // OK writes over it.
    whenDialogOpens([](TwoButtonDialog* d) { d->okButton()->click(); });
    action->trigger();
    QCOMPARE(readBytes(answers.path), csv);
}

void TestCommands::exportCsvFails()
{
    // A full disk: the old file stays whole, and a message says why.
    GuiFixture f;
    SaveAnswers answers;
    f.page->loadSetlist("Gig");
    const QString folder = f.dir.filePath("full");
    FullDisk disk(folder);
    answers.path = folder + "/gig.csv";
    writeBytes(answers.path, "old");
    disk.fill();
    QString title, text;
    whenDialogOpens([&](TwoButtonDialog* overwrite) {
        whenDialogOpens(
            [&](TwoButtonDialog* d) {
                title = dialogTitle(d);
                text = d->findChild<QLabel*>("messageText")->text();
                d->okButton()->click();
            },
            overwrite);
        overwrite->okButton()->click();
    });
    f.page->findChild<QAction*>("exportCsv")->trigger();
    disk.release();
    QCOMPARE(title, "Not exported");
    QVERIFY2(text.startsWith("The setlist could not be written to " + answers.path + ". "),
             qPrintable(text));
    QVERIFY(text.size() > answers.path.size() + 40); // with the system's reason
    QCOMPARE(readBytes(answers.path), QByteArray("old"));
    QVERIFY(f.gdm->settings.exportFolder.isEmpty());
}

void TestCommands::saveDialog()
{
    // The real dialog: a name without a suffix takes the filter's, and a file that is there is
    // taken without a question of the dialog's own (the window asks its own, Cancel first).
    QTemporaryDir dir;
    writeBytes(dir.filePath("old.csv"), "old");
    QWidget window;
    window.show();
    for (const auto& [typed, chosen] : {std::pair{"tonight", "tonight.csv"},
                                        {"old.csv", "old.csv"},
                                        {"notes.txt", "notes.txt"}}) {
        QTimer::singleShot(0, [typed = QString(typed)] {
            QTRY_VERIFY(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()));
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(name);
            name->setText(typed);
            QTest::keyClick(name, Qt::Key_Return);
        });
        const QString path = chooseSaveFile(&window, "Export CSV", dir.filePath("Gig.csv"),
                                            "CSV files (*.csv);;All files (*)");
        QCOMPARE(path, dir.filePath(chosen));
    }
    QCOMPARE(readBytes(dir.filePath("old.csv")), QByteArray("old"));
}

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
