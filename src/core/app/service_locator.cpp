#include "core/app/service_locator.h"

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
