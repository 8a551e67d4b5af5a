#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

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

// The searched words of every song of a library, in one buffer, by the songs' places in title
// order: each word of a song's title, artist and books, folded, behind a marker byte.
class SongSearchIndex {
public:
    explicit SongSearchIndex(const Source& source);

    // Whether every word is the start of a word of the song at that place.
    bool matches(int titlePosition, const QList<QByteArray>& words) const;
    // The memory it takes.
    qsizetype bytes() const;

    // The searched text of one song, for a song outside any index.
    static QByteArray textOf(const QString& title, const QString& artist, const QStringList& books);
    static bool textMatches(const char* text, qsizetype size, const QList<QByteArray>& words);

private:
    QByteArray text_;
    std::vector<quint32> offsets_; // where each song's text begins; one more for the end
};
