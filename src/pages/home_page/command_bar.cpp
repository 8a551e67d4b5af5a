/*
 * Lays out one coloured button per setlist command and gives the print button a drop-down menu.
 * The buttons hold no commands of their own: each is bound to an action of SetlistActions, which
 * supplies its text and enabled state and is triggered by a click. The constructor fills buttons_
 * in the order of SetlistActions::commands and button() looks one up by its enum value, so the two
 * orders must agree. Key presses on the print button pass through eventFilter first, which can
 * open the menu.
 */
#include "pages/home_page/command_bar.h"

#include "pages/theme.h"
#include "pages/widgets.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

CommandBar::CommandBar(const SetlistActions* actions, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    using Command = SetlistActions::Command;
    // The look of each command's button.
    const auto look = [](Command c) {
        struct Look {
            const char* name;
            int pointSize;
            QColor color;
            int sidePadding;
        };
        switch (c) {
        case Command::clear:
            return Look{"buttonClear", 10, theme::buttonGrey, 20};
        case Command::load:
            return Look{"buttonLoad", 10, theme::buttonGreen, 20};
        case Command::save:
            return Look{"buttonSave", 10, theme::buttonRed, 20};
        case Command::saveAs:
            return Look{"buttonSaveas", 9, theme::buttonRed, 10};
        case Command::print:
            return Look{"buttonPrint", 10, theme::buttonBlue, 20};
        }
        // Reached only by a value outside the cases above; it keeps a return on every path.
        return Look{"", 10, theme::buttonGrey, 20};
    };
    for (Command c : SetlistActions::commands) {
        const auto l = look(c);
        auto* button = new QToolButton(this);
        button->setDefaultAction(actions->action(c));
        button->setObjectName(QString::fromLatin1(l.name));
        button->setIconSize(QSize(22, 22));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFont(theme::condensed(l.pointSize, QFont::Medium));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumHeight(50);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::TabFocus);
        // The focus border takes 3 pixels on each side, so the padding shrinks by as much and the
        // text does not jump: 8 becomes 5, and a side padding of 20 becomes 17, or 10 becomes 7.
        // The pressed rule stands last so that it wins over hover.
        button->setStyleSheet(
            QStringLiteral("QToolButton { background: %1; color: white; border: none;"
                           " border-radius: 10px; padding: 8px %2px; }"
                           "QToolButton:hover { background: %3; }"
                           "QToolButton:focus { border: 3px solid %5; padding: 5px %6px; }"
                           "QToolButton:pressed { background: %4; }")
                .arg(l.color.name())
                .arg(l.sidePadding)
                .arg(l.color.lighter(112).name(), l.color.darker(115).name(),
                     theme::onSurface().name())
                .arg(l.sidePadding - 3));
        row->addWidget(button, 1);
        buttons_.append(button);
    }

    // The print button's arrow opens the other ways the setlist leaves the program; Alt+Down (or
    // Down) on the button opens it from the keyboard.
    auto* more = newMenu(this);
    more->setAttribute(Qt::WA_DeleteOnClose, false); // it stays with its button
    more->setObjectName(QStringLiteral("commandMenu"));
    more->addAction(actions->printSetlistAction());
    more->addAction(actions->exportPdfAction());
    more->addAction(actions->exportCsvAction());
    // Must come after the loop, since button() reads the list filled there.
    QToolButton* print = button(Command::print);
    print->setMenu(more);
    print->setPopupMode(QToolButton::MenuButtonPopup);
    // Added behind the common rules, so the wider right padding replaces the 20 pixels there and
    // keeps the text clear of the 22 pixel arrow.
    print->setStyleSheet(print->styleSheet() +
                         QStringLiteral("QToolButton { padding-right: 24px; }"
                                        "QToolButton::menu-button { border: none; width: 22px;"
                                        " border-top-right-radius: 10px;"
                                        " border-bottom-right-radius: 10px; }"
                                        "QToolButton::menu-button:hover { background: %1; }")
                             .arg(theme::buttonBlue.darker(115).name()));
    print->installEventFilter(this);
}

// Down opens the menu when no modifier but Alt or the keypad flag is set, a flag some platforms
// put on arrow keys. Ctrl+Down or Shift+Down goes on to the button as usual.
bool CommandBar::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QToolButton*>(watched);
    if (button && button->menu() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down &&
            (key->modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier)) == 0) {
            button->showMenu();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QToolButton* CommandBar::button(SetlistActions::Command command) const
{
    // The index is not checked: the command must have its button in the list.
    return buttons_[int(command)];
}
