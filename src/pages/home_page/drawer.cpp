/*
 * Shows a menu panel that slides in from the left edge over a dimmed page. The entries are rebuilt
 * with clearEntries, then addHeading and addEntry, then endEntries; open() emits aboutToOpen
 * before it looks for an entry to focus, so a directly connected slot can still refill them. open_
 * changes as soon as opening or closing starts, while the widget itself hides only when the
 * closing slide has ended. While visible, the drawer follows the page's size through an event
 * filter.
 */
#include "pages/home_page/drawer.h"

#include "pages/theme.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Also the distance of the slide: at x = -304 the panel lies just outside the left edge, at 0 it
// is fully in.
constexpr int panelWidth = 304;
}

Drawer::Drawer(QWidget* page) : QWidget(page)
{
    setObjectName(QStringLiteral("drawer"));
    hide();
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("drawerPanel"));
    panel_->setAttribute(Qt::WA_StyledBackground);
    panel_->setStyleSheet(
        QStringLiteral("#drawerPanel { background: %1; border-top-right-radius: 16px;"
                       " border-bottom-right-radius: 16px; }")
            .arg(theme::surface().name()));
    auto* outer = new QVBoxLayout(panel_);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->setSpacing(8);
    auto* header = new QLabel(QStringLiteral("Quillory"), panel_);
    header->setObjectName(QStringLiteral("drawerHeader"));
    header->setFixedHeight(80);
    header->setFont(theme::roboto(18));
    header->setContentsMargins(16, 0, 16, 0);
    header->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 12px;")
                              .arg(theme::buttonBlue.name()));
    outer->addWidget(header);
    // The entries scroll under the header when the window is too low for all of them.
    scroll_ = new QScrollArea(panel_);
    scroll_->setObjectName(QStringLiteral("drawerEntries"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list takes the width of the scroll area, so entries stretch across the panel and only
    // the height can scroll.
    scroll_->setWidgetResizable(true);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea, #drawerList { background: transparent; }"));
    auto* list = new QWidget(scroll_);
    list->setObjectName(QStringLiteral("drawerList"));
    layout_ = new QVBoxLayout(list);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    scroll_->setWidget(list);
    outer->addWidget(scroll_, 1);
    slide_ = new QPropertyAnimation(panel_, "pos", this);
    slide_->setDuration(200);
    slide_->setEasingCurve(QEasingCurve::OutCubic);
    // Both slides end here, and open_ tells them apart. A drawer opened again during its closing
    // slide stays visible, because open_ is true by the time the new slide ends.
    connect(slide_, &QPropertyAnimation::finished, this, [this] {
        if (!open_)
            hide();
    });
    page->installEventFilter(this);
}

void Drawer::open()
{
    emit aboutToOpen();
    open_ = true;
    // The page may have changed size while the drawer was hidden, when eventFilter leaves the
    // geometry alone.
    setGeometry(parentWidget()->rect());
    panel_->resize(panelWidth, height());
    raise();
    show();
    // The keyboard goes to the first entry that can be chosen (Undo is greyed at first).
    QAbstractButton* first = nullptr;
    for (QAbstractButton* button : panel_->findChildren<QAbstractButton*>()) {
        if (button->isEnabled()) {
            first = button;
            break;
        }
    }
    // With no entry enabled the drawer takes the focus itself, so that Escape still reaches
    // keyPressEvent.
    if (first)
        first->setFocus();
    else
        setFocus();
    slide_->stop();
    slide_->setStartValue(QPoint(-panelWidth, 0));
    slide_->setEndValue(QPoint(0, 0));
    slide_->start();
}

// Does nothing when already closed, so closing is emitted once per opening. The focus goes back to
// the page before the signal, which lets a slot move it elsewhere.
void Drawer::close()
{
    if (!open_)
        return;
    open_ = false;
    slide_->stop();
    // Starts from where the panel is now: closed halfway through opening, say at x = -100, it
    // slides on from there without a jump.
    slide_->setStartValue(panel_->pos());
    slide_->setEndValue(QPoint(-panelWidth, 0));
    slide_->start();
    parentWidget()->setFocus();
    emit closing();
}

void Drawer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Black at 138 of 255, a little over half opaque, across the whole page; the panel, a child
    // widget, paints on top.
    p.fillRect(rect(), QColor(0, 0, 0, 0x8A));
}

void Drawer::mousePressEvent(QMouseEvent*)
{
    close(); // presses on the panel stay with the panel
}

void Drawer::keyPressEvent(QKeyEvent* event)
{
    // The keys stay with the drawer: Return must not add songs to the setlist behind it.
    if (event->key() == Qt::Key_Escape) {
        close();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // If the drawer itself has the focus the cast gives null and Return does nothing.
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget()))
            button->click();
    } else if (event->key() == Qt::Key_Down) {
        focusNextChild();
    } else if (event->key() == Qt::Key_Up) {
        focusPreviousChild();
    }
    // Keeps a focused entry in view when the list is scrolled; a focus outside the list needs no
    // scrolling.
    if (QWidget* focus = focusWidget(); focus && scroll_->widget()->isAncestorOf(focus))
        scroll_->ensureWidgetVisible(focus);
    event->accept();
}

// The page already has its new size when its Resize event arrives. The event is only watched here,
// and the page still handles it.
bool Drawer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) {
        setGeometry(parentWidget()->rect());
        panel_->resize(panelWidth, height());
    }
    return QWidget::eventFilter(watched, event);
}

// Deletes the widgets at once, so pointers returned by addEntry are no longer valid afterwards.
// The stretch from endEntries is removed too; its widget() is null, which delete accepts.
void Drawer::clearEntries()
{
    while (QLayoutItem* item = layout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void Drawer::addHeading(const QString& text)
{
    auto* label = new QLabel(text.toUpper(), scroll_->widget());
    label->setFont(theme::roboto(9, QFont::Medium));
    label->setContentsMargins(12, 10, 12, 4);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(theme::primary().name()));
    layout_->addWidget(label);
}

// The caller connects the entry's command to the returned button, which belongs to the list and
// lives until clearEntries.
QToolButton* Drawer::addEntry(const QString& text, const QString& icon, bool enabled)
{
    auto* entry = new QToolButton(scroll_->widget());
    entry->setEnabled(enabled);
    entry->setObjectName(QStringLiteral("drawerEntry"));
    entry->setText(text);
    entry->setIcon(theme::icon(icon));
    entry->setIconSize(QSize(22, 22));
    entry->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    entry->setMinimumHeight(40);
    entry->setFont(theme::roboto(10.5));
    entry->setAutoRaise(true);
    entry->setCursor(Qt::PointingHandCursor);
    // The radius is half the minimum height of 40, which gives the highlight round ends.
    entry->setStyleSheet(
        QStringLiteral("QToolButton { text-align: left; padding: 4px 12px;"
                       " border-radius: 20px; color: %1; }"
                       "QToolButton:hover, QToolButton:focus { background: %2; }"
                       "QToolButton:disabled { color: %3; }")
            .arg(theme::onSurface().name(), theme::frameGrey().name(), theme::mutedText().name()));
    // Connected first, so the drawer closes before the entry's command runs.
    connect(entry, &QToolButton::clicked, this, &Drawer::close);
    layout_->addWidget(entry);
    return entry;
}

// Call it last after each refill: the stretch takes the spare height and holds the entries at the
// top, and an entry added later would land below it.
void Drawer::endEntries()
{
    layout_->addStretch();
}
