#pragma once

// The programs' texts in the user's language, where a translation of them is built in.

// Installs the translation of the user's language (and Qt's own for its dialogs) into the
// running application; the texts stay English when there is none. Call once, after the
// application object exists.
void installTranslation();
