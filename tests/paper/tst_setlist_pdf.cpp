// The setlist on paper, read back from the PDF file as any reader sees it (poppler's tools):
// which text stands on which page, in what size and font, and the fonts embedded.
#include "core/app/translation.h"
#include "logic_fixture.h"
#include "paper/setlist_paper.h"
#include "pdf_reading.h"
#include "test_files.h"

#include <QDate>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A fixed date, so bandCopy can build the expected page heading from the same value on whatever
// day the test runs.
const QDate printed(2026, 12, 18);

// A chart long enough for several pages: fifteen verses with a chorus after each.
QByteArray longChart()
{
    // The key and length are used in the expected values: G moved up 2 is the A of the stage copy
    // and the chart book, and 4:20 goes into the running times and start times.
    QByteArray text = "{title: Harbour Lights}\n{artist: The Tidewater Band}\n{key: G}\n"
                      "{tempo: 96}\n{duration: 4:20}\n";
    // The number of verses sets the page numbers chartBook expects: the chart fills pages 3 to 5
    // and "Verse 15" stands on page 5 alone. More or fewer verses, or longer lines, can move every
    // later chart.
    for (int v = 1; v <= 15; ++v) {
        text += "{start_of_verse: Verse " + QByteArray::number(v) +
                "}\n"
                "[G]Down by the [C]harbour the [G]lights are burning [D]low\n"
                "[Em]Every ship is [C]sailing where the [G]tides of evening [D]go\n"
                "{end_of_verse}\n{start_of_chorus}\n[C]Sing it [G]loud, [D]sing it [Em]clear\n"
                "{end_of_chorus}\n";
    }
    return text;
}

QString longTitle(int n)
{
    // The number keeps the titles distinct, so a test sees when one is missing, repeated or out of
    // order.
    return QStringLiteral("A considerably longer song title number %1 that has to wrap").arg(n);
}

// A song folder: a long chart, two short ones (Velvet Static without a length), and 40 songs of
// long titles (Long 01 to Long 40).
void writeFolder(const QString& folder)
{
    // Setlists name a song by its file name without the ending. Here that is also the title, but
    // the line "Long 01" leads to a song with quite another title.
    writeBytes(folder + "/Harbour Lights.cho", longChart());
    writeBytes(folder + "/Northbound.cho",
               "{title: Northbound}\n{artist: Nightjar Radio}\n{key: D}\n{duration: 5:02}\n"
               "{tempo: 140}\n{capo: 3}\n[D]Go north [A]now\n");
    // With no duration, tempo or capo, this song shows how empty cells print and adds nothing to
    // the running times.
    writeBytes(folder + "/Velvet Static.cho",
               "{title: Velvet Static}\n{artist: Maren Holt}\n{key: Am}\n[Am]Hum\n");
    for (int i = 1; i <= 40; ++i) {
        // The number is padded to two digits, so 1 gives "Long 01.cho". longSongs must pad in the
        // same way or its lines would name no song.
        writeBytes(folder + QStringLiteral("/Long %1.cho").arg(i, 2, 10, QLatin1Char('0')),
                   QStringLiteral("{title: %1}\n{duration: 3:00}\n{key: E}\n[E]La\n")
                       .arg(longTitle(i))
                       .toUtf8());
    }
}

// Both ends are included: 1 and 2 give "Long 01" and "Long 02". Each line ends in a line feed, so
// a divider can follow directly.
QByteArray longSongs(int from, int to)
{
    QByteArray lines;
    for (int i = from; i <= to; ++i)
        lines += QStringLiteral("Long %1\n").arg(i, 2, 10, QLatin1Char('0')).toUtf8();
    return lines;
}

// The setlists of the tables, by name.
const QMap<QString, QByteArray>& setlists()
{
    // A key serves as file name, as the name given to make, and as the text that opens each band
    // page, so renaming one means changing the tables too. The map is built once, and the
    // reference returned stays valid to the end of the run.
    static const QMap<QString, QByteArray> lists{
        {"One section", "--- Set 1 ---\nHarbour Lights\n/transpose +2\n/Watch the ending\n"
                        "- Tune to drop D -\nNorthbound\nVelvet Static\n"},
        {"No divider", "Northbound\nVelvet Static\n"},
        {"Sections", "/start 21:00\nNorthbound\n--- Set 1 ---\n/target 10:00\nHarbour Lights\n"
                     "/transpose +2\nVelvet Static\n--- Set 2 ---\n/break 15:00\n" +
                         longSongs(1, 2) + "--- Encore ---\nNorthbound\n"},
        {"Long titles", "--- Set 1 ---\n" + longSongs(1, 10)},
        {"Longer than a page", "--- Set 1 ---\n" + longSongs(1, 40)},
    };
    return lists;
}

// The text with every run of white space as one blank.
QString simplified(const QString& text)
{
    // Wrapped titles and separate cells come back from the PDF with varying white space. Reducing
    // it, and trimming the ends, lets the tests compare words and their order without depending on
    // where a line breaks.
    return text.simplified();
}

// Texts that stand on the page given.
using OnPages = QList<QPair<int, QString>>;

} // namespace

// Every test but chartBookUnreadableSong and paperOfTheLocale shares one song folder and one
// fixture, set up in initTestCase. Each gets its PDF through make, which first puts the wanted
// setlist in the manager, so no test relies on what an earlier one left there.
class TestSetlistPdf : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Held by pointer because it is created only after the translation is installed and the folder
    // written. Declared after dir_, it would also be destroyed before the folder is removed.
    std::unique_ptr<LogicFixture> f_;

    // Loads the setlist, lays it out and reads the PDF back. "Empty" is a reserved name with no
    // file behind it. Another name that does not load ends the run through qFatal, since QVERIFY
    // returns without a value and cannot be used in a function that returns one.
    PdfReading make(const QString& setlist, paper::Layout layout,
                    paper::Paper size = paper::Paper::a4)
    {
        // A setlist without entries is never stored, but the window's may be empty.
        if (setlist == "Empty")
            f_->manager->clearSetlist();
        else if (f_->manager->loadSetlist(setlist) != SetlistLoad::loaded)
            qFatal("no setlist %s", qPrintable(setlist));
        // The content is taken from the manager as it stands, so the setlist has to be in place
        // first. The name is then set by hand for the empty one, because the tests expect "Empty"
        // as its heading.
        paper::SetlistPaper content = paper::setlistPaper(*f_->manager, printed);
        if (setlist == "Empty")
            content.name = setlist;
        return readPdf(paper::setlistPdf(content, layout, size));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        installTranslation(); // the English plural forms: "1 song", "2 songs"
        writeFolder(dir_.path());
        for (auto it = setlists().cbegin(); it != setlists().cend(); ++it)
            writeBytes(dir_.path() + "/Setlists/" + it.key() + ".txt", it.value());
        f_ = std::make_unique<LogicFixture>();
        // Comes after all songs and setlists are written, as the fixture is to know them from this
        // one reading.
        f_->loadFolder(dir_.path());
        // The PDFs are read with this tool. When it is not on the path, the failure here keeps Qt
        // Test from running the test functions at all, instead of each failing for an unclear
        // reason.
        QVERIFY(!QStandardPaths::findExecutable("pdftohtml").isEmpty());
    }
    void cleanupTestCase() { f_.reset(); }

    // A title is written as number, title and key, as they follow each other on the page: "1
    // Harbour Lights A". An instruction has neither number nor key and does not count, so
    // Northbound after it is still 2.
    void stageCopy_data()
    {
        QTest::addColumn<QString>("setlist");
        QTest::addColumn<QStringList>("headings"); // of each page, in order
        QTest::addColumn<QStringList>("titles");   // in order, over the pages
        QTest::addColumn<int>("titleSize");        // 0: a size from 20 to 48 that fills the page

        // No titles and size 0: the page holds its heading alone, and the check that a page is
        // filled is skipped.
        QTest::newRow("empty") << "Empty" << QStringList{"Empty"} << QStringList() << 0;
        QTest::newRow("one section") << "One section" << QStringList{"Set 1"}
                                     << QStringList{"1 Harbour Lights A", "Tune to drop D",
                                                    "2 Northbound D", "3 Velvet Static Am"}
                                     << 48;
        // Songs ahead of the first divider stand under the setlist's own name.
        QTest::newRow("songs before any divider")
            << "No divider" << QStringList{"No divider"}
            << QStringList{"1 Northbound D", "2 Velvet Static Am"} << 48;
        // Numbers begin again at 1 in each section, so Northbound is 1 both before Set 1 and in
        // Encore.
        QTest::newRow("a page a section")
            << "Sections" << QStringList{"Sections", "Set 1", "Set 2", "Encore"}
            << QStringList{"1 Northbound D",           "1 Harbour Lights A",
                           "2 Velvet Static Am",       "1 " + longTitle(1) + " E",
                           "2 " + longTitle(2) + " E", "1 Northbound D"}
            << 48;
        QStringList longOnes;
        for (int i = 1; i <= 10; ++i)
            longOnes << QString::number(i) + " " + longTitle(i) + " E";
        // Ten wrapped titles have to share one page, as there is one heading. The exact size is
        // left open; stageCopy checks that it is within bounds and that the page is well used.
        QTest::newRow("long titles, smaller")
            << "Long titles" << QStringList{"Set 1"} << longOnes << 0;
        QStringList all;
        for (int i = 1; i <= 40; ++i)
            all << QString::number(i) + " " + longTitle(i) + " E";
        // At the lower bound of 20 the forty titles still need four pages. The size shrinks no
        // further; the section goes on under a heading marked as continued.
        QTest::newRow("longer than a page, over more at the smallest size")
            << "Longer than a page"
            << QStringList{"Set 1", "Set 1 (continued)", "Set 1 (continued)", "Set 1 (continued)"}
            << all << 20;
    }

    void stageCopy()
    {
        QFETCH(QString, setlist);
        QFETCH(QStringList, headings);
        QFETCH(QStringList, titles);
        QFETCH(int, titleSize);
        const PdfReading pdf = make(setlist, paper::Layout::stage);
        QVERIFY(pdf.read);
        // Checked before the loop, which takes one heading for each page: with a different number
        // of pages the test returns here and the index stays in range.
        QCOMPARE(pdf.pages, headings.size());
        QStringList text;
        QList<int> sizes;
        for (int p = 1; p <= pdf.pages; ++p) {
            const QList<PdfText> texts = pdf.onPage(p);
            QVERIFY(!texts.isEmpty());
            QCOMPARE(texts.first().text, headings[p - 1]); // first and alone
            // Cuts the heading off by its length, which works because the page's text begins with
            // it. What remains of all pages is joined and compared with the titles.
            text << pdf.pageText(p).mid(headings[p - 1].size());
            // The lower edge of the lowest title on this page. Positions grow downwards, so the
            // largest top plus height is wanted; on A4, 842 points high, it has to pass 673.6.
            qreal lowest = 0;
            for (const PdfText& t : texts) {
                // Titles are told from other text by their font: bold Roboto, not the condensed
                // cut. Whatever passes here enters the size checks below, so a change of fonts on
                // the page needs a change here.
                if (t.bold && t.family.startsWith("Roboto") && !t.family.contains("Condensed")) {
                    sizes << t.size;
                    lowest = std::max(lowest, t.top + t.height);
                }
            }
            // As large as fits: a section set below the largest size fills its page.
            if (titleSize == 0 && !titles.isEmpty())
                QVERIFY2(lowest > pdf.pageSize.height() * 0.8, qPrintable(QString::number(lowest)));
        }
        // Every entry whole, in order, with its number before and its key after it, and nothing
        // else: no artists, lengths or notes.
        QCOMPARE(simplified(text.join(u' ')), titles.join(u' '));
        // The titles in one size for the section, within the bounds.
        for (int s : sizes) {
            // Sizes were gathered over all pages, so continued pages must match the first one too.
            // For the empty setlist there are none and nothing is compared.
            QCOMPARE(s, sizes.first());
            QVERIFY(s >= 20 && s <= 48);
            if (titleSize)
                QCOMPARE(s, titleSize);
        }
    }

    // The song's number and the key reached stand in the margins, level with the title's first
    // line; an instruction stands in italics between the songs.
    void stageCopyMargins()
    {
        const PdfReading pdf = make("One section", paper::Layout::stage);
        const auto title = pdf.find("Harbour Lights");
        QVERIFY(title);
        std::optional<PdfText> number, key;
        // Whole texts are compared, so a 1 or an A inside a longer text does not count.
        for (const PdfText& t : pdf.onPage(1)) {
            if (t.text == "1")
                number = t;
            if (t.text == "A") // G moved up 2
                key = t;
        }
        QVERIFY(number && key);
        QVERIFY(number->left < title->left);
        QVERIFY(key->left > title->left + 200);
        // Lower edges are compared, not tops, because texts of different sizes on one line differ
        // in height. Less than 8 apart counts as level.
        for (const auto& side : {*number, *key})
            QVERIFY(std::abs((side.top + side.height) - (title->top + title->height)) < 8);
        const auto instruction = pdf.find("Tune to drop D");
        QVERIFY(instruction && instruction->italic);
        QVERIFY(instruction->top > title->top && instruction->top < pdf.find("Northbound")->top);
    }

    void bandCopy_data()
    {
        QTest::addColumn<QString>("setlist");
        QTest::addColumn<int>("pageCount");
        // Texts that stand on the page given.
        QTest::addColumn<OnPages>("expected");

        QTest::newRow("empty") << "Empty" << 1 << OnPages{{1, "0 songs"}};
        // The total is 4:20 + 5:02 = 9:22; Velvet Static adds nothing but is counted as a song,
        // the instruction is not. Northbound's row shows the order of the cells: key D, capo 3,
        // tempo 140, length 5:02.
        QTest::newRow("notes, keys reached, lengths")
            << "One section" << 1
            << OnPages{{1, "Set 1"},
                       {1, "3 songs · 9:22"},
                       {1, "1 Harbour Lights The Tidewater Band A"},
                       {1, "96 4:20"},
                       {1, "Watch the ending"},
                       {1, "Tune to drop D"},
                       {1, "2 Northbound Nightjar Radio D 3 140 5:02"},
                       {1, "3 Velvet Static Maren Holt Am"},
                       {1, "3 songs · running time 0:09:22"}};
        // From 21:00, Northbound's 5:02 leads to 21:05:02 and Harbour Lights' 4:20 to 21:09:22.
        // The break ends at 21:24:22, two songs of 3:00 at 21:30:22 and the last 5:02 at 21:35:24,
        // each shown without seconds. Set 1 is 10:00 - 4:20 = 5:40 under its target.
        QTest::newRow("sections, a break, a target, start times")
            << "Sections" << 1
            << OnPages{{1, "Start"},
                       {1, "1 Northbound"},
                       {1, "5:02 21:00"},
                       {1, "Set 1"},
                       {1, "2 songs · 4:20 · target 10:00, 5:40 under"},
                       {1, "4:20 21:05"},
                       {1, "Break 15:00, 21:09–21:24"},
                       {1, "Set 2"},
                       {1, "3:00 21:24"},
                       {1, "Starts 21:00, ends 21:35"}};
        QTest::newRow("over pages, the headers again")
            << "Longer than a page" << 2 << OnPages{{1, "Set 1"}, {2, "Title"}, {2, "40 songs"}};
    }

    void bandCopy()
    {
        QFETCH(QString, setlist);
        QFETCH(int, pageCount);
        QFETCH(OnPages, expected);
        const PdfReading pdf = make(setlist, paper::Layout::band);
        QVERIFY(pdf.read);
        QCOMPARE(pdf.pages, pageCount);
        // Formatted with the default locale, in its long form, as the page heading is expected to
        // show it.
        const QString date = QLocale().toString(printed, QLocale::LongFormat);
        for (int p = 1; p <= pdf.pages; ++p) {
            const QString text = simplified(pdf.pageText(p));
            QVERIFY2(text.startsWith(setlist + " " + date), qPrintable(text.left(80)));
            QVERIFY2(text.endsWith(QStringLiteral("page %1 of %2").arg(p).arg(pdf.pages)),
                     qPrintable(text.right(40)));
        }
        // The text must stand on the page named, but may stand on others as well.
        for (const auto& [page, what] : expected)
            QVERIFY2(pdf.pagesWith(what).contains(page),
                     qPrintable(what + " not on page " + QString::number(page) + ": " +
                                simplified(pdf.pageText(page))));
        // A song without a length has an empty cell, not 0:00.
        static const QRegularExpression zero(QStringLiteral("(^|\\s)0:00(\\s|$)"));
        // The pattern wants white space or an end on both sides, so "10:00" and "0:09:22" do not
        // match.
        for (const PdfText& t : pdf.texts)
            QVERIFY2(!zero.match(t.text).hasMatch(), qPrintable(t.text));
    }

    void chartBook()
    {
        const PdfReading pdf = make("Sections", paper::Layout::book);
        QVERIFY(pdf.read);
        // The contents: every entry in order, each song with the page its chart begins on.
        const QString contents = simplified(pdf.pageText(1));
        // Each song reads as number, title and page: "1 Harbour Lights 3" is song 1 with its chart
        // on page 3. Dividers have no page, and the break of Set 2 is not listed. Northbound is in
        // the setlist twice and has a chart for each entry, on pages 2 and 9.
        QCOMPARE(contents,
                 "Sections 1 Northbound 2 Set 1 1 Harbour Lights 3 2 Velvet Static 6 Set 2 "
                 "1 " +
                     longTitle(1) + " 7 2 " + longTitle(2) +
                     " 8 Encore 1 Northbound 9 Sections page 1 of 9");
        QCOMPARE(pdf.pages, 9);
        // Each chart from its page on, the long one over three pages, cut between blocks.
        const OnPages starts{{2, "Northbound"}, {3, "Harbour Lights"}, {6, "Velvet Static"},
                             {7, longTitle(1)}, {8, longTitle(2)},     {9, "Northbound"}};
        for (const auto& [page, title] : starts) {
            const QList<PdfText> texts = pdf.onPage(page);
            QVERIFY(!texts.isEmpty());
            QCOMPARE(texts.first().text, title);
        }
        // Moved by the entry's transposition: G up 2 is A, and the header says so.
        const QString harbour = simplified(pdf.pageText(3));
        QVERIFY2(harbour.contains("Key A") && harbour.contains("Transposed +2"),
                 qPrintable(harbour));
        QVERIFY(!harbour.contains("Key G"));
        // The whole list is compared: the last verse is on page 5 and nowhere else, so the chart
        // ends just before Velvet Static on page 6.
        QCOMPARE(pdf.pagesWith("Verse 15"), QList<int>{5});
        for (int p = 1; p <= pdf.pages; ++p)
            QVERIFY(simplified(pdf.pageText(p)).endsWith(QStringLiteral("page %1 of 9").arg(p)));
    }

    // A song whose file went after the folder was read keeps its page, which says why.
    void chartBookUnreadableSong()
    {
        // Uses its own folder and fixture, since removing a song from the shared ones would affect
        // the other tests.
        QTemporaryDir dir;
        writeBytes(dir.path() + "/Gone.cho", "{title: Gone}\n[C]La\n");
        writeBytes(dir.path() + "/Setlists/Gig.txt", "Gone\n");
        LogicFixture f;
        f.loadFolder(dir.path());
        // The order matters: the song has to be known from loadFolder before its file goes,
        // otherwise the setlist line would name no song at all.
        QFile::remove(dir.path() + "/Gone.cho");
        f.manager->loadSetlist("Gig");
        const PdfReading pdf = readPdf(paper::setlistPdf(paper::setlistPaper(*f.manager, printed),
                                                         paper::Layout::book, paper::Paper::a4));
        // The contents and the page kept for the song. Its text must open with the title and a
        // colon; the wording of the reason is left open.
        QCOMPARE(pdf.pages, 2);
        QVERIFY2(simplified(pdf.pageText(2)).startsWith("Gone: "), qPrintable(pdf.pageText(2)));
    }

    void fontsEmbeddedAndPaper_data()
    {
        QTest::addColumn<paper::Layout>("layout");
        QTest::addColumn<paper::Paper>("size");
        QTest::addColumn<QSizeF>("points");
        // Sizes are in points, 72 to the inch: A4 is about 595.28 by 841.89, and letter, 8.5 by 11
        // inches, is 612 by 792. The test rounds both sides to whole points.
        QTest::newRow("stage, A4") << paper::Layout::stage << paper::Paper::a4 << QSizeF(595, 842);
        QTest::newRow("band, letter")
            << paper::Layout::band << paper::Paper::letter << QSizeF(612, 792);
        QTest::newRow("book, A4") << paper::Layout::book << paper::Paper::a4 << QSizeF(595, 842);
    }

    void fontsEmbeddedAndPaper()
    {
        QFETCH(paper::Layout, layout);
        QFETCH(paper::Paper, size);
        QFETCH(QSizeF, points);
        const PdfReading pdf = make("One section", layout, size);
        QCOMPARE(pdf.pageSize.toSize(), points.toSize());
        // Without this, a PDF for which no fonts were read would pass the loop below with nothing
        // checked.
        QVERIFY(!pdf.fonts.isEmpty());
        for (const PdfFont& font : pdf.fonts)
            QVERIFY2(font.embedded, qPrintable(font.name));
    }

    void paperOfTheLocale_data()
    {
        // An empty stored value means no choice was made, and the locale's country decides. A
        // stored size wins over it, in upper or lower case; "A5" is not a size that reads, so
        // de_DE gives A4 as before.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<paper::Paper>("paper");
        QTest::newRow("United States") << "en_US"
                                       << "" << paper::Paper::letter;
        QTest::newRow("Canada, in French") << "fr_CA"
                                           << "" << paper::Paper::letter;
        QTest::newRow("Mexico") << "es_MX"
                                << "" << paper::Paper::letter;
        QTest::newRow("Britain") << "en_GB"
                                 << "" << paper::Paper::a4;
        QTest::newRow("Germany") << "de_DE"
                                 << "" << paper::Paper::a4;
        QTest::newRow("no country") << "C"
                                    << "" << paper::Paper::a4;
        QTest::newRow("chosen over the locale") << "en_US"
                                                << "a4" << paper::Paper::a4;
        QTest::newRow("chosen, any case") << "de_DE"
                                          << "Letter" << paper::Paper::letter;
        QTest::newRow("a choice that does not read") << "de_DE"
                                                     << "A5" << paper::Paper::a4;
    }

    void paperOfTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, stored);
        QFETCH(paper::Paper, paper);
        QCOMPARE(paper::paperFor(stored, QLocale(locale)), paper);
    }
};

// Laying out pages with fonts needs a GUI application object, which this macro creates before the
// tests run.
QTEST_MAIN(TestSetlistPdf)
#include "tst_setlist_pdf.moc"
