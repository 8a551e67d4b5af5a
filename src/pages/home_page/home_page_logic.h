#pragma once

#include "services/global_data.h"

#include <memory>

// The logic behind the main window: the rows of its two lists and the setlist being edited.
class HomePageManager {
public:
    HomePageManager();

    std::shared_ptr<GlobalDataManager> globalData;
};
