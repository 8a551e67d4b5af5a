#include "core/chart/chart_reader.h"

#include "core/chart/chord.h"
#include "core/library/folder_reader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace chart {

namespace {

bool _isDirectiveLine(QStringView trimmed)
{
    return trimmed.size() >= 2 && trimmed.front() == u'{' && trimmed.back() == u'}';
}

enum class Action { Start, End, Recall, Comment };

struct BodyDirective {
    QLatin1StringView name;
    QLatin1StringView shortName;
    Action action;
    SectionKind kind;
    CommentStyle style;
};

using L = QLatin1StringView;
const BodyDirective bodyDirectives[] = {
    {L("start_of_chorus"), L("soc"), Action::Start, SectionKind::Chorus, CommentStyle::Plain},
    {L("end_of_chorus"), L("eoc"), Action::End, SectionKind::Chorus, CommentStyle::Plain},
    {L("start_of_verse"), L("sov"), Action::Start, SectionKind::Verse, CommentStyle::Plain},
    {L("end_of_verse"), L("eov"), Action::End, SectionKind::Verse, CommentStyle::Plain},
    {L("start_of_bridge"), L("sob"), Action::Start, SectionKind::Bridge, CommentStyle::Plain},
    {L("end_of_bridge"), L("eob"), Action::End, SectionKind::Bridge, CommentStyle::Plain},
    {L("start_of_tab"), L("sot"), Action::Start, SectionKind::Tab, CommentStyle::Plain},
    {L("end_of_tab"), L("eot"), Action::End, SectionKind::Tab, CommentStyle::Plain},
    {L("start_of_grid"), L("sog"), Action::Start, SectionKind::Grid, CommentStyle::Plain},
    {L("end_of_grid"), L("eog"), Action::End, SectionKind::Grid, CommentStyle::Plain},
    {L("chorus"), L(), Action::Recall, SectionKind::Chorus, CommentStyle::Plain},
    {L("comment"), L("c"), Action::Comment, SectionKind::None, CommentStyle::Plain},
    {L("comment_italic"), L("ci"), Action::Comment, SectionKind::None, CommentStyle::Italic},
    {L("highlight"), L(), Action::Comment, SectionKind::None, CommentStyle::Highlight},
};

struct Found {
    const BodyDirective* directive = nullptr;
    QString value; // the label or the comment, trimmed; empty when none was given
};

// A label="..." attribute's value, without its quotes.
QString _labelAttribute(QStringView attributes)
{
    static const QLatin1StringView label("label=");
    if (!attributes.startsWith(label, Qt::CaseInsensitive))
        return QString();
    QStringView value = attributes.sliced(label.size());
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return songfile::trimmed(value).toString();
}

// The directive of the body that a trimmed directive line is ({soc}, {c: text}, and sections
// labelled as newer files write them, {start_of_verse label="Verse 2"}), or nothing for the
// song's facts and for directives the chart does not show.
std::optional<Found> _bodyDirective(QStringView line)
{
    const QStringView bare = songfile::trimmed(line.sliced(1, line.size() - 2));
    QStringView keyword = bare;
    QStringView attributes;
    if (const qsizetype blank = bare.indexOf(u' '); blank > 0) {
        keyword = bare.first(blank);
        attributes = songfile::trimmed(bare.sliced(blank + 1));
    }
    for (const BodyDirective& d : bodyDirectives) {
        if (songfile::keywordIs(keyword, d.name) || songfile::keywordIs(keyword, d.shortName)) {
            const bool labelled = d.action == Action::Start || d.action == Action::Recall;
            return Found{&d, labelled ? _labelAttribute(attributes) : QString()};
        }
        if (const auto value = songfile::directiveValue(line, {d.name, d.shortName}))
            return Found{&d, songfile::trimmed(*value).toString()};
    }
    return std::nullopt;
}

// A lyric line with its inline chords taken out. A "[" without its "]" (or with another "["
// before it) is text; the scan for the "]" stops at the next "[", so that no character is
// looked at more than twice however many brackets a line holds.
Line _lyricLine(QStringView raw)
{
    Line line;
    line.text.reserve(raw.size());
    const qsizetype n = raw.size();
    qsizetype i = 0;
    while (i < n) {
        if (raw[i] == u'[') {
            qsizetype j = i + 1;
            while (j < n && raw[j] != u']' && raw[j] != u'[')
                ++j;
            if (j < n && raw[j] == u']') {
                QStringView inside = songfile::trimmed(raw.sliced(i + 1, j - i - 1));
                const bool annotation = inside.startsWith(u'*');
                if (annotation)
                    inside = inside.sliced(1);
                if (!inside.isEmpty())
                    line.chords.append({line.text.size(), inside.toString(), annotation});
                i = j + 1;
                continue;
            }
        }
        line.text += raw[i];
        ++i;
    }
    return line;
}

bool _isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || songfile::isTrimSpace(c.unicode());
}

// Bar lines, repeat marks ("x2", "2x", "(x4)") and "no chord", which chord lines hold too.
bool _isMark(QStringView word)
{
    if (std::all_of(word.begin(), word.end(),
                    [](QChar c) { return QStringView(u"|/%.-:*").contains(c); }))
        return true;
    for (const char* nc : {"N.C.", "N.C", "NC", "n.c."}) {
        if (word == QLatin1StringView(nc))
            return true;
    }
    if (word.startsWith(u'(') && word.endsWith(u')') && word.size() > 2)
        word = word.sliced(1, word.size() - 2);
    if (word.startsWith(u'x') || word.startsWith(u'X'))
        word = word.sliced(1);
    else if (word.endsWith(u'x') || word.endsWith(u'X'))
        word.chop(1);
    else
        return false;
    return !word.isEmpty() &&
           std::all_of(word.begin(), word.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Calls f(column, word) for each blank-separated word of the line.
template <typename F> void _forEachWord(QStringView line, F&& f)
{
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        while (i < n && _isSpace(line[i]))
            ++i;
        const qsizetype start = i;
        while (i < n && !_isSpace(line[i]))
            ++i;
        if (i > start && !f(start, line.sliced(start, i - start)))
            return;
    }
}

// Tabs to blanks at every eighth column, so that a chord line and its lyric line line up as
// they do in a terminal.
QString _expandTabs(QStringView s)
{
    if (!s.contains(u'\t'))
        return s.toString();
    QString out;
    out.reserve(s.size() + 16);
    for (const QChar c : s) {
        if (c == u'\t')
            out += QString(8 - out.size() % 8, u' ');
        else
            out += c;
    }
    return out;
}

// A chord line over its lyric line (both with tabs expanded): the chords at their columns.
Line _pairedLine(QStringView chords, QString lyrics)
{
    Line line;
    line.text = std::move(lyrics);
    _forEachWord(chords, [&](qsizetype column, QStringView word) {
        line.chords.append({column, word.toString(), false});
        return true;
    });
    return line;
}

Line _line(LineKind kind, QStringView text)
{
    Line line;
    line.kind = kind;
    line.text = text.toString();
    return line;
}

// The body of a chart, read line by line.
class BodyReader {
public:
    // chordLines: chord lines pair with the lyric line under them; plain: the file has no
    // directives, so its "#" lines and runs of empty lines are kept as they stand.
    BodyReader(bool chordLines, bool plain) : chordLines_(chordLines), plain_(plain) {}

    void read(QStringView raw);
    QList<Section> finish();

private:
    void directive(QStringView line);
    void add(Line line);
    void flushChordLine();
    void closeSection();

    const bool chordLines_;
    const bool plain_;
    QList<Section> body_;
    Section current_;       // the section being read (kind None outside sections)
    bool lastEmpty_ = true; // no empty line may follow: at the start, after another, under a label
    qsizetype lastChorus_ = -1;
    std::optional<QString> chordLine_; // a chord line waiting for its lyric line
};

void BodyReader::read(QStringView raw)
{
    const bool inBlock = current_.kind == SectionKind::Tab || current_.kind == SectionKind::Grid;
    const QStringView line = songfile::trimmed(raw);
    if (inBlock) {
        // Kept as written, directives and "#" lines too, up to the block's own end.
        if (_isDirectiveLine(line)) {
            const auto found = _bodyDirective(line);
            if (found && found->directive->action == Action::End &&
                found->directive->kind == current_.kind) {
                closeSection();
                return;
            }
        }
        current_.lines.append(
            _line(current_.kind == SectionKind::Tab ? LineKind::Tab : LineKind::Grid, raw));
        return;
    }
    if (!plain_ && raw.startsWith(u'#'))
        return;
    if (!plain_ && _isDirectiveLine(line)) {
        flushChordLine();
        directive(line);
        return;
    }
    if (line.isEmpty()) {
        flushChordLine();
        add(_line(LineKind::Empty, {}));
        return;
    }
    if (!chordLines_) {
        add(_lyricLine(raw));
        return;
    }
    QString expanded = _expandTabs(raw);
    if (isChordLine(expanded)) {
        flushChordLine();
        chordLine_ = std::move(expanded);
    } else if (chordLine_) {
        add(_pairedLine(*chordLine_, std::move(expanded)));
        chordLine_.reset();
    } else {
        add(_line(LineKind::Lyrics, raw));
    }
}

void BodyReader::directive(QStringView line)
{
    const std::optional<Found> found = _bodyDirective(line);
    if (!found)
        return; // the song's facts, or a directive the chart does not show
    const BodyDirective& d = *found->directive;
    switch (d.action) {
    case Action::Start:
        closeSection();
        current_.kind = d.kind;
        current_.label = found->value;
        lastEmpty_ = true;
        break;
    case Action::End:
        if (current_.kind == d.kind)
            closeSection();
        break;
    case Action::Recall: {
        closeSection();
        Section recall;
        recall.kind = SectionKind::Chorus;
        recall.label = found->value;
        recall.recall = true;
        recall.recalls = lastChorus_;
        body_.append(recall);
        lastEmpty_ = false;
        break;
    }
    case Action::Comment:
        if (!found->value.isEmpty()) {
            Line comment = _line(LineKind::Comment, found->value);
            comment.style = d.style;
            add(std::move(comment));
        }
        break;
    }
}

void BodyReader::add(Line line)
{
    if (line.kind == LineKind::Empty) {
        const bool nothingYet = body_.isEmpty() && current_.lines.isEmpty();
        if (plain_ ? nothingYet : lastEmpty_)
            return;
        lastEmpty_ = true;
    } else {
        lastEmpty_ = false;
    }
    current_.lines.append(std::move(line));
}

void BodyReader::flushChordLine()
{
    if (!chordLine_)
        return;
    add(_pairedLine(*chordLine_, QString()));
    chordLine_.reset();
}

void BodyReader::closeSection()
{
    flushChordLine();
    Section section = std::move(current_);
    current_ = Section();
    if (section.kind == SectionKind::None) {
        if (!section.lines.isEmpty())
            body_.append(std::move(section));
        return;
    }
    // A section's own lines start and end with something other than an empty line.
    const auto empty = [](const Line& l) {
        return l.text.trimmed().isEmpty() && l.chords.isEmpty();
    };
    while (!section.lines.isEmpty() && empty(section.lines.constLast()))
        section.lines.removeLast();
    while (!section.lines.isEmpty() && empty(section.lines.constFirst()))
        section.lines.removeFirst();
    body_.append(std::move(section));
    if (body_.constLast().kind == SectionKind::Chorus)
        lastChorus_ = body_.size() - 1;
    lastEmpty_ = false;
}

QList<Section> BodyReader::finish()
{
    closeSection(); // a section without its end ends with the file
    while (!body_.isEmpty() && body_.constLast().kind == SectionKind::None) {
        QList<Line>& lines = body_.last().lines;
        while (!lines.isEmpty() && lines.constLast().kind == LineKind::Empty)
            lines.removeLast();
        if (!lines.isEmpty())
            break;
        body_.removeLast();
    }
    return std::move(body_);
}

// What the reading of the body depends on, and the facts the library's reading leaves out (it
// reads {subtitle} as the artist), from one pass over the lines.
struct FirstLook {
    bool directives = false;
    bool inlineChords = false;
    bool chordLines = false;
    QString subtitle;
    QString artist;
};

FirstLook _firstLook(QStringView text)
{
    FirstLook look;
    songfile::Lines lines(text);
    while (const std::optional<QStringView> raw = lines.next()) {
        const QStringView line = songfile::trimmed(*raw);
        if (line.isEmpty())
            continue;
        if (_isDirectiveLine(line)) {
            look.directives = true;
            if (const auto v = songfile::directiveValue(line, {L("subtitle"), L("st")}))
                look.subtitle = v->toString();
            else if (const auto a = songfile::directiveValue(line, {L("artist")}))
                look.artist = a->toString();
            continue;
        }
        if (!look.inlineChords && line.contains(u'[')) {
            for (const ChordAt& c : _lyricLine(line).chords)
                look.inlineChords = look.inlineChords || c.annotation || Chord::parse(c.text);
        }
        if (!look.chordLines && !raw->startsWith(u'#'))
            look.chordLines = isChordLine(line);
    }
    return look;
}

} // namespace

bool isChordLine(QStringView line)
{
    int chords = 0;
    bool first = true;
    bool chordLine = true;
    _forEachWord(line, [&](qsizetype, QStringView word) {
        if (Chord::parse(word))
            ++chords;
        else if (!(first && word.size() > 1 && word.endsWith(u':')) && !_isMark(word))
            chordLine = false;
        first = false;
        return chordLine;
    });
    return chordLine && chords > 0;
}

Chart parseChart(QByteArrayView bytes, const songfile::ReadOptions& options,
                 const QString& fileName)
{
    QString text = songfile::decodeSongText(bytes, options);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const songfile::SongFields fields = songfile::parseSong(bytes, options);
    const FirstLook look = _firstLook(text);

    Chart chart;
    ChartInfo& info = chart.info;
    info.title =
        fields.title.isEmpty() && !fileName.isEmpty() ? songfile::baseName(fileName) : fields.title;
    info.subtitle = look.subtitle;
    // {meta: artist X} in full ChordPro files reaches the library's artist only.
    info.artist = look.artist.isEmpty() && look.subtitle.isEmpty() ? fields.artist : look.artist;
    info.key = fields.key;
    info.capo = fields.capo;
    info.tempo = fields.tempo;
    info.time = fields.time;
    info.duration = fields.duration;

    const bool chordLines = !look.inlineChords && look.chordLines;
    chart.chordsOverLyrics = chordLines && !look.directives;
    BodyReader reader(chordLines, chart.chordsOverLyrics);
    songfile::Lines lines(text);
    while (const std::optional<QStringView> raw = lines.next())
        reader.read(*raw);
    chart.body = reader.finish();
    return chart;
}

ChartFile readChartFile(const QString& path, const songfile::ReadOptions& options)
{
    const auto refused = [](const QString& why) { return ChartFile{std::nullopt, why}; };
    const QFileInfo info(path);
    if (info.isDir())
        return refused(QCoreApplication::translate("Chart", "a folder, not a song file"));
    if (info.exists() && !info.isFile())
        return refused(QCoreApplication::translate("Chart", "not a regular file"));
    if (info.size() > maxFileBytes)
        return refused(QCoreApplication::translate(
            "Chart", "larger than 16 MB, far too large for a song file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(file.errorString());
    const QByteArray bytes = file.read(maxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return refused(file.errorString());
    return ChartFile{parseChart(bytes, options, info.fileName()), QString()};
}

} // namespace chart
