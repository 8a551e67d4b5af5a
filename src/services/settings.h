#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One named song folder of the user.
struct SourceRecord {
    QString name;
    QString path;
    bool operator==(const SourceRecord&) const = default;
};

// Everything the program remembers between runs.
struct Settings {
    int timeBetween = 0;
    bool startWithColors = true;
    bool resetNumbersPerSection = true;
    QString currentSource = QStringLiteral("Default");
    QList<SourceRecord> sources{{QStringLiteral("Default"), QString()}};
    double winX = 10;
    double winY = 10;
    double winWidth = 800;
    double winHeight = 600;

    // The preference store: an INI file when set, the platform's own store when empty.
    QString storeFile;

    // Reads every key; absent or unreadable values take their defaults. False when the store
    // itself could not be read, in which case the record holds the defaults.
    bool load();
    // Writes every key; false when the store could not be written.
    bool save() const;

    QStringList _createSourcesList() const;
};

// Decodes the stored "sources" list; nothing (the key is absent) gives the default source.
// Entries that cannot be decoded, or have no name, are skipped.
QList<SourceRecord> _readSourcesList(const std::optional<QStringList>& stored);
