/*
 * Loads shared libraries with dlopen, reads two optional text symbols from each, and ties the
 * handle to a move-only owner that closes it once. Opening runs between two takeRefused calls on
 * the ClassRegistry, the only link between the load and the classes it registers. The version
 * query stands apart from the owner: it looks at a library already in the process and gives its
 * reference back before returning.
 */
#include "Package.h"

#include "ClassRegistry.h"
#include "Exception.h"
#include "PackageExport.h"

#include <dlfcn.h>

#include <utility>

namespace platform {

Package::Package(void* handle, std::string path, std::string description, std::string version)
    : m_handle(handle), m_path(std::move(path)), m_description(std::move(description)),
      m_version(std::move(version)) {}

Package Package::open(const std::string& path) {
    // Discards names refused before this load, so the check below does not blame this package for
    // them.
    ClassRegistry::instance().takeRefused();
    // RTLD_NOW makes an unresolved function fail here rather than at its first call. RTLD_LOCAL
    // keeps the symbols out of the global scope, as every package exports the same two names.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = ::dlerror();
        throw Exception("Cannot load package \"" + path +
                        "\": " + (reason ? reason : "unknown reason"));
    }
    std::string description;
    if (auto* text = static_cast<const char*>(::dlsym(handle, VN_PACKAGE_DESCRIPTION_SYMBOL)))
        description = text;
    std::string version;
    if (auto* text = static_cast<const char*>(::dlsym(handle, VN_PACKAGE_VERSION_SYMBOL)))
        version = text;
    // From here the object owns the handle, so the throw below closes the library through the
    // destructor.
    Package package(handle, path, std::move(description), std::move(version));

    std::vector<std::string> refused = ClassRegistry::instance().takeRefused();
    if (!refused.empty()) {
        std::string names;
        for (const std::string& name : refused)
            names += (names.empty() ? "" : ", ") + name;
        throw Exception("Cannot load package \"" + path +
                        "\": a class of that name is already registered: " + names);
    }
    return package;
}

std::optional<std::string> loadedPackageVersion(const std::string& path) {
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return std::nullopt;
    // A loaded package without the symbol answers an empty string, which callers can tell from
    // nullopt.
    std::string version;
    if (auto* text = static_cast<const char*>(::dlsym(handle, VN_PACKAGE_VERSION_SYMBOL)))
        version = text;
    ::dlclose(handle); // drops only the reference taken here
    return version;
}

Package::Package(Package&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_path(std::move(other.m_path)),
      m_description(std::move(other.m_description)), m_version(std::move(other.m_version)) {}

Package& Package::operator=(Package&& other) noexcept {
    if (this != &other) {
        // The old library is closed first, because overwriting the handle would lose its
        // reference.
        unload();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_path = std::move(other.m_path);
        m_description = std::move(other.m_description);
        m_version = std::move(other.m_version);
    }
    return *this;
}

Package::~Package() {
    unload();
}

void Package::unload() noexcept {
    // The handle is cleared as it is passed on, so a second call, or one on a moved-from object,
    // does nothing.
    if (m_handle != nullptr)
        ::dlclose(std::exchange(m_handle, nullptr));
}

} // namespace platform
