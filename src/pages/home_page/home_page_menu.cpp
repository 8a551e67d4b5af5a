// The window's menu (the drawer) and what it opens over or beside the lists: the stage view
// and the song pane.
#include "pages/home_page/home_page.h"

#include "pages/home_page/drawer.h"
#include "pages/home_page/list_area.h"
#include "pages/home_page/setlist_actions.h"
#include "pages/home_page/setlist_history.h"
#include "pages/home_page/setlist_side.h"
#include "pages/home_page/song_pane.h"
#include "pages/stage/stage_view.h"

#include <QAction>
#include <QToolButton>

// ---------------------------------------------------------------------------------------------
// The stage

StageView* MyHomePage::stageView() const
{
    // Null until playSetlist() has set it, so callers have to test the pointer.
    return stage_;
}

// Gathers all the stage needs into one Setup (rows, song folder, reading option, appearance, keys)
// and hands it over with the row to begin at. The drawer's entry passes 0, the first row.
void MyHomePage::playSetlist(int fromRow)
{
    // A set stage_ means a view has already been started; a second call must not overwrite the
    // pointer to it.
    if (hpm->setlistRows.isEmpty() || stage_)
        return;
    StageView::Setup setup;
    setup.rows = hpm->setlistRows;
    setup.folder = gdm->sourcePath;
    setup.fullChordPro = gdm->settings.fullChordPro;
    const StageOptions& stage = gdm->settings.stage;
    setup.light = stage.light;
    setup.minPoints = stage.smallest;
    setup.maxPoints = stage.largest;
    // The settings hold the keys as text in Qt's portable format, which reads the same on each
    // platform. One text can name several sequences, separated by a semicolon and a space, hence a
    // list for each direction.
    const auto keys = [](const QString& text) {
        return QKeySequence::listFromString(text, QKeySequence::PortableText);
    };
    setup.forwardKeys = keys(stage.forwardKeys);
    setup.backKeys = keys(stage.backKeys);
    stage_ = StageView::play(this, std::move(setup), fromRow);
}

// ---------------------------------------------------------------------------------------------
// Drawer

void MyHomePage::buildDrawer()
{
    // Rebuilt from nothing: labels, icons and the enabled state are worked out now and do not
    // follow later changes. This has to run again before the drawer can show a new state.
    drawer_->clearEntries();
    // Adds one entry and ties its click to the action. With this as the context object, Qt drops
    // the connection when the window goes, so the captured pointer is not used after that.
    const auto item = [this](const QString& text, const QString& icon, std::function<void()> action,
                             bool enabled = true) {
        connect(drawer_->addEntry(text, icon, enabled), &QToolButton::clicked, this,
                std::move(action));
    };
    //: A heading of the menu, over the undo and redo of the setlist's edits.
    drawer_->addHeading(tr("Setlist"));
    item(
        history_->undoText(), QStringLiteral("undo"), [this] { undoEdit(); }, history_->canUndo());
    item(
        history_->redoText(), QStringLiteral("redo"), [this] { redoEdit(); }, history_->canRedo());
    item(
        tr("Play Setlist"), QStringLiteral("play_arrow"), [this] { playSetlist(0); },
        !hpm->setlistRows.isEmpty());
    // Only the wording is borrowed from the QAction. The click calls the method directly, and the
    // enabled state comes from the setlist's rows, not from the action.
    item(
        actions_->printSetlistAction()->text(), QStringLiteral("local_printshop"),
        [this] { actions_->printSetlist(); }, !hpm->setlistRows.isEmpty());
    item(
        actions_->exportPdfAction()->text(), QStringLiteral("picture_as_pdf"),
        [this] { actions_->exportPdf(); }, !hpm->setlistRows.isEmpty());
    item(
        actions_->exportCsvAction()->text(), QStringLiteral("table_view"),
        [this] { actions_->exportCsv(); }, !hpm->setlistRows.isEmpty());
    //: A heading of the menu, over the entries that change what the window shows.
    drawer_->addHeading(tr("Manage"));
    item(tr("Settings"), QStringLiteral("settings"), [this] { openSettings(); });
    // The label names what a click will do, so it is the opposite of the present state. This flag
    // lies outside gdm->settings, and flipping it saves nothing, unlike the set shape below.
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
    item(gdm->settings.showSongPane ? tr("Hide Song") : tr("Show Song"), QStringLiteral("lyrics"),
         [this] { toggleSongPane(); });
    item(tr("Refresh Data"), QStringLiteral("sync"), [this] { refreshSource(); });
    item(tr("Check Library"), QStringLiteral("fact_check"), [this] { openLibraryCheck(); });
    //: A heading of the menu, over the song folders to choose from.
    drawer_->addHeading(tr("Sources"));
    for (const SourceRecord& source : std::as_const(gdm->settings.sources)) {
        // A source is recognised by its name alone.
        const bool active = source.name == gdm->settings.currentSource;
        // Copied for the lambda: source refers into the settings, which may have changed by the
        // time of the click. It is also the bare name, without the "(active)" of the label.
        const QString name = source.name;
        item(active ? tr("%1 (active)").arg(name) : name,
             active ? QStringLiteral("inventory_2") : QStringLiteral("inventory_2_outlined"),
             [this, name] { switchSource(name); });
    }
    drawer_->endEntries();
}

// Changes the wish for the pane, not directly its visibility: ListArea decides whether there is
// room. The setting can therefore be on while a narrow window shows no pane.
void MyHomePage::toggleSongPane()
{
    gdm->settings.showSongPane = !gdm->settings.showSongPane;
    savePreferences(); // remembered at once, like a choice in the settings
    // Must be asked before setPaneWanted(): Qt takes the focus from a widget that is hidden, so
    // afterwards the answer would be no.
    const bool paneHadKeyboard = songPane_->hasFocus();
    listArea_->setPaneWanted(gdm->settings.showSongPane);
    // Without this the keyboard would land wherever Qt moves it; it goes to the list the pane was
    // following.
    if (paneHadKeyboard && !songPane_->isVisible())
        songPane_->followedList()->setFocus();
}
