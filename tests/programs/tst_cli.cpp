// The command-line tool, run as a user or a script would run it.
#include "check_fixture.h"
#include "cli_run.h"
#include "core/app/global_data.h"
#include "full_disk.h"
#include "test_files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Starts the built command-line tool, and in a few rows the window program, as separate processes,
// and compares exit code, standard output and standard error with what is expected. Most tests
// write a small song folder into a temporary directory, hand its path to runCli and check the Run
// that comes back; others read the examples folder set by the build. The tests share no members,
// so each can run alone. Three exit codes recur: 0 for success, 1 when check finds something or
// reading or writing fails, 2 for a request that cannot be carried out as given.
class TestCli : public QObject {
    Q_OBJECT
private slots:
    void songsOfExamples();
    void escapingAndOrder();
    void escapingAtEveryPlace();
    void fullChordPro();
    void missingFolder();
    // QtTest does not count a slot ending in _data as a test of its own: it runs it first to fill
    // the table, then calls the slot of the same name once for each row. The two names have to
    // stay paired.
    void commandLine_data();
    void commandLine();
    void checkFolder();
    void checkCleanAndMissing();
    void checkCopiesLinksAndLongFiles();
    void printSetlist();
    void printOptions_data();
    void printOptions();
    void printPlan_data();
    void printPlan();
    void printErrors();
    void outputErrors();
    void chart_data();
    void chart();
};

// The counts and positions below belong to the examples folder, so adding, removing or retitling a
// song there can shift songs[1] or change the 12.
void TestCli::songsOfExamples()
{
    const Run r = runCli({"songs", EXAMPLES_DIR});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QByteArray());
    QJsonParseError error;
    // A failed parse gives an empty object, so the error is compared next: otherwise broken JSON
    // would show up only as a missing song further down.
    const QJsonObject doc = QJsonDocument::fromJson(r.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);

    const QJsonArray songs = doc["songs"].toArray();
    QCOMPARE(songs.size(), 12);
    const QJsonObject copper = songs[1].toObject();
    QCOMPARE(copper["fileName"].toString(), "Copper Road.cho");
    QCOMPARE(copper["title"].toString(), "Copper Road");
    QCOMPARE(copper["artist"].toString(), "Maren Holt");
    // Durations come out in whole seconds, so 250 stands for 4:10.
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
    const QJsonArray items = setlists[0].toObject()["items"].toArray();
    QCOMPARE(items[0].toObject()["divider"].toString(), "Set 1");
    // The details of an entry keep the line break after their last line.
    QVERIFY(items[0].toObject()["details"].toString().endsWith('\n'));
    QVERIFY(items[1].toObject().contains("song"));
}

// Compares the whole output byte for byte, so blanks, line breaks and the order of fields are part
// of what is fixed here. Any new field in the JSON needs this text changed too.
void TestCli::escapingAndOrder()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("b.cho"), "{title: Quote \" back\\slash\ttab}\n{book: Z}\n"
                                      "{KEY: F#m}\n{capo: 0x2}\n{time: 6/8}\n");
    // 999999999999999999 minutes times 60 is about 6 × 10^19 seconds, more than a signed 64-bit
    // number holds, so the expected duration stops at its largest value, 9223372036854775807, and
    // does not wrap round.
    writeBytes(dir.filePath("a.cho"),
               "{title: \xC3\x89t\xC3\xA9 \xF0\x9F\x8E\xB8}\n{duration: 999999999999999999:59}\n"
               "{book: Z}\n{book: A}\n");
    // The line between dashes becomes an instruction, and the line after it, without its slash,
    // becomes that instruction's details.
    writeBytes(dir.filePath("Setlists/S.txt"), "- hi -\n/one\n");
    const Run r = runCli({"songs", dir.path()});
    QCOMPARE(r.exitCode, 0);
    // b.cho stands before a.cho, so the list does not follow the file names. Book Z stands before
    // book A, so the books are not sorted by name either: Z is the first one met. Inside Z the
    // files keep the order of the song list.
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

// Plain characters are written several at a time: a character to escape, or one outside ASCII,
// is written as such wherever it stands among them.
void TestCli::escapingAtEveryPlace()
{
    const struct {
        QByteArray raw;
        QByteArray json;
    } specials[] = {{"\"", "\\\""},      {"\\", "\\\\"},
                    {"\x01", "\\u0001"}, {"\x1f", "\\u001f"},
                    {"\x7f", "\x7f"},    {"\xC3\xA9", "\xC3\xA9"},
                    {"\t", "\\t"},       {"\xF0\x9F\x8E\xB8", "\xF0\x9F\x8E\xB8"}};
    QTemporaryDir dir;
    QList<QByteArray> expected;
    int file = 0;
    for (const auto& special : specials) {
        // The special character moves from just after X to just after h. With at = 3 the quote
        // gives Xab"cdefghY. X and Y keep it off both ends of the title, where blanks around the
        // value could be cut and take the tab with them.
        for (int at = 1; at <= 9; ++at) {
            const QByteArray plain = "Xabcdefgh";
            writeBytes(dir.filePath(QStringLiteral("%1.cho").arg(file++)),
                       "{title: " + plain.left(at) + special.raw + plain.mid(at) + "Y}\n");
            expected.append("\"title\": \"" + plain.left(at) + special.json + plain.mid(at) +
                            "Y\"");
        }
    }
    // One run reads all 72 files, 8 characters at 9 places each. The titles are searched for one
    // by one, so the order of the songs does not matter here.
    const Run r = runCli({"songs", dir.path()});
    QCOMPARE(r.exitCode, 0);
    for (const QByteArray& title : expected)
        QVERIFY2(r.out.contains(title), title.constData());
}

// The same folder is read with and without --full-chordpro, so each result that needs the option
// is also shown to be missing without it.
void TestCli::fullChordPro()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("a.chordpro"), "{meta: title A}\n{duration: 1:00:00}\n");
    writeBytes(dir.filePath("Setlists/S.txt"), "a\n");
    // Without the option the .chordpro file is not in the list at all. With it, the file appears,
    // the title comes from the {meta} line, and 1:00:00 is read as hours, minutes and seconds,
    // giving 3600.
    QVERIFY(!runCli({"songs", dir.path()}).out.contains("a.chordpro"));
    const Run r = runCli({"songs", dir.path(), "--full-chordpro"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains("{\"fileName\": \"a.chordpro\", \"title\": \"A\", \"artist\": \"\", "
                            "\"duration\": 3600,"),
             r.out.constData());
    // The setlist names the song by its file name, a, while the page shows its title, A. The cell
    // can therefore appear only if print found the file and read the {meta} line.
    const Run print = runCli({"print", dir.path(), "S", "--full-chordpro"});
    QCOMPARE(print.exitCode, 0);
    QVERIFY(print.out.contains("<td>A</td>"));
    QVERIFY(!runCli({"print", dir.path(), "S"}).out.contains("<td>A</td>"));
}

// The message goes to standard error and standard output stays empty, so a script that reads the
// JSON never gets half a document.
void TestCli::missingFolder()
{
    const Run r = runCli({"songs", "/no/such/folder"});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.err, QByteArray("folder not found: /no/such/folder\n"));
    QCOMPARE(r.out, QByteArray());
}

void TestCli::commandLine_data()
{
    QTest::addColumn<QString>("program"); // "cli" or "app"
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    // Compared as a beginning, because the help goes on after its first line. A row with an empty
    // text here sets no condition on standard output.
    QTest::addColumn<QString>("out"); // the start of standard output
    QTest::addColumn<QString>("err"); // all of standard error

    // Built from the program's own version, so a new release needs no change in these rows.
    const QString version = "Quillory " + programVersion() + "\n";
    // The hint that ends each of the tool's complaints about its command line; the window program
    // has a different one, written out in its own row.
    const QString more = " (quillory-cli --help lists the commands)\n";
    QTest::newRow("version") << "cli" << QStringList{"--version"} << 0 << version << "";
    QTest::newRow("version, short") << "cli" << QStringList{"-v"} << 0 << version << "";
    QTest::newRow("help") << "cli" << QStringList{"--help"} << 0
                          << "usage: quillory-cli songs FOLDER [--full-chordpro]\n"
                          << "";
    QTest::newRow("no command") << "cli" << QStringList{} << 2 << ""
                                << "quillory-cli: no command given" + more;
    QTest::newRow("unknown command") << "cli" << QStringList{"list", "x"} << 2 << ""
                                     << QString::fromUtf8("quillory-cli: unknown command "
                                                          "\u201Clist\u201D") +
                                            more;
    QTest::newRow("unknown option")
        << "cli" << QStringList{"print", EXAMPLES_DIR, "Friday Pub", "--colour"} << 2 << ""
        << "quillory-cli: Unknown option 'colour'." + more;
    QTest::newRow("option without its value")
        << "cli" << QStringList{"print", EXAMPLES_DIR, "Friday Pub", "--out"} << 2 << ""
        << "quillory-cli: Missing value after '--out'." + more;
    QTest::newRow("missing setlist") << "cli" << QStringList{"print", EXAMPLES_DIR} << 2 << ""
                                     << "quillory-cli: print needs a FOLDER and a SETLIST" + more;
    QTest::newRow("missing folder") << "cli" << QStringList{"songs"} << 2 << ""
                                    << "quillory-cli: songs needs a FOLDER" + more;
    // The option exists but belongs to another command, which gets a message different from that
    // for an unknown option. A command must not silently ignore an option that has no effect on
    // it.
    QTest::newRow("print's option on songs")
        << "cli" << QStringList{"songs", EXAMPLES_DIR, "--clock"} << 2 << ""
        << "quillory-cli: --clock is an option of print, not of songs" + more;
    QTest::newRow("check without a folder") << "cli" << QStringList{"check"} << 2 << ""
                                            << "quillory-cli: check needs a FOLDER" + more;
    QTest::newRow("check's option on songs")
        << "cli" << QStringList{"songs", EXAMPLES_DIR, "--json"} << 2 << ""
        << "quillory-cli: --json is an option of check, not of songs" + more;
    QTest::newRow("print's option on check")
        << "cli" << QStringList{"check", EXAMPLES_DIR, "--out", "x"} << 2 << ""
        << "quillory-cli: --out is an option of print, not of check" + more;
    QTest::newRow("not a number")
        << "cli" << QStringList{"print", EXAMPLES_DIR, "Friday Pub", "--time-between", "soon"} << 2
        << ""
        << QString::fromUtf8("quillory-cli: --time-between takes a number of seconds, not "
                             "\u201Csoon\u201D") +
               more;
    // One wrong word is enough to refuse the whole list: key alone would be accepted, and the
    // message names only bpm.
    QTest::newRow("unknown column")
        << "cli" << QStringList{"print", EXAMPLES_DIR, "Friday Pub", "--columns", "key,bpm"} << 2
        << ""
        << "quillory-cli: --columns takes key, capo and time, not bpm" + more;
    // The window's program answers these without starting (and without a display).
    QTest::newRow("app version") << "app" << QStringList{"--version"} << 0 << version << "";
    QTest::newRow("app help") << "app" << QStringList{"-h"} << 0
                              << "usage: quillory [--settings FILE]\n"
                              << "";
    // The pair -platform offscreen is Qt's own and must not be complained about, so the message
    // names only fullscreen.
    QTest::newRow("app unknown option")
        << "app" << QStringList{"-platform", "offscreen", "--fullscreen"} << 2 << ""
        << "quillory: Unknown option 'fullscreen'. (quillory --help lists the options)\n";
}

void TestCli::commandLine()
{
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcess p;
    // Starts the process itself because runCli knows only the command-line tool, and half the
    // point of the program column is to reach the other one.
    p.start(program == "cli" ? QUILLORY_CLI : QUILLORY_APP, args);
    QVERIFY(p.waitForFinished(30000));
    const QByteArray stdOut = p.readAllStandardOutput();
    QCOMPARE(p.exitCode(), status);
    QVERIFY2(stdOut.startsWith(out.toUtf8()), stdOut.constData());
    const QString stdErr = QString::fromUtf8(p.readAllStandardError());
    // The tool's standard error must match exactly. For the window program only the end is
    // compared, but a row that expects nothing still demands that nothing was written.
    if (program == "cli")
        QCOMPARE(stdErr, err);
    else // Qt may say something about the machine first
        QVERIFY2(err.isEmpty() ? stdErr.isEmpty() : stdErr.endsWith(err), qPrintable(stdErr));
    // Only the tool's row has exactly --help as its arguments; the window program's help row uses
    // -h and is left out. A new command or option should be added to this list as well.
    if (args == QStringList{"--help"}) { // every command and option is in the help
        for (const char* word :
             {"songs", "print", "check", "chart", "--transpose", "--key", "--json",
              "--full-chordpro", "--time-between", "--no-colors", "--keep-numbers", "--columns",
              "--notes", "--targets", "--clock", "--shape", "--out", "--version"})
            QVERIFY2(stdOut.contains(word), word);
    }
}

// Runs the same folder through both forms of the report, so the text and the JSON are held to the
// same findings. The folder's content comes from writeCheckFolder, and a change there has to be
// followed in both halves.
void TestCli::checkFolder()
{
    QTemporaryDir dir;
    writeCheckFolder(dir.path());
    const Run text = runCli({"check", dir.path()});
    // Findings give exit code 1 with nothing on standard error: the report itself is the regular
    // output, not an error message.
    QCOMPARE(text.exitCode, 1);
    QCOMPARE(text.err, QByteArray());
    // A group with no findings is not printed, and a blank line separates those that are. Songs
    // and setlists go by file name alone, while the unreadable entry has its full path, hence the
    // temporary folder's path in the middle.
    const QString expected =
        "Setlist lines that name no song (2):\n"
        "  Gig.txt, line 3: \u201CYesterdy\u201D, nearest song file Yesterday.cho\n"
        "  Gig.txt, line 6: \u201CTune to drop D\u201D\n"
        "\n"
        "Setlist lines that name a song only by the beginning of several file names (1):\n"
        "  Gig.txt, line 4: \u201CYesterda\u201D begins 2 song file names and names "
        "Yesterday (live).cho (the first by title), not Yesterday.cho\n"
        "\n"
        "Songs without a title (1):\n"
        "  Sketch.cho\n"
        "\n"
        "Songs without a duration (1):\n"
        "  Blackbird.cho (Blackbird)\n"
        "\n"
        "Songs without energy (1):\n"
        "  Let It Be.cho (Let It Be)\n"
        "\n"
        "Songs with the same title (1):\n"
        "  \u201CYesterday\u201D: Yesterday (live).cho, Yesterday.cho\n"
        "\n"
        "Books spelled in more than one way (1):\n"
        "  \u201CRock\u201D, \u201Crock\u201D\n"
        "\n"
        "Entries that could not be read (1):\n"
        "  " +
        dir.path() + "/Gone.cho: the link points to nothing\n";
    QCOMPARE(QString::fromUtf8(text.out), expected);

    const Run json = runCli({"check", dir.path(), "--json"});
    QCOMPARE(json.exitCode, 1);
    QJsonParseError error;
    const QJsonObject report = QJsonDocument::fromJson(json.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(report["songs"].toInt(), 6);
    QCOMPARE(report["setlists"].toInt(), 1);
    // The sum of the group counts in the text above: 2 + 1 + 1 + 1 + 1 + 1 + 1 + 1 = 9. Two songs
    // sharing a title, or two spellings of a book, count as one finding.
    QCOMPARE(report["findings"].toInt(), 9);
    const QJsonArray noSong = report["linesNamingNoSong"].toArray();
    QCOMPARE(noSong.size(), 2);
    QCOMPARE(noSong[0].toObject(), (QJsonObject{{"setlist", "Gig"},
                                                {"file", "Gig.txt"},
                                                {"line", 3},
                                                {"entry", 2},
                                                {"text", "Yesterdy"},
                                                {"nearest", "Yesterday.cho"}}));
    // No file name is close enough to this line, so there is no suggestion; the text report leaves
    // out its "nearest song file" part for the same reason.
    QVERIFY(noSong[1].toObject()["nearest"].isNull());
    // The number in sharing includes the song that was chosen, while others leaves it out: 2 files
    // begin with the text, so others holds 1.
    QCOMPARE(report["linesNamingByPrefix"].toArray()[0].toObject(),
             (QJsonObject{{"setlist", "Gig"},
                          {"file", "Gig.txt"},
                          {"line", 4},
                          {"entry", 3},
                          {"text", "Yesterda"},
                          {"song", "Yesterday (live).cho"},
                          {"sharing", 2},
                          {"others", QJsonArray{"Yesterday.cho"}}}));
    QCOMPARE(report["songsWithoutTitle"].toArray(), QJsonArray{"Sketch.cho"});
    QCOMPARE(report["songsWithoutDuration"].toArray(), QJsonArray{"Blackbird.cho"});
    QCOMPARE(report["songsWithoutEnergy"].toArray(), QJsonArray{"Let It Be.cho"});
    QCOMPARE(report["sameTitles"].toArray()[0].toObject(),
             (QJsonObject{{"title", "Yesterday"},
                          {"files", QJsonArray{"Yesterday (live).cho", "Yesterday.cho"}}}));
    QCOMPARE(report["bookSpellings"].toArray(), (QJsonArray{QJsonArray{"Rock", "rock"}}));
    QCOMPARE(report["unreadable"].toArray()[0].toObject()["path"].toString(),
             dir.path() + "/Gone.cho");
}

// Fixes the two other exit codes of check: 0 for a folder without findings, in both forms, and 2
// when there is no folder to look at.
void TestCli::checkCleanAndMissing()
{
    QTemporaryDir dir;
    writeCleanFolder(dir.path());
    Run r = runCli({"check", dir.path()});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, "All in order: 2 songs and 1 setlist checked, nothing to report.\n");
    r = runCli({"check", dir.path(), "--json"});
    QCOMPARE(r.exitCode, 0);
    const QJsonObject report = QJsonDocument::fromJson(r.out).object();
    QCOMPARE(report["findings"].toInt(), 0);
    QCOMPARE(report["linesNamingNoSong"].toArray(), QJsonArray());

    r = runCli({"check", dir.path() + "/nothing here"});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(r.err, "folder not found: " + (dir.path() + "/nothing here").toUtf8() + "\n");
}

void TestCli::checkCopiesLinksAndLongFiles()
{
    // What a shared folder collects: copies from a sync tool, a link to a file elsewhere, and a
    // file far too long for a setlist.
    QTemporaryDir dir, elsewhere;
    writeCleanFolder(dir.path());
    // The title differs from that of the original, so this copy is reported as a conflict only and
    // not also as two songs with the same title.
    writeBytes(dir.filePath("Let It Be (conflicted copy 2026-12-17).cho"),
               songText("Let It Be (2)", "4:03", "2"));
    // The lines in both setlist copies name songs that exist, so the copies add no findings about
    // unknown songs to the expected report.
    writeBytes(dir.filePath("Setlists/Gig (Someone's conflicted copy 2026-12-17).txt"),
               "Hey Jude\n");
    writeBytes(dir.filePath("Setlists/Gig.sync-conflict-20261217-101010-ABCDEFG.txt"),
               "Let It Be\n");
    writeBytes(elsewhere.filePath("private.txt"), "secret\n");
    // The link itself lies in the Setlists folder and looks like a setlist; only its target is
    // outside. If the link cannot be made, the test stops here, as the expected report would make
    // no sense.
    QVERIFY(QFile::link(elsewhere.filePath("private.txt"), dir.filePath("Setlists/Private.txt")));
    // One entry more than the 100,000 that the message gives as the limit, so this is the smallest
    // file that has to be refused.
    writeBytes(dir.filePath("Setlists/Words.txt"), QByteArray("word\n").repeated(100001));

    const Run text = runCli({"check", dir.path()});
    QCOMPARE(text.exitCode, 1);
    QCOMPARE(text.err, QByteArray());
    // Conflict copies are named by their path inside the song folder, while links and unreadable
    // entries have full paths. The comparison covers the whole output, so it also shows that
    // nothing from the linked file is printed.
    QCOMPARE(QString::fromUtf8(text.out),
             "Conflict copies left by sync tools (3):\n"
             "  Let It Be (conflicted copy 2026-12-17).cho, a copy of Let It Be.cho\n"
             "  Setlists/Gig (Someone's conflicted copy 2026-12-17).txt, a copy of "
             "Setlists/Gig.txt\n"
             "  Setlists/Gig.sync-conflict-20261217-101010-ABCDEFG.txt, a copy of "
             "Setlists/Gig.txt\n"
             "\n"
             "Links that lead out of the song folder (1):\n"
             "  " +
                 dir.filePath("Setlists/Private.txt") + " leads to " +
                 elsewhere.filePath("private.txt") +
                 "\n"
                 "\n"
                 "Entries that could not be read (1):\n"
                 "  " +
                 dir.filePath("Setlists/Words.txt") +
                 ": more than 100,000 entries, far too many for a setlist\n");

    const Run json = runCli({"check", dir.path(), "--json"});
    QCOMPARE(json.exitCode, 1);
    const QJsonObject report = QJsonDocument::fromJson(json.out).object();
    // The copies are still read and counted: two clean songs and one copy make 3, one clean
    // setlist and two copies make 3. The link out of the folder and the overlong file are not
    // among the setlists.
    QCOMPARE(report["songs"].toInt(), 3);
    QCOMPARE(report["setlists"].toInt(), 3);
    // 3 conflict copies, 1 link and 1 unreadable file.
    QCOMPARE(report["findings"].toInt(), 5);
    QCOMPARE(report["conflicts"].toArray(),
             (QJsonArray{QJsonObject{{"file", "Let It Be (conflicted copy 2026-12-17).cho"},
                                     {"copyOf", "Let It Be.cho"}},
                         QJsonObject{{"file", "Setlists/Gig (Someone's conflicted copy "
                                              "2026-12-17).txt"},
                                     {"copyOf", "Setlists/Gig.txt"}},
                         QJsonObject{{"file", "Setlists/Gig.sync-conflict-20261217-101010-"
                                              "ABCDEFG.txt"},
                                     {"copyOf", "Setlists/Gig.txt"}}}));
    QCOMPARE(report["linksOutOfFolder"].toArray(),
             (QJsonArray{QJsonObject{{"path", dir.filePath("Setlists/Private.txt")},
                                     {"target", elsewhere.filePath("private.txt")}}}));
    QCOMPARE(report["unreadable"].toArray().size(), 1);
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
    // The page ends right after the running time, with a blank and no closing tags, and the test
    // holds it to exactly that.
    QVERIFY(html.endsWith("<p>7 songs; running time: 0:26:29 "));

    QTemporaryDir dir;
    const QString out = dir.filePath("tonight.html");
    const Run toFile = runCli({"print", EXAMPLES_DIR, "Friday Pub", "--out", out});
    QCOMPARE(toFile.exitCode, 0);
    QCOMPARE(toFile.out, QByteArray());
    // The file has to hold the same bytes as standard output did in the first run, so --out
    // changes only where the page goes.
    QCOMPARE(readBytes(out), r.out);
    // Nothing is written into the song folder.
    QVERIFY(!QFileInfo::exists(EXAMPLES_DIR "/Setlists/output.html"));
}

void TestCli::printOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("absent");
    QTest::newRow("no colours") << QStringList({"--no-colors"}) << "<tr class=whtback>"
                                << "<tr class=redback>";
    // The setlist has 7 songs, so a cell with 7 shows that the numbering went on to the last of
    // them without starting again.
    QTest::newRow("numbers run on")
        << QStringList({"--keep-numbers"}) << "<td class=\"cent\">7</td>"
        << "";
    // 20 seconds for each of the 7 songs add 140 seconds: 0:26:29 becomes 0:28:49, and the time
    // without them follows in brackets.
    QTest::newRow("time around songs")
        << QStringList({"--time-between", "20"}) << "running time: 0:28:49 (0:26:29)"
        << "";
    // The asked-for columns stand between the artist and the duration, so the expected text takes
    // in both neighbours and fixes their order. The slash of 3/4 is written as &#47; in the page.
    QTest::newRow("all columns") << QStringList({"--columns", "key,capo,time"})
                                 << "<td>Old Mill Trio</td>\n<td class=\"cent\">D</td>\n"
                                    "<td class=\"cent\">2</td>\n<td class=\"cent\">3&#47;4</td>\n"
                                    "<td class=\"cent\">2:58</td>"
                                 << "";
    // The key is there, and the time signature must not be, as it was not asked for.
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
    QVERIFY2(html.contains(expected), qPrintable(html.right(300)));
    // Every text contains the empty one, so a row with nothing to exclude has to skip this check
    // or it would fail.
    if (!absent.isEmpty())
        QVERIFY(!html.contains(absent));
}

void TestCli::printPlan_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("absent");
    // One blank cell and a span of 5 fill the table's 6 columns, the same 6 that the shape row
    // spans below.
    const QString note = "<tr class=note>\n<td></td>\n<td colspan=\"5\">capo 2</td>\n</tr>";
    // Alpha's 4:00 and Beta's 5:00 make 9:00, which is 36:00 short of the section's 45:00. Against
    // the whole setlist's target of 1:00:00 the same 9:00 leave 51:00.
    const QString divider = "<td>Set 1</td>\n<td>2 songs</td>\n<td class=\"cent\">9:00</td>\n"
                            "<td class=\"cent\">45:00 target<br>36:00 under</td>\n";
    const QString target = "\n<p>Target 1:00:00: 51:00 under.";
    // The start at 21:00 plus the break of 15:00 gives 21:15: the break comes before the set it is
    // written under. Adding the 9:00 of music gives the end at 21:24.
    const QString clock = "<tr class=divi>\n<td class=\"cent\">21:15</td>\n";
    const QString ends = "\n<p>Starts 21:00, ends 21:24.";
    const QString shape = "<tr class=shape>\n<td colspan=\"6\"><svg ";
    // Each row with a single option splits this list into what must appear and what must not, so
    // an option that switches on another one's output is noticed. A new piece of the page belongs
    // in this list and in those rows.
    const QStringList all{note, divider, target, clock, ends, shape};
    QTest::newRow("none") << QStringList() << QStringList() << all;
    QTest::newRow("notes") << QStringList({"--notes"}) << QStringList({note})
                           << QStringList({divider, target, clock, ends, shape});
    QTest::newRow("targets") << QStringList({"--targets"}) << QStringList({divider, target})
                             << QStringList({note, clock, ends, shape});
    QTest::newRow("clock") << QStringList({"--clock"}) << QStringList({clock, ends})
                           << QStringList({note, divider, target, shape});
    QTest::newRow("shape") << QStringList({"--shape"}) << QStringList({shape})
                           << QStringList({note, divider, target, clock, ends});
    // With the Capo column and the clock, the note spans one cell more after two blank ones.
    QTest::newRow("all, with a column")
        << QStringList({"--shape", "--columns", "capo", "--clock", "--targets", "--notes"})
        << QStringList(
               {"<tr class=note>\n<td></td>\n<td></td>\n<td colspan=\"6\">capo 2</td>",
                "<td class=\"cent\">21:15</td>\n<td class=\"cent\">1</td>\n"
                "<td>Alpha</td>\n<td></td>\n<td class=\"cent\"></td>\n",
                "<td>Set 1</td>\n<td>2 songs</td>\n<td></td>\n<td class=\"cent\">9:00</td>\n"
                "<td class=\"cent\">45:00 target<br>36:00 under</td>\n",
                "<tr class=shape>\n<td colspan=\"8\"><svg ",
                "<p>2 songs; running time: 0:09:00 " + ends + target})
        << QStringList();
}

void TestCli::printPlan()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);
    // The start time and target of the setlist stand before its entries; the section's target
    // and break under its divider, the note under its song.
    QTemporaryDir dir;
    writeBytes(dir.filePath("Alpha.cho"),
               "{title: Alpha}\n{duration: 4:00}\n{tempo: 100}\n{energy: 3}\n");
    writeBytes(dir.filePath("Beta.cho"),
               "{title: Beta}\n{duration: 5:00}\n{tempo: 120}\n{energy: 4}\n");
    // With none of the options given, these planning lines must leave no trace: no note, no
    // target, no time, and the page ends with the running time as for a plain setlist.
    writeBytes(dir.filePath("Setlists/Gig.txt"), "/start 21:00\n/target 1:00:00\n"
                                                 "--- Set 1 ---\n/target 45:00\n/break 15:00\n"
                                                 "Alpha\n/capo 2\nBeta\n");
    const Run r = runCli(QStringList({"print", dir.path(), "Gig"}) + options);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QByteArray());
    const QString html = QString::fromUtf8(r.out);
    for (const QString& text : expected)
        QVERIFY2(html.contains(text), qPrintable(text));
    for (const QString& text : absent)
        QVERIFY2(!html.contains(text), qPrintable(text));
    if (options.isEmpty())
        QVERIFY(html.endsWith("<p>2 songs; running time: 0:09:00 "));
}

void TestCli::printErrors()
{
    // The setlist exists as Friday Pub, so this also shows that upper and lower case count in its
    // name.
    Run r = runCli({"print", EXAMPLES_DIR, "friday pub"});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.err, QByteArray("setlist not found: friday pub\n"));
    QCOMPARE(r.out, QByteArray());
    r = runCli({"print", "/no/such/folder", "Gig"});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.err, QByteArray("folder not found: /no/such/folder\n"));

    // A full disk: the file that was there stays whole, and the command says why it failed.
    QTemporaryDir dir;
    const QString folder = dir.filePath("full");
    // The order matters from here on. The old page has to be written while there is still room,
    // and the disk is released before the comparisons, because a failed one leaves the function at
    // once.
    FullDisk disk(folder);
    writeBytes(folder + "/tonight.html", "<p>old</p>");
    disk.fill();
    r = runCli({"print", EXAMPLES_DIR, "Friday Pub", "--out", folder + "/tonight.html"});
    disk.release();
    QCOMPARE(r.exitCode, 1);
    // Only the beginning is compared, as the reason after the colon is the system's wording. The
    // exit code is 1, not 2: the request was right, but carrying it out failed.
    QVERIFY(r.err.startsWith("could not write " + folder.toUtf8() + "/tonight.html: "));
    QCOMPARE(readBytes(folder + "/tonight.html"), QByteArray("<p>old</p>"));
}

void TestCli::outputErrors()
{
    // Small and large outputs to a device that takes nothing: never a success.
    QTemporaryDir big;
    QByteArray setlist;
    // 2000 songs, all in one book and one setlist, make the output of both songs and print large.
    // A short output can wait in a buffer until the program ends, so its error may appear only at
    // the last flush, while a long one fails on the way.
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
        // /dev/full is a Linux device on which every write fails as if the disk were full, so no
        // real disk has to be filled here.
        const Run r = runCli(args, "/dev/full");
        QVERIFY2(r.exitCode == 1, qPrintable(args.join(' ')));
        QVERIFY2(r.err.startsWith("could not write the output: "), r.err.constData());
    }
}

void TestCli::chart_data()
{
    // SONG stands for a song file in G, BARE for one without a key, META for one with a {meta}
    // title.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const QString more = " (quillory-cli --help lists the commands)\n";
    // Each chord stands above the syllable it was written before: D/F# starts at the fourth place,
    // over the "on" of "Go on".
    QTest::newRow("as written") << QStringList{"chart", "SONG"} << 0
                                << "Road\nKey G\n\nG  D/F#\nGo on\n"
                                << "";
    // Three semitones up turn G into Bb and D/F# into F/A, the bass note moving with the chord. Bb
    // is one letter longer than G, so one blank fewer follows it and F/A stays over "on".
    QTest::newRow("transposed up") << QStringList{"chart", "SONG", "--transpose", "3"} << 0
                                   << "Road\nKey Bb\n\nBb F/A\nGo on\n"
                                   << "";
    // The value -1 must be taken as a number and not as another option, and the file may come
    // after the options.
    QTest::newRow("transposed down") << QStringList{"chart", "--transpose", "-1", "SONG"} << 0
                                     << "Road\nKey Gb\n\nGb Db/F\nGo on\n"
                                     << "";
    QTest::newRow("to a key") << QStringList{"chart", "SONG", "--key", "A"} << 0
                              << "Road\nKey A\n\nA  E/G#\nGo on\n"
                              << "";
    // Without a key there is no "Key" line, yet moving by semitones still works: C becomes C#.
    // This row also uses the form with an equals sign.
    QTest::newRow("no key, up") << QStringList{"chart", "BARE", "--transpose=1"} << 0
                                << "Bare\n\nC#\nLa\n"
                                << "";
    // Read in full, a {meta} line gives the title; else the file's name does.
    QTest::newRow("read in full") << QStringList{"chart", "META", "--full-chordpro"} << 0
                                  << "Meta Song\n\nLa\n"
                                  << "";
    QTest::newRow("read as the format says") << QStringList{"chart", "META"} << 0 << "Meta\n\nLa\n"
                                             << "";
    QTest::newRow("unreadable") << QStringList{"chart", "MISSING"} << 1 << ""
                                << "could not read MISSING: No such file or directory\n";
    QTest::newRow("a folder") << QStringList{"chart", "FOLDER"} << 1 << ""
                              << "could not read FOLDER: a folder, not a song file\n";
    QTest::newRow("no file") << QStringList{"chart"} << 2 << ""
                             << "quillory-cli: chart needs a FILE" + more;
    QTest::newRow("two files") << QStringList{"chart", "SONG", "BARE"} << 2 << ""
                               << "quillory-cli: chart takes one FILE, not 2 words" + more;
    QTest::newRow("not a number")
        << QStringList{"chart", "SONG", "--transpose", "up"} << 2 << ""
        << QString::fromUtf8("quillory-cli: --transpose takes a number of semitones, not "
                             "\u201Cup\u201D") +
               more;
    QTest::newRow("not a key") << QStringList{"chart", "SONG", "--key", "H"} << 2 << ""
                               << QString::fromUtf8("quillory-cli: --key takes a key such as A, "
                                                    "F#m or Bb, not \u201CH\u201D") +
                                      more;
    QTest::newRow("both") << QStringList{"chart", "SONG", "--key", "A", "--transpose", "2"} << 2
                          << ""
                          << "quillory-cli: --transpose and --key cannot be given together" + more;
    // Moving to a key needs one to start from, so this fails where --transpose worked. It counts
    // as a wrong request, with exit code 2, although the file was read.
    QTest::newRow("song without a key") << QStringList{"chart", "BARE", "--key", "A"} << 2 << ""
                                        << "BARE names no key to move from\n";
    // A major song can move only to a major key, so the message names both the song's key and the
    // one asked for.
    QTest::newRow("other mode") << QStringList{"chart", "SONG", "--key", "Am"} << 2 << ""
                                << "SONG is in G, and Am is in the other mode\n";
    QTest::newRow("print's option on chart")
        << QStringList{"chart", "SONG", "--clock"} << 2 << ""
        << "quillory-cli: --clock is an option of print, not of chart" + more;
    QTest::newRow("chart's option on songs")
        << QStringList{"songs", "FOLDER", "--key", "A"} << 2 << ""
        << "quillory-cli: --key is an option of chart, not of songs" + more;
}

void TestCli::chart()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QTemporaryDir dir;
    // The real paths are known only once the temporary folder exists, so the rows use these words
    // and the paths are put in here. MISSING is given a path but never written.
    const QMap<QString, QString> files{{"SONG", dir.filePath("Road.cho")},
                                       {"BARE", dir.filePath("Bare.txt")},
                                       {"META", dir.filePath("Meta.chordpro")},
                                       {"MISSING", dir.filePath("nothing.cho")},
                                       {"FOLDER", dir.path()}};
    // Windows line ends on purpose: the expected chart has plain line breaks, so no carriage
    // return may get through to the title, the key or the words.
    writeBytes(files["SONG"], "{title: Road}\r\n{key: G}\r\n[G]Go [D/F#]on\r\n");
    writeBytes(files["BARE"], "[C]La\n");
    writeBytes(files["META"], "{meta: title Meta Song}\nLa\n");
    // Only an argument that is one of the words as a whole is replaced; the rest, such as chart or
    // --key, falls back to itself.
    for (QString& a : args)
        a = files.value(a, a);
    // Here the words are replaced wherever they stand in the message, so an expected error in this
    // table cannot use one of them, such as FOLDER, in its literal sense.
    for (auto f = files.cbegin(); f != files.cend(); ++f)
        err.replace(f.key(), f.value());
    const Run r = runCli(args);
    QCOMPARE(r.exitCode, status);
    QCOMPARE(QString::fromUtf8(r.out), out);
    QCOMPARE(QString::fromUtf8(r.err), err);
}

// Makes a main function with a QCoreApplication, so the tests run without a display. The moc file
// has to be included below because the Q_OBJECT class is declared in a .cpp file and not in a
// header.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
