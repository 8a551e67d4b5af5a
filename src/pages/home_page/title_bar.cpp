/*
 * Lays out a bar of fixed height with a button at the left and a centred title beside it. A click
 * on the button is only passed on as a signal, and the title can be replaced at any time after
 * construction.
 */
#include "pages/home_page/title_bar.h"

#include "pages/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

TitleBar::TitleBar(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(56);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    menu_ = new QToolButton(this);
    menu_->setObjectName(QStringLiteral("drawerButton"));
    menu_->setIcon(theme::icon(QStringLiteral("menu")));
    menu_->setIconSize(QSize(24, 24));
    menu_->setFixedSize(48, 48);
    menu_->setAutoRaise(true);
    menu_->setFocusPolicy(Qt::TabFocus);
    menu_->setStyleSheet(
        QStringLiteral("QToolButton:focus { border: 2px solid %1; border-radius: 24px; }")
            .arg(theme::primary().name()));
    menu_->setToolTip(tr("Open the menu"));
    menu_->setAccessibleName(tr("Menu"));
    connect(menu_, &QToolButton::clicked, this, &TitleBar::menuRequested);
    row->addWidget(menu_);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("setlistTitle"));
    title_->setFont(theme::roboto(16));
    title_->setAlignment(Qt::AlignCenter);
    // Plain text keeps angle brackets in a title from being read as markup.
    title_->setTextFormat(Qt::PlainText);
    row->addWidget(title_, 1);
    // As wide as the button, so the title is centred on the whole bar and not on the space the
    // button leaves.
    row->addSpacing(48);
}

void TitleBar::setTitle(const QString& title)
{
    title_->setText(title);
}
