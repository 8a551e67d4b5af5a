#include "pages/home_page/home_page.h"

#include "pages/dialogs.h"
#include "pages/home_page/drawer.h"
#include "pages/home_page/list_views.h"
#include "pages/settings_page/settings_page.h"
#include "pages/theme.h"
#include "pages/widgets.h"
#include "services/figures.h"
#include "services/file_operations.h"
#include "services/service_locator.h"
#include "services/source_loader.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProxyStyle>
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

// Menu entries: icons of 20 pixels.
class MenuStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        if (metric == PM_SmallIconSize)
            return 20;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

ClickLabel* _hintLine(const QString& text, QWidget* parent)
{
    auto* hint = new ClickLabel(text, parent);
    hint->setFont(theme::condensed(10, QFont::Normal, true));
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(theme::lightGrey.name()));
    hint->setAlignment(Qt::AlignCenter);
    return hint;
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
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);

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
        QStringLiteral("background: %1; border: none;").arg(theme::frameGrey.name()));
    body->addWidget(line);
    body->addWidget(buildRightSide(), 1);
    layout->addLayout(body, 1);

    drawer_ = new Drawer(this);
    connect(drawer_, &Drawer::aboutToOpen, this, &MyHomePage::buildDrawer);

    loader_ = new SourceLoader(this);
    connect(loader_, &SourceLoader::loaded, this,
            [this](const std::shared_ptr<DataLayer>& library) { onFolderLoaded(library); });
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(100);
    connect(progressTimer_, &QTimer::timeout, this, &MyHomePage::updateStatusLines);

    // Keyboard ways to the commands, besides the buttons.
    const struct {
        QKeySequence keys;
        void (MyHomePage::*handler)();
    } shortcuts[] = {
        {QKeySequence::Save, &MyHomePage::onSaveButtonClick},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &MyHomePage::onSaveAsButtonClick},
        {QKeySequence::Open, &MyHomePage::onLoadButtonClick},
        {QKeySequence::Print, &MyHomePage::onPrintButtonClick}};
    for (const auto& s : shortcuts) {
        auto* shortcut = new QShortcut(s.keys, this);
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, this, [this, handler = s.handler] {
            if (!settingsPage_ && !drawer_->isOpen()) // not while something covers the lists
                (this->*handler)();
        });
    }

    refresh();
}

MyHomePage::~MyHomePage() = default;

QWidget* MyHomePage::buildTitleBar()
{
    auto* bar = new QWidget(this);
    bar->setFixedHeight(56);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 4, 0);
    auto* menu = new QToolButton(bar);
    menu->setObjectName(QStringLiteral("drawerButton"));
    menu->setIcon(theme::icon(QStringLiteral("menu")));
    menu->setIconSize(QSize(24, 24));
    menu->setFixedSize(48, 48);
    menu->setAutoRaise(true);
    menu->setFocusPolicy(Qt::NoFocus);
    menu->setToolTip(QStringLiteral("Open the menu"));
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

QWidget* MyHomePage::buildLeftSide()
{
    auto* side = new QWidget(this);
    auto* col = new QVBoxLayout(side);
    col->setContentsMargins(8, 8, 8, 8);
    col->setSpacing(0);

    selectorFace_ = new QToolButton(side);
    selectorFace_->setObjectName(QStringLiteral("sourceSelector"));
    selectorFace_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    selectorFace_->setIconSize(QSize(24, 24));
    selectorFace_->setFont(theme::roboto(12));
    selectorFace_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    selectorFace_->setMinimumHeight(40);
    selectorFace_->setAutoRaise(true);
    selectorFace_->setFocusPolicy(Qt::NoFocus);
    selectorFace_->setStyleSheet(
        QStringLiteral("QToolButton { text-align: left; padding-left: 4px; }"));
    selectorFace_->setToolTip(QStringLiteral("Choose which songs to show"));
    connect(selectorFace_, &QToolButton::clicked, this, &MyHomePage::openSourceSelector);
    col->addWidget(selectorFace_);
    col->addSpacing(8);

    sourceView_ = new ListView(sourceModel_, side);
    sourceView_->setObjectName(QStringLiteral("songList"));
    connect(sourceView_, &ListView::rowPressed, this,
            [this](int row, Qt::MouseButton button, Qt::KeyboardModifiers mods, const QPoint& pos) {
                if (button == Qt::RightButton)
                    onSourceRightClick(row, mods, pos);
                else
                    onSourceClick(row, mods);
            });
    connect(sourceView_, &ListView::rowDoubleClicked, this, [this] { addSelectedToList(); });
    connect(sourceView_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) {
                switch (sourceModel_->columnAt(section)) {
                case RowsModel::title:
                    onColumnClicked(Sort::title);
                    break;
                case RowsModel::artist:
                    onColumnClicked(Sort::artist);
                    break;
                case RowsModel::tempo:
                    onColumnClicked(Sort::tempo);
                    break;
                case RowsModel::energy:
                    onColumnClicked(Sort::energy);
                    break;
                default:
                    break;
                }
            });
    col->addWidget(sourceView_, 1);
    col->addSpacing(5);
    ClickLabel* hint = _hintLine(
        QStringLiteral("--- add songs with right-click, RETURN or doubleclick ---"), side);
    connect(hint, &ClickLabel::clicked, this, &MyHomePage::onSourceHintClick);
    col->addWidget(hint);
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

QWidget* MyHomePage::buildRightSide()
{
    auto* side = new QWidget(this);
    auto* col = new QVBoxLayout(side);
    col->setContentsMargins(8, 8, 8, 8);
    col->setSpacing(0);
    col->addWidget(buildButtons());
    col->addSpacing(15);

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
    col->addWidget(setlistView_, 1);
    col->addSpacing(5);
    ClickLabel* hint = _hintLine(
        QStringLiteral("--- move songs by dragging number column, remove with DEL ---"), side);
    connect(hint, &ClickLabel::clicked, this, &MyHomePage::onSetlistHintClick);
    col->addWidget(hint);
    col->addSpacing(8);
    summary_ = new QLabel(side);
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setFont(theme::condensed(10));
    summary_->setFixedHeight(QFontMetrics(summary_->font()).height());
    col->addWidget(summary_);
    // The left side's skipped-files line has the same height as this gap.
    return side;
}

QWidget* MyHomePage::buildButtons()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    const struct {
        const char* label;
        int pointSize;
        const char* icon;
        QColor color;
        int sidePadding;
        void (MyHomePage::*handler)();
        const char* tip;
    } buttons[] = {
        {"Clear", 10, "delete", theme::buttonGrey, 20, &MyHomePage::onClearButtonClick,
         "Empty the setlist"},
        {"Load", 10, "file_open_outlined", theme::buttonGreen, 20, &MyHomePage::onLoadButtonClick,
         "Load a stored setlist (Ctrl+O)"},
        {"Save", 10, "save_outlined", theme::buttonRed, 20, &MyHomePage::onSaveButtonClick,
         "Save the setlist (Ctrl+S)"},
        {"Save as", 9, "save_as_outlined", theme::buttonRed, 10, &MyHomePage::onSaveAsButtonClick,
         "Save the setlist under a new name (Ctrl+Shift+S)"},
        {"Print", 10, "print", theme::buttonBlue, 20, &MyHomePage::onPrintButtonClick,
         "Open the setlist as a page to print (Ctrl+P)"},
    };
    for (const auto& b : buttons) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QStringLiteral("button") + QString::fromLatin1(b.label).remove(u' '));
        button->setText(QString::fromLatin1(b.label));
        button->setToolTip(QString::fromLatin1(b.tip));
        button->setIcon(theme::icon(QString::fromLatin1(b.icon), theme::white));
        button->setIconSize(QSize(22, 22));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFont(theme::condensed(b.pointSize, QFont::Medium));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumHeight(50);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(
            QStringLiteral("QToolButton { background: %1; color: white; border: none;"
                           " border-radius: 10px; padding: 8px %2px; }"
                           "QToolButton:hover { background: %3; }"
                           "QToolButton:pressed { background: %4; }")
                .arg(b.color.name())
                .arg(b.sidePadding)
                .arg(b.color.lighter(112).name(), b.color.darker(115).name()));
        connect(button, &QToolButton::clicked, this, b.handler);
        if (QLatin1String(b.label) == QLatin1String("Load"))
            loadButton_ = button;
        row->addWidget(button, 1);
    }
    return bar;
}

QMenu* MyHomePage::newMenu()
{
    auto* menu = new QMenu(this);
    static MenuStyle* style = new MenuStyle;
    menu->setStyle(style);
    menu->setFont(theme::condensed(11));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(
        QStringLiteral("QMenu { background: white; padding: 4px 0; }"
                       "QMenu::item { padding: 7px 16px 7px 5px; }"
                       "QMenu::item:selected { background: %1; }"
                       "QMenu::icon { padding-left: 5px; }"
                       "QMenu::separator { height: 1px; background: %2; margin: 4px 0; }")
            .arg(theme::frameGrey.name(), theme::cellLineGrey.name()));
    return menu;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void MyHomePage::refresh()
{
    title_->setText(hpm->getSetlistTitle());
    // The platform shows the mark where "[*]" stands (see the translator in app.cpp).
    setWindowTitle((hpm->setlistName.isEmpty() ? QStringLiteral("New Setlist") : hpm->setlistName) +
                   QStringLiteral("[*] \u2014 Quillory"));
    setWindowModified(hpm->hasUnsavedChanges());
    selectorFace_->setIcon(
        theme::icon(hpm->viewKind == ViewKind::allSongs ? QStringLiteral("inventory")
                    : hpm->viewKind == ViewKind::book   ? QStringLiteral("menu_book")
                                                        : QStringLiteral("list")));
    selectorFace_->setText(hpm->viewName.isEmpty() ? QStringLiteral("All Songs") : hpm->viewName);

    _refreshKeepingScroll(sourceModel_, sourceView_);
    _refreshKeepingScroll(setlistModel_, setlistView_);

    QString summary = QString::number(hpm->songCount) + QStringLiteral(" songs; running time: ") +
                      formatDuration(hpm->runningTime);
    if (gdm->settings.timeBetween > 0)
        summary += u'(' + formatDuration(hpm->totalDuration) + u')';
    summary_->setText(summary);

    updateStatusLines();
    if ((!drawer_ || !drawer_->isOpen()) && !settingsPage_)
        setFocus();
}

void MyHomePage::updateStatusLines()
{
    const bool loading = loader_->isLoading();
    sourceView_->setPlaceholder(!hpm->sourceRows.isEmpty() ? QString()
                                : loading                  ? loadingText()
                                                           : emptySongListText());

    const qsizetype skipped = gdm->dataLayer.skipped.size();
    // While the list still shows the songs read before, the line under it tells of the reading,
    // once it takes more than a moment.
    if (loading && !hpm->sourceRows.isEmpty() && loadStarted_.elapsed() > 150) {
        skipped_->setVisible(true);
        skipped_->setText(loadingText());
        skipped_->setToolTip(QString());
        skipped_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::lightGrey.name()));
    } else {
        skipped_->setVisible(!loading && skipped > 0);
        skipped_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::buttonRed.name()));
    }
    if (!loading && skipped > 0) {
        skipped_->setText(skipped == 1
                              ? QStringLiteral("1 file of the folder could not be read (details)")
                              : QStringLiteral("%1 files of the folder could not be read (details)")
                                    .arg(skipped));
        skipped_->setToolTip(skippedText());
    }
}

QString MyHomePage::emptySongListText() const
{
    // Only the view of all songs explains itself; an empty book or setlist view needs no words.
    if (hpm->viewKind != ViewKind::allSongs)
        return QString();
    if (gdm->sourcePath.isEmpty())
        return QStringLiteral("No song folder is chosen yet.\n\nOpen the menu at the top left, "
                              "choose Settings and add your song folder with \"Add new...\" "
                              "(or give \"%1\" a path). Then choose the folder under Sources "
                              "in the menu.")
            .arg(gdm->settings.currentSource);
    if (!QFileInfo(gdm->sourcePath).isDir())
        return QStringLiteral("The song folder %1 cannot be found.\n\nCheck its path in Settings.")
            .arg(QDir::toNativeSeparators(gdm->sourcePath));
    return QStringLiteral("No songs in %1.\n\nSongs are files ending in .txt, .cho, .pro or "
                          ".chopro directly in that folder.")
        .arg(QDir::toNativeSeparators(gdm->sourcePath));
}

void MyHomePage::calcSourceWidths()
{
    const QList<ListViewItem>& rows = hpm->sourceRows;
    sourceTitleWidth =
        measureColumn(rows.size(), [&](qsizetype i) { return QStringView(rows[i].item->title); });
    sourceArtistWidth =
        measureColumn(rows.size(), [&](qsizetype i) { return QStringView(rows[i].item->artist); });
    sourceView_->setTextWidths(sourceTitleWidth, sourceArtistWidth);
}

void MyHomePage::calcSetlistWidths()
{
    const QList<ListViewItem>& rows = hpm->setlistRows;
    setlistTitleWidth =
        measureColumn(rows.size(), [&](qsizetype i) { return QStringView(rows[i].item->title); });
    setlistArtistWidth =
        measureColumn(rows.size(), [&](qsizetype i) { return QStringView(rows[i].item->artist); });
    setlistView_->setTextWidths(setlistTitleWidth, setlistArtistWidth);
}

QString MyHomePage::skippedText() const
{
    QStringList lines;
    for (const SkippedEntry& s : std::as_const(gdm->dataLayer.skipped))
        lines << QDir::toNativeSeparators(s.path) + QStringLiteral(": ") + s.reason;
    return lines.join(u'\n');
}

void MyHomePage::showSkipped()
{
    showMessage(this, QStringLiteral("Files that could not be read"), skippedText());
}

// ---------------------------------------------------------------------------------------------
// Views and sorting

void MyHomePage::onColumnClicked(Sort sort)
{
    hpm->sourceUnselectAll();
    lastSourceIndex = -1;
    hpm->sourceSort(sort);
    refresh();
}

void MyHomePage::prepareSourceSelector()
{
    // A library of thousands of setlists makes a menu of thousands of entries: it is made once
    // for each library and laid out ahead, when nothing else happens.
    const QList<SelectorItem> items = hpm->getSelectorList();
    if (selectorMenu_ && items == selectorItems_)
        return;
    delete selectorMenu_;
    selectorMenu_ = newMenu();
    selectorMenu_->setAttribute(Qt::WA_DeleteOnClose, false);
    selectorMenu_->setObjectName(QStringLiteral("sourceSelectorMenu"));
    const QIcon all = theme::icon(QStringLiteral("inventory"));
    const QIcon book = theme::icon(QStringLiteral("menu_book"));
    const QIcon setlist = theme::icon(QStringLiteral("list"));
    for (const SelectorItem& item : items) {
        const QString value = selectorValue(item);
        QAction* action =
            item.listName.isEmpty()
                ? selectorMenu_->addAction(all, QStringLiteral("All Songs"))
                : selectorMenu_->addAction(item.isBook ? book : setlist, item.listName);
        action->setData(value);
        connect(action, &QAction::triggered, this, [this, value] { onListSelected(value); });
    }
    selectorItems_ = items;
    selectorMenu_->ensurePolished();
    selectorMenu_->adjustSize(); // lays the entries out now
}

void MyHomePage::openSourceSelector()
{
    prepareSourceSelector();
    selectorMenu_->popup(selectorFace_->mapToGlobal(QPoint(0, selectorFace_->height())));
}

void MyHomePage::onListSelected(const std::optional<QString>& value)
{
    hpm->loadSource(value.value_or(QString()));
    lastSourceIndex = -1;
    // The widths of a view stay as they are until the library changes.
    const auto known = viewWidths_.constFind(value.value_or(QString()));
    if (known != viewWidths_.cend()) {
        sourceTitleWidth = known->first;
        sourceArtistWidth = known->second;
    } else {
        calcSourceWidths();
        viewWidths_.insert(value.value_or(QString()), {sourceTitleWidth, sourceArtistWidth});
    }
    refresh();
    sourceView_->scrollToTop();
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
    hpm->removeSelectedFromList();
    calcSetlistWidths();
    lastSetlistIndex = -1;
    refresh();
}

void MyHomePage::addSelectedToList()
{
    const qsizetype before = hpm->setlistRows.size();
    hpm->addSelectedToList();
    calcSetlistWidths();
    refresh();
    if (hpm->setlistRows.size() > before)
        setlistView_->scrollToBottom(); // the new songs stand at the end
}

void MyHomePage::removeSelected()
{
    hpm->removeSelectedFromList();
    calcSetlistWidths();
    lastSetlistIndex = -1;
    refresh();
}

void MyHomePage::onDragAndDrop(int oldIndex, int newIndex)
{
    hpm->moveItem(oldIndex, newIndex);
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

// ---------------------------------------------------------------------------------------------
// Context menus, dividers and instructions

void MyHomePage::onSourceRightClick(int index, Qt::KeyboardModifiers modifiers,
                                    const QPoint& globalPos)
{
    onSourceClick(index, modifiers);
    showSourceContextMenu(globalPos);
}

void MyHomePage::showSourceContextMenu(const QPoint& globalPos)
{
    QMenu* menu = newMenu();
    menu->setObjectName(QStringLiteral("songListMenu"));
    menu->addAction(theme::icon(QStringLiteral("content_copy")), QStringLiteral("Add to list"),
                    this, [this] { addSelectedToList(); });
    menu->popup(globalPos);
}

void MyHomePage::onSetlistRightClick(int index, Qt::KeyboardModifiers modifiers,
                                     const QPoint& globalPos)
{
    onSetlistClick(index, modifiers);
    showSetlistContextMenu(index, globalPos);
}

void MyHomePage::showSetlistContextMenu(int index, const QPoint& globalPos)
{
    QMenu* menu = newMenu();
    menu->setObjectName(QStringLiteral("setlistMenu"));
    menu->addAction(theme::icon(QStringLiteral("delete")), QStringLiteral("Delete"), this,
                    [this] { removeSelected(); });
    menu->addSeparator();
    if (!hpm->setlistRows[index].item->isSong())
        menu->addAction(theme::icon(QStringLiteral("edit")), QStringLiteral("Edit..."), this,
                        [this, index] { editNonSong(index); });
    menu->addAction(theme::icon(QStringLiteral("post_add")), QStringLiteral("Add Divider..."), this,
                    [this, index] { addNonSong(index, true); });
    menu->addAction(theme::icon(QStringLiteral("post_add")), QStringLiteral("Add Instruction..."),
                    this, [this, index] { addNonSong(index, false); });
    menu->popup(globalPos);
}

void MyHomePage::addNonSong(int index, bool isDivider)
{
    const auto answer = getNonSongContent(
        this, isDivider ? QStringLiteral("Add Divider") : QStringLiteral("Add Instruction"),
        QString(), QString());
    if (!answer)
        return;
    hpm->addNonSong(index, answer->title, answer->details, isDivider);
    hpm->songUnselectAll();
    calcSetlistWidths();
    lastSetlistIndex = -1;
    refresh();
}

void MyHomePage::editNonSong(int index)
{
    const SetlistItem& item = *hpm->setlistRows[index].item;
    const bool entry = !item.isSong();
    const auto answer = getNonSongContent(
        this,
        QStringLiteral("Edit ") +
            (item.isDivider ? QStringLiteral("Divider") : QStringLiteral("Instruction")),
        entry ? item.title : QString(), entry ? item.details : QString());
    if (answer) {
        hpm->updateEntry(index, answer->title, answer->details);
        hpm->songUnselectAll();
        calcSetlistWidths();
    } else {
        hpm->songUnselectAll();
    }
    lastSetlistIndex = -1;
    refresh();
}

// ---------------------------------------------------------------------------------------------
// Command bar

void MyHomePage::onClearButtonClick()
{
    if (!saveOrDiscardChanges())
        return;
    hpm->clearSetlist();
    hpm->checkUsed();
    calcSetlistWidths();
    lastSetlistIndex = -1;
    refresh();
}

void MyHomePage::onLoadButtonClick()
{
    const QStringList names = hpm->getSetlistNames();
    if (names.isEmpty())
        return;
    QMenu* menu = newMenu();
    menu->setObjectName(QStringLiteral("loadMenu"));
    for (const QString& name : names)
        menu->addAction(theme::icon(QStringLiteral("list")), name, this,
                        [this, name] { loadSetlist(name); });
    menu->popup(loadButton_->mapToGlobal(QPoint(0, loadButton_->height())));
}

void MyHomePage::loadSetlist(const QString& name)
{
    if (!saveOrDiscardChanges())
        return;
    hpm->loadSetlist(name);
    calcSetlistWidths();
    lastSetlistIndex = -1;
    refresh();
    setlistView_->scrollToTop();
}

void MyHomePage::reportSaveFailure(FileResult result, const QString& why)
{
    switch (result) {
    case FileResult::done:
        return;
    case FileResult::unsafeName:
        showMessage(this, QStringLiteral("Name not allowed"), why);
        return;
    case FileResult::noFolder:
        if (gdm->sourcePath.isEmpty()) {
            showMessage(this, QStringLiteral("No song folder"),
                        QStringLiteral("No song folder is active, so there is nowhere to save. "
                                       "Choose a song folder in Settings first."));
            return;
        }
        [[fallthrough]];
    case FileResult::writeFailed:
        showMessage(this, QStringLiteral("Not saved"),
                    QStringLiteral("The setlist could not be saved. ") + why);
        return;
    }
}

void MyHomePage::onSaveButtonClick()
{
    if (hpm->setlistName.isEmpty()) {
        onSaveAsButtonClick();
        return;
    }
    QString why;
    const FileResult result = hpm->saveSetlist(QString(), &why);
    viewWidths_.remove(hpm->setlistName); // its view shows the entries as saved now
    refresh();
    reportSaveFailure(result, why);
}

void MyHomePage::onSaveAsButtonClick()
{
    QString typed = hpm->setlistName;
    for (;;) {
        const std::optional<QString> name = getFileName(this, typed);
        if (!name)
            return;
        typed = *name;
        // An empty answer saves under the current name, and nothing when there is none.
        if (!name->isEmpty() && hpm->setlistExists(*name) && !getOKCancel(this))
            return;
        QString why;
        const FileResult result = hpm->saveSetlist(*name, &why);
        viewWidths_.remove(hpm->setlistName);
        refresh();
        if (result == FileResult::unsafeName) {
            reportSaveFailure(result, why);
            continue; // ask again, with the text as typed
        }
        if (!(name->isEmpty() && hpm->setlistName.isEmpty()))
            reportSaveFailure(result, why);
        return;
    }
}

bool MyHomePage::saveOrDiscardChanges()
{
    if (!hpm->hasUnsavedChanges())
        return true;
    switch (askUnsavedChanges(this, hpm->setlistName)) {
    case UnsavedAnswer::save:
        onSaveButtonClick(); // Save as for a setlist without a name
        // A save that failed or was cancelled has told the user; the work stays.
        return !hpm->hasUnsavedChanges();
    case UnsavedAnswer::discard:
        return true;
    case UnsavedAnswer::cancel:
        return false;
    }
    return false;
}

void MyHomePage::onPrintButtonClick()
{
    if (gdm->sourcePath.isEmpty()) {
        showMessage(this, QStringLiteral("No song folder"),
                    QStringLiteral("The printout is written into the active song folder, and none "
                                   "is active. Choose a song folder in Settings first."));
        return;
    }
    QString why;
    const FileResult result = hpm->createHTML(&why);
    if (result != FileResult::done) {
        showMessage(this, QStringLiteral("Not printed"),
                    QStringLiteral("The printout could not be written. ") + why);
        return;
    }
    if (!hpm->openHTMLFile()) {
        showMessage(this, QStringLiteral("Printout written"),
                    QStringLiteral("The printout was written to %1, but no browser could be "
                                   "opened for it. Open that file in a web browser to print it.")
                        .arg(htmlFilePath(gdm->sourcePath)));
    }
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
        label->setStyleSheet(QStringLiteral("color: %1;").arg(theme::primary.name()));
        col->addWidget(label);
    };
    auto item = [&](const QString& text, const QString& icon, std::function<void()> action) {
        auto* entry = new QToolButton(panel);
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
                           "QToolButton:hover, QToolButton:focus { background: %2; }")
                .arg(theme::onSurface.name(), theme::frameGrey.name()));
        connect(entry, &QToolButton::clicked, this, [this, action] {
            drawer_->close();
            action();
        });
        col->addWidget(entry);
    };

    divider(QStringLiteral("Manage"));
    item(QStringLiteral("Settings"), QStringLiteral("settings"), [this] { openSettings(); });
    if (gdm->showColors) {
        item(QStringLiteral("Hide Colors"), QStringLiteral("palette"), [this] {
            gdm->showColors = false;
            refresh();
        });
    } else {
        item(QStringLiteral("Show Colors"), QStringLiteral("palette_outlined"), [this] {
            gdm->showColors = true;
            refresh();
        });
    }
    item(QStringLiteral("Refresh Data"), QStringLiteral("sync"), [this] { refreshSource(); });
    divider(QStringLiteral("Sources"));
    for (const SourceRecord& source : std::as_const(gdm->settings.sources)) {
        const bool active = source.name == gdm->settings.currentSource;
        const QString name = source.name;
        item(active ? name + QStringLiteral(" (active)") : name,
             active ? QStringLiteral("inventory_2") : QStringLiteral("inventory_2_outlined"),
             [this, name] { switchSource(name); });
    }
    col->addStretch();
}

void MyHomePage::reloadSource(const QString& name, std::function<void()> then)
{
    // Read on a worker thread; a reload started meanwhile takes this one's place.
    loadingName_ = name;
    loadingFolder_ = gdm->sourceFolder(name);
    afterLoad_ = std::move(then);
    loader_->start(loadingFolder_);
    loadStarted_.start();
    progressTimer_->start();
    refresh();
}

void MyHomePage::onFolderLoaded(const std::shared_ptr<DataLayer>& library)
{
    progressTimer_->stop();
    gdm->adoptSource(loadingName_, loadingFolder_, std::move(*library));
    hpm->loadSourceAll();
    calcSourceWidths();
    viewWidths_.clear();
    viewWidths_.insert(QString(), {sourceTitleWidth, sourceArtistWidth});
    // Once the filled window is on the screen.
    QTimer::singleShot(250, this, &MyHomePage::prepareSourceSelector);
    lastSourceIndex = -1;
    if (const auto then = std::exchange(afterLoad_, {}))
        then();
    refresh();
    emit sourceLoaded();
}

bool MyHomePage::isLoading() const
{
    return loader_->isLoading();
}

QString MyHomePage::loadingText() const
{
    const qint64 found = loader_->filesFound();
    if (found == 0)
        return QStringLiteral("Reading the song folder\u2026");
    return QStringLiteral("Reading the song folder\u2026 %L1 of %L2 files")
        .arg(loader_->filesRead())
        .arg(found);
}

void MyHomePage::switchSource(const QString& name)
{
    // The setlist belongs to the folder being left; it is emptied, so its work must be settled.
    if (!saveOrDiscardChanges())
        return;
    hpm->clearSetlist();
    calcSetlistWidths();
    lastSetlistIndex = -1;
    // The songs of the folder being left are gone at once, not after the load.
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

void MyHomePage::onSettingsClosed()
{
    settingsPage_->hide();
    settingsPage_->deleteLater();
    settingsPage_ = nullptr;
    gdm->settings.save();
    // The setlist's figures follow the settings at once; the songs follow when read.
    hpm->songUnselectAll();
    lastSetlistIndex = -1;
    hpm->updateSetlistContent();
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
    reloadSource(gdm->settings.currentSource, [this] {
        if (!gdm->settings.loadProblem.isEmpty() && !preferencesProblemShown_) {
            // Once, when the window is there to show it.
            preferencesProblemShown_ = true;
            QTimer::singleShot(0, this, [this] {
                showMessage(this, QStringLiteral("Preferences damaged"), gdm->settings.loadProblem);
            });
        }
    });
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
    // A failed save is reported by the settings to the diagnostic output; the window closes
    // all the same.
    gdm->settings.save();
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
