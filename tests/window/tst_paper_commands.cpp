// The setlist on paper from the window: Export PDF... and Print Setlist..., driven from the
// keyboard, their files read back with poppler's tools.
#include "command_helpers.h"
#include "gui_fixture.h"
#include "pages/home_page/search_field.h"
#include "pages/paper_dialogs.h"
#include "pdf_reading.h"

#include <QComboBox>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QtTest>

namespace {

// Answers the save dialog with path, noting where it started.
struct SaveAnswer {
    QStringList suggested;
    QString path;
    SaveAnswer()
    {
        setSaveFileChooser([this](QWidget*, const QString&, const QString& start, const QString&) {
            suggested << start;
            return path;
        });
    }
    ~SaveAnswer() { setSaveFileChooser(nullptr); }
};

// Runs answer on the print preview once it is open, then closes it.
void whenPreviewOpens(std::function<void(SetlistPrintPreview*)> answer)
{
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        auto* preview = qobject_cast<SetlistPrintPreview*>(QApplication::activeModalWidget());
        if (!preview || !preview->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        answer(preview);
        preview->reject();
    });
    poll->start();
}

} // namespace

class TestPaperCommands : public QObject {
    Q_OBJECT
private slots:
    void exportPdf();
    void exportPdfKeepsAFileAndTheLayout();
    void printSetlist();
};

void TestPaperCommands::exportPdf()
{
    GuiFixture f;
    SaveAnswer answer;
    QAction* action = f.page->findChild<QAction*>("exportPdf");
    // Greyed, and Ctrl+E does nothing, while the setlist is empty.
    QVERIFY(!action->isEnabled());
    QTest::keyClick(f.page.get(), Qt::Key_E, Qt::ControlModifier);
    f.page->loadSetlist("Gig");
    QVERIFY(action->isEnabled());

    // Ctrl+E: the layouts, the remembered one (the stage copy at first) chosen and with the
    // keyboard; Down chooses the next, Return answers OK. The paper is the settings' own.
    QTemporaryDir out;
    answer.path = out.filePath("gig.pdf");
    QString focused, paperText;
    whenDialogOpens([&](TwoButtonDialog* d) {
        focused = focusName();
        paperText = d->findChild<QLabel*>("paperText")->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        pressKey("return");
    });
    f.gdm->settings.paper.size = "letter";
    QTest::keyClick(f.page.get(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(focused, "layout_stage");
    QCOMPARE(paperText, "On Letter paper (Settings, Printout)");
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QCOMPARE(
        answer.suggested,
        QStringList({(QFileInfo(documents).isDir() ? documents : QDir::homePath()) + "/Gig.pdf"}));
    const PdfReading pdf = readPdf(readBytes(answer.path));
    QVERIFY(pdf.read);
    QCOMPARE(pdf.pageSize.toSize(), QSize(612, 792));
    // The band copy: the table with its artist and the page's frame.
    const QString text = pdf.pageText(1).simplified();
    QVERIFY2(text.contains("1 A Artist A") && text.endsWith("page 1 of 1"), qPrintable(text));
    // Remembered, with the folder it went to.
    QCOMPARE(f.gdm->settings.paper.layout, "band");
    QCOMPARE(QSettings(f.ini, QSettings::IniFormat).value("pdfLayout").toString(), "band");
    QCOMPARE(f.gdm->settings.exportFolder, out.path());

    // Ctrl+E reaches the window from the search field too (a line edit could claim it for the
    // end of the line).
    bool asked = false;
    whenDialogOpens([&](TwoButtonDialog*) {
        asked = true;
        pressKey("escape");
    });
    QWidget* search = f.page->searchField();
    f.page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.page.get()));
    search->setFocus();
    QTest::keyClick(search, Qt::Key_E, Qt::ControlModifier);
    QVERIFY(asked);
}

void TestPaperCommands::exportPdfKeepsAFileAndTheLayout()
{
    GuiFixture f({"pdfLayout=book"});
    SaveAnswer answer;
    f.page->loadSetlist("Gig");
    QTemporaryDir out;
    answer.path = out.filePath("gig.pdf");
    writeBytes(answer.path, "old");
    // Escape in the layouts: nothing is asked further, and nothing changes.
    QString focused;
    whenDialogOpens([&](TwoButtonDialog*) {
        focused = focusName();
        pressKey("escape");
    });
    clickDrawerEntry(f, "Export PDF...");
    QCOMPARE(focused, "layout_book");
    QVERIFY(answer.suggested.isEmpty());
    // Over a file that is there, the question opens on Cancel: Return keeps the file (and the
    // save dialog, asked again, is cancelled).
    QStringList asked;
    whenDialogOpens([&](TwoButtonDialog* layouts) {
        whenDialogOpens(
            [&](TwoButtonDialog* overwrite) {
                asked << dialogTitle(overwrite) << focusName();
                answer.path.clear();
                pressKey("return");
            },
            layouts);
        layouts->okButton()->click();
    });
    f.page->findChild<QAction*>("exportPdf")->trigger();
    QCOMPARE(asked, QStringList({"Overwrite file", "cancelButton"}));
    QCOMPARE(readBytes(out.filePath("gig.pdf")), QByteArray("old"));
    QCOMPARE(f.gdm->settings.paper.layout, "book");
}

void TestPaperCommands::printSetlist()
{
    GuiFixture f;
    f.page->loadSetlist("Gig");
    QTemporaryDir out;
    const QString file = out.filePath("printed.pdf");
    // Ctrl+Shift+P: the preview in the remembered layout; the layout box changes it, and the
    // preview follows. What it prints goes to a printer that writes PDF here.
    int stagePages = 0, bookPages = 0;
    QString first;
    whenPreviewOpens([&](SetlistPrintPreview* preview) {
        first = preview->layoutBox()->currentText();
        stagePages = preview->preview()->pageCount();
        preview->layoutBox()->setCurrentIndex(preview->layoutBox()->findText("Chart book"));
        bookPages = preview->preview()->pageCount();
        preview->printer()->setOutputFormat(QPrinter::PdfFormat);
        preview->printer()->setOutputFileName(file);
        preview->preview()->print();
    });
    QTest::keyClick(f.page.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(first, "Stage copy");
    QCOMPARE(stagePages, 1); // one section
    QCOMPARE(bookPages, 3);  // contents, A and B
    const PdfReading pdf = readPdf(readBytes(file));
    QVERIFY(pdf.read);
    QCOMPARE(pdf.pages, 3);
    QVERIFY2(pdf.pageText(1).simplified().startsWith("Gig One 1 A 2 Talk 2 B 3"),
             qPrintable(pdf.pageText(1)));
    QCOMPARE(pdf.onPage(3).first().text, "B");
    for (const PdfFont& font : pdf.fonts)
        QVERIFY2(font.embedded, qPrintable(font.name));
    // The layout chosen there is the one to start with next time.
    QCOMPARE(f.gdm->settings.paper.layout, "book");
}

QTEST_MAIN(TestPaperCommands)
#include "tst_paper_commands.moc"
