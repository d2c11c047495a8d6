#pragma once
// Where a variable's value goes (top-down) or comes from (bottom-up): one step
// of its data flow at a time, read from the uses of the variable in its scope,
// the QZDATAFLOW rows that link a giving word to a receiving one, and, for a
// use in a section of type 24, the object its statement uses before it. Each
// step lists the source line it ends on and, where the word there can be
// traced to its declaration, the variable declared there. DataFlowExpansion
// turns the steps into the children of a variable node of the dependencies
// tree. Both borrow the readings, the view's lists and its language definition.

#include "DependencyReading.h"
#include "SourceReads.h"
#include "ViewTree.h"

#include <core/TQZDataItem.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TQZBaseFunctionsInterface;
class TQZLanguageDefinitionsInterface;

// One record of a step: a source line (IsRow) or the variable it leads to.
struct TDataFlow {
    bool IsRow = false;
    std::string Word;          // row: the word at the end of the step; variable: its QZWord
    std::string QualifierWord; // row: that word's qualifier; variable: its object's identifier
    std::int32_t Icon = 0;     // variable: QZIcon of the declaring object
    std::int32_t ScopeFileID = 0; // variable: the search scope of its next step
    std::int32_t ScopeObjectID = 0;
    std::int32_t ScopeEntryID = 0; // 0 for a whole object
    std::int32_t FileID = 0;
    std::int32_t ObjectID = 0;
    std::int32_t StatementID = 0;
    std::int32_t EntryID = 0;
    std::int32_t WordID = 0;
    std::int32_t LanguageID = 0;
    std::string Text; // row: the line + " [" + object + "]"; variable: its declared type
    std::int32_t SectionType = 0;
    // Row: -1, or the index of the row record that leads its group; variable:
    // the group of the row record before it.
    std::int32_t Group = -1;
};

namespace viewer {

class DataFlowReading {
public:
    DataFlowReading(const SourceReads& reads, TQZBaseFunctionsInterface& engine,
                    TQZLanguageDefinitionsInterface*& languageDefinition,
                    std::vector<TDataFlow>& dataFlowItems)
        : r(reads), m_engine(engine), LanguageDefinition(languageDefinition),
          DataFlowItems(dataFlowItems) {}

    // Direction 0 top-down, any other bottom-up. True when a step was found;
    // with TestOnly the reading stops there and leaves DataFlowItems empty.
    bool GetDataFlow(const TQZDataItem& DataItem, std::int32_t Direction, bool TestOnly);
    // Makes the definition of the language current; false (and the message
    // shown) when the engine has none.
    bool languageDefinition(std::int32_t languageID);
    // The variable scope of the current definition: 2 (object) or 5 (file).
    std::int32_t scopeRule() const;
    const std::vector<TDataFlow>& items() const { return DataFlowItems; }

private:
    struct Occurrence;
    // The qualifier before the word of the statement, walking its words in order.
    bool walkStatement(const std::string& where, std::int32_t wordID, std::string& qualifier,
                       std::string* word) const;
    bool step(Occurrence& o, const TQZDataItem& di, std::int32_t direction) const;
    void declare(Occurrence& o, const TQZDataItem& di, std::string& declarationScope,
                 std::size_t rowIndex);

    TracedReads r;
    TQZBaseFunctionsInterface& m_engine;
    TQZLanguageDefinitionsInterface*& LanguageDefinition; // borrowed; the engine owns it
    std::vector<TDataFlow>& DataFlowItems;                // borrowed; the view owns it
};

// The level Data of the dependencies tree: under a root variable the objects
// its value can reach ("As used in ...") and its declaration scope, deeper the
// variables of each step with their lines.
class DataFlowExpansion {
public:
    DataFlowExpansion(DataFlowReading& reading, const SourceReads& reads,
                      std::function<bool(const TQZItem&, std::int32_t)> usersOf,
                      const std::vector<TDependencyRecord>& dependencies)
        : m_reading(reading), r(reads), m_usersOf(std::move(usersOf)),
          m_dependencies(dependencies) {}

    // Adds the children of the expanded node (its placeholder already gone).
    void expand(ViewNode& node, std::int32_t direction);
    // The final-pass rule for one child; false when the child is to be deleted.
    bool keepChild(ViewNode& child, std::int32_t level, std::int32_t direction);

private:
    void rootLevel(ViewNode& node, const TQZDataItem& item, std::int32_t direction);
    void deeperLevel(ViewNode& node, const TQZDataItem& item, std::int32_t direction);

    DataFlowReading& m_reading;
    TracedReads r;
    // GetDependencies bottom-up of an object, filling the dependency list.
    std::function<bool(const TQZItem&, std::int32_t icon)> m_usersOf;
    const std::vector<TDependencyRecord>& m_dependencies;
};

} // namespace viewer
