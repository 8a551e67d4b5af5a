#include "core/chart/chord.h"

#include <array>

namespace chart {

namespace {

int _mod12(qint64 n)
{
    return int(((n % 12) + 12) % 12);
}

// The pitch class of a natural note's letter, or -1.
int _letter(QChar c)
{
    switch (c.unicode()) {
    case u'C':
        return 0;
    case u'D':
        return 2;
    case u'E':
        return 4;
    case u'F':
        return 5;
    case u'G':
        return 7;
    case u'A':
        return 9;
    case u'B':
        return 11;
    default:
        return -1;
    }
}

bool _isSharp(QChar c)
{
    return c == u'#' || c == u'\u266F';
}

bool _isFlat(QChar c)
{
    return c == u'b' || c == u'\u266D';
}

// A note at the start of text: its pitch class, how many characters it takes and how it was
// written.
struct Note {
    int pitchClass = -1;
    qsizetype length = 0;
    std::optional<Accidentals> written;
};

Note _note(QStringView text)
{
    if (text.isEmpty())
        return {};
    const int letter = _letter(text[0]);
    if (letter < 0)
        return {};
    if (text.size() > 1 && _isSharp(text[1]))
        return {_mod12(letter + 1), 2, Accidentals::Sharps};
    if (text.size() > 1 && _isFlat(text[1]))
        return {_mod12(letter - 1), 2, Accidentals::Flats};
    return {letter, 1, std::nullopt};
}

// Whether text is what chord names put after the root: words such as "m", "maj", "sus",
// "add", "dim", numbers, alterations ("b5", "#9"), brackets and "6/9". Anything else ("ridge"
// of "Bridge", ".C." of "N.C.") means the name is not a chord.
bool _isQuality(QStringView q)
{
    // Longest words first, so that "maj" is not read as "m" and "aj".
    static const std::array<QLatin1StringView, 15> words = {
        QLatin1StringView("omit"), QLatin1StringView("maj"), QLatin1StringView("Maj"),
        QLatin1StringView("MAJ"),  QLatin1StringView("min"), QLatin1StringView("dim"),
        QLatin1StringView("aug"),  QLatin1StringView("sus"), QLatin1StringView("add"),
        QLatin1StringView("alt"),  QLatin1StringView("mi"),  QLatin1StringView("no"),
        QLatin1StringView("m"),    QLatin1StringView("M"),   QLatin1StringView("o")};
    qsizetype i = 0;
    while (i < q.size()) {
        const QChar c = q[i];
        if (c.isDigit() && c.unicode() < 0x80) {
            ++i;
            continue;
        }
        switch (c.unicode()) {
        case u'#':
        case u'b':
        case u'+':
        case u'-':
        case u'(':
        case u')':
        case u',':
        case u'^':
        case u'\u266F': // sharp sign
        case u'\u266D': // flat sign
        case u'\u00B0': // degree sign: diminished
        case u'\u00F8': // o with stroke: half-diminished
        case u'\u0394': // delta: major seventh
            ++i;
            continue;
        case u'/': // only as in "6/9"; a bass note was taken off before
            if (i + 1 < q.size() && q[i + 1].isDigit()) {
                ++i;
                continue;
            }
            return false;
        default:
            break;
        }
        bool matched = false;
        for (const QLatin1StringView w : words) {
            if (q.sliced(i).startsWith(w)) {
                i += w.size();
                matched = true;
                break;
            }
        }
        if (!matched)
            return false;
    }
    return true;
}

} // namespace

QString noteName(int pitchClass, Accidentals accidentals)
{
    static const char* const sharps[] = {"C",  "C#", "D",  "D#", "E",  "F",
                                         "F#", "G",  "G#", "A",  "A#", "B"};
    static const char* const flats[] = {"C",  "Db", "D",  "Eb", "E",  "F",
                                        "Gb", "G",  "Ab", "A",  "Bb", "B"};
    const int pc = _mod12(pitchClass);
    return QLatin1StringView(accidentals == Accidentals::Sharps ? sharps[pc] : flats[pc]);
}

std::optional<Chord> Chord::parse(QStringView name)
{
    const Note root = _note(name);
    if (root.pitchClass < 0)
        return std::nullopt;
    QStringView rest = name.sliced(root.length);
    int bass = -1;
    if (const qsizetype slash = rest.lastIndexOf(u'/'); slash >= 0) {
        const QStringView after = rest.sliced(slash + 1);
        const Note b = _note(after);
        if (b.pitchClass >= 0 && b.length == after.size()) {
            bass = b.pitchClass;
            rest = rest.first(slash);
        }
    }
    if (!_isQuality(rest))
        return std::nullopt;
    return Chord{root.pitchClass, rest.toString(), bass};
}

Chord Chord::transposed(int semitones) const
{
    Chord moved = *this;
    moved.root = _mod12(qint64(root) + semitones);
    if (bass >= 0)
        moved.bass = _mod12(qint64(bass) + semitones);
    return moved;
}

QString Chord::name(Accidentals accidentals) const
{
    QString text = noteName(root, accidentals) + quality;
    if (bass >= 0)
        text += u'/' + noteName(bass, accidentals);
    return text;
}

QString transposeChordName(QStringView name, int semitones, Accidentals accidentals)
{
    const std::optional<Chord> chord = Chord::parse(name);
    if (!chord)
        return name.toString();
    return chord->transposed(semitones).name(accidentals);
}

namespace {

std::optional<Key> _key(QStringView text, bool loose)
{
    const Note tonic = _note(text);
    if (tonic.pitchClass < 0)
        return std::nullopt;
    Key key;
    key.root = tonic.pitchClass;
    key.written = tonic.written;
    key.suffix = text.sliced(tonic.length).toString();
    QStringView mode = QStringView(key.suffix);
    if (mode.startsWith(u' '))
        mode = mode.sliced(1);
    const bool m = mode.startsWith(u'm') && (mode.size() == 1 || !mode[1].isLetter());
    const bool minorWord = mode.startsWith(QLatin1StringView("min"), Qt::CaseInsensitive);
    key.minor = m || minorWord;
    key.modeGiven = !mode.isEmpty();
    if (loose)
        return key;
    const bool majorWord = mode == u'M' ||
                           mode.compare(QLatin1StringView("maj"), Qt::CaseInsensitive) == 0 ||
                           mode.compare(QLatin1StringView("major"), Qt::CaseInsensitive) == 0;
    const bool minorExact = mode == u'm' ||
                            mode.compare(QLatin1StringView("min"), Qt::CaseInsensitive) == 0 ||
                            mode.compare(QLatin1StringView("minor"), Qt::CaseInsensitive) == 0;
    if (key.suffix.startsWith(u' ') && mode.isEmpty())
        return std::nullopt; // "G " is not a key
    if (!mode.isEmpty() && !majorWord && !minorExact)
        return std::nullopt;
    return key;
}

} // namespace

std::optional<Key> Key::parse(QStringView text)
{
    return _key(text, false);
}

std::optional<Key> Key::parseLoose(QStringView text)
{
    return _key(text, true);
}

Accidentals Key::accidentals() const
{
    if (written == Accidentals::Flats)
        return Accidentals::Flats; // Bb, Eb, Ab, Db, Gb, Bbm, Ebm
    if (written == Accidentals::Sharps)
        return Accidentals::Sharps;
    // Of the natural keys, F and Dm, Gm, Cm, Fm have flats in their signatures.
    const bool flat = minor ? (root == 2 || root == 7 || root == 0 || root == 5) : root == 5;
    return flat ? Accidentals::Flats : Accidentals::Sharps;
}

Key Key::transposed(int semitones, Accidentals tie) const
{
    // How each tonic is usually written: the major keys Db, Eb, Ab, Bb and the minor keys C#m,
    // F#m, G#m, Bbm; F#/Gb and D#m/Ebm are both in use.
    static const signed char majorForm[12] = {0, 'b', 0, 'b', 0, 0, '?', 0, 'b', 0, 'b', 0};
    static const signed char minorForm[12] = {0, '#', 0, '?', 0, 0, '#', 0, '#', 0, 'b', 0};
    Key moved = *this;
    moved.root = _mod12(qint64(root) + semitones);
    const signed char form = (minor ? minorForm : majorForm)[moved.root];
    if (form == 0)
        moved.written = std::nullopt;
    else if (form == '?')
        moved.written = tie;
    else
        moved.written = form == 'b' ? Accidentals::Flats : Accidentals::Sharps;
    return moved;
}

QString Key::name() const
{
    return noteName(root, written.value_or(Accidentals::Sharps)) + suffix;
}

} // namespace chart
