#include "cli/cli_output.h"

#include "core/library/data_layer.h"
#include "core/setlist/file_operations.h"

#include <QDir>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace cli {

void _say(const QString& line)
{
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

int _wrong(const QString& what)
{
    std::fprintf(stderr, "%s\n",
                 QuilloryCli::tr("quillory-cli: %1 (quillory-cli --help lists the commands)")
                     .arg(what)
                     .toUtf8()
                     .constData());
    return 2;
}

namespace {

void _reportSkipped(const DataLayer& library)
{
    for (const SkippedEntry& s : library.skipped)
        _say(QuilloryCli::tr("skipped %1: %2").arg(QDir::toNativeSeparators(s.path), s.reason));
}

} // namespace

bool _load(DataLayer& library, const QString& folder, LoadControl* control)
{
    if (library.loadSource(folder, control) != LoadResult::loaded) {
        std::fprintf(stderr, "%s\n",
                     QuilloryCli::tr("folder not found: %1").arg(folder).toUtf8().constData());
        return false;
    }
    _reportSkipped(library);
    return true;
}

bool _put(const QByteArray& bytes)
{
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) ==
               size_t(bytes.size()) &&
           !std::ferror(stdout);
}

// Ends the output: 0, or 1 with a message when any write failed (a failed write may show in
// fwrite, in fflush or only in the stream's error flag).
int _finishOutput(bool written)
{
    if (std::fflush(stdout) == 0 && written && !std::ferror(stdout))
        return 0;
    const QString why =
        errno ? QString::fromLocal8Bit(std::strerror(errno)) : QuilloryCli::tr("write error");
    std::fprintf(stderr, "%s\n",
                 QuilloryCli::tr("could not write the output: %1").arg(why).toUtf8().constData());
    return 1;
}

int _write(const QByteArray& bytes)
{
    errno = 0;
    return _finishOutput(_put(bytes));
}

// The bytes to the file out, whole or not at all, or to standard output when out is "".
int _deliver(const QByteArray& bytes, const QString& out)
{
    if (out.isEmpty())
        return _write(bytes);
    QString why;
    if (!writeWholeFile(out, bytes, &why, LinkAtPath::follow)) {
        std::fprintf(stderr, "%s\n",
                     QuilloryCli::tr("could not write %1: %2").arg(out, why).toUtf8().constData());
        return 1;
    }
    return 0;
}

} // namespace cli
