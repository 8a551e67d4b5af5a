#include "pages/home_page/home_page.h"

#include "core/app/service_locator.h"
#include "pages/dialogs.h"
#include "pages/home_page/command_bar.h"
#include "pages/home_page/drawer.h"
#include "pages/home_page/list_area.h"
#include "pages/home_page/list_splitter.h"
#include "pages/home_page/list_view.h"
#include "pages/home_page/notice_bar.h"
#include "pages/home_page/overlay_screens.h"
#include "pages/home_page/preference_problems.h"
#include "pages/home_page/search_field.h"
#include "pages/home_page/setlist_actions.h"
#include "pages/home_page/setlist_history.h"
#include "pages/home_page/setlist_side.h"
#include "pages/home_page/song_folder.h"
#include "pages/home_page/song_pane.h"
#include "pages/home_page/song_side.h"
#include "pages/home_page/title_bar.h"
#include "pages/theme.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

// The sides are made without a parent and put in their places below, so that the window's
// children and the keyboard's order are those of the screen: the title bar, the song side, the
// setlist side, the drawer.
MyHomePage::MyHomePage(QWidget* parent)
    : QWidget(parent), hpm(ServiceLocator::get<HomePageManager>()),
      gdm(ServiceLocator::get<GlobalDataManager>()), selection_(*hpm),
      history_(new SetlistHistory(hpm.get(), this)),
      actions_(new SetlistActions(this, hpm, gdm, history_)),
      songs_(new SongSide(hpm, gdm, nullptr)),
      setlist_(new SetlistSide(hpm, gdm, actions_, nullptr)), sourceTitleWidth(songs_->titleWidth),
      sourceArtistWidth(songs_->artistWidth), setlistTitleWidth(setlist_->titleWidth),
      setlistArtistWidth(setlist_->artistWidth), lastSourceIndex(selection_.sourceAnchor),
      lastSetlistIndex(selection_.setlistAnchor)
{
    setWindowTitle(QStringLiteral("Quillory"));
    // The controls take the keyboard; the keys they leave (Return, Delete, Escape) come here.
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    titleBar_ = new TitleBar(this);
    connect(titleBar_, &TitleBar::menuRequested, this, [this] { drawer_->open(); });
    layout->addWidget(titleBar_);
    auto* split = new ListSplitter(songs_, setlist_, this);
    split->setShare(gdm->settings.listSplit);
    connect(split, &ListSplitter::shareChanged, this,
            [this](double share) { gdm->settings.listSplit = share; });
    songPane_ = new SongPane(hpm, gdm, songs_->view(), setlist_->view());
    listArea_ = new ListArea(split, songPane_, this);
    listArea_->setPaneWanted(gdm->settings.showSongPane);
    layout->addWidget(listArea_, 1);

    drawer_ = new Drawer(this);
    connect(drawer_, &Drawer::aboutToOpen, this, &MyHomePage::buildDrawer);
    connect(drawer_, &Drawer::closing, this, &MyHomePage::restoreFocus);
    folder_ = new SongFolder(hpm, gdm, setlist_->notice(), this);
    screens_ = new OverlayScreens(gdm, this);
    preferenceProblems_ = new PreferenceProblems(gdm->settings, this);

    connectSongSide();
    connectSetlistSide();
    connectFolder();
    connectScreens();
    connectCommands();
    addKeys();

    // Tab goes around the controls in the order they are read.
    using Command = SetlistActions::Command;
    CommandBar* bar = setlist_->commandBar();
    QWidget* order[] = {titleBar_->menuButton(),
                        songs_->selectorFace(),
                        songs_->searchField(),
                        songs_->view(),
                        setlist_->view(),
                        bar->button(Command::clear),
                        bar->button(Command::load),
                        bar->button(Command::save),
                        bar->button(Command::saveAs),
                        bar->button(Command::print),
                        songPane_};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    songs_->view()->setAccessibleName(tr("Songs"));
    setlist_->view()->setAccessibleName(tr("Setlist"));
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (isMainControl(now))
            lastFocus_ = now;
    });

    refresh();
    songs_->view()->setFocus();
}

MyHomePage::~MyHomePage()
{
    // The children go after this object's own part: the focus moves among them then, and must
    // not reach the window's handler any more.
    disconnect(focusWatch_);
}

void MyHomePage::connectSongSide()
{
    ListView* view = songs_->view();
    connect(view, &ListView::rowPressed, this,
            [this](int row, Qt::MouseButton button, Qt::KeyboardModifiers mods, const QPoint& pos) {
                if (button == Qt::RightButton)
                    onSourceRightClick(row, mods, pos);
                else
                    onSourceClick(row, mods);
            });
    connect(view, &ListView::rowDoubleClicked, this, [this] { addSelectedToList(); });
    connectListKeys(view, false);
    connect(songs_, &SongSide::rowsReplaced, this, [this] {
        lastSourceIndex = -1;
        refresh();
    });
    connect(songs_, &SongSide::addFromSearchRequested, this, &MyHomePage::addFromSearch);
    // After a setlist edit, Ctrl+Z in the search field undoes the edit, not older typing.
    connect(history_, &SetlistHistory::stepped, songs_->searchField(),
            &SearchField::forgetTypedUndo);
    connect(songs_, &SongSide::firstRowChosen, this,
            [this] { onKeyMoved(false, -1, 0, ListView::KeyMove::select); });
    connect(songs_, &SongSide::hintClicked, this, &MyHomePage::onSourceHintClick);
    connect(songs_, &SongSide::addRequested, this, &MyHomePage::addSelectedToList);
}

void MyHomePage::connectSetlistSide()
{
    ListView* view = setlist_->view();
    connect(view, &ListView::rowPressed, this,
            [this](int row, Qt::MouseButton button, Qt::KeyboardModifiers mods, const QPoint& pos) {
                if (button == Qt::RightButton)
                    onSetlistRightClick(row, mods, pos);
                else
                    onSetlistClick(row, mods);
            });
    connect(view, &ListView::rowDoubleClicked, this, &MyHomePage::onSetlistDoubleClick);
    connect(view, &ListView::rowMoved, this, &MyHomePage::onDragAndDrop);
    connectListKeys(view, true);
    connect(view, &ListView::moveRowsRequested, this, &MyHomePage::moveSelectedRows);
    connect(view, &ListView::transposeRequested, this, [this, view](int by) {
        const int current = view->currentRow();
        if (!actions_->transposeSelected(by))
            return;
        calcSetlistWidths(); // the Key column may need more room
        refresh();
        // The rows changed their entries, not their places: the keyboard stays on its row.
        view->setCurrentRow(current);
    });
    connect(setlist_, &SetlistSide::rowChosen, this, &MyHomePage::selectSetlistRow);
    connect(setlist_, &SetlistSide::hintClicked, this, &MyHomePage::onSetlistHintClick);
    connect(setlist_, &SetlistSide::planRequested, this, &MyHomePage::editPlan);
    connect(setlist_, &SetlistSide::summaryHeightChanged, songs_, &SongSide::setSummaryHeight);
    connect(history_, &SetlistHistory::restored, this, [this] {
        calcSetlistWidths();
        lastSetlistIndex = -1;
        refresh();
    });
}

void MyHomePage::connectListKeys(ListView* view, bool setlist)
{
    connect(view, &ListView::keyMoved, this,
            [this, setlist](int from, int to, ListView::KeyMove how) {
                onKeyMoved(setlist, from, to, how);
            });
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

void MyHomePage::connectFolder()
{
    folder_->setMayShow([this] { return mayShowOutsideChanges(); });
    connect(folder_, &SongFolder::readingDone, this, &MyHomePage::onFolderLoaded);
    connect(folder_, &SongFolder::progress, this, &MyHomePage::updateStatusLines);
    connect(folder_, &SongFolder::reloadWanted, this,
            [this] { reloadSource(gdm->settings.currentSource, {}, true); });
    connect(folder_, &SongFolder::setlistBecameUnsaved, history_, &SetlistHistory::reset);
    connect(folder_, &SongFolder::setlistReloaded, this, [this] {
        history_->reset();
        calcSetlistWidths();
        lastSetlistIndex = -1;
    });
    connect(folder_, &SongFolder::reloadRequested, this, [this] {
        if (!actions_->reloadSetlistFromDisk())
            folder_->showNoticeAgain();
    });
    connect(folder_, &SongFolder::changed, this, &MyHomePage::refresh);
}

void MyHomePage::connectScreens()
{
    connect(screens_, &OverlayScreens::aboutToClose, this, &MyHomePage::restoreFocus);
    connect(screens_, &OverlayScreens::settingsClosed, this, &MyHomePage::onSettingsClosed);
    connect(screens_, &OverlayScreens::setlistEntryChosen, this,
            [this](const QString& setlist, int entry) {
                // The finding counts the entries of the setlist as stored.
                if (hpm->setlistName != setlist || hpm->modified)
                    loadSetlist(setlist);
                if (hpm->setlistName == setlist)
                    selectSetlistRow(entry);
            });
    connect(screens_, &OverlayScreens::songsChosen, this, &MyHomePage::showSongs);
    connect(screens_, &OverlayScreens::bookChosen, this, [this](const QString& book) {
        clearSearch();
        onListSelected(selectorValue(SelectorItem{book, true}));
    });
}

void MyHomePage::addKeys()
{
    // The commands act only while the lists are in view, not under the drawer or the settings.
    actions_->setMayAct([this] { return !overlayOpen(); });
    auto* paneKey = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(paneKey, &QShortcut::activated, this, [this] {
        if (!overlayOpen())
            toggleSongPane();
    });
    // Ctrl+F and "/" lead to the search; a text field keeps its "/" (it takes printable keys
    // before any shortcut).
    // F5 plays the setlist from the current row, or from its start.
    auto* play = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(play, &QShortcut::activated, this, [this] {
        if (!overlayOpen())
            playSetlist(std::max(0, setlist_->view()->currentRow()));
    });
    for (const QKeySequence& keys : {QKeySequence(QKeySequence::Find), QKeySequence(u'/')}) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (!overlayOpen())
                focusSearch();
        });
    }
}

// ---------------------------------------------------------------------------------------------
// The rooms' parts, as the tests and the start-up see them

QToolButton* MyHomePage::loadButton() const
{
    return setlist_->commandBar()->button(SetlistActions::Command::load);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void MyHomePage::refresh()
{
    titleBar_->setTitle(hpm->getSetlistTitle());
    // The platform shows the mark where "[*]" stands (see the translator in app.cpp).
    //: The window's title: %1 is the setlist's name. Keep [*]: the mark of unsaved changes goes
    //: there.
    setWindowTitle(tr("%1[*] \u2014 Quillory")
                       .arg(hpm->setlistName.isEmpty() ? tr("New Setlist") : hpm->setlistName));
    setWindowModified(hpm->hasUnsavedChanges());
    actions_->updateEnabled();
    songs_->refresh();
    setlist_->refresh();
    // A notice speaks of one setlist; the watch follows the open one's file.
    folder_->followOpenSetlist();

    updateStatusLines();
    keepFocus();
}

void MyHomePage::selectSetlistRow(int row)
{
    if (row < 0 || row >= hpm->setlistRows.size())
        return;
    hpm->songUnselectAll();
    hpm->songSelect(row);
    lastSetlistIndex = row;
    refresh();
    setlist_->view()->setCurrentRow(row);
    setlist_->view()->setFocus();
}

bool MyHomePage::isMainControl(const QWidget* w) const
{
    return w && (w == titleBar_->menuButton() || w == songs_->selectorFace() ||
                 w == songs_->searchField() || w == songs_->view() || w == setlist_->view() ||
                 w == songPane_ || setlist_->commandBar()->isAncestorOf(w) ||
                 setlist_->notice()->isAncestorOf(w));
}

void MyHomePage::keepFocus()
{
    // focusWidget() is this window's own, also while a dialog holds the keyboard: setting it
    // takes nothing from the dialog.
    if (overlayOpen())
        return;
    QWidget* now = focusWidget();
    if (isMainControl(now) && now->isVisible())
        return;
    restoreFocus();
}

void MyHomePage::restoreFocus()
{
    (lastFocus_ ? lastFocus_.data() : songs_->view())->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Search

void MyHomePage::addFromSearch()
{
    const QList<ListViewItem>& rows = hpm->sourceRows;
    const bool anySelected =
        std::any_of(rows.cbegin(), rows.cend(), [](const ListViewItem& r) { return r.selected; });
    if (!anySelected && hpm->isFiltered() && !rows.isEmpty()) {
        hpm->songUnselectAll();
        lastSetlistIndex = -1;
        hpm->sourceSelect(0);
    }
    addSelectedToList();
    // The next word typed replaces the search.
    songs_->searchField()->selectAll();
}

// ---------------------------------------------------------------------------------------------
// Pointer and keyboard

void MyHomePage::pressRow(bool setlist, int i, Qt::KeyboardModifiers modifiers)
{
    if (selection_.pressRow(setlist, i, modifiers))
        refresh();
}

void MyHomePage::onSourceHintClick()
{
    selection_.clearList(false);
    refresh();
}

void MyHomePage::onSetlistHintClick()
{
    selection_.clearList(true);
    refresh();
}

void MyHomePage::keyPressEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return: // the keypad's Enter is Qt::Key_Enter and does nothing
        addSelectedToList();
        break;
    case Qt::Key_Escape:
        selection_.clearList(true);
        selection_.clearList(false);
        refresh();
        break;
    case Qt::Key_Delete:
        removeSelected();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void MyHomePage::onKeyMoved(bool setlist, int from, int to, ListView::KeyMove how)
{
    if (selection_.moveByKey(setlist, from, to, how))
        refresh();
}

void MyHomePage::selectAllRows(bool setlist)
{
    if (selection_.selectWholeList(setlist))
        refresh();
}

void MyHomePage::moveSelectedRows(int by)
{
    // The keyboard's drag: the selection moves, the current row and the anchor with it.
    const int current = setlist_->view()->currentRow();
    const bool currentMoves = current >= 0 && hpm->setlistRows[current].selected;
    const bool anchorMoves = lastSetlistIndex >= 0 && lastSetlistIndex < hpm->setlistRows.size() &&
                             hpm->setlistRows[lastSetlistIndex].selected;
    if (!actions_->moveSelected(by))
        return;
    if (anchorMoves)
        lastSetlistIndex += by;
    refresh();
    if (currentMoves)
        setlist_->view()->setCurrentRow(current + by);
}

// ---------------------------------------------------------------------------------------------
// Context menus

void MyHomePage::onSourceRightClick(int index, Qt::KeyboardModifiers modifiers,
                                    const QPoint& globalPos)
{
    onSourceClick(index, modifiers);
    songs_->showMenu(globalPos);
}

void MyHomePage::onSetlistRightClick(int index, Qt::KeyboardModifiers modifiers,
                                     const QPoint& globalPos)
{
    onSetlistClick(index, modifiers);
    actions_->showContextMenu(index, globalPos);
}

// ---------------------------------------------------------------------------------------------
// The setlist's commands: their flows are the actions'; the window redraws after them.

void MyHomePage::connectCommands()
{
    actions_->setLoadMenuAt(loadButton());
    connect(actions_, &SetlistActions::changed, this, &MyHomePage::refresh);
    connect(actions_, &SetlistActions::playRequested, this, &MyHomePage::playSetlist);
    connect(actions_, &SetlistActions::rowsChanged, this, [this](bool remeasure) {
        if (remeasure)
            calcSetlistWidths();
        lastSetlistIndex = -1;
        refresh();
    });
    connect(actions_, &SetlistActions::setlistLoaded, this, [this](bool toTop) {
        folder_->hideNotice();
        calcSetlistWidths();
        lastSetlistIndex = -1;
        refresh();
        if (toTop)
            setlist_->view()->scrollToTop();
    });
    connect(actions_, &SetlistActions::saveTried, this, [this](bool written) {
        if (written)
            folder_->noteSetlistWritten();
        songs_->forgetWidths(hpm->setlistName); // its view shows the entries as saved now
        refresh();
    });
    connect(actions_, &SetlistActions::deleteRequested, this, &MyHomePage::removeSelected);
    connect(actions_, &SetlistActions::preferencesChanged, this, &MyHomePage::savePreferences);
    connect(actions_, &SetlistActions::keyboardTo, this, [this](int row) {
        ListView* view = setlist_->view();
        if (row >= 0 && row < hpm->setlistRows.size()) {
            view->setCurrentRow(row);
            if (hpm->setlistRows[row].selected)
                lastSetlistIndex = row; // as if it had been clicked
        }
        view->setFocus(Qt::OtherFocusReason);
    });
    connect(actions_, &SetlistActions::songsAdded, this, [this](bool grew) {
        calcSetlistWidths();
        refresh();
        if (grew)
            setlist_->view()->scrollToBottom(); // the new songs stand at the end
    });
}

void MyHomePage::reloadSource(const QString& name, std::function<void()> then, bool byWatch)
{
    folder_->readSource(name, std::move(then), byWatch);
    refresh();
}

void MyHomePage::onFolderLoaded(const std::shared_ptr<DataLayer>& library, bool byWatch)
{
    const SongSide::KeptPlace kept =
        byWatch ? songs_->keepPlace(lastSourceIndex) : SongSide::KeptPlace{};
    const QString loadingFolder = folder_->readFolder();
    if (loadingFolder != gdm->sourcePath)
        clearSearch(); // a search belongs to its folder
    gdm->adoptSource(folder_->readName(), loadingFolder, std::move(*library));
    songs_->folderRead(loadingFolder);
    hpm->loadSourceAll();
    if (hpm->relinkMissingSongs())
        calcSetlistWidths();
    songs_->libraryChanged();
    lastSourceIndex = -1;
    if (byWatch) {
        // The song list shows what it showed, as far as the folder still holds it.
        hpm->showSourceView(kept.view);
        songs_->viewKept(kept.view.value);
        lastSourceIndex = songs_->rowOf(kept.anchor);
    }
    if (const auto then = folder_->takeThen())
        then();
    refresh();
    if (byWatch)
        songs_->showPlace(kept);
    folder_->delivered(byWatch);
    songPane_->folderRead();
    // Taking the folder saved the preferences.
    preferenceProblems_->tell();
    emit sourceLoaded();
}

bool MyHomePage::mayShowOutsideChanges() const
{
    // A dialog, a menu or a drag holds rows by their places; the settings may be about to read
    // another folder.
    return !TwoButtonDialog::current() && !QApplication::activePopupWidget() &&
           QApplication::mouseButtons() == Qt::NoButton && !overlayOpen();
}

void MyHomePage::switchSource(const QString& name)
{
    // The setlist belongs to the folder being left; it is emptied, so its work must be settled.
    if (!saveOrDiscardChanges())
        return;
    hpm->clearSetlist();
    history_->reset();
    calcSetlistWidths();
    lastSetlistIndex = -1;
    // The songs of the folder being left are gone at once, not after the load, and so is their
    // search.
    clearSearch();
    hpm->sourceRows.clear();
    reloadSource(name, [this] { songs_->view()->scrollToTop(); });
}

void MyHomePage::refreshSource()
{
    reloadSource(gdm->settings.currentSource, [this] {
        hpm->sourceUnselectAll();
        hpm->checkUsed();
    });
}

bool MyHomePage::overlayOpen() const
{
    return screens_->isOpen() || (drawer_ && drawer_->isOpen());
}

void MyHomePage::showSongs(const QStringList& fileNames)
{
    const int first = songs_->selectSongs(fileNames);
    hpm->songUnselectAll();
    lastSourceIndex = first;
    lastSetlistIndex = -1;
    refresh();
    if (first >= 0) {
        songs_->view()->setCurrentRow(first);
        songs_->view()->setFocus();
    }
}

void MyHomePage::onSettingsClosed()
{
    savePreferences();
    // The setlist's figures follow the settings at once; the songs follow when read.
    hpm->songUnselectAll();
    lastSetlistIndex = -1;
    hpm->updateSetlistContent();
    history_->reset();
    reloadSource(gdm->settings.currentSource, [this] {
        hpm->sourceUnselectAll();
        hpm->checkUsed();
    });
}

// ---------------------------------------------------------------------------------------------
// Start and close

void MyHomePage::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!postInitScheduled_) {
        // The active source loads once the first frame is on screen.
        postInitScheduled_ = true;
        QTimer::singleShot(0, this, &MyHomePage::doPostInit);
    }
}

void MyHomePage::doPostInit()
{
    // The preferences' problems are told once the window shows its songs (onFolderLoaded).
    reloadSource(gdm->settings.currentSource, {});
}

void MyHomePage::savePreferences()
{
    gdm->settings.save();
    preferenceProblems_->tell();
}

void MyHomePage::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (closing_)
        return; // its question is open already
    if (TwoButtonDialog::current()) {
        // Answer the open dialogs with "Cancel", then take the request up as usual.
        TwoButtonDialog::cancelAll();
        if (!closePending_) {
            closePending_ = true;
            QTimer::singleShot(0, this, &MyHomePage::closeAfterDialogs);
        }
        return;
    }
    closing_ = true;
    const bool mayClose = saveOrDiscardChanges();
    closing_ = false;
    if (!mayClose)
        return;
    const QRect frame = frameGeometry();
    gdm->storeScreenToSettings({double(frame.x()), double(frame.y()), double(width()),
                                double(height()), isMaximized(), isMinimized(), isFullScreen()});
    // A failed save that was not told yet is told before the window goes; it closes all the
    // same.
    gdm->settings.save();
    closing_ = true;
    preferenceProblems_->tell(PreferenceProblems::Tell::now);
    closing_ = false;
    event->accept();
}

void MyHomePage::closeAfterDialogs()
{
    // A cancelled flow may open another dialog (a message) on its way out: cancel until none is
    // left.
    if (TwoButtonDialog::current()) {
        TwoButtonDialog::cancelAll();
        QTimer::singleShot(0, this, &MyHomePage::closeAfterDialogs);
        return;
    }
    closePending_ = false;
    close();
}
