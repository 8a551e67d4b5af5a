#pragma once

// A setlist on paper, in one of three layouts: the stage copy for the floor, the band copy with
// every figure, and the chart book of the set's songs. The same pages go to a PDF file and to a
// printer.

#include "core/library/song_text.h"
#include "core/setlist/list_rows.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QPageSize>
#include <QString>

#include <optional>

class HomePageManager;
class QPagedPaintDevice;

namespace paper {

enum class Layout {
    stage, // each section on a page of its own, the titles as large as fit
    band,  // a table per section with every figure and note, page numbers
    book,  // a contents page, then each song's chart from a new page
};
constexpr Layout layouts[] = {Layout::stage, Layout::band, Layout::book};
// "stage", "band", "book": the names of the settings and the command line.
QString layoutName(Layout layout);
std::optional<Layout> layoutNamed(QStringView name);
// The layout's name for people ("Stage copy").
QString layoutTitle(Layout layout);

enum class Paper { a4, letter };
// "a4", "letter"; any case.
QString paperName(Paper paper);
std::optional<Paper> paperNamed(QStringView name);
// Letter where the locale's country uses it (North and Central America, Chile, Colombia,
// Venezuela, the Philippines), else A4.
Paper paperForLocale(const QLocale& locale);
// A stored choice ("a4", "letter"), or the locale's paper for anything else ("" means: as the
// locale has it).
Paper paperFor(QStringView stored, const QLocale& locale);
QPageSize pageSize(Paper paper);

// What goes on paper: the setlist as the window shows it, song numbers, clock times and section
// figures counted.
struct SetlistPaper {
    QString name;
    QList<ListViewItem> rows;
    SetlistPlan plan;
    std::optional<qint64> endClock;
    qint64 timeBetween = 0;
    QDate date; // printed on the band copy
    // Where the chart book reads the songs' files, and how.
    QString folder;
    songfile::ReadOptions readOptions;
};

// The setlist of the window's logic as it shows it, dated date.
SetlistPaper setlistPaper(const HomePageManager& manager, QDate date);

// The margins of every layout's paper, in millimetres.
constexpr qreal marginMillimetres = 15;

// Lays the setlist out for device and paints it there, a page after another; false when the
// device could not be painted on.
bool paintSetlist(QPagedPaintDevice& device, const SetlistPaper& setlist, Layout layout);

// The setlist as the bytes of a PDF file, its fonts embedded; empty when it could not be made.
QByteArray setlistPdf(const SetlistPaper& setlist, Layout layout, Paper paper);

} // namespace paper
