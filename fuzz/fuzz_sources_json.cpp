// The stored list of sources: each line of the input is one stored entry. Decoding never fails,
// and what it gives is stored and decoded again unchanged.
#include "core/app/settings.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<SourceRecord> records = _readSourcesList(input.split(u'\n'));
    Settings s;
    s.sources = records;
    if (_readSourcesList(s._createSourcesList()) != records)
        std::abort();
    return 0;
}
