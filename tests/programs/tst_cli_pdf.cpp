// quillory-cli pdf, run as a user or a script would run it, its files read back with poppler's
// tools.
#include "cli_run.h"
#include "full_disk.h"
#include "pdf_reading.h"
#include "test_files.h"

#include <QTemporaryDir>
#include <QtTest>

// Runs the pdf command on one small song folder and checks the files it writes, its messages and
// its exit status. initTestCase prepares the environment and the songs before the other tests;
// commandLine and layouts then take their cases from their _data methods. Runs that rely on the
// current folder get a fresh temporary one, so its file list shows exactly what the command left
// there. Page size, page count and text come from reading the PDF back, and the locale is set for
// each run whose paper size depends on it.
class TestCliPdf : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QTemporaryDir runtime_;

private slots:
    void initTestCase()
    {
        // As in a desktop session, where the platform finds a folder of its own for the run.
        QVERIFY(QFile::setPermissions(runtime_.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Set before the first run so that the command inherits it. Qt can warn on standard error
        // when this variable is unset or its folder is not of mode 0700, and commandLine and
        // layouts compare that stream exactly.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
        writeBytes(dir_.filePath("One.cho"),
                   "{title: One}\n{artist: The Ones}\n{duration: 3:00}\n{key: C}\n[C]La [G]la\n");
        writeBytes(dir_.filePath("Two.cho"), "{title: Two}\n{duration: 2:00}\n[D]Hey\n");
        writeBytes(dir_.filePath("Setlists/Gig.txt"),
                   "/start 20:00\n--- Early ---\nOne\n/transpose -1\n/Count in slowly\n"
                   "--- Late ---\n/break 10:00\nTwo\n");
    }

    void commandLine_data()
    {
        // The whole command line with the command's name, because two rows run csv and songs to
        // see that they refuse the options of pdf.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("err");

        // A full path, which it must be: commandLine runs the command from another folder.
        const QString folder = dir_.path();
        const QByteArray more = " (quillory-cli --help lists the commands)\n";
        QTest::newRow("no layout") << QStringList{"pdf", folder, "Gig"}
                                   << "quillory-cli: pdf needs --layout stage, band or book" + more;
        QTest::newRow("a layout that does not exist")
            << QStringList{"pdf", folder, "Gig", "--layout", "poster"}
            << "quillory-cli: --layout takes stage, band or book, not "
               "\xE2\x80\x9Cposter\xE2\x80\x9D" +
                   more;
        // The literal is split before a5 because a hex escape takes every hex digit that follows:
        // \x9Ca5 would be read as one number too large for a char. The p of poster is no hex
        // digit, so the row above needs no split there.
        QTest::newRow("a paper that does not exist")
            << QStringList{"pdf", folder, "Gig", "--layout", "band", "--paper", "a5"}
            << "quillory-cli: --paper takes a4 or letter, not \xE2\x80\x9C"
               "a5\xE2\x80\x9D" +
                   more;
        QTest::newRow("an option of print only")
            << QStringList{"pdf", folder, "Gig", "--layout", "band", "--notes"}
            << "quillory-cli: --notes is an option of print, not of pdf" + more;
        QTest::newRow("the layout for csv")
            << QStringList{"csv", folder, "Gig", "--layout", "band"}
            << "quillory-cli: --layout is an option of pdf, not of csv" + more;
        QTest::newRow("the paper for songs")
            << QStringList{"songs", folder, "--paper", "a4"}
            << "quillory-cli: --paper is an option of pdf, not of songs" + more;
        QTest::newRow("no setlist") << QStringList{"pdf", folder, "--layout", "band"}
                                    << "quillory-cli: pdf needs a FOLDER and a SETLIST" + more;
        QTest::newRow("setlist not found") << QStringList{"pdf", folder, "gig", "--layout", "band"}
                                           << QByteArray("setlist not found: gig\n");
        QTest::newRow("folder not found")
            << QStringList{"pdf", "/no/such/folder", "Gig", "--layout", "band"}
            << QByteArray("folder not found: /no/such/folder\n");
    }

    // A wrong command line, or a folder or setlist that is not there: status 2, a line that says
    // why, and no file.
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, err);
        QTemporaryDir here;
        const Run r = runCliIn(here.path(), args);
        QCOMPARE(r.err, err);
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.out, QByteArray());
        // Catches a Gig.pdf begun under the default name before the command line was found wrong.
        QCOMPARE(QDir(here.path()).entryList(QDir::Files), QStringList());
    }

    void layouts_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("text"); // on the last page
        // The 1 before Two shows that song numbers restart after the divider: Two is the second
        // song of the setlist, but the first one under Late.
        QTest::newRow("stage") << "stage" << 2 << "Late 1 Two";
        // One starts at 20:00 and lasts 3:00, so the break runs from 20:03 and, with its 10:00, to
        // 20:13.
        QTest::newRow("band") << "band" << 1 << "Break 10:00, 20:03–20:13";
        QTest::newRow("book") << "book" << 3 << "Two";
    }

    // Without --out the file is SETLIST.pdf in the current folder, and nothing goes to the
    // terminal; the paper follows the language settings.
    void layouts()
    {
        QFETCH(QString, layout);
        QFETCH(int, pages);
        QFETCH(QString, text);
        QTemporaryDir here;
        // LC_ALL overrides the other locale variables, so the result does not depend on the
        // settings of the machine that runs the test.
        const Run r = runCliIn(here.path(), {"pdf", dir_.path(), "Gig", "--layout", layout},
                               {"LC_ALL=en_US.UTF-8"});
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(QDir(here.path()).entryList(QDir::Files), QStringList{"Gig.pdf"});
        const PdfReading pdf = readPdf(readBytes(here.filePath("Gig.pdf")));
        // Checked before the text, since the expected count is also the number of the last page,
        // which is read below.
        QCOMPARE(pdf.pages, pages);
        // In points, 72 to the inch: 8.5 x 72 = 612 and 11 x 72 = 792.
        QCOMPARE(pdf.pageSize.toSize(), QSize(612, 792)); // Letter in the United States
        QVERIFY2(pdf.pageText(pages).contains(text), qPrintable(pdf.pageText(pages)));
    }

    void paperAndOut()
    {
        QTemporaryDir here;
        const QString out = here.filePath("floor copy.pdf");
        Run r =
            runCliIn(here.path(), {"pdf", dir_.path(), "Gig", "--layout", "stage", "--out", out},
                     {"LC_ALL=de_DE.UTF-8"});
        QCOMPARE(r.exitCode, 0);
        // 210 x 297 mm is about 595.28 x 841.89 points, which toSize() rounds to 595 x 842.
        QCOMPARE(readPdf(readBytes(out)).pageSize.toSize(), QSize(595, 842)); // A4 in Germany
        // The same German locale and the same file again: --paper wins over the locale, its value
        // may be in capitals, and an existing file is replaced.
        r = runCliIn(
            here.path(),
            {"pdf", dir_.path(), "Gig", "--layout", "stage", "--paper", "LETTER", "--out", out},
            {"LC_ALL=de_DE.UTF-8"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(readPdf(readBytes(out)).pageSize.toSize(), QSize(612, 792));
        // With --out there must be no Gig.pdf beside the named file.
        QCOMPARE(QDir(here.path()).entryList(QDir::Files), QStringList{"floor copy.pdf"});
    }

    // A full disk or a folder that is not there: status 1, why, and the old file whole.
    void writeFailures()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("full");
        {
            FullDisk disk(folder);
            // Put there while the disk still has room. It must survive the failed run, so the
            // command may not empty the old file before the new one is completely written.
            writeBytes(folder + "/gig.pdf", "old");
            disk.fill();
            const Run r = runCli(
                {"pdf", dir_.path(), "Gig", "--layout", "book", "--out", folder + "/gig.pdf"});
            disk.release();
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.startsWith("could not write " + folder.toUtf8() + "/gig.pdf: "),
                     r.err.constData());
            QCOMPARE(readBytes(folder + "/gig.pdf"), QByteArray("old"));
        }
        // The folder "no" is never made, so this also shows that the command does not create
        // missing folders for --out.
        const Run r = runCli(
            {"pdf", dir_.path(), "Gig", "--layout", "band", "--out", dir.filePath("no/gig.pdf")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith("could not write " + dir.filePath("no/gig.pdf").toUtf8()),
                 r.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestCliPdf)
#include "tst_cli_pdf.moc"
