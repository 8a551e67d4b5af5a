#pragma once

// Small widgets that both screens use.

#include <QAbstractButton>
#include <QLabel>

class QHBoxLayout;
class QMenu;
class QToolButton;

// A label that reports clicks.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString& text = QString(), QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The bar at the top of a screen that lies over the window (the settings, the check): the back
// arrow, which says back() when pressed, and the screen's title; buttons may follow at the right.
class ScreenBar : public QWidget {
    Q_OBJECT
public:
    explicit ScreenBar(const QString& title, QWidget* parent = nullptr);
    // A round icon button at the right end of the bar.
    QToolButton* addButton(const QString& icon, const QString& tip);

signals:
    void back();

private:
    QHBoxLayout* row_;
};

// An on/off switch.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(52, 32); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A menu in the window's look (context menus, the list of stored setlists); it deletes itself
// once closed.
QMenu* newMenu(QWidget* parent);

// Centred white text that wraps, for coloured grounds (the about panel, the settings' notice).
QLabel* whiteText(const QString& text, const QFont& font, QWidget* parent);
