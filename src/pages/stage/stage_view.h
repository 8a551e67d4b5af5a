#pragma once

#include "core/setlist/list_rows.h"
#include "pages/stage/stage_layout.h"

#include <QDateTime>
#include <QHash>
#include <QKeySequence>
#include <QWidget>

#include <functional>
#include <optional>

class ScreenAwake;

// The setlist played on stage: one entry at a time over the whole screen, a song's chart fitted
// to it, dividers and instructions as cards, with where the set stands in a header and what
// comes next in a footer. Keys and pedals turn the pages; nothing of it changes the setlist.
class StageView : public QWidget {
    Q_OBJECT
public:
    struct Setup {
        QList<ListViewItem> rows; // the setlist as the window shows it, with its clock times
        QString folder;           // where the songs' files are
        bool fullChordPro = false;
        bool light = false; // dark text on white instead of light text on black
        qreal minPoints = 18;
        qreal maxPoints = 40;
        // Keys that turn forward and back besides the usual ones (a pedal's).
        QList<QKeySequence> forwardKeys;
        QList<QKeySequence> backKeys;
        // The clock; the tests set one of their own.
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    };

    StageView(Setup setup, int startRow);
    // Opens the view full screen on the screen the window is on; leaving it gives the keyboard
    // back to the window where it was.
    static StageView* play(QWidget* window, Setup setup, int startRow);
    ~StageView() override;

    int row() const { return row_; }
    int page() const { return page_; }
    int pageCount() const;
    // What the view shows now, as its header and footer say it.
    QString counterText() const;
    QString nextText() const;
    QString standingText() const;
    // The fit of the song shown (nothing for a divider or instruction, or a chart that could
    // not be read).
    const stage::Fit* fit() const;

    // One step forward or back: the next page of the song, else the next entry.
    void forward();
    void back();
    // To the row, at its first page (or its last, coming back).
    void goTo(int row, bool lastPage = false);

signals:
    // The player left (Escape): the view closes itself.
    void left();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Song {
        QString error; // why the chart could not be read
        QList<stage::Block> blocks;
        stage::Fit fit;
        QSizeF fittedTo;
    };
    Song& songAt(int row);
    void layOutAhead();
    QRectF chartArea() const;
    qint64 nowInSet() const;
    void showPlace();
    void paintSong(QPainter& p, const Song& song, const QRectF& area);
    void paintCard(QPainter& p, const SetlistItem& item, const QRectF& area);

    Setup setup_;
    int row_ = 0;
    int page_ = 0;
    QString typed_;            // digits typed towards a jump, until Return
    bool aheadWanted_ = false; // the entries either side wait to be laid out after a paint
    QList<std::optional<qint64>> reached_;
    QHash<int, Song> songs_;
    ScreenAwake* awake_;
};
