#include "core/output/create_html.h"

#include "core/chart/transpose.h"
#include "core/library/figures.h"
#include "core/setlist/gig_plan.h"
#include "core/setlist/set_shape.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

QString _escape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case u'\'':
            out += QLatin1String("&#39;");
            break;
        case u'/':
            out += QLatin1String("&#47;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QLatin1StringView _rowClass(const QString& color, bool showColors)
{
    if (color.isEmpty() || !showColors)
        return QLatin1StringView("whtback");
    const QString c = color.toLower();
    if (c == QLatin1String("y"))
        return QLatin1StringView("yelback");
    if (c == QLatin1String("r"))
        return QLatin1StringView("redback");
    if (c == QLatin1String("g"))
        return QLatin1StringView("grnback");
    if (c == QLatin1String("b"))
        return QLatin1StringView("bluback");
    if (c == QLatin1String("c"))
        return QLatin1StringView("cynback");
    if (c == QLatin1String("p"))
        return QLatin1StringView("purback");
    return QLatin1StringView("whtback");
}

const char* const styleSheet = "  body {\n"
                               "    color: #000000;\n"
                               "    font-size:10pt;\n"
                               "    background-color:#FFFFFF;\n"
                               "    font-family:Arial, Helvetica, sans-serif;\n"
                               "    }\n"
                               "  p {\n"
                               "    font-size:10pt;\n"
                               "    font-family:Arial, Helvetica, sans-serif;\n"
                               "    }\n"
                               "  h1 {\n"
                               "    font-size:14pt;\n"
                               "    font-family:Arial, Helvetica, sans-serif;\n"
                               "    }\n"
                               "  table {\n"
                               "    font-size:10pt;\n"
                               "    border:1px solid #999999;    border-collapse:collapse;\n"
                               "    padding:5px;\n"
                               "    }\n"
                               "  td {\n"
                               "    padding:5px;\n"
                               "    border:1px solid #999999;\n"
                               "    }\n"
                               "  .divi td {\n"
                               "    background-color:#555555;\n"
                               "    color:#FFFFFF;\n"
                               "    }\n"
                               "  .whtback td {\n"
                               "    background-color:#FFFFFF;\n"
                               "    }\n"
                               "  .redback td {\n"
                               "    background-color:#FFE0E0;\n"
                               "    }\n"
                               "  .grnback td {\n"
                               "    background-color:#E0FFE0;\n"
                               "    }\n"
                               "  .bluback td {\n"
                               "    background-color:#E0E0FF;\n"
                               "    }\n"
                               "  .yelback td {\n"
                               "    background-color:#FFFFc8;\n"
                               "    }\n"
                               "  .cynback td {\n"
                               "    background-color:#C8FFFF;\n"
                               "    }\n"
                               "  .purback td {\n"
                               "    background-color:#FFC8FF;\n"
                               "    }\n"
                               "  .inst td {\n"
                               "    color: #777777;\n"
                               "    }\n"
                               "  .unkn td {\n"
                               "    color: #FF0000;\n"
                               "    }\n"
                               "  td.cent {\n"
                               "    text-align:center;\n"
                               "    }\n";

// Added after those only when the printout has such rows.
const char* const noteRules = "  .note td {\n"
                              "    font-style:italic;\n"
                              "    }\n";
const char* const shapeRules = "  .shape td {\n"
                               "    padding:2px;\n"
                               "    page-break-inside:avoid;\n"
                               "    }\n";

// The shape of a section is drawn in a box of shapeBox user units: the points stand evenly
// spaced between plotLeft and plotRight, the values between plotBottom (0 energy, the lowest
// tempo) and plotTop; the song numbers stand under them and the legend above.
const char* const shapeBox = "width=\"600\" height=\"90\" viewBox=\"0 0 600 90\"";
constexpr double plotLeft = 10;
constexpr double plotRight = 590;
constexpr double plotTop = 20;
constexpr double plotBottom = 70;
const char* const energyLine = "fill=\"none\" stroke=\"#000000\" stroke-width=\"1.5\"";
const char* const tempoLine = "fill=\"none\" stroke=\"#555555\" stroke-dasharray=\"4 3\"";

// Coordinates with one decimal, so that the same setlist always prints the same text.
QString _coord(double v)
{
    return QString::number(v, 'f', 1);
}

// One series of a chart: a polyline through each run of two or more points that have a value
// (nothing marks a value as zero: a song without one leaves a gap); a lone value is only its
// marker.
void _appendLines(QString& svg, const std::vector<double>& xs,
                  const std::vector<std::optional<double>>& ys, const char* style)
{
    for (size_t i = 0; i < ys.size();) {
        if (!ys[i]) {
            ++i;
            continue;
        }
        size_t j = i;
        QString points;
        for (; j < ys.size() && ys[j]; ++j) {
            if (j > i)
                points += u' ';
            points += _coord(xs[j]) + u',' + _coord(*ys[j]);
        }
        if (j - i >= 2) {
            svg += QLatin1String("<polyline points=\"") + points + QLatin1String("\" ") +
                   QLatin1String(style) + QLatin1String("/>\n");
        }
        i = j;
    }
}

// The texts of the printout are HTML: a translation that holds a character of markup stays text.
QString _tempoRange(const SetShape& shape)
{
    if (shape.maxTempo <= 0)
        return _escape(QCoreApplication::translate("Printout", "Tempo: none"));
    if (shape.minTempo == shape.maxTempo)
        return _escape(QCoreApplication::translate("Printout", "Tempo %1 bpm")).arg(shape.maxTempo);
    return _escape(QCoreApplication::translate("Printout", "Tempo %1\u2013%2 bpm"))
        .arg(shape.minTempo)
        .arg(shape.maxTempo);
}

// Where the points of a section's chart lie: across, and up for its energy and tempo (none
// where a song has none).
struct ShapePlot {
    std::vector<double> xs;
    std::vector<std::optional<double>> energies;
    std::vector<std::optional<double>> tempos;
};

ShapePlot _shapePlot(const SetShape& shape, const ShapeSection& section)
{
    ShapePlot plot;
    const int n = section.end - section.first;
    const double height = plotBottom - plotTop;
    for (int i = 0; i < n; ++i) {
        const ShapePoint& p = shape.points[size_t(section.first + i)];
        plot.xs.push_back(plotLeft + (i + 0.5) * (plotRight - plotLeft) / n);
        plot.energies.push_back(
            p.energy > 0 ? std::optional<double>(plotBottom - height * double(p.energy) /
                                                                  double(shape.maxEnergy))
                         : std::nullopt);
        std::optional<double> tempo;
        if (p.tempo > 0 && shape.maxTempo > shape.minTempo) {
            tempo = plotBottom - height * double(p.tempo - shape.minTempo) /
                                     double(shape.maxTempo - shape.minTempo);
        } else if (p.tempo > 0) {
            tempo = (plotTop + plotBottom) / 2;
        }
        plot.tempos.push_back(tempo);
    }
    return plot;
}

QString _shapeTitle(const ShapeSection& section)
{
    QString title;
    if (section.dividerRow < 0) {
        title = _escape(
            QCoreApplication::translate("Printout", "Shape of the songs before the first divider"));
    } else if (section.title.isEmpty()) {
        title = _escape(QCoreApplication::translate("Printout", "Shape of an untitled section"));
    } else {
        //: %1 is the title of a section of the setlist.
        title = _escape(QCoreApplication::translate("Printout", "Shape of %1"))
                    .arg(_escape(section.title));
    }
    return title;
}

// The key at the top of the chart, the energy line with its scale and the tempo line with its
// range, and the end of the image.
QString _shapeLegend(const SetShape& shape)
{
    return QLatin1String("<line x1=\"10\" y1=\"8\" x2=\"30\" y2=\"8\" ") +
           QLatin1String(energyLine) +
           QLatin1String("/>\n"
                         "<circle cx=\"20\" cy=\"8\" r=\"2.5\" fill=\"#000000\"/>\n"
                         "<text x=\"34\" y=\"11\">") +
           _escape(QCoreApplication::translate("Printout", "Energy 0\u2013%1"))
               .arg(shape.maxEnergy) +
           QLatin1String("</text>\n"
                         "<line x1=\"130\" y1=\"8\" x2=\"150\" y2=\"8\" ") +
           QLatin1String(tempoLine) +
           QLatin1String("/>\n"
                         "<rect x=\"137.5\" y=\"5.5\" width=\"5\" height=\"5\" "
                         "fill=\"#FFFFFF\" stroke=\"#555555\"/>\n"
                         "<text x=\"154\" y=\"11\">") +
           _tempoRange(shape) + QLatin1String("</text>\n</svg>");
}

// The chart of one section as an inline SVG image. Energy is a solid black line with filled dots
// on the scale 0 to maxEnergy, tempo a dashed dark grey line with hollow squares on the range of
// the setlist's tempos (a flat line in the middle when they are all the same), so that it reads
// in black and white. The scales are those of the whole setlist: sections compare.
QString _shapeSvg(const SetShape& shape, const ShapeSection& section,
                  const QList<ListViewItem>& rows)
{
    const int n = section.end - section.first;
    const ShapePlot plot = _shapePlot(shape, section);
    const std::vector<double>& xs = plot.xs;
    const std::vector<std::optional<double>>& energies = plot.energies;
    const std::vector<std::optional<double>>& tempos = plot.tempos;
    const QString title = _shapeTitle(section);
    QString svg = QLatin1String("<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" ") +
                  QLatin1String(shapeBox) +
                  QLatin1String(" font-family=\"Arial, Helvetica, sans-serif\" font-size=\"9\">\n"
                                "<title>") +
                  title +
                  QLatin1String("</title>\n"
                                "<rect width=\"600\" height=\"90\" fill=\"#FFFFFF\"/>\n"
                                "<line x1=\"10\" y1=\"70\" x2=\"590\" y2=\"70\" "
                                "stroke=\"#999999\" stroke-width=\"0.5\"/>\n");
    // Tempo under energy.
    _appendLines(svg, xs, tempos, tempoLine);
    for (int i = 0; i < n; ++i) {
        if (tempos[size_t(i)]) {
            svg += QLatin1String("<rect x=\"") + _coord(xs[size_t(i)] - 2.5) +
                   QLatin1String("\" y=\"") + _coord(*tempos[size_t(i)] - 2.5) +
                   QLatin1String("\" width=\"5\" height=\"5\" fill=\"#FFFFFF\" "
                                 "stroke=\"#555555\"/>\n");
        }
    }
    _appendLines(svg, xs, energies, energyLine);
    for (int i = 0; i < n; ++i) {
        if (energies[size_t(i)]) {
            svg += QLatin1String("<circle cx=\"") + _coord(xs[size_t(i)]) +
                   QLatin1String("\" cy=\"") + _coord(*energies[size_t(i)]) +
                   QLatin1String("\" r=\"2.5\" fill=\"#000000\"/>\n");
        }
    }
    for (int i = 0; i < n; ++i) {
        const std::optional<int>& number = rows[shape.points[size_t(section.first + i)].row].number;
        if (number) {
            svg += QLatin1String("<text x=\"") + _coord(xs[size_t(i)]) +
                   QLatin1String("\" y=\"84\" text-anchor=\"middle\">") + QString::number(*number) +
                   QLatin1String("</text>\n");
        }
    }
    svg += _shapeLegend(shape);
    return svg;
}

// Which rows get a chart of their section's shape after them: the last row of each section that
// has an energy or a tempo to draw, with the section's place in the shape; -1 for other rows.
std::vector<int> _shapesAfter(const SetShape& shape, qsizetype rowCount)
{
    std::vector<int> shapeAfter(size_t(rowCount), -1);
    for (size_t s = 0; s < shape.sections.size(); ++s) {
        const ShapeSection& section = shape.sections[s];
        bool drawn = false;
        for (int p = section.first; p < section.end; ++p)
            drawn =
                drawn || shape.points[size_t(p)].energy > 0 || shape.points[size_t(p)].tempo > 0;
        if (!drawn)
            continue;
        const qsizetype last =
            s + 1 < shape.sections.size() ? shape.sections[s + 1].dividerRow - 1 : rowCount - 1;
        shapeAfter[size_t(last)] = int(s);
    }
    return shapeAfter;
}

const QLatin1StringView cent("<td class=\"cent\">");
const QLatin1StringView end("</td>\n");

// What every row of one printout shares.
struct RowPrinting {
    const PrintOptions& options;
    bool notes = false; // notes under the songs that have one
    bool clock = false; // a first column of clock times
    int songCells = 0;
    QLatin1StringView clockLead{""};
    // The texts of divider rows, looked up once for all of them.
    QString sectionSongs{};
    QString sectionTarget{};
};

void _appendHead(QString& html, const QString& title, bool notes, bool anyShape)
{
    html += QLatin1String("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
                          "<html>\n"
                          "<head><title>");
    html += _escape(QCoreApplication::translate("Printout", "Setlist - %1")).arg(title);
    html += QLatin1String("</title>\n"
                          "<meta charset=\"utf-8\">\n"
                          "<style type=\"text/css\">\n");
    html += QLatin1String(styleSheet);
    if (notes)
        html += QLatin1String(noteRules);
    if (anyShape)
        html += QLatin1String(shapeRules);
    html += QLatin1String("</style>\n"
                          "</head>\n"
                          "<body>\n"
                          "<h1>");
    html += title;
    html += QLatin1String("</h1>\n<table>\n");
}

void _appendDivider(QString& html, const ListViewItem& row, const QString& clockCell,
                    const RowPrinting& p)
{
    const SetlistItem& item = *row.item;
    html += QLatin1String("<tr class=divi>\n") + clockCell + QLatin1String("<td></td>\n<td>");
    html += _escape(item.title) + end;
    html += QLatin1String("<td>") + p.sectionSongs.arg(row.sectionSongs) + end;
    for (int c = 0; c < p.options.columns.count(); ++c)
        html += QLatin1String("<td></td>\n");
    html += cent + formatDuration(row.sectionTime) + end;
    if (p.options.planning.targets && item.target > 0) {
        html += cent + p.sectionTarget.arg(formatDuration(item.target)) + QLatin1String("<br>") +
                _escape(gig::fitText(row.sectionTime, item.target)) + end;
    } else {
        html += QLatin1String("<td></td>\n");
    }
    html += cent;
    if (row.avgEnergy > 0)
        html += QString::number(row.avgEnergy, 'f', 2);
    html += end;
    html += QLatin1String("</tr>");
}

void _appendInstruction(QString& html, const SetlistItem& item, const RowPrinting& p)
{
    html += QLatin1String("<tr class=inst>\n") + p.clockLead + QLatin1String("<td></td>\n<td>");
    html += _escape(item.title) + end;
    html += QLatin1String("<td></td><td></td><td></td>");
    for (int c = 0; c < p.options.columns.count(); ++c)
        html += QLatin1String("<td></td>");
    html += QLatin1String("\n</tr>");
}

void _appendSong(QString& html, const ListViewItem& row, const QString& clockCell,
                 const RowPrinting& p)
{
    const SetlistItem& item = *row.item;
    const PrintOptions& options = p.options;
    html += QLatin1String("<tr class=") + _rowClass(item.color, options.showColors) +
            QLatin1String(">\n");
    html += clockCell;
    html += cent + (row.number ? QString::number(*row.number) : QString()) + end;
    html += QLatin1String("<td>") + _escape(item.title) + end;
    html += QLatin1String("<td>") + _escape(item.artist) + end;
    if (options.columns.key)
        html += cent + _escape(chart::keyInSet(item.key, item.transpose)) + end;
    if (options.columns.capo)
        html += cent + (item.capo > 0 ? QString::number(item.capo) : QString()) + end;
    if (options.columns.time)
        html += cent + _escape(item.time) + end;
    html += cent + formatDuration(item.duration) + end;
    html += cent + (item.tempo > 0 ? QString::number(item.tempo) : QString()) + end;
    html += cent + (item.energy > 0 ? QString::number(item.energy) : QString()) + end;
    html += QLatin1String("</tr>");
    if (p.notes && !item.details.isEmpty()) {
        // Under the title: blank cells for the clock and the number.
        html += QLatin1String("<tr class=note>\n") + p.clockLead +
                QLatin1String("<td></td>\n<td colspan=\"") +
                QString::number(p.songCells - (p.clock ? 2 : 1)) + QLatin1String("\">");
        const QStringList lines = item.details.split(u'\n');
        for (qsizetype l = 0; l < lines.size(); ++l) {
            if (l > 0)
                html += QLatin1String("<br>");
            html += _escape(lines[l]);
        }
        html += end + QLatin1String("</tr>");
    }
}

// The closing lines: songs and running time, the start and end times, how it meets its target.
void _appendTotals(QString& html, qint64 songs, qint64 durations, qint64 running, bool clock,
                   const PrintOptions& options)
{
    html += QLatin1String("</table>\n<p>");
    html += _escape(QCoreApplication::translate("Printout", "%1 songs; running time: %2"))
                .arg(QString::number(songs), formatDuration(running, true));
    html += u' ';
    if (options.timeBetween != 0)
        html += u'(' + formatDuration(durations, true) + u')';
    if (clock && options.endClock) {
        html += QLatin1String("\n<p>") +
                _escape(QCoreApplication::translate("Printout", "Starts %1, ends %2."))
                    .arg(gig::formatClock(options.plan.start), gig::formatClock(*options.endClock));
    }
    if (options.planning.targets && options.plan.target > 0) {
        //: %1 is the running time the setlist should have, %2 how its running time compares
        //: with it ("on target", "1:10 over").
        html += QLatin1String("\n<p>") +
                _escape(QCoreApplication::translate("Printout", "Target %1: %2."))
                    .arg(formatDuration(options.plan.target, true),
                         _escape(gig::fitText(running, options.plan.target)));
    }
}

} // namespace

QString createHTML(const QString& name, const QList<ListViewItem>& rows,
                   const PrintOptions& options)
{
    const PlanPrinting& planning = options.planning;
    const QString title = _escape(name);

    // The additions for planning that have something to print. Clock times need a start time and a
    // song (the setlist ends when its last song does).
    bool anySong = false;
    bool anyNote = false;
    for (const ListViewItem& row : rows) {
        anySong = anySong || row.item->isSong();
        anyNote = anyNote || (row.item->isSong() && !row.item->details.isEmpty());
    }
    RowPrinting p{options};
    p.notes = planning.notes && anyNote;
    p.clock = planning.clock && options.plan.start >= 0 && anySong;
    p.clockLead = QLatin1StringView(p.clock ? "<td></td>\n" : "");
    p.songCells = 6 + options.columns.count() + (p.clock ? 1 : 0);
    p.sectionSongs = _escape(QCoreApplication::translate("Printout", "%1 songs"));
    //: The length that a section of the setlist should have, as in "45:00 target".
    p.sectionTarget = _escape(QCoreApplication::translate("Printout", "%1 target"));
    // The shape of each section that has an energy or a tempo to draw, after its last row.
    SetShape shape;
    std::vector<int> shapeAfter(size_t(rows.size()), -1);
    if (planning.shape) {
        shape = setShape(rows);
        shapeAfter = _shapesAfter(shape, rows.size());
    }
    const bool anyShape =
        std::any_of(shapeAfter.begin(), shapeAfter.end(), [](int s) { return s >= 0; });

    QString html;
    html.reserve(4096 + rows.size() * 200);
    _appendHead(html, title, p.notes, anyShape);
    qint64 songs = 0;
    qint64 durations = 0;
    qint64 running = 0;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const ListViewItem& row = rows[r];
        const SetlistItem& item = *row.item;
        const QString clockCell =
            p.clock ? cent + (row.clock ? gig::formatClock(*row.clock) : QString()) + end
                    : QString();
        if (item.isDivider) {
            _appendDivider(html, row, clockCell, p);
        } else if (item.isInstruction) {
            _appendInstruction(html, item, p);
        } else {
            ++songs;
            durations = addSaturating(durations, item.duration);
            running = addSaturating(running, addSaturating(item.duration, options.timeBetween));
            _appendSong(html, row, clockCell, p);
        }
        if (const int s = shapeAfter[size_t(r)]; s >= 0) {
            html += QLatin1String("<tr class=shape>\n<td colspan=\"") +
                    QString::number(p.songCells) + QLatin1String("\">") +
                    _shapeSvg(shape, shape.sections[size_t(s)], rows) + end +
                    QLatin1String("</tr>");
        }
    }
    _appendTotals(html, songs, durations, running, p.clock, options);
    return html;
}
