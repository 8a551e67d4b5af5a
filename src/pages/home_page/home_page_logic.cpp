/*
 * Asks ServiceLocator for the shared GlobalDataManager once, at construction, and keeps it.
 */
#include "pages/home_page/home_page_logic.h"

#include "services/service_locator.h"

HomePageManager::HomePageManager() : globalData(ServiceLocator::get<GlobalDataManager>()) {}
