#pragma once

// The text of song and setlist files: lines, white space, directives and numbers.

#include "core/library/figures.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

// The integer of a text, or 0 when the text is not one (see the song file format).
qint64 toInt(QStringView text);

// Reading of song and setlist text, exposed for the tests and the command-line tool.
namespace songfile {

// White space removed at both ends of every line of song and setlist files.
bool isTrimSpace(char16_t c);
QStringView trimmed(QStringView text);

// Text of a file as UTF-8, each maximal malformed subsequence replaced by one U+FFFD.
QString decodeUtf8(QByteArrayView bytes);

// Splits at LF, CRLF or a lone CR; a line end at the very end adds no empty line.
QList<QStringView> splitLines(QStringView text);

// The lines of a text one at a time, split as splitLines splits them, without a list of them:
// a file of millions of short lines costs no more than its text.
class Lines {
public:
    explicit Lines(QStringView text) : text_(text) {}
    // The next line, or nothing at the end.
    std::optional<QStringView> next();
    // The line that next() gives, without moving on.
    std::optional<QStringView> peek() const;

private:
    qsizetype endOfLine() const;
    QStringView text_;
    qsizetype at_ = 0;
    // Where the line at at_ ends, once peek() or next() has found it (-1: not yet): the reader
    // of a setlist peeks at every line it then takes.
    mutable qsizetype end_ = -1;
};

// What one song file says about itself.
struct SongFields {
    QString title;
    QString artist;
    QString color;
    qint64 duration = 0;
    qint64 tempo = 0;
    qint64 energy = 0;
    QStringList books;
    // Musical facts that the lists and the printout show as optional columns.
    QString key;
    qint64 capo = 0;
    QString time; // the time signature, as written
};
// How song files are read. Off, everything is read as the song file format says; fullChordPro
// reads them as ChordPro is written in the wild: {meta: NAME VALUE} lines, durations with hours,
// and files in UTF-16 (with a byte-order mark) or Windows-1252.
struct ReadOptions {
    bool fullChordPro = false;
};
// Texts that many songs of a library repeat (artists, colours, keys, times, books), one copy
// each, found from a view of the text without making a string of it first. For one thread.
class SharedTexts {
public:
    // The shared copy of text; "" for an empty text.
    QString get(QStringView text);

private:
    QHash<QStringView, QString> texts_; // each key views the characters of its value
};

// With shared, the texts that songs repeat are taken from there.
SongFields parseSong(QByteArrayView utf8, const ReadOptions& options = {},
                     SharedTexts* shared = nullptr);
SongFields parseSong(QStringView text, const ReadOptions& options = {});
// The text of a song file as parseSong reads it: UTF-8, or with fullChordPro, UTF-16 (with a
// byte-order mark) or Windows-1252 when the bytes are not UTF-8.
QString decodeSongText(QByteArrayView bytes, const ReadOptions& options = {});
// The extensions of song files, with their dots, in lower case.
QList<QLatin1StringView> songExtensions(const ReadOptions& options);

// The value of a directive line such as {title: X}, or nothing when the (trimmed) line is not
// that directive. keywords lists the accepted spellings in lower case.
std::optional<QStringView> directiveValue(QStringView line,
                                          std::initializer_list<QLatin1StringView> keywords);

// Whether a directive's keyword is the given lower-case one. Keywords match in any case, but only
// ASCII letters fold: nothing beyond ASCII maps onto an ASCII letter. An empty one never matches.
bool keywordIs(QStringView keyword, QLatin1StringView lower);

// m:ss or seconds; with hours, h:mm:ss reads as such (else only the first colon counts).
qint64 parseDuration(QStringView value, bool withHours = false);

// Whether a text holds a character that ends a line in ECMAScript (CR, LF, U+2028, U+2029).
bool hasLineTerminator(QStringView text);

// The positions of the texts in the order of the texts (UTF-16 code units), equal texts in the
// order of their positions, which is what a stable sort gives.
std::vector<int> orderTexts(const std::vector<QStringView>& texts);
// The positions 0 to n - 1 in the order of their texts, as orderTexts gives them.
template <typename TextAt> std::vector<int> orderByText(qsizetype n, TextAt&& textAt)
{
    std::vector<QStringView> texts;
    texts.reserve(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        texts.push_back(textAt(i));
    return orderTexts(texts);
}

// The file name without its extension ("a.b.pro" gives "a.b"; ".cho" has none).
QString baseName(const QString& fileName);
// The lower-cased extension with its dot, or "" when there is none.
QString extension(const QString& fileName);

} // namespace songfile
