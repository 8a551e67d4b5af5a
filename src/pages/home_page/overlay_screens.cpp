/*
 * Creates each screen on demand as a child of the window, lays it over the whole window and gives
 * it the keyboard. An event filter on the window resizes the open screens along with it. A pointer
 * that is not null means that its screen is open; closing clears it at once, while the widget
 * itself is deleted later from the event loop. A choice made in the check closes that screen first
 * and is then passed on as a signal.
 */
#include "pages/home_page/overlay_screens.h"

#include "pages/home_page/check_page.h"
#include "pages/settings_page/settings_page.h"

#include <QEvent>
#include <QTreeWidget>

OverlayScreens::OverlayScreens(std::shared_ptr<GlobalDataManager> gdm, QWidget* window)
    : QObject(window), gdm(std::move(gdm)), window_(window)
{
    window_->installEventFilter(this);
}

bool OverlayScreens::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::Resize) {
        if (settingsPage_)
            settingsPage_->setGeometry(window_->rect());
        if (checkPage_)
            checkPage_->setGeometry(window_->rect());
    }
    // The resize is only observed here; the window still gets to handle it.
    return QObject::eventFilter(watched, event);
}

void OverlayScreens::openSettings()
{
    if (settingsPage_)
        return;
    settingsPage_ = new SettingsPage(window_);
    // The filter acts only on later resizes, so the first size is set by hand.
    settingsPage_->setGeometry(window_->rect());
    settingsPage_->show();
    settingsPage_->raise();
    settingsPage_->setFocus();
    connect(settingsPage_, &SettingsPage::closed, this, &OverlayScreens::closeSettings);
}

void OverlayScreens::closeSettings()
{
    emit aboutToClose(); // before the screen goes, which would hand the keyboard to the next one
    settingsPage_->hide();
    // This runs from the page's own closed signal; deleting the page directly would destroy it
    // while its code is still running.
    settingsPage_->deleteLater();
    settingsPage_ = nullptr;
    emit settingsClosed();
}

void OverlayScreens::openLibraryCheck()
{
    if (checkPage_)
        return;
    checkPage_ = new LibraryCheckPage(gdm->sourcePath, {gdm->settings.fullChordPro}, window_);
    checkPage_->setGeometry(window_->rect());
    checkPage_->show();
    checkPage_->raise();
    checkPage_->findings()->setFocus();
    connect(checkPage_, &LibraryCheckPage::closed, this, &OverlayScreens::closeLibraryCheck);
    connect(checkPage_, &LibraryCheckPage::setlistEntryChosen, this,
            [this](const QString& setlist, int entry) {
                // Closing only schedules the deletion, so the page still exists while its
                // arguments are passed on.
                closeLibraryCheck();
                emit setlistEntryChosen(setlist, entry);
            });
    connect(checkPage_, &LibraryCheckPage::songsChosen, this, [this](const QStringList& files) {
        closeLibraryCheck();
        emit songsChosen(files);
    });
    connect(checkPage_, &LibraryCheckPage::bookChosen, this, [this](const QString& book) {
        closeLibraryCheck();
        emit bookChosen(book);
    });
}

void OverlayScreens::closeLibraryCheck()
{
    // The window may call this with no check open; then aboutToClose() is not sent and the focus
    // stays untouched.
    if (!checkPage_)
        return;
    emit aboutToClose();
    checkPage_->hide();
    checkPage_->deleteLater();
    checkPage_ = nullptr;
}
