#pragma once

// The index of the song list by file name, which the lines of setlist files are read against.

#include "core/library/song_lists.h"

#include <QStringView>

#include <string_view>
#include <utility>
#include <vector>

// Finds the song that a line of a setlist file names without walking all songs: the songs
// sorted by file name put every song with a given prefix into one run, and a sparse table gives
// the smallest title position within a run.
class SongIndex {
public:
    // songs: the song list, in title order.
    explicit SongIndex(const QList<SetlistItemPtr>& songs);
    // byName: the title positions of the songs in the order of their file names.
    SongIndex(const QList<SetlistItemPtr>& songs, std::vector<int> byName);

    // The title-order position of the song that a line names, or -1 when it names none: the
    // song whose file name is the line exactly (untrimmed, so that a name beginning with a blank
    // can be named), else, for the trimmed line, the song of exactly that file name, the song
    // whose file name without its extension is the line, or the first song in title order whose
    // file name begins with it. Empty lines and detail lines name none.
    // With note, a line that names its song only by a beginning shared with other file names
    // is noted there (byPrefix, sharing, sharingCount).
    int resolve(QStringView raw, LineNote* note = nullptr) const;

private:
    // The first eight code units of a name packed into two integers, shorter names padded with
    // zeros. Where the keys of two texts differ, they order the texts as the texts would: a
    // search compares the texts only where the keys are equal, and touches little memory.
    using Key = std::pair<quint64, quint64>;

    // The position of the first name that is not less than text.
    size_t lowerBound(std::u16string_view text) const;
    // The title position of the song whose file name without its extension is text, or -1.
    int bareName(std::u16string_view text) const;
    int exact(QStringView line) const;
    int exactOrFirstWithPrefix(QStringView line, LineNote* note) const;
    // The smallest title position among the names from begin to end (not included).
    int smallestIn(size_t begin, size_t end) const;

    std::u16string_view name(size_t i) const
    {
        return {reinterpret_cast<const char16_t*>(names_[i].constData()), size_t(names_[i].size())};
    }

    static constexpr int blockSize = 32;
    std::vector<QString> names_; // the file names in name order
    std::vector<Key> keys_;
    std::vector<int> byName_; // title positions in name order
    // The title position of each name without its extension (the first in title order where
    // extensions differ).
    struct Bare {
        quint32 hash = 0;
        int name = -1; // a name of that base, by its place in names_; -1: a free slot
        int song = -1;
    };
    std::vector<Bare> bare_;
    bool allDotted_ = true; // every name has an extension
    size_t bareMask_ = 0;
    std::vector<std::vector<int>> blockMin_; // sparse table over blocks of byName_
};
