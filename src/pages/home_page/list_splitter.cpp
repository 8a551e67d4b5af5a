/*
 * Keeps two widgets side by side at a remembered share of the width. A drag of the handle ends in
 * splitterMoved, which turns the two sizes into share_ and emits shareChanged. A resize or
 * setShare goes the other way: applyShare turns share_ into pixel sizes.
 */
#include "pages/home_page/list_splitter.h"

#include "pages/theme.h"

#include <QPainter>
#include <QSplitterHandle>

#include <algorithm>

namespace {

// A handle wide enough to take hold of, drawn as the thin line between the lists. A double
// click gives both lists half again.
class LineHandle : public QSplitterHandle {
public:
    LineHandle(ListSplitter* splitter) : QSplitterHandle(Qt::Horizontal, splitter), owner_(splitter)
    {
        setToolTip(ListSplitter::tr(
            "Drag to give one of the lists more room; double-click to give each half"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(theme::frameGrey());
        const int x = width() / 2;
        p.drawLine(x, 0, x, height());
    }
    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        // setShare emits no signal, so the handle reports the new share itself, as a drag does.
        owner_->setShare(0.5);
        emit owner_->shareChanged(owner_->share());
    }

private:
    ListSplitter* owner_;
};

} // namespace

ListSplitter::ListSplitter(QWidget* left, QWidget* right, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent)
{
    setChildrenCollapsible(false);
    setHandleWidth(5);
    for (QWidget* side : {left, right}) {
        side->setMinimumWidth(leastSideWidth);
        // addWidget asks createHandle for the handle, which is why the line between the sides is a
        // LineHandle.
        addWidget(side);
    }
    connect(this, &QSplitter::splitterMoved, this, [this] {
        const QList<int> s = sizes();
        if (s.size() != 2 || s[0] + s[1] <= 0)
            return;
        share_ = double(s[0]) / (s[0] + s[1]);
        emit shareChanged(share_);
    });
}

QSplitterHandle* ListSplitter::createHandle()
{
    return new LineHandle(this);
}

void ListSplitter::setShare(double share)
{
    share_ = std::clamp(share, 0.0, 1.0);
    applyShare();
}

void ListSplitter::resizeEvent(QResizeEvent* event)
{
    QSplitter::resizeEvent(event);
    applyShare();
}

void ListSplitter::applyShare()
{
    // The splitter keeps each side within its least width.
    const int room = width() - handleWidth();
    if (room <= 0 || count() != 2)
        return;
    // The right side gets the remainder, so rounding loses no pixel: a room of 801 at share 0.25
    // gives 200 and 601.
    const int left = qRound(room * share_);
    setSizes({left, room - left});
}
