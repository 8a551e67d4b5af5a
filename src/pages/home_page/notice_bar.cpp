/*
 * Builds a framed bar with an icon, a text and a close button, which starts hidden and is filled
 * anew for each notice. Showing a notice replaces the choice buttons of the last one; each new
 * button carries its index in the list of choices. A press on a choice or on the close button ends
 * in the same step, which passes the keyboard on, hides the bar and reports the index.
 */
#include "pages/home_page/notice_bar.h"

#include "pages/dialogs.h"
#include "pages/theme.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

NoticeBar::NoticeBar(QWidget* parent) : QWidget(parent)
{
    // The frame keeps a gap to the setlist below it; hidden, the bar takes no room.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 8);
    setObjectName(QStringLiteral("noticeBar"));
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("noticeFrame"));
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(QStringLiteral("#noticeFrame { background: %1; border: 1px solid %2;"
                                        " border-radius: 8px; }")
                             .arg(theme::base().name(), theme::primary().name()));
    outer->addWidget(frame);
    row_ = new QHBoxLayout(frame);
    row_->setContentsMargins(10, 6, 6, 6);
    row_->setSpacing(8);
    auto* mark = new QLabel(frame);
    mark->setPixmap(theme::icon(QStringLiteral("sync_problem"), theme::primary()).pixmap(22, 22));
    mark->setAlignment(Qt::AlignTop);
    row_->addWidget(mark);
    text_ = new QLabel(frame);
    text_->setObjectName(QStringLiteral("noticeText"));
    // Plain text shows characters such as < and & from the message as they are, instead of reading
    // them as markup.
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setFont(theme::condensed(10));
    // With the width ignored, a long text wraps in the space the bar has and does not force the
    // window wider.
    text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row_->addWidget(text_, 1);
    close_ = new QToolButton(frame);
    close_->setObjectName(QStringLiteral("closeNotice"));
    close_->setIcon(theme::icon(QStringLiteral("close")));
    close_->setIconSize(QSize(18, 18));
    close_->setAutoRaise(true);
    close_->setToolTip(tr("Close this notice"));
    close_->setAccessibleName(tr("Close this notice"));
    connect(close_, &QToolButton::clicked, this, [this] { answer(-1); });
    row_->addWidget(close_, 0, Qt::AlignTop);
    hide();
}

void NoticeBar::showNotice(const QString& text, const QList<Choice>& choices)
{
    qDeleteAll(buttons_);
    // The deleted buttons leave the layout by themselves, but the list would keep dangling
    // pointers, and hasChoices() counts on it.
    buttons_.clear();
    text_->setText(text);
    text_->setAccessibleName(text);
    for (qsizetype i = 0; i < choices.size(); ++i) {
        auto* button = new QPushButton(choices[i].text, close_->parentWidget());
        button->setObjectName(choices[i].objectName);
        styleButton(button, i == 0 ? theme::buttonBlue : theme::buttonGrey, 9, 12);
        button->setMinimumSize(0, 32);
        button->setAutoDefault(true); // Return presses it, as Space does

        connect(button, &QPushButton::clicked, this, [this, i] { answer(int(i)); });
        // The close button's index grows with each insertion, so the choices stand in their given
        // order between the text and the close button.
        row_->insertWidget(row_->indexOf(close_), button, 0, Qt::AlignVCenter);
        buttons_.append(button);
    }
    // An answer is asked for: no closing it unanswered.
    close_->setVisible(choices.isEmpty());
    show();
}

QString NoticeBar::text() const
{
    return text_->text();
}

void NoticeBar::answer(int choice)
{
    // Done before hiding, since Qt moves the focus by itself when the widget that has it
    // disappears. A focus outside the bar stays where it is.
    if (nextFocus_ && isAncestorOf(QApplication::focusWidget()))
        nextFocus_->setFocus();
    // Hidden before the signal, so that a slot which shows the next notice at once does not have
    // it hidden again.
    hide();
    emit answered(choice);
}
