// The preference store: whatever the file holds, the record that loading gives is saved and
// loaded again unchanged.
#include "core/app/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

bool _same(const Settings& a, const Settings& b)
{
    return a.timeBetween == b.timeBetween && a.startWithColors == b.startWithColors &&
           a.resetNumbersPerSection == b.resetNumbersPerSection &&
           a.currentSource == b.currentSource && a.sources == b.sources && a.winX == b.winX &&
           a.winY == b.winY && a.winWidth == b.winWidth && a.winHeight == b.winHeight;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quillory-fuzz-XXXXXX"));
    static int round = 0;
    const QString stored = dir.filePath(QStringLiteral("in-%1.ini").arg(round));
    const QString saved = dir.filePath(QStringLiteral("out-%1.ini").arg(round));
    ++round; // a new name each time: QSettings keeps what it read of a file for a while
    {
        QFile f(stored);
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    Settings first;
    first.storeFile = stored;
    first.load();
    Settings copy = first;
    copy.storeFile = saved;
    copy.loadProblem.clear();
    const bool wrote = Settings(copy).save();
    Settings second;
    second.storeFile = saved;
    second.load();
    if (wrote && (!_same(first, second) || !second.loadProblem.isEmpty()))
        std::abort();
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
        QFile::remove(dir.filePath(name));
    return 0;
}
