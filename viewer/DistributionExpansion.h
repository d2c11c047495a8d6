#pragma once
// The children of a node of the distribution view, read once, on its first
// expansion: top-down what the node contains (a system its computers, down to an
// entry its variables and rows, and an object its contents along its
// inheritance chain), bottom-up what contains it (DistributionContainers); then
// the children's placeholders and, but for entries and objects, the sort. It
// keeps its own copy of the readings and borrows the tree for one call.

#include "SourceReads.h"
#include "ViewTree.h"

#include <cstdint>
#include <string>

namespace viewer {

class DistributionExpansion {
public:
    DistributionExpansion(const SourceReads& reads, std::string viewBy)
        : r(reads), m_viewBy(std::move(viewBy)) {}

    void ShowDistribution(ViewNode& Node, std::int32_t Direction);

private:
    ViewNode& child(ViewNode& node, std::string caption, const TQZItem& item, std::int32_t icon);
    void entryContents(ViewNode& node, const TQZItem& item);
    void packageContents(ViewNode& node, const TQZItem& item);
    void applicationContents(ViewNode& node, const TQZItem& item);
    void computerContents(ViewNode& node, const TQZItem& item);
    void systemContents(ViewNode& node, const TQZItem& item);
    void objectContents(ViewNode& node, const TQZItem& item);
    void finishingPass(ViewNode& node, std::int32_t direction);

    const SourceReads r;
    std::string m_viewBy;
    bool m_sort = true;
};

} // namespace viewer
