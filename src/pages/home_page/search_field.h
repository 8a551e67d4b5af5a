#pragma once

#include <QLineEdit>

// The search field over the song list. Typing filters the list (the window follows textChanged);
// the keys that lead away from it are reported: Down goes into the list, Return adds, Escape
// first empties the field and, once it is empty, goes on to the window as any other key would.
class SearchField : public QLineEdit {
    Q_OBJECT
public:
    explicit SearchField(QWidget* parent = nullptr);

signals:
    void downPressed();
    void addRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
