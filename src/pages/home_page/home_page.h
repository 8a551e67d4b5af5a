#pragma once

#include "core/setlist/home_page_logic.h"
#include "pages/home_page/overlay_screens.h"
#include "pages/home_page/row_selection.h"
#include "pages/home_page/setlist_actions.h"
#include "pages/home_page/setlist_history.h"
#include "pages/home_page/setlist_side.h"
#include "pages/home_page/song_folder.h"
#include "pages/home_page/song_side.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class Drawer;
class ListArea;
class ListView;
class NoticeBar;
class PreferenceProblems;
class TitleBar;
class StageView;
class QToolButton;
class RowsModel;
class SearchField;
class SelectorPopup;
class SongPane;

// The main window: the song list on the left, the setlist being built on the right. It is the
// face of rooms that own their widgets and state: the song side (SongSide), the setlist side
// (SetlistSide), the setlist's commands and their dialogs (SetlistActions), the undo history
// (SetlistHistory), the rules of selecting rows (RowSelection) and the song folder with its watch
// (SongFolder). They change the logic object (HomePageManager) and say so by signals; the window
// redraws, and keeps the keyboard's place and the screens over the lists.
class MyHomePage : public QWidget {
    Q_OBJECT
public:
    explicit MyHomePage(QWidget* parent = nullptr);
    ~MyHomePage() override;

    std::shared_ptr<HomePageManager> hpm;
    std::shared_ptr<GlobalDataManager> gdm;

private:
    // Made first: the references below point into them.
    RowSelection selection_;
    SetlistHistory* history_;
    SetlistActions* actions_;
    SongSide* songs_;
    SetlistSide* setlist_;

public:
    // The Title and Artist widths of the song list's view and of the setlist (the sides' own).
    double& sourceTitleWidth;
    double& sourceArtistWidth;
    double& setlistTitleWidth;
    double& setlistArtistWidth;
    // The rows that Shift-clicks range from; -1 for none.
    qint64& lastSourceIndex;
    qint64& lastSetlistIndex;

    // Redraws the window from the logic object.
    void refresh();
    void calcSourceWidths() { songs_->calcWidths(); }
    void calcSetlistWidths() { setlist_->calcWidths(); }

    // Sorting by a header of the song list.
    void onColumnClicked(Sort sort) { songs_->sortBy(sort); }
    // A choice in the source selector; nothing means all songs.
    void onListSelected(const std::optional<QString>& value) { songs_->showList(value); }
    void openSourceSelector() { songs_->openSelector(); }
    // Makes the selector's menu for the library as it is now, unless it is made already.
    void prepareSourceSelector() { songs_->prepareSelector(); }
    SelectorPopup* selectorPopup() const { return songs_->selectorPopup(); }

    // The search of the song list.
    SearchField* searchField() const { return songs_->searchField(); }
    void onSearchChanged(const QString& text) { songs_->search(text); }
    // Return in the search field: the selected songs, or the first match when none is.
    void addFromSearch();
    // Puts the keyboard in the search field (Ctrl+F, "/", or typing in the song list).
    void focusSearch(const QString& typed = QString()) { songs_->focusSearch(typed); }
    void clearSearch() { songs_->clearSearch(); }

    // Pointer and keyboard.
    void onSourceClick(int index, Qt::KeyboardModifiers modifiers)
    {
        pressRow(false, index, modifiers);
    }
    void onSetlistClick(int index, Qt::KeyboardModifiers modifiers)
    {
        pressRow(true, index, modifiers);
    }
    // Alt and a double-click remove the row.
    void onSetlistDoubleClick(int index, Qt::KeyboardModifiers modifiers)
    {
        if (modifiers & Qt::AltModifier)
            actions_->removeRow(index);
    }
    // The edits of the setlist: the flows are the setlist actions'.
    void addSelectedToList() { actions_->addSelected(); }
    void removeSelected() { actions_->removeSelected(); }
    void onDragAndDrop(int oldIndex, int newIndex) { actions_->moveRow(oldIndex, newIndex); }
    void onSourceHintClick();
    void onSetlistHintClick();

    // Context menus, dividers and instructions.
    void onSourceRightClick(int index, Qt::KeyboardModifiers modifiers, const QPoint& globalPos);
    void onSetlistRightClick(int index, Qt::KeyboardModifiers modifiers, const QPoint& globalPos);
    void addNonSong(int index, bool isDivider) { actions_->addNonSong(index, isDivider); }
    void editNonSong(int index) { actions_->editNonSong(index); }
    // The note of a song entry; the start time and target of the setlist.
    void editNote(int index) { actions_->editNote(index); }
    void editPlan() { actions_->editPlan(); }
    // Undo and redo of the setlist's edits.
    void undoEdit() { history_->undo(); }
    void redoEdit() { history_->redo(); }
    const SetlistHistory& history() const { return *history_; }

    // The command bar: the flows are the setlist actions'.
    void onClearButtonClick() { actions_->clearList(); }
    void onLoadButtonClick() { actions_->openLoadMenu(); }
    void loadSetlist(const QString& name) { actions_->loadSetlist(name); }
    void onSaveButtonClick() { actions_->saveToFile(); }
    void onSaveAsButtonClick() { actions_->saveAs(); }
    void onPrintButtonClick() { actions_->print(); }
    // Before unsaved work would be dropped: asks whether to save it. True when the caller may go
    // on (nothing unsaved, saved, or the user chose not to save).
    bool saveOrDiscardChanges() { return actions_->saveOrDiscardChanges(); }

    // Start: loads the active source after the first frame.
    void doPostInit();

    // The drawer and its commands.
    void buildDrawer();
    void switchSource(const QString& name);
    void refreshSource();
    // Shows or hides the song pane beside the setlist (F3), and remembers it.
    void toggleSongPane();
    SongPane* songPane() const { return songPane_; }
    void openSettings() { screens_->openSettings(); }
    // The check of the active folder, over the lists.
    void openLibraryCheck() { screens_->openLibraryCheck(); }
    void closeLibraryCheck() { screens_->closeLibraryCheck(); }
    LibraryCheckPage* libraryCheck() const { return screens_->libraryCheck(); }
    // Selects these songs (file names) in the song list, showing all songs.
    void showSongs(const QStringList& fileNames);
    // The settings, the check or the drawer lies over the lists.
    bool overlayOpen() const;
    SettingsPage* settingsPage() const { return screens_->settingsPage(); }
    // A song folder is being read.
    bool isLoading() const { return folder_->isLoading(); }

    // Changes that other programs make in the folder: the notice over the setlist, and whether
    // nothing waits to be looked at, read or shown.
    NoticeBar* noticeBar() const { return setlist_->notice(); }
    bool folderSettled() const { return folder_->settled(); }

    ListView* sourceView() const { return songs_->view(); }
    ListView* setlistView() const { return setlist_->view(); }
    RowsModel* sourceModel() const { return songs_->model(); }
    RowsModel* setlistModel() const { return setlist_->model(); }
    Drawer* drawer() const { return drawer_; }
    QToolButton* loadButton() const;

    // The stage view over the whole screen, from the setlist's row (F5, the drawer, the setlist's
    // Play from Here); the one open, or none.
    void playSetlist(int fromRow);
    StageView* stageView() const;

signals:
    // The active source is loaded and the song list filled (after start and every reload).
    void sourceLoaded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The connections of the rooms and of the lists, and the window's own keys.
    void connectSongSide();
    void connectSetlistSide();
    void connectListKeys(ListView* view, bool setlist);
    void connectFolder();
    void connectScreens();
    void connectCommands();
    void addKeys();
    // No dialog, menu, drag or screen holds the lists: the folder's changes may be shown.
    bool mayShowOutsideChanges() const;
    // Loads the named source on a worker thread; when it is read, fills the song list with all
    // its songs, runs then and redraws. A reload started meanwhile takes this one's place. A
    // reading that the folder's watch asked for (byWatch) keeps what the song list shows and
    // where, and waits while a dialog, a menu or a drag is open.
    void reloadSource(const QString& name, std::function<void()> then, bool byWatch = false);
    void onFolderLoaded(const std::shared_ptr<DataLayer>& library, bool byWatch);
    // The empty list's text and the line under the song list: skipped files or the reading.
    void updateStatusLines() { songs_->updateStatusLines(*folder_); }
    void pressRow(bool setlist, int index, Qt::KeyboardModifiers modifiers);
    void onKeyMoved(bool setlist, int from, int to, ListView::KeyMove how);
    void selectAllRows(bool setlist);
    void moveSelectedRows(int by);
    // Selects that setlist row alone and shows it (a click on the shape strip).
    void selectSetlistRow(int row);
    // The keyboard stays where it was, or goes to the song list when it is nowhere in the window.
    void keepFocus();
    void restoreFocus();
    bool isMainControl(const QWidget* w) const;
    void onSettingsClosed();
    // Saves the preferences and says so, once in a run, when they could not be saved.
    void savePreferences();
    // A close request that came while a dialog was open, taken up once the dialogs are gone.
    void closeAfterDialogs();

    TitleBar* titleBar_;
    Drawer* drawer_;
    SongFolder* folder_;
    bool postInitScheduled_ = false;
    QPointer<QWidget> lastFocus_;
    QPointer<StageView> stage_;
    QMetaObject::Connection focusWatch_; // the last control of the window that had the keyboard
    PreferenceProblems* preferenceProblems_;
    bool closing_ = false;      // the close request is being answered
    bool closePending_ = false; // a close request waits for the dialogs to go
    OverlayScreens* screens_;
    ListArea* listArea_;
    SongPane* songPane_;
};
