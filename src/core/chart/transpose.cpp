/*
 * Moves a chart to another key by copying it and renaming the chords that are not annotations. A
 * move by semitones and a move to a named key both settle the distance, the spelling and the new
 * key name first, then hand these to one shared helper that makes the copy. The text functions
 * work out key names without a chart, with the same rule of direction: up asks for sharps, down
 * for flats.
 */
#include "core/chart/transpose.h"

#include "core/chart/chord.h"

namespace chart {

namespace {

Chart _moved(const Chart& chart, int semitones, Accidentals accidentals, const QString& key)
{
    Chart moved = chart;
    moved.info.key = key;
    // Moves add up: a chart standing at +2 and moved by -3 stands at -1.
    moved.transposedBy = chart.transposedBy + semitones;
    for (Section& section : moved.body) {
        for (Line& line : section.lines) {
            for (ChordAt& chord : line.chords) {
                if (!chord.annotation)
                    chord.text = transposeChordName(chord.text, semitones, accidentals);
            }
        }
    }
    return moved;
}

} // namespace

Chart transposed(const Chart& chart, int semitones)
{
    if (semitones % 12 == 0) {
        Chart same = chart;
        same.transposedBy += semitones;
        return same;
    }
    const Accidentals direction = semitones > 0 ? Accidentals::Sharps : Accidentals::Flats;
    const std::optional<Key> key = Key::parseLoose(chart.info.key);
    if (!key)
        return _moved(chart, semitones, direction, chart.info.key);
    const Key reached = key->transposed(semitones, direction);
    return _moved(chart, semitones, reached.accidentals(), reached.name());
}

QString keyReached(const QString& key, int semitones)
{
    if (semitones % 12 == 0)
        return key;
    const std::optional<Key> from = Key::parseLoose(key);
    if (!from)
        return key;
    return from->transposed(semitones, semitones > 0 ? Accidentals::Sharps : Accidentals::Flats)
        .name();
}

KeyMove transposedToKey(const Chart& chart, QStringView key)
{
    const std::optional<Key> target = Key::parse(key);
    if (!target)
        return {std::nullopt, KeyProblem::NotAKey};
    const std::optional<Key> from = Key::parseLoose(chart.info.key);
    if (!from)
        return {std::nullopt, KeyProblem::NoSongKey};
    if (target->modeGiven && target->minor != from->minor)
        return {std::nullopt, KeyProblem::OtherMode};
    // The double modulo brings a negative difference into 0 to 11, and above 6 the way down is
    // shorter: root 0 to root 9 gives 9, which becomes -3, while 6 stays 6.
    int semitones = ((target->root - from->root) % 12 + 12) % 12;
    if (semitones > 6)
        semitones -= 12;
    // With the same root but another spelling, as from F# to Gb, the move by 0 still goes on, so
    // that the key is written as asked.
    if (semitones == 0 && target->written == from->written)
        return {chart, KeyProblem::None};
    Key reached = *from;
    reached.root = target->root;
    reached.written = target->written;
    return {_moved(chart, semitones, reached.accidentals(), reached.name()), KeyProblem::None};
}

QString keyInSet(const QString& key, int semitones)
{
    if (semitones % 12 == 0)
        return key;
    const QString move =
        QStringLiteral("(%1%2)").arg(QChar(semitones < 0 ? u'-' : u'+')).arg(qAbs(semitones));
    const QString reached = keyReached(key, semitones);
    return reached.isEmpty() ? move : reached + u' ' + move;
}

QString soundingKey(const ChartInfo& info)
{
    const std::optional<Key> key = Key::parseLoose(info.key);
    if (!key || info.capo <= 0)
        return QString();
    return key->transposed(int(info.capo % 12), key->accidentals()).name();
}

} // namespace chart
