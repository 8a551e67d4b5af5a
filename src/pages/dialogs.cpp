/*
 * Asks the user questions in dialogs that cover the window with a dimmed picture of itself and put
 * a card in the middle. An asking function builds a TwoButtonDialog as a local, fills its content
 * layout, may give it a check, and then blocks in run() or ask() until the dialog is answered. The
 * answer is read from the fields afterwards, while the dialog still exists, and comes back as an
 * optional, an enum or a bool. The open dialogs share one list, which tells a new dialog which
 * widget to disable and where the keyboard returns. The choice of a file to save takes another
 * way: an installed chooser function, or else Qt's file dialog.
 */
#include "pages/dialogs.h"

#include "core/library/data_layer.h"
#include "core/library/figures.h"
#include "core/library/time_lines.h"
#include "pages/theme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

// The style of a text field, in the colours of the scheme.
QString _fieldStyle()
{
    // Bare declarations without a selector: a line edit takes them as they are, _textArea() wraps
    // them in a selector. The colours are written in as text, so a field keeps those of the moment
    // it was made.
    return QStringLiteral("border: 1px solid %1; border-radius: 4px; padding: 6px;"
                          "background: %2; color: %3;")
        .arg(theme::mutedText().name(), theme::base().name(), theme::text().name());
}

QLabel* _fieldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(theme::condensed(9));
    return label;
}

// The open dialogs, the last one on top; each disabled the widget below it while it is open.
struct OpenDialog {
    // Not owned; it identifies the entry, which has to leave the list before the dialog is gone.
    TwoButtonDialog* dialog;
    // Becomes null when the widget is destroyed while the dialog is open; run() then restores
    // nothing.
    QPointer<QWidget> below;
    // Closing puts this state back, so a widget that was disabled beforehand stays disabled.
    bool belowWasEnabled;
    QPointer<QWidget> focus;
};

// One list for the whole program, made at first use. It has no lock, so it belongs to the GUI
// thread like the widgets in it.
QList<OpenDialog>& _openDialogs()
{
    static QList<OpenDialog> open;
    return open;
}

// The widgets of a layout that Tab can reach, in the order they stand: rows from the top, each
// row from the left.
void _tabStops(const QLayout* layout, QList<QWidget*>& stops)
{
    for (int i = 0; i < layout->count(); ++i) {
        // An item is a layout, a widget or a spacer; a spacer gives null for both and is passed
        // over.
        QLayoutItem* item = layout->itemAt(i);
        if (const QLayout* inner = item->layout()) {
            _tabStops(inner, stops);
        } else if (QWidget* widget = item->widget()) {
            // A widget that takes Tab itself is one stop and is not looked into; others are
            // searched only if they have a layout.
            if (widget->focusPolicy() & Qt::TabFocus)
                stops.append(widget);
            else if (widget->layout())
                _tabStops(widget->layout(), stops);
        }
    }
}

QLabel* _messageLabel(TwoButtonDialog& dialog, const QString& text, int maxWidth = 560)
{
    auto* label = new QLabel(text, &dialog);
    label->setObjectName(QStringLiteral("messageText"));
    // The texts contain setlist names, and a name with angle brackets has to show as typed instead
    // of being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(theme::condensed(11));
    label->setWordWrap(true);
    label->setMinimumWidth(400);
    label->setMaximumWidth(maxWidth);
    dialog.content()->addWidget(label);
    return label;
}

} // namespace

// Each arg() call fills the lowest number still open: %1 the colour, %2 the padding, then %3 to %5
// together. A new place in the style text needs its argument at the matching position.
void styleButton(QPushButton* button, const QColor& color, int labelPointSize, int sidePadding)
{
    button->setMinimumSize(120, 50);
    button->setFont(theme::condensed(labelPointSize, QFont::Medium));
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                       " border-radius: 10px; padding: 15px %2px; }"
                       "QPushButton:hover { background: %3; }"
                       "QPushButton:pressed { background: %4; }"
                       // The button that Return presses: a ring in the text colour of the
                       // window, without the style's dotted rectangle over the label.
                       "QPushButton:focus { border: 3px solid %5; outline: none; }")
            .arg(color.name())
            .arg(sidePadding)
            .arg(color.lighter(110).name(), color.darker(115).name(), theme::onSurface().name()));
    button->setCursor(Qt::PointingHandCursor);
}

// The dialog gets no parent widget: run() disables the window, and Qt disables the children of a
// widget with it, which would include this dialog. The tie to the window is made in run() instead.
TwoButtonDialog::TwoButtonDialog(QWidget* window, const QString& title, bool withCancel)
    : QDialog(nullptr, Qt::FramelessWindowHint | Qt::Dialog), window_(window)
{
    setObjectName(QStringLiteral("twoButtonDialog"));

    card_ = new QWidget(this);
    card_->setObjectName(QStringLiteral("card"));
    card_->setAttribute(Qt::WA_StyledBackground);
    // The #card selector keeps the border and the rounded corners off the labels and fields
    // inside, which would otherwise inherit them.
    card_->setStyleSheet(
        QStringLiteral("#card { background: %1; border: 1px solid %2; border-radius: 16px; }")
            .arg(theme::surface().name(), theme::cellLineGrey().name()));
    auto* cardLayout = new QVBoxLayout(card_);
    cardLayout->setContentsMargins(24, 24, 24, 24);
    cardLayout->setSpacing(16);
    auto* heading = new QLabel(title, card_);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setFont(theme::roboto(16));
    cardLayout->addWidget(heading);
    content_ = new QVBoxLayout;
    content_->setSpacing(4);
    cardLayout->addLayout(content_);

    auto* buttons = new QHBoxLayout;
    buttons_ = buttons;
    buttons->addStretch();
    // Without this button the dialog can still be rejected, by a click beside the card.
    if (withCancel) {
        cancel_ = new QPushButton(tr("Cancel"), card_);
        cancel_->setObjectName(QStringLiteral("cancelButton"));
        styleButton(cancel_, theme::buttonRed);
        connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
        buttons->addWidget(cancel_);
    }
    ok_ = new QPushButton(tr("OK"), card_);
    ok_->setObjectName(QStringLiteral("okButton"));
    styleButton(ok_, theme::buttonGreen);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(ok_);
    // Return in a text field presses OK, unless setSafeButton() later gives that role to another
    // button.
    ok_->setDefault(true);
    cardLayout->addSpacing(8);
    cardLayout->addLayout(buttons);

    // Stretches on all four sides keep the card in the middle, whatever size run() gives the
    // dialog.
    auto* outer = new QVBoxLayout(this);
    outer->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(card_);
    row->addStretch();
    outer->addLayout(row);
    outer->addStretch();
}

// An entry left behind would hand current() and cancelAll() a pointer to a destroyed dialog.
TwoButtonDialog::~TwoButtonDialog()
{
    // Normally run() has taken it off the list already.
    _openDialogs().removeIf([this](const OpenDialog& d) { return d.dialog == this; });
}

// The button ends the dialog through done(), past accept(), so the check does not run for it. The
// result must differ from 0 and 1, which QDialog uses for Rejected and Accepted. Buttons go in
// just before OK, so several stand in the order of the calls.
QPushButton* TwoButtonDialog::addButton(const QString& text, const QColor& color, int result)
{
    auto* button = new QPushButton(text, card_);
    styleButton(button, color);
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    buttons_->insertWidget(buttons_->indexOf(ok_), button);
    return button;
}

// Return should press this button, so that a hasty key does no harm. The pointer is used at once
// and must not be null; prepareKeyboard() also gives the button the focus.
void TwoButtonDialog::setSafeButton(QPushButton* button)
{
    safe_ = button;
    button->setDefault(true);
}

// The check returns the problem to show, or an empty text when the answer will do. The label for
// it goes to the end of the content as it is now, so call this after adding the fields. A second
// call replaces the check and keeps the label.
void TwoButtonDialog::setCheck(std::function<QString()> check)
{
    check_ = std::move(check);
    if (!problem_) {
        problem_ = new QLabel(card_);
        problem_->setObjectName(QStringLiteral("problemText"));
        problem_->setFont(theme::condensed(10));
        problem_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::overRed.name()));
        problem_->setWordWrap(true);
        problem_->hide();
        content_->addWidget(problem_);
    }
}

// The OK button is connected to QDialog::accept, which is virtual, so its click arrives here too.
// While the check finds a problem, the dialog stays open and shows it.
void TwoButtonDialog::accept()
{
    if (check_) {
        const QString problem = check_();
        if (!problem.isEmpty()) {
            problem_->setText(problem);
            problem_->show();
            return;
        }
    }
    QDialog::accept();
}

// Qt's own Tab order is the order of creation, in which Cancel and OK come before the fields added
// later. Run when the card is complete, this chains the stops pair by pair as they stand on the
// card.
void TwoButtonDialog::prepareKeyboard()
{
    QList<QWidget*> stops;
    _tabStops(card_->layout(), stops);
    for (qsizetype i = 1; i < stops.size(); ++i)
        setTabOrder(stops[i - 1], stops[i]);
    // A focused button is the default button while it has the keyboard, so that Return presses
    // it; QDialog hands Return in a field to the default button set with setDefault().
    for (QPushButton* button : card_->findChildren<QPushButton*>())
        button->setAutoDefault(true);
    // Comes last, and so overrides a focus that the caller set before run().
    if (safe_)
        safe_->setFocus();
}

// Blocks until the dialog is answered and returns QDialog::Accepted, QDialog::Rejected or the
// result of a button from addButton(). Other dialogs may open and close meanwhile, each in a
// nested run of its own.
int TwoButtonDialog::run()
{
    prepareKeyboard();
    // Cover the window: its picture, dimmed, is the background, so a click beside the card lands
    // on this dialog and can answer "Cancel".
    QWidget* top = window_ ? window_->window() : nullptr;
    if (top) {
        // Taken before the window is disabled below, or the first dialog would have a greyed
        // window as its background.
        backdrop_ = top->grab();
        setGeometry(QRect(top->mapToGlobal(QPoint(0, 0)), top->size()));
        // Creates the native window; before that windowHandle() can be null, and the next line
        // uses it.
        winId();
        windowHandle()->setTransientParent(top->windowHandle());
    }
    QList<OpenDialog>& open = _openDialogs();
    // A dialog opened from a dialog disables that one, not the window, which the first dialog has
    // disabled already.
    QWidget* below = open.isEmpty() ? top : open.last().dialog;
    // The enabled state and the focus have to be noted before the widget below is disabled, as
    // that changes both.
    open.append({this, below, below && below->isEnabled(), QApplication::focusWidget()});
    if (below)
        below->setEnabled(false);

    // A loop that ends without an answer, as when the application quits, thus counts as Cancel.
    setResult(QDialog::Rejected);
    QEventLoop loop;
    // QDialog sends finished for accept(), reject() and done() alike, so every kind of answer ends
    // the loop.
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    show();
    // Take the keyboard at once, so that typing goes into the first field.
    raise();
    activateWindow();
    loop.exec(QEventLoop::DialogExec);

    // Searched for only now: dialogs opened during the loop may have moved the entries, so no
    // position from before it can be used.
    const auto entry = std::find_if(open.begin(), open.end(),
                                    [this](const OpenDialog& d) { return d.dialog == this; });
    if (entry != open.end()) {
        const OpenDialog was = *entry;
        open.erase(entry);
        if (was.below) {
            // Enabling comes first, because a disabled widget cannot take the focus.
            was.below->setEnabled(was.belowWasEnabled);
            // Give the keyboard back to where it was.
            was.below->window()->activateWindow();
            if (was.focus)
                was.focus->setFocus();
        }
    }
    return result();
}

// The topmost open dialog, or null when none is open.
TwoButtonDialog* TwoButtonDialog::current()
{
    const QList<OpenDialog>& open = _openDialogs();
    return open.isEmpty() ? nullptr : open.last().dialog;
}

// Each run() returns only after this function has, the innermost loop first, and gives Rejected.
// The walk goes over a copy of the list, so changes to the list do not disturb it.
void TwoButtonDialog::cancelAll()
{
    // From the top down: each answer ends that dialog's run.
    const QList<OpenDialog> open = _openDialogs();
    for (auto it = open.crbegin(); it != open.crend(); ++it)
        it->dialog->reject();
}

void TwoButtonDialog::paintEvent(QPaintEvent*)
{
    // The picture is stretched to the dialog; without a window the plain surface colour takes its
    // place. The black on top has an alpha of 0x8A, 138 of 255 or about 54 percent, so a white
    // pixel comes out near 117.
    QPainter p(this);
    if (!backdrop_.isNull())
        p.drawPixmap(rect(), backdrop_);
    else
        p.fillRect(rect(), theme::surface());
    p.fillRect(rect(), QColor(0, 0, 0, 0x8A));
}

void TwoButtonDialog::mousePressEvent(QMouseEvent* event)
{
    // A press on an empty part of the card is passed up to the dialog as well, so the place has to
    // be tested. The position and the card's geometry are both in the dialog's coordinates.
    if (!card_->geometry().contains(event->position().toPoint()))
        reject();
}

// Adds the label and the field at the end of the content. The dialog owns the field, so the
// pointer is good only as long as the dialog lives.
QLineEdit* addTextField(TwoButtonDialog* dialog, const QString& label, const QString& text)
{
    auto* field = new QLineEdit(text, dialog);
    field->setObjectName(QStringLiteral("titleField"));
    field->setStyleSheet(_fieldStyle());
    field->setMinimumWidth(400);
    field->setFont(theme::condensed(11));
    dialog->content()->addWidget(_fieldLabel(label, dialog));
    dialog->content()->addWidget(field);
    return field;
}

namespace {

// Fields for lengths and clock times, side by side under their labels.
struct TimeFields {
    // The row takes its place in the content here, so make the object where the fields should
    // stand. It can go before the dialog does: the layout and the fields stay with the dialog.
    explicit TimeFields(TwoButtonDialog* dialog) : dialog_(dialog), row_(new QHBoxLayout)
    {
        row_->setSpacing(16);
        dialog->content()->addLayout(row_);
    }
    QLineEdit* add(const QString& label, const QString& text, const QString& example,
                   const char* name)
    {
        auto* column = new QVBoxLayout;
        column->setSpacing(4);
        auto* field = new QLineEdit(text, dialog_);
        field->setObjectName(QLatin1String(name));
        field->setStyleSheet(_fieldStyle());
        field->setFont(theme::condensed(11));
        field->setPlaceholderText(QCoreApplication::translate("Dialogs", "e.g. %1").arg(example));
        // Two fields and the spacing of 16 make 192 + 16 + 192 = 400, the width of the text fields
        // and areas around them.
        field->setFixedWidth(192);
        field->setToolTip(
            QCoreApplication::translate("Dialogs", "For example %1; empty for none").arg(example));
        column->addWidget(_fieldLabel(label, dialog_));
        column->addWidget(field);
        row_->addLayout(column);
        return field;
    }
    // Call after the last add(): the stretch takes the width left over and keeps the columns at
    // the left.
    void finish() { row_->addStretch(); }

private:
    TwoButtonDialog* dialog_;
    QHBoxLayout* row_;
};

QString _lengthText(qint64 seconds)
{
    // 0 stands for no length and shows as an empty field, which _length() reads back as 0.
    return seconds > 0 ? formatDuration(seconds) : QString();
}

// A length field's value (0 when empty), or the problem.
std::optional<qint64> _length(const QLineEdit* field)
{
    // No value means a text that cannot be read. An optional that holds 0 still tests as true, so
    // an empty field passes the checks below.
    if (field->text().trimmed().isEmpty())
        return 0;
    return gig::parseLength(field->text());
}

QString _lengthProblem(const QString& label)
{
    return QCoreApplication::translate("Dialogs",
                                       "%1: write minutes and seconds (45:00), hours as well "
                                       "(1:30:00), or minutes alone (45).")
        .arg(label);
}

QPlainTextEdit* _textArea(TwoButtonDialog* dialog, const QString& label, const QString& text,
                          const char* name)
{
    auto* area = new QPlainTextEdit(text, dialog);
    area->setObjectName(QLatin1String(name));
    // With the selector the border and padding apply to the area alone and not to its scroll bars.
    area->setStyleSheet(QStringLiteral("QPlainTextEdit { %1 }").arg(_fieldStyle()));
    area->setFixedSize(400, 100);
    area->setFont(theme::condensed(11));
    // Tab goes on to the next stop instead of writing a tab character, which would hold the
    // keyboard in the area.
    area->setTabChangesFocus(true);
    // Return is a new line here; Ctrl+Return answers as OK does.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        // Return and the Enter of the number pad are different keys to Qt, hence two shortcuts.
        // They act only while this area has the focus.
        auto* shortcut = new QShortcut(keys, area, nullptr, nullptr, Qt::WidgetShortcut);
        shortcut->setAutoRepeat(false);
        // Goes through accept(), so the check runs as it does for a click on OK.
        QObject::connect(shortcut, &QShortcut::activated, dialog, &TwoButtonDialog::accept);
    }
    dialog->okButton()->setToolTip(
        //: The tip of OK in a dialog with a field of several lines, where Return is a new line.
        QCoreApplication::translate("Dialogs", "Ctrl+Return answers OK from the text field"));
    dialog->content()->addWidget(_fieldLabel(label, dialog));
    dialog->content()->addWidget(area);
    return area;
}

} // namespace

// Returns nothing when the user cancels. Without withTimes the given target and break are not
// used, and those two members of the answer keep their defaults.
std::optional<NonSongContent> getNonSongContent(QWidget* window, const QString& dialogTitle,
                                                const QString& title, const QString& details,
                                                bool withTimes, qint64 target, qint64 breakLength)
{
    TwoButtonDialog dialog(window, dialogTitle);
    QLineEdit* titleField =
        addTextField(&dialog, QCoreApplication::translate("Dialogs", "Title"), title);
    // Both stay null without withTimes, so whatever uses them must stand under the same condition.
    QLineEdit* targetField = nullptr;
    QLineEdit* breakField = nullptr;
    const QString targetLabel = QCoreApplication::translate("Dialogs", "Target length");
    //: The pause before a section of the setlist.
    const QString breakLabel = QCoreApplication::translate("Dialogs", "Break before");
    if (withTimes) {
        dialog.content()->addSpacing(12);
        TimeFields times(&dialog);
        targetField =
            times.add(targetLabel, _lengthText(target), QStringLiteral("45:00"), "targetField");
        breakField =
            times.add(breakLabel, _lengthText(breakLength), QStringLiteral("15:00"), "breakField");
        times.finish();
    }
    dialog.content()->addSpacing(20);
    QPlainTextEdit* comments = _textArea(
        &dialog, QCoreApplication::translate("Dialogs", "Comments"), details, "commentsField");
    if (withTimes) {
        // Captures by reference, which holds because ask() returns before these locals go. Only
        // the first problem is reported, the target before the break.
        dialog.setCheck([&] {
            if (!_length(targetField))
                return _lengthProblem(targetLabel);
            if (!_length(breakField))
                return _lengthProblem(breakLabel);
            return QString();
        });
    }
    titleField->setFocus();
    if (!dialog.ask())
        return std::nullopt;
    NonSongContent answer{titleField->text(), comments->toPlainText()};
    if (withTimes) {
        // The check let through only lengths that can be read; the fallback of 0 is just for form.
        answer.target = _length(targetField).value_or(0);
        answer.breakLength = _length(breakField).value_or(0);
    }
    return answer;
}

// Appends to the content, so call it before adding the fields it should stand above. A title of
// 200 code units is shown whole; one of 250 is cut to its first 200 and an ellipsis.
void addThisSetlistOnly(TwoButtonDialog* dialog, const QString& songTitle)
{
    auto* about = new QLabel(
        QCoreApplication::translate("Dialogs", "On \u201C%1\u201D in this setlist only; the song "
                                               "file stays as it is.")
            .arg(songTitle.size() > 200 ? songTitle.first(200) + u'\u2026' : songTitle),
        dialog);
    about->setTextFormat(Qt::PlainText);
    about->setFont(theme::condensed(10));
    about->setWordWrap(true);
    about->setMaximumWidth(400);
    dialog->content()->addWidget(about);
    dialog->content()->addSpacing(12);
}

std::optional<QString> getNote(QWidget* window, const QString& songTitle, const QString& note)
{
    //: A remark on one entry of the setlist (not a musical note).
    const QString noteText = QCoreApplication::translate("Dialogs", "Note");
    TwoButtonDialog dialog(window, noteText);
    addThisSetlistOnly(&dialog, songTitle);
    QPlainTextEdit* field = _textArea(&dialog, noteText, note, "noteField");
    field->setPlaceholderText(
        QCoreApplication::translate("Dialogs", "capo 2, start with the chorus"));
    field->setFocus();
    // Typing then continues a note that is there already.
    field->moveCursor(QTextCursor::End);
    if (!dialog.ask())
        return std::nullopt;
    // An empty text is an answer too, a note the user has emptied; only Cancel gives no value.
    return field->toPlainText();
}

std::optional<SetlistPlan> getPlan(QWidget* window, const SetlistPlan& plan)
{
    TwoButtonDialog dialog(window, QCoreApplication::translate("Dialogs", "Start Time and Target"));
    auto* about = new QLabel(
        QCoreApplication::translate("Dialogs", "With a start time, the setlist shows when each "
                                               "song and section starts. The target is the running "
                                               "time the setlist should have. Leave a field empty "
                                               "for none."),
        &dialog);
    about->setFont(theme::condensed(10));
    about->setWordWrap(true);
    about->setMaximumWidth(400);
    dialog.content()->addWidget(about);
    dialog.content()->addSpacing(12);
    TimeFields times(&dialog);
    const QString targetLabel = QCoreApplication::translate("Dialogs", "Target length");
    // A negative start means none. 0 is midnight, a real start time, so it is shown, unlike a
    // length of 0.
    QLineEdit* startField = times.add(QCoreApplication::translate("Dialogs", "Start time"),
                                      plan.start >= 0 ? gig::formatClock(plan.start) : QString(),
                                      QStringLiteral("21:00"), "startField");
    QLineEdit* targetField =
        times.add(targetLabel, _lengthText(plan.target), QStringLiteral("2:15:00"), "targetField");
    times.finish();
    // An empty field gives -1, the plan's mark for no start time; no value means that the text is
    // no clock time.
    const auto start = [&]() -> std::optional<qint64> {
        if (startField->text().trimmed().isEmpty())
            return -1;
        return gig::parseClock(startField->text());
    };
    dialog.setCheck([&] {
        if (!start())
            return QCoreApplication::translate("Dialogs", "Start time: write hours and minutes of "
                                                          "the day, as 21:00 or 9:30.");
        if (!_length(targetField))
            return _lengthProblem(targetLabel);
        return QString();
    });
    startField->setFocus();
    if (!dialog.ask())
        return std::nullopt;
    return SetlistPlan{start().value_or(-1), _length(targetField).value_or(0)};
}

std::optional<QString> getFileName(QWidget* window, const QString& name)
{
    TwoButtonDialog dialog(window, QCoreApplication::translate("Dialogs", "Save Setlist As"));
    QLineEdit* field =
        addTextField(&dialog, QCoreApplication::translate("Dialogs", "Setlist Name"), name);
    // Blanks are trimmed only for this test: the name is returned as typed, with any blanks around
    // it.
    dialog.setCheck([field] {
        return field->text().trimmed().isEmpty()
                   ? QCoreApplication::translate(
                         "Dialogs", "Write a name for the setlist; blanks alone are no name.")
                   : QString();
    });
    // The suggested name is selected, so typing replaces it and Return takes it.
    field->selectAll();
    field->setFocus();
    if (!dialog.ask())
        return std::nullopt;
    return field->text();
}

bool getOKCancel(QWidget* window)
{
    TwoButtonDialog dialog(window, QCoreApplication::translate("Dialogs", "Overwrite file"));
    auto* text = new QLabel(QCoreApplication::translate(
                                "Dialogs", "File exists and will be overwritten. Are you sure?"),
                            &dialog);
    text->setFont(theme::condensed(11));
    dialog.content()->addWidget(text);
    // Return then leaves the existing file alone; overwriting takes a deliberate OK.
    dialog.setSafeButton(dialog.cancelButton());
    return dialog.ask();
}

UnsavedAnswer askUnsavedChanges(QWidget* window, const QString& setlistName)
{
    TwoButtonDialog dialog(window, QCoreApplication::translate("Dialogs", "Save changes?"));
    _messageLabel(
        dialog,
        setlistName.isEmpty()
            ? QCoreApplication::translate(
                  "Dialogs", "This new setlist has not been saved. Save it before going on?")
            : QCoreApplication::translate("Dialogs", "The setlist \u201C%1\u201D has changes that "
                                                     "are not saved. Save them before going on?")
                  .arg(setlistName),
        520);
    // 0 and 1 are QDialog's Rejected and Accepted, so own results start at 2.
    constexpr int discard = 2;
    dialog
        .addButton(QCoreApplication::translate("Dialogs", "Don't save"), theme::buttonGrey, discard)
        ->setObjectName(QStringLiteral("discardButton"));
    dialog.okButton()->setText(QCoreApplication::translate("Dialogs", "Save"));
    dialog.setSafeButton(dialog.cancelButton());
    switch (dialog.run()) {
    case QDialog::Accepted:
        return UnsavedAnswer::save;
    case discard:
        return UnsavedAnswer::discard;
    // Cancel, a click beside the card and cancelAll() all end here, so a dialog dismissed without
    // a choice discards nothing.
    default:
        return UnsavedAnswer::cancel;
    }
}

ChangedAnswer askChangedOnDisk(QWidget* window, const QString& setlistName, bool removed,
                               const QString& copyName)
{
    TwoButtonDialog dialog(window, removed
                                       ? QCoreApplication::translate("Dialogs", "Setlist removed")
                                       : QCoreApplication::translate("Dialogs", "Setlist changed"));
    //: %1 is the setlist's name, %2 the name its copy would take.
    const QString text =
        removed ? QCoreApplication::translate(
                      "Dialogs", "%1 was removed or renamed by another program since you opened "
                                 "it.\n\nKeep mine writes your version again. Save mine as a "
                                 "copy stores it as \u201C%2\u201D.")
                : QCoreApplication::translate(
                      "Dialogs",
                      "%1 was changed by another program since you opened it.\n\nReload shows "
                      "their version instead of yours. Keep mine overwrites their version. Save "
                      "mine as a copy keeps both: yours as \u201C%2\u201D.");
    // Both names go in with one call. With two calls in a row, a setlist name that contains "%2"
    // would be filled with the copy's name.
    _messageLabel(dialog, text.arg(setlistName, copyName));
    constexpr int reload = 2;
    constexpr int keepMine = 3;
    QPushButton* reloadButton = nullptr;
    // A removed setlist has no file to load again, so the button, and with it the reload result,
    // exists only for a changed one.
    if (!removed) {
        //: Shows the setlist as the other program left it.
        reloadButton = dialog.addButton(QCoreApplication::translate("Dialogs", "Reload"),
                                        theme::buttonBlue, reload);
        reloadButton->setObjectName(QStringLiteral("reloadButton"));
    }
    //: Writes the user's version over the other program's.
    QPushButton* keepButton = dialog.addButton(QCoreApplication::translate("Dialogs", "Keep mine"),
                                               theme::buttonGrey, keepMine);
    keepButton->setObjectName(QStringLiteral("keepMineButton"));
    // OK takes the answer that keeps both versions. The row reads Cancel, Reload, Keep mine, Save
    // mine as a copy.
    dialog.okButton()->setText(QCoreApplication::translate("Dialogs", "Save mine as a copy"));
    dialog.okButton()->setObjectName(QStringLiteral("copyButton"));
    dialog.setSafeButton(dialog.cancelButton());
    switch (dialog.run()) {
    case QDialog::Accepted:
        return ChangedAnswer::saveCopy;
    case reload:
        return ChangedAnswer::reload;
    case keepMine:
        return ChangedAnswer::keepMine;
    default:
        return ChangedAnswer::cancel;
    }
}

// True only when the user agrees to lose the changes; Cancel has the keyboard at first.
bool askThrowAwayChanges(QWidget* window, const QString& setlistName)
{
    TwoButtonDialog dialog(window,
                           QCoreApplication::translate("Dialogs", "Throw away your changes?"));
    _messageLabel(dialog, QCoreApplication::translate(
                              "Dialogs", "Reloading shows \u201C%1\u201D as the other program "
                                         "left it. The changes you made since you opened it are "
                                         "lost.")
                              .arg(setlistName));
    //: Throws the user's changes away and shows the setlist as its file is now.
    dialog.okButton()->setText(QCoreApplication::translate("Dialogs", "Reload"));
    dialog.setSafeButton(dialog.cancelButton());
    return dialog.ask();
}

namespace {
SaveFileChooser& _saveFileChooser()
{
    // Empty until setSaveFileChooser() fills it; an empty function means Qt's file dialog.
    static SaveFileChooser chooser;
    return chooser;
}
} // namespace

// Replaces the file dialog for the calls that follow; setting an empty function brings the dialog
// back.
void setSaveFileChooser(SaveFileChooser chooser)
{
    _saveFileChooser() = std::move(chooser);
}

QString chooseSaveFile(QWidget* window, const QString& title, const QString& suggested,
                       const QString& filter)
{
    if (_saveFileChooser())
        return _saveFileChooser()(window, title, suggested, filter);
    QFileDialog dialog(window, title, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The question before overwriting is ours, with Cancel on the keyboard.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Takes the first pattern of the filter: "Web page (*.html *.htm)" gives "html " here, and the
    // next line cuts it at the blank to "html". A filter without "*." gives an empty suffix, and
    // none is added to the name.
    const QString suffix = filter.section(QStringLiteral("*."), 1, 1).section(u')', 0, 0);
    dialog.setDefaultSuffix(suffix.section(u' ', 0, 0));
    // Cancel gives an empty path, which the caller has to test for.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void showMessage(QWidget* window, const QString& title, const QString& text)
{
    TwoButtonDialog dialog(window, title, false);
    auto* label = new QLabel(text, &dialog);
    label->setObjectName(QStringLiteral("messageText"));
    label->setFont(theme::condensed(11));
    label->setWordWrap(true);
    // Lets the user mark the message and copy it, for instance a path or an error text.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMaximumWidth(520);
    label->setMinimumWidth(360);
    dialog.content()->addWidget(label);
    dialog.okButton()->setFocus();
    // The answer is not used: OK and a click beside the card both just close the message.
    dialog.ask();
}
