#pragma once
// Shows a ViewTree in a QTreeWidget: one widget item per node, made in one bulk
// update, with the node's icon and, left of it, the picture of its state image.
// The tree is the truth; the widget follows it. Each widget item remembers its
// node's Serial, so the form maps the widget's events back to nodes, and an
// item left over from a node that has gone maps to none (an address can be
// taken again by a new node, a serial cannot). The mirror borrows
// the widget, the tree and the picture lists.

#include "ViewTree.h"

#include <QIcon>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace viewer {

class TreeMirror {
public:
    TreeMirror(QTreeWidget& widget, ViewTree& tree, const std::vector<QIcon>& icons,
               const std::vector<QIcon>& states);
    ~TreeMirror();
    TreeMirror(const TreeMirror&) = delete;
    TreeMirror& operator=(const TreeMirror&) = delete;

    // Replaces every widget item by the tree's nodes.
    void rebuild();
    // Removes every widget item; call it before the tree's nodes go.
    void clear();
    // Replaces the widget items below the node by its children (after an expansion).
    void refreshChildren(const ViewNode& node);
    // The node's caption, icon and state image again.
    void refreshNode(const ViewNode& node);
    // Shows the tree's selection and expansion of every node (signals blocked),
    // then runs afterSelectionShown: the widget reports no change it did not make.
    void showSelection();
    std::function<void()> afterSelectionShown;
    // Expands or collapses the node's widget item; the widget's signals run.
    void setExpanded(const ViewNode& node, bool expanded);

    QTreeWidgetItem* itemOf(const ViewNode& node) const;
    ViewNode* nodeOf(const QTreeWidgetItem* item) const;

private:
    QTreeWidgetItem* makeItem(ViewNode& node);
    void forget(QTreeWidgetItem* item);
    void applyExpansion(const ViewNode& node);

    QTreeWidget& m_widget;
    ViewTree& m_tree;
    const std::vector<QIcon>& m_icons;
    struct Shown {
        ViewNode* node;
        QTreeWidgetItem* item;
    };
    std::unordered_map<std::uint64_t, Shown> m_items; // by the node's Serial
};

} // namespace viewer
