#include "pages/home_page/list_view.h"

#include "pages/home_page/cell_delegate.h"
#include "pages/home_page/rows_model.h"
#include "pages/theme.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdio>

const char* const ListView::rowMimeType = "application/x-quillory-setlist-row";

ListView::ListView(RowsModel* model, QWidget* parent) : QTableView(parent), model_(model)
{
    setModel(model);
    setItemDelegate(new CellDelegate(this));
    setHorizontalHeader(new ColumnHeader(this));
    horizontalHeader()->setSectionsClickable(!model->isSetlist());
    // A press on a header would select its column: it would make the top row in sight current and
    // scroll it whole into view, so a click that sorts would move the list.
    disconnect(horizontalHeader(), &QHeaderView::sectionPressed, this, nullptr);
    disconnect(horizontalHeader(), &QHeaderView::sectionEntered, this, nullptr);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(columns::rowHeight);
    verticalHeader()->setDefaultSectionSize(columns::rowHeight);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    setTabKeyNavigation(false); // Tab goes on to the next control
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(
        QStringLiteral("QTableView { background: %3; border: 1px solid %1; }"
                       "QTableView:focus { border-color: %2; }")
            .arg(theme::frameGrey().name(), theme::primary().name(), theme::base().name()));
    setAcceptDrops(model->isSetlist());
    setDragDropOverwriteMode(false);
    viewport()->setAcceptDrops(model->isSetlist());
    setMouseTracking(false);
    // A reset may bring other columns, and gives every column the default width.
    connect(model, &QAbstractItemModel::modelReset, this, &ListView::relayout);
    // The view would lay out a new order (a sort) from a timer, after the window has painted the
    // header the click changed, and paint the rows in a second round; laid out now, they are
    // painted in the first.
    connect(model, &QAbstractItemModel::layoutChanged, this, &ListView::executeDelayedItemsLayout);
    relayout();
}

namespace {

// The width of a column that does not follow its texts; 0 for Title and Artist.
int _fixedWidth(RowsModel::Column column)
{
    switch (column) {
    case RowsModel::number:
        return columns::numberWidth;
    case RowsModel::duration:
        return columns::durationWidth;
    case RowsModel::tempo:
        return columns::tempoWidth;
    case RowsModel::energy:
        return columns::energyWidth;
    case RowsModel::key:
        return columns::keyWidth;
    case RowsModel::capo:
        return columns::capoWidth;
    case RowsModel::time:
        return columns::timeWidth;
    case RowsModel::clock:
        return columns::clockWidth;
    case RowsModel::title:
    case RowsModel::artist:
        break;
    }
    return 0;
}

// A usual content of a column, for the width below which its header is cut.
QString _usualContent(RowsModel::Column column)
{
    switch (column) {
    case RowsModel::duration:
    case RowsModel::clock:
        return QStringLiteral("88:88");
    case RowsModel::tempo:
        return QStringLiteral("888");
    case RowsModel::energy:
        return QStringLiteral("8.8");
    case RowsModel::key:
        return QStringLiteral("C#m");
    case RowsModel::capo:
        return QStringLiteral("12");
    case RowsModel::time:
        return QStringLiteral("12/8");
    case RowsModel::number:
    case RowsModel::title:
    case RowsModel::artist:
        break;
    }
    return QString();
}

} // namespace

void ListView::setTextWidths(double title, double artist)
{
    titleWidth_ = title;
    artistWidth_ = artist;
    relayout();
}

QPair<int, int> ListView::shownTextWidths() const
{
    const int first = model_->isSetlist() ? 1 : 0;
    return {columnWidth(first), columnWidth(first + 1)};
}

void ListView::relayout()
{
    // The columns keep their widths and Title and Artist share the rest in proportion to their
    // measured widths; in a list too narrow for that, the columns give way in turn (fitColumns)
    // and Title goes last.
    using Kind = ColumnRoom::Kind;
    const QFontMetricsF plain(cellFont());
    QFont bold = cellFont();
    bold.setWeight(QFont::Bold);
    const QFontMetricsF heading(bold);
    const auto headerWidth = [&](int c, int padding) {
        return std::ceil(heading.horizontalAdvance(
                   model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString())) +
               padding;
    };
    std::vector<ColumnRoom> rooms;
    for (int c = 0; c < model_->columnCount(); ++c) {
        const RowsModel::Column column = model_->columnAt(c);
        ColumnRoom room;
        room.natural = _fixedWidth(column);
        switch (column) {
        case RowsModel::number:
            break;
        case RowsModel::title:
            room.kind = Kind::title;
            room.natural = titleWidth_;
            room.header = std::max(std::ceil(columns::titleMinChars * plain.averageCharWidth()) +
                                       columns::textPadding,
                                   headerWidth(c, columns::textPadding));
            break;
        case RowsModel::artist:
            room.kind = Kind::artist;
            room.natural = artistWidth_;
            room.header = headerWidth(c, columns::textPadding);
            break;
        case RowsModel::duration:
        case RowsModel::tempo:
        case RowsModel::energy:
        case RowsModel::key:
        case RowsModel::capo:
        case RowsModel::time:
        case RowsModel::clock:
            room.kind = column == RowsModel::duration || column == RowsModel::tempo ||
                                column == RowsModel::energy
                            ? Kind::standard
                            : Kind::optional;
            room.header = std::min(room.natural, headerWidth(c, columns::centredPadding));
            room.content =
                std::ceil(plain.horizontalAdvance(_usualContent(column))) + columns::centredPadding;
            break;
        }
        rooms.push_back(room);
    }
    const std::vector<int> widths = fitColumns(rooms, viewport()->width());
    for (int c = 0; c < model_->columnCount(); ++c)
        setColumnWidth(c, widths[size_t(c)]);
}

void ListView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    relayout();
}

bool ListView::viewportEvent(QEvent* event)
{
    // The rows' room also changes when the scroll bar comes or goes.
    if (event->type() == QEvent::Resize)
        relayout();
    return QTableView::viewportEvent(event);
}

int ListView::dropIndexAt(const QPoint& pos) const
{
    const int row = rowAt(pos.y());
    if (row < 0)
        return pos.y() < 0 ? 0 : model_->rowCount();
    return pos.y() >= rowViewportPosition(row) + rowHeight(row) / 2 ? row + 1 : row;
}

void ListView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    dragRow_ = -1;
    if (!index.isValid())
        return; // the empty area below the rows reacts to nothing
    if (event->button() == Qt::LeftButton && model_->isSetlist() &&
        model_->columnAt(index.column()) == RowsModel::number) {
        dragRow_ = index.row();
        dragStart_ = event->position().toPoint();
    }
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        setCurrentRow(index.row());
        emit rowPressed(index.row(), event->button(), event->modifiers(),
                        event->globalPosition().toPoint());
    }
}

void ListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    // The second press of a double click is a press like any other.
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit rowDoubleClicked(index.row(), event->modifiers());
}

void ListView::mouseMoveEvent(QMouseEvent* event)
{
    if (dragRow_ < 0 || !(event->buttons() & Qt::LeftButton))
        return;
    if ((event->position().toPoint() - dragStart_).manhattanLength() <
        QApplication::startDragDistance())
        return;
    const int row = dragRow_;
    dragRow_ = -1;
    auto* mime = new QMimeData;
    mime->setData(rowMimeType, rowDragData(row));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // The row follows the pointer.
    const QRect rowRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
    drag->setPixmap(viewport()->grab(rowRect));
    drag->setHotSpot(event->position().toPoint() - rowRect.topLeft());
    drag->exec(Qt::MoveAction);
    dropIndicator_ = -1;
    viewport()->update();
}

void ListView::mouseReleaseEvent(QMouseEvent*)
{
    dragRow_ = -1;
}

QByteArray ListView::rowDragData(int row) const
{
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
           QByteArray::number(quintptr(this)) + ':' + QByteArray::number(row);
}

int ListView::draggedRow(const QDropEvent* event) const
{
    const QList<QByteArray> parts = event->mimeData()->data(rowMimeType).split(':');
    if (parts.size() != 3 || parts[0] != QByteArray::number(QCoreApplication::applicationPid()) ||
        parts[1] != QByteArray::number(quintptr(this)))
        return -1;
    bool ok = false;
    const int row = parts[2].toInt(&ok);
    return ok && row >= 0 && row < model_->rowCount() ? row : -1;
}

bool ListView::acceptsDrag(const QDropEvent* event) const
{
    return model_->isSetlist() && event->mimeData()->hasFormat(rowMimeType) &&
           draggedRow(event) >= 0;
}

void ListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptsDrag(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!acceptsDrag(event)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    dropIndicator_ = dropIndexAt(event->position().toPoint());
    viewport()->update();
}

void ListView::dragLeaveEvent(QDragLeaveEvent*)
{
    dropIndicator_ = -1;
    viewport()->update();
}

void ListView::dropEvent(QDropEvent* event)
{

    dropIndicator_ = -1;
    viewport()->update();
    if (!acceptsDrag(event)) {
        event->ignore();
        return;
    }
    const int from = draggedRow(event);
    const int to = dropIndexAt(event->position().toPoint());
    // The move is the window's to make; the view's own drop handling would insert and delete
    // rows itself.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    emit rowMoved(from, to);
}

void ListView::setPlaceholder(const QString& text)
{
    if (placeholder_ == text)
        return;
    placeholder_ = text;
    viewport()->update();
}

namespace {

const char* _columnName(RowsModel::Column column)
{
    switch (column) {
    case RowsModel::number:
        return "number";
    case RowsModel::title:
        return "title";
    case RowsModel::artist:
        return "artist";
    case RowsModel::duration:
        return "duration";
    case RowsModel::tempo:
        return "tempo";
    case RowsModel::energy:
        return "energy";
    case RowsModel::key:
        return "key";
    case RowsModel::capo:
        return "capo";
    case RowsModel::time:
        return "time";
    case RowsModel::clock:
        return "clock";
    }
    return "?";
}

} // namespace

void ListView::reportLayout() const
{
    // For a benchmark that clicks the headers from outside the process: where they are on the
    // screen, in the display's pixels, and the native window that shows them.
    const QHeaderView* header = horizontalHeader();
    const qreal ratio = devicePixelRatioF();
    const auto native = [ratio](QPoint p) {
        return QPoint(qRound(p.x() * ratio), qRound(p.y() * ratio));
    };
    std::printf("window %llu\n", static_cast<unsigned long long>(window()->winId()));
    for (int c = 0; c < model_->columnCount(); ++c) {
        const QPoint at = native(header->viewport()->mapToGlobal(
            QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2,
                   header->height() / 2)));
        std::printf("header %s %d %d\n", _columnName(model_->columnAt(c)), at.x(), at.y());
    }
    const QPoint topLeft = native(viewport()->mapToGlobal(QPoint(0, 0)));
    const QPoint bottomRight =
        native(viewport()->mapToGlobal(QPoint(viewport()->width(), viewport()->height())));
    std::printf("rows %d %d %d %d\nend\n", topLeft.x(), topLeft.y(), bottomRight.x(),
                bottomRight.y());
    std::fflush(stdout);
}

void ListView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    static const bool reportWanted = qEnvironmentVariableIsSet("QUILLORY_REPORT_LAYOUT");
    if (reportWanted && !layoutReported_ && !model_->isSetlist() && model_->rowCount() > 0) {
        layoutReported_ = true;
        reportLayout();
    }
    if (!placeholder_.isEmpty() && model_->rowCount() == 0) {
        QPainter p(viewport());
        p.setPen(theme::mutedText());
        p.setFont(theme::condensed(11));
        p.drawText(viewport()->rect().adjusted(24, 24, -24, -24),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, placeholder_);
    }
    const int current = currentRow();
    if (hasFocus() && current >= 0) {
        // Where the keyboard is: the current row, outlined.
        QPainter p(viewport());
        p.setPen(QPen(theme::primary(), 2));
        p.setBrush(Qt::NoBrush);
        const int last = model_->columnCount() - 1;
        const int right =
            std::min(viewport()->width(), columnViewportPosition(last) + columnWidth(last));
        p.drawRect(QRectF(1, rowViewportPosition(current) + 1, right - 2, rowHeight(current) - 2));
    }
    if (dropIndicator_ < 0)
        return;
    const int rows = model_->rowCount();
    int y = 0;
    if (dropIndicator_ < rows)
        y = rowViewportPosition(dropIndicator_);
    else if (rows > 0)
        y = rowViewportPosition(rows - 1) + rowHeight(rows - 1);
    QPainter p(viewport());
    p.setPen(QPen(theme::selectionBlue(), 2));
    p.drawLine(0, y, viewport()->width(), y);
}

int ListView::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() && current.row() < model_->rowCount() ? current.row() : -1;
}

void ListView::setCurrentRow(int row)
{
    if (row < 0 || row >= model_->rowCount()) {
        setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex index = model_->index(row, model_->isSetlist() ? 1 : 0);
    setCurrentIndex(index);
    scrollTo(index);
    viewport()->update();
}

int ListView::rowsPerPage() const
{
    return std::max(1, viewport()->height() / columns::rowHeight - 1);
}

void ListView::requestMenu()
{
    const int row = currentRow();
    if (row < 0 && model_->isSetlist() && model_->rowCount() == 0) {
        // An empty setlist still has its menu (what can be added), under the header.
        emit menuRequested(-1, viewport()->mapToGlobal(QPoint(8, 0)));
        return;
    }
    if (row < 0)
        return;
    scrollTo(model_->index(row, 0));
    const QRect cell = visualRect(model_->index(row, std::min(1, model_->columnCount() - 1)));
    emit menuRequested(row, viewport()->mapToGlobal(cell.bottomLeft() + QPoint(8, 0)));
}

void ListView::contextMenuEvent(QContextMenuEvent* event)
{
    // A press of the right button has opened the menu already; the keyboard's request is ours.
    if (event->reason() == QContextMenuEvent::Keyboard)
        requestMenu();
    event->accept();
}

void ListView::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods =
        event->modifiers() &
        (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    const int rows = model_->rowCount();
    const int current = currentRow();
    const int key = event->key();

    if (model_->isSetlist() && (key == Qt::Key_Up || key == Qt::Key_Down) &&
        (mods == Qt::AltModifier || mods == Qt::ControlModifier)) {
        emit moveRowsRequested(key == Qt::Key_Up ? -1 : 1);
        return;
    }
    // Alt with Plus or Minus, wherever the keyboard has them: Plus is Shift and "=" on many
    // layouts, and the keypad's keys count too.
    if (model_->isSetlist() && (mods & ~Qt::ShiftModifier) == Qt::AltModifier &&
        (key == Qt::Key_Plus || key == Qt::Key_Equal || key == Qt::Key_Minus)) {
        emit transposeRequested(key == Qt::Key_Minus ? -1 : 1);
        return;
    }
    if (key == Qt::Key_Space && (mods == Qt::NoModifier || mods == Qt::ControlModifier)) {
        if (current >= 0 && !event->isAutoRepeat()) // held down, it would flicker on and off
            emit toggleRequested(current);
        return;
    }
    if (key == Qt::Key_A && mods == Qt::ControlModifier) {
        emit selectAllRequested();
        return;
    }
    if ((key == Qt::Key_F10 && mods == Qt::ShiftModifier) ||
        (key == Qt::Key_Menu && mods == Qt::NoModifier)) {
        requestMenu();
        return;
    }

    int target = -1;
    switch (key) {
    case Qt::Key_Up:
        target = current < 0 ? rows - 1 : current - 1;
        break;
    case Qt::Key_Down:
        target = current < 0 ? 0 : current + 1;
        break;
    case Qt::Key_PageUp:
        target = current < 0 ? 0 : current - rowsPerPage();
        break;
    case Qt::Key_PageDown:
        target = current < 0 ? 0 : current + rowsPerPage();
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = rows - 1;
        break;
    default:
        // Typing in the song list searches it; everything else is the window's.
        if (!model_->isSetlist() &&
            !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
            !event->text().isEmpty() && event->text().at(0).isPrint() &&
            !event->text().at(0).isSpace()) {
            emit textTyped(event->text());
            return;
        }
        QWidget::keyPressEvent(event); // ignored: the window's keys
        return;
    }
    if (rows == 0)
        return;
    KeyMove how = KeyMove::select;
    if (mods == Qt::ShiftModifier)
        how = KeyMove::extend;
    else if (mods == Qt::ControlModifier)
        how = KeyMove::currentOnly;
    else if (mods != Qt::NoModifier)
        return;
    target = std::clamp(target, 0, rows - 1);
    setCurrentRow(target);
    emit keyMoved(current, target, how);
}

void ListView::focusInEvent(QFocusEvent* event)
{
    // The view would make its first row current; here the first arrow key chooses where to
    // start, and selects that row.
    const bool hadCurrent = currentRow() >= 0;
    QTableView::focusInEvent(event);
    if (!hadCurrent)
        setCurrentIndex(QModelIndex());
    viewport()->update();
}

void ListView::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    viewport()->update();
}
