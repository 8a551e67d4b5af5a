// The window's Print command: the setlist as the window shows it, with the options of the
// settings, becomes the printout beside the songs. It is a part of HomePageManager that lives
// here so that the window's logic needs nothing of how a printout is made.
#include "core/output/create_html.h"
#include "core/setlist/home_page_logic.h"

FileResult HomePageManager::createHTML(QString* error)
{
    const PrintOptions options{globalData->showColors,
                               globalData->settings.timeBetween,
                               globalData->settings.columns,
                               globalData->settings.printing,
                               plan,
                               endClock};
    return saveHTMLFile(globalData->sourcePath, ::createHTML(printName(), setlistRows, options),
                        error);
}
