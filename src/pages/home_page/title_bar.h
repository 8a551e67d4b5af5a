#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// The bar at the top of the window: the menu button, which opens the drawer, and the setlist's
// title.
class TitleBar : public QWidget {
    Q_OBJECT
public:
    explicit TitleBar(QWidget* parent);

    QToolButton* menuButton() const { return menu_; }
    void setTitle(const QString& title);

signals:
    void menuRequested();

private:
    QToolButton* menu_;
    QLabel* title_;
};
