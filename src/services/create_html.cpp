/*
 * Builds the printout by appending to a single string: head and style sheet, then one table row
 * for each list row, then a line of totals. Dividers show the section figures already counted in
 * their row, while the totals at the end are added up here as the song rows go by. Text from the
 * setlist passes through _escape, and a song's colour code only selects one of a fixed set of
 * class names, which the style sheet defines.
 */
#include "services/create_html.h"

#include "services/figures.h"

namespace {

// Replaces the characters that have a meaning in HTML, so that titles and names show as typed:
// "AC/DC" becomes "AC&#47;DC". The text is read once, character by character, so the ampersand of
// an entity just written is not escaped again.
QString _escape(const QString& text)
{
    QString out;
    // Only a lower bound: the string grows when an entity replaces a character.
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

// Gives the CSS class of a song row from its one-letter colour code, in either case: "R" and "r"
// both give redback. No colour, colours switched off, or any other text, such as "red", gives
// whtback. The views point at string literals, so they stay valid after the return.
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

// The class names must match those of _rowClass and the row classes written in createHTML; a class
// renamed in one place only loses its look. The text is read as Latin-1 when it is appended, so
// keep it to ASCII.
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

} // namespace

QString createHTML(const QString& name, const QList<ListViewItem>& rows,
                   const PrintOptions& options)
{
    const bool showColors = options.showColors;
    const qint64 timeBetween = options.timeBetween;
    // Escaped once here, as it goes into both the page title and the heading.
    const QString title = _escape(name);
    const QLatin1StringView cent("<td class=\"cent\">");
    const QLatin1StringView end("</td>\n");

    QString html;
    // A rough guess at the head plus 200 characters a row; a wrong guess costs only time or
    // memory, as the string still grows.
    html.reserve(4096 + rows.size() * 200);
    html += QLatin1String("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
                          "<html>\n"
                          "<head><title>Setlist - ");
    html += title;
    // The page declares UTF-8, so whoever writes the string out as bytes has to encode it that
    // way.
    html += QLatin1String("</title>\n"
                          "<meta charset=\"utf-8\">\n"
                          "<style type=\"text/css\">\n");
    html += QLatin1String(styleSheet);
    html += QLatin1String("</style>\n"
                          "</head>\n"
                          "<body>\n"
                          "<h1>");
    html += title;
    html += QLatin1String("</h1>\n<table>\n");

    // Two totals are kept: durations holds the songs alone, running adds timeBetween after each
    // song, the last one included. Songs of 200 and 180 with a timeBetween of 30 give durations
    // 380 and running 440.
    qint64 songs = 0;
    qint64 durations = 0;
    qint64 running = 0;
    for (const ListViewItem& row : rows) {
        // Every row must carry an item: the pointer is followed without a test.
        const SetlistItem& item = *row.item;
        // Tested first, so an item with both flags set is printed as a divider.
        if (item.isDivider) {
            html += QLatin1String("<tr class=divi>\n<td></td>\n<td>");
            html += _escape(item.title) + end;
            // The figures stand in the columns of the song rows: the song count under the artist,
            // the section time under the duration, the average energy under the energy.
            html += QLatin1String("<td>") + QString::number(row.sectionSongs) +
                    QLatin1String(" songs</td>\n");
            // Blanks for the key, capo and time columns. The count has to agree with the three
            // tests in the song branch, or the section time slips out of its column.
            for (int c = 0; c < options.columns.count(); ++c)
                html += QLatin1String("<td></td>\n");
            html += cent + formatDuration(row.sectionTime) + end;
            html += QLatin1String("<td></td>\n");
            html += cent;
            // An average of zero or less leaves the cell empty; otherwise two decimals are
            // printed, 6.5 as 6.50.
            if (row.avgEnergy > 0)
                html += QString::number(row.avgEnergy, 'f', 2);
            html += end;
            html += QLatin1String("</tr>");
        } else if (item.isInstruction) {
            html += QLatin1String("<tr class=inst>\n<td></td>\n<td>");
            // Only the title is printed; the item's details are left out.
            html += _escape(item.title) + end;
            html += QLatin1String("<td></td><td></td><td></td>");
            for (int c = 0; c < options.columns.count(); ++c)
                html += QLatin1String("<td></td>");
            html += QLatin1String("\n</tr>");
        } else {
            // Songs are counted by row, whether or not the row has a number.
            ++songs;
            durations = addSaturating(durations, item.duration);
            // Both additions stop at the limits of qint64 instead of wrapping, so an absurd
            // duration in a song cannot turn a large total negative.
            running = addSaturating(running, addSaturating(item.duration, timeBetween));
            // The class attribute has no quotes, which works because _rowClass gives a single
            // plain word.
            html += QLatin1String("<tr class=") + _rowClass(item.color, showColors) +
                    QLatin1String(">\n");
            // A row without a number keeps its empty cell, so the later cells stay in their
            // columns.
            html += cent + (row.number ? QString::number(*row.number) : QString()) + end;
            html += QLatin1String("<td>") + _escape(item.title) + end;
            html += QLatin1String("<td>") + _escape(item.artist) + end;
            // The optional cells come between artist and duration, in the order key, capo, time;
            // the divider's blanks take the same place.
            if (options.columns.key)
                html += cent + _escape(item.key) + end;
            // A capo of zero or less prints as an empty cell, not as 0; tempo and energy below
            // follow the same rule.
            if (options.columns.capo)
                html += cent + (item.capo > 0 ? QString::number(item.capo) : QString()) + end;
            if (options.columns.time)
                html += cent + _escape(item.time) + end;
            html += cent + formatDuration(item.duration) + end;
            html += cent + (item.tempo > 0 ? QString::number(item.tempo) : QString()) + end;
            html += cent + (item.energy > 0 ? QString::number(item.energy) : QString()) + end;
            html += QLatin1String("</tr>");
        }
    }

    html += QLatin1String("</table>\n<p>");
    html += QString::number(songs);
    html += QLatin1String(" songs; running time: ");
    html += formatDuration(running, true);
    html += u' ';
    // With no time between songs both totals are equal, so the one in brackets is left out.
    if (timeBetween != 0)
        html += u'(' + formatDuration(durations, true) + u')';
    return html;
}
