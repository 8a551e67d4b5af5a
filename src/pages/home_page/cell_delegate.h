#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>

#include <functional>
#include <vector>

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
// The room around a cell's text: Title and Artist keep 5 pixels on each side, the centred
// columns 2.
constexpr int textPadding = 10;
constexpr int centredPadding = 4;
// Title keeps room for this many average characters while anything else can give way.
constexpr int titleMinChars = 14;
} // namespace columns

// The font of the list cells; the column widths are measured in it.
QFont cellFont();
// The width of a Title or Artist column for these texts: 100, or the longest text plus 25.
double measureColumn(const QStringList& texts);
// The same for count texts, each read where it stands.
double measureColumn(qsizetype count, const std::function<QStringView(qsizetype)>& textAt);

// How one column of a list may narrow when the list is too narrow for every column.
struct ColumnRoom {
    // In the order they give way: the optional columns narrow to their header's width first,
    // then Title and Artist share what is left down to their least widths, then the standard
    // columns narrow to their headers, then every column to its content, and last Artist and
    // then Title go.
    enum class Kind { fixed, optional, standard, title, artist };
    Kind kind = Kind::fixed;
    double natural = 0; // the width it asks for
    double header = 0;  // for Title and Artist: the least width they keep while others can give
    double content = 0; // the width of its usual content; the headers are cut below it
};
// The widths of the columns in a list of this width: every column gets its natural width and
// the room left over goes to Title and Artist, in proportion to their natural widths; a list too
// narrow for that takes the room from the columns in the order above.
std::vector<int> fitColumns(const std::vector<ColumnRoom>& columns, int width);

// Draws one cell: background, text with an ellipsis when it does not fit, and the cell lines.
class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A cut text shows whole in a tooltip, unless the cell has a tooltip of its own.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

// The header row of a list, drawn like its cells but bold and without bottom lines.
class ColumnHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit ColumnHeader(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sizeHint() const override;
    // A cut header shows whole in a tooltip.
    bool viewportEvent(QEvent* event) override;
};
