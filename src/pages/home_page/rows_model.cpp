#include "pages/home_page/rows_model.h"

#include "core/chart/transpose.h"
#include "core/library/figures.h"
#include "core/setlist/gig_plan.h"
#include "core/setlist/home_page_logic.h"
#include "pages/theme.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <utility>

QString visiblePart(const QString& text)
{
    constexpr qsizetype visibleLength = 2000;
    if (text.size() <= visibleLength)
        return text;
    qsizetype n = visibleLength;
    if (text[n - 1].isHighSurrogate())
        --n; // never half a character
    return text.first(n);
}

RowsModel::RowsModel(std::shared_ptr<HomePageManager> manager,
                     std::shared_ptr<GlobalDataManager> global, bool setlist, QObject* parent)
    : QAbstractTableModel(parent), manager_(std::move(manager)), global_(std::move(global)),
      setlist_(setlist), shown_(rows()), colors_(global_->showColors)
{
    makeLayout();
}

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
    clock_ = setlist_ && manager_->plan.start >= 0;
    if (clock_)
        layout_.push_back(clock);
}

const QList<ListViewItem>& RowsModel::rows() const
{
    return setlist_ ? manager_->setlistRows : manager_->sourceRows;
}

int RowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown_.size());
}

int RowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(layout_.size());
}

QVariant RowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= shown_.size())
        return QVariant();
    const ListViewItem& row = shown_[index.row()];
    const SetlistItem& item = *row.item;
    const Column column = columnAt(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return displayText(row, column);
    case Qt::TextAlignmentRole:
        return int((column == title || column == artist ? Qt::AlignLeft : Qt::AlignHCenter) |
                   Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return colors(row, column).first;
    case Qt::ForegroundRole:
        return colors(row, column).second;
    case Qt::ToolTipRole:
        return toolTip(row, column);
    case Qt::AccessibleDescriptionRole:
        // A screen reader reads the note with the row, as the pointer's tip shows it.
        if (setlist_ && (item.isSong() || item.isMissing) && !item.details.isEmpty())
            return tr("Note: %1").arg(visiblePart(item.details));
        return QVariant();
    case NoteRole:
        return setlist_ && column == title && (item.isSong() || item.isMissing) &&
               !item.details.isEmpty();
    case MissingRole:
        return setlist_ && column == number && item.isMissing;
    default:
        return QVariant();
    }
}

QString RowsModel::displayText(const ListViewItem& row, Column column) const
{
    const SetlistItem& item = *row.item;
    const auto positive = [](qint64 n) { return n < 1 ? QString() : QString::number(n); };
    switch (column) {
    case number:
        return row.number ? QString::number(*row.number) : QStringLiteral(" ");
    case title:
        return visiblePart(item.title);
    case artist:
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
        return visiblePart(chart::keyInSet(item.key, item.transpose));
    case capo:
        return positive(item.capo);
    case time:
        return visiblePart(item.time);
    case clock:
        return row.clock ? gig::formatClock(*row.clock) : QString();
    }
    return QString();
}

std::pair<QColor, QColor> RowsModel::colors(const ListViewItem& row, Column column) const
{
    const SetlistItem& item = *row.item;
    // Each rule overrides the one before.
    QColor background = theme::songColor(item.color).value_or(theme::base());
    QColor text = theme::text();
    if (column == number)
        return {theme::base(), text}; // the drag handle keeps its look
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
    if (setlist_ && item.isDivider && column == tempo) {
        const gig::Fit fit = gig::fit(row.sectionTime, item.target);
        if (fit == gig::Fit::over || fit == gig::Fit::under) {
            background = fit == gig::Fit::over ? theme::overRed : theme::underBlue;
            text = theme::onColor;
        }
    }
    return {background, text};
}

QVariant RowsModel::toolTip(const ListViewItem& row, Column column) const
{
    const SetlistItem& item = *row.item;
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
        return visiblePart(column == title ? item.title : item.artist) + QStringLiteral("\n\n") +
               tr("Note: %1").arg(visiblePart(item.details));
    if (column == key && item.transpose != 0) {
        const QString from = item.key.isEmpty() ? tr("its key") : visiblePart(item.key);
        if (item.transpose > 0)
            //: %1 is the song's key in its file (or "its key"); %n counts semitones.
            return tr("Moved from %1 up %n semitone(s) in this setlist; the song file stays as it "
                      "is",
                      nullptr, item.transpose)
                .arg(from);
        //: %1 is the song's key in its file (or "its key"); %n counts semitones.
        return tr("Moved from %1 down %n semitone(s) in this setlist; the song file stays as it is",
                  nullptr, -item.transpose)
            .arg(from);
    }
    if ((column == title || column == artist) && !item.isDivider)
        return visiblePart(column == title ? item.title : item.artist);
    return QVariant();
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    const Column column = columnAt(section);
    if (role == Qt::DisplayRole) {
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

namespace {

// Whether a holds from aFrom on the same count entries as b from bFrom.
bool _sameEntries(const QList<ListViewItem>& a, qsizetype aFrom, const QList<ListViewItem>& b,
                  qsizetype bFrom, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i) {
        if (a[aFrom + i].item != b[bFrom + i].item)
            return false;
    }
    return true;
}

// Whether a and b hold the same entries from `from` on for count rows, in any order. Sums and
// mixes of the entries' addresses decide it without sorting; two different sets that agree on
// all three would only be announced as a new order instead of a removal and an insertion, which
// the views handle alike.
bool _sameSetOfEntries(const QList<ListViewItem>& a, const QList<ListViewItem>& b, qsizetype from,
                       qsizetype count)
{
    quint64 sumA = 0, sumB = 0, xorA = 0, xorB = 0, mixA = 0, mixB = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const auto x = quint64(quintptr(a[i].item.get()));
        const auto y = quint64(quintptr(b[i].item.get()));
        sumA += x;
        sumB += y;
        xorA ^= x;
        xorB ^= y;
        mixA += x * 0x9E3779B97F4A7C15ull ^ (x >> 29);
        mixB += y * 0x9E3779B97F4A7C15ull ^ (y >> 29);
    }
    return sumA == sumB && xorA == xorB && mixA == mixB;
}

} // namespace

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
    const qsizetype before = shown_.size();
    const qsizetype after = now.size();
    // The rows that kept their entries at both ends; what lies between changed its structure.
    // Read through a const view: a read must not detach the rows shared with the logic.
    const QList<ListViewItem>& shown = shown_;
    const qsizetype common = std::min(before, after);
    qsizetype head = 0;
    while (head < common && shown[head].item == now[head].item)
        ++head;
    qsizetype tail = 0;
    while (tail < common - head && shown[before - 1 - tail].item == now[after - 1 - tail].item)
        ++tail;
    announceMiddle(now, head, before - head - tail, after - head - tail);
    shown_ = now; // shares the logic's list until one of them changes
    colors_ = global_->showColors;
}

void RowsModel::announceMiddle(const QList<ListViewItem>& now, qsizetype head, qsizetype oldMiddle,
                               qsizetype newMiddle)
{
    const QList<ListViewItem>& shown = shown_; // reads that keep the rows shared
    if (oldMiddle == 0 && newMiddle == 0) {
        announceChangedRows(now, 0, now.size());
    } else if (oldMiddle == newMiddle && oldMiddle > 1 &&
               _sameEntries(shown, head + 1, now, head, oldMiddle - 1) &&
               shown[head].item == now[head + oldMiddle - 1].item) {
        // One row moved down, behind the others of the middle.
        beginMoveRows({}, int(head), int(head), {}, int(head + oldMiddle));
        shown_.move(head, head + oldMiddle - 1);
        endMoveRows();
        announceChangedRows(now, 0, now.size());
    } else if (oldMiddle == newMiddle && oldMiddle > 1 &&
               _sameEntries(shown, head, now, head + 1, oldMiddle - 1) &&
               shown[head + oldMiddle - 1].item == now[head].item) {
        // One row moved up, in front of the others.
        beginMoveRows({}, int(head + oldMiddle - 1), int(head + oldMiddle - 1), {}, int(head));
        shown_.move(head + oldMiddle - 1, head);
        endMoveRows();
        announceChangedRows(now, 0, now.size());
    } else if (oldMiddle == newMiddle && _sameSetOfEntries(shown_, now, head, oldMiddle)) {
        // The same rows in another order: a sort. The rows shown before are let go once the
        // window has painted the new order: freeing 20,000 rows is time the user would wait.
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        retired_ = std::exchange(shown_, now);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        QTimer::singleShot(0, this, [this] { retired_ = {}; });
    } else {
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
                shown_.insert(head, newMiddle, now[head]);
                std::copy(now.begin() + head, now.begin() + head + newMiddle,
                          shown_.begin() + head);
            }
            endInsertRows();
        }
        announceChangedRows(now, 0, now.size());
    }
}

void RowsModel::resetRows()
{
    beginResetModel();
    shown_ = rows();
    colors_ = global_->showColors;
    endResetModel();
}

void RowsModel::beginReplaceRows()
{
    beginResetModel();
    shown_ = {};
}

void RowsModel::endReplaceRows()
{
    shown_ = rows();
    colors_ = global_->showColors;
    endResetModel();
}

void RowsModel::announceChangedRows(const QList<ListViewItem>& now, qsizetype from, qsizetype to)
{
    const int lastColumn = columnCount() - 1;
    if (colors_ != global_->showColors) {
        shown_ = now;
        if (to > from)
            emit dataChanged(index(int(from), 0), index(int(to - 1), lastColumn));
        return;
    }
    // Rows still shared with the logic's cannot differ; reading them must not make a copy.
    if (shown_.constData() == now.constData() && shown_.size() == now.size())
        return;
    // Runs of rows whose marks or figures differ, one signal each.
    const QList<ListViewItem>& shown = shown_;
    for (qsizetype i = from; i < to;) {
        if (shown[i] == now[i]) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < to && !(shown[end] == now[end]))
            ++end;
        std::copy(now.begin() + i, now.begin() + end, shown_.begin() + i);
        emit dataChanged(index(int(i), 0), index(int(end - 1), lastColumn));
        i = end;
    }
}
