// Changes that other programs make in the song folder while the window shows it: the folder is
// read again in the background, the song list keeps what it shows, and the open setlist follows
// its file (silently while it has no unsaved changes, else after the user's answer).
#include "core/library/folder_watch.h"
#include "core/library/source_loader.h"
#include "pages/dialogs.h"
#include "pages/home_page/cell_delegate.h"
#include "pages/home_page/home_page.h"
#include "pages/home_page/list_view.h"
#include "pages/home_page/notice_bar.h"
#include "pages/home_page/rows_model.h"
#include "pages/home_page/setlist_history.h"

#include <QApplication>
#include <QTimer>

void MyHomePage::onFolderChanged()
{
    watchReloadPending_ = true;
    startWatchReload();
}

void MyHomePage::startWatchReload()
{
    if (!watchReloadPending_ || loader_->isLoading() || heldLibrary_)
        return; // a reading under way ends with a look of its own
    if (!mayShowOutsideChanges()) {
        watchRetry_->start();
        return;
    }
    watchReloadPending_ = false;
    reloadSource(gdm->settings.currentSource, {}, true);
}

bool MyHomePage::mayShowOutsideChanges() const
{
    // A dialog, a menu or a drag holds rows by their places; the settings may be about to read
    // another folder.
    return !TwoButtonDialog::current() && !QApplication::activePopupWidget() &&
           QApplication::mouseButtons() == Qt::NoButton && !overlayOpen();
}

bool MyHomePage::folderSettled() const
{
    return watch_->isIdle() && !watchReloadPending_ && !heldLibrary_ && !loader_->isLoading();
}

MyHomePage::KeptPlace MyHomePage::keepSourcePlace() const
{
    const auto fileAt = [this](qint64 row) {
        return row >= 0 && row < hpm->sourceRows.size() ? hpm->sourceRows[row].item->fileName
                                                        : QString();
    };
    return {hpm->sourceView(), fileAt(sourceView_->rowAt(0)), fileAt(sourceView_->currentRow()),
            fileAt(lastSourceIndex)};
}

int MyHomePage::sourceRowOf(const QString& fileName) const
{
    if (fileName.isEmpty())
        return -1;
    for (int i = 0; i < hpm->sourceRows.size(); ++i) {
        if (hpm->sourceRows[i].item->fileName == fileName)
            return i;
    }
    return -1;
}

void MyHomePage::checkShownSetlist()
{
    const QString name = hpm->setlistName;
    if (name.isEmpty())
        return;
    const SetlistFileState now = hpm->setlistFilesNow();
    switch (hpm->diskChange(now)) {
    case DiskChange::none:
        // Answered meanwhile, or changed back.
        if (noticeFor_ == name && noticeChoices_ && notice_->isVisible())
            notice_->hide();
        return;
    case DiskChange::removed:
        // Nothing is lost: the setlist stays, as work to be saved.
        hpm->acceptDiskState(now);
        if (!hpm->modified) {
            hpm->modified = true;
            history_->reset();
        }
        //: %1 is the setlist's name.
        showDiskNotice(tr("%1 was removed or renamed by another program. It stays here; Save "
                          "writes it again.")
                           .arg(name),
                       false);
        break;
    case DiskChange::changed:
        if (!hpm->hasUnsavedChanges()) {
            QString why;
            if (hpm->loadSetlist(name, &why) != SetlistLoad::loaded) {
                hpm->acceptDiskState(now);
                //: %1 is the setlist's name, %2 why its file could not be read.
                showDiskNotice(
                    tr("%1 was changed by another program and could not be read again. %2")
                        .arg(name, why),
                    false);
                break;
            }
            history_->reset();
            calcSetlistWidths();
            lastSetlistIndex = -1;
            //: %1 is the setlist's name.
            showDiskNotice(
                tr("%1 was changed by another program and is shown as it is now.").arg(name),
                false);
        } else {
            noticeState_ = now;
            //: %1 is the setlist's name. Reload and Keep mine are the buttons beside this text.
            showDiskNotice(tr("%1 was changed by another program. Reload shows their version "
                              "instead of your changes; Keep mine keeps yours, and Save then "
                              "writes over theirs.")
                               .arg(name),
                           true);
        }
        break;
    }
    refresh();
}

void MyHomePage::showDiskNotice(const QString& text, bool withChoices)
{
    noticeFor_ = hpm->setlistName;
    noticeText_ = text;
    noticeChoices_ = withChoices;
    if (withChoices)
        //: Buttons of the notice that another program changed the setlist.
        notice_->showNotice(text, {{tr("Reload"), QStringLiteral("noticeReload")},
                                   {tr("Keep mine"), QStringLiteral("noticeKeepMine")}});
    else
        notice_->showNotice(text);
}

void MyHomePage::onNoticeAnswered(int choice)
{
    if (choice < 0 || hpm->setlistName != noticeFor_)
        return;
    if (choice == 0) {
        // The question before throwing the changes away may be cancelled: the notice stays.
        if (!reloadSetlistFromDisk())
            showDiskNotice(noticeText_, true);
        return;
    }
    hpm->acceptDiskState(noticeState_);
    refresh();
}

void MyHomePage::noteSetlistWritten()
{
    watch_->noteOwnWrite(setlistFilePath(gdm->sourcePath, hpm->setlistName));
    if (notice_->isVisible() && noticeFor_ == hpm->setlistName)
        notice_->hide();
}
