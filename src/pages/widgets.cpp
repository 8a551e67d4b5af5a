/*
 * Builds the small widgets and text labels that screens share, drawing their colours, fonts and
 * icons from the theme. The switch reads its colours at each paint, while a menu or a bar takes
 * its look once, when it is made. A bar creates its row layout before anything else, because its
 * own back arrow and buttons added later go through the same method, which appends to that row.
 * Menus share one style object that lives as long as the program.
 */
#include "pages/widgets.h"

#include "pages/theme.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QToolButton>

namespace {

// Menu entries: icons of 20 pixels.
class MenuStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        if (metric == PM_SmallIconSize)
            return 20;
        // Other metrics must go on to the base style, or the menu would lose its usual measures.
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    // The arrow keys stop on disabled entries too, so that an entry is always the same number
    // of presses away whatever applies at the moment.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_Menu_AllowActiveAndDisabled)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    // Sent on the press, not the release, and for any mouse button; a directly connected slot runs
    // before QLabel handles the event.
    emit clicked();
    QLabel::mousePressEvent(event);
}

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent)
{
    // Being checkable lets QAbstractButton flip the state on a click or the space bar;
    // paintEvent() only reads it.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // At the hinted 52 by 32 the track spans x 2 to 50 and y 4 to 28, so r is 12. The knob is 16
    // wide around x 38 when on, and 12 wide around x 14 when off.
    const QRectF track(2, 4, width() - 4, height() - 8);
    const qreal r = track.height() / 2;
    p.setPen(isChecked() ? Qt::NoPen : QPen(theme::mutedText(), 2));
    p.setBrush(isChecked() ? theme::primary() : theme::frameGrey());
    p.drawRoundedRect(track, r, r);
    const qreal knob = isChecked() ? track.height() - 8 : track.height() - 12;
    const qreal cx = isChecked() ? track.right() - r : track.left() + r;
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? theme::onColor : theme::mutedText());
    p.drawEllipse(QPointF(cx, track.center().y()), knob / 2, knob / 2);
    if (hasFocus()) {
        p.setPen(QPen(theme::primary(), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // The frame lies just outside the track, in the margin left around it, so its radius is 2
        // larger.
        p.drawRoundedRect(rect().adjusted(0, 1, -1, -2), r + 2, r + 2);
    }
}

ScreenBar::ScreenBar(const QString& title, QWidget* parent) : QWidget(parent)
{
    setFixedHeight(56);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(4, 0, 12, 0);
    QToolButton* back = addButton(QStringLiteral("arrow_back"), tr("Back (Escape)"));
    back->setObjectName(QStringLiteral("backButton"));
    connect(back, &QToolButton::clicked, this, &ScreenBar::back);
    auto* label = new QLabel(title, this);
    label->setFont(theme::roboto(16));
    // The stretch of 1 gives the title all spare width, which pushes buttons added later to the
    // right end, in the order of their calls.
    row_->addWidget(label, 1);
}

QToolButton* ScreenBar::addButton(const QString& icon, const QString& tip)
{
    auto* b = new QToolButton(this);
    b->setIcon(theme::icon(icon));
    b->setIconSize(QSize(24, 24));
    b->setFixedSize(48, 48);
    b->setAutoRaise(true);
    b->setToolTip(tip);
    b->setCursor(Qt::PointingHandCursor);
    row_->addWidget(b);
    return b;
}

QMenu* newMenu(QWidget* parent)
{
    // Entries that do not apply stay in their places, in a grey half way between the muted text
    // and the menu's ground: plainly set apart from what can be chosen.
    const QColor muted = theme::mutedText();
    const QColor ground = theme::base();
    // Averaged per channel in whole numbers: 97 and 255 give 176.
    const QColor disabled((muted.red() + ground.red()) / 2, (muted.green() + ground.green()) / 2,
                          (muted.blue() + ground.blue()) / 2);
    auto* menu = new QMenu(parent);
    // QWidget::setStyle() takes no ownership, so one shared object serves every menu and must
    // outlive them all.
    static MenuStyle* style = new MenuStyle;
    menu->setStyle(style);
    menu->setFont(theme::condensed(11));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The arguments follow the numbers of the place markers, not their order in the sheet: %1 is
    // the selection, %2 the lines, %3 the ground, %4 the text and %5 the disabled text.
    menu->setStyleSheet(
        QStringLiteral("QMenu { background: %3; color: %4; padding: 4px 0;"
                       " border: 1px solid %2; }"
                       "QMenu::item { padding: 7px 16px 7px 5px; }"
                       "QMenu::item:selected { background: %1; }"
                       "QMenu::item:disabled { color: %5; }"
                       "QMenu::icon { padding-left: 5px; }"
                       "QMenu::separator { height: 1px; background: %2; margin: 4px 0; }")
            .arg(theme::frameGrey().name(), theme::cellLineGrey().name(), theme::base().name(),
                 theme::text().name(), disabled.name()));
    return menu;
}

QLabel* whiteText(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true); // the about panel may be narrow
    return label;
}
