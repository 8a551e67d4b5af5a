/*
 * Shows a setlist full screen, one entry at a time, and turns its pages by pedal, keyboard or
 * mouse. The place is row_ and page_: forward and back move within an entry's pages and call goTo
 * at its ends, and goTo has songAt read and fit the song before the page is chosen. songAt keeps
 * its results in songs_, and paintEvent draws from there without reading files. After a turn the
 * next paint starts layOutAhead, which prepares the neighbours. A resize fits the current song
 * again.
 */
#include "pages/stage/stage_view.h"

#include "core/chart/chart_reader.h"
#include "core/chart/chart_text.h"
#include "core/chart/transpose.h"
#include "core/library/figures.h"
#include "core/setlist/stage_plan.h"
#include "pages/stage/screen_awake.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include <utility>

namespace {

struct Look {
    QColor ground, text, muted, chords, highlight;
};

Look _look(bool light)
{
    if (light)
        return {Qt::white, QColor(0x11, 0x11, 0x11), QColor(0x55, 0x5F, 0x6B),
                QColor(0x0D, 0x47, 0xA1), QColor(0xFF, 0xF1, 0x76)};
    return {Qt::black, QColor(0xF2, 0xF2, 0xF2), QColor(0xB0, 0xB8, 0xC0), QColor(0xFF, 0xC1, 0x4D),
            QColor(0x5D, 0x4A, 0x00)};
}

// Sizes are passed as parts of the window's height, and a pixel size has to be above zero, so 8 is
// the least: 200 * 0.028 is cut to 5, which becomes 8.
QFont _uiFont(qreal pixels, bool bold = false)
{
    QFont font;
    font.setPixelSize(std::max(8, int(pixels)));
    font.setBold(bold);
    return font;
}

} // namespace

// setup_ has to be initialised before reached_, which takes its length from it. setup_.now must be
// callable, since goTo and the painting ask it for the time.
StageView::StageView(Setup setup, int startRow)
    : QWidget(nullptr), setup_(std::move(setup)), reached_(setup_.rows.size()),
      awake_(new ScreenAwake(tr("Playing a setlist"), this))
{
    // Closing deletes the view and with it the ScreenAwake child, which ends the hold on the
    // screen saver.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::BlankCursor);
    // The pedal's keys as shortcuts, which know that Shift+3 and "#" are one key; held down,
    // they turn once.
    const auto addKeys = [this](const QList<QKeySequence>& keys, void (StageView::*turn)()) {
        for (const QKeySequence& keySequence : keys) {
            if (keySequence.isEmpty())
                continue;
            // A shortcut gets its key before keyPressEvent does, so a key given to the pedal loses
            // its other meaning here.
            auto* shortcut = new QShortcut(keySequence, this);
            shortcut->setAutoRepeat(false);
            connect(shortcut, &QShortcut::activated, this, turn);
        }
    };
    addKeys(setup_.forwardKeys, &StageView::forward);
    addKeys(setup_.backKeys, &StageView::back);
    // With 5 rows a start of 9 becomes 4. Without rows the inner max keeps the clamp's upper end
    // at 0, and goTo then refuses row 0.
    goTo(std::clamp(startRow, 0, std::max(0, int(setup_.rows.size()) - 1)));
}

StageView::~StageView() = default;

StageView* StageView::play(QWidget* window, Setup setup, int startRow)
{
    auto* view = new StageView(std::move(setup), startRow);
    // Noted before the view takes the focus. Both pointers turn null if their widget is deleted
    // while the view is open.
    QPointer<QWidget> focus = QApplication::focusWidget();
    QPointer<QWidget> back = window;
    connect(view, &StageView::left, window, [back, focus] {
        if (!back)
            return;
        back->activateWindow();
        back->raise();
        if (focus)
            focus->setFocus();
    });
    QScreen* screen = window->screen();
    // Screen and geometry are set before showing, so that the view fills the screen its window is
    // on and not another.
    view->setScreen(screen);
    view->setGeometry(screen->geometry());
    view->showFullScreen();
    view->activateWindow();
    view->setFocus();
    return view;
}

// At least 1, also for cards and songs that couldn't be read, so that page 0 is valid for every
// entry.
int StageView::pageCount() const
{
    const stage::Fit* f = fit();
    return f ? std::max(1, int(f->pages.size())) : 1;
}

QString StageView::counterText() const
{
    return stage::counter(setup_.rows, row_);
}

QString StageView::nextText() const
{
    return stage::nextText(setup_.rows, row_);
}

QString StageView::standingText() const
{
    if (row_ >= setup_.rows.size())
        return QString();
    return stage::standingText(setup_.rows,
                               stage::standing(setup_.rows, reached_, row_, nowInSet()));
}

// Null for a card and for a song that couldn't be read or hasn't been read yet. The pointer leads
// into songs_, so use it before songs_ changes.
const stage::Fit* StageView::fit() const
{
    const auto found = songs_.constFind(row_);
    if (found == songs_.cend() || !found->error.isEmpty())
        return nullptr;
    return &found->fit;
}

// Passes on the time of day in seconds, 72930 for 20:15:30, with the first clock time found among
// the rows, or -1 when no row has one.
qint64 StageView::nowInSet() const
{
    const QTime time = setup_.now().time();
    const int seconds = time.msecsSinceStartOfDay() / 1000;
    qint64 start = -1;
    for (const ListViewItem& r : setup_.rows) {
        if (r.clock) {
            start = *r.clock;
            break;
        }
    }
    return stage::secondsOfSet(seconds, start);
}

void StageView::forward()
{
    if (page_ + 1 < pageCount()) {
        ++page_;
        showPlace();
    } else if (row_ + 1 < setup_.rows.size()) {
        goTo(row_ + 1);
    }
}

// Turning back into the entry before opens its last page, so paging backwards meets the pages in
// reverse order.
void StageView::back()
{
    if (page_ > 0) {
        --page_;
        showPlace();
    } else if (row_ > 0) {
        goTo(row_ - 1, true);
    }
}

void StageView::goTo(int row, bool lastPage)
{
    if (row < 0 || row >= setup_.rows.size())
        return;
    row_ = row;
    // The first arrival is kept; coming back later doesn't overwrite it.
    if (!reached_[row])
        reached_[row] = nowInSet();
    if (setup_.rows[row].item->isSong())
        songAt(row);
    // songAt has to run before this, as pageCount reads the fit it makes.
    page_ = lastPage ? pageCount() - 1 : 0;
    showPlace();
    aheadWanted_ = true;
}

// Does only what is missing: the file is read while the song has neither blocks nor an error, and
// the blocks are fitted when the chart area differs from the one they were last fitted to. A file
// that failed keeps its error and isn't read again. The row must hold a song.
StageView::Song& StageView::songAt(int row)
{
    Song& song = songs_[row];
    const QSizeF area = chartArea().size();
    if (song.blocks.isEmpty() && song.error.isEmpty()) {
        const SetlistItem& item = *setup_.rows[row].item;
        chart::ChartFile file = chart::readChartFile(QDir(setup_.folder).filePath(item.fileName),
                                                     {setup_.fullChordPro});
        if (!file.chart) {
            song.error = file.error;
            return song;
        }
        // Transposed before it is cut into blocks, because a chord's name can change length, as
        // from A to Bb, and the fit has to measure the text as it is shown.
        song.blocks = stage::blocksOf(chart::transposed(*file.chart, item.transpose));
        song.fittedTo = QSizeF();
    }
    if (song.error.isEmpty() && song.fittedTo != area) {
        song.fit = stage::fitBlocks(song.blocks, area, setup_.minPoints, setup_.maxPoints);
        song.fittedTo = area;
    }
    return song;
}

void StageView::layOutAhead()
{
    // The entries either side are read and fitted while the player plays this one (after the
    // entry turned to is painted), so that a turn to them only paints.
    for (int row : {row_ + 1, row_ - 1}) {
        if (row >= 0 && row < setup_.rows.size() && setup_.rows[row].item->isSong())
            songAt(row);
    }
}

// The part of the window between header and footer. At 1920 by 1080 the margin is 38.4, the header
// 129.6 and the footer 75.6, which leaves 1843.2 by 874.8. paintEvent uses the same 0.12 and 0.07,
// so change them together.
QRectF StageView::chartArea() const
{
    const qreal h = height();
    const qreal margin = std::max(8.0, width() * 0.02);
    const qreal header = h * 0.12;
    const qreal footer = h * 0.07;
    return QRectF(margin, header, width() - 2 * margin, h - header - footer);
}

void StageView::showPlace()
{
    const SetlistItem& item = *setup_.rows[row_].item;
    // The window title takes this text apart at its blanks, the first word as the song's number
    // and the third as the count, so the form stage::counter gives can't change alone.
    const QString counter = stage::counter(setup_.rows, row_);
    QString where =
        counter.isEmpty()
            ? item.title
            //: The stage view's place: a song's title, its number and the count of songs.
            : tr("%1 (%2 of %3)")
                  .arg(item.title, counter.section(u' ', 0, 0), counter.section(u' ', 2, 2));
    //: The stage view's window title; %1 says where the set stands.
    setWindowTitle(tr("Stage \u2014 %1 \u2014 Quillory").arg(where));
    // The view paints its text itself, so this name is what tells a screen reader of a turn.
    setAccessibleName(windowTitle());
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

void StageView::keyPressEvent(QKeyEvent* event)
{
    // A held key or a pedal that repeats counts once.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    const int key = event->key();
    // The keypad modifier is left out, so that digits from the keypad count as plain ones.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && mods == Qt::NoModifier) {
        typed_ += QChar(u'0' + (key - Qt::Key_0));
        update();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !typed_.isEmpty()) {
        // The song of that number.
        const int wanted = typed_.toInt();
        typed_.clear();
        int number = 0;
        for (int i = 0; i < setup_.rows.size(); ++i) {
            // Only songs are counted: with a song, a divider and a song, typing 2 leads to row
            // index 2. A number too large for int reads as 0, which no song has; like any number
            // not found, it only clears the digits.
            if (setup_.rows[i].item->isSong() && ++number == wanted) {
                goTo(i);
                return;
            }
        }
        update();
        return;
    }
    if (key == Qt::Key_Escape) {
        if (!typed_.isEmpty()) {
            typed_.clear();
            update();
            return;
        }
        close();
        return;
    }
    // A key that gets this far ends the number being typed, so old digits can't join a later jump.
    typed_.clear();
    switch (key) {
    case Qt::Key_Space:
        mods& Qt::ShiftModifier ? back() : forward();
        return;
    case Qt::Key_PageDown:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        forward();
        return;
    case Qt::Key_PageUp:
    case Qt::Key_Left:
    case Qt::Key_Up:
        back();
        return;
    case Qt::Key_Home:
        goTo(0);
        return;
    case Qt::Key_End:
        // Without rows this asks for row -1, which goTo refuses.
        goTo(int(setup_.rows.size()) - 1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void StageView::mousePressEvent(QMouseEvent* event)
{
    const qreal x = event->position().x();
    // Of 1920 pixels, presses left of 640 turn back and right of 1280 forward; the middle third
    // does nothing.
    if (x > width() * 2.0 / 3.0)
        forward();
    else if (x < width() / 3.0)
        back();
    event->accept();
}

void StageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (setup_.rows.isEmpty())
        return;
    // The song is fitted to the new size; the page may no longer be there.
    if (setup_.rows[row_].item->isSong())
        songAt(row_);
    // On the third of three pages, a new fit with two pages moves page_ from 2 to 1, the last one.
    page_ = std::min(page_, pageCount() - 1);
    aheadWanted_ = true;
}

void StageView::closeEvent(QCloseEvent* event)
{
    // Emitted while the view still exists; the handler set up in play then gives the focus back.
    emit left();
    QWidget::closeEvent(event);
}

void StageView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const Look look = _look(setup_.light);
    p.fillRect(rect(), look.ground);
    if (setup_.rows.isEmpty())
        return;
    const SetlistItem& item = *setup_.rows[row_].item;
    const qreal h = height();
    const qreal margin = chartArea().left();

    // The header: where the set stands, the title, the facts and the note.
    const QRectF header(margin, 0, width() - 2 * margin, h * 0.12);
    p.setPen(look.muted);
    p.setFont(_uiFont(h * 0.035));
    const QString counter = counterText();
    p.drawText(header.adjusted(0, 0, 0, -header.height() / 2), Qt::AlignLeft | Qt::AlignVCenter,
               counter);
    if (item.isSong()) {
        p.drawText(header.adjusted(0, 0, 0, -header.height() / 2),
                   Qt::AlignRight | Qt::AlignVCenter, stage::facts(item));
        p.setPen(look.text);
        p.setFont(_uiFont(h * 0.045, true));
        // The title starts after the counter, measured in the counter's font, and is cut so as to
        // end at 55 percent of the header; the rest is left to the facts on the right.
        const qreal left =
            counter.isEmpty()
                ? 0
                : QFontMetricsF(_uiFont(h * 0.035)).horizontalAdvance(counter) + margin;
        p.drawText(header.adjusted(left, 0, 0, -header.height() / 2),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(p.font()).elidedText(item.title, Qt::ElideRight,
                                                      header.width() * 0.55 - left));
        if (!item.details.isEmpty()) {
            p.setPen(look.muted);
            QFont note = _uiFont(h * 0.03);
            note.setItalic(true);
            p.setFont(note);
            p.drawText(header.adjusted(0, header.height() / 2, 0, 0),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetricsF(note).elidedText(QString(item.details).replace(u'\n', u' '),
                                                      Qt::ElideRight, header.width()));
        }
    }

    // The body.
    const QRectF area = chartArea();
    if (item.isSong()) {
        const auto found = songs_.constFind(row_);
        if (found != songs_.cend())
            paintSong(p, *found, area);
    } else {
        paintCard(p, item, area);
    }

    // The footer: what comes next, the clock, how the set stands; digits typed for a jump.
    const QRectF footer(margin, h - h * 0.07, width() - 2 * margin, h * 0.07);
    p.setFont(_uiFont(h * 0.032));
    p.setPen(look.text);
    p.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter,
               typed_.isEmpty() ? nextText() : tr("Go to song %1").arg(typed_));
    p.setPen(look.muted);
    p.drawText(footer, Qt::AlignHCenter | Qt::AlignVCenter,
               setup_.now().time().toString(QStringLiteral("HH:mm")));
    p.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, standingText());
    // The flag is cleared as it is read, so one turn starts one run. The timer fires after this
    // paint has returned, so the neighbours don't delay it.
    if (std::exchange(aheadWanted_, false))
        QTimer::singleShot(0, this, &StageView::layOutAhead);
}

void StageView::paintSong(QPainter& p, const Song& song, const QRectF& area)
{
    const Look look = _look(setup_.light);
    if (!song.error.isEmpty()) {
        p.setPen(look.muted);
        p.setFont(_uiFont(height() * 0.035));
        p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, song.error);
        return;
    }
    if (song.fit.pages.isEmpty() || page_ >= song.fit.pages.size())
        return;
    const QFont font = stage::stageFont(song.fit.pointSize);
    QFont bold = font;
    bold.setBold(true);
    QFont italic = font;
    italic.setItalic(true);
    // One line height from the plain font serves all kinds of line, so rows stay level across
    // columns.
    const QFontMetricsF metrics(font);
    const qreal lineHeight = metrics.lineSpacing();
    // Equal shares are wide enough because fitBlocks allowed for the gaps: with two columns each
    // holds the widest line and at least 1.5 characters more.
    const qreal columnWidth = area.width() / std::max(1, song.fit.columns);
    const QList<stage::Column>& columns = song.fit.pages[page_];
    for (qsizetype c = 0; c < columns.size(); ++c) {
        // drawText takes the baseline, so the first line starts one ascent below the top.
        qreal y = area.top() + metrics.ascent();
        const qreal x = area.left() + c * columnWidth;
        for (int b = columns[c].first; b < columns[c].end; ++b) {
            for (const stage::Line& line : song.blocks[b].lines) {
                switch (line.kind) {
                case stage::Line::Kind::Chords:
                    p.setFont(bold);
                    p.setPen(look.chords);
                    break;
                case stage::Line::Kind::Label:
                    p.setFont(bold);
                    p.setPen(look.muted);
                    break;
                case stage::Line::Kind::Comment:
                    p.setFont(line.italic ? italic : font);
                    p.setPen(look.muted);
                    break;
                case stage::Line::Kind::Highlight:
                    p.fillRect(QRectF(x, y - metrics.ascent(), metrics.horizontalAdvance(line.text),
                                      lineHeight),
                               look.highlight);
                    p.setFont(font);
                    p.setPen(look.text);
                    break;
                default:
                    p.setFont(font);
                    p.setPen(look.text);
                }
                p.drawText(QPointF(x, y), line.text);
                y += lineHeight;
            }
        }
    }
    if (song.fit.pages.size() > 1) {
        p.setFont(_uiFont(height() * 0.028));
        p.setPen(look.muted);
        //: The page of a song on stage, as "Page 2 of 3".
        p.drawText(area, Qt::AlignRight | Qt::AlignBottom,
                   tr("Page %1 of %2").arg(page_ + 1).arg(song.fit.pages.size()));
    }
}

// Draws an entry that has no chart: the title between 15 and 50 percent of the area's height, and
// smaller text below it. A divider shows its section's songs and time, and a target when one is
// set; other entries show their details. item must be the entry of row_, since the divider's
// figures are taken from that row.
void StageView::paintCard(QPainter& p, const SetlistItem& item, const QRectF& area)
{
    const Look look = _look(setup_.light);
    const qreal h = height();
    const ListViewItem& row = setup_.rows[row_];
    QStringList lines;
    if (item.isDivider) {
        lines << tr("%n song(s), %1", nullptr, int(row.sectionSongs))
                     .arg(formatDuration(row.sectionTime));
        if (item.target > 0)
            lines << tr("Target %1").arg(formatDuration(item.target));
    } else if (!item.details.isEmpty()) {
        lines << item.details.trimmed().split(u'\n');
    }
    p.setPen(look.text);
    p.setFont(_uiFont(h * 0.09, true));
    const QRectF titleRect(area.left(), area.top() + area.height() * 0.15, area.width(),
                           area.height() * 0.35);
    p.drawText(titleRect, Qt::AlignCenter | Qt::TextWordWrap, item.title);
    p.setPen(item.isDivider ? look.muted : look.text);
    p.setFont(_uiFont(h * (item.isDivider ? 0.045 : 0.055)));
    p.drawText(
        QRectF(area.left(), titleRect.bottom(), area.width(), area.bottom() - titleRect.bottom()),
        Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, lines.join(u'\n'));
}
