#pragma once

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

#include "services/list_rows.h"

class HomePageManager;
class GlobalDataManager;
struct ListViewItem;

// Fixed column widths and the row height of both lists.
namespace columns {
constexpr int durationWidth = 65;
constexpr int tempoWidth = 55;
constexpr int energyWidth = 55;
constexpr int keyWidth = 50;
constexpr int capoWidth = 50;
constexpr int timeWidth = 50;
constexpr int numberWidth = 35;
constexpr int clockWidth = 55;
constexpr int rowHeight = 22;
} // namespace columns

// The font of the list cells; the column widths are measured in it.
QFont cellFont();
// The width of a Title or Artist column for these texts: 100, or the longest text plus 25.
double measureColumn(const QStringList& texts);
// The same for count texts, each read where it stands.
double measureColumn(qsizetype count, const std::function<QStringView(qsizetype)>& textAt);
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
    void announceChangedRows(const QList<ListViewItem>& now, qsizetype from, qsizetype to);

    std::shared_ptr<HomePageManager> manager_;
    std::shared_ptr<GlobalDataManager> global_;
    bool setlist_;
    void makeLayout();

    QList<ListViewItem> shown_;
    bool colors_;
    OptionalColumns columns_;
    bool clock_ = false;
    std::vector<Column> layout_;
};

// Draws one cell: background, text with an ellipsis when it does not fit, and the cell lines.
class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The header row of a list, drawn like its cells but bold and without bottom lines.
class ColumnHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit ColumnHeader(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sizeHint() const override;
};

// One list of the main window. Presses, double clicks, drops and keys are reported to the window;
// the view selects nothing by itself. In the setlist a row is dragged by its number cell. The
// view keeps a current row, which the keys move and which is outlined while the list has the
// focus. Keys it does not take (Return, Delete, Escape...) go on to the window.
class ListView : public QTableView {
    Q_OBJECT
public:
    // How a key that moves the current row acts on the selection: the row alone is selected, the
    // selection runs from the anchor to it, or only the current row moves.
    enum class KeyMove { select, extend, currentOnly };

    explicit ListView(RowsModel* model, QWidget* parent = nullptr);

    // The measured Title and Artist widths; they are scaled down to the space there is.
    void setTextWidths(double title, double artist);
    // The Title and Artist widths in use now.
    QPair<int, int> shownTextWidths() const;

    // A text shown in the empty list, "" for none.
    void setPlaceholder(const QString& text);
    QString placeholder() const { return placeholder_; }

    // The row a drop at this point (in viewport coordinates) puts a dragged row in front of,
    // counted before the row is taken out; the row count means the end.
    int dropIndexAt(const QPoint& pos) const;

    static const char* const rowMimeType;
    // What a drag of one of this list's rows carries. It names this list in this process, so
    // that rows dragged from elsewhere are never taken for ours.
    QByteArray rowDragData(int row) const;

    // The current row, -1 for none; setting it keeps it in view.
    int currentRow() const;
    void setCurrentRow(int row);

signals:
    // A key moved the current row from one row (-1: there was none) to another.
    void keyMoved(int from, int to, ListView::KeyMove how);
    void toggleRequested(int row);       // Space or Ctrl+Space
    void selectAllRequested();           // Ctrl+A
    void moveRowsRequested(int by);      // the setlist's Alt or Ctrl with Up or Down
    void textTyped(const QString& text); // a printable key that moves nothing
    void rowPressed(int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                    const QPoint& globalPos);
    void rowDoubleClicked(int row, Qt::KeyboardModifiers modifiers);
    void rowMoved(int from, int to);
    // The Menu key or Shift+F10 on the current row: its context menu, shown at globalPos.
    void menuRequested(int row, const QPoint& globalPos);

protected:
    void requestMenu();
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int rowsPerPage() const;
    void relayout();
    int fixedWidth() const;
    bool acceptsDrag(const QDropEvent* event) const;
    int draggedRow(const QDropEvent* event) const;

    RowsModel* model_;
    double titleWidth_ = 100;
    double artistWidth_ = 100;
    int dragRow_ = -1;
    QPoint dragStart_;
    int dropIndicator_ = -1;
    QString placeholder_;
};
