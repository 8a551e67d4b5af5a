#include "services/song_search.h"

#include "services/data_layer.h"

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

bool SongSearchIndex::textMatches(const char* text, qsizetype size, const QList<QByteArray>& words)
{
    const std::string_view haystack(text, size_t(size));
    return std::all_of(words.begin(), words.end(), [&](const QByteArray& w) {
        return haystack.find(std::string_view(w.constData(), size_t(w.size()))) !=
               std::string_view::npos;
    });
}

SongSearchIndex::SongSearchIndex(const Source& source)
{
    const QList<SetlistItemPtr>& songs = source.allSongs.items;
    QHash<const SetlistItem*, QStringList> booksOf;
    for (const Setlist& book : source.books) {
        for (const SetlistItemPtr& song : book.items)
            booksOf[song.get()].append(book.name);
    }
    offsets_.reserve(size_t(songs.size()) + 1);
    for (const SetlistItemPtr& song : songs) {
        offsets_.push_back(quint32(text_.size()));
        const auto books = booksOf.constFind(song.get());
        text_ +=
            textOf(song->title, song->artist, books == booksOf.cend() ? QStringList() : *books);
    }
    offsets_.push_back(quint32(text_.size()));
    text_.squeeze();
}

bool SongSearchIndex::matches(int titlePosition, const QList<QByteArray>& words) const
{
    const quint32 begin = offsets_[size_t(titlePosition)];
    const quint32 end = offsets_[size_t(titlePosition) + 1];
    return textMatches(text_.constData() + begin, qsizetype(end - begin), words);
}

qsizetype SongSearchIndex::bytes() const
{
    return text_.capacity() + qsizetype(offsets_.capacity() * sizeof(quint32));
}
