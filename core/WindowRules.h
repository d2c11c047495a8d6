#pragma once
// The rules of the document windows that need no widget: the caption while a
// window is sized, the Ctrl keys of a window, the Ctrl+Tab switcher's walk
// through the Window menu, the File > Open choices and the text of a packed
// file date. The forms call them with plain values, so each rule is tested
// without a display.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// "Veltrane - " + window name + " on " + source database.
std::string fullCaption(const std::string& windowName, const std::string& sourceDBName);

// The caption after the window was sized to width x height, or nothing when it
// stays. Sizing a window very small (under 300 x 100) locks its caption to the
// window name, and the next resize only unlocks it: the resizes that follow a
// minimize must not bring the long caption back.
std::optional<std::string> captionAfterResize(bool& captionLocked, int width, int height,
                                              const std::string& windowName,
                                              const std::string& sourceDBName);

// What a key pressed with Ctrl held does in a document window.
enum class CtrlKeyAction {
    None,
    SelectAll,
    ClearSelection,
    Copy,
    Find,
    SwitchWindow,
    TogglePossibleCalls,
};
// key is a Qt key code.
CtrlKeyAction ctrlKeyAction(int key);

// The Window menu holds "Tile Windows" and a separator at positions 0 and 1 and
// one item per document window, captioned with the window's name, from here on.
constexpr std::size_t kFirstWindowItem = 2;

// The switcher's step: the caption of the window item after the first one
// captioned `caption`, wrapping to the first window item after the last one and
// when no item carries that caption. Empty when the menu lists no window.
std::string switcherStep(const std::vector<std::string>& captions, const std::string& caption);
// The position, searched from 0, of the item the switcher activates.
std::optional<std::size_t> switcherTarget(const std::vector<std::string>& captions,
                                          const std::string& caption);

// One File > Open item: what it offers and what it asks the engine for.
struct OpenChoice {
    const char* item;   // the menu item's name
    const char* filter; // description "|" pattern
    const char* folder; // below the program folder
    const char* kind;   // window kind for NewWindow
    const char* mode;
};
// Null for an item that is not a File > Open item.
const OpenChoice* openChoiceOf(std::string_view itemName);
// Qt's form of a filter: the description, which names the pattern in brackets.
std::string dialogFilterOf(std::string_view filter);

// "YYYY-MM-DD HH:MM:SS" of a packed DOS date and time, or empty when the value
// is no valid file date (0, the engine's answer for "unknown", included).
std::string fileDateText(std::int32_t packed);

} // namespace core
