// quillory-cli csv, run as a user or a script would run it.
#include "cli_run.h"
#include "full_disk.h"
#include "test_files.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs the csv command on one small song folder and checks its table, messages and exit status.
// initTestCase fills the folder first; the rows of commandLine_data then feed commandLine, while
// toFile and writeFailures cover --out and output that cannot be written. Expected tables are
// whole texts, so this header carries the UTF-8 byte order mark and the CRLF that the command must
// print. Status 2 stands for a wrong request, 1 for a failed write.
const QByteArray header =
    "\xEF\xBB\xBFposition,kind,number,title,artist,key,capo,tempo,energy,duration,start,note,"
    "file\r\n";

} // namespace

class TestCliCsv : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void commandLine_data();
    void commandLine();
    void toFile();
    void writeFailures();

private:
    QTemporaryDir dir_;
};

void TestCliCsv::initTestCase()
{
    writeBytes(dir_.filePath("One.cho"), "{title: One}\n{duration: 3:00}\n{key: C}\n");
    writeBytes(dir_.filePath("Two.cho"), "{title: Two, Too}\n{duration: 2:00}\n");
    // /transpose -1 follows One and turns its key from C to B in the expected rows. Two has no key
    // and a comma in its title, which gives an empty field and a quoted one.
    writeBytes(dir_.filePath("Setlists/Gig.txt"), "/start 20:00\nOne\n/transpose -1\n"
                                                  "--- Late ---\n/break 10:00\nTwo\n");
}

void TestCliCsv::commandLine_data()
{
    QTest::addColumn<QStringList>("args"); // after "csv FOLDER"
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    const QByteArray more = " (quillory-cli --help lists the commands)\n";
    // Start times add up from 20:00: One lasts 3:00, so the break starts at 20:03, and its 10:00
    // put both the divider, which takes no time, and Two at 20:13. The divider also restarts the
    // song numbers at 1.
    QTest::newRow("as the window's defaults")
        << QStringList{"Gig"} << 0
        << header + "1,song,1,One,,B,,,,3:00,20:00,,One.cho\r\n"
                    "2,break,,,,,,,,10:00,20:03,,\r\n"
                    "3,divider,,Late,,,,,,,20:13,,\r\n"
                    "4,song,1,\"Two, Too\",,,,,,2:00,20:13,,Two.cho\r\n"
        << QByteArray();
    // The 60 seconds are added after One (20:00 + 3:00 + 1:00 = 20:04), but not after the break:
    // it ends at 20:14 and Two starts right then.
    QTest::newRow("time around songs, numbers kept")
        << QStringList{"Gig", "--time-between", "60", "--keep-numbers"} << 0
        << header + "1,song,1,One,,B,,,,3:00,20:00,,One.cho\r\n"
                    "2,break,,,,,,,,10:00,20:04,,\r\n"
                    "3,divider,,Late,,,,,,,20:14,,\r\n"
                    "4,song,2,\"Two, Too\",,,,,,2:00,20:14,,Two.cho\r\n"
        << QByteArray();
    QTest::newRow("no setlist") << QStringList{} << 2 << QByteArray()
                                << "quillory-cli: csv needs a FOLDER and a SETLIST" + more;
    // The count includes the folder that commandLine puts in front: FOLDER, Gig and Gig make 3.
    QTest::newRow("a word too many")
        << QStringList{"Gig", "Gig"} << 2 << QByteArray()
        << "quillory-cli: csv takes a FOLDER and a SETLIST, not 3 words" + more;
    // Differs from the stored Gig only in case. The message is wrapped in QByteArray because a
    // bare literal would enter the row as a QString, which is not the column's type.
    QTest::newRow("setlist not found")
        << QStringList{"gig"} << 2 << QByteArray() << QByteArray("setlist not found: gig\n");
    QTest::newRow("option of print only")
        << QStringList{"Gig", "--notes"} << 2 << QByteArray()
        << "quillory-cli: --notes is an option of print, not of csv" + more;
    QTest::newRow("option of check")
        << QStringList{"Gig", "--json"} << 2 << QByteArray()
        << "quillory-cli: --json is an option of check, not of csv" + more;
    QTest::newRow("time that does not read")
        << QStringList{"Gig", "--time-between", "soon"} << 2 << QByteArray()
        << "quillory-cli: --time-between takes a number of seconds, not "
           "\xE2\x80\x9Csoon\xE2\x80\x9D" +
               more;
}

void TestCliCsv::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    const Run r = runCli(QStringList{"csv", dir_.path()} + args);
    QCOMPARE(r.err, err);
    QCOMPARE(r.exitCode, status);
    // Compared as lists of lines, so a mismatch is reported by the index of the first differing
    // line; each \r stays in its piece and is still checked.
    QCOMPARE(r.out.split('\n'), out.split('\n'));
}

void TestCliCsv::toFile()
{
    // --out writes what standard output would get, and nothing goes to standard output; a folder
    // that does not exist is a wrong command line.
    QTemporaryDir out;
    const Run shown = runCli({"csv", dir_.path(), "Gig"});
    Run r = runCli({"csv", dir_.path(), "Gig", "--out", out.filePath("gig.csv")});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(readBytes(out.filePath("gig.csv")), shown.out);
    r = runCli({"csv", "/no/such/folder", "Gig"});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.err, QByteArray("folder not found: /no/such/folder\n"));
}

void TestCliCsv::writeFailures()
{
    // A full disk: the file that was there stays whole, and the command says why it failed.
    QTemporaryDir dir;
    const QString folder = dir.filePath("full");
    {
        FullDisk disk(folder);
        // Has to be written before fill(), while there is room for it.
        writeBytes(folder + "/gig.csv", "old");
        disk.fill();
        const Run r = runCli({"csv", dir_.path(), "Gig", "--out", folder + "/gig.csv"});
        disk.release();
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith("could not write " + folder.toUtf8() + "/gig.csv: "),
                 r.err.constData());
        QCOMPARE(readBytes(folder + "/gig.csv"), QByteArray("old"));
    }
    // Standard output that takes nothing.
    const Run r = runCli({"csv", dir_.path(), "Gig"}, "/dev/full");
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith("could not write the output: "), r.err.constData());
}

QTEST_GUILESS_MAIN(TestCliCsv)
#include "tst_cli_csv.moc"
