#pragma once

#include "core/setlist/home_page_logic.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

#include <memory>
#include <optional>

class ClickLabel;
class NoticeBar;
class ShapeStrip;
class CommandBar;
class SetlistActions;
class Drawer;
class ListView;
class QLabel;
class QToolButton;
class RowsModel;
class SearchField;
class SelectorPopup;
class SettingsPage;
class SetlistHistory;
class LibraryCheckPage;
class SongFolder;

// The main window: the song list on the left, the setlist being built on the right.
class MyHomePage : public QWidget {
    Q_OBJECT
public:
    explicit MyHomePage(QWidget* parent = nullptr);
    ~MyHomePage() override;

    std::shared_ptr<HomePageManager> hpm;
    std::shared_ptr<GlobalDataManager> gdm;

    double sourceTitleWidth = 100;
    double sourceArtistWidth = 100;
    double setlistTitleWidth = 100;
    double setlistArtistWidth = 100;
    qint64 lastSourceIndex = -1;
    qint64 lastSetlistIndex = -1;

    // Redraws the window from the logic object.
    void refresh();
    void calcSourceWidths();
    void calcSetlistWidths();

    // Sorting by a header of the song list.
    void onColumnClicked(Sort sort);
    // A choice in the source selector; nothing means all songs.
    void onListSelected(const std::optional<QString>& value);
    void openSourceSelector();
    // Makes the selector's menu for the library as it is now, unless it is made already.
    void prepareSourceSelector();
    SelectorPopup* selectorPopup() const { return selectorPopup_; }

    // The search of the song list.
    SearchField* searchField() const { return searchField_; }
    void onSearchChanged(const QString& text);
    // Return in the search field: the selected songs, or the first match when none is.
    void addFromSearch();
    // Puts the keyboard in the search field (Ctrl+F, "/", or typing in the song list).
    void focusSearch(const QString& typed = QString());
    void clearSearch();

    // Pointer and keyboard.
    void onSourceClick(int index, Qt::KeyboardModifiers modifiers);
    void onSetlistClick(int index, Qt::KeyboardModifiers modifiers);
    void onSetlistDoubleClick(int index, Qt::KeyboardModifiers modifiers);
    void addSelectedToList();
    void removeSelected();
    void onDragAndDrop(int oldIndex, int newIndex);
    void onSourceHintClick();
    void onSetlistHintClick();

    // Context menus, dividers and instructions.
    void onSourceRightClick(int index, Qt::KeyboardModifiers modifiers, const QPoint& globalPos);
    void onSetlistRightClick(int index, Qt::KeyboardModifiers modifiers, const QPoint& globalPos);
    void addNonSong(int index, bool isDivider);
    void editNonSong(int index);
    // The note of a song entry; the start time and target of the setlist.
    void editNote(int index);
    void editPlan();
    // Undo and redo of the setlist's edits.
    void undoEdit();
    void redoEdit();
    const SetlistHistory& history() const { return *history_; }

    // The command bar.
    void onClearButtonClick();
    void onLoadButtonClick();
    void loadSetlist(const QString& name);
    void onSaveButtonClick();
    void onSaveAsButtonClick();
    void onPrintButtonClick();
    // Before unsaved work would be dropped: asks whether to save it. True when the caller may go
    // on (nothing unsaved, saved, or the user chose not to save).
    bool saveOrDiscardChanges();

    // Start: loads the active source after the first frame.
    void doPostInit();

    // The drawer and its commands.
    void buildDrawer();
    void switchSource(const QString& name);
    void refreshSource();
    void openSettings();
    // The check of the active folder, over the lists.
    void openLibraryCheck();
    void closeLibraryCheck();
    LibraryCheckPage* libraryCheck() const { return checkPage_; }
    // Selects these songs (file names) in the song list, showing all songs.
    void showSongs(const QStringList& fileNames);
    // The settings, the check or the drawer lies over the lists.
    bool overlayOpen() const;
    SettingsPage* settingsPage() const { return settingsPage_; }
    // A song folder is being read.
    bool isLoading() const;

    // Changes that other programs make in the folder: the notice over the setlist, and whether
    // nothing waits to be looked at, read or shown.
    NoticeBar* noticeBar() const { return notice_; }
    bool folderSettled() const;

    ListView* sourceView() const { return sourceView_; }
    ListView* setlistView() const { return setlistView_; }
    RowsModel* sourceModel() const { return sourceModel_; }
    RowsModel* setlistModel() const { return setlistModel_; }
    Drawer* drawer() const { return drawer_; }
    QToolButton* loadButton() const;

signals:
    // The active source is loaded and the song list filled (after start and every reload).
    void sourceLoaded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildTitleBar();
    QWidget* buildLeftSide();
    QWidget* buildRightSide();
    void showSourceContextMenu(const QPoint& globalPos);
    // The setlist commands' signals.
    void connectCommands();
    // No dialog, menu, drag or screen holds the lists: the folder's changes may be shown.
    bool mayShowOutsideChanges() const;
    struct KeptPlace {
        HomePageManager::SourceView view;
        QString top;     // the file of the first row in sight
        QString current; // of the keyboard's row
        QString anchor;  // of the row a Shift-click ranges from
    };
    KeptPlace keepSourcePlace() const;
    int sourceRowOf(const QString& fileName) const;
    void showSkipped();
    QString skippedText() const;
    // Loads the named source on a worker thread; when it is read, fills the song list with all
    // its songs, runs then and redraws. A reload started meanwhile takes this one's place. A
    // reading that the folder's watch asked for (byWatch) keeps what the song list shows and
    // where, and waits while a dialog, a menu or a drag is open.
    void reloadSource(const QString& name, std::function<void()> then, bool byWatch = false);
    void onFolderLoaded(const std::shared_ptr<DataLayer>& library, bool byWatch);
    // The empty list's text and the line under the song list: skipped files or the reading.
    void updateStatusLines();
    void pressRow(bool setlist, int index, Qt::KeyboardModifiers modifiers);
    // The keys of the lists.
    void connectListKeys(ListView* view, bool setlist);
    void onKeyMoved(bool setlist, int from, int to, int how);
    void selectAllRows(bool setlist);
    void moveSelectedRows(int by);
    // Selects that setlist row alone and shows it (a click on the shape strip).
    void selectSetlistRow(int row);
    // The keyboard stays where it was, or goes to the song list when it is nowhere in the window.
    void keepFocus();
    void restoreFocus();
    bool isMainControl(const QWidget* w) const;
    QString emptySongListText() const;
    void onSettingsClosed();
    // Saves the preferences and says so, once in a run, when they could not be saved.
    void savePreferences();
    // Says what went wrong with the preferences and was not said yet: that they could not be
    // read, that they could not be saved. Now, or (later) once the current event is handled.
    enum class Tell { now, later };
    void tellPreferenceProblems(Tell when = Tell::later);
    // A close request that came while a dialog was open, taken up once the dialogs are gone.
    void closeAfterDialogs();

    RowsModel* sourceModel_;
    RowsModel* setlistModel_;
    ListView* sourceView_;
    ListView* setlistView_;
    QLabel* title_;
    QToolButton* selectorFace_;
    ClickLabel* summary_;
    ShapeStrip* shapeStrip_;
    ClickLabel* skipped_;
    SetlistActions* actions_;
    CommandBar* commandBar_;
    Drawer* drawer_;
    NoticeBar* notice_;
    SongFolder* folder_;
    bool postInitScheduled_ = false;
    SelectorPopup* selectorPopup_ = nullptr;
    SearchField* searchField_;
    QToolButton* menuButton_;
    QPointer<QWidget> lastFocus_;
    // What a folder without songs holds instead, for the empty list's text.
    struct EmptyFolder {
        qint64 chordPro = 0; // files that reading ChordPro in full would take
        qint64 other = 0;    // files of other kinds
        QString example;     // the extension of one of them
    } emptyFolder_;
    QMetaObject::Connection focusWatch_; // the last control of the window that had the keyboard
    QList<SelectorItem> selectorItems_;
    QHash<QString, QPair<double, double>> viewWidths_; // Title and Artist widths of each view
    bool loadProblemTold_ = false;
    bool saveProblemTold_ = false;
    bool closing_ = false;      // the close request is being answered
    bool closePending_ = false; // a close request waits for the dialogs to go
    SettingsPage* settingsPage_ = nullptr;
    SetlistHistory* history_;
    LibraryCheckPage* checkPage_ = nullptr;
};
