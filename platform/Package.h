#pragma once
// One loaded run-time package (a shared library named QZLIBnnnn.so): loading it
// runs its registrar, which adds its classes to the ClassRegistry; unloading it
// removes them. Whoever holds the Package must first destroy every object made
// from its classes, since their code lives in it. Move-only.

#include <optional>
#include <string>

namespace platform {

class Package {
public:
    // Loads the package at its full path and reads its description. Throws
    // Exception with the loader's reason when the file cannot be loaded, or
    // when one of its classes has a name another package already registered
    // (the package is unloaded again then).
    static Package open(const std::string& path);

    Package(Package&& other) noexcept;
    Package& operator=(Package&& other) noexcept;
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;
    ~Package();

    const std::string& path() const { return m_path; }
    // The exported description ("OLEucDB", "LangDef_Java"); empty when the
    // package exports none or an empty one.
    const std::string& description() const { return m_description; }
    // The exported build version; empty when the package exports none.
    const std::string& version() const { return m_version; }
    bool isLoaded() const { return m_handle != nullptr; }
    // Unloads now; the destructor then does nothing. Never throws.
    void unload() noexcept;

private:
    Package(void* handle, std::string path, std::string description, std::string version);

    void* m_handle = nullptr; // owned dlopen handle
    std::string m_path;
    std::string m_description;
    std::string m_version;
};

// The version that the package at path exports when it is loaded in this
// process; nullopt when it is not loaded (nothing is loaded by asking).
std::optional<std::string> loadedPackageVersion(const std::string& path);

} // namespace platform
