#include "services/service_locator.h"

#include "services/global_data.h"
#include "services/home_page_logic.h"

std::unordered_map<std::type_index, ServiceLocator::Entry>& ServiceLocator::entries()
{
    static std::unordered_map<std::type_index, Entry> table;
    return table;
}

void ServiceLocator::reset()
{
    // Move the table out first: destroying an instance must not touch a half-cleared table.
    auto old = std::move(entries());
    entries().clear();
}

void setupServiceRegistry()
{
    ServiceLocator::registerLazySingleton<HomePageManager>(
        [] { return std::make_shared<HomePageManager>(); });
    ServiceLocator::registerLazySingleton<GlobalDataManager>(
        [] { return std::make_shared<GlobalDataManager>(); });
}
