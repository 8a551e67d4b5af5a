// The start-up sequence up to the shown window.
#include "app.h"
#include "services/global_data.h"
#include "services/service_locator.h"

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

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ServiceLocator::reset(); }
    void windowFromSettings_data();
    void windowFromSettings();
    void startWithColorsApplies();
    void geometryBeyondAnyScreen();
    void startupBenchmarkRun();
    void oneProgramPerStore();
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
    std::unique_ptr<QWidget> window(startUp(ini));
    const QRect screen = window->screen()->availableGeometry();
    QCOMPARE(window->pos(), screen.topLeft() + QPoint(10, 10));
    QCOMPARE(window->height(), 700);
    QVERIFY(window->width() >= 800);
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
    const QString ini = dir.filePath("prefs.ini");
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(QUILLORY_APP, {"--settings", ini});
    QVERIFY(first.waitForStarted());
    // Wait until it holds the store: its lock file (in the temporary folder) names its process.
    const auto holdsLock = [](const QProcess& p) {
        const QDir temp = QDir::temp();
        for (const QString& name : temp.entryList({"quillory-*.lock"}, QDir::Files)) {
            QFile lock(temp.filePath(name));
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
    second.start(QUILLORY_APP, {"--settings", ini});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(second.readAllStandardOutput().contains("already running"));
    QCOMPARE(first.state(), QProcess::Running);

    // Another store is another program.
    QProcess other;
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
    again.start(QUILLORY_APP, {"--settings", ini});
    QVERIFY(!again.waitForFinished(1500));
    again.kill();
    again.waitForFinished(5000);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
