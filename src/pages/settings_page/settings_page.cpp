/*
 * Shows the program's options on one screen and edits the shared settings in place. Each control
 * writes its own field and then calls refresh, which reads the fields back into the controls with
 * their signals blocked and rebuilds the list of song folders. The settings are therefore the one
 * source of truth, and the controls only mirror them. The constructor must create the controls
 * before it calls placeColumns and refresh, which use them without further checks. Adding and
 * editing a folder share one form, whose result the callers check before they store it.
 */
#include "pages/settings_page/settings_page.h"

#include "core/app/service_locator.h"
#include "core/library/folder_reader.h"
#include "core/setlist/file_operations.h"
#include "pages/dialogs.h"
#include "pages/settings_page/about_panel.h"
#include "pages/settings_page/stage_keys.h"
#include "pages/settings_page/step_slider.h"
#include "pages/theme.h"
#include "pages/widgets.h"
#include "paper/setlist_paper.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The widths of the screen's parts.
constexpr int aboutMaxWidth = 400;
// Two columns need 2 * 340 + 32 = 712 pixels of room; with less, they stand one under the other.
// Above the maximum a column stops growing.
constexpr int columnMinWidth = 340;
constexpr int columnMaxWidth = 440;
constexpr int columnGap = 32;

// Holds the one folder chooser of the program. The static is made on the first call, and because a
// reference is returned, setFolderChooser can replace it through the same function. An empty
// result from the chooser means that nothing was picked.
FolderChooser& _folderChooser()
{
    static FolderChooser chooser = [](QWidget* parent, const QString& start) {
        // A path that names no folder yet starts the chooser in the home folder.
        const QString from = QFileInfo(start).isDir() ? start : QDir::homePath();
        return QFileDialog::getExistingDirectory(parent, QString(), from);
    };
    return chooser;
}

// The folder of the active source, as the load takes it: the path of the last record of that
// name, none when no record has it.
QString _activePath(const Settings& settings)
{
    QString path;
    for (const SourceRecord& source : settings.sources) {
        if (source.name == settings.currentSource)
            path = source.path;
    }
    return path;
}

// The icon is 24 pixels in a square of 32, so the texts of all rows that use it start at the same
// distance from the edge.
QLabel* _iconLabel(const QString& icon, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(theme::icon(icon).pixmap(24, 24));
    label->setFixedSize(32, 32);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel* _heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(theme::roboto(14, QFont::Medium));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(theme::primary().name()));
    return label;
}

QToolButton* _iconButton(const QString& icon, const QString& tip, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setIcon(theme::icon(icon));
    b->setIconSize(QSize(20, 20));
    b->setAutoRaise(true);
    b->setToolTip(tip);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

// Replaces the chooser for every later use of the form's folder button, not only for one page.
void setFolderChooser(FolderChooser chooser)
{
    _folderChooser() = std::move(chooser);
}

// The data manager must be registered with the service locator before a page is made, because the
// controls take pointers into its settings during construction.
SettingsPage::SettingsPage(QWidget* parent)
    : QWidget(parent), gdm(ServiceLocator::get<GlobalDataManager>())
{
    setObjectName(QStringLiteral("settingsPage"));
    setAutoFillBackground(true);
    // Lets the page itself take the keyboard focus, so that keyPressEvent gets Escape even when no
    // control has it.
    setFocusPolicy(Qt::StrongFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new ScreenBar(tr("Settings"), this);
    connect(bar, &ScreenBar::back, this, &SettingsPage::closed);
    layout->addWidget(bar);

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    // Built in the order Tab goes through them.
    body->addWidget(_buildLeftSide(), 1);
    auto* about = new AboutPanel(gdm->versionText, this);
    connect(about, &AboutPanel::linkChosen, this, &SettingsPage::openLink);
    about_ = about;
    body->addWidget(about_);
    layout->addLayout(body, 1);

    // The refusal message floats at the bottom.
    snack_ = new QWidget(this);
    snack_->setObjectName(QStringLiteral("snack"));
    snack_->setAttribute(Qt::WA_StyledBackground);
    // The id in the selector limits the red background and the round corners to the message
    // itself; its icon and text don't inherit a box of their own.
    snack_->setStyleSheet(QStringLiteral("#snack { background: %1; border-radius: 8px; }")
                              .arg(theme::buttonRed.name()));
    auto* snackRow = new QHBoxLayout(snack_);
    snackRow->setContentsMargins(16, 12, 16, 12);
    auto* snackIcon = new QLabel(snack_);
    snackIcon->setPixmap(
        theme::icon(QStringLiteral("report_problem"), theme::onColor).pixmap(24, 24));
    snackRow->addWidget(snackIcon);
    auto* snackText = whiteText(tr("Can't delete active source!"), theme::roboto(11), snack_);
    snackText->setObjectName(QStringLiteral("snackText"));
    snackRow->addWidget(snackText, 1);
    // Hidden explicitly, as a child made before its parent is shown would otherwise appear
    // together with it.
    snack_->hide();

    // Not only a matter of size: this first call also puts the second column into the grid. After
    // it, refresh gives the controls their first values.
    placeColumns();
    refresh();
}

// The options in two columns: the display options with the song folders, and the columns, the
// printout and the song files. They stand side by side when there is room, the folders' column
// first, and one under the other otherwise (placeColumns).
QWidget* SettingsPage::_buildLeftSide()
{
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("optionsArea"));
    // The content follows the width of the area up to the maximum that placeColumns sets. As the
    // horizontal scroll bar is off, the columns have to fit the width.
    scroll_->setWidgetResizable(true);
    scroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* side = new QWidget(scroll_);
    columns_ = new QGridLayout(side);
    columns_->setContentsMargins(16, 12, 16, 16);
    columns_->setHorizontalSpacing(columnGap);
    columns_->setVerticalSpacing(10);

    auto* first = new QWidget(side);
    first->setObjectName(QStringLiteral("displayColumn"));
    auto* col = new QVBoxLayout(first);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    //: A heading: the options of what the window shows.
    col->addWidget(_heading(tr("Display"), first));
    _buildTimeRow(col, first);
    // A reference and not a copy: the switches keep the addresses of its fields and write through
    // them for as long as the page lives. The settings object must therefore stay where it is; new
    // values may be assigned to it, but it must not be replaced by another object.
    Settings& settings = gdm->settings;
    colorsSwitch_ =
        _addSwitch(col, first, QStringLiteral("palette_outlined"), tr("Show colors on startup"),
                   QStringLiteral("colorsSwitch"), &settings.startWithColors);
    numberingSwitch_ = _addSwitch(
        col, first, QStringLiteral("format_list_numbered"), tr("Reset numbering on dividers"),
        QStringLiteral("numberingSwitch"), &settings.resetNumbersPerSection);
    _buildSchemeRow(col, first);
    _buildSourcesBox(col, first);

    moreOptions_ = new QWidget(side);
    moreOptions_->setObjectName(QStringLiteral("moreColumn"));
    auto* more = new QVBoxLayout(moreOptions_);
    more->setContentsMargins(0, 0, 0, 0);
    more->setSpacing(10);
    _buildOptionSwitches(more, moreOptions_);

    columns_->addWidget(first, 0, 0, Qt::AlignTop);
    // The columns use rows 0 and 1 at most. The empty row 2 takes the spare height, so stacked
    // columns stay together at the top.
    columns_->setRowStretch(2, 1);
    scroll_->setWidget(side);
    return scroll_;
}

// Divides the width between the options and the about panel, then places the second column. With a
// scroll bar of 16 pixels, a page 1200 wide gives the panel 400 and leaves 1200 - 400 - 32 - 16 =
// 752, enough for two columns of (752 - 32) / 2 = 360. A page 900 wide gives the panel 300 and
// leaves 552, which is under 712, so the columns are stacked, each 440 wide.
void SettingsPage::placeColumns()
{
    // The about panel takes at most a third of the width; the options the rest.
    const int about = std::min(width() / 3, aboutMaxWidth);
    about_->setFixedWidth(about);
    // The 32 are the grid's left and right margins of 16 each. The scroll bar's width is taken off
    // whether it is visible or not, so its coming and going can't switch the arrangement back and
    // forth.
    const int room = width() - about - 32 - scroll_->verticalScrollBar()->sizeHint().width();
    const bool sideBySide = room >= 2 * columnMinWidth + columnGap;
    const int row = sideBySide ? 0 : 1;
    const int column = sideBySide ? 1 : 0;
    // Gives -1 on the first call, when the column isn't in the grid yet. The position then stays
    // at -1, differs from any target, and the column is added.
    const int at = columns_->indexOf(moreOptions_);
    int r = -1, c = -1, rowSpan = 0, columnSpan = 0;
    if (at >= 0)
        columns_->getItemPosition(at, &r, &c, &rowSpan, &columnSpan);
    // The column is moved only when its cell changes, so the many calls during a resize leave the
    // grid alone.
    if (r != row || c != column) {
        columns_->removeWidget(moreOptions_);
        columns_->addWidget(moreOptions_, row, column, Qt::AlignTop);
    }
    // Columns of the same width; beyond their widest they stand at the left.
    const int wide = std::min(columnMaxWidth, sideBySide ? (room - columnGap) / 2 : room);
    columns_->setColumnMinimumWidth(0, wide);
    // Back to 0 when stacked; otherwise the empty second column would keep the width it had side
    // by side.
    columns_->setColumnMinimumWidth(1, sideBySide ? wide : 0);
    // The widest the content may get, margins included: 2 * 360 + 32 + 32 = 784 in the example
    // with two columns, and 440 + 32 = 472 when stacked. Without this limit the resizable area
    // would stretch the columns over all the room.
    scroll_->widget()->setMaximumWidth(sideBySide ? 2 * wide + columnGap + 32 : wide + 32);
}

// The seconds between songs: a slider of six steps, its value beside it, and a bubble over the
// handle while it is dragged.
void SettingsPage::_buildTimeRow(QVBoxLayout* col, QWidget* side)
{
    auto* timeRow = new QHBoxLayout;
    QLabel* icon = _iconLabel(QStringLiteral("schedule"), side);
    icon->setObjectName(QStringLiteral("timeIcon"));
    timeRow->addWidget(icon);
    auto* timeCol = new QVBoxLayout;
    timeCol->setSpacing(2);
    //: The seconds counted between songs for the running time.
    timeCol->addWidget(new QLabel(tr("Time around songs"), side));
    slider_ = new StepSlider(side);
    slider_->setObjectName(QStringLiteral("timeSlider"));
    // Six steps of 20 seconds: the slider's own values are the steps.
    slider_->setRange(0, 6);
    slider_->setPageStep(1);
    slider_->setTickInterval(1);
    timeCol->addWidget(slider_);
    timeRow->addLayout(timeCol, 1);
    sliderValue_ = new QLabel(side);
    sliderValue_->setObjectName(QStringLiteral("timeValue"));
    sliderValue_->setFont(theme::roboto(16));
    sliderValue_->setFixedWidth(40);
    sliderValue_->setAlignment(Qt::AlignCenter);
    timeRow->addWidget(sliderValue_);
    col->addLayout(timeRow);

    // The bubble over the handle while dragging.
    bubble_ = new QLabel(this);
    bubble_->setObjectName(QStringLiteral("sliderBubble"));
    bubble_->setAlignment(Qt::AlignCenter);
    bubble_->setFixedSize(36, 28);
    bubble_->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 14px;")
                               .arg(theme::primary().name()));
    bubble_->hide();
    // Works out where the style draws the handle and centres the bubble above it. The option is
    // filled by hand because QSlider's own initStyleOption is protected. The handle's centre is
    // mapped to the page, since the bubble is a child of the page and so isn't clipped by the
    // scroll area.
    auto placeBubble = [this] {
        QStyleOptionSlider option;
        option.initFrom(slider_);
        option.orientation = Qt::Horizontal;
        option.minimum = slider_->minimum();
        option.maximum = slider_->maximum();
        option.sliderPosition = slider_->sliderPosition();
        const QRect handle = slider_->style()->subControlRect(QStyle::CC_Slider, &option,
                                                              QStyle::SC_SliderHandle, slider_);
        const QPoint top = slider_->mapTo(this, handle.center());
        bubble_->move(top.x() - bubble_->width() / 2,
                      top.y() - handle.height() / 2 - bubble_->height() - 2);
        // The text is in seconds while the slider counts steps: position 3 shows 60.
        bubble_->setText(QString::number(slider_->sliderPosition() * 20));
        bubble_->raise();
    };
    connect(slider_, &QSlider::sliderPressed, this, [this, placeBubble] {
        placeBubble();
        bubble_->show();
    });
    connect(slider_, &QSlider::sliderMoved, this, placeBubble);
    connect(slider_, &QSlider::sliderReleased, bubble_, &QWidget::hide);
    // Covers keys, wheel and dragging alike, as all of them change the value. The refresh that
    // follows finds the slider already at its step, so the handler isn't entered again.
    connect(slider_, &QSlider::valueChanged, this, [this](int step) {
        gdm->settings.timeBetween = step * 20;
        refresh();
    });
}

// A row of an icon, a text and a switch that sets the field of the settings.
ToggleSwitch* SettingsPage::_addSwitch(QVBoxLayout* col, QWidget* side, const QString& icon,
                                       const QString& text, const QString& name, bool* field)
{
    auto* row = new QHBoxLayout;
    QLabel* iconLabel = _iconLabel(icon, side);
    iconLabel->setObjectName(name + QStringLiteral("Icon"));
    row->addWidget(iconLabel);
    auto* label = new QLabel(text, side);
    row->addWidget(label, 1);
    auto* sw = new ToggleSwitch(side);
    sw->setObjectName(name);
    sw->setAccessibleName(text);
    row->addWidget(sw);
    // The pointer to the field is copied into the handler and used at each toggle. The field is
    // set before refresh, which would otherwise put the switch back to its old state.
    connect(sw, &ToggleSwitch::toggled, this, [this, field](bool on) {
        *field = on;
        refresh();
    });
    col->addLayout(row);
    return sw;
}

// A row of an icon, a label and a box of choices, each a text and the value it stores in setting.
QComboBox* SettingsPage::_addChoiceRow(QVBoxLayout* col, QWidget* side, const QString& icon,
                                       const QString& text, const QString& name, QString* setting,
                                       const QList<QPair<QString, QString>>& choices)
{
    auto* row = new QHBoxLayout;
    row->addWidget(_iconLabel(icon, side));
    auto* label = new QLabel(text, side);
    row->addWidget(label, 1);
    auto* box = new QComboBox(side);
    box->setObjectName(name);
    box->setAccessibleName(text);
    // The value travels as the item's data, apart from the translated text, so the stored setting
    // doesn't depend on the language.
    for (const auto& [choice, value] : choices)
        box->addItem(choice, value);
    label->setBuddy(box);
    row->addWidget(box);
    col->addLayout(row);
    // The activated signal comes only from the user's choice, not from setCurrentIndex, so filling
    // the box and refreshing it don't write to the setting.
    connect(box, &QComboBox::activated, this, [this, box, setting](int i) {
        *setting = box->itemData(i).toString();
        refresh();
    });
    return box;
}

// Light or dark: the choice applies from the next start, when every screen is made anew.
void SettingsPage::_buildSchemeRow(QVBoxLayout* col, QWidget* side)
{
    // The desktop's own scheme has to stay first, because refresh falls back to index 0 for a
    // stored value that no item has.
    schemeBox_ = _addChoiceRow(col, side, QStringLiteral("palette"), tr("Colors"),
                               QStringLiteral("colorSchemeBox"), &gdm->settings.colorScheme,
                               {
                                   //: The colour scheme: the desktop's own, light or dark.
                                   {tr("System"), QStringLiteral("system")},
                                   //: The colour scheme.
                                   {tr("Light"), QStringLiteral("light")},
                                   //: The colour scheme.
                                   {tr("Dark"), QStringLiteral("dark")},
                               });
    schemeBox_->setToolTip(tr("System follows the desktop's light or dark setting"));
    schemeHint_ = new QLabel(tr("Takes effect when Quillory starts next."), side);
    schemeHint_->setObjectName(QStringLiteral("schemeHint"));
    schemeHint_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::mutedText().name()));
    col->addWidget(schemeHint_);
}

// The paper of PDF files and printing: the language settings' own, A4 or Letter.
void SettingsPage::_buildPaperRow(QVBoxLayout* col, QWidget* side)
{
    // Worked out once when the page is built, only for the label. The automatic choice stores no
    // paper name of its own, so the setting isn't tied to the paper named here.
    const QString own =
        paper::paperForLocale(QLocale()) == paper::Paper::letter ? tr("Letter") : tr("A4");
    //: The paper that PDF files of setlists and printed setlists take.
    const QString text = tr("Paper for PDF and printing");
    //: The paper that follows the language settings: %1 is A4 or Letter.
    const QString automatic = tr("Automatic: %1").arg(own);
    // Automatic comes first for the same reason as System in the colours box: it is what refresh
    // shows for a value it doesn't find.
    paperBox_ = _addChoiceRow(col, side, QStringLiteral("local_printshop"), text,
                              QStringLiteral("paperBox"), &gdm->settings.paper.size,
                              {{automatic, QString()},
                               {tr("A4"), QStringLiteral("a4")},
                               {tr("Letter"), QStringLiteral("letter")}});
    paperBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    paperBox_->setToolTip(tr("Automatic follows the language settings: Letter in North and "
                             "Central America, Chile, Colombia, Venezuela and the Philippines, "
                             "A4 elsewhere"));
}

// The optional columns, what the printout adds, and how song files are read.
void SettingsPage::_buildOptionSwitches(QVBoxLayout* col, QWidget* side)
{
    // As in the first column, the switches keep pointers into this object. Each switch made here
    // also needs its pair in refresh, or it won't show the stored value.
    Settings& settings = gdm->settings;
    col->addWidget(_heading(tr("Columns"), side));
    auto* columnsHint =
        new QLabel(tr("Shown after Artist in both lists and in the printout."), side);
    columnsHint->setStyleSheet(QStringLiteral("color: %1;").arg(theme::mutedText().name()));
    col->addWidget(columnsHint);
    //: The column of the songs' musical keys.
    keySwitch_ = _addSwitch(col, side, QStringLiteral("music_note"), tr("Key"),
                            QStringLiteral("keyColumnSwitch"), &settings.columns.key);
    //: The column of the capo's fret.
    capoSwitch_ = _addSwitch(col, side, QStringLiteral("straighten"), tr("Capo"),
                             QStringLiteral("capoColumnSwitch"), &settings.columns.capo);
    timeSwitch_ = _addSwitch(col, side, QStringLiteral("av_timer"), tr("Time signature"),
                             QStringLiteral("timeColumnSwitch"), &settings.columns.time);

    col->addWidget(_heading(tr("Printout"), side));
    //: The remarks on setlist entries, printed under their songs.
    notesSwitch_ = _addSwitch(col, side, QStringLiteral("edit_note"), tr("Notes under their songs"),
                              QStringLiteral("printNotesSwitch"), &settings.printing.notes);
    targetsSwitch_ =
        _addSwitch(col, side, QStringLiteral("flag"), tr("Targets of sections and setlist"),
                   QStringLiteral("printTargetsSwitch"), &settings.printing.targets);
    clockSwitch_ = _addSwitch(col, side, QStringLiteral("alarm"), tr("Clock times"),
                              QStringLiteral("printClockSwitch"), &settings.printing.clock);
    shapeSwitch_ = _addSwitch(col, side, QStringLiteral("show_chart"), tr("Shape of each section"),
                              QStringLiteral("printShapeSwitch"), &settings.printing.shape);
    _buildPaperRow(col, side);

    col->addWidget(_heading(tr("Song files"), side));
    chordProSwitch_ =
        _addSwitch(col, side, QStringLiteral("folder_open"), tr("Read ChordPro files in full"),
                   QStringLiteral("fullChordProSwitch"), &settings.fullChordPro);
    //: %1 is a line of the song files, as it is written in them.
    auto* chordProHint = new QLabel(tr("Also reads .chordpro and .crd files, %1 lines, durations "
                                       "with hours, and files saved as UTF-16 or Windows-1252.")
                                        .arg(QStringLiteral("{meta: title ...}")),
                                    side);
    chordProHint->setWordWrap(true);
    chordProHint->setStyleSheet(QStringLiteral("color: %1;").arg(theme::mutedText().name()));
    col->addWidget(chordProHint);

    //: A heading: the options of the stage view, which plays the setlist over the whole screen.
    col->addWidget(_heading(tr("Stage"), side));
    //: The stage view in dark text on white instead of light text on black.
    stageLightSwitch_ =
        _addSwitch(col, side, QStringLiteral("palette_outlined"), tr("Light stage screen"),
                   QStringLiteral("stageLightSwitch"), &settings.stage.light);
    // Edits the stage settings through the pointer it is given and reports a change by its signal.
    // The page's refresh then calls the refresh of this widget in turn, so that one must not emit
    // changed, or the two would call each other without end.
    stageKeys_ = new StageKeys(&settings.stage, side);
    connect(stageKeys_, &StageKeys::changed, this, &SettingsPage::refresh);
    col->addWidget(stageKeys_);
}

// The song folders: the heading with Add new..., and the box that lists them.
void SettingsPage::_buildSourcesBox(QVBoxLayout* col, QWidget* side)
{
    auto* line = new QFrame(side);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(theme::frameGrey().name()));
    col->addWidget(line);

    auto* sourcesRow = new QHBoxLayout;
    //: A heading: the song folders.
    QLabel* heading = _heading(tr("Sources"), side);
    heading->setObjectName(QStringLiteral("sourcesHeading"));
    sourcesRow->addWidget(heading, 1);
    auto* add = new QPushButton(tr("Add new..."), side);
    add->setObjectName(QStringLiteral("addSourceButton"));
    add->setFlat(true);
    add->setCursor(Qt::PointingHandCursor);
    add->setStyleSheet(
        QStringLiteral(
            "QPushButton { color: %1; border: none; padding: 6px 10px; }"
            "QPushButton:hover, QPushButton:focus { background: %2; border-radius: 6px; }")
            .arg(theme::primary().name(), theme::frameGrey().name()));
    connect(add, &QPushButton::clicked, this, &SettingsPage::_createSource);
    sourcesRow->addWidget(add);
    col->addLayout(sourcesRow);

    auto* box = new QScrollArea(side);
    box->setObjectName(QStringLiteral("sourcesBox"));
    // The height is fixed, so a long list of folders scrolls inside the box and doesn't push the
    // rest of the column down.
    box->setFixedHeight(200);
    box->setWidgetResizable(true);
    box->setStyleSheet(
        QStringLiteral("QScrollArea { border: 1px solid %1; border-radius: 4px; background: %2; }")
            .arg(theme::cellLineGrey().name(), theme::base().name()));
    auto* list = new QWidget(box);
    list->setStyleSheet(QStringLiteral("background: %1;").arg(theme::base().name()));
    // Kept as a member because rebuildSources empties and fills this layout at each refresh, while
    // the box around it stays.
    sourcesLayout_ = new QVBoxLayout(list);
    sourcesLayout_->setContentsMargins(4, 4, 4, 4);
    sourcesLayout_->setSpacing(0);
    box->setWidget(list);
    col->addWidget(box);
}

// Brings every control in line with the settings. It runs after each change and may be called at
// any time once the page is built. It writes nothing to the settings, so a stored value that a
// control can't show exactly stays as it is until the user changes it.
void SettingsPage::refresh()
{
    // Clamped first, then divided with the remainder dropped: 50 gives step 2, 150 gives step 6
    // and a negative value gives step 0.
    const int step = std::clamp(gdm->settings.timeBetween, 0, 120) / 20;
    if (slider_->value() != step) {
        // Without the block, setting the slider would run its handler and round the stored seconds
        // to a full step: 50 would become 40 just by opening the page.
        const QSignalBlocker block(slider_);
        slider_->setValue(step);
    }
    // Shows the stored seconds and not the slider's step, so 50 reads as 50 although the handle
    // stands at 40.
    sliderValue_->setText(QString::number(gdm->settings.timeBetween));
    const Settings& settings = gdm->settings;
    for (auto [sw, on] : {std::pair{colorsSwitch_, settings.startWithColors},
                          std::pair{numberingSwitch_, settings.resetNumbersPerSection},
                          std::pair{keySwitch_, settings.columns.key},
                          std::pair{capoSwitch_, settings.columns.capo},
                          std::pair{timeSwitch_, settings.columns.time},
                          std::pair{notesSwitch_, settings.printing.notes},
                          std::pair{targetsSwitch_, settings.printing.targets},
                          std::pair{clockSwitch_, settings.printing.clock},
                          std::pair{shapeSwitch_, settings.printing.shape},
                          std::pair{chordProSwitch_, settings.fullChordPro},
                          std::pair{stageLightSwitch_, settings.stage.light}}) {
        // Keeps a change of the switch from running its handler, which would write the field and
        // call refresh from within refresh.
        const QSignalBlocker block(sw);
        sw->setChecked(on);
    }
    for (auto [box, value] :
         {std::pair{schemeBox_, settings.colorScheme}, std::pair{paperBox_, settings.paper.size}}) {
        // findData gives -1 for a value that no item has, and max turns that into 0, the first
        // choice. The stored value is left alone; only the box shows the default.
        const int index = std::max(0, box->findData(value));
        if (box->currentIndex() != index) {
            const QSignalBlocker block(box);
            box->setCurrentIndex(index);
        }
    }
    // The hint shows only when the choice differs from the colours on screen.
    schemeHint_->setVisible(theme::schemeFor(gdm->settings.colorScheme) != theme::scheme());
    stageKeys_->refresh();
    rebuildSources();
}

// Throws away all rows and makes them anew from the current records, so the active mark, the paths
// and the buttons can't get out of step with the settings. Widgets of the old rows must not be
// kept anywhere beyond a refresh.
void SettingsPage::rebuildSources()
{
    // A layout item doesn't own its widget, so both are deleted. The stretch at the end has no
    // widget, and deleting the null pointer does nothing. The loop ends when takeAt finds no more
    // items.
    while (QLayoutItem* item = sourcesLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QWidget* list = sourcesLayout_->parentWidget();
    for (const SourceRecord& source : gdm->getSources()) {
        // The active source is known by its name alone, which is why a rename has to carry the
        // setting along.
        const bool active = source.name == gdm->settings.currentSource;
        auto* row = new QWidget(list);
        row->setObjectName(QStringLiteral("sourceRow"));
        // Every row has the same object name; this property tells which source a row stands for.
        row->setProperty("sourceName", source.name);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(4, 4, 4, 4);
        h->addWidget(_iconLabel(
            active ? QStringLiteral("inventory_2") : QStringLiteral("inventory_2_outlined"), row));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto* name = new QLabel(active ? tr("%1 (active)").arg(source.name) : source.name, row);
        name->setObjectName(QStringLiteral("sourceName"));
        // The name is typed by the user and must show as it is, even when it looks like markup.
        name->setTextFormat(Qt::PlainText);
        name->setFont(theme::roboto(11));
        texts->addWidget(name);
        auto* path = new QLabel(row);
        path->setObjectName(QStringLiteral("sourcePath"));
        const QString shown = source.path.isEmpty() ? tr("<path not set>") : source.path;
        // Cut in the middle to 220 pixels, so the start of the path and the last folder stay
        // readable. The tool tip holds the whole path.
        path->setText(QFontMetrics(path->font()).elidedText(shown, Qt::ElideMiddle, 220));
        path->setToolTip(shown);
        path->setStyleSheet(QStringLiteral("color: %1;").arg(theme::mutedText().name()));
        texts->addWidget(path);
        h->addLayout(texts, 1);
        auto* edit = _iconButton(QStringLiteral("edit"), tr("Edit this source"), row);
        edit->setObjectName(QStringLiteral("editSource"));
        // The handler takes its own copy of the record, so it doesn't depend on the loop's
        // variable or on the list after this method returns.
        connect(edit, &QToolButton::clicked, this,
                [this, source] { _editSource(source.name, source.path); });
        h->addWidget(edit);
        // A greyed button says why it is greyed.
        auto* remove = _iconButton(QStringLiteral("delete"),
                                   active ? tr("The active source can't be deleted. Make another "
                                               "source active in the menu first.")
                                          : tr("Delete this source"),
                                   row);
        remove->setObjectName(QStringLiteral("deleteSource"));
        remove->setEnabled(!active);
        connect(remove, &QToolButton::clicked, this,
                [this, source] { _deleteSource(source.name); });
        h->addWidget(remove);
        sourcesLayout_->addWidget(row);
    }
    // Takes the height left over, so a few rows stay at the top and aren't spread over the box.
    sourcesLayout_->addStretch();
}

// Shows the form for a source, filled with the given name and path, and waits for the answer.
// Cancelling gives nothing. On OK the two texts come back just as they stand in the fields, with
// no check of the name or of whether the folder exists, so the callers have to turn down an empty
// name themselves.
std::optional<SourceRecord> SettingsPage::_getSourceInfo(const QString& title, const QString& name,
                                                         const QString& path)
{
    TwoButtonDialog dialog(this, title);
    QLineEdit* nameField = addTextField(&dialog, tr("Name"), name);
    nameField->setMinimumWidth(350);
    dialog.content()->addSpacing(12);
    auto* pathLabel = new QLabel(tr("Path"), &dialog);
    pathLabel->setFont(theme::condensed(9));
    dialog.content()->addWidget(pathLabel);
    auto* pathRow = new QHBoxLayout;
    auto* pathField = new QLineEdit(path, &dialog);
    pathField->setObjectName(QStringLiteral("pathField"));
    // Copied from the name field, so that both fields look alike however addTextField styles them.
    pathField->setStyleSheet(nameField->styleSheet());
    pathField->setFont(nameField->font());
    pathRow->addWidget(pathField, 1);
    auto* choose = new QPushButton(QStringLiteral("..."), &dialog);
    choose->setObjectName(QStringLiteral("chooseFolder"));
    choose->setToolTip(tr("Choose the folder"));
    styleButton(choose, theme::buttonBlue, 11, 8);
    choose->setMinimumSize(40, 34);
    // The dialog is the connection's context and outlives the button, so capturing it by reference
    // holds for as long as the handler can run.
    connect(choose, &QPushButton::clicked, &dialog, [&dialog, pathField] {
        const QString picked = _folderChooser()(&dialog, pathField->text());
        // Nothing picked means the chooser was cancelled, and the path typed before stays. A
        // picked folder is shown with the separators of the platform.
        if (!picked.isEmpty())
            pathField->setText(QDir::toNativeSeparators(picked));
    });
    pathRow->addWidget(choose);
    dialog.content()->addLayout(pathRow);
    nameField->setFocus();
    if (!dialog.ask())
        return std::nullopt;
    return SourceRecord{nameField->text(), pathField->text()};
}

// Asks for a new source and stores it. A cancelled form and an empty name both end here with
// nothing changed.
void SettingsPage::_createSource()
{
    const auto record = _getSourceInfo(tr("Create new Source"), QString(), QString());
    if (!record || record->name.isEmpty())
        return;
    // While the active source has no folder to read (the placeholder of a first run, or a folder
    // that is gone), the folder the user adds is the one they mean to use: it becomes active and
    // is read when the settings are left.
    const bool takeOver = !record->path.isEmpty() && !isFolder(_activePath(gdm->settings));
    // Records are looked up by name, so a name already in use updates its record and isn't
    // appended a second time. Entering an existing name with another path thus changes that
    // source.
    if (gdm->sourceExists(record->name))
        gdm->updateSource(record->name, *record);
    else
        gdm->settings.sources.append(*record);
    // Whether to take over was decided before the list was changed. Asked only now, the question
    // could be answered from the record just stored, as when the user enters the active source's
    // own name with a good folder.
    if (takeOver)
        gdm->settings.currentSource = record->name;
    refresh();
}

// The name passed in is the one the source had before the form opened. It finds the record to
// update, while the new name comes from the form.
void SettingsPage::_editSource(const QString& name, const QString& path)
{
    const auto record = _getSourceInfo(tr("Edit Source properties"), name, path);
    if (!record || record->name.isEmpty())
        return;
    gdm->updateSource(name, *record);
    // The setting refers to the source by name. If the active source is renamed from Old to New,
    // the setting must become New as well, or no record would count as active.
    if (name == gdm->settings.currentSource)
        gdm->settings.currentSource = record->name;
    refresh();
}

// Refuses the active source even though its button is disabled, so the rule holds for any caller
// of this method.
void SettingsPage::_deleteSource(const QString& name)
{
    if (name == gdm->settings.currentSource) {
        _showSnackAlert();
        return;
    }
    gdm->deleteSource(name);
    refresh();
}

void SettingsPage::_showSnackAlert()
{
    // The size is settled before the position, which is worked out from it. On a page of 1200 by
    // 800, a message of 320 by 48 lands at x = (1200 - 320) / 2 = 440 and y = 800 - 48 - 16 = 736.
    snack_->adjustSize();
    snack_->resize(std::max(snack_->sizeHint().width(), 320), snack_->sizeHint().height());
    snack_->move((width() - snack_->width()) / 2, height() - snack_->height() - 16);
    // Being outside any layout, the message overlaps the columns and has to be lifted above them.
    snack_->raise();
    snack_->show();
    // With the message as the timer's context, the call is dropped if the page is destroyed within
    // the three seconds.
    QTimer::singleShot(3000, snack_, &QWidget::hide);
}

// A link that can't be opened is only logged; the user sees no message.
void SettingsPage::openLink(const QUrl& url)
{
    if (!openUrl(url))
        qWarning("Could not launch %s", qPrintable(url.toString()));
}

void SettingsPage::keyPressEvent(QKeyEvent* event)
{
    // Keys stay on this screen; the main window beneath must not act on them.
    if (event->key() == Qt::Key_Escape)
        emit closed();
    // Accepts every key that reaches the page, including those it does nothing with, since an
    // ignored key event would go on to the parent widget.
    event->accept();
}

void SettingsPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The columns can be placed only when the about panel exists, as its width is set first.
    if (about_)
        placeColumns();
    // A message on screen follows the new size by the same formula as in _showSnackAlert; a hidden
    // one is placed when it is next shown.
    if (snack_->isVisible())
        snack_->move((width() - snack_->width()) / 2, height() - snack_->height() - 16);
}
