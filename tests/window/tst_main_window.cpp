// The main window driven with mouse and key events: selection rules, double clicks, keys,
// dragging, column widths, sorting, the source selector, start and close.
#include "full_disk.h"
#include "gui_fixture.h"
#include "pages/home_page/drawer.h"
#include "pages/home_page/search_field.h"
#include "pages/home_page/selector_popup.h"
#include "pages/theme.h"

#include <QAccessible>
#include <QDropEvent>
#include <QMimeData>
#include <QPaintEngine>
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

// A paint device that keeps the texts drawn on it.
class TextCapture : public QPaintDevice {
public:
    QStringList texts;

    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 1000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextCapture* device) : device_(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override
        {
            device_->texts << item.text();
        }
        Type type() const override { return User; }

    private:
        TextCapture* device_;
    };
    mutable Engine engine_{this};
};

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
    void columnWidths();
    void headerAndRowsLineUp();
    void headerSorting();
    void sourceSelector();
    void searchField();
    void listKeys();
    void setlistKeys();
    void tabOrderAndNames();
    void rowColours_data();
    void rowColours();
    void missingSongRows();
    void schemesKeepContrast();
    void darkScheme();
    void scrollPositionSurvivesRefresh();
    void sortKeepsTheScrollPlace();
    void closeStoresGeometry();
    void skippedFilesAreShown();
    void emptySongListExplainsItself();
    void damagedPreferencesAreKept();
    void failedPreferenceSaveIsToldOnce();
    void failedSaveOnClosingIsTold();
    void hugeTextsShowTheirStart();
    void cellsElideWhatDoesNotFit_data();
    void cellsElideWhatDoesNotFit();
    void modelsAnnounceExactChanges();
    void folderLoadsInTheBackground();
    void laterLoadTakesThePlace();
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

void TestMainWindow::columnWidths()
{
    GuiFixture f;
    QCOMPARE(f.page->sourceTitleWidth, 100.0); // short titles
    // A long title makes the column exactly as wide as the text plus 25.
    const QString longTitle = "A title long enough to need a much wider column than usual";
    f.hpm->sourceRows[0].item->title = longTitle;
    f.page->calcSourceWidths();
    const double expected = QFontMetricsF(cellFont()).horizontalAdvance(longTitle) + 25;
    QCOMPARE(f.page->sourceTitleWidth, expected);
    QCOMPARE(f.page->sourceArtistWidth, 100.0);

    // Only likely candidates are laid out; the result is that of measuring every text.
    QStringList texts{
        QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xE3\x81\xAE\xE6\xAD\x8C"),
        QString::fromUtf8("\xEF\xAC\x81ne \xCE\xA9mega")};
    QRandomGenerator rng(5);
    for (int i = 0; i < 3000; ++i) {
        QString t;
        for (int n = 5 + rng.bounded(30); n > 0; --n)
            t += QChar(rng.bounded(4) ? 0x20 + rng.bounded(0x5F) : 0xA0 + rng.bounded(0x60));
        texts << t;
    }
    for (const QStringList& list : {texts, texts.mid(2), QStringList{"W", "i"}}) {
        double brute = 100;
        for (const QString& t : list)
            brute = std::max(brute, QFontMetricsF(cellFont()).horizontalAdvance(t) + 25);
        QCOMPARE(measureColumn(list), brute);
    }

    // Too narrow: Title and Artist shrink in proportion, the fixed columns keep their widths.
    ListView* view = f.page->sourceView();
    view->setTextWidths(300, 100);
    f.page->resize(800, 600);
    QTest::qWait(20);
    const int space = view->viewport()->width() - 65 - 55 - 55;
    QVERIFY(space < 400);
    const auto [t, a] = view->shownTextWidths();
    QVERIFY(qAbs(t - 3 * a) <= 3);
    QVERIFY(qAbs(t + a - space) <= 2);
    QCOMPARE(view->columnWidth(2), 65);
    QCOMPARE(view->columnWidth(3), 55);
    QCOMPARE(f.page->setlistView()->columnWidth(0), 35);
    // At the smallest window the two halves are equal.
    const QWidget* left = view->parentWidget();
    const QWidget* right = f.page->setlistView()->parentWidget();
    QVERIFY2(qAbs(left->width() - right->width()) <= 1,
             qPrintable(QString("%1 and %2").arg(left->width()).arg(right->width())));
    // Wide: Title and Artist grow in proportion and fill the row; the measured widths are the
    // least they get.
    f.page->resize(1600, 700);
    QTest::qWait(20);
    const auto [wideT, wideA] = view->shownTextWidths();
    const int wideSpace = view->viewport()->width() - 65 - 55 - 55;
    QVERIFY(wideT > 300 && wideA > 100);
    QVERIFY(qAbs(wideT - 3 * wideA) <= 3);
    QVERIFY(qAbs(wideT + wideA - wideSpace) <= 2);

    // The setlist's widths come back to 100 after Clear.
    f.page->loadSetlist("Gig");
    f.hpm->setlistRows[1].item->artist = longTitle;
    f.page->calcSetlistWidths();
    QVERIFY(f.page->setlistArtistWidth > 100);
    f.page->onClearButtonClick();
    QCOMPARE(f.page->setlistArtistWidth, 100.0);
}

void TestMainWindow::headerAndRowsLineUp()
{
    GuiFixture f;
    f.page->loadSetlist("Gig");
    for (ListView* view : {f.page->sourceView(), f.page->setlistView()}) {
        QHeaderView* header = view->horizontalHeader();
        const int headerLeft = header->mapTo(f.page.get(), QPoint(0, 0)).x();
        const int rowsLeft = view->viewport()->mapTo(f.page.get(), QPoint(0, 0)).x();
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            const QRect cell = view->visualRect(view->model()->index(0, c));
            QCOMPARE(headerLeft + header->sectionViewportPosition(c), rowsLeft + cell.left());
            QCOMPARE(header->sectionSize(c), cell.width());
        }
    }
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
        {"buttonPrint", QAccessible::Button}};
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

void TestMainWindow::rowColours_data()
{
    QTest::addColumn<bool>("setlist");
    QTest::addColumn<int>("row"); // in the setlist: One, A, Talk, B; in the songs: A to F
    QTest::addColumn<bool>("showColors");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("column");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    // Grey text and the selection are dark enough for a contrast of 4.5:1 with their grounds.
    const QColor white(0xFF, 0xFF, 0xFF), black(0, 0, 0), grey(0x6B, 0x6B, 0x6B),
        blue(0x19, 0x76, 0xD2), red(0xFF, 0xCD, 0xD2), green(0xC8, 0xE6, 0xC9),
        divider(0x61, 0x61, 0x61);
    QTest::newRow("coloured song") << false << 2 << true << false << 0 << green << black;
    QTest::newRow("colours hidden") << false << 2 << false << false << 0 << white << black;
    QTest::newRow("used song") << false << 0 << true << false << 0 << white << grey;
    QTest::newRow("used and selected") << false << 0 << true << true << 0 << blue << white;
    QTest::newRow("setlist song") << true << 1 << true << false << 1 << red << black;
    QTest::newRow("number cell stays white") << true << 1 << true << true << 0 << white << black;
    QTest::newRow("divider") << true << 0 << false << false << 1 << divider << white;
    QTest::newRow("selected divider") << true << 0 << true << true << 1 << blue << white;
    QTest::newRow("instruction") << true << 2 << true << false << 1 << white << grey;
}

void TestMainWindow::rowColours()
{
    QFETCH(bool, setlist);
    QFETCH(int, row);
    QFETCH(bool, showColors);
    QFETCH(bool, selected);
    QFETCH(int, column);
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    GuiFixture f;
    f.page->loadSetlist("Gig");
    f.gdm->showColors = showColors;
    (setlist ? f.hpm->setlistRows : f.hpm->sourceRows)[row].selected = selected;
    f.page->refresh();
    const QModelIndex index =
        (setlist ? f.page->setlistModel() : f.page->sourceModel())->index(row, column);
    QCOMPARE(index.data(Qt::BackgroundRole).value<QColor>(), background);
    QCOMPARE(index.data(Qt::ForegroundRole).value<QColor>(), text);
}

// A line that names no song shows as such, counts as no song, and names its song once the folder
// holds it, without the setlist becoming modified; its file stays as it was.
void TestMainWindow::missingSongRows()
{
    GuiFixture f;
    const QByteArray late = "A\nZed\n/bring the capo\nB\n";
    writeBytes(f.dir.filePath("songs/Setlists/Late.txt"), late);
    f.reload();
    f.page->loadSetlist("Late");
    QCOMPARE(f.hpm->setlistRows.size(), 3);
    QCOMPARE(f.hpm->songCount, 2);
    QAbstractItemModel* model = f.page->setlistModel();
    QVERIFY(model->index(1, 0).data(RowsModel::MissingRole).toBool());
    QVERIFY(!model->index(0, 0).data(RowsModel::MissingRole).toBool());
    QCOMPARE(model->index(1, 1).data(Qt::DisplayRole).toString(), "Zed");
    QCOMPARE(model->index(1, 1).data(Qt::ForegroundRole).value<QColor>(),
             theme::colors().missingText);
    QCOMPARE(model->index(1, 1).data(Qt::ToolTipRole).toString(),
             "No song file in this folder is named like this line\n\nNote: bring the capo");
    QCOMPARE(model->index(2, 0).data(Qt::DisplayRole).toString(), "2");
    QVERIFY(!f.page->grab().isNull()); // the mark paints

    writeBytes(f.dir.filePath("songs/Zed.cho"), "{title: Zed}\n{duration: 100}\n");
    f.reload();
    QCOMPARE(f.hpm->setlistName, "Late");
    QVERIFY(f.hpm->setlistRows[1].item->isSong());
    QCOMPARE(f.hpm->setlistRows[1].item->details, "bring the capo");
    QVERIFY(!model->index(1, 0).data(RowsModel::MissingRole).toBool());
    QCOMPARE(model->index(1, 0).data(Qt::DisplayRole).toString(), "2");
    QCOMPARE(model->index(2, 0).data(Qt::DisplayRole).toString(), "3");
    QCOMPARE(f.hpm->songCount, 3);
    QVERIFY(!f.hpm->hasUnsavedChanges());
    QCOMPARE(f.hpm->saveSetlist(), FileResult::done);
    QCOMPARE(readBytes(f.dir.filePath("songs/Setlists/Late.txt")), late);
}

// Every text of the screens against what it stands on, in both schemes: 4.5:1 at least.
void TestMainWindow::schemesKeepContrast()
{
    for (const theme::Scheme scheme : {theme::Scheme::light, theme::Scheme::dark}) {
        theme::setScheme(scheme);
        const theme::Colors& c = theme::colors();
        QList<std::tuple<QString, QColor, QColor>> pairs{
            {"text on the lists", c.text, c.base},
            {"used songs and instructions", c.mutedText, c.base},
            {"lines that name no song", c.missingText, c.base},
            {"section titles in the strip", c.mutedText, c.band},
            {"divider rows", theme::onColor, c.dividerGrey},
            {"selected rows", theme::onColor, c.selectionBlue},
            {"over target", theme::onColor, theme::overRed},
            {"under target", theme::onColor, theme::underBlue},
            {"window text", c.onSurface, c.surface},
            {"headings", c.primary, c.surface},
        };
        for (const char* code : {"r", "g", "b", "y", "c", "p"})
            pairs.append({QString("song colour ") + code, c.text, *theme::songColor(code)});
        for (const auto& [what, fore, back] : pairs) {
            const double ratio = theme::contrast(fore, back);
            QVERIFY2(ratio >= 4.5,
                     qPrintable(QString("%1 (%2): %3 on %4 is %5:1")
                                    .arg(what)
                                    .arg(scheme == theme::Scheme::dark ? "dark" : "light")
                                    .arg(fore.name(), back.name())
                                    .arg(ratio, 0, 'f', 2)));
        }
    }
    theme::setScheme(theme::Scheme::light);
    QCOMPARE(theme::contrast(Qt::black, Qt::white), 21.0);
}

// The dark scheme, asked for in the settings: the window, the lists and the song colours.
void TestMainWindow::darkScheme()
{
    GuiFixture f({"colorScheme=dark"});
    QCOMPARE(theme::scheme(), theme::Scheme::dark);
    QVERIFY(QApplication::palette().color(QPalette::Window).lightness() < 64);
    const QModelIndex coloured = f.page->sourceModel()->index(2, 0); // C, green
    QCOMPARE(coloured.data(Qt::BackgroundRole).value<QColor>(), *theme::songColor("g"));
    QCOMPARE(coloured.data(Qt::ForegroundRole).value<QColor>(), theme::text());
    QVERIFY(theme::songColor("g")->lightness() < 128);
    QVERIFY(!f.page->grab().isNull());
    f.page.reset();
    theme::setScheme(theme::Scheme::light);
    theme::apply(*qApp);
}

void TestMainWindow::scrollPositionSurvivesRefresh()
{
    GuiFixture f;
    for (int i = 0; i < 200; ++i)
        f.hpm->sourceRows.append(ListViewItem(SetlistItem::song("x.cho", "x", "", "", 0, 0, 0)));
    f.page->refresh();
    ListView* view = f.page->sourceView();
    QTest::qWait(10); // the scroll range follows the rows once laid out
    view->verticalScrollBar()->setValue(1000);
    QCOMPARE(view->verticalScrollBar()->value(), 1000);
    f.click(view, view->rowAt(view->viewport()->height() / 2));
    f.page->addSelectedToList();
    QCOMPARE(view->verticalScrollBar()->value(), 1000);
    // Added songs are scrolled into view at the end of the setlist.
    for (int i = 0; i < 60; ++i) {
        f.hpm->sourceSelect(i);
        f.page->addSelectedToList();
    }
    ListView* setlist = f.page->setlistView();
    QCOMPARE(setlist->verticalScrollBar()->value(), setlist->verticalScrollBar()->maximum());
}

void TestMainWindow::sortKeepsTheScrollPlace()
{
    GuiFixture f;
    for (int i = 0; i < 200; ++i)
        f.hpm->sourceRows.append(ListViewItem(SetlistItem::song(
            "x.cho", QString("T%1").arg(i, 3, 10, QChar('0')), "", "", 0, 0, 200 - i)));
    f.page->refresh();
    ListView* view = f.page->sourceView();
    QTest::qWait(10);
    view->verticalScrollBar()->setValue(1000);
    QCOMPARE(view->verticalScrollBar()->value(), 1000);
    QHeaderView* header = view->horizontalHeader();
    const int tempo = 3;
    QCOMPARE(f.page->sourceModel()->columnAt(tempo), RowsModel::tempo);
    const int current = view->currentRow();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(tempo) + 5, header->height() / 2));
    QCOMPARE(f.hpm->sortState, Sort::tempoInc);
    QCoreApplication::processEvents();
    QCOMPARE(view->verticalScrollBar()->value(), 1000);
    QCOMPARE(view->currentRow(), current); // the keyboard's place stays too
    // The rows in sight are those of the new order.
    const int row = view->rowAt(view->viewport()->height() / 2);
    QCOMPARE(view->model()->index(row, 0).data().toString(), f.hpm->sourceRows[row].item->title);
}

void TestMainWindow::closeStoresGeometry()
{
    {
        GuiFixture f;
        f.page->move(300, 200);
        f.page->resize(1024, 768);
        f.page->close();
        QSettings s(f.ini, QSettings::IniFormat);
        QCOMPARE(s.value("winWidth").toDouble(), 1024.0);
        QCOMPARE(s.value("winHeight").toDouble(), 768.0);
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
        QCOMPARE(s.value("winWidth").toDouble(), 1200.0);
        QCOMPARE(s.value("winHeight").toDouble(), 700.0);
    }
}

void TestMainWindow::skippedFilesAreShown()
{
    GuiFixture f;
    auto* label = f.page->findChild<QLabel*>("skippedFiles");
    QVERIFY(label->isHidden());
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

void TestMainWindow::emptySongListExplainsItself()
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
    f.gdm->settings.sources = {{"Default", f.dir.filePath("gone")}};
    f.reload();
    QVERIFY(songs->placeholder().startsWith("The song folder"));
    QDir(f.dir.path()).mkdir("empty");
    f.gdm->settings.sources = {{"Default", f.dir.filePath("empty")}};
    f.reload();
    QVERIFY(songs->placeholder().startsWith("No songs in"));
    QVERIFY(!songs->placeholder().contains("It holds"));
    // Files that the program would read with the ChordPro setting on, or files of other kinds.
    writeBytes(f.dir.filePath("empty/a.chordpro"), "{meta: title A}\n");
    writeBytes(f.dir.filePath("empty/b.pdf"), "%PDF");
    f.reload();
    QVERIFY2(songs->placeholder().contains(
                 "It holds 1 ChordPro file(s) ending in .chordpro or .crd: turn on \"Read "
                 "ChordPro files in full\" in Settings to read them."),
             qPrintable(songs->placeholder()));
    f.gdm->settings.fullChordPro = true;
    f.reload();
    QCOMPARE(titlesOf(f.hpm->sourceRows), QStringList({"A"}));
    QFile::remove(f.dir.filePath("empty/a.chordpro"));
    f.reload();
    QVERIFY2(songs->placeholder().contains(
                 "It holds 1 file(s) of other kinds (such as .pdf), which are not songs."),
             qPrintable(songs->placeholder()));
    QVERIFY(songs->placeholder().contains(".chopro, .chordpro or .crd"));
    // An empty setlist view says nothing.
    f.page->onListSelected(QString("Nothing"));
    QVERIFY(songs->placeholder().isEmpty());
}

void TestMainWindow::damagedPreferencesAreKept()
{
    QString message;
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

void TestMainWindow::failedPreferenceSaveIsToldOnce()
{
    GuiFixture f;
    // The file system of the store fills up while the program runs.
    const QString folder = f.dir.filePath("full");
    FullDisk disk(folder);
    f.gdm->settings.storeFile = folder + "/prefs.ini";
    disk.fill();
    QString message;
    whenDialogOpens([&message](TwoButtonDialog* d) {
        message = dialogTitle(d) + ": " + d->findChild<QLabel*>("messageText")->text();
        d->okButton()->click();
    });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Could not save the preferences"));
    clickDrawerEntry(f, "Hide Set Shape"); // remembered at once
    QTRY_VERIFY(!message.isEmpty());
    QVERIFY2(message.startsWith("Preferences not saved: Quillory could not save your preferences "
                                "in " +
                                QDir::toNativeSeparators(f.gdm->settings.storeFile) + ": "),
             qPrintable(message));
    QVERIFY2(message.contains(QRegularExpression("No space left on device|File too large")),
             qPrintable(message));

    // Once in a run: later failures, also the one on closing, go to the diagnostic output only.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Could not save the preferences"));
    clickDrawerEntry(f, "Show Set Shape");
    f.page->resize(1100, 700);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Could not save the preferences"));
    f.page->close();
    QVERIFY(!TwoButtonDialog::current());
    QVERIFY(f.page->isHidden());
}

void TestMainWindow::failedSaveOnClosingIsTold()
{
    // The first failure comes as the window closes (its place changed): told before it goes.
    GuiFixture f;
    const QString folder = f.dir.filePath("full");
    FullDisk disk(folder);
    f.gdm->settings.storeFile = folder + "/prefs.ini";
    f.page->resize(1100, 700);
    disk.fill();
    QString message;
    whenDialogOpens([&message](TwoButtonDialog* d) {
        message = dialogTitle(d);
        d->okButton()->click();
    });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Could not save the preferences"));
    f.page->close();
    QCOMPARE(message, "Preferences not saved");
    QVERIFY(f.page->isHidden());
}

void TestMainWindow::hugeTextsShowTheirStart()
{
    GuiFixture f;
    // Texts of 15 MB: nothing in the window may look at more of them than can be seen.
    const QByteArray huge(15 << 20, 'w');
    writeBytes(f.dir.filePath("songs/0 huge.cho"),
               "{title: 0" + huge + "}\n{artist: " + huge.left(1000) + "x}\n");
    writeBytes(f.dir.filePath("songs/Setlists/Long.txt"), "--- " + huge + " ---\nA\n");
    f.reload();
    QCOMPARE(f.hpm->sourceRows[0].item->title.size(), huge.size() + 1);
    const auto shown = [](RowsModel* model, int row, int role) {
        return model->index(row, 0).siblingAtColumn(model->columnCount() - 5).data(role).toString();
    };
    const QString title = shown(f.page->sourceModel(), 0, Qt::DisplayRole);
    QVERIFY(title.size() <= 4096);
    QVERIFY(title.startsWith("0www"));
    QVERIFY(shown(f.page->sourceModel(), 0, Qt::ToolTipRole).size() <= 4096);
    QVERIFY(f.page->sourceTitleWidth < 100000);
    QVERIFY(f.page->sourceTitleWidth > 2000);

    f.page->loadSetlist("Long");
    QVERIFY(shown(f.page->setlistModel(), 0, Qt::DisplayRole).size() <= 4096);
    QVERIFY(f.page->setlistTitleWidth < 100000);
    f.click(f.page->sourceView(), 0);
    f.page->addSelectedToList();
    QVERIFY(shown(f.page->setlistModel(), 2, Qt::DisplayRole).size() <= 4096);
    QVERIFY(!f.page->grab().isNull()); // and it paints
}

void TestMainWindow::cellsElideWhatDoesNotFit_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "Night river golden road";
    QTest::newRow("kerned pairs") << "AVAWAYAT To Ty Va LT";
    QTest::newRow("wide letters") << "WWWWMMMM mmmm";
    QTest::newRow("accents") << QString::fromUtf8("\xC3\x81guas de Mar\xC3\xA7o \xC3\x9F\xC3\xBF");
    QTest::newRow("ligatures") << QString::fromUtf8("\xEF\xAC\x81ne ffi fl \xCE\xA9mega");
    QTest::newRow("not Latin") << QString::fromUtf8(
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xE3\x81\xAE\xE6\xAD\x8C");
}

void TestMainWindow::cellsElideWhatDoesNotFit()
{
    // A cell draws its whole text when the text fits and the text with an ellipsis when it does
    // not, exactly at the edge: no text runs over into the next cell.
    QFETCH(QString, text);
    GuiFixture f;
    f.hpm->sourceRows[0].item->title = text;
    RowsModel* model = f.page->sourceModel();
    const QModelIndex cell = model->index(0, 0);
    QCOMPARE(model->columnAt(0), RowsModel::title);
    const QFontMetrics metrics(cellFont());
    const int width = metrics.horizontalAdvance(text);
    CellDelegate delegate;
    for (int room : {width - 2, width - 1, width, width + 1, width / 2}) {
        TextCapture device;
        {
            QPainter painter(&device);
            QStyleOptionViewItem option;
            option.rect = QRect(0, 0, room + 10, columns::rowHeight); // 5 pixels aside each end
            delegate.paint(&painter, option, cell);
        }
        QCOMPARE(device.texts.join(QString()), metrics.elidedText(text, Qt::ElideRight, room));
    }
}

void TestMainWindow::modelsAnnounceExactChanges()
{
    GuiFixture f;
    f.page->loadSetlist("Gig"); // One, A, Talk, B
    RowsModel* songs = f.page->sourceModel();
    RowsModel* setlist = f.page->setlistModel();
    struct Spies {
        QSignalSpy changed, inserted, removed, moved, layout;
        explicit Spies(RowsModel* m)
            : changed(m, &QAbstractItemModel::dataChanged),
              inserted(m, &QAbstractItemModel::rowsInserted),
              removed(m, &QAbstractItemModel::rowsRemoved),
              moved(m, &QAbstractItemModel::rowsMoved),
              layout(m, &QAbstractItemModel::layoutChanged)
        {
        }
        // Each signal as "name first-last".
        QStringList seen()
        {
            QStringList out;
            for (const auto& a : std::as_const(changed))
                out << QString("changed %1-%2")
                           .arg(a[0].toModelIndex().row())
                           .arg(a[1].toModelIndex().row());
            for (const auto& a : std::as_const(inserted))
                out << QString("inserted %1-%2").arg(a[1].toInt()).arg(a[2].toInt());
            for (const auto& a : std::as_const(removed))
                out << QString("removed %1-%2").arg(a[1].toInt()).arg(a[2].toInt());
            for (const auto& a : std::as_const(moved))
                out << QString("moved %1 to %2").arg(a[1].toInt()).arg(a[4].toInt());
            if (!layout.isEmpty())
                out << "layout";
            for (QSignalSpy* s : {&changed, &inserted, &removed, &moved, &layout})
                s->clear();
            return out;
        }
    } left(songs), right(setlist);

    f.click(f.page->sourceView(), 3);
    QCOMPARE(left.seen(), QStringList({"changed 3-3"}));
    QCOMPARE(right.seen(), QStringList());
    f.click(f.page->sourceView(), 5, Qt::ShiftModifier);
    QCOMPARE(left.seen(), QStringList({"changed 4-5"}));
    f.page->addSelectedToList();                         // D, E, F at the end
    QCOMPARE(left.seen(), QStringList({"changed 3-5"})); // unselected and marked as used
    QCOMPARE(right.seen(),
             QStringList({"changed 0-0", "inserted 4-6"})); // and the divider's figures
    f.page->onDragAndDrop(0, 3);                            // One behind Talk
    // One moved, and the numbers and figures from there on changed.
    QCOMPARE(right.seen(), QStringList({"changed 2-6", "moved 0 to 3"}));
    // A sort: the same rows in a new order.
    for (int i = 0; i < 6; ++i)
        f.hpm->sourceRows[i].item->tempo = 200 - i;
    f.page->onColumnClicked(Sort::tempo);
    QCOMPARE(left.seen(), QStringList({"layout"}));
    QCOMPARE(right.seen(), QStringList());
    f.click(f.page->setlistView(), 4, {}, 2);
    f.click(f.page->setlistView(), 5, Qt::ShiftModifier, 2);
    right.seen();
    QTest::keyClick(f.page.get(), Qt::Key_Delete);
    QCOMPARE(right.seen(), QStringList({"changed 2-2", "changed 4-4", "removed 4-5"}));
}

void TestMainWindow::folderLoadsInTheBackground()
{
    GuiFixture f;
    QTemporaryDir big;
    for (int i = 0; i < 3000; ++i)
        writeBytes(big.filePath(QString("s%1.cho").arg(i)), "{title: Song}\n{book: Big}\n");
    f.gdm->settings.sources.append({"Big", big.path()});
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
    QCOMPARE(f.hpm->sourceRows.size(), 3000);
    QCOMPARE(f.gdm->settings.currentSource, "Big");
    QVERIFY(f.page->sourceView()->placeholder().isEmpty());

    // Closing while a folder is read does not wait for it.
    f.page->refreshSource();
    QVERIFY(f.page->isLoading());
    QVERIFY(f.page->close());
}

void TestMainWindow::laterLoadTakesThePlace()
{
    GuiFixture f;
    QTemporaryDir b, c;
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
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(titlesOf(f.hpm->sourceRows), QStringList({"C song"}));
    QCOMPARE(f.gdm->settings.currentSource, "C");
    QCOMPARE(f.gdm->getAllSongs().items.size(), 1);
    QCOMPARE(f.gdm->dataLayer.getBookNames(), QStringList({"C book"}));
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
