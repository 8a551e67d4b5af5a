/*
 * Builds a centred column of a logo, texts and three link buttons on a gradient that the panel
 * paints itself. A click doesn't open anything here: each button emits linkChosen with its
 * address, and whoever is connected decides what to do with it. The colours of the links are
 * fixed, since the gradient behind them is the same in both colour schemes.
 */
#include "pages/settings_page/about_panel.h"

#include "pages/links.h"
#include "pages/theme.h"
#include "pages/widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Makes a push button look like a link. It stays a real button, so Tab reaches it and the keyboard
// can press it. The underline on focus takes the place of the frame that the style sheet removes.
QPushButton* _linkButton(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(theme::roboto(11));
    b->setStyleSheet(
        QStringLiteral("QPushButton { color: #B3E5FC; border: none; padding: 4px 8px; }"
                       "QPushButton:hover { color: white; text-decoration: underline; }"
                       "QPushButton:focus { text-decoration: underline; }"));
    return b;
}

} // namespace

AboutPanel::AboutPanel(const QString& versionText, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("aboutPanel"));
    QWidget* panel = this;
    auto* col = new QVBoxLayout(panel);
    col->setSpacing(6);
    // This stretch and the one at the end share the spare height equally, which keeps the column
    // in the middle of the panel.
    col->addStretch();
    auto* logo = new QLabel(panel);
    logo->setObjectName(QStringLiteral("logo"));
    // Scaled down smoothly to fit 200 by 200 with its proportions kept.
    logo->setPixmap(QPixmap(QStringLiteral(":/pictures/ravelmint_256.png"))
                        .scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);
    logo->setStyleSheet(QStringLiteral("background: transparent;"));
    col->addWidget(logo);
    col->addWidget(whiteText(QStringLiteral("Quillory"), theme::roboto(28, QFont::Bold), panel));
    auto* version = whiteText(versionText, theme::roboto(11), panel);
    version->setObjectName(QStringLiteral("versionText"));
    col->addWidget(version);
    col->addWidget(whiteText(tr("A companion program to Cantaveil"), theme::roboto(11), panel));
    col->addSpacing(12);

    // The stretches on both sides keep the button at its natural width; added directly to the
    // column, it could be widened to fill it. The row is made without a parent and gets one from
    // addLayout. Capturing by reference is fine because the lambda is called only inside this
    // constructor.
    auto addCentered = [&](QWidget* w) {
        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(w);
        row->addStretch();
        col->addLayout(row);
    };
    auto* home = _linkButton(links::host, panel);
    home->setObjectName(QStringLiteral("homeLink"));
    // The button shows just the host name, while the signal carries the full address.
    connect(home, &QPushButton::clicked, this, [this] { emit linkChosen(links::home); });
    addCentered(home);
    col->addWidget(whiteText(tr("Instructions and Help:"), theme::roboto(11), panel));
    auto* help = _linkButton(tr("Quillory Help Page"), panel);
    help->setObjectName(QStringLiteral("helpLink"));
    connect(help, &QPushButton::clicked, this, [this] { emit linkChosen(links::help); });
    addCentered(help);
    col->addSpacing(12);
    auto* coffee = new QPushButton(theme::icon(QStringLiteral("local_cafe"), theme::primary()),
                                   tr("Buy me a coffee"), panel);
    coffee->setObjectName(QStringLiteral("donateButton"));
    coffee->setCursor(Qt::PointingHandCursor);
    coffee->setFont(theme::roboto(11, QFont::Medium));
    coffee->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: %1; border: none;"
                       " border-radius: 18px; padding: 8px 18px; }"
                       "QPushButton:hover, QPushButton:focus { background: #E3F2FD; }")
            .arg(theme::underBlue.name())); // on white in both schemes
    connect(coffee, &QPushButton::clicked, this, [this] { emit linkChosen(links::donate); });
    addCentered(coffee);
    col->addStretch();
}

void AboutPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Made from the current rectangle at each paint, so the gradient runs from the top left corner
    // to the bottom right at any size of the panel.
    QLinearGradient g(rect().topLeft(), rect().bottomRight());
    g.setColorAt(0, QColor(0x42, 0xA5, 0xF5));
    g.setColorAt(1, QColor(0x0D, 0x47, 0xA1));
    p.fillRect(rect(), g);
}
