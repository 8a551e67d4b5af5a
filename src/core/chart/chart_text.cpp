/*
 * Builds monospace text from a chart that has already been read. plainText drives the work: it
 * writes the header, then takes the body section by section, asking sectionLabel for the label and
 * handing the lines to _renderLines, which sends lyric lines through layOut. recalledChorus serves
 * both label and lines, so a repeated chorus borrows from the section it points to. Nothing is
 * kept between calls; each result is built from const input.
 */
#include "core/chart/chart_text.h"

#include "core/chart/transpose.h"
#include "core/library/figures.h"

#include <QCoreApplication>

#include <algorithm>

namespace chart {

namespace {

// The code point that ends at end (a surrogate pair read as one).
char32_t _codePointBefore(QStringView s, qsizetype end)
{
    // end must be at least 1. A surrogate without its partner comes back as it is.
    const char16_t low = s[end - 1].unicode();
    if (QChar::isLowSurrogate(low) && end >= 2 && QChar::isHighSurrogate(s[end - 2].unicode()))
        return QChar::surrogateToUcs4(s[end - 2].unicode(), low);
    return low;
}

char32_t _codePointAt(QStringView s, qsizetype at)
{
    const char16_t high = s[at].unicode();
    if (QChar::isHighSurrogate(high) && at + 1 < s.size() &&
        QChar::isLowSurrogate(s[at + 1].unicode()))
        return QChar::surrogateToUcs4(high, s[at + 1].unicode());
    return high;
}

// Whether a letter ends the text at end: combining marks after a letter belong to it.
bool _letterBefore(QStringView s, qsizetype end)
{
    // Steps back over marks to the character they sit on, so "e" followed by a combining acute
    // accent counts as a letter.
    while (end > 0) {
        const char32_t c = _codePointBefore(s, end);
        if (!QChar::isMark(c))
            return QChar::isLetter(c);
        // A code point above 0xFFFF takes two UTF-16 units; stepping back by one would land inside
        // the pair.
        end -= c > 0xFFFF ? 2 : 1;
    }
    return false;
}

bool _letterAt(QStringView s, qsizetype at)
{
    return at < s.size() && QChar::isLetter(_codePointAt(s, at));
}

QString _rightTrimmed(QStringView s)
{
    // Leading blanks stay, because in a chord line they hold each chord over its lyric character.
    qsizetype end = s.size();
    while (end > 0 && s[end - 1].isSpace())
        --end;
    return s.first(end).toString();
}

QString _tr(const char* text)
{
    // "Chart" is the translation context the strings are looked up under; without a translation,
    // Qt returns the text itself.
    return QCoreApplication::translate("Chart", text);
}

void _renderLines(const QList<Line>& lines, const QString& indent, QStringList& out)
{
    for (const Line& line : lines) {
        switch (line.kind) {
        case LineKind::Lyrics: {
            const LaidOutLine laidOut = layOut(line);
            const QString chords = _rightTrimmed(laidOut.chords);
            const QString lyrics = _rightTrimmed(laidOut.lyrics);
            if (!chords.isEmpty())
                out.append(indent + chords);
            // A line of chords over blanks gives the chord line alone. With neither chords nor
            // lyrics an empty line is still written, so the spacing of the song is kept.
            if (!lyrics.trimmed().isEmpty() || chords.isEmpty())
                out.append(lyrics.isEmpty() ? lyrics : indent + lyrics);
            break;
        }
        case LineKind::Empty:
            out.append(QString());
            break;
        case LineKind::Comment:
            out.append(indent + _rightTrimmed(line.text));
            break;
        case LineKind::Tab:
        case LineKind::Grid: {
            const QString text = _rightTrimmed(line.text);
            out.append(text.isEmpty() ? text : indent + text);
            break;
        }
        }
    }
}

} // namespace

// Builds both strings from left to right, widening the lyric where a chord needs room. For "Hello"
// with Am7 at 0 and G at 2, "He" is shorter than the 4 columns "Am7" and a blank take, so it
// becomes "He--"; G then starts in column 4, giving "Am7 G" over "He--llo".
LaidOutLine layOut(const Line& line)
{
    LaidOutLine out;
    if (line.chords.isEmpty()) {
        out.lyrics = line.text;
        return out;
    }
    QList<ChordAt> chords = line.chords;
    const auto byColumn = [](const ChordAt& a, const ChordAt& b) { return a.column < b.column; };
    // The sort is stable, so chords that share a column keep their given order.
    if (!std::is_sorted(chords.cbegin(), chords.cend(), byColumn))
        std::stable_sort(chords.begin(), chords.end(), byColumn);
    // Chords past the end of the text stand over blanks.
    QString text = line.text;
    // After sorting, the last chord has the greatest column; a negative one counts as 0.
    const qsizetype last = std::max<qsizetype>(chords.constLast().column, 0);
    if (last > text.size())
        text += QString(last - text.size(), u' ');
    const auto columnOf = [&](qsizetype i) {
        return std::clamp<qsizetype>(chords[i].column, 0, text.size());
    };
    // Lyrics before the first chord are copied first, and their length sets where that chord
    // starts.
    out.lyrics = text.first(columnOf(0));
    for (qsizetype i = 0; i < chords.size(); ++i) {
        const qsizetype column = columnOf(i);
        const bool more = i + 1 < chords.size();
        // Two chords on one column give an empty slice here; the padding below then sets them
        // apart: C and G both at 0 of "la" give "C G" over two blanks and "la".
        const qsizetype next = more ? columnOf(i + 1) : text.size();
        // The chord goes where its lyric character now stands.
        if (out.chords.size() < out.lyrics.size())
            out.chords += QString(out.lyrics.size() - out.chords.size(), u' ');
        out.chords += chords[i].text;
        out.lyrics += QStringView(text).sliced(column, next - column);
        const qsizetype needed = out.chords.size() + 1;
        // Keeps the lyric at least one column longer than the chords before the next chord is
        // placed. The last chord needs no such room and may run past the lyric.
        if (more && out.lyrics.size() < needed) {
            const bool inWord =
                _letterBefore(out.lyrics, out.lyrics.size()) && _letterAt(text, next);
            out.lyrics += QString(needed - out.lyrics.size(), inWord ? u'-' : u' ');
        }
    }
    return out;
}

QString factsLine(const ChartInfo& info)
{
    QStringList facts;
    const QString key = info.key.trimmed();
    const QString time = info.time.trimmed();
    if (!key.isEmpty())
        facts << _tr("Key %1").arg(key);
    // Zero or less counts as not given, as for tempo and duration below.
    if (info.capo > 0) {
        const QString sounds = soundingKey(info);
        facts << (sounds.isEmpty() ? _tr("Capo %1").arg(info.capo)
                                   : _tr("Capo %1 (sounds %2)").arg(info.capo).arg(sounds));
    }
    if (info.tempo > 0)
        facts << _tr("Tempo %1").arg(info.tempo);
    if (!time.isEmpty())
        facts << _tr("Time %1").arg(time);
    if (info.duration > 0)
        facts << _tr("Duration %1").arg(formatDuration(info.duration));
    return facts.join(QStringLiteral(" \u00B7 "));
}

// section must be a valid index into the body. The pointer leads into chart itself, so it holds
// only as long as the chart lives and its body is unchanged.
const Section* recalledChorus(const Chart& chart, qsizetype section)
{
    const qsizetype at = chart.body[section].recalls;
    // The target must lie earlier in the body, which also rules out a section that recalls itself.
    if (!chart.body[section].recall || at < 0 || at >= section)
        return nullptr;
    const Section& chorus = chart.body[at];
    // A recall is not accepted as a target, so the lines come from a chorus that holds its own and
    // no chain has to be followed.
    return chorus.kind == SectionKind::Chorus && !chorus.recall ? &chorus : nullptr;
}

QString sectionLabel(const Chart& chart, qsizetype section)
{
    const Section& s = chart.body[section];
    if (!s.label.isEmpty())
        return s.label;
    switch (s.kind) {
    case SectionKind::Verse:
        return _tr("Verse");
    case SectionKind::Chorus:
        if (const Section* chorus = recalledChorus(chart, section);
            chorus && !chorus->label.isEmpty())
            return chorus->label;
        return _tr("Chorus");
    case SectionKind::Bridge:
        return _tr("Bridge");
    case SectionKind::None:
    case SectionKind::Tab:
    case SectionKind::Grid:
        break;
    }
    return QString();
}

QString plainText(const Chart& chart)
{
    QStringList out;
    const ChartInfo& info = chart.info;
    // A value may be blanks only ("{title: }" reads as one blank, as the library reads it).
    for (const QString& line :
         {info.title, info.subtitle, info.artist == info.subtitle ? QString() : info.artist,
          factsLine(info)}) {
        if (!line.trimmed().isEmpty())
            out.append(_rightTrimmed(line));
    }
    // The empty line separates header from body, so it is left out when either is missing.
    if (!out.isEmpty() && !chart.body.isEmpty())
        out.append(QString());
    const QString indent = QStringLiteral("  ");
    for (qsizetype i = 0; i < chart.body.size(); ++i) {
        const Section& section = chart.body[i];
        const QString label = _rightTrimmed(sectionLabel(chart, i));
        if (!label.isEmpty())
            out.append(label);
        switch (section.kind) {
        case SectionKind::None:
        case SectionKind::Tab:
        case SectionKind::Grid:
            _renderLines(section.lines, QString(), out);
            break;
        case SectionKind::Verse:
        case SectionKind::Bridge:
            _renderLines(section.lines, indent, out);
            break;
        case SectionKind::Chorus: {
            // A recall prints the lines of the chorus it repeats, not its own; if none is found,
            // just the label appears.
            const Section* chorus = section.recall ? recalledChorus(chart, i) : &section;
            if (chorus)
                _renderLines(chorus->lines, indent, out);
            break;
        }
        }
    }
    QString text = out.join(u'\n');
    // join puts breaks between lines only, so the last one is ended here. A chart with no header
    // and no body gives a single "\n".
    text += u'\n';
    return text;
}

} // namespace chart
