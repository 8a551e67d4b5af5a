#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;

// A line over the setlist that tells of something that happened without the user (another
// program changed the setlist's file), with buttons for the answers it offers. It holds nothing
// up: the window goes on working while it is shown.
class NoticeBar : public QWidget {
    Q_OBJECT
public:
    struct Choice {
        QString text;
        QString objectName;
    };

    explicit NoticeBar(QWidget* parent = nullptr);

    // Shows text with a button for each choice (none: the close button alone).
    void showNotice(const QString& text, const QList<Choice>& choices = {});
    QString text() const;
    bool hasChoices() const { return !buttons_.isEmpty(); }
    // Where the keyboard goes when the bar goes while it has it.
    void setNextFocus(QWidget* widget) { nextFocus_ = widget; }

signals:
    // The button of that choice was pressed; -1 for the close button. The bar is hidden then.
    void answered(int choice);

private:
    void answer(int choice);

    QLabel* text_;
    QHBoxLayout* row_;
    QList<QPushButton*> buttons_;
    QToolButton* close_;
    QWidget* nextFocus_ = nullptr;
};
