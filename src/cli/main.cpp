// quillory-cli: the library of a song folder and printouts of its setlists, for terminals and
// scripts.
#include "services/create_html.h"
#include "services/data_layer.h"
#include "services/file_operations.h"
#include "services/home_page_logic.h"
#include "services/service_locator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>

namespace {

// A JSON string in UTF-8, written straight into out: this runs for every character of the
// output, so each string is encoded through a pointer into room made for its longest form.
void _appendJsonString(QByteArray& out, const QString& s)
{
    static const char hex[] = "0123456789abcdef";
    const char16_t* const text = reinterpret_cast<const char16_t*>(s.utf16());
    const qsizetype n = s.size();
    const qsizetype start = out.size();
    out.resize(start + 2 + 6 * n); // no character takes more than six bytes
    char* p = out.data() + start;
    *p++ = '"';
    for (qsizetype i = 0; i < n; ++i) {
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
    out.truncate(p - out.constData());
}

void _appendMember(QByteArray& out, const char* key, const QString& value)
{
    out += '"';
    out += key;
    out += "\": ";
    _appendJsonString(out, value);
}

void _appendMember(QByteArray& out, const char* key, qint64 value)
{
    out += '"';
    out += key;
    out += "\": ";
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    out.append(digits, end - digits);
}

// The library as JSON, handed to flush a megabyte at a time: the whole text of a large library
// would be tens of megabytes.
void _libraryJson(const Source& source, const std::function<void(QByteArray&)>& flush)
{
    constexpr qsizetype chunk = 1 << 20;
    QByteArray out;
    out.reserve(chunk + (64 << 10));
    const auto maybeFlush = [&] {
        if (out.size() >= chunk)
            flush(out);
    };
    out += "{\"songs\": [";
    bool first = true;
    for (const SetlistItemPtr& s : source.allSongs.items) {
        out += first ? "\n  {" : ",\n  {";
        first = false;
        _appendMember(out, "fileName", s->fileName);
        out += ", ";
        _appendMember(out, "title", s->title);
        out += ", ";
        _appendMember(out, "artist", s->artist);
        out += ", ";
        _appendMember(out, "duration", s->duration);
        out += ", ";
        _appendMember(out, "tempo", s->tempo);
        out += ", ";
        _appendMember(out, "energy", s->energy);
        out += ", ";
        _appendMember(out, "color", s->color);
        out += ", ";
        _appendMember(out, "key", s->key);
        out += ", ";
        _appendMember(out, "capo", s->capo);
        out += ", ";
        _appendMember(out, "time", s->time);
        out += '}';
        maybeFlush();
    }
    out += "],\n\"books\": [";
    first = true;
    for (const Setlist& book : source.books) {
        out += first ? "\n  {" : ",\n  {";
        first = false;
        _appendMember(out, "name", book.name);
        out += ", \"songs\": [";
        for (qsizetype i = 0; i < book.items.size(); ++i) {
            if (i)
                out += ", ";
            _appendJsonString(out, book.items[i]->fileName);
            maybeFlush();
        }
        out += "]}";
    }
    out += "],\n\"setlists\": [";
    first = true;
    for (const Setlist& setlist : source.setlists) {
        out += first ? "\n  {" : ",\n  {";
        first = false;
        _appendMember(out, "name", setlist.name);
        out += ", \"items\": [";
        for (qsizetype i = 0; i < setlist.items.size(); ++i) {
            const SetlistItem& e = *setlist.items[i];
            out += i ? ",\n    {" : "\n    {";
            if (e.isSong()) {
                _appendMember(out, "song", e.fileName);
            } else {
                _appendMember(out, e.isDivider ? "divider" : "instruction", e.title);
                out += ", ";
                _appendMember(out, "details", e.details);
            }
            out += '}';
            maybeFlush();
        }
        out += "]}";
    }
    out += "]}\n";
    flush(out);
}

int _usage()
{
    std::fputs(
        "usage: quillory-cli songs FOLDER [--full-chordpro]\n"
        "       quillory-cli print FOLDER SETLIST [--time-between SECONDS] [--no-colors]\n"
        "                          [--keep-numbers] [--columns key,capo,time] [--full-chordpro]\n"
        "                          [--notes] [--targets] [--clock] [--shape] [--out FILE]\n"
        "  songs   print the songs, books and setlists of a song folder as JSON\n"
        "  print   print a stored setlist as an HTML page, to FILE or standard output\n"
        "          --time-between  seconds counted around each song (default 0)\n"
        "          --no-colors     leave out the songs' colours\n"
        "          --keep-numbers  number the songs on across dividers\n"
        "          --columns       also print these columns after Artist\n"
        "          --notes         print the notes of the entries under their songs\n"
        "          --targets       print the targets of the sections and of the setlist\n"
        "          --clock         print the clock time of each row and when the setlist\n"
        "                          ends (with a start time in the setlist file)\n"
        "          --shape         draw the energy and tempo of each section\n"
        "  --full-chordpro  read ChordPro files in full: .chordpro and .crd files, {meta}\n"
        "                   lines, h:mm:ss, UTF-16 and Windows-1252 files\n",
        stderr);
    return 64;
}

void _reportSkipped(const DataLayer& library)
{
    for (const SkippedEntry& s : library.skipped) {
        std::fprintf(stderr, "skipped %s: %s\n",
                     QDir::toNativeSeparators(s.path).toUtf8().constData(),
                     s.reason.toUtf8().constData());
    }
}

bool _load(DataLayer& library, const QString& folder)
{
    if (library.loadSource(folder) != LoadResult::loaded) {
        std::fprintf(stderr, "folder not found: %s\n", folder.toUtf8().constData());
        return false;
    }
    _reportSkipped(library);
    return true;
}

// Writes to standard output; false, with errno telling why, once any write failed.
bool _put(const QByteArray& bytes)
{
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) ==
               size_t(bytes.size()) &&
           !std::ferror(stdout);
}

// Ends the output: 0, or 1 with a message when any write failed (a failed write may show in
// fwrite, in fflush or only in the stream's error flag).
int _finishOutput(bool written)
{
    if (std::fflush(stdout) == 0 && written && !std::ferror(stdout))
        return 0;
    std::fprintf(stderr, "could not write the output: %s\n",
                 errno ? std::strerror(errno) : "write error");
    return 1;
}

int _write(const QByteArray& bytes)
{
    errno = 0;
    return _finishOutput(_put(bytes));
}

int _songs(const QString& folder, bool fullChordPro)
{
    DataLayer library;
    library.readOptions.fullChordPro = fullChordPro;
    if (!_load(library, folder))
        return 2;
    errno = 0;
    bool written = true;
    _libraryJson(library.source, [&written](QByteArray& chunk) {
        written = written && _put(chunk);
        chunk.resize(0); // keeps its room for the next megabyte
    });
    return _finishOutput(written);
}

int _print(const QStringList& args)
{
    if (args.size() < 2)
        return _usage();
    const QString folder = args[0];
    const QString setlist = args[1];
    int timeBetween = 0;
    bool colors = true;
    bool resetNumbers = true;
    OptionalColumns columns;
    bool fullChordPro = false;
    PlanPrinting planning;
    QString out;
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--no-colors")) {
            colors = false;
        } else if (a == QLatin1String("--keep-numbers")) {
            resetNumbers = false;
        } else if (a == QLatin1String("--full-chordpro")) {
            fullChordPro = true;
        } else if (a == QLatin1String("--notes")) {
            planning.notes = true;
        } else if (a == QLatin1String("--targets")) {
            planning.targets = true;
        } else if (a == QLatin1String("--clock")) {
            planning.clock = true;
        } else if (a == QLatin1String("--shape")) {
            planning.shape = true;
        } else if (a == QLatin1String("--time-between") && i + 1 < args.size()) {
            bool ok = false;
            timeBetween = args[++i].toInt(&ok);
            if (!ok || timeBetween < 0) {
                std::fprintf(stderr, "--time-between takes a number of seconds\n");
                return 64;
            }
        } else if (a == QLatin1String("--columns") && i + 1 < args.size()) {
            for (const QString& c : args[++i].split(u',', Qt::SkipEmptyParts)) {
                if (c == QLatin1String("key")) {
                    columns.key = true;
                } else if (c == QLatin1String("capo")) {
                    columns.capo = true;
                } else if (c == QLatin1String("time")) {
                    columns.time = true;
                } else {
                    std::fprintf(stderr, "--columns takes key, capo and time, not %s\n",
                                 c.toUtf8().constData());
                    return 64;
                }
            }
        } else if (a == QLatin1String("--out") && i + 1 < args.size()) {
            out = args[++i];
        } else {
            return _usage();
        }
    }

    // The window's logic, with settings of its own: the user's preferences are not read.
    setupServiceRegistry();
    auto globalData = ServiceLocator::get<GlobalDataManager>();
    globalData->settings.timeBetween = timeBetween;
    globalData->settings.resetNumbersPerSection = resetNumbers;
    globalData->showColors = colors;
    globalData->dataLayer.readOptions.fullChordPro = fullChordPro;
    if (!_load(globalData->dataLayer, folder))
        return 2;
    globalData->sourcePath = folder;
    auto manager = ServiceLocator::get<HomePageManager>();
    if (!manager->setlistExists(setlist)) {
        std::fprintf(stderr, "setlist not found: %s\n", setlist.toUtf8().constData());
        return 2;
    }
    manager->loadSetlist(setlist);
    const QByteArray html =
        createHTML(manager->printName(), manager->setlistRows,
                   PrintOptions{colors, timeBetween, columns, planning, manager->plan})
            .toUtf8();
    if (out.isEmpty())
        return _write(html);
    QString why;
    if (!writeWholeFile(out, html, &why, LinkAtPath::follow)) {
        std::fprintf(stderr, "could not write %s: %s\n", out.toUtf8().constData(),
                     why.toUtf8().constData());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("songs"))
        return _songs(args[2], false);
    if (args.size() == 4 && args[1] == QLatin1String("songs") &&
        args[3] == QLatin1String("--full-chordpro"))
        return _songs(args[2], true);
    if (args.size() >= 2 && args[1] == QLatin1String("print"))
        return _print(args.mid(2));
    return _usage();
}
