#include "core/library/song_text.h"

#include "core/library/figures.h"

#include <cstring>
#include <limits>

// ---------------------------------------------------------------------------------------------
// Numbers

qint64 toInt(QStringView text)
{
    const QStringView t = songfile::trimmed(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        negative = t[i] == u'-';
        ++i;
    }
    unsigned base = 10;
    if (i + 1 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == t.size())
        return 0;
    quint64 magnitude = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        unsigned digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return 0;
        if (__builtin_mul_overflow(magnitude, quint64(base), &magnitude) ||
            __builtin_add_overflow(magnitude, quint64(digit), &magnitude))
            return 0;
    }
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    if (magnitude > limit)
        return 0;
    return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

// ---------------------------------------------------------------------------------------------
// Song and setlist text

namespace {

// The white space of \s in ECMAScript regular expressions. Unlike the trimming set it does not
// hold U+0085.
bool _isEcmaSpace(char16_t c)
{
    if (c <= 0x20)
        return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    switch (c) {
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

} // namespace

namespace songfile {

bool isTrimSpace(char16_t c)
{
    return c == 0x85 || _isEcmaSpace(c);
}

QStringView trimmed(QStringView text)
{
    // Printable ASCII, which most lines begin and end with, is never white space.
    const auto space = [](char16_t c) { return !(c > 0x20 && c < 0x7F) && isTrimSpace(c); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && space(text[begin].unicode()))
        ++begin;
    while (end > begin && space(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin);
}

namespace {

// The characters that "." of an ECMAScript regular expression does not accept.
bool _isLineTerminator(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029;
}

bool _hasLineTerminator(QStringView s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return _isLineTerminator(c.unicode()); });
}

template <typename F> void _forEachLine(QStringView text, F&& f)
{
    const qsizetype n = text.size();
    const QChar* data = text.data();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\n' && c != u'\r')
            continue;
        f(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < n && data[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        f(text.sliced(start));
}

// The keyword (between the brace and the first colon) and the text between the colon and the
// closing brace, of a trimmed line shaped like a directive.
bool _splitDirective(QStringView line, QStringView* keyword, QStringView* body)
{
    if (line.size() < 4 || line.front() != u'{' || line.back() != u'}')
        return false;
    const qsizetype colon = std::find(line.begin(), line.end(), u':') - line.begin();
    if (colon < 2 || colon == line.size())
        return false;
    *keyword = line.sliced(1, colon - 1);
    *body = line.sliced(colon + 1, line.size() - colon - 2);
    return true;
}

} // namespace

bool keywordIs(QStringView keyword, QLatin1StringView lower)
{
    if (keyword.size() != lower.size() || lower.isEmpty())
        return false;
    for (qsizetype i = 0; i < keyword.size(); ++i) {
        char16_t c = keyword[i].unicode();
        // Case-insensitive matching never maps a character beyond ASCII onto an ASCII letter.
        if (c >= u'A' && c <= u'Z')
            c += u'a' - u'A';
        if (c != char16_t(lower[i].unicode()))
            return false;
    }
    return true;
}

namespace {

// The value that "\s*(.+?)\s*}$" captures from the text between the colon and the closing
// brace: the shortest text of at least one character after the leading white space, followed
// only by white space. With nothing but white space there, the value is the last character
// that "." accepts; a line terminator inside the value means no match at all.
std::optional<QStringView> _directiveBody(QStringView body)
{
    const qsizetype m = body.size();
    qsizetype start = 0;
    while (start < m && _isEcmaSpace(body[start].unicode()))
        ++start;
    if (start == m) {
        for (qsizetype k = m - 1; k >= 0; --k) {
            if (!_isLineTerminator(body[k].unicode()))
                return body.sliced(k, 1);
        }
        return std::nullopt;
    }
    qsizetype end = m;
    while (_isEcmaSpace(body[end - 1].unicode()))
        --end;
    const QStringView value = body.sliced(start, end - start);
    if (_hasLineTerminator(value))
        return std::nullopt;
    return value;
}

enum class Directive { None, Title, Artist, Duration, Color, Tempo, Energy, Book, Key, Capo, Time };

Directive _directive(QStringView keyword)
{
    static const struct {
        QLatin1StringView name;
        Directive directive;
    } names[] = {{QLatin1StringView("t"), Directive::Title},
                 {QLatin1StringView("st"), Directive::Artist},
                 {QLatin1StringView("key"), Directive::Key},
                 {QLatin1StringView("book"), Directive::Book},
                 {QLatin1StringView("capo"), Directive::Capo},
                 {QLatin1StringView("time"), Directive::Time},
                 {QLatin1StringView("title"), Directive::Title},
                 {QLatin1StringView("color"), Directive::Color},
                 {QLatin1StringView("tempo"), Directive::Tempo},
                 {QLatin1StringView("artist"), Directive::Artist},
                 {QLatin1StringView("energy"), Directive::Energy},
                 {QLatin1StringView("subtitle"), Directive::Artist},
                 {QLatin1StringView("duration"), Directive::Duration}};
    // Most directives of a song file are none of these ({start_of_verse}...): the length
    // tells them apart before any character is compared.
    if (keyword.size() > 8)
        return Directive::None;
    for (const auto& n : names) {
        if (keyword.size() == n.name.size() && keywordIs(keyword, n.name))
            return n.directive;
    }
    return Directive::None;
}

} // namespace

namespace {

// UTF-8 decoding that replaces each maximal subpart of an ill-formed sequence (a lead byte and
// the continuation bytes that could still have made a character with it) by one U+FFFD, as the
// Unicode standard recommends.
QString _decodeReplacingSubparts(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p++;
        if (lead < 0x80) {
            text += QChar(lead);
            continue;
        }
        int length;
        char32_t code;
        unsigned char low = 0x80, high = 0xBF; // the range of the first continuation byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 2;
            code = lead & 0x0F;
            low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
            high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 3;
            code = lead & 0x07;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF; // nothing beyond U+10FFFF
        } else {
            text += QChar::ReplacementCharacter;
            continue;
        }
        int taken = 0;
        while (taken < length && p < end && *p >= low && *p <= high) {
            code = (code << 6) | (*p++ & 0x3F);
            ++taken;
            low = 0x80;
            high = 0xBF;
        }
        if (taken < length) {
            text += QChar::ReplacementCharacter;
        } else if (code >= 0x10000) {
            text += QChar(QChar::highSurrogate(code));
            text += QChar(QChar::lowSurrogate(code));
        } else {
            text += QChar(char16_t(code));
        }
    }
    return text;
}

} // namespace

QString decodeUtf8(QByteArrayView bytes)
{
    // Qt's own decoder is fast, but it gives a truncated sequence one U+FFFD per byte; its result
    // is taken only when it replaced nothing.
    QString text = QString::fromUtf8(bytes);
    if (!text.contains(QChar::ReplacementCharacter))
        return text;
    return _decodeReplacingSubparts(bytes);
}

bool hasLineTerminator(QStringView text)
{
    return _hasLineTerminator(text);
}

QList<QStringView> splitLines(QStringView text)
{
    QList<QStringView> lines;
    _forEachLine(text, [&](QStringView line) { lines.append(line); });
    return lines;
}

qsizetype Lines::endOfLine() const
{
    if (end_ >= 0)
        return end_;
    const char16_t* data = text_.utf16();
    const qsizetype n = text_.size();
    qsizetype end = at_;
    // Most characters are far above the line ends' codes: one comparison passes them.
    while (end < n && (data[end] > u'\r' || (data[end] != u'\n' && data[end] != u'\r')))
        ++end;
    end_ = end;
    return end;
}

std::optional<QStringView> Lines::peek() const
{
    if (at_ >= text_.size())
        return std::nullopt;
    return text_.sliced(at_, endOfLine() - at_);
}

std::optional<QStringView> Lines::next()
{
    if (at_ >= text_.size())
        return std::nullopt;
    const qsizetype end = endOfLine();
    const QStringView line = text_.sliced(at_, end - at_);
    at_ = end + 1;
    if (end + 1 < text_.size() && text_[end] == u'\r' && text_[end + 1] == u'\n')
        ++at_;
    end_ = -1;
    return line;
}

std::optional<QStringView> directiveValue(QStringView line,
                                          std::initializer_list<QLatin1StringView> keywords)
{
    QStringView keyword, body;
    if (!_splitDirective(line, &keyword, &body))
        return std::nullopt;
    if (std::none_of(keywords.begin(), keywords.end(),
                     [&](QLatin1StringView k) { return keywordIs(keyword, k); }))
        return std::nullopt;
    return _directiveBody(body);
}

qint64 parseDuration(QStringView value, bool withHours)
{
    const qsizetype colon = value.indexOf(u':');
    if (colon < 0)
        return toInt(value);
    if (const qsizetype second = value.indexOf(u':', colon + 1); withHours && second > 0) {
        const qint64 hours = toInt(value.first(colon));
        const qint64 minutes = toInt(value.sliced(colon + 1, second - colon - 1));
        return addSaturating(addSaturating(mulSaturating(hours, 3600), mulSaturating(minutes, 60)),
                             toInt(value.sliced(second + 1)));
    }
    return addSaturating(mulSaturating(toInt(value.first(colon)), 60),
                         toInt(value.sliced(colon + 1)));
}

namespace {

void _applyValue(SongFields& f, Directive d, QStringView value, const ReadOptions& options,
                 SharedTexts* shared);

void _applyDirective(SongFields& f, QStringView raw, const ReadOptions& options,
                     SharedTexts* shared)
{
    const QStringView line = trimmed(raw);
    QStringView keyword, body;
    if (!_splitDirective(line, &keyword, &body))
        return;
    const Directive d = _directive(keyword);
    if (d == Directive::None) {
        if (options.fullChordPro && keywordIs(keyword, QLatin1StringView("meta"))) {
            // {meta: NAME VALUE} or {meta: NAME: VALUE}: NAME's directive with that value.
            const std::optional<QStringView> meta = _directiveBody(body);
            if (!meta)
                return;
            qsizetype end = 0;
            while (end < meta->size() && !(*meta)[end].isSpace() && (*meta)[end] != u':')
                ++end;
            const Directive named = _directive(meta->first(end));
            QStringView value = meta->sliced(end);
            if (value.startsWith(u':'))
                value = value.sliced(1);
            value = value.trimmed();
            if (named != Directive::None && !value.isEmpty())
                _applyValue(f, named, value, options, shared);
        }
        return;
    }
    const std::optional<QStringView> value = _directiveBody(body);
    if (!value)
        return;
    _applyValue(f, d, *value, options, shared);
}

void _applyValue(SongFields& f, Directive d, QStringView value, const ReadOptions& options,
                 SharedTexts* shared)
{
    // Artists, colours, keys, times and books repeat across a library: one copy each.
    const auto common = [shared](QStringView v) { return shared ? shared->get(v) : v.toString(); };
    switch (d) {
    case Directive::Title:
        f.title = value.toString();
        break;
    case Directive::Artist:
        f.artist = common(value);
        break;
    case Directive::Duration:
        f.duration = parseDuration(value, options.fullChordPro);
        break;
    case Directive::Color:
        f.color = common(value);
        break;
    case Directive::Tempo:
        f.tempo = toInt(value);
        break;
    case Directive::Energy:
        f.energy = toInt(value);
        break;
    case Directive::Book:
        f.books.append(common(value));
        break;
    case Directive::Key:
        f.key = common(value);
        break;
    case Directive::Capo:
        f.capo = toInt(value);
        break;
    case Directive::Time:
        f.time = common(value);
        break;
    case Directive::None:
        break;
    }
}

bool _isAsciiSpace(unsigned char c)
{
    return c == ' ' || (c >= 0x09 && c <= 0x0D);
}

// Whether a line, still in UTF-8, may be a directive once decoded and trimmed: its first and
// last characters past ASCII white space must be the braces, or bytes of a character beyond
// ASCII (which may be white space of the trimming set).
bool _mayBeDirective(const char* begin, const char* end)
{
    while (begin < end && _isAsciiSpace(*begin))
        ++begin;
    while (end > begin && _isAsciiSpace(end[-1]))
        --end;
    if (end - begin < 4)
        return false;
    const auto first = static_cast<unsigned char>(*begin);
    const auto last = static_cast<unsigned char>(end[-1]);
    return (first == '{' || first >= 0x80) && (last == '}' || last >= 0x80);
}

// Widens n bytes into out when all of them are ASCII; false otherwise.
bool _widenAscii(const char* bytes, qsizetype n, char16_t* out)
{
    unsigned char any = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        any |= c;
        out[i] = c;
    }
    return any < 0x80;
}

} // namespace

// Songs are scanned in UTF-8 and only the lines that may be directives are decoded. Line ends
// are ASCII bytes that no multi-byte sequence holds, so this reads exactly what decoding the
// whole file first would read, malformed sequences included.
namespace {

// Windows-1252's characters for the bytes 0x80 to 0x9F (0 where it has none: those stay as
// Latin-1 control characters).
const char16_t cp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The text of a file that is not UTF-8: UTF-16 when it begins with a byte-order mark, else
// Windows-1252.
QString _decodeOther(QByteArrayView bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    if (n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) {
        const bool little = b[0] == 0xFF;
        QString text;
        text.reserve(n / 2);
        for (qsizetype i = 2; i + 1 < n; i += 2)
            text +=
                QChar(little ? char16_t(b[i] | (b[i + 1] << 8)) : char16_t((b[i] << 8) | b[i + 1]));
        return text;
    }
    QString text;
    text.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = b[i];
        const char16_t high = c >= 0x80 && c < 0xA0 ? cp1252High[c - 0x80] : 0;
        text += QChar(high ? high : char16_t(c));
    }
    return text;
}

} // namespace

QList<QLatin1StringView> songExtensions(const ReadOptions& options)
{
    QList<QLatin1StringView> extensions{QLatin1StringView(".txt"), QLatin1StringView(".cho"),
                                        QLatin1StringView(".pro"), QLatin1StringView(".chopro")};
    if (options.fullChordPro)
        extensions << QLatin1StringView(".chordpro") << QLatin1StringView(".crd");
    return extensions;
}

SongFields parseSong(QByteArrayView utf8, const ReadOptions& options, SharedTexts* shared)
{
    if (options.fullChordPro && !QUtf8StringView(utf8).isValidUtf8()) {
        // Read as the text it is, then scanned as UTF-8 like any other file.
        const QByteArray converted = _decodeOther(utf8).toUtf8();
        return parseSong(QByteArrayView(converted), options, shared);
    }
    // A directive line in plain ASCII, as nearly all are, is widened here rather than decoded
    // into a string of its own.
    char16_t ascii[256];
    SongFields f;
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    // A directive line holds a '{' (the byte of that character and of no other), so the search
    // goes from brace to brace, over the lyrics and chords in between, and looks at the lines
    // that hold one.
    while (p < end) {
        const char* const brace = static_cast<const char*>(std::memchr(p, '{', size_t(end - p)));
        if (!brace)
            break;
        const char* start = brace;
        while (start > p && start[-1] != '\n' && start[-1] != '\r')
            --start;
        const char* eol = static_cast<const char*>(std::memchr(brace, '\n', size_t(end - brace)));
        if (!eol)
            eol = end;
        if (const void* cr = std::memchr(brace, '\r', size_t(eol - brace)))
            eol = static_cast<const char*>(cr);
        if (_mayBeDirective(start, eol)) {
            const qsizetype n = eol - start;
            if (n <= qsizetype(std::size(ascii)) && _widenAscii(start, n, ascii))
                _applyDirective(f, QStringView(ascii, n), options, shared);
            else
                _applyDirective(f, decodeUtf8(QByteArrayView(start, n)), options, shared);
        }
        p = eol + 1;
    }
    return f;
}

SongFields parseSong(QStringView text, const ReadOptions& options)
{
    return parseSong(QByteArrayView(text.toUtf8()), options);
}

QString SharedTexts::get(QStringView text)
{
    if (text.isEmpty())
        return QString();
    if (const auto found = texts_.constFind(text); found != texts_.cend())
        return *found;
    const QString copy = text.toString();
    // The key views the characters of its own value, which nothing changes.
    texts_.insert(QStringView(copy), copy);
    return copy;
}

QString decodeSongText(QByteArrayView bytes, const ReadOptions& options)
{
    if (options.fullChordPro && !QUtf8StringView(bytes).isValidUtf8())
        return _decodeOther(bytes);
    return decodeUtf8(bytes);
}

QString extension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot <= 0)
        return QString();
    return fileName.sliced(dot).toLower();
}

QString baseName(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot <= 0 ? fileName : fileName.first(dot);
}

} // namespace songfile

namespace {

// A text's place in orderTexts: eight code units of it from the offset of the pass packed into
// two integers (zeros past its end), with where the text lies.
struct OrderKey {
    quint64 high = 0;
    quint64 low = 0;
    const char16_t* text = nullptr;
    int size = 0;
    int index = 0;
};

void _pack(OrderKey& k, qsizetype offset)
{
    k.high = 0;
    k.low = 0;
    const qsizetype end = std::min<qsizetype>(k.size, offset + 8);
    for (qsizetype u = offset; u < end; ++u)
        (u - offset < 4 ? k.high : k.low) |= quint64(k.text[u]) << (16 * (3 - (u - offset) % 4));
}

} // namespace

std::vector<int> songfile::orderTexts(const std::vector<QStringView>& texts)
{
    // Sorted by eight code units at a time: each run of texts that agree on the units so far
    // (and go on past them) is sorted again by the next eight. A comparison then reads the keys
    // only, never the texts, which lie all over memory; texts that share long beginnings, as
    // the titles of a big library do, cost a pass more rather than a text comparison each.
    std::vector<OrderKey> keys(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        OrderKey& k = keys[i];
        k.text = reinterpret_cast<const char16_t*>(texts[i].utf16());
        k.size = int(texts[i].size());
        k.index = int(i);
    }
    struct Run {
        size_t begin, end;
        qsizetype offset;
    };
    std::vector<Run> runs{{0, keys.size(), 0}};
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        const qsizetype offset = run.offset;
        // How much of a text is left from the offset, counting anything past eight units as
        // nine: equal keys then mean equal texts unless both are longer (a zero unit and the
        // end of a text pack alike, so the shorter text, which comes first, tells them apart).
        const auto left = [offset](const OrderKey& k) {
            return std::min<qsizetype>(k.size - offset, 9);
        };
        const auto begin = keys.begin() + qsizetype(run.begin);
        const auto end = keys.begin() + qsizetype(run.end);
        for (auto k = begin; k != end; ++k)
            _pack(*k, offset);
        std::sort(begin, end, [&](const OrderKey& a, const OrderKey& b) {
            if (a.high != b.high)
                return a.high < b.high;
            if (a.low != b.low)
                return a.low < b.low;
            if (const qsizetype la = left(a), lb = left(b); la != lb)
                return la < lb;
            return a.index < b.index;
        });
        for (auto first = begin; first != end;) {
            auto last = first + 1;
            while (last != end && last->high == first->high && last->low == first->low &&
                   left(*last) == left(*first))
                ++last;
            if (left(*first) > 8 && last - first > 1)
                runs.push_back(
                    {size_t(first - keys.begin()), size_t(last - keys.begin()), offset + 8});
            first = last;
        }
    }
    std::vector<int> order(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        order[i] = keys[i].index;
    return order;
}
