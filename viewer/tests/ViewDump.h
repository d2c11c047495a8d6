#pragma once
// A view's tree as a view document keeps it, one node a line, each before its
// children and indented two blanks a level: [caption] icon, its data (item,
// data item or none), expanded and selected, and where the widget shows it
// otherwise; then the selection by absolute index in selection order.

#include <viewer/TQZView.h>
#include <viewer/ViewTreeWidget.h>

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <string>
#include <unordered_map>

namespace viewertest {

inline std::string dumpView(TQZView& view) {
    std::unordered_map<const viewer::ViewNode*, const QTreeWidgetItem*> shown;
    for (QTreeWidgetItemIterator it(view.tvMain); *it; ++it)
        shown[view.NodeOf(*it)] = *it;
    std::string out;
    view.Tree().walk([&](viewer::ViewNode& node) {
        out += std::string(static_cast<std::size_t>(node.level()) * 2, ' ') + "[" + node.Caption +
               "] " + std::to_string(node.Icon) + " ";
        if (const TQZItem* item = node.item())
            out += "item " + item->GetItemID();
        else if (const TQZDataItem* data = node.dataItem())
            out += "data " + data->Word + "/" + data->QualifierWord + "/" +
                   std::to_string(data->StatementID);
        else
            out += "none";
        // A node without children shows no expansion, and a document keeps none for it.
        const bool expanded = node.Expanded && !node.Children.empty();
        out += std::string(expanded ? " expanded" : "") + (node.Selected ? " selected" : "");
        const auto widget = shown.find(&node);
        out += widget == shown.end()                              ? " unshown"
               : widget->second->isExpanded() != expanded         ? " widget-expansion-differs"
               : widget->second->isSelected() != node.Selected    ? " widget-selection-differs"
                                                                  : "";
        out += "\n";
        return true;
    });
    std::string selection;
    for (const viewer::ViewNode* node : view.Tree().selection())
        selection += std::to_string(view.Tree().absoluteIndex(*node)) + ",";
    return out + "selection " + selection + "\n";
}

} // namespace viewertest
