#pragma once

#include "core/setlist/home_page_logic.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QPoint;
class QWidget;
class SetlistHistory;
namespace paper {
enum class Layout;
}

// The window's commands on the setlist, one QAction each, and the flows behind them with their
// dialogs: clear, load, save, save as, print, and the context menu's dividers, instructions,
// notes, transpositions and plan. The command bar's buttons show the actions (text, icon, tip), and
// their shortcuts work wherever the keyboard is in the window. The flows change the logic object
// and say what changed; the window redraws.
class SetlistActions : public QObject {
    Q_OBJECT
public:
    enum class Command { clear, load, save, saveAs, print };
    static constexpr Command commands[] = {Command::clear, Command::load, Command::save,
                                           Command::saveAs, Command::print};

    // The actions are added to window, so that their shortcuts reach it; the dialogs open over
    // it.
    SetlistActions(QWidget* window, std::shared_ptr<HomePageManager> hpm,
                   std::shared_ptr<GlobalDataManager> gdm, SetlistHistory* history);

    QAction* action(Command command) const { return actions_[int(command)]; }
    // The commands act only while this says yes (the lists are in view, not under the drawer
    // or the settings).
    void setMayAct(std::function<bool()> mayAct) { mayAct_ = std::move(mayAct); }
    // The list of stored setlists opens under this button.
    void setLoadMenuAt(QWidget* button) { loadButton_ = button; }

    void clearList();
    void openLoadMenu();
    void loadSetlist(const QString& name);
    void saveToFile();
    void saveAs();
    void print();
    // Before unsaved work would be dropped: asks whether to save it. True when the caller may go
    // on (nothing unsaved, saved, or the user chose not to save).
    bool saveOrDiscardChanges();
    // Shows the open setlist as its files are now, after asking when that throws changes away.
    // True when it was reloaded.
    bool reloadSetlistFromDisk();

    // Edits of the rows, each a step of the history.
    void addSelected();
    void removeSelected();
    // Alt and a double-click: that row goes.
    void removeRow(int row);
    void moveRow(int from, int to);
    // The keyboard's drag of the selected rows; false when they could not move.
    bool moveSelected(int by);
    // Alt+Plus and Alt+Minus: the selected song rows one semitone up (1) or down (-1); false
    // when no row changed.
    bool transposeSelected(int by);

    // The setlist's context menu at row index (-1: the setlist has no row, as when it is
    // empty), and its entries.
    void showContextMenu(int index, const QPoint& globalPos);
    void addNonSong(int index, bool isDivider);
    void editNonSong(int index);
    void editNote(int index);
    void editTranspose(int index);
    void editPlan();

    // Export CSV...: the setlist as CSV, in a file the user chooses (setlist_export.cpp). The
    // command bar's menu and the menu (drawer) show the action; it is greyed, and does nothing,
    // while the setlist is empty.
    QAction* exportCsvAction() const { return exportCsv_; }
    void exportCsv();
    // Export PDF... (Ctrl+E): the setlist in a layout the user chooses (the last one at first), on
    // the paper of the settings, as a PDF file where the user chooses.
    QAction* exportPdfAction() const { return exportPdf_; }
    void exportPdf();
    // Print Setlist... (Ctrl+Shift+P): the same layouts, previewed and printed through the
    // system's print dialog.
    QAction* printSetlistAction() const { return printSetlist_; }
    void printSetlist();
    // Greys the actions that cannot act on the setlist as it is now.
    void updateEnabled();

signals:
    // The setlist's figures or plan changed.
    void changed();
    // Play from Here: the stage view, from that row.
    void playRequested(int row);
    // Rows of the setlist changed, and the selection's anchor is gone; remeasure: their texts
    // too, so the columns are measured again.
    void rowsChanged(bool remeasure);
    // Songs were added at the end (grew: the setlist is longer).
    void songsAdded(bool grew);
    // A setlist was loaded (or read again) from its files; toTop: the list shows its start.
    void setlistLoaded(bool toTop);
    // The setlist was written (written) or not, after Save or Save as.
    void saveTried(bool written);
    // Delete in the context menu.
    void deleteRequested();
    // A dialog opened from the setlist's row is answered: the keyboard goes back to the setlist,
    // on that row (or on the row added in its place); a row that is not there leaves the
    // current row alone.
    void keyboardTo(int row);
    // A preference changed (the folder last exported to): the window saves the preferences.
    void preferencesChanged();

private:
    void reportSaveFailure(FileResult result, const QString& why);
    // Tells what kept the setlist name from loading; true when it loaded.
    bool reportLoadFailure(const QString& name, SetlistLoad result, const QString& why);
    // Writes the setlist under name (or its own); why says what failed.
    FileResult writeSetlist(const QString& name, QString* why);
    // Before the open setlist is written over its own file: when another program changed or
    // removed that file since it was loaded or saved here, asks what to do and does it (reload,
    // save a copy). True when the caller goes on and overwrites the file.
    bool settleOutsideChange();
    void makeExportActions();
    // Where an export starts: the folder of the last one while it is there, else the documents.
    QString exportPath(const QString& suffix) const;
    // Writes what make gives, once the user chose the file (asking before overwriting one): the
    // suffix of the name it starts with, the save dialog's title and its filter.
    void exportFile(const std::function<QByteArray()>& make, const QString& suffix,
                    const QString& title, const QString& filter);
    // Keeps layout as the one that Export PDF and Print Setlist start with next time.
    void rememberLayout(paper::Layout layout);

    QWidget* window_;
    std::shared_ptr<HomePageManager> hpm;
    std::shared_ptr<GlobalDataManager> gdm;
    SetlistHistory* history_;
    QWidget* loadButton_ = nullptr;
    std::function<bool()> mayAct_;
    QList<QAction*> actions_;
    QAction* exportCsv_ = nullptr;
    QAction* exportPdf_ = nullptr;
    QAction* printSetlist_ = nullptr;
};
