/*
 * Builds and changes the tree of nodes, reads it parent before child and keeps the selection list
 * in step with it. Parents own their children, while Parent and the selection list are plain
 * pointers, so a node must leave the selection before it is destroyed. Searching, counting and
 * indexing all run through walk, which, like the clean-up before a deletion, keeps its own list
 * instead of recursing. The recursion check climbs the Parent pointers, so a node has to be in the
 * tree before it is checked.
 */
#include "ViewTree.h"

#include <algorithm>
#include <atomic>

namespace viewer {

// The counter is shared by the whole process and atomic, so two threads cannot draw the same
// number. The first serial is 1, which leaves 0 free to mean no node.
std::uint64_t newNodeSerial() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

ViewNode* ViewTree::find(std::uint64_t serial) const {
    ViewNode* found = nullptr;
    if (serial != 0)
        walk([&](ViewNode& node) {
            if (node.Serial == serial)
                found = &node;
            return found == nullptr;
        });
    return found;
}

std::int32_t ViewNode::level() const {
    std::int32_t depth = 0;
    for (const ViewNode* up = Parent; up != nullptr; up = up->Parent)
        ++depth;
    return depth;
}

std::optional<TQZItem> nodeItem(const ViewNode& node) {
    if (const TQZItem* item = node.item())
        return *item;
    // The item is made from the occurrence and returned by value, so it does not depend on the
    // node living on.
    if (const TQZDataItem* data = node.dataItem())
        return TQZItem(data->FileID, 0, 0, 0, 0, data->ObjectID, data->EntryID, data->StatementID,
                       data->WordID);
    return std::nullopt;
}

// The settings may be the tree's own, as in reset(tree.settings()), because nothing here changes
// m_settings before the assignment.
void ViewTree::reset(const ViewSettings& settings) {
    m_selection.clear();
    m_roots.clear();
    m_settings = settings;
}

// The reference stays good while further roots are added: a growing vector moves the owning
// pointers, not the nodes. Parent is left null, which is what makes the node a root.
ViewNode& ViewTree::addRoot(std::string caption, NodeData data, std::int32_t icon) {
    auto node = std::make_unique<ViewNode>();
    node->Caption = std::move(caption);
    node->Data = std::move(data);
    node->Icon = icon;
    m_roots.push_back(std::move(node));
    return *m_roots.back();
}

ViewNode& ViewTree::insertRootFirst(std::string caption) {
    auto node = std::make_unique<ViewNode>();
    node->Caption = std::move(caption);
    m_roots.insert(m_roots.begin(), std::move(node));
    return *m_roots.front();
}

bool captionLess(const std::unique_ptr<ViewNode>& a, const std::unique_ptr<ViewNode>& b) {
    return a->Caption < b->Caption;
}

// Sorting moves only the owning pointers, so the selection list and the Parent of each child stay
// valid.
void ViewTree::sortRoots() {
    std::stable_sort(m_roots.begin(), m_roots.end(), captionLess);
}

void ViewTree::sortChildren(ViewNode& node) {
    std::stable_sort(node.Children.begin(), node.Children.end(), captionLess);
}

ViewNode& ViewTree::addChild(ViewNode& parent, std::string caption, NodeData data,
                             std::int32_t icon) {
    auto node = std::make_unique<ViewNode>();
    node->Caption = std::move(caption);
    node->Data = std::move(data);
    node->Icon = icon;
    node->Parent = &parent;
    parent.Children.push_back(std::move(node));
    return *parent.Children.back();
}

// A parent on level 998 still gets a child, on 999; a parent on 999 gets null, which callers must
// expect.
ViewNode* ViewTree::addPlaceholder(ViewNode& parent) {
    return parent.level() < kDeepestLevel ? &addChild(parent, "") : nullptr;
}

void ViewTree::dropFromSelection(ViewNode& node) {
    // Without recursion: a stack a level deep per node would follow the tree down.
    bool dropped = false;
    std::vector<ViewNode*> open{&node};
    while (!open.empty()) {
        ViewNode* each = open.back();
        open.pop_back();
        if (each->Selected) {
            each->Selected = false;
            dropped = true;
        }
        for (auto& child : each->Children)
            open.push_back(child.get());
    }
    // The flags are cleared first and the list is then swept once, however many nodes went. The
    // sweep relies on each listed node having Selected set, and it reads the nodes, so it must run
    // before they are freed.
    if (dropped)
        std::erase_if(m_selection, [](const ViewNode* selected) { return !selected->Selected; });
}

void ViewTree::deleteChildren(ViewNode& node) {
    for (auto& child : node.Children)
        dropFromSelection(*child);
    node.Children.clear();
}

namespace {

// Where a walk stands in one list of siblings.
struct WalkStep {
    const std::vector<std::unique_ptr<ViewNode>>* nodes;
    std::size_t next;
};

} // namespace

// Visit may add children to the node it is given, since they are looked at only afterwards, but it
// must not delete that node.
void ViewTree::walk(const std::function<bool(ViewNode&)>& visit) const {
    // Each node before its children, kept on a list of its own rather than the
    // call stack.
    std::vector<WalkStep> path{{&m_roots, 0}};
    while (!path.empty()) {
        WalkStep& step = path.back();
        if (step.next >= step.nodes->size()) {
            path.pop_back();
            continue;
        }
        // The position moves on before the children are pushed, so the walk resumes at the next
        // sibling. The push may also move the list and leave step dangling, so step is not used
        // after it.
        ViewNode& node = *(*step.nodes)[step.next++];
        if (!visit(node))
            return;
        if (!node.Children.empty())
            path.push_back({&node.Children, 0});
    }
}

// Nodes are compared by address. With roots A and C and a child B under A, the order is A, B, C
// and C answers 2.
std::int32_t ViewTree::absoluteIndex(const ViewNode& node) const {
    std::int32_t index = 0;
    std::int32_t found = -1;
    walk([&](ViewNode& each) {
        if (&each == &node) {
            found = index;
            return false;
        }
        ++index;
        return true;
    });
    return found;
}

std::size_t ViewTree::count() const {
    std::size_t nodes = 0;
    walk([&](ViewNode&) {
        ++nodes;
        return true;
    });
    return nodes;
}

// The Selected test keeps a node from entering the list twice; selecting it again does not move it
// to the end.
void ViewTree::select(ViewNode& node) {
    if (node.Selected)
        return;
    node.Selected = true;
    m_selection.push_back(&node);
}

void ViewTree::deselect(ViewNode& node) {
    if (!node.Selected)
        return;
    node.Selected = false;
    m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), &node),
                      m_selection.end());
}

void ViewTree::clearSelection() {
    for (ViewNode* node : m_selection)
        node->Selected = false;
    m_selection.clear();
}

// Runs up to the root without stopping at a match, so a node equal to two ancestors gets the text
// twice. Calling it again on the same node would append the text again.
bool checkRecursion(ViewNode& node) {
    const TQZItem* item = node.item();
    if (item == nullptr || node.Parent == nullptr)
        return false;
    bool recursive = false;
    for (const ViewNode* up = node.Parent; up != nullptr; up = up->Parent) {
        const TQZItem* other = up->item();
        // An ancestor without a TQZItem is passed over, and the search goes on above it.
        if (other == nullptr)
            continue;
        // The package is left out: one object reached through two packages is one object.
        if (other->SystemID == item->SystemID && other->ComputerID == item->ComputerID &&
            other->ApplicationID == item->ApplicationID && other->FileID == item->FileID &&
            other->ObjectID == item->ObjectID && other->EntryID == item->EntryID &&
            other->StatementID == item->StatementID && other->WordID == item->WordID) {
            node.Caption += " !!! Recursive Track from here !!!";
            recursive = true;
        }
    }
    return recursive;
}

} // namespace viewer
