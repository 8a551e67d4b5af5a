#pragma once

#include "core/setlist/home_page_logic.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class FolderWatch;
class NoticeBar;
class QTimer;
class SourceLoader;

// The active song folder: read on a worker thread, and watched for the changes that other
// programs make in it while the window shows it. A change reads the folder again in the
// background; such a reading waits until no dialog, menu or drag holds rows by their places. The
// open setlist follows its file: silently while it has no unsaved changes, else after the user's
// answer in the notice over the setlist.
class SongFolder : public QObject {
    Q_OBJECT
public:
    SongFolder(std::shared_ptr<HomePageManager> hpm, std::shared_ptr<GlobalDataManager> gdm,
               NoticeBar* notice, QObject* parent);

    // True when the window may show what changed: no dialog, menu, drag or screen over the lists.
    void setMayShow(std::function<bool()> mayShow) { mayShow_ = std::move(mayShow); }
    bool mayShowChanges() const;

    // Reads the named source; then runs once it is shown. A reading started meanwhile takes this
    // one's place. byWatch: the reading the watch asked for.
    void readSource(const QString& name, std::function<void()> then, bool byWatch = false);
    bool isLoading() const;
    // Of the reading under way: its text for the window, and its time so far.
    QString loadingText() const;
    qint64 loadingFor() const { return loadStarted_.elapsed(); }
    // Of the reading being shown.
    const QString& readName() const { return loadingName_; }
    const QString& readFolder() const { return loadingFolder_; }
    std::function<void()> takeThen() { return std::exchange(afterLoad_, {}); }
    // The reading is shown (by the window, on readingDone); after one of the watch's, the open
    // setlist is looked at.
    void delivered(bool byWatch);

    // Nothing waits to be looked at, read or shown.
    bool settled() const;

    // After each redraw: the notice speaks of one setlist, the watch follows the open one's file.
    void followOpenSetlist();
    // The setlist was written here: the watch takes it for no change, and the notice is answered.
    void noteSetlistWritten();
    // The open setlist is shown as its files are now.
    void hideNotice();
    // The notice's Reload was not carried out (the question before it was cancelled).
    void showNoticeAgain();

signals:
    // The folder changed and the window may read it again now.
    void reloadWanted();
    // A reading ended and may be shown now; byWatch when the watch asked for it.
    void readingDone(const std::shared_ptr<DataLayer>& library, bool byWatch);
    // While a reading runs: its figures changed.
    void progress();
    // The open setlist was read again from its changed file.
    void setlistReloaded();
    // The open setlist's file is gone: the setlist stays, as unsaved work.
    void setlistBecameUnsaved();
    // Reload in the notice: show the setlist as its files are now, after asking.
    void reloadRequested();
    // Something shown changed.
    void changed();

private:
    void onLoaded(const std::shared_ptr<DataLayer>& library);
    void onFolderChanged();
    void startWatchReload();
    void checkShownSetlist();
    void showDiskNotice(const QString& text, bool withChoices);
    void onNoticeAnswered(int choice);

    std::shared_ptr<HomePageManager> hpm;
    std::shared_ptr<GlobalDataManager> gdm;
    NoticeBar* notice_;
    SourceLoader* loader_;
    FolderWatch* watch_;
    QTimer* retry_;
    QTimer* progressTimer_;
    std::function<bool()> mayShow_;
    QElapsedTimer loadStarted_;
    QString loadingName_;
    QString loadingFolder_;
    std::function<void()> afterLoad_;
    bool reloadPending_ = false;             // the folder changed since the last reading began
    bool watchReading_ = false;              // the reading under way is the watch's
    std::shared_ptr<DataLayer> heldLibrary_; // its library, while the window is busy
    QString watchedFile_;                    // the open setlist's file, as the watch has it
    QString noticeFor_;                      // the setlist the notice speaks of
    QString noticeText_;
    bool noticeChoices_ = false;
    SetlistFileState noticeState_; // its files as the notice found them
};
