#include "core/library/nearest_name.h"
#include "core/library/song_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

namespace check {

namespace {

// The edit distance of a and b when it is at most limit, else limit + 1. Only the cells within
// limit of the diagonal can hold a distance that small, so each row of the table is worked out
// there only, and the walk stops once a whole row is beyond the limit.
int _boundedDistance(QStringView a, QStringView b, int limit)
{
    if (std::abs(a.size() - b.size()) > limit)
        return limit + 1;
    const int beyond = limit + 1;
    // File names are short: the row lives on the stack unless one is not.
    std::array<int, 256> small;
    std::vector<int> large;
    int* row = small.data();
    if (b.size() >= qsizetype(small.size())) {
        large.resize(size_t(b.size()) + 1);
        row = large.data();
    }
    // Cells right of the band keep "beyond" until the band reaches them.
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[j] = j <= limit ? int(j) : beyond;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        const qsizetype first = std::max<qsizetype>(1, i - limit);
        const qsizetype last = std::min<qsizetype>(b.size(), i + limit);
        int diagonal = row[first - 1];
        // The cell left of the band: the first column, or out of the band and so beyond.
        row[first - 1] = first == 1 ? std::min(int(i), beyond) : beyond;
        int best = row[first - 1];
        const QChar c = a[i - 1];
        for (qsizetype j = first; j <= last; ++j) {
            const int above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (c == b[j - 1] ? 0 : 1)});
            diagonal = above;
            best = std::min(best, row[j]);
        }
        if (best > limit)
            return beyond;
    }
    return std::min(row[b.size()], beyond);
}

// The kind of a character: one for each letter and digit, the other characters sharing the rest.
int _kind(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z')
        return u - u'a';
    if (u >= u'0' && u <= u'9')
        return 26 + (u - u'0');
    return 36 + u % 28;
}

// Which kinds of character a text holds at least once, twice, three and four times.
std::array<quint64, 4> _letters(QStringView text)
{
    std::array<quint8, 64> counts{};
    std::array<quint64, 4> letters{};
    for (QChar c : text) {
        const int kind = _kind(c);
        if (counts[size_t(kind)] < letters.size())
            letters[counts[size_t(kind)]++] |= quint64(1) << kind;
    }
    return letters;
}

// How far apart two texts must be for their letters to differ so: an edit adds one character
// and takes away another at most, so it lessens the kinds and times that one text holds and the
// other lacks by one at most on each side.
int _letterDistance(const std::array<quint64, 4>& a, const std::array<quint64, 4>& b)
{
    int onlyA = 0;
    int onlyB = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        onlyA += std::popcount(a[i] & ~b[i]);
        onlyB += std::popcount(b[i] & ~a[i]);
    }
    return std::max(onlyA, onlyB);
}

constexpr qsizetype runLength = 3;

// Where to cut a text of n characters into pieces of at least three characters so that the
// pieces together hold the fewest names, each piece counting the names of its rarest run
// (names(p) for the run at p): the pieces' beginnings, the last piece's first.
template <typename Names>
std::vector<qsizetype> _cheapestCut(qsizetype n, int pieces, const Names& names)
{
    // cost[j][e]: the fewest names for the first e characters cut into j pieces; cut[j][e] where
    // the last of those pieces begins.
    constexpr quint64 none = std::numeric_limits<quint64>::max();
    const size_t width = size_t(n) + 1;
    std::vector<quint64> cost(size_t(pieces + 1) * width, none);
    std::vector<qsizetype> cut(size_t(pieces + 1) * width, 0);
    cost[0] = 0;
    for (int j = 1; j <= pieces; ++j) {
        for (qsizetype e = runLength * j; e <= n; ++e) {
            quint64 rarest = none;
            for (qsizetype s = e - runLength; s >= runLength * (j - 1); --s) {
                rarest = std::min(rarest, names(s));
                const quint64 before = cost[size_t(j - 1) * width + size_t(s)];
                if (before == none)
                    continue;
                quint64& best = cost[size_t(j) * width + size_t(e)];
                if (before + rarest < best) {
                    best = before + rarest;
                    cut[size_t(j) * width + size_t(e)] = s;
                }
            }
        }
    }
    std::vector<qsizetype> starts;
    for (qsizetype j = pieces, e = n; j > 0; --j) {
        e = cut[size_t(j) * width + size_t(e)];
        starts.push_back(e);
    }
    return starts;
}

} // namespace

// One text looked up: the names are offered to it one by one, in any order, and it keeps the
// nearest. Which name wins does not depend on the order: the nearest, and of those equally near
// the first in code-unit order.
class NameIndex::Search {
public:
    explicit Search(QStringView text)
        : wanted(text.toString().toCaseFolded()),
          // A quarter of the text may be wrong (one letter in four), at least one and at most
          // four.
          limit(std::clamp(int(wanted.size() / 4), 1, 4)), letters_(_letters(wanted)),
          // The whole file name is worth comparing only when the line has an extension too.
          withExtension_(wanted.contains(u'.')), bound_(limit), bestDistance_(limit + 1)
    {
    }

    void consider(const Entry& e)
    {
        int d = distance(e.base, e.baseLetters);
        if (withExtension_)
            d = std::min(d, distance(e.full, e.fullLetters));
        // A file renamed by adding to its name ("01 Wonderwall") still holds the line.
        if (d > limit && wanted.size() >= 4 && bound_ == limit && mayHoldAll(e) &&
            e.base.contains(wanted))
            d = limit;
        if (d < bestDistance_ || (d == bestDistance_ && d <= limit && *e.fileName < *best_)) {
            bestDistance_ = d;
            best_ = e.fileName;
            bound_ = std::min(bound_, d);
        }
    }

    QString result() const { return bestDistance_ <= limit ? *best_ : QString(); }

    const QString wanted;
    const int limit;

private:
    // Once a name is found at some distance, only names as near matter: the bound shrinks, and
    // with it the work for each name.
    int distance(const QString& name, const Letters& nameLetters) const
    {
        if (std::abs(name.size() - wanted.size()) > bound_ ||
            _letterDistance(letters_, nameLetters) > bound_)
            return limit + 1;
        const int d = _boundedDistance(wanted, name, bound_);
        return d > bound_ ? limit + 1 : d;
    }

    // Whether the name is long enough and has the letters to hold the whole text.
    bool mayHoldAll(const Entry& e) const
    {
        if (e.base.size() < wanted.size())
            return false;
        for (size_t i = 0; i < letters_.size(); ++i) {
            if (letters_[i] & ~e.baseLetters[i])
                return false;
        }
        return true;
    }

    const Letters letters_;
    const bool withExtension_;
    int bound_;
    int bestDistance_;
    const QString* best_ = nullptr;
};

NameIndex::NameIndex(const QList<SetlistItemPtr>& songs)
{
    entries_.reserve(size_t(songs.size()));
    qsizetype runs = 0;
    for (const SetlistItemPtr& song : songs) {
        Entry e;
        e.full = song->fileName.toCaseFolded();
        e.base = songfile::baseName(song->fileName).toCaseFolded();
        e.fullLetters = _letters(e.full);
        e.baseLetters = _letters(e.base);
        e.fileName = &song->fileName;
        runs += e.full.size() + e.base.size();
        entries_.push_back(std::move(e));
    }
    // About one bucket for each run in the names: names share most of their runs, so few
    // buckets hold more than one kind of run.
    bucketBits_ = std::clamp(int(std::bit_width(quint64(runs))), 10, 20);
    const size_t buckets = size_t(1) << bucketBits_;
    // Two walks over the names, the first counting and the second filling, each entry once in a
    // bucket however many of its runs fall there.
    std::vector<quint32> last(buckets, std::numeric_limits<quint32>::max());
    const auto forEachBucket = [&](auto&& f) {
        std::fill(last.begin(), last.end(), std::numeric_limits<quint32>::max());
        for (quint32 id = 0; id < quint32(entries_.size()); ++id) {
            for (const QString* name : {&entries_[id].base, &entries_[id].full}) {
                for (qsizetype p = 0; p + runLength <= name->size(); ++p) {
                    const quint32 b = bucketOf(QStringView(*name).sliced(p, runLength));
                    if (last[b] != id) {
                        last[b] = id;
                        f(b, id);
                    }
                }
            }
        }
    };
    starts_.assign(buckets + 1, 0);
    forEachBucket([&](quint32 b, quint32) { ++starts_[b + 1]; });
    for (size_t b = 0; b < buckets; ++b)
        starts_[b + 1] += starts_[b];
    postings_.resize(starts_[buckets]);
    std::vector<quint32> fill(starts_.begin(), starts_.end() - 1);
    forEachBucket([&](quint32 b, quint32 id) { postings_[fill[b]++] = id; });
}

quint32 NameIndex::bucketOf(QStringView trigram) const
{
    const quint64 key = quint64(trigram[0].unicode()) | quint64(trigram[1].unicode()) << 16 |
                        quint64(trigram[2].unicode()) << 32;
    return quint32((key * 0x9E3779B97F4A7C15ull) >> (64 - bucketBits_));
}

QString NameIndex::nearestByScan(QStringView text, const std::atomic<bool>* stop) const
{
    Search search(text);
    return scan(search, stop);
}

QString NameIndex::scan(Search& search, const std::atomic<bool>* stop) const
{
    if (search.wanted.isEmpty())
        return {};
    for (size_t i = 0; i < entries_.size(); ++i) {
        // A cancel must not wait for a walk over tens of thousands of long names.
        if (stop && i % 256 == 0 && *stop)
            return {};
        search.consider(entries_[i]);
    }
    return search.result();
}

QString NameIndex::nearest(QStringView text, const std::atomic<bool>* stop) const
{
    // Split the text into one piece more than the edits allowed: a name within that many edits
    // holds at least one piece untouched, so only the names that hold a piece need comparing.
    // Each piece is looked up by the run of three characters in it that the fewest names hold,
    // and the pieces are cut where those runs are rarest.
    Search search(text);
    const QString& wanted = search.wanted;
    const qsizetype n = wanted.size();
    const int pieces = search.limit + 1;
    if (n < runLength * pieces)
        return scan(search, stop);

    std::vector<quint32> runBucket(size_t(n - runLength + 1));
    for (qsizetype p = 0; p + runLength <= n; ++p)
        runBucket[size_t(p)] = bucketOf(QStringView(wanted).sliced(p, runLength));
    const auto bucketSize = [&](quint32 b) { return quint64(starts_[b + 1] - starts_[b]); };
    const auto names = [&](qsizetype p) { return bucketSize(runBucket[size_t(p)]); };
    const std::vector<qsizetype> starts = _cheapestCut(n, pieces, names);

    // The names that hold a piece are among those that hold each of its runs: the entries of
    // the rarest run that the next rarest runs hold too.
    std::vector<quint32> candidates;
    std::vector<quint32> runs;
    qsizetype e = n;
    for (const qsizetype s : starts) {
        runs.clear();
        for (qsizetype p = s; p + runLength <= e; ++p)
            runs.push_back(runBucket[size_t(p)]);
        std::sort(runs.begin(), runs.end(), [&](quint32 a, quint32 b) {
            return std::pair(bucketSize(a), a) < std::pair(bucketSize(b), b);
        });
        runs.erase(std::unique(runs.begin(), runs.end()), runs.end());
        const size_t from = candidates.size();
        candidates.insert(candidates.end(), postings_.begin() + starts_[runs[0]],
                          postings_.begin() + starts_[runs[0] + 1]);
        for (size_t r = 1; r < std::min<size_t>(runs.size(), 3); ++r) {
            const auto begin = postings_.begin() + starts_[runs[r]];
            const auto end = postings_.begin() + starts_[runs[r] + 1];
            auto at = begin;
            const auto held = std::remove_if(candidates.begin() + qsizetype(from), candidates.end(),
                                             [&](quint32 id) {
                                                 at = std::lower_bound(at, end, id);
                                                 return at == end || *at != id;
                                             });
            candidates.erase(held, candidates.end());
        }
        if (stop && *stop)
            return {};
        e = s;
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (stop && i % 256 == 0 && *stop)
            return {};
        search.consider(entries_[candidates[i]]);
    }
    return search.result();
}

} // namespace check
