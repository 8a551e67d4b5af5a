/*
 * Gives the window logic tests a known starting state and short ways to fill and read its lists. A
 * LogicFixture resets the service registry, sets it up again and keeps the two managers it takes
 * from there; its end resets the registry once more. The registry is shared, so a second fixture
 * alive at the same time would reset it under the first. Tests fill the library or setlistRows,
 * call the manager, then compare the rows through the list helpers.
 */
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
        // The sources have to be in place before loadSource, which is given only the name of the
        // entry.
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

// Setlist rows from a compact description: "s:Title:duration:energy", "d:Title", "i:Title".
inline void fillSetlist(LogicFixture& f, const QStringList& entries)
{
    f.manager->setlistRows.clear();
    for (const QString& e : entries) {
        // A title cannot hold a colon. Left-out numbers become 0, since value() gives an empty
        // string past the end: "s:A:200" has energy 0.
        const QStringList p = e.split(':');
        if (p[0] == "s")
            f.manager->setlistRows.append(ListViewItem(
                SetlistItem::song(p[1] + ".cho", p[1], QString(), QString(),
                                  p.value(2).toLongLong(), p.value(3).toLongLong(), 0)));
        else
            f.manager->setlistRows.append(
                ListViewItem(SetlistItem::nonSong(p[1], QString(), p[0] == "d")));
    }
}

inline QList<bool> selectedFlags(const QList<ListViewItem>& rows)
{
    QList<bool> s;
    for (const auto& r : rows)
        s << r.selected;
    return s;
}
