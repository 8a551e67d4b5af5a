#include "pages/home_page/row_selection.h"

#include "core/setlist/home_page_logic.h"

namespace {

// The classes of a press by the modifier keys held.
enum class Press { plain, controlOnly, shiftOnly, other };

Press pressClass(Qt::KeyboardModifiers m)
{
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

void RowSelection::select(bool setlist, int row)
{
    setlist ? hpm_.songSelect(row) : hpm_.sourceSelect(row);
}

void RowSelection::selectBetween(bool setlist, int from, int to)
{
    setlist ? hpm_.songSelectBetween(from, to) : hpm_.sourceSelectBetween(from, to);
}

void RowSelection::unselectAll(bool setlist)
{
    setlist ? hpm_.songUnselectAll() : hpm_.sourceUnselectAll();
}

bool RowSelection::press(bool setlist, int i, Qt::KeyboardModifiers modifiers)
{
    const bool selected = (setlist ? hpm_.setlistRows : hpm_.sourceRows)[i].selected;
    qint64& anchor = this->anchor(setlist);
    switch (pressClass(modifiers)) {
    case Press::plain:
        unselectAll(!setlist);
        if (!selected) {
            unselectAll(setlist);
            select(setlist, i);
            anchor = i;
        }
        break;
    case Press::controlOnly:
        unselectAll(!setlist);
        if (selected) {
            setlist ? hpm_.songUnselect(i) : hpm_.sourceUnselect(i);
            anchor = -1;
        } else {
            select(setlist, i);
            anchor = i;
        }
        break;
    case Press::shiftOnly:
        if (anchor < 0 && selected)
            return false;
        unselectAll(!setlist);
        unselectAll(setlist);
        if (anchor < 0) {
            select(setlist, i);
            anchor = i;
        } else {
            selectBetween(setlist, int(anchor), i);
        }
        break;
    case Press::other:
        return false;
    }
    this->anchor(!setlist) = -1;
    return true;
}

bool RowSelection::keyMove(bool setlist, int from, int to, ListView::KeyMove how)
{
    qint64& anchor = this->anchor(setlist);
    switch (how) {
    case ListView::KeyMove::select: // as a plain click on a row that is not selected
        unselectAll(!setlist);
        unselectAll(setlist);
        select(setlist, to);
        anchor = to;
        break;
    case ListView::KeyMove::extend: // as a Shift-click, from the anchor or the row left
        unselectAll(!setlist);
        unselectAll(setlist);
        if (anchor < 0)
            anchor = from < 0 ? to : from;
        selectBetween(setlist, int(anchor), to);
        break;
    case ListView::KeyMove::currentOnly:
        return false;
    }
    this->anchor(!setlist) = -1;
    return true;
}

bool RowSelection::selectAll(bool setlist)
{
    const qsizetype n = (setlist ? hpm_.setlistRows : hpm_.sourceRows).size();
    if (n == 0)
        return false;
    unselectAll(!setlist);
    selectBetween(setlist, 0, int(n - 1));
    sourceAnchor = setlistAnchor = -1;
    return true;
}

void RowSelection::clear(bool setlist)
{
    unselectAll(setlist);
    anchor(setlist) = -1;
}
