#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

// Process-wide registry of the long-lived logic objects. Each entry is made by its factory
// on the first request and the same instance is handed out for the rest of the run.
class ServiceLocator {
public:
    template <typename T> static void registerLazySingleton(std::function<std::shared_ptr<T>()> f)
    {
        entries()[std::type_index(typeid(T))] =
            Entry{[f] { return std::shared_ptr<void>(f()); }, {}};
    }

    template <typename T> static std::shared_ptr<T> get()
    {
        auto it = entries().find(std::type_index(typeid(T)));
        if (it == entries().end())
            return nullptr;
        if (!it->second.instance)
            it->second.instance = it->second.factory();
        return std::static_pointer_cast<T>(it->second.instance);
    }

    template <typename T> static bool isRegistered()
    {
        return entries().count(std::type_index(typeid(T))) != 0;
    }

    // Drops every entry and instance; for tests, which need a fresh registry per case.
    static void reset();

private:
    struct Entry {
        std::function<std::shared_ptr<void>()> factory;
        std::shared_ptr<void> instance;
    };
    static std::unordered_map<std::type_index, Entry>& entries();
};
