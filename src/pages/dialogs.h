#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

struct SetlistPlan;

class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

// The window's dialog: a card with a title line, a content area and "Cancel" (red) and "OK"
// (green) at its foot, over a dimmed picture of the window. Escape or a click beside the card
// answers as "Cancel" does.
//
// The keyboard answers with the button it is on: Return and Space press the focused button.
// Return in a one-line field presses the default button, "OK" unless a safe button is set. Tab
// goes through the fields and buttons in the order they stand on the card.
//
// While it is open the window beneath is disabled rather than blocked by a modal dialog: Qt drops
// the window manager's request to close a window that a modal dialog blocks, and that request
// must reach the window.
class TwoButtonDialog : public QDialog {
    Q_OBJECT
public:
    TwoButtonDialog(QWidget* window, const QString& title, bool withCancel = true);
    ~TwoButtonDialog() override;

    QVBoxLayout* content() const { return content_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    // A further button, between "Cancel" and "OK"; it answers with result.
    QPushButton* addButton(const QString& text, const QColor& color, int result);
    // The answer that loses nothing, for a question that would overwrite or drop work ("Cancel"
    // before overwriting): it has the keyboard when the dialog opens and is the default button, so
    // that Return pressed without looking keeps the work.
    void setSafeButton(QPushButton* button);
    QPushButton* safeButton() const { return safe_; }
    // A check run before "OK" (or Return) answers: a text says what is wrong, in red under the
    // fields, and the dialog stays open; "" lets it answer.
    void setCheck(std::function<QString()> check);
    void accept() override;

    // Runs the dialog over its window until it is answered: QDialog::Accepted for "OK",
    // QDialog::Rejected for "Cancel", or the result of a further button.
    int run();
    // True for "OK".
    bool ask() { return run() == QDialog::Accepted; }

    // The dialog that has the keyboard, or none; and answering every open one with "Cancel".
    static TwoButtonDialog* current();
    static void cancelAll();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Lets Tab follow the card's layout and Return press whichever button has the keyboard.
    void prepareKeyboard();

    QWidget* window_;
    QWidget* card_;
    QVBoxLayout* content_;
    QHBoxLayout* buttons_;
    QPushButton* ok_;
    QPushButton* cancel_ = nullptr;
    QPushButton* safe_ = nullptr;
    QPixmap backdrop_;
    std::function<QString()> check_;
    class QLabel* problem_ = nullptr;
};

// A single-line field with its label standing above it, outlined.
QLineEdit* addTextField(TwoButtonDialog* dialog, const QString& label, const QString& text);

struct NonSongContent {
    QString title;
    QString details;
    qint64 target = 0; // dividers: seconds, 0 for none
    qint64 breakLength = 0;
};

// The divider and instruction dialog: Title (Return answers OK) and Comments (Return is a new
// line, Ctrl+Return answers OK); for a divider (withTimes) also the section's Target length and the
// Break before it.
std::optional<NonSongContent> getNonSongContent(QWidget* window, const QString& dialogTitle,
                                                const QString& title, const QString& details,
                                                bool withTimes = false, qint64 target = 0,
                                                qint64 breakLength = 0);
// The line at the top of a dialog that edits one setlist entry of a song: that the change holds
// in this setlist only and the song file stays as it is.
void addThisSetlistOnly(TwoButtonDialog* dialog, const QString& songTitle);
// The note of a setlist entry for the song of that title; "" removes it. Return is a new line in
// it, Ctrl+Return answers OK.
std::optional<QString> getNote(QWidget* window, const QString& songTitle, const QString& note);
// The start time and target length of the setlist.
std::optional<SetlistPlan> getPlan(QWidget* window, const SetlistPlan& plan);
// The name dialog of Save as; the text exactly as typed, or nothing when cancelled. An empty name
// or one of blanks alone is refused in the dialog, which stays open.
std::optional<QString> getFileName(QWidget* window, const QString& name);
// The overwrite question.
bool getOKCancel(QWidget* window);
// What to do with a setlist's unsaved changes before they would be dropped.
enum class UnsavedAnswer { save, discard, cancel };
// Asks it for the setlist of that name ("" for a new one): Save, Don't save or Cancel.
UnsavedAnswer askUnsavedChanges(QWidget* window, const QString& setlistName);
// What to do when another program changed or removed the file of the setlist about to be saved.
enum class ChangedAnswer { reload, keepMine, saveCopy, cancel };
// Asks it for the setlist of that name (removed: the file is gone, and there is nothing to
// reload); copyName is the name a copy would take. Cancel is focused and the default, so that
// Return pressed without looking overwrites nothing.
ChangedAnswer askChangedOnDisk(QWidget* window, const QString& setlistName, bool removed,
                               const QString& copyName);
// Before the setlist's unsaved changes give way to its file as it is now: true for "Reload".
// Cancel is focused and the default.
bool askThrowAwayChanges(QWidget* window, const QString& setlistName);
// The platform's dialog that asks where to save a file: suggested is the path it starts from,
// filter the kinds of file it offers ("CSV files (*.csv)"), whose first suffix a name without
// one takes. The path chosen, or "" when cancelled. It never asks about overwriting a file: the
// caller asks with getOKCancel, whose safe answer has the keyboard.
using SaveFileChooser = std::function<QString(QWidget* window, const QString& title,
                                              const QString& suggested, const QString& filter)>;
QString chooseSaveFile(QWidget* window, const QString& title, const QString& suggested,
                       const QString& filter);
// Tests answer the dialog with a chooser of their own; an empty one brings the real dialog back.
void setSaveFileChooser(SaveFileChooser chooser);
// A message with an "OK" button alone.
void showMessage(QWidget* window, const QString& title, const QString& text);

// A push button of the window: coloured, rounded, white label.
void styleButton(QPushButton* button, const QColor& color, int labelPointSize = 10,
                 int sidePadding = 20);
