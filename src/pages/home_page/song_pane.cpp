#include "pages/home_page/song_pane.h"

#include "core/app/global_data.h"
#include "core/chart/chart_reader.h"
#include "core/chart/chart_text.h"
#include "core/chart/transpose.h"
#include "core/setlist/home_page_logic.h"
#include "pages/home_page/list_view.h"
#include "pages/theme.h"

#include <QDir>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace {

// The chart, painted where the pane's view shows it.
class ChartCanvas : public QWidget {
public:
    ChartCanvas(const chartview::Layout& layout, const chartview::Look& look, QWidget* parent)
        : QWidget(parent), layout_(layout), look_(look)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), theme::base());
        p.setRenderHint(QPainter::TextAntialiasing);
        chartview::paint(p, layout_, look_, event->rect());
    }

private:
    const chartview::Layout& layout_;
    const chartview::Look& look_;
};

} // namespace

SongPane::SongPane(std::shared_ptr<HomePageManager> hpm_, std::shared_ptr<GlobalDataManager> gdm_,
                   ListView* songs, ListView* setlist, QWidget* parent)
    : QScrollArea(parent), hpm(std::move(hpm_)), gdm(std::move(gdm_)), songs_(songs),
      setlist_(setlist), followed_(songs), look_(theme::chartLook())
{
    setObjectName(QStringLiteral("songPane"));
    setAccessibleName(tr("Song"));
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setStyleSheet(
        QStringLiteral("QScrollArea#songPane { background: %3; border: 1px solid %1; }"
                       "QScrollArea#songPane:focus { border-color: %2; }")
            .arg(theme::frameGrey().name(), theme::primary().name(), theme::base().name()));
    canvas_ = new ChartCanvas(layout_, look_, this);
    canvas_->setFocusPolicy(Qt::NoFocus);
    setWidget(canvas_);
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &SongPane::showCurrent);
    watch(songs);
    watch(setlist);
    message_ = tr("No song selected");
}

void SongPane::watch(ListView* view)
{
    // The list takes the pane's attention when it takes the keyboard or a press.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this, view] {
        if (view == followed_)
            schedule(true);
    });
    // The rows changed: the current row may stand for another entry, or the same entry with
    // another transposition, now.
    QAbstractItemModel* model = view->model();
    const auto changed = [this, view] {
        if (view == followed_)
            schedule(false);
    };
    connect(model, &QAbstractItemModel::dataChanged, this, changed);
    connect(model, &QAbstractItemModel::modelReset, this, changed);
    connect(model, &QAbstractItemModel::layoutChanged, this, changed);
    connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(model, &QAbstractItemModel::rowsMoved, this, changed);
}

bool SongPane::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) {
        ListView* view = watched == songs_ || watched == songs_->viewport() ? songs_ : setlist_;
        follow(view);
    }
    return QScrollArea::eventFilter(watched, event);
}

void SongPane::follow(ListView* view)
{
    if (view == followed_)
        return;
    followed_ = view;
    schedule(true);
}

void SongPane::schedule(bool read)
{
    // Nothing happens while the pane is hidden; showing it reads the current song.
    if (!isVisible())
        return;
    read_ = read_ || read;
    if (!timer_->isActive())
        timer_->start();
}

void SongPane::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    schedule(true);
}

bool SongPane::viewportEvent(QEvent* event)
{
    // The chart wraps to the width in sight, which a scroll bar coming or going changes too.
    if (event->type() == QEvent::Resize && isVisible() && viewport()->width() != laidOutWidth_)
        relayout();
    return QScrollArea::viewportEvent(event);
}

void SongPane::keyPressEvent(QKeyEvent* event)
{
    // The scroll area takes the arrows and the page keys; Home and End go to either end.
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Home) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    } else if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_End) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    } else {
        QScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void SongPane::showCurrent()
{
    if (!isVisible())
        return;
    const bool setlist = followed_ == setlist_;
    const QList<ListViewItem>& rows = setlist ? hpm->setlistRows : hpm->sourceRows;
    const int row = followed_->currentRow();
    SetlistItemPtr entry;
    if (row >= 0 && row < rows.size())
        entry = rows[row].item;
    // Only the entries of setlists carry a transposition; the library's songs have none.
    const int transpose = entry ? entry->transpose : 0;
    Shown now{entry,
              entry && gdm->sourcePath.size() ? QDir(gdm->sourcePath).filePath(entry->fileName)
                                              : QString(),
              transpose};
    const bool read = std::exchange(read_, false);
    if (!read && now == shown_)
        return;
    const bool other = now.item != shown_.item;
    shown_ = std::move(now);
    showEntry(entry, transpose);
    if (other)
        verticalScrollBar()->setValue(0);
}

void SongPane::showEntry(const SetlistItemPtr& entry, int transpose)
{
    chart_.reset();
    if (!entry || !entry->isSong()) {
        message_ = entry && entry->isMissing
                       //: The song pane, for a setlist line that names no song of the folder.
                       ? tr("\u201C%1\u201D names no song of this folder").arg(entry->title)
                       : tr("No song selected");
    } else if (gdm->sourcePath.isEmpty() || entry->fileName.isEmpty()) {
        message_ = tr("No song file for \u201C%1\u201D").arg(entry->title);
    } else {
        ++filesRead_;
        const chart::ChartFile file = chart::readChartFile(shown_.path, gdm->dataLayer.readOptions);
        if (file.chart) {
            chart_ = chart::transposed(*file.chart, transpose);
            message_.clear();
        } else {
            //: The song pane, when the song's file could not be read: %1 its name, %2 why.
            message_ = tr("Could not read %1: %2").arg(entry->fileName, file.error);
        }
    }
    setAccessibleName(chart_ && !chart_->info.title.trimmed().isEmpty()
                          //: The name a screen reader gives the song pane: %1 the song's title.
                          ? tr("Song: %1").arg(chart_->info.title.trimmed())
                          : tr("Song"));
    setAccessibleDescription(chart_ ? chart::factsLine(chart_->info) : message_);
    relayout();
}

void SongPane::relayout()
{
    laidOutWidth_ = viewport()->width();
    const qreal width = laidOutWidth_;
    layout_ = chart_ ? chartview::layOut(*chart_, look_, width)
                     : chartview::layOutMessage(message_, look_, width);
    canvas_->resize(int(std::ceil(std::max(layout_.width, width))), int(std::ceil(layout_.height)));
    canvas_->update();
}
