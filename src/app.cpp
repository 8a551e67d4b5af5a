#include "app.h"

#include "pages/home_page/home_page.h"
#include "pages/theme.h"
#include "services/file_operations.h"
#include "services/global_data.h"
#include "services/service_locator.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QTranslator>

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
    _installModifiedMark();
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
