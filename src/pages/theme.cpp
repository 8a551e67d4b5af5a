#include "pages/theme.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

#include <optional>

namespace theme {

std::optional<QColor> songColor(const QString& code)
{
    if (code.size() != 1)
        return std::nullopt;
    switch (code[0].toLower().unicode()) {
    case u'r':
        return QColor(0xFF, 0xCD, 0xD2);
    case u'g':
        return QColor(0xC8, 0xE6, 0xC9);
    case u'b':
        return QColor(0xBB, 0xDE, 0xFB);
    case u'y':
        return QColor(0xFF, 0xF9, 0xC4);
    case u'c':
        return QColor(0xB2, 0xEB, 0xF2);
    case u'p':
        return QColor(0xE1, 0xBE, 0xE7);
    default:
        return std::nullopt;
    }
}

void registerFonts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const char* file : {"Roboto-Regular.ttf", "Roboto-Medium.ttf", "Roboto-Bold.ttf",
                             "RobotoCondensed-Regular.ttf", "RobotoCondensed-Bold.ttf",
                             "RobotoCondensed-Italic.ttf"}) {
        if (QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + QLatin1String(file)) < 0)
            qWarning("Could not load the font %s", file);
    }
}

QFont roboto(qreal pointSize, int weight)
{
    QFont f(QStringLiteral("Roboto"));
    if (pointSize > 0)
        f.setPointSizeF(pointSize);
    f.setWeight(QFont::Weight(weight));
    return f;
}

QFont condensed(qreal pointSize, int weight, bool italic)
{
    QFont f(QStringLiteral("Roboto Condensed"));
    if (pointSize > 0)
        f.setPointSizeF(pointSize);
    f.setWeight(QFont::Weight(weight));
    f.setItalic(italic);
    return f;
}

QIcon icon(const QString& name, const QColor& color)
{
    static QHash<QString, QIcon> cache;
    const QString key = name + u'|' + color.name(QColor::HexArgb);
    if (const auto it = cache.constFind(key); it != cache.cend())
        return *it;
    QString file = name;
    QString style = QStringLiteral("filled");
    if (file.endsWith(QLatin1String("_outlined"))) {
        file.chop(9);
        style = QStringLiteral("outlined");
    }
    QSvgRenderer renderer(QStringLiteral(":/icons/%1/%2.svg").arg(style, file));
    QIcon result;
    if (!renderer.isValid()) {
        qWarning("No icon named %s", qPrintable(name));
    } else {
        for (int size : {16, 20, 24, 32, 48}) {
            for (qreal ratio : {1.0, 2.0}) {
                QPixmap pixmap(QSize(size, size) * ratio);
                pixmap.fill(Qt::transparent);
                QPainter p(&pixmap);
                renderer.render(&p);
                // The icons are drawn black; take their shape in the colour asked for.
                p.setCompositionMode(QPainter::CompositionMode_SourceIn);
                p.fillRect(pixmap.rect(), color);
                p.end();
                pixmap.setDevicePixelRatio(ratio);
                result.addPixmap(pixmap);
            }
        }
    }
    cache.insert(key, result);
    return result;
}

void apply(QApplication& app)
{
    registerFonts();
    app.setFont(condensed(10));
    QPalette p = app.palette();
    p.setColor(QPalette::Window, surface);
    p.setColor(QPalette::WindowText, onSurface);
    p.setColor(QPalette::Base, white);
    p.setColor(QPalette::Text, black);
    p.setColor(QPalette::Button, surface);
    p.setColor(QPalette::ButtonText, onSurface);
    p.setColor(QPalette::Highlight, selectionBlue);
    p.setColor(QPalette::HighlightedText, white);
    p.setColor(QPalette::ToolTipBase, white);
    p.setColor(QPalette::ToolTipText, black);
    app.setPalette(p);
}

} // namespace theme
