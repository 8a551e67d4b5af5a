#pragma once

#include "core/setlist/home_page_logic.h"

#include <QHash>
#include <QPair>
#include <QWidget>

#include <memory>
#include <optional>

class ClickLabel;
class QHBoxLayout;
class QVBoxLayout;
class QSpacerItem;
class ListView;
class QToolButton;
class RowsModel;
class SearchField;
class SelectorPopup;
class SongFolder;

// The left side of the window: the selector of which songs to show, the search field, the song
// list and the lines under it (the hint, the files that could not be read, the reading under
// way). It changes the song list's rows in the logic object and says so with rowsReplaced; the
// window redraws.
class SongSide : public QWidget {
    Q_OBJECT
public:
    SongSide(std::shared_ptr<HomePageManager> hpm, std::shared_ptr<GlobalDataManager> gdm,
             QWidget* parent);

    ListView* view() const { return view_; }
    RowsModel* model() const { return model_; }
    SearchField* searchField() const { return searchField_; }
    QToolButton* selectorFace() const { return selectorFace_; }
    SelectorPopup* selectorPopup() const { return selectorPopup_; }

    // Keeps the bottom of the song list level with the setlist's over a summary line this high.
    void setSummaryHeight(int height);

    // The widths of the Title and Artist texts of the view shown.
    double titleWidth = 100;
    double artistWidth = 100;
    void calcWidths();
    // The entries of that view were saved as they are now: measured again when next shown.
    void forgetWidths(const QString& view) { viewWidths_.remove(view); }

    // Redraws the selector's face and the rows, keeping the scroll position.
    void refresh();
    // The empty list's text and the line under the song list: skipped files or the reading.
    void updateStatusLines(const SongFolder& folder);

    // Sorting by a header.
    void sortBy(Sort sort);
    // A choice in the selector; nothing means all songs.
    void showList(const std::optional<QString>& value);
    void openSelector();
    // Makes the selector's menu for the library as it is now, unless it is made already.
    void prepareSelector();

    // The song list's context menu.
    void showMenu(const QPoint& globalPos);
    // Shows all songs without a search, and selects these (file names) alone; the first
    // selected row, or -1.
    int selectSongs(const QStringList& fileNames);

    void clearSearch();
    // The song list shows the songs that match text.
    void search(const QString& text);
    // Puts the keyboard in the search field; what is typed begins a new search.
    void focusSearch(const QString& typed = QString());

    // A folder was read: what it holds instead of songs, when it holds none, for the empty
    // list's text.
    void folderRead(const QString& folder);
    // The library is new: the widths of every view are measured again.
    void libraryChanged();
    // A view kept across a reading of the watch's: its widths are measured again.
    void viewKept(const QString& view);

    // Where the song list stands, by file names, to find it again after a reading.
    struct KeptPlace {
        HomePageManager::SourceView view;
        QString top;     // the file of the first row in sight
        QString current; // of the keyboard's row
        QString anchor;  // of the row a Shift-click ranges from
    };
    KeptPlace keepPlace(qint64 anchor) const;
    int rowOf(const QString& fileName) const;
    // After the redraw: the keyboard's row and the first row in sight as kept.
    void showPlace(const KeptPlace& kept);

signals:
    // The rows are others now (a sort, another view, a search): a range starts anew.
    void rowsReplaced();
    // Return in the search field.
    void addFromSearchRequested();
    // Down in the search field, with no song selected: the first row becomes the selection.
    void firstRowChosen();
    void hintClicked();
    // Add to list, in the context menu.
    void addRequested();

private:
    QHBoxLayout* buildTop();
    void buildLines(QVBoxLayout* col);
    void onSearchDown();
    void onHeaderClicked(int section);
    QString emptyListText() const;
    QString skippedText() const;
    void showSkipped();

    std::shared_ptr<HomePageManager> hpm;
    std::shared_ptr<GlobalDataManager> gdm;
    RowsModel* model_;
    ListView* view_;
    QToolButton* selectorFace_;
    SearchField* searchField_;
    ClickLabel* skipped_;
    QVBoxLayout* lines_ = nullptr;
    QSpacerItem* summaryRoom_ = nullptr; // as high as the setlist's summary line
    SelectorPopup* selectorPopup_ = nullptr;
    QList<SelectorItem> selectorItems_;
    QHash<QString, QPair<double, double>> viewWidths_; // Title and Artist widths of each view
    // What a folder without songs holds instead, for the empty list's text.
    struct EmptyFolder {
        qint64 chordPro = 0; // files that reading ChordPro in full would take
        qint64 other = 0;    // files of other kinds
        QString example;     // the extension of one of them
    } emptyFolder_;
};
