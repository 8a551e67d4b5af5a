#pragma once

#include "core/library/data_layer.h"
#include "core/setlist/list_rows.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUndoStack>

#include <functional>

class HomePageManager;

// The undo history of the setlist being built. Every edit runs through record(), which keeps
// the setlist as it was before and after the edit (rows with their selection, the plan): undo
// and redo put one of the two back. The setlist's modified mark follows the history: it is clear
// exactly at the state last loaded or saved.
class SetlistHistory : public QObject {
    Q_OBJECT
public:
    // What a step keeps of the setlist. Rows share their entries, which are never edited in
    // place, so a copy of them costs one list.
    struct State {
        QList<ListViewItem> rows;
        SetlistPlan plan;
        QString name;
    };

    // Steps that may merge with the step before them (moves by key, press after press).
    enum class Merge { never = -1, keyMove = 1, keyTranspose = 2 };

    explicit SetlistHistory(HomePageManager* setlist, QObject* parent = nullptr);

    // Runs edit and records it as one step called text when it changed the entries, the plan or
    // the name (a change of the selection alone is no step).
    void record(const QString& text, const std::function<void()>& edit, Merge merge = Merge::never);
    void undo();
    void redo();
    bool canUndo() const { return stack_.canUndo(); }
    bool canRedo() const { return stack_.canRedo(); }
    // "Undo Delete 3 rows", or "Undo" when there is nothing to undo; the same for redo.
    QString undoText() const;
    QString redoText() const;

    // A new history that starts at the setlist as it is now (its modified mark stays).
    void reset();
    // The setlist as it is now was just saved.
    void markSaved();

    const QUndoStack& stack() const { return stack_; }

signals:
    // Undo or redo put a state back: the window redraws the setlist.
    void restored();
    // An edit was recorded, undone or redone.
    void stepped();

private:
    class Step;
    State capture() const;
    void restore(const State& state, bool withName);
    void syncModified();

    HomePageManager* setlist_;
    QUndoStack stack_;
};
