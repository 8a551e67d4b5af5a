// The window driven from the keyboard alone: the context menus, the dialogs they open and where
// the keyboard stands after them, undo and redo wherever the keyboard is, and the notes read
// without a pointer.
#include "command_helpers.h"
#include "pages/home_page/search_field.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolTip>

namespace {

QMenu* openMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QString activeEntry()
{
    QMenu* menu = openMenu();
    return menu && menu->activeAction() ? menu->activeAction()->text() : QStringLiteral("<none>");
}

// The entries of the open menu that can be chosen; separators left out.
QStringList enabledEntries()
{
    QStringList entries;
    if (QMenu* menu = openMenu()) {
        for (QAction* a : menu->actions()) {
            if (!a->isSeparator() && a->isEnabled())
                entries << a->text();
        }
    }
    return entries;
}

// Chooses the entry of the open menu as the keyboard does: its underlined letter, pressed until
// the entry is the active one when other entries share the letter, then Return.
void chooseByKey(const QString& entry)
{
    QMenu* menu = openMenu();
    QVERIFY2(menu, "no menu is open");
    const qsizetype amp = entry.indexOf(u'&');
    QVERIFY2(amp >= 0 && amp + 1 < entry.size(), qPrintable("no letter in " + entry));
    const QString letter = entry.mid(amp + 1, 1).toLower();
    int sharing = 0;
    for (QAction* a : menu->actions()) {
        const qsizetype i = a->text().indexOf(u'&');
        if (i >= 0 && a->text().mid(i + 1, 1).toLower() == letter)
            ++sharing;
    }
    if (sharing == 1) {
        QTest::keyClicks(menu, letter);
        return;
    }
    for (int i = 0; i < sharing && activeEntry() != entry; ++i)
        QTest::keyClicks(menu, letter);
    QCOMPARE(activeEntry(), entry);
    QTest::keyClick(menu, Qt::Key_Return);
}

// Puts the keyboard on the setlist's row with the keys alone (that row is selected alone).
void keyToRow(GuiFixture& f, int row)
{
    ListView* view = f.page->setlistView();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Home);
    for (int i = 0; i < row; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(view->currentRow(), row);
}

// After a dialog the window manager gives the keyboard back to the window; offscreen, the test
// does.
void backToWindow(GuiFixture& f)
{
    QApplication::setActiveWindow(f.page.get());
    QVERIFY(QTest::qWaitForWindowActive(f.page.get()));
}

QStringList setlistTitles(GuiFixture& f)
{
    return titlesOf(f.hpm->setlistRows);
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void dialogsKeepTheKeyboardsPlace_data();
    void dialogsKeepTheKeyboardsPlace();
    void emptySetlistHasItsMenu();
    void menuPlacesStay();
    void disabledEntriesLookDisabled();
    void undoWhereverTheKeyboardIs_data();
    void undoWhereverTheKeyboardIs();
    void searchFieldKeepsItsTypedUndo();
    void notesReadFromTheKeyboard();
};

void TestKeyboard::dialogsKeepTheKeyboardsPlace_data()
{
    // The Gig: One (divider), A, Talk (instruction), B. The entry is chosen by its letter on the
    // row the keys went to; the dialog is answered as typed; then the keyboard must be on the
    // setlist, on the row given, with that row alone selected.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("typed"); // into the field that has the keyboard; "" cancels
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("keyboardRow");
    const QStringList gig{"One", "A", "Talk", "B"};
    QTest::newRow("note") << 1 << "&Note..."
                          << "capo 2" << gig << 1;
    QTest::newRow("note on the last row") << 3 << "&Note..."
                                          << "slow" << gig << 3;
    QTest::newRow("note cancelled") << 1 << "&Note..."
                                    << "" << gig << 1;
    QTest::newRow("transpose") << 3 << "&Transpose..."
                               << "-3" << gig << 3;
    QTest::newRow("transpose cancelled") << 1 << "&Transpose..."
                                         << "" << gig << 1;
    QTest::newRow("edit divider") << 0 << "&Edit..."
                                  << "Opener" << QStringList{"Opener", "A", "Talk", "B"} << 0;
    QTest::newRow("edit instruction") << 2 << "&Edit..."
                                      << "Thanks" << QStringList{"One", "A", "Thanks", "B"} << 2;
    QTest::newRow("edit cancelled") << 2 << "&Edit..."
                                    << "" << gig << 2;
    QTest::newRow("add divider") << 3 << "Add &Divider..."
                                 << "Encore" << QStringList{"One", "A", "Talk", "Encore", "B"} << 3;
    QTest::newRow("add instruction") << 1 << "Add &Instruction..."
                                     << "Tune" << QStringList{"One", "Tune", "A", "Talk", "B"} << 1;
    QTest::newRow("add cancelled") << 3 << "Add &Instruction..."
                                   << "" << gig << 3;
    // A start time adds a column of clock times: the rows are laid out anew.
    QTest::newRow("start time") << 3 << "&Start Time and Target..."
                                << "21:00" << gig << 3;
}

void TestKeyboard::dialogsKeepTheKeyboardsPlace()
{
    QFETCH(int, row);
    QFETCH(QString, entry);
    QFETCH(QString, typed);
    QFETCH(QStringList, titles);
    QFETCH(int, keyboardRow);
    GuiFixture f;
    f.page->loadSetlist("Gig");
    ListView* setlist = f.page->setlistView();
    keyToRow(f, row);
    QTest::keyClick(setlist, Qt::Key_F10, Qt::ShiftModifier);
    whenDialogOpens([typed](TwoButtonDialog* d) {
        QWidget* field = QApplication::focusWidget();
        if (typed.isEmpty()) {
            QTest::keyClick(field, Qt::Key_Escape);
            return;
        }
        if (auto* line = qobject_cast<QLineEdit*>(field))
            line->selectAll();
        QTest::keyClicks(field, typed);
        // Return is a new line in a field of several lines; Ctrl+Return answers there.
        QTest::keyClick(field, Qt::Key_Return,
                        qobject_cast<QPlainTextEdit*>(field) ? Qt::ControlModifier
                                                             : Qt::NoModifier);
        QVERIFY(!d->isVisible());
    });
    chooseByKey(entry);
    QTRY_VERIFY(!TwoButtonDialog::current());
    backToWindow(f);
    QCOMPARE(setlistTitles(f), titles);
    QCOMPARE(QApplication::focusWidget(), setlist);
    QCOMPARE(setlist->currentRow(), keyboardRow);
    QCOMPARE(GuiFixture::selectedRows(f.hpm->setlistRows), QList<int>({keyboardRow}));

    // The next Shift+F10 is about that row: its note or its texts are in the dialog it opens.
    const SetlistItem& item = *f.hpm->setlistRows[keyboardRow].item;
    QString seen;
    whenDialogOpens([&seen](TwoButtonDialog* d) {
        if (auto* about = d->findChild<QPlainTextEdit*>("noteField"))
            seen = about->toPlainText();
        else
            seen = d->findChild<QLineEdit*>("titleField")->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    QTest::keyClick(setlist, Qt::Key_F10, Qt::ShiftModifier);
    chooseByKey(item.isSong() ? "&Note..." : "&Edit...");
    QTRY_VERIFY(!TwoButtonDialog::current());
    QCOMPARE(seen, item.isSong() ? item.details : item.title);
}

void TestKeyboard::emptySetlistHasItsMenu()
{
    GuiFixture f; // a new setlist, empty
    ListView* setlist = f.page->setlistView();
    setlist->setFocus();
    QTest::keyClick(setlist, Qt::Key_F10, Qt::ShiftModifier);
    QVERIFY(openMenu());
    QCOMPARE(enabledEntries(),
             QStringList({"Add &Divider...", "Add &Instruction...", "&Start Time and Target..."}));
    // The keys reach the disabled entries, and Return on one does nothing.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(openMenu(), Qt::Key_Down);
    QCOMPARE(activeEntry(), "&Note...");
    QTest::keyClick(openMenu(), Qt::Key_Return);
    QVERIFY(!TwoButtonDialog::current());
    if (openMenu())
        QTest::keyClick(openMenu(), Qt::Key_Escape);
    QVERIFY(!openMenu());
    QCOMPARE(QApplication::focusWidget(), setlist);

    // The Menu key as well; a setlist planned without a pointer.
    QTest::keyClick(setlist, Qt::Key_Menu);
    whenDialogOpens([](TwoButtonDialog* d) {
        QCOMPARE(dialogTitle(d), "Add Divider");
        QTest::keyClicks(QApplication::focusWidget(), "Set 1");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    chooseByKey("Add &Divider...");
    QTRY_VERIFY(!TwoButtonDialog::current());
    backToWindow(f);
    QCOMPARE(setlistTitles(f), QStringList({"Set 1"}));
    QCOMPARE(QApplication::focusWidget(), setlist);
    QCOMPARE(setlist->currentRow(), 0);
    QCOMPARE(GuiFixture::selectedRows(f.hpm->setlistRows), QList<int>({0}));
}

// The entries stand in their places whatever applies: the same keys reach the same entry.
void TestKeyboard::menuPlacesStay()
{
    GuiFixture f;
    f.page->loadSetlist("Gig");
    ListView* setlist = f.page->setlistView();
    const QStringList entries{"&Undo",
                              "&Redo",
                              "-",
                              "&Delete",
                              "-",
                              "&Note...",
                              "&Transpose...",
                              "Add &Divider...",
                              "Add &Instruction...",
                              "-",
                              "&Start Time and Target..."};
    // Nothing to undo or redo; then something to undo; then both.
    for (int state = 0; state < 3; ++state) {
        if (state > 0) {
            keyToRow(f, 4 - state); // B, then Talk
            QTest::keyClick(f.page.get(), Qt::Key_Delete);
        }
        if (state == 2)
            QTest::keyClick(setlist, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.page->history().canUndo(), state > 0);
        QCOMPARE(f.page->history().canRedo(), state == 2);
        keyToRow(f, 1);
        QTest::keyClick(setlist, Qt::Key_F10, Qt::ShiftModifier);
        QStringList shown = openMenuEntries();
        QCOMPARE(shown.size(), entries.size());
        // The undo and redo entries name their step.
        shown[0] = shown[0].section(u' ', 0, 0);
        shown[1] = shown[1].section(u' ', 0, 0);
        QCOMPARE(shown, entries);
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(openMenu(), Qt::Key_Down);
        QVERIFY2(activeEntry() == "&Note...", qPrintable(QString::number(state)));
        QTest::keyClick(openMenu(), Qt::Key_Escape);
    }
    // The song list's menu has its letter too.
    f.page->sourceView()->setFocus();
    QTest::keyClick(f.page->sourceView(), Qt::Key_Down);
    QTest::keyClick(f.page->sourceView(), Qt::Key_Menu);
    QCOMPARE(openMenuEntries(), QStringList({"&Add to list"}));
    chooseByKey("&Add to list");
    QCOMPARE(setlistTitles(f).last(), "A");
}

void TestKeyboard::disabledEntriesLookDisabled()
{
    GuiFixture f;
    f.page->loadSetlist("Gig");
    keyToRow(f, 1);
    QTest::keyClick(f.page->setlistView(), Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = openMenu();
    QVERIFY(menu);
    const QImage picture = menu->grab().toImage();
    // The darkest point of an entry: its text and icon, drawn on the menu's light background.
    const auto darkest = [&](const QString& text) {
        for (QAction* a : menu->actions()) {
            if (a->text() != text)
                continue;
            const QRect r = menu->actionGeometry(a) & picture.rect();
            int least = 255;
            for (int y = r.top(); y <= r.bottom(); ++y) {
                for (int x = r.left(); x <= r.right(); ++x)
                    least = std::min(least, qGray(picture.pixel(x, y)));
            }
            return least;
        }
        return -1;
    };
    const int enabled = darkest("&Delete");
    const int disabled = darkest("&Undo");
    QVERIFY(enabled >= 0 && disabled >= 0);
    QVERIFY2(disabled - enabled > 60,
             qPrintable(QString("enabled %1, disabled %2").arg(enabled).arg(disabled)));
}

void TestKeyboard::undoWhereverTheKeyboardIs_data()
{
    // What the setlist edit was, and where the keyboard is when Ctrl+Z is pressed.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("keyboard");
    QTest::newRow("search and Return, in the field") << "search"
                                                     << "searchField";
    QTest::newRow("Clear after a search, in the field") << "clear"
                                                        << "searchField";
    QTest::newRow("search and Return, on the setlist") << "search"
                                                       << "setlist";
    QTest::newRow("search and Return, on the song list") << "search"
                                                         << "songList";
    QTest::newRow("Clear, on its button") << "clear"
                                          << "buttonClear";
    QTest::newRow("Clear, on the selector") << "clear"
                                            << "sourceSelector";
    QTest::newRow("Clear, on the menu button") << "clear"
                                               << "drawerButton";
}

void TestKeyboard::undoWhereverTheKeyboardIs()
{
    QFETCH(QString, edit);
    QFETCH(QString, keyboard);
    GuiFixture f;
    f.page->loadSetlist("Gig");
    const QStringList gig{"One", "A", "Talk", "B"};
    auto* search = f.page->findChild<SearchField*>("searchField");
    // The usual search: Ctrl+F, a word, Return adds its first match.
    QTest::keyClick(f.page->sourceView(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), search);
    QTest::keyClicks(search, "d");
    QStringList edited;
    if (edit == "search") {
        QTest::keyClick(search, Qt::Key_Return);
        edited = gig + QStringList{"D"};
    } else {
        button(f, "buttonClear")->setFocus();
        QTest::keyClick(button(f, "buttonClear"), Qt::Key_Space);
    }
    QCOMPARE(setlistTitles(f), edited);
    QWidget* target = f.page->findChild<QWidget*>(keyboard);
    QVERIFY(target);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(setlistTitles(f), gig);
    QCOMPARE(search->text(), "d"); // the search stays as it was
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(setlistTitles(f), edited);
    QCOMPARE(search->text(), "d");
}

// Text typed since the last setlist edit is the field's to undo; older text is not.
void TestKeyboard::searchFieldKeepsItsTypedUndo()
{
    GuiFixture f;
    auto* search = f.page->findChild<SearchField*>("searchField");
    search->setFocus();
    QTest::keyClicks(search, "b");
    QTest::keyClick(search, Qt::Key_Return); // adds B
    QCOMPARE(setlistTitles(f), QStringList({"B"}));
    QTest::keyClicks(search, "d"); // replaces the marked search
    QCOMPARE(search->text(), "d");
    QTest::keyClick(search, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(search->text(), "b"); // the typing, back to the text as it stood
    QCOMPARE(setlistTitles(f), QStringList({"B"}));
    QTest::keyClick(search, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(setlistTitles(f), QStringList());
    QCOMPARE(search->text(), "b");
    // Redo: the field's "d" is older than the setlist's step.
    QTest::keyClick(search, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(setlistTitles(f), QStringList({"B"}));
    QCOMPARE(search->text(), "b");
}

void TestKeyboard::notesReadFromTheKeyboard()
{
    GuiFixture f;
    f.page->loadSetlist("Gig");
    ListView* setlist = f.page->setlistView();
    keyToRow(f, 1);
    QTest::keyClick(setlist, Qt::Key_F10, Qt::ShiftModifier);
    whenDialogOpens([](TwoButtonDialog*) {
        QTest::keyClicks(QApplication::focusWidget(), "capo 2");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    });
    chooseByKey("&Note...");
    QTRY_VERIFY(!TwoButtonDialog::current());
    backToWindow(f);

    // A screen reader reads it with the row.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(setlist);
    QVERIFY(table && table->tableInterface());
    for (int column = 0; column < 3; ++column) {
        QVERIFY(table->tableInterface()
                    ->cellAt(1, column)
                    ->text(QAccessible::Description)
                    .contains("capo 2"));
        QVERIFY(
            table->tableInterface()->cellAt(3, column)->text(QAccessible::Description).isEmpty());
    }

    // F1 shows it beside the row; on a row without a note it says there is none.
    QCOMPARE(setlist->currentRow(), 1);
    QTest::keyClick(setlist, Qt::Key_F1);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY2(QToolTip::text().contains("capo 2"), qPrintable(QToolTip::text()));
    QTest::keyClick(setlist, Qt::Key_Down);
    QTest::keyClick(setlist, Qt::Key_Down);
    QTest::keyClick(setlist, Qt::Key_F1);
    QTRY_VERIFY(QToolTip::text().startsWith("B"));
    QVERIFY(!QToolTip::text().contains("capo 2"));
    QVERIFY(QToolTip::text().contains("No note"));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
