/*
 * Keeps the scheme in use and turns it into what the screens draw with: a colour set, song tints,
 * fonts, tinted icons and the application's palette. prepare() has to run before the first
 * apply(), because it measures the desktop palette that apply() replaces. schemeFor() resolves a
 * preference, setScheme() stores the result and apply() carries it into the application. The
 * scheme is one value for the whole process, read at each call, so colours and icons fetched
 * before a switch keep their old look.
 */
#include "pages/theme.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPalette>
#include <QResource>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <optional>

#ifdef QT_DBUS_LIB
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#endif

namespace theme {

namespace {

// Filled by position, in the order of the fields of Colors. As they are all QColor, two swapped
// lines still compile and merely swap the colours; a new field needs its line here and in
// darkColors.
const Colors lightColors{
    QColor(0xFF, 0xFF, 0xFF), // base
    QColor(0x00, 0x00, 0x00), // text
    QColor(0x6B, 0x6B, 0x6B), // mutedText: 5.3:1 on white
    QColor(0xE0, 0xE0, 0xE0), // frameGrey
    QColor(0xBD, 0xBD, 0xBD), // cellLineGrey
    QColor(0x61, 0x61, 0x61), // dividerGrey
    QColor(0x19, 0x76, 0xD2), // selectionBlue: white on it 4.6:1
    QColor(0xF9, 0xF9, 0xFF), // surface
    QColor(0x19, 0x1C, 0x20), // onSurface
    QColor(0x41, 0x5F, 0x91), // primary
    QColor(0xF1, 0xF3, 0xF6), // band
    QColor(0xF5, 0x7C, 0x00), // noteMark
    QColor(0xB7, 0x1C, 0x1C), // missingText: 6.6:1 on white
    QColor(0x75, 0x75, 0x75), // controlLine: 4.4:1 on the surface
};

const Colors darkColors{
    QColor(0x1E, 0x1F, 0x22), // base
    QColor(0xE8, 0xE8, 0xEA), // text
    QColor(0x9A, 0x9C, 0xA2), // mutedText
    QColor(0x3A, 0x3C, 0x41), // frameGrey
    QColor(0x4A, 0x4C, 0x52), // cellLineGrey
    QColor(0x4E, 0x4F, 0x55), // dividerGrey
    QColor(0x1E, 0x63, 0xB8), // selectionBlue
    QColor(0x12, 0x13, 0x16), // surface
    QColor(0xE2, 0xE2, 0xE6), // onSurface
    QColor(0xA9, 0xC7, 0xFF), // primary
    QColor(0x26, 0x28, 0x2C), // band
    QColor(0xFF, 0xA0, 0x40), // noteMark
    QColor(0xFF, 0x8A, 0x80), // missingText
    QColor(0x8A, 0x8D, 0x93), // controlLine: 5.5:1 on the surface
};

Scheme& _scheme()
{
    static Scheme s = Scheme::light;
    return s;
}

// Written by prepare() and read by desktopPrefersDark(). It is false until then, which counts as a
// light desktop.
bool& _desktopPaletteDark()
{
    static bool dark = false;
    return dark;
}

// Relative luminance, from 0 for black to 1 for white. Each channel is first turned from its sRGB
// encoding into linear light, since the weights, which add up to 1, hold only for linear values.
double _luminance(const QColor& c)
{
    const auto channel = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

Scheme scheme()
{
    return _scheme();
}

// Only stores the value: the application's palette keeps the former colours until apply() runs
// again.
void setScheme(Scheme scheme)
{
    _scheme() = scheme;
}

// The reference points to one of two constants, so it stays valid but does not follow a later
// setScheme().
const Colors& colors()
{
    return _scheme() == Scheme::dark ? darkColors : lightColors;
}

// The comparison is exact, so "Dark" or an empty preference follows the desktop. Nothing is stored
// here.
Scheme schemeFor(const QString& preference)
{
    if (preference == QLatin1String("light"))
        return Scheme::light;
    if (preference == QLatin1String("dark"))
        return Scheme::dark;
    return desktopPrefersDark() ? Scheme::dark : Scheme::light;
}

bool desktopPrefersDark()
{
#ifdef QT_DBUS_LIB
    // org.freedesktop.appearance color-scheme: 1 prefers dark, 2 prefers light, 0 says nothing.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.portal.Desktop"),
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
        call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
        // Holds up the caller for 300 ms at most; a timeout or an error reply fails the test below
        // and leaves the answer to the palette.
        const QDBusMessage reply = bus.call(call, QDBus::Block, 300);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            QVariant value = reply.arguments().constFirst();
            // The value comes wrapped in a variant, once or twice.
            while (value.canConvert<QDBusVariant>())
                value = value.value<QDBusVariant>().variant();
            // Any value but 1 and 2 decides nothing and falls through to the palette, as does one
            // that is no number, for which toUInt() gives 0.
            if (value.toUInt() == 1)
                return true;
            if (value.toUInt() == 2)
                return false;
        }
    }
#endif
    return _desktopPaletteDark();
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = _luminance(a);
    const double lb = _luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. White and
    // black give (1 + 0.05) / (0 + 0.05) = 21, equal colours 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The tint follows the scheme at the time of the call: "R" gives FFCDD2 in the light one, 5E2A2E
// in the dark.
std::optional<QColor> songColor(const QString& code)
{
    if (code.size() != 1)
        return std::nullopt;
    const bool dark = _scheme() == Scheme::dark;
    switch (code[0].toLower().unicode()) {
    case u'r':
        return dark ? QColor(0x5E, 0x2A, 0x2E) : QColor(0xFF, 0xCD, 0xD2);
    case u'g':
        return dark ? QColor(0x27, 0x4B, 0x2B) : QColor(0xC8, 0xE6, 0xC9);
    case u'b':
        return dark ? QColor(0x24, 0x3E, 0x63) : QColor(0xBB, 0xDE, 0xFB);
    case u'y':
        return dark ? QColor(0x55, 0x4D, 0x1C) : QColor(0xFF, 0xF9, 0xC4);
    case u'c':
        return dark ? QColor(0x1C, 0x4C, 0x52) : QColor(0xB2, 0xEB, 0xF2);
    case u'p':
        return dark ? QColor(0x4E, 0x2A, 0x57) : QColor(0xE1, 0xBE, 0xE7);
    default:
        return std::nullopt;
    }
}

void registerFonts()
{
    static bool done = false;
    if (done)
        return;
    // Set before the loading, so a font that fails is warned of once and not tried again.
    done = true;
    for (const char* file : {"Roboto-Regular.ttf", "Roboto-Medium.ttf", "Roboto-Bold.ttf",
                             "RobotoCondensed-Regular.ttf", "RobotoCondensed-Bold.ttf",
                             "RobotoCondensed-Italic.ttf"}) {
        // The fonts are stored uncompressed in the program, and read where they lie: a font
        // added by its resource path is copied into memory, and copied again for each face
        // that is drawn with.
        const QResource font(QStringLiteral(":/fonts/") + QLatin1String(file));
        // fromRawData() copies nothing, so the bytes must outlive the font, as those compiled into
        // the program do. A compressed resource cannot be read in place and is added by its path.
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

QIcon icon(const QString& name, const QColor& wanted)
{
    const QColor color = wanted.isValid() ? wanted : onSurface();
    static QHash<QString, QIcon> cache;
    // The key holds the resolved colour with its alpha, so a call without a colour gets a fresh
    // icon after a scheme switch instead of the old one.
    const QString key = name + u'|' + color.name(QColor::HexArgb);
    if (const auto it = cache.constFind(key); it != cache.cend())
        return *it;
    QString file = name;
    QString style = QStringLiteral("filled");
    if (file.endsWith(QLatin1String("_outlined"))) {
        // "_outlined" has nine characters: "file_open_outlined" leads to outlined/file_open.svg,
        // "delete" to filled/delete.svg.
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
                // Set only after painting, so that the drawing above works in raw pixels: size 16
                // at ratio 2 is painted as 32 by 32 and then shown as 16.
                pixmap.setDevicePixelRatio(ratio);
                result.addPixmap(pixmap);
            }
        }
    }
    // The empty icon of an unknown name is kept too, so its warning comes once for each name and
    // colour.
    cache.insert(key, result);
    return result;
}

// Lightness runs from 0 to 255, and a window colour below the middle counts as dark.
void prepare(QApplication& app)
{
    // The palette the desktop gave, before ours replaces it.
    _desktopPaletteDark() = app.palette().color(QPalette::Window).lightness() < 128;
}

void apply(QApplication& app)
{
    registerFonts();
    app.setFont(condensed(10));
    const Colors& c = colors();
    // Starts from the present palette, so roles not set here keep their colours. setColor()
    // without a group sets active, inactive and disabled alike.
    QPalette p = app.palette();
    p.setColor(QPalette::Window, c.surface);
    p.setColor(QPalette::WindowText, c.onSurface);
    p.setColor(QPalette::Base, c.base);
    p.setColor(QPalette::AlternateBase, c.band);
    p.setColor(QPalette::Text, c.text);
    p.setColor(QPalette::PlaceholderText, c.mutedText);
    p.setColor(QPalette::Button, c.surface);
    p.setColor(QPalette::ButtonText, c.onSurface);
    p.setColor(QPalette::Highlight, c.selectionBlue);
    p.setColor(QPalette::HighlightedText, onColor);
    p.setColor(QPalette::ToolTipBase, c.base);
    p.setColor(QPalette::ToolTipText, c.text);
    p.setColor(QPalette::Light, c.frameGrey);
    p.setColor(QPalette::Mid, c.cellLineGrey);
    p.setColor(QPalette::Dark, c.dividerGrey);
    app.setPalette(p);
}

} // namespace theme
