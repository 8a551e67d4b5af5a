// Directive lines, numbers and line splitting of song files.
#include "core/library/data_layer.h"
#include "core/library/folder_reader.h"
#include "test_files.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <limits>
#include <numeric>

using namespace songfile;

// The tests go from single pieces (one directive, a number, a duration, a line end, a byte
// sequence) to parseSong, which must give the same results for whole texts. Several slots
// therefore check a helper and then the same value through parseSong or _readFile.
class TestSongText : public QObject {
    Q_OBJECT
private slots:
    void titleLines_data();
    void titleLines();
    void parseSongFields();
    void directiveLines_data();
    void directiveLines();
    void directiveLinesAtRandom();
    void sharedTexts();
    void musicalDirectives_data();
    void musicalDirectives();
    void fullChordPro_data();
    void fullChordPro();
    void toIntValues_data();
    void toIntValues();
    void durations_data();
    void durations();
    void readFileLines_data();
    void readFileLines();
    void malformedUtf8_data();
    void malformedUtf8();
    void fileNameParts_data();
    void fileNameParts();
    void textOrder_data();
    void textOrder();
};

// The lines go to directiveValue untrimmed, so the rows state exactly what may stand inside and
// around the braces. Where matches is false, the value column is not compared for the matcher.
void TestSongText::titleLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<QString>("value");

    QTest::newRow("plain") << "{title: X}" << true << "X";
    QTest::newRow("capitalised key") << "{Title: X}" << true << "X";
    QTest::newRow("upper case, no blank") << "{TITLE:X}" << true << "X";
    QTest::newRow("short key") << "{t: X}" << true << "X";
    // Blanks are allowed after the colon but not around the keyword.
    QTest::newRow("blank before key") << "{ title: X}" << false << "";
    QTest::newRow("blank before colon") << "{title : X}" << false << "";
    QTest::newRow("text after brace") << "{title: X} extra" << false << "";
    // The value runs to the last brace, which must end the line.
    QTest::newRow("brace inside value") << "{title: a}b}" << true << "a}b";
    // A value needs at least one character, so this line is no directive at all and would not
    // clear an earlier title.
    QTest::newRow("empty value") << "{title:}" << false << "";
    // Trimming may not use up the whole value: one character has to remain. With several
    // white-space characters, it is the last one, as the next row shows.
    QTest::newRow("one blank is the value") << "{title: }" << true << " ";
    QTest::newRow("tab and blank: the last one") << "{title:\t }" << true << " ";
    QTest::newRow("white space around value") << "{title:   A  B \t}" << true << "A  B";
    QTest::newRow("no-break spaces are \\s")
        << QString::fromUtf16(u"{title:\u00A0X\u3000}") << true << "X";
    // U+0085 is trimmed from lines but is not white space to the directive pattern.
    QTest::newRow("NEL stays in the value") << QString::fromUtf16(u"{title:\u0085X\u0085}") << true
                                            << QString::fromUtf16(u"\u0085X\u0085");
    // U+2028 can be trimmed from the ends of a value but cannot be part of one.
    QTest::newRow("line separator in value")
        << QString::fromUtf16(u"{title: a\u2028b}") << false << "";
    QTest::newRow("line separator around value")
        << QString::fromUtf16(u"{title:\u2028 ab \u2029}") << true << "ab";
    QTest::newRow("only a line separator") << QString::fromUtf16(u"{title:\u2028}") << false << "";
    // The separator cannot be the one character that must remain, so the blank before it becomes
    // the value.
    QTest::newRow("blank then line separator")
        << QString::fromUtf16(u"{title: \u2028}") << true << " ";
    QTest::newRow("non-ASCII letter is no key letter")
        << QString::fromUtf16(u"{tıtle: X}") << false << "";
    // The first colon ends the keyword; later ones belong to the value.
    QTest::newRow("colon in value") << "{title: 3:45}" << true << "3:45";
    QTest::newRow("other keyword") << "{titles: X}" << false << "";
    QTest::newRow("no closing brace") << "{title: X" << false << "";
}

void TestSongText::titleLines()
{
    QFETCH(QString, line);
    QFETCH(bool, matches);
    QFETCH(QString, value);
    const auto got = directiveValue(line, {QLatin1StringView("title"), QLatin1StringView("t")});
    QCOMPARE(got.has_value(), matches);
    if (matches)
        QCOMPARE(got->toString(), value);
    // The whole-file parser agrees with the single-line matcher.
    QCOMPARE(parseSong(line).title, matches ? value : QString());
}

void TestSongText::parseSongFields()
{
    // One text mixes a byte order mark, CR LF, LF and a lone CR, so the fields below depend on all
    // three line ends being recognised.
    const QString text = QString::fromUtf16(u"\uFEFF{title: First}\r\n"
                                            u"{subtitle: Y}\n"
                                            u"  {title: Second}  \r"
                                            u"{st: Z}\n"
                                            u"{duration: 3:45}\n"
                                            u"{tempo: 120}\n"
                                            u"{tempo: fast}\n"
                                            u"{energy: 0x4}\n"
                                            u"{color: R}\n"
                                            u"{book: Rock}\n"
                                            u"{book: rock}\n"
                                            u"{book: Rock}\n"
                                            u"{colour: g}\n"
                                            u"[G]some {title: not a directive} chords\n");
    const SongFields f = parseSong(text);
    // The later title wins, and the blanks around its directive do not matter. The one after the
    // chord is not alone on its line and is ignored.
    QCOMPARE(f.title, "Second");
    // Both "subtitle" and its short form "st" fill the artist, and the later line replaces Y.
    QCOMPARE(f.artist, "Z");
    // 3 * 60 + 45.
    QCOMPARE(f.duration, 225);
    QCOMPARE(f.tempo, 0); // a later line that is no number resets it
    QCOMPARE(f.energy, 4);
    // "colour" is a different keyword, so the later line leaves R in place.
    QCOMPARE(f.color, "R");
    // Unlike the other fields, books add up: file order, letter case and repeats are all kept.
    QCOMPARE(f.books, QStringList({"Rock", "rock", "Rock"}));

    const SongFields artistKeys = parseSong(u"{artist: A}\n{ARTIST : B}");
    // The blank before the colon makes the second line no directive, so it does not replace A.
    QCOMPARE(artistKeys.artist, "A");

    // White space beyond ASCII around a directive, and bytes that are not UTF-8 inside one.
    QCOMPARE(parseSong(QString::fromUtf16(u"\u3000\u0085{color: g}\u2003")).color, "g");
    QCOMPARE(parseSong(QByteArrayView("{title: a\xFF}\r\n")).title, QString::fromUtf16(u"a\uFFFD"));
}

// Only lines holding a brace can be directives: the scan goes from brace to brace.
void TestSongText::directiveLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("title");
    const QByteArray longValue(300, 'a');
    // The search for a closing brace must stop at the line end, or the unclosed brace would
    // swallow the title on the next line.
    QTest::newRow("brace ends the line before") << QByteArray("x {\n{title: T}") << "T";
    QTest::newRow("braces in lyrics before") << QByteArray("a {b} {c}\n{title: T}\n") << "T";
    QTest::newRow("after a lone CR") << QByteArray("lyrics\r{title: T}\rmore") << "T";
    QTest::newRow("after CR LF") << QByteArray("a{\r\n{title: T}\r\n") << "T";
    QTest::newRow("brace last in the file") << QByteArray("{title: T}\n{") << "T";
    // The second brace belongs to the value; looking for a new directive from there would lose the
    // title.
    QTest::newRow("brace inside a directive's line") << QByteArray("{title: a{b}\n[G]x{") << "a{b";
    QTest::newRow("text before the brace") << QByteArray("x {title: T}\n") << "";
    // The bytes C2 A0 are a no-break space and are trimmed like a blank. In the next row C3 A9 is
    // a letter, so the directive is not alone on its line.
    QTest::newRow("no-break space before the brace")
        << QByteArray("[G]a{\n\xC2\xA0{title: T}\xC2\xA0\n") << "T";
    QTest::newRow("letters beyond ASCII around it")
        << QByteArray("\xC3\xA9{title: T}\xC3\xA9") << "";
    QTest::newRow("value beyond ASCII")
        << QByteArray("{title: \xC3\xA9t\xC3\xA9}") << "\u00e9t\u00e9";
    // 8 bytes of "{title: ", 247 letters and the closing brace make 256. The next row has 309
    // bytes, so lengths on both sides of that size are covered.
    QTest::newRow("a line of 256 bytes")
        << "{title: " + QByteArray(247, 'b') + "}" << QString(247, u'b');
    QTest::newRow("a longer line") << "{title: " + longValue + "}\n" << QString(longValue);
    // The length is given because the literal holds NUL bytes and would otherwise end at the first
    // one. For the same reason the expected text states its 3 units.
    QTest::newRow("NUL bytes") << QByteArray("\0{title: T}\n{title: a\0b}", 24)
                               << QString::fromUtf16(u"a\u0000b", 3);
}

void TestSongText::directiveLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    QCOMPARE(parseSong(QByteArrayView(bytes)).title, title);
}

// Texts of braces, line ends and letters in any order read as their lines do one by one.
void TestSongText::directiveLinesAtRandom()
{
    // Whole openings such as "{title: " are among the pieces because single letters would seldom
    // form a directive. The others bring in the three line ends, white space and letters of two
    // bytes, and a byte that is not valid UTF-8.
    const QList<QByteArray> pieces = {"{",    "}",        "title", "t",        ":",   " ",
                                      "\n",   "\r",       "\r\n",  "\xC2\xA0", "x",   "\xC3\xA9",
                                      "{t: ", "{title: ", "}\n",   "\t",       "\xFF"};
    QRandomGenerator rng(7);
    for (int round = 0; round < 20000; ++round) {
        QByteArray bytes;
        // The upper bound is exclusive, so a text has 1 to 23 pieces.
        for (int n = rng.bounded(1, 24); n > 0; --n)
            bytes += pieces[rng.bounded(int(pieces.size()))];
        QString expected;
        const QString text = decodeUtf8(bytes);
        // The slow way to the same answer: decode everything, split, trim and match line by line.
        // A later match overwrites an earlier one, as in parseSong.
        for (QStringView line : splitLines(text)) {
            if (const auto value = directiveValue(
                    trimmed(line), {QLatin1StringView("title"), QLatin1StringView("t")}))
                expected = value->toString();
        }
        // Percent encoding keeps line ends, blanks and invalid bytes readable in the failure
        // message, so the text can be rebuilt from it.
        QVERIFY2(parseSong(QByteArrayView(bytes)).title == expected, bytes.toPercentEncoding());
    }
}

void TestSongText::sharedTexts()
{
    SharedTexts shared;
    const QString text = "The Band";
    const QString first = shared.get(text);
    QCOMPARE(first, text);
    QVERIFY(!first.isSharedWith(text)); // a copy of its own, not the caller's string
    // isSharedWith compares the storage, not the characters: a second request for an equal text
    // must return the string already held, even when asked through a view of other memory.
    QVERIFY(shared.get(QStringView(u"The Band")).isSharedWith(first));
    // Texts that differ in case stay separate, so no song takes on the spelling of another.
    QVERIFY(!shared.get(u"The band").isSharedWith(first));
    // A null view is accepted and gives an empty string.
    QCOMPARE(shared.get(QStringView()), QString());
    // Songs read with one set of texts share their artists.
    const SongFields a = parseSong(QByteArrayView("{artist: X}\n{key: G}"), {}, &shared);
    // The two files name their fields in opposite order, so sharing cannot depend on where a text
    // stood in its file.
    const SongFields b = parseSong(QByteArrayView("{key: G}\n{artist: X}"), {}, &shared);
    QVERIFY(a.artist.isSharedWith(b.artist));
    QVERIFY(a.key.isSharedWith(b.key));
}

// Expected values of fields that the text does not set are an empty key or time and a capo of 0.
void TestSongText::musicalDirectives_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<qint64>("capo");
    QTest::addColumn<QString>("time");
    QTest::newRow("none") << "{title: A}\n"
                          << "" << qint64(0) << "";
    QTest::newRow("all three") << "{key: Am}\n{capo: 3}\n{time: 6/8}\n"
                               << "Am" << qint64(3) << "6/8";
    QTest::newRow("keywords in any case") << "{KEY: F#}\n{Capo: 2}\n{TiMe: 3/4}"
                                          << "F#" << qint64(2) << "3/4";
    QTest::newRow("last line wins") << "{key: C}\n{key: D}\n{time: 4/4}\n{time: 2/2}"
                                    << "D" << qint64(0) << "2/2";
    QTest::newRow("capo as tempo: hex") << "{capo: 0x2}"
                                        << "" << qint64(2) << "";
    // The last line counts even when it is not a number: it resets the capo to 0 instead of
    // leaving 2.
    QTest::newRow("capo not a number") << "{capo: 2}\n{capo: second fret}"
                                       << "" << qint64(0) << "";
    QTest::newRow("blanks around values") << "  {key:   Bb  }  \r\n{time:\t12/8}"
                                          << "Bb" << qint64(0) << "12/8";
    // By contrast, an empty value makes the line no directive, so the earlier key stays.
    QTest::newRow("an empty value is no directive") << "{key: G}\n{key:}"
                                                    << "G" << qint64(0) << "";
    QTest::newRow("other keywords") << "{keys: G}\n{k: G}\n{capos: 1}\n{tempo: 3/4}"
                                    << "" << qint64(0) << "";
    QTest::newRow("not alone on its line") << "[G]x {key: G}"
                                           << "" << qint64(0) << "";
}

void TestSongText::musicalDirectives()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(qint64, capo);
    QFETCH(QString, time);
    // The same from the text and from the bytes of a file.
    for (const SongFields& f :
         {parseSong(QStringView(text)), parseSong(QByteArrayView(text.toUtf8()))}) {
        QCOMPARE(f.key, key);
        QCOMPARE(f.capo, capo);
        QCOMPARE(f.time, time);
    }
}

// Each row gives one field as text twice: off is what plain reading finds, on what reading with
// ReadOptions{true} finds. Numbers that are not set read as "0".
void TestSongText::fullChordPro_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("field"); // title, artist, duration, tempo, key, capo, time, book
    QTest::addColumn<QString>("off");
    QTest::addColumn<QString>("on");
    // In a meta directive the name inside the value says which field is set; a blank ends the name
    // here, a colon in the next row. Plain reading ignores the line.
    QTest::newRow("meta with a blank") << QByteArray("{meta: title Amazing Grace}") << "title"
                                       << ""
                                       << "Amazing Grace";
    QTest::newRow("meta with a colon") << QByteArray("{meta: artist: J. Newton}") << "artist"
                                       << ""
                                       << "J. Newton";
    QTest::newRow("meta keyword in any case") << QByteArray("{META: Key F}") << "key"
                                              << ""
                                              << "F";
    QTest::newRow("meta capo as tempo") << QByteArray("{meta: capo 0x3}") << "capo"
                                        << "0"
                                        << "3";
    QTest::newRow("meta subtitle") << QByteArray("{meta: subtitle Trad.}") << "artist"
                                   << ""
                                   << "Trad.";
    QTest::newRow("meta book") << QByteArray("{meta: book Hymns}") << "book"
                               << ""
                               << "Hymns";
    QTest::newRow("meta without a value") << QByteArray("{meta: title}") << "title"
                                          << ""
                                          << "";
    QTest::newRow("meta of an unknown name") << QByteArray("{meta: composer X}") << "artist"
                                             << ""
                                             << "";
    // Both forms set the same field, so the order in the file decides. In the next row the meta
    // line comes last, and off and on differ.
    QTest::newRow("a later directive wins") << QByteArray("{meta: title A}\n{title: B}") << "title"
                                            << "B"
                                            << "B";
    QTest::newRow("a later meta wins") << QByteArray("{title: B}\n{meta: title A}") << "title"
                                       << "B"
                                       << "A";
    // Plain reading splits at the first colon: 1 minute, and "02:03" is no number and counts as 0,
    // so 60. With the option it is 1 * 3600 + 2 * 60 + 3 = 3723.
    QTest::newRow("hours") << QByteArray("{duration: 1:02:03}") << "duration"
                           << "60"
                           << "3723";
    QTest::newRow("minutes") << QByteArray("{duration: 3:45}") << "duration"
                             << "225"
                             << "225";
    QTest::newRow("meta duration") << QByteArray("{meta: duration 2:00}") << "duration"
                                   << "0"
                                   << "120";
    // FE FF is the byte order mark, followed by six characters of two bytes: 14 in all. The length
    // is stated because of the zero bytes.
    QTest::newRow("UTF-16 big-endian") << QByteArray("\xFE\xFF\0{\0t\0:\0 \0\xE9\0}", 14) << "title"
                                       << "" << QString::fromUtf16(u"\u00e9");
    // None of the three bytes is valid UTF-8 here, so plain reading gives a replacement character
    // for each; the option reads them as €, an en dash and ü.
    QTest::newRow("Windows-1252") << QByteArray("{title: \x80 \x96 \xFC}") << "title"
                                  << QString::fromUtf16(u"\uFFFD \uFFFD \uFFFD")
                                  << QString::fromUtf16(u"\u20ac \u2013 \u00fc");
    // Bytes that are valid UTF-8 must not be read as Windows-1252, where C3 BC would become two
    // characters.
    QTest::newRow("valid UTF-8 stays")
        << QByteArray("{title: \xC3\xBC}") << "title" << QString::fromUtf16(u"\u00fc")
        << QString::fromUtf16(u"\u00fc");
}

void TestSongText::fullChordPro()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, field);
    QFETCH(QString, off);
    QFETCH(QString, on);
    // Turns the field named by the row into text, so one column type serves strings, numbers and
    // the list of books.
    const auto value = [&](const SongFields& f) {
        if (field == "title")
            return f.title;
        if (field == "artist")
            return f.artist;
        if (field == "key")
            return f.key;
        if (field == "book")
            return f.books.join(',');
        if (field == "capo")
            return QString::number(f.capo);
        // A name not matched above ends up reading the tempo, so a row for another field needs its
        // own branch first.
        return QString::number(field == "duration" ? f.duration : f.tempo);
    };
    QCOMPARE(value(parseSong(QByteArrayView(bytes))), off);
    QCOMPARE(value(parseSong(QByteArrayView(bytes), ReadOptions{true})), on);
}

// A text that is not entirely one number gives 0, which callers cannot tell from a real 0.
void TestSongText::toIntValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 min = std::numeric_limits<qint64>::min();

    QTest::newRow("plain") << "120" << qint64(120);
    QTest::newRow("trimmed") << QString::fromUtf16(u" \t120\u00A0") << qint64(120);
    QTest::newRow("signs") << "-7" << qint64(-7);
    QTest::newRow("plus") << "+7" << qint64(7);
    QTest::newRow("hex") << "0x1F" << qint64(31);
    QTest::newRow("hex upper, signed") << "-0X10" << qint64(-16);
    QTest::newRow("hex without digits") << "0x" << qint64(0);
    // The whole text has to be the number; digits at its start are not enough.
    QTest::newRow("unit after number") << "120 bpm" << qint64(0);
    QTest::newRow("inner blank") << "1 2" << qint64(0);
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("sign only") << "-" << qint64(0);
    QTest::newRow("decimal point") << "4.5" << qint64(0);
    // Arabic-Indic digits: only ASCII digits count.
    QTest::newRow("non-ASCII digits") << QString::fromUtf16(u"\u0661\u0662") << qint64(0);
    QTest::newRow("largest") << "9223372036854775807" << max;
    // The smallest value has a magnitude one above the largest, so reading the digits as a
    // positive number first and then negating would overflow.
    QTest::newRow("smallest") << "-9223372036854775808" << min;
    // Too large gives 0 here, neither a clamped nor a wrapped value. Durations clamp instead.
    QTest::newRow("one too large") << "9223372036854775808" << qint64(0);
    // This is 2^63, which must not turn into a negative number through its top bit.
    QTest::newRow("hex too large") << "0x8000000000000000" << qint64(0);
    QTest::newRow("huge") << "99999999999999999999999" << qint64(0);
}

void TestSongText::toIntValues()
{
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QCOMPARE(toInt(text), value);
}

void TestSongText::durations_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<qint64>("seconds");
    QTest::newRow("m:ss") << "3:45" << qint64(225);
    QTest::newRow("seconds") << "225" << qint64(225);
    // A missing part counts as 0, on either side of the colon.
    QTest::newRow("minutes only") << "3:" << qint64(180);
    QTest::newRow("seconds only") << ":45" << qint64(45);
    // The split is at the first colon; "02:03" is no number, so just the 1 minute is left.
    QTest::newRow("two colons") << "1:02:03" << qint64(60);
    // The parts are trimmed as numbers are, so the blank does no harm.
    QTest::newRow("blank after colon") << "3: 45" << qint64(225);
    QTest::newRow("text") << "abc" << qint64(0);
    // Huge values clamp instead of overflowing.
    QTest::newRow("huge minutes") << "999999999999999999:59" << std::numeric_limits<qint64>::max();
    QTest::newRow("huge negative minutes")
        << "-999999999999999999:-59" << std::numeric_limits<qint64>::min();
}

void TestSongText::durations()
{
    QFETCH(QString, value);
    QFETCH(qint64, seconds);
    QCOMPARE(parseDuration(value), seconds);
    // The directive has to give what the function gives, clamped values included.
    QCOMPARE(parseSong(QStringLiteral("{duration: %1}").arg(value)).duration, seconds);
}

void TestSongText::readFileLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    // An empty file has no lines, whereas a single line end makes one empty line.
    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("one line end") << QByteArray("\n") << QStringList({""});
    QTest::newRow("final line end adds nothing") << QByteArray("a\nb\n") << QStringList({"a", "b"});
    QTest::newRow("no final line end") << QByteArray("a\nb") << QStringList({"a", "b"});
    // CR LF is one line end, but LF CR is two, with an empty line between c and d.
    QTest::newRow("mixed ends") << QByteArray("a\r\nb\rc\n\rd")
                                << QStringList({"a", "b", "c", "", "d"});
    // The first CR ends "a"; the CR LF after it ends an empty line.
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringList({"a", "", "b"});
    QTest::newRow("malformed UTF-8") << QByteArray("caf\xC3\xA9 \xFF!")
                                     << QStringList({QString::fromUtf16(u"caf\u00E9 \uFFFD!")});
}

void TestSongText::readFileLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    const QString path = dir.filePath("f.cho");
    writeBytes(path, bytes);
    const auto got = _readFile(path);
    // Must come before the dereference below: when it fails, QVERIFY returns from the test.
    QVERIFY(got);
    QCOMPARE(*got, lines);
}

void TestSongText::malformedUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // One U+FFFD for each maximal part of a sequence that could have begun a character.
    QTest::newRow("valid") << QByteArray("\xE2\x82\xAC \xF0\x9F\x98\x80")
                           << QString::fromUtf16(u"\u20AC \U0001F600");
    QTest::newRow("truncated three-byte")
        << QByteArray("a\xE2\x82") << QString::fromUtf16(u"a\uFFFD");
    // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
    // the \x82 escape.
    QTest::newRow("truncated before a letter") << QByteArray("a\xE2\x82"
                                                             "b")
                                               << QString::fromUtf16(u"a\uFFFDb");
    QTest::newRow("truncated four-byte at the end")
        << QByteArray("c\xF0\x9F\x98") << QString::fromUtf16(u"c\uFFFD");
    // The lead byte E2 cannot continue the sequence begun by F0 9F, so it starts a new one: two
    // parts, two replacements.
    QTest::newRow("two truncated in a row")
        << QByteArray("\xF0\x9F\xE2\x82") << QString::fromUtf16(u"\uFFFD\uFFFD");
    QTest::newRow("lone continuation bytes")
        << QByteArray("\x80\xBF") << QString::fromUtf16(u"\uFFFD\uFFFD");
    QTest::newRow("never a lead byte")
        << QByteArray("\xFF\xC0") << QString::fromUtf16(u"\uFFFD\uFFFD");
    // C0 cannot begin a character, and after E0 the next byte must be at least A0. No two bytes
    // here form a valid beginning, so 2 + 3 bytes give 5 replacements.
    QTest::newRow("overlong") << QByteArray("\xC0\x80\xE0\x80\x80")
                              << QString(5, QChar::ReplacementCharacter);
    // After ED the next byte may be at most 9F, so A0 does not continue it and the bytes are
    // replaced one by one.
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80")
                               << QString(3, QChar::ReplacementCharacter);
    // After F4 the next byte may be at most 8F; 90 would go past U+10FFFF, so four bytes give four
    // replacements.
    QTest::newRow("beyond U+10FFFF")
        << QByteArray("\xF4\x90\x80\x80") << QString(4, QChar::ReplacementCharacter);
    // A properly encoded U+FFFD is an ordinary character and must come out once, not as three
    // errors.
    QTest::newRow("replacement character itself")
        << QByteArray("\xEF\xBF\xBD") << QString(1, QChar::ReplacementCharacter);
}

void TestSongText::malformedUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeUtf8(bytes), text);
    // The same in a directive of a song file, and in a line as a file is read.
    QCOMPARE(parseSong(QByteArrayView("{title: <" + bytes + ">}\n")).title, "<" + text + ">");
    QTemporaryDir dir;
    // The bytes stand once before a line end and once at the end of the file, so a truncated
    // sequence must neither take in the LF nor be dropped at the end.
    writeBytes(dir.filePath("f.txt"), bytes + "\n" + bytes);
    QCOMPARE(*_readFile(dir.filePath("f.txt")), QStringList({text, text}));
}

void TestSongText::fileNameParts_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("base");
    QTest::newRow("plain") << "Autumn.chopro"
                           << ".chopro"
                           << "Autumn";
    QTest::newRow("two dots") << "a.b.pro"
                              << ".pro"
                              << "a.b";
    // The extension is given in lower case, for comparing; the base keeps its spelling.
    QTest::newRow("upper case") << "SONG.CHO"
                                << ".cho"
                                << "SONG";
    // A dot at the very start begins no extension, so the whole name is the base and the base is
    // not empty.
    QTest::newRow("dot first") << ".cho"
                               << ""
                               << ".cho";
    QTest::newRow("no dot") << "README"
                            << ""
                            << "README";
}

void TestSongText::fileNameParts()
{
    QFETCH(QString, fileName);
    QFETCH(QString, ext);
    QFETCH(QString, base);
    QCOMPARE(extension(fileName), ext);
    QCOMPARE(baseName(fileName), base);
}

// The order of texts by UTF-16 code units, equal texts by position: the order of the song list
// and of the folder listing. Texts that share long beginnings, hold U+0000 or differ only in
// length are where packed comparison keys go wrong.
void TestSongText::textOrder_data()
{
    QTest::addColumn<QStringList>("texts");
    // Built from a QChar because a string literal would end at its zero.
    const QString nul(QChar(0));
    const QString longSame = QString(40, u'x');
    QTest::newRow("empty list") << QStringList{};
    QTest::newRow("plain") << QStringList{"b", "a", "c", "", "ab", "a"};
    // "morning " is 8 units long, so several texts agree in their first 8 and differ later, while
    // "morning" ends one unit earlier.
    QTest::newRow("shared beginnings of 8 and more units") << QStringList{
        "morning heart 7",  "morning heart 12", "morning heart",    "morning ",
        "morning heart 7 ", "morning",          "morning heart 12", "morning hearts"};
    // A key padded with zeros cannot tell "ab" from "ab" followed by U+0000; the shorter text must
    // still come first. The texts of 8 units and more test the same where a key of that size is
    // full.
    QTest::newRow("U+0000 against the end of a text") << QStringList{
        "ab" + nul, "ab", "ab" + nul + nul, "abcdefgh" + nul, "abcdefgh", "abcdefgh" + nul + "x",
        "abcdefghi"};
    // Expected order of positions: 5, then 1, 3, 6 for the equal texts, then 2, 4, and 0 last.
    QTest::newRow("long equal texts keep their positions")
        << QStringList{longSame + "b", longSame,          longSame + "a", longSame,
                       longSame + "a", longSame.left(39), longSame};
    // U+1F600 is stored as D83D DE00, so it sorts before U+FFFD although its code point is higher.
    // The order is Z, a, é, the emoji, U+FFFD.
    QTest::newRow("code units, not characters")
        << QStringList{QString::fromUtf16(u"\U0001F600"), QString::fromUtf16(u"\uFFFD"), "Z", "a",
                       QString::fromUtf16(u"\u00E9")};
}

void TestSongText::textOrder()
{
    QFETCH(QStringList, texts);
    // What a stable sort by QString's operator< gives.
    std::vector<int> expected(size_t(texts.size()));
    std::iota(expected.begin(), expected.end(), 0);
    // Positions are sorted, not texts. Stability keeps equal texts in rising position, which is
    // the tie rule orderByText has to follow.
    std::stable_sort(expected.begin(), expected.end(),
                     [&](int a, int b) { return texts[a] < texts[b]; });
    const std::vector<int> order =
        orderByText(texts.size(), [&](qsizetype i) { return QStringView(texts[i]); });
    QCOMPARE(order, expected);
}

// No application object is created, so tests added here cannot rely on one, for example for an
// event loop.
QTEST_APPLESS_MAIN(TestSongText)
#include "tst_song_text.moc"
