// The song pane beside the setlist: what it shows for the current row of either list, when it
// reads the song file, its place in the window, and the layout of a chart in it.

#include "command_helpers.h"
#include "gui_fixture.h"
#include "pages/home_page/list_area.h"
#include "pages/home_page/song_pane.h"
#include "pages/theme.h"
#include "paper/chart_view.h"

#include "core/chart/chart_reader.h"

#include <QScrollBar>

namespace {

// A song file with chords, sections and a comment.
QByteArray chartFile(const QString& title, const QString& key = "G")
{
    return QString("{title: %1}\n{artist: Artist %1}\n{key: %2}\n{duration: 100}\n"
                   "{comment: Slowly}\n[G]Hello [C]world\n{start_of_chorus}\n[D]Sing [G]on\n"
                   "{end_of_chorus}\n")
        .arg(title, key)
        .toUtf8();
}

QString shownTitle(SongPane* pane)
{
    return pane->chart() ? pane->chart()->info.title : "<" + pane->message() + ">";
}

QString shownKey(SongPane* pane)
{
    return pane->chart() ? pane->chart()->info.key : QString("<no chart>");
}

QStringList chordRuns(const chartview::Layout& layout)
{
    QStringList chords;
    for (const chartview::Block& block : layout.blocks) {
        for (const chartview::Run& run : block.runs) {
            if (run.ink == chartview::Ink::Chord)
                chords << run.text;
        }
    }
    return chords;
}

void restart(GuiFixture& f)
{
    f.setlistTester.reset();
    f.sourceTester.reset();
    f.page.reset();
    ServiceLocator::reset();
    f.page.reset(static_cast<MyHomePage*>(startUp(f.ini)));
    QSignalSpy loaded(f.page.get(), &MyHomePage::sourceLoaded);
    QVERIFY(QTest::qWaitForWindowExposed(f.page.get()));
    QVERIFY(loaded.wait(5000));
    f.hpm = f.page->hpm;
    f.gdm = f.page->gdm;
}

} // namespace

class TestSongPane : public QObject {
    Q_OBJECT
private slots:
    void hiddenUntilAskedAndRemembered();
    void followsTheCurrentRowOfEitherList();
    void setlistEntryShownTransposed();
    void fileReadWhenShown();
    void scrolledFromTheKeyboard();
    void paneWidth_data();
    void paneWidth();
    void chordsNeverOverlap_data();
    void chordsNeverOverlap();
    void blocksKeepLabelsWithTheirLines();
};

void TestSongPane::hiddenUntilAskedAndRemembered()
{
    GuiFixture f;
    SongPane* pane = f.page->songPane();
    QVERIFY(!pane->isVisible());
    const int listWidth = f.page->setlistView()->width();
    // Hidden, the pane reads nothing however the rows move.
    f.click(f.page->sourceView(), 2);
    QTest::keyClick(f.page->sourceView(), Qt::Key_Down);
    QTest::qWait(20);
    QCOMPARE(pane->filesRead(), 0);

    QTest::keyClick(f.page->sourceView(), Qt::Key_F3);
    QVERIFY(pane->isVisible());
    QTRY_COMPARE(shownTitle(pane), QString("D"));
    QVERIFY(f.page->setlistView()->width() < listWidth);
    QCOMPARE(QSettings(f.ini, QSettings::IniFormat).value("showSongPane").toBool(), true);

    clickDrawerEntry(f, "Hide Song");
    QVERIFY(!pane->isVisible());
    QCOMPARE(f.page->setlistView()->width(), listWidth);
    QCOMPARE(QSettings(f.ini, QSettings::IniFormat).value("showSongPane").toBool(), false);
    clickDrawerEntry(f, "Show Song");
    QVERIFY(pane->isVisible());

    restart(f);
    QVERIFY(f.page->songPane()->isVisible());
    f.page->drawer()->open();
    QStringList entries;
    for (auto* b : f.page->drawer()->panel()->findChildren<QToolButton*>("drawerEntry"))
        entries << b->text();
    f.page->drawer()->close();
    QVERIFY2(entries.contains("Hide Song"), qPrintable(entries.join(", ")));
}

void TestSongPane::followsTheCurrentRowOfEitherList()
{
    GuiFixture f({"showSongPane=true"});
    f.page->loadSetlist("Gig"); // --- One ---, A, - Talk -, B
    SongPane* pane = f.page->songPane();
    ListView* songs = f.page->sourceView();
    ListView* setlist = f.page->setlistView();
    QTRY_COMPARE(shownTitle(pane), QString("<No song selected>"));

    f.click(songs, 2);
    QTRY_COMPARE(shownTitle(pane), QString("C"));
    QTest::keyClick(songs, Qt::Key_Down);
    QTRY_COMPARE(shownTitle(pane), QString("D"));

    f.click(setlist, 1);
    QTRY_COMPARE(shownTitle(pane), QString("A"));
    QTest::keyClick(setlist, Qt::Key_Down); // the instruction
    QTRY_COMPARE(shownTitle(pane), QString("<No song selected>"));
    QTest::keyClick(setlist, Qt::Key_Down);
    QTRY_COMPARE(shownTitle(pane), QString("B"));
    QTest::keyClick(setlist, Qt::Key_Home); // the divider
    QTRY_COMPARE(shownTitle(pane), QString("<No song selected>"));

    // The keyboard back in the song list: its current row again.
    songs->setFocus();
    QTRY_COMPARE(shownTitle(pane), QString("D"));
    QCOMPARE(pane->followedList(), songs);

    // The pane takes the keyboard after the setlist's commands, and keeps showing the setlist's
    // current row, which the keyboard passed last.
    f.click(setlist, 3);
    QTRY_COMPARE(shownTitle(pane), QString("B"));
    QVERIFY(tabTo("songPane"));
    QCOMPARE(pane->followedList(), setlist);
    QCOMPARE(shownTitle(pane), QString("B"));
    QCOMPARE(pane->accessibleName(), QString("Song: B"));
}

void TestSongPane::setlistEntryShownTransposed()
{
    GuiFixture f({"showSongPane=true"});
    writeBytes(f.dir.filePath("songs/A.cho"), chartFile("A"));
    writeBytes(f.dir.filePath("songs/Setlists/Gig.txt"), "A\n/transpose +2\nB\n");
    f.reload();
    f.page->loadSetlist("Gig");
    SongPane* pane = f.page->songPane();

    f.click(f.page->setlistView(), 0);
    QTRY_COMPARE(shownTitle(pane), QString("A"));
    QCOMPARE(shownKey(pane), QString("A"));
    QCOMPARE(chordRuns(pane->chartLayout()), QStringList({"A", "D", "E", "A"}));
    // The facts say the key reached and the move.
    bool facts = false;
    for (const chartview::Run& run : pane->chartLayout().blocks.first().runs)
        facts = facts || (run.ink == chartview::Ink::Facts && run.text.contains("Key A") &&
                          run.text.contains("Transposed +2"));
    QVERIFY(facts);

    // The song itself, in the song list, as written.
    f.click(f.page->sourceView(), 0);
    QTRY_COMPARE(shownKey(pane), QString("G"));
    QCOMPARE(chordRuns(pane->chartLayout()), QStringList({"G", "C", "D", "G"}));

    // The entry's transposition changes: the pane follows without another click.
    f.click(f.page->setlistView(), 0);
    QTRY_COMPARE(shownKey(pane), QString("A"));
    // (A setlist's song entry is its own copy of the song.)
    f.hpm->setlistRows[0].item->transpose = -2;
    RowsModel* model = f.page->setlistModel();
    emit model->dataChanged(model->index(0, 0), model->index(0, model->columnCount() - 1));
    QTRY_COMPARE(shownKey(pane), QString("F"));
}

void TestSongPane::fileReadWhenShown()
{
    GuiFixture f({"showSongPane=true"});
    SongPane* pane = f.page->songPane();
    ListView* songs = f.page->sourceView();
    f.click(songs, 0);
    QTRY_COMPARE(shownTitle(pane), QString("A"));

    // Changed on disk after the load: the new text shows when the row becomes current.
    writeBytes(f.dir.filePath("songs/A.cho"), chartFile("A changed"));
    f.click(songs, 1);
    QTRY_COMPARE(shownTitle(pane), QString("B"));
    f.click(songs, 0);
    QTRY_COMPARE(shownTitle(pane), QString("A changed"));

    // Rows passed within one turn of the event loop (a held key) are not read; the row the
    // keys stop on is, once.
    const int before = pane->filesRead();
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(songs, Qt::Key_Down);
    QTRY_COMPARE(shownTitle(pane), QString("E"));
    QTest::qWait(20);
    QCOMPARE(pane->filesRead(), before + 1);

    // A file that cannot be read says why in the pane; no dialog opens.
    QVERIFY(QFile::remove(f.dir.filePath("songs/B.cho")));
    QVERIFY(QDir().mkpath(f.dir.filePath("songs/B.cho")));
    f.click(songs, 1);
    QTRY_VERIFY(pane->message().startsWith("Could not read B.cho: "));
    QVERIFY(!pane->chart());

    // Hidden, the pane reads nothing.
    QTest::keyClick(songs, Qt::Key_F3);
    QVERIFY(!pane->isVisible());
    const int read = pane->filesRead();
    f.click(songs, 3);
    QTest::keyClick(songs, Qt::Key_Down);
    QTest::qWait(20);
    QCOMPARE(pane->filesRead(), read);
    // Shown again: the current row's song.
    QTest::keyClick(songs, Qt::Key_F3);
    QTRY_COMPARE(shownTitle(pane), QString("E"));
}

void TestSongPane::scrolledFromTheKeyboard()
{
    GuiFixture f({"showSongPane=true"});
    QByteArray song = "{title: Long}\n";
    for (int i = 0; i < 80; ++i)
        song += "[G]Line " + QByteArray::number(i) + " of a [C]long song\n";
    writeBytes(f.dir.filePath("songs/A.cho"), song);
    SongPane* pane = f.page->songPane();
    f.click(f.page->sourceView(), 0);
    QTRY_COMPARE(shownTitle(pane), QString("Long"));
    QScrollBar* bar = pane->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    pane->setFocus();
    QTest::keyClick(pane, Qt::Key_End);
    QCOMPARE(bar->value(), bar->maximum());
    QTest::keyClick(pane, Qt::Key_Home);
    QCOMPARE(bar->value(), 0);
    QTest::keyClick(pane, Qt::Key_PageDown);
    QVERIFY(bar->value() > 0);
    // Another song starts at its top.
    f.click(f.page->sourceView(), 1);
    QTRY_COMPARE(shownTitle(pane), QString("B"));
    QCOMPARE(bar->value(), 0);
}

void TestSongPane::paneWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("pane");
    // The lists keep the 800 pixels of the narrowest window.
    QTest::newRow("too narrow for both: left out") << 800 << 0;
    QTest::newRow("not room for the least pane") << 1039 << 0;
    QTest::newRow("room for the least pane") << 1040 << 240;
    QTest::newRow("the lists keep their room") << 1100 << 300;
    QTest::newRow("a third") << 1200 << 400;
    QTest::newRow("at most") << 1920 << 640;
}

void TestSongPane::paneWidth()
{
    QFETCH(int, width);
    QFETCH(int, pane);
    QCOMPARE(ListArea::paneWidthFor(width, ListArea::leastListsWidth), pane);
}

void TestSongPane::chordsNeverOverlap_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<QString>("chords");
    QTest::newRow("wide chord on a short word") << "[Gmaj7sus4]I [C]know" << 600.0 << "Gmaj7sus4 C";
    QTest::newRow("chords inside a word")
        << "[G]Hal[Cmaj7]le[D]lu[Em7]jah" << 600.0 << "G Cmaj7 D Em7";
    QTest::newRow("chords without lyrics") << "[G] [C] [D7sus4] [G]" << 600.0 << "G C D7sus4 G";
    QTest::newRow("chords at one column") << "[G][C]Hey" << 600.0 << "G C";
    QTest::newRow("chords past the end") << "Home [G]now [C] [D]" << 600.0 << "G C D";
    QTest::newRow("wrapped") << "[G]When the [C]night has [D]come and the [G]land is dark, and the "
                                "[Em]moon is the [C]only light we'll [D]see"
                             << 200.0 << "G C D G Em C D";
}

void TestSongPane::chordsNeverOverlap()
{
    QFETCH(QString, line);
    QFETCH(qreal, width);
    QFETCH(QString, chords);
    const chart::Chart chart =
        chart::parseChart(QString("{title: T}\n%1\n").arg(line).toUtf8(), {}, QString());
    const chartview::Look look = theme::chartLook();
    const chartview::Layout layout = chartview::layOut(chart, look, width);
    const chartview::Block& block = layout.blocks.last();
    const QFontMetricsF chordMetrics(look.font(chartview::Ink::Chord));
    const QFontMetricsF lyricMetrics(look.font(chartview::Ink::Lyrics));
    // Runs of one kind on one base line, left to right, never overlap; chords keep a blank
    // between them.
    QMap<std::pair<int, qreal>, QList<chartview::Run>> rows;
    for (const chartview::Run& run : block.runs)
        rows[{int(run.ink), run.at.y()}].append(run);
    for (const QList<chartview::Run>& row : rows) {
        for (qsizetype i = 1; i < row.size(); ++i) {
            const bool chord = row[i].ink == chartview::Ink::Chord;
            const QFontMetricsF& m = chord ? chordMetrics : lyricMetrics;
            const qreal end = row[i - 1].at.x() + m.horizontalAdvance(row[i - 1].text) +
                              (chord ? lyricMetrics.horizontalAdvance(' ') : 0);
            QVERIFY2(end <= row[i].at.x() + 0.01,
                     qPrintable(row[i - 1].text + " runs into " + row[i].text));
        }
    }
    // Each chord stands over the start of a lyric run or alone; nothing runs past the width.
    for (const chartview::Run& run : block.runs) {
        const QFontMetricsF& m = run.ink == chartview::Ink::Chord ? chordMetrics : lyricMetrics;
        QVERIFY2(run.at.x() + m.horizontalAdvance(run.text) <= width - look.margin + 0.01,
                 qPrintable(run.text));
    }
    QCOMPARE(layout.width, width);
    QCOMPARE(chordRuns(layout).join(' '), chords);
}

void TestSongPane::blocksKeepLabelsWithTheirLines()
{
    const chart::Chart chart = chart::parseChart(
        "{title: T}\n{key: G}\n[G]One\n\n{start_of_chorus: Refrain}\n[C]Two\n[D]Three\n"
        "{end_of_chorus}\n{chorus}\n{start_of_tab}\ne|--0--|\n{end_of_tab}\n",
        {}, QString());
    const chartview::Look look = theme::chartLook();
    const chartview::Layout layout = chartview::layOut(chart, look, 400);
    // The blocks follow one another without gaps or overlaps, down to the end.
    qreal y = look.margin;
    QStringList kinds;
    for (const chartview::Block& block : layout.blocks) {
        QCOMPARE(block.top, y);
        QVERIFY(block.height > 0);
        y += block.height;
        QStringList inks;
        for (const chartview::Run& run : block.runs)
            inks << QString::number(int(run.ink));
        kinds << inks.join('+');
    }
    QCOMPARE(layout.height, y + look.margin);
    using chartview::Ink;
    const auto code = [](std::initializer_list<Ink> inks) {
        QStringList s;
        for (Ink ink : inks)
            s << QString::number(int(ink));
        return s.join('+');
    };
    QCOMPARE(kinds,
             QStringList({code({Ink::Title, Ink::Facts}), code({Ink::Chord, Ink::Lyrics}),
                          QString(),                                   // the empty line
                          code({Ink::Label, Ink::Chord, Ink::Lyrics}), // the label with its line
                          code({Ink::Chord, Ink::Lyrics}),
                          code({Ink::Label, Ink::Chord, Ink::Lyrics}), // the chorus again
                          code({Ink::Chord, Ink::Lyrics}), code({Ink::Mono})}));
    // A chorus has its bar beside every line, label aside.
    QCOMPARE(layout.blocks[3].grounds.size(), 1);
    QVERIFY(layout.blocks[3].grounds[0].rect.top() > 0);
    QCOMPARE(layout.blocks[4].grounds.size(), 1);
    QCOMPARE(layout.blocks[7].grounds.size(), 0);
}

QTEST_MAIN(TestSongPane)
#include "tst_song_pane.moc"
