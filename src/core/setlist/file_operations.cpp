#include "core/setlist/file_operations.h"

#include "core/library/setlist_lines.h"
#include "core/library/time_lines.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

bool _isDeviceName(QStringView stem)
{
    static const char* const plain[] = {"con", "prn", "aux", "nul"};
    for (const char* d : plain) {
        if (stem.compare(QLatin1StringView(d), Qt::CaseInsensitive) == 0)
            return true;
    }
    if (stem.size() == 4 &&
        (stem.first(3).compare(QLatin1StringView("com"), Qt::CaseInsensitive) == 0 ||
         stem.first(3).compare(QLatin1StringView("lpt"), Qt::CaseInsensitive) == 0)) {
        const char16_t d = stem[3].unicode();
        // Windows also reserves the superscript digits one to three here.
        return (d >= u'0' && d <= u'9') || d == 0xB9 || d == 0xB2 || d == 0xB3;
    }
    return false;
}

UrlOpener& _urlOpener()
{
    static UrlOpener opener;
    return opener;
}

QString _noFolder()
{
    return QCoreApplication::translate("FileOperations", "No song folder is active.");
}

// Makes the Setlists folder of the source folder when missing (never the source folder itself).
FileResult _setlistsFolder(const QString& sourcePath, QString* folder, QString* error)
{
    if (sourcePath.isEmpty()) {
        *error = _noFolder();
        return FileResult::noFolder;
    }
    const QDir source(sourcePath);
    *folder = source.filePath(QStringLiteral("Setlists"));
    if (!source.exists(QStringLiteral("Setlists")) && !source.mkdir(QStringLiteral("Setlists"))) {
        *error =
            QCoreApplication::translate("FileOperations", "The folder %1 could not be created.")
                .arg(QDir::toNativeSeparators(*folder));
        return FileResult::writeFailed;
    }
    return FileResult::done;
}

// Why a name would lead out of the Setlists folder, or "" when it stays inside.
QString _escapeReason(const QString& name)
{
#ifdef Q_OS_WIN
    const QStringView separators(u"/\\:");
#else
    const QStringView separators(u"/");
#endif
    if (name.isEmpty() || name.contains(QChar(0)) ||
        std::any_of(name.begin(), name.end(), [&](QChar c) { return separators.contains(c); })) {
        //: %1 is the name of the folder that holds the setlist files, "Setlists".
        return QCoreApplication::translate("FileOperations",
                                           "This name cannot be a file name in the %1 folder.")
            .arg(QStringLiteral("Setlists"));
    }
    return QString();
}

// Whether two paths lead to one file (as the other spelling of a name does on a file system that
// ignores case).
bool _sameFile(const QByteArray& a, const QByteArray& b)
{
#ifdef Q_OS_UNIX
    struct stat sa, sb;
    if (::stat(a.constData(), &sa) != 0 || ::stat(b.constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#else
    // Elsewhere names that differ only in case cannot stand side by side.
    Q_UNUSED(a);
    Q_UNUSED(b);
    return true;
#endif
}

// Writes the bytes to a new file beside the target, then renames it over the target: a link
// there is replaced itself, and its target is left alone. A file already there keeps its
// permissions.
bool _writeAndRename(const QString& tempTemplate, const QByteArray& target, const QByteArray& bytes,
                     QString* error)
{
    QTemporaryFile file(tempTemplate);
    if (!file.open()) {
        *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        *error = file.errorString();
        return false;
    }
#ifdef Q_OS_UNIX
    struct stat old;
    if (::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(file.handle(), old.st_mode & 07777);
    if (::fsync(file.handle()) != 0) {
        *error = qt_error_string(errno);
        return false;
    }
    file.close();
    if (::rename(QFile::encodeName(file.fileName()).constData(), target.constData()) != 0) {
        *error = qt_error_string(errno);
        return false;
    }
#else
    const QString path = QFile::decodeName(target);
    file.close();
    if (!QFile::remove(path) || !file.rename(path)) {
        *error = file.errorString();
        return false;
    }
#endif
    file.setAutoRemove(false);
    return true;
}

bool _replaceLink(const QString& path, const QByteArray& bytes, QString* error)
{
    return _writeAndRename(path + QStringLiteral(".XXXXXX"), QFile::encodeName(path), bytes, error);
}

// The files of the Setlists folder that the reader takes for the setlist name: name.txt with
// any case of the extension, and on Unix any name whose bytes decode to it. Names are in the
// file system's bytes, sorted.
QList<QByteArray> _filesOfSetlist(const QString& folder, const QString& name)
{
    QList<QByteArray> files;
#ifdef Q_OS_UNIX
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return files;
    while (const dirent* entry = ::readdir(dir)) {
        const char* dot = std::strrchr(entry->d_name, '.');
        if (!dot || dot == entry->d_name || ::strcasecmp(dot, ".txt") != 0)
            continue;
        const QByteArray native(entry->d_name);
        if (songfile::baseName(QFile::decodeName(native)) != name)
            continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode))
            continue;
        files.append(native);
    }
    ::closedir(dir);
#else
    const QStringList entries =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& other : entries) {
        if (songfile::baseName(other) == name &&
            songfile::extension(other) == QLatin1String(".txt"))
            files.append(QFile::encodeName(other));
    }
#endif
    std::sort(files.begin(), files.end());
    return files;
}

// The file a setlist is written to: name.txt, unless the folder holds the setlist under a
// name that the file system spells in bytes this program cannot write from the name (Latin-1
// from an older machine). That file keeps its own name: a file under the decoded name would
// stand beside it, and the reader would add both files' entries on every load.
QByteArray _setlistTarget(const QList<QByteArray>& files, const QString& name)
{
    const QByteArray plain = QFile::encodeName(name + QStringLiteral(".txt"));
    if (files.contains(plain))
        return plain;
    for (const QByteArray& file : files) {
        if (QFile::encodeName(QFile::decodeName(file)) != file)
            return file;
    }
    return plain;
}

// The reader takes Gig.TXT and Gig.Txt for the setlist Gig as well and adds their entries to it,
// so once the setlist's file is complete, the other spellings go; else every save would add a
// copy.
bool _removeOtherSpellings(const QString& folder, const QList<QByteArray>& files,
                           const QByteArray& written, QString* error)
{
    const QByteArray prefix = QFile::encodeName(folder) + '/';
    for (const QByteArray& other : files) {
        if (other == written || _sameFile(prefix + other, prefix + written))
            continue;
#ifdef Q_OS_UNIX
        if (::unlink((prefix + other).constData()) == 0 || errno == ENOENT)
            continue;
        const QString reason = qt_error_string(errno);
#else
        QFile file(QFile::decodeName(prefix + other));
        if (file.remove() || !file.exists())
            continue;
        const QString reason = file.errorString();
#endif
        *error = QCoreApplication::translate(
                     "FileOperations",
                     "%1, an older file of this setlist, could not be removed (%2). Until it "
                     "is removed, loading the setlist adds its entries again.")
                     .arg(QFile::decodeName(other), reason);
        return false;
    }
    return true;
}

} // namespace

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error, LinkAtPath link)
{
    QString ignored;
    QString& why = error ? *error : ignored;
    // QSaveFile writes through a link at the file's place, wherever it leads.
    if (link == LinkAtPath::replace && QFileInfo(path).isSymLink())
        return _replaceLink(path, bytes, &why);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        why = file.errorString();
        return false;
    }
    // commit() of Qt 6.4 does not notice that writing out its buffer failed (a full disk) and
    // renames the short file over the old one: flush first and look.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        why = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        why = file.errorString();
        return false;
    }
    return true;
}

QString unsafeNameReason(const QString& name)
{
    // Looked up only for a name that breaks the rule.
    const auto rule = [] {
        //: The device names are those of Windows and stay as they are.
        return QCoreApplication::translate(
            "FileOperations",
            "A setlist name must not be empty, must not contain any of the characters "
            "/ \\ : * ? \" < > | or control characters, and must not be a name that Windows keeps "
            "for devices (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9).");
    };
    if (name.trimmed().isEmpty()) // blanks alone are no name
        return rule();
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || QStringView(u"/\\:*?\"<>|").contains(c))
            return rule();
    }
    // Windows takes CON, NUL, COM1 and the like as devices, also with an extension. A trailing
    // dot or blank is harmless: ".txt" follows it.
    QStringView stem = QStringView(name);
    const qsizetype dot = stem.indexOf(u'.');
    if (dot >= 0)
        stem = stem.first(dot);
    while (stem.endsWith(u' '))
        stem.chop(1);
    return _isDeviceName(stem) ? rule() : QString();
}

QString setlistFileText(const Setlist& setlist, const DataLayer& library)
{
    // A title is one line, and the reader takes the markers only around a text without line
    // breaks: such characters are written as blanks.
    const auto oneLine = [](QString text) {
        for (QChar& c : text) {
            const char16_t u = c.unicode();
            if (u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029)
                c = u' ';
        }
        return text;
    };
    const auto timeLine = [](QString& text, gig::TimeLine kind, qint64 seconds) {
        text += u'/';
        text += gig::timeLineText(kind, seconds);
        text += u'\n';
    };
    const auto detailLines = [](QString& text, const QString& details) {
        for (QStringView line : songfile::splitLines(details)) {
            text += u'/';
            text += line;
            text += u'\n';
        }
    };
    QString text;
    if (setlist.plan.start >= 0)
        timeLine(text, gig::TimeLine::start, setlist.plan.start);
    if (setlist.plan.target > 0)
        timeLine(text, gig::TimeLine::target, setlist.plan.target);
    for (const SetlistItemPtr& item : setlist.items) {
        if (item->isSong()) {
            if (const std::optional<QString> line = library.lineForSong(*item)) {
                text += *line;
                text += u'\n';
            } else {
                // No line can name a file whose name holds a line break: keep the name as an
                // instruction rather than break the file.
                text += QLatin1String("- ") + oneLine(item->fileName) + QLatin1String(" -\n");
            }
            if (item->transpose != 0) {
                text += u'/';
                text += transposeLineText(item->transpose);
                text += u'\n';
            }
            detailLines(text, item->details); // the entry's note
            continue;
        }
        if (item->isMissing) {
            // The line as it was read: it names no song of this folder, but may of another.
            text += item->title;
            text += u'\n';
            detailLines(text, item->details);
            continue;
        }
        if (item->isDivider) {
            text += QLatin1String("--- ") + oneLine(item->title) + QLatin1String(" ---\n");
            if (item->target > 0)
                timeLine(text, gig::TimeLine::target, item->target);
            if (item->breakLength > 0)
                timeLine(text, gig::TimeLine::breakLength, item->breakLength);
        } else {
            text += QLatin1String("- ") + oneLine(item->title) + QLatin1String(" -\n");
        }
        detailLines(text, item->details);
    }
    return text;
}

FileResult saveSetlist(const QString& sourceFolder, const Setlist& setlist,
                       const DataLayer& library, QString* error, QByteArray* written)
{
    QString ignored;
    QString& why = error ? *error : ignored;
    if (sourceFolder.isEmpty()) {
        why = _noFolder();
        return FileResult::noFolder;
    }
    // A setlist read from a file can be written back under its name, which the file system took
    // already; a new name must be one that every platform takes.
    const QString reason = library.setlistExists(setlist.name) ? _escapeReason(setlist.name)
                                                               : unsafeNameReason(setlist.name);
    if (!reason.isEmpty()) {
        why = reason;
        return FileResult::unsafeName;
    }
    QString folder;
    if (const FileResult result = _setlistsFolder(sourceFolder, &folder, &why);
        result != FileResult::done)
        return result;
    const QList<QByteArray> files = _filesOfSetlist(folder, setlist.name);
    const QByteArray target = _setlistTarget(files, setlist.name);
    const QByteArray text = setlistFileText(setlist, library).toUtf8();
    const QString path = folder + u'/' + setlist.name + QStringLiteral(".txt");
    const bool saved = target == QFile::encodeName(setlist.name + QStringLiteral(".txt"))
                           ? writeWholeFile(path, text, &why)
                           : _writeAndRename(path + QStringLiteral(".XXXXXX"),
                                             QFile::encodeName(folder) + '/' + target, text, &why);
    if (!saved || !_removeOtherSpellings(folder, files, target, &why))
        return FileResult::writeFailed;
    if (written)
        *written = text;
    return FileResult::done;
}

FileResult saveHTMLFile(const QString& sourceFolder, const QString& text, QString* error)
{
    QString ignored;
    QString& why = error ? *error : ignored;
    QString folder;
    if (const FileResult result = _setlistsFolder(sourceFolder, &folder, &why);
        result != FileResult::done)
        return result;
    if (!writeWholeFile(folder + QStringLiteral("/output.html"), text.toUtf8(), &why))
        return FileResult::writeFailed;
    return FileResult::done;
}

QString htmlFilePath(const QString& sourcePath)
{
    if (sourcePath.isEmpty())
        return QString();
    return QDir::toNativeSeparators(
        QDir(sourcePath).filePath(QStringLiteral("Setlists/output.html")));
}

void setUrlOpener(UrlOpener opener)
{
    _urlOpener() = std::move(opener);
}

bool openUrl(const QUrl& url)
{
    const UrlOpener& opener = _urlOpener();
    return opener && opener(url);
}
