#include "cli/songs_command.h"

#include "cli/cli_output.h"
#include "core/library/data_layer.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace cli {
namespace {

// The JSON is written through a pointer into room made for each record's longest form: a
// library of 100,000 songs makes millions of small appends, each of which a QByteArray would
// check, and grow if need be, on its own.

// The most bytes a JSON string of s may take: no character takes more than six.
qsizetype _room(const QString& s)
{
    return 2 + 6 * s.size();
}

// The most bytes a number takes.
constexpr qsizetype numberRoom = 20;

template <size_t N> char* _text(char* p, const char (&text)[N])
{
    std::memcpy(p, text, N - 1);
    return p + N - 1;
}

char* _number(char* p, qint64 value)
{
    return std::to_chars(p, p + numberRoom, value).ptr;
}

// A JSON string in UTF-8, written at p: this runs for every character of the output, hence the
// paths for eight and four plain characters at a time that make it long.
char* _string(char* p, const QString& s)
{
    static const char hex[] = "0123456789abcdef";
    // constData(), not utf16(): utf16() gives an empty string that has no buffer one, writing
    // into the song, which the loading thread may be copying meanwhile.
    const char16_t* const text = reinterpret_cast<const char16_t*>(s.constData());
    const qsizetype n = s.size();
    *p++ = '"';
    for (qsizetype i = 0; i < n; ++i) {
        // Eight, then four characters at a time while they are printable ASCII other than '"'
        // and '\\', as nearly all of a library's texts are. A test may send plain characters to
        // the one at a time path below, never the other way round.
#ifdef __SSE2__
        while (i + 8 <= n) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            // Compared as signed: units from 0x8000 up are below 0x20 too.
            const __m128i other =
                _mm_or_si128(_mm_or_si128(_mm_cmplt_epi16(units, _mm_set1_epi16(0x20)),
                                          _mm_cmpgt_epi16(units, _mm_set1_epi16(0x7F))),
                             _mm_or_si128(_mm_cmpeq_epi16(units, _mm_set1_epi16('"')),
                                          _mm_cmpeq_epi16(units, _mm_set1_epi16('\\'))));
            if (_mm_movemask_epi8(other) != 0)
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(units, units));
            p += 8;
            i += 8;
        }
#endif
        while (i + 4 <= n) {
            quint64 units;
            std::memcpy(&units, text + i, sizeof units);
            constexpr quint64 ones = 0x0001000100010001ull, highs = 0x8000800080008000ull;
            const auto hasUnit = [&](quint64 unit) {
                const quint64 x = units ^ (unit * ones);
                return ((x - ones) & ~x & highs) != 0;
            };
            if ((units & 0xFF80FF80FF80FF80ull) != 0 || ((units - 0x20 * ones) & highs) != 0 ||
                hasUnit(u'"') || hasUnit(u'\\'))
                break;
            p[0] = char(units);
            p[1] = char(units >> 16);
            p[2] = char(units >> 32);
            p[3] = char(units >> 48);
            p += 4;
            i += 4;
        }
        if (i == n)
            break;
        const char16_t c = text[i];
        if (c >= 0x20 && c < 0x80) {
            if (c == u'"' || c == u'\\')
                *p++ = '\\';
            *p++ = char(c);
        } else if (c == u'\n' || c == u'\r' || c == u'\t') {
            *p++ = '\\';
            *p++ = c == u'\n' ? 'n' : c == u'\r' ? 'r' : 't';
        } else if (c < 0x20) {
            const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
            p = std::copy(std::begin(escape), std::end(escape), p);
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1])) {
            const char32_t code = QChar::surrogateToUcs4(c, text[++i]);
            *p++ = char(0xF0 | (code >> 18));
            *p++ = char(0x80 | ((code >> 12) & 0x3F));
            *p++ = char(0x80 | ((code >> 6) & 0x3F));
            *p++ = char(0x80 | (code & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            // A lone surrogate, which UTF-8 cannot carry, as an escape.
            const char escape[] = {
                '\\', 'u', hex[c >> 12], hex[(c >> 8) & 0xF], hex[(c >> 4) & 0xF], hex[c & 0xF]};
            p = std::copy(std::begin(escape), std::end(escape), p);
        } else {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        }
    }
    *p++ = '"';
    return p;
}

// Room for room more bytes at the end of out, and where they begin; done() gives back what the
// record did not use.
class Record {
public:
    Record(QByteArray& out, qsizetype room) : out_(out), start_(out.size())
    {
        out_.resize(start_ + room);
        p = out_.data() + start_;
    }
    ~Record() { out_.truncate(p - out_.constData()); }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    char* p;

private:
    QByteArray& out_;
    qsizetype start_;
};

// The library as JSON, handed to flush a megabyte at a time: the whole text of a large library
// would be tens of megabytes. The songs and books come first, and may be written while the
// setlists are still read.
struct LibraryJson {
    static constexpr qsizetype chunk = 1 << 20;
    std::function<void(QByteArray&)> flush;
    QByteArray out;

    void maybeFlush()
    {
        if (out.size() >= chunk)
            flush(out);
    }

    void songsAndBooks(const Source& source)
    {
        out.reserve(chunk + (64 << 10));
        {
            Record r(out, 24);
            r.p = _text(r.p, "{\"songs\": [");
        }
        bool first = true;
        for (const SetlistItemPtr& s : source.allSongs.items) {
            {
                Record r(out, 160 + 4 * numberRoom + _room(s->fileName) + _room(s->title) +
                                  _room(s->artist) + _room(s->color) + _room(s->key) +
                                  _room(s->time));
                char* p = r.p;
                p = first ? _text(p, "\n  {\"fileName\": ") : _text(p, ",\n  {\"fileName\": ");
                first = false;
                p = _string(p, s->fileName);
                p = _string(_text(p, ", \"title\": "), s->title);
                p = _string(_text(p, ", \"artist\": "), s->artist);
                p = _number(_text(p, ", \"duration\": "), s->duration);
                p = _number(_text(p, ", \"tempo\": "), s->tempo);
                p = _number(_text(p, ", \"energy\": "), s->energy);
                p = _string(_text(p, ", \"color\": "), s->color);
                p = _string(_text(p, ", \"key\": "), s->key);
                p = _number(_text(p, ", \"capo\": "), s->capo);
                p = _string(_text(p, ", \"time\": "), s->time);
                r.p = _text(p, "}");
            }
            maybeFlush();
        }
        {
            Record r(out, 24);
            r.p = _text(r.p, "],\n\"books\": [");
        }
        first = true;
        for (const Setlist& book : source.books) {
            {
                Record r(out, 32 + _room(book.name));
                r.p = first ? _text(r.p, "\n  {\"name\": ") : _text(r.p, ",\n  {\"name\": ");
                first = false;
                r.p = _text(_string(r.p, book.name), ", \"songs\": [");
            }
            for (qsizetype i = 0; i < book.items.size(); ++i) {
                {
                    Record r(out, 2 + _room(book.items[i]->fileName));
                    if (i)
                        r.p = _text(r.p, ", ");
                    r.p = _string(r.p, book.items[i]->fileName);
                }
                maybeFlush();
            }
            Record r(out, 2);
            r.p = _text(r.p, "]}");
        }
    }

    void setlists(const Source& source)
    {
        {
            Record r(out, 24);
            r.p = _text(r.p, "],\n\"setlists\": [");
        }
        // The second half of a large library's setlists is made on another thread meanwhile, in
        // a text of its own that follows the first half's.
        const qsizetype count = source.setlists.size();
        const qsizetype half = count >= 256 ? count / 2 : count;
        QByteArray second;
        std::thread other;
        if (half < count) {
            other = std::thread([&] {
                for (qsizetype i = half; i < count; ++i)
                    appendSetlist(second, source.setlists[i], i == 0);
            });
        }
        for (qsizetype i = 0; i < half; ++i) {
            appendSetlist(out, source.setlists[i], i == 0);
            maybeFlush();
        }
        if (other.joinable()) {
            other.join();
            flush(out);
            flush(second);
        }
        out += "]}\n";
        flush(out);
    }

    static void appendSetlist(QByteArray& out, const Setlist& setlist, bool first)
    {
        {
            Record r(out, 32 + _room(setlist.name));
            r.p = first ? _text(r.p, "\n  {\"name\": ") : _text(r.p, ",\n  {\"name\": ");
            r.p = _text(_string(r.p, setlist.name), ", \"items\": [");
        }
        for (qsizetype i = 0; i < setlist.items.size(); ++i) {
            const SetlistItem& e = *setlist.items[i];
            if (e.isSong()) {
                Record r(out, 24 + _room(e.fileName));
                r.p = i ? _text(r.p, ",\n    {\"song\": ") : _text(r.p, "\n    {\"song\": ");
                r.p = _text(_string(r.p, e.fileName), "}");
                continue;
            }
            // A line that names no song keeps its note as a song entry does; here it shows as
            // the instruction it counts as, its note in the form of an instruction's details.
            const QString details =
                e.isMissing && !e.details.isEmpty() ? e.details + u'\n' : e.details;
            Record r(out, 48 + _room(e.title) + _room(details));
            char* p = r.p;
            p = i ? _text(p, ",\n    {") : _text(p, "\n    {");
            p = e.isDivider ? _text(p, "\"divider\": ") : _text(p, "\"instruction\": ");
            p = _string(_text(_string(p, e.title), ", \"details\": "), details);
            r.p = _text(p, "}");
        }
        Record r(out, 2);
        r.p = _text(r.p, "]}");
    }
};

} // namespace

int _songs(const QString& folder, bool fullChordPro)
{
    errno = 0;
    bool written = true;
    LibraryJson json{[&written](QByteArray& chunk) {
                         written = written && _put(chunk);
                         chunk.resize(0); // keeps its room for the next megabyte
                     },
                     QByteArray()};
    // The songs and books are written on a thread of their own while the setlists are read.
    std::thread songsWriter;
    LoadControl control;
    control.songsComplete = [&](const Source& source) {
        songsWriter = std::thread([&json, &source] { json.songsAndBooks(source); });
    };
    // The process ends once the JSON is written: the library is left to the system, which takes
    // it back at once, where freeing a big library's items one by one costs a good part of a
    // load.
    auto* library = new DataLayer;
#if defined(__SANITIZE_ADDRESS__)
    // Under the leak checker the library is freed as usual, so that a leak of its own shows.
    const std::unique_ptr<DataLayer> freedUnderLeakCheck(library);
#endif
    library->readOptions.fullChordPro = fullChordPro;
    const bool loaded = _load(*library, folder, &control);
    if (songsWriter.joinable())
        songsWriter.join();
    if (!loaded)
        return 2;
    json.setlists(library->source);
    return _finishOutput(written);
}

} // namespace cli
