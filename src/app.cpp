#include "app.h"

#include "pages/home_page/home_page.h"
#include "pages/theme.h"
#include "services/file_operations.h"
#include "services/global_data.h"
#include "services/service_locator.h"

#include <QApplication>
#include <QDesktopServices>

void MyApp::prepare(QApplication& app)
{
    app.setApplicationName(QStringLiteral("Quillory"));
    app.setOrganizationName(QStringLiteral("Quillory"));
    app.setApplicationDisplayName(QStringLiteral("Quillory"));
    app.setWindowIcon(QIcon(QStringLiteral(":/pictures/ravelmint_256.png")));
    theme::apply(app);
    setUrlOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); });
}

QWidget* MyApp::build()
{
    return new MyHomePage;
}

void placeWindow(QWidget* window, const Settings& settings)
{
    window->move(qRound(settings.winX), qRound(settings.winY));
    window->resize(qRound(settings.winWidth), qRound(settings.winHeight));
    window->setMinimumSize(800, 600);
}

QWidget* startUp(const QString& settingsFile)
{
    theme::registerFonts();
    setupServiceRegistry();
    auto globalData = ServiceLocator::get<GlobalDataManager>();
    globalData->settings.storeFile = settingsFile;
    if (!globalData->initGlobals())
        qWarning("Starting with the default settings");
    // The settings screen promises "Show colors on startup".
    globalData->showColors = globalData->settings.startWithColors;

    QWidget* window = MyApp::build();
    placeWindow(window, globalData->settings);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
