#pragma once
// A view's tree as text, one node a line, each before its children and indented
// two blanks a level: caption | image | state | item (its GetItemID, "-" for
// none); a placeholder is "<placeholder>". Case folders hold it as expected.txt.

#include <viewer/ViewTree.h>

#include <string>
#include <vector>

namespace viewertest {

// The captions of the selection list, in its order.
inline std::vector<std::string> selectedCaptions(const viewer::ViewTree& tree) {
    std::vector<std::string> captions;
    for (const viewer::ViewNode* node : tree.selection())
        captions.push_back(node->Caption);
    return captions;
}

inline void dumpNode(const viewer::ViewNode& node, int depth, std::string& out) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ');
    if (!node.hasData() && node.Caption.empty() && node.Parent != nullptr) {
        out += "<placeholder>\n";
        return;
    }
    const TQZItem* item = node.item();
    out += "[" + node.Caption + "] | " + std::to_string(node.Icon) + " | " +
           std::to_string(node.StateIndex) + " | " + (item ? item->GetItemID() : "-") + "\n";
    for (const auto& child : node.Children)
        dumpNode(*child, depth + 1, out);
}

inline std::string dumpTree(const viewer::ViewTree& tree) {
    std::string out;
    for (const auto& root : tree.roots())
        dumpNode(*root, 0, out);
    return out;
}

} // namespace viewertest
