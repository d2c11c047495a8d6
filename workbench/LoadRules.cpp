/*
 * Decides whether a new load folder may be stored and builds the texts and lists around it.
 * checkFolderRow is the centre: it asks the length and overlap checks first, then looks at which
 * names are filled in, and returns the first answer that applies. Paths are compared as plain text
 * and the disk is never read. The remaining functions stand alone and work only on their
 * arguments, so they can be called in any order.
 */
#include "LoadRules.h"

#include <platform/Text.h>

#include <algorithm>

namespace workbench {

namespace {

// A folder with exactly one "/" at its end; "/" itself stays the root.
std::string asFolderPrefix(std::string_view folder) {
    // Stops at one character, so "//" shrinks to "/" and not to nothing. "/src//" becomes "/src"
    // here and "/src/" below; an empty text also ends as "/", the root.
    while (folder.size() > 1 && folder.back() == '/')
        folder.remove_suffix(1);
    std::string prefix(folder);
    if (prefix.empty() || prefix.back() != '/')
        prefix += '/';
    return prefix;
}

} // namespace

const std::vector<std::string>& loadOptions() {
    // Built once on the first call, so the returned reference stays valid for later callers.
    static const std::vector<std::string> kOptions = {
        "Autodetect Changes (Default)",
        "Reload all Files",
        "Rebuild all Dependencies",
        "Dependency Rebuild on added/changed files only",
    };
    return kOptions;
}

bool folderPathTooLong(std::string_view path) {
    // A path of exactly 152 characters still passes.
    return platform::characterCount(path) > kMaxFolderPath;
}

bool foldersOverlap(std::string_view a, std::string_view b) {
    const std::string first = asFolderPrefix(a);
    const std::string second = asFolderPrefix(b);
    // The closing slash keeps siblings apart: "/src/" begins "/src/lib/", but "/src/lib/" does not
    // begin "/src/library/". Both directions are tried because either folder may be the outer one.
    return first.starts_with(second) || second.starts_with(first);
}

bool overlapsAny(std::string_view folder, const std::vector<std::string>& stored) {
    return std::any_of(stored.begin(), stored.end(), [folder](const std::string& other) {
        return foldersOverlap(folder, other);
    });
}

SaveCheck checkFolderRow(const FolderRowTexts& row, const std::vector<std::string>& stored) {
    using Outcome = SaveCheck::Outcome;
    // Refusals stand before questions, so nobody is asked to confirm a row that would then be
    // turned down.
    if (folderPathTooLong(row.path))
        return {Outcome::Refuse, "Folder path must not be longer than 152 characters",
                RowBox::None};
    if (overlapsAny(row.path, stored))
        return {Outcome::Refuse,
                "Folder or subfolder is already subject to Load, choose other Folder",
                RowBox::Path};
    if (row.system.empty())
        return {Outcome::Refuse,
                "Systems Name is required.\rType in (or choose) the Systems Name that this "
                "source is part of.",
                RowBox::System};
    // Type or location alone is enough to count as a computer.
    const bool computer = !row.computerType.empty() || !row.computerLocation.empty();
    if (!row.application.empty() && !computer)
        return {Outcome::Refuse,
                "Computers Type and/or Location is required when Applications Name is given."
                "\rType in (or choose) the Computers Type/Location that this source is running "
                "in.",
                RowBox::ComputerType};
    // The refusal above has already dealt with an application without a computer, so the two
    // questions cover what remains: a system alone, or a system with a computer.
    if (!computer && row.application.empty())
        return {Outcome::Ask,
                "Only Systems Name is given.\rThis source will be loaded as Common Source at "
                "System Level, Continue Saving?",
                RowBox::ComputerType};
    if (computer && row.application.empty())
        return {Outcome::Ask,
                "Applications Name is not given.\rThis source will be loaded as Common Source "
                "at Computer Level, Continue Saving?",
                RowBox::Application};
    // Reached only with system, computer and application all given; the default outcome is Save.
    return {};
}

std::string parentFolder(const std::string& path) {
    // Cuts at the last slash, so the path should come without one at its end: "/data/src" gives
    // "/data" and "/data" gives "/". A text with no slash comes back unchanged.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return path;
    // The parent of a folder just below the root is the root.
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string loadTypeWhere(const std::string& type) {
    return "QZLoadType = " + platform::quoteSql(type);
}

std::string loadRowWhere(const std::string& type, const std::string& path) {
    // A path is the user's text: it enters the condition only as a quoted literal.
    return loadTypeWhere(type) + " AND QZLoadFrom = " + platform::quoteSql(path);
}

std::vector<std::string> offeredItems(std::vector<std::string> items,
                                      const std::vector<std::string>& earlier) {
    for (const std::string& text : earlier) {
        if (text.empty())
            continue;
        // Searches the growing list, so repeats among the earlier texts are caught as well: "PC"
        // with earlier "pc", "Mac" and "MAC" gives "PC" and "Mac", the first spelling staying.
        const bool held = std::any_of(items.begin(), items.end(), [&](const std::string& item) {
            return platform::equalsIgnoreCase(item, text);
        });
        if (!held)
            items.push_back(text);
    }
    return items;
}

std::string otherDatabase(bool fromOtherDatabase, const std::string& chosen) {
    // "None" is matched exactly; any other spelling is taken as a database name.
    if (!fromOtherDatabase || chosen == "None")
        return {};
    return chosen;
}

} // namespace workbench
