#include "pages/home_page/setlist_history.h"

#include "core/setlist/home_page_logic.h"

#include <QUndoCommand>

namespace {

bool _sameContent(const SetlistHistory::State& a, const SetlistHistory::State& b)
{
    if (a.plan != b.plan || a.name != b.name || a.rows.size() != b.rows.size())
        return false;
    for (qsizetype i = 0; i < a.rows.size(); ++i) {
        // An edit makes a copy of its entry: a copy that says the same is no change.
        if (a.rows[i].item != b.rows[i].item && *a.rows[i].item != *b.rows[i].item)
            return false;
    }
    return true;
}

QList<const SetlistItem*> _selected(const QList<ListViewItem>& rows)
{
    QList<const SetlistItem*> selected;
    for (const ListViewItem& row : rows) {
        if (row.selected)
            selected.append(row.item.get());
    }
    return selected;
}

} // namespace

class SetlistHistory::Step : public QUndoCommand {
public:
    Step(SetlistHistory* history, const QString& text, State before, State after, Merge merge)
        : QUndoCommand(text), history_(history), before_(std::move(before)),
          after_(std::move(after)), merge_(merge)
    {
    }

    int id() const override { return int(merge_); }

    void undo() override { history_->restore(before_, before_.name != after_.name); }
    void redo() override
    {
        // The edit itself was the first doing of the step.
        if (std::exchange(done_, false))
            return;
        history_->restore(after_, before_.name != after_.name);
    }

    bool mergeWith(const QUndoCommand* other) override
    {
        // Moves of the same rows, press after press, are one step; moving other rows is another.
        const auto* next = static_cast<const Step*>(other);
        if (_selected(after_.rows) != _selected(next->before_.rows))
            return false;
        after_ = next->after_;
        setText(next->text());
        // Moved back to where it started: no step at all.
        setObsolete(_sameContent(before_, after_));
        return true;
    }

private:
    SetlistHistory* history_;
    State before_;
    State after_;
    Merge merge_;
    bool done_ = true;
};

SetlistHistory::SetlistHistory(HomePageManager* setlist, QObject* parent)
    : QObject(parent), setlist_(setlist)
{
    // Each step keeps two copies of the rows' list (shared entries): a hundred steps of a long
    // setlist stay within a few megabytes.
    stack_.setUndoLimit(100);
}

SetlistHistory::State SetlistHistory::capture() const
{
    return {setlist_->setlistRows, setlist_->plan, setlist_->setlistName};
}

void SetlistHistory::restore(const State& state, bool withName)
{
    setlist_->setlistRows = state.rows;
    setlist_->plan = state.plan;
    if (withName)
        setlist_->setlistName = state.name;
    // A line that named no song when the step was taken may name one of the folder read since.
    setlist_->relinkMissingSongs();
    setlist_->checkUsed();
    setlist_->updateSetlistContent();
}

void SetlistHistory::syncModified()
{
    setlist_->modified = !stack_.isClean();
}

void SetlistHistory::record(const QString& text, const std::function<void()>& edit, Merge merge)
{
    State before = capture();
    edit();
    State after = capture();
    const bool changed = !_sameContent(before, after);
    if (changed)
        stack_.push(new Step(this, text, std::move(before), std::move(after), merge));
    syncModified();
    if (changed)
        emit stepped();
}

void SetlistHistory::undo()
{
    if (!stack_.canUndo())
        return;
    stack_.undo();
    syncModified();
    emit restored();
    emit stepped();
}

void SetlistHistory::redo()
{
    if (!stack_.canRedo())
        return;
    stack_.redo();
    syncModified();
    emit restored();
    emit stepped();
}

QString SetlistHistory::undoText() const
{
    return stack_.canUndo() ? tr("Undo %1").arg(stack_.undoText()) : tr("Undo");
}

QString SetlistHistory::redoText() const
{
    return stack_.canRedo() ? tr("Redo %1").arg(stack_.redoText()) : tr("Redo");
}

void SetlistHistory::reset()
{
    // A setlist with changes that were never saved keeps its mark: no undo makes it clean.
    const bool unsaved = setlist_->modified;
    stack_.clear();
    if (unsaved)
        stack_.resetClean();
    syncModified();
}

void SetlistHistory::markSaved()
{
    stack_.setClean();
    syncModified();
}
