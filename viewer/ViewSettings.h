#pragma once
// The settings a view's tree is built from (type, track direction, View By
// level, filter switch, option) and the rules that follow from them alone: the
// user hint, the option check box, the window name taken from the first root
// node and the root-item limit. Plain values, no widgets: the form reads its
// controls into a ViewSettings and shows what these rules answer.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace viewer {

// The positions of the View By list, used as level numbers throughout the viewer.
enum class Level : std::int32_t {
    System = 0,
    Computer = 1,
    Application = 2,
    Package = 3,
    Object = 4,
    Entry = 5,
    Code = 6,
    Data = 7
};
constexpr std::int32_t kLevelCount = 8;

struct ViewSettings {
    bool Dependencies = false; // else Distribution
    bool BottomUp = false;     // else TopDown
    Level ViewBy = Level::System;
    bool FilterOn = false;
    bool Option = false; // execution order in the Dependencies view
    bool operator==(const ViewSettings&) const = default;
};

// "System" .. "Data"; the View By list's entries in level order.
const char* levelText(Level level);
// The level of one of those texts; none for any other.
std::optional<Level> levelFromText(const std::string& text);

// The hint text after "View: ".
std::string userHint(const ViewSettings& settings);

// Where a change of the settings came from, as far as the option check box
// cares: the View By list, an item of View > By (which has set the level), or
// anything else.
enum class ChangeSource { ViewByList, ViewByMenuItem, Other };

struct OptionBox {
    bool shown = false;         // the check box and its label
    std::string label;           // shown only when shown
    std::optional<bool> checked; // the new check state; empty: left as it is
};

// The option check box after a change.
OptionBox optionBox(const ViewSettings& settings, ChangeSource source);

// The window's name after a refresh, from the caption of its first root node.
std::string windowNameFromRoot(const std::string& rootCaption, bool bottomUp);

// The root-item limit as typed: the plain decimal form, or the message that
// refuses it.
struct LimitCheck {
    std::optional<std::int32_t> limit; // set when the text is an integer
    std::string text;                  // its plain decimal form
    std::string message;               // empty when accepted
};
LimitCheck checkRootItemLimit(const std::string& text);

} // namespace viewer

namespace viewer {

// The root nodes of a refresh that found no root items: with the filter on and
// at least one filter condition the filter message; otherwise the no-hits
// message of the level and, for System, Computer and Application, an empty
// node and the hint to load with systems, computers and applications.
std::vector<std::string> noHitsCaptions(const ViewSettings& settings,
                                        std::int32_t filterConditions);

} // namespace viewer
