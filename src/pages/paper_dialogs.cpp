/*
 * Asks for the layout of a setlist on paper in two ways: as a dialog of radio buttons that returns
 * the choice, and as a box on the tool bar of a print preview. Both are filled from paper::layouts
 * and take their descriptions from paperLayoutAbout, and both carry the enum value as an int and
 * cast it back. In the preview the box changes layout_ and asks for a repaint, and the paint
 * handler then reads layout_, so the two meet only in that field.
 */
#include "pages/paper_dialogs.h"

#include "pages/dialogs.h"
#include "pages/theme.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

QString paperLayoutAbout(paper::Layout layout)
{
    switch (layout) {
    case paper::Layout::stage:
        return QCoreApplication::translate(
            "PaperDialogs", "For the floor: each section on a page of its own, the titles as "
                            "large as fit, with the song's number and key.");
    case paper::Layout::band:
        return QCoreApplication::translate(
            "PaperDialogs", "For the band: a table per section with artist, key, capo, tempo, "
                            "length, start time and notes, and the breaks.");
    case paper::Layout::book:
        return QCoreApplication::translate(
            "PaperDialogs", "The charts of the set's songs in their keys for tonight, each from "
                            "a new page, after a page of contents.");
    }
    // Reached only by a value outside the three cases. The switch has no default, so a compiler
    // can warn when a new layout lacks its text.
    return QString();
}

std::optional<paper::Layout> getPaperLayout(QWidget* window, paper::Layout layout,
                                            const QString& paperText)
{
    TwoButtonDialog dialog(window, QCoreApplication::translate("PaperDialogs", "Export PDF"));
    auto* group = new QButtonGroup(&dialog);
    QRadioButton* chosen = nullptr;
    for (paper::Layout l : paper::layouts) {
        auto* choice = new QRadioButton(paper::layoutTitle(l), &dialog);
        choice->setObjectName(QStringLiteral("layout_") + paper::layoutName(l));
        choice->setFont(theme::condensed(12, QFont::Medium));
        // The enum value is the button's id, which lets checkedId be cast straight back to a
        // layout at the end.
        group->addButton(choice, int(l));
        dialog.content()->addWidget(choice);
        auto* about = new QLabel(paperLayoutAbout(l), &dialog);
        about->setFont(theme::condensed(10));
        about->setWordWrap(true);
        about->setMaximumWidth(420);
        about->setContentsMargins(24, 0, 0, 8);
        about->setStyleSheet(QStringLiteral("color: %1;").arg(theme::mutedText().name()));
        dialog.content()->addWidget(about);
        if (l == layout)
            chosen = choice;
    }
    // The layout passed in must be one of paper::layouts, because chosen is set only when the loop
    // meets it. With one button checked from the start, the exclusive group has a valid id to
    // return.
    chosen->setChecked(true);
    auto* paperLine = new QLabel(paperText, &dialog);
    paperLine->setObjectName(QStringLiteral("paperText"));
    paperLine->setFont(theme::condensed(10));
    dialog.content()->addSpacing(4);
    dialog.content()->addWidget(paperLine);
    // Queued, so the focus is set once events are processed again and not here, before the dialog
    // has been shown.
    QMetaObject::invokeMethod(chosen, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    if (!dialog.ask())
        return std::nullopt;
    return paper::Layout(group->checkedId());
}

SetlistPrintPreview::SetlistPrintPreview(QPrinter* printer, paper::SetlistPaper setlist,
                                         paper::Layout layout, QWidget* parent)
    : QPrintPreviewDialog(printer, parent), setlist_(std::move(setlist)), layout_(layout)
{
    setObjectName(QStringLiteral("printPreview"));
    //: The title of the print preview: %1 is the setlist's name.
    setWindowTitle(tr("Print Setlist \u2014 %1").arg(setlist_.name));
    // The preview widget and the tool bar belong to Qt's dialog and are looked up by type. Either
    // lookup can give null, so both are tested before use.
    preview_ = findChild<QPrintPreviewWidget*>();
    layoutBox_ = new QComboBox(this);
    layoutBox_->setObjectName(QStringLiteral("layoutBox"));
    //: The box on the print preview's tool bar that chooses the layout of the setlist.
    layoutBox_->setAccessibleName(tr("Layout"));
    for (paper::Layout l : paper::layouts) {
        layoutBox_->addItem(paper::layoutTitle(l), int(l));
        layoutBox_->setItemData(layoutBox_->count() - 1, paperLayoutAbout(l), Qt::ToolTipRole);
    }
    // Chosen before the signal is connected, so opening the dialog doesn't set off a repaint
    // through the handler below.
    layoutBox_->setCurrentIndex(layoutBox_->findData(int(layout)));
    if (auto* bar = findChild<QToolBar*>()) {
        bar->addSeparator();
        auto* label = new QLabel(tr("Layout:"), bar);
        label->setBuddy(layoutBox_);
        label->setContentsMargins(6, 0, 6, 0);
        bar->addWidget(label);
        bar->addWidget(layoutBox_);
    }
    // The new layout is stored before the repaint is asked for, because painting reads layout_.
    connect(layoutBox_, &QComboBox::currentIndexChanged, this, [this] {
        layout_ = paper::Layout(layoutBox_->currentData().toInt());
        if (preview_)
            preview_->updatePreview();
    });
    // Reads the layout when the pages are painted, not when the handler is connected, so each
    // repaint takes the latest choice. A failure is only logged and the dialog stays open.
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* device) {
        if (!paper::paintSetlist(*device, setlist_, layout_))
            qWarning("Could not print the setlist");
    });
}
