#include "services/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QtDebug>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

std::unique_ptr<QSettings> _openStore(const QString& file)
{
    if (file.isEmpty())
        return std::make_unique<QSettings>();
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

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
    return s.contains(key) && ok && qIsFinite(v) ? v : fallback;
}

bool _readFlag(const QSettings& s, const char* key, bool fallback)
{
    if (!s.contains(key))
        return fallback;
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
    if (v.isUndefined() || v.isNull())
        return QString();
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

// Where a damaged store is kept: NAME.broken, or NAME.broken-2 and so on when that is taken.
QString _asideName(const QString& file)
{
    QString name = file + QStringLiteral(".broken");
    for (int n = 2; QFileInfo::exists(name) && n < 1000; ++n)
        name = file + QStringLiteral(".broken-%1").arg(n);
    return name;
}

} // namespace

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

Settings::Values Settings::values() const
{
    return {storeFile, timeBetween, startWithColors, resetNumbersPerSection, columns, fullChordPro,
            printing,  showShape,   colorScheme,     currentSource,          sources, winX,
            winY,      winWidth,    winHeight};
}

bool Settings::load()
{
    const Settings defaults;
    auto store = _openStore(storeFile);
    const QString file = QDir::toNativeSeparators(store->fileName());
    const QString aside = _asideName(store->fileName());
    loadProblem.clear();
    setAside_.clear();
    stored_.reset();
    if (store->status() == QSettings::AccessError) {
        qWarning("Could not read the preferences (%s); starting with the defaults",
                 qPrintable(file));
        const QString keep = storeFile;
        *this = defaults;
        storeFile = keep;
        loadProblem =
            QCoreApplication::translate(
                "Settings", "Your preferences in %1 could not be read, so Quillory starts with the "
                            "default preferences. Before it saves any, the file is kept as %2.")
                .arg(file, QDir::toNativeSeparators(aside));
        setAside_ = store->fileName();
        return false;
    }
    if (store->status() == QSettings::FormatError) {
        // QSettings keeps what it could parse; the rest takes its defaults.
        qWarning("The preferences in %s are damaged; using what could be read", qPrintable(file));
        loadProblem = QCoreApplication::translate(
                          "Settings",
                          "Part of your preferences in %1 could not be read. Quillory uses what it "
                          "could read; the file as it was is kept as %2.")
                          .arg(file, QDir::toNativeSeparators(aside));
        setAside_ = store->fileName();
    }
    const QSettings& s = *store;
    timeBetween = _readInt(s, "timeBetween", defaults.timeBetween);
    startWithColors = _readFlag(s, "startWithColors", defaults.startWithColors);
    resetNumbersPerSection =
        _readFlag(s, "resetNumbersPerSection", defaults.resetNumbersPerSection);
    // Keys that older stores lack: absent, they are off.
    columns.key = _readFlag(s, "columnKey", defaults.columns.key);
    columns.capo = _readFlag(s, "columnCapo", defaults.columns.capo);
    columns.time = _readFlag(s, "columnTime", defaults.columns.time);
    fullChordPro = _readFlag(s, "readChordProInFull", defaults.fullChordPro);
    printing.notes = _readFlag(s, "printNotes", defaults.printing.notes);
    printing.targets = _readFlag(s, "printTargets", defaults.printing.targets);
    printing.clock = _readFlag(s, "printClock", defaults.printing.clock);
    printing.shape = _readFlag(s, "printShape", defaults.printing.shape);
    showShape = _readFlag(s, "showShape", defaults.showShape);
    colorScheme = s.value("colorScheme", defaults.colorScheme).toString();
    if (colorScheme != QLatin1String("light") && colorScheme != QLatin1String("dark"))
        colorScheme = defaults.colorScheme;
    currentSource =
        s.contains("currentSource") ? s.value("currentSource").toString() : defaults.currentSource;
    std::optional<QStringList> stored;
    if (s.contains("sources"))
        stored = s.value("sources").toStringList();
    sources = _readSourcesList(stored);
    winX = _readReal(s, "winX", defaults.winX);
    winY = _readReal(s, "winY", defaults.winY);
    winWidth = _readReal(s, "winWidth", defaults.winWidth);
    winHeight = _readReal(s, "winHeight", defaults.winHeight);

    if (winX < 0)
        winX = 10;
    if (winY < 0)
        winY = 10;
    if (winWidth < 800)
        winWidth = 800;
    if (winHeight < 600)
        winHeight = 600;
    static const char* const keys[] = {"timeBetween",   "startWithColors", "resetNumbersPerSection",
                                       "currentSource", "sources",         "winX",
                                       "winY",          "winWidth",        "winHeight"};
    if (setAside_.isEmpty() &&
        std::all_of(std::begin(keys), std::end(keys), [&](const char* k) { return s.contains(k); }))
        stored_ = values();
    return true;
}

bool Settings::save() const
{
    if (!setAside_.isEmpty() && QFileInfo::exists(setAside_)) {
        // Never write over a store that was not read cleanly before it is kept.
        const QString aside = _asideName(setAside_);
        if (!QFile::copy(setAside_, aside)) {
            qWarning("Could not save the preferences to %s: could not keep the damaged file as "
                     "%s first",
                     qPrintable(setAside_), qPrintable(aside));
            return false;
        }
    }
    setAside_.clear();
    if (stored_ && *stored_ == values())
        return true; // the store holds these values already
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
    s.setValue("colorScheme", colorScheme);
    s.setValue("currentSource", currentSource);
    s.setValue("sources", _createSourcesList());
    s.setValue("winX", winX);
    s.setValue("winY", winY);
    s.setValue("winWidth", winWidth);
    s.setValue("winHeight", winHeight);
    s.sync();
    if (s.status() != QSettings::NoError) {
        qWarning("Could not save the preferences to %s", qPrintable(s.fileName()));
        return false;
    }
    stored_ = values();
    return true;
}
