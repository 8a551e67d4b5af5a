#include "pages/home_page/drawer.h"

#include "pages/theme.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {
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
    layout_ = new QVBoxLayout(panel_);
    layout_->setContentsMargins(12, 12, 12, 12);
    layout_->setSpacing(0);
    slide_ = new QPropertyAnimation(panel_, "pos", this);
    slide_->setDuration(200);
    slide_->setEasingCurve(QEasingCurve::OutCubic);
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
    setGeometry(parentWidget()->rect());
    panel_->resize(panelWidth, height());
    raise();
    show();
    // The keyboard goes to the first entry.
    if (auto* first = panel_->findChild<QAbstractButton*>())
        first->setFocus();
    else
        setFocus();
    slide_->stop();
    slide_->setStartValue(QPoint(-panelWidth, 0));
    slide_->setEndValue(QPoint(0, 0));
    slide_->start();
}

void Drawer::close()
{
    if (!open_)
        return;
    open_ = false;
    slide_->stop();
    slide_->setStartValue(panel_->pos());
    slide_->setEndValue(QPoint(-panelWidth, 0));
    slide_->start();
    parentWidget()->setFocus();
    emit closing();
}

void Drawer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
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
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget()))
            button->click();
    } else if (event->key() == Qt::Key_Down) {
        focusNextChild();
    } else if (event->key() == Qt::Key_Up) {
        focusPreviousChild();
    }
    event->accept();
}

bool Drawer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) {
        setGeometry(parentWidget()->rect());
        panel_->resize(panelWidth, height());
    }
    return QWidget::eventFilter(watched, event);
}
