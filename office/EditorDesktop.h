#pragma once
// The X11 display as the editor hand-over sees it: the top-level windows with
// their titles, the window that has the keyboard focus, and keys synthesised
// through the XTest extension. Only an X11 display offers these; elsewhere
// open() answers null and the editor is only started. The object owns its
// connection to the display.

#include "EditorRules.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace office {

class EditorDesktop {
public:
    using WindowId = unsigned long;

    // The display of $DISPLAY when it is reachable and has XTest; else null.
    static std::unique_ptr<EditorDesktop> open();
    ~EditorDesktop();
    EditorDesktop(const EditorDesktop&) = delete;
    EditorDesktop& operator=(const EditorDesktop&) = delete;

    // Top-level windows that have a title, the top of the stacking order first.
    struct Window {
        WindowId id = 0;
        std::string title;
    };
    std::vector<Window> windows();
    // The top-level window that has the keyboard focus, 0 when none.
    WindowId foreground();
    // Its title, or nothing when it is no longer a window.
    std::optional<std::string> title(WindowId Id);
    // Raises the window and gives it the keyboard focus.
    void activate(WindowId Id);
    // False when the layout has no key for the step's character.
    [[nodiscard]] bool hasKey(const EditorKeyStep& Step);
    // Sends a key-down or key-up step; a character without a key sends nothing.
    void send(const EditorKeyStep& Step);

private:
    struct Connection;
    explicit EditorDesktop(std::unique_ptr<Connection> Display);
    std::unique_ptr<Connection> m_display;
};

} // namespace office
