#include "pages/home_page/home_page.h"

#include "core/app/service_locator.h"
#include "core/library/figures.h"
#include "core/library/song_text.h"
#include "core/setlist/file_operations.h"
#include "core/setlist/gig_plan.h"
#include "core/setlist/set_shape.h"
#include "pages/dialogs.h"
#include "pages/home_page/cell_delegate.h"
#include "pages/home_page/check_page.h"
#include "pages/home_page/command_bar.h"
#include "pages/home_page/drawer.h"
#include "pages/home_page/list_view.h"
#include "pages/home_page/notice_bar.h"
#include "pages/home_page/rows_model.h"
#include "pages/home_page/search_field.h"
#include "pages/home_page/selector_popup.h"
#include "pages/home_page/setlist_history.h"
#include "pages/home_page/shape_strip.h"
#include "pages/home_page/song_folder.h"
#include "pages/settings_page/settings_page.h"
#include "pages/theme.h"
#include "pages/widgets.h"
#include <QTreeWidget>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// The classes of a press by the modifier keys held.
enum class Press { plain, controlOnly, shiftOnly, other };

Press _pressClass(Qt::KeyboardModifiers m)
{
    m &= Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;
    if (m == Qt::NoModifier)
        return Press::plain;
    if (m == Qt::ControlModifier)
        return Press::controlOnly;
    if (m == Qt::ShiftModifier)
        return Press::shiftOnly;
    return Press::other;
}

// Keeps a list's scroll position across a refresh of its rows.
void _refreshKeepingScroll(RowsModel* model, ListView* view)
{
    const int scroll = view->verticalScrollBar()->value();
    model->refresh();
    view->verticalScrollBar()->setValue(scroll);
}

} // namespace

MyHomePage::MyHomePage(QWidget* parent)
    : QWidget(parent), hpm(ServiceLocator::get<HomePageManager>()),
      gdm(ServiceLocator::get<GlobalDataManager>())
{
    setWindowTitle(QStringLiteral("Quillory"));
    // The controls take the keyboard; the keys they leave (Return, Delete, Escape) come here.
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);

    history_ = new SetlistHistory(hpm.get(), this);
    actions_ = new SetlistActions(this, hpm, gdm, history_);
    connect(history_, &SetlistHistory::restored, this, [this] {
        calcSetlistWidths();
        lastSetlistIndex = -1;
        refresh();
    });
    sourceModel_ = new RowsModel(hpm, gdm, false, this);
    setlistModel_ = new RowsModel(hpm, gdm, true, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTitleBar());
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(buildLeftSide(), 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFixedWidth(1);
    line->setStyleSheet(
        QStringLiteral("background: %1; border: none;").arg(theme::frameGrey().name()));
    body->addWidget(line);
    body->addWidget(buildRightSide(), 1);
    layout->addLayout(body, 1);

    drawer_ = new Drawer(this);
    connect(drawer_, &Drawer::aboutToOpen, this, &MyHomePage::buildDrawer);
    connect(drawer_, &Drawer::closing, this, &MyHomePage::restoreFocus);

    folder_ = new SongFolder(hpm, gdm, notice_, this);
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
    notice_->setNextFocus(setlistView_);
    actions_->setLoadMenuAt(commandBar_->button(SetlistActions::Command::load));
    connectCommands();

    // The commands act only while the lists are in view, not under the drawer or the settings.
    using Command = SetlistActions::Command;
    const struct {
        Command command;
        void (MyHomePage::*handler)();
    } handlers[] = {{Command::clear, &MyHomePage::onClearButtonClick},
                    {Command::load, &MyHomePage::onLoadButtonClick},
                    {Command::save, &MyHomePage::onSaveButtonClick},
                    {Command::saveAs, &MyHomePage::onSaveAsButtonClick},
                    {Command::print, &MyHomePage::onPrintButtonClick}};
    for (const auto& h : handlers) {
        connect(actions_->action(h.command), &QAction::triggered, this,
                [this, handler = h.handler] {
                    if (!overlayOpen())
                        (this->*handler)();
                });
    }

    // Undo and redo of the setlist; a text field being typed in keeps its own.
    // Redo answers Ctrl+Y as well as the platform's keys, which may hold it already: a key
    // given twice would be ambiguous and do nothing.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    if (!redoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        redoKeys << QKeySequence(Qt::CTRL | Qt::Key_Y);
    const struct {
        QList<QKeySequence> keys;
        void (MyHomePage::*handler)();
    } historyKeys[] = {{QKeySequence::keyBindings(QKeySequence::Undo), &MyHomePage::undoEdit},
                       {redoKeys, &MyHomePage::redoEdit}};
    for (const auto& h : historyKeys) {
        auto* action = new QAction(this);
        action->setShortcuts(h.keys);
        action->setAutoRepeat(false);
        addAction(action);
        connect(action, &QAction::triggered, this, [this, handler = h.handler] {
            if (!overlayOpen())
                (this->*handler)();
        });
    }

    // Ctrl+F and "/" lead to the search; a text field keeps its "/" (it takes printable keys
    // before any shortcut).
    for (const QKeySequence& keys : {QKeySequence(QKeySequence::Find), QKeySequence(u'/')}) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (!overlayOpen())
                focusSearch();
        });
    }

    // Tab goes around the controls in the order they are read.
    QWidget* order[] = {menuButton_,
                        selectorFace_,
                        searchField_,
                        sourceView_,
                        setlistView_,
                        commandBar_->button(Command::clear),
                        commandBar_->button(Command::load),
                        commandBar_->button(Command::save),
                        commandBar_->button(Command::saveAs),
                        commandBar_->button(Command::print)};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    menuButton_->setAccessibleName(tr("Menu"));
    sourceView_->setAccessibleName(tr("Songs"));
    setlistView_->setAccessibleName(tr("Setlist"));
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (isMainControl(now))
            lastFocus_ = now;
    });

    refresh();
    sourceView_->setFocus();
}

MyHomePage::~MyHomePage()
{
    // The children go after this object's own part: the focus moves among them then, and must
    // not reach the window's handler any more.
    disconnect(focusWatch_);
}

QToolButton* MyHomePage::loadButton() const
{
    return commandBar_->button(SetlistActions::Command::load);
}

QWidget* MyHomePage::buildTitleBar()
{
    auto* bar = new QWidget(this);
    bar->setFixedHeight(56);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 4, 0);
    auto* menu = new QToolButton(bar);
    menuButton_ = menu;
    menu->setObjectName(QStringLiteral("drawerButton"));
    menu->setIcon(theme::icon(QStringLiteral("menu")));
    menu->setIconSize(QSize(24, 24));
    menu->setFixedSize(48, 48);
    menu->setAutoRaise(true);
    menu->setFocusPolicy(Qt::TabFocus);
    menu->setStyleSheet(
        QStringLiteral("QToolButton:focus { border: 2px solid %1; border-radius: 24px; }")
            .arg(theme::primary().name()));
    menu->setToolTip(tr("Open the menu"));
    connect(menu, &QToolButton::clicked, this, [this] { drawer_->open(); });
    row->addWidget(menu);
    title_ = new QLabel(bar);
    title_->setObjectName(QStringLiteral("setlistTitle"));
    title_->setFont(theme::roboto(16));
    title_->setAlignment(Qt::AlignCenter);
    title_->setTextFormat(Qt::PlainText);
    row->addWidget(title_, 1);
    row->addSpacing(48);
    return bar;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void MyHomePage::refresh()
{
    title_->setText(hpm->getSetlistTitle());
    // The platform shows the mark where "[*]" stands (see the translator in app.cpp).
    //: The window's title: %1 is the setlist's name. Keep [*]: the mark of unsaved changes goes
    //: there.
    setWindowTitle(tr("%1[*] \u2014 Quillory")
                       .arg(hpm->setlistName.isEmpty() ? tr("New Setlist") : hpm->setlistName));
    setWindowModified(hpm->hasUnsavedChanges());
    selectorFace_->setIcon(
        theme::icon(hpm->viewKind == ViewKind::allSongs ? QStringLiteral("inventory")
                    : hpm->viewKind == ViewKind::book   ? QStringLiteral("menu_book")
                                                        : QStringLiteral("list")));
    selectorFace_->setText(hpm->viewName.isEmpty() ? tr("All Songs") : hpm->viewName);
    selectorFace_->setAccessibleName(tr("Songs shown: %1").arg(selectorFace_->text()));

    _refreshKeepingScroll(sourceModel_, sourceView_);
    _refreshKeepingScroll(setlistModel_, setlistView_);

    QString summary = tr("%1 songs; running time: %2")
                          .arg(QString::number(hpm->songCount), formatDuration(hpm->runningTime));
    if (gdm->settings.timeBetween > 0)
        summary += u'(' + formatDuration(hpm->totalDuration) + u')';
    if (hpm->plan.target <= 0 && hpm->plan.start < 0) {
        summary_->setTextFormat(Qt::PlainText);
        summary_->setText(summary);
    } else {
        // The plan after the figures: the target with how far off it is, and the clock times.
        summary = summary.toHtmlEscaped();
        if (hpm->plan.target > 0) {
            const gig::Fit fit = gig::fit(hpm->runningTime, hpm->plan.target);
            const QString off = gig::fitText(hpm->runningTime, hpm->plan.target);
            //: %1 is the setlist's target length, %2 how far the setlist is from it.
            summary +=
                QStringLiteral(" &nbsp;\u00b7&nbsp; ") +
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
            summary += QStringLiteral(" &nbsp;\u00b7&nbsp; ") + gig::formatClock(hpm->plan.start) +
                       u'\u2013' + gig::formatClock(*hpm->endClock);
        summary_->setTextFormat(Qt::RichText);
        summary_->setText(summary);
    }
    shapeStrip_->setVisible(gdm->settings.showShape);
    if (shapeStrip_->isVisibleTo(this))
        shapeStrip_->setShape(setShape(hpm->setlistRows), hpm->setlistRows);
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
    setlistView_->setCurrentRow(row);
    setlistView_->setFocus();
}

bool MyHomePage::isMainControl(const QWidget* w) const
{
    return w && (w == menuButton_ || w == selectorFace_ || w == searchField_ || w == sourceView_ ||
                 w == setlistView_ || commandBar_->isAncestorOf(w) || notice_->isAncestorOf(w));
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
    (lastFocus_ ? lastFocus_.data() : sourceView_)->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Search

void MyHomePage::clearSearch()
{
    const QSignalBlocker quiet(searchField_);
    searchField_->clear();
    hpm->setFilter(QString());
}

void MyHomePage::onSearchChanged(const QString& text)
{
    sourceModel_->beginReplaceRows();
    hpm->setFilter(text);
    sourceModel_->endReplaceRows();
    // The rows are others now: a range starts anew, and the list shows its first matches.
    lastSourceIndex = -1;
    sourceView_->scrollToTop();
    refresh();
}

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
    searchField_->selectAll();
}

void MyHomePage::focusSearch(const QString& typed)
{
    // What is typed begins a new search.
    searchField_->setFocus(Qt::ShortcutFocusReason);
    searchField_->selectAll();
    if (!typed.isEmpty())
        searchField_->insert(typed);
}

// ---------------------------------------------------------------------------------------------
// Pointer and keyboard

void MyHomePage::onSourceClick(int i, Qt::KeyboardModifiers modifiers)
{
    pressRow(false, i, modifiers);
}

void MyHomePage::onSetlistClick(int i, Qt::KeyboardModifiers modifiers)
{
    pressRow(true, i, modifiers);
}

// The press rules are the same for both lists, with the lists' roles exchanged.
void MyHomePage::pressRow(bool setlist, int i, Qt::KeyboardModifiers modifiers)
{
    HomePageManager& m = *hpm;
    const bool selected = (setlist ? m.setlistRows : m.sourceRows)[i].selected;
    qint64& anchor = setlist ? lastSetlistIndex : lastSourceIndex;
    qint64& otherAnchor = setlist ? lastSourceIndex : lastSetlistIndex;
    const auto select = [&](int row) { setlist ? m.songSelect(row) : m.sourceSelect(row); };
    const auto unselectAll = [&] { setlist ? m.songUnselectAll() : m.sourceUnselectAll(); };
    const auto unselectOther = [&] { setlist ? m.sourceUnselectAll() : m.songUnselectAll(); };

    switch (_pressClass(modifiers)) {
    case Press::plain:
        unselectOther();
        if (!selected) {
            unselectAll();
            select(i);
            anchor = i;
        }
        break;
    case Press::controlOnly:
        unselectOther();
        if (selected) {
            setlist ? m.songUnselect(i) : m.sourceUnselect(i);
            anchor = -1;
        } else {
            select(i);
            anchor = i;
        }
        break;
    case Press::shiftOnly:
        if (anchor < 0 && selected)
            return;
        unselectOther();
        unselectAll();
        if (anchor < 0) {
            select(i);
            anchor = i;
        } else {
            setlist ? m.songSelectBetween(int(anchor), i) : m.sourceSelectBetween(int(anchor), i);
        }
        break;
    case Press::other:
        return;
    }
    otherAnchor = -1;
    refresh();
}

void MyHomePage::onSetlistDoubleClick(int i, Qt::KeyboardModifiers modifiers)
{
    if (!(modifiers & Qt::AltModifier))
        return;
    hpm->songUnselectAll();
    hpm->songSelect(i);
    history_->record(tr("Delete 1 row"), [this] { hpm->removeSelectedFromList(); });
    calcSetlistWidths();
    lastSetlistIndex = -1;
    refresh();
}

void MyHomePage::addSelectedToList()
{
    const qsizetype before = hpm->setlistRows.size();
    const auto n = std::count_if(hpm->sourceRows.cbegin(), hpm->sourceRows.cend(),
                                 [](const ListViewItem& r) { return r.selected; });
    history_->record(n == 1 ? tr("Add 1 song") : tr("Add %1 songs").arg(n),
                     [this] { hpm->addSelectedToList(); });
    calcSetlistWidths();
    refresh();
    if (hpm->setlistRows.size() > before)
        setlistView_->scrollToBottom(); // the new songs stand at the end
}

void MyHomePage::removeSelected()
{
    const auto n = std::count_if(hpm->setlistRows.cbegin(), hpm->setlistRows.cend(),
                                 [](const ListViewItem& r) { return r.selected; });
    history_->record(n == 1 ? tr("Delete 1 row") : tr("Delete %1 rows").arg(n),
                     [this] { hpm->removeSelectedFromList(); });
    calcSetlistWidths();
    lastSetlistIndex = -1;
    refresh();
}

void MyHomePage::onDragAndDrop(int oldIndex, int newIndex)
{
    history_->record(tr("Move 1 row"), [&] { hpm->moveItem(oldIndex, newIndex); });
    refresh();
}

void MyHomePage::onSourceHintClick()
{
    hpm->sourceUnselectAll();
    lastSourceIndex = -1;
    refresh();
}

void MyHomePage::onSetlistHintClick()
{
    hpm->songUnselectAll();
    lastSetlistIndex = -1;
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
        hpm->songUnselectAll();
        hpm->sourceUnselectAll();
        lastSourceIndex = -1;
        lastSetlistIndex = -1;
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

void MyHomePage::onKeyMoved(bool setlist, int from, int to, int how)
{
    HomePageManager& m = *hpm;
    qint64& anchor = setlist ? lastSetlistIndex : lastSourceIndex;
    qint64& otherAnchor = setlist ? lastSourceIndex : lastSetlistIndex;
    const auto unselectAll = [&] { setlist ? m.songUnselectAll() : m.sourceUnselectAll(); };
    const auto unselectOther = [&] { setlist ? m.sourceUnselectAll() : m.songUnselectAll(); };
    switch (ListView::KeyMove(how)) {
    case ListView::KeyMove::select: // as a plain click on a row that is not selected
        unselectOther();
        unselectAll();
        setlist ? m.songSelect(to) : m.sourceSelect(to);
        anchor = to;
        break;
    case ListView::KeyMove::extend: // as a Shift-click, from the anchor or the row left
        unselectOther();
        unselectAll();
        if (anchor < 0)
            anchor = from < 0 ? to : from;
        setlist ? m.songSelectBetween(int(anchor), to) : m.sourceSelectBetween(int(anchor), to);
        break;
    case ListView::KeyMove::currentOnly:
        return;
    }
    otherAnchor = -1;
    refresh();
}

void MyHomePage::selectAllRows(bool setlist)
{
    const qsizetype n = (setlist ? hpm->setlistRows : hpm->sourceRows).size();
    if (n == 0)
        return;
    if (setlist) {
        hpm->sourceUnselectAll();
        hpm->songSelectBetween(0, int(n - 1));
    } else {
        hpm->songUnselectAll();
        hpm->sourceSelectBetween(0, int(n - 1));
    }
    lastSourceIndex = lastSetlistIndex = -1;
    refresh();
}

void MyHomePage::moveSelectedRows(int by)
{
    // The keyboard's drag: the selection moves, the current row and the anchor with it.
    const int current = setlistView_->currentRow();
    const bool currentMoves = current >= 0 && hpm->setlistRows[current].selected;
    const bool anchorMoves = lastSetlistIndex >= 0 && lastSetlistIndex < hpm->setlistRows.size() &&
                             hpm->setlistRows[lastSetlistIndex].selected;
    const auto n = std::count_if(hpm->setlistRows.cbegin(), hpm->setlistRows.cend(),
                                 [](const ListViewItem& r) { return r.selected; });
    bool moved = false;
    history_->record(
        n == 1 ? tr("Move 1 row") : tr("Move %1 rows").arg(n),
        [&] { moved = hpm->moveSelected(by); }, SetlistHistory::Merge::keyMove);
    if (!moved)
        return;
    if (anchorMoves)
        lastSetlistIndex += by;
    refresh();
    if (currentMoves)
        setlistView_->setCurrentRow(current + by);
}

// ---------------------------------------------------------------------------------------------
// Context menus

void MyHomePage::onSourceRightClick(int index, Qt::KeyboardModifiers modifiers,
                                    const QPoint& globalPos)
{
    onSourceClick(index, modifiers);
    showSourceContextMenu(globalPos);
}

void MyHomePage::showSourceContextMenu(const QPoint& globalPos)
{
    QMenu* menu = newMenu(this);
    menu->setObjectName(QStringLiteral("songListMenu"));
    menu->addAction(theme::icon(QStringLiteral("content_copy")), tr("Add to list"), this,
                    [this] { addSelectedToList(); });
    menu->popup(globalPos);
}

void MyHomePage::onSetlistRightClick(int index, Qt::KeyboardModifiers modifiers,
                                     const QPoint& globalPos)
{
    onSetlistClick(index, modifiers);
    actions_->showContextMenu(index, globalPos);
}

// ---------------------------------------------------------------------------------------------
// The setlist's commands: their flows are the actions'.

void MyHomePage::addNonSong(int index, bool isDivider)
{
    actions_->addNonSong(index, isDivider);
}

void MyHomePage::editNonSong(int index)
{
    actions_->editNonSong(index);
}

void MyHomePage::editNote(int index)
{
    actions_->editNote(index);
}

void MyHomePage::editPlan()
{
    actions_->editPlan();
}

void MyHomePage::undoEdit()
{
    history_->undo();
}

void MyHomePage::redoEdit()
{
    history_->redo();
}

void MyHomePage::onClearButtonClick()
{
    actions_->clear();
}

void MyHomePage::onLoadButtonClick()
{
    actions_->load();
}

void MyHomePage::loadSetlist(const QString& name)
{
    actions_->loadSetlist(name);
}

void MyHomePage::onSaveButtonClick()
{
    actions_->save();
}

void MyHomePage::onSaveAsButtonClick()
{
    actions_->saveAs();
}

void MyHomePage::onPrintButtonClick()
{
    actions_->print();
}

bool MyHomePage::saveOrDiscardChanges()
{
    return actions_->saveOrDiscardChanges();
}

void MyHomePage::connectCommands()
{
    connect(actions_, &SetlistActions::changed, this, &MyHomePage::refresh);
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
            setlistView_->scrollToTop();
    });
    connect(actions_, &SetlistActions::saveTried, this, [this](bool written) {
        if (written)
            folder_->noteSetlistWritten();
        viewWidths_.remove(hpm->setlistName); // its view shows the entries as saved now
        refresh();
    });
    connect(actions_, &SetlistActions::deleteRequested, this, &MyHomePage::removeSelected);
}

// ---------------------------------------------------------------------------------------------
// Drawer

void MyHomePage::buildDrawer()
{
    QVBoxLayout* col = drawer_->panelLayout();
    while (QLayoutItem* item = col->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QWidget* panel = drawer_->panel();

    auto* header = new QLabel(QStringLiteral("Quillory"), panel);
    header->setObjectName(QStringLiteral("drawerHeader"));
    header->setFixedHeight(80);
    header->setFont(theme::roboto(18));
    header->setContentsMargins(16, 0, 16, 0);
    header->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 12px;")
                              .arg(theme::buttonBlue.name()));
    col->addWidget(header);
    col->addSpacing(8);

    auto divider = [&](const QString& text) {
        auto* label = new QLabel(text.toUpper(), panel);
        label->setFont(theme::roboto(9, QFont::Medium));
        label->setContentsMargins(12, 10, 12, 4);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(theme::primary().name()));
        col->addWidget(label);
    };
    auto item = [&](const QString& text, const QString& icon, std::function<void()> action,
                    bool enabled = true) {
        auto* entry = new QToolButton(panel);
        entry->setEnabled(enabled);
        entry->setObjectName(QStringLiteral("drawerEntry"));
        entry->setText(text);
        entry->setIcon(theme::icon(icon));
        entry->setIconSize(QSize(22, 22));
        entry->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        entry->setMinimumHeight(40);
        entry->setFont(theme::roboto(10.5));
        entry->setAutoRaise(true);
        entry->setCursor(Qt::PointingHandCursor);
        entry->setStyleSheet(
            QStringLiteral("QToolButton { text-align: left; padding: 4px 12px;"
                           " border-radius: 20px; color: %1; }"
                           "QToolButton:hover, QToolButton:focus { background: %2; }"
                           "QToolButton:disabled { color: %3; }")
                .arg(theme::onSurface().name(), theme::frameGrey().name(),
                     theme::mutedText().name()));
        connect(entry, &QToolButton::clicked, this, [this, action] {
            drawer_->close();
            action();
        });
        col->addWidget(entry);
    };

    //: A heading of the menu, over the undo and redo of the setlist's edits.
    divider(tr("Setlist"));
    item(
        history_->undoText(), QStringLiteral("undo"), [this] { undoEdit(); }, history_->canUndo());
    item(
        history_->redoText(), QStringLiteral("redo"), [this] { redoEdit(); }, history_->canRedo());
    //: A heading of the menu, over the entries that change what the window shows.
    divider(tr("Manage"));
    item(tr("Settings"), QStringLiteral("settings"), [this] { openSettings(); });
    if (gdm->showColors) {
        item(tr("Hide Colors"), QStringLiteral("palette"), [this] {
            gdm->showColors = false;
            refresh();
        });
    } else {
        item(tr("Show Colors"), QStringLiteral("palette_outlined"), [this] {
            gdm->showColors = true;
            refresh();
        });
    }
    item(gdm->settings.showShape ? tr("Hide Set Shape") : tr("Show Set Shape"),
         QStringLiteral("show_chart"), [this] {
             gdm->settings.showShape = !gdm->settings.showShape;
             savePreferences(); // remembered at once, like a choice in the settings
             refresh();
         });
    item(tr("Refresh Data"), QStringLiteral("sync"), [this] { refreshSource(); });
    item(tr("Check Library"), QStringLiteral("fact_check"), [this] { openLibraryCheck(); });
    //: A heading of the menu, over the song folders to choose from.
    divider(tr("Sources"));
    for (const SourceRecord& source : std::as_const(gdm->settings.sources)) {
        const bool active = source.name == gdm->settings.currentSource;
        const QString name = source.name;
        item(active ? tr("%1 (active)").arg(name) : name,
             active ? QStringLiteral("inventory_2") : QStringLiteral("inventory_2_outlined"),
             [this, name] { switchSource(name); });
    }
    col->addStretch();
}

void MyHomePage::reloadSource(const QString& name, std::function<void()> then, bool byWatch)
{
    folder_->read(name, std::move(then), byWatch);
    refresh();
}

void MyHomePage::onFolderLoaded(const std::shared_ptr<DataLayer>& library, bool byWatch)
{
    const KeptPlace kept = byWatch ? keepSourcePlace() : KeptPlace{};
    const QString loadingFolder = folder_->readFolder();
    if (loadingFolder != gdm->sourcePath)
        clearSearch(); // a search belongs to its folder
    gdm->adoptSource(folder_->readName(), loadingFolder, std::move(*library));
    emptyFolder_ = {};
    if (gdm->dataLayer.source.allSongs.items.isEmpty() && QFileInfo(loadingFolder).isDir()) {
        // No song: what is there instead (looked at in the first 10,000 files).
        QDirIterator it(loadingFolder, QDir::Files | QDir::Hidden | QDir::System);
        for (int n = 0; it.hasNext() && n < 10000; ++n) {
            const QString ext = songfile::extension(QFileInfo(it.next()).fileName());
            if (ext == QLatin1String(".chordpro") || ext == QLatin1String(".crd")) {
                ++emptyFolder_.chordPro;
            } else {
                ++emptyFolder_.other;
                if (emptyFolder_.example.isEmpty() && !ext.isEmpty())
                    emptyFolder_.example = ext;
            }
        }
        if (emptyFolder_.example.isEmpty())
            emptyFolder_.example = tr("files without an extension");
    }
    hpm->loadSourceAll();
    if (hpm->relinkMissingSongs())
        calcSetlistWidths();
    calcSourceWidths();
    viewWidths_.clear();
    viewWidths_.insert(QString(), {sourceTitleWidth, sourceArtistWidth});
    // Once the filled window is on the screen.
    QTimer::singleShot(250, this, &MyHomePage::prepareSourceSelector);
    lastSourceIndex = -1;
    if (byWatch) {
        // The song list shows what it showed, as far as the folder still holds it.
        hpm->showSourceView(kept.view);
        if (!kept.view.value.isEmpty()) {
            calcSourceWidths();
            viewWidths_.insert(kept.view.value, {sourceTitleWidth, sourceArtistWidth});
        }
        lastSourceIndex = sourceRowOf(kept.anchor);
    }
    if (const auto then = folder_->takeThen())
        then();
    refresh();
    if (byWatch) {
        if (const int current = sourceRowOf(kept.current); current >= 0)
            sourceView_->setCurrentRow(current);
        if (const int top = sourceRowOf(kept.top); top >= 0)
            sourceView_->scrollTo(sourceModel_->index(top, 0), QAbstractItemView::PositionAtTop);
    }
    folder_->delivered(byWatch);
    // Taking the folder saved the preferences.
    tellPreferenceProblems();
    emit sourceLoaded();
}

bool MyHomePage::isLoading() const
{
    return folder_->isLoading();
}

bool MyHomePage::mayShowOutsideChanges() const
{
    // A dialog, a menu or a drag holds rows by their places; the settings may be about to read
    // another folder.
    return !TwoButtonDialog::current() && !QApplication::activePopupWidget() &&
           QApplication::mouseButtons() == Qt::NoButton && !overlayOpen();
}

bool MyHomePage::folderSettled() const
{
    return folder_->settled();
}

MyHomePage::KeptPlace MyHomePage::keepSourcePlace() const
{
    const auto fileAt = [this](qint64 row) {
        return row >= 0 && row < hpm->sourceRows.size() ? hpm->sourceRows[row].item->fileName
                                                        : QString();
    };
    return {hpm->sourceView(), fileAt(sourceView_->rowAt(0)), fileAt(sourceView_->currentRow()),
            fileAt(lastSourceIndex)};
}

int MyHomePage::sourceRowOf(const QString& fileName) const
{
    if (fileName.isEmpty())
        return -1;
    for (int i = 0; i < hpm->sourceRows.size(); ++i) {
        if (hpm->sourceRows[i].item->fileName == fileName)
            return i;
    }
    return -1;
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
    reloadSource(name, [this] { sourceView_->scrollToTop(); });
}

void MyHomePage::refreshSource()
{
    reloadSource(gdm->settings.currentSource, [this] {
        hpm->sourceUnselectAll();
        hpm->checkUsed();
    });
}

void MyHomePage::openSettings()
{
    if (settingsPage_)
        return;
    settingsPage_ = new SettingsPage(this);
    settingsPage_->setGeometry(rect());
    settingsPage_->show();
    settingsPage_->raise();
    settingsPage_->setFocus();
    connect(settingsPage_, &SettingsPage::closed, this, &MyHomePage::onSettingsClosed);
}

bool MyHomePage::overlayOpen() const
{
    return settingsPage_ || checkPage_ || (drawer_ && drawer_->isOpen());
}

void MyHomePage::openLibraryCheck()
{
    if (checkPage_)
        return;
    checkPage_ = new LibraryCheckPage(gdm->sourcePath, {gdm->settings.fullChordPro}, this);
    checkPage_->setGeometry(rect());
    checkPage_->show();
    checkPage_->raise();
    checkPage_->findings()->setFocus();
    connect(checkPage_, &LibraryCheckPage::closed, this, &MyHomePage::closeLibraryCheck);
    connect(checkPage_, &LibraryCheckPage::setlistEntryChosen, this,
            [this](const QString& setlist, int entry) {
                closeLibraryCheck();
                // The finding counts the entries of the setlist as stored.
                if (hpm->setlistName != setlist || hpm->modified)
                    loadSetlist(setlist);
                if (hpm->setlistName == setlist)
                    selectSetlistRow(entry);
            });
    connect(checkPage_, &LibraryCheckPage::songsChosen, this, [this](const QStringList& files) {
        closeLibraryCheck();
        showSongs(files);
    });
    connect(checkPage_, &LibraryCheckPage::bookChosen, this, [this](const QString& book) {
        closeLibraryCheck();
        clearSearch();
        onListSelected(selectorValue(SelectorItem{book, true}));
    });
}

void MyHomePage::closeLibraryCheck()
{
    if (!checkPage_)
        return;
    restoreFocus();
    checkPage_->hide();
    checkPage_->deleteLater();
    checkPage_ = nullptr;
}

void MyHomePage::showSongs(const QStringList& fileNames)
{
    // All songs, without a search, hold every song.
    clearSearch();
    if (hpm->viewKind != ViewKind::allSongs)
        onListSelected(std::nullopt);
    hpm->sourceUnselectAll();
    hpm->songUnselectAll();
    int first = -1;
    for (int i = 0; i < hpm->sourceRows.size(); ++i) {
        if (!fileNames.contains(hpm->sourceRows[i].item->fileName))
            continue;
        hpm->sourceSelect(i);
        if (first < 0)
            first = i;
    }
    lastSourceIndex = first;
    lastSetlistIndex = -1;
    refresh();
    if (first >= 0) {
        sourceView_->setCurrentRow(first);
        sourceView_->setFocus();
    }
}

void MyHomePage::onSettingsClosed()
{
    restoreFocus(); // before the screen goes, which would hand the keyboard to the next control
    settingsPage_->hide();
    settingsPage_->deleteLater();
    settingsPage_ = nullptr;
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

void MyHomePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (settingsPage_)
        settingsPage_->setGeometry(rect());
    if (checkPage_)
        checkPage_->setGeometry(rect());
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
    tellPreferenceProblems();
}

void MyHomePage::tellPreferenceProblems(Tell when)
{
    // The first save after a damaged store was read may fail too: one message says both.
    QStringList texts;
    QString title;
    if (!loadProblemTold_ && !gdm->settings.loadProblem.isEmpty()) {
        loadProblemTold_ = true;
        texts << gdm->settings.loadProblem;
        title = tr("Preferences damaged");
    }
    if (!saveProblemTold_ && !gdm->settings.saveProblem.isEmpty()) {
        saveProblemTold_ = true;
        texts << gdm->settings.saveProblem;
        if (title.isEmpty())
            title = tr("Preferences not saved");
    }
    if (texts.isEmpty())
        return;
    const QString text = texts.join(QStringLiteral("\n\n"));
    if (when == Tell::now)
        showMessage(this, title, text);
    else
        QTimer::singleShot(0, this, [this, title, text] { showMessage(this, title, text); });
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
    tellPreferenceProblems(Tell::now);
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
