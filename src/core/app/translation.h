#pragma once

// The programs' texts in the user's language, where a translation of them is built in.

// Installs the English forms of the texts that count ("1 song", "2 songs"), which the sources
// write once for all numbers ("%n song(s)"). Every language falls back on them. Installs them
// once however often it is called.
void installEnglishPlurals();

// Installs the English plural forms, then the translation of the user's language (and Qt's own
// for its dialogs) into the running application; the texts stay English when there is none.
// Call once, after the application object exists.
void installTranslation();
