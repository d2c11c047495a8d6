#pragma once
// The registry of classes by name: the program's only way to make objects of a
// package it does not link. A package adds its classes when it is loaded (one
// static ClassRegistrar) and removes them when it is unloaded, so a name is
// known exactly while the code behind it is mapped. There is one registry per
// process, in this library; it is safe to use from several threads.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class ClassRegistry {
public:
    // A factory makes an object of the registered class, owned by the caller,
    // as seen through Base; Args are the constructor's arguments.
    template <class Base, class... Args>
    using Factory = std::function<std::unique_ptr<Base>(Args...)>;

    static ClassRegistry& instance();

    // Adds a class; false (nothing changes) when the name is already taken.
    template <class Base, class... Args>
    bool add(const std::string& name, Factory<Base, Args...> factory) {
        return addEntry(name, std::any(std::move(factory)));
    }

    // Makes an object of the class registered as name. Answers null when no
    // class has that name; throws Exception when the class was registered for
    // another base class or other constructor arguments.
    template <class Base, class... Args>
    std::unique_ptr<Base> create(const std::string& name, Args... args) const {
        std::shared_ptr<const std::any> factory = find(name);
        if (!factory)
            return nullptr;
        const auto* typed = std::any_cast<Factory<Base, Args...>>(factory.get());
        if (typed == nullptr)
            throwWrongSignature(name);
        return (*typed)(std::forward<Args>(args)...);
    }

    bool contains(const std::string& name) const;
    void remove(const std::string& name);
    std::vector<std::string> names() const;

    // Names refused by add() since the last call: a package whose registrar
    // met a taken name reports it here, because static initialisation must
    // not throw.
    std::vector<std::string> takeRefused();
    void noteRefused(const std::string& name);

private:
    ClassRegistry() = default;
    bool addEntry(const std::string& name, std::any factory);
    std::shared_ptr<const std::any> find(const std::string& name) const;
    [[noreturn]] static void throwWrongSignature(const std::string& name);

    mutable std::mutex m_mutex;
    // guarded by m_mutex; shared so create() calls the factory outside the lock
    // (a factory may itself create objects by name).
    std::map<std::string, std::shared_ptr<const std::any>> m_classes;
    std::vector<std::string> m_refused; // guarded by m_mutex
};

// The registration object of a package: adds the package's classes when the
// package is loaded and removes exactly those when it is unloaded.
//
//     const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
//         r.add<TQZDataAccessInterface, TQZOLEucDB, TComponent*>("TQZOLEucDB");
//     });
class ClassRegistrar {
public:
    explicit ClassRegistrar(const std::function<void(ClassRegistrar&)>& registrations) {
        registrations(*this);
    }
    ~ClassRegistrar();
    ClassRegistrar(const ClassRegistrar&) = delete;
    ClassRegistrar& operator=(const ClassRegistrar&) = delete;

    template <class Base, class Derived, class... Args>
    ClassRegistrar& add(const std::string& name) {
        ClassRegistry::Factory<Base, Args...> factory = [](Args... args) {
            return std::unique_ptr<Base>(new Derived(std::forward<Args>(args)...));
        };
        if (ClassRegistry::instance().add<Base, Args...>(name, std::move(factory)))
            m_names.push_back(name);
        else
            ClassRegistry::instance().noteRefused(name);
        return *this;
    }

private:
    std::vector<std::string> m_names;
};

} // namespace platform
