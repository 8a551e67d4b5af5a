#include "app.h"

#include "core/app/global_data.h"
#include "core/app/service_locator.h"
#include "core/app/window_place.h"
#include "core/setlist/file_operations.h"
#include "pages/home_page/home_page.h"
#include "pages/theme.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QScreen>
#include <QTranslator>

#include <algorithm>

namespace {

// Qt writes the title of a modified window with its own mark, "*", in place of "[*]"; the mark is
// a translatable text, and here it is the bullet of the setlist title: "Gig \u2022 \u2014
// Quillory".
class ModifiedMark : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (qstrcmp(context, "QWidget") == 0 && qstrcmp(sourceText, "*") == 0)
            return QStringLiteral(" \u2022");
        return QString();
    }
    bool isEmpty() const override { return false; }
};

void _installModifiedMark()
{
    static QPointer<ModifiedMark> mark;
    if (mark)
        return;
    mark = new ModifiedMark(qApp);
    QCoreApplication::installTranslator(mark);
}

} // namespace

void MyApp::prepare(QApplication& app)
{
    app.setApplicationName(QStringLiteral("Quillory"));
    app.setOrganizationName(QStringLiteral("Quillory"));
    app.setApplicationDisplayName(QStringLiteral("Quillory"));
    app.setWindowIcon(QIcon(QStringLiteral(":/pictures/ravelmint_256.png")));
    // Ties the windows to the installed desktop entry (its icon and name in the task bar).
    QGuiApplication::setDesktopFileName(QStringLiteral("app.quillory.Quillory"));
    // The palette and fonts follow in startUp(), once the settings say light or dark.
    theme::prepare(app);
    setUrlOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); });
}

QWidget* MyApp::build()
{
    return new MyHomePage;
}

namespace {

// A stored number as a window coordinate: any double may stand in the store.
int _coordinate(double value, int low)
{
    return qRound(std::clamp(value, double(low), double(QWIDGETSIZE_MAX)));
}

} // namespace

namespace {

// Moves and, where it must, shrinks the window so that all of its frame is within the available
// area of the screen that shows most of it. A window that no screen shows goes to the top left
// of the main screen.
void _fitOnScreen(QWidget* window)
{
    const QRect frame = window->frameGeometry();
    QScreen* screen = nullptr;
    qint64 largest = 0;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect common = s->availableGeometry().intersected(frame);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > largest) {
            largest = area;
            screen = s;
        }
    }
    QRect wanted = frame;
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        wanted.moveTopLeft(screen->availableGeometry().topLeft() + QPoint(10, 10));
    }
    const QRect fitted = fitWindowRect(wanted, screen->availableGeometry());
    // The frame's edges, as far as the platform knows them yet.
    const QSize edges = frame.size() - window->size();
    window->resize(fitted.size() - edges);
    window->move(fitted.topLeft());
}

} // namespace

void placeWindow(QWidget* window, const Settings& settings)
{
    window->setMinimumSize(800, 600);
    const QRect stored(_coordinate(settings.winX, -QWIDGETSIZE_MAX),
                       _coordinate(settings.winY, -QWIDGETSIZE_MAX),
                       _coordinate(settings.winWidth, 800), _coordinate(settings.winHeight, 600));
    window->resize(stored.size());
    window->move(stored.topLeft());
    _fitOnScreen(window);
}

QWidget* startUp(const QString& settingsFile)
{
    theme::registerFonts();
    _installModifiedMark();
    setupServiceRegistry();
    auto globalData = ServiceLocator::get<GlobalDataManager>();
    globalData->settings.storeFile = settingsFile;
    if (!globalData->initGlobals())
        qWarning("Starting with the default settings");
    // The settings screen promises "Show colors on startup".
    globalData->showColors = globalData->settings.startWithColors;
    // Light or dark, as the settings or the desktop ask.
    theme::setScheme(theme::schemeFor(globalData->settings.colorScheme));
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        theme::apply(*app);

    QWidget* window = MyApp::build();
    placeWindow(window, globalData->settings);
    window->show();
    // Shown, the window has its frame: the whole of it must be in sight.
    _fitOnScreen(window);
    window->raise();
    window->activateWindow();
    return window;
}
