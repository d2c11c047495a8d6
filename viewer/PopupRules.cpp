/*
 * Works out the popup menu in two steps. cleanSelection first drops the nodes that no command can
 * use and may move the selection to the pressed node; popupItems then combines that selection, the
 * tree's settings and two track checks into the enabled states. Each state starts as false, so an
 * item is enabled only where a rule turns it on.
 */
#include "PopupRules.h"

#include "TrackRules.h"

#include <algorithm>
#include <array>

namespace viewer {

bool visible(const ViewNode& node) {
    // The node's own Expanded does not count, and a root, having no parent, is visible at once.
    for (const ViewNode* up = node.Parent; up != nullptr; up = up->Parent)
        if (!up->Expanded)
            return false;
    return true;
}

bool cleanSelection(ViewTree& tree, ViewNode* popupNode) {
    // A copy, because the loop deselects nodes while it walks and the result is compared with the
    // old state.
    const std::vector<ViewNode*> before = tree.selection();
    for (ViewNode* node : before)
        if (!visible(*node) || !nodeItem(*node))
            tree.deselect(*node);
    // Tested against the old selection: a right press on one of several selected nodes keeps them
    // all, and a node just deselected as hidden is not selected again.
    if (popupNode != nullptr && nodeItem(*popupNode) &&
        std::find(before.begin(), before.end(), popupNode) == before.end()) {
        tree.clearSelection();
        tree.select(*popupNode);
    }
    return tree.selection() != before;
}

namespace {

std::array<std::int32_t, 8> identifiers(const TQZItem& item) {
    return {item.SystemID,  item.ComputerID, item.ApplicationID, item.PackageID,
            item.ObjectID, item.EntryID,    item.StatementID,   item.WordID};
}

} // namespace

bool consistentSelection(const std::vector<ViewNode*>& selection) {
    if (selection.empty())
        return false;
    const std::optional<TQZItem> first = nodeItem(*selection.front());
    if (!first)
        return false;
    const std::array<std::int32_t, 8> reference = identifiers(*first);
    for (const ViewNode* node : selection) {
        const std::optional<TQZItem> item = nodeItem(*node);
        if (!item)
            return false;
        const std::array<std::int32_t, 8> own = identifiers(*item);
        // If the first item has ObjectID 12, a node with ObjectID 15 passes and one with 0 fails;
        // identifiers the first item lacks are not tested.
        for (std::size_t k = 0; k < own.size(); ++k)
            if (reference[k] > 0 && own[k] == 0)
                return false;
    }
    return true;
}

PopupItems popupItems(ViewTree& tree, const PackageLookup& inPackage) {
    PopupItems items;
    const std::vector<ViewNode*>& selection = tree.selection();
    const ViewSettings& settings = tree.settings();
    const bool one = selection.size() == 1;
    const std::optional<TQZItem> item =
        selection.empty() ? std::nullopt : nodeItem(*selection.front());

    items.ShowIn = one || (selection.size() >= 2 && consistentSelection(selection));
    if (one && item) {
        const std::int32_t icon = selection.front()->Icon;
        items.FormViewer = icon == 16 || icon == 17;
        items.Editor = item->FileID > 0;
        items.ObjectInformation = item->ObjectID > 0 && item->EntryID == 0;
        items.ShowRowsAround = item->FileID > 0;
        items.ShowRulesforRow = item->StatementID > 0 && item->WordID == 0;
    }
    items.Properties = one;
    if (settings.Dependencies && selection.size() == 2) {
        const ViewNode* a = selection[0];
        const ViewNode* b = selection[1];
        items.ShowDependentRows = a->Parent == b || b->Parent == a;
    }

    if (one && item) {
        // Deferred, so the look-up runs only in the branches that need it; without a look-up
        // function the answer is false.
        const auto package = [&] { return inPackage && inPackage(*item); };
        if (!settings.Dependencies) {
            items.ExpandAll = settings.BottomUp;
        } else if (settings.BottomUp) {
            items.ExpandAll = true;
            items.ExpandAllwithinObject = item->EntryID > 0;
        } else if (item->EntryID > 0) {
            items.ExpandAll = items.ExpandAllwithinObject = true;
            items.ExpandAllwithinPackage = package();
        } else if (item->ObjectID > 0 && !settings.Option) {
            items.ExpandAll = true;
            items.ExpandAllwithinPackage = package();
        }
    }

    const bool complete = checkValidTrackInSelection(tree, false, false);
    const bool completable = checkValidTrackInSelection(tree, true, false);
    items.QueryTrack = settings.Dependencies && complete;
    items.QuerySelection = !items.QueryTrack && !selection.empty();
    items.AddTrack = complete;
    // Offered only when the first check fails and the second, with its flag set, passes, so it
    // never appears together with AddTrack.
    items.AutoCompleteTrack = completable && !items.AddTrack;
    items.AddtoWorkList = !selection.empty();
    return items;
}

} // namespace viewer
