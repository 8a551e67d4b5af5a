#pragma once

#include <QList>
#include <QObject>

class QAction;
class QWidget;

// The window's commands on the setlist, one QAction each: the command bar's buttons show them
// (text, icon, tip), and their shortcuts work wherever the keyboard is in the window.
class SetlistActions : public QObject {
    Q_OBJECT
public:
    enum class Command { clear, load, save, saveAs, print };
    static constexpr Command commands[] = {Command::clear, Command::load, Command::save,
                                           Command::saveAs, Command::print};

    // The actions are added to window, so that their shortcuts reach it.
    explicit SetlistActions(QWidget* window);

    QAction* action(Command command) const { return actions_[int(command)]; }

private:
    QList<QAction*> actions_;
};
