#pragma once

// The real main window over a small song folder, for tests under the offscreen platform.

#include "app.h"
#include "core/app/service_locator.h"
#include "core/app/translation.h"
#include "logic_fixture.h"
#include "offscreen_screen.h"
#include "pages/dialogs.h"
#include "pages/home_page/cell_delegate.h"
#include "pages/home_page/drawer.h"
#include "pages/home_page/home_page.h"
#include "pages/home_page/list_view.h"
#include "pages/home_page/rows_model.h"
#include "test_files.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

// How many answers wait for a dialog to open.
inline int& pendingAnswers()
{
    static int pending = 0;
    return pending;
}

// Runs answer on the next dialog as soon as it is open. Call before the action that opens it.
inline void whenDialogOpens(std::function<void(TwoButtonDialog*)> answer,
                            TwoButtonDialog* notThis = nullptr)
{
    auto* poll = new QTimer;
    poll->setInterval(5);
    ++pendingAnswers();
    QObject::connect(poll, &QTimer::timeout, [poll, answer, notThis] {
        TwoButtonDialog* dialog = TwoButtonDialog::current();
        // Wait until it has the keyboard, as a user would see it.
        if (!dialog || dialog == notThis || !dialog->isVisible() || !dialog->isActiveWindow())
            return;
        poll->stop();
        poll->deleteLater();
        --pendingAnswers();
        answer(dialog);
    });
    poll->start();
    // Give up after a while, so that a dialog that never opens fails the test instead of hanging.
    QTimer::singleShot(5000, poll, [poll] {
        if (TwoButtonDialog* d = TwoButtonDialog::current())
            d->reject();
        --pendingAnswers();
        poll->deleteLater();
    });
}

// Fails the running test when a dialog opens that no answer waits for, and closes it, instead of
// hanging the test.
class StrayDialogGuard {
public:
    StrayDialogGuard()
    {
        timer_.setInterval(200);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            TwoButtonDialog* d = TwoButtonDialog::current();
            if (!d || !d->isVisible() || pendingAnswers() > 0) {
                seen_ = nullptr;
                return;
            }
            if (d != seen_) { // give it a moment: an answer may be on its way
                seen_ = d;
                return;
            }
            const QString title = d->findChild<QLabel*>("dialogTitle")->text();
            d->reject();
            QTest::qFail(qPrintable("a dialog that the test did not expect: " + title), __FILE__,
                         __LINE__);
        });
        timer_.start();
    }

private:
    QTimer timer_;
    TwoButtonDialog* seen_ = nullptr;
};

struct GuiFixture {
    StrayDialogGuard strayDialogs;
    QTemporaryDir dir;
    QString ini;
    std::unique_ptr<MyHomePage> page;
    std::shared_ptr<HomePageManager> hpm;
    std::shared_ptr<GlobalDataManager> gdm;
    std::unique_ptr<QAbstractItemModelTester> sourceTester;
    std::unique_ptr<QAbstractItemModelTester> setlistTester;

    // Songs A to F (A, C and E coloured), set up in title order, and a setlist file "Gig".
    explicit GuiFixture(const QStringList& extraSettings = {})
    {
        const char* const songs[][3] = {{"A", "r", "200"}, {"B", "", "100"}, {"C", "g", "0"},
                                        {"D", "", "60"},   {"E", "b", "30"}, {"F", "", "90"}};
        for (const auto& s : songs)
            writeBytes(dir.filePath(QString("songs/%1.cho").arg(s[0])),
                       QString("{title: %1}\n{artist: Artist %1}\n{color: %2}\n{duration: %3}\n"
                               "{tempo: 100}\n{energy: 3}\n{book: All}\n")
                           .arg(s[0], s[1], s[2])
                           .toUtf8());
        writeBytes(dir.filePath("songs/Setlists/Gig.txt"), "--- One ---\nA\n- Talk -\nB\n");
        ini = dir.filePath("prefs.ini");
        QStringList lines{
            "[General]", "currentSource=Songs",
            QString("sources=\"{\\\"name\\\":\\\"Songs\\\",\\\"path\\\":\\\"%1\\\"}\"")
                .arg(dir.filePath("songs")),
            "winWidth=1200", "winHeight=700"};
        // The desktop's scheme would make the colours depend on the machine.
        if (!extraSettings.join(' ').contains("colorScheme="))
            lines.insert(1, "colorScheme=light");
        lines += extraSettings;
        writeBytes(ini, lines.join('\n').toUtf8() + "\n");

        ServiceLocator::reset();
        installEnglishPlurals(); // as the program does at its start, without the user's language
        // A window opens within its screen: the screen has room for the window asked for.
        useUsualScreen();
        page.reset(static_cast<MyHomePage*>(startUp(ini)));
        QSignalSpy loaded(page.get(), &MyHomePage::sourceLoaded);
        if (!QTest::qWaitForWindowExposed(page.get()) || !loaded.wait(5000))
            qFatal("the window did not load its source");
        hpm = page->hpm;
        gdm = page->gdm;
        sourceTester = std::make_unique<QAbstractItemModelTester>(
            page->sourceModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        setlistTester = std::make_unique<QAbstractItemModelTester>(
            page->setlistModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    ~GuiFixture()
    {
        setlistTester.reset();
        sourceTester.reset();
        page.reset();
        ServiceLocator::reset();
    }

    // Runs what reloads the song folder and waits until the lists are filled again.
    void reload(const std::function<void()>& action)
    {
        QSignalSpy loaded(page.get(), &MyHomePage::sourceLoaded);
        action();
        QVERIFY2(loaded.wait(10000), "the folder was not read");
    }
    void reload()
    {
        reload([this] { page->doPostInit(); });
    }

    QPoint cellCenter(ListView* view, int row, int column) const
    {
        return view->visualRect(view->model()->index(row, column)).center();
    }

    void click(ListView* view, int row, Qt::KeyboardModifiers mods = {}, int column = 1,
               Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(view->viewport(), button, mods, cellCenter(view, row, column));
    }

    // A double click as the platform delivers it: a click, then the double-click event.
    void doubleClick(ListView* view, int row, Qt::KeyboardModifiers mods = {}, int column = 1)
    {
        click(view, row, mods, column);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, mods, cellCenter(view, row, column));
    }

    static QList<int> selectedRows(const QList<ListViewItem>& rows)
    {
        QList<int> s;
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].selected)
                s << i;
        }
        return s;
    }
};

inline QString dialogTitle(TwoButtonDialog* d)
{
    return d->findChild<QLabel*>("dialogTitle")->text();
}

// The keyboard in a dialog, as the user drives it: keys go to the widget that has the keyboard.

inline QString focusName()
{
    const QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("<nothing>");
}

// Where the keyboard is, then where each of count presses of Tab (Shift+Tab with backwards)
// takes it.
inline QStringList tabStops(int count, bool backwards = false)
{
    QStringList names{focusName()};
    for (int i = 0; i < count && QApplication::focusWidget(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        names << focusName();
    }
    return names;
}

// Presses Tab until the keyboard is on the widget of that name (at most ten times).
inline bool tabTo(const QString& name)
{
    for (int i = 0; i < 10 && focusName() != name && QApplication::focusWidget(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return focusName() == name;
}

// "return", "ctrl+return", "space" or "escape", pressed and released where the keyboard is.
inline void pressKey(const QString& key)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        QFAIL("no widget has the keyboard");
    const Qt::Key k = key.endsWith("return") ? Qt::Key_Return
                      : key == "space"       ? Qt::Key_Space
                                             : Qt::Key_Escape;
    QTest::keyClick(focus, k, key.startsWith("ctrl+") ? Qt::ControlModifier : Qt::NoModifier);
}

// The entries of the open pop-up menu, separators as "-".
inline QStringList openMenuEntries()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return {"<no menu>"};
    QStringList entries;
    for (QAction* a : menu->actions())
        entries << (a->isSeparator() ? QString("-") : a->text());
    return entries;
}

inline void chooseInOpenMenu(const QString& text)
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY2(menu, "no menu is open");
    for (QAction* a : menu->actions()) {
        if (a->text() == text) {
            menu->close();
            a->trigger();
            return;
        }
    }
    QFAIL(qPrintable("no entry " + text));
}

// The entries of the drawer, and a click on one of them (the drawer opens first).
inline QStringList drawerEntries(GuiFixture& f)
{
    QStringList texts;
    for (auto* b : f.page->drawer()->panel()->findChildren<QToolButton*>("drawerEntry"))
        texts << b->text();
    return texts;
}

inline void clickDrawerEntry(GuiFixture& f, const QString& text)
{
    f.page->drawer()->open();
    for (auto* b : f.page->drawer()->panel()->findChildren<QToolButton*>("drawerEntry")) {
        if (b->text() == text) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    }
    QFAIL(qPrintable("no drawer entry " + text));
}
