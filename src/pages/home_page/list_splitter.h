#pragma once

#include <QSplitter>

// The line between the song list and the setlist, which the user drags to give one of them more
// of the width. The left side keeps its share of the width when the window is resized.
class ListSplitter : public QSplitter {
    Q_OBJECT
public:
    ListSplitter(QWidget* left, QWidget* right, QWidget* parent = nullptr);

    // The left side's share of the width the two sides have, 0.5 for halves.
    double share() const { return share_; }
    void setShare(double share);

    // Neither side is made narrower than this.
    static constexpr int leastSideWidth = 300;

signals:
    // The user moved the line.
    void shareChanged(double share);

protected:
    QSplitterHandle* createHandle() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyShare();
    double share_ = 0.5;
};
