// The window in little room: the columns that give way first and the titles that stay, the
// summary line that wraps, the splitter between the lists, and a window kept from a larger
// screen.
#include "core/app/window_place.h"
#include "gui_fixture.h"

#include <QHelpEvent>
#include <QLabel>
#include <QSettings>
#include <QSplitter>
#include <QToolButton>
#include <QToolTip>

namespace {

// The widths of a list's columns, by header.
QMap<QString, int> columnWidths(const ListView* view)
{
    QMap<QString, int> widths;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        widths.insert(view->model()->headerData(c, Qt::Horizontal).toString(),
                      view->columnWidth(c));
    return widths;
}

int rowWidth(const ListView* view)
{
    int sum = 0;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        sum += view->columnWidth(c);
    return sum;
}

// Every optional column on and the setlist with a start time, so that it shows Starts too.
struct CrowdedFixture : GuiFixture {
    CrowdedFixture() : GuiFixture({"columnKey=true", "columnCapo=true", "columnTime=true"})
    {
        page->loadSetlist("Gig");
        hpm->setPlan({20 * 3600 + 30 * 60, 75 * 60});
        page->refresh();
    }
};

} // namespace

class TestWindowFit : public QObject {
    Q_OBJECT
private slots:
    void titlesStayInANarrowWindow_data();
    void titlesStayInANarrowWindow();
    void columnsGiveWayInTurn();
    void cutTextsShowWholeInTooltips();
    void summaryLineWraps();
    void splitterPlaceIsKept();
    void fitWindowRect_data();
    void fitWindowRect();
    void windowOpensWithinTheScreen_data();
    void windowOpensWithinTheScreen();
    void menuEntriesReachableInALowWindow();
};

void TestWindowFit::titlesStayInANarrowWindow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("smallest") << QSize(800, 600);
    QTest::newRow("1024") << QSize(1024, 768);
    QTest::newRow("1920") << QSize(1920, 1080);
}

void TestWindowFit::titlesStayInANarrowWindow()
{
    QFETCH(QSize, size);
    CrowdedFixture f;
    // Texts too long for the smaller windows.
    for (const QList<ListViewItem>* rows : {&f.hpm->sourceRows, &f.hpm->setlistRows}) {
        for (const ListViewItem& row : *rows) {
            if (row.item->isSong()) {
                row.item->title = "A title too long for a small window";
                row.item->artist = "An artist of some length too";
            }
        }
    }
    f.page->calcSourceWidths();
    f.page->calcSetlistWidths();
    f.page->resize(size);
    QTest::qWait(20);
    QCOMPARE(f.page->size(), size);
    const double leastTitle = 14 * QFontMetricsF(cellFont()).averageCharWidth();
    for (ListView* view : {f.page->sourceView(), f.page->setlistView()}) {
        const QMap<QString, int> widths = columnWidths(view);
        const QString which = view->objectName();
        QVERIFY2(widths.contains("Starts") == (view == f.page->setlistView()), qPrintable(which));
        // The room for the title's text, without the space at the column's edges.
        QVERIFY2(widths["Title"] - columns::textPadding >= leastTitle,
                 qPrintable(QString("%1: Title %2").arg(which).arg(widths["Title"])));
        QVERIFY2(widths["Artist"] > 0, qPrintable(which));
        // Nothing stands beyond the list's right edge.
        QVERIFY2(rowWidth(view) <= view->viewport()->width(),
                 qPrintable(QString("%1: %2 of %3")
                                .arg(which)
                                .arg(rowWidth(view))
                                .arg(view->viewport()->width())));
        if (size.width() >= 1920) {
            // Room enough: every column has its usual width, Title and Artist take the rest.
            QCOMPARE(widths["Key"], columns::keyWidth);
            QCOMPARE(widths["Duration"], columns::durationWidth);
            const bool songs = view == f.page->sourceView();
            QVERIFY(widths["Title"] >=
                    int(songs ? f.page->sourceTitleWidth : f.page->setlistTitleWidth));
            QVERIFY(widths["Artist"] >=
                    int(songs ? f.page->sourceArtistWidth : f.page->setlistArtistWidth));
            QVERIFY(rowWidth(view) >= view->viewport()->width() - 2);
        }
    }
}

void TestWindowFit::columnsGiveWayInTurn()
{
    // The optional columns narrow to their headers first, then Artist; the standard columns keep
    // their widths as long as Title and Artist can give.
    std::vector<ColumnRoom> rooms{
        {ColumnRoom::Kind::fixed, 35, 0, 0},      {ColumnRoom::Kind::title, 300, 108, 0},
        {ColumnRoom::Kind::artist, 200, 42, 0},   {ColumnRoom::Kind::optional, 50, 25, 20},
        {ColumnRoom::Kind::standard, 65, 52, 35}, {ColumnRoom::Kind::optional, 55, 39, 35},
    };
    // Wide: the extra room goes to Title and Artist in proportion.
    QCOMPARE(fitColumns(rooms, 805), (std::vector<int>{35, 360, 240, 50, 65, 55}));
    // The optional columns give their 41 pixels first, Title and Artist keep theirs.
    QCOMPARE(fitColumns(rooms, 705 - 41), (std::vector<int>{35, 300, 200, 25, 65, 39}));
    // Then Title and Artist share what is left in proportion ...
    QCOMPARE(fitColumns(rooms, 164 + 250), (std::vector<int>{35, 150, 100, 25, 65, 39}));
    // ... until Title is down to its least width, and Artist gives the rest ...
    QCOMPARE(fitColumns(rooms, 164 + 170), (std::vector<int>{35, 108, 62, 25, 65, 39}));
    // ... down to its own least width; the standard columns go to their headers next ...
    QCOMPARE(fitColumns(rooms, 164 + 150 - 13), (std::vector<int>{35, 108, 42, 25, 52, 39}));
    // ... then every column to its content, cutting the headers; Artist goes before Title.
    QCOMPARE(fitColumns(rooms, 35 + 108 + 42 + 20 + 35 + 35),
             (std::vector<int>{35, 108, 42, 20, 35, 35}));
    QCOMPARE(fitColumns(rooms, 35 + 108 + 20 + 35 + 35),
             (std::vector<int>{35, 108, 0, 20, 35, 35}));
    QCOMPARE(fitColumns(rooms, 35 + 8 + 20 + 35 + 35), (std::vector<int>{35, 8, 0, 20, 35, 35}));
    QCOMPARE(fitColumns(rooms, 0), (std::vector<int>{35, 0, 0, 20, 35, 35}));
}

void TestWindowFit::cutTextsShowWholeInTooltips()
{
    CrowdedFixture f;
    f.page->resize(800, 600);
    QTest::qWait(20);
    ListView* view = f.page->setlistView();
    const auto tipAt = [](QWidget* widget, const QPoint& pos) {
        QToolTip::hideText(); // it fades out
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
            return QStringLiteral("<the last tooltip stays>");
        QHelpEvent help(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
        QApplication::sendEvent(widget, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // A header cut to fit, and one that is whole.
    QHeaderView* header = view->horizontalHeader();
    const auto headerTip = [&](int column) {
        return tipAt(header->viewport(),
                     QPoint(header->sectionViewportPosition(column) + 2, header->height() / 2));
    };
    const QMap<QString, int> widths = columnWidths(view);
    int cut = -1;
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        if (view->model()->headerData(c, Qt::Horizontal).toString() == "Duration")
            cut = c;
    }
    QVERIFY2(widths["Duration"] < columns::durationWidth, "the header is not cut");
    QCOMPARE(headerTip(cut), QString("Duration"));
    QCOMPARE(headerTip(0), QString()); // "#"
    // A key too long for its cell; a short one has no tooltip.
    int keyColumn = -1;
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        if (f.page->setlistModel()->columnAt(c) == RowsModel::key)
            keyColumn = c;
    }
    f.hpm->setlistRows[1].item->key = "Ebmaj7(add9)";
    f.hpm->setlistRows[3].item->key = "E";
    view->viewport()->update();
    QCOMPARE(tipAt(view->viewport(), f.cellCenter(view, 1, keyColumn)), QString("Ebmaj7(add9)"));
    QCOMPARE(tipAt(view->viewport(), f.cellCenter(view, 3, keyColumn)), QString());
}

void TestWindowFit::summaryLineWraps()
{
    CrowdedFixture f;
    f.page->resize(800, 600);
    QTest::qWait(20);
    auto* summary = f.page->findChild<QLabel*>("summary");
    QVERIFY(summary->text().contains(QString::fromUtf8("20:30\u2013")));
    // Too long for one line at this width: it takes two, all of it in sight.
    const int line = QFontMetrics(summary->font()).height();
    QVERIFY2(summary->height() >= summary->heightForWidth(summary->width()),
             qPrintable(QString("%1 of %2")
                            .arg(summary->height())
                            .arg(summary->heightForWidth(summary->width()))));
    QVERIFY(summary->height() >= 2 * line);
    // The hint lines under the lists stay level: the song list makes room beside the longer
    // summary.
    const auto hintLines = [&] {
        QList<int> tops;
        for (const QLabel* label : f.page->findChildren<QLabel*>())
            if (label->isVisible() && label->text().startsWith("---"))
                tops.append(label->mapTo(f.page.get(), QPoint(0, 0)).y());
        return tops;
    };
    QCOMPARE(hintLines().size(), 2);
    QCOMPARE(hintLines().first(), hintLines().last());
    // Wide: one line again.
    f.page->resize(1600, 700);
    QTest::qWait(20);
    QVERIFY(summary->height() < 2 * line);
    QCOMPARE(hintLines().first(), hintLines().last());
}

void TestWindowFit::splitterPlaceIsKept()
{
    GuiFixture f({"listSplit=0.4"});
    auto* split = f.page->findChild<QSplitter*>();
    QVERIFY(split);
    QWidget* songs = split->widget(0);
    QWidget* setlist = split->widget(1);
    const auto share = [&] { return double(songs->width()) / (songs->width() + setlist->width()); };
    QVERIFY2(qAbs(share() - 0.4) < 0.01, qPrintable(QString::number(share())));
    // The share stays when the window changes its size.
    f.page->resize(1600, 700);
    QTest::qWait(20);
    QVERIFY2(qAbs(share() - 0.4) < 0.01, qPrintable(QString::number(share())));

    // Dragged 100 pixels to the right: the song list is wider, the setlist narrower, and the
    // lists lay their columns out anew.
    QSplitterHandle* handle = split->handle(1);
    const int songsBefore = songs->width();
    const int titleBefore = f.page->sourceView()->shownTextWidths().first;
    const QPoint grip(handle->width() / 2, handle->height() / 2);
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + QPoint(100, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(100, 0));
    QTest::qWait(20);
    QCOMPARE(songs->width(), songsBefore + 100);
    QVERIFY(f.page->sourceView()->shownTextWidths().first > titleBefore);
    // Neither list can be squeezed out of sight.
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + QPoint(2000, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(2000, 0));
    QVERIFY(setlist->width() >= 300);
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip - QPoint(2000, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(2000, 0));
    QVERIFY(songs->width() >= 300);
    // The place is kept in the settings with the window's.
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + QPoint(400, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(400, 0));
    const double kept = share();
    QVERIFY(f.page->close());
    QSettings stored(f.ini, QSettings::IniFormat);
    QVERIFY2(qAbs(stored.value("listSplit").toDouble() - kept) < 0.01,
             qPrintable(stored.value("listSplit").toString()));
}

void TestWindowFit::fitWindowRect_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");
    const QRect laptop(0, 0, 1280, 720);
    QTest::newRow("fits") << QRect(100, 50, 900, 600) << laptop << QRect(100, 50, 900, 600);
    QTest::newRow("fills it exactly") << laptop << laptop << laptop;
    QTest::newRow("twice the scale") << QRect(0, 0, 1920, 1080) << laptop << laptop;
    QTest::newRow("kept from a larger monitor")
        << QRect(600, 300, 1900, 1000) << laptop << QRect(0, 0, 1280, 720);
    QTest::newRow("too wide only") << QRect(40, 30, 1500, 600) << laptop << QRect(0, 30, 1280, 600);
    QTest::newRow("too tall only") << QRect(40, 30, 900, 800) << laptop << QRect(40, 0, 900, 720);
    QTest::newRow("over the right edge")
        << QRect(1000, 100, 800, 600) << laptop << QRect(480, 100, 800, 600);
    QTest::newRow("over the bottom edge")
        << QRect(10, 500, 800, 600) << laptop << QRect(10, 120, 800, 600);
    QTest::newRow("above and left of it")
        << QRect(-50, -20, 800, 600) << laptop << QRect(0, 0, 800, 600);
    // A panel at the top, and a second monitor to the right of the first.
    QTest::newRow("below a panel")
        << QRect(0, 0, 800, 600) << QRect(0, 32, 1280, 688) << QRect(0, 32, 800, 600);
    QTest::newRow("second monitor")
        << QRect(2000, 900, 1000, 800) << QRect(1280, 0, 1920, 1080) << QRect(2000, 280, 1000, 800);
    QTest::newRow("larger than the second monitor")
        << QRect(1300, 0, 2560, 1440) << QRect(1280, 0, 1920, 1080) << QRect(1280, 0, 1920, 1080);
    QTest::newRow("no area known") << QRect(10, 10, 900, 700) << QRect() << QRect(10, 10, 900, 700);
}

void TestWindowFit::fitWindowRect()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QFETCH(QRect, expected);
    QCOMPARE(::fitWindowRect(frame, available), expected);
}

void TestWindowFit::windowOpensWithinTheScreen_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("stored");
    // 2,560 by 1,440 at twice the scale is 1,280 by 720 of the window's pixels.
    QTest::newRow("twice the scale") << QRect(0, 0, 1280, 720) << 2.0 << QRect(0, 0, 1920, 1080);
    QTest::newRow("from a larger monitor")
        << QRect(0, 0, 1366, 768) << 1.0 << QRect(900, 500, 1800, 1000);
}

void TestWindowFit::windowOpensWithinTheScreen()
{
    QFETCH(QRect, screen);
    QFETCH(QRect, stored);
    QTemporaryDir dir;
    const QString ini = dir.filePath("prefs.ini");
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("winX", stored.x());
        s.setValue("winY", stored.y());
        s.setValue("winWidth", stored.width());
        s.setValue("winHeight", stored.height());
    }
    QVERIFY(useScreen(screen));
    ServiceLocator::reset();
    std::unique_ptr<QWidget> window(startUp(ini));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QRect available = window->screen()->availableGeometry();
    QCOMPARE(available, screen);
    // All of the window is in sight, frame and command bar included, and it uses the screen.
    QVERIFY2(available.contains(window->frameGeometry()),
             qPrintable(QString("%1,%2 %3x%4")
                            .arg(window->frameGeometry().x())
                            .arg(window->frameGeometry().y())
                            .arg(window->frameGeometry().width())
                            .arg(window->frameGeometry().height())));
    QCOMPARE(window->frameGeometry().size(), available.size());
    for (const char* name : {"buttonClear", "buttonPrint"}) {
        auto* button = window->findChild<QToolButton*>(name);
        QVERIFY(button && button->isVisible());
        const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
        QVERIFY2(available.contains(onScreen), name);
    }
    QVERIFY(window->close());
    window.reset();
    ServiceLocator::reset();
    useUsualScreen();
}

// In the lowest window every entry of the menu can be reached and seen whole: the entries scroll
// under the header instead of being pressed together or cut off at the bottom.
void TestWindowFit::menuEntriesReachableInALowWindow()
{
    GuiFixture f;
    f.page->resize(800, 600);
    QApplication::setActiveWindow(f.page.get());
    f.page->drawer()->open();
    QWidget* panel = f.page->drawer()->panel();
    const QList<QToolButton*> entries = panel->findChildren<QToolButton*>("drawerEntry");
    QVERIFY(entries.size() >= 10);
    const QRect header = panel->findChild<QLabel*>("drawerHeader")->geometry();
    // Down after Down from the first entry, as the keyboard goes; each in view when reached.
    QSet<QWidget*> seen;
    for (;;) {
        auto* entry = qobject_cast<QToolButton*>(QApplication::focusWidget());
        if (!entries.contains(entry) || seen.contains(entry))
            break; // past the last entry
        seen.insert(entry);
        const QRect shown(entry->mapTo(panel, QPoint(0, 0)), entry->size());
        QVERIFY2(panel->rect().contains(shown) && !shown.intersects(header),
                 qPrintable(entry->text()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    }
    for (QToolButton* entry : entries)
        QVERIFY2(!entry->isEnabled() || seen.contains(entry), qPrintable(entry->text()));
    f.page->drawer()->close();
}

QTEST_MAIN(TestWindowFit)
#include "tst_window_fit.moc"
