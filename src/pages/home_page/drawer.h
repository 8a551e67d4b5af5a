#pragma once

#include <QWidget>

class QPropertyAnimation;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The side drawer: a panel that slides in from the left over the window, which is dimmed behind
// it. A click beside the panel or Escape closes it.
class Drawer : public QWidget {
    Q_OBJECT
public:
    explicit Drawer(QWidget* page);

    QVBoxLayout* panelLayout() const { return layout_; }
    QWidget* panel() const { return panel_; }
    bool isOpen() const { return open_; }

    void open();
    void close();

    // The entries are made anew each time the drawer opens (on aboutToOpen): this empties the
    // list of entries under the header.
    void clearEntries();
    // A heading over the entries that follow.
    void addHeading(const QString& text);
    // An entry; a click closes the drawer, then clicked() of the button it returns is said.
    QToolButton* addEntry(const QString& text, const QString& icon, bool enabled = true);
    // After the last entry.
    void endEntries();

signals:
    void aboutToOpen();
    // Closing began: the keyboard may go back where it was.
    void closing();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* panel_;
    QScrollArea* scroll_;
    QVBoxLayout* layout_; // of the entries
    QPropertyAnimation* slide_;
    bool open_ = false;
};
