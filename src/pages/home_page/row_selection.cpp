/*
 * Turns mouse presses and key moves into select and unselect calls on the logic object. The flag
 * setlist picks the list that is acted on, and its negation the other one, which loses its
 * selection and its anchor whenever a press or move takes effect. A result of false means that
 * nothing was changed.
 */
#include "pages/home_page/row_selection.h"

#include "core/setlist/home_page_logic.h"

namespace {

// The classes of a press by the modifier keys held.
enum class Press { plain, controlOnly, shiftOnly, other };

Press pressClass(Qt::KeyboardModifiers m)
{
    // Drops other bits, such as the one for the keypad, which would otherwise turn a plain press
    // into another class.
    m &= Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;
    if (m == Qt::NoModifier)
        return Press::plain;
    if (m == Qt::ControlModifier)
        return Press::controlOnly;
    if (m == Qt::ShiftModifier)
        return Press::shiftOnly;
    return Press::other;
}

} // namespace

void RowSelection::selectRow(bool setlist, int row)
{
    setlist ? hpm_.songSelect(row) : hpm_.sourceSelect(row);
}

void RowSelection::selectRange(bool setlist, int from, int to)
{
    setlist ? hpm_.songSelectBetween(from, to) : hpm_.sourceSelectBetween(from, to);
}

void RowSelection::unselectList(bool setlist)
{
    setlist ? hpm_.songUnselectAll() : hpm_.sourceUnselectAll();
}

bool RowSelection::pressRow(bool setlist, int i, Qt::KeyboardModifiers modifiers)
{
    // No row at all (the keyboard's menu of an empty setlist): nothing to press.
    if (i < 0 || i >= (setlist ? hpm_.setlistRows : hpm_.sourceRows).size())
        return false;
    const bool selected = (setlist ? hpm_.setlistRows : hpm_.sourceRows)[i].selected;
    qint64& anchor = this->anchorOf(setlist);
    switch (pressClass(modifiers)) {
    case Press::plain:
        unselectList(!setlist);
        // A plain press on a selected row keeps the whole selection of its list and the anchor;
        // only the other list is cleared.
        if (!selected) {
            unselectList(setlist);
            selectRow(setlist, i);
            anchor = i;
        }
        break;
    case Press::controlOnly:
        unselectList(!setlist);
        if (selected) {
            setlist ? hpm_.songUnselect(i) : hpm_.sourceUnselect(i);
            // The row taken out may be the anchor, so a later Shift press must not range from it.
            anchor = -1;
        } else {
            selectRow(setlist, i);
            anchor = i;
        }
        break;
    case Press::shiftOnly:
        // Checked before anything is cleared: without an anchor, a Shift press on a selected row
        // leaves both lists as they are.
        if (anchor < 0 && selected)
            return false;
        unselectList(!setlist);
        unselectList(setlist);
        if (anchor < 0) {
            selectRow(setlist, i);
            anchor = i;
        } else {
            // The anchor stays, so the next Shift press ranges from the same row: with anchor 3,
            // pressing 7 and then 1 selects between 3 and 7, then between 3 and 1.
            selectRange(setlist, int(anchor), i);
        }
        break;
    case Press::other:
        return false;
    }
    this->anchorOf(!setlist) = -1;
    return true;
}

bool RowSelection::moveByKey(bool setlist, int from, int to, ListView::KeyMove how)
{
    qint64& anchor = this->anchorOf(setlist);
    switch (how) {
    case ListView::KeyMove::select: // as a plain click on a row that is not selected
        unselectList(!setlist);
        unselectList(setlist);
        selectRow(setlist, to);
        anchor = to;
        break;
    case ListView::KeyMove::extend: // as a Shift-click, from the anchor or the row left
        unselectList(!setlist);
        unselectList(setlist);
        // With no row left behind (from is -1) and a move to row 4, the anchor becomes 4 and the
        // range is that one row. Further moves keep the anchor.
        if (anchor < 0)
            anchor = from < 0 ? to : from;
        selectRange(setlist, int(anchor), to);
        break;
    case ListView::KeyMove::currentOnly:
        return false;
    }
    this->anchorOf(!setlist) = -1;
    return true;
}

bool RowSelection::selectWholeList(bool setlist)
{
    const qsizetype n = (setlist ? hpm_.setlistRows : hpm_.sourceRows).size();
    if (n == 0)
        return false;
    unselectList(!setlist);
    selectRange(setlist, 0, int(n - 1));
    // No single row was pressed, so neither list keeps an anchor; a Shift press on a selected row
    // then changes nothing.
    sourceAnchor = setlistAnchor = -1;
    return true;
}

void RowSelection::clearList(bool setlist)
{
    // Unlike a press, this leaves the other list's selection and anchor alone.
    unselectList(setlist);
    anchorOf(setlist) = -1;
}
