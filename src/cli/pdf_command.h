// quillory-cli pdf: a stored setlist as a PDF file.
#pragma once

#include "paper/setlist_paper.h"

#include <QString>

class HomePageManager;

namespace cli {

// The setlist loaded into manager as a PDF file in the layout, to out, or when out is "" to
// SETLIST.pdf in the current folder (setlist: the name it was asked for by); never to standard
// output. 0 done, 1 when the file could not be made or written.
int _pdf(const HomePageManager& manager, const QString& setlist, paper::Layout layout,
         paper::Paper size, const QString& out);

} // namespace cli
