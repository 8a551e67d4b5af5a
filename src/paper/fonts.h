#pragma once

#include <QFont>

// The fonts the program carries, compiled in so that screens and paper look the same on every
// machine: "Roboto" (regular, medium, bold) and "Roboto Condensed" (regular, bold, italic).
namespace fonts {

// Registers them with the font database; once is enough, more is harmless.
void registerFonts();
// Sizes in points; none (-1) keeps the default size.
QFont roboto(qreal pointSize = -1, int weight = QFont::Normal);
QFont condensed(qreal pointSize = -1, int weight = QFont::Normal, bool italic = false);

} // namespace fonts
