#pragma once

#include "core/app/settings.h"
#include "core/setlist/list_rows.h"

#include <QAbstractTableModel>
#include <QColor>

#include <memory>
#include <utility>
#include <vector>

class HomePageManager;
class GlobalDataManager;

// The start of a text that a cell can show: its first 2,000 characters. No column is wide
// enough for more, and measuring or painting a text of megabytes would freeze the window.
QString visiblePart(const QString& text);

// The rows of one list of the main window, read from the window's logic object. The model shows
// the rows as they stood at its last refresh (a shared copy, so keeping it costs nothing until the
// logic changes its rows); a refresh compares them with the logic's rows and tells the views
// exactly what changed: rows inserted, removed or moved, a new order, or the rows whose marks or
// figures changed.
class RowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { number, title, artist, duration, tempo, energy, key, capo, time, clock };
    // NoteRole: true on the title cell of a setlist entry that has a note. MissingRole: true on
    // the number cell of a setlist line that names no song.
    enum Role { CellLinesRole = Qt::UserRole + 1, NoteRole, MissingRole };

    RowsModel(std::shared_ptr<HomePageManager> manager, std::shared_ptr<GlobalDataManager> global,
              bool setlist, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The column shown at a position: the song list has no number column, the optional
    // columns stand after Artist when the settings ask for them, and the setlist ends with the
    // clock times while it has a start time.
    Column columnAt(int position) const { return layout_[size_t(position)]; }
    bool isSetlist() const { return setlist_; }

    // Takes the logic's rows and tells the views what changed since the last refresh.
    void refresh();
    // For a change that replaces most rows (a search), which the views take in fastest as a
    // reset: the model lets go of its rows first, so that the logic may make its new rows in the
    // same memory, then takes the logic's rows without comparing.
    void beginReplaceRows();
    void endReplaceRows();
    void resetRows();

private:
    const QList<ListViewItem>& rows() const;
    QString displayText(const ListViewItem& row, Column column) const;
    // The background and the text colour of a cell.
    std::pair<QColor, QColor> colors(const ListViewItem& row, Column column) const;
    QVariant toolTip(const ListViewItem& row, Column column) const;
    // Tells the views how the rows between the head and the tail that kept their entries
    // changed (oldMiddle rows shown, newMiddle rows now), and takes the logic's rows row by row.
    void announceMiddle(const QList<ListViewItem>& now, qsizetype head, qsizetype oldMiddle,
                        qsizetype newMiddle);
    void announceChangedRows(const QList<ListViewItem>& now, qsizetype from, qsizetype to);

    std::shared_ptr<HomePageManager> manager_;
    std::shared_ptr<GlobalDataManager> global_;
    bool setlist_;
    void makeLayout();

    QList<ListViewItem> shown_;
    QList<ListViewItem> retired_; // the rows before a sort, until the window has painted
    bool colors_;
    OptionalColumns columns_;
    bool clock_ = false;
    std::vector<Column> layout_;
};
