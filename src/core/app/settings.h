#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The columns that the lists and the printout show after Artist when the user asks for them.
struct OptionalColumns {
    bool key = false;
    bool capo = false;
    bool time = false;
    bool operator==(const OptionalColumns&) const = default;
    int count() const { return int(key) + int(capo) + int(time); }
};

// What the printout adds for planning a gig, each only when asked for: the notes of song
// entries, the targets of sections and of the setlist, the clock times (with a start time), and
// the shape of each section. All off: the printout has exactly its usual content.
struct PlanPrinting {
    bool notes = false;
    bool targets = false;
    bool clock = false;
    bool shape = false;
    bool operator==(const PlanPrinting&) const = default;
};

// One named song folder of the user.
struct SourceRecord {
    QString name;
    QString path;
    bool operator==(const SourceRecord&) const = default;
};

// The stage view: light text on black or dark text on white (key stageLight), the smallest and
// largest size of a song's text in points (stageSmallest, stageLargest), and keys that turn
// forward and back besides the usual ones, as a pedal sends them ("B", "Shift+3"; stageForward,
// stageBack: key sequences in their portable text, several separated by "; ").
struct StageOptions {
    bool light = false;
    int smallest = 18;
    int largest = 40;
    QString forwardKeys;
    QString backKeys;
    bool operator==(const StageOptions&) const = default;
};

// The setlist on paper: the layout last chosen for a PDF or a print ("stage", "band" or "book";
// key pdfLayout), and the paper ("a4", "letter", or "" for the paper of the language settings;
// key paperSize).
struct PaperOptions {
    QString layout = QStringLiteral("stage");
    QString size;
    bool operator==(const PaperOptions&) const = default;
};

// Everything the program remembers between runs.
struct Settings {
    int timeBetween = 0;
    bool startWithColors = true;
    bool resetNumbersPerSection = true;
    // The optional columns of the lists and the printout (keys columnKey, columnCapo, columnTime).
    OptionalColumns columns;
    // Read ChordPro files in full (key readChordProInFull; songfile::ReadOptions).
    bool fullChordPro = false;
    // Planning in the printout (keys printNotes, printTargets, printClock, printShape) and the
    // shape strip under the setlist (key showShape).
    PlanPrinting printing;
    bool showShape = true;
    // The chart of the current song beside the setlist (key showSongPane).
    bool showSongPane = false;
    // Light or dark screens: "system" (the desktop's choice), "light" or "dark" (key colorScheme).
    QString colorScheme = QStringLiteral("system");
    QString currentSource = QStringLiteral("Default");
    QList<SourceRecord> sources{{QStringLiteral("Default"), QString()}};
    double winX = 10;
    double winY = 10;
    double winWidth = 800;
    double winHeight = 600;
    // The song list's share of the width of the two lists, set by dragging the line between them
    // (key listSplit).
    double listSplit = 0.5;
    // The folder a setlist was last exported to (key exportFolder); "" before the first export.
    QString exportFolder;
    StageOptions stage;
    PaperOptions paper;

    // The preference store: an INI file when set, the platform's own store when empty.
    QString storeFile;
    // What went wrong when the store was read, in words for the user; "" when it was read
    // cleanly.
    QString loadProblem;
    // Why the last save failed, in words for the user; "" after a save that worked.
    mutable QString saveProblem;

    // The file of the store, found without reading it; for the platform's store on Windows its
    // place in the registry.
    QString storePath() const;

    // Reads every key; absent or unreadable values take their defaults. A store that is damaged
    // gives what could be read of it. A store larger than any preferences could make is not read
    // at all. False when the store could not be read at all, in which case the record holds the
    // defaults.
    bool load();
    // Writes every key; false when the store could not be written. The first save after a load
    // that met a damaged store copies it aside first (NAME.broken, then NAME.broken-2 and on; the
    // three newest copies are kept), and saves nothing when that copy cannot be made.
    bool save() const;

    QStringList _createSourcesList() const;

private:
    // The damaged store still to be copied aside before the first save; an oversized one is
    // emptied once copied, so that the save does not read it.
    mutable QString setAside_;
    mutable bool oversized_ = false;
    // The values as the store holds them (after a load that found every key, or a save): a save
    // without a change writes nothing.
    struct Values {
        QString storeFile;
        int timeBetween;
        bool startWithColors;
        bool resetNumbersPerSection;
        OptionalColumns columns;
        bool fullChordPro;
        PlanPrinting printing;
        bool showShape;
        bool showSongPane;
        QString colorScheme;
        QString currentSource;
        QList<SourceRecord> sources;
        double winX, winY, winWidth, winHeight;
        double listSplit;
        QString exportFolder;
        StageOptions stage;
        PaperOptions paper;
        bool operator==(const Values&) const = default;
    };
    Values values() const;
    mutable std::optional<Values> stored_;
};

// Decodes the stored "sources" list; nothing (the key is absent) gives the default source.
// Entries that cannot be decoded, or have no name, are skipped.
QList<SourceRecord> _readSourcesList(const std::optional<QStringList>& stored);
