#pragma once
// What the view's commands hand to other windows: the hand-over lists built from
// the tree's selection (or from the track it holds) and the mode texts that go
// with them. Plain functions of the tree; the form passes the list to the
// engine's NewWindow and frees it when the call returns. Each list entry is a
// new item made from the node's nine identifiers; nodes without an item are
// passed over.

#include "ViewTree.h"

#include <core/TQZItems.h>

#include <string>
#include <vector>

namespace viewer {

// The parent text of a diagram node whose parent is not part of the track.
inline constexpr const char* kNoParent = "        No Parent        ";

enum class HandOver {
    NewView,        // selected nodes, tree order: items
    QuerySelection, // selected nodes, tree order: items
    QueryTrack,     // the track walk: items, levels, texts to the first blank, parents' IDs
    Diagram,        // the track walk: items, levels, texts, parents' texts and file IDs, icons
    WorkList,       // selected nodes, selection order: items, levels, texts
};

// The node shown after this one in the expanded tree: its first child when it
// is expanded, else the next sibling of it or of the nearest ancestor that has
// one; none after the last.
const ViewNode* nextVisible(const ViewTree& tree, const ViewNode& node);

// The track held by the selection: from the first selected node of the
// smallest level through the visible nodes below it, the selected ones, in
// that order.
std::vector<ViewNode*> trackWalk(const ViewTree& tree);

// Fills the list for the command.
void fillHandOver(const ViewTree& tree, HandOver command, TQZItems& list);

// The panel's choices the mode texts are made of.
struct ModeChoices {
    bool distribution = false;
    bool topDown = true;
    std::string viewBy;    // the View By text
    bool optionOn = false; // the option box shown and checked
};

// "Distribution"/"Dependencies" + "TopDown"/"BottomUp"; from a double click on
// the tree "Dependencies" + the opposite direction.
std::string newViewMode(const ModeChoices& choices, bool fromTree);
// View By + " Track TopDown" or " Track BottomUp", + " Execution Order" with the option.
std::string queryTrackMode(const ModeChoices& choices);
// Type + direction, + "EntryInSequence" with the option.
std::string diagramMode(const ModeChoices& choices);

} // namespace viewer
