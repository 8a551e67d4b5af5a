// The two sides of the window: the song list with its selector and status lines, and the setlist
// with the command bar and its summary; their column widths and the views of the song list.
#include "pages/dialogs.h"
#include "pages/home_page/command_bar.h"
#include "pages/home_page/home_page.h"
#include "pages/home_page/list_views.h"
#include "pages/theme.h"
#include "pages/widgets.h"
#include "services/source_loader.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

ClickLabel* _hintLine(const QString& text, QWidget* parent)
{
    auto* hint = new ClickLabel(text, parent);
    hint->setFont(theme::condensed(10, QFont::Normal, true));
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(theme::lightGrey.name()));
    hint->setAlignment(Qt::AlignCenter);
    return hint;
}

} // namespace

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
    commandBar_ = new CommandBar(actions_, side);
    col->addWidget(commandBar_);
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
