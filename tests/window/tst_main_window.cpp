// The main window driven with mouse and key events: selection rules, double clicks, keys,
// dragging, sorting, the source selector, the search and the order of Tab.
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

using Rows = QList<int>;
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

const Qt::KeyboardModifiers plain = Qt::NoModifier;
const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers shift = Qt::ShiftModifier;

void addPressRows()
{
    QTest::addColumn<Rows>("selectedBefore"); // in the list clicked
    QTest::addColumn<bool>("otherSelected");  // one row of the other list selected before
    QTest::addColumn<int>("anchorBefore");    // anchor of the list clicked
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("row");
    QTest::addColumn<Rows>("selectedAfter");
    QTest::addColumn<bool>("otherAfter");
    QTest::addColumn<int>("anchorAfter");

    QTest::newRow("plain on selected keeps selection")
        << Rows{1, 2} << true << 1 << plain << 2 << Rows{1, 2} << false << 1;
    QTest::newRow("plain on unselected selects it alone")
        << Rows{1, 2} << true << 1 << plain << 4 << Rows{4} << false << 4;
    QTest::newRow("control on selected unselects")
        << Rows{1, 2} << true << 1 << ctrl << 2 << Rows{1} << false << -1;
    QTest::newRow("control on unselected adds")
        << Rows{1} << true << 1 << ctrl << 3 << Rows{1, 3} << false << 3;
    QTest::newRow("shift without anchor selects alone")
        << Rows{0} << true << -1 << shift << 3 << Rows{3} << false << 3;
    QTest::newRow("shift without anchor on selected: nothing")
        << Rows{0, 3} << true << -1 << shift << 3 << Rows{0, 3} << true << -1;
    QTest::newRow("shift range upwards")
        << Rows{5} << true << 5 << shift << 2 << Rows{2, 3, 4, 5} << false << 5;
    QTest::newRow("shift range keeps anchor")
        << Rows{2, 3, 4, 5} << false << 5 << shift << 5 << Rows{5} << false << 5;
    QTest::newRow("alt: nothing") << Rows{1} << true << 1 << Qt::KeyboardModifiers(Qt::AltModifier)
                                  << 3 << Rows{1} << true << 1;
    QTest::newRow("control and shift: nothing")
        << Rows{1} << true << 1 << (ctrl | shift) << 3 << Rows{1} << true << 1;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void presses_data() { addPressRows(); }
    void presses();
    void shiftRangeFromAnchor();
    void doubleClicks();
    void altDoubleClickRemovesOneRow();
    void keys();
    void hintLines();
    void drop_data();
    void drop();
    void dragStartsOnlyAtNumber();
    void headerSorting();
    void sourceSelector();
    void searchField();
    void listKeys();
    void setlistKeys();
    void tabOrderAndNames();
};

// The same table holds for both lists, with their roles exchanged.
void TestMainWindow::presses()
{
    QFETCH(Rows, selectedBefore);
    QFETCH(bool, otherSelected);
    QFETCH(int, anchorBefore);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, row);
    QFETCH(Rows, selectedAfter);
    QFETCH(bool, otherAfter);
    QFETCH(int, anchorAfter);
    for (bool setlist : {false, true}) {
        GuiFixture f;
        f.hpm->sourceSelectBetween(0, 5);
        f.hpm->addSelectedToList(); // six rows in each list
        f.page->calcSetlistWidths();
        f.hpm->sourceUnselectAll();
        QList<ListViewItem>& rows = setlist ? f.hpm->setlistRows : f.hpm->sourceRows;
        QList<ListViewItem>& other = setlist ? f.hpm->sourceRows : f.hpm->setlistRows;
        qint64& anchor = setlist ? f.page->lastSetlistIndex : f.page->lastSourceIndex;
        qint64& otherAnchor = setlist ? f.page->lastSourceIndex : f.page->lastSetlistIndex;
        for (int r : selectedBefore)
            rows[r].selected = true;
        if (otherSelected)
            other[0].selected = true;
        anchor = anchorBefore;
        otherAnchor = otherSelected ? 0 : -1;
        f.page->refresh();

        f.click(setlist ? f.page->setlistView() : f.page->sourceView(), row, modifiers,
                setlist ? 2 : 1);
        QCOMPARE(GuiFixture::selectedRows(rows), selectedAfter);
        QCOMPARE(!GuiFixture::selectedRows(other).isEmpty(), otherAfter);
        QCOMPARE(anchor, anchorAfter);
        QCOMPARE(otherAnchor, otherAfter ? 0 : -1);
    }
}

void TestMainWindow::shiftRangeFromAnchor()
{
    GuiFixture f;
    f.click(f.page->sourceView(), 4);
    f.click(f.page->sourceView(), 1, shift);
    QCOMPARE(GuiFixture::selectedRows(f.hpm->sourceRows), Rows({1, 2, 3, 4}));
    f.click(f.page->sourceView(), 5, shift);
    QCOMPARE(GuiFixture::selectedRows(f.hpm->sourceRows), Rows({4, 5}));
    // Control-click on a selected row clears the anchor: the next Shift-click starts anew.
    f.click(f.page->sourceView(), 4, ctrl);
    f.click(f.page->sourceView(), 1, shift);
    QCOMPARE(GuiFixture::selectedRows(f.hpm->sourceRows), Rows({1}));
    QCOMPARE(f.page->lastSourceIndex, 1);
}

void TestMainWindow::doubleClicks()
{
    GuiFixture f;
    // On an unselected row: exactly that song.
    f.click(f.page->sourceView(), 0);
    f.click(f.page->sourceView(), 1, ctrl);
    f.doubleClick(f.page->sourceView(), 3);
    QCOMPARE(f.page->setlistModel()->rowCount(), 1);
    QCOMPARE(f.hpm->setlistRows[0].item->title, "D");
    // On a row of a selection: all selected songs.
    f.click(f.page->sourceView(), 0);
    f.click(f.page->sourceView(), 2, ctrl);
    f.doubleClick(f.page->sourceView(), 2);
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"D", "A", "C"}));
    QVERIFY(f.hpm->sourceRows[0].used);
    // Without Alt a double click on the setlist removes nothing.
    f.doubleClick(f.page->setlistView(), 0);
    QCOMPARE(f.hpm->setlistRows.size(), 3);
}

void TestMainWindow::altDoubleClickRemovesOneRow()
{
    GuiFixture f;
    f.page->loadSetlist("Gig"); // One, A, Talk, B
    f.click(f.page->setlistView(), 1, {}, 2);
    f.click(f.page->setlistView(), 3, ctrl, 2);
    f.doubleClick(f.page->setlistView(), 2, Qt::AltModifier, 2);
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"One", "A", "B"}));
    QVERIFY(GuiFixture::selectedRows(f.hpm->setlistRows).isEmpty());
    QCOMPARE(f.page->lastSetlistIndex, -1);
    QVERIFY(f.hpm->modified);
}

void TestMainWindow::keys()
{
    GuiFixture f;
    MyHomePage* page = f.page.get();
    f.click(f.page->sourceView(), 1);
    QTest::keyClick(page, Qt::Key_Enter, Qt::KeypadModifier); // the keypad's Enter: nothing
    QVERIFY(f.hpm->setlistRows.isEmpty());
    QTest::keyClick(page, Qt::Key_Return, shift);
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"B"}));

    f.click(f.page->sourceView(), 2);
    QTest::keyClick(page, Qt::Key_Return);
    f.click(f.page->setlistView(), 0, {}, 2);
    f.click(f.page->setlistView(), 1, ctrl, 2);
    // A held key repeats: only the first press counts.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(page, &repeat);
    QCOMPARE(f.hpm->setlistRows.size(), 2);
    QTest::keyClick(page, Qt::Key_Delete, ctrl);
    QVERIFY(f.hpm->setlistRows.isEmpty());
    QTest::keyClick(page, Qt::Key_Delete);
    QTest::keyClick(page, Qt::Key_Backspace);

    f.click(f.page->sourceView(), 3);
    QTest::keyClick(page, Qt::Key_Escape);
    QVERIFY(GuiFixture::selectedRows(f.hpm->sourceRows).isEmpty());
    QCOMPARE(f.page->lastSourceIndex, -1);
    QCOMPARE(f.page->lastSetlistIndex, -1);
    // The list clicked last holds the keyboard; the window's keys still reach the window.
    QCOMPARE(QApplication::focusWidget(), f.page->sourceView());
}

void TestMainWindow::hintLines()
{
    GuiFixture f;
    f.page->loadSetlist("Gig");
    f.click(f.page->setlistView(), 1, {}, 2);
    QLabel* right = nullptr;
    QLabel* left = nullptr;
    for (QLabel* l : f.page->findChildren<QLabel*>()) {
        if (l->text().startsWith("--- move"))
            right = l;
        if (l->text().startsWith("--- add"))
            left = l;
    }
    QVERIFY(left && right);
    QTest::mouseClick(right, Qt::LeftButton);
    QVERIFY(GuiFixture::selectedRows(f.hpm->setlistRows).isEmpty());
    QCOMPARE(f.page->lastSetlistIndex, -1);
    f.click(f.page->sourceView(), 2);
    QTest::mouseClick(left, Qt::LeftButton);
    QVERIFY(GuiFixture::selectedRows(f.hpm->sourceRows).isEmpty());
    QCOMPARE(f.page->lastSourceIndex, -1);
}

void TestMainWindow::drop_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("targetRow"); // the row the pointer is over; 5 means below the rows
    QTest::addColumn<bool>("lowerHalf");
    QTest::addColumn<int>("reported");
    QTest::addColumn<QString>("order");
    QTest::newRow("to the end") << 1 << 5 << false << 5 << "ACDEB";
    QTest::newRow("onto the last row's lower half") << 1 << 4 << true << 5 << "ACDEB";
    QTest::newRow("onto a row's upper half") << 4 << 1 << false << 1 << "AEBCD";
    QTest::newRow("onto a row's lower half") << 0 << 2 << true << 3 << "BCADE";
    QTest::newRow("onto itself") << 2 << 2 << false << 2 << "ABCDE";
    QTest::newRow("just below itself") << 2 << 2 << true << 3 << "ABCDE";
}

void TestMainWindow::drop()
{
    QFETCH(int, from);
    QFETCH(int, targetRow);
    QFETCH(bool, lowerHalf);
    QFETCH(int, reported);
    QFETCH(QString, order);
    GuiFixture f;
    f.hpm->sourceSelectBetween(0, 4);
    f.page->addSelectedToList();
    f.hpm->songSelect(from);
    ListView* view = f.page->setlistView();
    QPoint pos;
    if (targetRow < view->model()->rowCount()) {
        const QRect r = view->visualRect(view->model()->index(targetRow, 1));
        pos = QPoint(r.center().x(), lowerHalf ? r.bottom() - 2 : r.top() + 2);
    } else {
        pos = QPoint(20, view->viewport()->height() - 5);
    }
    QSignalSpy moved(view, &ListView::rowMoved);
    // Drops come from the list itself only.
    QMimeData foreignMime;
    foreignMime.setData(ListView::rowMimeType, f.page->sourceView()->rowDragData(from));
    QDragEnterEvent foreignEnter(pos, Qt::MoveAction, &foreignMime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &foreignEnter);
    QVERIFY(!foreignEnter.isAccepted());
    QDropEvent foreign(pos, Qt::MoveAction, &foreignMime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &foreign);
    QCOMPARE(moved.count(), 0);
    QMimeData mime;
    mime.setData(ListView::rowMimeType, view->rowDragData(from));
    QDropEvent event(pos, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // A drop follows an entry, as in a real drag.
    QDragEnterEvent enter(pos, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QApplication::sendEvent(view->viewport(), &event);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved[0], QVariantList({from, reported}));
    QCOMPARE(event.dropAction(), Qt::IgnoreAction);
    QCOMPARE(titlesOf(f.hpm->setlistRows).join(""), order);
    QCOMPARE(f.page->setlistModel()->rowCount(), 5); // the view neither added nor removed rows
    // The moved row keeps its selection; the numbers follow the new order.
    QVERIFY(f.hpm->setlistRows[order.indexOf(QChar('A' + from))].selected);
    QCOMPARE(f.hpm->setlistRows[4].number, 5);
    QVERIFY(f.hpm->modified);
}

void TestMainWindow::dragStartsOnlyAtNumber()
{
    GuiFixture f;
    f.hpm->sourceSelectBetween(0, 2);
    f.page->addSelectedToList();
    ListView* view = f.page->setlistView();
    // A press on the number cell of an unselected row selects it alone.
    f.hpm->songSelect(0);
    f.page->refresh();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, f.cellCenter(view, 2, 0));
    QCOMPARE(GuiFixture::selectedRows(f.hpm->setlistRows), Rows({2}));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, f.cellCenter(view, 2, 0));
    // Moving from any other cell starts no drag (a drag would block here in QDrag::exec).
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, f.cellCenter(view, 1, 1));
    QMouseEvent move(QEvent::MouseMove, f.cellCenter(view, 1, 1) + QPoint(0, 40),
                     view->viewport()->mapToGlobal(f.cellCenter(view, 1, 1) + QPoint(0, 40)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, f.cellCenter(view, 1, 1));
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"A", "B", "C"}));
}

void TestMainWindow::headerSorting()
{
    GuiFixture f;
    QHeaderView* header = f.page->sourceView()->horizontalHeader();
    auto clickHeader = [&](int section) {
        const QPoint p(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                       header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, p);
    };
    f.click(f.page->sourceView(), 2);
    clickHeader(2); // Duration: nothing
    QCOMPARE(f.hpm->sortState, Sort::original);
    QCOMPARE(GuiFixture::selectedRows(f.hpm->sourceRows), Rows({2}));
    clickHeader(3); // Tempo
    QCOMPARE(f.hpm->sortState, Sort::tempoInc);
    QVERIFY(GuiFixture::selectedRows(f.hpm->sourceRows).isEmpty());
    QCOMPARE(f.page->lastSourceIndex, -1);
    clickHeader(3);
    QCOMPARE(f.hpm->sortState, Sort::tempoDec);
    clickHeader(1); // Artist
    QCOMPARE(f.hpm->sortState, Sort::artist);
    clickHeader(4);
    QCOMPARE(f.hpm->sortState, Sort::energyInc);
    clickHeader(0);
    QCOMPARE(f.hpm->sortState, Sort::title);
    // The setlist's header does not react.
    QVERIFY(!f.page->setlistView()->horizontalHeader()->sectionsClickable());
}

void TestMainWindow::sourceSelector()
{
    GuiFixture f;
    auto* face = f.page->findChild<QToolButton*>("sourceSelector");
    QCOMPARE(face->text(), "All Songs");
    f.hpm->sourceSort(Sort::tempo);
    f.click(f.page->sourceView(), 1);
    const auto open = [&] {
        QTest::mouseClick(face, Qt::LeftButton);
        auto* popup = qobject_cast<SelectorPopup*>(QApplication::activePopupWidget());
        if (!popup)
            qFatal("the selector did not open");
        return popup;
    };
    SelectorPopup* popup = open();
    QCOMPARE(popup->shownTexts(), QStringList({"All Songs", "All", "Gig"}));
    QVERIFY(popup->choose("All")); // the book
    QVERIFY(!popup->isVisible());
    QCOMPARE(face->text(), "All");
    QCOMPARE(f.hpm->viewKind, ViewKind::book);
    QCOMPARE(f.hpm->sourceRows.size(), 6);
    QVERIFY(GuiFixture::selectedRows(f.hpm->sourceRows).isEmpty());
    QCOMPARE(f.page->lastSourceIndex, -1);

    open()->choose("Gig");
    QCOMPARE(face->text(), "Gig");
    QCOMPARE(titlesOf(f.hpm->sourceRows), QStringList({"A", "B"}));

    // Typing narrows the entries; Return takes the first one left, Down the next.
    popup = open();
    QCOMPARE(QApplication::focusWidget(), popup->filterField());
    QTest::keyClicks(popup->filterField(), "l");
    QCOMPARE(popup->shownTexts(), QStringList({"All Songs", "All"}));
    QTest::keyClicks(popup->filterField(), "l s");
    QCOMPARE(popup->shownTexts(), QStringList({"All Songs"}));
    QTest::keyClick(popup->filterField(), Qt::Key_Return);
    QCOMPARE(face->text(), "All Songs");
    popup = open();
    QCOMPARE(popup->shownTexts().size(), 3); // opened anew: not narrowed
    QTest::keyClicks(popup->filterField(), "AL");
    QTest::keyClick(popup->filterField(), Qt::Key_Down);
    QTest::keyClick(popup->filterField(), Qt::Key_Return);
    QCOMPARE(face->text(), "All");

    // Closing without a choice changes nothing, also with nothing marked.
    popup = open();
    QTest::keyClick(popup->filterField(), Qt::Key_Return);
    QCOMPARE(face->text(), "All");
    popup = open();
    QTest::keyClick(popup->filterField(), Qt::Key_Escape);
    QVERIFY(!popup->isVisible());
    QCOMPARE(face->text(), "All");
    f.page->onListSelected(std::nullopt);
    QCOMPARE(face->text(), "All Songs");
    QCOMPARE(f.hpm->sortState, Sort::original);
}

void TestMainWindow::searchField()
{
    GuiFixture f;
    SearchField* field = f.page->searchField();
    ListView* songs = f.page->sourceView();
    QTest::keyClick(f.page.get(), Qt::Key_F, ctrl);
    QCOMPARE(QApplication::focusWidget(), field);
    QTest::keyClicks(field, "c");
    QCOMPARE(titlesOf(f.hpm->sourceRows), QStringList({"C"}));
    QTest::keyClicks(field, "x");
    QVERIFY(f.hpm->sourceRows.isEmpty());
    QCOMPARE(songs->placeholder().section('\n', 0, 0),
             QString::fromUtf8("No song matches \u201ccx\u201d."));
    QTest::keyClick(field, Qt::Key_Backspace);

    // Return adds the first match when no song is selected, and the next word typed replaces
    // the search.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"C"}));
    QCOMPARE(field->selectedText(), "c");
    QTest::keyClicks(field, "artist");
    QCOMPARE(f.hpm->sourceRows.size(), 6);
    f.click(songs, 3);
    f.click(songs, 4, ctrl);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return); // the selected ones
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"C", "D", "E"}));
    QVERIFY(GuiFixture::selectedRows(f.hpm->sourceRows).isEmpty());

    // Escape empties the field first; pressed again, it clears the selections.
    f.click(f.page->setlistView(), 0);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(field->text().isEmpty());
    QCOMPARE(GuiFixture::selectedRows(f.hpm->setlistRows), QList<int>({0}));
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(GuiFixture::selectedRows(f.hpm->setlistRows).isEmpty());
    // Delete in an empty field removes the selected setlist rows, as everywhere in the window.
    f.click(f.page->setlistView(), 0);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Delete);
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"D", "E"}));

    // "/" leads to the field, and types itself there; typing in the song list starts a search.
    songs->setFocus();
    QTest::keyClick(songs, Qt::Key_Slash);
    QCOMPARE(QApplication::focusWidget(), field);
    QTest::keyClicks(field, "ac/dc");
    QCOMPARE(field->text(), "ac/dc");
    songs->setFocus();
    QTest::keyClicks(songs, "b");
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(field->text(), "b");
    QCOMPARE(titlesOf(f.hpm->sourceRows), QStringList({"B"}));

    // Down goes into the list, on the first match, which Return adds.
    QTest::keyClick(field, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), songs);
    QCOMPARE(songs->currentRow(), 0);
    QCOMPARE(GuiFixture::selectedRows(f.hpm->sourceRows), QList<int>({0}));
    QTest::keyClick(songs, Qt::Key_Return);
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"D", "E", "B"}));

    // A refresh keeps the search; another folder empties it.
    f.reload([&] { f.page->refreshSource(); });
    QCOMPARE(field->text(), "b");
    QCOMPARE(titlesOf(f.hpm->sourceRows), QStringList({"B"}));
    whenDialogOpens(
        [](TwoButtonDialog* d) { d->findChild<QPushButton*>("discardButton")->click(); });
    f.reload([&] { f.page->switchSource("Songs"); });
    QVERIFY(field->text().isEmpty());
    QCOMPARE(f.hpm->sourceRows.size(), 6);
}

void TestMainWindow::listKeys()
{
    GuiFixture f;
    ListView* songs = f.page->sourceView();
    songs->setFocus();
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(songs, k, mods);
        return GuiFixture::selectedRows(f.hpm->sourceRows);
    };
    QCOMPARE(key(Qt::Key_Down), QList<int>({0}));
    QCOMPARE(key(Qt::Key_Down), QList<int>({1}));
    QCOMPARE(f.page->lastSourceIndex, 1);
    QCOMPARE(key(Qt::Key_Down, shift), QList<int>({1, 2}));
    QCOMPARE(key(Qt::Key_Down, shift), QList<int>({1, 2, 3}));
    QCOMPARE(key(Qt::Key_Up, shift), QList<int>({1, 2}));
    QCOMPARE(key(Qt::Key_Down, ctrl), QList<int>({1, 2})); // moves only the current row
    QCOMPARE(key(Qt::Key_Down, ctrl), QList<int>({1, 2}));
    QCOMPARE(songs->currentRow(), 4);
    QCOMPARE(key(Qt::Key_Space), QList<int>({1, 2, 4}));
    QCOMPARE(key(Qt::Key_Space, ctrl), QList<int>({1, 2}));
    QCOMPARE(key(Qt::Key_End), QList<int>({5}));
    QCOMPARE(key(Qt::Key_Down), QList<int>({5})); // stays at the end
    QCOMPARE(key(Qt::Key_Home), QList<int>({0}));
    QCOMPARE(key(Qt::Key_PageDown), QList<int>({5})); // all six fit on one page
    QCOMPARE(key(Qt::Key_PageUp, shift), QList<int>({0, 1, 2, 3, 4, 5}));
    QCOMPARE(key(Qt::Key_Up, Qt::AltModifier), QList<int>({0, 1, 2, 3, 4, 5})); // nothing
    // A held arrow moves on.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(songs, &repeat);
    QCOMPARE(GuiFixture::selectedRows(f.hpm->sourceRows), QList<int>({1}));

    // Ctrl+A takes every row shown; the setlist's selection goes, as with any press.
    f.page->loadSetlist("Gig");
    f.click(f.page->setlistView(), 1);
    songs->setFocus();
    f.page->searchField()->setText("a b");
    QCOMPARE(titlesOf(f.hpm->sourceRows), QStringList({"B"})); // "Artist B"
    f.page->searchField()->setText("artist");
    QCOMPARE(key(Qt::Key_A, ctrl).size(), 6);
    QVERIFY(GuiFixture::selectedRows(f.hpm->setlistRows).isEmpty());
    // Return from the list adds them, as the window's Return does.
    QTest::keyClick(songs, Qt::Key_Return);
    QCOMPARE(f.hpm->setlistRows.size(), 10);

    // The keyboard's place is drawn: the current row is outlined while the list has the focus.
    QTest::keyClick(songs, Qt::Key_Down);
    const QImage focused = songs->viewport()->grab().toImage();
    f.page->searchField()->setFocus();
    QVERIFY(songs->viewport()->grab().toImage() != focused);
}

void TestMainWindow::setlistKeys()
{
    GuiFixture f;
    f.page->loadSetlist("Gig"); // One, A, Talk, B
    ListView* list = f.page->setlistView();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down, shift);
    QCOMPARE(GuiFixture::selectedRows(f.hpm->setlistRows), QList<int>({0, 1}));
    // Alt+Down and Ctrl+Down move the selected rows, as a drag would; the selection goes along.
    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"Talk", "One", "A", "B"}));
    QTest::keyClick(list, Qt::Key_Down, ctrl);
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"Talk", "B", "One", "A"}));
    QCOMPARE(GuiFixture::selectedRows(f.hpm->setlistRows), QList<int>({2, 3}));
    QCOMPARE(list->currentRow(), 3);
    QVERIFY(f.hpm->modified);
    QCOMPARE(f.hpm->setlistRows[1].number, 1);            // B, numbered 2 before, now comes first
    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier); // at the end: nothing moves
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"Talk", "B", "One", "A"}));
    QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"Talk", "One", "A", "B"}));
    // Shift goes on from the anchor, which moved with the rows.
    QTest::keyClick(list, Qt::Key_Down, shift);
    QCOMPARE(GuiFixture::selectedRows(f.hpm->setlistRows), QList<int>({1, 2, 3}));

    // Delete and Escape keep their meaning with the focus in the list.
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"Talk"}));
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(GuiFixture::selectedRows(f.hpm->setlistRows).isEmpty());
    QCOMPARE(f.page->lastSetlistIndex, -1);
}

void TestMainWindow::tabOrderAndNames()
{
    GuiFixture f;
    f.page->searchField()->setFocus();
    QStringList visited;
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, QStringList({"songList", "setlist", "buttonClear", "buttonLoad", "buttonSave",
                                   "buttonSaveas", "buttonPrint", "drawerButton", "sourceSelector",
                                   "searchField"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), "sourceSelector");
    // Return on a command button is still the window's Return; Space presses the button.
    f.click(f.page->sourceView(), 0);
    f.page->loadButton()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(titlesOf(f.hpm->setlistRows), QStringList({"A"}));

    // Every control that shows no text of its own, or paints itself, has a name.
    const QList<QPair<QString, QAccessible::Role>> controls{
        {"drawerButton", QAccessible::Button},
        {"sourceSelector", QAccessible::Button},
        {"searchField", QAccessible::EditableText},
        {"songList", QAccessible::Table},
        {"setlist", QAccessible::Table},
        {"buttonClear", QAccessible::Button},
        {"buttonLoad", QAccessible::Button},
        {"buttonSave", QAccessible::Button},
        {"buttonSaveas", QAccessible::Button},
        {"buttonPrint", QAccessible::ButtonMenu}}; // its arrow opens the exports
    for (const auto& [name, role] : controls) {
        QWidget* w = f.page->findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        QVERIFY2(a, qPrintable(name));
        QVERIFY2(!a->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(name));
        QCOMPARE(a->role(), role);
    }
    auto* selector =
        QAccessible::queryAccessibleInterface(f.page->findChild<QWidget*>("sourceSelector"));
    QCOMPARE(selector->text(QAccessible::Name), "Songs shown: All Songs");
    // The cells read as they show.
    QAccessibleInterface* songs = QAccessible::queryAccessibleInterface(f.page->sourceView());
    QVERIFY(songs->tableInterface());
    QCOMPARE(songs->tableInterface()->cellAt(0, 0)->text(QAccessible::Name), "A");
}
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
