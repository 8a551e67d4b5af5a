#pragma once

#include "core/chart/chart.h"
#include "core/library/song_lists.h"
#include "paper/chart_view.h"

#include <QScrollArea>

#include <memory>
#include <optional>

class GlobalDataManager;
class HomePageManager;
class ListView;
class QTimer;

// The chart of the current song beside the setlist: the current row of the list that had the
// keyboard or the pointer last, a setlist entry moved by its transposition. The song file is
// read when its row becomes current, never while the pane is hidden, and at most once in a
// turn of the event loop, after the list has repainted: holding an arrow key reads only the rows
// the list stops on. The pane takes the keyboard (Tab), which scrolls it.
class SongPane : public QScrollArea {
    Q_OBJECT
public:
    SongPane(std::shared_ptr<HomePageManager> hpm, std::shared_ptr<GlobalDataManager> gdm,
             ListView* songs, ListView* setlist, QWidget* parent = nullptr);

    // The chart shown, or nothing with the grey text shown instead.
    const std::optional<chart::Chart>& chart() const { return chart_; }
    QString message() const { return message_; }
    const chartview::Layout& chartLayout() const { return layout_; }
    // The list the pane follows.
    ListView* followedList() const { return followed_; }
    // How many song files the pane has read.
    int filesRead() const { return filesRead_; }

    // The folder was read again: the current song's file is read anew.
    void folderRead() { schedule(true); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void watch(ListView* view);
    void follow(ListView* view);
    // Asks for an update in the next turn of the event loop; read: the file is read even when
    // the entry is the one shown.
    void schedule(bool read);
    void showCurrent();
    void showEntry(const SetlistItemPtr& entry, int transpose);
    void relayout();

    std::shared_ptr<HomePageManager> hpm;
    std::shared_ptr<GlobalDataManager> gdm;
    ListView* songs_;
    ListView* setlist_;
    ListView* followed_;
    QWidget* canvas_;
    QTimer* timer_;
    bool read_ = false;
    // What is shown, to know when a change of the rows leaves it as it is.
    struct Shown {
        SetlistItemPtr item; // kept, so that no other entry takes its place
        QString path;
        int transpose = 0;
        bool operator==(const Shown&) const = default;
    } shown_;
    std::optional<chart::Chart> chart_;
    QString message_;
    chartview::Look look_;
    chartview::Layout layout_;
    int filesRead_ = 0;
    int laidOutWidth_ = -1;
};
