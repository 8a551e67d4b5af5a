// Writing setlist files: results, unsafe and stored names, and the old file kept whole when a
// write fails, the disk is full or the file is a link.
#include "full_disk.h"
#include "setlist_files_fixture.h"

#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

class TestSetlistWriting : public SetlistFilesTest {
    Q_OBJECT
private slots:
    void init() { setUpFolder(); }
    void cleanup() { tearDownFolder(); }
    void writerResults();
    void unsafeNames_data();
    void unsafeNames();
    void storedNamesSaveBack();
    void undecodableNamesSaveBack();
    void failedWriteKeepsOldFile();
    void fullDiskKeepsOldFiles();
    void linksAreReplacedNotWrittenThrough();
};

void TestSetlistWriting::writerResults()
{
    const Setlist gig{"Gig", {SetlistItem::nonSong("x", "", false)}};
    global_->sourcePath.clear();
    QString why;
    QCOMPARE(save(gig, &why), FileResult::noFolder);
    QVERIFY(!why.isEmpty());

    // The Setlists folder is made when missing, but never a missing source folder.
    global_->sourcePath = dir_->filePath("gone");
    QCOMPARE(save(gig, &why), FileResult::writeFailed);
    QVERIFY(!QFileInfo::exists(dir_->filePath("gone")));

    global_->sourcePath = dir_->path();
    QVERIFY(!QFileInfo::exists(dir_->filePath("Setlists")));
    QCOMPARE(save(gig), FileResult::done);
    QCOMPARE(readBytes(dir_->filePath("Setlists/Gig.txt")), QByteArray("- x -\n"));
}

void TestSetlistWriting::unsafeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "Friday Pub" << true;
    QTest::newRow("non-ASCII") << QString::fromUtf8("Caf\xC3\xA9 & Bar #2") << true;
    QTest::newRow("dot inside") << "v1.2" << true;
    QTest::newRow("device-like word") << "CONCERT" << true;
    QTest::newRow("leading dot") << ".hidden" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "   " << false;
    QTest::newRow("no-break spaces") << QString::fromUtf16(u"\u00A0 \u00A0") << false;
    QTest::newRow("slash") << "../escape" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("dot") << "." << true;
    QTest::newRow("dot dot, as .txt follows") << ".." << true;
    for (const char* c : {":", "*", "?", "\"", "<", ">", "|"})
        QTest::addRow("char %s", c) << QString("a%1b").arg(c) << false;
    QTest::newRow("control") << "a\tb" << false;
    QTest::newRow("newline") << "a\nb" << false;
    QTest::newRow("trailing dot") << "Gig." << true;
    QTest::newRow("trailing blank") << "Gig " << true;
    QTest::newRow("device") << "CON" << false;
    QTest::newRow("device lower case") << "nul" << false;
    QTest::newRow("device with extension") << "com1.set" << false;
    QTest::newRow("device and blank") << "LPT9 .x" << false;
    QTest::newRow("device superscript") << QString::fromUtf16(u"COM\u00B9") << false;
}

void TestSetlistWriting::unsafeNames()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(unsafeNameReason(name).isEmpty(), safe);
    if (safe)
        return;
    const QStringList before =
        QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QString why;
    QCOMPARE(save(Setlist{name, {}}, &why), FileResult::unsafeName);
    QCOMPARE(why, unsafeNameReason(name));
    // Nothing was written, not even the Setlists folder.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void TestSetlistWriting::storedNamesSaveBack()
{
    writeBytes(dir_->filePath("Setlists/Gig: Main.txt"), "- x -\n");
    writeBytes(dir_->filePath("Setlists/...txt"), "- dots -\n");
    global_->dataLayer.loadSource(dir_->path());
    QCOMPARE(global_->dataLayer.getSetlistNames(), QStringList({"..", "Gig: Main"}));
    for (const QString& name : {QString("Gig: Main"), QString("..")}) {
        Setlist stored = global_->dataLayer.getSetlist(name);
        stored.items.append(SetlistItem::nonSong("y", "", false));
        QCOMPARE(save(stored), FileResult::done);
    }
    QCOMPARE(readBytes(dir_->filePath("Setlists/Gig: Main.txt")), QByteArray("- x -\n- y -\n"));
    QCOMPARE(readBytes(dir_->filePath("Setlists/...txt")), QByteArray("- dots -\n- y -\n"));
    // A new name with the same character is refused, with the rule.
    QString why;
    QCOMPARE(save(Setlist{"Gig: Late", {}}, &why), FileResult::unsafeName);
    QVERIFY(why.contains("/ \\ : * ?"));
    QVERIFY(!QFileInfo::exists(dir_->filePath("Setlists/Gig: Late.txt")));
}

void TestSetlistWriting::undecodableNamesSaveBack()
{
    // A name from a machine that wrote Latin-1: the decoded name cannot be encoded back to it.
    const QString setlists = dir_->filePath("Setlists");
    QDir().mkpath(setlists);
    const QByteArray folder = QFile::encodeName(setlists) + '/';
    // QTemporaryDir removes what it can name; these names it cannot.
    const auto removeNative = qScopeGuard([&] {
        for (const QByteArray& file : nativeNames(setlists))
            ::unlink((folder + file).constData());
    });
    writeNative(folder + "Caf\xE9.txt", "- x -\n");
    ::chmod((folder + "Caf\xE9.txt").constData(), 0640);
    DataLayer& library = global_->dataLayer;
    library.loadSource(dir_->path());
    const QString name = QString::fromUtf16(u"Caf\uFFFD");
    QCOMPARE(library.getSetlistNames(), QStringList({name}));

    // Each save goes into the file it came from; the setlist stays as it was saved.
    for (int round = 0; round < 3; ++round) {
        Setlist stored = library.getSetlist(name);
        QCOMPARE(stored.items.size(), 1 + round);
        stored.items.append(SetlistItem::nonSong(QString::number(round), "", false));
        QCOMPARE(save(stored), FileResult::done);
        library.loadSource(dir_->path());
    }
    QCOMPARE(nativeNames(setlists), QList<QByteArray>({"Caf\xE9.txt"}));
    QFile written;
    const int fd = ::open((folder + "Caf\xE9.txt").constData(), O_RDONLY);
    QVERIFY(fd >= 0 && written.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    QCOMPARE(written.readAll(), QByteArray("- x -\n- 0 -\n- 1 -\n- 2 -\n"));
    QCOMPARE(written.permissions() & QFileDevice::ReadGroup, QFileDevice::ReadGroup);
    QVERIFY(!(written.permissions() & QFileDevice::ReadOther));

    // Files that read as one setlist, as Gig.txt and Gig.TXT do: it is saved into the one whose
    // name is the setlist's name in UTF-8, and the others go.
    writeNative(folder + "Caf\xE8.txt", "- y -\n");
    writeNative(folder + "Caf\xEF\xBF\xBD.txt", "- z -\n");
    library.loadSource(dir_->path());
    const Setlist both = library.getSetlist(name);
    QCOMPARE(both.items.size(), 4 + 1 + 1);
    QCOMPARE(save(both), FileResult::done);
    QCOMPARE(nativeNames(setlists), QList<QByteArray>({"Caf\xEF\xBF\xBD.txt"}));
    library.loadSource(dir_->path());
    QCOMPARE(describe(library.getSetlist(name)), describe(both));
}

void TestSetlistWriting::failedWriteKeepsOldFile()
{
    writeBytes(dir_->filePath("Setlists/Gig.txt"), "Hello.cho\n");
    Setlist big{"Gig", {}};
    for (int i = 0; i < 1000; ++i)
        big.items.append(SetlistItem::nonSong(QString("instruction number %1").arg(i), "", false));

    // A file size limit makes the write fail half-way, as a full disk would (also for root).
    struct rlimit old;
    ::getrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    QString why;
    const FileResult result = save(big, &why);
    ::setrlimit(RLIMIT_FSIZE, &old);

    QCOMPARE(result, FileResult::writeFailed);
    QVERIFY(!why.isEmpty());
    QCOMPARE(readBytes(dir_->filePath("Setlists/Gig.txt")), QByteArray("Hello.cho\n"));
    // No temporary file is left behind.
    QCOMPARE(QDir(dir_->filePath("Setlists")).entryList(QDir::Files), QStringList({"Gig.txt"}));
}

void TestSetlistWriting::fullDiskKeepsOldFiles()
{
    // A setlist far smaller than any write buffer: the failure shows only when the buffer is
    // written out.
    const QString folder = dir_->filePath("full");
    FullDisk disk(folder);
    writeBytes(folder + "/Setlists/Gig.txt", "- old -\n");
    writeBytes(folder + "/Setlists/output.html", "<p>old</p>");
    global_->sourcePath = folder;
    const Setlist gig{"Gig", {SetlistItem::nonSong("a new entry, longer than the old", "", false)}};
    disk.fill();

    QString why;
    QCOMPARE(save(gig, &why), FileResult::writeFailed);
    QVERIFY(!why.isEmpty());
    why.clear();
    QCOMPARE(saveHTML("<p>a new printout, longer than the old</p>", &why), FileResult::writeFailed);
    QVERIFY(!why.isEmpty());
    QCOMPARE(readBytes(folder + "/Setlists/Gig.txt"), QByteArray("- old -\n"));
    QCOMPARE(readBytes(folder + "/Setlists/output.html"), QByteArray("<p>old</p>"));
    QCOMPARE(QDir(folder + "/Setlists").entryList(QDir::Files, QDir::Name),
             QStringList({"Gig.txt", "output.html"}));

    disk.release();
    QCOMPARE(save(gig), FileResult::done);
    QCOMPARE(readBytes(folder + "/Setlists/Gig.txt"),
             QByteArray("- a new entry, longer than the old -\n"));
}

void TestSetlistWriting::linksAreReplacedNotWrittenThrough()
{
    QTemporaryDir elsewhere;
    const QString precious = elsewhere.filePath("precious.txt");
    writeBytes(precious, "keep me\n");
    writeBytes(dir_->filePath("Setlists/Gig.txt"), ""); // makes the folder
    QVERIFY(QFile::remove(dir_->filePath("Setlists/Gig.txt")));
    QVERIFY(QFile::link(precious, dir_->filePath("Setlists/Gig.txt")));
    QVERIFY(QFile::link(precious, dir_->filePath("Setlists/output.html")));

    QCOMPARE(save(Setlist{"Gig", {SetlistItem::nonSong("new", "", false)}}), FileResult::done);
    QCOMPARE(saveHTML("<p>printout</p>"), FileResult::done);
    QCOMPARE(readBytes(precious), QByteArray("keep me\n"));
    for (const char* name : {"Setlists/Gig.txt", "Setlists/output.html"})
        QVERIFY2(!QFileInfo(dir_->filePath(name)).isSymLink(), name);
    QCOMPARE(readBytes(dir_->filePath("Setlists/Gig.txt")), QByteArray("- new -\n"));
    QCOMPARE(readBytes(dir_->filePath("Setlists/output.html")), QByteArray("<p>printout</p>"));
    QCOMPARE(QDir(dir_->filePath("Setlists")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList({"Gig.txt", "output.html"}));

    // A Setlists folder that is a link is the user's own choice, and is followed.
    QTemporaryDir other;
    global_->sourcePath = other.path();
    QVERIFY(QFile::link(elsewhere.path(), other.filePath("Setlists")));
    QCOMPARE(save(Setlist{"Late", {}}), FileResult::done);
    QVERIFY(QFileInfo::exists(elsewhere.filePath("Late.txt")));
}

QTEST_APPLESS_MAIN(TestSetlistWriting)
#include "tst_setlist_writing.moc"
