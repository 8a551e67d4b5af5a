#include "paper/fonts.h"

#include <QFontDatabase>

namespace fonts {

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

} // namespace fonts
