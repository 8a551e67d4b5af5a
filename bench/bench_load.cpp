// Whole processes on a large song folder, each next to a bare read of the same files.
//
//   quillory-bench-load [--songs N[,N...]] [--setlists N] [--near-misses N] [--rounds N]
//                       [--cli PATH] [--app PATH]
//   quillory-bench-load --make FOLDER [--songs N] [--setlists N] [--near-misses N]
//                                                                  generate a folder and stop
//   quillory-bench-load --bare-read FOLDER                         the baseline process
//   quillory-bench-load --load FOLDER                              a load of the library alone
//
// For each size (default 20,000 and 100,000 songs, and a tenth as many setlists of 25 lines) a
// folder is generated in a temporary folder: songs of about 2 KB with the directives of a real
// library, named apart from their titles (so that title order is not listing order). Then these
// processes run in turn, A B C A B C ..., warm (the files were just written and read once), and
// the median of the rounds is reported with its ratio to the bare read of the same round:
//   bare read   this program with --bare-read: lists the folder and Setlists, and opens, reads
//               and closes every song and setlist file relative to the open folder, on 2 threads,
//               as the loader does
//   cli songs   quillory-cli songs FOLDER, its JSON written to /dev/null
//   load        this program with --load: reads the library as the window and quillory-cli do
//               (songs, books, setlists matched to the songs) and ends
//   cli check   quillory-cli check FOLDER, its report written to /dev/null, with its ratio to
//               the load of the same round
//   near misses at the first size only: the same folder with --near-misses more setlist lines
//               (default 4,000) that name no song but are near a file name (a character dropped,
//               swapped or changed, a word added); quillory-cli check on it, with its ratio to
//               quillory-cli songs on it in the same round
//   window      quillory --quit-after-load: from starting the process to the end of the first
//               paint of the filled song list, which the program reports on its standard output
//               (on the display when there is one, offscreen otherwise)
//   csv         at the first size only: a setlist of 500 entries (sections with targets and
//               breaks, instructions, notes, transpositions, a start time) is added to the folder;
//               quillory-cli csv FOLDER SETLIST to /dev/null and with --out FILE, and
//               quillory-cli pdf FOLDER SETLIST --layout stage, band and book with --out FILE,
//               next to quillory-cli print of the same setlist in the same round
// Peak memory is the whole process's peak resident set: the maximum resident size that wait4()
// reports for the finished child, which is what /usr/bin/time -f %M prints for it (none of these
// programs starts processes of its own).
#include "core/library/data_layer.h"
#include "library_maker.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <strings.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

bool hasExtension(const char* name, std::initializer_list<const char*> exts)
{
    const char* dot = std::strrchr(name, '.');
    if (!dot || dot == name)
        return false;
    return std::any_of(exts.begin(), exts.end(),
                       [&](const char* e) { return ::strcasecmp(dot, e) == 0; });
}

// Lists a folder and reads the files with one of the extensions, on 2 threads. Returns the bytes.
qint64 bareReadFolder(const QByteArray& path, std::initializer_list<const char*> exts)
{
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return 0;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        if (hasExtension(e->d_name, exts))
            names.emplace_back(e->d_name);
    }
    std::atomic<size_t> next{0};
    std::atomic<qint64> total{0};
    auto work = [&] {
        std::vector<char> buffer(1 << 16);
        for (size_t i; (i = next.fetch_add(1)) < names.size();) {
            const int fd = ::openat(::dirfd(dir), names[i].c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;)
                total += n;
            ::close(fd);
        }
    };
    std::thread other(work);
    work();
    other.join();
    ::closedir(dir);
    return total;
}

int bareRead(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    const qint64 bytes = bareReadFolder(path, {".txt", ".cho", ".pro", ".chopro"}) +
                         bareReadFolder(path + "/Setlists", {".txt"});
    return bytes > 0 ? 0 : 1;
}

int loadOnly(const QString& folder)
{
    DataLayer library;
    return library.loadSource(folder) == LoadResult::loaded &&
                   !library.source.allSongs.items.empty()
               ? 0
               : 1;
}

struct Run {
    double ms;
    double peakMB;
};

// Runs a program to its end with its output thrown away; its time and its peak resident set. With
// untilLine, the time runs until the program writes its first line (the window writes one when
// its filled song list is painted), and the program still runs to its end for its peak memory.
Run runProcess(const QStringList& command, const QList<QByteArray>& extraEnv = {},
               bool untilLine = false, int allowedStatus = 0)
{
    std::vector<QByteArray> args;
    for (const QString& a : command)
        args.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    for (const QByteArray& e : extraEnv)
        env.push_back(e);
    std::vector<char*> envp;
    for (QByteArray& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int pipeEnds[2] = {-1, -1};
    if (untilLine && ::pipe(pipeEnds) != 0)
        qFatal("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (untilLine) {
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer t;
    t.start();
    pid_t pid;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        qFatal("cannot start %s", argv[0]);
    double ms = 0;
    if (untilLine) {
        ::close(pipeEnds[1]);
        char c;
        while (::read(pipeEnds[0], &c, 1) == 1 && c != '\n') {
        }
        ms = t.nsecsElapsed() / 1e6;
        while (::read(pipeEnds[0], &c, 1) == 1) {
        }
        ::close(pipeEnds[0]);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    if (!untilLine)
        ms = t.nsecsElapsed() / 1e6;
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > allowedStatus)
        qFatal("%s failed", argv[0]);
    return {ms, usage.ru_maxrss / 1024.0};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QString argValue(const QStringList& args, const QString& name, const QString& fallback = {})
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

// The figures of one folder size, one entry per round.
struct SizeRuns {
    std::vector<double> read, cliRatio, cliMs, appRatio, appMs, cliPeak, appPeak, loadMs, checkMs,
        checkRatio, missMs, missRatio;
};

// Runs the processes of one folder in turn, rounds times.
// missFolder, when not "", is the folder with near misses whose check is timed too.
SizeRuns runSize(const QString& self, const QString& folder, const QString& ini, const QString& cli,
                 const QString& window, bool display, int rounds, const QString& missFolder)
{
    const QStringList bare{self, "--bare-read", folder};
    runProcess(bare); // warm the files
    if (!missFolder.isEmpty())
        runProcess({self, "--bare-read", missFolder});
    SizeRuns r;
    for (int round = 0; round < rounds; ++round) {
        const Run base = runProcess(bare);
        r.read.push_back(base.ms);
        if (!cli.isEmpty()) {
            const Run run = runProcess({cli, "songs", folder});
            r.cliMs.push_back(run.ms);
            r.cliRatio.push_back(run.ms / base.ms);
            r.cliPeak.push_back(run.peakMB);
            const Run load = runProcess({self, "--load", folder});
            r.loadMs.push_back(load.ms);
            // The check ends with 1 when it has something to report.
            const Run check = runProcess({cli, "check", folder}, {}, false, 1);
            r.checkMs.push_back(check.ms);
            r.checkRatio.push_back(check.ms / load.ms);
            if (!missFolder.isEmpty()) {
                const Run songsRun = runProcess({cli, "songs", missFolder});
                const Run missRun = runProcess({cli, "check", missFolder}, {}, false, 1);
                r.missMs.push_back(missRun.ms);
                r.missRatio.push_back(missRun.ms / songsRun.ms);
            }
        }
        if (!window.isEmpty()) {
            const Run run = runProcess({window, "--settings", ini, "--quit-after-load"},
                                       display ? QList<QByteArray>{}
                                               : QList<QByteArray>{"QT_QPA_PLATFORM=offscreen"},
                                       true);
            r.appMs.push_back(run.ms);
            r.appRatio.push_back(run.ms / base.ms);
            r.appPeak.push_back(run.peakMB);
        }
    }
    return r;
}

void printSize(const SizeRuns& r, int songs, int setlists, qint64 bytes, int nearMisses,
               double& perSongFirst)
{
    std::printf("\n%d songs, %d setlists, %.0f MB\n", songs, setlists, bytes / 1e6);
    std::printf("  bare read                  %8.1f ms\n", median(r.read));
    if (!r.cliMs.empty()) {
        const double perSong = median(r.cliMs) * 1000 / songs;
        if (perSongFirst == 0)
            perSongFirst = perSong;
        std::printf("  cli songs                  %8.1f ms  ratio %5.2f  %5.1f us/song"
                    "  (%+.0f%% per song against the first size)  peak %5.1f MB\n",
                    median(r.cliMs), median(r.cliRatio), perSong,
                    (perSong / perSongFirst - 1) * 100, median(r.cliPeak));
    }
    if (!r.checkMs.empty()) {
        std::printf("  load                       %8.1f ms  ratio %5.2f\n", median(r.loadMs),
                    median(r.loadMs) / median(r.read));
        std::printf("  cli check                  %8.1f ms  %5.2f times the load\n",
                    median(r.checkMs), median(r.checkRatio));
    }
    if (!r.missMs.empty())
        std::printf("  cli check, %d near misses %8.1f ms  ratio to cli songs %5.2f\n", nearMisses,
                    median(r.missMs), median(r.missRatio));
    if (!r.appMs.empty())
        std::printf("  window to filled list      %8.1f ms  ratio %5.2f  peak %5.1f MB"
                    " (whole process, as /usr/bin/time %%M)\n",
                    median(r.appMs), median(r.appRatio), median(r.appPeak));
}

// A setlist of entries lines for the CSV export: sections of 25 with a target and a break, an
// instruction in each, notes and transpositions here and there, and a start time.
void writeLongSetlist(const QString& folder, const QString& name, int entries)
{
    QStringList songs = QDir(folder).entryList({"*.cho", "*.pro"}, QDir::Files);
    QRandomGenerator rng(7);
    QByteArray text = "/start 20:30\n/target 3:00:00\n";
    for (int i = 0; i < entries; ++i) {
        if (i % 25 == 0) {
            text += "--- Set " + QByteArray::number(i / 25 + 1) + ", \"loud\" ---\n";
            text += "/target 45:00\n/break 15:00\n/Check the monitors\n";
        } else if (i % 25 == 12) {
            text += "- Introduce the band -\n";
        } else {
            const QString song = songs[rng.bounded(int(songs.size()))];
            text += song.toUtf8() + "\n";
            if (i % 7 == 0)
                text += "/transpose +2\n";
            if (i % 5 == 0)
                text += "/Capo 2, start with the chorus\n/then slow down\n";
        }
    }
    benchlib::writeFile(folder + "/Setlists/" + name + ".txt", text);
}

// The exports of a long setlist as CSV and PDF, whole processes, against the HTML printout of
// the same setlist (each loads the folder first).
void runExports(const QString& cli, const QString& folder, int songs, int rounds)
{
    const int entries = 500;
    const QString name = QStringLiteral("Long %1").arg(entries);
    writeLongSetlist(folder, name, entries);
    QTemporaryDir out;
    const QString file = out.filePath("long.csv");
    const QString pdfFile = out.filePath("long.pdf");
    const QStringList layouts{"stage", "band", "book"};
    std::vector<double> csv, csvFile, print, ratio;
    std::vector<std::vector<double>> pdf(size_t(layouts.size())), pdfRatio(pdf.size());
    runProcess({cli, "csv", folder, name}); // warm the new file
    for (int round = 0; round < rounds; ++round) {
        const Run html = runProcess({cli, "print", folder, name});
        const Run toStdout = runProcess({cli, "csv", folder, name});
        const Run toFile = runProcess({cli, "csv", folder, name, "--out", file});
        print.push_back(html.ms);
        csv.push_back(toStdout.ms);
        csvFile.push_back(toFile.ms);
        ratio.push_back(toStdout.ms / html.ms);
        for (qsizetype l = 0; l < layouts.size(); ++l) {
            const Run r =
                runProcess({cli, "pdf", folder, name, "--layout", layouts[l], "--out", pdfFile});
            pdf[size_t(l)].push_back(r.ms);
            pdfRatio[size_t(l)].push_back(r.ms / html.ms);
        }
    }
    QFile::remove(folder + "/Setlists/" + name + ".txt");
    std::printf("\nA setlist of %d entries in the folder of %d songs (each process loads the "
                "folder)\n",
                entries, songs);
    std::printf("  cli print                  %8.1f ms\n", median(print));
    std::printf("  cli csv                    %8.1f ms  ratio to cli print %5.2f\n", median(csv),
                median(ratio));
    std::printf("  cli csv --out FILE         %8.1f ms\n", median(csvFile));
    for (qsizetype l = 0; l < layouts.size(); ++l) {
        std::printf("  cli pdf --layout %-5s     %8.1f ms  ratio to cli print %5.2f\n",
                    qPrintable(layouts[l]), median(pdf[size_t(l)]), median(pdfRatio[size_t(l)]));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.contains("--bare-read"))
        return bareRead(argValue(args, "--bare-read"));
    if (args.contains("--load"))
        return loadOnly(argValue(args, "--load"));

    const QStringList sizes = argValue(args, "--songs", "20000,100000").split(',');
    const int setlistArg = argValue(args, "--setlists", "0").toInt();
    const int rounds = argValue(args, "--rounds", "5").toInt();
    const int nearMisses = argValue(args, "--near-misses", "4000").toInt();
    if (args.contains("--make")) {
        const int songs = sizes.first().toInt();
        benchlib::makeFolder(argValue(args, "--make"), songs, setlistArg ? setlistArg : songs / 10,
                             args.contains("--near-misses") ? nearMisses : 0);
        return 0;
    }
    const QString cli = argValue(args, "--cli");
    const QString window = argValue(args, "--app");
    const bool display = qEnvironmentVariableIsSet("DISPLAY");

    std::printf("Whole processes, warm files, median of %d rounds run in turn; ratios to the bare\n"
                "read of the same round; peaks are each process's peak resident set (whole\n"
                "process, as /usr/bin/time %%M). Window: %s.\n",
                rounds, display ? "on the display" : "offscreen");
    double perSongFirst = 0;
    for (const QString& size : sizes) {
        const int songs = size.toInt();
        const int setlists = setlistArg ? setlistArg : songs / 10;
        QTemporaryDir dir;
        const QString folder = dir.filePath("songs");
        const qint64 bytes = benchlib::makeFolder(folder, songs, setlists);
        const QString ini = dir.filePath("bench.ini");
        benchlib::writeSettings(ini, folder);
        QString missFolder;
        if (!cli.isEmpty() && nearMisses > 0 && size == sizes.first()) {
            missFolder = dir.filePath("near misses");
            benchlib::makeFolder(missFolder, songs, setlists, nearMisses);
        }
        const SizeRuns runs =
            runSize(args[0], folder, ini, cli, window, display, rounds, missFolder);
        printSize(runs, songs, setlists, bytes, nearMisses, perSongFirst);
        if (!cli.isEmpty() && size == sizes.first())
            runExports(cli, folder, songs, rounds);
    }
    return 0;
}
