#pragma once

#include "core/library/data_layer.h"

#include <QString>
#include <QUrl>

#include <functional>

// Results of the file operations. The window tells the user what each failure means.
enum class FileResult {
    done,
    noFolder,    // no active source folder (or, for a setlist, no name)
    unsafeName,  // the name cannot be used as a file name; nothing written
    writeFailed, // the file system refused; the old file is unchanged
};

// What writing does with a symbolic link at the file's place: replace the link by the file (for
// files in a song folder, where a link may have been planted), or write where it leads (a path
// the user gave).
enum class LinkAtPath { replace, follow };

// Writes the file whole or not at all: on failure the old file is unchanged and error (when
// given) says why.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error,
                    LinkAtPath link = LinkAtPath::replace);

// The rule for a new setlist name, when the name breaks it (a name that could lead out of the
// Setlists folder, or that a file system of one of our platforms refuses), else "".
QString unsafeNameReason(const QString& name);

// Writes <sourceFolder>/Setlists/<name>.txt atomically, each song named as library reads it back.
// On failure error (when given) says why; once written, written (when given) holds the bytes.
FileResult saveSetlist(const QString& sourceFolder, const Setlist& setlist,
                       const DataLayer& library, QString* error = nullptr,
                       QByteArray* written = nullptr);

// The text of a setlist file; each song gets the line that names it in library.
QString setlistFileText(const Setlist& setlist, const DataLayer& library);

// Writes the printout to <sourceFolder>/Setlists/output.html atomically.
FileResult saveHTMLFile(const QString& sourceFolder, const QString& text, QString* error = nullptr);

// The path of the printout, or "" when there is no source folder.
QString htmlFilePath(const QString& sourceFolder);

// Opening files and web addresses with the platform's default handler. The window installs the
// real opener; tests install a recorder. Without an opener nothing is opened.
using UrlOpener = std::function<bool(const QUrl&)>;
void setUrlOpener(UrlOpener opener);
bool openUrl(const QUrl& url);
