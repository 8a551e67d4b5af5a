/*
 * Carries out the commands on the setlist: editing its rows, loading, saving, clearing and
 * printing. Buttons, shortcuts and the context menu end in methods that ask the user what they
 * need, change the setlist through the shared logic object and then emit a signal for the window
 * to follow. Edits of the setlist run inside the history's record, which makes them steps to undo;
 * loading resets that history and a successful save marks it as saved. Clearing and loading first
 * settle unsaved changes, and saving over the open setlist's file first settles changes made to it
 * by other programs.
 */
#include "pages/home_page/setlist_actions.h"

#include "core/setlist/file_operations.h"
#include "pages/dialogs.h"
#include "pages/home_page/setlist_history.h"
#include "pages/theme.h"
#include "pages/transpose_dialog.h"
#include "pages/widgets.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

// In the body, hpm and gdm name the parameters, which are empty after the moves; code here that
// needs the logic object must go through this->hpm, as the flows do by calling methods.
SetlistActions::SetlistActions(QWidget* window, std::shared_ptr<HomePageManager> hpm,
                               std::shared_ptr<GlobalDataManager> gdm, SetlistHistory* history)
    : QObject(window), window_(window), hpm(std::move(hpm)), gdm(std::move(gdm)), history_(history)
{
    // The rows stand in the same order as the flows below, which are looked up by the number of
    // the Command. A new command needs its place in both and in the enum.
    const struct {
        const char* text;
        const char* icon;
        QKeySequence keys;
        const char* tip;
    } table[] = {
        //: A button over the setlist: empties the setlist.
        {QT_TRANSLATE_NOOP("SetlistActions", "Clear"), "delete", QKeySequence(),
         QT_TRANSLATE_NOOP("SetlistActions", "Empty the setlist")},
        //: A button over the setlist: loads a stored setlist.
        {QT_TRANSLATE_NOOP("SetlistActions", "Load"), "file_open_outlined", QKeySequence::Open,
         QT_TRANSLATE_NOOP("SetlistActions", "Load a stored setlist (Ctrl+O)")},
        {QT_TRANSLATE_NOOP("SetlistActions", "Save"), "save_outlined", QKeySequence::Save,
         QT_TRANSLATE_NOOP("SetlistActions", "Save the setlist (Ctrl+S)")},
        {QT_TRANSLATE_NOOP("SetlistActions", "Save as"), "save_as_outlined",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
         QT_TRANSLATE_NOOP("SetlistActions", "Save the setlist under a new name (Ctrl+Shift+S)")},
        //: A button over the setlist: opens the setlist as a page to print.
        {QT_TRANSLATE_NOOP("SetlistActions", "Print"), "print", QKeySequence::Print,
         QT_TRANSLATE_NOOP("SetlistActions", "Open the setlist as a page to print (Ctrl+P)")},
    };
    for (const auto& t : table) {
        auto* action = new QAction(theme::icon(QString::fromLatin1(t.icon), theme::onColor),
                                   QCoreApplication::translate("SetlistActions", t.text), this);
        action->setToolTip(QCoreApplication::translate("SetlistActions", t.tip));
        action->setShortcut(t.keys);
        // A held key triggers the command once instead of opening dialog after dialog.
        action->setAutoRepeat(false);
        // An action's shortcut works only once the action belongs to a widget; being a child of
        // this object is not enough.
        window->addAction(action);
        actions_.append(action);
    }
    const std::function<void()> flows[] = {[this] { clearList(); }, [this] { openLoadMenu(); },
                                           [this] { saveToFile(); }, [this] { saveAs(); },
                                           [this] { print(); }};
    for (Command command : commands) {
        // The flow is copied into the lambda because the array ends with the constructor. mayAct_
        // is read at each trigger, so it may be set later; while it is unset, the commands run.
        connect(action(command), &QAction::triggered, this, [this, flow = flows[int(command)]] {
            if (!mayAct_ || mayAct_())
                flow();
        });
    }

    // Undo and redo of the setlist; a text field being typed in keeps its own.
    // Redo answers Ctrl+Y as well as the platform's keys, which may hold it already: a key
    // given twice would be ambiguous and do nothing.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    if (!redoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        redoKeys << QKeySequence(Qt::CTRL | Qt::Key_Y);
    // These actions stay out of actions_, which holds the actions of the command table alone. They
    // ask mayAct_ just as the commands do.
    const auto addHistoryKeys = [this, window](const QList<QKeySequence>& keys, bool undo) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        action->setAutoRepeat(false);
        window->addAction(action);
        connect(action, &QAction::triggered, this, [this, undo] {
            if (mayAct_ && !mayAct_())
                return;
            if (undo)
                history_->undo();
            else
                history_->redo();
        });
    };
    addHistoryKeys(QKeySequence::keyBindings(QKeySequence::Undo), true);
    addHistoryKeys(redoKeys, false);
    makeExportActions();
}

// ---------------------------------------------------------------------------------------------
// Edits of the rows

void SetlistActions::addSelected()
{
    // The logic may add fewer songs than are selected, or none, so the signal tells whether the
    // setlist grew, not whether something was selected.
    const qsizetype before = hpm->setlistRows.size();
    const auto n = std::count_if(hpm->sourceRows.cbegin(), hpm->sourceRows.cend(),
                                 [](const ListViewItem& r) { return r.selected; });
    //: An undo step: songs added to the setlist.
    history_->record(tr("Add %n song(s)", nullptr, int(n)), [this] { hpm->addSelectedToList(); });
    emit songsAdded(hpm->setlistRows.size() > before);
}

void SetlistActions::removeSelected()
{
    // Counted before the step, since the selected rows are gone after it and the step's name needs
    // their number.
    const auto n = std::count_if(hpm->setlistRows.cbegin(), hpm->setlistRows.cend(),
                                 [](const ListViewItem& r) { return r.selected; });
    //: An undo step: rows taken out of the setlist.
    history_->record(tr("Delete %n row(s)", nullptr, int(n)),
                     [this] { hpm->removeSelectedFromList(); });
    emit rowsChanged(true);
}

void SetlistActions::removeRow(int row)
{
    // The logic removes whatever is selected, so the row is made the only selected one first;
    // otherwise other marked rows would go with it. The row is not checked here and must exist.
    hpm->songUnselectAll();
    hpm->songSelect(row);
    history_->record(tr("Delete %n row(s)", nullptr, 1), [this] { hpm->removeSelectedFromList(); });
    emit rowsChanged(true);
}

void SetlistActions::moveRow(int from, int to)
{
    // Given no merge kind, unlike the moves by key in moveSelected.
    history_->record(tr("Move %n row(s)", nullptr, 1), [&] { hpm->moveItem(from, to); });
    emit changed();
}

bool SetlistActions::moveSelected(int by)
{
    const auto n = std::count_if(hpm->setlistRows.cbegin(), hpm->setlistRows.cend(),
                                 [](const ListViewItem& r) { return r.selected; });
    // record has to run the edit before it returns, because the result is read straight after it.
    // No signal is emitted here: the caller learns from the return value whether rows moved and
    // has to act on it.
    bool moved = false;
    history_->record(
        //: An undo step: rows moved in the setlist.
        tr("Move %n row(s)", nullptr, int(n)), [&] { moved = hpm->moveSelected(by); },
        SetlistHistory::Merge::keyMove);
    return moved;
}

bool SetlistActions::transposeSelected(int by)
{
    // Set by the edit inside record, as in moveSelected; the caller gets true only if at least one
    // row changed, and again no signal follows.
    int changed = 0;
    // Press after press on the same rows, up or down, is one step.
    history_->record(
        tr("Transpose"), [&] { changed = hpm->transposeSelected(by); },
        SetlistHistory::Merge::keyTranspose);
    return changed > 0;
}

// The flows of the commands and of the setlist's context menu.

// ---------------------------------------------------------------------------------------------
// Context menus, dividers and instructions, notes and times

void SetlistActions::showContextMenu(int index, const QPoint& globalPos)
{
    // Every entry keeps its place, shown disabled where it does not apply, so that the same keys
    // always reach the same entry. With no row (an empty setlist) the additions go at the end.
    const bool onRow = index >= 0 && index < hpm->setlistRows.size();
    // Where a new divider or instruction goes: a click on row 2 inserts at 2, while index -1 in a
    // setlist of 5 rows gives 5, the end.
    const int at = onRow ? index : int(hpm->setlistRows.size());
    QMenu* menu = newMenu(window_);
    menu->setObjectName(QStringLiteral("setlistMenu"));
    // The steps' names are the history's; a "&" in them is no letter of the menu's.
    const auto stepName = [](QString text) { return text.replace(u'&', QLatin1String("&&")); };
    //: %1 names the step, as "Delete 3 rows".
    menu->addAction(theme::icon(QStringLiteral("undo")),
                    history_->canUndo() ? tr("&Undo %1").arg(stepName(history_->stack().undoText()))
                                        : tr("&Undo"),
                    this, [this] { history_->undo(); })
        ->setEnabled(history_->canUndo());
    //: %1 names the step, as "Delete 3 rows".
    menu->addAction(theme::icon(QStringLiteral("redo")),
                    history_->canRedo() ? tr("&Redo %1").arg(stepName(history_->stack().redoText()))
                                        : tr("&Redo"),
                    this, [this] { history_->redo(); })
        ->setEnabled(history_->canRedo());
    menu->addSeparator();
    menu->addAction(theme::icon(QStringLiteral("delete")), tr("&Delete"), this,
                    [this] { emit deleteRequested(); })
        ->setEnabled(onRow);
    menu->addSeparator();
    // Used only while the menu is built. The entries keep the index instead of this pointer, since
    // they run later, when the row's item may have been replaced.
    const SetlistItem* item = onRow ? hpm->setlistRows[index].item.get() : nullptr;
    // Dividers and instructions get Edit; songs and missing entries get Note in the same place.
    // With no row the item is null, which leads to a disabled Note.
    if (item && !item->isSong() && !item->isMissing) {
        menu->addAction(theme::icon(QStringLiteral("edit")), tr("&Edit..."), this,
                        [this, index] { editNonSong(index); });
    } else {
        //: Opens the note of the song entry: a remark on it (not a musical note).
        menu->addAction(theme::icon(QStringLiteral("edit_note")), tr("&Note..."), this,
                        [this, index] { editNote(index); })
            ->setEnabled(onRow);
    }
    //: Moves the song of this setlist entry to another key.
    menu->addAction(theme::icon(QStringLiteral("music_note")), tr("&Transpose..."), this,
                    [this, index] { editTranspose(index); })
        ->setEnabled(item && item->isSong());
    menu->addAction(theme::icon(QStringLiteral("post_add")), tr("Add &Divider..."), this,
                    [this, at] { addNonSong(at, true); });
    menu->addAction(theme::icon(QStringLiteral("post_add")), tr("Add &Instruction..."), this,
                    [this, at] { addNonSong(at, false); });
    menu->addSeparator();
    //: Opens the stage view at this entry.
    menu->addAction(theme::icon(QStringLiteral("play_arrow")), tr("&Play from Here"), this,
                    [this, index] { emit playRequested(index); })
        ->setEnabled(onRow);
    // Stays enabled without a row, because the plan belongs to the whole setlist. editPlan knows
    // no row, so the keyboard is sent back from here.
    menu->addAction(theme::icon(QStringLiteral("schedule")), tr("&Start Time and Target..."), this,
                    [this, index] {
                        editPlan();
                        emit keyboardTo(index);
                    });
    // popup returns at once and the chosen entry runs later, which is why the lambdas copy index
    // and at. The edit methods check the index against the rows again.
    menu->popup(globalPos);
}

// Inserts before the row at index, or at the end when index equals the number of rows. The dialog
// comes before the step, so a cancelled one leaves nothing to undo; the keyboard goes back to the
// row either way.
void SetlistActions::addNonSong(int index, bool isDivider)
{
    const auto answer =
        getNonSongContent(window_, isDivider ? tr("Add Divider") : tr("Add Instruction"), QString(),
                          QString(), isDivider);
    if (answer) {
        // The new row is the selection, with the step, so that a redo shows it as the edit left
        // it.
        history_->record(isDivider ? tr("Add Divider") : tr("Add Instruction"), [&] {
            // Times and selection are applied only if a row was really added. Otherwise index
            // would name the row that stood there before, whose times would be overwritten, or no
            // row at all when adding at the end.
            const qsizetype before = hpm->setlistRows.size();
            hpm->addNonSong(index, answer->title, answer->details, isDivider);
            if (hpm->setlistRows.size() > before) {
                hpm->setSectionTimes(index, answer->target, answer->breakLength);
                hpm->songUnselectAll();
                hpm->songSelect(index);
            }
        });
        emit rowsChanged(true);
    }
    emit keyboardTo(index);
}

void SetlistActions::editNonSong(int index)
{
    if (index < 0 || index >= hpm->setlistRows.size())
        return;
    const SetlistItem& item = *hpm->setlistRows[index].item;
    // For a song the dialog opens with empty fields instead of the song's own title and details.
    const bool entry = !item.isSong();
    const auto answer =
        getNonSongContent(window_, item.isDivider ? tr("Edit Divider") : tr("Edit Instruction"),
                          entry ? item.title : QString(), entry ? item.details : QString(),
                          item.isDivider, item.target, item.breakLength);
    if (answer) {
        // The step's name is made before the edit runs, and the edit itself uses only index and
        // the answer, so it does not rely on the item reference once the rows change.
        history_->record(item.isDivider ? tr("Edit Divider") : tr("Edit Instruction"), [&] {
            hpm->updateEntry(index, answer->title, answer->details);
            hpm->setSectionTimes(index, answer->target, answer->breakLength);
            hpm->songUnselectAll();
            hpm->songSelect(index);
        });
        emit rowsChanged(true);
    }
    emit keyboardTo(index);
}

void SetlistActions::editNote(int index)
{
    if (index < 0 || index >= hpm->setlistRows.size())
        return;
    const SetlistItem& item = *hpm->setlistRows[index].item;
    // Missing entries may carry a note as songs do. Dividers and instructions are turned away,
    // because their details hold their own text, which editNonSong edits.
    if (!item.isSong() && !item.isMissing)
        return;
    const auto answer = getNote(window_, item.title, item.details);
    // Tests whether the dialog was answered, not whether the note has text: emptying a note is an
    // edit too, and cancelling is none.
    if (answer) {
        // The selection goes with the step, so that a redo shows what the edit left.
        history_->record(tr("Edit Note"), [&] {
            hpm->setNote(index, *answer);
            hpm->songUnselectAll();
            hpm->songSelect(index);
        });
        // The other edits that emit this signal pass true, as after a transpose, where a column
        // may need more room.
        emit rowsChanged(false);
    }
    emit keyboardTo(index);
}

void SetlistActions::editTranspose(int index)
{
    if (index < 0 || index >= hpm->setlistRows.size())
        return;
    const SetlistItem& item = *hpm->setlistRows[index].item;
    if (!item.isSong())
        return;
    if (const auto answer = getTranspose(window_, item.title, item.key, item.transpose)) {
        // A step of its own, without the merge kind that joins repeated key presses in
        // transposeSelected.
        history_->record(tr("Transpose"), [&] {
            hpm->setTranspose(index, *answer);
            hpm->songUnselectAll();
            hpm->songSelect(index);
        });
        emit rowsChanged(true); // the Key column may need more room
    }
    emit keyboardTo(index);
}

void SetlistActions::editPlan()
{
    // Changes no row, so changed is emitted instead of rowsChanged.
    if (const auto answer = getPlan(window_, hpm->plan)) {
        history_->record(tr("Change Start Time and Target"), [&] { hpm->setPlan(*answer); });
        emit changed();
    }
}

// ---------------------------------------------------------------------------------------------
// Command bar

void SetlistActions::clearList()
{
    // False means that the user cancelled or that the save did not go through; the setlist then
    // stays as it is.
    if (!saveOrDiscardChanges())
        return;
    // Recorded as a step, so clearing can be undone, unlike loading, which empties the history.
    history_->record(tr("Clear Setlist"), [this] { hpm->clearSetlist(); });
    hpm->checkUsed();
    emit rowsChanged(true);
}

void SetlistActions::openLoadMenu()
{
    // Read anew each time the menu opens. With no stored setlist there is no menu at all.
    const QStringList names = hpm->getSetlistNames();
    if (names.isEmpty())
        return;
    QMenu* menu = newMenu(window_);
    menu->setObjectName(QStringLiteral("loadMenu"));
    // Each entry holds its own copy of the name, because the menu is still open after this method
    // has returned.
    for (const QString& name : names)
        menu->addAction(theme::icon(QStringLiteral("list")), name, this,
                        [this, name] { loadSetlist(name); });
    // Places the menu's top left corner at the button's lower left one; loadButton_ must be set
    // before this runs.
    menu->popup(loadButton_->mapToGlobal(QPoint(0, loadButton_->height())));
}

void SetlistActions::loadSetlist(const QString& name)
{
    if (!saveOrDiscardChanges())
        return;
    QString why;
    // The reason is passed by reference and read inside reportLoadFailure, after loadSetlist has
    // filled it, so the order in which the arguments are evaluated does not matter. The calls of
    // reportSaveFailure around writeSetlist rely on the same.
    if (!reportLoadFailure(name, hpm->loadSetlist(name, &why), why))
        return;
    // Only after a successful load: the old steps describe rows of the setlist that was open
    // before. A failed load returns above and keeps them.
    history_->reset();
    emit setlistLoaded(true); // it is shown as it is now, from its start
}

// Returns true only for a loaded setlist, so callers can stop on false without telling the user
// anything more.
bool SetlistActions::reportLoadFailure(const QString& name, SetlistLoad result, const QString& why)
{
    switch (result) {
    case SetlistLoad::loaded:
        return true;
    case SetlistLoad::missing:
        showMessage(window_, tr("Setlist not found"),
                    tr("\u201C%1\u201D is no longer in the folder: another program removed or "
                       "renamed it.")
                        .arg(name));
        return false;
    case SetlistLoad::unreadable:
        showMessage(window_, tr("Not loaded"), tr("The setlist could not be read. %1").arg(why));
        return false;
    }
    // Reached only by a value outside the enum. The switch has no default, so that compilers can
    // warn when a new result is not handled.
    return false;
}

// Says nothing for a save that worked, so callers may pass every result through it without
// checking first.
void SetlistActions::reportSaveFailure(FileResult result, const QString& why)
{
    switch (result) {
    case FileResult::done:
        return;
    case FileResult::unsafeName:
        showMessage(window_, tr("Name not allowed"), why);
        return;
    case FileResult::noFolder:
        // Without an active folder the user is told to choose one. If a folder is set and the
        // logic still reports none, the case falls through to the general message with the reason.
        if (gdm->sourcePath.isEmpty()) {
            showMessage(window_, tr("No song folder"),
                        tr("No song folder is active, so there is nowhere to save. Choose a song "
                           "folder in Settings first."));
            return;
        }
        [[fallthrough]];
    case FileResult::writeFailed:
        showMessage(window_, tr("Not saved"), tr("The setlist could not be saved. %1").arg(why));
        return;
    }
}

// Each save in this class goes through here, so the history is marked and the signal sent in one
// place. The signal follows a failed attempt too, with false; telling the user why is left to the
// caller.
FileResult SetlistActions::writeSetlist(const QString& name, QString* why)
{
    const FileResult result = hpm->saveSetlist(name, why);
    if (result == FileResult::done)
        history_->markSaved();
    emit saveTried(result == FileResult::done);
    return result;
}

// True means that the caller should now write the setlist's own file: it has not changed, or the
// user keeps their version. False means that no further save is wanted, because the user
// cancelled, reloaded or had a copy written here.
bool SetlistActions::settleOutsideChange()
{
    const DiskChange change = hpm->setlistDiskChange();
    if (change == DiskChange::none)
        return true;
    // Chosen before the question, since the dialog is given the name and the copy must then be
    // stored under that same one.
    const QString copy = hpm->copyName(hpm->setlistName);
    switch (askChangedOnDisk(window_, hpm->setlistName, change == DiskChange::removed, copy)) {
    case ChangedAnswer::keepMine:
        return true;
    case ChangedAnswer::reload:
        // The result does not matter: even if the user declines to throw changes away, the file
        // must not be overwritten now.
        reloadSetlistFromDisk();
        return false;
    case ChangedAnswer::saveCopy: {
        QString why;
        reportSaveFailure(writeSetlist(copy, &why), why);
        return false;
    }
    case ChangedAnswer::cancel:
        return false;
    }
    return false;
}

bool SetlistActions::reloadSetlistFromDisk()
{
    // A copy, so that the name passed to the logic does not change while the load replaces the
    // open setlist.
    const QString name = hpm->setlistName;
    // Asks only when there is something to lose; declining leaves the setlist and its history
    // untouched.
    if (hpm->hasUnsavedChanges() && !askThrowAwayChanges(window_, name))
        return false;
    QString why;
    if (!reportLoadFailure(name, hpm->loadSetlist(name, &why), why))
        return false;
    history_->reset();
    // False where loadSetlist sends true, since this is the open setlist read again and need not
    // be shown from its start.
    emit setlistLoaded(false);
    return true;
}

void SetlistActions::saveToFile()
{
    // A setlist without a name has no file to compare or overwrite, so Save as takes over before
    // the check for outside changes.
    if (hpm->setlistName.isEmpty()) {
        saveAs();
        return;
    }
    if (!settleOutsideChange())
        return;
    QString why;
    // The empty name stands for the open setlist's own; only a save under another name passes one.
    reportSaveFailure(writeSetlist(QString(), &why), why);
}

void SetlistActions::saveAs()
{
    QString typed = hpm->setlistName;
    // Repeats only when the name is not allowed. Cancelling the name, the question about
    // overwriting or the one about outside changes ends the whole command without writing.
    for (;;) {
        const std::optional<QString> name = getFileName(window_, typed);
        if (!name)
            return;
        // Kept for the next round, so that a refused name can be corrected instead of typed again.
        typed = *name;
        // A file that another program stored after the folder was read counts as well.
        if ((hpm->setlistExists(*name) || hpm->setlistOnDisk(*name)) && !getOKCancel(window_))
            return;
        // Over the open setlist's own file: as Save.
        if (*name == hpm->setlistName && !settleOutsideChange())
            return;
        QString why;
        const FileResult result = writeSetlist(*name, &why);
        if (result == FileResult::unsafeName) {
            reportSaveFailure(result, why);
            continue; // ask again, with the text as typed
        }
        reportSaveFailure(result, why);
        return;
    }
}

// True means that the caller may replace the setlist now. Nothing is discarded here: for that
// answer the changes simply stay until the caller clears or loads.
bool SetlistActions::saveOrDiscardChanges()
{
    if (!hpm->hasUnsavedChanges())
        return true;
    switch (askUnsavedChanges(window_, hpm->setlistName)) {
    case UnsavedAnswer::save:
        // saveToFile returns nothing, so success is read from whether unsaved changes remain. If
        // Save as is cancelled, they do, and the clear or load that asked is given up.
        saveToFile(); // Save as for a setlist without a name
        // A save that failed or was cancelled has told the user; the work stays.
        return !hpm->hasUnsavedChanges();
    case UnsavedAnswer::discard:
        return true;
    case UnsavedAnswer::cancel:
        return false;
    }
    return false;
}

void SetlistActions::print()
{
    if (gdm->sourcePath.isEmpty()) {
        showMessage(window_, tr("No song folder"),
                    tr("The printout is written into the active song folder, and none is active. "
                       "Choose a song folder in Settings first."));
        return;
    }
    QString why;
    // The page is written first and opened after, so a failed write never opens an older printout.
    const FileResult result = hpm->createHTML(&why);
    if (result != FileResult::done) {
        showMessage(window_, tr("Not printed"),
                    tr("The printout could not be written. %1").arg(why));
        return;
    }
    // The printout exists at this point, so the message gives its path for opening it by hand.
    if (!hpm->openHTMLFile()) {
        showMessage(window_, tr("Printout written"),
                    tr("The printout was written to %1, but no browser could be opened for it. "
                       "Open that file in a web browser to print it.")
                        .arg(htmlFilePath(gdm->sourcePath)));
    }
}
