#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>

#include <functional>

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
