#pragma once

#include "core/setlist/home_page_logic.h"

#include <QObject>
#include <QStringList>

#include <memory>

class LibraryCheckPage;
class QWidget;
class SettingsPage;

// The screens that lie over the window's lists: the settings and the check of the active folder.
// They cover the whole window and follow its size. Their answers are said with signals; the
// window acts on them.
class OverlayScreens : public QObject {
    Q_OBJECT
public:
    OverlayScreens(std::shared_ptr<GlobalDataManager> gdm, QWidget* window);

    void openSettings();
    void openLibraryCheck();
    void closeLibraryCheck();
    SettingsPage* settingsPage() const { return settingsPage_; }
    LibraryCheckPage* libraryCheck() const { return checkPage_; }
    bool isOpen() const { return settingsPage_ || checkPage_; }

signals:
    // A screen is about to go: the keyboard may go back where it was before the screen took it
    // away.
    void aboutToClose();
    // The settings were closed (and are gone).
    void settingsClosed();
    // Choices in the check's findings; the check is closed already.
    void setlistEntryChosen(const QString& setlist, int entry);
    void songsChosen(const QStringList& fileNames);
    void bookChosen(const QString& book);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeSettings();

    std::shared_ptr<GlobalDataManager> gdm;
    QWidget* window_;
    SettingsPage* settingsPage_ = nullptr;
    LibraryCheckPage* checkPage_ = nullptr;
};
