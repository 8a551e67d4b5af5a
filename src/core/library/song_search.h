#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <atomic>
#include <vector>

struct Source;

// Finding songs by the starts of the words of their titles, artists and books, whatever their
// case and accents: "bo" finds "Bohemian", "beyonce" finds "Beyoncé".
namespace songsearch {

// A text as it is searched: accents taken off, case folded.
QString fold(QStringView text);
// The words of what was typed, folded, in UTF-8: the parts between characters that are no
// letter or digit.
QList<QByteArray> queryWords(QStringView typed);

} // namespace songsearch

// What was typed, prepared for trying against many songs.
struct SearchQuery {
    QList<QByteArray> words; // folded, each behind the marker byte
    quint64 mask = 0;        // the bits that a song's mask must have (SongSearchIndex)

    explicit SearchQuery(const QList<QByteArray>& typedWords);
};

// The searched words of every song of a library, in one buffer, by the songs' places in the song
// list: each word of a song's title, artist and books, folded, behind a marker byte. Beside each
// song's text, a mask of the starts of its words lets most songs be passed over with one test.
class SongSearchIndex {
public:
    // With a flag, the making stops early once it is set (the index is then incomplete, and
    // complete() says so).
    explicit SongSearchIndex(const Source& source, const std::atomic<bool>* cancelled = nullptr);
    bool complete() const { return complete_; }

    // Whether every word of the query is the start of a word of the song at that place.
    bool matches(int place, const SearchQuery& query) const
    {
        if ((masks_[size_t(place)] & query.mask) != query.mask)
            return false;
        const quint32 begin = offsets_[size_t(place)];
        return textMatches(text_.constData() + begin,
                           qsizetype(offsets_[size_t(place) + 1] - begin), query);
    }
    // The memory it takes.
    qsizetype bytes() const;

    // The searched text of one song, for a song outside any index.
    static QByteArray textOf(const QString& title, const QString& artist, const QStringList& books);
    static bool textMatches(const char* text, qsizetype size, const SearchQuery& query);
    // The bits of the starts of the words of a searched text.
    static quint64 maskOf(const char* text, qsizetype size);

private:
    QByteArray text_;
    std::vector<quint32> offsets_; // where each song's text begins; one more for the end
    std::vector<quint64> masks_;
    bool complete_ = true;
};
