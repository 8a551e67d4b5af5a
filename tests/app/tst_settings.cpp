// The settings record against a real preference file, the global data and the service registry.
#include "core/app/global_data.h"
#include "core/app/service_locator.h"
#include "core/setlist/home_page_logic.h"
#include "full_disk.h"
#include "test_files.h"

#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Checks how a settings record is loaded from and saved to a preference file, and how the services
// that share the record use it. Each test works on a path in a temporary folder of its own,
// usually writes that file by hand or through one record, and reads it back through another, so
// that nothing is taken from memory. The damage tests go further: they break the store, fill the
// disk or put a folder in the way, then check what is kept and what the user is told. The last
// tests go through the service registry, which is rebuilt around each test so that no manager
// carries state into the next.
Q_DECLARE_METATYPE(QList<SourceRecord>)

namespace {

// Turns records into "name=path" lines in list order, so that one comparison covers names, paths
// and order, and a failure prints readable text. A record without a path gives "Default=".
QStringList sourceNames(const QList<SourceRecord>& list)
{
    QStringList n;
    for (const auto& r : list)
        n << r.name + "=" + r.path;
    return n;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is no test
// itself: it fills the table for the slot of the same name, which then runs once per row, with
// init() and cleanup() around each row.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void defaultsWhenNothingStored();
    void windowChecks_data();
    void windowChecks();
    void paperChoices_data();
    void paperChoices();
    void readSourcesList_data();
    void readSourcesList();
    void sourcesAreCompactJson();
    void saveAndLoadAgain();
    void fullDiskKeepsStore();
    void savesOnlyChanges();
    void unreadableValuesTakeDefaults();
    void unreadableStoreStartsWithDefaults();
    void damagedStoreIsKept_data();
    void damagedStoreIsKept();
    void brokenCopiesKeepThreeNewest_data();
    void brokenCopiesKeepThreeNewest();
    void oversizedStoreIsSetAside();
    void failedSaveSaysWhy_data();
    void failedSaveSaysWhy();
    void storePathAsQSettingsHasIt();
    void demoPreferenceFile();
    void registryIsLazy();
    void loadSourceByName();
    void sourceRecordsByName();
    void storeScreen();

private:
    // Owns the folder of the running test. Replacing the pointer deletes the previous folder with
    // everything in it.
    std::unique_ptr<QTemporaryDir> dir_;
    // Only a path inside dir_: init() creates no file there, so a test begins without a store.
    QString ini_;
};

// The registry is emptied before it is filled, so that a test gets newly made services rather than
// instances whose settings an earlier test changed.
void TestSettings::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    ini_ = dir_->filePath("prefs.ini");
    ServiceLocator::reset();
    setupServiceRegistry();
}

void TestSettings::cleanup()
{
    ServiceLocator::reset();
}

void TestSettings::defaultsWhenNothingStored()
{
    Settings s;
    s.storeFile = ini_;
    // A value that is not the default, so that the 0 expected below shows load() resetting the
    // field rather than leaving it alone.
    s.timeBetween = 99;
    // A missing file counts as a successful load: a first start is no problem to report.
    QVERIFY(s.load());
    QCOMPARE(s.timeBetween, 0);
    QVERIFY(s.startWithColors);
    QVERIFY(s.resetNumbersPerSection);
    QCOMPARE(s.currentSource, "Default");
    QCOMPARE(sourceNames(s.sources), QStringList({"Default="}));
    QCOMPARE(s.winX, 10.0);
    QCOMPARE(s.winY, 10.0);
    QCOMPARE(s.winWidth, 800.0);
    QCOMPARE(s.winHeight, 600.0);
    QVERIFY(!s.showSongPane);
}

// Each row stores a single key and leaves the others at their defaults. A value outside its range
// is replaced by the default, not moved to the nearest bound: -250 for winX loads as 10, not 0.
void TestSettings::windowChecks_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("loaded");
    QTest::newRow("x below 0") << QVariant(-250) << "winX" << 10.0;
    QTest::newRow("y at 0 stays") << QVariant(0) << "winY" << 0.0;
    QTest::newRow("width just below bound") << QVariant(799.5) << "winWidth" << 800.0;
    QTest::newRow("width at bound") << QVariant(800) << "winWidth" << 800.0;
    QTest::newRow("width large") << QVariant(1920) << "winWidth" << 1920.0;
    QTest::newRow("height below") << QVariant(480) << "winHeight" << 600.0;
    QTest::newRow("no upper bound") << QVariant(100000) << "winX" << 100000.0;
    QTest::newRow("split kept") << QVariant(0.35) << "listSplit" << 0.35;
    // A share of 0.02 or 1.5 would leave one side of the split without room, so both fall back to
    // 0.5, as does text that is no number.
    QTest::newRow("split leaving no room") << QVariant(0.02) << "listSplit" << 0.5;
    QTest::newRow("split beyond the window") << QVariant(1.5) << "listSplit" << 0.5;
    QTest::newRow("split not a number") << QVariant("wide") << "listSplit" << 0.5;
    QTest::newRow("stage size kept") << QVariant(24) << "stageSmallest" << 24.0;
    QTest::newRow("stage size too small") << QVariant(2) << "stageSmallest" << 18.0;
    // The largest size is checked against the smallest. Nothing is stored for stageSmallest here,
    // so it is 18; a largest of 12 lies below that and goes back to 40.
    QTest::newRow("stage sizes crossed") << QVariant(12) << "stageLargest" << 40.0;
}

void TestSettings::windowChecks()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, key);
    QFETCH(double, loaded);
    // The temporary QSettings is destroyed at the end of this statement, which writes the file. A
    // named object would still hold the value unwritten when load() reads.
    QSettings(ini_, QSettings::IniFormat).setValue(key, stored);
    Settings s;
    s.storeFile = ini_;
    s.load();
    // Lets a row name the field it checks by its key in the file. A new row for another key needs
    // an entry here too, since value() gives 0 for a key it does not find.
    const QMap<QString, double> got{{"winX", s.winX},
                                    {"winY", s.winY},
                                    {"winWidth", s.winWidth},
                                    {"winHeight", s.winHeight},
                                    {"listSplit", s.listSplit},
                                    {"stageSmallest", s.stage.smallest},
                                    {"stageLargest", s.stage.largest}};
    QCOMPARE(got.value(key), loaded);
}

void TestSettings::paperChoices_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("loaded");
    QTest::newRow("layout kept") << "pdfLayout"
                                 << "band"
                                 << "band";
    QTest::newRow("layout unknown") << "pdfLayout"
                                    << "poster"
                                    << "stage";
    QTest::newRow("paper kept") << "paperSize"
                                << "letter"
                                << "letter";
    // The default paper is the empty string, which is also a valid stored choice, as the next row
    // shows.
    QTest::newRow("paper unknown") << "paperSize"
                                   << "A5"
                                   << "";
    QTest::newRow("paper of the language settings") << "paperSize"
                                                    << ""
                                                    << "";
}

// A layout or paper that this version does not know (a newer one wrote it, or a hand) gives the
// default rather than a choice the screens cannot show.
void TestSettings::paperChoices()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, loaded);
    QSettings(ini_, QSettings::IniFormat).setValue(key, stored);
    Settings s;
    s.storeFile = ini_;
    s.load();
    QCOMPARE(key == "pdfLayout" ? s.paper.layout : s.paper.size, loaded);
}

// The absent column tells a missing key from a stored empty list: the first gives the default
// source, the second stays empty. A record needs a name that is a non-empty string; a path that is
// missing or null becomes empty.
void TestSettings::readSourcesList_data()
{
    QTest::addColumn<bool>("absent");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("records");
    QTest::newRow("absent") << true << QStringList() << QStringList({"Default="});
    QTest::newRow("empty list") << false << QStringList() << QStringList();
    QTest::newRow("two") << false
                         << QStringList({"{\"name\":\"A\",\"path\":\"/a\"}",
                                         "{\"name\":\"B\",\"path\":\"/b\"}"})
                         << QStringList({"A=/a", "B=/b"});
    QTest::newRow("path without name")
        << false << QStringList({"{\"path\":\"/a\"}"}) << QStringList();
    QTest::newRow("name only") << false << QStringList({"{\"name\":\"A\"}"}) << QStringList({"A="});
    QTest::newRow("null members") << false << QStringList({"{\"name\":\"A\",\"path\":null}"})
                                  << QStringList({"A="});
    QTest::newRow("empty name") << false << QStringList({"{\"name\":\"\",\"path\":\"/a\"}"})
                                << QStringList();
    // Entries that cannot be decoded are skipped; the rest survive.
    QTest::newRow("not JSON") << false << QStringList({"{oops", "{\"name\":\"B\"}"})
                              << QStringList({"B="});
    QTest::newRow("not an object") << false << QStringList({"[1]", "\"x\""}) << QStringList();
    // A number is not turned into text: the entry is dropped instead of giving a source named "5".
    QTest::newRow("number as name")
        << false << QStringList({"{\"name\":5,\"path\":\"/a\"}"}) << QStringList();
}

void TestSettings::readSourcesList()
{
    QFETCH(bool, absent);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, records);
    // The explicit optional gives both branches a common type; std::nullopt and a bare QStringList
    // have none.
    const auto got = _readSourcesList(absent ? std::nullopt : std::optional<QStringList>(stored));
    QCOMPARE(sourceNames(got), records);
}

void TestSettings::sourcesAreCompactJson()
{
    Settings s;
    // A record that was never loaded already holds the default source.
    QCOMPARE(s._createSourcesList(), QStringList({"{\"name\":\"Default\",\"path\":\"\"}"}));
    s.sources = {{QString::fromUtf8("Gig \"\xC3\xA9\""), "C:\\Songs\\Live"}};
    QCOMPARE(s._createSourcesList(),
             QStringList({QString::fromUtf8(
                 "{\"name\":\"Gig \\\"é\\\"\",\"path\":\"C:\\\\Songs\\\\Live\"}")}));
}

// The texts hold characters that mean something in an INI file: commas, quotes, equals signs,
// semicolons and backslashes. An unquoted comma, for one, would make QSettings read "Live, loud"
// as a list of two.
void TestSettings::saveAndLoadAgain()
{
    Settings s;
    s.storeFile = ini_;
    s.timeBetween = 40;
    s.startWithColors = false;
    s.resetNumbersPerSection = false;
    s.currentSource = "Live, loud";
    // Deliberately not in alphabetical order: the comparison after loading also demands that the
    // order is kept.
    s.sources = {
        {"Zed", QString::fromUtf8("C:\\M\xC3\xBCsik\\a,b")}, {"Live, loud", "/x=\"y\""}, {"A", ""}};
    s.winX = 300.5;
    // Zero is the lowest position that is accepted, so it must come back as 0 and not as the
    // default 10.
    s.winY = 0;
    s.winWidth = 1024;
    s.winHeight = 768;
    s.listSplit = 0.625;
    s.showSongPane = true;
    s.exportFolder = QString::fromUtf8("/home/\xC3\xA9 a,b");
    s.stage = {true, 12, 60, "B; Shift+3", "A"};
    s.paper = {"book", "letter"};
    QVERIFY(s.save());

    Settings back;
    back.storeFile = ini_;
    QVERIFY(back.load());
    QCOMPARE(back.timeBetween, 40);
    QCOMPARE(back.startWithColors, false);
    QCOMPARE(back.resetNumbersPerSection, false);
    QCOMPARE(back.currentSource, s.currentSource);
    QCOMPARE(back.sources, s.sources);
    QCOMPARE(back.winX, 300.5);
    QCOMPARE(back.winY, 0.0);
    QCOMPARE(back.winWidth, 1024.0);
    QCOMPARE(back.winHeight, 768.0);
    QCOMPARE(back.listSplit, 0.625);
    QVERIFY(back.showSongPane);
    QCOMPARE(back.exportFolder, s.exportFolder);
    QCOMPARE(back.stage, s.stage);
    QCOMPARE(back.paper, s.paper);

    // An empty list of sources stays empty rather than turning into the default source.
    back.sources.clear();
    QVERIFY(back.save());
    Settings again;
    again.storeFile = ini_;
    again.load();
    QVERIFY(again.sources.isEmpty());
}

void TestSettings::fullDiskKeepsStore()
{
    const QString folder = dir_->filePath("full");
    FullDisk disk(folder);
    Settings s;
    s.storeFile = folder + "/prefs.ini";
    s.sources = {{"Songs", "/home/me/Songs"}};
    s.currentSource = "Songs";
    // Saved while there is still room, so that there is a good store which the failing save could
    // spoil.
    QVERIFY(s.save());
    const QByteArray before = readBytes(s.storeFile);
    disk.fill();

    // The record has to differ from what was saved, because save() leaves an unchanged store alone
    // and would then never meet the full disk.
    s.timeBetween = 40;
    // The warning is expected as well as silenced: Qt Test fails the test if no such message
    // comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Could not save the preferences"));
    QVERIFY(!s.save());
    QCOMPARE(readBytes(s.storeFile), before);
    // A failed save must leave no partly written or temporary file beside the store.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({"prefs.ini"}));

    disk.release();
    // The same record saves once there is room, so a failure does not block later attempts or lose
    // the change.
    QVERIFY(s.save());
    Settings back;
    back.storeFile = s.storeFile;
    QVERIFY(back.load());
    QCOMPARE(back.timeBetween, 40);
    QCOMPARE(back.sources, s.sources);
}

void TestSettings::savesOnlyChanges()
{
    Settings s;
    s.storeFile = ini_;
    QVERIFY(s.save()); // nothing stored yet: written
    QVERIFY(readBytes(ini_).contains("currentSource=Default"));
    writeBytes(ini_ + ".mark", "");
    // Nothing changed since: the file is left alone (the mark shows it was not rewritten).
    QFile::remove(ini_);
    // An empty file now stands in the place of the saved one. If it is still empty after the next
    // save(), nothing was written.
    QVERIFY(QFile::rename(ini_ + ".mark", ini_));
    QVERIFY(s.save());
    QCOMPARE(readBytes(ini_), QByteArray());

    Settings loaded;
    loaded.storeFile = ini_;
    writeBytes(ini_, "[General]\ntimeBetween=20\n");
    loaded.load();
    QVERIFY(loaded.save()); // keys were missing: written whole
    QVERIFY(readBytes(ini_).contains("currentSource=Default"));
    // Here the file agrees with the record, so the save must leave its bytes as they are. Keys
    // that this text lacks, such as listSplit, do not cause a rewrite.
    writeBytes(ini_, "[General]\ntimeBetween=40\ncurrentSource=Default\n"
                     "sources=\"{\\\"name\\\":\\\"Default\\\",\\\"path\\\":\\\"\\\"}\"\n"
                     "startWithColors=true\nresetNumbersPerSection=true\n"
                     "winX=10\nwinY=10\nwinWidth=800\nwinHeight=600\n");
    loaded.load();
    const QByteArray stored = readBytes(ini_);
    QVERIFY(loaded.save());
    QCOMPARE(readBytes(ini_), stored);
    // One changed field is enough to have the store written again.
    loaded.winX = 12;
    QVERIFY(loaded.save());
    QVERIFY(readBytes(ini_).contains("winX=12"));
}

void TestSettings::unreadableValuesTakeDefaults()
{
    writeBytes(ini_, "[General]\ntimeBetween=lots\nwinWidth=wide\nstartWithColors=maybe\n"
                     "resetNumbersPerSection=false\n");
    Settings s;
    s.storeFile = ini_;
    QVERIFY(s.load());
    QCOMPARE(s.timeBetween, 0);
    QCOMPARE(s.winWidth, 800.0);
    QCOMPARE(s.startWithColors, true);
    // The default is true, so the false read here shows that a good line still counts among
    // unreadable ones.
    QCOMPARE(s.resetNumbersPerSection, false);
}

void TestSettings::unreadableStoreStartsWithDefaults()
{
    // A folder where the file should be cannot be read as preferences.
    QDir(dir_->path()).mkdir("prefs.ini");
    Settings s;
    s.storeFile = ini_;
    s.timeBetween = 60;
    // Unlike a missing file, a store that is there but cannot be read makes load() return false.
    // The fields still take their defaults, and storeFile keeps its path.
    QVERIFY(!s.load());
    QCOMPARE(s.timeBetween, 0);
    QCOMPARE(s.storeFile, ini_);
    QCOMPARE(sourceNames(s.sources), QStringList({"Default="}));
    QVERIFY(!s.loadProblem.isEmpty());
    // A store that could not be read at all is never written over.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Could not save the preferences"));
    QVERIFY(!s.save());
    QVERIFY(QFileInfo(ini_).isDir());
}

void TestSettings::damagedStoreIsKept_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("source"); // the current source that load() gives
    // Escaped twice, for C++ and for the INI file, where the line reads
    // sources="{\"name\":\"Songs\",\"path\":\"/s\"}".
    const QByteArray sources = "sources=\"{\\\"name\\\":\\\"Songs\\\",\\\"path\\\":\\\"/s\\\"}\"\n";
    // The section header lacks its closing bracket. The keys after it are still expected to be
    // found.
    QTest::newRow("unterminated section first")
        << "[General\ncurrentSource=Songs\n" + sources << "Songs";
    QTest::newRow("unterminated section between")
        << "[General]\ncurrentSource=Songs\n[Broken\n" + sources << "Songs";
}

void TestSettings::damagedStoreIsKept()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, source);
    writeBytes(ini_, stored);
    Settings s;
    s.storeFile = ini_;
    s.load();
    // What could be read is used, and the user hears why the rest is not.
    QCOMPARE(s.currentSource, source);
    QVERIFY(!s.loadProblem.isEmpty());
    // The message already names the place of the copy; the copy itself is checked after the save.
    QVERIFY(s.loadProblem.contains(ini_ + ".broken"));

    s.timeBetween = 40;
    QVERIFY(s.save());
    // The file as it was is kept beside the new one, once.
    QCOMPARE(readBytes(ini_ + ".broken"), stored);
    // The second save must not put the new, good store over the kept damaged one.
    QVERIFY(s.save());
    QCOMPARE(readBytes(ini_ + ".broken"), stored);
    Settings back;
    back.storeFile = ini_;
    back.load();
    // The rewritten store is well formed again, so a later start reports nothing.
    QVERIFY(back.loadProblem.isEmpty());
    QCOMPARE(back.timeBetween, 40);
    QCOMPARE(back.currentSource, source);
}

// The first copy is plain .broken and the n-th is .broken-n. With .broken, -2 and -3 present, the
// next is .broken-4 and .broken is deleted, which leaves three.
void TestSettings::brokenCopiesKeepThreeNewest_data()
{
    QTest::addColumn<int>("before"); // copies of earlier damaged stores: .broken, .broken-2, ...
    QTest::addColumn<QStringList>("after"); // the copies kept, the newest last
    QTest::newRow("none yet") << 0 << QStringList({".broken"});
    QTest::newRow("two") << 2 << QStringList({".broken", ".broken-2", ".broken-3"});
    QTest::newRow("three") << 3 << QStringList({".broken-2", ".broken-3", ".broken-4"});
    // The age of a copy must come from its number. Sorted as text, ".broken-1000" stands before
    // ".broken-998", and the newest copy would be taken for the oldest.
    QTest::newRow("every number up to 999")
        << 999 << QStringList({".broken-998", ".broken-999", ".broken-1000"});
}

void TestSettings::brokenCopiesKeepThreeNewest()
{
    QFETCH(int, before);
    QFETCH(QStringList, after);
    for (int n = 1; n <= before; ++n)
        writeBytes(ini_ + (n == 1 ? QString(".broken") : QString(".broken-%1").arg(n)), "old");
    // This name fits the pattern used below but has no number, so it must be neither counted as a
    // copy nor deleted.
    writeBytes(ini_ + ".broken-mine", "a file of the user's own");
    const QByteArray damaged = "[General\ntimeBetween=20\n";
    writeBytes(ini_, damaged);
    Settings s;
    s.storeFile = ini_;
    s.load();
    const QString newest = ini_ + after.constLast();
    QVERIFY2(s.loadProblem.contains(newest), qPrintable(s.loadProblem));

    // The save keeps the damaged file as the newest copy, and the three newest copies alone.
    QVERIFY(s.save());
    QCOMPARE(readBytes(newest), damaged);
    QStringList kept;
    for (const QString& name : QDir(dir_->path()).entryList({"prefs.ini.broken*"}, QDir::Files))
        kept << name.mid(QString("prefs.ini").size());
    after << ".broken-mine";
    // Both lists are sorted as text because the table is in order of number, which differs once
    // 1000 stands beside 998.
    kept.sort();
    after.sort();
    QCOMPARE(kept, after);
    // The one readable line of the damaged file lives on in the new store.
    QVERIFY(readBytes(ini_).contains("timeBetween=20"));
}

void TestSettings::oversizedStoreIsSetAside()
{
    // Valid lines, but far more than preferences ever take: the store is not read at all.
    const QByteArray big =
        "[General]\ntimeBetween=40\ncurrentSource=Songs\nfiller=" + QByteArray(5 << 20, 'x') + "\n";
    // The filler alone is 5 << 20 = 5,242,880 bytes, more than the 4 MB that the message must
    // name.
    writeBytes(ini_, big);
    Settings s;
    s.storeFile = ini_;
    QVERIFY(!s.load());
    // The file says 40. Unlike in a damaged store, whose readable lines are used, nothing is taken
    // from one that is too large.
    QCOMPARE(s.timeBetween, 0);
    QCOMPARE(s.currentSource, "Default");
    QVERIFY2(s.loadProblem.contains("4 MB") && s.loadProblem.contains(ini_ + ".broken"),
             qPrintable(s.loadProblem));

    // Set aside once, and the store starts anew with the defaults.
    QVERIFY(s.save());
    QCOMPARE(readBytes(ini_ + ".broken"), big);
    QVERIFY(QFileInfo(ini_).size() < 4096);
    // A real change, so that this save writes. It must not set the new store aside as a second
    // copy.
    s.timeBetween = 10;
    QVERIFY(s.save());
    QVERIFY(!QFileInfo::exists(ini_ + ".broken-2"));
    Settings back;
    back.storeFile = ini_;
    QVERIFY(back.load());
    QVERIFY(back.loadProblem.isEmpty());
    QCOMPARE(back.timeBetween, 10);
    QCOMPARE(back.currentSource, "Default");
}

// The reason is a regular expression with alternatives, since the system's words depend on how the
// failure is brought about on the machine.
void TestSettings::failedSaveSaysWhy_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason"); // the system's words, as a pattern
    QTest::newRow("full disk") << "full"
                               << "No space left on device|File too large";
    QTest::newRow("read-only") << "read-only"
                               << "Read-only file system|Permission denied";
    QTest::newRow("folder is a file") << "file"
                                      << "Not a directory";
}

void TestSettings::failedSaveSaysWhy()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    const QString folder = dir_->filePath("store");
    // Declared outside the branches so that the full disk or the read-only folder lasts until it
    // is reset below.
    std::unique_ptr<FullDisk> full;
    std::unique_ptr<ReadOnlyFolder> readOnly;
    if (how == "full") {
        full = std::make_unique<FullDisk>(folder);
        full->fill();
    } else if (how == "read-only") {
        readOnly = std::make_unique<ReadOnlyFolder>(folder);
        // Where writing is still possible, the save would succeed and the test would fail without
        // showing anything about the settings.
        if (!readOnly->refusesWrites())
            QSKIP("no read-only folder can be made here");
    } else {
        // A plain file takes the folder's name, so no path below it can be opened.
        writeBytes(folder, "a file where the folder should be");
    }
    Settings s;
    s.storeFile = folder + "/prefs.ini";
    s.timeBetween = 40;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Could not save the preferences"));
    QVERIFY(!s.save());
    QVERIFY2(s.saveProblem.contains(QDir::toNativeSeparators(s.storeFile)),
             qPrintable(s.saveProblem));
    QVERIFY2(s.saveProblem.contains(QRegularExpression(reason)), qPrintable(s.saveProblem));

    // Saved after all: nothing to say any more.
    full.reset();
    readOnly.reset();
    // With the file gone there is no folder at all, so the save that follows has to create it.
    if (how == "file")
        QFile::remove(folder);
    QVERIFY(s.save());
    QVERIFY(s.saveProblem.isEmpty());
}

void TestSettings::storePathAsQSettingsHasIt()
{
    // The size of the store is looked at before QSettings reads it, so its path comes from
    // elsewhere; the test mode keeps the user's own store out of this.
    QStandardPaths::setTestModeEnabled(true);
    // These names belong to the whole process and decide where QSettings keeps its default store,
    // so they are put back for the tests that follow.
    const QString organization = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    QCoreApplication::setOrganizationName("Quillory");
    QCoreApplication::setApplicationName("Quillory");
    Settings s;
    // With storeFile empty, the path is that of the platform's own store.
    QCOMPARE(s.storePath(), QSettings().fileName());
    s.storeFile = "relative.ini";
    QCOMPARE(s.storePath(), QSettings(s.storeFile, QSettings::IniFormat).fileName());
    QCoreApplication::setOrganizationName(organization);
    QCoreApplication::setApplicationName(application);
    QStandardPaths::setTestModeEnabled(false);
}

void TestSettings::demoPreferenceFile()
{
    // The file that `make run` starts the program with.
    QProcess script;
    script.start("bash", {SOURCE_DIR "/scripts/example-settings.sh", ini_});
    // False as well when bash cannot be started.
    QVERIFY(script.waitForFinished());
    QCOMPARE(script.exitCode(), 0);
    Settings s;
    s.storeFile = ini_;
    QVERIFY(s.load());
    QCOMPARE(s.currentSource, "Examples");
    QCOMPARE(sourceNames(s.sources), QStringList({"Examples=" SOURCE_DIR "/examples"}));
}

void TestSettings::registryIsLazy()
{
    // Checked before the first get(), when a service only has to be known to the registry.
    QVERIFY(ServiceLocator::isRegistered<GlobalDataManager>());
    QVERIFY(ServiceLocator::isRegistered<HomePageManager>());
    auto manager = ServiceLocator::get<HomePageManager>();
    QVERIFY(manager);
    // The window logic asked for the global data on construction, and it is the one instance.
    QVERIFY(manager->globalData == ServiceLocator::get<GlobalDataManager>());
    QVERIFY(manager == ServiceLocator::get<HomePageManager>());
}

void TestSettings::loadSourceByName()
{
    QTemporaryDir first, second;
    writeBytes(first.filePath("one.cho"), "{title: One}\n");
    writeBytes(second.filePath("two.cho"), "{title: Two}\n");
    auto g = ServiceLocator::get<GlobalDataManager>();
    g->settings.storeFile = ini_;
    // Two records share the name "Live" and point to folders with different songs, so the title
    // found tells which one was loaded.
    g->settings.sources = {{"Live", first.path()}, {"Other", ""}, {"Live", second.path()}};

    g->loadSource("Live"); // the last record of that name counts
    QCOMPARE(g->sourcePath, second.path());
    QCOMPARE(g->getAllSongs().items.size(), 1);
    QCOMPARE(g->getAllSongs().items[0]->title, "Two");

    // An unknown name is no error: the songs and the path are emptied, yet the name becomes the
    // current source and is written to the preference file.
    g->loadSource("Nobody");
    QVERIFY(g->getAllSongs().items.isEmpty());
    QCOMPARE(g->sourcePath, QString());
    QCOMPARE(g->settings.currentSource, "Nobody");
    QCOMPARE(QSettings(ini_, QSettings::IniFormat).value("currentSource").toString(), "Nobody");
    QCOMPARE(g->getSetlist("missing").name, QString());
}

void TestSettings::sourceRecordsByName()
{
    auto g = ServiceLocator::get<GlobalDataManager>();
    g->settings.sources = {
        {"B", "1"}, {"Live", "first"}, {"a", "2"}, {"Live", "second"}, {"A", "3"}};
    // Removes the first record of that name only: "first" goes and "second" stays, whereas
    // loadSource() takes the last one.
    g->deleteSource("Live");
    QCOMPARE(sourceNames(g->settings.sources), QStringList({"B=1", "a=2", "Live=second", "A=3"}));
    g->updateSource("Live", {"Stage", "new"});
    // Updating a name that is not there adds nothing: no "X" shows up in the list below.
    g->updateSource("Missing", {"X", "x"});
    QVERIFY(g->sourceExists("Stage"));
    QVERIFY(!g->sourceExists("Live"));
    // Names are compared with their case: "B" exists, "b" does not.
    QVERIFY(!g->sourceExists("b"));

    QList<SourceRecord>& sorted = g->getSources();
    // The caller gets the settings' own list and not a copy, so its order and any change made
    // through it are what a later save stores.
    QVERIFY(&sorted == &g->settings.sources);
    // Sorted by character code, which puts capitals before small letters: A, B, Stage, then a.
    QCOMPARE(sourceNames(sorted), QStringList({"A=3", "B=1", "Stage=new", "a=2"}));
}

void TestSettings::storeScreen()
{
    auto g = ServiceLocator::get<GlobalDataManager>();
    // With all three flags off, the geometry is taken over.
    g->storeScreenToSettings({300, 200, 1024, 768, false, false, false});
    QCOMPARE(g->settings.winX, 300.0);
    QCOMPARE(g->settings.winHeight, 768.0);
    // Each round sets exactly one of the three flags. Any one of them must keep the geometry from
    // being stored, so 300 and 1024 stay instead of 1 and 900.
    for (int state = 0; state < 3; ++state) {
        WindowGeometry w{1, 2, 900, 700, state == 0, state == 1, state == 2};
        g->storeScreenToSettings(w);
        QCOMPARE(g->settings.winX, 300.0);
        QCOMPARE(g->settings.winWidth, 1024.0);
    }
}

// Starts the tests with a QCoreApplication, so they need no display. The moc file is included
// after it because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
