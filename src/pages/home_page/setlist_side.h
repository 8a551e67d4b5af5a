#pragma once

#include "core/setlist/home_page_logic.h"

#include <QWidget>

#include <memory>

class ClickLabel;
class CommandBar;
class ListView;
class NoticeBar;
class RowsModel;
class SetlistActions;
class ShapeStrip;

// The right side of the window: the command bar, the notice of outside changes, the setlist, the
// shape strip, the hint and the summary line with the figures and the plan. Clicks that choose
// something are said with signals; the window acts on them.
class SetlistSide : public QWidget {
    Q_OBJECT
public:
    SetlistSide(std::shared_ptr<HomePageManager> hpm, std::shared_ptr<GlobalDataManager> gdm,
                const SetlistActions* actions, QWidget* parent);

    ListView* view() const { return view_; }
    RowsModel* model() const { return model_; }
    CommandBar* commandBar() const { return commandBar_; }
    NoticeBar* notice() const { return notice_; }

    // The widths of the Title and Artist texts of the setlist.
    double titleWidth = 100;
    double artistWidth = 100;
    void calcWidths();

    // Redraws the rows (keeping the scroll position), the summary and the shape strip.
    void refresh();

signals:
    // A song of the shape strip was clicked.
    void rowChosen(int row);
    void hintClicked();
    // The summary was clicked: the start time and target.
    void planRequested();
    // The summary line's height changed (it wraps in a narrow window).
    void summaryHeightChanged(int height);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshSummary();
    // F1 on the setlist: the current row's tip (its note, or that it has none) beside the row.
    void showRowTip();

    std::shared_ptr<HomePageManager> hpm;
    std::shared_ptr<GlobalDataManager> gdm;
    RowsModel* model_;
    ListView* view_;
    CommandBar* commandBar_;
    NoticeBar* notice_;
    ShapeStrip* shapeStrip_;
    ClickLabel* summary_;
};
