// The command-line tool, run as a user or a script would run it.
#include "full_disk.h"
#include "test_files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs the command-line tool as a separate process and checks what a caller sees: exit code,
// standard output, standard error and written files. The test slots go through runCli, which hands
// the three results back as a Run. Across the slots, exit code 0 goes with success, 1 with output
// that could not be written, 2 with a folder or setlist that was not found, and 64 with a wrong
// command line. Tests that need their own songs write them to a temporary folder first; the others
// read the example folder and depend on its exact contents.
struct Run {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

Run runCli(const QStringList& args, const QString& stdoutFile = QString())
{
    // With stdoutFile set, the process writes straight to that file or device, so out stays empty
    // and the caller can judge by exitCode and err alone.
    QProcess p;
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    p.start(QUILLORY_CLI, args);
    // Blocks for at most 30 seconds; the exit code and both streams are read after the wait
    // because they are complete once the process has ended.
    p.waitForFinished(30000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT
private slots:
    void songsOfExamples();
    void escapingAndOrder();
    void fullChordPro();
    void missingFolder();
    void printSetlist();
    void printOptions_data();
    void printOptions();
    void printErrors();
    void outputErrors();
};

void TestCli::songsOfExamples()
{
    const Run r = runCli({"songs", EXAMPLES_DIR});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QByteArray());
    QJsonParseError error;
    const QJsonObject doc = QJsonDocument::fromJson(r.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);

    // The index is part of the check: Copper Road must be the second of the 12 songs, so adding or
    // renaming an example song can break these lines.
    const QJsonArray songs = doc["songs"].toArray();
    QCOMPARE(songs.size(), 12);
    const QJsonObject copper = songs[1].toObject();
    QCOMPARE(copper["fileName"].toString(), "Copper Road.cho");
    QCOMPARE(copper["title"].toString(), "Copper Road");
    QCOMPARE(copper["artist"].toString(), "Maren Holt");
    QCOMPARE(copper["duration"].toInt(), 250);
    QCOMPARE(copper["tempo"].toInt(), 128);
    QCOMPARE(copper["energy"].toInt(), 5);
    QCOMPARE(copper["color"].toString(), "r");

    const QJsonArray books = doc["books"].toArray();
    QVERIFY(books.size() >= 2);
    for (const auto& b : books)
        QVERIFY(!b.toObject()["songs"].toArray().isEmpty());

    const QJsonArray setlists = doc["setlists"].toArray();
    QCOMPARE(setlists.size(), 2);
    // The first setlist must open with a divider that has details, followed by a song; the details
    // keep the line break of their last line.
    const QJsonArray items = setlists[0].toObject()["items"].toArray();
    QCOMPARE(items[0].toObject()["divider"].toString(), "Set 1");
    QVERIFY(items[0].toObject()["details"].toString().endsWith('\n'));
    QVERIFY(items[1].toObject().contains("song"));
}

// Compares the raw bytes instead of a parsed document, because parsing would hide the escapes, the
// order of the keys and the spacing.
void TestCli::escapingAndOrder()
{
    QTemporaryDir dir;
    // The upper-case KEY must be read like a lower-case one, and the capo 0x2 must be taken as
    // hexadecimal and come out as 2.
    writeBytes(dir.filePath("b.cho"), "{title: Quote \" back\\slash\ttab}\n{book: Z}\n"
                                      "{KEY: F#m}\n{capo: 0x2}\n{time: 6/8}\n");
    writeBytes(dir.filePath("a.cho"),
               "{title: \xC3\x89t\xC3\xA9 \xF0\x9F\x8E\xB8}\n{duration: 999999999999999999:59}\n"
               "{book: Z}\n{book: A}\n");
    writeBytes(dir.filePath("Setlists/S.txt"), "- hi -\n/one\n");
    const Run r = runCli({"songs", dir.path()});
    QCOMPARE(r.exitCode, 0);
    // b.cho comes before a.cho and book Z before book A, so neither list is in the alphabetical
    // order of these names. The book order matches the order in which the listed songs first
    // mention them.
    const QByteArray expected =
        "{\"songs\": [\n"
        "  {\"fileName\": \"b.cho\", \"title\": \"Quote \\\" back\\\\slash\\ttab\", \"artist\": "
        "\"\", "
        "\"duration\": 0, \"tempo\": 0, \"energy\": 0, \"color\": \"\", \"key\": \"F#m\", "
        "\"capo\": 2, \"time\": \"6/8\"},\n"
        "  {\"fileName\": \"a.cho\", \"title\": \"\xC3\x89t\xC3\xA9 \xF0\x9F\x8E\xB8\", "
        "\"artist\": \"\", "
        "\"duration\": 9223372036854775807, \"tempo\": 0, \"energy\": 0, \"color\": \"\", "
        "\"key\": \"\", \"capo\": 0, \"time\": \"\"}],\n"
        "\"books\": [\n"
        "  {\"name\": \"Z\", \"songs\": [\"b.cho\", \"a.cho\"]},\n"
        "  {\"name\": \"A\", \"songs\": [\"a.cho\"]}],\n"
        "\"setlists\": [\n"
        "  {\"name\": \"S\", \"items\": [\n"
        "    {\"instruction\": \"hi\", \"details\": \"one\\n\"}]}]}\n";
    QCOMPARE(r.out, expected);
}

void TestCli::fullChordPro()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("a.chordpro"), "{meta: title A}\n{duration: 1:00:00}\n");
    // The setlist says a in lower case while the title is a capital A, so a cell with A shows that
    // the song file was found and its title read.
    writeBytes(dir.filePath("Setlists/S.txt"), "a\n");
    QVERIFY(!runCli({"songs", dir.path()}).out.contains("a.chordpro"));
    const Run r = runCli({"songs", dir.path(), "--full-chordpro"});
    QCOMPARE(r.exitCode, 0);
    // 1:00:00 is read as hours, minutes and seconds, which gives 3600.
    QVERIFY2(r.out.contains("{\"fileName\": \"a.chordpro\", \"title\": \"A\", \"artist\": \"\", "
                            "\"duration\": 3600,"),
             r.out.constData());
    const Run print = runCli({"print", dir.path(), "S", "--full-chordpro"});
    QCOMPARE(print.exitCode, 0);
    QVERIFY(print.out.contains("<td>A</td>"));
    QVERIFY(!runCli({"print", dir.path(), "S"}).out.contains("<td>A</td>"));
}

void TestCli::missingFolder()
{
    const Run r = runCli({"songs", "/no/such/folder"});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.err, QByteArray("folder not found: /no/such/folder\n"));
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(runCli({}).exitCode, 64);
}

void TestCli::printSetlist()
{
    const Run r = runCli({"print", EXAMPLES_DIR, "Friday Pub"});
    QCOMPARE(r.exitCode, 0);
    const QString html = QString::fromUtf8(r.out);
    QVERIFY(html.startsWith("<!DOCTYPE HTML"));
    QVERIFY(html.contains("<h1>Friday Pub</h1>"));
    QVERIFY(
        html.contains("<tr class=bluback>\n<td class=\"cent\">1</td>\n<td>Harbour Lights</td>"));
    // No time between songs is set here, so the summary ends with a space and has no second time
    // in brackets.
    QVERIFY(html.endsWith("<p>7 songs; running time: 0:26:29 "));

    QTemporaryDir dir;
    const QString out = dir.filePath("tonight.html");
    const Run toFile = runCli({"print", EXAMPLES_DIR, "Friday Pub", "--out", out});
    QCOMPARE(toFile.exitCode, 0);
    QCOMPARE(toFile.out, QByteArray());
    // The file must hold the same bytes that the first run sent to standard output.
    QCOMPARE(readBytes(out), r.out);
    // Nothing is written into the song folder.
    QVERIFY(!QFileInfo::exists(EXAMPLES_DIR "/Setlists/output.html"));
}

// Qt Test pairs this with printOptions by name and runs that slot once for each row added here.
void TestCli::printOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("absent");
    QTest::newRow("no colours") << QStringList({"--no-colors"}) << "<tr class=whtback>"
                                << "<tr class=redback>";
    QTest::newRow("numbers run on")
        << QStringList({"--keep-numbers"}) << "<td class=\"cent\">7</td>"
        << "";
    // Seven songs with 20 seconds each add 140 seconds: 0:26:29 becomes 0:28:49, and the time
    // without the additions follows in brackets.
    QTest::newRow("time around songs")
        << QStringList({"--time-between", "20"}) << "running time: 0:28:49 (0:26:29)"
        << "";
    // The optional cells stand between the artist and the duration; the slash of 3/4 is expected
    // as an HTML entity.
    QTest::newRow("all columns") << QStringList({"--columns", "key,capo,time"})
                                 << "<td>Old Mill Trio</td>\n<td class=\"cent\">D</td>\n"
                                    "<td class=\"cent\">2</td>\n<td class=\"cent\">3&#47;4</td>\n"
                                    "<td class=\"cent\">2:58</td>"
                                 << "";
    QTest::newRow("key column only")
        << QStringList({"--columns", "key"})
        << "<td>Old Mill Trio</td>\n<td class=\"cent\">D</td>\n<td class=\"cent\">2:58</td>"
        << "3&#47;4";
    QTest::newRow("no columns asked for")
        << QStringList() << "<td>Old Mill Trio</td>\n<td class=\"cent\">2:58</td>"
        << "";
}

void TestCli::printOptions()
{
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    QFETCH(QString, absent);
    const Run r = runCli(QStringList({"print", EXAMPLES_DIR, "Friday Pub"}) + options);
    QCOMPARE(r.exitCode, 0);
    const QString html = QString::fromUtf8(r.out);
    // A failure shows the last 300 characters, which is where the summary stands.
    QVERIFY2(html.contains(expected), qPrintable(html.right(300)));
    // A search for an empty text succeeds in any string, so rows with nothing to rule out must
    // skip this check.
    if (!absent.isEmpty())
        QVERIFY(!html.contains(absent));
}

void TestCli::printErrors()
{
    // Setlist names are matched with their case: Friday Pub exists, friday pub does not.
    Run r = runCli({"print", EXAMPLES_DIR, "friday pub"});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.err, QByteArray("setlist not found: friday pub\n"));
    QCOMPARE(r.out, QByteArray());
    r = runCli({"print", "/no/such/folder", "Gig"});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.err, QByteArray("folder not found: /no/such/folder\n"));
    QCOMPARE(runCli({"print", EXAMPLES_DIR, "Friday Pub", "--time-between", "soon"}).exitCode, 64);
    QCOMPARE(runCli({"print", EXAMPLES_DIR}).exitCode, 64);
    QCOMPARE(runCli({"print", EXAMPLES_DIR, "Friday Pub", "--out"}).exitCode, 64);
    // One unknown name rejects the whole option, even next to a valid one, and the message names
    // the culprit.
    r = runCli({"print", EXAMPLES_DIR, "Friday Pub", "--columns", "key,bpm"});
    QCOMPARE(r.exitCode, 64);
    QCOMPARE(r.err, QByteArray("--columns takes key, capo and time, not bpm\n"));

    // A full disk: the file that was there stays whole, and the command says why it failed.
    QTemporaryDir dir;
    const QString folder = dir.filePath("full");
    // Declared after dir, so it is destroyed before the temporary folder that contains it. The old
    // file has to be written before fill, while there is still room.
    FullDisk disk(folder);
    writeBytes(folder + "/tonight.html", "<p>old</p>");
    disk.fill();
    r = runCli({"print", EXAMPLES_DIR, "Friday Pub", "--out", folder + "/tonight.html"});
    // Released before the checks, because a failing QCOMPARE leaves the slot at once and would
    // skip it.
    disk.release();
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.err.startsWith("could not write " + folder.toUtf8() + "/tonight.html: "));
    QCOMPARE(readBytes(folder + "/tonight.html"), QByteArray("<p>old</p>"));
}

void TestCli::outputErrors()
{
    // Small and large outputs to a device that takes nothing: never a success.
    QTemporaryDir big;
    QByteArray setlist;
    // 2000 songs make both the song list and the printed setlist long. A short output may sit in a
    // buffer until the final flush, while a long one can already fail during writing, so both
    // commands run with both sizes.
    for (int i = 0; i < 2000; ++i) {
        const QByteArray name = "Song number " + QByteArray::number(i);
        writeBytes(big.filePath(name + ".cho"), "{title: " + name + "}\n{book: All}\n");
        setlist += name + "\n";
    }
    writeBytes(big.filePath("Setlists/Long.txt"), setlist);
    const QList<QStringList> commands{{"songs", EXAMPLES_DIR},
                                      {"songs", big.path()},
                                      {"print", EXAMPLES_DIR, "Friday Pub"},
                                      {"print", big.path(), "Long"}};
    for (const QStringList& args : commands) {
        // On Linux, writing to /dev/full fails as if the disk had no space left.
        const Run r = runCli(args, "/dev/full");
        QVERIFY2(r.exitCode == 1, qPrintable(args.join(' ')));
        QVERIFY2(r.err.startsWith("could not write the output: "), r.err.constData());
    }
}

// Creates a QCoreApplication without a GUI, so the tests need no display.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
