// The setlist's exports: the setlist written to a file of the user's choice, for spreadsheets
// and other programs, or on paper. A part of SetlistActions.
#include "core/output/setlist_csv.h"
#include "core/setlist/file_operations.h"
#include "pages/dialogs.h"
#include "pages/home_page/setlist_actions.h"
#include "pages/paper_dialogs.h"
#include "pages/theme.h"
#include "paper/setlist_paper.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPrinter>
#include <QStandardPaths>

namespace {

// The paper of the settings, or of the language settings.
paper::Paper _paper(const Settings& settings)
{
    return paper::paperFor(settings.paper.size, QLocale());
}

} // namespace

void SetlistActions::makeExportActions()
{
    const auto make = [this](const QString& icon, const QString& text, const QString& name,
                             const QString& tip, std::function<void()> flow) {
        auto* action = new QAction(theme::icon(icon), text, this);
        action->setObjectName(name);
        action->setToolTip(tip);
        connect(action, &QAction::triggered, this, [this, flow = std::move(flow)] {
            if (!mayAct_ || mayAct_())
                flow();
        });
        return action;
    };
    //: A command for the setlist: writes it as a CSV file, for spreadsheets.
    exportCsv_ =
        make(QStringLiteral("table_view"), tr("Export CSV..."), QStringLiteral("exportCsv"),
             tr("Write the setlist as a CSV file, for spreadsheets"), [this] { exportCsv(); });
    //: A command for the setlist: writes it as a PDF file, in a layout to choose.
    exportPdf_ =
        make(QStringLiteral("picture_as_pdf"), tr("Export PDF..."), QStringLiteral("exportPdf"),
             tr("Write the setlist as a PDF file: stage copy, band copy or chart book "
                "(Ctrl+E)"),
             [this] { exportPdf(); });
    exportPdf_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    //: A command for the setlist: prints it on paper, with a preview.
    printSetlist_ = make(QStringLiteral("local_printshop"), tr("Print Setlist..."),
                         QStringLiteral("printSetlist"),
                         tr("Print the setlist, with a preview: stage copy, band copy or chart "
                            "book (Ctrl+Shift+P)"),
                         [this] { printSetlist(); });
    printSetlist_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    for (QAction* action : {exportPdf_, printSetlist_}) {
        action->setAutoRepeat(false);
        window_->addAction(action);
    }
    updateEnabled();
}

void SetlistActions::updateEnabled()
{
    for (QAction* action : {exportCsv_, exportPdf_, printSetlist_})
        action->setEnabled(!hpm->setlistRows.isEmpty());
}

QString SetlistActions::exportPath(const QString& suffix) const
{
    QString folder = gdm->settings.exportFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(hpm->printName() + suffix);
}

void SetlistActions::exportFile(const std::function<QByteArray()>& make, const QString& suffix,
                                const QString& title, const QString& filter)
{
    QString path = exportPath(suffix);
    // Cancel in the question before overwriting goes back to the save dialog, at that name.
    do {
        path = chooseSaveFile(window_, title, path, filter);
        if (path.isEmpty())
            return;
    } while (QFileInfo::exists(path) && !getOKCancel(window_));
    // Made once the user said where: a chart book of a long set takes a moment.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QByteArray bytes = make();
    QApplication::restoreOverrideCursor();
    QString why = bytes.isEmpty() ? tr("The file could not be made.") : QString();
    // A link there is a path the user chose: the file goes where it leads.
    if (!why.isEmpty() || !writeWholeFile(path, bytes, &why, LinkAtPath::follow)) {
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

void SetlistActions::exportCsv()
{
    if (hpm->setlistRows.isEmpty())
        return;
    //: The kinds of file the save dialog of Export CSV offers.
    const QString filter = tr("CSV files (*.csv);;All files (*)");
    exportFile([this] { return setlistCsv(hpm->setlistRows); }, QStringLiteral(".csv"),
               tr("Export CSV"), filter);
}

void SetlistActions::exportPdf()
{
    if (hpm->setlistRows.isEmpty())
        return;
    Settings& settings = gdm->settings;
    const paper::Paper size = _paper(settings);
    //: Under the layouts of Export PDF: %1 is the paper (A4 or Letter).
    const QString paperText = tr("On %1 paper (Settings, Printout)")
                                  .arg(size == paper::Paper::letter ? tr("Letter") : tr("A4"));
    const auto layout = getPaperLayout(
        window_, paper::layoutNamed(settings.paper.layout).value_or(paper::Layout::stage),
        paperText);
    if (!layout)
        return;
    rememberLayout(*layout);
    //: The kinds of file the save dialog of Export PDF offers.
    const QString filter = tr("PDF files (*.pdf);;All files (*)");
    const auto make = [&] {
        return paper::setlistPdf(paper::setlistPaper(*hpm, QDate::currentDate()), *layout, size);
    };
    exportFile(make, QStringLiteral(".pdf"), tr("Export PDF"), filter);
}

void SetlistActions::printSetlist()
{
    if (hpm->setlistRows.isEmpty())
        return;
    Settings& settings = gdm->settings;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(paper::pageSize(_paper(settings)));
    printer.setPageMargins(QMarginsF(paper::marginMillimetres, paper::marginMillimetres,
                                     paper::marginMillimetres, paper::marginMillimetres),
                           QPageLayout::Millimeter);
    printer.setDocName(hpm->printName());
    SetlistPrintPreview dialog(
        &printer, paper::setlistPaper(*hpm, QDate::currentDate()),
        paper::layoutNamed(settings.paper.layout).value_or(paper::Layout::stage), window_);
    dialog.resize(window_->window()->size() * 0.9);
    dialog.exec();
    // The layout last chosen is the one to start with next time, printed or not.
    rememberLayout(dialog.layout());
}

void SetlistActions::rememberLayout(paper::Layout layout)
{
    const QString name = paper::layoutName(layout);
    if (name != gdm->settings.paper.layout) {
        gdm->settings.paper.layout = name;
        emit preferencesChanged();
    }
}
