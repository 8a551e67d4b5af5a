#include "pages/home_page/setlist_actions.h"

#include "pages/dialogs.h"
#include "pages/home_page/command_bar.h"
#include "pages/home_page/home_page.h"
#include "pages/home_page/list_views.h"
#include "pages/theme.h"
#include "services/file_operations.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

SetlistActions::SetlistActions(QWidget* window) : QObject(window)
{
    const struct {
        const char* text;
        const char* icon;
        QKeySequence keys;
        const char* tip;
    } table[] = {
        {"Clear", "delete", QKeySequence(), "Empty the setlist"},
        {"Load", "file_open_outlined", QKeySequence::Open, "Load a stored setlist (Ctrl+O)"},
        {"Save", "save_outlined", QKeySequence::Save, "Save the setlist (Ctrl+S)"},
        {"Save as", "save_as_outlined", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
         "Save the setlist under a new name (Ctrl+Shift+S)"},
        {"Print", "print", QKeySequence::Print, "Open the setlist as a page to print (Ctrl+P)"},
    };
    for (const auto& t : table) {
        auto* action = new QAction(theme::icon(QString::fromLatin1(t.icon), theme::onColor),
                                   QString::fromLatin1(t.text), this);
        action->setToolTip(QString::fromLatin1(t.tip));
        action->setShortcut(t.keys);
        action->setAutoRepeat(false);
        window->addAction(action);
        actions_.append(action);
    }
}

// The flows of the commands and of the setlist's context menu; they belong to the window, which
// redraws after each.

// ---------------------------------------------------------------------------------------------
// Context menus, dividers and instructions, notes and times

void MyHomePage::onSourceRightClick(int index, Qt::KeyboardModifiers modifiers,
                                    const QPoint& globalPos)
{
    onSourceClick(index, modifiers);
    showSourceContextMenu(globalPos);
}

void MyHomePage::showSourceContextMenu(const QPoint& globalPos)
{
    QMenu* menu = newMenu();
    menu->setObjectName(QStringLiteral("songListMenu"));
    menu->addAction(theme::icon(QStringLiteral("content_copy")), QStringLiteral("Add to list"),
                    this, [this] { addSelectedToList(); });
    menu->popup(globalPos);
}

void MyHomePage::onSetlistRightClick(int index, Qt::KeyboardModifiers modifiers,
                                     const QPoint& globalPos)
{
    onSetlistClick(index, modifiers);
    showSetlistContextMenu(index, globalPos);
}

void MyHomePage::showSetlistContextMenu(int index, const QPoint& globalPos)
{
    QMenu* menu = newMenu();
    menu->setObjectName(QStringLiteral("setlistMenu"));
    menu->addAction(theme::icon(QStringLiteral("delete")), QStringLiteral("Delete"), this,
                    [this] { removeSelected(); });
    menu->addSeparator();
    if (!hpm->setlistRows[index].item->isSong())
        menu->addAction(theme::icon(QStringLiteral("edit")), QStringLiteral("Edit..."), this,
                        [this, index] { editNonSong(index); });
    else
        menu->addAction(theme::icon(QStringLiteral("edit_note")), QStringLiteral("Note..."), this,
                        [this, index] { editNote(index); });
    menu->addAction(theme::icon(QStringLiteral("post_add")), QStringLiteral("Add Divider..."), this,
                    [this, index] { addNonSong(index, true); });
    menu->addAction(theme::icon(QStringLiteral("post_add")), QStringLiteral("Add Instruction..."),
                    this, [this, index] { addNonSong(index, false); });
    menu->addSeparator();
    menu->addAction(theme::icon(QStringLiteral("schedule")),
                    QStringLiteral("Start Time and Target..."), this, [this] { editPlan(); });
    menu->popup(globalPos);
}

void MyHomePage::addNonSong(int index, bool isDivider)
{
    const auto answer = getNonSongContent(
        this, isDivider ? QStringLiteral("Add Divider") : QStringLiteral("Add Instruction"),
        QString(), QString(), isDivider);
    if (!answer)
        return;
    const qsizetype before = hpm->setlistRows.size();
    hpm->addNonSong(index, answer->title, answer->details, isDivider);
    if (hpm->setlistRows.size() > before)
        hpm->setSectionTimes(index, answer->target, answer->breakLength);
    hpm->songUnselectAll();
    calcSetlistWidths();
    lastSetlistIndex = -1;
    refresh();
}

void MyHomePage::editNonSong(int index)
{
    const SetlistItem& item = *hpm->setlistRows[index].item;
    const bool entry = !item.isSong();
    const auto answer = getNonSongContent(
        this,
        QStringLiteral("Edit ") +
            (item.isDivider ? QStringLiteral("Divider") : QStringLiteral("Instruction")),
        entry ? item.title : QString(), entry ? item.details : QString(), item.isDivider,
        item.target, item.breakLength);
    if (answer) {
        hpm->updateEntry(index, answer->title, answer->details);
        hpm->setSectionTimes(index, answer->target, answer->breakLength);
        hpm->songUnselectAll();
        calcSetlistWidths();
    } else {
        hpm->songUnselectAll();
    }
    lastSetlistIndex = -1;
    refresh();
}

void MyHomePage::editNote(int index)
{
    const SetlistItem& item = *hpm->setlistRows[index].item;
    if (!item.isSong())
        return;
    const auto answer = getNote(this, item.title, item.details);
    if (answer)
        hpm->setNote(index, *answer);
    hpm->songUnselectAll();
    lastSetlistIndex = -1;
    refresh();
}

void MyHomePage::editPlan()
{
    if (const auto answer = getPlan(this, hpm->plan)) {
        hpm->setPlan(*answer);
        refresh();
    }
}

// ---------------------------------------------------------------------------------------------
// Command bar

void MyHomePage::onClearButtonClick()
{
    if (!saveOrDiscardChanges())
        return;
    hpm->clearSetlist();
    hpm->checkUsed();
    calcSetlistWidths();
    lastSetlistIndex = -1;
    refresh();
}

void MyHomePage::onLoadButtonClick()
{
    const QStringList names = hpm->getSetlistNames();
    if (names.isEmpty())
        return;
    QMenu* menu = newMenu();
    menu->setObjectName(QStringLiteral("loadMenu"));
    for (const QString& name : names)
        menu->addAction(theme::icon(QStringLiteral("list")), name, this,
                        [this, name] { loadSetlist(name); });
    QToolButton* load = commandBar_->button(SetlistActions::Command::load);
    menu->popup(load->mapToGlobal(QPoint(0, load->height())));
}

void MyHomePage::loadSetlist(const QString& name)
{
    if (!saveOrDiscardChanges())
        return;
    hpm->loadSetlist(name);
    calcSetlistWidths();
    lastSetlistIndex = -1;
    refresh();
    setlistView_->scrollToTop();
}

void MyHomePage::reportSaveFailure(FileResult result, const QString& why)
{
    switch (result) {
    case FileResult::done:
        return;
    case FileResult::unsafeName:
        showMessage(this, QStringLiteral("Name not allowed"), why);
        return;
    case FileResult::noFolder:
        if (gdm->sourcePath.isEmpty()) {
            showMessage(this, QStringLiteral("No song folder"),
                        QStringLiteral("No song folder is active, so there is nowhere to save. "
                                       "Choose a song folder in Settings first."));
            return;
        }
        [[fallthrough]];
    case FileResult::writeFailed:
        showMessage(this, QStringLiteral("Not saved"),
                    QStringLiteral("The setlist could not be saved. ") + why);
        return;
    }
}

void MyHomePage::onSaveButtonClick()
{
    if (hpm->setlistName.isEmpty()) {
        onSaveAsButtonClick();
        return;
    }
    QString why;
    const FileResult result = hpm->saveSetlist(QString(), &why);
    viewWidths_.remove(hpm->setlistName); // its view shows the entries as saved now
    refresh();
    reportSaveFailure(result, why);
}

void MyHomePage::onSaveAsButtonClick()
{
    QString typed = hpm->setlistName;
    for (;;) {
        const std::optional<QString> name = getFileName(this, typed);
        if (!name)
            return;
        typed = *name;
        // An empty answer saves under the current name, and nothing when there is none.
        if (!name->isEmpty() && hpm->setlistExists(*name) && !getOKCancel(this))
            return;
        QString why;
        const FileResult result = hpm->saveSetlist(*name, &why);
        viewWidths_.remove(hpm->setlistName);
        refresh();
        if (result == FileResult::unsafeName) {
            reportSaveFailure(result, why);
            continue; // ask again, with the text as typed
        }
        if (!(name->isEmpty() && hpm->setlistName.isEmpty()))
            reportSaveFailure(result, why);
        return;
    }
}

bool MyHomePage::saveOrDiscardChanges()
{
    if (!hpm->hasUnsavedChanges())
        return true;
    switch (askUnsavedChanges(this, hpm->setlistName)) {
    case UnsavedAnswer::save:
        onSaveButtonClick(); // Save as for a setlist without a name
        // A save that failed or was cancelled has told the user; the work stays.
        return !hpm->hasUnsavedChanges();
    case UnsavedAnswer::discard:
        return true;
    case UnsavedAnswer::cancel:
        return false;
    }
    return false;
}

void MyHomePage::onPrintButtonClick()
{
    if (gdm->sourcePath.isEmpty()) {
        showMessage(this, QStringLiteral("No song folder"),
                    QStringLiteral("The printout is written into the active song folder, and none "
                                   "is active. Choose a song folder in Settings first."));
        return;
    }
    QString why;
    const FileResult result = hpm->createHTML(&why);
    if (result != FileResult::done) {
        showMessage(this, QStringLiteral("Not printed"),
                    QStringLiteral("The printout could not be written. ") + why);
        return;
    }
    if (!hpm->openHTMLFile()) {
        showMessage(this, QStringLiteral("Printout written"),
                    QStringLiteral("The printout was written to %1, but no browser could be "
                                   "opened for it. Open that file in a web browser to print it.")
                        .arg(htmlFilePath(gdm->sourcePath)));
    }
}
