// A song folder built to break the reader: the load ends, reports what it could not read and
// keeps everything else.
#include "core/library/data_layer.h"
#include "core/library/folder_reader.h"
#include "test_files.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <fcntl.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QStringList titles(const QList<SetlistItemPtr>& items)
{
    QStringList t;
    for (const auto& i : items)
        t << i->title;
    return t;
}

// A field of /proc/self/status in kB (VmRSS: resident now, VmHWM: the peak), or -1.
qint64 statusKb(const QByteArray& field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Sets the peak of resident memory back to what is resident now.
bool resetPeakMemory()
{
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY);
    const bool done = fd >= 0 && ::write(fd, "5", 1) == 1;
    if (fd >= 0)
        ::close(fd);
    return done;
}

} // namespace

class TestHostileFolder : public QObject {
    Q_OBJECT
private slots:
    void loadSurvivesEverything();
    void memoryFollowsTheSizeOnDisk();
    void linksStayInTheFolder();
    void namesOfEveryKind();
};

void TestHostileFolder::loadSurvivesEverything()
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path()) + '/';
    const auto at = [&](const char* name) { return dir.filePath(QString::fromUtf8(name)); };

    // Contents nobody wrote as a song.
    QByteArray garbage(64 << 10, Qt::Uninitialized);
    for (qsizetype i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919 + 13) % 251);
    writeBytes(at("garbage.cho"), garbage);
    static const char nul[] = "{title: Nul\0in\0it}\n\0\0\0";
    writeBytes(at("nul bytes.cho"), QByteArray(nul, sizeof(nul) - 1));
    writeBytes(at("bom8.cho"), "\xEF\xBB\xBF{title: Bom8}\n");
    writeBytes(at("bom16.cho"), QByteArray("\xFF\xFE{\0t\0:\0 \0x\0}\0", 14));
    writeBytes(at("bom32.cho"), QByteArray("\0\0\xFE\xFF\0\0\0{", 8));
    writeBytes(at("one long line.cho"), "{title: Long}\n" + QByteArray(15 << 20, 'x'));
    writeBytes(at("fifty megabytes.cho"), QByteArray(50 << 20, 'y'));
    QFile sparse(at("sparse.cho")); // claims 100 GB
    QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64(100) << 30));
    sparse.close();
    for (int i = 0; i < 10000; ++i)
        writeBytes(dir.filePath(QString("tiny%1.cho").arg(i)), "{title: t}\n");
    // Names that are no UTF-8, and one with a line break.
    writeNative(root + "bad \xFF\xFE name.cho", "{title: Bad name}\n");
    writeNative(root + "line\nbreak.cho", "{title: Line break}\n");
    // Entries that are no files to read.
    QVERIFY(QFile::link(at("loop b.cho"), at("loop a.cho")));
    QVERIFY(QFile::link(at("loop a.cho"), at("loop b.cho")));
    QVERIFY(QFile::link("/dev/zero", at("zero.cho")));
    QCOMPARE(::mkfifo(QFile::encodeName(at("fifo.cho")).constData(), 0644), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(at("socket.cho"));
    QVERIFY(socketPath.size() < qsizetype(sizeof(address.sun_path)));
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    QCOMPARE(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    QVERIFY(QDir(dir.path()).mkdir("x.cho"));
    // A setlist of a million entries, and setlists that are no files either.
    QByteArray million;
    million.reserve(12 << 20);
    for (int i = 0; i < 1000000; ++i)
        million += i % 1000 == 0 ? QByteArray("--- Set ---\n")
                                 : "tiny" + QByteArray::number(i % 7) + ".cho\n";
    writeBytes(at("Setlists/Million.txt"), million);
    QVERIFY(QFile::link("/dev/zero", at("Setlists/Zero.txt")));
    writeBytes(at("Setlists/Garbage.txt"), garbage);

    DataLayer d;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(d.loadSource(dir.path()), LoadResult::loaded);
    // A bound for a hang, not a speed: the load takes a few seconds here.
    QVERIFY2(clock.elapsed() < 120000, qPrintable(QString::number(clock.elapsed())));
    ::close(sock);
    // Names that QTemporaryDir could not remove, as it decodes them.
    ::unlink((root + "bad \xFF\xFE name.cho").constData());

    // What could not be read is reported, each with a reason.
    QStringList skipped;
    for (const SkippedEntry& e : std::as_const(d.skipped)) {
        skipped << QFileInfo(e.path).fileName();
        QVERIFY2(!e.reason.isEmpty(), qPrintable(e.path));
    }
    skipped.sort();
    QCOMPARE(skipped,
             QStringList({"Million.txt", "Zero.txt", "fifo.cho", "fifty megabytes.cho",
                          "loop a.cho", "loop b.cho", "socket.cho", "sparse.cho", "zero.cho"}));

    // Everything else is there.
    const QStringList read = titles(d.source.allSongs.items);
    QCOMPARE(read.size(), 10000 + 8);
    QCOMPARE(read.count("t"), 10000);
    for (const char* title :
         {"Bad name", "Line break", "Long", "Bom8", "bom16", "bom32", "garbage"})
        QVERIFY2(read.contains(QString::fromUtf8(title)), title);
    QVERIFY(read.contains(QString::fromUtf8("Nul\0in\0it", 9)));
    QVERIFY(!d.setlistExists("Million")); // far more entries than any setlist
    QVERIFY(d.setlistExists("Garbage"));
}

void TestHostileFolder::memoryFollowsTheSizeOnDisk()
{
    // Files under the size limit whose shape makes them expensive: millions of short lines, as
    // entries, as the note of one entry, as nothing at all, and as a song.
    QTemporaryDir dir;
    writeBytes(dir.filePath("Setlists/Letters.txt"), QByteArray("a\n").repeated(8000000));
    writeBytes(dir.filePath("Setlists/Note.txt"), "- x -\n" + QByteArray("/a\n").repeated(5000000));
    writeBytes(dir.filePath("Setlists/Blank.txt"), QByteArray(16000000, '\n'));
    writeBytes(dir.filePath("Letters.cho"), QByteArray("a\n").repeated(8000000));

    if (!resetPeakMemory())
        QSKIP("the peak of resident memory cannot be measured here");
    const qint64 before = statusKb("VmRSS");
    DataLayer d;
    QCOMPARE(d.loadSource(dir.path()), LoadResult::loaded);
    const qint64 peak = statusKb("VmHWM");
    QVERIFY(before > 0 && peak > 0);
    // The files hold 64 MB, and each is read alone: its bytes, its text and what it gives.
    QVERIFY2(peak - before < 200 * 1024,
             qPrintable(QString("%1 MB more at the peak").arg((peak - before) / 1024)));

    QCOMPARE(d.skipped.size(), 1);
    QCOMPARE(d.skipped[0].path, dir.filePath("Setlists/Letters.txt"));
    QCOMPARE(d.skipped[0].reason, "more than 100,000 entries, far too many for a setlist");
    QCOMPARE(d.getSetlistNames(), QStringList({"Note"}));
    QCOMPARE(d.getSetlist("Note").items.size(), 1);
    QCOMPARE(d.getSetlist("Note").items[0]->details.size(), 2 * 5000000);
    QCOMPARE(d.source.allSongs.items.size(), 1);
}

void TestHostileFolder::linksStayInTheFolder()
{
    // The song folder is reached through a link itself, and its Setlists folder is a link to a
    // folder elsewhere, as a user may set it up; a folder beside it shares its name's beginning.
    QTemporaryDir dir;
    const auto at = [&](const QString& name) { return dir.filePath(name); };
    writeBytes(at("songs/Real.cho"), "{title: Real}\n");
    writeBytes(at("songs/Archive/Deep.cho"), "{title: Deep}\n");
    writeBytes(at("songs/Archive/Old.txt"), "- old -\n");
    writeBytes(at("songs-other/Beside.cho"), "{title: Beside}\n");
    writeBytes(at("elsewhere/Secret.cho"), "{title: Secret}\n");
    writeBytes(at("lists/Gig.txt"), "- gig -\n");
    QVERIFY(QFile::link(at("songs"), at("via link")));
    QVERIFY(QFile::link(at("lists"), at("songs/Setlists")));

    struct Case {
        const char* link;
        QString target;
        bool read;
    };
    const Case cases[] = {
        {"songs/Inside.cho", "Real.cho", true},
        {"songs/Deeper.cho", "Archive/Deep.cho", true},
        {"songs/Around.cho", at("via link/Real.cho"), true},
        {"songs/Outside.cho", at("elsewhere/Secret.cho"), false},
        {"songs/Beside.cho", "../songs-other/Beside.cho", false},
        {"lists/Alias.txt", "Gig.txt", true},
        {"lists/Old.txt", at("songs/Archive/Old.txt"), true},
        {"lists/Env.txt", "/proc/self/environ", false},
        {"lists/Up.txt", "../elsewhere/Secret.cho", false},
    };
    for (const Case& c : cases)
        QVERIFY2(QFile::link(c.target, at(c.link)), c.link);

    DataLayer d;
    QCOMPARE(d.loadSource(at("via link")), LoadResult::loaded);
    QStringList songs;
    for (const SetlistItemPtr& song : std::as_const(d.source.allSongs.items))
        songs << song->fileName;
    QStringList skipped;
    for (const SkippedEntry& e : std::as_const(d.skipped)) {
        skipped << QFileInfo(e.path).fileName();
        QCOMPARE(e.reason, "the link leads out of the song folder");
        QVERIFY2(!e.linkTarget.isEmpty() && !e.linkTarget.startsWith(at("songs/")),
                 qPrintable(e.linkTarget));
    }
    for (const Case& c : cases) {
        const QString name = QFileInfo(c.link).fileName();
        const bool read = name.endsWith(".cho") ? songs.contains(name)
                                                : d.setlistExists(QFileInfo(name).baseName());
        QVERIFY2(read == c.read, c.link);
        QVERIFY2(skipped.contains(name) == !c.read, c.link);
    }
    QCOMPARE(d.getSetlist("Env").items.size(), 0);

    // A file that became such a link after the folder was listed is not read either.
    FolderReader reader(at("songs"));
    const QList<Candidate> files = reader.list({QLatin1StringView(".cho")}, &d.skipped);
    QVERIFY(QFile::remove(at("songs/Real.cho")));
    QVERIFY(QFile::link(at("elsewhere/Secret.cho"), at("songs/Real.cho")));
    const auto real = std::find_if(files.begin(), files.end(),
                                   [](const Candidate& c) { return c.name == "Real.cho"; });
    QVERIFY(real != files.end());
    const FileBytes bytes = reader.read(*real);
    QCOMPARE(bytes.status, ReadStatus::Failed);
    QCOMPARE(bytes.error, "the link leads out of the song folder");
    QVERIFY(bytes.bytes.isEmpty());
}

// The listing gives the files in the order of their names' code units, and each name opens its
// own file: names in ASCII (whose bytes the listing does not keep), beyond ASCII, not UTF-8 at
// all, as long as a name may be, and links.
void TestHostileFolder::namesOfEveryKind()
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path()) + '/';
    QList<QByteArray> names{"b.cho",
                            "A.cho",
                            "a b.cho",
                            "Caf\xC3\xA9.cho",
                            "\xC3\xA9.cho",
                            "bad \xFF.cho",
                            QByteArray(251, 'x') + ".cho"};
    for (int i = 0; i < 500; ++i)
        names << QByteArray::number(QRandomGenerator::global()->bounded(1000000)) + "-" +
                     QByteArray::number(i) + ".cho";
    for (const QByteArray& name : std::as_const(names))
        writeNative(root + name, name);
    QCOMPARE(::symlink("b.cho", (root + "link.cho").constData()), 0);
    QCOMPARE(::symlink("Caf\xC3\xA9.cho", (root + "link \xC3\xA9.cho").constData()), 0);
    QMap<QString, QByteArray> expected; // by decoded name: the bytes of the file
    for (const QByteArray& name : std::as_const(names))
        expected.insert(QFile::decodeName(name), name);
    expected.insert("link.cho", "b.cho");
    expected.insert(QFile::decodeName("link \xC3\xA9.cho"), "Caf\xC3\xA9.cho");

    FolderReader folder(dir.path());
    QList<SkippedEntry> skipped;
    const QList<Candidate> files = folder.list({QLatin1StringView(".cho")}, &skipped);
    QVERIFY(skipped.isEmpty());
    QStringList listed;
    for (const Candidate& file : files) {
        listed << file.name;
        const FileBytes read = folder.read(file);
        QCOMPARE(read.status, ReadStatus::Ok);
        QCOMPARE(read.bytes, expected.value(file.name));
    }
    QStringList sorted = expected.keys();
    std::sort(sorted.begin(), sorted.end()); // code units, as QString's operator<
    QCOMPARE(listed, sorted);
    ::unlink((root + "bad \xFF.cho").constData());
}

QTEST_APPLESS_MAIN(TestHostileFolder)
#include "tst_hostile_folder.moc"
