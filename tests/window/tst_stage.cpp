// The stage view: a song fitted to the screen, the keys and pedals that turn its pages, what the
// header and footer say at a given time, and the window it leaves as it was.
#include "core/chart/chart_reader.h"
#include "core/setlist/stage_plan.h"
#include "gui_fixture.h"
#include "pages/stage/stage_view.h"

#include <QDir>

namespace {

// A song file with pairs of chord and lyric lines of width characters, in a verse.
QByteArray songText(const QString& title, const QString& key, int pairs, int width)
{
    QByteArray text =
        QString("{title: %1}\n{key: %2}\n{start_of_verse}\n").arg(title, key).toUtf8();
    for (int i = 0; i < pairs; ++i) {
        QByteArray line = "[G]" + QByteArray("la ").repeated(width / 3);
        text += line.left(width + 3) + "\n";
    }
    return text + "{end_of_verse}\n";
}

SetlistItemPtr songEntry(const QString& file, const QString& title, const QString& key = {},
                         int transpose = 0)
{
    auto item = SetlistItem::song(file, title, "", "", 180, 3, 100);
    item->key = key;
    item->transpose = qint8(transpose);
    return item;
}

} // namespace

class TestStage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { useUsualScreen(); }
    void fitting_data();
    void fitting();
    void keysAndPedals();
    void nextAndPlan();
    void playFromTheWindow();
};

void TestStage::fitting_data()
{
    QTest::addColumn<int>("pairs");
    QTest::addColumn<int>("width");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<bool>("largest");   // at the largest size
    QTest::addColumn<int>("minColumns"); // of the first page
    QTest::addColumn<int>("maxColumns");
    QTest::addColumn<bool>("paged");   // more than one page
    QTest::addColumn<bool>("smaller"); // below the smallest size, for lines wider than the area
    QTest::newRow("short song at the largest size")
        << 6 << 30 << QSize(1600, 900) << true << 1 << 1 << false << false;
    QTest::newRow("long song in columns")
        << 40 << 24 << QSize(1900, 900) << false << 2 << 3 << false << false;
    QTest::newRow("lines wider than the screen set smaller")
        << 30 << 90 << QSize(1000, 700) << false << 1 << 1 << true << true;
    QTest::newRow("very long song in pages")
        << 300 << 30 << QSize(1000, 700) << false << 1 << 3 << true << false;
    QTest::newRow("small screen") << 20 << 40 << QSize(640, 400) << false << 1 << 1 << true
                                  << false;
}

// One size for the whole song, the largest that fits; columns before pages; pages split between
// blocks, never inside a chord and lyric pair or after a section's label.
void TestStage::fitting()
{
    QFETCH(int, pairs);
    QFETCH(int, width);
    QFETCH(QSize, area);
    QFETCH(bool, largest);
    QFETCH(int, minColumns);
    QFETCH(int, maxColumns);
    QFETCH(bool, paged);
    QFETCH(bool, smaller);
    const chart::Chart chart = chart::parseChart(songText("S", "G", pairs, width));
    const QList<stage::Block> blocks = stage::blocksOf(chart);
    const stage::Fit fit = stage::fitBlocks(blocks, area, 18, 40);
    QCOMPARE(fit.pointSize == 40, largest);
    QCOMPARE(fit.pages.size() > 1, paged);
    if (paged)
        QCOMPARE(fit.pointSize < 18, smaller);
    if (!paged || !smaller)
        QVERIFY(fit.pointSize >= 18);
    // No line is wider than its column.
    const qreal charWidth = QFontMetricsF(stage::stageFont(fit.pointSize)).horizontalAdvance(u'M');
    qsizetype widest = 0;
    for (const stage::Block& b : blocks) {
        for (const stage::Line& l : b.lines)
            widest = std::max(widest, l.text.size());
    }
    QVERIFY(widest * charWidth <= area.width());
    QVERIFY2(fit.pages[0].size() >= minColumns && fit.pages[0].size() <= maxColumns,
             qPrintable(QString::number(fit.pages[0].size())));
    // Every block once, in order; each column within the area's height.
    const qreal lineHeight = QFontMetricsF(stage::stageFont(fit.pointSize)).lineSpacing();
    int next = 0;
    for (const auto& page : fit.pages) {
        for (const stage::Column& column : page) {
            QCOMPARE(column.first, next);
            int lines = 0;
            for (int b = column.first; b < column.end; ++b)
                lines += int(blocks[b].lines.size());
            QVERIFY(lines * lineHeight <= area.height() || column.end - column.first == 1);
            next = column.end;
        }
    }
    QCOMPARE(next, int(blocks.size()));
    // The label stands in one block with the first line; a chord line with its lyric line.
    QCOMPARE(blocks[0].lines.size(), 3);
    QCOMPARE(blocks[0].lines[0].text, "Verse");
    QCOMPARE(blocks[0].lines[1].kind, stage::Line::Kind::Chords);
    QCOMPARE(blocks[1].lines.size(), 2);
}

void TestStage::keysAndPedals()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("long.cho"), songText("Long", "G", 300, 30));
    writeBytes(dir.filePath("short.cho"), songText("Short", "C", 4, 20));
    StageView::Setup setup;
    setup.rows = {ListViewItem(songEntry("short.cho", "Short", "C")),
                  ListViewItem(SetlistItem::nonSong("Set 2", "", true)),
                  ListViewItem(songEntry("long.cho", "Long", "G")),
                  ListViewItem(SetlistItem::nonSong("Tune guitar", "", false)),
                  ListViewItem(songEntry("short.cho", "Short", "C"))};
    setup.folder = dir.path();
    StageView view(setup, 0);
    view.resize(1000, 700);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.row(), 0);
    QCOMPARE(view.windowTitle(), QString::fromUtf8("Stage \u2014 Short (1 of 3) \u2014 Quillory"));
    QCOMPARE(view.accessibleName(), view.windowTitle());

    // Forward keys, one press one step; a held key (repeats) counts once.
    QTest::keyClick(&view, Qt::Key_Space);
    QCOMPARE(view.row(), 1);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&view, &repeat);
    QCOMPARE(view.row(), 1);
    QTest::keyClick(&view, Qt::Key_PageDown);
    QCOMPARE(view.row(), 2);
    QVERIFY(view.pageCount() > 1); // the long song in pages
    QCOMPARE(view.page(), 0);
    QTest::keyClick(&view, Qt::Key_Right);
    QCOMPARE(view.page(), 1);
    QTest::keyClick(&view, Qt::Key_Left);
    QTest::keyClick(&view, Qt::Key_Up);
    QCOMPARE(view.row(), 1);
    // Back into a song comes to its last page.
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_Space, Qt::ShiftModifier);
    QCOMPARE(view.row(), 1);
    QTest::keyClick(&view, Qt::Key_End);
    QCOMPARE(view.row(), 4);
    QTest::keyClick(&view, Qt::Key_Up);
    QTest::keyClick(&view, Qt::Key_Up);
    QCOMPARE(view.row(), 2);
    QCOMPARE(view.page(), view.pageCount() - 1);
    QTest::keyClick(&view, Qt::Key_Home);
    QCOMPARE(view.row(), 0);

    // A number and Return: that song; a number beyond the songs goes nowhere.
    QTest::keyClicks(&view, "3");
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(view.row(), 4);
    QTest::keyClicks(&view, "12");
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(view.row(), 4);

    // The pointer: the left third back, the right third forward, the middle nothing.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(100, 300));
    QCOMPARE(view.row(), 3);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(500, 300));
    QCOMPARE(view.row(), 3);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(900, 300));
    QCOMPARE(view.row(), 4);

    // A pedal's keys from the settings turn too, and once when held.
    StageView::Setup pedal = setup;
    pedal.forwardKeys = {QKeySequence(Qt::Key_B)};
    pedal.backKeys = {QKeySequence(Qt::Key_A)};
    StageView withPedal(pedal, 0);
    withPedal.resize(1000, 700);
    withPedal.show();
    QApplication::setActiveWindow(&withPedal);
    QVERIFY(QTest::qWaitForWindowActive(&withPedal));
    QTest::keyClick(&withPedal, Qt::Key_B);
    QTest::keyClick(&withPedal, Qt::Key_B);
    QCOMPARE(withPedal.row(), 2);
    QTest::keyClick(&withPedal, Qt::Key_A);
    QCOMPARE(withPedal.row(), 1);
    withPedal.close();

    // Escape clears typed digits first, then leaves.
    QSignalSpy left(&view, &StageView::left);
    QTest::keyClicks(&view, "2");
    QTest::keyClick(&view, Qt::Key_Escape);
    QCOMPARE(left.count(), 0);
    QTest::keyClick(&view, Qt::Key_Escape);
    QCOMPARE(left.count(), 1);
}

void TestStage::nextAndPlan()
{
    // A set that starts at 21:00: the divider's section after a break of 5:00.
    auto opener = SetlistItem::nonSong("Set 1", "", true);
    opener->target = 600;
    QList<ListViewItem> rows{ListViewItem(opener),
                             ListViewItem(songEntry("a.cho", "Harbour Lights", "G", 2)),
                             ListViewItem(SetlistItem::nonSong("Tune guitar", "", false)),
                             ListViewItem(songEntry("b.cho", "Quiet", "")),
                             ListViewItem(SetlistItem::nonSong("Set 2", "", true))};
    rows[0].clock = 21 * 3600;
    rows[1].clock = 21 * 3600;
    rows[3].clock = 21 * 3600 + 180;
    rows[4].clock = 21 * 3600 + 360;
    QCOMPARE(stage::nextText(rows, 0), "Next: Harbour Lights (A)");
    QCOMPARE(stage::nextText(rows, 1), "Next: Tune guitar");
    QCOMPARE(stage::nextText(rows, 2), "Next: Quiet");
    QCOMPARE(stage::nextText(rows, 3), "Next: Set 2");
    QCOMPARE(stage::nextText(rows, 4), "End of the set");
    QCOMPARE(stage::counter(rows, 3), "2 / 2");
    QCOMPARE(stage::counter(rows, 2), "");
    QCOMPARE(stage::facts(*rows[1].item), QString::fromUtf8("Key A (+2) \u00B7 Tempo 100"));

    // Reached the first song at 21:02:10, the instruction at 21:05, now 21:06:30.
    QList<std::optional<qint64>> reached(rows.size());
    reached[0] = 21 * 3600 + 130;
    reached[1] = 21 * 3600 + 130;
    reached[2] = 21 * 3600 + 300;
    const qint64 now = 21 * 3600 + 390;
    const stage::Standing first = stage::standing(rows, reached, 1, now);
    QCOMPARE(*first.behind, 130);
    QCOMPARE(stage::standingText(rows, first),
             QString::fromUtf8("Set 1 4:20 of 10:00 \u00B7 +2:10 behind"));
    // An instruction keeps to the planned start of the song after it: 21:03, reached 21:05.
    QCOMPARE(*stage::standing(rows, reached, 2, now).behind, 120);
    reached[3] = 21 * 3600 + 100;
    QVERIFY(
        stage::standingText(rows, stage::standing(rows, reached, 3, now)).endsWith("1:20 ahead"));
    // Without a start time there is no plan to be behind, only the section's target.
    for (ListViewItem& r : rows)
        r.clock.reset();
    QCOMPARE(stage::standingText(rows, stage::standing(rows, reached, 1, now)),
             "Set 1 4:20 of 10:00");
    // After midnight the clock goes on from the set's day.
    QCOMPARE(stage::secondsOfSet(600, 23 * 3600), 24 * 3600 + 600);
    QCOMPARE(stage::secondsOfSet(22 * 3600, 21 * 3600), 22 * 3600);

    // The view shows them at the clock it is given.
    QTemporaryDir dir;
    writeBytes(dir.filePath("a.cho"), songText("Harbour Lights", "G", 4, 20));
    StageView::Setup setup;
    setup.rows = rows;
    setup.rows[1].clock = 21 * 3600;
    setup.folder = dir.path();
    setup.now = [] { return QDateTime(QDate(2026, 5, 1), QTime(21, 2, 10)); };
    StageView view(setup, 1);
    view.resize(1000, 700);
    QCOMPARE(view.nextText(), "Next: Tune guitar");
    QCOMPARE(view.standingText(), QString::fromUtf8("Set 1 0:00 of 10:00 \u00B7 +2:10 behind"));
}

// F5 plays the setlist from the current row; leaving gives the window back as it was.
void TestStage::playFromTheWindow()
{
    GuiFixture f;
    f.page->loadSetlist("Gig"); // One, A, Talk, B
    ListView* setlist = f.page->setlistView();
    setlist->setFocus();
    setlist->setCurrentRow(1);
    const QList<ListViewItem> before = f.hpm->setlistRows;
    QTest::keyClick(setlist, Qt::Key_F5);
    StageView* stage = f.page->stageView();
    QVERIFY(stage);
    QVERIFY(stage->isFullScreen());
    QCOMPARE(stage->row(), 1);
    QCOMPARE(stage->counterText(), "1 / 2");
    QTest::keyClick(stage, Qt::Key_Space);
    QTest::keyClick(stage, Qt::Key_Escape);
    QTRY_VERIFY(!f.page->stageView());
    QApplication::setActiveWindow(f.page.get());
    QCOMPARE(QApplication::focusWidget(), setlist);
    QCOMPARE(f.hpm->setlistRows, before);
    QVERIFY(!f.hpm->modified);
}

QTEST_MAIN(TestStage)
#include "tst_stage.moc"
