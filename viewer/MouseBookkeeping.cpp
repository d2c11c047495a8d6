/*
 * Settles what one press means for the selection, after clearing what the previous press left
 * behind.
 */
#include "MouseBookkeeping.h"

namespace viewer {

MouseBookkeeping::PressResult MouseBookkeeping::press(MouseButton button, bool shiftOrCtrl,
                                                      ViewNode* nodeAt) {
    PressResult result;
    ClickSelected = false;
    PopupNode = nullptr;
    if (button == MouseButton::Right) {
        PopupNode = nodeAt;
        return result;
    }
    if (button != MouseButton::Left || shiftOrCtrl)
        return result;
    result.clearSelection = true;
    // Right presses and those with shift or ctrl returned above, so a raised flag outlasts them.
    if (NodeToggled) {
        NodeToggled = false;
        return result;
    }
    result.selectAlone = nodeAt;
    ClickSelected = true;
    return result;
}

} // namespace viewer
