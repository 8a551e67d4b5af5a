#include "core/library/song_search.h"

#include "core/library/song_lists.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr char wordStart = '\x1f'; // stands before every word of a searched text

bool _isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Appends the folded words of text, each behind the marker.
void _appendWords(QByteArray& out, QStringView text)
{
    if (_isAscii(text)) {
        // Most titles and names: folding is making letters small, and no text is made for it.
        bool inWord = false;
        for (QChar qc : text) {
            const char c = char(qc.unicode());
            const bool digit = c >= '0' && c <= '9';
            const bool lower = c >= 'a' && c <= 'z';
            const bool upper = c >= 'A' && c <= 'Z';
            if (digit || lower || upper) {
                if (!inWord)
                    out += wordStart;
                inWord = true;
                out += upper ? char(c - 'A' + 'a') : c;
            } else if (c != '\'' || !inWord) {
                inWord = false;
            }
        }
        return;
    }
    const QString folded = songsearch::fold(text);
    qsizetype i = 0;
    const qsizetype n = folded.size();
    // An apostrophe belongs to its word and is left out: "Don't" is searched as "dont".
    const auto isApostrophe = [](QChar c) {
        return c == u'\'' || c == u'\u2019' || c == u'\u02bc';
    };
    QString word;
    while (i < n) {
        while (i < n && !folded[i].isLetterOrNumber())
            ++i;
        word.clear();
        for (; i < n; ++i) {
            if (folded[i].isLetterOrNumber())
                word += folded[i];
            else if (!isApostrophe(folded[i]) || word.isEmpty())
                break;
        }
        if (!word.isEmpty()) {
            out += wordStart;
            out += word.toUtf8();
        }
    }
}

} // namespace

QString songsearch::fold(QStringView text)
{
    if (_isAscii(text))
        return text.toString().toLower();
    // Decomposed, the accents are marks of their own, which go.
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    QString bare;
    bare.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (!c.isMark())
            bare += c;
    }
    return bare.toCaseFolded();
}

QList<QByteArray> songsearch::queryWords(QStringView typed)
{
    QByteArray words;
    _appendWords(words, typed);
    QList<QByteArray> result;
    for (const QByteArray& w : words.split(wordStart)) {
        if (!w.isEmpty())
            result.append(wordStart + w);
    }
    return result;
}

QByteArray SongSearchIndex::textOf(const QString& title, const QString& artist,
                                   const QStringList& books)
{
    QByteArray text;
    _appendWords(text, title);
    _appendWords(text, artist);
    for (const QString& book : books)
        _appendWords(text, book);
    return text;
}

namespace {

// One bit for a word's first byte, one for its first two: a word typed needs the bits of its own
// start in the song's mask.
quint64 _startBits(const char* word, qsizetype size)
{
    const auto b0 = quint8(word[0]);
    quint64 bits = quint64(1) << (b0 % 32);
    if (size > 1)
        bits |= quint64(1) << (32 + (b0 * 31u + quint8(word[1])) % 32);
    return bits;
}

} // namespace

SearchQuery::SearchQuery(const QList<QByteArray>& typedWords) : words(typedWords)
{
    for (const QByteArray& w : std::as_const(words))
        mask |= _startBits(w.constData() + 1, w.size() - 1);
}

quint64 SongSearchIndex::maskOf(const char* text, qsizetype size)
{
    // The two-byte bit of a longer word stands for every word typed of two bytes or more that
    // starts it, so one bit per start is enough.
    quint64 mask = 0;
    for (qsizetype i = 0; i + 1 < size; ++i) {
        if (text[i] == wordStart) {
            const qsizetype rest = size - i - 1;
            const qsizetype len = rest > 1 && text[i + 2] != wordStart ? 2 : 1;
            mask |= _startBits(text + i + 1, len);
        }
    }
    return mask;
}

bool SongSearchIndex::textMatches(const char* text, qsizetype size, const SearchQuery& query)
{
    const std::string_view haystack(text, size_t(size));
    for (const QByteArray& w : query.words) {
        if (haystack.find(std::string_view(w.constData(), size_t(w.size()))) ==
            std::string_view::npos)
            return false;
    }
    return true;
}

namespace {

// The books of each song by its place in the song list, as chains through one table: a song's
// books in the order of the library's books. A book lists its songs in the order of the song
// list, so one walk along the list finds their places; the songs of a book that does not (one
// made by hand) are looked up by their addresses. A table per song of its book names would cost
// the index's size again while it is made.
class BookChains {
public:
    explicit BookChains(const Source& source)
    {
        const QList<SetlistItemPtr>& songs = source.allSongs.items;
        first_.assign(size_t(songs.size()), -1);
        last_.assign(size_t(songs.size()), -1);
        for (qsizetype b = 0; b < source.books.size(); ++b) {
            const QList<SetlistItemPtr>& members = source.books[b].items;
            qsizetype at = 0;
            for (const SetlistItemPtr& song : members) {
                while (at < songs.size() && songs[at].get() != song.get())
                    ++at;
                if (at == songs.size())
                    break;
            }
            if (at < songs.size()) {
                at = 0;
                for (const SetlistItemPtr& song : members) {
                    while (songs[at].get() != song.get())
                        ++at;
                    link(at, int(b));
                }
                continue;
            }
            if (places_.isEmpty()) {
                places_.reserve(songs.size());
                for (qsizetype i = 0; i < songs.size(); ++i)
                    places_.insert(songs[i].get(), i);
            }
            for (const SetlistItemPtr& song : members) {
                if (const auto found = places_.constFind(song.get()); found != places_.cend())
                    link(*found, int(b));
            }
        }
    }

    // Calls f with each book of the song at a place, in the order of the library's books.
    template <typename F> void forEachBook(qsizetype place, F&& f) const
    {
        for (int l = first_[size_t(place)]; l >= 0; l = links_[size_t(l)].next)
            f(links_[size_t(l)].book);
    }

private:
    void link(qsizetype place, int book)
    {
        const int l = int(links_.size());
        links_.push_back({book, -1});
        int& last = last_[size_t(place)];
        (last < 0 ? first_[size_t(place)] : links_[size_t(last)].next) = l;
        last = l;
    }

    struct Link {
        int book;
        int next;
    };
    std::vector<int> first_, last_; // by place: the first and last link of the song's chain
    std::vector<Link> links_;
    QHash<const SetlistItem*, qsizetype> places_;
};

} // namespace

SongSearchIndex::SongSearchIndex(const Source& source, const std::atomic<bool>* cancelled)
{
    const QList<SetlistItemPtr>& songs = source.allSongs.items;
    const BookChains books(source);
    offsets_.reserve(size_t(songs.size()) + 1);
    masks_.reserve(size_t(songs.size()));
    // Room for about what the texts need (ASCII needs a byte per character and one per word at
    // most): grown by doubling, the buffer of a large library would pass through twice its size.
    qsizetype estimate = 0;
    for (const SetlistItemPtr& song : songs)
        estimate += song->title.size() + song->artist.size() + 2;
    for (const Setlist& book : source.books)
        estimate += (book.name.size() + 1) * book.items.size();
    text_.reserve(estimate);
    for (qsizetype i = 0; i < songs.size(); ++i) {
        if (cancelled && (offsets_.size() & 1023) == 0 && cancelled->load()) {
            complete_ = false;
            return;
        }
        const SetlistItem& song = *songs[i];
        const qsizetype begin = text_.size();
        offsets_.push_back(quint32(begin));
        _appendWords(text_, song.title);
        _appendWords(text_, song.artist);
        books.forEachBook(i, [&](int book) { _appendWords(text_, source.books[book].name); });
        masks_.push_back(maskOf(text_.constData() + begin, text_.size() - begin));
    }
    offsets_.push_back(quint32(text_.size()));
    if (text_.capacity() - text_.size() > text_.size() / 8)
        text_.squeeze();
}

qsizetype SongSearchIndex::bytes() const
{
    return text_.capacity() + qsizetype(offsets_.capacity() * sizeof(quint32)) +
           qsizetype(masks_.capacity() * sizeof(quint64));
}
