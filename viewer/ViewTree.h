#pragma once
// The view's tree of nodes, apart from the widget that shows it: each node holds
// its caption, its item by value (none, a TQZItem or, for a variable of the data
// flow, a TQZDataItem), its icon and state image, and owns its children. The
// tree also keeps the settings it was built with, which every later reading of
// it (expansions, hand-overs, tracks, documents) goes by, and the selection
// list in the order the nodes were selected. The form owns one ViewTree and
// mirrors it into tvMain (TreeMirror).

#include "ViewSettings.h"

#include <core/TQZDataItem.h>
#include <core/TQZItem.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace viewer {

using NodeData = std::variant<std::monostate, TQZItem, TQZDataItem>;

// The deepest level a node of the view stands on (roots are level 0). The tree
// widget lays out and frees its items recursively, one call a level, so a tree
// much deeper would overflow the stack: no expansion goes below this level and
// no document deeper than it is read.
constexpr std::int32_t kDeepestLevel = 999;

// A number no other node of the process has had, so a node is named safely
// past its own end (a node kept by a window that stays open across rebuilds).
std::uint64_t newNodeSerial();

struct ViewNode {
    const std::uint64_t Serial = newNodeSerial(); // above 0
    std::string Caption;
    NodeData Data;
    std::int32_t Icon = 0;        // index into imgIcons; the selected icon is the same
    std::int32_t StateIndex = -1; // CRUD state (GetCRUDIcon); -1 none
    bool Expanded = false;
    bool Selected = false; // kept in step with ViewTree's selection list
    ViewNode* Parent = nullptr; // none for a root
    std::vector<std::unique_ptr<ViewNode>> Children;

    const TQZItem* item() const { return std::get_if<TQZItem>(&Data); }
    const TQZDataItem* dataItem() const { return std::get_if<TQZDataItem>(&Data); }
    bool hasData() const { return !std::holds_alternative<std::monostate>(Data); }
    // Roots are level 0.
    std::int32_t level() const;
    // A node that was never expanded has one placeholder child, without data.
    bool neverExpanded() const { return !Children.empty() && !Children.front()->hasData(); }
};

// The TQZItem a command works on for the node: its own, or for a variable of
// the data flow one made from its occurrence; none for a node without data.
std::optional<TQZItem> nodeItem(const ViewNode& node);

class ViewTree {
public:
    // Empties the tree; it is built from these settings from now on.
    void reset(const ViewSettings& settings);
    const ViewSettings& settings() const { return m_settings; }

    ViewNode& addRoot(std::string caption, NodeData data = {}, std::int32_t icon = 0);
    static ViewNode& addChild(ViewNode& parent, std::string caption, NodeData data = {},
                              std::int32_t icon = 0);
    // The empty child that gives a never expanded node its expand button; a
    // node on kDeepestLevel gets none (null), so it cannot be expanded.
    static ViewNode* addPlaceholder(ViewNode& parent);
    // A message node before every other root.
    ViewNode& insertRootFirst(std::string caption);
    // Deletes the node's children (and drops them from the selection).
    void deleteChildren(ViewNode& node);
    // Orders the first level, or a node's children, by captionLess; equal
    // captions keep their order.
    void sortRoots();
    static void sortChildren(ViewNode& node);

    const std::vector<std::unique_ptr<ViewNode>>& roots() const { return m_roots; }
    bool empty() const { return m_roots.empty(); }

    // Every node, each before its children; stops when visit answers false.
    void walk(const std::function<bool(ViewNode&)>& visit) const;
    // The node of the serial while it is in the tree; null once it has gone.
    ViewNode* find(std::uint64_t serial) const;
    // The node's position in that order, from 0; -1 when it is not in the tree.
    std::int32_t absoluteIndex(const ViewNode& node) const;
    std::size_t count() const;

    const std::vector<ViewNode*>& selection() const { return m_selection; }
    // Adds the node at the end of the selection list (as a Ctrl-click does).
    void select(ViewNode& node);
    void deselect(ViewNode& node);
    void clearSelection();

private:
    void dropFromSelection(ViewNode& node);

    ViewSettings m_settings;
    std::vector<std::unique_ptr<ViewNode>> m_roots;
    std::vector<ViewNode*> m_selection; // in the order the nodes were selected
};

// The recursion check of a new child: it equals an ancestor in every identifier
// but the package. Appends " !!! Recursive Track from here !!!" once per such
// ancestor and answers whether there was one; a node without a TQZItem is never
// recursive.
bool checkRecursion(ViewNode& node);

// The one order of captions every sort of the tree uses: byte by byte, so case
// counts and message captions (two leading blanks) come first, whatever the
// locale.
bool captionLess(const std::unique_ptr<ViewNode>& a, const std::unique_ptr<ViewNode>& b);

} // namespace viewer
