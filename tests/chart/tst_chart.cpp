// Charts of song files: reading, the plain-text rendering as golden text, chord names and keys
// moved by semitones, and malformed input.
#include "core/chart/chart_reader.h"
#include "core/chart/chart_text.h"
#include "core/chart/chord.h"
#include "core/chart/transpose.h"
#include "test_files.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace chart;

namespace {

// Even the plain rendering tests pass through transposed() with a shift of 0, so their golden text
// also shows that a zero move leaves the chart's names and layout alone.
QString render(const QByteArray& file, int semitones = 0)
{
    return plainText(transposed(parseChart(file), semitones));
}

} // namespace

// Qt Test runs a slot such as rendering() once for each row that rendering_data() adds, and runs
// slots without a _data partner once. Columns are matched by name and type, so an addColumn and
// its QFETCH have to change together.
class TestChart : public QObject {
    Q_OBJECT
private slots:
    void rendering_data();
    void rendering();
    void transposition_data();
    void transposition();
    void chordNames_data();
    void chordNames();
    void keysReached_data();
    void keysReached();
    void toKey_data();
    void toKey();
    void chordLines_data();
    void chordLines();
    void model();
    void lineEndsAndMarks();
    void malformed_data();
    void malformed();
    void files();
};

// Each expected value is the whole output, so spaces, blank lines and the final newline count.
// Chord names and lyrics share one column grid, which makes the number of spaces part of the test.
void TestChart::rendering_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expected");

    // The sounding key is the written key raised by the capo: G and 2 frets give A. One blank line
    // parts the header from the body.
    QTest::newRow("header") << QByteArray("{title: Copper Road}\n{subtitle: Live}\n"
                                          "{artist: Maren Holt}\n{key: G}\n{capo: 2}\n"
                                          "{tempo: 128}\n{time: 6/8}\n{duration: 4:10}\n\n"
                                          "[G]Go\n")
                            << QString("Copper Road\nLive\nMaren Holt\n"
                                       "Key G \u00B7 Capo 2 (sounds A) \u00B7 Tempo 128 \u00B7 "
                                       "Time 6/8 \u00B7 Duration 4:10\n\nG\nGo\n");
    // The library reads {subtitle} as the artist: the same name is not shown twice.
    QTest::newRow("subtitle as artist")
        << QByteArray("{title: T}\n{st: Maren Holt}\n{artist: Maren Holt}\n{capo: 3}\nla\n")
        << "T\nMaren Holt\nCapo 3\n\nla\n";
    // A directive with a blank value counts as absent. With nothing left to show, the header's
    // separating blank line goes too, and the output starts at the lyric.
    QTest::newRow("blank facts") << QByteArray("{title: }\n{st: }\n{key: }\n{time: }\nLa\n")
                                 << "La\n";
    // A chord stands at the column where its syllable starts: "Swing " is 6 characters, so G is at
    // column 6, and "low, sweet " adds 11, so Am is at column 17.
    QTest::newRow("chord before each syllable")
        << QByteArray("[C]Swing [G]low, sweet [Am]chari[F]ot\n")
        << "C     G          Am   F\nSwing low, sweet chariot\n";
    // Chord names need at least one space between them. Cmaj7 starts at column 2 and is 5 wide, so
    // D can't come before column 8; "Hale" ends at column 4, and four hyphens fill the gap because
    // the word goes on.
    QTest::newRow("chord wider than its syllable, inside a word")
        << QByteArray("Ha[Cmaj7]le[D]lujah\n") << "  Cmaj7 D\nHale----lujah\n";
    // Between words the filler is spaces, not hyphens: Am7 takes columns 0 to 2, so G and "know"
    // move to column 4.
    QTest::newRow("chord wider than its word")
        << QByteArray("[Am7]I [G]know\n") << "Am7 G\nI   know\n";
    QTest::newRow("chord wider at the end of a word")
        << QByteArray("[Dsus4]Go [G]on\n") << "Dsus4 G\nGo    on\n";
    QTest::newRow("chord inside a word that fits")
        << QByteArray("Wal[Em]king home\n") << "   Em\nWalking home\n";
    // The second chord has no syllable of its own, but still needs its column: C is at 2 and G at
    // 4, so two hyphens hold "rd" back.
    QTest::newRow("two chords on one syllable") << QByteArray("wo[C][G]rd\n") << "  C G\nwo--rd\n";
    // Chords past the end of the words keep their columns, while the lyric line loses its trailing
    // spaces.
    QTest::newRow("chords after the last word")
        << QByteArray("Hello [G] [C]\nBye[D]\n") << "      G C\nHello\n   D\nBye\n";
    QTest::newRow("chords only") << QByteArray("[E5] [G5] [A5]\n") << "E5 G5 A5\n";
    QTest::newRow("no chords") << QByteArray("Just words  \n") << "Just words\n";
    // An annotation is laid out like a chord, without its star, and takes up width in the same
    // way.
    QTest::newRow("annotation") << QByteArray("[*Riff]Play [C]now\n") << "Riff C\nPlay now\n";
    // A section without a label is headed by the name of its kind; a label replaces that name. The
    // long and short directive names can be mixed, as {start_of_bridge} closed by {eob} shows.
    QTest::newRow("sections with labels")
        << QByteArray("{sov}\n[C]One\n{eov}\n\n{start_of_chorus: Final}\n[F]Two\n"
                      "{end_of_chorus}\n\n{start_of_bridge}\nThree\n{eob}\n")
        << "Verse\n  C\n  One\n\nFinal\n  F\n  Two\n\nBridge\n  Three\n";
    // Double quotes, single quotes and no quotes are all accepted, and the space after V3 is not
    // part of the label. A label on an end directive changes nothing.
    QTest::newRow("labels as attributes")
        << QByteArray("{start_of_verse label=\"Verse 2\"}\nLa\n{end_of_verse}\n{sov label=V3 }\n"
                      "Lu\n{eov label=\"ignored\"}\n{chorus label='Again'}\n")
        << "Verse 2\n  La\nV3\n  Lu\nAgain\n";
    // A recall looks backwards only. With no chorus before it, just the heading is printed, even
    // though a chorus follows later.
    QTest::newRow("chorus before any chorus")
        << QByteArray("[C]Intro\n{chorus}\n\n{soc}\n[G]La\n{eoc}\n")
        << "C\nIntro\nChorus\n\nChorus\n  G\n  La\n";
    // The nearest chorus before the recall is the one repeated, so Second appears again and First
    // does not.
    QTest::newRow("chorus after two choruses")
        << QByteArray("{soc}\n[C]First\n{eoc}\n{soc}\n[D]Second\n{eoc}\n{chorus}\n")
        << "Chorus\n  C\n  First\nChorus\n  D\n  Second\nChorus\n  D\n  Second\n";
    // A label on the recall replaces the chorus's own label for that repeat only; the lines still
    // come from the chorus.
    QTest::newRow("recall keeps the chorus's label")
        << QByteArray("{soc: Refrain}\nLa\n{eoc}\n{chorus}\n{chorus: Twice}\n")
        << "Refrain\n  La\nRefrain\n  La\nTwice\n  La\n";
    QTest::newRow("comments")
        << QByteArray("{c: Slowly}\n{comment_italic: softly}\n{highlight: Key change}\n"
                      "{sov}\n{ci: whispered}\nLa\n{eov}\n{c:}\n")
        << "Slowly\nsoftly\nKey change\nVerse\n  whispered\n  La\n";
    // Inside a tab nothing but its own end directive is interpreted: comments, # lines, brackets,
    // runs of empty lines and even {eoc} are kept as text. Only trailing spaces go. An unlabelled
    // tab has no heading, and its lines are not indented.
    QTest::newRow("tab holding directive-like lines")
        << QByteArray("{sot}\ne|---0---|   \n{c: not a comment}\n# kept\n\n\n[C]x\n{eoc}\n{eot}\n"
                      "After\n")
        << "e|---0---|\n{c: not a comment}\n# kept\n\n\n[C]x\n{eoc}\nAfter\n";
    QTest::newRow("grid with a label")
        << QByteArray("{start_of_grid: Intro}\n|| G . . . | C . . . ||\n{end_of_grid}\n")
        << "Intro\n|| G . . . | C . . . ||\n";
    QTest::newRow("left out: # lines, unknown directives, facts")
        << QByteArray("# a note\n{title: T}\n{new_page}\n{x_custom: 1}\nLa\n#{c: no}\n")
        << "T\n\nLa\n";
    // Lines holding only spaces or tabs count as empty, and a directive that prints nothing does
    // not break the run. Empty lines at the start and end of the song vanish.
    QTest::newRow("a run of empty lines is one")
        << QByteArray("\n\n[C]One\n\n \n\t\n{new_song_part}\n\nTwo\n\n\n") << "C\nOne\n\nTwo\n";
    QTest::newRow("section without its end")
        << QByteArray("{soc}\n\n[C]La\n\n") << "Chorus\n  C\n  La\n";
    // The late {eov} does not match the open chorus, so it is ignored and "Three" stays indented
    // under Chorus.
    QTest::newRow("section start ends the open one")
        << QByteArray("{sov}\nOne\n{soc}\nTwo\n{eov}\nThree\n")
        << "Verse\n  One\nChorus\n  Two\n  Three\n";
    // In this format the text is kept as it stands: the # line and the run of empty lines survive,
    // though both would be dropped or shortened in a bracketed file.
    QTest::newRow("chords over lyrics")
        << QByteArray("Intro: G  C\n\nG        C         G\nSwing low, sweet chariot\n"
                      "      D7\nComing for\n\n\n# kept\nN.C.\nto carry me home\n")
        << "Intro: G  C\n\nG        C         G\nSwing low, sweet chariot\n      D7\n"
           "Coming for\n\n\n# kept\nN.C.\nto carry me home\n";
    // Tab stops are 8 columns apart: C gets 7 spaces and "ab" gets 6, so G and "cd" both start at
    // column 8. Replacing each tab by a fixed number of spaces would part the chord from its word.
    QTest::newRow("chords over lyrics, tabs expanded")
        << QByteArray("C\tG\nab\tcd\n") << "C       G\nab      cd\n";
}

void TestChart::rendering()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);
    QCOMPARE(render(file), expected);
}

void TestChart::transposition_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("semitones");
    QTest::addColumn<QString>("expected");

    // Both halves of a slash chord move. Layout comes after the move: Bb/D starts at column 3 and
    // is 4 wide, so the next chord and its syllable go to column 8.
    QTest::newRow("slash chords, G up 3 reaches Bb")
        << QByteArray("{key: G}\n[G]a [G/B]b [D/F#]c [Em7]d\n") << 3
        << "Key Bb\n\nBb Bb/D F/A Gm7\na  b    c   d\n";
    // Only the root moves. The "#9" in E7#9 belongs to the quality, so the result is F7#9 and not
    // a shifted ninth.
    QTest::newRow("qualities stay") << QByteArray("[Bm7b5]a [Asus4]b [Cadd9]c [E7#9]d\n") << 1
                                    << "Cm7b5 A#sus4 C#add9 F7#9\na     b      c      d\n";
    QTest::newRow("flat key down to a sharp key")
        << QByteArray("{key: F}\n[F]a [Bb]b [C7]c\n") << -1 << "Key E\n\nE A B7\na b c\n";
    QTest::newRow("sharp key up to a flat key") << QByteArray("{key: E}\n[E]a [A]b [B7]c [C#m]d\n")
                                                << 1 << "Key F\n\nF Bb C7 Dm\na b  c  d\n";
    QTest::newRow("flat key up to a flat key")
        << QByteArray("{key: Eb}\n[Eb]a [Ab]b [Bb]c\n") << 2 << "Key F\n\nF Bb C\na b  c\n";
    QTest::newRow("sharp key down to a sharp key")
        << QByteArray("{key: A}\n[A]a [C#m]b [E]c\n") << -2 << "Key G\n\nG Bm D\na b  c\n";
    QTest::newRow("minor key down to a flat minor key")
        << QByteArray("{key: Em}\n[Em]a [C]b [D]c [B7]d\n") << -2
        << "Key Dm\n\nDm Bb C A7\na  b  c d\n";
    // Without a key, the direction of the move picks the spelling: up gives sharps here, and down
    // gives flats in the next row.
    QTest::newRow("no key, up gives sharps") << QByteArray("[C]a [Bb]b\n") << 1 << "C# B\na  b\n";
    QTest::newRow("no key, down gives flats") << QByteArray("[D]a [A]b\n") << -1 << "Db Ab\na  b\n";
    // "Bridge" starts with a note letter, yet the whole name has to read as a chord before
    // anything moves.
    QTest::newRow("annotations and non-chords stay")
        << QByteArray("[*Riff]a [N.C.]b [x2]c [Bridge]d [C]e\n") << 2
        << "Riff N.C. x2 Bridge D\na    b    c  d      e\n";
    // Moving the chorus and then its repeat again would turn C into E; both must show D.
    QTest::newRow("recalled chorus moves once")
        << QByteArray("{key: C}\n{soc}\n[C]La [G]la\n{eoc}\n{chorus}\n") << 2
        << "Key D\n\nChorus\n  D  A\n  La la\nChorus\n  D  A\n  La la\n";
    // The capo number stays, and the sounding key is worked out from the moved key: G up 2 is A,
    // and capo 2 on A sounds B.
    QTest::newRow("capo with the key reached") << QByteArray("{key: G}\n{capo: 2}\n[G]a\n") << 2
                                               << "Key A \u00B7 Capo 2 (sounds B)\n\nA\na\n";
    // The growing name takes its extra character from the gap after it: "G" and three spaces
    // become "G#" and two, so C# stays over column 4, where "two" starts.
    QTest::newRow("chords over lyrics move in place")
        << QByteArray("G   C\nOne two\n") << 1 << "G#  C#\nOne two\n";
    // After 12 semitones the names are kept as written, not respelt, so Bb does not turn into A#.
    QTest::newRow("a whole octave changes nothing")
        << QByteArray("{key: C}\n[Bb]a\n") << 12 << "Key C\n\nBb\na\n";
}

void TestChart::transposition()
{
    QFETCH(QByteArray, file);
    QFETCH(int, semitones);
    QFETCH(QString, expected);
    QCOMPARE(render(file, semitones), expected);
    // The chart records the shift exactly as asked: the octave row expects 12 here, not 0.
    QCOMPARE(transposed(parseChart(file), semitones).transposedBy, semitones);
}

void TestChart::chordNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("semitones");
    QTest::addColumn<bool>("flats");
    QTest::addColumn<QString>("expected");

    // Counting semitones from C, G is 7 and moves to 10, which is Bb with flats; B is 11 and moves
    // to 14, which wraps to 2, D.
    QTest::newRow("slash chord") << "G/B" << 3 << true << "Bb/D";
    QTest::newRow("bass with a sharp") << "D/F#" << -2 << false << "C/E";
    QTest::newRow("minor seventh flat five") << "Bbm7b5" << 2 << false << "Cm7b5";
    QTest::newRow("major seventh over bass") << "Cmaj7/E" << 2 << false << "Dmaj7/F#";
    // A slash starts a bass only when a note name follows, so the 9 stays and only C moves.
    QTest::newRow("six nine is no bass") << "C6/9" << 2 << false << "D6/9";
    QTest::newRow("minor major seventh") << "F#m(maj7)" << -1 << true << "Fm(maj7)";
    QTest::newRow("flat root, flat spelling") << "Eb" << 3 << true << "Gb";
    QTest::newRow("flat root, sharp spelling") << "Eb" << 3 << false << "F#";
    // B# sounds as C, so one semitone up is C#. Cb in the next row is 11, and one up wraps round
    // to 0, C.
    QTest::newRow("B sharp") << "B#" << 1 << false << "C#";
    QTest::newRow("C flat") << "Cb" << 1 << false << "C";
    QTest::newRow("music signs") << "B\u266D7" << 2 << false << "C7";
    QTest::newRow("diminished sign") << "C\u00B07" << 1 << true << "Db\u00B07";
    QTest::newRow("add and sus") << "Asus2add9" << -2 << false << "Gsus2add9";
    QTest::newRow("down past C") << "C" << -1 << false << "B";
    // -121 is ten octaves and one semitone down. In C++ -121 % 12 is -1, so a plain remainder
    // would fall outside 0 to 11; the note has to wrap to 11, B.
    QTest::newRow("many octaves") << "C" << -121 << true << "B";
    QTest::newRow("not a chord: a word") << "Bridge" << 2 << false << "Bridge";
    QTest::newRow("not a chord: lower case") << "am" << 2 << false << "am";
    QTest::newRow("not a chord: no chord") << "N.C." << 2 << false << "N.C.";
    // A bad bass rejects the whole name; moving C alone would give the half-changed "D/b".
    QTest::newRow("not a chord: a bass in lower case") << "C/b" << 2 << false << "C/b";
    QTest::newRow("not a chord: German H") << "Hm" << 2 << false << "Hm";
    QTest::newRow("not a chord: empty") << "" << 2 << false << "";
}

void TestChart::chordNames()
{
    QFETCH(QString, name);
    QFETCH(int, semitones);
    QFETCH(bool, flats);
    QFETCH(QString, expected);
    QCOMPARE(transposeChordName(name, semitones, flats ? Accidentals::Flats : Accidentals::Sharps),
             expected);
}

void TestChart::keysReached_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("semitones");
    QTest::addColumn<QString>("reached");
    QTest::addColumn<QString>("chord"); // how B-flat/A-sharp is written in the key reached

    QTest::newRow("G up 3") << "G" << 3 << "Bb"
                            << "Bb";
    // F# and Gb are six semitones from C in either direction, so the sign of the move decides
    // between them here and in the next row.
    QTest::newRow("C up 6") << "C" << 6 << "F#"
                            << "A#";
    QTest::newRow("C down 6") << "C" << -6 << "Gb"
                              << "Bb";
    QTest::newRow("Am up 6") << "Am" << 6 << "D#m"
                             << "A#";
    QTest::newRow("Am down 6") << "Am" << -6 << "Ebm"
                               << "Bb";
    // The same pitch is spelt by mode: Ab major has four flats where G# major would need eight
    // sharps, while the minor key two rows down is G#m with five sharps.
    QTest::newRow("E up 4 is Ab, not G#") << "E" << 4 << "Ab"
                                          << "Bb";
    QTest::newRow("Em up 4 is G#m") << "Em" << 4 << "G#m"
                                    << "A#";
    QTest::newRow("A down 1") << "A" << -1 << "Ab"
                              << "Bb";
    QTest::newRow("F#m up 1") << "F#m" << 1 << "Gm"
                              << "Bb";
    QTest::newRow("Ab up 5 is Db") << "Ab" << 5 << "Db"
                                   << "Bb";
    QTest::newRow("Bm down 1") << "Bm" << -1 << "Bbm"
                               << "Bb";
    // The key reached outranks the direction: although the move is down, G is a sharp key and
    // gives A#.
    QTest::newRow("C down 5 is G") << "C" << -5 << "G"
                                   << "A#";
    QTest::newRow("D up 3 is F") << "D" << 3 << "F"
                                 << "Bb";
    QTest::newRow("words kept") << "E minor" << 1 << "F minor"
                                << "Bb";
    QTest::newRow("major word kept") << "G major" << 2 << "A major"
                                     << "A#";
    QTest::newRow("a mode") << "D dorian" << 2 << "E dorian"
                            << "A#";
    // Text that is no key is passed through unchanged, and the spelling falls back on the
    // direction of the move.
    QTest::newRow("not a key") << "unknown" << 1 << "unknown"
                               << "A#";
    QTest::newRow("not a key, down") << "unknown" << -1 << "unknown"
                                     << "Bb";
}

void TestChart::keysReached()
{
    QFETCH(QString, key);
    QFETCH(int, semitones);
    QFETCH(QString, reached);
    QFETCH(QString, chord);
    // The chord is whatever moves to B-flat.
    const QString from = noteName(10 - semitones, Accidentals::Sharps);
    // For G up 3 the source chord is 10 - 3 = 7, G, which lands on 10. For a move of -6 it is 16,
    // so noteName has to wrap past 11: 16 is E, and E down 6 is again B-flat.
    const Chart moved = transposed(
        parseChart("{key: " + key.toUtf8() + "}\n[" + from.toUtf8() + "]x\n"), semitones);
    QCOMPARE(moved.info.key, reached);
    QCOMPARE(moved.body[0].lines[0].chords[0].text, chord);
}

void TestChart::toKey_data()
{
    QTest::addColumn<QString>("songKey");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("reached");
    QTest::addColumn<int>("semitones");
    QTest::addColumn<QString>("chords"); // the chords of "[G] [Bb] [F#]"

    QTest::newRow("up") << "G"
                        << "A" << int(KeyProblem::None) << "A" << 2 << "A C G#";
    // From G to E is 9 semitones up or 3 down, and the smaller move wins: G, Bb and F# become E, G
    // and D#.
    QTest::newRow("the shorter way down") << "G"
                                          << "E" << int(KeyProblem::None) << "E" << -3 << "E G D#";
    // At exactly six semitones both ways are equally long, and the move goes up.
    QTest::newRow("six up") << "C"
                            << "F#" << int(KeyProblem::None) << "F#" << 6 << "C# E C";
    QTest::newRow("flats as the key is written")
        << "G"
        << "Gb" << int(KeyProblem::None) << "Gb" << -1 << "Gb A F";
    // The pitch stays, but the key asked for decides the spelling, so the F# chord becomes Gb with
    // a shift of 0. In the next row the key is already spelt as asked, and the mixed Bb and F# are
    // left alone.
    QTest::newRow("same key, spelt the other way")
        << "F#"
        << "Gb" << int(KeyProblem::None) << "Gb" << 0 << "G Bb Gb";
    QTest::newRow("same key: nothing moves")
        << "G"
        << "G" << int(KeyProblem::None) << "G" << 0 << "G Bb F#";
    // A bare note takes the song's mode, so asking for G in an Em song reaches Gm, 3 semitones up.
    QTest::newRow("the song's mode") << "Em"
                                     << "G" << int(KeyProblem::None) << "Gm" << 3 << "Bb Db A";
    // The song's own way of writing its mode is kept: "Dm" is asked for, but "E minor" becomes "D
    // minor".
    QTest::newRow("mode given") << "E minor"
                                << "Dm" << int(KeyProblem::None) << "D minor" << -2 << "F Ab E";
    QTest::newRow("minor asked of a major song")
        << "G"
        << "Am" << int(KeyProblem::OtherMode) << "" << 0 << "";
    QTest::newRow("song without a key") << ""
                                        << "A" << int(KeyProblem::NoSongKey) << "" << 0 << "";
    QTest::newRow("not a key") << "G"
                               << "H" << int(KeyProblem::NotAKey) << "" << 0 << "";
    QTest::newRow("not a key: a chord") << "G"
                                        << "G7" << int(KeyProblem::NotAKey) << "" << 0 << "";
    // The key is not trimmed first: a trailing space is enough for a refusal.
    QTest::newRow("not a key: blank") << "G"
                                      << "G " << int(KeyProblem::NotAKey) << "" << 0 << "";
    QTest::newRow("words") << "C"
                           << "Eb major" << int(KeyProblem::None) << "Eb" << 3 << "Bb Db A";
}

void TestChart::toKey()
{
    QFETCH(QString, songKey);
    QFETCH(QString, key);
    QFETCH(int, problem);
    QFETCH(QString, reached);
    QFETCH(int, semitones);
    QFETCH(QString, chords);
    // An empty songKey leaves the directive out altogether, which is how the NoSongKey row gets
    // its song.
    const QByteArray file =
        (songKey.isEmpty() ? QByteArray() : "{key: " + songKey.toUtf8() + "}\n") +
        "[G] [Bb] [F#]\n";
    const KeyMove move = transposedToKey(parseChart(file), key);
    QCOMPARE(int(move.problem), problem);
    // A chart and a problem exclude each other. The rows with a problem stop after this check,
    // since reading an empty optional is undefined; their remaining columns are only placeholders.
    QCOMPARE(move.chart.has_value(), problem == int(KeyProblem::None));
    if (!move.chart)
        return;
    QCOMPARE(move.chart->info.key, reached);
    QCOMPARE(move.chart->transposedBy, semitones);
    QStringList names;
    for (const ChordAt& c : move.chart->body[0].lines[0].chords)
        names << c.text;
    QCOMPARE(names.join(' '), chords);
}

void TestChart::chordLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("chordLine");

    QTest::newRow("chords") << "G   D/F#  Em7   Cadd9" << true;
    // Bars, beats and repeat counts may stand among chords, but marks without a chord do not make
    // a chord line, as "| . |" shows.
    QTest::newRow("bars and repeats") << "| G . . . | C | x2 (x4) 3x" << true;
    QTest::newRow("label first") << "Intro: G C" << true;
    QTest::newRow("no chord") << "N.C.  G" << true;
    QTest::newRow("marks only") << "| . |" << false;
    QTest::newRow("lyrics") << "Swing low sweet chariot" << false;
    // "A" alone reads as a chord, but "Bad" and "Day" do not, and words like these make the line a
    // lyric.
    QTest::newRow("a lyric that starts like chords") << "A Bad Day" << false;
    QTest::newRow("label not first") << "G Intro: C" << false;
    QTest::newRow("empty") << "" << false;
}

void TestChart::chordLines()
{
    QFETCH(QString, line);
    QFETCH(bool, chordLine);
    QCOMPARE(isChordLine(line), chordLine);
}

// Checks the parsed structure itself, which the golden text can't show: positions, kinds, flags
// and the index a recall points to.
void TestChart::model()
{
    const Chart c = parseChart("{title: T}\n{key: Am}\nHel[Am]lo [*riff]\n{soc: Final}\n[C]La\n"
                               "{eoc}\n{c: Twice}\n{chorus}\n{sot}\ne|--|\n");
    QCOMPARE(c.info.title, "T");
    QCOMPARE(c.info.key, "Am");
    QVERIFY(!c.chordsOverLyrics);
    QCOMPARE(c.body.size(), 5);
    const Line& hello = c.body[0].lines[0];
    QCOMPARE(hello.text, "Hello ");
    // Positions count characters of the text with the brackets removed: "Hel" puts Am at 3 and
    // "Hello " puts the annotation at 6. The star becomes the flag.
    QCOMPARE(hello.chords, (QList<ChordAt>{{3, "Am", false}, {6, "riff", true}}));
    QCOMPARE(c.body[1].kind, SectionKind::Chorus);
    QCOMPARE(c.body[1].label, "Final");
    QCOMPARE(c.body[2].lines[0].kind, LineKind::Comment);
    QCOMPARE(c.body[2].lines[0].text, "Twice");
    QVERIFY(c.body[3].recall);
    // recalls is an index into body, so inserting or removing sections in front of the chorus
    // would make it point elsewhere.
    QCOMPARE(c.body[3].recalls, 1);
    QVERIFY(c.body[3].lines.isEmpty());
    // Compares addresses: the result points into c itself and is not a copy, so it is usable only
    // as long as c and its body stay in place.
    QCOMPARE(recalledChorus(c, 3), &c.body[1]);
    QCOMPARE(sectionLabel(c, 3), "Final");
    QCOMPARE(c.body[4].kind, SectionKind::Tab);
    QCOMPARE(c.body[4].lines[0].kind, LineKind::Tab);
    QCOMPARE(c.body[4].lines[0].text, "e|--|");
    // Transposing makes a new chart and leaves this one as it was.
    const Chart up = transposed(c, 2);
    QCOMPARE(up.info.key, "Bm");
    QCOMPARE(up.body[1].lines[0].chords[0].text, "D");
    QCOMPARE(c.body[1].lines[0].chords[0].text, "C");
    QCOMPARE(up.body[0].lines[0].chords[1].text, "riff");
}

void TestChart::lineEndsAndMarks()
{
    const QByteArray plain = "{title: T}\n{soc}\n[C]La la\n{eoc}\n\nEnd\n";
    QByteArray crlf = plain;
    crlf.replace("\n", "\r\n");
    const QString expected = "T\n\nChorus\n  C\n  La la\n\nEnd\n";
    QCOMPARE(render(plain), expected);
    QCOMPARE(render(crlf), expected);
    // A byte-order mark left in the text would stand before "{title", and the line would no longer
    // begin as a directive.
    QCOMPARE(render("\xEF\xBB\xBF" + plain), expected);
    QCOMPARE(render("\xEF\xBB\xBF" + crlf), expected);
    QByteArray oldMac = plain;
    oldMac.replace("\n", "\r");
    QCOMPARE(render(oldMac), expected);
    // A chords-over-lyrics file with a byte-order mark and CRLF is still one.
    const Chart col = parseChart("\xEF\xBB\xBFG  C\r\nLa la\r\n");
    // A mark left before G or a carriage return left after C would spoil the chord names that tell
    // this format apart.
    QVERIFY(col.chordsOverLyrics);
    QCOMPARE(plainText(col), "G  C\nLa la\n");
    // Read in full, a UTF-16 file reads as its text.
    QByteArray utf16("\xFF\xFE");
    const QString text = "{title: \u00C9t\u00E9}\r\n[C]La\r\n";
    // size() counts 16-bit units, hence twice as many bytes. The units are copied in the machine's
    // own byte order, which agrees with the FF FE mark on a little-endian machine.
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QCOMPARE(plainText(parseChart(utf16, songfile::ReadOptions{true})),
             QString("\u00C9t\u00E9\n\nC\nLa\n"));
}

void TestChart::malformed_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expected");

    // A bracket that meets another opening bracket before it closes is plain text. It still takes
    // up columns: "Hel[C lo " is 9 characters, so G stands at column 9.
    QTest::newRow("unclosed bracket")
        << QByteArray("Hel[C lo [G]x\n") << "         G\nHel[C lo x\n";
    QTest::newRow("bracket inside a chord") << QByteArray("a[b[C]c\n") << "   C\na[bc\n";
    QTest::newRow("closing bracket alone") << QByteArray("a]b\n") << "a]b\n";
    QTest::newRow("empty brackets") << QByteArray("a[]b[*]c\n") << "abc\n";
    // The \xFF byte is not valid UTF-8 and comes out as the replacement character; the others are
    // kept. The first name is then 4 characters, so the next starts at column 5.
    QTest::newRow("odd characters in a chord")
        << QByteArray("[C\x01\xFF\xE2\x80\xAE]a [\xF0\x9F\x8E\xB8]b\n")
        << QString::fromUtf8("C\x01\xEF\xBF\xBD\xE2\x80\xAE \xF0\x9F\x8E\xB8\na    b\n");
    // Without its closing brace the line is a lyric and opens no chorus, which is why "La" is not
    // indented.
    QTest::newRow("unclosed directive") << QByteArray("{soc\nLa\n") << "{soc\nLa\n";
    QTest::newRow("empty braces") << QByteArray("{}\nLa\n") << "La\n";
    QTest::newRow("end without start") << QByteArray("{eoc}\n{eot}\nLa\n") << "La\n";
}

void TestChart::malformed()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);
    QCOMPARE(render(file), expected);
    // The results are not compared: these calls only have to return on malformed input. Up 5 and
    // down 7 reach the same pitches from opposite directions.
    render(file, 5);
    render(file, -7);
}

void TestChart::files()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("Blue Moon.cho"), "{key: C}\n[C]Blue\n");
    const ChartFile read = readChartFile(dir.filePath("Blue Moon.cho"));
    QVERIFY(read.chart);
    QCOMPARE(read.error, QString());
    QCOMPARE(read.chart->info.title, "Blue Moon"); // a file without a title takes its name
    QCOMPARE(plainText(*read.chart), "Blue Moon\nKey C\n\nC\nBlue\n");

    const ChartFile missing = readChartFile(dir.filePath("nothing.cho"));
    QVERIFY(!missing.chart);
    QVERIFY(!missing.error.isEmpty());
    const ChartFile folder = readChartFile(dir.path());
    QVERIFY(!folder.chart);
    QCOMPARE(folder.error, "a folder, not a song file");
    // /dev/zero never reaches an end, so the kind of file has to be checked before reading;
    // reading it to the end would hang the test.
    const ChartFile device = readChartFile("/dev/zero");
    QVERIFY(!device.chart);
    QCOMPARE(device.error, "not a regular file");

    // 10,000 chords on a line and a line of unclosed brackets come out whole.
    QByteArray many;
    QString chordLine, lyricLine;
    // Am is 2 wide and needs a space after it, so each chord takes 3 columns. The lyric is one
    // long word, so each "a" is followed by two hyphens.
    for (int i = 0; i < 10000; ++i) {
        many += "[Am]a";
        chordLine += "Am ";
        lyricLine += "a--";
    }
    // Nothing follows the last chord, so its space goes, and the last "a" needs no filler, so its
    // two hyphens go.
    chordLine.chop(1);
    lyricLine.chop(2);
    // Searching the rest of the line anew from each of the 100,000 brackets would take about 5
    // billion steps, so this input also shows up a reader whose time grows with the square of the
    // line length.
    QCOMPARE(render(many + "\n" + QByteArray(100000, '[') + "\n"),
             chordLine + "\n" + lyricLine + "\n" + QString(100000, '[') + "\n");
}

// This main creates a QCoreApplication, so the tests need no display. The .moc include after it is
// needed because a Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestChart)
#include "tst_chart.moc"
