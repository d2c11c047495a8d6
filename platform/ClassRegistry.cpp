/*
 * Keeps factories by name under one mutex, each wrapped in std::any so that different signatures
 * fit in one map. create() fetches a factory through find() and unwraps it, while a ClassRegistrar
 * adds names and later removes them.
 */
#include "ClassRegistry.h"

#include "Exception.h"

#include <utility>

namespace platform {

ClassRegistry& ClassRegistry::instance() {
    // Built on the first call, so registrars in static initialisation can use it in whatever order
    // they run.
    static ClassRegistry registry;
    return registry;
}

bool ClassRegistry::addEntry(const std::string& name, std::any factory) {
    std::lock_guard lock(m_mutex);
    return m_classes.emplace(name, std::make_shared<const std::any>(std::move(factory))).second;
}

std::shared_ptr<const std::any> ClassRegistry::find(const std::string& name) const {
    std::lock_guard lock(m_mutex);
    auto it = m_classes.find(name);
    // The shared pointer keeps the factory alive after the lock is released, even if remove()
    // erases the entry meanwhile.
    return it == m_classes.end() ? nullptr : it->second;
}

bool ClassRegistry::contains(const std::string& name) const {
    return find(name) != nullptr;
}

void ClassRegistry::remove(const std::string& name) {
    std::lock_guard lock(m_mutex);
    m_classes.erase(name);
}

std::vector<std::string> ClassRegistry::names() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> result;
    result.reserve(m_classes.size());
    for (const auto& [name, factory] : m_classes)
        result.push_back(name);
    return result;
}

std::vector<std::string> ClassRegistry::takeRefused() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_refused, {});
}

void ClassRegistry::noteRefused(const std::string& name) {
    std::lock_guard lock(m_mutex);
    m_refused.push_back(name);
}

void ClassRegistry::throwWrongSignature(const std::string& name) {
    throw Exception("Class " + name +
                    " is registered for another base class or other constructor arguments");
}

ClassRegistrar::~ClassRegistrar() {
    // Refused names are not in m_names, so the class that holds such a name stays registered.
    for (const std::string& name : m_names)
        ClassRegistry::instance().remove(name);
}

} // namespace platform
