/*
 * Walks a view tree depth first from a start node, calling expand on each node that has children
 * before going down into them, and maps popup item names to a kind of expansion.
 */
#include "ExpandAllDriver.h"

#include <vector>

namespace viewer {

ExpandAllKind expandAllKindOf(const std::string& itemName) {
    if (itemName == "ExpandAllwithinObject1")
        return ExpandAllKind::WithinObject;
    if (itemName == "ExpandAllwithinPackage1")
        return ExpandAllKind::WithinPackage;
    return ExpandAllKind::All;
}

void ExpandAllDriver::run(ViewNode& start, const std::function<void(ViewNode&)>& expand) {
    std::vector<ViewNode*> pending{&start};
    while (!pending.empty()) {
        ViewNode* node = pending.back();
        pending.pop_back();
        if (node->Children.empty())
            continue;
        // The expansion may replace the children, so they are read after it.
        expand(*node);
        // Pushed in reverse, so the first child is popped, and so expanded, first.
        for (auto child = node->Children.rbegin(); child != node->Children.rend(); ++child)
            pending.push_back(child->get());
    }
}

} // namespace viewer
