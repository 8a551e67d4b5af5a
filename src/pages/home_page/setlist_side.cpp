#include "pages/home_page/setlist_side.h"

#include "core/library/figures.h"
#include "core/setlist/gig_plan.h"
#include "core/setlist/set_shape.h"
#include "pages/home_page/cell_delegate.h"
#include "pages/home_page/command_bar.h"
#include "pages/home_page/list_view.h"
#include "pages/home_page/notice_bar.h"
#include "pages/home_page/rows_model.h"
#include "pages/home_page/shape_strip.h"
#include "pages/theme.h"
#include "pages/widgets.h"

#include <QEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QToolTip>
#include <QVBoxLayout>

SetlistSide::SetlistSide(std::shared_ptr<HomePageManager> hpm,
                         std::shared_ptr<GlobalDataManager> gdm, const SetlistActions* actions,
                         QWidget* parent)
    : QWidget(parent), hpm(std::move(hpm)), gdm(std::move(gdm))
{
    model_ = new RowsModel(this->hpm, this->gdm, true, this);
    // The two halves share the width equally, whatever their contents would ask for.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(8, 8, 8, 8);
    col->setSpacing(0);
    commandBar_ = new CommandBar(actions, this);
    col->addWidget(commandBar_);
    col->addSpacing(15);
    notice_ = new NoticeBar(this);
    col->addWidget(notice_);

    view_ = new ListView(model_, this);
    view_->setObjectName(QStringLiteral("setlist"));
    col->addWidget(view_, 1);
    notice_->setNextFocus(view_);
    // What the pointer's tip tells, the keyboard reads with F1.
    auto* tipKey =
        new QShortcut(QKeySequence(Qt::Key_F1), view_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(tipKey, &QShortcut::activated, this, &SetlistSide::showRowTip);
    shapeStrip_ = new ShapeStrip(this);
    shapeStrip_->setVisible(this->gdm->settings.showShape);
    connect(shapeStrip_, &ShapeStrip::songClicked, this, &SetlistSide::rowChosen);
    col->addSpacing(5);
    col->addWidget(shapeStrip_);
    col->addSpacing(5);
    auto* hint =
        new ClickLabel(tr("--- move songs by dragging number column, remove with DEL ---"), this);
    hint->setFont(theme::condensed(10, QFont::Normal, true));
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(theme::mutedText().name()));
    hint->setAlignment(Qt::AlignCenter);
    connect(hint, &ClickLabel::clicked, this, &SetlistSide::hintClicked);
    col->addWidget(hint);
    col->addSpacing(8);
    summary_ = new ClickLabel(QString(), this);
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setToolTip(tr("Click to set when the setlist starts and how long it should run"));
    connect(summary_, &ClickLabel::clicked, this, &SetlistSide::planRequested);
    summary_->setFont(theme::condensed(10));
    // With a target and a start time the line is long: in a narrow window it goes on below.
    summary_->setWordWrap(true);
    summary_->installEventFilter(this);
    col->addWidget(summary_);
    // The left side's skipped-files line has the same height as this gap.
}

void SetlistSide::calcWidths()
{
    const QList<ListViewItem>& rows = hpm->setlistRows;
    titleWidth =
        measureColumn(rows.size(), [&](qsizetype i) { return QStringView(rows[i].item->title); });
    artistWidth =
        measureColumn(rows.size(), [&](qsizetype i) { return QStringView(rows[i].item->artist); });
    view_->setTextWidths(titleWidth, artistWidth);
}

void SetlistSide::refresh()
{
    // The rows change under the scroll position, which stays.
    const int scroll = view_->verticalScrollBar()->value();
    model_->refresh();
    view_->verticalScrollBar()->setValue(scroll);
    refreshSummary();
    shapeStrip_->setVisible(gdm->settings.showShape);
    if (shapeStrip_->isVisibleTo(window()))
        shapeStrip_->setShape(setShape(hpm->setlistRows), hpm->setlistRows);
}

void SetlistSide::showRowTip()
{
    const int row = view_->currentRow();
    if (row < 0)
        return;
    int column = 0;
    while (column < model_->columnCount() && model_->columnAt(column) != RowsModel::title)
        ++column;
    const QModelIndex cell = model_->index(row, column);
    QString tip = cell.data(Qt::ToolTipRole).toString();
    if (tip.isEmpty())
        tip = cell.data(Qt::DisplayRole).toString();
    const SetlistItem& item = *hpm->setlistRows[row].item;
    if ((item.isSong() || item.isMissing) && item.details.isEmpty())
        //: Said on F1 for a setlist entry that has no note (a remark, not a musical note).
        tip += QStringLiteral("\n\n") + tr("No note");
    view_->scrollTo(cell);
    const QRect rect = view_->visualRect(cell);
    QToolTip::showText(view_->viewport()->mapToGlobal(rect.bottomLeft() + QPoint(8, 0)), tip,
                       view_);
}

void SetlistSide::refreshSummary()
{
    QString summary = tr("%1 songs; running time: %2")
                          .arg(QString::number(hpm->songCount), formatDuration(hpm->runningTime));
    if (gdm->settings.timeBetween > 0)
        summary += u'(' + formatDuration(hpm->totalDuration) + u')';
    if (hpm->plan.target <= 0 && hpm->plan.start < 0) {
        summary_->setTextFormat(Qt::PlainText);
        summary_->setText(summary);
        return;
    }
    // The plan after the figures: the target with how far off it is, and the clock times. A
    // line that wraps does so before a separator, which then leads the next line.
    const QString separator = QStringLiteral("&nbsp; \u00b7&nbsp;&nbsp;");
    summary = summary.toHtmlEscaped();
    if (hpm->plan.target > 0) {
        const gig::Fit fit = gig::fit(hpm->runningTime, hpm->plan.target);
        const QString off = gig::fitText(hpm->runningTime, hpm->plan.target);
        //: %1 is the setlist's target length, %2 how far the setlist is from it.
        summary +=
            separator +
            tr("target %1: %2")
                .arg(formatDuration(hpm->plan.target),
                     fit == gig::Fit::within
                         ? off
                         : QStringLiteral("<span style=\"background:%1; color:white;\">"
                                          "&nbsp;%2&nbsp;</span>")
                               .arg((fit == gig::Fit::over ? theme::overRed : theme::underBlue)
                                        .name(),
                                    off));
    }
    if (hpm->plan.start >= 0 && hpm->endClock)
        summary += separator + gig::formatClock(hpm->plan.start) + u'\u2013' +
                   gig::formatClock(*hpm->endClock);
    summary_->setTextFormat(Qt::RichText);
    summary_->setText(summary);
}

bool SetlistSide::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == summary_ && event->type() == QEvent::Resize)
        emit summaryHeightChanged(summary_->height());
    return QWidget::eventFilter(watched, event);
}
