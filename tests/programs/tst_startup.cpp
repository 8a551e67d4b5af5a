// The start-up sequence up to the shown window.
#include "app.h"
#include "core/app/global_data.h"
#include "core/app/service_locator.h"
#include "offscreen_screen.h"

#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A second local account, for what another user of the machine can do to this one's program.
// Made as root when missing (and removed at the end); nothing elsewhere.
const char* const otherName = "quillory-other";
bool otherMade = false;

struct OtherUser {
    uid_t uid;
    gid_t gid;
};

std::optional<OtherUser> otherUser()
{
    if (::geteuid() != 0)
        return std::nullopt;
    if (!::getpwnam(otherName))
        otherMade = QProcess::execute("useradd", {"--system", "--no-create-home", "--shell",
                                                  "/usr/sbin/nologin", otherName}) == 0;
    const passwd* account = ::getpwnam(otherName);
    if (!account)
        return std::nullopt;
    return OtherUser{account->pw_uid, account->pw_gid};
}

// Whether a socket of that user is in the folder or a folder in it.
bool hasSocketOf(const QString& folder, uid_t uid, int depth = 2)
{
    const QDir dir(folder);
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        struct stat st;
        if (::lstat(QFile::encodeName(entry.filePath()).constData(), &st) != 0)
            continue;
        if (S_ISSOCK(st.st_mode) && st.st_uid == uid)
            return true;
        if (S_ISDIR(st.st_mode) && depth > 1 && hasSocketOf(entry.filePath(), uid, depth - 1))
            return true;
    }
    return false;
}

void stop(QProcess& p)
{
    p.terminate();
    if (!p.waitForFinished(5000))
        p.kill();
    p.waitForFinished(5000);
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ServiceLocator::reset(); }
    void cleanupTestCase()
    {
        if (otherMade)
            QProcess::execute("userdel", {otherName});
    }
    void windowFromSettings_data();
    void windowFromSettings();
    void startWithColorsApplies();
    void geometryBeyondAnyScreen();
    void startupBenchmarkRun();
    void oneProgramPerStore();
    void othersCannotBlockTheStart_data();
    void othersCannotBlockTheStart();
};

void TestStartup::windowFromSettings_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("as stored") << 300 << 200 << 1024 << 768 << QRect(300, 200, 1024, 768);
    QTest::newRow("too small") << 300 << 200 << 640 << 480 << QRect(300, 200, 800, 600);
    QTest::newRow("off the left") << -250 << 0 << 900 << 700 << QRect(10, 0, 900, 700);
}

void TestStartup::windowFromSettings()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QRect, expected);
    QVERIFY(useUsualScreen()); // room for every one of these windows
    QTemporaryDir dir;
    const QString ini = dir.filePath("prefs.ini");
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("winX", x);
        s.setValue("winY", y);
        s.setValue("winWidth", width);
        s.setValue("winHeight", height);
    }
    std::unique_ptr<QWidget> window(startUp(ini));
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowHandle()->title(), QString::fromUtf8("New Setlist \u2014 Quillory"));
    QCOMPARE(window->pos(), expected.topLeft());
    QCOMPARE(window->size(), expected.size());
    QCOMPARE(window->minimumSize(), QSize(800, 600));
    window->resize(500, 400); // the user cannot make it smaller
    QCOMPARE(window->size(), QSize(800, 600));
    QVERIFY(!ServiceLocator::get<GlobalDataManager>()->versionText.isEmpty());
}

void TestStartup::startWithColorsApplies()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("prefs.ini");
    QSettings(ini, QSettings::IniFormat).setValue("startWithColors", false);
    std::unique_ptr<QWidget> window(startUp(ini));
    QCOMPARE(ServiceLocator::get<GlobalDataManager>()->showColors, false);
}

void TestStartup::geometryBeyondAnyScreen()
{
    // Numbers far beyond what a window can have: the window still opens where it can be seen.
    QTemporaryDir dir;
    const QString ini = dir.filePath("prefs.ini");
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("winX", 5e9);
        s.setValue("winY", 1e300);
        s.setValue("winWidth", 5e9);
        s.setValue("winHeight", 700);
    }
    QVERIFY(useUsualScreen());
    std::unique_ptr<QWidget> window(startUp(ini));
    const QRect screen = window->screen()->availableGeometry();
    // Too wide for the screen, it takes the screen's width and keeps its height.
    QCOMPARE(window->frameGeometry().topLeft(), QPoint(0, screen.top() + 10));
    QCOMPARE(window->frameGeometry().width(), screen.width());
    QCOMPARE(window->height(), 700);
}

void TestStartup::startupBenchmarkRun()
{
    // The program itself, as the start-up benchmark runs it: it loads, reports and quits.
    QTemporaryDir dir;
    writeBytes(dir.filePath("songs/a.cho"), "{title: A}\n");
    const QString ini = dir.filePath("prefs.ini");
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("currentSource", "Songs");
        s.setValue(
            "sources",
            QStringList(
                {QString("{\"name\":\"Songs\",\"path\":\"%1\"}").arg(dir.filePath("songs"))}));
    }
    QProcess app;
    app.start(QUILLORY_APP, {"--settings", ini, "--quit-after-load"});
    QVERIFY(app.waitForFinished(30000));
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
    bool ok = false;
    QVERIFY(app.readAllStandardOutput().trimmed().toDouble(&ok) > 0 && ok);
}

void TestStartup::oneProgramPerStore()
{
    QTemporaryDir dir;
    QTemporaryDir runtime; // the user's private runtime folder, of mode 0700
    const QString ini = dir.filePath("prefs.ini");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    QProcess first;
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(QUILLORY_APP, {"--settings", ini});
    QVERIFY(first.waitForStarted());
    // Wait until it holds the store: its lock file (in the runtime folder) names its process.
    const auto holdsLock = [&runtime](const QProcess& p) {
        const QDir folder(runtime.path());
        for (const QString& name : folder.entryList({"quillory-*.lock"}, QDir::Files)) {
            QFile lock(folder.filePath(name));
            if (lock.open(QIODevice::ReadOnly) &&
                lock.readLine().trimmed() == QByteArray::number(p.processId()))
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(holdsLock(first), 30000);
    QTest::qWait(300); // and listens, right after taking the lock

    // A second start on the same store asks the first for its window and ends.
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QUILLORY_APP, {"--settings", ini});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(second.readAllStandardOutput().contains("already running"));
    QCOMPARE(first.state(), QProcess::Running);

    // Another store is another program.
    QProcess other;
    other.setProcessEnvironment(env);
    other.start(QUILLORY_APP, {"--settings", dir.filePath("other.ini")});
    QVERIFY(!other.waitForFinished(1500));
    for (QProcess* p : {&first, &other}) {
        p->terminate();
        if (!p->waitForFinished(5000))
            p->kill();
        p->waitForFinished(5000);
    }
    // Once the first has ended, the store is free again (its lock and socket went with it).
    QProcess again;
    again.setProcessEnvironment(env);
    again.start(QUILLORY_APP, {"--settings", ini});
    QVERIFY(!again.waitForFinished(1500));
    again.kill();
    again.waitForFinished(5000);
}

void TestStartup::othersCannotBlockTheStart_data()
{
    // How the other user plants a program that holds a lock and listens where this user's
    // program might look: its own environment, and the folder it prepares first.
    QTest::addColumn<QString>("plantedRuntime"); // the other program's XDG_RUNTIME_DIR
    QTest::addColumn<QString>("prepared");       // "folder" (theirs, 0700) or "link" (to theirs)
    QTest::addColumn<bool>("oursToo");           // this user's XDG_RUNTIME_DIR is that folder
    const QString fallback = QDir::tempPath() + "/quillory-" + QString::number(::geteuid());
    QTest::newRow("the shared temporary folder") << QString() << QString() << false;
    QTest::newRow("the private folder's name, made first") << fallback << "folder" << false;
    QTest::newRow("the private folder's name, a link") << fallback << "link" << false;
    QTest::newRow("their runtime folder, still set after su")
        << QDir::tempPath() + "/quillory-test-theirs"
        << "folder" << true;
}

void TestStartup::othersCannotBlockTheStart()
{
    QFETCH(QString, plantedRuntime);
    QFETCH(QString, prepared);
    QFETCH(bool, oursToo);
    const std::optional<OtherUser> other = otherUser();
    if (!other)
        QSKIP("needs root to act as a second user");
    QTemporaryDir dir; // this user's: the store and a home
    const QString ini = dir.filePath("prefs.ini");
    const QString theirs = QDir::tempPath() + "/quillory-test-theirs";
    const QString fallback = QDir::tempPath() + "/quillory-" + QString::number(::geteuid());
    const auto cleanUp = [&] {
        QFile::remove(fallback); // a link
        QDir(fallback).removeRecursively();
        QDir(theirs).removeRecursively();
        // What their program made for itself (the ended programs leave their locks).
        QDir(QDir::tempPath() + "/quillory-" + QString::number(other->uid)).removeRecursively();
        QDir(QDir::tempPath() + "/runtime-" + otherName).removeRecursively();
    };
    cleanUp();
    if (!prepared.isEmpty()) {
        QVERIFY(QDir().mkpath(theirs));
        QVERIFY(::chown(QFile::encodeName(theirs).constData(), other->uid, other->gid) == 0);
        QVERIFY(::chmod(QFile::encodeName(theirs).constData(), 0700) == 0);
        if (prepared == "link")
            QVERIFY(QFile::link(theirs, fallback));
        else if (plantedRuntime != theirs)
            QVERIFY(QFile::rename(theirs, fallback));
    }

    // Their program, on this user's store, under this user's name.
    QProcessEnvironment plantEnv = QProcessEnvironment::systemEnvironment();
    plantEnv.insert("QT_QPA_PLATFORM", "offscreen");
    plantEnv.insert("USER", "root");
    plantEnv.insert("HOME", QDir::tempPath());
    plantEnv.remove("XDG_RUNTIME_DIR");
    if (!plantedRuntime.isEmpty())
        plantEnv.insert("XDG_RUNTIME_DIR", plantedRuntime);
    QProcess planted;
    planted.setProcessEnvironment(plantEnv);
    planted.start("setpriv",
                  {"--reuid", QString::number(other->uid), "--regid", QString::number(other->gid),
                   "--clear-groups", QUILLORY_APP, "--settings", ini});
    QVERIFY(planted.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(hasSocketOf(QDir::tempPath(), other->uid), 30000);

    // This user's program starts all the same.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", dir.path());
    env.insert("USER", "root");
    env.remove("XDG_RUNTIME_DIR");
    env.remove("XDG_CACHE_HOME");
    if (oursToo)
        env.insert("XDG_RUNTIME_DIR", theirs);
    QProcess mine;
    mine.setProcessEnvironment(env);
    mine.start(QUILLORY_APP, {"--settings", ini});
    const bool running = !mine.waitForFinished(5000);
    // And it is still the one program on its store: a second start brings it to the front.
    QProcess again;
    again.setProcessEnvironment(env);
    again.start(QUILLORY_APP, {"--settings", ini});
    const bool answered = again.waitForFinished(30000) && again.exitCode() == 0;
    const QByteArray said = mine.readAllStandardOutput() + again.readAllStandardOutput();
    for (QProcess* p : {&again, &mine, &planted})
        stop(*p);
    cleanUp();
    QVERIFY2(running, said.constData());
    QVERIFY2(answered && said.contains("already running"), said.constData());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
