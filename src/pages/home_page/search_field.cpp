#include "pages/home_page/search_field.h"

#include "pages/theme.h"

#include <QAction>
#include <QKeyEvent>

SearchField::SearchField(QWidget* parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("searchField"));
    setPlaceholderText(tr("Search title, artist, book"));
    setClearButtonEnabled(true);
    addAction(theme::icon(QStringLiteral("search")), QLineEdit::LeadingPosition);
    setFont(theme::condensed(11));
    setMinimumHeight(34);
    setAccessibleName(tr("Search songs"));
    setToolTip(tr("Shows the songs whose title, artist or book has words starting with every word "
                  "typed (Ctrl+F or /)"));
    setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 17px;"
                                 " padding: 0 8px; background: %3; color: %4; }"
                                 "QLineEdit:focus { border: 2px solid %2; padding: 0 7px; }")
                      .arg(theme::cellLineGrey().name(), theme::primary().name(),
                           theme::base().name(), theme::text().name()));
}

void SearchField::forgetTypedUndo()
{
    if (!isUndoAvailable() && !isRedoAvailable())
        return;
    const int start = selectionStart();
    const int length = selectionLength();
    const int cursor = cursorPosition();
    // Setting the text empties the field's undo history; it is the same text, so the search
    // does not change.
    const QSignalBlocker quiet(this);
    setText(text());
    if (start < 0)
        setCursorPosition(cursor);
    else if (cursor == start)
        setSelection(start + length, -length); // marked from its end, the cursor at its start
    else
        setSelection(start, length);
}

bool SearchField::event(QEvent* event)
{
    // The field claims Ctrl+Z and the redo keys before the window's shortcuts see them; it lets
    // them go when it has nothing of its own to undo or redo.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->matches(QKeySequence::Undo) && !isUndoAvailable()) ||
            (key->matches(QKeySequence::Redo) && !isRedoAvailable())) {
            event->ignore();
            return false;
        }
    }
    return QLineEdit::event(event);
}

void SearchField::keyPressEvent(QKeyEvent* event)
{
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier |
                                               Qt::MetaModifier | Qt::ShiftModifier));
    switch (event->key()) {
    case Qt::Key_Down:
        if (plain) {
            emit downPressed();
            return;
        }
        break;
    case Qt::Key_Return:
        // As everywhere in the window, a held key acts once.
        if (!event->isAutoRepeat())
            emit addRequested();
        return;
    case Qt::Key_Escape:
        if (!text().isEmpty()) {
            if (!event->isAutoRepeat())
                clear();
            return;
        }
        event->ignore(); // the window's Escape
        return;
    case Qt::Key_Delete:
        if (text().isEmpty()) {
            event->ignore(); // nothing to delete here: the window's Delete
            return;
        }
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}
