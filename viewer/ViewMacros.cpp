/*
 * Decodes fixed-column view names, picks a reading direction from an icon and a language, and
 * collects the visible nodes of the first root. The three functions are independent of each other
 * and keep no state.
 */
#include "ViewMacros.h"

#include "ViewHandOvers.h"

namespace viewer {

namespace {

// The columns from..to (1-based) of the name; blanks beyond its end.
std::string columns(const std::string& name, std::size_t from, std::size_t to) {
    // The guard matters because substr throws when it starts beyond the end: for "Object", columns
    // 9 to 10 would start at offset 8 of 6 characters.
    std::string part = from <= name.size() ? name.substr(from - 1, to - from + 1) : "";
    part.resize(to - from + 1, ' ');
    return part;
}

bool blank(const std::string& part) {
    return part.find_first_not_of(' ') == std::string::npos;
}

} // namespace

// "Entry DPTDEXEEXF" sets all five parts. Blank columns keep the defaults of ViewCode, so "Object"
// alone is accepted; any other text, including a different case, rejects the whole name.
std::optional<ViewCode> parseViewCode(const std::string& name) {
    if (name.empty() || name.size() > 16)
        return std::nullopt;
    ViewCode code;
    const std::string level = columns(name, 1, 6);
    if (level == "Object")
        code.viewBy = Level::Object;
    else if (level == "Entry ")
        code.viewBy = Level::Entry;
    else if (level == "Code  ")
        code.viewBy = Level::Code;
    else if (!blank(level))
        return std::nullopt;
    const std::string type = columns(name, 7, 8);
    if (type == "DI" || type == "DP")
        code.dependencies = type == "DP";
    else if (!blank(type))
        return std::nullopt;
    const std::string direction = columns(name, 9, 10);
    if (direction == "TD" || direction == "BU")
        code.topDown = direction == "TD";
    else if (!blank(direction))
        return std::nullopt;
    const std::string option = columns(name, 11, 13);
    code.option = option == "EXE";
    if (!code.option && !blank(option))
        return std::nullopt;
    const std::string expand = columns(name, 14, 16);
    code.expandFirst = expand == "EXF";
    if (!code.expandFirst && !blank(expand))
        return std::nullopt;
    return code;
}

WizardDirection wizardDirection(std::int32_t icon, std::optional<std::int32_t> languageID) {
    // A user-interface object follows its language: the languages from 30000 up
    // are read top-down.
    const bool userInterface = icon == 16 && languageID.has_value();
    // Icon 16 gives BottomUp at language 29999 and TopDown at 30000; without a language it falls
    // through to None.
    if (icon == 52 || icon == 20 || icon == 54 || icon == 22 || (userInterface && *languageID < 30000))
        return WizardDirection::BottomUp;
    if (icon == 18 || (userInterface && *languageID >= 30000))
        return WizardDirection::TopDown;
    return WizardDirection::None;
}

std::vector<ViewNode*> firstTrack(const ViewTree& tree) {
    std::vector<ViewNode*> track;
    if (tree.empty())
        return track;
    ViewNode* first = tree.roots().front().get();
    track.push_back(first);
    // A node without a parent is the next root and ends the track. Selection plays no part here,
    // unlike in trackWalk.
    for (const ViewNode* at = nextVisible(tree, *first); at != nullptr && at->Parent != nullptr;
         at = nextVisible(tree, *at))
        track.push_back(const_cast<ViewNode*>(at));
    return track;
}

} // namespace viewer
