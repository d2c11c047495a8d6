#pragma once
// The children of a node of the dependencies tree, read once, on its first
// expansion, from the dependency list of the node's item: systems, computers,
// applications, packages, objects (with their CRUD state and the calls reached
// through inheritance), entries or lines of code, by the View By level; at the
// level Data the data flow (DataFlowExpansion). Each child that can be opened
// gets a placeholder after one test-only reading. It also carries the guard of
// the Expand All commands: their bounds and the question after every 100 items.
// It borrows the readings, the view's lists and its Expand All state for one call.

#include "DataFlow.h"
#include "DependencyReading.h"
#include "SourceReads.h"
#include "ViewTree.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace viewer {

// The Expand All state of the view while one of its commands runs.
struct ExpandAllState {
    bool active = false; // a plain Expand All
    std::int32_t fileID = 0, packageID = 0, objectID = 0; // its bounds; 0 none
    std::int32_t& count; // items expanded so far; -1: the user declined to go on
};

struct DependencyExpansionSettings {
    std::string viewBy;             // the level the tree was built at
    bool option = false;            // the execution-order option
    bool showPossibleCalls = false; // Ctrl+D
};

class DependencyExpansion {
public:
    DependencyExpansion(const SourceReads& reads, DependencyReading& reading,
                        const std::vector<TDependencyRecord>& dependencies,
                        DataFlowExpansion& dataLevel, ExpandAllState expandAll,
                        DependencyExpansionSettings settings,
                        std::function<void(ViewNode&)> collapse)
        : r(reads), m_reading(reading), Dependencies(dependencies), m_dataLevel(dataLevel),
          m_expandAll(expandAll), m_settings(std::move(settings)),
          m_collapse(std::move(collapse)) {}

    void ShowDependencies(ViewNode& Node, std::int32_t Direction);

private:
    // False when the guard collapsed the node.
    bool guard(ViewNode& node, const TQZItem& item);
    void attributes(ViewNode& node);
    void packages(ViewNode& node, std::int32_t direction);
    void objects(ViewNode& node, const TQZItem& item, std::int32_t direction);
    void entries(ViewNode& node, const TQZItem& item, std::int32_t direction);
    void rows(ViewNode& node, const TQZItem& item, std::int32_t direction);
    void finalPass(ViewNode& node, std::int32_t direction);

    // The display name of the current QZOBJECT row.
    std::string displayName() const;
    // The image of a new object node of the current QZOBJECT row, by its
    // icon; an object not loaded (-1) takes that of its first loaded namesake.
    std::int32_t objectImage(std::int32_t direction) const;
    // The bottom-up note of a caller reached through inheritance: "<the
    // expanded object> inherits from <the object reached through>, therefore
    // possible caller"; none when either object has no row.
    std::optional<std::string> inheritsText(const TQZItem& item, const TDependencyRecord& record);
    // Visits the records reached through the inheritance of each child that
    // the first pass made, with the count of nodes placed after that child.
    void throughInheritance(ViewNode& node,
                            const std::function<void(ViewNode& child, const TQZItem& via,
                                                     const TDependencyRecord& record,
                                                     std::int32_t& placed)>& visit);
    // A node placed after the child and the nodes placed for it before.
    ViewNode& placeAfter(ViewNode& node, const ViewNode& child, std::int32_t& placed,
                         std::string caption, const TQZItem& item, std::int32_t icon);

    TracedReads r;
    DependencyReading& m_reading;
    const std::vector<TDependencyRecord>& Dependencies; // borrowed; the view owns it
    DataFlowExpansion& m_dataLevel;
    ExpandAllState m_expandAll;
    DependencyExpansionSettings m_settings;
    std::function<void(ViewNode&)> m_collapse;
    bool m_sortAtEnd = true;
    bool m_entryPass = false;
    bool m_rowPass = false;
    std::int32_t m_colour = 0;
};

} // namespace viewer
