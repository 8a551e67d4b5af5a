#pragma once

#include <QWidget>

class QPropertyAnimation;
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
    QVBoxLayout* layout_;
    QPropertyAnimation* slide_;
    bool open_ = false;
};
