#pragma once

// The dialogs of a setlist on paper: the layout of a PDF, and printing with a preview.

#include "paper/setlist_paper.h"

#include <QPrintPreviewDialog>

#include <optional>

class QComboBox;
class QPrintPreviewWidget;
class QWidget;

// Export PDF's question: the stage copy, the band copy or the chart book, each with a line that
// says what it is; layout is chosen when the dialog opens and has the keyboard (Up and Down
// choose, Return answers OK). paperText says what paper the file takes and where to change it.
// Nothing when cancelled.
std::optional<paper::Layout> getPaperLayout(QWidget* window, paper::Layout layout,
                                            const QString& paperText);

// What a layout is, in a line.
QString paperLayoutAbout(paper::Layout layout);

// Print Setlist: the preview of the setlist on the printer's paper in a layout that a box on the
// tool bar chooses (the preview follows it), and the system's print dialog behind the tool bar's
// Print button, which prints what the preview shows.
class SetlistPrintPreview : public QPrintPreviewDialog {
    Q_OBJECT
public:
    SetlistPrintPreview(QPrinter* printer, paper::SetlistPaper setlist, paper::Layout layout,
                        QWidget* parent);

    paper::Layout layout() const { return layout_; }
    QComboBox* layoutBox() const { return layoutBox_; }
    QPrintPreviewWidget* preview() const { return preview_; }

private:
    paper::SetlistPaper setlist_;
    paper::Layout layout_;
    QComboBox* layoutBox_ = nullptr;
    QPrintPreviewWidget* preview_ = nullptr;
};
