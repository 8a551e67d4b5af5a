/*
 * Gathers the load and save problems not yet told into one message and marks them as told before
 * it is shown. Later calls stay silent until a kind of problem not told before turns up.
 */
#include "pages/home_page/preference_problems.h"

#include "core/app/settings.h"
#include "pages/dialogs.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

PreferenceProblems::PreferenceProblems(const Settings& settings, QWidget* window)
    : QObject(window), settings_(settings), window_(window)
{
}

void PreferenceProblems::tell(Tell when)
{
    QStringList texts;
    QString title;
    if (!loadProblemTold_ && !settings_.loadProblem.isEmpty()) {
        loadProblemTold_ = true;
        texts << settings_.loadProblem;
        title = tr("Preferences damaged");
    }
    if (!saveProblemTold_ && !settings_.saveProblem.isEmpty()) {
        saveProblemTold_ = true;
        texts << settings_.saveProblem;
        // With both problems, the title of the damaged preferences stays.
        if (title.isEmpty())
            title = tr("Preferences not saved");
    }
    if (texts.isEmpty())
        return;
    const QString text = texts.join(QStringLiteral("\n\n"));
    // The window is the timer's context: if it is destroyed first, the message is dropped.
    if (when == Tell::now)
        showMessage(window_, title, text);
    else
        QTimer::singleShot(0, window_, [this, title, text] { showMessage(window_, title, text); });
}
