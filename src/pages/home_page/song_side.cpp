/*
 * Builds the song half of the window and turns clicks, typing and folder readings into changes of
 * the rows held by the shared hpm object. A sort, a choice in the selector or a typed search
 * changes those rows first and then emits rowsReplaced, so that whoever listens can redraw through
 * refresh() and updateStatusLines(). Column widths are measured over the whole view and kept by
 * view name until libraryChanged() empties that store. Around a reading of the folder, keepPlace()
 * has to run before the rows change and showPlace() after the redraw, since the place is carried
 * over as file names.
 */
#include "pages/home_page/song_side.h"

#include "core/library/song_text.h"
#include "pages/dialogs.h"
#include "pages/home_page/cell_delegate.h"
#include "pages/home_page/list_view.h"
#include "pages/home_page/rows_model.h"
#include "pages/home_page/search_field.h"
#include "pages/home_page/selector_popup.h"
#include "pages/home_page/song_folder.h"
#include "pages/theme.h"
#include "pages/widgets.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

SongSide::SongSide(std::shared_ptr<HomePageManager> hpm, std::shared_ptr<GlobalDataManager> gdm,
                   QWidget* parent)
    : QWidget(parent), hpm(std::move(hpm)), gdm(std::move(gdm))
{
    // The parameters hide the members of the same name and have been moved from by now, so this->
    // is needed to reach the filled pointers.
    model_ = new RowsModel(this->hpm, this->gdm, false, this);
    // The two halves share the width equally, whatever their contents would ask for.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(8, 8, 8, 8);
    col->setSpacing(0);
    col->addLayout(buildTop());
    col->addSpacing(8);

    // The view takes the model in its constructor, so model_ has to exist before this line.
    view_ = new ListView(model_, this);
    view_->setObjectName(QStringLiteral("songList"));
    connect(view_, &ListView::textTyped, this, &SongSide::focusSearch);
    connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &SongSide::onHeaderClicked);
    col->addWidget(view_, 1);
    col->addSpacing(5);
    buildLines(col);
}

// Creates selectorFace_ and searchField_ as children of this widget. The returned layout has no
// parent until the constructor adds it to the column, which then owns it.
QHBoxLayout* SongSide::buildTop()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    selectorFace_ = new QToolButton(this);
    selectorFace_->setObjectName(QStringLiteral("sourceSelector"));
    selectorFace_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    selectorFace_->setIconSize(QSize(24, 24));
    selectorFace_->setFont(theme::roboto(12));
    selectorFace_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    selectorFace_->setMinimumHeight(40);
    selectorFace_->setAutoRaise(true);
    selectorFace_->setFocusPolicy(Qt::TabFocus);
    selectorFace_->setStyleSheet(
        QStringLiteral("QToolButton { text-align: left; padding-left: 4px; border-radius: 6px; }"
                       "QToolButton:focus { border: 2px solid %1; }")
            .arg(theme::primary().name()));
    selectorFace_->setToolTip(tr("Choose which songs to show"));
    connect(selectorFace_, &QToolButton::clicked, this, &SongSide::openSelector);
    // Stretch 3 here against 2 for the search field: of 500 spare pixels the selector is meant to
    // get about 300 and the field 200.
    row->addWidget(selectorFace_, 3);

    searchField_ = new SearchField(this);
    // Each change of the text filters at once. Code that empties the field without wanting a
    // search has to block this signal, as clearSearch() does.
    connect(searchField_, &QLineEdit::textChanged, this, &SongSide::search);
    connect(searchField_, &SearchField::addRequested, this, &SongSide::addFromSearchRequested);
    connect(searchField_, &SearchField::downPressed, this, &SongSide::onSearchDown);
    row->addWidget(searchField_, 2);
    return row;
}

// Adds the lines below the list from top to bottom and remembers the column in lines_, because
// setSummaryHeight() must invalidate that layout later.
void SongSide::buildLines(QVBoxLayout* col)
{
    auto* hint =
        new ClickLabel(tr("--- add songs with right-click, RETURN or doubleclick ---"), this);
    hint->setFont(theme::condensed(10, QFont::Normal, true));
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(theme::mutedText().name()));
    hint->setAlignment(Qt::AlignCenter);
    connect(hint, &ClickLabel::clicked, this, &SongSide::hintClicked);
    col->addWidget(hint);
    skipped_ = new ClickLabel(QString(), this);
    connect(skipped_, &ClickLabel::clicked, this, &SongSide::showSkipped);
    skipped_->setObjectName(QStringLiteral("skippedFiles"));
    skipped_->setFont(theme::condensed(10));
    skipped_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::buttonRed.name()));
    skipped_->setAlignment(Qt::AlignCenter);
    // Hidden until updateStatusLines() has something to say; a hidden label takes no room in the
    // column.
    skipped_->hide();
    col->addWidget(skipped_);
    // Keep the bottoms of both lists level: the right side has a summary line here.
    lines_ = col;
    // The same sum as in setSummaryHeight() for a summary of one text line or less, so that such a
    // height later changes nothing.
    summaryRoom_ = new QSpacerItem(0, 8 + QFontMetrics(theme::condensed(10)).height(),
                                   QSizePolicy::Minimum, QSizePolicy::Fixed);
    col->addSpacerItem(summaryRoom_);
}

void SongSide::setSummaryHeight(int height)
{
    // One line of text is the least room kept. With a font height of 16, a summary height of 0
    // gives 8 + 16 = 24, and one of 30 gives 8 + 30 = 38.
    const int room = 8 + std::max(height, QFontMetrics(theme::condensed(10)).height());
    // The spacer's size hint holds the room set last, so an unchanged height costs no new layout.
    if (room == summaryRoom_->sizeHint().height())
        return;
    summaryRoom_->changeSize(0, room, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // A layout does not notice changeSize() on its spacer by itself; without this the new height
    // would not take effect until something else caused a layout.
    lines_->invalidate();
}

void SongSide::onSearchDown()
{
    // Into the list: on the first selected row, or the first row becomes the selection.
    view_->setFocus(Qt::OtherFocusReason);
    // An empty list gets the keyboard and nothing more: neither branch below applies and no signal
    // is sent.
    const QList<ListViewItem>& rows = hpm->sourceRows;
    const auto selected =
        std::find_if(rows.cbegin(), rows.cend(), [](const ListViewItem& r) { return r.selected; });
    if (selected != rows.cend()) {
        // The distance from the beginning is the row number, as the list's rows and sourceRows are
        // taken to run in the same order.
        view_->setCurrentRow(int(selected - rows.cbegin()));
    } else if (!rows.isEmpty()) {
        view_->setCurrentRow(0);
        // Here just the current row has moved; marking it as selected is left to the receiver of
        // this signal.
        emit firstRowChosen();
    }
}

void SongSide::onHeaderClicked(int section)
{
    // The sort each header asks for; Duration sorts nothing.
    static const std::pair<RowsModel::Column, Sort> sorts[] = {
        {RowsModel::title, Sort::title}, {RowsModel::artist, Sort::artist},
        {RowsModel::tempo, Sort::tempo}, {RowsModel::energy, Sort::energy},
        {RowsModel::key, Sort::key},     {RowsModel::capo, Sort::capo},
        {RowsModel::time, Sort::time}};
    // The header counts sections, while the table above names columns, so the number is translated
    // first. A column without an entry in the table runs through the loop without effect.
    const RowsModel::Column column = model_->columnAt(section);
    for (const auto& [c, sort] : sorts) {
        if (c == column)
            sortBy(sort);
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

void SongSide::refresh()
{
    selectorFace_->setIcon(
        theme::icon(hpm->viewKind == ViewKind::allSongs ? QStringLiteral("inventory")
                    : hpm->viewKind == ViewKind::book   ? QStringLiteral("menu_book")
                                                        : QStringLiteral("list")));
    // An empty view name stands for all songs. The accessible name below is built from this text,
    // so it has to be set first.
    selectorFace_->setText(hpm->viewName.isEmpty() ? tr("All Songs") : hpm->viewName);
    selectorFace_->setAccessibleName(tr("Songs shown: %1").arg(selectorFace_->text()));
    // The rows change under the scroll position, which stays.
    const int scroll = view_->verticalScrollBar()->value();
    // The model may reset the scroll bar while it renews the rows, hence the value is read before
    // and put back after. If fewer rows remain, the scroll bar limits the value to its new range.
    model_->refresh();
    view_->verticalScrollBar()->setValue(scroll);
}

void SongSide::updateStatusLines(const SongFolder& folder)
{
    const bool loading = folder.isLoading();
    // The first case that fits wins: rows need no text, then a reading under way, then a search
    // that hides all rows of a view that has some, and last the reasons for a view that is empty
    // by itself.
    view_->setPlaceholder(!hpm->sourceRows.isEmpty() ? QString()
                          : loading                  ? folder.loadingText()
                          : hpm->isFiltered() && !hpm->viewRows().isEmpty()
                              ? tr("No song matches \u201c%1\u201d.\n\nEscape in the search "
                                   "field clears the search.")
                                    .arg(hpm->filterText().trimmed())
                              : emptyListText());

    const qsizetype skipped = gdm->dataLayer.skipped.size();
    // While the list still shows the songs read before, the line under it tells of the reading,
    // once it takes more than a moment.
    if (loading && !hpm->sourceRows.isEmpty() && folder.loadingFor() > 150) {
        skipped_->setVisible(true);
        skipped_->setText(folder.loadingText());
        skipped_->setToolTip(QString());
        skipped_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::mutedText().name()));
    } else {
        // Also reached early in a reading, when the line is hidden even if files were skipped
        // before. With 3 skipped files, a loadingFor() of 100 hides the line, 151 shows the
        // reading if the list has rows, and the end of the reading brings the 3 files back.
        skipped_->setVisible(!loading && skipped > 0);
        // The reading's text turns the same label grey, so the red has to be set again here.
        skipped_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::buttonRed.name()));
    }
    if (!loading && skipped > 0) {
        skipped_->setText(
            tr("%Ln file(s) of the folder could not be read (details)", nullptr, int(skipped)));
        skipped_->setToolTip(skippedText());
    }
}

QString SongSide::emptyListText() const
{
    // Only the view of all songs explains itself; an empty book or setlist view needs no words.
    if (hpm->viewKind != ViewKind::allSongs)
        return QString();
    // From here on the causes are tested from the outside in: no path, a path that is no folder,
    // then a folder without songs. Each text relies on the earlier causes being ruled out.
    if (gdm->sourcePath.isEmpty())
        return tr("No song folder is chosen yet.\n\nOpen the menu at the top left, choose "
                  "Settings and add your song folder with \"Add new...\" (or give \"%1\" a "
                  "path). Its songs show here when you go back.")
            .arg(gdm->settings.currentSource);
    if (!QFileInfo(gdm->sourcePath).isDir())
        return tr("The song folder %1 cannot be found.\n\nCheck its path in Settings.")
            .arg(QDir::toNativeSeparators(gdm->sourcePath));
    const bool full = gdm->dataLayer.readOptions.fullChordPro;
    QString text = tr("No songs in %1.\n\nSongs are files ending in %2 directly in that folder.")
                       .arg(QDir::toNativeSeparators(gdm->sourcePath),
                            full ? tr(".txt, .cho, .pro, .chopro, .chordpro or .crd")
                                 : tr(".txt, .cho, .pro or .chopro"));
    // The counts come from folderRead(). Two .chordpro files beside five .pdf files give the hint
    // about the setting alone; with full reading turned on, the same folder gives the line about
    // other files.
    if (!full && emptyFolder_.chordPro > 0)
        text += u' ' + tr("It holds %Ln ChordPro file(s) ending in .chordpro or .crd: turn on "
                          "\"Read ChordPro files in full\" in Settings to read them.",
                          nullptr, int(emptyFolder_.chordPro));
    else if (emptyFolder_.other > 0)
        text += u' ' + tr("It holds %Ln file(s) of other kinds (such as %1), which are not songs.",
                          nullptr, int(emptyFolder_.other))
                           .arg(emptyFolder_.example);
    return text;
}

QString SongSide::skippedText() const
{
    // The same text serves as the tooltip of the red line and as the message that a click on it
    // opens.
    QStringList lines;
    for (const SkippedEntry& s : std::as_const(gdm->dataLayer.skipped))
        lines << QDir::toNativeSeparators(s.path) + QStringLiteral(": ") + s.reason;
    return lines.join(u'\n');
}

void SongSide::showSkipped()
{
    showMessage(window(), tr("Files that could not be read"), skippedText());
}

void SongSide::calcWidths()
{
    // The whole view: the columns keep their widths while a search narrows it.
    const QList<ListViewItem>& rows = hpm->viewRows();
    // The lambda hands out views into the rows' own strings, so nothing is copied, but the rows
    // must not change while they are measured.
    titleWidth =
        measureColumn(rows.size(), [&](qsizetype i) { return QStringView(rows[i].item->title); });
    artistWidth =
        measureColumn(rows.size(), [&](qsizetype i) { return QStringView(rows[i].item->artist); });
    view_->setTextWidths(titleWidth, artistWidth);
}

// ---------------------------------------------------------------------------------------------
// Views, sorting and the search

void SongSide::sortBy(Sort sort)
{
    // The selection is dropped before the rows are put in their new order, so a sort starts with
    // none.
    hpm->sourceUnselectAll();
    hpm->sourceSort(sort);
    emit rowsReplaced();
}

void SongSide::prepareSelector()
{
    // A library of thousands of setlists makes thousands of entries: they are made once for each
    // library, when nothing else happens, so that opening the selector costs nothing.
    const QList<SelectorItem> items = hpm->getSelectorList();
    // Comparing the items lets callers ask as often as they like. The first call always goes on,
    // since there is no popup yet.
    if (selectorPopup_ && items == selectorItems_)
        return;
    // The popup and its connection are made once and later calls just replace the entries; a
    // second connection would run showList() twice for one choice.
    if (!selectorPopup_) {
        selectorPopup_ = new SelectorPopup(window());
        connect(selectorPopup_, &SelectorPopup::chosen, this,
                [this](const QString& value) { showList(value); });
    }
    const QIcon all = theme::icon(QStringLiteral("inventory"));
    const QIcon book = theme::icon(QStringLiteral("menu_book"));
    const QIcon setlist = theme::icon(QStringLiteral("list"));
    QList<SelectorModel::Entry> entries;
    entries.reserve(items.size());
    for (const SelectorItem& item : items) {
        // An item without a name is the entry for all songs. Its empty value reaches showList() as
        // an empty string, which loads the same view as no value at all.
        if (item.listName.isEmpty())
            entries.append({all, tr("All Songs"), QString()});
        else
            entries.append({item.isBook ? book : setlist, item.listName, selectorValue(item)});
    }
    selectorPopup_->setEntries(std::move(entries));
    // Remembered last, as the state the next call compares with.
    selectorItems_ = items;
}

void SongSide::openSelector()
{
    // Covers a click that comes before the timer of libraryChanged() has fired; otherwise this
    // returns early.
    prepareSelector();
    selectorPopup_->open(selectorFace_->mapToGlobal(QPoint(0, selectorFace_->height())),
                         selectorFace_->width());
}

void SongSide::showList(const std::optional<QString>& value)
{
    // Loading comes first because calcWidths() measures the rows of the view that hpm holds at
    // that moment.
    hpm->loadSource(value.value_or(QString()));
    // The widths of a view stay as they are until the library changes.
    const auto known = viewWidths_.constFind(value.value_or(QString()));
    if (known != viewWidths_.cend()) {
        titleWidth = known->first;
        artistWidth = known->second;
    } else {
        calcWidths();
        // The empty string is the key for all songs, the same one that libraryChanged() fills.
        viewWidths_.insert(value.value_or(QString()), {titleWidth, artistWidth});
    }
    emit rowsReplaced();
    view_->scrollToTop();
}

void SongSide::showMenu(const QPoint& globalPos)
{
    QMenu* menu = newMenu(window());
    menu->setObjectName(QStringLiteral("songListMenu"));
    menu->addAction(theme::icon(QStringLiteral("content_copy")), tr("&Add to list"), this,
                    [this] { emit addRequested(); });
    // popup() returns at once, so the adding happens later, through the action's signal.
    menu->popup(globalPos);
}

int SongSide::selectSongs(const QStringList& fileNames)
{
    // All songs, without a search, hold every song.
    clearSearch();
    // When all songs are shown already, this step is skipped and rowsReplaced is not emitted here,
    // so the caller has to see to the redraw itself.
    if (hpm->viewKind != ViewKind::allSongs)
        showList(std::nullopt);
    hpm->sourceUnselectAll();
    int first = -1;
    for (int i = 0; i < hpm->sourceRows.size(); ++i) {
        // Names that match no row are passed over, and a name given twice selects its row once. If
        // no name matches, -1 is returned and nothing is selected.
        if (!fileNames.contains(hpm->sourceRows[i].item->fileName))
            continue;
        hpm->sourceSelect(i);
        if (first < 0)
            first = i;
    }
    return first;
}

void SongSide::clearSearch()
{
    // Without the blocker, clear() would run search() through textChanged, which scrolls to the
    // top and emits rowsReplaced. The filter is therefore emptied directly below. Signals work
    // again when the function returns.
    const QSignalBlocker quiet(searchField_);
    searchField_->clear();
    hpm->setFilter(QString());
}

void SongSide::search(const QString& text)
{
    // The rows live in hpm and not in the model, so the model has to be told before and after they
    // are replaced; the filter must change between the two calls.
    model_->beginReplaceRows();
    hpm->setFilter(text);
    model_->endReplaceRows();
    // The rows are others now: a range starts anew, and the list shows its first matches.
    view_->scrollToTop();
    emit rowsReplaced();
}

void SongSide::focusSearch(const QString& typed)
{
    // What is typed begins a new search.
    searchField_->setFocus(Qt::ShortcutFocusReason);
    // insert() replaces selected text: with "abc" in the field, a typed "x" leaves "x" and starts
    // that search. When nothing was typed, the old text stays selected and the next key replaces
    // it.
    searchField_->selectAll();
    if (!typed.isEmpty())
        searchField_->insert(typed);
}

// ---------------------------------------------------------------------------------------------
// Readings of the folder

void SongSide::folderRead(const QString& folder)
{
    // Cleared before the early return, so that counts of an earlier folder never outlive it.
    emptyFolder_ = {};
    if (!gdm->dataLayer.source.allSongs.items.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // No song: what is there instead (looked at in the first 10,000 files).
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    // The iterator is not told to enter subfolders, and hidden and system files count too. The
    // limit keeps a huge folder from holding up the window, so the counts are those of the files
    // looked at.
    for (int n = 0; it.hasNext() && n < 10000; ++n) {
        const QString ext = songfile::extension(QFileInfo(it.next()).fileName());
        if (ext == QLatin1String(".chordpro") || ext == QLatin1String(".crd")) {
            ++emptyFolder_.chordPro;
        } else {
            ++emptyFolder_.other;
            // The first extension met is kept. A file without one is counted but gives no example,
            // so the fallback below is needed when no other file has one.
            if (emptyFolder_.example.isEmpty() && !ext.isEmpty())
                emptyFolder_.example = ext;
        }
    }
    if (emptyFolder_.example.isEmpty())
        emptyFolder_.example = tr("files without an extension");
}

void SongSide::libraryChanged()
{
    calcWidths();
    viewWidths_.clear();
    // The widths just measured are filed under the key for all songs, so this must be called while
    // that view is shown.
    viewWidths_.insert(QString(), {titleWidth, artistWidth});
    // Once the filled window is on the screen.
    QTimer::singleShot(250, this, &SongSide::prepareSelector);
}

void SongSide::viewKept(const QString& view)
{
    // All songs need nothing here, as libraryChanged() files their widths.
    if (view.isEmpty())
        return;
    calcWidths();
    // Call this after libraryChanged(), which would empty the entry again, and while the named
    // view is the one shown, since that is what gets measured.
    viewWidths_.insert(view, {titleWidth, artistWidth});
}

SongSide::KeptPlace SongSide::keepPlace(qint64 anchor) const
{
    // A row outside the list, such as -1 for none, becomes an empty name, which rowOf() later
    // turns back into -1.
    const auto fileAt = [this](qint64 row) {
        return row >= 0 && row < hpm->sourceRows.size() ? hpm->sourceRows[row].item->fileName
                                                        : QString();
    };
    // The values fill KeptPlace in the order of its fields: view, top, current, anchor. Three of
    // them are strings, so a swap would compile unnoticed.
    return {hpm->sourceView(), fileAt(view_->rowAt(0)), fileAt(view_->currentRow()),
            fileAt(anchor)};
}

int SongSide::rowOf(const QString& fileName) const
{
    if (fileName.isEmpty())
        return -1;
    // Searches the rows now shown, so a song hidden by the search gives -1 too. If a file stands
    // in several rows, the first one is found.
    for (int i = 0; i < hpm->sourceRows.size(); ++i) {
        if (hpm->sourceRows[i].item->fileName == fileName)
            return i;
    }
    return -1;
}

void SongSide::showPlace(const KeptPlace& kept)
{
    // The current row comes first because setting it may scroll the list; the scroll to the kept
    // top row then has the last word. A song that is gone leaves its part as it is.
    if (const int current = rowOf(kept.current); current >= 0)
        view_->setCurrentRow(current);
    if (const int top = rowOf(kept.top); top >= 0)
        view_->scrollTo(model_->index(top, 0), QAbstractItemView::PositionAtTop);
}
