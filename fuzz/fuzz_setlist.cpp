// Setlist files: whatever a file holds, writing what was read and reading it again gives the same
// entries. The one change writing makes on purpose: line breaks in the titles of dividers and
// instructions become blanks.
#include "core/library/data_layer.h"
#include "core/setlist/file_operations.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Songs whose names are prefixes of each other, in an order of titles that differs from the order
// of names, and names with blanks, dots and dashes where the reader looks.
const DataLayer& _library()
{
    static const DataLayer library = [] {
        DataLayer d;
        const char* const songs[][2] = {
            {"1.cho", "Zebra"},       {"10.cho", "Apple"},
            {"Hello.cho", "Zed"},     {"Hello World.cho", "Alpha"},
            {"Hello.chopro", "Beta"}, {" Intro.cho", "Intro"},
            {"Intro.cho", "!Intro"},  {"a.txt", "Zz"},
            {"a.txt.cho", "Aa"},      {"   .cho", "Blank"},
            {"x y.pro", "x y"},       {"\xC3\x89t\xC3\xA9.cho", "Summer"},
        };
        for (const auto& s : songs)
            d.source.addSong(SetlistItem::song(QString::fromUtf8(s[0]), QString::fromUtf8(s[1]),
                                               QString(), QString(), 0, 0, 0));
        return d;
    }();
    return library;
}

QString _oneLine(QString text)
{
    for (QChar& c : text) {
        if (c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029))
            c = u' ';
    }
    return text;
}

QStringList _describe(const QList<SetlistItemPtr>& items, bool asWritten)
{
    QStringList out;
    for (const SetlistItemPtr& e : items) {
        if (e->isSong())
            out << QStringLiteral("song:") + e->fileName + u'|' + e->details;
        else if (e->isMissing) // a line that names no song is written back exactly as it was
            out << QStringLiteral("missing:") + e->title + u'|' + e->details;
        else
            out << (e->isDivider ? QStringLiteral("divider:") : QStringLiteral("instruction:")) +
                       (asWritten ? _oneLine(e->title) : e->title) + u'|' + e->details + u'|' +
                       QString::number(e->target) + u'|' + QString::number(e->breakLength);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const DataLayer& library = _library();
    const QString text =
        songfile::decodeUtf8(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    SetlistPlan plan, planAgain;
    const QList<SetlistItemPtr> read = library.readSetlistText(text, &plan);
    const QString written = setlistFileText(Setlist{QStringLiteral("Fuzz"), read, plan}, library);
    const QList<SetlistItemPtr> again = library.readSetlistText(written, &planAgain);
    if (_describe(read, true) != _describe(again, false) || !(plan == planAgain))
        std::abort();
    // Written once more, the text is the same.
    if (setlistFileText(Setlist{QStringLiteral("Fuzz"), again, planAgain}, library) != written)
        std::abort();
    return 0;
}
