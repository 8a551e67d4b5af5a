#include "pages/home_page/check_page.h"

#include "pages/theme.h"
#include "pages/widgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// What a row of the tree leads to.
enum Role { findingRole = Qt::UserRole + 1 };

// A conflict copy of a setlist file: a song copy's file name has no folder.
bool _isSetlistCopy(const check::Finding& f)
{
    return f.kind == check::Kind::conflictCopy && f.file.contains(u'/');
}

} // namespace

Q_DECLARE_METATYPE(check::Finding)

LibraryCheckPage::LibraryCheckPage(const QString& folder, const songfile::ReadOptions& options,
                                   QWidget* parent)
    : QWidget(parent), folder_(folder), options_(options)
{
    setObjectName(QStringLiteral("libraryCheck"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new ScreenBar(tr("Check Library"), this);
    connect(bar, &ScreenBar::back, this, &LibraryCheckPage::closed);
    QToolButton* again = bar->addButton(QStringLiteral("sync"), tr("Check again"));
    again->setObjectName(QStringLiteral("checkAgainButton"));
    connect(again, &QToolButton::clicked, this, &LibraryCheckPage::start);
    layout->addWidget(bar);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("checkStatus"));
    status_->setFont(theme::roboto(11));
    status_->setWordWrap(true);
    status_->setContentsMargins(16, 8, 16, 8);
    layout->addWidget(status_);

    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("checkFindings"));
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setFont(theme::roboto(10.5));
    tree_->setRootIsDecorated(true);
    tree_->setUniformRowHeights(true);
    tree_->setFrameShape(QFrame::NoFrame);
    tree_->setContentsMargins(8, 0, 8, 8);
    tree_->setStyleSheet(QStringLiteral("QTreeWidget { background: %1; color: %2;"
                                        " padding-left: 8px; }"
                                        "QTreeWidget::item { padding: 4px 2px; }")
                             .arg(theme::base().name(), theme::text().name()));
    // A click on a finding, or Return on the current one, leads to it.
    connect(tree_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { choose(item); });
    connect(tree_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { choose(item); });
    layout->addWidget(tree_, 1);

    start();
}

LibraryCheckPage::~LibraryCheckPage()
{
    // A running check is told to stop and left to end on its own: it holds what it reads, and
    // its thread deletes itself when done. Waiting here would freeze the window until then.
    if (control_)
        control_->cancelled = true;
}

void LibraryCheckPage::start()
{
    if (checking_)
        return;
    tree_->clear();
    if (folder_.isEmpty()) {
        status_->setText(tr("No song folder is active. Choose one in Settings first."));
        return;
    }
    checking_ = true;
    status_->setText(tr("Checking the song folder\u2026"));
    auto result = std::make_shared<std::optional<check::Report>>();
    control_ = std::make_shared<LoadControl>();
    QThread* worker =
        QThread::create([folder = folder_, options = options_, result, control = control_] {
            *result = check::checkFolder(folder, options, control.get());
        });
    // The thread outlives this screen when it is left during a check.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // The result comes back on this thread, and only while the screen is there.
    connect(worker, &QThread::finished, this, [this, result] {
        checking_ = false;
        showReport(*result);
    });
    worker->start();
}

void LibraryCheckPage::showReport(const std::optional<check::Report>& report)
{
    tree_->clear();
    if (!report) {
        status_->setText(tr("The song folder %1 does not exist.").arg(folder_));
        return;
    }
    const QString songs = check::songsText(report->songs);
    const QString setlists = check::setlistsText(report->setlists);
    if (report->findings.isEmpty()) {
        status_->setText(
            tr("Everything is in order: %1 and %2 checked, nothing to mend.").arg(songs, setlists));
        return;
    }
    const qsizetype n = report->findings.size();
    //: %1 is how many songs, %2 how many setlists were checked ("12 songs", "1 setlist").
    status_->setText(
        tr("%n thing(s) to look at in %1 and %2. A click on one leads there.", nullptr, int(n))
            .arg(songs, setlists));
    QTreeWidgetItem* group = nullptr;
    check::Kind groupKind{};
    int inGroup = 0;
    const auto closeGroup = [&] {
        if (group)
            group->setText(0, tr("%1 (%2)").arg(check::groupTitle(groupKind)).arg(inGroup));
    };
    for (const check::Finding& f : report->findings) {
        if (!group || f.kind != groupKind) {
            closeGroup();
            group = new QTreeWidgetItem(tree_);
            groupKind = f.kind;
            inGroup = 0;
            QFont bold = tree_->font();
            bold.setWeight(QFont::Medium);
            group->setFont(0, bold);
            group->setFlags(Qt::ItemIsEnabled);
            group->setExpanded(true);
        }
        ++inGroup;
        auto* row = new QTreeWidgetItem(group, {check::findingText(f)});
        row->setData(0, findingRole, QVariant::fromValue(f));
        row->setToolTip(0, row->text(0));
        // Nothing in the window to lead to: what was not read, and a copy of a setlist that
        // has no entries.
        if (f.kind == check::Kind::unreadable || f.kind == check::Kind::linkOutside ||
            (_isSetlistCopy(f) && f.setlist.isEmpty()))
            row->setFlags(Qt::ItemIsEnabled);
    }
    closeGroup();
    tree_->expandAll();
}

void LibraryCheckPage::choose(QTreeWidgetItem* item)
{
    const QVariant data = item ? item->data(0, findingRole) : QVariant();
    if (!data.isValid())
        return;
    const check::Finding f = data.value<check::Finding>();
    switch (f.kind) {
    case check::Kind::lineNamesNoSong:
    case check::Kind::lineNamesByPrefix:
        emit setlistEntryChosen(f.setlist, f.entry);
        return;
    case check::Kind::noTitle:
    case check::Kind::noDuration:
    case check::Kind::noEnergy:
        emit songsChosen({f.file});
        return;
    case check::Kind::sameTitle:
        emit songsChosen(f.names);
        return;
    case check::Kind::bookSpellings:
        emit bookChosen(f.names.value(0));
        return;
    case check::Kind::conflictCopy:
        // A setlist copy leads to the copy, a song copy to both songs.
        if (!_isSetlistCopy(f))
            emit songsChosen({f.file, f.names.value(0)});
        else if (!f.setlist.isEmpty())
            emit setlistEntryChosen(f.setlist, 0);
        return;
    case check::Kind::linkOutside:
    case check::Kind::unreadable:
        return;
    }
}

void LibraryCheckPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        emit closed();
        return;
    }
    QWidget::keyPressEvent(event);
}
