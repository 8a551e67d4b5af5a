#include "services/file_operations.h"

#include "services/global_data.h"
#include "services/service_locator.h"

#include <QDir>
#include <QSaveFile>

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

bool _writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

QString unsafeNameReason(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("The name is empty.");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("The names \".\" and \"..\" are not allowed.");
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F)
            return QStringLiteral("The name must not contain control characters.");
        if (QStringView(u"/\\:*?\"<>|").contains(c))
            return QStringLiteral(
                "The name must not contain any of the characters / \\ : * ? \" < > |.");
    }
    if (name.endsWith(u'.') || name.endsWith(u' '))
        return QStringLiteral("The name must not end with a dot or a blank.");
    // Windows takes CON, NUL, COM1 and the like as devices, also with an extension.
    QStringView stem = QStringView(name);
    const qsizetype dot = stem.indexOf(u'.');
    if (dot >= 0)
        stem = stem.first(dot);
    while (stem.endsWith(u' '))
        stem.chop(1);
    if (_isDeviceName(stem))
        return QStringLiteral(
            "Names such as CON, PRN, AUX, NUL, COM1 or LPT1 are reserved by Windows.");
    return QString();
}

QString setlistFileText(const Setlist& setlist)
{
    QString text;
    for (const SetlistItemPtr& item : setlist.items) {
        if (item->isSong()) {
            text += songfile::baseName(item->fileName);
            text += u'\n';
            continue;
        }
        if (item->isDivider)
            text += QLatin1String("--- ") + item->title + QLatin1String(" ---\n");
        else
            text += QLatin1String("- ") + item->title + QLatin1String(" -\n");
        for (QStringView line : songfile::splitLines(item->details)) {
            text += u'/';
            text += line;
            text += u'\n';
        }
    }
    return text;
}

int saveSetlist(const Setlist& setlist, QString* error)
{
    QString ignored;
    QString& why = error ? *error : ignored;
    const QString sourcePath = ServiceLocator::get<GlobalDataManager>()->sourcePath;
    if (sourcePath.isEmpty()) {
        why = QStringLiteral("No song folder is active.");
        return FileResult::noFolder;
    }
    const QString reason = unsafeNameReason(setlist.name);
    if (!reason.isEmpty()) {
        why = reason;
        return FileResult::unsafeName;
    }
    const QDir source(sourcePath);
    if (!source.exists(QStringLiteral("Setlists")) && !source.mkdir(QStringLiteral("Setlists"))) {
        why = QStringLiteral("The folder %1 could not be created.")
                  .arg(QDir::toNativeSeparators(source.filePath(QStringLiteral("Setlists"))));
        return FileResult::writeFailed;
    }
    const QString path =
        source.filePath(QStringLiteral("Setlists/") + setlist.name + QStringLiteral(".txt"));
    if (!_writeFile(path, setlistFileText(setlist).toUtf8(), &why))
        return FileResult::writeFailed;
    return FileResult::done;
}
