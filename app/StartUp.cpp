/*
 * Turns the command line, the settings and a folder listing into plain values for the main form to
 * act on; nothing is loaded or opened here. The functions keep no state between calls. The answer
 * of packageFolder is meant as the input of packageFiles, which joins file names straight onto it
 * and so needs the closing slash. Bad settings fall back to defaults, while an unknown document or
 * an unreadable package folder throws.
 */
#include "StartUp.h"

#include <platform/Exception.h>
#include <platform/IniFile.h>
#include <platform/ProgramFolder.h>
#include <platform/Text.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

namespace app {

namespace {

// The whole text must be one decimal number that fits an int: "-5" gives -5, while "12px", " 12",
// "+5", an empty text and an overflowing number give nullopt.
std::optional<int> integer(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<WindowRequest> requestOfCommandLine(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return std::nullopt;
    // A missing argument reads as empty, so a batch command given alone still makes a request.
    auto argument = [&](std::size_t i) { return i < arguments.size() ? arguments[i] : ""; };
    const std::string first = arguments[0];
    // The database name goes to fileName for a load but to sourceDBName for a measurement;
    // "LOAD_INTO_DB_NAMED X Reload" gives {"Load", "X", "", "Reload"}.
    if (isBatchCommand(arguments))
        return platform::upperCase(first) == "LOAD_INTO_DB_NAMED"
                   ? WindowRequest{"Load", argument(1), "", argument(2)}
                   : WindowRequest{"Measure", "", argument(1), argument(2)};
    // Only the last three characters count, in any letter case: "x.VNQ" gives "vnq". A shorter
    // argument is taken whole, because size() - 3 would wrap around.
    std::string ending =
        platform::lowerCase(first.size() >= 3 ? first.substr(first.size() - 3) : first);
    if (ending == "vnv")
        return WindowRequest{"View", first, "", ""};
    if (ending == "vnq")
        return WindowRequest{"Query", first, "", ""};
    if (ending == "vnw")
        return WindowRequest{"WorkList", first, "", ""};
    if (ending == "vnb")
        return WindowRequest{"BizAnalysis", first, "", ""};
    if (ending == "vnd")
        return WindowRequest{"Document", first, "", ""};
    throw platform::Exception("Unknown document type");
}

bool isBatchCommand(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return false;
    const std::string keyword = platform::upperCase(arguments[0]);
    return keyword == "LOAD_INTO_DB_NAMED" || keyword == "MEASURE_ON_DB_NAMED";
}

PackageFiles packageFiles(const std::string& folder) {
    PackageFiles files;
    for (const char* name : {"QZLIB1000", "QZLIB2000", "QZLIB3000", "QZLIB4000", "QZLIB9999"}) {
        std::string path = folder + name + ".so";
        if (std::filesystem::exists(path))
            files.optional.push_back(path);
    }
    std::vector<std::string> found;
    // A folder that cannot be opened sets error and yields an empty walk, so the check comes after
    // the loop.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("QZLIB0") && name.ends_with(".so"))
            found.push_back(name);
    }
    if (error)
        throw platform::Exception("Cannot search \"" + folder +
                                  "\" for packages: " + error.message());
    // Directory order is unspecified; sorting makes the load order repeatable.
    std::sort(found.begin(), found.end());
    for (const std::string& name : found)
        files.required.push_back(folder + name);
    return files;
}

std::string packageFolder(const platform::IniFile& settings) {
    std::string folder = settings.readString("APPLICATION", "BPLPATH", "");
    if (folder.empty())
        return platform::executableFolder();
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

std::optional<BarPlacement> searchBarPlacement(const platform::IniFile& settings, int screenWidth) {
    if (platform::upperCase(settings.readString("APPLICATION", "WIZARD", "")) != "YES")
        return std::nullopt;
    BarPlacement place;
    // Half the screen, a half rounding to the even neighbour.
    place.left = static_cast<int>(std::nearbyint(screenWidth / 2.0));
    // An absent key keeps the default, while one that is present but not a number takes the
    // value_or fallback. For the opacity these differ: 128 when absent, 152 when unreadable.
    if (settings.hasKey("APPLICATION", "WIZARDTOP"))
        place.top = integer(settings.readString("APPLICATION", "WIZARDTOP", "")).value_or(1);
    if (settings.hasKey("APPLICATION", "WIZARDLEFT"))
        place.left =
            integer(settings.readString("APPLICATION", "WIZARDLEFT", "")).value_or(place.left);
    if (settings.hasKey("APPLICATION", "WIZARDTRANSPARENT"))
        place.opacity =
            integer(settings.readString("APPLICATION", "WIZARDTRANSPARENT", "")).value_or(152);
    // 300 becomes 44 and -1 becomes 255.
    place.opacity &= 0xFF; // only the low eight bits count
    return place;
}

} // namespace app
