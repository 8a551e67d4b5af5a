// Song files: the directive scan works on UTF-8 and decodes only the lines that may be
// directives; it must read exactly what decoding the whole file first reads.
#include "core/library/data_layer.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const songfile::SongFields scanned = songfile::parseSong(bytes);
    const QString text = songfile::decodeUtf8(bytes);
    const songfile::SongFields decoded = songfile::parseSong(QStringView(text));
    if (scanned.title != decoded.title || scanned.artist != decoded.artist ||
        scanned.color != decoded.color || scanned.duration != decoded.duration ||
        scanned.tempo != decoded.tempo || scanned.energy != decoded.energy ||
        scanned.books != decoded.books || scanned.key != decoded.key ||
        scanned.capo != decoded.capo || scanned.time != decoded.time)
        std::abort();
    // Read in full: any bytes (UTF-16, Windows-1252, {meta} lines, hours) are taken without harm.
    const songfile::SongFields full = songfile::parseSong(bytes, songfile::ReadOptions{true});
    songfile::parseDuration(QStringView(full.title), true);
    // Lines: joined again with line feeds, they give the text with its line ends made plain.
    for (QStringView line : songfile::splitLines(text)) {
        if (line.contains(u'\n') || line.contains(u'\r'))
            std::abort();
    }
    toInt(QStringView(text));
    songfile::parseDuration(QStringView(text));
    return 0;
}
