#pragma once

#include "pages/home_page/setlist_actions.h"

#include <QWidget>

class QToolButton;

// The row of five buttons over the setlist, each showing one of the setlist's actions, sharing
// the width equally.
class CommandBar : public QWidget {
    Q_OBJECT
public:
    CommandBar(const SetlistActions* actions, QWidget* parent = nullptr);

    QToolButton* button(SetlistActions::Command command) const;

private:
    QList<QToolButton*> buttons_;
};
