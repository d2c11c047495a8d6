/*
 * Checks a selection as a track, turns it into a caption and keys, and finds the nodes again from
 * those keys. The functions share no state but the tree's selection list, so parents that the
 * check adds are part of what takeTrack reads afterwards. Taking and restoring meet in the key
 * text: restoreTrack builds it anew for the nodes it walks, so both sides must number the nodes
 * alike.
 */
#include "TrackRules.h"

#include <platform/Text.h>

namespace viewer {

ViewNode* topNode(const ViewTree& tree) {
    ViewNode* top = nullptr;
    for (ViewNode* node : tree.selection())
        if (top == nullptr || node->level() < top->level())
            top = node;
    return top;
}

bool checkValidTrackInSelection(ViewTree& tree, bool SkipParentCheck, bool SelectMissingParents) {
    if (tree.selection().size() < 2)
        return false;
    ViewNode* top = topNode(tree);
    const std::int32_t topLevel = top->level();
    // Parents added on the way are not checked themselves.
    const std::vector<ViewNode*> selected = tree.selection();
    for (ViewNode* node : selected) {
        if (node == top)
            continue;
        // A second node on the top level would give the track two starting points: levels 1, 2, 2
        // go on, levels 1, 1, 2 fail.
        if (node->level() == topLevel)
            return false;
        if (SkipParentCheck || node->Parent == nullptr || node->Parent->Selected)
            continue;
        if (!SelectMissingParents)
            return false;
        // The climb ends at the first ancestor already selected. Parents selected here stay
        // selected even if a later node makes the check fail.
        for (ViewNode* up = node->Parent; up != nullptr && !up->Selected; up = up->Parent)
            tree.select(*up);
    }
    return true;
}

std::optional<std::string> nodeKey(const ViewTree& tree, const ViewNode& node) {
    const std::optional<TQZItem> item = nodeItem(node);
    if (!item)
        return std::nullopt;
    return item->GetItemID() + ":" + std::to_string(tree.absoluteIndex(node));
}

std::string trackCaptionPart(const ViewNode& node) {
    const std::optional<TQZItem> item = nodeItem(node);
    if (item && item->StatementID > 0 && item->WordID == 0)
        return std::string(platform::cutToWidth(platform::trim(node.Caption), 20));
    // Without a "[" find gives npos, and substr then takes the whole caption.
    const std::string_view text = node.Caption;
    return std::string(platform::trim(text.substr(0, text.find('['))));
}

TTrack takeTrack(const ViewTree& tree) {
    TTrack track;
    const ViewNode* top = topNode(tree);
    const ViewNode* last = nullptr;
    // Starting at -1 lets a node with index 0 win. With a single selected node both caption parts
    // come from it.
    std::int32_t lastIndex = -1;
    for (const ViewNode* node : tree.selection()) {
        const std::int32_t index = tree.absoluteIndex(*node);
        if (index > lastIndex) {
            lastIndex = index;
            last = node;
        }
        if (std::optional<std::string> key = nodeKey(tree, *node))
            track.Items.push_back(*key);
    }
    if (top != nullptr && last != nullptr)
        track.Caption = trackCaptionPart(*top) + " - " + trackCaptionPart(*last);
    return track;
}

namespace {

bool inCollapsedBranch(const ViewNode& node) {
    for (const ViewNode* up = node.Parent; up != nullptr; up = up->Parent)
        if (!up->Expanded)
            return true;
    return false;
}

} // namespace

bool restoreTrack(ViewTree& tree, const TTrack& track,
                  const std::function<void(ViewNode&)>& expandParent) {
    tree.clearSelection();
    for (const std::string& key : track.Items) {
        ViewNode* found = nullptr;
        std::int32_t index = 0;
        // Nodes without data are counted too, since the position has to agree with the index in
        // the key. Returning false ends the walk at the match.
        tree.walk([&](ViewNode& node) {
            const std::optional<TQZItem> item = nodeItem(node);
            if (item && item->GetItemID() + ":" + std::to_string(index) == key) {
                found = &node;
                return false;
            }
            ++index;
            return true;
        });
        if (found == nullptr)
            return false;
        // A node in a collapsed branch has a parent, so the dereference holds.
        if (inCollapsedBranch(*found))
            expandParent(*found->Parent);
        tree.select(*found);
    }
    return true;
}

bool dataItemExistsInTrack(const ViewNode& node) {
    const TQZDataItem* mine = node.dataItem();
    if (mine == nullptr || node.Parent == nullptr)
        return false;
    // Starting at the grandparent leaves the node's own siblings out, while its parent, a child of
    // the grandparent, is compared.
    for (const ViewNode* ancestor = node.Parent->Parent; ancestor != nullptr;
         ancestor = ancestor->Parent) {
        for (const auto& child : ancestor->Children) {
            const TQZDataItem* other = child->dataItem();
            if (other != nullptr && other->ScopeFileID > 0 && other->Word == mine->Word &&
                other->QualifierWord == mine->QualifierWord &&
                other->ScopeFileID == mine->ScopeFileID &&
                other->ScopeObjectID == mine->ScopeObjectID &&
                other->ScopeEntryID == mine->ScopeEntryID)
                return true;
        }
    }
    return false;
}

} // namespace viewer
