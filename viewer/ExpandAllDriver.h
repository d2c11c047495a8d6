#pragma once
// Expand All: which of the three popup commands was chosen, and the walk that
// expands a node and then each of its children down to the leaves, each level
// filled as it is reached. The walk keeps its own stack, so a deep chain of
// dependencies cannot exhaust the call stack; the recursion check is what ends
// a recursive chain.

#include "ViewTree.h"

#include <functional>
#include <string>

namespace viewer {

enum class ExpandAllKind { All, WithinObject, WithinPackage };

// By the menu item's name: "ExpandAll1", "ExpandAllwithinObject1",
// "ExpandAllwithinPackage1"; any other name counts as the plain command.
ExpandAllKind expandAllKindOf(const std::string& itemName);

class ExpandAllDriver {
public:
    // Expands start and everything below it; expand fills one node (and may
    // replace its children). The nodes are visited each before its children.
    static void run(ViewNode& start, const std::function<void(ViewNode&)>& expand);
};

} // namespace viewer
