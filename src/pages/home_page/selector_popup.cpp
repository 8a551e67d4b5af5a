/*
 * Offers a list of entries in a pop-up, narrows it as the user types and reports the value of the
 * entry chosen. Typed text runs from the field through narrow to the model's setFilter, which
 * rebuilds the list of shown rows; a click, Return or a call of choose ends in chooseRow, which
 * closes the pop-up and emits the value. The keyboard focus stays in the field, so an event filter
 * on it turns the movement keys into moves of the list's current row, which the mouse sets too.
 * Entries are set before the pop-up opens, because open takes its width from what setEntries
 * measured.
 */
#include "pages/home_page/selector_popup.h"

#include "core/library/song_search.h"
#include "pages/theme.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The size hint, the pop-up's height and the Page Up and Page Down step all use this figure, so
// they agree on how many rows fit.
constexpr int entryHeight = 35;

} // namespace

void SelectorModel::setEntries(QList<Entry> entries)
{
    beginResetModel();
    entries_ = std::move(entries);
    // folded_ runs parallel to entries_: setFilter reads both with the same index, so they must be
    // refilled together.
    folded_.clear();
    folded_.reserve(entries_.size());
    for (const Entry& e : std::as_const(entries_))
        folded_.append(songsearch::fold(e.text));
    filter_ = QStringLiteral("\n"); // no filter matches: the next setFilter fills shown_
    shown_.clear();
    endResetModel();
    setFilter(QString());
}

void SelectorModel::setFilter(const QString& typed)
{
    // A null and an empty QString compare equal, so clearing a filter that is already empty resets
    // nothing.
    if (typed == filter_)
        return;
    filter_ = typed;
    // Each word may stand anywhere in the text, even inside another word, and in any order: the
    // words "an" and "so" both match the folded text "some band". An empty or blank line gives no
    // words, and all_of over no words is true, so every entry is shown.
    const QStringList words = songsearch::fold(typed).split(u' ', Qt::SkipEmptyParts);
    beginResetModel();
    shown_.clear();
    // shown_ takes indices into entries_ in rising order, so a narrowed list keeps the order in
    // which the entries were given.
    for (int i = 0; i < int(entries_.size()); ++i) {
        const QString& text = folded_[i];
        if (std::all_of(words.cbegin(), words.cend(),
                        [&](const QString& w) { return text.contains(w); }))
            shown_.push_back(i);
    }
    endResetModel();
}

int SelectorModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant SelectorModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(shown_.size()))
        return QVariant();
    const Entry& entry = entryAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return entry.text;
    case Qt::DecorationRole:
        return entry.icon;
    case Qt::SizeHintRole:
        // Only the height is asked for; the view gives the row its width.
        return QSize(0, entryHeight);
    default:
        return QVariant();
    }
}

// ---------------------------------------------------------------------------------------------

SelectorPopup::SelectorPopup(QWidget* parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("sourceSelectorPopup"));
    setAccessibleName(tr("Views of the song folder"));
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(QStringLiteral("SelectorPopup { background: %2; border: 1px solid %1; }")
                      .arg(theme::cellLineGrey().name(), theme::base().name()));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(1, 6, 1, 1);
    col->setSpacing(4);

    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("sourceSelectorFilter"));
    field_->setPlaceholderText(tr("Type to narrow the list"));
    field_->setAccessibleName(tr("Narrow the views"));
    field_->setClearButtonEnabled(true);
    field_->setFont(theme::condensed(11));
    field_->setMinimumHeight(30);
    field_->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 4px;"
                                         " margin: 0 6px; padding: 0 6px; }")
                              .arg(theme::cellLineGrey().name()));
    // The field has the focus and gets the keys first; without this filter Up, Down and Return
    // would never reach the list.
    field_->installEventFilter(this);
    connect(field_, &QLineEdit::textChanged, this, &SelectorPopup::narrow);
    col->addWidget(field_);

    model_ = new SelectorModel(this);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("sourceSelectorList"));
    list_->setAccessibleName(tr("Views"));
    list_->setModel(model_);
    list_->setUniformItemSizes(true); // 2,000 entries lay out as fast as 20
    list_->setFont(theme::condensed(11));
    list_->setIconSize(QSize(20, 20));
    list_->setFrameShape(QFrame::NoFrame);
    // The view emits entered only while it tracks the mouse, and the hover connection below
    // depends on that signal.
    list_->setMouseTracking(true);
    list_->setFocusPolicy(Qt::NoFocus); // the keys stay in the line
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setStyleSheet(
        QStringLiteral("QListView { background: %2; outline: none; }"
                       "QListView::item { padding-left: 5px; color: %3; }"
                       "QListView::item:selected { background: %1; }")
            .arg(theme::frameGrey().name(), theme::base().name(), theme::text().name()));
    // Mouse and keys move the same current row, so Return chooses the entry the mouse last entered
    // unless a key has moved on since.
    connect(list_, &QListView::entered, this,
            [this](const QModelIndex& index) { list_->setCurrentIndex(index); });
    connect(list_, &QListView::clicked, this,
            [this](const QModelIndex& index) { chooseRow(index.row()); });
    col->addWidget(list_, 1);
}

void SelectorPopup::setEntries(QList<SelectorModel::Entry> entries)
{
    // Measured before the entries are moved into the model below, and only the first 200
    // characters of each, so that a very long name costs little. With a widest name of 300 pixels
    // and a scroll bar of 16, the width is 300 + 20 + 40 + 16 = 376.
    const QFontMetrics metrics(list_->font());
    int widest = 0;
    for (const SelectorModel::Entry& e : std::as_const(entries))
        widest = std::max(widest, metrics.horizontalAdvance(e.text.left(200)));
    // Icon, gaps and a scroll bar beside the widest name, up to a width that fits on any screen.
    contentWidth_ =
        std::min(widest + 20 + 40 + list_->verticalScrollBar()->sizeHint().width(), 640);
    model_->setEntries(std::move(entries));
}

void SelectorPopup::open(const QPoint& globalTopLeft, int minWidth)
{
    // Clearing a field that held text already runs narrow through textChanged; the setFilter below
    // then returns at once.
    field_->clear();
    model_->setFilter(QString());
    list_->setCurrentIndex(QModelIndex()); // no entry stands for the view shown
    list_->scrollToTop();
    // screenAt gives null for a point on no screen, hence the fixed area as a fallback.
    const QScreen* screen = QGuiApplication::screenAt(globalTopLeft);
    const QRect space = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    const int width = std::min(std::max(minWidth, contentWidth_), space.width());
    const QMargins margins = layout()->contentsMargins();
    const int fieldHeight = std::max(field_->sizeHint().height(), field_->minimumHeight());
    // The filter is empty here, so this counts all the entries. The height is set once for each
    // opening and does not shrink while typing narrows the list.
    const int wanted = margins.top() + fieldHeight + layout()->spacing() +
                       model_->rowCount() * entryHeight + 2 * list_->frameWidth() +
                       margins.bottom() + 2 * frameWidth();
    // At most two thirds of the screen, but no less than 200 as the limit: on 1040 usable pixels a
    // long list gets 693 and scrolls.
    const int height = std::min(wanted, std::max(200, space.height() * 2 / 3));
    QPoint at = globalTopLeft;
    // QRect::right() is the last pixel inside, hence the + 1: on a screen from 0 to 1919, a pop-up
    // 400 wide starts at 1520 at the latest. The width was capped to the screen above, which keeps
    // the clamp's lower bound from passing its upper one.
    at.setX(std::clamp(at.x(), space.left(), space.right() + 1 - width));
    if (at.y() + height > space.bottom() + 1)
        at.setY(std::max(space.top(), space.bottom() + 1 - height));
    setGeometry(QRect(at, QSize(width, height)));
    show();
    field_->setFocus(Qt::PopupFocusReason);
}

QStringList SelectorPopup::shownTexts() const
{
    QStringList texts;
    for (int row = 0; row < model_->rowCount(); ++row)
        texts.append(model_->entryAt(row).text);
    return texts;
}

bool SelectorPopup::choose(const QString& text)
{
    // Only rows that pass the filter are searched, and of several with the same text the first is
    // taken.
    const int row = int(shownTexts().indexOf(text));
    if (row < 0)
        return false;
    chooseRow(row);
    return true;
}

void SelectorPopup::chooseRow(int row)
{
    // Return with no current row arrives here as -1 and does nothing; the pop-up stays open.
    if (row < 0 || row >= model_->rowCount())
        return;
    // The value is copied and the pop-up closed before the signal, so a receiver may refill the
    // entries or open a window of its own.
    const QString value = model_->entryAt(row).value;
    close();
    emit chosen(value);
}

void SelectorPopup::narrow(const QString& typed)
{
    model_->setFilter(typed);
    // What Return would choose is marked as soon as something is typed.
    list_->setCurrentIndex(typed.isEmpty() || model_->rowCount() == 0 ? QModelIndex()
                                                                      : model_->index(0));
    list_->scrollToTop();
}

bool SelectorPopup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != field_ || event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const int rows = model_->rowCount();
    const int current = list_->currentIndex().isValid() ? list_->currentIndex().row() : -1;
    // One row less than fits, so that a row of the old page stays in sight: a view 350 high moves
    // by 9. At least 1, or the keys would stand still in a tiny view.
    const int page = std::max(1, list_->viewport()->height() / entryHeight - 1);
    int target = -2;
    switch (key->key()) {
    case Qt::Key_Down:
        target = current + 1;
        break;
    case Qt::Key_Up:
        // With no current row (-1), Up starts from the last row, while Down reaches row 0 through
        // -1 + 1.
        target = current < 0 ? rows - 1 : current - 1;
        break;
    case Qt::Key_PageDown:
        target = current + page;
        break;
    case Qt::Key_PageUp:
        target = current - page;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        chooseRow(current);
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        // Other keys go on to the field, which edits its text with them.
        return false;
    }
    // std::clamp needs its bounds in order, which an empty list (0 to -1) would break. Otherwise
    // it stops moves at the ends: Up on row 0 gives -1 and stays at 0.
    if (rows > 0) {
        const QModelIndex index = model_->index(std::clamp(target, 0, rows - 1));
        list_->setCurrentIndex(index);
        list_->scrollTo(index);
    }
    return true;
}

void SelectorPopup::keyPressEvent(QKeyEvent* event)
{
    // For an Escape that reaches the pop-up itself; one pressed in the field is taken by the event
    // filter.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}
