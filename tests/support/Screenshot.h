#pragma once
// Where a test keeps a picture of a window, so a person can look at what the
// offscreen platform drew: the build's tests/screenshots folder.

#include <filesystem>
#include <string>

namespace testsupport {

// The build's tests/screenshots/File; the folder is made when missing.
inline std::string screenshotFile(const std::string& File) {
    const std::string folder = std::string(VN_BIN_DIR) + "/../tests/screenshots";
    std::filesystem::create_directories(folder);
    return folder + "/" + File;
}

} // namespace testsupport
