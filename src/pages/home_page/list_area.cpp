/*
 * Splits the width between the lists and the song pane: a new wish or a new size runs place(),
 * which asks paneWidthFor() for the pane's share and gives the lists the rest.
 */
#include "pages/home_page/list_area.h"

#include <algorithm>

ListArea::ListArea(QWidget* lists, QWidget* pane, QWidget* parent)
    : QWidget(parent), lists_(lists), pane_(pane)
{
    lists_->setParent(this);
    pane_->setParent(this);
    pane_->hide();
    setSizePolicy(lists_->sizePolicy());
}

void ListArea::setPaneWanted(bool wanted)
{
    wanted_ = wanted;
    place();
}

int ListArea::paneWidthFor(int width, int listsWidth)
{
    // With lists needing 800, a width of 1200 gives 400, and 1050 gives 250, cut from 350; 1000
    // leaves 200, under the least width, so 0.
    const int wanted = std::clamp(width / 3, 260, mostPaneWidth);
    const int room = std::min(wanted, width - listsWidth);
    return room >= leastPaneWidth ? room : 0;
}

QSize ListArea::sizeHint() const
{
    return lists_->sizeHint();
}

QSize ListArea::minimumSizeHint() const
{
    return lists_->minimumSizeHint();
}

void ListArea::resizeEvent(QResizeEvent*)
{
    place();
}

void ListArea::place()
{
    const int lists =
        std::max({lists_->minimumSizeHint().width(), lists_->minimumWidth(), leastListsWidth});
    const int pane = wanted_ ? paneWidthFor(width(), lists) : 0;
    lists_->setGeometry(0, 0, width() - pane, height());
    if (pane > 0)
        pane_->setGeometry(width() - pane, 0, pane, height());
    pane_->setVisible(pane > 0);
}
