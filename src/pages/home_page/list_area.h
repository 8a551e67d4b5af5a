#pragma once

#include <QWidget>

// The room under the title bar: the two lists (with the line between them) and, when it is
// wanted, the song pane at their right. The pane takes a third of the width, within bounds, and
// leaves the lists at least the room they have in the narrowest window (their commands keep
// their labels): while the window is too narrow for both, the pane is left out. Without the pane
// the lists have the whole room, as if this were not here.
class ListArea : public QWidget {
    Q_OBJECT
public:
    ListArea(QWidget* lists, QWidget* pane, QWidget* parent = nullptr);

    void setPaneWanted(bool wanted);
    bool paneWanted() const { return wanted_; }

    // The pane's width in a room this wide beside lists that need at least listsWidth; 0 when
    // the pane does not fit.
    static int paneWidthFor(int width, int listsWidth);
    static constexpr int leastPaneWidth = 240;
    static constexpr int mostPaneWidth = 640;
    // The lists keep the width of the narrowest window, where the command labels stay whole.
    static constexpr int leastListsWidth = 800;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QWidget* lists_;
    QWidget* pane_;
    bool wanted_ = false;
};
