#pragma once

#include "pages/home_page/list_view.h"

#include <QtGlobal>

class HomePageManager;

// The rules of pressing rows in the two lists, the same for both with the lists' roles
// exchanged: a selection lives in one list at a time, and Shift ranges from the anchor, the row
// last pressed alone. The selection itself is the logic object's; the anchors are kept here.
// Each step says whether the window must redraw.
class RowSelection {
public:
    explicit RowSelection(HomePageManager& hpm) : hpm_(hpm) {}

    // The rows that Shift ranges from in the song list and in the setlist; -1 for none.
    qint64 sourceAnchor = -1;
    qint64 setlistAnchor = -1;

    // A click on row with the modifier keys held.
    bool pressRow(bool setlist, int row, Qt::KeyboardModifiers modifiers);
    // The keyboard moved the current row from one row to another.
    bool moveByKey(bool setlist, int from, int to, ListView::KeyMove how);
    bool selectWholeList(bool setlist);
    // Nothing selected in that list, and no anchor.
    void clearList(bool setlist);

private:
    qint64& anchorOf(bool setlist) { return setlist ? setlistAnchor : sourceAnchor; }
    void selectRow(bool setlist, int row);
    void selectRange(bool setlist, int from, int to);
    void unselectList(bool setlist);

    HomePageManager& hpm_;
};
