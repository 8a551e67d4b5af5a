// Sorting the song list as the user sees it, measured from outside the program: a virtual display
// (Xvfb) runs the real program on a folder of 20,000 songs; this program clicks the Title and
// Artist headers in turn through the XTEST extension and watches the window's damage through the
// DAMAGE extension. Each figure runs from the moment the button's release is sent (the release
// is what sorts) to the first damage that reaches the rows of the song list. The press goes
// before it and its own repaint is let through untimed. Median and maximum of the clicks on each
// header are reported.
//
//   quillory-bench-outside --app PATH [--songs N] [--rounds N] [--xvfb PATH]
//
// The program says where its headers are when QUILLORY_REPORT_LAYOUT is set (see ListView).
// Without Xvfb the benchmark says so and ends without figures.
#include "library_maker.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

struct Layout {
    xcb_window_t window = 0;
    std::map<std::string, QPoint> headers;
    QRect rows;
};

// Reads the lines the program writes when its filled song list is first painted.
bool readLayout(QProcess& app, Layout& layout, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        if (!app.canReadLine() && !app.waitForReadyRead(int(timeoutMs - t.elapsed())))
            return false;
        while (app.canReadLine()) {
            const QList<QByteArray> words = app.readLine().trimmed().split(' ');
            if (words[0] == "end")
                return layout.window != 0 && layout.headers.count("title") &&
                       layout.headers.count("artist") && layout.rows.isValid();
            if (words[0] == "window" && words.size() == 2)
                layout.window = xcb_window_t(words[1].toULongLong());
            else if (words[0] == "header" && words.size() == 4)
                layout.headers[words[1].toStdString()] = QPoint(words[2].toInt(), words[3].toInt());
            else if (words[0] == "rows" && words.size() == 5)
                layout.rows = QRect(QPoint(words[1].toInt(), words[2].toInt()),
                                    QPoint(words[3].toInt() - 1, words[4].toInt() - 1));
        }
    }
    return false;
}

class XDisplay {
public:
    explicit XDisplay(const QByteArray& name)
    {
        connection_ = xcb_connect(name.constData(), nullptr);
        if (xcb_connection_has_error(connection_))
            return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const xcb_query_extension_reply_t* damage =
            xcb_get_extension_data(connection_, &xcb_damage_id);
        const xcb_query_extension_reply_t* test = xcb_get_extension_data(connection_, &xcb_test_id);
        if (!damage || !damage->present || !test || !test->present)
            return;
        damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        // The version must be asked before the extension may be used.
        free(xcb_damage_query_version_reply(connection_,
                                            xcb_damage_query_version(connection_, 1, 1), nullptr));
        usable_ = true;
    }
    // Connected, with the DAMAGE and XTEST extensions.
    bool usable() const { return usable_; }
    ~XDisplay() { xcb_disconnect(connection_); }

    void watchDamage(xcb_window_t window)
    {
        const xcb_damage_damage_t damage = xcb_generate_id(connection_);
        xcb_damage_create(connection_, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(connection_);
    }

    void send(uint8_t type, uint8_t detail, QPoint at = {})
    {
        xcb_test_fake_input(connection_, type, detail, XCB_CURRENT_TIME, root_, int16_t(at.x()),
                            int16_t(at.y()), 0);
        xcb_flush(connection_);
    }

    // Waits up to timeoutMs for damage that meets the area; the time waited in ms, or a negative
    // number when none came. Damage elsewhere is taken and passed over.
    double waitForDamage(const QRect& area, int timeoutMs)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const bool hit =
                    (event->response_type & 0x7f) == damageEvent_ &&
                    area.intersects(rectOf(reinterpret_cast<xcb_damage_notify_event_t*>(event)));
                free(event);
                if (hit)
                    return t.nsecsElapsed() / 1e6;
            }
            if (xcb_connection_has_error(connection_))
                return -1;
            pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&fd, 1, std::max(1, int(timeoutMs - t.elapsed())));
        }
        return -1;
    }

    // Takes events until none came for quietMs.
    void settle(int quietMs)
    {
        for (;;) {
            if (waitForDamage(QRect(-100000, -100000, 200000, 200000), quietMs) < 0)
                return;
        }
    }

private:
    static QRect rectOf(const xcb_damage_notify_event_t* e)
    {
        // The area is the window's, the geometry where the window stands on the screen.
        return QRect(e->geometry.x + e->area.x, e->geometry.y + e->area.y, e->area.width,
                     e->area.height);
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
    uint8_t damageEvent_ = 0;
    bool usable_ = false;
};

struct Figures {
    std::vector<double> ms;
    int missed = 0;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

QString argValue(const QStringList& args, const QString& name, const QString& fallback = {})
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

// Ends a process started here, kindly first.
void endProcess(QProcess& process)
{
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(2000);
}

// Starts Xvfb, which takes the first free display number and writes it on its standard output;
// the display's name, or "" when it did not start.
QByteArray startServer(QProcess& server, const QString& xvfb)
{
    server.setStandardErrorFile(QProcess::nullDevice());
    server.start(xvfb, {"-displayfd", "1", "-screen", "0", "1600x1000x24", "-dpi", "96",
                        "-nolisten", "tcp"});
    if (!server.waitForStarted() || !server.waitForReadyRead(10000))
        return {};
    return ':' + server.readLine().trimmed();
}

// Starts the program on the display with the settings, and waits until it has painted its filled
// song list and said where the list is.
bool startProgram(QProcess& quillory, const QString& program, const QByteArray& display,
                  const QString& runtimeFolder, const QString& ini, Layout& layout)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QUILLORY_REPORT_LAYOUT", "1");
    env.remove("QT_SCALE_FACTOR");
    // Its own runtime folder, so that no other Quillory takes the start for its own.
    env.insert("XDG_RUNTIME_DIR", runtimeFolder);
    quillory.setProcessEnvironment(env);
    quillory.setStandardErrorFile(QProcess::nullDevice());
    quillory.start(program, {"--settings", ini});
    return quillory.waitForStarted() && readLayout(quillory, layout, 120000);
}

const char* const headers[] = {"title", "artist"};

// Clicks the headers in turn, rounds times each; the times from each release to the damage of
// the rows it causes.
std::map<std::string, Figures> clickHeaders(XDisplay& x, const Layout& layout, int rounds)
{
    x.watchDamage(layout.window);
    // What the start still paints is let through.
    x.settle(500);
    std::map<std::string, Figures> figures;
    for (int r = 0; r < rounds * 2; ++r) {
        const char* header = headers[r % 2];
        x.send(XCB_MOTION_NOTIFY, 0, layout.headers.at(header));
        x.send(XCB_BUTTON_PRESS, 1);
        x.settle(150);
        QElapsedTimer t;
        t.start();
        x.send(XCB_BUTTON_RELEASE, 1);
        const double waited = x.waitForDamage(layout.rows, 2000);
        // The clock runs from the release being sent.
        const double ms = waited < 0 ? -1 : t.nsecsElapsed() / 1e6;
        if (r >= 2) { // the first click on each header warms up
            if (ms < 0)
                ++figures[header].missed;
            else
                figures[header].ms.push_back(ms);
        }
        // Apart far enough that two clicks never make a double click.
        x.settle(300);
    }
    return figures;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString program = argValue(args, "--app");
    const int songs = argValue(args, "--songs", "20000").toInt();
    const int rounds = argValue(args, "--rounds", "21").toInt();
    const QString xvfb = argValue(args, "--xvfb", QStandardPaths::findExecutable("Xvfb"));
    if (program.isEmpty() || rounds < 2) {
        std::fprintf(stderr, "usage: quillory-bench-outside --app PATH [--songs N] [--rounds N>1] "
                             "[--xvfb PATH]\n");
        return 2;
    }
    if (xvfb.isEmpty()) {
        std::printf("Sorting seen from outside: skipped, no Xvfb installed (Debian: xvfb)\n");
        return 0;
    }
    // A process still running when its QProcess goes is killed, whatever way this ends.
    QProcess server;
    const QByteArray display = startServer(server, xvfb);
    if (display.size() < 2) {
        std::fprintf(stderr, "quillory-bench-outside: Xvfb did not start\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString folder = dir.filePath("songs");
    benchlib::makeFolder(folder, songs, songs / 10);
    const QString ini = dir.filePath("bench.ini");
    benchlib::writeSettings(ini, folder, QSize(1400, 900));
    QProcess quillory;
    Layout layout;
    if (!startProgram(quillory, program, display, dir.path(), ini, layout)) {
        std::fprintf(stderr, "quillory-bench-outside: the program did not show its song list\n");
        return 1;
    }
    XDisplay x(display);
    if (!x.usable()) {
        std::fprintf(stderr, "quillory-bench-outside: the display lacks DAMAGE or XTEST\n");
        return 1;
    }
    const std::map<std::string, Figures> figures = clickHeaders(x, layout, rounds);

    std::printf("Sorting the song list of %d songs, seen from outside on a virtual display: from "
                "the click's release\nto the first damage of the rows, %d clicks on each header "
                "in turn\n",
                songs, rounds - 1);
    for (const char* header : headers) {
        const Figures& f = figures.at(header);
        const double max = f.ms.empty() ? 0 : *std::max_element(f.ms.begin(), f.ms.end());
        std::printf("  sort by %-7s  median %6.2f ms  max %6.2f ms",
                    header == headers[0] ? "Title" : "Artist", median(f.ms), max);
        if (f.missed > 0)
            std::printf("  (%d clicks painted nothing within 2 s)", f.missed);
        std::printf("\n");
    }
    endProcess(quillory);
    endProcess(server);
    return 0;
}
