#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

#include <optional>

class QApplication;

// Colours, fonts and icons of the screens.
namespace theme {

inline const QColor white{0xFF, 0xFF, 0xFF};
inline const QColor black{0x00, 0x00, 0x00};
inline const QColor frameGrey{0xE0, 0xE0, 0xE0};
inline const QColor cellLineGrey{0xBD, 0xBD, 0xBD};
inline const QColor lightGrey{0x9E, 0x9E, 0x9E};
inline const QColor dividerGrey{0x61, 0x61, 0x61};
inline const QColor selectionBlue{0x21, 0x96, 0xF3};
// A section or setlist over its target, and under it (white text stands on both).
inline const QColor overRed{0xC6, 0x28, 0x28};
inline const QColor underBlue{0x15, 0x65, 0xC0};
// The mark of a setlist entry that has a note.
inline const QColor noteMark{0xF5, 0x7C, 0x00};

// Buttons of the command bar and the dialogs.
inline const QColor buttonGrey{0x75, 0x75, 0x75};
inline const QColor buttonGreen{0x43, 0xA0, 0x47};
inline const QColor buttonRed{0xE5, 0x39, 0x35};
inline const QColor buttonBlue{0x1E, 0x88, 0xE5};

// The scheme generated from the seed colour blue.
inline const QColor primary{0x41, 0x5F, 0x91};
inline const QColor surface{0xF9, 0xF9, 0xFF};
inline const QColor onSurface{0x19, 0x1C, 0x20};

// The background of a song coloured by code (r, g, b, y, c or p in any case), or none.
std::optional<QColor> songColor(const QString& code);

// Registers the fonts compiled into the program; the families are "Roboto" and
// "Roboto Condensed".
void registerFonts();
QFont roboto(qreal pointSize = -1, int weight = QFont::Normal);
QFont condensed(qreal pointSize = -1, int weight = QFont::Normal, bool italic = false);

// A Material icon by its set name ("delete", "file_open_outlined"), drawn in the colour given.
QIcon icon(const QString& name, const QColor& color = onSurface);

// Palette and fonts of the application.
void apply(QApplication& app);

} // namespace theme
