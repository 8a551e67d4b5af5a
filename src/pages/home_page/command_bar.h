#pragma once

#include "pages/home_page/setlist_actions.h"

#include <QWidget>

class QToolButton;

// The row of five buttons over the setlist, each showing one of the setlist's actions, sharing
// the width equally. The print button has a menu of the setlist's exports.
class CommandBar : public QWidget {
    Q_OBJECT
public:
    CommandBar(const SetlistActions* actions, QWidget* parent = nullptr);

    QToolButton* button(SetlistActions::Command command) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QToolButton*> buttons_;
};
