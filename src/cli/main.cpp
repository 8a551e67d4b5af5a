// quillory-cli: the library of a song folder, for terminals and scripts.
#include "services/data_layer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

void _appendJsonString(QByteArray& out, const QString& s)
{
    out += '"';
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        switch (c) {
        case u'"':
            out += "\\\"";
            continue;
        case u'\\':
            out += "\\\\";
            continue;
        case u'\n':
            out += "\\n";
            continue;
        case u'\r':
            out += "\\r";
            continue;
        case u'\t':
            out += "\\t";
            continue;
        default:
            break;
        }
        const bool high = QChar::isHighSurrogate(c);
        const bool paired = high && i + 1 < n && QChar::isLowSurrogate(s[i + 1].unicode());
        if (c < 0x20 || (QChar::isSurrogate(c) && !paired)) {
            // Control characters and lone surrogates (which UTF-8 cannot carry) as escapes.
            out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0')).toLatin1();
            continue;
        }
        if (paired) {
            out += QStringView(s).sliced(i, 2).toUtf8();
            ++i;
            continue;
        }
        out += QStringView(s).sliced(i, 1).toUtf8();
    }
    out += '"';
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
    out += QByteArray::number(value);
}

QByteArray _libraryJson(const Source& source)
{
    QByteArray out = "{\"songs\": [";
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
        out += '}';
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
        }
        out += "]}";
    }
    out += "]}\n";
    return out;
}

int _usage()
{
    std::fputs("usage: quillory-cli songs FOLDER\n"
               "  songs FOLDER   print the songs, books and setlists of a song folder as JSON\n",
               stderr);
    return 64;
}

int _songs(const QString& folder)
{
    DataLayer library;
    if (library.loadSource(folder) != 0) {
        std::fprintf(stderr, "folder not found: %s\n", folder.toUtf8().constData());
        return 2;
    }
    for (const SkippedEntry& s : std::as_const(library.skipped)) {
        std::fprintf(stderr, "skipped %s: %s\n",
                     QDir::toNativeSeparators(s.path).toUtf8().constData(),
                     s.reason.toUtf8().constData());
    }
    const QByteArray json = _libraryJson(library.source);
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("songs"))
        return _songs(args[2]);
    return _usage();
}
