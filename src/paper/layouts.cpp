/*
 * Cuts the setlist's rows into sections at the dividers, and writes the foot of finished pages.
 */
#include "paper/layouts.h"

#include "paper/fonts.h"

namespace paper {

// The sections hold pointers into rows, so that list must outlive them unchanged. Rows A, divider,
// B give two sections: A without a divider, then B under its divider.
QList<Section> sectionsOf(const QList<ListViewItem>& rows)
{
    QList<Section> sections;
    for (const ListViewItem& row : rows) {
        if (row.item->isDivider)
            sections.append(Section{&row, {}});
        else if (sections.isEmpty())
            sections.append(Section{nullptr, {&row}});
        else
            sections.last().rows.append(&row);
    }
    return sections;
}

void footPages(Sheet& sheet, const QString& left)
{
    const QFont font = fonts::condensed(9);
    const qreal baseline = sheet.height() - sheet.metrics(font).descent();
    // Call this after the last page is added, or the total is too low.
    const int count = sheet.pageCount();
    for (int p = 0; p < count; ++p) {
        if (!left.isEmpty())
            sheet.text(p, QPointF(0, baseline), left, font, quietInk);
        //: The foot of every page of the band copy and the chart book.
        sheet.textEndingAt(p, sheet.width(), baseline,
                           PaperText::tr("page %1 of %2").arg(p + 1).arg(count), font, quietInk);
    }
}

} // namespace paper
