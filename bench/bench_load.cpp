// Time of loading a large song folder, next to the time of merely reading its files' bytes.
//
//   quillory-bench-load [--songs N] [--setlists N] [--rounds N] [--app PATH]
//
// With --app, the program at PATH is also started on the folder (offscreen) until its song list
// is filled, and that time is reported.
// The folder is generated in a temporary folder: songs of about 2 KB with the directives a real
// library has, and setlists of 25 lines. Both measurements run on warm files (just written),
// alternately, and the median of the rounds is reported.
#include "services/data_layer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const words[] = {"night",   "river",  "golden", "road",  "heart", "blue",   "fire",
                             "morning", "shadow", "dance",  "home",  "wild",  "silver", "rain",
                             "highway", "summer", "echo",   "stone", "moon",  "lonely"};
const char* const chords[] = {"G", "D", "Em", "C", "Am", "F", "A7", "E", "Bm", "D/F#"};
const char* const colors[] = {"r", "g", "b", "y", "c", "p", "", "", ""};
const char* const books[] = {"Rock", "Ballads", "Covers", "Originals", "Wedding", "Jazz"};

QByteArray word(QRandomGenerator& rng)
{
    return words[rng.bounded(int(std::size(words)))];
}

QByteArray songFile(QRandomGenerator& rng, const QByteArray& title)
{
    QByteArray s;
    s += "{title: " + title + "}\n";
    s += "{artist: The " + word(rng) + " " + word(rng) + "s}\n";
    s += "{duration: " + QByteArray::number(2 + rng.bounded(5)) + ":" +
         QByteArray::number(10 + rng.bounded(50)) + "}\n";
    s += "{tempo: " + QByteArray::number(60 + rng.bounded(110)) + "}\n";
    s += "{energy: " + QByteArray::number(1 + rng.bounded(5)) + "}\n";
    const QByteArray color = colors[rng.bounded(int(std::size(colors)))];
    if (!color.isEmpty())
        s += "{color: " + color + "}\n";
    for (int b = rng.bounded(3); b > 0; --b)
        s += QByteArray("{book: ") + books[rng.bounded(int(std::size(books)))] + "}\n";
    s += "{key: G}\n\n{start_of_verse}\n";
    while (s.size() < 2000) {
        for (int i = 0; i < 6; ++i)
            s += "[" + QByteArray(chords[rng.bounded(int(std::size(chords)))]) + "]" + word(rng) +
                 " ";
        s += "\n";
    }
    s += "{end_of_verse}\n";
    return s;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Open, read and close every file, nothing else.
qint64 plainRead(const std::vector<QByteArray>& paths)
{
    qint64 total = 0;
    std::vector<char> buffer(1 << 16);
    for (const QByteArray& p : paths) {
        const int fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            qFatal("cannot open %s", p.constData());
        for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;)
            total += n;
        ::close(fd);
    }
    return total;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

long rssKiB()
{
    QFile f("/proc/self/statm");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

int argValue(const QStringList& args, const QString& name, int fallback)
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int songCount = argValue(args, "--songs", 20000);
    const int setlistCount = argValue(args, "--setlists", 2000);
    const int rounds = argValue(args, "--rounds", 5);

    QTemporaryDir dir;
    QDir(dir.path()).mkdir("Setlists");
    QRandomGenerator rng(42);
    std::vector<QByteArray> paths;
    QStringList baseNames;
    qint64 bytes = 0;
    for (int i = 0; i < songCount; ++i) {
        const QByteArray title = word(rng) + " " + word(rng) + " " + QByteArray::number(i);
        const QString base = QString::fromLatin1(title);
        const QString path = dir.filePath(base + (i % 4 == 0 ? ".pro" : ".cho"));
        const QByteArray text = songFile(rng, title);
        writeFile(path, text);
        bytes += text.size();
        paths.push_back(QFile::encodeName(path));
        baseNames << base;
    }
    for (int i = 0; i < setlistCount; ++i) {
        QByteArray text = "--- Set 1 ---\n/Start gentle\n";
        for (int line = 2; line < 25; ++line) {
            if (line == 12)
                text += "- Introduce the band -\n";
            else if (line == 13)
                text += "--- Set 2 ---\n";
            else
                text += baseNames[rng.bounded(int(baseNames.size()))].toUtf8() + "\n";
        }
        const QString path = dir.filePath(QStringLiteral("Setlists/Setlist %1.txt").arg(i));
        writeFile(path, text);
        bytes += text.size();
        paths.push_back(QFile::encodeName(path));
    }

    std::vector<double> readTimes, loadTimes;
    DataLayer library;
    const long rssBefore = rssKiB();
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        plainRead(paths);
        readTimes.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        library.loadSource(dir.path());
        loadTimes.push_back(t.nsecsElapsed() / 1e6);
    }
    const long rssAfter = rssKiB();
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);

    if (library.source.allSongs.items.size() != songCount ||
        library.source.setlists.size() != setlistCount || !library.skipped.isEmpty())
        qFatal("the load did not read the whole folder");

    const double read = median(readTimes);
    const double load = median(loadTimes);
    std::printf("folder: %d songs, %d setlists, %.1f MB\n", songCount, setlistCount, bytes / 1e6);
    std::printf("plain read (open, read, close): %8.1f ms (median of %d)\n", read, rounds);
    std::printf("loadSource:                     %8.1f ms (median of %d)\n", load, rounds);
    std::printf("ratio load / plain read:        %8.2f\n", load / read);
    std::printf("library in memory:              %8.1f MB (resident, after the load)\n",
                (rssAfter - rssBefore) / 1024.0);
    std::printf("peak resident memory:           %8.1f MB (whole benchmark)\n",
                usage.ru_maxrss / 1024.0);

    const qsizetype appArg = args.indexOf("--app");
    if (appArg >= 0 && appArg + 1 < args.size()) {
        const QString ini = dir.filePath("bench-settings.ini");
        {
            QSettings prefs(ini, QSettings::IniFormat);
            prefs.setValue("currentSource", "Bench");
            prefs.setValue(
                "sources",
                QStringList{
                    QStringLiteral("{\"name\":\"Bench\",\"path\":\"%1\"}").arg(dir.path())});
        }
        std::vector<double> starts;
        for (int r = 0; r < 3; ++r) {
            QProcess app;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QT_QPA_PLATFORM", "offscreen");
            app.setProcessEnvironment(env);
            QElapsedTimer t;
            t.start();
            app.start(args[appArg + 1], {"--settings", ini, "--quit-after-load"});
            if (!app.waitForFinished(60000) || app.exitCode() != 0)
                qFatal("the program did not start and load");
            starts.push_back(t.nsecsElapsed() / 1e6);
        }
        std::printf("program start to a filled song list: %6.1f ms (median of 3, whole process)\n",
                    median(starts));
    }
    return 0;
}
