/*
 * Reduces a view tree to flat lists of items and to short mode texts. A command first picks its
 * nodes in one of three orders: as the tree walks them, as they were selected, or as a track that
 * steps through the visible nodes. Each picked node then adds one entry to the list, with as much
 * detail as the command calls for. The tree is only read here, and the list belongs to the caller.
 */
#include "ViewHandOvers.h"

#include "TrackRules.h"

#include <algorithm>
#include <iterator>

namespace viewer {

// Climbs from the node towards its root until some level has a later sibling. If B is the last
// child of root A and root C follows A, then from a leaf B the loop finds nothing beside B, climbs
// to A and returns C. Children of a collapsed node are never entered.
const ViewNode* nextVisible(const ViewTree& tree, const ViewNode& node) {
    if (node.Expanded && !node.Children.empty())
        return node.Children.front().get();
    for (const ViewNode* at = &node; at != nullptr; at = at->Parent) {
        const auto& siblings = at->Parent != nullptr ? at->Parent->Children : tree.roots();
        const auto self = std::find_if(siblings.begin(), siblings.end(),
                                       [at](const auto& each) { return each.get() == at; });
        // The first test keeps std::next from stepping past the end.
        if (self != siblings.end() && std::next(self) != siblings.end())
            return std::next(self)->get();
    }
    return nullptr;
}

namespace {

std::vector<ViewNode*> inTreeOrder(const ViewTree& tree) {
    std::vector<ViewNode*> nodes;
    tree.walk([&nodes](ViewNode& node) {
        if (node.Selected)
            nodes.push_back(&node);
        return true;
    });
    return nodes;
}

void addItem(TQZItems& list, const TQZItem& item) {
    list.AddItem(item.FileID, item.SystemID, item.ComputerID, item.ApplicationID, item.PackageID,
                 item.ObjectID, item.EntryID, item.StatementID, item.WordID);
}

// Without a blank, find gives npos and the whole text is kept; a leading blank gives an empty
// text.
std::string beforeFirstBlank(const std::string& text) {
    return text.substr(0, text.find(' '));
}

} // namespace

std::vector<ViewNode*> trackWalk(const ViewTree& tree) {
    std::vector<ViewNode*> walk;
    ViewNode* start = topNode(tree);
    if (start == nullptr)
        return walk;
    walk.push_back(start);
    const std::int32_t level = start->level();
    // The first node at the start's level or above ends the walk, since it lies outside the
    // start's branch. With a start at level 1 and visible nodes at levels 2, 3, 2, 1, the first
    // three are looked at. An unselected node is passed over without ending the walk, while a
    // selected one inside a collapsed branch is not reached.
    for (const ViewNode* at = nextVisible(tree, *start); at != nullptr && at->level() > level;
         at = nextVisible(tree, *at))
        if (at->Selected)
            walk.push_back(const_cast<ViewNode*>(at));
    return walk;
}

void fillHandOver(const ViewTree& tree, HandOver command, TQZItems& list) {
    const bool track = command == HandOver::QueryTrack || command == HandOver::Diagram;
    const std::vector<ViewNode*> nodes = track                           ? trackWalk(tree)
                                         : command == HandOver::WorkList ? tree.selection()
                                                                         : inTreeOrder(tree);
    for (const ViewNode* node : nodes) {
        const std::optional<TQZItem> item = nodeItem(*node);
        if (!item)
            continue;
        // Must be read before the item is added. It marks the first node that yields an item,
        // which need not be the first node picked, and relies on the list arriving empty.
        const bool first = list.Count() == 0;
        addItem(list, *item);
        if (command == HandOver::NewView || command == HandOver::QuerySelection)
            continue;
        list.AddLevel(node->level());
        if (command == HandOver::QueryTrack) {
            list.AddText(beforeFirstBlank(node->Caption));
            std::string parent;
            // The first entry keeps an empty parent text. Later ones name their tree parent even
            // when it is not selected, as in "12;3;7" for file 12, object 3, entry 7.
            if (!first) {
                const std::optional<TQZItem> up =
                    node->Parent != nullptr ? nodeItem(*node->Parent) : std::nullopt;
                const TQZItem ids = up.value_or(TQZItem());
                parent = std::to_string(ids.FileID) + ";" + std::to_string(ids.ObjectID) + ";" +
                         std::to_string(ids.EntryID);
            }
            list.AddParentText(parent);
            continue;
        }
        list.AddText(node->Caption);
        if (command == HandOver::Diagram) {
            const ViewNode* parent = node->Parent;
            // Here the parent counts only when it is selected itself. The else branch still adds
            // both values, so that every entry has a parent text and a parent file ID.
            if (parent != nullptr && parent->Selected) {
                list.AddParentText(parent->Caption);
                list.AddParentFileID(nodeItem(*parent).value_or(TQZItem()).FileID);
            } else {
                list.AddParentText(kNoParent);
                list.AddParentFileID(-1);
            }
            list.AddIcon(node->Icon);
        }
    }
}

namespace {

const char* typeWord(const ModeChoices& choices) {
    return choices.distribution ? "Distribution" : "Dependencies";
}

const char* directionWord(bool topDown) {
    return topDown ? "TopDown" : "BottomUp";
}

} // namespace

// From the tree the type choice is ignored: Distribution with TopDown gives
// "DependenciesBottomUp".
std::string newViewMode(const ModeChoices& choices, bool fromTree) {
    if (fromTree)
        return std::string("Dependencies") + directionWord(!choices.topDown);
    return std::string(typeWord(choices)) + directionWord(choices.topDown);
}

std::string queryTrackMode(const ModeChoices& choices) {
    return choices.viewBy + " Track " + directionWord(choices.topDown) +
           (choices.optionOn ? " Execution Order" : "");
}

std::string diagramMode(const ModeChoices& choices) {
    return std::string(typeWord(choices)) + directionWord(choices.topDown) +
           (choices.optionOn ? "EntryInSequence" : "");
}

} // namespace viewer
