#pragma once

// A fresh service registry with a library built in memory, for tests of the window logic.

#include "core/app/service_locator.h"
#include "core/setlist/home_page_logic.h"

#include <QStringList>

struct LogicFixture {
    std::shared_ptr<GlobalDataManager> global;
    std::shared_ptr<HomePageManager> manager;

    LogicFixture()
    {
        ServiceLocator::reset();
        setupServiceRegistry();
        global = ServiceLocator::get<GlobalDataManager>();
        manager = ServiceLocator::get<HomePageManager>();
    }
    ~LogicFixture() { ServiceLocator::reset(); }

    // Makes folder the active source "Songs" (with preferences beside it) and loads it.
    void loadFolder(const QString& folder)
    {
        global->settings.storeFile = folder + "/prefs.ini";
        global->settings.sources = {{"Songs", folder}};
        global->loadSource("Songs");
    }

    SetlistItemPtr addSong(const QString& title, qint64 duration = 0, qint64 energy = 0,
                           qint64 tempo = 0, const QString& artist = QString(),
                           const QString& color = QString())
    {
        auto s = SetlistItem::song(title + ".cho", title, artist, color, duration, energy, tempo);
        global->dataLayer.source.addSong(s);
        return s;
    }
};

inline QStringList titlesOf(const QList<ListViewItem>& rows)
{
    QStringList t;
    for (const auto& r : rows)
        t << r.item->title;
    return t;
}
