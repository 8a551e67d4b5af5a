#pragma once

// The three layouts of a setlist on paper, each laying its pages out on a sheet.

#include "core/setlist/list_rows.h"
#include "paper/sheet.h"

#include <QCoreApplication>
#include <QList>

namespace paper {

struct SetlistPaper;

void layOutStageCopy(Sheet& sheet, const SetlistPaper& setlist);
void layOutBandCopy(Sheet& sheet, const SetlistPaper& setlist);
void layOutChartBook(Sheet& sheet, const SetlistPaper& setlist);

// A section of the setlist: the divider that opens it (none for the rows before the first
// divider) and the rows up to the next one.
struct Section {
    const ListViewItem* divider = nullptr;
    QList<const ListViewItem*> rows;
};
// The sections in order; rows before the first divider are a section only when there are some.
QList<Section> sectionsOf(const QList<ListViewItem>& rows);

// The context of the layouts' texts.
struct PaperText {
    Q_DECLARE_TR_FUNCTIONS(PaperText)
};

// "page N of M" at the foot of every page, right, and left beside it (quieter) the text given.
void footPages(Sheet& sheet, const QString& left = QString());

// The greys of the layouts: quieter text, and lines.
inline const QColor quietInk{0x55, 0x55, 0x55};
inline const QColor lineInk{0xBB, 0xBB, 0xBB};

} // namespace paper
