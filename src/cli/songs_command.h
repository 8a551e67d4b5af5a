// quillory-cli songs: the library of a folder as JSON.
#pragma once

#include <QString>

namespace cli {

// The songs, books and setlists of folder as JSON on standard output: 0, 1 when the output could
// not be written, 2 when the folder does not exist.
int _songs(const QString& folder, bool fullChordPro);

} // namespace cli
