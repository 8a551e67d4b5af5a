// The HTML printout: the document, its file and opening it.
#include "core/library/figures.h"
#include "core/output/create_html.h"
#include "core/setlist/file_operations.h"
#include "logic_fixture.h"
#include "test_files.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <utility>

namespace {

// The fixed start of a printed page, spelled out in full, so that a changed style rule or line
// break makes the whole-document comparisons fail. The marker %1 stands twice, in the title and in
// the heading. The text stops right after the opening of the table, where the first row begins.
// The rules for note and shape rows are left out here, because planAdditions expects them only
// when those rows are asked for.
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

// One call of arg fills both places of %1. The rows are added after it has run, so a percent sign
// in them stays as it is. The name has to come in escaped already, as in "Friday&#39;s". An
// expected page ends with its summary: no closing body or html tag follows.
QString document(const QString& escapedName, const QString& rowsAndSummary)
{
    return QString::fromLatin1(head).arg(escapedName) + rowsAndSummary;
}

// What the window would print with.
PrintOptions optionsOf(LogicFixture& f)
{
    // The values follow the order of the first fields of PrintOptions. The fields for planning
    // keep their defaults, which print no additions; planOptions fills them in.
    return {f.global->showColors, f.global->settings.timeBetween, f.global->settings.columns};
}

// The table rows of a one-row setlist, without the summary.
QString rowsOf(LogicFixture& f)
{
    // Row numbers and section totals are brought up to date first, so a test can change
    // setlistRows and call this again, as dividerRows and optionalColumns do. More than one row
    // works as well.
    f.manager->updateSetlistContent();
    const QString html = createHTML("x", f.manager->setlistRows, optionsOf(f));
    // Eight is the length of the table tag with its line break, so the cut starts at the first row
    // and stops before the closing tag.
    const qsizetype from = html.indexOf("<table>\n") + 8;
    return html.mid(from, html.indexOf("</table>") - from);
}

// Options with the additions for planning a gig that are asked for, and the plan of the setlist.
PrintOptions planOptions(LogicFixture& f, PlanPrinting planning)
{
    // The plan and the end time are copied as they stand at this moment. The rows and the plan
    // have to be set, and the setlist brought up to date, before the call.
    PrintOptions options = optionsOf(f);
    options.planning = planning;
    options.plan = f.manager->plan;
    options.endClock = f.manager->endClock;
    return options;
}

// A gig from 23:50 with 10 seconds around each song: a song with a note of two lines, one
// without energy, a divider with a target and a break before it, an instruction, a song without
// tempo and one with both. Each song has its own colour, so that each row starts its own way.
void planGig(LogicFixture& f)
{
    // With 10 seconds for each song the first section lasts 180 + 240 + 20 = 440 seconds and the
    // second 300 + 200 + 20 = 520, printed as 8:40. Together they make 960 seconds, or 0:16:00,
    // against 920, or 0:15:20, for the songs alone. Those are the two times of the summary.
    f.global->settings.timeBetween = 10;
    auto b = SetlistItem::song("b.cho", "B", "", "g", 240, 0, 120);
    // The line break has to come out as a br tag, and the three special characters as entities.
    b->details = "capo 2\nfast <&> loud";
    auto set2 = SetlistItem::nonSong("Set 2", "", true);
    // The target is compared with the section's 8:40, gaps included: 45:00 less 8:40 gives "36:20
    // under". The break below moves the clock but counts in neither of the two times.
    set2->target = 45 * 60;
    set2->breakLength = 15 * 60;
    // A zero means that the value is not known. B's energy and C's tempo print as empty cells and
    // leave a gap in the charts. The second section averages 5 and 4 to 4.50.
    f.manager->setlistRows = {ListViewItem(SetlistItem::song("a.cho", "A", "", "r", 180, 3, 100)),
                              ListViewItem(b),
                              ListViewItem(set2),
                              ListViewItem(SetlistItem::nonSong("Tune", "", false)),
                              ListViewItem(SetlistItem::song("c.cho", "C", "", "b", 300, 5, 0)),
                              ListViewItem(SetlistItem::song("d.cho", "D", "", "y", 200, 4, 90))};
    // Start at 23:50 and a target of 10 minutes, which the 16:00 of running time exceeds by 6:00.
    // B starts at 23:53:10 and the first section ends at 23:57:20. After the break C starts at
    // 00:12:20, D at 00:17:30, and the end is 00:21:00. The page shows whole minutes with the
    // seconds dropped, so D has 00:17. The call comes after the rows are in place, and
    // planAdditions prints straight after it without updateSetlistContent.
    f.manager->setPlan({23 * 3600 + 50 * 60, 10 * 60});
}

// planGig's document without anything for planning.
const char* const planGigPlain = "<tr class=redback>\n"
                                 "<td class=\"cent\">1</td>\n"
                                 "<td>A</td>\n"
                                 "<td></td>\n"
                                 "<td class=\"cent\">3:00</td>\n"
                                 "<td class=\"cent\">100</td>\n"
                                 "<td class=\"cent\">3</td>\n"
                                 "</tr><tr class=grnback>\n"
                                 "<td class=\"cent\">2</td>\n"
                                 "<td>B</td>\n"
                                 "<td></td>\n"
                                 "<td class=\"cent\">4:00</td>\n"
                                 "<td class=\"cent\">120</td>\n"
                                 "<td class=\"cent\"></td>\n"
                                 "</tr><tr class=divi>\n"
                                 "<td></td>\n"
                                 "<td>Set 2</td>\n"
                                 "<td>2 songs</td>\n"
                                 "<td class=\"cent\">8:40</td>\n"
                                 "<td></td>\n"
                                 "<td class=\"cent\">4.50</td>\n"
                                 "</tr><tr class=inst>\n"
                                 "<td></td>\n"
                                 "<td>Tune</td>\n"
                                 "<td></td><td></td><td></td>\n"
                                 "</tr><tr class=bluback>\n"
                                 "<td class=\"cent\">1</td>\n"
                                 "<td>C</td>\n"
                                 "<td></td>\n"
                                 "<td class=\"cent\">5:00</td>\n"
                                 "<td class=\"cent\"></td>\n"
                                 "<td class=\"cent\">5</td>\n"
                                 "</tr><tr class=yelback>\n"
                                 "<td class=\"cent\">2</td>\n"
                                 "<td>D</td>\n"
                                 "<td></td>\n"
                                 "<td class=\"cent\">3:20</td>\n"
                                 "<td class=\"cent\">90</td>\n"
                                 "<td class=\"cent\">4</td>\n"
                                 "</tr></table>\n"
                                 "<p>4 songs; running time: 0:16:00 (0:15:20)";

// The shapes of planGig's two sections. The energy scale is 0 to 5 and the tempo scale 90 to
// 120 for both.
const char* const planGigShape1 =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" width=\"600\" height=\"90\" "
    "viewBox=\"0 0 600 90\" font-family=\"Arial, Helvetica, sans-serif\" font-size=\"9\">\n"
    "<title>Shape of the songs before the first divider</title>\n"
    "<rect width=\"600\" height=\"90\" fill=\"#FFFFFF\"/>\n"
    "<line x1=\"10\" y1=\"70\" x2=\"590\" y2=\"70\" stroke=\"#999999\" stroke-width=\"0.5\"/>\n"
    "<polyline points=\"155.0,53.3 445.0,20.0\" fill=\"none\" stroke=\"#555555\" "
    "stroke-dasharray=\"4 3\"/>\n"
    "<rect x=\"152.5\" y=\"50.8\" width=\"5\" height=\"5\" fill=\"#FFFFFF\" stroke=\"#555555\"/>\n"
    "<rect x=\"442.5\" y=\"17.5\" width=\"5\" height=\"5\" fill=\"#FFFFFF\" stroke=\"#555555\"/>\n"
    "<circle cx=\"155.0\" cy=\"40.0\" r=\"2.5\" fill=\"#000000\"/>\n"
    "<text x=\"155.0\" y=\"84\" text-anchor=\"middle\">1</text>\n"
    "<text x=\"445.0\" y=\"84\" text-anchor=\"middle\">2</text>\n"
    "<line x1=\"10\" y1=\"8\" x2=\"30\" y2=\"8\" fill=\"none\" stroke=\"#000000\" "
    "stroke-width=\"1.5\"/>\n"
    "<circle cx=\"20\" cy=\"8\" r=\"2.5\" fill=\"#000000\"/>\n"
    "<text x=\"34\" y=\"11\">Energy 0\u20135</text>\n"
    "<line x1=\"130\" y1=\"8\" x2=\"150\" y2=\"8\" fill=\"none\" stroke=\"#555555\" "
    "stroke-dasharray=\"4 3\"/>\n"
    "<rect x=\"137.5\" y=\"5.5\" width=\"5\" height=\"5\" fill=\"#FFFFFF\" stroke=\"#555555\"/>\n"
    "<text x=\"154\" y=\"11\">Tempo 90\u2013120 bpm</text>\n"
    "</svg>";
// Two songs share the width from x 10 to 590 and stand in the middle of their halves, at 155 and
// 445. Energy 4 on a scale to 5 lies at 70 - 50 * 4 / 5 = 30. Tempo 90 is the bottom of its scale,
// y 70, so its square of 5 pixels starts at 67.5. C has no tempo, which leaves one square and no
// dashed line. The scale up to 120 comes from the other section, so that both charts can be
// compared.
const char* const planGigShape2 =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" width=\"600\" height=\"90\" "
    "viewBox=\"0 0 600 90\" font-family=\"Arial, Helvetica, sans-serif\" font-size=\"9\">\n"
    "<title>Shape of Set 2</title>\n"
    "<rect width=\"600\" height=\"90\" fill=\"#FFFFFF\"/>\n"
    "<line x1=\"10\" y1=\"70\" x2=\"590\" y2=\"70\" stroke=\"#999999\" stroke-width=\"0.5\"/>\n"
    "<rect x=\"442.5\" y=\"67.5\" width=\"5\" height=\"5\" fill=\"#FFFFFF\" stroke=\"#555555\"/>\n"
    "<polyline points=\"155.0,20.0 445.0,30.0\" fill=\"none\" stroke=\"#000000\" "
    "stroke-width=\"1.5\"/>\n"
    "<circle cx=\"155.0\" cy=\"20.0\" r=\"2.5\" fill=\"#000000\"/>\n"
    "<circle cx=\"445.0\" cy=\"30.0\" r=\"2.5\" fill=\"#000000\"/>\n"
    "<text x=\"155.0\" y=\"84\" text-anchor=\"middle\">1</text>\n"
    "<text x=\"445.0\" y=\"84\" text-anchor=\"middle\">2</text>\n"
    "<line x1=\"10\" y1=\"8\" x2=\"30\" y2=\"8\" fill=\"none\" stroke=\"#000000\" "
    "stroke-width=\"1.5\"/>\n"
    "<circle cx=\"20\" cy=\"8\" r=\"2.5\" fill=\"#000000\"/>\n"
    "<text x=\"34\" y=\"11\">Energy 0\u20135</text>\n"
    "<line x1=\"130\" y1=\"8\" x2=\"150\" y2=\"8\" fill=\"none\" stroke=\"#555555\" "
    "stroke-dasharray=\"4 3\"/>\n"
    "<rect x=\"137.5\" y=\"5.5\" width=\"5\" height=\"5\" fill=\"#FFFFFF\" stroke=\"#555555\"/>\n"
    "<text x=\"154\" y=\"11\">Tempo 90\u2013120 bpm</text>\n"
    "</svg>";

// Changes to a document: each text, found exactly once, is replaced by the other.
using Edits = QList<std::pair<QString, QString>>;

// One section's chart of a set of songs with these energies and tempos (0: none).
QString shapeOf(const QList<qint64>& energies, const QList<qint64>& tempos)
{
    // Without a divider all the songs fall into one section, so the page holds one chart at most.
    // The two lists need the same length, because the index of the first is used for both. Titles
    // and durations play no part in the chart.
    LogicFixture f;
    for (qsizetype i = 0; i < energies.size(); ++i) {
        f.manager->setlistRows.append(ListViewItem(SetlistItem::song(
            QString::number(i) + ".cho", "s", "", "", 0, energies[i], tempos[i])));
    }
    f.manager->updateSetlistContent();
    // Of the four flags only the last, the shape, is on. Notes, targets and clock come before it
    // in that order.
    const QString html =
        createHTML("x", f.manager->setlistRows, planOptions(f, {false, false, false, true}));
    // The closing tag is cut off. The tests only search and count inside the text, so they do not
    // need a complete element.
    const qsizetype from = html.indexOf("<svg");
    return html.mid(from, html.indexOf("</svg>") - from);
}

// The points of the polylines drawn in one stroke.
QStringList linesOf(const QString& svg, const QString& stroke)
{
    QStringList lines;
    // The pattern depends on the order in which the attributes are written: points, fill, stroke.
    // The stroke tells the lines apart, black for energy and grey for tempo. A value with no
    // neighbour has no polyline, so it does not show up here and has to be counted by its dot or
    // square.
    const QRegularExpression polyline("<polyline points=\"([^\"]*)\" fill=\"none\" stroke=\"" +
                                      QRegularExpression::escape(stroke) + "\"");
    for (const QRegularExpressionMatch& m : polyline.globalMatch(svg))
        lines << m.captured(1);
    return lines;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data runs before the slot it is
// named after and fills a table, and the test then runs once for each row. A failed QCOMPARE or
// QVERIFY leaves the slot at once. Most of the tests build a LogicFixture of their own, so that
// settings and rows do not carry over from one to the next.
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
    void planAdditions_data();
    void planAdditions();
    void planWithNothingToShow();
    void shapeLines_data();
    void shapeLines();
    void shapePlaces();
    void fileAndOpening();
    void windowPrintsPlan();
};

// The numbers are cast because a column accepts values of its exact type only, and a plain 0 would
// be an int. The rows lie on both sides of the points where the form changes: 3599 is still
// "59:59", while 3600 gets an hours part and becomes "1:00:00".
void TestPrintout::durations_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<bool>("forceHours");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << false << "0:00";
    QTest::newRow("59") << qint64(59) << false << "0:59";
    QTest::newRow("61") << qint64(61) << false << "1:01";
    QTest::newRow("just under an hour") << qint64(3599) << false << "59:59";
    QTest::newRow("an hour") << qint64(3600) << false << "1:00:00";
    QTest::newRow("3725") << qint64(3725) << false << "1:02:05";
    // With hours forced, 75 seconds show a zero hour and the minutes are padded to two digits. The
    // summary of a page uses this form, as in "0:03:20".
    QTest::newRow("forced hours") << qint64(75) << true << "0:01:15";
    QTest::newRow("many hours") << qint64(100 * 3600 + 9) << true << "100:00:09";
    // A duration below zero (a song file may say {duration: -5}) keeps its sign in front.
    QTest::newRow("negative") << qint64(-5) << false << "-0:05";
    // The sign stands once in front, and the parts behind it are those of the positive value: 3725
    // is 1 hour, 2 minutes and 5 seconds.
    QTest::newRow("negative hours") << qint64(-3725) << false << "-1:02:05";
    // The lowest value has no positive counterpart in 64 bits, so turning the sign first and
    // dividing afterwards would overflow. The remainder of 1808 seconds past the full hours gives
    // 30:08.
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

// Compares a complete page, so that the order of the rows, the line breaks and the escaping are
// all held at once. The name, the titles and the artist carry the characters that need an entity:
// angle brackets, ampersand, slash and both kinds of quotes.
void TestPrintout::wholeDocument()
{
    LogicFixture f;
    // The songs last 3725 + 59 = 3784 seconds, or 1:03:04. Twice 30 seconds more makes 1:04:04,
    // which is both the divider's time and the running time, since the divider is the first row.
    f.global->settings.timeBetween = 30;
    auto rows = &f.manager->setlistRows;
    // The divider's second text must not appear on the page. Its average is 4.00 although one of
    // its two songs has no energy, because songs without a value are left out of the average and
    // do not pull it down to 2.00.
    rows->append(ListViewItem(SetlistItem::nonSong("Set <1>", "not printed", true)));
    rows->append(
        ListViewItem(SetlistItem::song("a.cho", "Rock & Roll", "AC/DC's", "R", 3725, 4, 120)));
    // An instruction gets no number and does not interrupt the count: the song after it is number
    // 2.
    rows->append(ListViewItem(SetlistItem::nonSong("Tune \"up\"", "", false)));
    rows->append(ListViewItem(SetlistItem::song("b.cho", "Quiet", "", "", 59, 0, 0)));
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

// The time without gaps is added in brackets as soon as a gap is set, even when there are no songs
// and both times are zero. Without a gap the summary ends in a space.
void TestPrintout::emptySetlist_data()
{
    QTest::addColumn<int>("timeBetween");
    QTest::addColumn<QString>("summary");
    QTest::newRow("no time around songs") << 0 << "<p>0 songs; running time: 0:00:00 ";
    QTest::newRow("time around songs") << 20 << "<p>0 songs; running time: 0:00:00 (0:00:00)";
}

void TestPrintout::emptySetlist()
{
    QFETCH(int, timeBetween);
    QFETCH(QString, summary);
    LogicFixture f;
    f.global->settings.timeBetween = timeBetween;
    // With no name given, printName falls back to this text, so the page still has a title.
    QCOMPARE(f.manager->printName(), "New Setlist");
    QCOMPARE(createHTML(f.manager->printName(), {}, optionsOf(f)),
             document("New Setlist", "</table>\n" + summary));
}

// A colour is a single letter, in either case. A word such as "red" is not shortened to its first
// letter, and whatever is not recognised gets the white row.
void TestPrintout::songRows_data()
{
    QTest::addColumn<QString>("color");
    QTest::addColumn<bool>("showColors");
    QTest::addColumn<QString>("rowClass");
    QTest::newRow("none") << "" << true << "whtback";
    QTest::newRow("capital R") << "R" << true << "redback";
    QTest::newRow("colours hidden") << "r" << false << "whtback";
    QTest::newRow("unknown letter") << "x" << true << "whtback";
    QTest::newRow("word") << "red" << true << "whtback";
    // The first pair spells out its type so that the plain braces after it can be read as pairs
    // too. The letter also serves as the name of the row.
    for (const auto& [letter, cls] : {std::pair{"y", "yelback"},
                                      {"g", "grnback"},
                                      {"b", "bluback"},
                                      {"c", "cynback"},
                                      {"P", "purback"}})
        QTest::addRow("%s", letter) << letter << true << cls;
}

// The whole row is compared, not just its class, so the colour must not affect the cells. The 200
// seconds print as 3:20.
void TestPrintout::songRows()
{
    QFETCH(QString, color);
    QFETCH(bool, showColors);
    QFETCH(QString, rowClass);
    LogicFixture f;
    f.global->showColors = showColors;
    f.manager->setlistRows.append(
        ListViewItem(SetlistItem::song("s.cho", "S", "A", color, 200, 5, 90)));
    QCOMPARE(rowsOf(f), "<tr class=" + rowClass +
                            ">\n<td class=\"cent\">1</td>\n<td>S</td>\n<td>A</td>\n"
                            "<td class=\"cent\">3:20</td>\n<td class=\"cent\">90</td>\n"
                            "<td class=\"cent\">5</td>\n</tr>");
}

void TestPrintout::dividerRows()
{
    // A divider with nothing after it still gets a row. Its average stays empty rather than
    // showing 0.00, as there is no value to average.
    LogicFixture f;
    f.manager->setlistRows.append(ListViewItem(SetlistItem::nonSong("Last", "", true)));
    QCOMPARE(rowsOf(f), "<tr class=divi>\n<td></td>\n<td>Last</td>\n<td>0 songs</td>\n"
                        "<td class=\"cent\">0:00</td>\n<td></td>\n<td class=\"cent\"></td>\n</tr>");

    // Two decimals for the average; the numbers restart after it.
    f.manager->setlistRows.append(ListViewItem(SetlistItem::song("a.cho", "a", "", "", 0, 2, 0)));
    f.manager->setlistRows.append(ListViewItem(SetlistItem::song("b.cho", "b", "", "", 0, 3, 0)));
    f.manager->setlistRows.append(ListViewItem(SetlistItem::song("c.cho", "c", "", "", 0, 3, 0)));
    // The energies 2, 3 and 3 add up to 8, and 8 / 3 is rounded up to 2.67. The songs were added
    // after the first call, and rowsOf works out the divider's totals again before it prints.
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
    f.global->settings.columns = {true, true, true};
    // This song has a value for each of the optional columns and the one below has none. A capo of
    // 0 has to leave its cell empty, whereas a duration of 0 is still printed as 0:00.
    auto song = SetlistItem::song("a.cho", "A", "Z", "", 200, 3, 90);
    song->key = "F#m";
    song->capo = 2;
    song->time = "6/8";
    auto plain = SetlistItem::song("b.cho", "B & C", "", "", 0, 0, 0);
    f.manager->setlistRows = {
        ListViewItem(SetlistItem::nonSong("Set", "", true)), ListViewItem(song),
        ListViewItem(SetlistItem::nonSong("Hi", "", false)), ListViewItem(plain)};
    f.manager->updateSetlistContent();
    // The slash in the time signature is escaped and the sharp sign is not. Colours are switched
    // off, so both songs have white rows. With no gap set, the summary again ends in a space.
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
    // The key must be gone from the rows once its column is off, although the song still has one.
    QVERIFY(!rows.contains("F#m"));
    QVERIFY(rows.contains("<td>2 songs</td>\n<td></td>\n<td class=\"cent\">3:20</td>"));

    // A transposed entry prints the key it reaches, marked with the move.
    f.global->settings.columns = {true, false, false};
    // The entries are copies, so the two songs used above keep their own keys untransposed. F#m
    // moved down by two semitones is Em.
    auto moved = std::make_shared<SetlistItem>(*song);
    moved->transpose = -2;
    // Without a key there is nothing to move, but the cell still tells the player about the move,
    // with a plus sign when it goes up.
    auto keyless = std::make_shared<SetlistItem>(*plain);
    keyless->transpose = 1;
    f.manager->setlistRows = {ListViewItem(moved), ListViewItem(keyless)};
    f.manager->updateSetlistContent();
    const QString movedRows = rowsOf(f);
    QVERIFY2(movedRows.contains("<td>Z</td>\n<td class=\"cent\">Em (-2)</td>"),
             qPrintable(movedRows));
    QVERIFY2(movedRows.contains("<td></td>\n<td class=\"cent\">(+1)</td>"), qPrintable(movedRows));
}

// Each row of the table describes its page as a list of edits to planGigPlain instead of a full
// copy. This keeps what one addition changes in sight, and anything else that differs on the page
// fails the comparison.
void TestPrintout::planAdditions_data()
{
    QTest::addColumn<PlanPrinting>("planning");
    QTest::addColumn<Edits>("edits");

    // Extra style rules go in just before the end of the style block, and only for the additions
    // that are printed.
    const QString styleEnd = "</style>";
    const QString noteRules = "  .note td {\n    font-style:italic;\n    }\n";
    const QString shapeRules = "  .shape td {\n    padding:2px;\n    page-break-inside:avoid;\n"
                               "    }\n";
    // The end of B's row. Tempo 120 followed by an empty energy cell occurs in no other row, so
    // the text is unique. B has the note and is also the last song of its section, so both the
    // note and the first chart attach here.
    const QString bEnd = "<td class=\"cent\">120</td>\n<td class=\"cent\"></td>\n</tr>";
    // The five columns are those after the number. The blank cells in front are not part of this
    // text, because there are two of them once the clock column is printed.
    const QString note = "<td colspan=\"5\">capo 2<br>fast &lt;&amp;&gt; loud</td>\n</tr>";
    // The last text of the page. When targets and clock are both on, the target edit runs first
    // and adds its line behind this text. The clock edit then finds the same text and adds its
    // line directly behind it, which puts the start and end times before the target.
    const QString summary = "(0:15:20)";
    // The chart fills the whole width of the table: six columns, or seven with the clock. It is
    // read as UTF-8 because of the dash in the legend.
    const auto shapeRow = [](int columns, const char* svg) {
        return "<tr class=shape>\n<td colspan=\"" + QString::number(columns) + "\">" +
               QString::fromUtf8(svg) + "</td>\n</tr>";
    };

    // The note under its song, across all cells after the number.
    const Edits notes{{styleEnd, noteRules + styleEnd},
                      {bEnd, bEnd + "<tr class=note>\n<td></td>\n" + note}};
    // The section's target and how its time fits, in the cell under Tempo; the setlist's
    // target against the running time (breaks are not running time).
    const Edits targets{
        {"<td class=\"cent\">8:40</td>\n<td></td>\n",
         "<td class=\"cent\">8:40</td>\n<td class=\"cent\">45:00 target<br>36:20 under</td>\n"},
        {summary, summary + "\n<p>Target 0:10:00: 6:00 over."}};
    // A clock cell in front of every row: the divider's when its section starts after the
    // break; the end crosses midnight.
    const Edits clock{
        {"<tr class=redback>\n", "<tr class=redback>\n<td class=\"cent\">23:50</td>\n"},
        {"<tr class=grnback>\n", "<tr class=grnback>\n<td class=\"cent\">23:53</td>\n"},
        {"<tr class=divi>\n", "<tr class=divi>\n<td class=\"cent\">00:12</td>\n"},
        {"<tr class=inst>\n", "<tr class=inst>\n<td></td>\n"},
        {"<tr class=bluback>\n", "<tr class=bluback>\n<td class=\"cent\">00:12</td>\n"},
        {"<tr class=yelback>\n", "<tr class=yelback>\n<td class=\"cent\">00:17</td>\n"},
        {summary, summary + "\n<p>Starts 23:50, ends 00:21."}};
    // The shape after the last row of each section.
    const Edits shape{{styleEnd, shapeRules + styleEnd},
                      {bEnd, bEnd + shapeRow(6, planGigShape1)},
                      {"</tr></table>", "</tr>" + shapeRow(6, planGigShape2) + "</table>"}};
    // All at once: the note also has a blank clock cell, the shape follows the note and spans
    // the clock column too.
    const Edits all = targets + clock +
                      Edits{{styleEnd, noteRules + shapeRules + styleEnd},
                            {bEnd, bEnd + "<tr class=note>\n<td></td>\n<td></td>\n" + note +
                                       shapeRow(7, planGigShape1)},
                            {"</tr></table>", "</tr>" + shapeRow(7, planGigShape2) + "</table>"}};

    // With no flag set the page has to stay the plain one, although options.plan still holds a
    // start time and a target.
    QTest::newRow("nothing") << PlanPrinting{} << Edits{};
    QTest::newRow("notes") << PlanPrinting{true, false, false, false} << notes;
    QTest::newRow("targets") << PlanPrinting{false, true, false, false} << targets;
    QTest::newRow("clock") << PlanPrinting{false, false, true, false} << clock;
    QTest::newRow("shape") << PlanPrinting{false, false, false, true} << shape;
    // The flags are not independent of each other, so this row is more than the sum of the ones
    // above. The clock column adds a blank cell to the note and widens the chart, and the two sets
    // of style rules have a fixed order, notes first.
    QTest::newRow("all") << PlanPrinting{true, true, true, true} << all;
}

// Builds the expected page from the plain one and compares it with what createHTML gives for the
// same gig and the flags of this row.
void TestPrintout::planAdditions()
{
    QFETCH(PlanPrinting, planning);
    QFETCH(Edits, edits);
    LogicFixture f;
    planGig(f);
    QString expected = document("Gig", QString::fromUtf8(planGigPlain));
    // The edits run in order, each on the result of the ones before it. The count catches a text
    // that has vanished or become ambiguous, which replace would pass over or change in more than
    // one place, and the message names that text.
    for (const auto& [from, to] : edits) {
        QVERIFY2(expected.count(from) == 1, qPrintable(from));
        expected.replace(from, to);
    }
    QCOMPARE(createHTML("Gig", f.manager->setlistRows, planOptions(f, planning)), expected);
}

void TestPrintout::planWithNothingToShow()
{
    // Every addition asked for, and nothing for any of them: no note, no target, no start time, no
    // energy or tempo. The document is the usual one.
    const PlanPrinting all{true, true, true, true};
    LogicFixture f;
    // The divider has a text of its own, which must not be printed as a note even with notes
    // switched on.
    f.manager->setlistRows = {ListViewItem(SetlistItem::nonSong("Set 1", "bring water", true)),
                              ListViewItem(SetlistItem::song("a.cho", "A", "", "", 200, 0, 0)),
                              ListViewItem(SetlistItem::nonSong("Hi", "", false))};
    f.manager->updateSetlistContent();
    const QString usual = createHTML("Gig", f.manager->setlistRows, optionsOf(f));
    // The page is checked from its very first line up to the first row. A style rule for notes or
    // shapes would already break this, as would a clock cell in the header of the table.
    QVERIFY(usual.startsWith(document("Gig", "<tr class=divi>\n")));
    QCOMPARE(createHTML("Gig", f.manager->setlistRows, planOptions(f, all)), usual);

    // A start time without songs: no clock; nor a shape for a section without songs.
    f.manager->setlistRows.removeAt(1);
    // The start is 21:00 and the target of 0 means that there is none. The call comes after the
    // song is removed, so the plan is made for a setlist that has only a divider and an
    // instruction left.
    f.manager->setPlan({21 * 3600, 0});
    QCOMPARE(createHTML("Gig", f.manager->setlistRows, planOptions(f, all)),
             createHTML("Gig", f.manager->setlistRows, optionsOf(f)));
    // The fixture still holds the start time here, yet an empty list has to print no clock line
    // either.
    QCOMPARE(createHTML("Gig", {}, planOptions(f, all)), createHTML("Gig", {}, optionsOf(f)));
}

void TestPrintout::shapeLines_data()
{
    // Four songs stand at x 82.5, 227.5, 372.5 and 517.5; values go from y 70 (the bottom of
    // the scale) up to y 20 (its top).
    QTest::addColumn<QList<qint64>>("energies");
    // Both lists run over the same four songs, and a zero stands for a song without that value.
    // The expected lines hold only the polylines, while dots and squares count the single points,
    // whether a line joins them or not.
    QTest::addColumn<QList<qint64>>("tempos");
    QTest::addColumn<QStringList>("energyLines");
    QTest::addColumn<QStringList>("tempoLines");
    QTest::addColumn<int>("dots");
    QTest::addColumn<int>("squares");
    QTest::addColumn<QString>("legend");
    // Energy 1 on the scale to 5 lies at 70 - 50 * 1 / 5 = 60. The tempo scale runs from the
    // lowest to the highest tempo found, so 110 between 100 and 130 lies at 70 - 50 * 10 / 30 =
    // 53.3.
    QTest::newRow("every value") << QList<qint64>{1, 2, 3, 4} << QList<qint64>{100, 110, 120, 130}
                                 << QStringList{"82.5,60.0 227.5,50.0 372.5,40.0 517.5,30.0"}
                                 << QStringList{"82.5,70.0 227.5,53.3 372.5,36.7 517.5,20.0"} << 4
                                 << 4 << "Energy 0\u20135 Tempo 100\u2013130 bpm";
    // The missing second value breaks the line. The first song keeps its dot but has nothing to
    // join, so only the last two songs form a line.
    QTest::newRow("gaps, no tempo at all") << QList<qint64>{2, 0, 3, 4} << QList<qint64>{0, 0, 0, 0}
                                           << QStringList{"372.5,40.0 517.5,30.0"} << QStringList{}
                                           << 3 << 0 << "Energy 0\u20135 Tempo: none";
    // Two equal energies with a gap between them are not joined across it. This leaves dots
    // without any line.
    QTest::newRow("lone values") << QList<qint64>{5, 0, 5, 0} << QList<qint64>{0, 120, 0, 0}
                                 << QStringList{} << QStringList{} << 2 << 1
                                 << "Energy 0\u20135 Tempo 120 bpm";
    // With a single tempo the scale has no height, and dividing by it would not work, so the
    // points are placed halfway, at y 45. The legend then names one number instead of a range. The
    // third song splits the line, and the fourth keeps its square alone.
    QTest::newRow("one tempo, flat in the middle")
        << QList<qint64>{0, 0, 0, 0} << QList<qint64>{120, 120, 0, 120} << QStringList{}
        << QStringList{"82.5,45.0 227.5,45.0"} << 0 << 3 << "Energy 0\u20135 Tempo 120 bpm";
    // The energy scale ends at 5 unless a value is higher. Here it grows to 10, so energy 5 drops
    // to the middle, at y 45. The last song's dot counts, though no line reaches it.
    QTest::newRow("energy above five") << QList<qint64>{10, 5, 0, 1} << QList<qint64>{0, 0, 0, 0}
                                       << QStringList{"82.5,20.0 227.5,45.0"} << QStringList{} << 3
                                       << 0 << "Energy 0\u201310 Tempo: none";
}

void TestPrintout::shapeLines()
{
    QFETCH(QList<qint64>, energies);
    QFETCH(QList<qint64>, tempos);
    QFETCH(QStringList, energyLines);
    QFETCH(QStringList, tempoLines);
    QFETCH(int, dots);
    QFETCH(int, squares);
    QFETCH(QString, legend);
    // The chart is made once, and the checks below all read this same text.
    const QString svg = shapeOf(energies, tempos);
    QCOMPARE(linesOf(svg, "#000000"), energyLines);
    QCOMPARE(linesOf(svg, "#555555"), tempoLines);
    // The legend has one dot and one square of its own.
    QCOMPARE(svg.count("<circle "), dots + 1);
    // The white background is a rectangle too, but its first attribute is the width, so this count
    // leaves it out.
    QCOMPARE(svg.count("<rect x="), squares + 1);
    // The legend texts stand at y 11 and the song numbers at y 84, so the pattern picks up the
    // legend alone. Joined with a space, its two parts can be compared as one line.
    QStringList texts;
    for (const QRegularExpressionMatch& m :
         QRegularExpression("<text x=\"\\d+\" y=\"11\">([^<]*)</text>").globalMatch(svg))
        texts << m.captured(1);
    QCOMPARE(texts.join(' '), legend);
    // The song numbers under the points.
    for (const char* number : {">1</text>", ">2</text>", ">3</text>", ">4</text>"})
        QVERIFY(svg.contains(number));
}

void TestPrintout::shapePlaces()
{
    // A shape after the last row of each section that has something to draw: after an
    // instruction that ends the section, never for a section without songs or without values.
    LogicFixture f;
    // The sections in turn: one before any divider that ends with an instruction, one without
    // rows, one with a tempo only, one whose song has no values, and one without a title. The
    // tempo or the energy alone is enough for a chart.
    f.manager->setlistRows = {ListViewItem(SetlistItem::nonSong("Hello", "", false)),
                              ListViewItem(SetlistItem::song("x.cho", "x", "", "", 0, 3, 0)),
                              ListViewItem(SetlistItem::nonSong("Talk", "", false)),
                              ListViewItem(SetlistItem::nonSong("Empty", "", true)),
                              ListViewItem(SetlistItem::nonSong("Set <2>", "", true)),
                              ListViewItem(SetlistItem::song("y.cho", "y", "", "", 0, 0, 120)),
                              ListViewItem(SetlistItem::nonSong("Quiet", "", true)),
                              ListViewItem(SetlistItem::song("w.cho", "w", "", "", 0, 0, 0)),
                              ListViewItem(SetlistItem::nonSong("", "", true)),
                              ListViewItem(SetlistItem::song("z.cho", "z", "", "", 0, 2, 0))};
    f.manager->updateSetlistContent();
    const QString html =
        createHTML("x", f.manager->setlistRows, planOptions(f, {false, false, false, true}));
    QStringList rows;
    // Matches the start of every table row and, where a chart follows, takes its title as well.
    // The second part is optional so that ordinary rows match too. The width of six holds because
    // the clock column is off.
    const QRegularExpression row(
        "<tr class=(\\w+)>\n(?:<td colspan=\"6\"><svg [^>]*>\n<title>([^<]*)</title>)?");
    // A chart is listed by its title and other rows by their class, so one list shows both which
    // sections have a chart and where it stands.
    for (const QRegularExpressionMatch& m : row.globalMatch(html))
        rows << (m.captured(1) == "shape" ? m.captured(2) : m.captured(1));
    // The first chart comes after "Talk", not directly after the song. "Empty" and "Quiet" have
    // none. The title is escaped like any other text, and a section without a name gets wording of
    // its own.
    QCOMPARE(rows,
             QStringList({"inst", "whtback", "inst", "Shape of the songs before the first divider",
                          "divi", "divi", "whtback", "Shape of Set &lt;2&gt;", "divi", "whtback",
                          "divi", "whtback", "Shape of an untitled section"}));
}

void TestPrintout::fileAndOpening()
{
    LogicFixture f;
    QList<QUrl> opened;
    // Takes the place of the call that would open a browser and notes the address instead.
    // Returning true reports that opening worked.
    setUrlOpener([&](const QUrl& url) {
        opened.append(url);
        return true;
    });

    // No active folder: nothing written, nothing opened.
    QString why;
    // A fresh fixture has no source folder. The call has to say so in its result and give a text
    // for the user.
    QCOMPARE(f.manager->createHTML(&why), FileResult::noFolder);
    QVERIFY(!why.isEmpty());
    f.manager->openHTMLFile();
    QVERIFY(opened.isEmpty());

    QTemporaryDir dir;
    // The path is set directly, without loading the folder as a source. The temporary folder is
    // empty, so createHTML has to make the Setlists folder itself.
    f.global->sourcePath = dir.path();
    f.manager->setlistName = "First";
    QCOMPARE(f.manager->createHTML(), FileResult::done);
    f.manager->setlistName = "Second";
    QCOMPARE(f.manager->createHTML(), FileResult::done);
    // Two prints went to the same file, and only the second may be left in it.
    const QByteArray written = readBytes(dir.filePath("Setlists/output.html"));
    QVERIFY(written.contains("<h1>Second</h1>"));
    // The file must not begin with a byte order mark. Its encoding is declared by the meta tag in
    // the head.
    QVERIFY(!written.startsWith("\xEF\xBB\xBF"));
    // The listing would also show a backup or a temporary file left over from replacing the first
    // print.
    QCOMPARE(QDir(dir.filePath("Setlists")).entryList(QDir::Files), QStringList({"output.html"}));

    // Opening uses the file that has been written, passed as a local file address. One call gives
    // one entry in the list.
    f.manager->openHTMLFile();
    QCOMPARE(opened, QList<QUrl>({QUrl::fromLocalFile(dir.filePath("Setlists/output.html"))}));
    // The opener refers to the list above, which ends with this test, so it is removed before
    // then.
    setUrlOpener(nullptr);
}

void TestPrintout::windowPrintsPlan()
{
    // The window prints with the additions that the settings ask for and its setlist's plan.
    LogicFixture f;
    QTemporaryDir dir;
    f.global->sourcePath = dir.path();
    f.manager->setlistRows = {ListViewItem(SetlistItem::song("a.cho", "A", "", "", 200, 0, 0))};
    // A start at 21:00 and a target of one hour for a single song of 200 seconds.
    f.manager->setPlan({21 * 3600, 3600});
    QCOMPARE(f.manager->createHTML(), FileResult::done);
    // The plan is set, but the settings do not ask for any addition yet, so the page ends with the
    // plain summary.
    QVERIFY(readBytes(dir.filePath("Setlists/output.html")).endsWith("0:03:20 "));
    // Targets and clock are on, notes and shape are off. The next print has to pick up the changed
    // settings without the plan being set again.
    f.global->settings.printing = {false, true, true, false};
    QCOMPARE(f.manager->createHTML(), FileResult::done);
    // The song ends at 21:03:20, shown as 21:03, and 3600 - 200 = 3400 seconds remain, which is
    // 56:40. The clock line comes before the target line.
    QVERIFY(readBytes(dir.filePath("Setlists/output.html"))
                .endsWith("0:03:20 \n<p>Starts 21:00, ends 21:03.\n"
                          "<p>Target 1:00:00: 56:40 under."));
}

// The tests run without an application object, so what they call must not need an event loop or a
// window. The moc file is included at the end because a class with Q_OBJECT is defined in this
// source file and its generated code needs the full definition.
QTEST_APPLESS_MAIN(TestPrintout)
#include "tst_printout.moc"
