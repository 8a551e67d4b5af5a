#include "core/app/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void installEnglishPlurals()
{
    static bool installed = false;
    auto* app = QCoreApplication::instance();
    if (!app || installed)
        return;
    installed = true;
    // The plural forms alone; a translation installed later is asked first, and where it has no
    // text, the English one stands.
    auto* plurals = new QTranslator(app);
    if (plurals->load(QStringLiteral(":/plurals/quillory_en.qm")))
        QCoreApplication::installTranslator(plurals);
    else {
        qWarning("The English plural forms are not built in");
        delete plurals;
    }
}

void installTranslation()
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    installEnglishPlurals();
    const QLocale locale;
    // The programs' own texts are built in (see translations/ in the sources).
    auto* own = new QTranslator(app);
    if (!own->load(locale, QStringLiteral("quillory"), QStringLiteral("_"),
                   QStringLiteral(":/translations"))) {
        delete own;
        return;
    }
    QCoreApplication::installTranslator(own);
    // Qt's texts (the buttons of standard dialogs) come with Qt where it was installed; only
    // with ours, so that a window is never half in one language.
    auto* qt = new QTranslator(app);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
}
