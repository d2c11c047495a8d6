#pragma once
// The tree's mouse flags and what a press means. The tree expands or collapses
// a node at its expand button before it reports the press, so the press that
// toggled a node must select nothing; a plain press elsewhere selects the node
// under the mouse alone. Each flag lives for one press (see the members).

#include "ViewTree.h"

namespace viewer {

enum class MouseButton { Left, Right, Other };

class MouseBookkeeping {
public:
    // What the form does with the tree's selection after a press.
    struct PressResult {
        bool clearSelection = false;
        ViewNode* selectAlone = nullptr; // select this node alone, after clearing
    };

    // A press of the button at nodeAt (none over empty space); shiftOrCtrl when
    // either was held.
    PressResult press(MouseButton button, bool shiftOrCtrl, ViewNode* nodeAt);
    // A node was expanded or collapsed.
    void toggled() { NodeToggled = true; }
    // The window was activated.
    void activated() { ClickSelected = false; }
    // The tree is about to be cleared: no press may point into it.
    void forgetNodes() { PopupNode = nullptr; }

    bool NodeToggled = false;     // from a toggle to the next plain left press
    bool ClickSelected = false;   // from a plain left press to the next press or activation
    ViewNode* PopupNode = nullptr; // from a right press to the next press; borrowed from the tree
};

} // namespace viewer
