/*
 * Asks how many semitones a song is to be moved by and returns the number, or nothing when the
 * dialog is not confirmed. A spin box holds the number, and a label beside it names the key
 * reached afresh at each change. Nothing is stored here: acting on the answer is left to the
 * caller.
 */
#include "pages/transpose_dialog.h"

#include "core/chart/transpose.h"
#include "pages/dialogs.h"
#include "pages/theme.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Semitones with their sign, as the setlist file and the Key column write them: "+2", "-3".
class SemitoneBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // Only the plus has to be added, as a negative number brings its own sign; 0 stays "0".
    QString textFromValue(int value) const override
    {
        return value > 0 ? u'+' + QString::number(value) : QString::number(value);
    }
};

} // namespace

std::optional<int> getTranspose(QWidget* window, const QString& songTitle, const QString& key,
                                int semitones)
{
    //: The dialog that moves a song of the setlist to another key.
    TwoButtonDialog dialog(window, QCoreApplication::translate("Dialogs", "Transpose"));
    addThisSetlistOnly(&dialog, songTitle);

    auto* label = new QLabel(QCoreApplication::translate("Dialogs", "Semitones"), &dialog);
    label->setFont(theme::condensed(9));
    dialog.content()->addWidget(label);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    auto* field = new SemitoneBox(&dialog);
    field->setObjectName(QStringLiteral("semitoneField"));
    // Has to come before setValue(): a spin box starts with the range 0 to 99, which would turn -3
    // into 0.
    field->setRange(-11, 11);
    field->setValue(semitones);
    field->setFont(theme::condensed(11));
    field->setMinimumWidth(96);
    field->setAccessibleName(QCoreApplication::translate("Dialogs", "Semitones"));
    label->setBuddy(field);
    row->addWidget(field);
    auto* reached = new QLabel(&dialog);
    reached->setObjectName(QStringLiteral("keyReached"));
    // Keeps a key's text from being taken for markup, which a label would otherwise detect by
    // itself.
    reached->setTextFormat(Qt::PlainText);
    reached->setFont(theme::condensed(11));
    row->addWidget(reached, 1);
    dialog.content()->addLayout(row);

    const auto showKey = [reached, key](int value) {
        if (key.isEmpty())
            reached->setText(QCoreApplication::translate("Dialogs", "The song file names no key"));
        else if (value == 0)
            //: %1 is the song's key.
            reached->setText(
                QCoreApplication::translate("Dialogs", "Key %1, as in the song file").arg(key));
        else
            //: %1 is the key reached, %2 the song's key in its file.
            reached->setText(QCoreApplication::translate("Dialogs", "Key %1 (from %2)")
                                 .arg(chart::keyReached(key, value), key));
    };
    // The value was set before the connection below exists, so the first text has to be shown by
    // hand.
    showKey(semitones);
    QObject::connect(field, &QSpinBox::valueChanged, reached, showKey);
    field->setFocus();
    field->selectAll();
    // No value is distinct from 0, which asks for the key of the song file.
    if (!dialog.ask())
        return std::nullopt;
    // Takes in text still being edited, so that value() matches what the field shows.
    field->interpretText();
    return field->value();
}
