/*
 * Edits the stage options in place: a finished edit is written through the options pointer,
 * refresh then brings the widgets in line with the options, and changed is emitted last. The
 * pointer is kept from the constructor on, so it must be valid and outlive the widget. Code that
 * changes the options elsewhere calls refresh, which sets the widgets with their signals blocked
 * and so starts no further edit.
 */
#include "pages/settings_page/stage_keys.h"

#include "core/app/settings.h"
#include "pages/theme.h"

#include <QGridLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

// The first key of a recorded sequence as portable text, which refresh can parse again in any
// language: Ctrl+A followed by B gives "Ctrl+A". Nothing recorded gives an empty string, since
// keys[0] needs a key to be there.
QString _text(const QKeySequence& keys)
{
    return keys.isEmpty() ? QString() : QKeySequence(keys[0]).toString(QKeySequence::PortableText);
}

} // namespace

StageKeys::StageKeys(StageOptions* options, QWidget* parent) : QWidget(parent), options_(options)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    const auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    const auto size = [this](const char* name, const QString& accessible) {
        auto* box = new QSpinBox(this);
        box->setObjectName(QLatin1String(name));
        box->setRange(6, 200);
        //: A size of text in points, as "18 pt".
        box->setSuffix(tr(" pt"));
        box->setAccessibleName(accessible);
        return box;
    };
    smallest_ = size("stageSmallestBox", tr("Smallest text on stage"));
    largest_ = size("stageLargestBox", tr("Largest text on stage"));
    grid->addWidget(label(tr("Song text from"), smallest_), 0, 0);
    grid->addWidget(smallest_, 0, 1);
    //: Between the smallest and the largest size: "Song text from 18 pt to 40 pt".
    grid->addWidget(label(tr("to"), largest_), 0, 2);
    grid->addWidget(largest_, 0, 3);
    const auto keyEdit = [this](const char* name, const QString& accessible) {
        auto* edit = new QKeySequenceEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setAccessibleName(accessible);
        edit->setClearButtonEnabled(true);
        edit->setToolTip(tr("Click and press the key your pedal sends; besides the usual keys"));
        return edit;
    };
    forward_ = keyEdit("stageForwardEdit", tr("Pedal key forward"));
    back_ = keyEdit("stageBackEdit", tr("Pedal key back"));
    grid->addWidget(label(tr("Pedal forward"), forward_), 1, 0);
    grid->addWidget(forward_, 1, 1, 1, 3);
    grid->addWidget(label(tr("Pedal back"), back_), 2, 0);
    grid->addWidget(back_, 2, 1, 1, 3);
    grid->setColumnStretch(4, 1);

    // With 18 and 40 shown, typing 50 as the smallest writes 50 to both options, and refresh moves
    // the largest box to 50.
    const auto sizes = [this] {
        // The largest never below the smallest: the other box follows.
        options_->smallest = smallest_->value();
        options_->largest = std::max(largest_->value(), options_->smallest);
        refresh();
        emit changed();
    };
    connect(smallest_, &QSpinBox::editingFinished, this, sizes);
    connect(largest_, &QSpinBox::editingFinished, this, [this, sizes] {
        // A largest size below the smallest pulls the smallest down first: 15 typed against 18
        // gives 15 and 15. Without this step the std::max in sizes would put the largest back to
        // 18.
        if (largest_->value() < smallest_->value()) {
            const QSignalBlocker block(smallest_);
            smallest_->setValue(largest_->value());
        }
        sizes();
    });
    // One key each: the first pressed is kept.
    const auto keys = [this](QKeySequenceEdit* edit, QString* field) {
        const QString text = _text(edit->keySequence());
        // A key equal to the stored one changes nothing, so no changed is emitted for it.
        if (text == *field)
            return;
        *field = text;
        refresh();
        emit changed();
    };
    connect(forward_, &QKeySequenceEdit::editingFinished, this,
            [this, keys] { keys(forward_, &options_->forwardKeys); });
    connect(back_, &QKeySequenceEdit::editingFinished, this,
            [this, keys] { keys(back_, &options_->backKeys); });
    // Emptying the edit, as its clear button does, is stored at once. A sequence with keys in it
    // waits for editingFinished, because this signal also comes while recording still goes on.
    connect(forward_, &QKeySequenceEdit::keySequenceChanged, this,
            [this, keys](const QKeySequence& k) {
                if (k.isEmpty())
                    keys(forward_, &options_->forwardKeys);
            });
    connect(back_, &QKeySequenceEdit::keySequenceChanged, this,
            [this, keys](const QKeySequence& k) {
                if (k.isEmpty())
                    keys(back_, &options_->backKeys);
            });
    refresh();
}

void StageKeys::refresh()
{
    for (auto [box, value] :
         {std::pair{smallest_, options_->smallest}, std::pair{largest_, options_->largest}}) {
        if (box->value() != value) {
            const QSignalBlocker block(box);
            box->setValue(value);
        }
    }
    for (auto [edit, text] :
         {std::pair{forward_, options_->forwardKeys}, std::pair{back_, options_->backKeys}}) {
        // Of a list such as "PgDown; Right" the edit shows the first key; an empty text gives an
        // empty sequence.
        const QKeySequence keys = QKeySequence::fromString(text.section(QStringLiteral("; "), 0, 0),
                                                           QKeySequence::PortableText);
        if (edit->keySequence() != keys) {
            const QSignalBlocker block(edit);
            edit->setKeySequence(keys);
        }
    }
}
