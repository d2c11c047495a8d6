#pragma once
// Tracks: a top node and descendants of it, each selected together with its
// parent. These rules check and complete the tree's selection, take a track from
// it and find it again. A track is kept as node keys (see nodeKey), which only
// fit the tree they were taken from. Nodes without data belong to no track.

#include "ViewTree.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// One kept track of a view, in the order the tracks were added.
struct TTrack {
    std::string Caption;            // top part + " - " + last part
    std::vector<std::string> Items; // node keys, in the order of the selection list
};

namespace viewer {

// The first selected node of the smallest level; none without a selection.
ViewNode* topNode(const ViewTree& tree);

// The track check: with SkipParentCheck, at least two selected nodes and one of
// them alone on the smallest level; otherwise also the parent of each selected
// node selected. SelectMissingParents selects the missing parents, climbing
// towards the root, while it checks.
bool checkValidTrackInSelection(ViewTree& tree, bool SkipParentCheck, bool SelectMissingParents);

// The node's item text (GetItemID; for a variable of the data flow that of its
// occurrence) + ":" + its absolute index; none for a node without data.
std::optional<std::string> nodeKey(const ViewTree& tree, const ViewNode& node);

// What a node gives a track's caption: a code row its trimmed text cut to 20
// characters, any other node its trimmed text before the first "[".
std::string trackCaptionPart(const ViewNode& node);

// The selected track: caption from the top node and the lowest selected node,
// keys of the selected nodes that carry data.
TTrack takeTrack(const ViewTree& tree);

// Selects the track's nodes again, expanding the parent of one that lies in a
// collapsed branch; false at the first key that matches no node (the nodes
// found before stay selected).
bool restoreTrack(ViewTree& tree, const TTrack& track,
                  const std::function<void(ViewNode&)>& expandParent);

// A variable already on the node's way up: a child of one of its ancestors
// from the grandparent up carries the same variable in the same scope.
bool dataItemExistsInTrack(const ViewNode& node);

} // namespace viewer
