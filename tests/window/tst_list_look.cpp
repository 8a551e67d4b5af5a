// How the two lists look: column widths, the header over the rows, row colours in both
// schemes, long texts, the scroll position and the changes the models announce.
#include "full_disk.h"
#include "gui_fixture.h"
#include "pages/home_page/drawer.h"
#include "pages/home_page/search_field.h"
#include "pages/home_page/selector_popup.h"
#include "pages/home_page/shape_strip.h"
#include "pages/theme.h"

#include <QAccessible>
#include <QDropEvent>
#include <QFontDatabase>
#include <QMimeData>
#include <QPaintEngine>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSettings>

namespace {

// A paint device that keeps the texts drawn on it.
class TextCapture : public QPaintDevice {
public:
    QStringList texts;

    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 1000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextCapture* device) : device_(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override
        {
            device_->texts << item.text();
        }
        Type type() const override { return User; }

    private:
        TextCapture* device_;
    };
    mutable Engine engine_{this};
};

} // namespace

class TestListLook : public QObject {
    Q_OBJECT
private slots:
    void compiledFonts();
    void columnWidths();
    void headerAndRowsLineUp();
    void rowColours_data();
    void rowColours();
    void missingSongRows();
    void schemesKeepContrast();
    void darkScheme();
    void shapeLinesKeepOffTitles_data();
    void shapeLinesKeepOffTitles();
    void scrollPositionSurvivesRefresh();
    void sortKeepsTheScrollPlace();
    void hugeTextsShowTheirStart();
    void cellsElideWhatDoesNotFit_data();
    void cellsElideWhatDoesNotFit();
    void modelsAnnounceExactChanges();
};

// The fonts compiled into the program are added from where they lie in it; a font the program
// could not add would be drawn in some other font of the system without a word.
void TestListLook::compiledFonts()
{
    GuiFixture f;
    QStringList families;
    for (int id = 0; id < 6; ++id) {
        const QStringList added = QFontDatabase::applicationFontFamilies(id);
        QVERIFY(!added.isEmpty());
        families += added;
    }
    QVERIFY(families.contains("Roboto"));
    QVERIFY(families.contains("Roboto Condensed"));
    QCOMPARE(QFontDatabase::applicationFontFamilies(6), QStringList());
    QCOMPARE(QFontInfo(theme::condensed(12, QFont::Normal, true)).family(), "Roboto Condensed");
    QVERIFY(QFontInfo(theme::condensed(12, QFont::Normal, true)).italic());
    QVERIFY(QFontMetricsF(theme::roboto(12, QFont::Bold)).horizontalAdvance("Setlist") > 0);
}

void TestListLook::columnWidths()
{
    GuiFixture f;
    QCOMPARE(f.page->sourceTitleWidth, 100.0); // short titles
    // A long title makes the column exactly as wide as the text plus 25.
    const QString longTitle = "A title long enough to need a much wider column than usual";
    f.hpm->sourceRows[0].item->title = longTitle;
    f.page->calcSourceWidths();
    const double expected = QFontMetricsF(cellFont()).horizontalAdvance(longTitle) + 25;
    QCOMPARE(f.page->sourceTitleWidth, expected);
    QCOMPARE(f.page->sourceArtistWidth, 100.0);

    // Only likely candidates are laid out; the result is that of measuring every text.
    QStringList texts{
        QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xE3\x81\xAE\xE6\xAD\x8C"),
        QString::fromUtf8("\xEF\xAC\x81ne \xCE\xA9mega")};
    QRandomGenerator rng(5);
    for (int i = 0; i < 3000; ++i) {
        QString t;
        for (int n = 5 + rng.bounded(30); n > 0; --n)
            t += QChar(rng.bounded(4) ? 0x20 + rng.bounded(0x5F) : 0xA0 + rng.bounded(0x60));
        texts << t;
    }
    for (const QStringList& list : {texts, texts.mid(2), QStringList{"W", "i"}}) {
        double brute = 100;
        for (const QString& t : list)
            brute = std::max(brute, QFontMetricsF(cellFont()).horizontalAdvance(t) + 25);
        QCOMPARE(measureColumn(list), brute);
    }

    // Too narrow: Title and Artist shrink in proportion, the fixed columns keep their widths.
    ListView* view = f.page->sourceView();
    view->setTextWidths(300, 100);
    f.page->resize(800, 600);
    QTest::qWait(20);
    const int space = view->viewport()->width() - 65 - 55 - 55;
    QVERIFY(space < 400);
    const auto [t, a] = view->shownTextWidths();
    QVERIFY(qAbs(t - 3 * a) <= 3);
    QVERIFY(qAbs(t + a - space) <= 2);
    QCOMPARE(view->columnWidth(2), 65);
    QCOMPARE(view->columnWidth(3), 55);
    QCOMPARE(f.page->setlistView()->columnWidth(0), 35);
    // At the smallest window the two halves are equal.
    const QWidget* left = view->parentWidget();
    const QWidget* right = f.page->setlistView()->parentWidget();
    QVERIFY2(qAbs(left->width() - right->width()) <= 1,
             qPrintable(QString("%1 and %2").arg(left->width()).arg(right->width())));
    // Wide: Title and Artist grow in proportion and fill the row; the measured widths are the
    // least they get.
    f.page->resize(1600, 700);
    QTest::qWait(20);
    const auto [wideT, wideA] = view->shownTextWidths();
    const int wideSpace = view->viewport()->width() - 65 - 55 - 55;
    QVERIFY(wideT > 300 && wideA > 100);
    QVERIFY(qAbs(wideT - 3 * wideA) <= 3);
    QVERIFY(qAbs(wideT + wideA - wideSpace) <= 2);

    // The setlist's widths come back to 100 after Clear.
    f.page->loadSetlist("Gig");
    f.hpm->setlistRows[1].item->artist = longTitle;
    f.page->calcSetlistWidths();
    QVERIFY(f.page->setlistArtistWidth > 100);
    f.page->onClearButtonClick();
    QCOMPARE(f.page->setlistArtistWidth, 100.0);
}

void TestListLook::headerAndRowsLineUp()
{
    GuiFixture f;
    f.page->loadSetlist("Gig");
    for (ListView* view : {f.page->sourceView(), f.page->setlistView()}) {
        QHeaderView* header = view->horizontalHeader();
        const int headerLeft = header->mapTo(f.page.get(), QPoint(0, 0)).x();
        const int rowsLeft = view->viewport()->mapTo(f.page.get(), QPoint(0, 0)).x();
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            const QRect cell = view->visualRect(view->model()->index(0, c));
            QCOMPARE(headerLeft + header->sectionViewportPosition(c), rowsLeft + cell.left());
            QCOMPARE(header->sectionSize(c), cell.width());
        }
    }
}

void TestListLook::rowColours_data()
{
    QTest::addColumn<bool>("setlist");
    QTest::addColumn<int>("row"); // in the setlist: One, A, Talk, B; in the songs: A to F
    QTest::addColumn<bool>("showColors");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("column");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    // Grey text and the selection are dark enough for a contrast of 4.5:1 with their grounds.
    const QColor white(0xFF, 0xFF, 0xFF), black(0, 0, 0), grey(0x6B, 0x6B, 0x6B),
        blue(0x19, 0x76, 0xD2), red(0xFF, 0xCD, 0xD2), green(0xC8, 0xE6, 0xC9),
        divider(0x61, 0x61, 0x61);
    QTest::newRow("coloured song") << false << 2 << true << false << 0 << green << black;
    QTest::newRow("colours hidden") << false << 2 << false << false << 0 << white << black;
    QTest::newRow("used song") << false << 0 << true << false << 0 << white << grey;
    QTest::newRow("used and selected") << false << 0 << true << true << 0 << blue << white;
    QTest::newRow("setlist song") << true << 1 << true << false << 1 << red << black;
    QTest::newRow("number cell stays white") << true << 1 << true << true << 0 << white << black;
    QTest::newRow("divider") << true << 0 << false << false << 1 << divider << white;
    QTest::newRow("selected divider") << true << 0 << true << true << 1 << blue << white;
    QTest::newRow("instruction") << true << 2 << true << false << 1 << white << grey;
}

void TestListLook::rowColours()
{
    QFETCH(bool, setlist);
    QFETCH(int, row);
    QFETCH(bool, showColors);
    QFETCH(bool, selected);
    QFETCH(int, column);
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    GuiFixture f;
    f.page->loadSetlist("Gig");
    f.gdm->showColors = showColors;
    (setlist ? f.hpm->setlistRows : f.hpm->sourceRows)[row].selected = selected;
    f.page->refresh();
    const QModelIndex index =
        (setlist ? f.page->setlistModel() : f.page->sourceModel())->index(row, column);
    QCOMPARE(index.data(Qt::BackgroundRole).value<QColor>(), background);
    QCOMPARE(index.data(Qt::ForegroundRole).value<QColor>(), text);
}

// A line that names no song shows as such, counts as no song, and names its song once the folder
// holds it, without the setlist becoming modified; its file stays as it was.
void TestListLook::missingSongRows()
{
    GuiFixture f;
    const QByteArray late = "A\nZed\n/bring the capo\nB\n";
    writeBytes(f.dir.filePath("songs/Setlists/Late.txt"), late);
    f.reload();
    f.page->loadSetlist("Late");
    QCOMPARE(f.hpm->setlistRows.size(), 3);
    QCOMPARE(f.hpm->songCount, 2);
    QAbstractItemModel* model = f.page->setlistModel();
    QVERIFY(model->index(1, 0).data(RowsModel::MissingRole).toBool());
    QVERIFY(!model->index(0, 0).data(RowsModel::MissingRole).toBool());
    QCOMPARE(model->index(1, 1).data(Qt::DisplayRole).toString(), "Zed");
    QCOMPARE(model->index(1, 1).data(Qt::ForegroundRole).value<QColor>(),
             theme::colors().missingText);
    QCOMPARE(model->index(1, 1).data(Qt::ToolTipRole).toString(),
             "No song file in this folder is named like this line\n\nNote: bring the capo");
    QCOMPARE(model->index(2, 0).data(Qt::DisplayRole).toString(), "2");
    QVERIFY(!f.page->grab().isNull()); // the mark paints

    writeBytes(f.dir.filePath("songs/Zed.cho"), "{title: Zed}\n{duration: 100}\n");
    f.reload();
    QCOMPARE(f.hpm->setlistName, "Late");
    QVERIFY(f.hpm->setlistRows[1].item->isSong());
    QCOMPARE(f.hpm->setlistRows[1].item->details, "bring the capo");
    QVERIFY(!model->index(1, 0).data(RowsModel::MissingRole).toBool());
    QCOMPARE(model->index(1, 0).data(Qt::DisplayRole).toString(), "2");
    QCOMPARE(model->index(2, 0).data(Qt::DisplayRole).toString(), "3");
    QCOMPARE(f.hpm->songCount, 3);
    QVERIFY(!f.hpm->hasUnsavedChanges());
    QCOMPARE(f.hpm->saveSetlist(), FileResult::done);
    QCOMPARE(readBytes(f.dir.filePath("songs/Setlists/Late.txt")), late);
}

// Every text of the screens against what it stands on, in both schemes: 4.5:1 at least; the
// parts of controls that must be seen, 3:1.
void TestListLook::schemesKeepContrast()
{
    for (const theme::Scheme scheme : {theme::Scheme::light, theme::Scheme::dark}) {
        theme::setScheme(scheme);
        const theme::Colors& c = theme::colors();
        QList<std::tuple<QString, QColor, QColor>> pairs{
            {"text on the lists", c.text, c.base},
            {"used songs and instructions", c.mutedText, c.base},
            {"lines that name no song", c.missingText, c.base},
            {"section titles in the strip", c.mutedText, c.band},
            {"divider rows", theme::onColor, c.dividerGrey},
            {"selected rows", theme::onColor, c.selectionBlue},
            {"over target", theme::onColor, theme::overRed},
            {"under target", theme::onColor, theme::underBlue},
            {"window text", c.onSurface, c.surface},
            {"headings", c.primary, c.surface},
        };
        for (const char* code : {"r", "g", "b", "y", "c", "p"})
            pairs.append({QString("song colour ") + code, c.text, *theme::songColor(code)});
        for (const auto& [what, fore, back] : pairs) {
            const double ratio = theme::contrast(fore, back);
            QVERIFY2(ratio >= 4.5,
                     qPrintable(QString("%1 (%2): %3 on %4 is %5:1")
                                    .arg(what)
                                    .arg(scheme == theme::Scheme::dark ? "dark" : "light")
                                    .arg(fore.name(), back.name())
                                    .arg(ratio, 0, 'f', 2)));
        }
        // Parts of controls that are not text: 3:1 at least.
        const QList<std::tuple<QString, QColor, QColor>> parts{
            {"slider groove and ticks", c.controlLine, c.surface},
            {"slider handle and the groove up to it", c.primary, c.surface},
        };
        for (const auto& [what, fore, back] : parts) {
            const double ratio = theme::contrast(fore, back);
            QVERIFY2(ratio >= 3.0,
                     qPrintable(QString("%1 (%2): %3:1")
                                    .arg(what)
                                    .arg(scheme == theme::Scheme::dark ? "dark" : "light")
                                    .arg(ratio, 0, 'f', 2)));
        }
    }
    theme::setScheme(theme::Scheme::light);
    QCOMPARE(theme::contrast(Qt::black, Qt::white), 21.0);
}

// The dark scheme, asked for in the settings: the window, the lists and the song colours.
void TestListLook::darkScheme()
{
    GuiFixture f({"colorScheme=dark"});
    QCOMPARE(theme::scheme(), theme::Scheme::dark);
    QVERIFY(QApplication::palette().color(QPalette::Window).lightness() < 64);
    const QModelIndex coloured = f.page->sourceModel()->index(2, 0); // C, green
    QCOMPARE(coloured.data(Qt::BackgroundRole).value<QColor>(), *theme::songColor("g"));
    QCOMPARE(coloured.data(Qt::ForegroundRole).value<QColor>(), theme::text());
    QVERIFY(theme::songColor("g")->lightness() < 128);
    QVERIFY(!f.page->grab().isNull());
    f.page.reset();
    theme::setScheme(theme::Scheme::light);
    theme::apply(*qApp);
}

void TestListLook::shapeLinesKeepOffTitles_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("smallest window") << 800;
    QTest::newRow("wide window") << 1600;
}

// The energy line of the shape strip passes under the sections' titles, also where the songs
// have the highest energy and tempo.
void TestListLook::shapeLinesKeepOffTitles()
{
    QFETCH(int, width);
    GuiFixture f;
    for (const char* name : {"G", "H"})
        writeBytes(f.dir.filePath(QString("songs/%1.cho").arg(name)),
                   QString("{title: %1}\n{energy: 5}\n{tempo: 180}\n").arg(name).toUtf8());
    f.reload();
    f.page->resize(width, 700);
    f.page->loadSetlist("Gig"); // One, A, Talk, B
    for (int song : {6, 2, 7})  // G, C, H
        f.hpm->setlistRows.append(ListViewItem(f.hpm->sourceRows[song].item));
    f.hpm->addNonSong(4, "Wide walls of a long-winded second section", "", true);
    f.hpm->updateSetlistContent();
    f.page->refresh();
    auto* strip = f.page->findChild<ShapeStrip*>("shapeStrip");
    QTRY_VERIFY(strip->isVisible());
    QCOMPARE(strip->shape().sections.size(), size_t(2));
    const QImage image = strip->grab().toImage();
    const QRectF plot = strip->plotRect();
    const int titleBottom = int(plot.top()) + QFontMetrics(theme::condensed(8)).height();
    const double slot = plot.width() / double(strip->shape().points.size());
    int overTitles = 0;
    for (const ShapeSection& section : strip->shape().sections) {
        // Where the title is written: from just right of the divider's line to the section's end.
        const int left = int(plot.left() + section.first * slot) + 3;
        const int right = int(plot.left() + section.end * slot) - 1;
        for (int y = int(plot.top()); y < titleBottom; ++y) {
            for (int x = left; x < right; ++x)
                overTitles += image.pixelColor(x, y).lightness() < 80 ? 1 : 0; // the line's dark
        }
    }
    QCOMPARE(overTitles, 0);
    // The line is drawn, below them.
    int line = 0;
    for (int y = titleBottom; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            line += image.pixelColor(x, y).lightness() < 80 ? 1 : 0;
    }
    QVERIFY(line > width / 4);
}

void TestListLook::scrollPositionSurvivesRefresh()
{
    GuiFixture f;
    for (int i = 0; i < 200; ++i)
        f.hpm->sourceRows.append(ListViewItem(SetlistItem::song("x.cho", "x", "", "", 0, 0, 0)));
    f.page->refresh();
    ListView* view = f.page->sourceView();
    QTest::qWait(10); // the scroll range follows the rows once laid out
    view->verticalScrollBar()->setValue(1000);
    QCOMPARE(view->verticalScrollBar()->value(), 1000);
    f.click(view, view->rowAt(view->viewport()->height() / 2));
    f.page->addSelectedToList();
    QCOMPARE(view->verticalScrollBar()->value(), 1000);
    // Added songs are scrolled into view at the end of the setlist.
    for (int i = 0; i < 60; ++i) {
        f.hpm->sourceSelect(i);
        f.page->addSelectedToList();
    }
    ListView* setlist = f.page->setlistView();
    QCOMPARE(setlist->verticalScrollBar()->value(), setlist->verticalScrollBar()->maximum());
}

void TestListLook::sortKeepsTheScrollPlace()
{
    GuiFixture f;
    for (int i = 0; i < 200; ++i)
        f.hpm->sourceRows.append(ListViewItem(SetlistItem::song(
            "x.cho", QString("T%1").arg(i, 3, 10, QChar('0')), "", "", 0, 0, 200 - i)));
    f.page->refresh();
    ListView* view = f.page->sourceView();
    QTest::qWait(10);
    view->verticalScrollBar()->setValue(1000);
    QCOMPARE(view->verticalScrollBar()->value(), 1000);
    QHeaderView* header = view->horizontalHeader();
    const int tempo = 3;
    QCOMPARE(f.page->sourceModel()->columnAt(tempo), RowsModel::tempo);
    const int current = view->currentRow();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(tempo) + 5, header->height() / 2));
    QCOMPARE(f.hpm->sortState, Sort::tempoInc);
    QCoreApplication::processEvents();
    QCOMPARE(view->verticalScrollBar()->value(), 1000);
    QCOMPARE(view->currentRow(), current); // the keyboard's place stays too
    // The rows in sight are those of the new order.
    const int row = view->rowAt(view->viewport()->height() / 2);
    QCOMPARE(view->model()->index(row, 0).data().toString(), f.hpm->sourceRows[row].item->title);
}

void TestListLook::hugeTextsShowTheirStart()
{
    GuiFixture f;
    // Texts of 15 MB: nothing in the window may look at more of them than can be seen.
    const QByteArray huge(15 << 20, 'w');
    writeBytes(f.dir.filePath("songs/0 huge.cho"),
               "{title: 0" + huge + "}\n{artist: " + huge.left(1000) + "x}\n");
    writeBytes(f.dir.filePath("songs/Setlists/Long.txt"), "--- " + huge + " ---\nA\n");
    f.reload();
    QCOMPARE(f.hpm->sourceRows[0].item->title.size(), huge.size() + 1);
    const auto shown = [](RowsModel* model, int row, int role) {
        return model->index(row, 0).siblingAtColumn(model->columnCount() - 5).data(role).toString();
    };
    const QString title = shown(f.page->sourceModel(), 0, Qt::DisplayRole);
    QVERIFY(title.size() <= 4096);
    QVERIFY(title.startsWith("0www"));
    QVERIFY(shown(f.page->sourceModel(), 0, Qt::ToolTipRole).size() <= 4096);
    QVERIFY(f.page->sourceTitleWidth < 100000);
    QVERIFY(f.page->sourceTitleWidth > 2000);

    f.page->loadSetlist("Long");
    QVERIFY(shown(f.page->setlistModel(), 0, Qt::DisplayRole).size() <= 4096);
    QVERIFY(f.page->setlistTitleWidth < 100000);
    f.click(f.page->sourceView(), 0);
    f.page->addSelectedToList();
    QVERIFY(shown(f.page->setlistModel(), 2, Qt::DisplayRole).size() <= 4096);
    QVERIFY(!f.page->grab().isNull()); // and it paints
}

void TestListLook::cellsElideWhatDoesNotFit_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "Night river golden road";
    QTest::newRow("kerned pairs") << "AVAWAYAT To Ty Va LT";
    QTest::newRow("wide letters") << "WWWWMMMM mmmm";
    QTest::newRow("accents") << QString::fromUtf8("\xC3\x81guas de Mar\xC3\xA7o \xC3\x9F\xC3\xBF");
    QTest::newRow("ligatures") << QString::fromUtf8("\xEF\xAC\x81ne ffi fl \xCE\xA9mega");
    QTest::newRow("not Latin") << QString::fromUtf8(
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xE3\x81\xAE\xE6\xAD\x8C");
}

void TestListLook::cellsElideWhatDoesNotFit()
{
    // A cell draws its whole text when the text fits and the text with an ellipsis when it does
    // not, exactly at the edge: no text runs over into the next cell.
    QFETCH(QString, text);
    GuiFixture f;
    f.hpm->sourceRows[0].item->title = text;
    RowsModel* model = f.page->sourceModel();
    const QModelIndex cell = model->index(0, 0);
    QCOMPARE(model->columnAt(0), RowsModel::title);
    const QFontMetrics metrics(cellFont());
    const int width = metrics.horizontalAdvance(text);
    CellDelegate delegate;
    for (int room : {width - 2, width - 1, width, width + 1, width / 2}) {
        TextCapture device;
        {
            QPainter painter(&device);
            QStyleOptionViewItem option;
            option.rect = QRect(0, 0, room + 10, columns::rowHeight); // 5 pixels aside each end
            delegate.paint(&painter, option, cell);
        }
        QCOMPARE(device.texts.join(QString()), metrics.elidedText(text, Qt::ElideRight, room));
    }
}

void TestListLook::modelsAnnounceExactChanges()
{
    GuiFixture f;
    f.page->loadSetlist("Gig"); // One, A, Talk, B
    RowsModel* songs = f.page->sourceModel();
    RowsModel* setlist = f.page->setlistModel();
    struct Spies {
        QSignalSpy changed, inserted, removed, moved, layout;
        explicit Spies(RowsModel* m)
            : changed(m, &QAbstractItemModel::dataChanged),
              inserted(m, &QAbstractItemModel::rowsInserted),
              removed(m, &QAbstractItemModel::rowsRemoved),
              moved(m, &QAbstractItemModel::rowsMoved),
              layout(m, &QAbstractItemModel::layoutChanged)
        {
        }
        // Each signal as "name first-last".
        QStringList seen()
        {
            QStringList out;
            for (const auto& a : std::as_const(changed))
                out << QString("changed %1-%2")
                           .arg(a[0].toModelIndex().row())
                           .arg(a[1].toModelIndex().row());
            for (const auto& a : std::as_const(inserted))
                out << QString("inserted %1-%2").arg(a[1].toInt()).arg(a[2].toInt());
            for (const auto& a : std::as_const(removed))
                out << QString("removed %1-%2").arg(a[1].toInt()).arg(a[2].toInt());
            for (const auto& a : std::as_const(moved))
                out << QString("moved %1 to %2").arg(a[1].toInt()).arg(a[4].toInt());
            if (!layout.isEmpty())
                out << "layout";
            for (QSignalSpy* s : {&changed, &inserted, &removed, &moved, &layout})
                s->clear();
            return out;
        }
    } left(songs), right(setlist);

    f.click(f.page->sourceView(), 3);
    QCOMPARE(left.seen(), QStringList({"changed 3-3"}));
    QCOMPARE(right.seen(), QStringList());
    f.click(f.page->sourceView(), 5, Qt::ShiftModifier);
    QCOMPARE(left.seen(), QStringList({"changed 4-5"}));
    f.page->addSelectedToList();                         // D, E, F at the end
    QCOMPARE(left.seen(), QStringList({"changed 3-5"})); // unselected and marked as used
    QCOMPARE(right.seen(),
             QStringList({"changed 0-0", "inserted 4-6"})); // and the divider's figures
    f.page->onDragAndDrop(0, 3);                            // One behind Talk
    // One moved, and the numbers and figures from there on changed.
    QCOMPARE(right.seen(), QStringList({"changed 2-6", "moved 0 to 3"}));
    // A sort: the same rows in a new order.
    for (int i = 0; i < 6; ++i)
        f.hpm->sourceRows[i].item->tempo = 200 - i;
    f.page->onColumnClicked(Sort::tempo);
    QCOMPARE(left.seen(), QStringList({"layout"}));
    QCOMPARE(right.seen(), QStringList());
    f.click(f.page->setlistView(), 4, {}, 2);
    f.click(f.page->setlistView(), 5, Qt::ShiftModifier, 2);
    right.seen();
    QTest::keyClick(f.page.get(), Qt::Key_Delete);
    QCOMPARE(right.seen(), QStringList({"changed 2-2", "changed 4-4", "removed 4-5"}));
}
QTEST_MAIN(TestListLook)
#include "tst_list_look.moc"
