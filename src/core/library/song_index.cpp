#include "core/library/song_index.h"
#include "core/library/song_text.h"

#include <QHash>

#include <algorithm>
#include <bit>
#include <limits>

namespace {

std::u16string_view _view(QStringView s)
{
    // Plain code-unit comparison, the order of QString's operator<.
    return std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
}

// The first eight code units of a name packed into two integers (SongIndex::Key).
std::pair<quint64, quint64> _key(std::u16string_view text)
{
    std::pair<quint64, quint64> k{0, 0};
    for (size_t u = 0; u < 8 && u < text.size(); ++u)
        (u < 4 ? k.first : k.second) |= quint64(text[u]) << (16 * (3 - u % 4));
    return k;
}

// A file name without its extension: empty for a name without one, or one that begins with
// its only dot.
std::u16string_view _base(std::u16string_view name)
{
    const size_t dot = name.rfind(u'.');
    return dot == std::u16string_view::npos ? std::u16string_view() : name.substr(0, dot);
}

quint32 _hash(std::u16string_view text)
{
    return quint32(qHash(QStringView(text.data(), qsizetype(text.size()))));
}

} // namespace

SongIndex::SongIndex(const QList<SetlistItemPtr>& songs)
    : SongIndex(songs, songfile::orderByText(songs.size(), [&](qsizetype i) {
                    return QStringView(songs[i]->fileName);
                }))
{
}

SongIndex::SongIndex(const QList<SetlistItemPtr>& songs, std::vector<int> byName)
{
    const int n = int(songs.size());
    names_.reserve(n);
    keys_.reserve(n);
    // An open table of twice the names or more: short probes, and no allocation per name.
    bareMask_ = std::bit_ceil(size_t(std::max(n, 1)) * 2) - 1;
    bare_.assign(bareMask_ + 1, Bare{});
    for (int i = 0; i < n; ++i) {
        // The songs' own texts, shared: the index keeps them whatever becomes of the songs.
        names_.push_back(songs[byName[size_t(i)]]->fileName);
        keys_.push_back(_key(name(size_t(i))));
        // The name without its extension; with two extensions of one name, the song first
        // in title order.
        const std::u16string_view base = _base(name(size_t(i)));
        if (base.empty()) {
            allDotted_ = false;
            continue;
        }
        const quint32 hash = _hash(base);
        for (size_t slot = hash & bareMask_;; slot = (slot + 1) & bareMask_) {
            Bare& b = bare_[slot];
            if (b.name < 0) {
                b = Bare{hash, i, byName[size_t(i)]};
                break;
            }
            if (b.hash == hash && _base(name(size_t(b.name))) == base) {
                b.song = std::min(b.song, byName[size_t(i)]);
                break;
            }
        }
    }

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

int SongIndex::resolve(QStringView raw, LineNote* note) const
{
    const QStringView line = songfile::trimmed(raw);
    if (line.size() != raw.size()) {
        if (const int song = exact(raw); song >= 0)
            return song;
    }
    if (line.isEmpty() || line.front() == u'/')
        return -1;
    return exactOrFirstWithPrefix(line, note);
}

size_t SongIndex::lowerBound(std::u16string_view text) const
{
    const Key key = _key(text);
    size_t lo = 0, count = names_.size();
    while (count > 0) {
        const size_t half = count / 2;
        const size_t mid = lo + half;
        const bool less = keys_[mid] != key ? keys_[mid] < key : name(mid).compare(text) < 0;
        if (less) {
            lo = mid + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return lo;
}

int SongIndex::bareName(std::u16string_view text) const
{
    if (text.empty())
        return -1;
    const quint32 hash = _hash(text);
    for (size_t slot = hash & bareMask_;; slot = (slot + 1) & bareMask_) {
        const Bare& b = bare_[slot];
        if (b.name < 0)
            return -1;
        if (b.hash == hash && _base(name(size_t(b.name))) == text)
            return b.song;
    }
}

int SongIndex::exact(QStringView line) const
{
    const std::u16string_view text = _view(line);
    const size_t at = lowerBound(text);
    if (at == names_.size() || name(at) != text)
        return -1;
    return byName_[at];
}

// One search serves both: the run of names that begin with the line starts with the name
// that equals it, if there is one.
int SongIndex::exactOrFirstWithPrefix(QStringView line, LineNote* note) const
{
    const std::u16string_view prefix = _view(line);
    // Most lines are a file name without its extension. Where every name has an extension, a
    // line without a dot is no whole name, and the table of names without extensions answers
    // it before any search.
    const bool mayBeWhole = !allDotted_ || prefix.find(u'.') != std::u16string_view::npos;
    if (!mayBeWhole) {
        if (const int song = bareName(prefix); song >= 0)
            return song;
    }
    const size_t lo = lowerBound(prefix);
    if (lo < names_.size() && name(lo) == prefix)
        return byName_[lo];
    if (const int song = mayBeWhole ? bareName(prefix) : -1; song >= 0)
        return song;
    size_t hi = lo;
    while (hi < names_.size() && name(hi).starts_with(prefix)) {
        if (hi - lo == 64) { // a long run: find its end by halves
            hi = size_t(std::partition_point(
                            names_.begin() + qsizetype(hi), names_.end(),
                            [&](const QString& a) { return _view(a).starts_with(prefix); }) -
                        names_.begin());
            break;
        }
        ++hi;
    }
    if (lo == hi)
        return -1;
    const int song = smallestIn(lo, hi);
    if (note && hi - lo > 1) {
        note->byPrefix = true;
        note->sharingCount = int(hi - lo);
        for (size_t i = lo; i < hi; ++i) {
            if (byName_[i] == song)
                note->sharing.prepend(names_[i]);
            else if (note->sharing.size() < 5)
                note->sharing.append(names_[i]);
        }
        if (note->sharing.size() > 5)
            note->sharing.removeLast();
    }
    return song;
}

int SongIndex::smallestIn(size_t begin, size_t end) const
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
