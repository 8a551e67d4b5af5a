/*
 * Turns the current setlist into pages, on a paged device or as the bytes of a PDF. The manager's
 * state is first gathered into a plain value; the chosen layout then fills a sheet made for the
 * device, and the sheet is painted last. The PDF goes the same way, through a writer into memory.
 * The remaining functions turn layouts and paper sizes into names and back, and pick a paper size
 * from a stored name or the locale.
 */
#include "paper/setlist_paper.h"

#include "core/setlist/home_page_logic.h"
#include "paper/fonts.h"
#include "paper/layouts.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPdfWriter>

namespace paper {

// These names are not translated, since layoutNamed reads them back: renaming one makes a name
// stored earlier unknown.
QString layoutName(Layout layout)
{
    switch (layout) {
    case Layout::stage:
        return QStringLiteral("stage");
    case Layout::band:
        return QStringLiteral("band");
    case Layout::book:
        return QStringLiteral("book");
    }
    return QString();
}

std::optional<Layout> layoutNamed(QStringView name)
{
    for (Layout layout : layouts) {
        // Comparing with layoutName's own result keeps both directions in step. Case is ignored,
        // so "Band" gives band.
        if (name.compare(layoutName(layout), Qt::CaseInsensitive) == 0)
            return layout;
    }
    return std::nullopt;
}

// Translated on each call, so it suits display and not storing; layoutName gives the fixed name.
QString layoutTitle(Layout layout)
{
    switch (layout) {
    case Layout::stage:
        //: A layout of the setlist on paper: the big titles, for the stage floor.
        return PaperText::tr("Stage copy");
    case Layout::band:
        //: A layout of the setlist on paper: a table with every figure and note.
        return PaperText::tr("Band copy");
    case Layout::book:
        //: A layout of the setlist on paper: the charts of its songs, with contents.
        return PaperText::tr("Chart book");
    }
    return QString();
}

QString paperName(Paper paper)
{
    return paper == Paper::letter ? QStringLiteral("letter") : QStringLiteral("a4");
}

std::optional<Paper> paperNamed(QStringView name)
{
    if (name.compare(QLatin1String("a4"), Qt::CaseInsensitive) == 0)
        return Paper::a4;
    if (name.compare(QLatin1String("letter"), Qt::CaseInsensitive) == 0)
        return Paper::letter;
    return std::nullopt;
}

Paper paperForLocale(const QLocale& locale)
{
    static constexpr QLocale::Territory letterCountries[] = {QLocale::UnitedStates,
                                                             QLocale::Canada,
                                                             QLocale::Mexico,
                                                             QLocale::Belize,
                                                             QLocale::Guatemala,
                                                             QLocale::ElSalvador,
                                                             QLocale::Honduras,
                                                             QLocale::Nicaragua,
                                                             QLocale::CostaRica,
                                                             QLocale::Panama,
                                                             QLocale::DominicanRepublic,
                                                             QLocale::PuertoRico,
                                                             QLocale::Chile,
                                                             QLocale::Colombia,
                                                             QLocale::Venezuela,
                                                             QLocale::Philippines};
    // The territory decides, not the language: English gives letter for the United States but A4
    // for the United Kingdom.
    for (QLocale::Territory t : letterCountries) {
        if (locale.territory() == t)
            return Paper::letter;
    }
    return Paper::a4;
}

Paper paperFor(QStringView stored, const QLocale& locale)
{
    // A known stored name wins over the locale: "Letter" gives letter even in Germany, while an
    // empty or unknown name gives A4 there.
    return paperNamed(stored).value_or(paperForLocale(locale));
}

QPageSize pageSize(Paper paper)
{
    return QPageSize(paper == Paper::letter ? QPageSize::Letter : QPageSize::A4);
}

SetlistPaper setlistPaper(const HomePageManager& manager, QDate date)
{
    SetlistPaper setlist;
    setlist.name = manager.printName();
    setlist.rows = manager.setlistRows;
    setlist.plan = manager.plan;
    setlist.endClock = manager.endClock;
    setlist.date = date;
    // Without global data, these three fields keep the defaults of SetlistPaper.
    if (const auto& global = manager.globalData) {
        setlist.timeBetween = global->settings.timeBetween;
        setlist.folder = global->sourcePath;
        setlist.readOptions = global->dataLayer.readOptions;
    }
    return setlist;
}

bool paintSetlist(QPagedPaintDevice& device, const SetlistPaper& setlist, Layout layout)
{
    // The fonts must be registered before a layout measures text, or a substitute font would set
    // the widths. Repeated calls return at once.
    fonts::registerFonts();
    // The sheet is made from the device, so the page size and margins must be set before this.
    Sheet sheet(device);
    switch (layout) {
    case Layout::stage:
        layOutStageCopy(sheet, setlist);
        break;
    case Layout::band:
        layOutBandCopy(sheet, setlist);
        break;
    case Layout::book:
        layOutChartBook(sheet, setlist);
        break;
    }
    // The layouts only fill the sheet; the device is painted here, once the page count is final.
    return sheet.paint(device);
}

QByteArray setlistPdf(const SetlistPaper& setlist, Layout layout, Paper paper)
{
    // Declared outside the inner block so that it outlives the writer, which holds a pointer to
    // it.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(
            pageSize(paper), QPageLayout::Portrait,
            QMarginsF(marginMillimetres, marginMillimetres, marginMillimetres, marginMillimetres),
            QPageLayout::Millimeter));
        // A setlist named "Friday" as a band copy is titled "Friday — Band copy" in English.
        writer.setTitle(setlist.name + QStringLiteral(" \u2014 ") + layoutTitle(layout));
        writer.setCreator(QStringLiteral("Quillory"));
        // A failed painting gives an empty array instead of a partial file, so callers can test
        // for emptiness.
        if (!paintSetlist(writer, setlist, layout))
            return QByteArray();
    } // the writer finishes the file as it goes
    return buffer.data();
}

} // namespace paper
