#pragma once
// The engine's window rules that need no widget: which request a window kind
// is, where Tile Windows puts each window, where a tool dialog stands, which
// dialog class a tool window name opens, and the spreadsheet controller's
// command. The dispatcher calls them with plain values.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Window kinds, tested in this order; the comparison is exact, case included.
enum class WindowRequest { BatchLoad, Measure, Editor, Spreadsheet, Diagram, Document };
WindowRequest windowRequestOf(std::string_view kind);

// The answer for a kind or tool whose class no package registered.
std::string notAvailable(std::string_view function);

// Tile Windows with `count` windows in the list and the sender at `sender`
// (nothing when the sender is not in the list). Each place puts one window at
// (position, position); the sender's place comes last.
struct TilePlace {
    std::optional<std::size_t> index; // nothing: the sender that is not in the list
    int position = 0;
    bool focus = false; // the window takes the focus, which brings it to the front
};
std::vector<TilePlace> tilePlaces(std::size_t count, std::optional<std::size_t> sender);

// A tool dialog's left edge over a window of that left and width: centred on
// half the window's width, but never left of the window itself.
int toolDialogLeft(int windowLeft, int windowWidth, int dialogWidth);

// The dialog of a tool window name; null for a name that opens nothing.
struct ToolDialog {
    const char* name;
    const char* className;
    bool takesEngine; // registered with (owner, engine), else with (owner) alone
};
const ToolDialog* toolDialogOf(std::string_view name);

// The spreadsheet controller's command: "New" + kind, "Open" + kind + file
// name, or any other mode unchanged.
std::string spreadsheetCommand(const std::string& kind, const std::string& fileName,
                               const std::string& mode);

} // namespace engine
