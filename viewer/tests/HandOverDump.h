#pragma once
// A hand-over list as text, one entry a line: the item's GetItemID, then every
// column the sender filled for it (level, [text], [parent text], parent file
// ID, icon), separated by " | ".

#include <core/TQZItems.h>

#include <string>
#include <vector>

namespace viewertest {

inline std::vector<std::string> handOverLines(const TQZItems& list) {
    std::vector<std::string> lines;
    for (std::int32_t k = 0; k < list.Count(); ++k) {
        const auto has = [k](const auto& column) { return static_cast<std::size_t>(k) < column.size(); };
        std::string line = list.GetItem(k).GetItemID();
        if (has(list.Levels))
            line += " | " + std::to_string(list.GetLevel(k));
        if (has(list.Texts))
            line += " | [" + list.GetText(k) + "]";
        if (has(list.ParentTexts))
            line += " | [" + list.GetParentText(k) + "]";
        if (has(list.ParentFileIDs))
            line += " | " + std::to_string(list.GetParentFileID(k));
        if (has(list.Icons))
            line += " | " + std::to_string(list.GetIcon(k));
        lines.push_back(line);
    }
    return lines;
}

} // namespace viewertest
