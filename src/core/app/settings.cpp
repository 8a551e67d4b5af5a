/*
 * Reads the preferences from a QSettings store, checks them, and writes them back without losing a
 * store that could not be read in full. load() tests the file's size, opens it and fills the
 * object through _readValues(). When something is wrong it notes the file in setAside_ and a text
 * for the user in loadProblem, but leaves the disk alone. The next save() then copies that file to
 * a .broken name before it writes. stored_ holds the values known to be in the store, so that a
 * save without changes can end early.
 */
#include "core/app/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtDebug>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// Without a file, QSettings finds the store by the application's organization and name, so both
// must be set on QCoreApplication before this runs.
std::unique_ptr<QSettings> _openStore(const QString& file)
{
    if (file.isEmpty())
        return std::make_unique<QSettings>();
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

// A missing key and a text that is no whole number, such as "abc", both give the fallback. No
// range is checked here; that is left to the caller.
int _readInt(const QSettings& s, const char* key, int fallback)
{
    bool ok = false;
    const int v = s.value(key).toInt(&ok);
    return s.contains(key) && ok ? v : fallback;
}

double _readReal(const QSettings& s, const char* key, double fallback)
{
    bool ok = false;
    const double v = s.value(key).toDouble(&ok);
    // The texts "nan" and "inf" convert without an error, hence the test for a finite value: NaN
    // compares false with everything and would slip through range checks such as winWidth < 800.
    return s.contains(key) && ok && qIsFinite(v) ? v : fallback;
}

bool _readFlag(const QSettings& s, const char* key, bool fallback)
{
    if (!s.contains(key))
        return fallback;
    // Case and outer spaces do not matter: " TRUE " is read as true, while "yes" is neither word
    // nor digit and gives the fallback.
    const QVariant v = s.value(key);
    // The INI format stores flags as the words true and false.
    const QString text = v.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return fallback;
}

// A member must be a string or null (or missing); anything else makes the entry undecodable.
std::optional<QString> _member(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // An empty string and nullopt mean different things to the caller: the first is a usable
    // value, the second makes it skip the whole source.
    if (v.isUndefined() || v.isNull())
        return QString();
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

// Preferences take a few kilobytes; a store far beyond that is not read (a valid store of 100 MB
// would cost half a minute and gigabytes before the window shows).
constexpr qint64 largestStore = 4 << 20;
// How many copies of damaged stores are kept beside the store.
constexpr int keptCopies = 3;

// One kept copy: its place in the order of copying, higher being newer, and its file name without
// the folder.
struct AsideCopy {
    qint64 number;
    QString fileName;
};

// The copies of damaged stores beside file: NAME.broken is the first, NAME.broken-N the Nth.
QList<AsideCopy> _asideCopies(const QString& file)
{
    const QFileInfo info(file);
    const QString prefix = info.fileName() + QStringLiteral(".broken");
    QList<AsideCopy> copies;
    // Hidden files are listed too, since the copies of a store whose name begins with a dot begin
    // with one as well. Names are compared in code below rather than by a name filter, which would
    // take characters such as * or [ in the store's name as wildcards.
    const QStringList names =
        QDir(info.absolutePath())
            .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!name.startsWith(prefix))
            continue;
        const QStringView rest = QStringView(name).mid(prefix.size());
        if (rest.isEmpty()) {
            copies.append({1, name});
            continue;
        }
        // Only a dash followed by digits alone counts: "-12" passes, while "-", "-old" and ".bak"
        // belong to files that are not ours to number or remove.
        if (rest.size() < 2 || rest[0] != u'-' ||
            !std::all_of(rest.begin() + 1, rest.end(), [](QChar c) { return c.isDigit(); }))
            continue;
        bool ok = false;
        const qint64 number = rest.mid(1).toLongLong(&ok);
        // Number 1 belongs to the name without a suffix, so "-0" and "-1" are passed over. A
        // number too long for 64 bits leaves ok false and is passed over too.
        if (ok && number >= 2)
            copies.append({number, name});
    }
    return copies;
}

// Where a damaged store is kept next: after the newest copy beside it.
QString _asideName(const QString& file)
{
    // Counting on from the highest number, not filling gaps, keeps the numbers in order of age,
    // which _removeOldCopies() relies on. With no copy the name ends in .broken; with .broken
    // alone the next is .broken-2; with .broken-3 and .broken-5 it is .broken-6.
    qint64 newest = 0;
    for (const AsideCopy& copy : _asideCopies(file))
        newest = std::max(newest, copy.number);
    if (newest == 0)
        return file + QStringLiteral(".broken");
    return file + QStringLiteral(".broken-%1").arg(newest + 1);
}

// Removes all but the newest copies: a store damaged at every start must not fill the folder.
void _removeOldCopies(const QString& file)
{
    QList<AsideCopy> copies = _asideCopies(file);
    std::sort(copies.begin(), copies.end(),
              [](const AsideCopy& a, const AsideCopy& b) { return a.number > b.number; });
    const QDir folder = QFileInfo(file).absoluteDir();
    // The list runs from newest to oldest, so the first three stay: of the copies 5, 4, 3 and 2
    // only 2 is removed. A copy that cannot be removed costs a warning and nothing more; it is
    // tried again when the next copy is made.
    for (qsizetype i = keptCopies; i < copies.size(); ++i) {
        if (!QFile::remove(folder.filePath(copies[i].fileName)))
            qWarning("Could not remove an old copy of damaged preferences, %s",
                     qPrintable(folder.filePath(copies[i].fileName)));
    }
}

// Why nothing can be written where the store is, in the system's words: a file like the store
// is made beside it and written.
QString _writeProblem(const QString& file)
{
    const QFileInfo info(file);
    // An existing store may be write-protected in a folder that is not, so it is tried by itself
    // first. ReadWrite opens it without emptying it.
    if (info.exists()) {
        QFile existing(file);
        if (!existing.open(QIODevice::ReadWrite))
            return existing.errorString();
    }
    QDir().mkpath(info.absolutePath());
    QTemporaryFile probe(info.absolutePath() + QStringLiteral("/.quillory-XXXXXX"));
    if (!probe.open())
        return probe.errorString();
    // Opening a file can succeed on a full disk; writing a block and flushing it brings that error
    // out. The probe file is removed when it goes out of scope.
    const QByteArray block(64 * 1024, ' ');
    if (probe.write(block) != block.size() || !probe.flush())
        return probe.errorString();
    return QCoreApplication::translate("Settings", "the system gave no reason");
}

} // namespace

// Without a stored list there is one source, "Default", with an empty path; a list that is stored
// but empty stays empty. An entry that cannot be decoded is skipped with a warning and the others
// are kept. One without a name is dropped silently, while {"name":"Gigs"} is kept with an empty
// path.
QList<SourceRecord> _readSourcesList(const std::optional<QStringList>& stored)
{
    if (!stored)
        return {{QStringLiteral("Default"), QString()}};
    QList<SourceRecord> result;
    for (const QString& text : *stored) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject()) {
            qWarning("Skipping a stored source that cannot be read: %s", qPrintable(text));
            continue;
        }
        const auto name = _member(doc.object(), "name");
        const auto path = _member(doc.object(), "path");
        if (!name || !path) {
            qWarning("Skipping a stored source that cannot be read: %s", qPrintable(text));
            continue;
        }
        if (!name->isEmpty())
            result.append({*name, *path});
    }
    return result;
}

// Each source becomes one line of JSON, such as {"name":"Gigs","path":"/music"}, the form
// _readSourcesList() takes apart again.
QStringList Settings::_createSourcesList() const
{
    QStringList list;
    list.reserve(sources.size());
    for (const SourceRecord& r : sources) {
        QJsonObject o;
        o.insert(QLatin1String("name"), r.name);
        o.insert(QLatin1String("path"), r.path);
        // QJsonObject keeps its keys sorted; "name" sorts before "path", the order we store.
        list.append(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    }
    return list;
}

// load() needs the path before it opens the store, to test the file's size before anything parses
// it.
QString Settings::storePath() const
{
    if (!storeFile.isEmpty())
        return QFileInfo(storeFile).absoluteFilePath();
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Where QSettings keeps the application's store; asking QSettings would read it.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
           QCoreApplication::organizationName() + u'/' + QCoreApplication::applicationName() +
           QStringLiteral(".conf");
#else
    return QSettings().fileName();
#endif
}

Settings::Values Settings::values() const
{
    // The order has to match the members of Values, as the list is matched by position. save()
    // compares these values with stored_, so a new preference left out here would not be written
    // when it is the only one changed. storeFile is among them so that pointing to another file
    // counts as a change.
    return {storeFile,    timeBetween,  startWithColors, resetNumbersPerSection,
            columns,      fullChordPro, printing,        showShape,
            showSongPane, colorScheme,  currentSource,   sources,
            winX,         winY,         winWidth,        winHeight,
            listSplit,    exportFolder, stage,           paper};
}

namespace {

// The values of a store that could be opened, each with its default where it is missing or out
// of range.
void _readValues(Settings& v, const QSettings& s, const Settings& defaults)
{
    v.timeBetween = _readInt(s, "timeBetween", defaults.timeBetween);
    v.startWithColors = _readFlag(s, "startWithColors", defaults.startWithColors);
    v.resetNumbersPerSection =
        _readFlag(s, "resetNumbersPerSection", defaults.resetNumbersPerSection);
    // Keys that older stores lack: absent, they are off.
    v.columns.key = _readFlag(s, "columnKey", defaults.columns.key);
    v.columns.capo = _readFlag(s, "columnCapo", defaults.columns.capo);
    v.columns.time = _readFlag(s, "columnTime", defaults.columns.time);
    v.fullChordPro = _readFlag(s, "readChordProInFull", defaults.fullChordPro);
    v.printing.notes = _readFlag(s, "printNotes", defaults.printing.notes);
    v.printing.targets = _readFlag(s, "printTargets", defaults.printing.targets);
    v.printing.clock = _readFlag(s, "printClock", defaults.printing.clock);
    v.printing.shape = _readFlag(s, "printShape", defaults.printing.shape);
    v.showShape = _readFlag(s, "showShape", defaults.showShape);
    v.showSongPane = _readFlag(s, "showSongPane", defaults.showSongPane);
    v.colorScheme = s.value("colorScheme", defaults.colorScheme).toString();
    // The comparison is exact, so "Dark" gives way to the default as well.
    if (v.colorScheme != QLatin1String("light") && v.colorScheme != QLatin1String("dark"))
        v.colorScheme = defaults.colorScheme;
    v.currentSource =
        s.contains("currentSource") ? s.value("currentSource").toString() : defaults.currentSource;
    std::optional<QStringList> stored;
    // QSettings gives a list of one entry back as a plain string; toStringList() makes it a list
    // again. When the key is missing, stored stays without a value, which _readSourcesList() tells
    // apart from an empty list.
    if (s.contains("sources"))
        stored = s.value("sources").toStringList();
    v.sources = _readSourcesList(stored);
    v.winX = _readReal(s, "winX", defaults.winX);
    v.winY = _readReal(s, "winY", defaults.winY);
    v.winWidth = _readReal(s, "winWidth", defaults.winWidth);
    v.winHeight = _readReal(s, "winHeight", defaults.winHeight);

    // The window's place and size are corrected to fixed values, not to the defaults: a winX of -5
    // becomes 10 and a width of 640 becomes 800.
    if (v.winX < 0)
        v.winX = 10;
    if (v.winY < 0)
        v.winY = 10;
    if (v.winWidth < 800)
        v.winWidth = 800;
    if (v.winHeight < 600)
        v.winHeight = 600;
    // A key that older stores lack; a share that would leave a list no room is not kept.
    v.listSplit = _readReal(s, "listSplit", defaults.listSplit);
    // A share outside the range is replaced, not moved to the nearest limit: 0.95 becomes the
    // default, not 0.9.
    if (v.listSplit < 0.1 || v.listSplit > 0.9)
        v.listSplit = defaults.listSplit;
    v.exportFolder = s.value("exportFolder", defaults.exportFolder).toString();
    v.stage.light = _readFlag(s, "stageLight", defaults.stage.light);
    // Sizes a stage cannot show (or the largest below the smallest) give way to the defaults.
    v.stage.smallest = _readInt(s, "stageSmallest", defaults.stage.smallest);
    v.stage.largest = _readInt(s, "stageLargest", defaults.stage.largest);
    // Both sizes are replaced together, because one stored size beside one default could again be
    // in the wrong order. A smallest of 40 with a largest of 30 gives both defaults.
    if (v.stage.smallest < 6 || v.stage.largest > 200 || v.stage.smallest > v.stage.largest) {
        v.stage.smallest = defaults.stage.smallest;
        v.stage.largest = defaults.stage.largest;
    }
    v.stage.forwardKeys = s.value("stageForward", defaults.stage.forwardKeys).toString();
    v.stage.backKeys = s.value("stageBack", defaults.stage.backKeys).toString();
    // A layout or a paper this version does not know gives way to the default.
    v.paper.layout = s.value("pdfLayout", defaults.paper.layout).toString();
    if (!QStringList{"stage", "band", "book"}.contains(v.paper.layout))
        v.paper.layout = defaults.paper.layout;
    v.paper.size = s.value("paperSize", defaults.paper.size).toString();
    // The empty text is a valid choice here and is kept as stored.
    if (!QStringList{"", "a4", "letter"}.contains(v.paper.size))
        v.paper.size = defaults.paper.size;
}

} // namespace

bool Settings::load()
{
    const Settings defaults;
    // The assignment replaces every member, so storeFile is put back, and loadProblem and
    // setAside_ may only be filled in after this has run.
    const auto startWithDefaults = [this, &defaults] {
        const QString keep = storeFile;
        *this = defaults;
        storeFile = keep;
    };
    // What an earlier load left behind is cleared first, or save() could put the wrong file aside
    // or take the new values for stored ones.
    loadProblem.clear();
    setAside_.clear();
    oversized_ = false;
    stored_.reset();
    const QString path = storePath();
    // A store that does not exist has size 0 and goes on to QSettings, which opens it as an empty
    // one: every value takes its default and load() returns true.
    if (QFileInfo(path).size() > largestStore) {
        qWarning("The preferences in %s are far too large to be read; starting with the defaults",
                 qPrintable(path));
        startWithDefaults();
        loadProblem =
            QCoreApplication::translate(
                "Settings",
                "Your preferences in %1 are larger than 4 MB, far larger than "
                "preferences can be, so Quillory does not read them and starts with the "
                "default preferences. Before it saves any, the file is kept as %2.")
                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(_asideName(path)));
        setAside_ = path;
        oversized_ = true;
        return false;
    }
    auto store = _openStore(storeFile);
    const QString file = QDir::toNativeSeparators(store->fileName());
    if (store->status() == QSettings::AccessError) {
        qWarning("Could not read the preferences (%s); starting with the defaults",
                 qPrintable(file));
        startWithDefaults();
        loadProblem =
            QCoreApplication::translate(
                "Settings", "Your preferences in %1 could not be read, so Quillory starts with the "
                            "default preferences. Before it saves any, the file is kept as %2.")
                .arg(file, QDir::toNativeSeparators(_asideName(store->fileName())));
        setAside_ = store->fileName();
        return false;
    }
    // Unlike the two cases above, this one goes on and returns true, so a caller learns of the
    // damage from loadProblem, not from the result.
    if (store->status() == QSettings::FormatError) {
        // QSettings keeps what it could parse; the rest takes its defaults.
        qWarning("The preferences in %s are damaged; using what could be read", qPrintable(file));
        loadProblem = QCoreApplication::translate(
                          "Settings",
                          "Part of your preferences in %1 could not be read. Quillory uses what it "
                          "could read; the file as it was is kept as %2.")
                          .arg(file, QDir::toNativeSeparators(_asideName(store->fileName())));
        setAside_ = store->fileName();
    }
    const QSettings& s = *store;
    _readValues(*this, s, defaults);
    static const char* const keys[] = {"timeBetween",   "startWithColors", "resetNumbersPerSection",
                                       "currentSource", "sources",         "winX",
                                       "winY",          "winWidth",        "winHeight"};
    // stored_ is set only for a store that was read cleanly and has all of these keys. Otherwise
    // it stays empty and the next save() writes every value, as it must on a first start.
    if (setAside_.isEmpty() &&
        std::all_of(std::begin(keys), std::end(keys), [&](const char* k) { return s.contains(k); }))
        stored_ = values();
    return true;
}

bool Settings::save() const
{
    saveProblem.clear();
    // If the file has gone since load(), there is nothing left to keep and saving goes on.
    if (!setAside_.isEmpty() && QFileInfo::exists(setAside_)) {
        // Never write over a store that was not read cleanly before it is kept.
        const QString aside = _asideName(setAside_);
        QFile damaged(setAside_);
        // copy() does not write over an existing file, so an earlier copy cannot be lost even if
        // the name has been taken meanwhile.
        bool kept = damaged.copy(aside);
        // QSettings reads the file it writes to: an oversized one is emptied (not replaced, so
        // that a link to it stays a link) once its copy is made.
        if (kept && oversized_)
            kept = damaged.resize(0);
        if (!kept) {
            qWarning("Could not save the preferences to %s: could not keep the damaged file as "
                     "%s first (%s)",
                     qPrintable(setAside_), qPrintable(aside), qPrintable(damaged.errorString()));
            saveProblem = QCoreApplication::translate(
                              "Settings",
                              "Quillory could not save your preferences in %1: the file as it was "
                              "could not be kept as %2 first (%3), and it is not written over "
                              "before it is. Changes to the preferences last only until Quillory "
                              "ends.")
                              .arg(QDir::toNativeSeparators(setAside_),
                                   QDir::toNativeSeparators(aside), damaged.errorString());
            // setAside_ stays set on this way out, so the next save() tries to keep the file again
            // before writing.
            return false;
        }
        // This comes after the copy is made, so that the new one counts among those kept and an
        // old one is not given up for a copy that failed.
        _removeOldCopies(setAside_);
    }
    setAside_.clear();
    oversized_ = false;
    if (stored_ && *stored_ == values())
        return true; // the store holds these values already
    // Only the keys set below change; others already in the store stay there.
    auto store = _openStore(storeFile);
    QSettings& s = *store;
    s.setValue("timeBetween", timeBetween);
    s.setValue("startWithColors", startWithColors);
    s.setValue("resetNumbersPerSection", resetNumbersPerSection);
    s.setValue("columnKey", columns.key);
    s.setValue("columnCapo", columns.capo);
    s.setValue("columnTime", columns.time);
    s.setValue("readChordProInFull", fullChordPro);
    s.setValue("printNotes", printing.notes);
    s.setValue("printTargets", printing.targets);
    s.setValue("printClock", printing.clock);
    s.setValue("printShape", printing.shape);
    s.setValue("showShape", showShape);
    s.setValue("showSongPane", showSongPane);
    s.setValue("colorScheme", colorScheme);
    s.setValue("currentSource", currentSource);
    s.setValue("sources", _createSourcesList());
    s.setValue("winX", winX);
    s.setValue("winY", winY);
    s.setValue("winWidth", winWidth);
    s.setValue("winHeight", winHeight);
    s.setValue("listSplit", listSplit);
    s.setValue("exportFolder", exportFolder);
    s.setValue("stageLight", stage.light);
    s.setValue("stageSmallest", stage.smallest);
    s.setValue("stageLargest", stage.largest);
    s.setValue("stageForward", stage.forwardKeys);
    s.setValue("stageBack", stage.backKeys);
    s.setValue("pdfLayout", paper.layout);
    s.setValue("paperSize", paper.size);
    // setValue() changes the values in memory; sync() writes them out, and only then does status()
    // tell whether that worked.
    s.sync();
    if (s.status() != QSettings::NoError) {
        const QString reason = _writeProblem(s.fileName());
        qWarning("Could not save the preferences to %s (%s)", qPrintable(s.fileName()),
                 qPrintable(reason));
        saveProblem = QCoreApplication::translate(
                          "Settings", "Quillory could not save your preferences in %1: %2. "
                                      "Changes to the preferences last only until Quillory ends.")
                          .arg(QDir::toNativeSeparators(s.fileName()), reason);
        return false;
    }
    // Set only after a successful write: after a failure the values still differ from stored_, or
    // it is empty, and the next save() tries again.
    stored_ = values();
    return true;
}
