#pragma once
// The rules of the program's start that need no window: what the command line
// asks for, which package files to load and in which order, and where the search
// bar goes.

#include <optional>
#include <string>
#include <vector>

namespace platform {
class IniFile;
}

namespace app {

// One request to the engine's NewWindow, as the command line asks for it.
struct WindowRequest {
    std::string kind;
    std::string fileName;
    std::string sourceDBName;
    std::string mode;
};

// The request of the command-line arguments (without the program name); nullopt
// for none, so the start opens its first windows. Throws Exception("Unknown
// document type") for anything it does not know.
std::optional<WindowRequest> requestOfCommandLine(const std::vector<std::string>& arguments);

// Whether the arguments start a batch job (LOAD_INTO_DB_NAMED, MEASURE_ON_DB_NAMED).
bool isBatchCommand(const std::vector<std::string>& arguments);

// The package files to load from folder, in load order: the viewer, query and
// office packages and the optional QZLIB9999 by name (each may be missing),
// then every "QZLIB0*" package of the folder sorted by name.
struct PackageFiles {
    std::vector<std::string> optional; // full paths; a failure to load one is ignored
    std::vector<std::string> required; // full paths; a failure ends the start
};
PackageFiles packageFiles(const std::string& folder);

// The folder the packages are searched in: VN.ini [APPLICATION] BPLPATH when
// set, else the folder of the program file.
std::string packageFolder(const platform::IniFile& settings);

// Where the search bar stands and how opaque it is, from VN.ini; nullopt when
// the bar is not wanted (WIZARD is not "YES" in any letter case).
struct BarPlacement {
    int left = 0;
    int top = 1;
    int opacity = 128; // 0..255
};
std::optional<BarPlacement> searchBarPlacement(const platform::IniFile& settings, int screenWidth);

} // namespace app
