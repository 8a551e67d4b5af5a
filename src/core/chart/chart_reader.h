#pragma once

// Reading the chart of a song file: ChordPro (inline [C] chords and the directives of sections,
// comments, tabs and grids), and plain text with chord lines over lyric lines.

#include "core/chart/chart.h"
#include "core/library/song_text.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace chart {

// The chart of a song file's bytes, decoded and with its facts read as the library reads them.
// fileName (without a folder) gives the title of a file that has none.
Chart parseChart(QByteArrayView bytes, const songfile::ReadOptions& options = {},
                 const QString& fileName = QString());

// Whether a line holds chord names only (with bar lines, repeat marks such as "x2", "N.C."
// and a leading label such as "Intro:"), as the chord lines of a chords-over-lyrics file do.
bool isChordLine(QStringView line);

struct ChartFile {
    std::optional<Chart> chart;
    QString error; // why the file could not be read, when it could not
};
// The chart of the song file at path. Anything but a regular file of a song file's size is
// refused with a reason, so that a named pipe or a device never hangs the caller.
ChartFile readChartFile(const QString& path, const songfile::ReadOptions& options = {});

} // namespace chart
