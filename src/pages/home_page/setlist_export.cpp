// The setlist's exports: the setlist written to a file of the user's choice, for spreadsheets
// and other programs. A part of SetlistActions.
#include "core/output/setlist_csv.h"
#include "core/setlist/file_operations.h"
#include "pages/dialogs.h"
#include "pages/home_page/setlist_actions.h"
#include "pages/theme.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

void SetlistActions::makeExportActions()
{
    //: A command for the setlist: writes it as a CSV file, for spreadsheets.
    exportCsv_ = new QAction(theme::icon(QStringLiteral("table_view")), tr("Export CSV..."), this);
    exportCsv_->setObjectName(QStringLiteral("exportCsv"));
    exportCsv_->setToolTip(tr("Write the setlist as a CSV file, for spreadsheets"));
    connect(exportCsv_, &QAction::triggered, this, [this] {
        if (!mayAct_ || mayAct_())
            exportCsv();
    });
    updateEnabled();
}

void SetlistActions::updateEnabled()
{
    exportCsv_->setEnabled(!hpm->setlistRows.isEmpty());
}

void SetlistActions::exportCsv()
{
    if (hpm->setlistRows.isEmpty())
        return;
    // The folder of the last export while it is there, else the user's documents.
    QString folder = gdm->settings.exportFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    QString path = QDir(folder).filePath(hpm->printName() + QStringLiteral(".csv"));
    // Cancel in the question before overwriting goes back to the save dialog, at that name.
    do {
        //: The kinds of file the save dialog of Export CSV offers.
        path =
            chooseSaveFile(window_, tr("Export CSV"), path, tr("CSV files (*.csv);;All files (*)"));
        if (path.isEmpty())
            return;
    } while (QFileInfo::exists(path) && !getOKCancel(window_));
    QString why;
    // A link there is a path the user chose: the file goes where it leads.
    if (!writeWholeFile(path, setlistCsv(hpm->setlistRows), &why, LinkAtPath::follow)) {
        showMessage(window_, tr("Not exported"),
                    tr("The setlist could not be written to %1. %2")
                        .arg(QDir::toNativeSeparators(path), why));
        return;
    }
    const QString written = QFileInfo(path).absolutePath();
    if (written != gdm->settings.exportFolder) {
        gdm->settings.exportFolder = written;
        emit preferencesChanged();
    }
}
