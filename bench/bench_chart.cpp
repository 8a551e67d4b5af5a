// Time of drawing a song's chart in the song pane: a chart of 200 lines (verses and choruses of
// chords over lyrics, comments, a tab) laid out to the pane's width and painted into an image of
// the pane's size, many rounds; then the whole of what the pane does when a row becomes current
// (reading and parsing the file, moving it by 2 semitones, laying out and painting). The target
// is under 5 ms for the drawing. Then the stage view: opening it on a setlist of 60 entries and
// turning its pages, each from the key to the end of the paint it causes.
#include "app.h"
#include "core/chart/chart_reader.h"
#include "core/chart/transpose.h"
#include "pages/stage/stage_view.h"
#include "pages/theme.h"
#include "paint_watch.h"
#include "paper/chart_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const char* const lyrics[] = {"When the harbour lights are burning and the tide is rolling in",
                              "I know the way back home again across the silver bay",
                              "Shine on, shine on, hallelujah, through the longest night",
                              "Every road I ever walked has led me back to you"};
const char* const chords[] = {"G", "C", "D7", "Em", "Cmaj7", "Am7", "D/F#", "Gsus4"};

// A ChordPro song of about lines lines of chords and lyrics.
QByteArray makeSong(int lines)
{
    QByteArray text = "{title: Harbour Lights}\n{subtitle: The Night Ferries}\n{key: G}\n"
                      "{capo: 2}\n{tempo: 96}\n{time: 6/8}\n{comment: Gently, fingerpicked}\n";
    int written = 0;
    for (int section = 0; written < lines; ++section) {
        const bool chorus = section % 2 == 1;
        text += chorus ? "{start_of_chorus}\n" : "{start_of_verse}\n";
        for (int i = 0; i < 8 && written < lines; ++i, ++written) {
            const QByteArray line = lyrics[(section + i) % 4];
            const QList<QByteArray> words = line.split(' ');
            QByteArray out;
            for (qsizetype w = 0; w < words.size(); ++w) {
                if (w % 3 == 0)
                    out += QByteArray("[") + chords[(section * 3 + i + w) % 8] + "]";
                out += words[w] + (w + 1 < words.size() ? " " : "");
            }
            text += out + "\n";
        }
        text += chorus ? "{end_of_chorus}\n" : "{end_of_verse}\n";
        if (section % 4 == 3) {
            text += "{highlight: Band stops}\n{start_of_tab}\ne|-----0---3---|\nB|---0---0-----|\n"
                    "{end_of_tab}\n";
            written += 3;
        }
    }
    return text;
}

struct Figures {
    double median = 0;
    double max = 0;
};

Figures timeIt(const std::function<void()>& op, int rounds)
{
    std::vector<double> ms;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        op();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

} // namespace

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MyApp::prepare(app);
    const int rounds = 200;
    const QSize pane(360, 900);

    QTemporaryDir dir;
    const QString path = dir.filePath("Harbour Lights.cho");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(makeSong(200)) < 0)
        return 1;
    file.close();
    const chart::Chart chart = *chart::readChartFile(path).chart;
    const chartview::Look look = theme::chartLook();
    QImage image(pane, QImage::Format_ARGB32_Premultiplied);
    const auto render = [&](const chart::Chart& c) {
        const chartview::Layout layout = chartview::layOut(c, look, pane.width());
        image.fill(Qt::white);
        QPainter p(&image);
        chartview::paint(p, layout, look, QRectF(QPointF(0, 0), pane));
    };
    render(chart); // untimed: the fonts' caches fill
    qsizetype lines = 0;
    for (const chart::Section& s : chart.body)
        lines += s.lines.size();
    std::printf("chart of %lld lines, pane of %d x %d pixels, %d rounds\n", qlonglong(lines),
                pane.width(), pane.height(), rounds);
    const auto report = [](const char* what, Figures f) {
        std::printf("  %-44s median %6.2f ms, max %6.2f ms\n", what, f.median, f.max);
    };
    report("lay out and paint", timeIt([&] { render(chart); }, rounds));
    report("lay out", timeIt([&] { chartview::layOut(chart, look, pane.width()); }, rounds));
    report(
        "read, parse, transpose +2, lay out and paint",
        timeIt([&] { render(chart::transposed(*chart::readChartFile(path).chart, 2)); }, rounds));

    // The stage: 60 entries (a divider before every twelfth song), each song a chart of 120
    // lines, full HD.
    const QString stageSong = dir.filePath("Stage.cho");
    QFile stageFile(stageSong);
    if (!stageFile.open(QIODevice::WriteOnly) || stageFile.write(makeSong(120)) < 0)
        return 1;
    stageFile.close();
    StageView::Setup setup;
    setup.folder = dir.path();
    for (int i = 0; i < 60; ++i) {
        if (i % 12 == 0) {
            setup.rows.append(ListViewItem(
                SetlistItem::nonSong(QString("Set %1").arg(i / 12 + 1), QString(), true)));
            continue;
        }
        auto song = SetlistItem::song("Stage.cho", QString("Song %1").arg(i), "", "", 200, 3, 96);
        song->key = "G";
        song->transpose = qint8(i % 5);
        setup.rows.append(ListViewItem(song));
    }
    benchlib::PaintWatch watch;
    const auto untilPainted = [&] {
        while (!watch.painted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    std::vector<double> opening;
    for (int r = 0; r < 11; ++r) {
        QElapsedTimer t;
        t.start();
        auto* view = new StageView(setup, 0);
        view->installEventFilter(&watch);
        watch.painted = false;
        view->resize(1920, 1080);
        view->show();
        untilPainted();
        opening.push_back(t.nsecsElapsed() / 1e6);
        delete view;
        QCoreApplication::processEvents();
    }
    std::sort(opening.begin(), opening.end());
    StageView view(setup, 0);
    view.installEventFilter(&watch);
    view.resize(1920, 1080);
    view.show();
    QCoreApplication::processEvents();
    std::vector<double> turns;
    for (int r = 0; r < 3; ++r) {
        view.goTo(0);
        QCoreApplication::processEvents();
        for (int step = 0; view.row() + 1 < 60 || view.page() + 1 < view.pageCount(); ++step) {
            // What the view does between turns (laying out the entries either side) is done
            // before the next key, as a player never turns within a millisecond.
            QCoreApplication::processEvents();
            watch.painted = false;
            QElapsedTimer t;
            t.start();
            QTest::keyClick(&view, Qt::Key_Space);
            untilPainted();
            turns.push_back(t.nsecsElapsed() / 1e6);
        }
    }
    std::sort(turns.begin(), turns.end());
    std::printf("stage view, setlist of 60 entries, charts of 120 lines, 1920 x 1080 pixels\n");
    std::printf("  %-44s median %6.2f ms, max %6.2f ms (11 rounds)\n", "open to the first paint",
                opening[opening.size() / 2], opening.back());
    std::printf("  %-44s median %6.2f ms, max %6.2f ms (%zu turns)\n",
                "turn a page: key to the end of its paint", turns[turns.size() / 2], turns.back(),
                turns.size());
    return 0;
}
