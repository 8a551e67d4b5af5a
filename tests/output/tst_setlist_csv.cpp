// The setlist as CSV: the document, its fields and writing it.
#include "core/output/setlist_csv.h"
#include "core/setlist/file_operations.h"
#include "full_disk.h"
#include "logic_fixture.h"
#include "test_files.h"

#include <QTemporaryDir>
#include <QtTest>

class TestSetlistCsv : public QObject {
    Q_OBJECT
private slots:
    void wholeDocument();
    void withoutStartTime();
    void fields_data();
    void fields();
    void emptySetlist();
    void fullDisk();
};

namespace {

const QByteArray bom = "\xEF\xBB\xBF";
const QByteArray header =
    "position,kind,number,title,artist,key,capo,tempo,energy,duration,start,note,file\r\n";

// A song folder with the setlist Gig: a transposed song with a two-line note, a song with a
// comma and quotes in its title and an hour's length, one without a duration, an instruction,
// and a divider with a target, a break and comments; it starts at 21:00.
void writeGigFolder(const QString& folder)
{
    writeBytes(folder + "/Alpha.cho", "{title: Alpha}\n{artist: Ann Ray}\n{key: G}\n{capo: 2}\n"
                                      "{tempo: 100}\n{energy: 3}\n{duration: 4:00}\n");
    writeBytes(folder + "/Beta.cho",
               "{title: Say \"Hi\", Then Go}\n{key: Em}\n{duration: 62:03}\n{energy: 4}\n");
    writeBytes(folder + "/Gamma.cho", "{title: Gamma}\n{artist: \xC3\x89lan}\n{tempo: 140}\n");
    writeBytes(folder + "/Setlists/Gig.txt", "/start 21:00\n"
                                             "Alpha\n/transpose +2\n/capo 2 at the bridge\n"
                                             "/then slow\n"
                                             "- Tune up -\n"
                                             "--- Set 2 ---\n/target 45:00\n/break 15:00\n"
                                             "/bring water\n"
                                             "Beta\nGamma\n");
}

} // namespace

void TestSetlistCsv::wholeDocument()
{
    QTemporaryDir dir;
    writeGigFolder(dir.path());
    LogicFixture f;
    f.loadFolder(dir.path());
    f.global->settings.timeBetween = 30;
    QCOMPARE(f.manager->loadSetlist("Gig"), SetlistLoad::loaded);

    // Numbers restart after the divider as the window numbers them. The break starts when the
    // first song and the time around it end (21:04:30), the section 15 minutes later (21:19:30);
    // clock times show the minute that has begun.
    const QByteArray expected =
        bom + header +
        "1,song,1,Alpha,Ann Ray,A,2,100,3,4:00,21:00,\"capo 2 at the bridge\r\nthen slow\","
        "Alpha.cho\r\n"
        "2,instruction,,Tune up,,,,,,,,,\r\n"
        "3,break,,,,,,,,15:00,21:04,,\r\n"
        "4,divider,,Set 2,,,,,,,21:19,bring water,\r\n"
        "5,song,1,\"Say \"\"Hi\"\", Then Go\",,Em,,,4,1:02:03,21:19,,Beta.cho\r\n"
        "6,song,2,Gamma,\xC3\x89lan,,,140,,,22:22,,Gamma.cho\r\n";
    QCOMPARE(setlistCsv(f.manager->setlistRows).split('\n'), expected.split('\n'));
}

void TestSetlistCsv::withoutStartTime()
{
    // No start time: no clock times, also not for the break; a line that names no song is the
    // instruction it counts as, with its note.
    LogicFixture f;
    auto divider = SetlistItem::nonSong("Encore", QString(), true);
    divider->breakLength = 300;
    f.manager->setlistRows = {ListViewItem(divider),
                              ListViewItem(SetlistItem::missingSong("Yesterdy", "check it"))};
    f.manager->updateSetlistContent();
    QCOMPARE(setlistCsv(f.manager->setlistRows),
             bom + header +
                 "1,break,,,,,,,,5:00,,,\r\n"
                 "2,divider,,Encore,,,,,,,,,\r\n"
                 "3,instruction,,Yesterdy,,,,,,,,check it,\r\n");
}

void TestSetlistCsv::fields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << "Hey Jude"
                           << "Hey Jude";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blanks kept") << " two  blanks "
                                 << " two  blanks ";
    QTest::newRow("comma") << "Me, Myself"
                           << "\"Me, Myself\"";
    QTest::newRow("quotes doubled") << "The \"Big\" One"
                                    << "\"The \"\"Big\"\" One\"";
    QTest::newRow("lone quote") << "\""
                                << "\"\"\"\"";
    QTest::newRow("LF") << "a\nb"
                        << "\"a\r\nb\"";
    QTest::newRow("CR") << "a\rb"
                        << "\"a\r\nb\"";
    QTest::newRow("CRLF stays one break") << "a\r\nb"
                                          << "\"a\r\nb\"";
    QTest::newRow("two breaks") << "a\n\nb\n"
                                << "\"a\r\n\r\nb\r\n\"";
    QTest::newRow("semicolon and tab") << "a;b\tc"
                                       << "a;b\tc";
    // Spreadsheet formulas stay the data they are: the file says exactly what the setlist says.
    QTest::newRow("formula sign") << "=SUM(A1)"
                                  << "=SUM(A1)";
    QTest::newRow("minus") << "-Intro-"
                           << "-Intro-";
}

void TestSetlistCsv::fields()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QCOMPARE(csvField(text), field);
}

void TestSetlistCsv::emptySetlist()
{
    QCOMPARE(setlistCsv({}), bom + header);
}

void TestSetlistCsv::fullDisk()
{
    // The CSV goes through the writer of every file: on a full disk the old file stays whole and
    // the reason can be read.
    QTemporaryDir dir;
    const QString folder = dir.filePath("full");
    FullDisk disk(folder);
    const QString path = folder + "/Gig.csv";
    writeBytes(path, "old");
    disk.fill();
    QByteArray big = setlistCsv({});
    for (int i = 0; i < 100; ++i)
        big += QByteArray(4096, 'x');
    QString why;
    const bool written = writeWholeFile(path, big, &why, LinkAtPath::follow);
    disk.release();
    QVERIFY(!written);
    QVERIFY(!why.isEmpty());
    QCOMPARE(readBytes(path), QByteArray("old"));
}

QTEST_GUILESS_MAIN(TestSetlistCsv)
#include "tst_setlist_csv.moc"
