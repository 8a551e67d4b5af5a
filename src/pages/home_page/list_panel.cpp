// The two sides of the window: the song list with its selector and status lines, and the setlist
// with the command bar and its summary; their column widths and the views of the song list.
#include "core/library/source_loader.h"
#include "pages/dialogs.h"
#include "pages/home_page/cell_delegate.h"
#include "pages/home_page/command_bar.h"
#include "pages/home_page/home_page.h"
#include "pages/home_page/list_view.h"
#include "pages/home_page/notice_bar.h"
#include "pages/home_page/rows_model.h"
#include "pages/home_page/search_field.h"
#include "pages/home_page/selector_popup.h"
#include "pages/home_page/shape_strip.h"
#include "pages/home_page/song_folder.h"
#include "pages/theme.h"
#include "pages/widgets.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The label belongs to parent; the caller still has to put it in a layout and connect its click.
ClickLabel* _hintLine(const QString& text, QWidget* parent)
{
    auto* hint = new ClickLabel(text, parent);
    hint->setFont(theme::condensed(10, QFont::Normal, true));
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(theme::mutedText().name()));
    hint->setAlignment(Qt::AlignCenter);
    return hint;
}

} // namespace

// Sends the keyboard signals of either list to shared handlers; the captured flag tells them which
// list is meant. Call it once for each view, as a second call would connect the handlers twice.
void MyHomePage::connectListKeys(ListView* view, bool setlist)
{
    connect(view, &ListView::keyMoved, this,
            [this, setlist](int from, int to, ListView::KeyMove how) {
                onKeyMoved(setlist, from, to, int(how));
            });
    // A toggle from the keyboard is passed on as a press with Ctrl held, so it needs no handler of
    // its own.
    connect(view, &ListView::toggleRequested, this,
            [this, setlist](int row) { pressRow(setlist, row, Qt::ControlModifier); });
    connect(view, &ListView::selectAllRequested, this, [this, setlist] { selectAllRows(setlist); });
    // The keyboard's way to the context menu acts as a right-click on the current row.
    connect(view, &ListView::menuRequested, this, [this, setlist](int row, const QPoint& at) {
        if (setlist)
            onSetlistRightClick(row, {}, at);
        else
            onSourceRightClick(row, {}, at);
    });
}

// Builds the song list's half from top to bottom: selector and search field, list, hint, status
// line. sourceModel_ must exist before the call, and updateStatusLines() and calcSourceWidths()
// can run only after it, since they use the widgets made here.
QWidget* MyHomePage::buildLeftSide()
{
    auto* side = new QWidget(this);
    // The two halves share the width equally, whatever their contents would ask for.
    side->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* col = new QVBoxLayout(side);
    col->setContentsMargins(8, 8, 8, 8);
    col->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(8);
    selectorFace_ = new QToolButton(side);
    selectorFace_->setObjectName(QStringLiteral("sourceSelector"));
    selectorFace_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    selectorFace_->setIconSize(QSize(24, 24));
    selectorFace_->setFont(theme::roboto(12));
    selectorFace_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    selectorFace_->setMinimumHeight(40);
    selectorFace_->setAutoRaise(true);
    // Reached with Tab but not focused by a click, so using the mouse on it does not take the
    // keyboard from the list or the search field.
    selectorFace_->setFocusPolicy(Qt::TabFocus);
    selectorFace_->setStyleSheet(
        QStringLiteral("QToolButton { text-align: left; padding-left: 4px; border-radius: 6px; }"
                       "QToolButton:focus { border: 2px solid %1; }")
            .arg(theme::primary().name()));
    selectorFace_->setToolTip(tr("Choose which songs to show"));
    connect(selectorFace_, &QToolButton::clicked, this, &MyHomePage::openSourceSelector);
    // The stretch factors, 3 here and 2 for the search field, share the spare width of this row.
    top->addWidget(selectorFace_, 3);

    searchField_ = new SearchField(side);
    connect(searchField_, &QLineEdit::textChanged, this, &MyHomePage::onSearchChanged);
    connect(searchField_, &SearchField::addRequested, this, &MyHomePage::addFromSearch);
    connect(searchField_, &SearchField::downPressed, this, [this] {
        // Into the list: on the first selected row, or the first row becomes the selection.
        sourceView_->setFocus(Qt::OtherFocusReason);
        const QList<ListViewItem>& rows = hpm->sourceRows;
        const auto selected = std::find_if(rows.cbegin(), rows.cend(),
                                           [](const ListViewItem& r) { return r.selected; });
        if (selected != rows.cend()) {
            // The distance from the start is the row number: when the third row is the first
            // selected one, this is 2.
            sourceView_->setCurrentRow(int(selected - rows.cbegin()));
        } else if (!rows.isEmpty()) {
            // The row is made current and then reported as a key move from no row (-1) to row 0,
            // so that the selection goes through the same handler as the arrow keys. An empty list
            // gets the focus and nothing more.
            sourceView_->setCurrentRow(0);
            onKeyMoved(false, -1, 0, int(ListView::KeyMove::select));
        }
    });
    top->addWidget(searchField_, 2);
    col->addLayout(top);
    col->addSpacing(8);

    sourceView_ = new ListView(sourceModel_, side);
    sourceView_->setObjectName(QStringLiteral("songList"));
    // The right button opens the context menu and is the only case that needs the position; the
    // other buttons count as a click, with the modifiers passed along.
    connect(sourceView_, &ListView::rowPressed, this,
            [this](int row, Qt::MouseButton button, Qt::KeyboardModifiers mods, const QPoint& pos) {
                if (button == Qt::RightButton)
                    onSourceRightClick(row, mods, pos);
                else
                    onSourceClick(row, mods);
            });
    connect(sourceView_, &ListView::rowDoubleClicked, this, [this] { addSelectedToList(); });
    connectListKeys(sourceView_, false);
    connect(sourceView_, &ListView::textTyped, this, &MyHomePage::focusSearch);
    connect(sourceView_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) {
                // The sort each header asks for; Duration sorts nothing.
                static const std::pair<RowsModel::Column, Sort> sorts[] = {
                    {RowsModel::title, Sort::title}, {RowsModel::artist, Sort::artist},
                    {RowsModel::tempo, Sort::tempo}, {RowsModel::energy, Sort::energy},
                    {RowsModel::key, Sort::key},     {RowsModel::capo, Sort::capo},
                    {RowsModel::time, Sort::time}};
                // The header reports a section number, which the model turns into its column. The
                // table is therefore keyed by column, not by position, and a column without an
                // entry leaves the order as it is.
                const RowsModel::Column column = sourceModel_->columnAt(section);
                for (const auto& [c, sort] : sorts) {
                    if (c == column)
                        onColumnClicked(sort);
                }
            });
    // The only item of this layout with a stretch factor, so the list takes the spare height.
    col->addWidget(sourceView_, 1);
    col->addSpacing(5);
    ClickLabel* hint =
        _hintLine(tr("--- add songs with right-click, RETURN or doubleclick ---"), side);
    connect(hint, &ClickLabel::clicked, this, &MyHomePage::onSourceHintClick);
    col->addWidget(hint);
    // Starts empty and hidden. updateStatusLines() later uses this one label for two things: the
    // progress of a reading and the number of skipped files.
    skipped_ = new ClickLabel(QString(), side);
    connect(skipped_, &ClickLabel::clicked, this, &MyHomePage::showSkipped);
    skipped_->setObjectName(QStringLiteral("skippedFiles"));
    skipped_->setFont(theme::condensed(10));
    skipped_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::buttonRed.name()));
    skipped_->setAlignment(Qt::AlignCenter);
    skipped_->hide();
    col->addWidget(skipped_);
    // Keep the bottoms of both lists level: the right side has a summary line here.
    col->addSpacing(8 + QFontMetrics(theme::condensed(10)).height());
    return side;
}

// Builds the setlist's half: command bar, notice, list, shape strip, hint and summary. actions_,
// setlistModel_ and gdm must be ready before the call; calcSetlistWidths() needs the view made
// here.
QWidget* MyHomePage::buildRightSide()
{
    auto* side = new QWidget(this);
    // The two halves share the width equally, whatever their contents would ask for.
    side->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* col = new QVBoxLayout(side);
    col->setContentsMargins(8, 8, 8, 8);
    col->setSpacing(0);
    commandBar_ = new CommandBar(actions_, side);
    col->addWidget(commandBar_);
    col->addSpacing(15);
    notice_ = new NoticeBar(side);
    col->addWidget(notice_);

    setlistView_ = new ListView(setlistModel_, side);
    setlistView_->setObjectName(QStringLiteral("setlist"));
    connect(setlistView_, &ListView::rowPressed, this,
            [this](int row, Qt::MouseButton button, Qt::KeyboardModifiers mods, const QPoint& pos) {
                if (button == Qt::RightButton)
                    onSetlistRightClick(row, mods, pos);
                else
                    onSetlistClick(row, mods);
            });
    connect(setlistView_, &ListView::rowDoubleClicked, this, &MyHomePage::onSetlistDoubleClick);
    connect(setlistView_, &ListView::rowMoved, this, &MyHomePage::onDragAndDrop);
    connectListKeys(setlistView_, true);
    // Moving rows by key makes sense only in the setlist, so it is connected here and not in
    // connectListKeys().
    connect(setlistView_, &ListView::moveRowsRequested, this, &MyHomePage::moveSelectedRows);
    col->addWidget(setlistView_, 1);
    shapeStrip_ = new ShapeStrip(side);
    // The starting state only; the drawer's entry for the set shape flips the same setting later.
    shapeStrip_->setVisible(gdm->settings.showShape);
    connect(shapeStrip_, &ShapeStrip::songClicked, this, &MyHomePage::selectSetlistRow);
    col->addSpacing(5);
    col->addWidget(shapeStrip_);
    col->addSpacing(5);
    ClickLabel* hint =
        _hintLine(tr("--- move songs by dragging number column, remove with DEL ---"), side);
    connect(hint, &ClickLabel::clicked, this, &MyHomePage::onSetlistHintClick);
    col->addWidget(hint);
    col->addSpacing(8);
    summary_ = new ClickLabel(QString(), side);
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setToolTip(tr("Click to set when the setlist starts and how long it should run"));
    connect(summary_, &ClickLabel::clicked, this, &MyHomePage::editPlan);
    summary_->setFont(theme::condensed(10));
    // Fixed at one line of text, so that an empty summary keeps its height. Together with the
    // spacing of 8 above it, this equals the gap at the bottom of the left side; change both
    // together.
    summary_->setFixedHeight(QFontMetrics(summary_->font()).height());
    col->addWidget(summary_);
    // The left side's skipped-files line has the same height as this gap.
    return side;
}

// Brings the text inside an empty song list and the line under it up to date with the loading, the
// search and the skipped files. It has to run again after any of these changes, as nothing here
// watches them.
void MyHomePage::updateStatusLines()
{
    const bool loading = folder_->isLoading();
    // The order of the cases matters. Rows need no text; a reading in progress comes before any
    // verdict on the folder; the search is blamed only when the view has songs that it hides.
    // Otherwise the view itself is empty, and emptySongListText() explains it.
    sourceView_->setPlaceholder(!hpm->sourceRows.isEmpty() ? QString()
                                : loading                  ? folder_->loadingText()
                                : hpm->isFiltered() && !hpm->viewRows().isEmpty()
                                    ? tr("No song matches \u201c%1\u201d.\n\nEscape in the search "
                                         "field clears the search.")
                                          .arg(hpm->filterText().trimmed())
                                    : emptySongListText());

    const qsizetype skipped = gdm->dataLayer.skipped.size();
    // While the list still shows the songs read before, the line under it tells of the reading,
    // once it takes more than a moment.
    if (loading && !hpm->sourceRows.isEmpty() && folder_->loadingFor() > 150) {
        skipped_->setVisible(true);
        skipped_->setText(folder_->loadingText());
        // The tooltip may still list the skipped files of the reading before, which do not belong
        // to the progress text.
        skipped_->setToolTip(QString());
        skipped_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::mutedText().name()));
    } else {
        // Also reached early in a reading: with rows shown and loadingFor() at 100 the line stays
        // hidden, at 200 the branch above shows it. That keeps a quick reading from flashing a
        // message. With no rows, the list's placeholder tells of the loading instead.
        skipped_->setVisible(!loading && skipped > 0);
        skipped_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::buttonRed.name()));
    }
    // Text and tooltip are set only when the line is shown for skipped files. The colour was set
    // back to red above, since the progress text may have left it muted.
    if (!loading && skipped > 0) {
        skipped_->setText(
            skipped == 1 ? tr("1 file of the folder could not be read (details)")
                         : tr("%1 files of the folder could not be read (details)").arg(skipped));
        skipped_->setToolTip(skippedText());
    }
}

// Looks for the cause from the most basic one up and returns the first that holds: no path, no
// such folder, no songs in it. Each later check relies on the earlier ones having passed.
QString MyHomePage::emptySongListText() const
{
    // Only the view of all songs explains itself; an empty book or setlist view needs no words.
    if (hpm->viewKind != ViewKind::allSongs)
        return QString();
    if (gdm->sourcePath.isEmpty())
        return tr("No song folder is chosen yet.\n\nOpen the menu at the top left, choose "
                  "Settings and add your song folder with \"Add new...\" (or give \"%1\" a "
                  "path). Then choose the folder under Sources in the menu.")
            .arg(gdm->settings.currentSource);
    // Also true when the path names a file instead of a folder.
    if (!QFileInfo(gdm->sourcePath).isDir())
        return tr("The song folder %1 cannot be found.\n\nCheck its path in Settings.")
            .arg(QDir::toNativeSeparators(gdm->sourcePath));
    // Taken from the loaded data, not from gdm->settings, so that the endings named are those this
    // reading went by.
    const bool full = gdm->dataLayer.readOptions.fullChordPro;
    QString text = tr("No songs in %1.\n\nSongs are files ending in %2 directly in that folder.")
                       .arg(QDir::toNativeSeparators(gdm->sourcePath),
                            full ? tr(".txt, .cho, .pro, .chopro, .chordpro or .crd")
                                 : tr(".txt, .cho, .pro or .chopro"));
    // At most one hint is added, and the one the user can act on comes first. With 3 ChordPro
    // files and 5 others, the text speaks of the 3 while the option is off, and of the 5 once it
    // is on. %L1 writes the number with the locale's digit grouping.
    if (!full && emptyFolder_.chordPro > 0)
        text += u' ' + tr("It holds %L1 ChordPro file(s) ending in .chordpro or .crd: turn on "
                          "\"Read ChordPro files in full\" in Settings to read them.")
                           .arg(emptyFolder_.chordPro);
    else if (emptyFolder_.other > 0)
        text += u' ' + tr("It holds %L1 file(s) of other kinds (such as %2), which are not songs.")
                           .arg(emptyFolder_.other)
                           .arg(emptyFolder_.example);
    return text;
}

// Leaves the widths in the two members as well as in the view, because onListSelected() stores
// them from there for the next visit.
void MyHomePage::calcSourceWidths()
{
    // The whole view: the columns keep their widths while a search narrows it.
    const QList<ListViewItem>& rows = hpm->viewRows();
    // The callback returns a view into the item's own text, so nothing is copied for measuring;
    // the rows must not change until measureColumn() is done.
    sourceTitleWidth =
        measureColumn(rows.size(), [&](qsizetype i) { return QStringView(rows[i].item->title); });
    sourceArtistWidth =
        measureColumn(rows.size(), [&](qsizetype i) { return QStringView(rows[i].item->artist); });
    sourceView_->setTextWidths(sourceTitleWidth, sourceArtistWidth);
}

// Measures all rows of the setlist, which has no search to narrow it. Nothing is cached here:
// after an edit the widths fit again only once this has run.
void MyHomePage::calcSetlistWidths()
{
    const QList<ListViewItem>& rows = hpm->setlistRows;
    setlistTitleWidth =
        measureColumn(rows.size(), [&](qsizetype i) { return QStringView(rows[i].item->title); });
    setlistArtistWidth =
        measureColumn(rows.size(), [&](qsizetype i) { return QStringView(rows[i].item->artist); });
    setlistView_->setTextWidths(setlistTitleWidth, setlistArtistWidth);
}

// One line for each file, such as "path: reason", with the path in the platform's own separators;
// empty when nothing was skipped. It serves both as the tooltip and as the text of the message
// box.
QString MyHomePage::skippedText() const
{
    QStringList lines;
    for (const SkippedEntry& s : std::as_const(gdm->dataLayer.skipped))
        lines << QDir::toNativeSeparators(s.path) + QStringLiteral(": ") + s.reason;
    return lines.join(u'\n');
}

void MyHomePage::showSkipped()
{
    showMessage(this, tr("Files that could not be read"), skippedText());
}

// ---------------------------------------------------------------------------------------------
// Views and sorting

void MyHomePage::onColumnClicked(Sort sort)
{
    hpm->sourceUnselectAll();
    // This is a row number, and after sorting the same number would mean another song; -1 stands
    // for no row. The selection is dropped before the sort for a fresh start in the new order.
    lastSourceIndex = -1;
    hpm->sourceSort(sort);
    refresh();
}

// Can be called ahead of time and as often as needed: it makes the popup on the first call and
// refills it only when the entries differ.
void MyHomePage::prepareSourceSelector()
{
    // A library of thousands of setlists makes thousands of entries: they are made once for each
    // library, when nothing else happens, so that opening the selector costs nothing.
    const QList<SelectorItem> items = hpm->getSelectorList();
    // The list is built on each call and compared by content, so an unchanged library costs that
    // much but no new entries.
    if (selectorPopup_ && items == selectorItems_)
        return;
    // The popup is made once and kept, so its signal is connected once; later calls only replace
    // the entries.
    if (!selectorPopup_) {
        selectorPopup_ = new SelectorPopup(this);
        connect(selectorPopup_, &SelectorPopup::chosen, this,
                [this](const QString& value) { onListSelected(value); });
    }
    // Made once outside the loop and shared by the entries, instead of one icon for each of
    // thousands.
    const QIcon all = theme::icon(QStringLiteral("inventory"));
    const QIcon book = theme::icon(QStringLiteral("menu_book"));
    const QIcon setlist = theme::icon(QStringLiteral("list"));
    QList<SelectorModel::Entry> entries;
    entries.reserve(items.size());
    for (const SelectorItem& item : items) {
        // An entry without a name stands for the whole library and is given an empty value, which
        // onListSelected() hands to loadSource().
        if (item.listName.isEmpty())
            entries.append({all, tr("All Songs"), QString()});
        else
            entries.append({item.isBook ? book : setlist, item.listName, selectorValue(item)});
    }
    selectorPopup_->setEntries(std::move(entries));
    // Remembered only now that the popup holds these entries, since the next call trusts the
    // comparison with this list.
    selectorItems_ = items;
}

void MyHomePage::openSourceSelector()
{
    // Normally returns at once, the work being done already. It still has to come first: it
    // guarantees that the popup exists before it is used and that its entries match the library.
    prepareSourceSelector();
    // The lower left corner of the button in screen coordinates, together with its width, puts the
    // popup right under it like a drop-down list.
    selectorPopup_->open(selectorFace_->mapToGlobal(QPoint(0, selectorFace_->height())),
                         selectorFace_->width());
}

// Switches the song list to another view. No value and an empty value mean the same here.
void MyHomePage::onListSelected(const std::optional<QString>& value)
{
    // Comes first, because calcSourceWidths() below measures the rows of the view that is now
    // loaded.
    hpm->loadSource(value.value_or(QString()));
    // The row number belonged to the view just left.
    lastSourceIndex = -1;
    // The widths of a view stay as they are until the library changes.
    const auto known = viewWidths_.constFind(value.value_or(QString()));
    // A view seen before takes its widths from the cache, without measuring; the first visit
    // measures and stores them. Lookup and insert must use the same key, and the cache has to be
    // emptied when the library changes, or old widths would stay.
    if (known != viewWidths_.cend()) {
        sourceTitleWidth = known->first;
        sourceArtistWidth = known->second;
    } else {
        calcSourceWidths();
        viewWidths_.insert(value.value_or(QString()), {sourceTitleWidth, sourceArtistWidth});
    }
    refresh();
    // After refresh(), so that it acts on the new rows: the position in the former view means
    // nothing in this one.
    sourceView_->scrollToTop();
}
