// The drawer and the settings screen, driven through their widgets.
#include "core/setlist/file_operations.h"
#include "gui_fixture.h"
#include "pages/home_page/drawer.h"
#include "pages/links.h"
#include "pages/settings_page/settings_page.h"
#include "pages/theme.h"
#include "pages/widgets.h"

#include <QComboBox>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>

namespace {

// Turns each row of the folder list into name|path. The name is the label's text, so the active
// source comes out as "Songs (active)", unlike the bare name that rowButton looks for.
QStringList sourceRows(SettingsPage* page)
{
    QStringList rows;
    for (QWidget* row : page->findChildren<QWidget*>("sourceRow"))
        rows << row->findChild<QLabel*>("sourceName")->text() + "|" +
                    row->findChild<QLabel*>("sourcePath")->toolTip(); // the whole path
    return rows;
}

// Finds a source's row by its sourceName property, which holds the bare name even where the label
// adds (active), and then the button with the given object name inside it. The result is null when
// no row matches, so callers must name a source that is listed.
QToolButton* rowButton(SettingsPage* page, const QString& source, const char* name)
{
    for (QWidget* row : page->findChildren<QWidget*>("sourceRow")) {
        if (row->property("sourceName").toString() == source)
            return row->findChild<QToolButton*>(name);
    }
    return nullptr;
}

// Answers the source dialog with a name and a path.
void answerSource(const QString& name, const QString& path, bool ok = true)
{
    // This only registers the answer, so it belongs before the click that opens the dialog. The
    // capture is by value because the handler runs after this function has returned. A null path
    // leaves the field as the dialog filled it, which lets renameActiveSource change the name
    // alone; an empty but non-null path would clear the field.
    whenDialogOpens([=](TwoButtonDialog* d) {
        auto* nameField = d->findChild<QLineEdit*>("titleField");
        QCOMPARE(QApplication::focusWidget(), nameField);
        nameField->setText(name);
        if (!path.isNull())
            d->findChild<QLineEdit*>("pathField")->setText(path);
        (ok ? d->okButton() : d->cancelButton())->click();
    });
}

} // namespace

// The tests find widgets by object name, work them and then look in one of three places:
// gdm->settings, which follows a change at once, the ini file, or the home page's lists. An action
// that makes the page read its folder again is handed to f.reload, and the ini file and the new
// rows are checked after that call. Folder choosers and URL openers outlast the test that sets
// them and may refer to its local variables, so the tests replace them at their end.
class TestSettingsPage : public QObject {
    Q_OBJECT
private slots:
    void sliderSteps();
    void sliderSeenInBothSchemes_data();
    void sliderSeenInBothSchemes();
    void switches();
    void optionalColumns();
    void createSourceWithExistingName();
    void emptyNameOrCancelChangesNothing();
    void folderChooser();
    void sourceDialogKeys_data();
    void sourceDialogKeys();
    void renameActiveSource();
    void firstFolderBecomesActive_data();
    void firstFolderBecomesActive();
    void refusedDelete();
    void foldersComeFirst_data();
    void foldersComeFirst();
    void links();
    void drawerEntriesAndSwitching();
    void hideColors();
    void refreshData();
    void returnFromSettings();
};

// The slider counts steps, not seconds: one position is worth 20, so positions 0 to 6 give 0 to
// 120. The right arrow goes to 20, End to 120, and the left arrow from there back to 100.
void TestSettingsPage::sliderSteps()
{
    GuiFixture f;
    f.page->openSettings();
    SettingsPage* s = f.page->settingsPage();
    QSlider* slider = s->slider();
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(f.gdm->settings.timeBetween, 20);
    QCOMPARE(s->findChild<QLabel*>("timeValue")->text(), "20");
    QTest::keyClick(slider, Qt::Key_End);
    QCOMPARE(f.gdm->settings.timeBetween, 120);
    QTest::keyClick(slider, Qt::Key_Left);
    QCOMPARE(f.gdm->settings.timeBetween, 100);
    // Every value the slider can take is a step of 20.
    for (int v = slider->minimum(); v <= slider->maximum(); ++v) {
        slider->setValue(v);
        QCOMPARE(f.gdm->settings.timeBetween % 20, 0);
        QVERIFY(f.gdm->settings.timeBetween <= 120);
    }
    // The bubble shows the value while the handle is held.
    auto* bubble = s->findChild<QLabel*>("sliderBubble");
    QVERIFY(bubble->isHidden());
    slider->setSliderDown(true);
    emit slider->sliderPressed();
    // Two steps, hence the 40 in the bubble. Pressing and releasing are done in code here, in
    // place of a mouse holding the handle.
    slider->setSliderPosition(2);
    QVERIFY(bubble->isVisible());
    QCOMPARE(bubble->text(), "40");
    slider->setSliderDown(false);
    emit slider->sliderReleased();
    QVERIFY(bubble->isHidden());
    // Keys stay on the settings screen.
    f.hpm->sourceSelect(0);
    QTest::keyClick(s, Qt::Key_Return);
    QVERIFY(f.hpm->setlistRows.isEmpty());
}

void TestSettingsPage::sliderSeenInBothSchemes_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::newRow("light") << "light";
    QTest::newRow("dark") << "dark";
}

// The slider's groove and its ticks stand out from the screen by 3:1 at least, as the screen
// draws them.
void TestSettingsPage::sliderSeenInBothSchemes()
{
    QFETCH(QString, scheme);
    // The scheme goes in with the fixture because a change of scheme takes effect at the next
    // start.
    GuiFixture f({"colorScheme=" + scheme});
    f.page->openSettings();
    SettingsPage* s = f.page->settingsPage();
    QSlider* slider = s->slider();
    const QImage page = s->grab().toImage();
    // The slider's place in the picture of the whole screen. Widget coordinates are used as image
    // pixels, so the test counts on a device pixel ratio of 1.
    const QRect at(slider->mapTo(s, QPoint(0, 0)), slider->size());
    const QImage image = page.copy(at);
    const QColor ground = theme::surface();
    // Checks the reference colour first: the pixel two up and two left of the slider has to be the
    // surface colour, or the contrasts measured against it would mean nothing.
    QCOMPARE(page.pixelColor(at.topLeft() - QPoint(2, 2)), ground);
    const auto stands = [&](int x, int y) {
        return theme::contrast(image.pixelColor(x, y), ground) >= 3.0;
    };
    // The groove: a row that stands out across most of the slider.
    int groove = -1;
    int longest = 0;
    // Counts the pixels that stand out in each row and keeps the row with the most. The comparison
    // is strict, so of several equal rows the topmost wins. A slider 400 pixels wide then needs at
    // least 300 of them.
    for (int y = 0; y < image.height(); ++y) {
        int shown = 0;
        for (int x = 0; x < image.width(); ++x)
            shown += stands(x, y) ? 1 : 0;
        if (shown > longest) {
            longest = shown;
            groove = y;
        }
    }
    QVERIFY2(longest >= image.width() * 3 / 4, qPrintable(QString::number(longest)));
    // Below it, a tick under each of the seven steps (the handle stands on the first).
    int ticks = 0;
    bool inTick = false;
    for (int x = 0; x < image.width(); ++x) {
        bool any = false;
        // Starts three rows further down to get past the groove's own thickness, which would
        // otherwise join nearly the whole width into one run.
        for (int y = groove + 3; y < image.height(); ++y)
            any = any || stands(x, y);
        // Counts runs of columns, not columns: a tick is added where a marked column follows an
        // unmarked one. Columns reading no, yes, yes, no, yes make two ticks.
        ticks += any && !inTick ? 1 : 0;
        inTick = any;
    }
    QCOMPARE(ticks, 7);
}

// One switch is worked by the mouse and the other by the space key, and both have to reach
// gdm->settings at once, while the screen is still open.
void TestSettingsPage::switches()
{
    GuiFixture f;
    f.page->openSettings();
    SettingsPage* s = f.page->settingsPage();
    auto* colors = s->findChild<ToggleSwitch*>("colorsSwitch");
    auto* numbering = s->findChild<ToggleSwitch*>("numberingSwitch");
    QVERIFY(colors->isChecked());
    QVERIFY(numbering->isChecked());
    QTest::mouseClick(colors, Qt::LeftButton);
    QCOMPARE(f.gdm->settings.startWithColors, false);
    numbering->setFocus();
    QTest::keyClick(numbering, Qt::Key_Space);
    QCOMPARE(f.gdm->settings.resetNumbersPerSection, false);
    QVERIFY(!numbering->isChecked());
    // The time around songs and the clock times are told apart by their icons too.
    const auto icon = [s](const char* name) {
        return s->findChild<QLabel*>(name)->pixmap().toImage();
    };
    QVERIFY(!icon("timeIcon").isNull());
    QVERIFY(!icon("printClockSwitchIcon").isNull());
    QVERIFY(icon("timeIcon") != icon("printClockSwitchIcon"));
}

// A round trip: options are changed on the screen, the screen is left with Escape, and then the
// ini file and the columns of both lists are checked. Some options left alone, such as columnCapo
// and printClock, are checked as false too, so a switch wired to its neighbour's setting would
// show.
void TestSettingsPage::optionalColumns()
{
    GuiFixture f;
    f.page->loadSetlist("Gig");
    const auto headers = [](ListView* view) {
        QStringList names;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            names << view->model()->headerData(c, Qt::Horizontal).toString();
        return names;
    };
    QCOMPARE(headers(f.page->sourceView()),
             QStringList({"Title", "Artist", "Duration", "Tempo", "Energy"}));
    f.page->openSettings();
    SettingsPage* s = f.page->settingsPage();
    for (const char* name : {"keyColumnSwitch", "timeColumnSwitch", "fullChordProSwitch",
                             "printNotesSwitch", "printShapeSwitch", "stageLightSwitch"}) {
        auto* sw = s->findChild<ToggleSwitch*>(name);
        QVERIFY(!sw->isChecked());
        QTest::mouseClick(sw, Qt::LeftButton);
    }
    // Dark colours are asked for; the screens change at the next start, and the hint says so.
    auto* scheme = s->findChild<QComboBox*>("colorSchemeBox");
    QCOMPARE(scheme->currentText(), "Light");
    // The stage's sizes typed, a pedal's keys pressed (the largest size follows the smallest).
    auto* smallest = s->findChild<QSpinBox*>("stageSmallestBox");
    smallest->setFocus();
    // The selection makes the typed digits replace the old number instead of joining it, and Tab
    // ends the editing before the largest size is compared.
    smallest->selectAll();
    QTest::keyClicks(smallest, "44");
    QTest::keyClick(smallest, Qt::Key_Tab);
    QCOMPARE(s->findChild<QSpinBox*>("stageLargestBox")->value(), 44);
    auto* forward = s->findChild<QKeySequenceEdit*>("stageForwardEdit");
    // The key editor waits a moment for further keys before it calls the sequence finished, so the
    // spy is set up before the key press and the test waits for its signal.
    QSignalSpy recorded(forward, &QKeySequenceEdit::editingFinished);
    forward->setFocus();
    QTest::keyClick(forward, Qt::Key_3, Qt::ShiftModifier);
    QVERIFY(recorded.wait(3000));
    scheme->setFocus();
    QTest::keyClick(scheme, Qt::Key_Down);
    QCOMPARE(scheme->currentText(), "Dark");
    QVERIFY(s->findChild<QLabel*>("schemeHint")->isVisible());
    // The paper of PDF files and printing: the language settings' own at first, then Letter.
    auto* paperBox = s->findChild<QComboBox*>("paperBox");
    QVERIFY(paperBox->currentText().startsWith("Automatic: "));
    paperBox->setFocus();
    // End jumps to the last entry, so this holds as long as Letter is the last paper offered.
    QTest::keyClick(paperBox, Qt::Key_End);
    QCOMPARE(paperBox->currentText(), "Letter");
    f.reload([s] { QTest::keyClick(s, Qt::Key_Escape); });
    QSettings stored(f.ini, QSettings::IniFormat);
    QCOMPARE(stored.value("colorScheme").toString(), "dark");
    QCOMPARE(stored.value("columnKey").toBool(), true);
    QCOMPARE(stored.value("columnCapo").toBool(), false);
    QCOMPARE(stored.value("columnTime").toBool(), true);
    QCOMPARE(stored.value("readChordProInFull").toBool(), true);
    QCOMPARE(stored.value("printNotes").toBool(), true);
    QCOMPARE(stored.value("printTargets").toBool(), false);
    QCOMPARE(stored.value("printClock").toBool(), false);
    QCOMPARE(stored.value("printShape").toBool(), true);
    QCOMPARE(stored.value("stageLight").toBool(), true);
    QCOMPARE(stored.value("stageSmallest").toInt(), 44);
    QCOMPARE(stored.value("stageLargest").toInt(), 44);
    QCOMPARE(stored.value("stageForward").toString(), "Shift+3");
    QCOMPARE(stored.value("stageBack").toString(), "");
    QCOMPARE(stored.value("paperSize").toString(), "letter");

    // Both lists show them after Artist, at their widths; the song list sorts by a click on one.
    QCOMPARE(headers(f.page->sourceView()),
             QStringList({"Title", "Artist", "Key", "Time", "Duration", "Tempo", "Energy"}));
    // The setlist has the number column in front, so Key is column 3 here but column 2 in the song
    // list. The indexes that follow are the song list's.
    QCOMPARE(headers(f.page->setlistView()),
             QStringList({"#", "Title", "Artist", "Key", "Time", "Duration", "Tempo", "Energy"}));
    QCOMPARE(f.page->sourceView()->columnWidth(2), 50);
    QHeaderView* header = f.page->sourceView()->horizontalHeader();
    // Clicks ten pixels inside the section's left edge. The position is asked of the header, so it
    // follows the real widths and any scrolling.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 10, header->height() / 2));
    QCOMPARE(f.hpm->sortState, Sort::key);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(3) + 10, header->height() / 2));
    QCOMPARE(f.hpm->sortState, Sort::time);
    QCOMPARE(f.page->sourceModel()->index(0, 2).data().toString(), QString()); // no {key} here
    QVERIFY(!f.page->grab().isNull());
}

// Adds Second twice with different paths. A name stands for one source, so the second time
// replaces the path and the list stays at two rows instead of growing to three.
void TestSettingsPage::createSourceWithExistingName()
{
    GuiFixture f;
    f.page->openSettings();
    SettingsPage* s = f.page->settingsPage();
    answerSource("Second", "/music/second");
    QTest::mouseClick(s->findChild<QPushButton*>("addSourceButton"), Qt::LeftButton);
    QCOMPARE(f.gdm->settings.sources.size(), 2);
    answerSource("Second", "/music/other");
    QTest::mouseClick(s->findChild<QPushButton*>("addSourceButton"), Qt::LeftButton);
    QCOMPARE(sourceRows(s),
             QStringList({"Second|/music/other", "Songs (active)|" + f.dir.filePath("songs")}));
    QCOMPARE(f.gdm->settings.currentSource, "Songs"); // a new source never becomes active here
}

// Three answers that must change nothing: OK with an empty name, Cancel on a complete entry, and
// an empty name while editing an existing source, where the new path has to be dropped along with
// the name.
void TestSettingsPage::emptyNameOrCancelChangesNothing()
{
    GuiFixture f;
    f.page->openSettings();
    SettingsPage* s = f.page->settingsPage();
    const QStringList before = sourceRows(s);
    answerSource("", "/music/x");
    s->_createSource();
    answerSource("New", "/music/x", false);
    s->_createSource();
    answerSource("", "/x");
    s->_editSource("Songs", f.dir.filePath("songs"));
    QCOMPARE(sourceRows(s), before);
}

void TestSettingsPage::folderChooser()
{
    GuiFixture f;
    f.page->openSettings();
    SettingsPage* s = f.page->settingsPage();
    QStringList starts;
    QString answer = "/picked/folder";
    // Reads answer by reference when it is called, so changing answer between two clicks changes
    // what the user is taken to have picked.
    setFolderChooser([&](QWidget*, const QString& start) {
        starts << start;
        return answer;
    });
    QString path;
    whenDialogOpens([&](TwoButtonDialog* d) {
        QCOMPARE(dialogTitle(d), "Edit Source properties");
        auto* pathField = d->findChild<QLineEdit*>("pathField");
        QTest::mouseClick(d->findChild<QPushButton*>("chooseFolder"), Qt::LeftButton);
        answer.clear(); // the user cancels the chooser: the field keeps its text
        QTest::mouseClick(d->findChild<QPushButton*>("chooseFolder"), Qt::LeftButton);
        path = pathField->text();
        d->okButton()->click();
    });
    s->_editSource("Songs", f.dir.filePath("songs"));
    // The chooser starts from what the field holds: the source's own folder at first, then the
    // folder picked a moment before, by now with the platform's separators. The second call
    // returned an empty string, which must not empty the field.
    QCOMPARE(starts,
             QStringList({f.dir.filePath("songs"), QDir::toNativeSeparators("/picked/folder")}));
    QCOMPARE(path, QDir::toNativeSeparators("/picked/folder"));
    QCOMPARE(f.gdm->settings.sources[0].path, path);
    // The chooser above refers to variables of this function, so it is replaced before they go.
    // The new one answers as if cancelled, which keeps a real folder dialog from opening.
    setFolderChooser([](QWidget*, const QString&) { return QString(); });
}

// Builds thirteen rows from the five stops. In the two text fields a space is typed text and not a
// press, so they get Return and Escape alone; the three buttons get Space as well, with the same
// result as Return.
void TestSettingsPage::sourceDialogKeys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("answer");
    // The widgets in the order Tab visits them, each with what Return does there.
    const char* const stops[][2] = {{"titleField", "ok"},
                                    {"pathField", "ok"},
                                    {"chooseFolder", "choose"},
                                    {"cancelButton", "cancel"},
                                    {"okButton", "ok"}};
    for (const auto& [focus, onReturn] : stops) {
        QTest::addRow("%s, Return", focus) << focus << "return" << onReturn;
        if (QByteArrayView(focus) != "titleField" && QByteArrayView(focus) != "pathField")
            QTest::addRow("%s, Space", focus) << focus << "space" << onReturn;
        QTest::addRow("%s, Escape", focus) << focus << "escape"
                                           << "cancel";
    }
}

// The source dialog from the keyboard: Tab goes as the widgets stand, Return and Space press the
// button that has the keyboard, Return in a field answers OK, Escape cancels.
void TestSettingsPage::sourceDialogKeys()
{
    QFETCH(QString, focus);
    QFETCH(QString, key);
    QFETCH(QString, answer);
    GuiFixture f;
    f.page->openSettings();
    SettingsPage* s = f.page->settingsPage();
    int chosen = 0;
    setFolderChooser([&chosen](QWidget*, const QString&) {
        ++chosen;
        return QString();
    });
    QStringList stops;
    bool openAfterChooser = false;
    whenDialogOpens([&](TwoButtonDialog* d) {
        // Five steps of Tab give six names, the last being the first field again. The full round
        // leaves the focus where it began, so the typing that follows lands in the name field.
        stops = tabStops(5);
        QTest::keyClicks(QApplication::focusWidget(), "Second");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "/music/second");
        QVERIFY(tabTo(focus));
        pressKey(key);
        // Choosing a folder doesn't answer the dialog, so it should still be open and needs an
        // Escape to close it. Whether it was open is noted before that key is pressed.
        if (answer == "choose") {
            openAfterChooser = d->isVisible();
            pressKey("escape");
        }
    });
    QTest::mouseClick(s->findChild<QPushButton*>("addSourceButton"), Qt::LeftButton);
    QTRY_VERIFY(!TwoButtonDialog::current());
    setFolderChooser([](QWidget*, const QString&) { return QString(); });
    QCOMPARE(stops, QStringList({"titleField", "pathField", "chooseFolder", "cancelButton",
                                 "okButton", "titleField"}));
    QCOMPARE(chosen, answer == "choose" ? 1 : 0);
    QCOMPARE(openAfterChooser, answer == "choose");
    // Name and path are filled in whichever key follows, so the count depends on the answer alone:
    // two sources after OK, one otherwise.
    QCOMPARE(sourceRows(s).size(), answer == "ok" ? 2 : 1);
}

// The active source is remembered by its name, so a rename has to change currentSource along with
// the list entry. The null path leaves the folder as it was.
void TestSettingsPage::renameActiveSource()
{
    GuiFixture f;
    f.page->openSettings();
    SettingsPage* s = f.page->settingsPage();
    answerSource("Live", QString());
    QTest::mouseClick(rowButton(s, "Songs", "editSource"), Qt::LeftButton);
    QCOMPARE(f.gdm->settings.currentSource, "Live");
    QCOMPARE(sourceRows(s), QStringList({"Live (active)|" + f.dir.filePath("songs")}));
}

// Four rows for the rule on taking over: an added source with a folder becomes active if the
// present one has nothing to read, whether its path is empty or its folder is missing. A usable
// folder keeps its place, and a source added without a path doesn't take over either.
void TestSettingsPage::firstFolderBecomesActive_data()
{
    QTest::addColumn<QString>("activePath"); // "songs" is the folder with songs
    QTest::addColumn<QString>("addedPath");
    QTest::addColumn<bool>("taken");
    QTest::newRow("the placeholder without a path") << ""
                                                    << "songs" << true;
    QTest::newRow("a folder that is gone") << "gone"
                                           << "songs" << true;
    QTest::newRow("a usable folder stays active") << "songs"
                                                  << "other" << false;
    QTest::newRow("an added source without a path") << ""
                                                    << "" << false;
}

// A first run: the active source has no folder to read. The folder the user adds becomes the
// active one and is read when the settings are left; the placeholder may then be deleted.
void TestSettingsPage::firstFolderBecomesActive()
{
    QFETCH(QString, activePath);
    QFETCH(QString, addedPath);
    QFETCH(bool, taken);
    GuiFixture f;
    QDir(f.dir.path()).mkdir("other");
    // Turns the short names of the rows into paths inside the test directory but keeps an empty
    // name empty; filePath would make it the directory itself, which exists.
    const auto folder = [&f](const QString& name) {
        return name.isEmpty() ? QString() : f.dir.filePath(name);
    };
    f.gdm->settings.sources = {{"Default", folder(activePath)}};
    f.gdm->settings.currentSource = "Default";
    f.reload();
    QCOMPARE(f.hpm->sourceRows.isEmpty(), activePath != "songs");

    f.page->openSettings();
    SettingsPage* s = f.page->settingsPage();
    QVERIFY(!rowButton(s, "Default", "deleteSource")->isEnabled());
    answerSource("Band", folder(addedPath));
    QTest::mouseClick(s->findChild<QPushButton*>("addSourceButton"), Qt::LeftButton);
    const QString active = taken ? "Band" : "Default";
    QCOMPARE(f.gdm->settings.currentSource, active);
    // Delete is disabled for the active source, so the two buttons swap their states when Band
    // takes over.
    QCOMPARE(rowButton(s, "Band", "deleteSource")->isEnabled(), !taken);
    QCOMPARE(rowButton(s, "Default", "deleteSource")->isEnabled(), taken);
    QVERIFY(sourceRows(s).contains(active + " (active)|" +
                                   (folder(taken ? addedPath : activePath).isEmpty()
                                        ? "<path not set>"
                                        : folder(taken ? addedPath : activePath))));

    f.reload([s] { QTest::keyClick(s, Qt::Key_Escape); });
    QCOMPARE(QSettings(f.ini, QSettings::IniFormat).value("currentSource").toString(), active);
    // The six songs show in the first three rows: through the added folder in two of them, and
    // through the one that stayed active in the third. The last row has no folder and shows none.
    const bool songsShown = (taken ? addedPath : activePath) == "songs";
    QCOMPARE(f.hpm->sourceRows.size(), songsShown ? 6 : 0);
    f.page->drawer()->open();
    QVERIFY(drawerEntries(f).contains(active + " (active)"));
    f.page->drawer()->close();
}

// The active source is guarded twice: its button is disabled, and _deleteSource refuses when
// called directly, with a message that goes away by itself. Another source is deleted at the first
// click, without a question. Other is appended last yet listed first, so the screen doesn't follow
// the order in settings.sources.
void TestSettingsPage::refusedDelete()
{
    GuiFixture f;
    f.gdm->settings.sources.append(SourceRecord{"Other", ""});
    f.page->openSettings();
    SettingsPage* s = f.page->settingsPage();
    QCOMPARE(sourceRows(s),
             QStringList({"Other|<path not set>", "Songs (active)|" + f.dir.filePath("songs")}));
    // A greyed button says why it is greyed.
    QVERIFY(!rowButton(s, "Songs", "deleteSource")->isEnabled());
    QCOMPARE(rowButton(s, "Songs", "deleteSource")->toolTip(),
             "The active source can't be deleted. Make another source active in the menu "
             "first.");
    QCOMPARE(rowButton(s, "Other", "deleteSource")->toolTip(), "Delete this source");
    auto* snack = s->findChild<QWidget*>("snack");
    QVERIFY(snack->isHidden());
    s->_deleteSource("Songs"); // the operation guards itself too
    QVERIFY(snack->isVisible());
    QCOMPARE(snack->findChild<QLabel*>("snackText")->text(), "Can't delete active source!");
    QCOMPARE(f.gdm->settings.sources.size(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(snack->isHidden(), 4000);
    QTest::mouseClick(rowButton(s, "Other", "deleteSource"), Qt::LeftButton);
    QCOMPARE(sourceRows(s), QStringList({"Songs (active)|" + f.dir.filePath("songs")}));
}

// At 1024 the further options still stand below the folders, so the change to two columns comes
// somewhere above that width and at 1280 at the latest.
void TestSettingsPage::foldersComeFirst_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("sideBySide"); // the further options beside the folders
    QTest::newRow("laptop") << QSize(1280, 800) << true;
    QTest::newRow("smallest window") << QSize(800, 600) << false;
    QTest::newRow("in between") << QSize(1024, 768) << false;
}

// The folder list has the room first: its heading and first folder are in view without
// scrolling, and the about panel takes at most a third of the width.
void TestSettingsPage::foldersComeFirst()
{
    QFETCH(QSize, size);
    QFETCH(bool, sideBySide);
    GuiFixture f;
    f.page->resize(size);
    f.page->openSettings();
    SettingsPage* s = f.page->settingsPage();
    // The new size arrives through the event loop, so positions are read once the screen has it
    // and a folder row is showing.
    QTRY_COMPARE(s->size(), size);
    QTRY_VERIFY(s->findChild<QWidget*>("sourceRow")->isVisible());
    auto* area = s->findChild<QScrollArea*>("optionsArea");
    QWidget* viewport = area->viewport();
    QCOMPARE(area->verticalScrollBar()->value(), 0);
    QWidget* row = s->findChild<QWidget*>("sourceRow");
    QWidget* box = s->findChild<QScrollArea*>("sourcesBox")->viewport();
    for (QWidget* w : {s->findChild<QWidget*>("sourcesHeading"),
                       static_cast<QWidget*>(s->findChild<QPushButton*>("addSourceButton")), row,
                       static_cast<QWidget*>(row->findChild<QToolButton*>("deleteSource"))}) {
        // A widget inside the folder box can be cut off by that box as well as by the page around
        // it, so it has to fit into both viewports. One outside the box is held against the page's
        // alone.
        for (QWidget* in : {viewport, box}) {
            if (in == box && !box->isAncestorOf(w))
                continue;
            const QRect shown(w->mapTo(in, QPoint(0, 0)), w->size());
            QVERIFY2(in->rect().contains(shown), qPrintable(w->objectName() + " is out of view"));
        }
    }
    // At the smallest window a third is 266 pixels, which leaves the panel a width from 200 to
    // 266; at 1280 it may take up to 426.
    QVERIFY(s->findChild<QWidget*>("aboutPanel")->width() <= size.width() / 3);
    QVERIFY(s->findChild<QWidget*>("aboutPanel")->width() >= 200); // the logo's width
    // Every option stays within the window's width.
    const QWidget* more = s->findChild<QWidget*>("moreColumn");
    const QWidget* display = s->findChild<QWidget*>("displayColumn");
    // The columns count as side by side when the second begins above the lower edge of the first.
    QCOMPARE(more->y() < display->geometry().bottom(), sideBySide);
    QVERIFY(more->mapTo(s, QPoint(more->width(), 0)).x() <=
            s->findChild<QWidget*>("aboutPanel")->x());
    // Tab goes through the options and the folders before the about panel's links.
    QStringList chain;
    // The focus chain is a ring, so the walk ends when it comes back to the settings screen. It
    // passes widgets that don't take the focus too; what counts is the relative order of the
    // names.
    for (QWidget* w = s->nextInFocusChain(); w != s; w = w->nextInFocusChain())
        chain << w->objectName();
    // indexOf gives -1 for a missing name, so the slider is checked first; otherwise the next
    // comparison would pass without it.
    QVERIFY(chain.indexOf("timeSlider") >= 0);
    QVERIFY(chain.indexOf("addSourceButton") > chain.indexOf("timeSlider"));
    QVERIFY(chain.indexOf("homeLink") > chain.indexOf("fullChordProSwitch"));
}

// The opener records a URL before it gives its answer, so the refused donate link is in the list
// as well. The refusal itself shows in the logged warning, which has to be announced before the
// click.
void TestSettingsPage::links()
{
    GuiFixture f;
    f.page->openSettings();
    SettingsPage* s = f.page->settingsPage();
    QVERIFY(QRegularExpression("^1\\.0\\.0 b\\d+$")
                .match(s->findChild<QLabel*>("versionText")->text())
                .hasMatch());
    QList<QUrl> opened;
    bool canOpen = true;
    setUrlOpener([&](const QUrl& url) {
        opened << url;
        return canOpen;
    });
    QTest::mouseClick(s->findChild<QPushButton*>("homeLink"), Qt::LeftButton);
    QTest::mouseClick(s->findChild<QPushButton*>("helpLink"), Qt::LeftButton);
    QCOMPARE(s->findChild<QPushButton*>("homeLink")->text(), links::host);
    canOpen = false;
    QTest::ignoreMessage(QtWarningMsg, qPrintable("Could not launch " + links::donate.toString()));
    QTest::mouseClick(s->findChild<QPushButton*>("donateButton"), Qt::LeftButton);
    QCOMPARE(opened, QList<QUrl>({links::home, links::help, links::donate}));
    setUrlOpener(nullptr);
}

void TestSettingsPage::drawerEntriesAndSwitching()
{
    GuiFixture f;
    QTemporaryDir other;
    writeBytes(other.filePath("Zed.cho"), "{title: Zed}\n");
    f.gdm->settings.sources.append(SourceRecord{"B", other.path()});
    f.page->drawer()->open();
    // Twelve commands come first and the sources after them, which is why mid(12) further down
    // picks out the sources alone.
    QCOMPARE(drawerEntries(f),
             QStringList({"Undo", "Redo", "Play Setlist", "Print Setlist...", "Export PDF...",
                          "Export CSV...", "Settings", "Hide Colors", "Hide Set Shape", "Show Song",
                          "Refresh Data", "Check Library", "Songs (active)", "B"}));
    f.page->drawer()->close();

    f.page->loadSetlist("Gig");
    f.click(f.page->sourceView(), 2);
    QTest::keyClick(f.page.get(), Qt::Key_Return); // modified
    // Switching empties the setlist: first the question about its changes.
    QString asked;
    whenDialogOpens([&asked](TwoButtonDialog* d) {
        asked = dialogTitle(d);
        d->findChild<QPushButton*>("discardButton")->click();
    });
    // The click is handed to reload so that the checks below see the songs read from the new
    // folder.
    f.reload([&f] { clickDrawerEntry(f, "B"); });
    QCOMPARE(asked, "Save changes?");
    QCOMPARE(titlesOf(f.hpm->sourceRows), QStringList({"Zed"}));
    QVERIFY(f.hpm->setlistRows.isEmpty());
    QCOMPARE(f.page->findChild<QLabel*>("setlistTitle")->text(), "<New Setlist>");
    QCOMPARE(f.gdm->settings.currentSource, "B");
    QCOMPARE(QSettings(f.ini, QSettings::IniFormat).value("currentSource").toString(), "B");
    f.page->drawer()->open();
    QCOMPARE(drawerEntries(f).mid(12), QStringList({"Songs", "B (active)"}));
    f.page->drawer()->close();
    // A shift-click after the switch starts a new range.
    f.click(f.page->sourceView(), 0, Qt::ShiftModifier);
    // The earlier click on row 2 belongs to the old list. The new one has row 0 alone, so a range
    // start kept from before would lie past its end.
    QCOMPARE(GuiFixture::selectedRows(f.hpm->sourceRows), QList<int>({0}));
}

// Hiding colours has to reach the song list, the setlist and the printout, where the class whtback
// takes the place of redback. The opener is installed because printing goes on to open the page it
// wrote.
void TestSettingsPage::hideColors()
{
    GuiFixture f;
    QList<QUrl> opened;
    setUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    f.page->loadSetlist("Gig");
    clickDrawerEntry(f, "Hide Colors");
    QCOMPARE(f.page->sourceModel()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(),
             QColor(Qt::white));
    QCOMPARE(f.page->setlistModel()->index(0, 1).data(Qt::BackgroundRole).value<QColor>(),
             QColor(0x61, 0x61, 0x61)); // the divider stays grey
    f.page->onPrintButtonClick();
    const QByteArray html = readBytes(f.dir.filePath("songs/Setlists/output.html"));
    QVERIFY(html.contains("<tr class=whtback>"));
    QVERIFY(!html.contains("<tr class=redback>"));
    f.page->drawer()->open();
    // Entry 7 is the same command, which now offers the opposite.
    QCOMPARE(drawerEntries(f)[7], "Show Colors");
    f.page->drawer()->close();
    clickDrawerEntry(f, "Show Colors");
    QVERIFY(f.gdm->showColors);
    setUrlOpener(nullptr);
}

// Refreshing reads the songs again but keeps the unsaved setlist, so it asks nothing. Row 1 of Gig
// is A, which leaves One, Talk and B. The new song sorts between A and B and pushes B from row 1
// to 2, so the used mark has to follow the song and not the position.
void TestSettingsPage::refreshData()
{
    GuiFixture f;
    f.page->loadSetlist("Gig");
    f.page->onSetlistClick(1, Qt::NoModifier);
    QTest::keyClick(f.page.get(), Qt::Key_Delete);
    f.click(f.page->sourceView(), 3);
    writeBytes(f.dir.filePath("songs/AA new.cho"), "{title: AA new}\n");
    f.reload([&f] { clickDrawerEntry(f, "Refresh Data"); });
    QCOMPARE(f.hpm->sourceRows.size(), 7);
    QCOMPARE(f.hpm->sourceRows[1].item->title, "AA new");
    // Row 3 was D and is now C, so a selection or range start kept by number would point at
    // another song.
    QVERIFY(GuiFixture::selectedRows(f.hpm->sourceRows).isEmpty());
    QVERIFY(f.hpm->sourceRows[2].used); // B stands in the setlist
    QCOMPARE(f.page->findChild<QLabel*>("setlistTitle")->text(), QString::fromUtf8("Gig \u2022"));
    QCOMPARE(f.page->lastSourceIndex, -1);
}

// Checks what changed options do to the setlist on return. The three songs add up to 6:00, so D
// takes 60 seconds beside A's 200 and B's 100. With 20 seconds for each song the total is 7:00,
// and the plain 6:00 follows in brackets.
void TestSettingsPage::returnFromSettings()
{
    GuiFixture f;
    f.page->loadSetlist("Gig"); // One, A (200 s), Talk, B (100 s)
    f.hpm->setlistRows.append(ListViewItem(f.hpm->sourceRows[3].item)); // D after B
    f.hpm->addNonSong(3, "Two", "", true);                              // One, A, Talk, Two, B, D
    // The rows were changed directly in hpm, so the page has to be told to show them and count
    // them anew.
    f.page->refresh();
    auto* summary = f.page->findChild<QLabel*>("summary");
    QCOMPARE(summary->text(), "3 songs; running time: 6:00");

    clickDrawerEntry(f, "Settings");
    QVERIFY(f.page->settingsPage());
    SettingsPage* s = f.page->settingsPage();
    s->slider()->setValue(1); // 20 seconds
    QTest::mouseClick(s->findChild<ToggleSwitch*>("numberingSwitch"), Qt::LeftButton);
    f.reload([s] { QTest::keyClick(s, Qt::Key_Escape); }); // the back arrow's key
    QVERIFY(!f.page->settingsPage());

    QSettings stored(f.ini, QSettings::IniFormat);
    QCOMPARE(stored.value("timeBetween").toInt(), 20);
    QCOMPARE(stored.value("resetNumbersPerSection").toBool(), false);
    QCOMPARE(summary->text(), "3 songs; running time: 7:00(6:00)");
    // A, B and D count 1, 2 and 3. With the numbering reset at dividers, D would be the second
    // song after Two and have number 2.
    QCOMPARE(f.hpm->setlistRows[5].number, 3); // numbering runs on across the divider
    QCOMPARE(f.page->findChild<QLabel*>("setlistTitle")->text(), QString::fromUtf8("Gig \u2022"));
    QCOMPARE(QApplication::focusWidget(), f.page->sourceView()); // back where it was
}

QTEST_MAIN(TestSettingsPage)
#include "tst_settings_page.moc"
