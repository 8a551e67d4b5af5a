#include "paper/fonts.h"

#include <QFontDatabase>
#include <QResource>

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
        // The fonts are stored uncompressed in the program, and read where they lie: a font
        // added by its resource path is copied into memory, and copied again for each face
        // that is drawn with.
        const QResource font(QStringLiteral(":/fonts/") + QLatin1String(file));
        const int id = font.compressionAlgorithm() == QResource::NoCompression
                           ? QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                                 reinterpret_cast<const char*>(font.data()), font.size()))
                           : QFontDatabase::addApplicationFont(font.fileName());
        if (id < 0)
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
