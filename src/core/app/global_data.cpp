/*
 * Ties the settings, the library and the name of the active source together. loadSource() and
 * adoptSource() both end with the same state: dataLayer filled, currentSource and sourcePath set,
 * settings saved. The methods that edit the list of sources or the window's place change the
 * settings in memory only, so a caller has to save them afterwards.
 */
#include "core/app/global_data.h"

#include <algorithm>

QString programVersion()
{
    return QStringLiteral(QUILLORY_VERSION " b" QUILLORY_BUILD);
}

bool GlobalDataManager::initGlobals()
{
    const bool ok = settings.load();
    versionText = programVersion();
    return ok;
}

QString GlobalDataManager::sourceFolder(const QString& name) const
{
    // When several records share the name, the last one's path is used.
    QString path;
    for (const SourceRecord& r : settings.sources) {
        if (r.name == name)
            path = r.path;
    }
    return path;
}

// An unknown name gives an empty path, which is loaded and made current all the same. readOptions
// has to be set before the load that uses it.
void GlobalDataManager::loadSource(const QString& name)
{
    const QString path = sourceFolder(name);
    dataLayer.readOptions = {settings.fullChordPro};
    dataLayer.loadSource(path);
    settings.currentSource = name;
    sourcePath = path;
    settings.save();
}

void GlobalDataManager::adoptSource(const QString& name, const QString& folder, DataLayer&& library)
{
    dataLayer = std::move(library);
    settings.currentSource = name;
    sourcePath = folder;
    settings.save();
}

// A maximized, minimized or full screen window leaves the last ordinary place and size in the
// settings.
void GlobalDataManager::storeScreenToSettings(const WindowGeometry& window)
{
    if (window.maximized || window.minimized || window.fullScreen)
        return;
    settings.winX = window.x;
    settings.winY = window.y;
    settings.winWidth = window.width;
    settings.winHeight = window.height;
}

// Sorts the stored list itself, by character code: "Zoo" comes before "alpha".
QList<SourceRecord>& GlobalDataManager::getSources()
{
    // Stable, so that records of the same name keep their order (which one is "first" matters).
    std::stable_sort(settings.sources.begin(), settings.sources.end(),
                     [](const SourceRecord& a, const SourceRecord& b) { return a.name < b.name; });
    return settings.sources;
}

void GlobalDataManager::deleteSource(const QString& name)
{
    const auto it = std::find_if(settings.sources.begin(), settings.sources.end(),
                                 [&](const SourceRecord& r) { return r.name == name; });
    if (it != settings.sources.end())
        settings.sources.erase(it);
}

// Replaces the first match whole, so its name may change too; without a match nothing happens.
void GlobalDataManager::updateSource(const QString& name, const SourceRecord& record)
{
    const auto it = std::find_if(settings.sources.begin(), settings.sources.end(),
                                 [&](const SourceRecord& r) { return r.name == name; });
    if (it != settings.sources.end())
        *it = record;
}

bool GlobalDataManager::sourceExists(const QString& name) const
{
    return std::any_of(settings.sources.cbegin(), settings.sources.cend(),
                       [&](const SourceRecord& r) { return r.name == name; });
}
