#pragma once

// Chord names as values: a root, the rest of the name as written, and the bass note of a slash
// chord; how they move by semitones and how they are spelt for a key.

#include <QString>
#include <QStringView>

#include <optional>

namespace chart {

// How the black keys are written: C# or Db.
enum class Accidentals { Sharps, Flats };

// A note's name (0 = C ... 11 = B) with sharps or flats.
QString noteName(int pitchClass, Accidentals accidentals);

// A chord name read as a chord: "Bbm7b5" is root 10 with quality "m7b5", "D/F#" root 2 with
// bass 6. Text that only starts like a chord ("Bridge", "N.C.", "x2") is not one.
struct Chord {
    int root = 0;    // pitch class, 0 = C
    QString quality; // everything between the root and the bass, as written
    int bass = -1;   // pitch class of the bass note after "/", or -1 without one

    static std::optional<Chord> parse(QStringView name);
    // Root and bass moved by the semitones (any number, negative too); the quality stays.
    Chord transposed(int semitones) const;
    QString name(Accidentals accidentals) const;
    bool operator==(const Chord&) const = default;
};

// A chord name moved by the semitones and spelt with the accidentals; text that is not a chord
// comes back as it was.
QString transposeChordName(QStringView name, int semitones, Accidentals accidentals);

// A song's key: its tonic and whether it is minor, with the text after the tonic as written
// ("m", " minor", "" ...), so that a moved key keeps its form.
struct Key {
    int root = 0;
    bool minor = false;
    QString suffix;
    // Whether the key names its mode ("m", "minor", "maj", "major"); "G" alone does not.
    bool modeGiven = false;
    // How the tonic was written: with a sharp, a flat or neither.
    std::optional<Accidentals> written;

    // A key as the {key} line or a user writes it: a note, then nothing, "m", "min", "minor",
    // "maj", "major" or "M" (in any case but "M"/"m", with or without a blank in between).
    static std::optional<Key> parse(QStringView text);
    // Lenient: any text that starts with a note, for reading what a song file says; the rest
    // is kept, and counts as minor when it starts like "m" or "min" would.
    static std::optional<Key> parseLoose(QStringView text);

    // Whether the chords of this key are written with flats: F, Bb, Eb, Ab, Db, Gb and Dm, Gm,
    // Cm, Fm, Bbm, Ebm. Gb/F# and Ebm/D#m go by how the tonic is written.
    Accidentals accidentals() const;
    // The key moved by the semitones. Where the key reached may be written either way (F# or
    // Gb major, D#m or Ebm), tie decides.
    Key transposed(int semitones, Accidentals tie) const;
    QString name() const;
};

} // namespace chart
