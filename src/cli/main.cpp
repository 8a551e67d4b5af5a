// quillory-cli: the library of a song folder, printouts of its setlists and the charts of its
// songs, for terminals and scripts.
#include "cli/cli_output.h"
#include "cli/pdf_command.h"
#include "cli/songs_command.h"
#include "core/app/service_locator.h"
#include "core/app/translation.h"
#include "core/chart/chart_reader.h"
#include "core/chart/chart_text.h"
#include "core/chart/chord.h"
#include "core/chart/transpose.h"
#include "core/library/data_layer.h"
#include "core/library/library_check.h"
#include "core/output/create_html.h"
#include "core/output/setlist_csv.h"
#include "core/setlist/file_operations.h"
#include "core/setlist/home_page_logic.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>

namespace {

using namespace cli;

// Only marked for translation here, since this initializer runs before any translation is
// installed; main passes the text to QuilloryCli::tr when it prints. The context string has to
// stay the name of the struct QuilloryCli, or the lookup finds nothing and the English text is
// shown.
const char* const usageText = QT_TRANSLATE_NOOP(
    "QuilloryCli",
    "usage: quillory-cli songs FOLDER [--full-chordpro]\n"
    "       quillory-cli check FOLDER [--json] [--full-chordpro]\n"
    "       quillory-cli print FOLDER SETLIST [--time-between SECONDS] [--no-colors]\n"
    "                          [--keep-numbers] [--columns key,capo,time] [--full-chordpro]\n"
    "                          [--notes] [--targets] [--clock] [--shape] [--out FILE]\n"
    "       quillory-cli csv FOLDER SETLIST [--time-between SECONDS] [--keep-numbers]\n"
    "                        [--full-chordpro] [--out FILE]\n"
    "       quillory-cli pdf FOLDER SETLIST --layout stage|band|book [--paper a4|letter]\n"
    "                        [--time-between SECONDS] [--keep-numbers] [--full-chordpro]\n"
    "                        [--out FILE]\n"
    "       quillory-cli chart FILE [--transpose N | --key KEY] [--full-chordpro]\n"
    "       quillory-cli --help | --version\n");

// main prints this after usageText with one extra line feed between them. The options in
// CliOptions carry empty descriptions, so this text is the one place that explains them: a new or
// changed option has to be written here, and in usageText, by hand.
const char* const helpText = QT_TRANSLATE_NOOP(
    "QuilloryCli",
    "Commands:\n"
    "  songs   print the songs, books and setlists of a song folder as JSON\n"
    "  check   report what in a song folder needs mending: setlist lines that name no\n"
    "          song or name one only by a shared beginning, songs without a title,\n"
    "          duration or energy, repeated titles, books spelled in more than one way,\n"
    "          copies that sync tools left, links that lead out of the folder,\n"
    "          entries that could not be read\n"
    "  print   print a stored setlist as an HTML page, to FILE or standard output\n"
    "  csv     write a stored setlist as CSV (UTF-8, comma separated), one row per\n"
    "          entry and break, to FILE or standard output\n"
    "  pdf     write a stored setlist as a PDF file: the stage copy (each section on a\n"
    "          page, the titles large), the band copy (a table with every figure and\n"
    "          note) or the chart book (contents, then the chart of each song)\n"
    "  chart   print the chords and lyrics of a song file as text, each chord over\n"
    "          the syllable it is played on\n"
    "\n"
    "Options of check:\n"
    "  --json                  the report as one JSON object\n"
    "\n"
    "Options of print:\n"
    "  --time-between SECONDS  seconds counted around each song (default 0)\n"
    "  --no-colors             leave out the songs' colors\n"
    "  --keep-numbers          number the songs on across dividers\n"
    "  --columns LIST          also print these columns after Artist (key, capo, time)\n"
    "  --notes                 print the notes of the entries under their songs\n"
    "  --targets               print the targets of the sections and of the setlist\n"
    "  --clock                 print the clock time of each row and when the setlist\n"
    "                          ends (with a start time in the setlist file)\n"
    "  --shape                 draw the energy and tempo of each section\n"
    "  --out FILE              write the page to FILE instead of standard output\n"
    "\n"
    "Options of csv: --time-between, --keep-numbers and --out, as for print\n"
    "\n"
    "Options of pdf:\n"
    "  --layout LAYOUT         stage, band or book\n"
    "  --paper SIZE            a4 or letter (default: as the language settings have it)\n"
    "  --time-between, --keep-numbers as for print\n"
    "  --out FILE              the file to write (default: SETLIST.pdf in the current\n"
    "                          folder)\n"
    "\n"
    "Options of chart:\n"
    "  --transpose N           move the chords by N semitones (negative: down), spelt\n"
    "                          with sharps or flats as the key reached is written\n"
    "  --key KEY               move the chords from the song's {key} to KEY (A, F#m,\n"
    "                          Bb major ...), spelt as KEY is written\n"
    "\n"
    "Options of all:\n"
    "  --full-chordpro         read ChordPro files in full: .chordpro and .crd files,\n"
    "                          {meta} lines, h:mm:ss, UTF-16 and Windows-1252 files\n"
    "\n"
    "  -h, --help              show this help\n"
    "  -v, --version           show the version\n"
    "\n"
    "Exit status: 0 done (check: nothing to report), 1 the output could not be written\n"
    "(check: there is something to report; chart: the FILE could not be read), 2 a\n"
    "wrong command line or a folder or setlist that does not exist (chart: a song\n"
    "without a key, or in the other mode, for --key).\n");

// The check of a folder, as text or JSON: 0 when there is nothing to report, 1 when there is, 2
// when the folder does not exist (1 also when the report could not be written).
int _check(const QString& folder, bool fullChordPro, bool json)
{
    songfile::ReadOptions options;
    options.fullChordPro = fullChordPro;
    // An empty result means the folder was not there, which is kept apart from a report without
    // findings: the first ends with 2, the second with 0.
    const std::optional<check::Report> report = check::checkFolder(folder, options);
    if (!report) {
        std::fprintf(stderr, "%s\n",
                     QuilloryCli::tr("folder not found: %1").arg(folder).toUtf8().constData());
        return 2;
    }
    // The report is written before its findings decide the status, so a failed write is told on
    // standard error even when there is nothing to report. A folder without findings thus still
    // gives 1 when the output cannot be written.
    const int written =
        _write(json ? check::reportJson(*report) : check::reportText(*report).toUtf8());
    if (written != 0)
        return written;
    // Findings are a result for scripts to test, not an error: the report is already out in full
    // when 1 is returned.
    return report->findings.isEmpty() ? 0 : 1;
}

// The options of the print command, as the command line gave them.
struct PrintRequest {
    // The folder and the setlist are the second and third words of the command line; the defaults
    // of the other fields are what holds when their options are not given.
    QString folder;
    QString setlist;
    // In seconds and not negative: _runSetlistCommand refuses anything below 0 before it gets
    // here.
    int timeBetween = 0;
    bool colors = true;
    // The reverse of --keep-numbers: true starts the song numbers again with each section, false
    // counts on across dividers.
    bool resetNumbers = true;
    OptionalColumns columns;
    bool fullChordPro = false;
    PlanPrinting planning;
    // An empty name means standard output for print and csv, by way of _deliver. For pdf it is
    // passed to _pdf as it is.
    QString out;
};

// The stored setlist of the request, loaded into the window's logic with settings of its own
// (the user's preferences are not read); nothing, after saying why, when the folder or the
// setlist does not exist.
std::shared_ptr<HomePageManager> _openSetlist(const PrintRequest& request)
{
    // The registry is set up before the first ServiceLocator::get, as in the window's own
    // start-up. Each run of the program opens one setlist at most, so this is done once.
    setupServiceRegistry();
    auto globalData = ServiceLocator::get<GlobalDataManager>();
    // These values go in before the folder and the setlist are loaded. readOptions above all has
    // to be set ahead of _load, because it decides how the song files are read; set later,
    // --full-chordpro would come too late for the songs already in the library.
    globalData->settings.timeBetween = request.timeBetween;
    globalData->settings.resetNumbersPerSection = request.resetNumbers;
    globalData->showColors = request.colors;
    globalData->dataLayer.readOptions.fullChordPro = request.fullChordPro;
    // _load has printed the reason by the time it returns false, so the callers only turn the null
    // pointer into status 2 and add no second message.
    if (!_load(globalData->dataLayer, request.folder))
        return nullptr;
    globalData->sourcePath = request.folder;
    auto manager = ServiceLocator::get<HomePageManager>();
    // Asked before loading, so that a mistyped name ends with a message and status 2 instead of
    // going on to print whatever loadSetlist leaves for a name it does not know.
    if (!manager->setlistExists(request.setlist)) {
        std::fprintf(
            stderr, "%s\n",
            QuilloryCli::tr("setlist not found: %1").arg(request.setlist).toUtf8().constData());
        return nullptr;
    }
    // After this the callers read the rows, the plan and the end time straight from the manager,
    // so they keep the returned pointer for as long as they use them.
    manager->loadSetlist(request.setlist);
    return manager;
}
// Builds the whole page in memory and only then hands it to _deliver, so a folder or setlist that
// does not exist leaves the file of --out untouched.
int _print(const PrintRequest& request)
{
    const auto manager = _openSetlist(request);
    if (!manager)
        return 2;
    // The values are matched to the members of PrintOptions by position, so a change of their
    // order there has to be followed here. The plan and the end time come from the loaded setlist,
    // the rest from the command line.
    const PrintOptions options{request.colors,   request.timeBetween, request.columns,
                               request.planning, manager->plan,       manager->endClock};
    return _deliver(createHTML(manager->printName(), manager->setlistRows, options).toUtf8(),
                    request.out);
}

// The options of all commands.
struct CliOptions {
    // The descriptions are empty because the help is printed from helpText, not made by the
    // parser. A third argument such as SECONDS is what makes an option take a value; without it
    // the option is a plain switch, and a word after it counts as one of the command's words.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QString()};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}, QString()};
    QCommandLineOption fullChordPro{QStringLiteral("full-chordpro"), QString()};
    QCommandLineOption timeBetween{QStringLiteral("time-between"), QString(),
                                   QStringLiteral("SECONDS")};
    QCommandLineOption noColors{QStringLiteral("no-colors"), QString()};
    QCommandLineOption keepNumbers{QStringLiteral("keep-numbers"), QString()};
    QCommandLineOption columns{QStringLiteral("columns"), QString(), QStringLiteral("LIST")};
    QCommandLineOption notes{QStringLiteral("notes"), QString()};
    QCommandLineOption targets{QStringLiteral("targets"), QString()};
    QCommandLineOption clock{QStringLiteral("clock"), QString()};
    QCommandLineOption shape{QStringLiteral("shape"), QString()};
    QCommandLineOption out{QStringLiteral("out"), QString(), QStringLiteral("FILE")};
    QCommandLineOption json{QStringLiteral("json"), QString()};
    QCommandLineOption transpose{QStringLiteral("transpose"), QString(), QStringLiteral("N")};
    QCommandLineOption key{QStringLiteral("key"), QString(), QStringLiteral("KEY")};
    QCommandLineOption layout{QStringLiteral("layout"), QString(), QStringLiteral("LAYOUT")};
    QCommandLineOption paper{QStringLiteral("paper"), QString(), QStringLiteral("SIZE")};
    // The lists copy the options above them, and members are initialized in the order they are
    // declared, so the lists have to stay below the options. Despite the name, csv and pdf take
    // some of these too (--time-between, --keep-numbers, --out); the list serves to refuse them
    // all for songs, check and chart.
    const QList<QCommandLineOption> printOnly{timeBetween, noColors, keepNumbers, columns, notes,
                                              targets,     clock,    shape,       out};
    // The options of print that csv does not take.
    const QList<QCommandLineOption> notOfCsv{noColors, columns, notes, targets, clock, shape};
    const QList<QCommandLineOption> chartOnly{transpose, key};
    const QList<QCommandLineOption> pdfOnly{layout, paper};

    void addTo(QCommandLineParser& parser) const
    {
        // With this mode -transpose is read as --transpose and not as a row of one-letter options.
        // -h and -v still work, because these letters are names of their own options.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        // The options of every command are registered, whichever command is given. One that does
        // not fit is then known to the parser, and _foreignOption can say where it belongs instead
        // of the parser calling it unknown.
        parser.addOptions({help, version, fullChordPro, json});
        parser.addOptions(printOnly);
        parser.addOptions(chartOnly);
        parser.addOptions(pdfOnly);
    }
};

// An option given that belongs to another command (owner) than the one given.
std::optional<int> _foreignOption(const QCommandLineParser& parser,
                                  const QList<QCommandLineOption>& options, const QString& owner,
                                  const QString& command)
{
    // Stops at the first match in the order of the list, not of the command line: "check --clock
    // --notes" complains about --notes, which stands earlier in printOnly. The result is the exit
    // status 2 with the message already printed, or nothing when the command may go on.
    for (const QCommandLineOption& o : options) {
        if (parser.isSet(o))
            return _wrong(QuilloryCli::tr("--%1 is an option of %2, not of %3")
                              .arg(o.names().constFirst(), owner, command));
    }
    return std::nullopt;
}

// songs or check, with the words of the command line.
int _runFolderCommand(const QCommandLineParser& parser, const CliOptions& o,
                      const QStringList& words)
{
    // main has made sure that there is a first word and that it is songs or check.
    const QString& command = words[0];
    // --out is in this list too, so both commands write to standard output only.
    if (const auto wrong = _foreignOption(parser, o.printOnly, QStringLiteral("print"), command))
        return *wrong;
    if (const auto wrong = _foreignOption(parser, o.pdfOnly, QStringLiteral("pdf"), command))
        return *wrong;
    const bool checking = command == QLatin1String("check");
    if (!checking) {
        if (const auto wrong = _foreignOption(parser, {o.json}, QStringLiteral("check"), command))
            return *wrong;
    }
    // The command itself is among the words, so a right line has two. "songs A B" has three, and
    // the message speaks of 2 words, the ones after the command. A folder name with a blank that
    // was not quoted ends up here.
    if (words.size() != 2)
        return _wrong(words.size() < 2 ? QuilloryCli::tr("%1 needs a FOLDER").arg(command)
                                       : QuilloryCli::tr("%1 takes one FOLDER, not %2 words")
                                             .arg(command)
                                             .arg(words.size() - 1));
    // Two switches in a row, full ChordPro first and JSON second: swapped, they would still
    // compile.
    if (checking)
        return _check(words[1], parser.isSet(o.fullChordPro), parser.isSet(o.json));
    return _songs(words[1], parser.isSet(o.fullChordPro));
}

// pdf, after the options it shares with print: the layout and the paper.
int _runPdf(const QCommandLineParser& parser, const CliOptions& o, const PrintRequest& request)
{
    // The layout has no default, while the paper has one. Both are checked before _openSetlist, so
    // a wrong option is refused without reading the folder first.
    if (!parser.isSet(o.layout))
        return _wrong(QuilloryCli::tr("pdf needs --layout stage, band or book"));
    const auto layout = paper::layoutNamed(parser.value(o.layout));
    if (!layout)
        return _wrong(QuilloryCli::tr("--layout takes stage, band or book, not \u201C%1\u201D")
                          .arg(parser.value(o.layout)));
    paper::Paper size = paper::paperForLocale(QLocale::system());
    // The size from the language settings stands only when --paper is absent. A value that names
    // no paper is refused rather than replaced by that size, so a typing error does not go
    // unnoticed.
    if (parser.isSet(o.paper)) {
        const auto named = paper::paperNamed(parser.value(o.paper));
        if (!named)
            return _wrong(QuilloryCli::tr("--paper takes a4 or letter, not \u201C%1\u201D")
                              .arg(parser.value(o.paper)));
        size = *named;
    }
    const auto manager = _openSetlist(request);
    if (!manager)
        return 2;
    // The name of the setlist goes along as it was typed, beside the manager that holds its rows.
    return _pdf(*manager, request.setlist, *layout, size, request.out);
}

// print, csv or pdf, with the words of the command line.
int _runSetlistCommand(const QCommandLineParser& parser, const CliOptions& o,
                       const QStringList& words)
{
    const QString& command = words[0];
    if (const auto wrong = _foreignOption(parser, {o.json}, QStringLiteral("check"), command))
        return *wrong;
    const bool pdf = command == QLatin1String("pdf");
    // Only pdf may have --layout and --paper, so the check is left out for it and made for print
    // and csv.
    if (!pdf) {
        if (const auto wrong = _foreignOption(parser, o.pdfOnly, QStringLiteral("pdf"), command))
            return *wrong;
    }
    const bool csv = command == QLatin1String("csv");
    // pdf shares the list of csv: both take --time-between, --keep-numbers and --out, and refuse
    // the options that only shape the printed page, such as --notes or --columns.
    if (csv || pdf) {
        if (const auto wrong = _foreignOption(parser, o.notOfCsv, QStringLiteral("print"), command))
            return *wrong;
    }
    // The command, the folder and the setlist make three words. An unquoted name is the usual way
    // to get more: "print Songs My Gig" has four, and the message says 3.
    if (words.size() != 3)
        return _wrong(words.size() < 3
                          ? QuilloryCli::tr("%1 needs a FOLDER and a SETLIST").arg(command)
                          : QuilloryCli::tr("%1 takes a FOLDER and a SETLIST, not %2 words")
                                .arg(command)
                                .arg(words.size() - 1));
    PrintRequest request;
    request.folder = words[1];
    request.setlist = words[2];
    if (parser.isSet(o.timeBetween)) {
        bool ok = false;
        // toInt clears ok for an empty value, for "1.5", for "30s" and for a number too large for
        // an int such as 3000000000. A negative number does read, which is why the next line tests
        // for it as well; 0 is allowed.
        request.timeBetween = parser.value(o.timeBetween).toInt(&ok);
        if (!ok || request.timeBetween < 0)
            return _wrong(
                QuilloryCli::tr("--time-between takes a number of seconds, not \u201C%1\u201D")
                    .arg(parser.value(o.timeBetween)));
    }
    // Without --columns the value is "" and the loop does not run. Empty parts are skipped, so
    // "key,,time" is fine, but blanks are not trimmed: "key, capo" fails at " capo". Only flags
    // are kept, so neither the order nor a repeated name makes a difference.
    for (const QString& c : parser.value(o.columns).split(u',', Qt::SkipEmptyParts)) {
        if (c == QLatin1String("key"))
            request.columns.key = true;
        else if (c == QLatin1String("capo"))
            request.columns.capo = true;
        else if (c == QLatin1String("time"))
            request.columns.time = true;
        else
            return _wrong(QuilloryCli::tr("--columns takes key, capo and time, not %1").arg(c));
    }
    // Two switches turn something off, so they are stored reversed: without them colors are
    // printed and the numbers start again in each section.
    request.colors = !parser.isSet(o.noColors);
    request.resetNumbers = !parser.isSet(o.keepNumbers);
    request.fullChordPro = parser.isSet(o.fullChordPro);
    // Filled by position, in the order notes, targets, clock, shape. All four are of the same
    // type, so the compiler would not notice two of them swapped.
    request.planning = {parser.isSet(o.notes), parser.isSet(o.targets), parser.isSet(o.clock),
                        parser.isSet(o.shape)};
    request.out = parser.value(o.out);
    // The request is complete here. pdf goes on to check its own two options, and print and csv
    // open the setlist right away.
    if (pdf)
        return _runPdf(parser, o, request);
    if (!csv)
        return _print(request);
    const auto manager = _openSetlist(request);
    if (!manager)
        return 2;
    // The CSV is made from the same rows as the printed page, but comes as bytes already, so there
    // is no toUtf8 as in _print.
    return _deliver(setlistCsv(manager->setlistRows), request.out);
}

// chart, with the words of the command line: the plain-text chart of one song file, moved by
// --transpose or to --key. A key that does not read is a wrong command line; so is --key for a
// song that names no key, or whose mode the key does not share.
int _runChart(const QCommandLineParser& parser, const CliOptions& o, const QStringList& words)
{
    // This list holds --out, so a chart can only go to standard output.
    if (const auto wrong = _foreignOption(parser, o.printOnly, QStringLiteral("print"), words[0]))
        return *wrong;
    if (const auto wrong = _foreignOption(parser, {o.json}, QStringLiteral("check"), words[0]))
        return *wrong;
    if (const auto wrong = _foreignOption(parser, o.pdfOnly, QStringLiteral("pdf"), words[0]))
        return *wrong;
    if (words.size() != 2)
        return _wrong(
            words.size() < 2
                ? QuilloryCli::tr("chart needs a FILE")
                : QuilloryCli::tr("chart takes one FILE, not %1 words").arg(words.size() - 1));
    if (parser.isSet(o.transpose) && parser.isSet(o.key))
        return _wrong(QuilloryCli::tr("--transpose and --key cannot be given together"));
    // Stays 0 when neither --transpose nor --key is given, so a plain "chart FILE" takes the same
    // way as a transposed one, with a move by nothing.
    int semitones = 0;
    if (parser.isSet(o.transpose)) {
        bool ok = false;
        // Negative numbers move down, and no range is set here: any number that fits an int is
        // passed on to chart::transposed.
        semitones = parser.value(o.transpose).toInt(&ok);
        if (!ok)
            return _wrong(
                QuilloryCli::tr("--transpose takes a number of semitones, not \u201C%1\u201D")
                    .arg(parser.value(o.transpose)));
    }
    const QString key = parser.value(o.key);
    // The key is tried before the file is read, so a key that does not parse gives status 2 even
    // when the file is unreadable too. isSet comes first because without the option key is "",
    // which is no mistake.
    if (parser.isSet(o.key) && !chart::Key::parse(key))
        return _wrong(
            QuilloryCli::tr("--key takes a key such as A, F#m or Bb, not \u201C%1\u201D").arg(key));
    songfile::ReadOptions options;
    options.fullChordPro = parser.isSet(o.fullChordPro);
    const chart::ChartFile file = chart::readChartFile(words[1], options);
    // An unreadable file ends with 1, whereas a folder that does not exist ends with 2 in the
    // other commands. helpText promises this difference, so scripts may rely on it.
    if (!file.chart) {
        std::fprintf(stderr, "%s\n",
                     QuilloryCli::tr("could not read %1: %2")
                         .arg(QDir::toNativeSeparators(words[1]), file.error)
                         .toUtf8()
                         .constData());
        return 1;
    }
    if (!parser.isSet(o.key))
        return _write(chart::plainText(chart::transposed(*file.chart, semitones)).toUtf8());
    // Either a moved chart or a problem comes back. The key itself has been parsed above, so what
    // is left is a song without a key, or one in the other mode: for a song in Am, --key C prints
    // that it "is in Am, and C is in the other mode".
    const chart::KeyMove move = chart::transposedToKey(*file.chart, key);
    if (move.chart)
        return _write(chart::plainText(*move.chart).toUtf8());
    const QString song = file.chart->info.key;
    // The arguments are given to one arg call, which replaces all places at once; with chained
    // calls a file name that holds "%2" would have the song's key put into it.
    std::fprintf(
        stderr, "%s\n",
        (move.problem == chart::KeyProblem::NoSongKey
             ? QuilloryCli::tr("%1 names no key to move from").arg(words[1])
             : QuilloryCli::tr("%1 is in %2, and %3 is in the other mode").arg(words[1], song, key))
            .toUtf8()
            .constData());
    return 2;
}

// The application: the pdf command lays its pages out with fonts, which takes the GUI
// application, on the offscreen platform (no display is needed, and none is used); the other
// commands do without it and start sooner.
std::unique_ptr<QCoreApplication> _application(int& argc, char* argv[])
{
    // The kind of application has to be chosen before there is one, so the arguments are decoded
    // and parsed here by hand. main parses them a second time, from the application.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    // The full set of options is needed to find the command: in "--paper a4 pdf Songs Gig" the
    // parser must know that --paper takes a value, or a4 would pass for the first word.
    CliOptions().addTo(parser);
    // parse only returns false on an error and prints nothing. A wrong line therefore gets the
    // plain application, and main finds the same error again and reports it. value(0) gives ""
    // when there are no words.
    if (parser.parse(arguments) && parser.positionalArguments().value(0) == QLatin1String("pdf")) {
        // Set before the constructor below, which chooses the platform as it runs; afterwards it
        // would have no effect. A value the user has set is overwritten.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt keeps referring to argc and argv for as long as the application lives, so argc is
        // passed by reference all the way from main and not copied.
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

// Chooses the application, parses the line, answers --help and --version, then hands the words to
// the function of the command, whose return value is the exit status.
int main(int argc, char* argv[])
{
    const std::unique_ptr<QCoreApplication> app = _application(argc, argv);
    // Needs the application to exist, and has to come before the first tr that prints: even the
    // message for a wrong option below is translated.
    installTranslation();
    QCommandLineParser parser;
    const CliOptions options;
    options.addTo(parser);
    // Comes before --help, so "--help" together with an unknown option reports that option and
    // ends with 2.
    if (!parser.parse(app->arguments()))
        return _wrong(parser.errorText());
    // Help and version are answered before the words are looked at, so they need no command and
    // also work after one, as in "songs --help".
    if (parser.isSet(options.help)) {
        std::fputs(QuilloryCli::tr(usageText).toUtf8().constData(), stdout);
        std::fputs("\n", stdout);
        std::fputs(QuilloryCli::tr(helpText).toUtf8().constData(), stdout);
        return 0;
    }
    if (parser.isSet(options.version)) {
        std::printf("Quillory %s\n", programVersion().toUtf8().constData());
        return 0;
    }
    const QStringList words = parser.positionalArguments();
    if (words.isEmpty())
        return _wrong(QuilloryCli::tr("no command given"));
    const QString& command = words[0];
    // chart leaves here, ahead of the check below that would refuse its own --transpose and --key.
    if (command == QLatin1String("chart"))
        return _runChart(parser, options, words);
    const bool folderCommand =
        command == QLatin1String("songs") || command == QLatin1String("check");
    // An unknown command is refused before its options are looked at, so _foreignOption is only
    // called with the name of a real command.
    if (!folderCommand && command != QLatin1String("print") && command != QLatin1String("csv") &&
        command != QLatin1String("pdf"))
        return _wrong(QuilloryCli::tr("unknown command \u201C%1\u201D").arg(command));
    if (const auto wrong =
            _foreignOption(parser, options.chartOnly, QStringLiteral("chart"), command))
        return *wrong;
    // The words are passed whole, with the command first: both functions read it again from
    // words[0] to tell songs from check, or print, csv and pdf apart.
    if (folderCommand)
        return _runFolderCommand(parser, options, words);
    return _runSetlistCommand(parser, options, words);
}
