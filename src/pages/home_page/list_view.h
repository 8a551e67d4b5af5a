#pragma once

#include <QTableView>

class RowsModel;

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
    void transposeRequested(int by);     // the setlist's Alt with Plus (1) or Minus (-1)
    void textTyped(const QString& text); // a printable key that moves nothing
    void rowPressed(int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                    const QPoint& globalPos);
    void rowDoubleClicked(int row, Qt::KeyboardModifiers modifiers);
    void rowMoved(int from, int to);
    // The Menu key or Shift+F10 on the current row: its context menu, shown at globalPos; row -1
    // in an empty setlist.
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
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int rowsPerPage() const;
    void relayout();
    bool acceptsDrag(const QDropEvent* event) const;
    int draggedRow(const QDropEvent* event) const;
    // With QUILLORY_REPORT_LAYOUT set (by a benchmark), the song list writes on the standard
    // output, at its first paint with rows, where its header sections and rows are on the screen.
    void reportLayout() const;

    RowsModel* model_;
    double titleWidth_ = 100;
    double artistWidth_ = 100;
    int dragRow_ = -1;
    QPoint dragStart_;
    int dropIndicator_ = -1;
    QString placeholder_;
    bool layoutReported_ = false;
};
