#pragma once

#include "paper/chart_view.h"
#include "paper/fonts.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

#include <optional>

class QApplication;

// Colours, fonts and icons of the screens.
namespace theme {

// The light and the dark look. The screens take their colours from the one in use; text keeps a
// contrast of at least 4.5:1 against what it stands on in both.
enum class Scheme { light, dark };
Scheme scheme();
void setScheme(Scheme scheme);
// The scheme a preference asks for ("light", "dark", anything else: the desktop's).
Scheme schemeFor(const QString& preference);
// Whether the desktop asks for dark colours: the freedesktop portal's colour-scheme setting where
// there is one, else a dark system palette (as the application found it before apply()).
bool desktopPrefersDark();

struct Colors {
    QColor base;      // lists, cells, fields, menus
    QColor text;      // text on base and on song colours
    QColor mutedText; // songs already in the setlist, instructions
    QColor frameGrey;
    QColor cellLineGrey;
    QColor dividerGrey; // divider rows
    QColor selectionBlue;
    QColor surface; // the window
    QColor onSurface;
    QColor primary;     // headings, focus rings
    QColor band;        // every other section of the shape strip
    QColor noteMark;    // the mark of an entry with a note
    QColor missingText; // setlist lines that name no song of the folder, and their mark
    QColor controlLine; // the slider's groove and ticks: 3:1 at least against the window
};
const Colors& colors();

// Text on the coloured grounds below (buttons, dividers, the selection, over and under): white in
// both schemes.
inline const QColor onColor{0xFF, 0xFF, 0xFF};

inline QColor base()
{
    return colors().base;
}
inline QColor text()
{
    return colors().text;
}
inline QColor mutedText()
{
    return colors().mutedText;
}
inline QColor frameGrey()
{
    return colors().frameGrey;
}
inline QColor cellLineGrey()
{
    return colors().cellLineGrey;
}
inline QColor dividerGrey()
{
    return colors().dividerGrey;
}
inline QColor selectionBlue()
{
    return colors().selectionBlue;
}
inline QColor surface()
{
    return colors().surface;
}
inline QColor onSurface()
{
    return colors().onSurface;
}
inline QColor primary()
{
    return colors().primary;
}

// Buttons of the command bar and the dialogs, the same in both schemes.
inline const QColor buttonGrey{0x75, 0x75, 0x75};
inline const QColor buttonGreen{0x43, 0xA0, 0x47};
inline const QColor buttonRed{0xE5, 0x39, 0x35};
inline const QColor buttonBlue{0x1E, 0x88, 0xE5};

// A section or setlist over its target, and under it (white text stands on both).
inline const QColor overRed{0xC6, 0x28, 0x28};
inline const QColor underBlue{0x15, 0x65, 0xC0};

// The contrast ratio of two colours (1 to 21), as the web's accessibility guidelines define it.
double contrast(const QColor& a, const QColor& b);

// The background of a song coloured by code (r, g, b, y, c or p in any case), or none: light
// tints in the light scheme, deep ones in the dark.
std::optional<QColor> songColor(const QString& code);

// The fonts compiled into the program, "Roboto" and "Roboto Condensed".
using fonts::condensed;
using fonts::registerFonts;
using fonts::roboto;

// The look of a song's chart on screen, in the scheme in use; scale enlarges the fonts and the
// room.
chartview::Look chartLook(qreal scale = 1.0);

// A Material icon by its set name ("delete", "file_open_outlined"), drawn in the colour given.
// The default colour is onSurface() of the scheme in use.
QIcon icon(const QString& name, const QColor& color = QColor());

// Palette and fonts of the application, in the scheme in use. prepare() notes the desktop's own
// palette first.
void prepare(QApplication& app);
void apply(QApplication& app);

} // namespace theme
