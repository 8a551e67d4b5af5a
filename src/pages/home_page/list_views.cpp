/*
 * Shows the song list and the setlist as tables. RowsModel turns the logic's rows into texts,
 * colours and marks, CellDelegate and ColumnHeader paint them, and ListView handles the mouse,
 * keys and drags. The model answers the views from shown_, its own state of the manager's list;
 * once the logic has changed that list, refresh() compares the two and announces the difference.
 * ListView changes no rows itself: it moves its current row and emits signals for the rest. A
 * change of columns goes through a model reset, after which the view fits its column widths again.
 */
#include "pages/home_page/list_views.h"

#include "pages/theme.h"
#include "services/figures.h"
#include "services/gig_plan.h"
#include "services/home_page_logic.h"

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
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

// Both the cells' painting and measureColumn take their font from here, so that the measured
// widths fit the painted texts.
QFont cellFont()
{
    QFont f = theme::condensed();
    f.setPixelSize(14);
    return f;
}

// Cuts a text to at most 2000 UTF-16 units before it is measured, painted or put in a tooltip, so
// that one huge text cannot hold up the list.
QString visiblePart(const QString& text)
{
    constexpr qsizetype visibleLength = 2000;
    if (text.size() <= visibleLength)
        return text;
    qsizetype n = visibleLength;
    // A high surrogate in the last place has its partner behind the cut, so the cut moves one unit
    // forward, to 1999.
    if (text[n - 1].isHighSurrogate())
        --n; // never half a character
    return text.first(n);
}

// Returns the width the widest text needs, never less than 100, which is also the result for no
// texts. textAt is called with indexes from 0 to count - 1, more than once for some of them.
double measureColumn(qsizetype count, const std::function<QStringView(qsizetype)>& textAt)
{
    // Laying out 20,000 titles one by one takes a good part of a second, so only the texts that
    // may be the widest are measured. The bound of a Latin-1 text is the sum of its characters'
    // own advances plus a quarter pixel each (kerning adds less than a tenth of a pixel per
    // character in these fonts, ligatures make texts narrower); any other text is always
    // measured. The text with the largest bound is measured first; after it, only texts whose
    // bound exceeds the width found so far can change it.
    const QFontMetricsF metrics(cellFont());
    // Filled at the first call and kept, so it relies on cellFont() giving the same font for the
    // whole run. The places below 0x20 stay 0 and are not read, because the loop below treats such
    // characters as unbounded.
    static const std::array<double, 256> advance = [&metrics] {
        std::array<double, 256> a{};
        for (int c = 0x20; c < 0x100; ++c)
            a[c] = metrics.horizontalAdvance(QChar(c));
        return a;
    }();
    // The 25 added here is also added to each bound that is compared with width, so that both
    // sides of the comparison mean a column width.
    const auto measure = [&](qsizetype i) {
        return metrics.horizontalAdvance(visiblePart(textAt(i).toString())) + 25;
    };
    constexpr double unbounded = std::numeric_limits<double>::infinity();
    std::vector<double> bounds(size_t(count), 0.0);
    double width = 100;
    qsizetype widest = -1;
    for (qsizetype i = 0; i < count; ++i) {
        const QStringView text = textAt(i);
        double bound = 0;
        // The limit has to match the one in visiblePart: with a smaller one here, the bound could
        // fall below the width of the text that is really measured.
        for (QChar c : text.first(std::min<qsizetype>(text.size(), 2000))) {
            const char16_t u = c.unicode();
            if (u < 0x20 || u >= 0x100) {
                bound = unbounded;
                break;
            }
            bound += advance[u] + 0.25;
        }
        // A text with a character outside the table has no bound and is measured at once. Of the
        // others only the place of the largest bound is kept; on equal bounds the first one stays.
        if (bound == unbounded)
            width = std::max(width, measure(i));
        else if (widest < 0 || bound > bounds[size_t(widest)])
            widest = i;
        bounds[size_t(i)] = bound;
    }
    if (widest >= 0 && bounds[size_t(widest)] + 25 > width)
        width = std::max(width, measure(widest));
    // With bounds of 180, 240 and 90, the second text is measured first. If it gives 230 + 25 =
    // 255, the others could reach 205 and 115 at most and are skipped.
    for (qsizetype i = 0; i < count; ++i) {
        if (bounds[size_t(i)] != unbounded && bounds[size_t(i)] + 25 > width && i != widest)
            width = std::max(width, measure(i));
    }
    return width;
}

double measureColumn(const QStringList& texts)
{
    return measureColumn(texts.size(), [&](qsizetype i) { return QStringView(texts[i]); });
}

// ---------------------------------------------------------------------------------------------

RowsModel::RowsModel(std::shared_ptr<HomePageManager> manager,
                     std::shared_ptr<GlobalDataManager> global, bool setlist, QObject* parent)
    : QAbstractTableModel(parent), manager_(std::move(manager)), global_(std::move(global)),
      setlist_(setlist), shown_(rows()), colors_(global_->showColors)
{
    // No reset is announced here, since no view can be attached to the model yet.
    makeLayout();
}

// Builds the order of the columns and records in columns_ and clock_ what it was built from;
// refresh() compares these to learn whether the columns are out of date. Once views are attached,
// it must run inside a model reset, because the column count may change. ListView counts on Title
// being column 0 in the song list and column 1 in the setlist, with Artist right after it.
void RowsModel::makeLayout()
{
    columns_ = global_->settings.columns;
    layout_.clear();
    if (setlist_)
        layout_.push_back(number);
    layout_.insert(layout_.end(), {title, artist});
    if (columns_.key)
        layout_.push_back(key);
    if (columns_.capo)
        layout_.push_back(capo);
    if (columns_.time)
        layout_.push_back(time);
    layout_.insert(layout_.end(), {duration, tempo, energy});
    // A start of 0 counts as set; only a negative one leaves the clock column out.
    clock_ = setlist_ && manager_->plan.start >= 0;
    if (clock_)
        layout_.push_back(clock);
}

// The logic's live list, which may already be ahead of what the views have been told. Everything
// that answers a view reads shown_ instead.
const QList<ListViewItem>& RowsModel::rows() const
{
    return setlist_ ? manager_->setlistRows : manager_->sourceRows;
}

// Counts shown_ and not rows(): a view must not see another count before the change has been
// announced to it. A valid parent has no rows, as the table is flat.
int RowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown_.size());
}

int RowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(layout_.size());
}

// Answers each role from the row's entry. The texts come out ready for painting, and the colours
// already include the selection, so the delegate needs to know nothing about songs or dividers.
QVariant RowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= shown_.size())
        return QVariant();
    const ListViewItem& row = shown_[index.row()];
    const SetlistItem& item = *row.item;
    const Column column = columnAt(index.column());

    switch (role) {
    case Qt::DisplayRole: {
        // Figures below 1 leave the cell empty instead of showing a 0.
        const auto positive = [](qint64 n) { return n < 1 ? QString() : QString::number(n); };
        switch (column) {
        case number:
            return row.number ? QString::number(*row.number) : QStringLiteral(" ");
        case title:
            return visiblePart(item.title);
        case artist:
            // In a divider's row the cells sum up its section: the artist cell holds the number of
            // songs, the duration cell their time, the tempo cell how that time fits the target
            // and the energy cell the average.
            if (item.isDivider) {
                if (item.target > 0)
                    return tr("%1 songs, target %2")
                        .arg(QString::number(row.sectionSongs), formatDuration(item.target));
                return tr("%1 songs").arg(QString::number(row.sectionSongs));
            }
            return visiblePart(item.artist);
        case duration:
            if (item.isDivider)
                return formatDuration(row.sectionTime);
            return item.duration < 1 ? QString() : formatDuration(item.duration);
        case tempo:
            // A divider without a target falls through to the plain tempo below.
            if (item.isDivider && item.target > 0) {
                // Over or under by how much; within a minute counts as on target.
                const qint64 off = row.sectionTime - item.target;
                if (gig::fit(row.sectionTime, item.target) == gig::Fit::within)
                    return QStringLiteral("\u2713"); // a check mark
                return (off > 0 ? QStringLiteral("+") : QString()) + formatDuration(off);
            }
            return positive(item.tempo);
        case energy:
            if (item.isDivider)
                return row.avgEnergy > 0 ? QString::number(row.avgEnergy, 'f', 1) : QString();
            return positive(item.energy);
        case key:
            return visiblePart(item.key);
        case capo:
            return positive(item.capo);
        case time:
            return visiblePart(item.time);
        case clock:
            return row.clock ? gig::formatClock(*row.clock) : QString();
        }
        return QVariant();
    }
    case Qt::TextAlignmentRole:
        return int((column == title || column == artist ? Qt::AlignLeft : Qt::AlignHCenter) |
                   Qt::AlignVCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        // Each rule overrides the one before.
        QColor background = theme::songColor(item.color).value_or(theme::base());
        QColor text = theme::text();
        if (column == number) {
            background = theme::base(); // the drag handle keeps its look
        } else {
            // Turning the colours off removes only the song's own colour. The rules below still
            // apply, as they carry a state and not a decoration.
            if (!global_->showColors)
                background = theme::base();
            if (setlist_ && item.isDivider) {
                background = theme::dividerGrey();
                text = theme::onColor;
            }
            if (setlist_ && item.isInstruction) {
                text = item.isMissing ? theme::colors().missingText : theme::mutedText();
                background = theme::base();
            }
            if (!setlist_ && row.used) {
                text = theme::mutedText();
                background = theme::base();
            }
            if (row.selected) {
                background = theme::selectionBlue();
                text = theme::onColor;
            }
            // Only a time clearly over or under the target colours the cell; with any other result
            // it keeps the colours of the rest of the row.
            if (setlist_ && item.isDivider && column == tempo) {
                const gig::Fit fit = gig::fit(row.sectionTime, item.target);
                if (fit == gig::Fit::over || fit == gig::Fit::under) {
                    background = fit == gig::Fit::over ? theme::overRed : theme::underBlue;
                    text = theme::onColor;
                }
            }
        }
        return role == Qt::BackgroundRole ? background : text;
    }
    case Qt::ToolTipRole:
        // The cases go from the special to the general, and the first that matches returns. A
        // divider therefore never reaches the tooltips for songs, and gets none at all if it has
        // no target, break or clock time.
        if (setlist_ && item.isDivider) {
            QStringList lines;
            if (item.target > 0)
                lines << tr("Section %1 of target %2: %3")
                             .arg(formatDuration(row.sectionTime), formatDuration(item.target),
                                  gig::fitText(row.sectionTime, item.target));
            if (item.breakLength > 0)
                lines << tr("Break of %1 before it").arg(formatDuration(item.breakLength));
            if (row.clock)
                lines << tr("Starts at %1").arg(gig::formatClock(*row.clock));
            return lines.isEmpty() ? QVariant() : QVariant(lines.join(u'\n'));
        }
        if (setlist_ && item.isMissing) {
            QString tip = tr("No song file in this folder is named like this line");
            if (!item.details.isEmpty())
                tip += QStringLiteral("\n\n") + tr("Note: %1").arg(visiblePart(item.details));
            return tip;
        }
        if ((column == title || column == artist) && setlist_ && item.isSong() &&
            !item.details.isEmpty())
            //: A remark on the setlist entry (not a musical note); %1 is its text.
            return visiblePart(column == title ? item.title : item.artist) +
                   QStringLiteral("\n\n") + tr("Note: %1").arg(visiblePart(item.details));
        // Gives the text again because the cell may show it shortened with an ellipsis.
        if ((column == title || column == artist) && !item.isDivider)
            return visiblePart(column == title ? item.title : item.artist);
        return QVariant();
    case NoteRole:
        // Asks for the corner mark on the title cell alone, so an entry with a note is marked once
        // and not in each column.
        return setlist_ && column == title && (item.isSong() || item.isMissing) &&
               !item.details.isEmpty();
    case MissingRole:
        return setlist_ && column == number && item.isMissing;
    default:
        return QVariant();
    }
}

// Vertical headers get nothing. The text is translated at each call, so the model holds no header
// texts in one language.
QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    const Column column = columnAt(section);
    if (role == Qt::DisplayRole) {
        // The Column value is the index into this array, so a new column needs its name at the
        // place its value has in the enum.
        static const char* const names[] = {
            //: The header of the setlist's number column.
            QT_TRANSLATE_NOOP("RowsModel", "#"), QT_TRANSLATE_NOOP("RowsModel", "Title"),
            QT_TRANSLATE_NOOP("RowsModel", "Artist"), QT_TRANSLATE_NOOP("RowsModel", "Duration"),
            //: A column header: the song's tempo in beats per minute.
            QT_TRANSLATE_NOOP("RowsModel", "Tempo"),
            //: A column header: how energetic the song is, a number.
            QT_TRANSLATE_NOOP("RowsModel", "Energy"),
            //: A column header: the song's musical key.
            QT_TRANSLATE_NOOP("RowsModel", "Key"),
            //: A column header: the fret of the capo.
            QT_TRANSLATE_NOOP("RowsModel", "Capo"),
            //: A column header: the song's time signature.
            QT_TRANSLATE_NOOP("RowsModel", "Time"),
            //: A column header: the clock time at which the entry starts.
            QT_TRANSLATE_NOOP("RowsModel", "Starts")};
        return QCoreApplication::translate("RowsModel", names[column]);
    }
    if (role == Qt::TextAlignmentRole)
        return int((column == title || column == artist ? Qt::AlignLeft : Qt::AlignHCenter) |
                   Qt::AlignVCenter);
    return QVariant();
}

// Brings the views up to date after the logic has changed its rows, the columns or the colours. It
// cuts off the rows that are the same at both ends and announces what is left in the middle as a
// move, a new order, or a removal and an insertion. That way the views can keep their place, which
// a reset would lose. Entries are compared by the address of their item, so an edited entry that
// kept its item still counts as the same row.
void RowsModel::refresh()
{
    if (columns_ != global_->settings.columns ||
        clock_ != (setlist_ && manager_->plan.start >= 0)) {
        // Other columns: the views start over.
        beginResetModel();
        makeLayout();
        shown_ = rows();
        colors_ = global_->showColors;
        endResetModel();
        return;
    }
    const QList<ListViewItem>& now = rows();
    // Still sharing the logic's list: nothing changed (a change would have made it a copy).
    if (shown_.constData() == now.constData() && shown_.size() == now.size() &&
        colors_ == global_->showColors)
        return;
    // For A B C D becoming A X D, head is 1 and tail is 1; the old middle is B C and the new
    // middle is X, so two rows are removed and one is inserted at row 1.
    const qsizetype before = shown_.size();
    const qsizetype after = now.size();
    // The rows that kept their entries at both ends; what lies between changed its structure.
    const qsizetype common = std::min(before, after);
    qsizetype head = 0;
    while (head < common && shown_[head].item == now[head].item)
        ++head;
    qsizetype tail = 0;
    // The tail may not reach into the head, or a row would be counted twice when the same item
    // stands in the list more than once.
    while (tail < common - head && shown_[before - 1 - tail].item == now[after - 1 - tail].item)
        ++tail;
    const qsizetype oldMiddle = before - head - tail;
    const qsizetype newMiddle = after - head - tail;
    // Compares count entries of the old list with as many of the new one, each from its own start.
    // The two starts differ by one when a single row has jumped over the others.
    const auto sameEntries = [&](qsizetype oldFrom, qsizetype newFrom, qsizetype count) {
        for (qsizetype i = 0; i < count; ++i) {
            if (shown_[oldFrom + i].item != now[newFrom + i].item)
                return false;
        }
        return true;
    };
    // Whether the middle holds the same entries in another order. Sums and mixes of the entries'
    // addresses decide it without sorting; two different sets that agree on all three would only
    // be announced as a new order instead of a removal and an insertion, which the views handle
    // alike.
    const auto sameSetOfEntries = [&] {
        quint64 sumA = 0, sumB = 0, xorA = 0, xorB = 0, mixA = 0, mixB = 0;
        for (qsizetype i = 0; i < oldMiddle; ++i) {
            const auto a = quint64(quintptr(shown_[head + i].item.get()));
            const auto b = quint64(quintptr(now[head + i].item.get()));
            sumA += a;
            sumB += b;
            xorA ^= a;
            xorB ^= b;
            mixA += a * 0x9E3779B97F4A7C15ull ^ (a >> 29);
            mixB += b * 0x9E3779B97F4A7C15ull ^ (b >> 29);
        }
        return sumA == sumB && xorA == xorB && mixA == mixB;
    };

    // No entry came, went or moved, so only marks and figures can differ.
    if (oldMiddle == 0 && newMiddle == 0) {
        announceChangedRows(now, 0, after);
    } else if (oldMiddle == newMiddle && oldMiddle > 1 &&
               sameEntries(head + 1, head, oldMiddle - 1) &&
               shown_[head].item == now[head + oldMiddle - 1].item) {
        // One row moved down, behind the others of the middle.
        beginMoveRows({}, int(head), int(head), {}, int(head + oldMiddle));
        // A B C D becoming B C A D has head 0 and a middle of 3. beginMoveRows names the row to
        // land in front of, counted before the move, which is 3; QList::move wants the final
        // place, which is 2.
        shown_.move(head, head + oldMiddle - 1);
        endMoveRows();
        announceChangedRows(now, 0, after);
    } else if (oldMiddle == newMiddle && oldMiddle > 1 &&
               sameEntries(head, head + 1, oldMiddle - 1) &&
               shown_[head + oldMiddle - 1].item == now[head].item) {
        // One row moved up, in front of the others.
        beginMoveRows({}, int(head + oldMiddle - 1), int(head + oldMiddle - 1), {}, int(head));
        // A B C D becoming C A B D moves row 2 to row 0. Going up, both calls take the same
        // destination, since the rows in front of it do not shift.
        shown_.move(head + oldMiddle - 1, head);
        endMoveRows();
        announceChangedRows(now, 0, after);
    } else if (oldMiddle == newMiddle && sameSetOfEntries()) {
        // The same rows in another order: a sort.
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // The whole list is taken over between the two signals, changed marks and colours
        // included, so this branch does not call announceChangedRows.
        shown_ = now;
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    } else {
        // The removal is finished before the insertion begins, so that the row count the views
        // read is right after each step. Either half is left out when its middle is empty.
        if (oldMiddle > 0) {
            beginRemoveRows({}, int(head), int(head + oldMiddle - 1));
            shown_.remove(head, oldMiddle);
            endRemoveRows();
        }
        if (newMiddle > 0) {
            beginInsertRows({}, int(head), int(head + newMiddle - 1));
            if (shown_.isEmpty()) {
                shown_ = now; // nothing to keep: share the logic's rows
            } else {
                // Makes room with copies of one row, which the next statement overwrites with the
                // real ones.
                shown_.insert(head, newMiddle, now[head]);
                std::copy(now.begin() + head, now.begin() + head + newMiddle,
                          shown_.begin() + head);
            }
            endInsertRows();
        }
        // The rows at both ends kept their entries, but their numbers, clock times or marks may
        // have changed. shown_ now has the length of the new list, so the two can be compared row
        // by row.
        announceChangedRows(now, 0, after);
    }
    shown_ = now; // shares the logic's list until one of them changes
    colors_ = global_->showColors;
}

// Takes over the logic's rows without comparing them. The columns stay as they are, so a change in
// the column settings needs refresh() instead. The reset also makes the views drop their current
// row.
void RowsModel::resetRows()
{
    beginResetModel();
    shown_ = rows();
    colors_ = global_->showColors;
    endResetModel();
}

// Opens a reset that endReplaceRows must close; until then the model is empty and no other change
// may be announced. Letting go of the shared rows here means that the logic can change its list in
// between without QList copying it first.
void RowsModel::beginReplaceRows()
{
    beginResetModel();
    shown_ = {};
}

// Closes the reset opened by beginReplaceRows, after the logic's list has its new contents. Like
// resetRows, it keeps the columns.
void RowsModel::endReplaceRows()
{
    shown_ = rows();
    colors_ = global_->showColors;
    endResetModel();
}

// Needs shown_ and now to hold the same entries in the same order, so that only the contents of
// the rows differ. Each differing row is copied into shown_ before its signal goes out, because a
// view may read the new data while it handles the signal.
void RowsModel::announceChangedRows(const QList<ListViewItem>& now, qsizetype from, qsizetype to)
{
    const int lastColumn = columnCount() - 1;
    // Whether colours are shown is not part of a row, so comparing rows would miss it. All the
    // rows are announced at once; refresh() stores the new setting in colors_ afterwards.
    if (colors_ != global_->showColors) {
        shown_ = now;
        if (to > from)
            emit dataChanged(index(int(from), 0), index(int(to - 1), lastColumn));
        return;
    }
    // Runs of rows whose marks or figures differ, one signal each.
    for (qsizetype i = from; i < to;) {
        if (shown_[i] == now[i]) {
            ++i;
            continue;
        }
        // If rows 2, 3 and 7 differ, this makes two signals: one for rows 2 to 3 and one for row
        // 7.
        qsizetype end = i + 1;
        while (end < to && !(shown_[end] == now[end]))
            ++end;
        std::copy(now.begin() + i, now.begin() + end, shown_.begin() + i);
        emit dataChanged(index(int(i), 0), index(int(end - 1), lastColumn));
        i = end;
    }
}

// ---------------------------------------------------------------------------------------------

namespace {

// Shared by the cells and the headers, so that both have the same padding and the same line on the
// right. The painter's state is saved and restored, as the view goes on using the painter for the
// next cell.
void _paintCell(QPainter* p, const QRect& rect, const QString& text, const QColor& background,
                const QColor& color, int alignment, bool bold, bool bottomLine)
{
    p->save();
    p->fillRect(rect, background);
    QFont font = cellFont();
    if (bold)
        font.setWeight(QFont::Bold);
    p->setFont(font);
    p->setPen(color);
    const QRect textRect = rect.adjusted(5, 0, -5, 0);
    // A column under 10 pixels wide leaves a negative width after the padding: 8 pixels would give
    // -2. The width is held at 0 for that case.
    const QString shown =
        QFontMetrics(font).elidedText(text, Qt::ElideRight, std::max(0, textRect.width()));
    p->drawText(textRect, alignment | Qt::TextSingleLine, shown);
    p->setPen(theme::cellLineGrey());
    p->drawLine(rect.topRight(), rect.bottomRight());
    if (bottomLine)
        p->drawLine(rect.bottomLeft(), rect.bottomRight());
    p->restore();
}

} // namespace

// Takes text and colours from the model alone and ignores the state in option; a selected row
// looks selected because data() returns the selection's colours. The marks are drawn after the
// cell, since its background would cover them.
void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    _paintCell(painter, option.rect, index.data(Qt::DisplayRole).toString(),
               index.data(Qt::BackgroundRole).value<QColor>(),
               index.data(Qt::ForegroundRole).value<QColor>(),
               index.data(Qt::TextAlignmentRole).toInt(), false, true);
    if (index.data(RowsModel::NoteRole).toBool()) {
        // A corner mark, as spreadsheets mark a cell with a comment.
        const QRect r = option.rect;
        const int size = 7;
        const QPointF corner[] = {QPointF(r.right() - size, r.top()), QPointF(r.right(), r.top()),
                                  QPointF(r.right(), r.top() + size)};
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme::colors().noteMark);
        painter->drawPolygon(corner, 3);
        painter->restore();
    }
    if (index.data(RowsModel::MissingRole).toBool()) {
        // A warning mark where the song's number would stand.
        const int size = std::min(option.rect.height() - 6, 18);
        const QRect mark(option.rect.center().x() - size / 2, option.rect.center().y() - size / 2,
                         size, size);
        theme::icon(QStringLiteral("report_problem"), theme::colors().missingText)
            .paint(painter, mark);
    }
}

// The height agrees with the one ListView sets for its rows.
QSize CellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return QSize(100, columns::rowHeight);
}

// The user can neither resize nor move the columns: their widths come from ListView::relayout and
// their order from the model.
ColumnHeader::ColumnHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsMovable(false);
    setHighlightSections(false);
    setFixedHeight(columns::rowHeight);
    // Lets relayout make a column as narrow as 0 when the list has no room left; a larger minimum
    // would push the columns beyond the edge of the view.
    setMinimumSectionSize(0);
    setStyleSheet(
        QStringLiteral("QHeaderView { background: %1; border: none; }").arg(theme::base().name()));
}

// Draws the section without the base class, so the header has no sort arrow or pressed look of the
// style. It is bold and has no bottom line, unlike a cell.
void ColumnHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const QAbstractItemModel* m = model();
    _paintCell(painter, rect, m->headerData(logicalIndex, Qt::Horizontal).toString(), theme::base(),
               theme::text(),
               m->headerData(logicalIndex, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), true,
               false);
}

// Keeps the base class's width, but takes the height of a row, so that the header lines up with
// the rows below it.
QSize ColumnHeader::sizeHint() const
{
    return QSize(QHeaderView::sizeHint().width(), columns::rowHeight);
}

// ---------------------------------------------------------------------------------------------

const char* const ListView::rowMimeType = "application/x-quillory-setlist-row";

// Switches off most of what a table view does by itself: selecting, editing, moving by Tab and
// scrolling sideways. What remains is a current row and the painting.
ListView::ListView(RowsModel* model, QWidget* parent) : QTableView(parent), model_(model)
{
    setModel(model);
    setItemDelegate(new CellDelegate(this));
    setHorizontalHeader(new ColumnHeader(this));
    // Clicks on the headers are for the song list only; the order of the setlist is changed by
    // moving its rows.
    horizontalHeader()->setSectionsClickable(!model->isSetlist());
    verticalHeader()->hide();
    // All rows have the same fixed height, which rowsPerPage relies on when it divides by it.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(columns::rowHeight);
    verticalHeader()->setDefaultSectionSize(columns::rowHeight);
    // Which rows are selected is kept in the rows themselves and shown through the model's
    // colours. A second selection in the view could disagree with it.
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
    // Only the setlist takes drops, and of those only its own rows (see acceptsDrag).
    setAcceptDrops(model->isSetlist());
    setDragDropOverwriteMode(false);
    viewport()->setAcceptDrops(model->isSetlist());
    // Without tracking, move events arrive only while a button is held, which is all that starting
    // a drag needs.
    setMouseTracking(false);
    // A reset may bring other columns, and gives every column the default width.
    connect(model, &QAbstractItemModel::modelReset, this, &ListView::relayout);
    // Gives the columns their widths once now, as the model's reset signal comes only with a later
    // change.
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

} // namespace

// The width taken by all the columns that do not share the free space. Title and Artist add 0 to
// it.
int ListView::fixedWidth() const
{
    int width = 0;
    for (int c = 0; c < model_->columnCount(); ++c)
        width += _fixedWidth(model_->columnAt(c));
    return width;
}

// Only the ratio of the two widths matters to relayout: 300 and 100 give the same columns as 600
// and 200.
void ListView::setTextWidths(double title, double artist)
{
    titleWidth_ = title;
    artistWidth_ = artist;
    relayout();
}

// Reads the widths by position: Title is column 1 in the setlist, where the number column comes
// first, and column 0 in the song list.
QPair<int, int> ListView::shownTextWidths() const
{
    const int first = model_->isSetlist() ? 1 : 0;
    return {columnWidth(first), columnWidth(first + 1)};
}

void ListView::relayout()
{
    // The Title and Artist columns share the room the fixed columns leave in proportion to their
    // measured widths: they shrink when the list is too narrow for them and grow to fill a wide
    // one.
    const double space = viewport()->width() - fixedWidth();
    double t = titleWidth_;
    double a = artistWidth_;
    const double factor = std::max(0.0, space) / (t + a);
    t *= factor;
    a *= factor;
    for (int c = 0; c < model_->columnCount(); ++c) {
        const RowsModel::Column column = model_->columnAt(c);
        // Rounding down keeps the sum within the viewport. It may leave a pixel or so free at the
        // right edge, while rounding up could push the last column out of sight.
        setColumnWidth(c, column == RowsModel::title    ? int(std::floor(t))
                          : column == RowsModel::artist ? int(std::floor(a))
                                                        : _fixedWidth(column));
    }
}

void ListView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    relayout();
}

// The middle of a row decides the side. With row 3 at 60 and 20 high, a point at 69 gives 3 and
// one at 70 gives 4. Below the last row the result is the row count, above the first it is 0.
int ListView::dropIndexAt(const QPoint& pos) const
{
    const int row = rowAt(pos.y());
    if (row < 0)
        return pos.y() < 0 ? 0 : model_->rowCount();
    return pos.y() >= rowViewportPosition(row) + rowHeight(row) / 2 ? row + 1 : row;
}

// Does not call the base class, so Qt neither selects nor starts a drag of its own. The current
// row is set before rowPressed goes out, so a receiver that asks for currentRow() gets the pressed
// row.
void ListView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    dragRow_ = -1;
    if (!index.isValid())
        return; // the empty area below the rows reacts to nothing
    // Only a left press on the number cell prepares a drag; mouseMoveEvent begins it once the
    // pointer has gone far enough.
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

// The receiver gets rowPressed first and then, for the left button, rowDoubleClicked, so the press
// may already have changed the selection when the second signal comes.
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
    // The distance is the sum of both directions: 6 across and 5 down make 11, which starts a drag
    // when the limit is 10.
    if ((event->position().toPoint() - dragStart_).manhattanLength() <
        QApplication::startDragDistance())
        return;
    const int row = dragRow_;
    // Cleared before the drag runs, so that one press starts at most one drag; exec() below
    // returns only when the drag is over.
    dragRow_ = -1;
    auto* mime = new QMimeData;
    mime->setData(rowMimeType, rowDragData(row));
    auto* drag = new QDrag(this);
    // The drag takes ownership of the mime data, so nothing here deletes it.
    drag->setMimeData(mime);
    // The row follows the pointer.
    const QRect rowRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
    drag->setPixmap(viewport()->grab(rowRect));
    // The hot spot is where the pointer stands within the row, so the picture does not jump when
    // the drag begins.
    drag->setHotSpot(event->position().toPoint() - rowRect.topLeft());
    drag->exec(Qt::MoveAction);
    // Removes the line also when the drag was cancelled and no drop cleared it.
    dropIndicator_ = -1;
    viewport()->update();
}

void ListView::mouseReleaseEvent(QMouseEvent*)
{
    dragRow_ = -1;
}

// Gives process id, address of this view and row, as decimal numbers with colons between them, for
// example 4120:93824992:3. draggedRow takes it apart again, so the two must change together.
QByteArray ListView::rowDragData(int row) const
{
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
           QByteArray::number(quintptr(this)) + ':' + QByteArray::number(row);
}

// Returns the row if the data came from this very view, otherwise -1. The address is only compared
// as text and never used as a pointer. Data without our format is empty, splits into a single part
// and is refused.
int ListView::draggedRow(const QDropEvent* event) const
{
    const QList<QByteArray> parts = event->mimeData()->data(rowMimeType).split(':');
    if (parts.size() != 3 || parts[0] != QByteArray::number(QCoreApplication::applicationPid()) ||
        parts[1] != QByteArray::number(quintptr(this)))
        return -1;
    bool ok = false;
    const int row = parts[2].toInt(&ok);
    // The row is checked against the present count, because the list may have become shorter since
    // the drag began.
    return ok && row >= 0 && row < model_->rowCount() ? row : -1;
}

// Serves the enter, move and drop handlers alike, as their events all derive from QDropEvent.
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
    // The gap shown while dragging is found by the same function as the gap used in dropEvent, so
    // the row lands where the line was.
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

    // Done before the check, so that the line goes away even when the drop is refused.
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
    // The target is counted with the dragged row still in its place: row 1 dropped with target 4
    // ends up as row 3 once it has been taken out. The signal is sent while mouseMoveEvent is
    // still waiting in drag->exec().
    emit rowMoved(from, to);
}

void ListView::setPlaceholder(const QString& text)
{
    if (placeholder_ == text)
        return;
    placeholder_ = text;
    viewport()->update();
}

// Lets the table paint first and draws over it: the placeholder, the outline of the current row
// and the drop line. The first two painters live in blocks of their own, because only one painter
// may be active on the viewport at a time.
void ListView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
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
        // The columns may end a little before the viewport does, so the outline stops at whichever
        // edge comes first.
        const int right =
            std::min(viewport()->width(), columnViewportPosition(last) + columnWidth(last));
        // A pen of 2 covers one pixel on each side of its line, so the rectangle is drawn one
        // pixel inside. For a row at 40 that is 20 high it runs from 41 to 59 and the outline
        // covers 40 to 60.
        p.drawRect(QRectF(1, rowViewportPosition(current) + 1, right - 2, rowHeight(current) - 2));
    }
    if (dropIndicator_ < 0)
        return;
    const int rows = model_->rowCount();
    // The line stands at the top of the row the drop would go in front of, under the last row for
    // a drop at the end, and at 0 in an empty list.
    int y = 0;
    if (dropIndicator_ < rows)
        y = rowViewportPosition(dropIndicator_);
    else if (rows > 0)
        y = rowViewportPosition(rows - 1) + rowHeight(rows - 1);
    QPainter p(viewport());
    p.setPen(QPen(theme::selectionBlue(), 2));
    p.drawLine(0, y, viewport()->width(), y);
}

// An index beyond the row count gives -1 as well, so callers can use the result as a row without
// checking it again.
int ListView::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() && current.row() < model_->rowCount() ? current.row() : -1;
}

// A row out of range clears the current row instead of being clamped; keyPressEvent clamps before
// it calls this.
void ListView::setCurrentRow(int row)
{
    if (row < 0 || row >= model_->rowCount()) {
        setCurrentIndex(QModelIndex());
        return;
    }
    // Uses the Title column in both lists, so the index never stands on the setlist's number cell.
    const QModelIndex index = model_->index(row, model_->isSetlist() ? 1 : 0);
    setCurrentIndex(index);
    scrollTo(index);
    // The outline runs across the whole row, so the entire viewport is repainted and nothing of
    // the old outline stays behind.
    viewport()->update();
}

// One row less than fits, so that a row stays in sight as a guide from page to page: 300 pixels
// with rows of 20 give 14. A very low list still moves by 1.
int ListView::rowsPerPage() const
{
    return std::max(1, viewport()->height() / columns::rowHeight - 1);
}

void ListView::requestMenu()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // Scrolling comes first, because visualRect depends on the scroll position and the menu should
    // open beside a visible row.
    scrollTo(model_->index(row, 0));
    const QRect cell = visualRect(model_->index(row, std::min(1, model_->columnCount() - 1)));
    emit menuRequested(row, viewport()->mapToGlobal(cell.bottomLeft() + QPoint(8, 0)));
}

void ListView::contextMenuEvent(QContextMenuEvent* event)
{
    // A press of the right button has opened the menu already; the keyboard's request is ours.
    if (event->reason() == QContextMenuEvent::Keyboard)
        requestMenu();
    // Accepted whatever the reason, so that the event does not go on to the parent and open
    // another menu there.
    event->accept();
}

void ListView::keyPressEvent(QKeyEvent* event)
{
    // Leaves out the flag that marks keypad keys; with it, the exact comparisons below would fail
    // for keys of the keypad.
    const Qt::KeyboardModifiers mods =
        event->modifiers() &
        (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    const int rows = model_->rowCount();
    const int current = currentRow();
    const int key = event->key();

    // Checked before the plain arrow keys: in the setlist Ctrl with Up moves the rows, while in
    // the song list it reaches the switch below and moves only the current row.
    if (model_->isSetlist() && (key == Qt::Key_Up || key == Qt::Key_Down) &&
        (mods == Qt::AltModifier || mods == Qt::ControlModifier)) {
        emit moveRowsRequested(key == Qt::Key_Up ? -1 : 1);
        return;
    }
    // Handled before the switch, whose default case would pass the key on to the window.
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

    // The targets may lie outside the list here and are clamped further down: PageUp from row 2
    // with a page of 14 gives -12, which becomes 0. Without a current row, Up starts at the last
    // row and the other relative keys at the first.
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
        // Calls QWidget's handler on purpose and not QTableView's, which would use the key for its
        // own search or movement.
        QWidget::keyPressEvent(event); // ignored: the window's keys
        return;
    }
    // Has to come before the clamp, whose upper limit would be -1 in an empty list.
    if (rows == 0)
        return;
    // Shift extends the selection, Ctrl moves the current row alone, and any other combination,
    // such as Ctrl with Shift, does nothing.
    KeyMove how = KeyMove::select;
    if (mods == Qt::ShiftModifier)
        how = KeyMove::extend;
    else if (mods == Qt::ControlModifier)
        how = KeyMove::currentOnly;
    else if (mods != Qt::NoModifier)
        return;
    target = std::clamp(target, 0, rows - 1);
    setCurrentRow(target);
    // Sent even if the row stays the same, as with Up on the first row, where from and to are both
    // 0.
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
    // The outline is painted only while the list has the focus, so both focus handlers ask for a
    // repaint.
    viewport()->update();
}

void ListView::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    viewport()->update();
}
