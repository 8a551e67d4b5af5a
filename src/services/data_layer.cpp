#include "services/data_layer.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QtDebug>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <limits>
#include <string_view>
#include <thread>
#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// ---------------------------------------------------------------------------------------------
// Library model

std::shared_ptr<SetlistItem> SetlistItem::song(const QString& fileName, const QString& title,
                                               const QString& artist, const QString& color,
                                               qint64 duration, qint64 energy, qint64 tempo)
{
    auto item = std::make_shared<SetlistItem>();
    item->fileName = fileName;
    item->title = title;
    item->artist = artist;
    item->color = color;
    item->duration = duration;
    item->energy = energy;
    item->tempo = tempo;
    return item;
}

std::shared_ptr<SetlistItem> SetlistItem::nonSong(const QString& title, const QString& details,
                                                  bool isDivider)
{
    auto item = std::make_shared<SetlistItem>();
    item->title = title;
    item->details = details;
    item->isDivider = isDivider;
    item->isInstruction = !isDivider;
    return item;
}

namespace {

bool _byTitle(const SetlistItemPtr& a, const SetlistItemPtr& b)
{
    return a->title < b->title;
}

// Inserting after the last equal title keeps the order of insertion among equal titles, which
// is also what one stable sort of the whole list gives.
void _insertByTitle(QList<SetlistItemPtr>& items, const SetlistItemPtr& item)
{
    items.insert(std::upper_bound(items.begin(), items.end(), item, _byTitle), item);
}

qsizetype _indexOf(const QList<Setlist>& lists, const QString& name)
{
    for (qsizetype i = 0; i < lists.size(); ++i) {
        if (lists[i].name == name)
            return i;
    }
    return -1;
}

QStringList _sortedNames(const QList<Setlist>& lists)
{
    QStringList names;
    names.reserve(lists.size());
    for (const Setlist& s : lists)
        names.append(s.name);
    std::sort(names.begin(), names.end()); // QString's < compares UTF-16 code units
    return names;
}

} // namespace

void Source::addSong(const SetlistItemPtr& item)
{
    _insertByTitle(allSongs.items, item);
}

void Source::addToBook(const QString& bookName, const SetlistItemPtr& item)
{
    const qsizetype i = _indexOf(books, bookName);
    if (i < 0)
        books.append(Setlist{bookName, {item}});
    else
        _insertByTitle(books[i].items, item);
}

void Source::addToSetlist(const QString& setlistName, const SetlistItemPtr& item)
{
    const qsizetype i = _indexOf(setlists, setlistName);
    if (i < 0)
        setlists.append(Setlist{setlistName, {item}});
    else
        setlists[i].items.append(item);
}

QStringList Source::getSetlistNames() const
{
    return _sortedNames(setlists);
}

QStringList Source::getBookNames() const
{
    return _sortedNames(books);
}

bool Source::setlistExists(const QString& name) const
{
    return _indexOf(setlists, name) >= 0;
}

void Source::updateSetlist(const Setlist& setlist)
{
    const qsizetype i = _indexOf(setlists, setlist.name);
    if (i >= 0)
        setlists[i] = setlist;
}

Setlist DataLayer::getSetlist(const QString& name) const
{
    const qsizetype i = _indexOf(source.setlists, name);
    return i < 0 ? Setlist{} : source.setlists[i];
}

Setlist DataLayer::getBook(const QString& name) const
{
    const qsizetype i = _indexOf(source.books, name);
    return i < 0 ? Setlist{} : source.books[i];
}

void DataLayer::saveSetlist(const Setlist& setlist)
{
    if (source.setlistExists(setlist.name))
        source.updateSetlist(setlist);
    else
        source.setlists.append(setlist);
}

// ---------------------------------------------------------------------------------------------
// Numbers

qint64 addSaturating(qint64 a, qint64 b)
{
    qint64 r;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return r;
}

qint64 mulSaturating(qint64 a, qint64 b)
{
    qint64 r;
    if (__builtin_mul_overflow(a, b, &r))
        return (a < 0) != (b < 0) ? std::numeric_limits<qint64>::min()
                                  : std::numeric_limits<qint64>::max();
    return r;
}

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

namespace songfile {

bool isTrimSpace(char16_t c)
{
    if (c <= 0x20)
        return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    switch (c) {
    case 0x85:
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

QStringView trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimSpace(text[begin].unicode()))
        ++begin;
    while (end > begin && isTrimSpace(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin);
}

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
    const qsizetype colon = line.indexOf(u':');
    if (colon < 2)
        return false;
    *keyword = line.sliced(1, colon - 1);
    *body = line.sliced(colon + 1, line.size() - colon - 2);
    return true;
}

bool _keywordIs(QStringView keyword, QLatin1StringView lower)
{
    if (keyword.size() != lower.size())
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

enum class Directive { None, Title, Artist, Duration, Color, Tempo, Energy, Book };

Directive _directive(QStringView keyword)
{
    switch (keyword.size()) {
    case 1:
        return _keywordIs(keyword, QLatin1StringView("t")) ? Directive::Title : Directive::None;
    case 2:
        return _keywordIs(keyword, QLatin1StringView("st")) ? Directive::Artist : Directive::None;
    case 4:
        return _keywordIs(keyword, QLatin1StringView("book")) ? Directive::Book : Directive::None;
    case 5:
        if (_keywordIs(keyword, QLatin1StringView("title")))
            return Directive::Title;
        if (_keywordIs(keyword, QLatin1StringView("color")))
            return Directive::Color;
        if (_keywordIs(keyword, QLatin1StringView("tempo")))
            return Directive::Tempo;
        return Directive::None;
    case 6:
        if (_keywordIs(keyword, QLatin1StringView("artist")))
            return Directive::Artist;
        if (_keywordIs(keyword, QLatin1StringView("energy")))
            return Directive::Energy;
        return Directive::None;
    case 8:
        if (_keywordIs(keyword, QLatin1StringView("subtitle")))
            return Directive::Artist;
        if (_keywordIs(keyword, QLatin1StringView("duration")))
            return Directive::Duration;
        return Directive::None;
    default:
        return Directive::None;
    }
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

QList<QStringView> splitLines(QStringView text)
{
    QList<QStringView> lines;
    _forEachLine(text, [&](QStringView line) { lines.append(line); });
    return lines;
}

std::optional<QStringView> directiveValue(QStringView line,
                                          std::initializer_list<QLatin1StringView> keywords)
{
    QStringView keyword, body;
    if (!_splitDirective(line, &keyword, &body))
        return std::nullopt;
    if (std::none_of(keywords.begin(), keywords.end(),
                     [&](QLatin1StringView k) { return _keywordIs(keyword, k); }))
        return std::nullopt;
    return _directiveBody(body);
}

qint64 parseDuration(QStringView value)
{
    const qsizetype colon = value.indexOf(u':');
    if (colon < 0)
        return toInt(value);
    return addSaturating(mulSaturating(toInt(value.first(colon)), 60),
                         toInt(value.sliced(colon + 1)));
}

namespace {

void _applyDirective(SongFields& f, QStringView raw)
{
    const QStringView line = trimmed(raw);
    QStringView keyword, body;
    if (!_splitDirective(line, &keyword, &body))
        return;
    const Directive d = _directive(keyword);
    if (d == Directive::None)
        return;
    const std::optional<QStringView> value = _directiveBody(body);
    if (!value)
        return;
    switch (d) {
    case Directive::Title:
        f.title = value->toString();
        break;
    case Directive::Artist:
        f.artist = value->toString();
        break;
    case Directive::Duration:
        f.duration = parseDuration(*value);
        break;
    case Directive::Color:
        f.color = value->toString();
        break;
    case Directive::Tempo:
        f.tempo = toInt(*value);
        break;
    case Directive::Energy:
        f.energy = toInt(*value);
        break;
    case Directive::Book:
        f.books.append(value->toString());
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

} // namespace

// Songs are scanned in UTF-8 and only the lines that may be directives are decoded. Line ends
// are ASCII bytes that no multi-byte sequence holds, so this reads exactly what decoding the
// whole file first would read, malformed sequences included.
SongFields parseSong(QByteArrayView utf8)
{
    SongFields f;
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    while (p < end) {
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!eol)
            eol = end;
        if (const void* cr = std::memchr(p, '\r', size_t(eol - p)))
            eol = static_cast<const char*>(cr);
        if (_mayBeDirective(p, eol))
            _applyDirective(f, decodeUtf8(QByteArrayView(p, eol - p)));
        p = eol + 1;
        if (eol < end && *eol == '\r' && p < end && *p == '\n')
            ++p;
    }
    return f;
}

SongFields parseSong(QStringView text)
{
    return parseSong(QByteArrayView(text.toUtf8()));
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

// ---------------------------------------------------------------------------------------------
// Reading the folder

namespace {

QString _joinPath(const QString& folder, const QString& name)
{
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder + name;
    return folder + u'/' + name;
}

// The positions 0 to n - 1 in the order of their texts (UTF-16 code units), equal texts in the
// order of their positions, which is what a stable sort gives. The first eight code units of each
// text are packed into two integers first, so most comparisons never follow a text.
template <typename TextAt> std::vector<int> _orderByText(qsizetype n, TextAt&& textAt)
{
    struct Key {
        quint64 high = 0;
        quint64 low = 0;
        int index = 0;
    };
    std::vector<Key> keys(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const QStringView text = textAt(i);
        Key& k = keys[size_t(i)];
        k.index = int(i);
        for (qsizetype u = 0; u < 8 && u < text.size(); ++u)
            (u < 4 ? k.high : k.low) |= quint64(text[u].unicode()) << (16 * (3 - u % 4));
    }
    const auto view = [&](int i) {
        const QStringView t = textAt(i);
        return std::u16string_view(reinterpret_cast<const char16_t*>(t.utf16()), size_t(t.size()));
    };
    std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        if (const int c = view(a.index).compare(view(b.index)); c != 0)
            return c < 0;
        return a.index < b.index;
    });
    std::vector<int> order(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        order[size_t(i)] = keys[size_t(i)].index;
    return order;
}

enum class ReadStatus { Ok, NotRegular, Failed };

// Song and setlist files are a few kilobytes; anything beyond this is not one, and reading it
// would only cost memory and time.
constexpr qsizetype maxFileBytes = qsizetype(16) << 20;

QString _tooLarge()
{
    return QStringLiteral("larger than 16 MB, far too large for a song or setlist file");
}

struct FileBytes {
    ReadStatus status = ReadStatus::Failed;
    QByteArray bytes;
    QString error;
};

// A file of a folder listing that is worth opening. Its path is made only when it is needed.
struct Candidate {
    QString name;
#ifdef Q_OS_UNIX
    QByteArray nativeName;
#endif
};

#ifdef Q_OS_UNIX
// Whether a file name in the file system's bytes may end in one of the extensions (ASCII, lower
// case, with the dot). The dot is an ASCII byte in every encoding a file name may use here.
bool _mayHaveExtension(const char* name, std::initializer_list<QLatin1StringView> exts)
{
    const char* dot = std::strrchr(name, '.');
    if (!dot || dot == name)
        return false;
    const size_t length = std::strlen(dot);
    return std::any_of(exts.begin(), exts.end(), [&](QLatin1StringView e) {
        return size_t(e.size()) == length && ::strncasecmp(dot, e.data(), length) == 0;
    });
}
#endif

// One folder: lists the files directly in it and reads them. On Unix the files are opened
// relative to the open folder (shorter path look-ups) and without blocking, and each is checked
// to be a regular file before a byte is read, so a named pipe never hangs a load.
class FolderReader {
public:
    explicit FolderReader(const QString& path) : path_(path)
    {
#ifdef Q_OS_UNIX
        dir_ = ::opendir(QFile::encodeName(path).constData());
        if (!dir_)
            error_ = qt_error_string(errno);
#else
        if (!QFileInfo(path).isReadable())
            error_ = QStringLiteral("the folder cannot be read");
#endif
    }
    ~FolderReader()
    {
#ifdef Q_OS_UNIX
        if (dir_)
            ::closedir(dir_);
#endif
    }
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    // The files whose lower-cased extension is one of exts, sorted by name. Entries with such a
    // name that cannot be read as files are recorded in skipped; folders are passed over.
    QList<Candidate> list(std::initializer_list<QLatin1StringView> exts,
                          QList<SkippedEntry>* skipped)
    {
        QList<Candidate> files;
        if (!error_.isEmpty()) {
            skipped->append({path_, QStringLiteral("the folder could not be read: ") + error_});
            return files;
        }
#ifdef Q_OS_UNIX
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir_);
            if (!entry) {
                if (errno != 0) {
                    skipped->append(
                        {path_, QStringLiteral("the folder could not be read to its end: ") +
                                    qt_error_string(errno)});
                }
                break;
            }
            // Most entries of a big folder are songs; names without a wanted extension are
            // passed over before they are decoded.
            if (!_mayHaveExtension(entry->d_name, exts))
                continue;
            // The byte test above is the whole test: the extension is ASCII.
            const QByteArray native(entry->d_name);
            const QString name = QFile::decodeName(native);
            unsigned char type = entry->d_type;
            if (type == DT_LNK || type == DT_UNKNOWN) {
                struct stat st;
                if (::fstatat(::dirfd(dir_), entry->d_name, &st, 0) != 0) {
                    skipped->append({_joinPath(path_, name),
                                     errno == ENOENT ? QStringLiteral("the link points to nothing")
                                                     : qt_error_string(errno)});
                    continue;
                }
                type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_FIFO;
            }
            if (type == DT_DIR)
                continue; // a folder named like a song file is no song
            if (type != DT_REG) {
                skipped->append({_joinPath(path_, name), QStringLiteral("not a regular file")});
                continue;
            }
            files.append({name, native});
        }
#else
        QDirIterator it(path_,
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            if (!wanted(info.fileName()) || info.isDir())
                continue;
            if (info.isSymLink() && !info.exists())
                skipped->append({info.filePath(), QStringLiteral("the link points to nothing")});
            else if (!info.isFile())
                skipped->append({info.filePath(), QStringLiteral("not a regular file")});
            else
                files.append({info.fileName()});
        }
#endif
        const std::vector<int> order =
            _orderByText(files.size(), [&](qsizetype i) { return QStringView(files[i].name); });
        QList<Candidate> sorted;
        sorted.reserve(files.size());
        for (int i : order)
            sorted.append(std::move(files[i]));
        return sorted;
    }

    QString pathOf(const Candidate& file) const
    {
        return _joinPath(path_, file.name);
    }

    // The file's bytes. May run on several threads at once.
    FileBytes read(const Candidate& file) const
    {
        FileBytes r;
        r.status = readInto(file, &r.bytes, &r.error);
        return r;
    }

    // The file's bytes into out, whose memory is used again when it is large enough. May run on
    // several threads at once.
    ReadStatus readInto(const Candidate& file, QByteArray* out, QString* error) const
    {
#ifdef Q_OS_UNIX
        const int fd =
            ::openat(::dirfd(dir_), file.nativeName.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            *error = qt_error_string(errno);
            return ReadStatus::Failed;
        }
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return ReadStatus::NotRegular; // replaced by something else since the listing
        }
        if (st.st_size > maxFileBytes) {
            ::close(fd);
            *error = _tooLarge();
            return ReadStatus::Failed;
        }
        // One byte more than the size, so that a file read whole ends with a short read.
        QByteArray& data = *out;
        data.resize(qsizetype(st.st_size) + 1);
        qsizetype used = 0;
        for (;;) {
            if (used == data.size()) {
                if (used > maxFileBytes) { // it grew since it was opened
                    ::close(fd);
                    *error = _tooLarge();
                    return ReadStatus::Failed;
                }
                data.resize(std::min<qsizetype>(data.size() * 2, maxFileBytes + 1));
            }
            const ssize_t n = ::read(fd, data.data() + used, size_t(data.size() - used));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                *error = qt_error_string(errno);
                ::close(fd);
                return ReadStatus::Failed;
            }
            if (n == 0)
                break;
            used += n;
            // The size known at opening is read: no second call just to see the end.
            if (used == st.st_size)
                break;
        }
        ::close(fd);
        data.truncate(used);
        return ReadStatus::Ok;
#else
        QFile f(pathOf(file));
        if (!f.open(QIODevice::ReadOnly)) {
            *error = f.errorString();
            return ReadStatus::Failed;
        }
        if (f.isSequential())
            return ReadStatus::NotRegular;
        if (f.size() > maxFileBytes) {
            *error = _tooLarge();
            return ReadStatus::Failed;
        }
        *out = f.read(maxFileBytes + 1);
        if (out->size() > maxFileBytes) {
            *error = _tooLarge();
            return ReadStatus::Failed;
        }
        if (f.error() != QFileDevice::NoError) {
            *error = f.errorString();
            return ReadStatus::Failed;
        }
        return ReadStatus::Ok;
#endif
    }

private:
    QString path_;
    QString error_;
#ifdef Q_OS_UNIX
    DIR* dir_ = nullptr;
#endif
};

// Runs f(0) to f(n - 1) on all cores; each call must touch only its own slot of the results.
// How many threads _parallelFor uses for n items.
qsizetype _workerCount(qsizetype n)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::max<qsizetype>(1, std::min<qsizetype>(cores, n / 32));
}

// Runs f(i, worker) for i from 0 to n - 1 on _workerCount(n) threads, worker being the number of
// the thread that runs it; each call must touch only its own slot of the results, or its worker's.
template <typename F> void _parallelFor(qsizetype n, F&& f)
{
    const qsizetype workers = _workerCount(n);
    if (workers <= 1) {
        for (qsizetype i = 0; i < n; ++i)
            f(i, 0);
        return;
    }
    std::atomic<qsizetype> next{0};
    auto run = [&](qsizetype worker) {
        constexpr qsizetype chunk = 16;
        for (qsizetype begin; (begin = next.fetch_add(chunk)) < n;) {
            const qsizetype end = std::min(n, begin + chunk);
            for (qsizetype i = begin; i < end; ++i)
                f(i, worker);
        }
    };
    std::vector<std::thread> threads;
    for (qsizetype w = 1; w < workers; ++w)
        threads.emplace_back(run, w);
    run(0);
    for (std::thread& t : threads)
        t.join();
}

// How the read of one file went; its bytes are gone once they were parsed.
struct ReadOutcome {
    ReadStatus status = ReadStatus::Failed;
    QString error;
};

bool _recordFailure(const QString& path, const ReadOutcome& r, QList<SkippedEntry>* skipped)
{
    if (r.status == ReadStatus::Ok)
        return false;
    skipped->append({path, r.status == ReadStatus::NotRegular ? QStringLiteral("not a regular file")
                                                              : r.error});
    return true;
}

// Bytes of one file at a time for each thread, so that a folder of small files is read without
// an allocation for each.
QByteArray& _threadBuffer()
{
    static thread_local QByteArray buffer;
    return buffer;
}

// Gives back the memory of a buffer that a large file made large.
void _trimThreadBuffer()
{
    QByteArray& buffer = _threadBuffer();
    if (buffer.capacity() > (qsizetype(1) << 20))
        buffer = QByteArray();
}

bool _isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

// Finds the song that a line of a setlist file names without walking all songs: the songs
// sorted by file name put every song with a given prefix into one run, and a sparse table gives
// the smallest title position within a run.
class SongIndex {
public:
    explicit SongIndex(const QList<SetlistItemPtr>& songs)
        : SongIndex(songs, _orderByText(songs.size(), [&](qsizetype i) {
                        return QStringView(songs[i]->fileName);
                    }))
    {
    }

    // byName: the title positions of the songs in the order of their file names.
    SongIndex(const QList<SetlistItemPtr>& songs, std::vector<int> byName)
    {
        const int n = int(songs.size());
        // The names in one buffer, in search order: a search touches little memory.
        size_t total = 0;
        for (const SetlistItemPtr& song : songs)
            total += size_t(song->fileName.size());
        text_.reserve(total);
        std::vector<size_t> offsets;
        offsets.reserve(n + 1);
        for (int i : byName) {
            offsets.push_back(text_.size());
            text_.append(reinterpret_cast<const char16_t*>(songs[i]->fileName.utf16()),
                         size_t(songs[i]->fileName.size()));
        }
        offsets.push_back(text_.size());
        names_.reserve(n);
        for (int i = 0; i < n; ++i)
            names_.push_back(
                std::u16string_view(text_).substr(offsets[i], offsets[i + 1] - offsets[i]));

        // The smallest title position of each block of names, and a sparse table over the
        // blocks: a few hundred kilobytes for 100,000 songs instead of a table over every name.
        const int blocks = (n + blockSize - 1) / blockSize;
        std::vector<int> firstLevel(size_t(blocks), std::numeric_limits<int>::max());
        for (int i = 0; i < n; ++i)
            firstLevel[size_t(i / blockSize)] =
                std::min(firstLevel[size_t(i / blockSize)], byName[size_t(i)]);
        byName_ = std::move(byName);
        blockMin_.push_back(std::move(firstLevel));
        for (int width = 1; 2 * width <= blocks; width *= 2) {
            const std::vector<int>& prev = blockMin_.back();
            std::vector<int> level(size_t(blocks - 2 * width + 1));
            for (size_t i = 0; i < level.size(); ++i)
                level[i] = std::min(prev[i], prev[i + width]);
            blockMin_.push_back(std::move(level));
        }
    }

    // The title-order position of the song that a line names, or -1 when it names none: the
    // song whose file name is the line exactly (untrimmed, so that a name beginning with a blank
    // can be named), else, for the trimmed line, the song of exactly that file name or the first
    // song in title order whose file name begins with it. Empty lines and detail lines name none.
    int resolve(QStringView raw) const
    {
        const QStringView line = songfile::trimmed(raw);
        if (line.size() != raw.size()) {
            if (const int song = exact(raw); song >= 0)
                return song;
        }
        if (line.isEmpty() || line.front() == u'/')
            return -1;
        return exactOrFirstWithPrefix(line);
    }

private:
    static std::u16string_view _view(QStringView s)
    {
        // Plain code-unit comparison, the order of QString's operator<.
        return std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
    }

    int exact(QStringView name) const
    {
        const std::u16string_view key = _view(name);
        const auto it = std::lower_bound(names_.begin(), names_.end(), key);
        if (it == names_.end() || *it != key)
            return -1;
        return byName_[size_t(it - names_.begin())];
    }

    // One search serves both: the run of names that begin with the line starts with the name
    // that equals it, if there is one.
    int exactOrFirstWithPrefix(QStringView line) const
    {
        const std::u16string_view prefix = _view(line);
        const auto lo = std::lower_bound(names_.begin(), names_.end(), prefix);
        if (lo != names_.end() && *lo == prefix)
            return byName_[size_t(lo - names_.begin())];
        const auto hi = std::partition_point(
            lo, names_.end(), [&](std::u16string_view a) { return a.starts_with(prefix); });
        if (lo == hi)
            return -1;
        return smallestIn(size_t(lo - names_.begin()), size_t(hi - names_.begin()));
    }

    std::u16string text_;
    // The smallest title position among the names from begin to end (not included).
    int smallestIn(size_t begin, size_t end) const
    {
        int best = std::numeric_limits<int>::max();
        const auto scan = [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i)
                best = std::min(best, byName_[i]);
        };
        const size_t firstFull = (begin + blockSize - 1) / blockSize;
        const size_t endFull = end / blockSize;
        if (firstFull >= endFull) { // within a block or two: a short walk
            scan(begin, end);
            return best;
        }
        scan(begin, firstFull * blockSize);
        scan(endFull * blockSize, end);
        const size_t count = endFull - firstFull;
        const int level = std::bit_width(count) - 1;
        const std::vector<int>& row = blockMin_[size_t(level)];
        return std::min({best, row[firstFull], row[endFull - (size_t(1) << level)]});
    }

    static constexpr int blockSize = 32;
    std::vector<std::u16string_view> names_;
    std::vector<int> byName_;                // title positions in name order
    std::vector<std::vector<int>> blockMin_; // sparse table over blocks of byName_
};

namespace {

// One entry of a setlist file: a song by its position in the all-songs list, or a new divider or
// instruction.
struct ReadEntry {
    int song = -1;
    SetlistItemPtr other;
};

// The text between two markers, when the line is "open" + text + "close" and the text holds no
// line terminator (as "^--- (.*) ---$" would match it).
bool _between(QStringView line, QStringView open, QStringView close, QStringView* inner)
{
    if (line.size() < open.size() + close.size() || !line.startsWith(open) || !line.endsWith(close))
        return false;
    const QStringView middle = line.sliced(open.size(), line.size() - open.size() - close.size());
    if (songfile::_hasLineTerminator(middle))
        return false;
    *inner = middle;
    return true;
}

// Turns the lines of one setlist file into entries, handing each to add.
template <typename Add>
void _readSetlist(const QList<QStringView>& lines, const SongIndex& songs, Add&& add)
{
    using songfile::trimmed;
    const qsizetype n = lines.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (const int song = songs.resolve(lines[i]); song >= 0) {
            add(ReadEntry{song, nullptr});
            continue;
        }
        const QStringView line = trimmed(lines[i]);
        if (line.isEmpty() || line.front() == u'/')
            continue;
        bool isDivider = false;
        QStringView title;
        if (_between(line, u"--- ", u" ---", &title))
            isDivider = true;
        else if (!_between(line, u"- ", u" -", &title))
            title = line;
        QString details;
        while (i + 1 < n) {
            const QStringView next = trimmed(lines[i + 1]);
            if (next.isEmpty() || next.front() != u'/')
                break;
            details += trimmed(next.sliced(1));
            details += u'\n';
            ++i;
        }
        add(ReadEntry{-1, SetlistItem::nonSong(title.toString(), details, isDivider)});
    }
}

} // namespace

const SongIndex& DataLayer::songIndex() const
{
    const QList<SetlistItemPtr>& songs = source.allSongs.items;
    if (!songIndex_ || indexedSongs_.constData() != songs.constData() ||
        indexedSongs_.size() != songs.size()) {
        songIndex_ = std::make_shared<const SongIndex>(songs);
        indexedSongs_ = songs;
    }
    return *songIndex_;
}

void DataLayer::makeSortRanks() const
{
    const QList<SetlistItemPtr>& songs = source.allSongs.items;
    const std::vector<int> byArtist =
        _orderByText(songs.size(), [&](qsizetype i) { return QStringView(songs[i]->artist); });
    ranks_.clear();
    ranks_.reserve(songs.size());
    for (qsizetype i = 0; i < songs.size(); ++i)
        ranks_.insert(songs[i].get(), {int(i), 0}); // the song list is in title order
    for (size_t k = 0; k < byArtist.size(); ++k)
        ranks_[songs[byArtist[k]].get()].second = int(k);
    rankedSongs_ = songs;
}

std::optional<std::pair<int, int>> DataLayer::sortRanks(const SetlistItem* song) const
{
    const QList<SetlistItemPtr>& songs = source.allSongs.items;
    if (rankedSongs_.constData() != songs.constData() || rankedSongs_.size() != songs.size())
        makeSortRanks();
    const auto found = ranks_.constFind(song);
    if (found == ranks_.cend())
        return std::nullopt;
    return *found;
}

std::optional<QString> DataLayer::lineForSong(const SetlistItem& song) const
{
    const QString& name = song.fileName;
    if (name.contains(u'\n') || name.contains(u'\r'))
        return std::nullopt;
    const SongIndex& index = songIndex();
    const QList<SetlistItemPtr>& songs = source.allSongs.items;
    const QString bare = songfile::baseName(name);
    const int named = index.resolve(bare);
    if (named >= 0 && songs.at(named)->fileName == name)
        return bare;
    // The whole name: the reader takes a song of exactly that name before any other.
    return name;
}

QList<SetlistItemPtr> DataLayer::readSetlistText(QStringView text) const
{
    const SongIndex& index = songIndex();
    const QList<SetlistItemPtr>& songs = source.allSongs.items;
    QList<SetlistItemPtr> items;
    _readSetlist(songfile::splitLines(text), index, [&](ReadEntry&& e) {
        items.append(e.song >= 0 ? songs.at(e.song) : std::move(e.other));
    });
    return items;
}

std::optional<QStringList> songfile::_readFile(const QString& path, QString* error)
{
    const QFileInfo info(path);
    FolderReader folder(info.absolutePath());
    Candidate file;
    file.name = info.fileName();
#ifdef Q_OS_UNIX
    file.nativeName = QFile::encodeName(file.name);
#endif
    const FileBytes r = folder.read(file);
    if (r.status != ReadStatus::Ok) {
        if (error)
            *error =
                r.status == ReadStatus::NotRegular ? QStringLiteral("not a regular file") : r.error;
        return std::nullopt;
    }
    QStringList lines;
    _forEachLine(songfile::decodeUtf8(r.bytes),
                 [&](QStringView line) { lines.append(line.toString()); });
    return lines;
}

int DataLayer::loadSource(const QString& folderPath, LoadControl* control)
{
    const auto cancelled = [control] {
        return control && control->cancelled.load(std::memory_order_relaxed);
    };
    const auto found = [control](qsizetype n) {
        if (control)
            control->filesFound.fetch_add(n, std::memory_order_relaxed);
    };
    const auto read = [control] {
        if (control)
            control->filesRead.fetch_add(1, std::memory_order_relaxed);
    };
    source = Source{};
    songIndex_.reset();
    indexedSongs_.clear();
    ranks_.clear();
    rankedSongs_.clear();
    skipped.clear();

    if (!_isFolder(folderPath))
        return -1;

    // Songs: read and parsed on all cores, each into its item; then put in order here.
    FolderReader songFolder(folderPath);
    QList<SetlistItemPtr> readSongs; // in listing order, which is file name order
    QHash<QString, qsizetype> bookIndex;
    std::vector<std::pair<int, int>> membership; // (position in readSongs, book)
    {
        QList<Candidate> songFiles =
            songFolder.list({QLatin1StringView(".txt"), QLatin1StringView(".cho"),
                             QLatin1StringView(".pro"), QLatin1StringView(".chopro")},
                            &skipped);
        found(songFiles.size());
        std::vector<ReadOutcome> outcomes(size_t(songFiles.size()));
        std::vector<SetlistItemPtr> items(size_t(songFiles.size()));
        std::vector<QStringList> bookNames(size_t(songFiles.size()));
        // Songs of one artist, the few colour codes and the books share one text each (per
        // thread): a large library repeats them thousands of times.
        std::vector<QSet<QString>> texts(size_t(_workerCount(songFiles.size())));
        _parallelFor(songFiles.size(), [&](qsizetype i, qsizetype worker) {
            if (cancelled())
                return;
            QByteArray& bytes = _threadBuffer();
            outcomes[i].status = songFolder.readInto(songFiles[i], &bytes, &outcomes[i].error);
            read();
            if (outcomes[i].status != ReadStatus::Ok)
                return;
            songfile::SongFields f = songfile::parseSong(QByteArrayView(bytes));
            const QString& name = songFiles[i].name;
            if (f.title.isEmpty())
                f.title = songfile::baseName(name);
            QSet<QString>& known = texts[size_t(worker)];
            const auto shared = [&known](QString& text) {
                if (!text.isEmpty())
                    text = *known.insert(text);
            };
            shared(f.artist);
            shared(f.color);
            for (QString& book : f.books)
                shared(book);
            items[i] =
                SetlistItem::song(name, f.title, f.artist, f.color, f.duration, f.energy, f.tempo);
            bookNames[i] = std::move(f.books);
        });
        texts.clear();
        _trimThreadBuffer();
        if (cancelled())
            return loadCancelled;
        readSongs.reserve(songFiles.size());
        for (qsizetype i = 0; i < songFiles.size(); ++i) {
            if (_recordFailure(songFolder.pathOf(songFiles[i]), outcomes[i], &skipped))
                continue;
            const int position = int(readSongs.size());
            readSongs.append(std::move(items[i]));
            for (const QString& book : std::as_const(bookNames[i])) {
                auto found = bookIndex.constFind(book);
                if (found == bookIndex.cend()) {
                    found = bookIndex.insert(book, source.books.size());
                    source.books.append(Setlist{book, {}});
                }
                membership.emplace_back(position, int(*found));
            }
            bookNames[i] = QStringList();
        }
    } // the listing is not needed any more
    // One stable sort by title gives the order that inserting one by one in title order gives.
    const std::vector<int> order = _orderByText(
        readSongs.size(), [&](qsizetype i) { return QStringView(readSongs[i]->title); });
    QList<SetlistItemPtr>& songs = source.allSongs.items;
    songs.reserve(readSongs.size());
    std::vector<int> titlePosition(readSongs.size());
    for (size_t k = 0; k < order.size(); ++k) {
        songs.append(readSongs[order[k]]);
        titlePosition[size_t(order[k])] = int(k);
    }
    // The books take their songs in title order as well, equal titles in listing order.
    std::stable_sort(membership.begin(), membership.end(), [&](const auto& a, const auto& b) {
        return titlePosition[size_t(a.first)] < titlePosition[size_t(b.first)];
    });
    for (const auto& [position, book] : membership)
        source.books[book].items.append(readSongs[position]);
    // The index for setlist lines needs the songs in file name order: the order they were read.
    songIndex_ = std::make_shared<const SongIndex>(songs, std::move(titlePosition));
    indexedSongs_ = songs;
    makeSortRanks();

    // Setlists, matched against the complete song list.
    const QString setlistFolder = _joinPath(folderPath, QStringLiteral("Setlists"));
    if (!_isFolder(setlistFolder))
        return 0;
    FolderReader listFolder(setlistFolder);
    const QList<Candidate> setlistFiles = listFolder.list({QLatin1StringView(".txt")}, &skipped);
    found(setlistFiles.size());
    const SongIndex& index = songIndex();
    // Each file is read and turned into entries on its own; the setlists are then assembled in
    // listing order.
    std::vector<ReadOutcome> setlistTexts(setlistFiles.size());
    std::vector<QList<SetlistItemPtr>> entries(setlistFiles.size());
    _parallelFor(setlistFiles.size(), [&](qsizetype i, qsizetype) {
        if (cancelled())
            return;
        QByteArray& bytes = _threadBuffer();
        setlistTexts[i].status =
            listFolder.readInto(setlistFiles[i], &bytes, &setlistTexts[i].error);
        read();
        if (setlistTexts[i].status != ReadStatus::Ok)
            return;
        const QString text = songfile::decodeUtf8(bytes);
        _readSetlist(songfile::splitLines(text), index, [&](ReadEntry&& e) {
            entries[i].append(e.song >= 0 ? songs.at(e.song) : std::move(e.other));
        });
    });
    _trimThreadBuffer();
    if (cancelled())
        return loadCancelled;
    QHash<QString, qsizetype> setlistIndex;
    for (qsizetype i = 0; i < setlistFiles.size(); ++i) {
        if (_recordFailure(listFolder.pathOf(setlistFiles[i]), setlistTexts[i], &skipped) ||
            entries[i].empty())
            continue;
        QList<SetlistItemPtr> items = std::move(entries[i]);
        // Gig.txt and Gig.TXT both name the setlist Gig: their entries go into one.
        const QString name = songfile::baseName(setlistFiles[i].name);
        const auto found = setlistIndex.constFind(name);
        if (found == setlistIndex.cend()) {
            setlistIndex.insert(name, source.setlists.size());
            source.setlists.append(Setlist{name, std::move(items)});
        } else {
            source.setlists[*found].items.append(items);
        }
    }
    return 0;
}
