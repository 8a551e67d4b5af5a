#pragma once

// The song file whose name is nearest a setlist line that names no song: the check of a library
// suggests it as what the line meant.

#include "core/library/data_layer.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace check {

// The song file names of a library, case-folded once and indexed by their runs of three
// characters, for looking up many lines. Safe to use from several threads at once.
class NameIndex {
public:
    explicit NameIndex(const QList<SetlistItemPtr>& songs);

    // The song file whose name (with or without its extension) is nearest the text, ignoring
    // case, when one is near enough to be a misspelling or a renamed file; empty otherwise. Of
    // names equally near, the first in code-unit order. A set stop flag ends the search early,
    // with nothing found.
    QString nearest(QStringView text, const std::atomic<bool>* stop = nullptr) const;
    // The same answer found by comparing the text with every name in turn: what nearest() must
    // always agree with, and what it falls back on for texts too short to split.
    QString nearestByScan(QStringView text, const std::atomic<bool>* stop = nullptr) const;

private:
    // For each kind of character (each letter and digit, the others sharing the rest), whether
    // a text holds it at least once, twice, three and four times: a bit in each word.
    using Letters = std::array<quint64, 4>;
    struct Entry {
        QString full;
        QString base;
        Letters fullLetters;
        Letters baseLetters;
        const QString* fileName;
    };
    class Search;

    quint32 bucketOf(QStringView trigram) const;
    QString scan(Search& search, const std::atomic<bool>* stop) const;

    std::vector<Entry> entries_;
    // For each bucket of runs of three characters, the entries (in ascending order, each once)
    // whose name holds a run of that bucket: the entries of bucket b are
    // postings_[starts_[b]] up to postings_[starts_[b + 1]].
    std::vector<quint32> starts_;
    std::vector<quint32> postings_;
    int bucketBits_ = 0;
};

} // namespace check
