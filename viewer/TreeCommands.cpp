/*
 * Answers the commands that concern the tree as a whole: listing, copying, searching and
 * selecting. visibleNodes flattens the expanded part into a list, on which findNode steps by
 * position and which selectAll selects in order. changeSelection walks the tree itself instead, so
 * it does not depend on what is expanded. Comparisons without case pass both texts through
 * capitals.
 */
#include "TreeCommands.h"

#include <algorithm>

namespace viewer {

namespace {

// The node goes in before its Expanded is read, so a collapsed node is listed itself but hides
// everything below it, expanded descendants included.
void addVisible(ViewNode& node, std::vector<ViewNode*>& out) {
    out.push_back(&node);
    if (node.Expanded)
        for (const auto& child : node.Children)
            addVisible(*child, out);
}

// Only a to z: the caption's other letters are compared as they are.
std::string capitals(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string blanks(const ViewNode& node) {
    return std::string(static_cast<std::size_t>(4 * node.level() + 1), ' ');
}

} // namespace

std::vector<ViewNode*> visibleNodes(const ViewTree& tree) {
    std::vector<ViewNode*> out;
    for (const auto& root : tree.roots())
        addVisible(*root, out);
    return out;
}

std::string copyText(const ViewTree& tree) {
    const std::vector<ViewNode*>& selection = tree.selection();
    if (selection.size() == 1)
        return selection.front()->Caption;
    std::string text;
    // Selecting A and then B gives B's line followed by A's.
    for (const ViewNode* node : selection)
        if (!node->Caption.empty())
            text = blanks(*node) + node->Caption + "\n" + text;
    return text;
}

bool captionHolds(const std::string& caption, const std::string& text, bool matchCase) {
    // std::string::find reports an empty text at position 0, which would make every caption a
    // match.
    if (text.empty())
        return false;
    if (matchCase)
        return caption.find(text) != std::string::npos;
    return capitals(caption).find(capitals(text)) != std::string::npos;
}

ViewNode* findNode(const ViewTree& tree, const ViewNode* from, const FindRequest& request) {
    const std::vector<ViewNode*> nodes = visibleNodes(tree);
    if (nodes.empty())
        return nullptr;
    const auto count = static_cast<std::ptrdiff_t>(nodes.size());
    const std::ptrdiff_t step = request.down ? 1 : -1;
    // The position is signed so that it can step below 0: searching up from the first node starts
    // at -1, skips the loop and gives null. Searching up without a start tests node 0 alone.
    std::ptrdiff_t at = 0;
    if (from != nullptr) {
        // A start no longer shown (its branch collapsed) counts as none.
        const auto it = std::find(nodes.begin(), nodes.end(), from);
        if (it != nodes.end())
            at = (it - nodes.begin()) + step;
    }
    for (; at >= 0 && at < count; at += step)
        if (captionHolds(nodes[static_cast<std::size_t>(at)]->Caption, request.text,
                         request.matchCase))
            return nodes[static_cast<std::size_t>(at)];
    return nullptr;
}

void selectAll(ViewTree& tree) {
    tree.clearSelection();
    for (ViewNode* node : visibleNodes(tree))
        tree.select(*node);
}

void changeSelection(ViewTree& tree, const std::string& prefix, bool select) {
    if (prefix.empty())
        return;
    const std::string wanted = capitals(prefix);
    tree.walk([&](ViewNode& node) {
        if (capitals(node.Caption).starts_with(wanted)) {
            // Passing on only nodes whose state differs keeps those already selected where they
            // are in the selection list.
            if (select && !node.Selected)
                tree.select(node);
            else if (!select && node.Selected)
                tree.deselect(node);
        }
        return true;
    });
}

std::string countText(std::size_t selected) {
    return std::to_string(selected) + " Items is selected";
}

} // namespace viewer
