/*
 * Answers window questions from plain values and a constant table, without keeping any state. Text
 * comparisons are exact, and input that matches nothing has a defined answer: Document for a kind,
 * null for a tool name, the mode itself for a command.
 */
#include "WindowRules.h"

#include <cmath>

namespace engine {

WindowRequest windowRequestOf(std::string_view kind) {
    if (kind == "Load")
        return WindowRequest::BatchLoad;
    if (kind == "Measure")
        return WindowRequest::Measure;
    if (kind == "EditorController")
        return WindowRequest::Editor;
    if (kind == "WorkList" || kind == "BizAnalysis")
        return WindowRequest::Spreadsheet;
    if (kind == "Diagram")
        return WindowRequest::Diagram;
    if (kind == "Report")
        return WindowRequest::Spreadsheet;
    return WindowRequest::Document;
}

std::string notAvailable(std::string_view function) {
    return "Function '" + std::string(function) + "' is not available";
}

// Three windows with sender 1 give window 0 at 24, window 2 at 48 and the sender at 72; window 0
// alone gets no focus. A sender index outside the list counts as no sender, so all listed windows
// are placed and a last place without index follows.
std::vector<TilePlace> tilePlaces(std::size_t count, std::optional<std::size_t> sender) {
    if (sender && *sender >= count)
        sender.reset();
    if (count == 1)
        return {{sender, 24, false}};
    std::vector<TilePlace> places;
    int position = 24;
    for (std::size_t i = 0; i < count; ++i) {
        if (sender && i == *sender)
            continue;
        places.push_back({i, position, i != 0});
        position += 24;
    }
    places.push_back({sender, position, true});
    return places;
}

int toolDialogLeft(int windowLeft, int windowWidth, int dialogWidth) {
    // A width of 1000 and a dialog of 400 give 300; a window whose left edge is at 500 raises that
    // to 500.
    int left = static_cast<int>(std::nearbyint(windowWidth / 2.0 - dialogWidth / 2.0));
    return windowLeft > left ? windowLeft : left;
}

namespace {

// toolDialogOf returns pointers into this table, which stay valid for the whole run.
constexpr ToolDialog kToolDialogs[] = {
    {"SourceDatabases", "TQZSourceDatabases", true},
    {"Languages", "TQZLanguages", true},
    {"Middleware", "TQZMiddleWare", true},
    {"Repositories", "TQZRepositories", false},
    {"Editors", "TQZEditors", true},
    {"OtherSettings", "TQZOtherSettings", true},
    {"Load", "TQZLoad", true},
    {"Generate", "TQZGenerate", true},
    {"About", "TQZAbout", false},
};

} // namespace

const ToolDialog* toolDialogOf(std::string_view name) {
    for (const ToolDialog& dialog : kToolDialogs) {
        if (name == dialog.name)
            return &dialog;
    }
    return nullptr;
}

std::string spreadsheetCommand(const std::string& kind, const std::string& fileName,
                               const std::string& mode) {
    if (mode == "New")
        return "New" + kind;
    // Nothing separates the parts: kind "Report" and file "a.x" give "OpenReporta.x".
    if (mode == "Open")
        return "Open" + kind + fileName;
    return mode;
}

} // namespace engine
