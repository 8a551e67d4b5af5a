#pragma once

#include "core/app/settings.h"
#include "core/library/data_layer.h"

#include <QString>

// The window's place and state, as far as the settings care.
struct WindowGeometry {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool maximized = false;
    bool minimized = false;
    bool fullScreen = false;
};

// The process-wide owner of the settings, the library and the version text.
// The program's version and build, as "1.2.3 b45".
QString programVersion();

class GlobalDataManager {
public:
    DataLayer dataLayer;
    QString sourcePath;
    QString versionText;
    Settings settings;
    bool showColors = true;

    // Loads the settings and sets the version text. False when the stored settings could not be
    // read; the defaults are in place then.
    bool initGlobals();
    // Makes the named source the active one and loads it.
    void loadSource(const QString& name);
    // The folder of the named source ("" when there is none; the last record of a name counts).
    QString sourceFolder(const QString& name) const;
    // Makes the named source the active one with a library read elsewhere from its folder.
    void adoptSource(const QString& name, const QString& folder, DataLayer&& library);
    void storeScreenToSettings(const WindowGeometry& window);

    QList<SourceRecord>& getSources();
    void deleteSource(const QString& name);
    void updateSource(const QString& name, const SourceRecord& record);
    bool sourceExists(const QString& name) const;

    const Setlist& getAllSongs() const { return dataLayer.source.allSongs; }
    Setlist getSetlist(const QString& name) const { return dataLayer.getSetlist(name); }
    Setlist getBook(const QString& name) const { return dataLayer.getBook(name); }
    QStringList getSetlistNames() const { return dataLayer.getSetlistNames(); }
    bool setlistExists(const QString& name) const { return dataLayer.setlistExists(name); }
    void saveSetlist(const Setlist& setlist) { dataLayer.saveSetlist(setlist); }
};
