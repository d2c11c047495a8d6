#pragma once
// Which items of the view's popup menu (and of its Tracks menu) a selection
// allows: a plain function of the tree, its selection and the settings the
// tree was built with. The selection is cleaned first, as the menu opens: a
// node that cannot take part in a command (a message node, or one hidden in a
// collapsed branch) is never part of it. The form shows what these rules answer.

#include "ViewTree.h"

#include <core/TQZItem.h>

#include <functional>

namespace viewer {

struct PopupItems {
    bool ShowIn = false; // and NewView
    bool FormViewer = false;
    bool Editor = false;
    bool ObjectInformation = false;
    bool ShowDependentRows = false;
    bool ShowRowsAround = false;
    bool ShowRulesforRow = false;
    bool Properties = false;
    bool ExpandAll = false;
    bool ExpandAllwithinObject = false;
    bool ExpandAllwithinPackage = false;
    bool QuerySelection = false;
    bool QueryTrack = false;
    // The Tracks menu's items; the popup's AutoComplete Track from Selection,
    // Add Track to Tracks and Add Track to Diagram take these states.
    bool AutoCompleteTrack = false;
    bool AddTrack = false;
    bool AddtoWorkList = false; // and Add to WorkList as...
};

// Every ancestor expanded: the node shows in the tree.
bool visible(const ViewNode& node);

// Deselects the nodes that are hidden or have no item; then, when popupNode (the
// node of the last right press; may be null) has an item and was not selected
// before, it becomes the selection alone. True when the selection changed.
bool cleanSelection(ViewTree& tree, ViewNode* popupNode);

// Two or more nodes may open in one new view: no node lacks (0) an identifier,
// System to Word, that the first node's item has (above 0). FileID is not compared.
bool consistentSelection(const std::vector<ViewNode*>& selection);

// Whether the object is a member of a package (the package look-up).
using PackageLookup = std::function<bool(const TQZItem&)>;

// The enabled states for the tree's selection as it stands (clean it first).
PopupItems popupItems(ViewTree& tree, const PackageLookup& inPackage);

} // namespace viewer
