// Undo and redo of the setlist's edits, through the window as a user makes them.
#include "gui_fixture.h"
#include "pages/home_page/setlist_history.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

// What a step must give back: every row as shown (number, title, kind, comments or note,
// section figures, selection), the figures under the setlist, the plan, the mark and the title.
struct Shot {
    QStringList rows;
    qint64 songs = 0;
    qint64 running = 0;
    qint64 total = 0;
    SetlistPlan plan;
    bool modified = false;
    QString title;
    bool operator==(const Shot&) const = default;
};

char* toString(const Shot& s)
{
    return QTest::toString(QString("%1 | songs %2 running %3 total %4 start %5 target %6 | %7 %8")
                               .arg(s.rows.join(" ; "))
                               .arg(s.songs)
                               .arg(s.running)
                               .arg(s.total)
                               .arg(s.plan.start)
                               .arg(s.plan.target)
                               .arg(s.modified)
                               .arg(s.title));
}

Shot shot(GuiFixture& f)
{
    Shot s;
    for (const ListViewItem& r : f.hpm->setlistRows) {
        const SetlistItem& e = *r.item;
        const QString kind = e.isDivider ? "divider" : e.isInstruction ? "instruction" : "song";
        s.rows << QString("%1 %2 %3 [%4] %5/%6/%7 %8")
                      .arg(r.number.value_or(0))
                      .arg(e.title, kind, e.details)
                      .arg(r.sectionSongs)
                      .arg(r.sectionTime)
                      .arg(e.target)
                      .arg(r.selected ? "selected" : "");
    }
    s.songs = f.hpm->songCount;
    s.running = f.hpm->runningTime;
    s.total = f.hpm->totalDuration;
    s.plan = f.hpm->plan;
    s.modified = f.hpm->modified;
    s.title = f.page->findChild<QLabel*>("setlistTitle")->text();
    return s;
}

void selectSetlistRows(GuiFixture& f, const QList<int>& rows)
{
    f.click(f.page->setlistView(), rows.first());
    for (int r : rows.mid(1))
        f.click(f.page->setlistView(), r, Qt::ControlModifier);
}

// Answers the dialog that the next action opens by filling these fields.
void answerWith(const QHash<QString, QString>& fields)
{
    whenDialogOpens([fields](TwoButtonDialog* d) {
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            if (auto* line = d->findChild<QLineEdit*>(it.key())) {
                line->clear();
                QTest::keyClicks(line, it.value());
            } else if (auto* text = d->findChild<QPlainTextEdit*>(it.key())) {
                text->clear();
                QTest::keyClicks(text, it.value());
            } else {
                QFAIL(qPrintable("no field " + it.key()));
            }
        }
        d->okButton()->click();
    });
}

// One edit as the user makes it: what comes before it (a selection, a menu) is done, and the
// edit itself is returned, so that the state just before it can be seen. Words: the edit and
// its rows.
std::function<void()> prepare(GuiFixture& f, const QString& line)
{
    const QStringList words = line.split(' ');
    const QString& what = words[0];
    QList<int> rows;
    for (const QString& w : words.value(1).split(',', Qt::SkipEmptyParts))
        rows << w.toInt();
    ListView* setlist = f.page->setlistView();
    MyHomePage* page = f.page.get();
    if (what == "add") { // songs of the song list, by Return
        f.click(f.page->sourceView(), rows.first());
        for (int r : rows.mid(1))
            f.click(f.page->sourceView(), r, Qt::ControlModifier);
        return [page] { QTest::keyClick(page, Qt::Key_Return); };
    }
    if (what == "delete") {
        selectSetlistRows(f, rows);
        return [page] { QTest::keyClick(page, Qt::Key_Delete); };
    }
    if (what == "up" || what == "down" || what == "again-down") { // Alt+Up, Alt+Down
        if (what != "again-down")
            selectSetlistRows(f, rows);
        setlist->setFocus();
        const Qt::Key key = what == "up" ? Qt::Key_Up : Qt::Key_Down;
        return [setlist, key] { QTest::keyClick(setlist, key, Qt::AltModifier); };
    }
    if (what == "drag")
        return [page, from = rows[0], to = words[2].toInt()] { page->onDragAndDrop(from, to); };
    if (what == "divider" || what == "instruction" || what == "edit" || what == "note") {
        QHash<QString, QString> fields;
        QString entry;
        if (what == "note") {
            fields = {{"noteField", words[2]}};
            entry = "&Note...";
        } else if (what == "edit") {
            fields = {{"titleField", words[2]}, {"targetField", words.value(3)}};
            entry = "&Edit...";
        } else {
            fields = {{"titleField", words[2]}, {"commentsField", "loud"}};
            entry = what == "divider" ? "Add &Divider..." : "Add &Instruction...";
        }
        f.click(setlist, rows.first(), {}, 2, Qt::RightButton);
        return [fields, entry] {
            answerWith(fields);
            chooseInOpenMenu(entry);
        };
    }
    if (what == "plan") {
        return [page, start = words[1], target = words[2]] {
            answerWith({{"startField", start}, {"targetField", target}});
            page->editPlan();
        };
    }
    if (what == "clear") { // the question about the changes answered "Discard"
        return [page, &f] {
            if (f.hpm->hasUnsavedChanges())
                whenDialogOpens([](TwoButtonDialog* d) {
                    d->findChild<QPushButton*>("discardButton")->click();
                });
            page->onClearButtonClick();
        };
    }
    qFatal("unknown edit %s", qPrintable(line));
}

void edit(GuiFixture& f, const QString& line)
{
    prepare(f, line)();
}

// After a dialog the window manager gives the keyboard back to the window; offscreen, the test
// does.
void backToWindow(GuiFixture& f)
{
    QApplication::setActiveWindow(f.page.get());
    QVERIFY(QTest::qWaitForWindowActive(f.page.get()));
}

} // namespace

class TestHistory : public QObject {
    Q_OBJECT
private slots:
    void undoRedoWalk_data();
    void undoRedoWalk();
    void markFollowsSavedState();
    void newHistory();
    void menusNameTheStep();
};

void TestHistory::undoRedoWalk_data()
{
    QTest::addColumn<QStringList>("edits");
    // Each edit is one step, except Alt+Up/Down pressed again on the same selection, which
    // adds to its step ("again-down" below).
    QTest::newRow("add and delete") << QStringList{"add 0", "add 2,4,5", "delete 1,4", "delete 0"};
    QTest::newRow("moves by drag and by keys")
        << QStringList{"add 2,3", "drag 0 5", "down 1,2", "again-down", "up 5", "down 0"};
    QTest::newRow("dividers, instructions and their edits")
        << QStringList{"divider 2 Encore", "instruction 0 Tune", "edit 3 Finale 30:00", "delete 3"};
    QTest::newRow("notes and plan")
        << QStringList{"note 1 capo", "note 1 capo2", "plan 21:00 1:30:00", "plan 22:00 1:30:00"};
    QTest::newRow("clear and after") << QStringList{"add 5", "clear", "add 0,1"};
}

void TestHistory::undoRedoWalk()
{
    QFETCH(QStringList, edits);
    GuiFixture f;
    f.page->loadSetlist("Gig"); // One, A, Talk, B
    // The state just before each step (with the selection it was made on) and just after it.
    QList<Shot> before, after;
    for (const QString& e : edits) {
        const auto act = prepare(f, e);
        const Shot was = shot(f);
        act();
        backToWindow(f);
        const Shot now = shot(f);
        QVERIFY2(now.rows != was.rows || now.plan != was.plan, qPrintable(e + " changed nothing"));
        QVERIFY(now.modified);
        if (e == "again-down") { // one step with the press before
            after.last() = now;
            continue;
        }
        before << was;
        after << now;
    }
    QVERIFY(!before[0].modified);
    // Back step by step with Ctrl+Z: rows, selection, figures and the mark as they were; at the
    // loaded state the mark is gone.
    for (qsizetype i = before.size() - 1; i >= 0; --i) {
        QTest::keyClick(f.page.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shot(f), before[i]);
    }
    QVERIFY(!f.page->history().canUndo());
    QTest::keyClick(f.page.get(), Qt::Key_Z, Qt::ControlModifier); // nothing left: no change
    QCOMPARE(shot(f), before[0]);
    // Forward again with Ctrl+Shift+Z and Ctrl+Y in turn.
    for (qsizetype i = 0; i < after.size(); ++i) {
        if (i % 2)
            QTest::keyClick(f.page.get(), Qt::Key_Y, Qt::ControlModifier);
        else
            QTest::keyClick(f.page.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(shot(f), after[i]);
    }
    QVERIFY(!f.page->history().canRedo());
    // The song list's marks follow the restored setlist.
    for (const ListViewItem& row : f.hpm->sourceRows) {
        const bool inSetlist = std::any_of(
            f.hpm->setlistRows.cbegin(), f.hpm->setlistRows.cend(), [&](const ListViewItem& r) {
                return r.item->isSong() && r.item->fileName == row.item->fileName;
            });
        QCOMPARE(row.used, inSetlist);
    }
}

void TestHistory::markFollowsSavedState()
{
    GuiFixture f;
    f.page->loadSetlist("Gig");
    edit(f, "add 4");
    edit(f, "delete 0");
    QVERIFY(f.hpm->modified);
    f.page->onSaveButtonClick();
    QVERIFY(!f.hpm->modified);
    const QStringList saved = shot(f).rows;
    QTest::keyClick(f.page.get(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(f.hpm->modified); // before the save: changed against the file
    QTest::keyClick(f.page.get(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(shot(f).rows, saved);
    QVERIFY(!f.hpm->modified);
    QCOMPARE(f.page->findChild<QLabel*>("setlistTitle")->text(), "Gig");
    // A new edit after undoing past the save leaves no way back to a clean state.
    QTest::keyClick(f.page.get(), Qt::Key_Z, Qt::ControlModifier);
    edit(f, "add 5");
    QTest::keyClick(f.page.get(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(f.hpm->modified);
    // An edit that changes nothing is no step and no change.
    f.page->onSaveButtonClick();
    edit(f, "note 1 x");
    edit(f, "note 1 x");
    backToWindow(f);
    QTest::keyClick(f.page.get(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!f.hpm->modified);
    QCOMPARE(f.hpm->setlistRows[1].item->details, "");
}

void TestHistory::newHistory()
{
    GuiFixture f;
    f.page->loadSetlist("Gig");
    edit(f, "add 4");
    QVERIFY(f.page->history().canUndo());
    // Loading a setlist: the work was settled by the question first.
    whenDialogOpens(
        [](TwoButtonDialog* d) { d->findChild<QPushButton*>("discardButton")->click(); });
    f.page->loadSetlist("Gig");
    QVERIFY(!f.page->history().canUndo());
    QVERIFY(!f.hpm->modified);
    // Leaving the settings: a new history, but unsaved work keeps its mark.
    edit(f, "add 4");
    f.reload([&f] {
        f.page->openSettings();
        auto* back = f.page->findChild<QToolButton*>("backButton");
        QVERIFY(back);
        back->click();
    });
    QVERIFY(!f.page->history().canUndo());
    QVERIFY(f.hpm->modified);
    QTest::keyClick(f.page.get(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(f.hpm->modified);
    QCOMPARE(f.hpm->setlistRows.size(), 5);
}

void TestHistory::menusNameTheStep()
{
    GuiFixture f;
    f.page->loadSetlist("Gig");
    edit(f, "delete 0,1,3");
    f.click(f.page->setlistView(), 0, {}, 2, Qt::RightButton);
    QCOMPARE(openMenuEntries().mid(0, 2), QStringList({"&Undo Delete 3 rows", "&Redo"}));
    chooseInOpenMenu("&Undo Delete 3 rows");
    QCOMPARE(f.hpm->setlistRows.size(), 4);
    QCOMPARE(GuiFixture::selectedRows(f.hpm->setlistRows), QList<int>({0, 1, 3}));
    f.page->drawer()->open();
    QCOMPARE(drawerEntries(f).mid(0, 2), QStringList({"Undo", "Redo Delete 3 rows"}));
    f.page->drawer()->close();
    clickDrawerEntry(f, "Redo Delete 3 rows");
    QCOMPARE(f.hpm->setlistRows.size(), 1);
    // While the drawer or the settings lie over the lists, the keys leave the setlist alone.
    f.page->drawer()->open();
    QTest::keyClick(f.page.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.hpm->setlistRows.size(), 1);
    f.page->drawer()->close();
    // In the search field, Ctrl+Z is the field's own.
    QLineEdit* search = f.page->findChild<QLineEdit*>("searchField");
    QVERIFY(search);
    search->setFocus();
    QTest::keyClicks(search, "ab");
    QTest::keyClick(search, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.hpm->setlistRows.size(), 1);
}

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
