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

SongSearchIndex::SongSearchIndex(const Source& source, const std::atomic<bool>* cancelled)
{
    const QList<SetlistItemPtr>& songs = source.allSongs.items;
    QHash<const SetlistItem*, QStringList> booksOf;
    for (const Setlist& book : source.books) {
        for (const SetlistItemPtr& song : book.items)
            booksOf[song.get()].append(book.name);
    }
    offsets_.reserve(size_t(songs.size()) + 1);
    masks_.reserve(size_t(songs.size()));
    text_.reserve(songs.size() * 32);
    for (const SetlistItemPtr& song : songs) {
        if (cancelled && (offsets_.size() & 1023) == 0 && cancelled->load()) {
            complete_ = false;
            return;
        }
        const qsizetype begin = text_.size();
        offsets_.push_back(quint32(begin));
        _appendWords(text_, song->title);
        _appendWords(text_, song->artist);
        if (const auto books = booksOf.constFind(song.get()); books != booksOf.cend()) {
            for (const QString& book : *books)
                _appendWords(text_, book);
        }
        masks_.push_back(maskOf(text_.constData() + begin, text_.size() - begin));
    }
    offsets_.push_back(quint32(text_.size()));
    text_.squeeze();
}

qsizetype SongSearchIndex::bytes() const
{
    return text_.capacity() + qsizetype(offsets_.capacity() * sizeof(quint32)) +
           qsizetype(masks_.capacity() * sizeof(quint64));
}
