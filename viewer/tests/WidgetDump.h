#pragma once
// What tvMain shows against what the view's tree holds: both as caption lines,
// each node before its children and indented two blanks a level (a placeholder
// is an empty caption). Expansions go through the widget, as a click on the
// expand button does, so the tree and the widget are both what a user sees.

#include <viewer/TQZView.h>
#include <viewer/ViewTreeWidget.h>

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <string>
#include <vector>

namespace viewertest {

inline void captionLines(const viewer::ViewNode& node, int depth, std::string& out) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + "[" + node.Caption + "]\n";
    for (const auto& child : node.Children)
        captionLines(*child, depth + 1, out);
}

inline std::string captionTree(const viewer::ViewTree& tree) {
    std::string out;
    for (const auto& root : tree.roots())
        captionLines(*root, 0, out);
    return out;
}

inline void captionLines(const QTreeWidgetItem& item, int depth, std::string& out) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + "[" +
           item.text(0).toStdString() + "]\n";
    for (int i = 0; i < item.childCount(); ++i)
        captionLines(*item.child(i), depth + 1, out);
}

inline std::string widgetTree(const TQZView& view) {
    std::string out;
    for (int i = 0; i < view.tvMain->topLevelItemCount(); ++i)
        captionLines(*view.tvMain->topLevelItem(i), 0, out);
    return out;
}

inline std::vector<std::string> childCaptions(const viewer::ViewNode& node) {
    std::vector<std::string> captions;
    for (const auto& child : node.Children)
        captions.push_back(child->Caption);
    return captions;
}

inline QTreeWidgetItem* widgetItem(const TQZView& view, const viewer::ViewNode* node) {
    for (QTreeWidgetItemIterator it(view.tvMain); *it; ++it)
        if (view.NodeOf(*it) == node)
            return *it;
    return nullptr;
}

// Expands the node's widget item; the captions of the items shown below it.
inline std::vector<std::string> expandInWidget(TQZView& view, const viewer::ViewNode* node) {
    std::vector<std::string> captions;
    QTreeWidgetItem* item = widgetItem(view, node);
    if (item == nullptr) {
        ADD_FAILURE() << "no widget item for " << (node ? node->Caption : "no node");
        return captions;
    }
    item->setExpanded(true);
    // The expansion may have rebuilt the item.
    item = widgetItem(view, node);
    for (int i = 0; item != nullptr && i < item->childCount(); ++i)
        captions.push_back(item->child(i)->text(0).toStdString());
    return captions;
}

} // namespace viewertest
