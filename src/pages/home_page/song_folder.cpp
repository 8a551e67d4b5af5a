#include "pages/home_page/song_folder.h"

#include "core/library/folder_watch.h"
#include "core/library/song_text.h"
#include "core/library/source_loader.h"
#include "core/setlist/file_operations.h"
#include "pages/home_page/notice_bar.h"

#include <QTimer>

SongFolder::SongFolder(std::shared_ptr<HomePageManager> hpm, std::shared_ptr<GlobalDataManager> gdm,
                       NoticeBar* notice, QObject* parent)
    : QObject(parent), hpm(std::move(hpm)), gdm(std::move(gdm)), notice_(notice)
{
    loader_ = new SourceLoader(this);
    connect(loader_, &SourceLoader::loaded, this,
            [this](const std::shared_ptr<DataLayer>& library) { onLoaded(library); });
    connect(loader_, &SourceLoader::searchIndexReady, this,
            [this](const std::shared_ptr<const SongSearchIndex>& index,
                   const QList<SetlistItemPtr>& songs) {
                this->gdm->dataLayer.adoptSearchIndex(index, songs);
            });
    connect(loader_, &SourceLoader::collatedOrderReady, this,
            [this](const std::shared_ptr<const CollatedOrder>& order,
                   const QList<SetlistItemPtr>& songs) {
                this->gdm->dataLayer.adoptCollatedOrder(order, songs);
            });
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(100);
    connect(progressTimer_, &QTimer::timeout, this, &SongFolder::progress);

    // Other programs' changes in the folder are read again in the background.
    watch_ = new FolderWatch(this);
    connect(watch_, &FolderWatch::changed, this, &SongFolder::onFolderChanged);
    retry_ = new QTimer(this);
    retry_->setSingleShot(true);
    retry_->setInterval(200);
    connect(retry_, &QTimer::timeout, this, [this] {
        if (heldLibrary_)
            onLoaded(std::shared_ptr<DataLayer>(heldLibrary_)); // a copy: the held one is let go
        else
            startWatchReload();
    });
    connect(notice_, &NoticeBar::answered, this, &SongFolder::onNoticeAnswered);
}

bool SongFolder::mayShowChanges() const
{
    return !mayShow_ || mayShow_();
}

void SongFolder::readSource(const QString& name, std::function<void()> then, bool byWatch)
{
    // Read on a worker thread; a reload started meanwhile takes this one's place.
    loadingName_ = name;
    loadingFolder_ = gdm->sourceFolder(name);
    afterLoad_ = std::move(then);
    watchReading_ = byWatch;
    heldLibrary_.reset();
    const songfile::ReadOptions options{gdm->settings.fullChordPro};
    loader_->start(loadingFolder_, options);
    // Watching two folders costs the reading nothing, and sees what changes while it runs.
    watch_->loadStarted(loadingFolder_, songfile::songExtensions(options));
    loadStarted_.start();
    progressTimer_->start();
}

bool SongFolder::isLoading() const
{
    return loader_->isLoading();
}

QString SongFolder::loadingText() const
{
    const qint64 found = loader_->filesFound();
    if (found == 0)
        return tr("Reading the song folder\u2026");
    //: %L1 is how many of the files were read so far.
    return tr("Reading the song folder\u2026 %L1 of %Ln file(s)", nullptr, int(found))
        .arg(loader_->filesRead());
}

void SongFolder::onLoaded(const std::shared_ptr<DataLayer>& library)
{
    if (watchReading_ && !mayShowChanges()) {
        // Nobody asked for this reading: it waits until no dialog, menu or drag holds rows.
        heldLibrary_ = library;
        progressTimer_->stop();
        retry_->start();
        return;
    }
    heldLibrary_.reset();
    const bool byWatch = std::exchange(watchReading_, false);
    progressTimer_->stop();
    emit readingDone(library, byWatch);
}

void SongFolder::delivered(bool byWatch)
{
    if (byWatch)
        checkShownSetlist();
    watch_->loadDelivered();
}

void SongFolder::onFolderChanged()
{
    reloadPending_ = true;
    startWatchReload();
}

void SongFolder::startWatchReload()
{
    if (!reloadPending_ || loader_->isLoading() || heldLibrary_)
        return; // a reading under way ends with a look of its own
    if (!mayShowChanges()) {
        retry_->start();
        return;
    }
    reloadPending_ = false;
    emit reloadWanted();
}

bool SongFolder::settled() const
{
    return watch_->isIdle() && !reloadPending_ && !heldLibrary_ && !loader_->isLoading();
}

void SongFolder::followOpenSetlist()
{
    if (notice_->isVisible() && noticeFor_ != hpm->setlistName)
        notice_->hide();
    if (const QString file = setlistFilePath(gdm->sourcePath, hpm->setlistName);
        file != watchedFile_) {
        watchedFile_ = file;
        watch_->setOpenFile(file);
    }
}

void SongFolder::checkShownSetlist()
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
            emit setlistBecameUnsaved();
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
            emit setlistReloaded();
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
    emit changed();
}

void SongFolder::showDiskNotice(const QString& text, bool withChoices)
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

void SongFolder::showNoticeAgain()
{
    showDiskNotice(noticeText_, true);
}

void SongFolder::onNoticeAnswered(int choice)
{
    if (choice < 0 || hpm->setlistName != noticeFor_)
        return;
    if (choice == 0) {
        // The question before throwing the changes away may be cancelled: the notice stays.
        emit reloadRequested();
        return;
    }
    hpm->acceptDiskState(noticeState_);
    emit changed();
}

void SongFolder::noteSetlistWritten()
{
    watch_->noteOwnWrite(setlistFilePath(gdm->sourcePath, hpm->setlistName));
    if (notice_->isVisible() && noticeFor_ == hpm->setlistName)
        notice_->hide();
}

void SongFolder::hideNotice()
{
    notice_->hide();
}
