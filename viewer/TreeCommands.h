#pragma once
// The view's commands on its tree as a whole, apart from the widget: the copy
// text of the selection, the search for a caption, Select All, the change of
// the selection by a caption's beginning and the count message. "Visible"
// nodes are those not hidden in a collapsed branch, in the order the tree
// shows them. The functions read or change only the tree they are given.

#include "ViewTree.h"

#include <cstddef>
#include <string>
#include <vector>

namespace viewer {

// The visible nodes, from the first root, each before its shown children.
std::vector<ViewNode*> visibleNodes(const ViewTree& tree);

// One node selected: its caption as it is. Otherwise, for every node of the
// selection list with a caption, (4 x level + 1) blanks, the caption and a LF
// (a CR alone shows as one line in the editors and terminals here), each line
// put in front of those before it; empty for no selection.
std::string copyText(const ViewTree& tree);

struct FindRequest {
    std::string text;
    bool down = true;
    bool matchCase = false;
};

// Whether the caption holds the text; without match case the letters a to z
// count as capitals on both sides. An empty text is held by no caption.
bool captionHolds(const std::string& caption, const std::string& text, bool matchCase);

// The first visible node after (down) or before (up) from that holds the text;
// from null (or a node not shown) starts at the first node whatever the
// direction. No wrap-around:
// null when the search reaches the end.
ViewNode* findNode(const ViewTree& tree, const ViewNode* from, const FindRequest& request);

// The first node alone, then every visible node up to the last one, as a
// Shift-click extends a range; an empty tree stays without selection.
void selectAll(ViewTree& tree);

// Every node of the tree (collapsed branches included) whose caption begins
// with the text, letters a to z as capitals, is added to the selection or taken
// out of it; others keep their state. An empty text changes nothing.
void changeSelection(ViewTree& tree, const std::string& prefix, bool select);

// "3 Items is selected".
std::string countText(std::size_t selected);

} // namespace viewer
