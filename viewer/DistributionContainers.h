#pragma once
// The bottom-up children of a node of the distribution view: what contains its
// item. A code row or variable lies in its entry or object, an entry in its
// object, a sub-object in its parent, an object in its packages or its file's
// application or common-source computer, an application in its computers and a
// computer in its systems. It keeps its own copy of the readings, for one call.

#include "SourceReads.h"
#include "ViewTree.h"

#include <cstdint>
#include <string>
#include <vector>

namespace viewer {

class DistributionContainers {
public:
    DistributionContainers(const SourceReads& reads, std::string viewBy)
        : r(reads), m_viewBy(std::move(viewBy)) {}

    // Adds the containers of the item below the node; false when the call
    // stopped at once (an object not loaded without a loaded namesake).
    bool add(ViewNode& node, const TQZItem& item);

private:
    bool objectAsContainer(ViewNode& node, bool keep22);
    void entryAsContainer(ViewNode& node);
    void fileAsContainer(ViewNode& node, std::int32_t fileID);
    void attributeByName(ViewNode& node, const std::string& name, std::int32_t kind);
    void object(ViewNode& node, const TQZItem& item);
    void application(ViewNode& node, const TQZItem& item);
    void computer(ViewNode& node, const TQZItem& item);
    // Systems of the load rows of the where text; onlyCommon keeps the rows
    // without application.
    void systemsOfLoads(ViewNode& node, const std::string& where, bool onlyCommon);

    const SourceReads r;
    std::string m_viewBy;
    std::vector<std::string> m_names; // containers added by name in this call
};

} // namespace viewer
