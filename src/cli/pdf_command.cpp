/*
 * Has the setlist that manager holds turned into PDF bytes in memory, with today's date passed
 * along, then writes them to one file and reports a failure with its reason.
 */
#include "cli/pdf_command.h"

#include "cli/cli_output.h"
#include "core/setlist/file_operations.h"
#include "core/setlist/home_page_logic.h"

#include <QDate>
#include <QDir>

namespace cli {

int _pdf(const HomePageManager& manager, const QString& setlist, paper::Layout layout,
         paper::Paper size, const QString& out)
{
    const QString path =
        out.isEmpty() ? QDir::current().filePath(setlist + QStringLiteral(".pdf")) : out;
    const QByteArray bytes =
        paper::setlistPdf(paper::setlistPaper(manager, QDate::currentDate()), layout, size);
    QString why;
    // With no bytes nothing is written, so a file already at path stays.
    if (bytes.isEmpty())
        why = QuilloryCli::tr("the PDF could not be made");
    else if (writeWholeFile(path, bytes, &why, LinkAtPath::follow))
        return 0;
    _say(QuilloryCli::tr("could not write %1: %2").arg(QDir::toNativeSeparators(path), why));
    return 1;
}

} // namespace cli
