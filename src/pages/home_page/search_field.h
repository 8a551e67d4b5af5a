#pragma once

#include <QLineEdit>

// The search field over the song list. Typing filters the list (the window follows textChanged);
// the keys that lead away from it are reported: Down goes into the list, Return adds, Escape
// first empties the field and, once it is empty, goes on to the window as any other key would.
// Undo and redo are the field's own only for what was typed since the setlist last changed;
// otherwise the keys go on to the window, which undoes and redoes the setlist.
class SearchField : public QLineEdit {
    Q_OBJECT
public:
    explicit SearchField(QWidget* parent = nullptr);

    // The setlist changed: what was typed before is no longer the field's to undo or redo. The
    // text, the cursor and the marked text stay.
    void forgetTypedUndo();

signals:
    void downPressed();
    void addRequested();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
