/*
 * Builds paths from a base folder, taken from the environment on each call or else from the link
 * to the running executable.
 */
#include "ProgramFolder.h"

#include "Exception.h"

#include <cstdlib>
#include <filesystem>

namespace platform {

std::string executableFolder() {
    std::error_code error;
    // On Linux this link names the executable itself, whatever the current directory or argv[0]
    // is.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        throw Exception("Cannot find the program folder: " + error.message());
    return exe.parent_path().string() + "/";
}

std::string programFolder() {
    const char* home = std::getenv("VELTRANE_HOME");
    // A variable set to nothing counts as unset, which also keeps back() below from an empty
    // string.
    if (home == nullptr || *home == '\0')
        return executableFolder();
    std::string folder = home;
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

std::string programFile(std::string_view name) {
    return programFolder() + std::string(name);
}

} // namespace platform
