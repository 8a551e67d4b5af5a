// The HTML printout: the document, its file and opening it.
#include "logic_fixture.h"
#include "services/create_html.h"
#include "services/figures.h"
#include "services/file_operations.h"
#include "test_files.h"

#include <QTemporaryDir>
#include <QtTest>

#include <limits>

namespace {

// Checks the HTML printout from single durations and table rows up to the complete document and
// the file on disk. The tests put rows into the manager of a LogicFixture, call
// updateSetlistContent after changing them, and pass them with the fixture's current options to
// createHTML. The result is mostly compared as exact text, so a changed tag, space or line break
// in the printout needs the same change here. This constant is the fixed start of the document,
// with %1 standing for the setlist name in both the title and the heading.
const char* const head = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
                         "<html>\n"
                         "<head><title>Setlist - %1</title>\n"
                         "<meta charset=\"utf-8\">\n"
                         "<style type=\"text/css\">\n"
                         "  body {\n"
                         "    color: #000000;\n"
                         "    font-size:10pt;\n"
                         "    background-color:#FFFFFF;\n"
                         "    font-family:Arial, Helvetica, sans-serif;\n"
                         "    }\n"
                         "  p {\n"
                         "    font-size:10pt;\n"
                         "    font-family:Arial, Helvetica, sans-serif;\n"
                         "    }\n"
                         "  h1 {\n"
                         "    font-size:14pt;\n"
                         "    font-family:Arial, Helvetica, sans-serif;\n"
                         "    }\n"
                         "  table {\n"
                         "    font-size:10pt;\n"
                         "    border:1px solid #999999;    border-collapse:collapse;\n"
                         "    padding:5px;\n"
                         "    }\n"
                         "  td {\n"
                         "    padding:5px;\n"
                         "    border:1px solid #999999;\n"
                         "    }\n"
                         "  .divi td {\n"
                         "    background-color:#555555;\n"
                         "    color:#FFFFFF;\n"
                         "    }\n"
                         "  .whtback td {\n"
                         "    background-color:#FFFFFF;\n"
                         "    }\n"
                         "  .redback td {\n"
                         "    background-color:#FFE0E0;\n"
                         "    }\n"
                         "  .grnback td {\n"
                         "    background-color:#E0FFE0;\n"
                         "    }\n"
                         "  .bluback td {\n"
                         "    background-color:#E0E0FF;\n"
                         "    }\n"
                         "  .yelback td {\n"
                         "    background-color:#FFFFc8;\n"
                         "    }\n"
                         "  .cynback td {\n"
                         "    background-color:#C8FFFF;\n"
                         "    }\n"
                         "  .purback td {\n"
                         "    background-color:#FFC8FF;\n"
                         "    }\n"
                         "  .inst td {\n"
                         "    color: #777777;\n"
                         "    }\n"
                         "  .unkn td {\n"
                         "    color: #FF0000;\n"
                         "    }\n"
                         "  td.cent {\n"
                         "    text-align:center;\n"
                         "    }\n"
                         "</style>\n"
                         "</head>\n"
                         "<body>\n"
                         "<h1>%1</h1>\n"
                         "<table>\n";

// One arg call fills both %1 places. The name must already be escaped by the caller. The rows are
// appended after the replacement, so a percent sign in them is left alone. Nothing follows the
// summary: the expected document ends there, without closing body and html tags.
QString document(const QString& escapedName, const QString& rowsAndSummary)
{
    return QString::fromLatin1(head).arg(escapedName) + rowsAndSummary;
}

// What the window would print with.
PrintOptions optionsOf(LogicFixture& f)
{
    // The values fill PrintOptions by position, so their order must match its fields. They are
    // read at the time of the call; a test that changes a setting afterwards has to call this
    // again.
    return {f.global->showColors, f.global->settings.timeBetween, f.global->settings.columns};
}

// The table rows of a one-row setlist, without the summary.
QString rowsOf(LogicFixture& f)
{
    // Must come before the rendering, so that the rows reflect what the test has just appended.
    f.manager->updateSetlistContent();
    const QString html = createHTML("x", f.manager->setlistRows, optionsOf(f));
    // 8 is the length of the searched text, seven characters for the tag and one for the line
    // break, so the cut starts at the first row.
    const qsizetype from = html.indexOf("<table>\n") + 8;
    return html.mid(from, html.indexOf("</table>") - from);
}

} // namespace

class TestPrintout : public QObject {
    Q_OBJECT
private slots:
    void durations_data();
    void durations();
    void wholeDocument();
    void emptySetlist_data();
    void emptySetlist();
    void songRows_data();
    void songRows();
    void dividerRows();
    void optionalColumns();
    void fileAndOpening();
};

// The column names and types must match the QFETCH lines in durations. The numbers are wrapped in
// qint64 because Qt Test checks the type of each value against its column, and a plain literal
// would be an int.
void TestPrintout::durations_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<bool>("forceHours");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << false << "0:00";
    QTest::newRow("59") << qint64(59) << false << "0:59";
    QTest::newRow("61") << qint64(61) << false << "1:01";
    QTest::newRow("just under an hour") << qint64(3599) << false << "59:59";
    // Hours appear from 3600 seconds on; one second less is still 59:59.
    QTest::newRow("an hour") << qint64(3600) << false << "1:00:00";
    QTest::newRow("3725") << qint64(3725) << false << "1:02:05";
    // With forced hours, 75 seconds show a zero hour and the minutes get two digits, where 61
    // seconds without it give just 1:01.
    QTest::newRow("forced hours") << qint64(75) << true << "0:01:15";
    // Hours are not wrapped into days, and they may take more than two digits.
    QTest::newRow("many hours") << qint64(100 * 3600 + 9) << true << "100:00:09";
    // A duration below zero (a song file may say {duration: -5}) keeps its sign in front.
    QTest::newRow("negative") << qint64(-5) << false << "-0:05";
    QTest::newRow("negative hours") << qint64(-3725) << false << "-1:02:05";
    // The positive counterpart of this value does not fit into qint64, so simply negating it would
    // overflow. Its size, 9223372036854775808 seconds, is 2562047788015215 hours and 1808 seconds,
    // which are 30 minutes and 8 seconds.
    QTest::newRow("lowest") << std::numeric_limits<qint64>::min() << false
                            << "-2562047788015215:30:08";
}

void TestPrintout::durations()
{
    QFETCH(qint64, seconds);
    QFETCH(bool, forceHours);
    QFETCH(QString, text);
    QCOMPARE(formatDuration(seconds, forceHours), text);
}

void TestPrintout::wholeDocument()
{
    LogicFixture f;
    // The songs last 3725 + 59 = 3784 seconds, or 1:03:04. Two songs with 30 seconds each add a
    // minute, so the divider and the summary show 1:04:04, and the brackets hold the time without
    // it.
    f.global->settings.timeBetween = 30;
    auto rows = &f.manager->setlistRows;
    // The last argument makes this a divider rather than an instruction. Its second text, the
    // details, must not turn up in the document.
    rows->append(ListViewItem(SetlistItem::nonSong("Set <1>", "not printed", true)));
    // The last three numbers are duration, energy and tempo, while the printed row has tempo
    // before energy: 120 comes first, then 4.
    rows->append(
        ListViewItem(SetlistItem::song("a.cho", "Rock & Roll", "AC/DC's", "R", 3725, 4, 120)));
    // An instruction takes no number, so the song after it is number 2.
    rows->append(ListViewItem(SetlistItem::nonSong("Tune \"up\"", "", false)));
    // Tempo and energy of 0 mean unset and give empty cells. The energy is also left out of the
    // divider's average, which stays 4.00 instead of falling to 2.00.
    rows->append(ListViewItem(SetlistItem::song("b.cho", "Quiet", "", "", 59, 0, 0)));
    // The name goes through printName and is escaped by createHTML, in the title as well as in the
    // heading.
    f.manager->setlistName = "Friday's";
    f.manager->updateSetlistContent();

    const QString expected =
        document("Friday&#39;s", "<tr class=divi>\n"
                                 "<td></td>\n"
                                 "<td>Set &lt;1&gt;</td>\n"
                                 "<td>2 songs</td>\n"
                                 "<td class=\"cent\">1:04:04</td>\n"
                                 "<td></td>\n"
                                 "<td class=\"cent\">4.00</td>\n"
                                 "</tr><tr class=redback>\n"
                                 "<td class=\"cent\">1</td>\n"
                                 "<td>Rock &amp; Roll</td>\n"
                                 "<td>AC&#47;DC&#39;s</td>\n"
                                 "<td class=\"cent\">1:02:05</td>\n"
                                 "<td class=\"cent\">120</td>\n"
                                 "<td class=\"cent\">4</td>\n"
                                 "</tr><tr class=inst>\n"
                                 "<td></td>\n"
                                 "<td>Tune &quot;up&quot;</td>\n"
                                 "<td></td><td></td><td></td>\n"
                                 "</tr><tr class=whtback>\n"
                                 "<td class=\"cent\">2</td>\n"
                                 "<td>Quiet</td>\n"
                                 "<td></td>\n"
                                 "<td class=\"cent\">0:59</td>\n"
                                 "<td class=\"cent\"></td>\n"
                                 "<td class=\"cent\"></td>\n"
                                 "</tr></table>\n"
                                 "<p>2 songs; running time: 1:04:04 (1:03:04)");
    QCOMPARE(createHTML(f.manager->printName(), f.manager->setlistRows, optionsOf(f)), expected);
}

void TestPrintout::emptySetlist_data()
{
    QTest::addColumn<int>("timeBetween");
    QTest::addColumn<QString>("summary");
    QTest::newRow("no time around songs") << 0 << "<p>0 songs; running time: 0:00:00 ";
    // The bracketed time depends on the setting, not on a difference between the two totals: it is
    // shown even when both are zero.
    QTest::newRow("time around songs") << 20 << "<p>0 songs; running time: 0:00:00 (0:00:00)";
}

void TestPrintout::emptySetlist()
{
    QFETCH(int, timeBetween);
    QFETCH(QString, summary);
    LogicFixture f;
    f.global->settings.timeBetween = timeBetween;
    // A fixture whose setlist has not been named prints under this default name.
    QCOMPARE(f.manager->printName(), "New Setlist");
    QCOMPARE(createHTML(f.manager->printName(), {}, optionsOf(f)),
             document("New Setlist", "</table>\n" + summary));
}

void TestPrintout::songRows_data()
{
    QTest::addColumn<QString>("color");
    QTest::addColumn<bool>("showColors");
    QTest::addColumn<QString>("rowClass");
    QTest::newRow("none") << "" << true << "whtback";
    // Colour letters count in either case; the capital P further down checks the same for purple.
    QTest::newRow("capital R") << "R" << true << "redback";
    QTest::newRow("colours hidden") << "r" << false << "whtback";
    QTest::newRow("unknown letter") << "x" << true << "whtback";
    // Only a single letter is a colour, so a word that begins with a valid one still gives a white
    // row.
    QTest::newRow("word") << "red" << true << "whtback";
    // The first element spells out std::pair so that the type of the list can be deduced; the
    // others are converted to it.
    for (const auto& [letter, cls] : {std::pair{"y", "yelback"},
                                      {"g", "grnback"},
                                      {"b", "bluback"},
                                      {"c", "cynback"},
                                      {"P", "purback"}})
        QTest::addRow("%s", letter) << letter << true << cls;
}

void TestPrintout::songRows()
{
    QFETCH(QString, color);
    QFETCH(bool, showColors);
    QFETCH(QString, rowClass);
    LogicFixture f;
    // Has to be set before rowsOf, which reads the options while rendering. With colours hidden,
    // even a valid letter gives the white class.
    f.global->showColors = showColors;
    f.manager->setlistRows.append(
        ListViewItem(SetlistItem::song("s.cho", "S", "A", color, 200, 5, 90)));
    // 200 seconds are expected as 3:20, and the cells are the same whatever the colour; just the
    // row class changes.
    QCOMPARE(rowsOf(f), "<tr class=" + rowClass +
                            ">\n<td class=\"cent\">1</td>\n<td>S</td>\n<td>A</td>\n"
                            "<td class=\"cent\">3:20</td>\n<td class=\"cent\">90</td>\n"
                            "<td class=\"cent\">5</td>\n</tr>");
}

void TestPrintout::dividerRows()
{
    LogicFixture f;
    f.manager->setlistRows.append(ListViewItem(SetlistItem::nonSong("Last", "", true)));
    // A divider with no songs after it has an empty average cell, as there is nothing to divide
    // by, but still shows a duration of 0:00.
    QCOMPARE(rowsOf(f), "<tr class=divi>\n<td></td>\n<td>Last</td>\n<td>0 songs</td>\n"
                        "<td class=\"cent\">0:00</td>\n<td></td>\n<td class=\"cent\"></td>\n</tr>");

    // Two decimals for the average; the numbers restart after it.
    f.manager->setlistRows.append(ListViewItem(SetlistItem::song("a.cho", "a", "", "", 0, 2, 0)));
    f.manager->setlistRows.append(ListViewItem(SetlistItem::song("b.cho", "b", "", "", 0, 3, 0)));
    f.manager->setlistRows.append(ListViewItem(SetlistItem::song("c.cho", "c", "", "", 0, 3, 0)));
    // The divider from the first part is still the first row, and rowsOf updates it again, so it
    // now counts three songs. Their average energy is (2 + 3 + 3) / 3 = 2.666..., rounded to 2.67.
    const QString rows = rowsOf(f);
    QVERIFY(rows.contains("<td>3 songs</td>"));
    QVERIFY2(rows.contains("<td class=\"cent\">2.67</td>"), qPrintable(rows));
}

void TestPrintout::optionalColumns()
{
    // Key, capo and time after Artist, in that order, also as empty cells of dividers and
    // instructions; a column that is off is left out.
    LogicFixture f;
    f.global->showColors = false;
    // The three flags stand for key, capo and time, in this order.
    f.global->settings.columns = {true, true, true};
    auto song = SetlistItem::song("a.cho", "A", "Z", "", 200, 3, 90);
    // SetlistItem::song has no parameters for these three, so they are set through the returned
    // pointer before the row is built from it.
    song->key = "F#m";
    song->capo = 2;
    song->time = "6/8";
    // Has none of the optional values: its key, capo and time cells must be there but empty, so
    // that the later cells stay under the right columns. A capo of 0 is printed as empty, whereas
    // a duration of 0 is printed as 0:00.
    auto plain = SetlistItem::song("b.cho", "B & C", "", "", 0, 0, 0);
    f.manager->setlistRows = {
        ListViewItem(SetlistItem::nonSong("Set", "", true)), ListViewItem(song),
        ListViewItem(SetlistItem::nonSong("Hi", "", false)), ListViewItem(plain)};
    f.manager->updateSetlistContent();
    // The instruction row grows from three empty cells after its text to six, one for each extra
    // column. The divider gets its three between the song count and the duration, and its average
    // of 3.00 again ignores the song with energy 0.
    const QString expected = document(
        "Gig",
        "<tr class=divi>\n<td></td>\n<td>Set</td>\n<td>2 songs</td>\n<td></td>\n<td></td>\n"
        "<td></td>\n<td class=\"cent\">3:20</td>\n<td></td>\n<td class=\"cent\">3.00</td>\n"
        "</tr><tr class=whtback>\n<td class=\"cent\">1</td>\n<td>A</td>\n<td>Z</td>\n"
        "<td class=\"cent\">F#m</td>\n<td class=\"cent\">2</td>\n"
        "<td class=\"cent\">6&#47;8</td>\n<td class=\"cent\">3:20</td>\n"
        "<td class=\"cent\">90</td>\n<td class=\"cent\">3</td>\n</tr>"
        "<tr class=inst>\n<td></td>\n<td>Hi</td>\n<td></td><td></td><td></td><td></td><td></td>"
        "<td></td>\n</tr><tr class=whtback>\n<td class=\"cent\">2</td>\n<td>B &amp; C</td>\n"
        "<td></td>\n<td class=\"cent\"></td>\n<td class=\"cent\"></td>\n"
        "<td class=\"cent\"></td>\n<td class=\"cent\">0:00</td>\n<td class=\"cent\"></td>\n"
        "<td class=\"cent\"></td>\n</tr></table>\n<p>2 songs; running time: 0:03:20 ");
    QCOMPARE(createHTML("Gig", f.manager->setlistRows, optionsOf(f)), expected);

    // Only the capo: one more cell, and no other.
    f.global->settings.columns = {false, true, false};
    const QString rows = rowsOf(f);
    QVERIFY2(rows.contains("<td>Z</td>\n<td class=\"cent\">2</td>\n<td class=\"cent\">3:20</td>"),
             qPrintable(rows));
    QVERIFY(!rows.contains("F#m"));
    // The divider must follow with one empty cell before its duration, not three.
    QVERIFY(rows.contains("<td>2 songs</td>\n<td></td>\n<td class=\"cent\">3:20</td>"));
}

void TestPrintout::fileAndOpening()
{
    LogicFixture f;
    QList<QUrl> opened;
    // Replaces the real opener, so that no browser starts and the test can look at the requested
    // addresses. The lambda keeps a reference to opened, which is why it must not stay installed
    // after this slot.
    setUrlOpener([&](const QUrl& url) {
        opened.append(url);
        return true;
    });

    // No active folder: nothing written, nothing opened.
    QString why;
    // The manager's createHTML writes a file and returns a FileResult, unlike the free function of
    // the same name, which returns the text. On failure it also fills in the reason.
    QCOMPARE(f.manager->createHTML(&why), FileResult::noFolder);
    QVERIFY(!why.isEmpty());
    f.manager->openHTMLFile();
    QVERIFY(opened.isEmpty());

    QTemporaryDir dir;
    // The folder is new and has no Setlists folder in it, so writing the printout must create that
    // too.
    f.global->sourcePath = dir.path();
    f.manager->setlistName = "First";
    QCOMPARE(f.manager->createHTML(), FileResult::done);
    f.manager->setlistName = "Second";
    // The file name does not depend on the setlist name: the second printout replaces the first.
    QCOMPARE(f.manager->createHTML(), FileResult::done);
    const QByteArray written = readBytes(dir.filePath("Setlists/output.html"));
    QVERIFY(written.contains("<h1>Second</h1>"));
    // The text must start without a UTF-8 byte order mark; the meta tag in the head already names
    // the encoding.
    QVERIFY(!written.startsWith("\xEF\xBB\xBF"));
    // Neither a leftover temporary file nor one named after a setlist may stand beside the
    // printout.
    QCOMPARE(QDir(dir.filePath("Setlists")).entryList(QDir::Files), QStringList({"output.html"}));

    f.manager->openHTMLFile();
    // Exactly one address is expected, which also shows that writing the two printouts opened
    // nothing by itself.
    QCOMPARE(opened, QList<QUrl>({QUrl::fromLocalFile(dir.filePath("Setlists/output.html"))}));
    // Removes the lambda before opened goes out of scope; a later call would otherwise use a
    // dangling reference.
    setUrlOpener(nullptr);
}

// Creates no application object, so tests added here cannot rely on one, for example for an event
// loop.
QTEST_APPLESS_MAIN(TestPrintout)
#include "tst_printout.moc"
