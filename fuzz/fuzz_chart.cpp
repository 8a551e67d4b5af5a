// Charts: any bytes read as a chart, rendered and moved to other keys without a crash, without
// time that grows faster than the input, and with what the rendering promises.
#include "core/chart/chart_reader.h"
#include "core/chart/chart_text.h"
#include "core/chart/transpose.h"

#include <cstdint>
#include <cstdlib>

namespace {

void _checkText(const QString& text)
{
    // Lines end in "\n" and none ends in a blank.
    if (!text.endsWith(u'\n') || text.contains(QLatin1StringView(" \n")))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the reading, the semitones and the key asked for.
    const uint8_t pick = data[0];
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const songfile::ReadOptions options{(pick & 0x80) != 0};
    const chart::Chart read = chart::parseChart(bytes, options, QStringLiteral("x.cho"));
    const QString text = chart::plainText(read);
    _checkText(text);

    const int semitones = int(pick % 25) - 12;
    const chart::Chart moved = chart::transposed(read, semitones);
    _checkText(chart::plainText(moved));
    // An octave moves nothing; the chart read is left as it was.
    if (chart::transposed(read, 12).body != read.body || chart::plainText(read) != text)
        std::abort();
    static const char16_t* const keys[] = {u"A", u"Bb", u"F#m", u"Ebm", u"C major", u"H", u""};
    const chart::KeyMove toKey = chart::transposedToKey(read, QStringView(keys[pick % 7]));
    if (toKey.chart)
        _checkText(chart::plainText(*toKey.chart));
    for (const chart::Section& section : moved.body) {
        for (const chart::Line& line : section.lines)
            chart::layOut(line);
    }
    return 0;
}
