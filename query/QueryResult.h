#pragma once
// CDS_QUERYRESULT, the query window's result record: one row per statement
// (and execution-order position) that a search found, in the fields every part
// of the window reads by name. Integer fields are nullable: an empty
// QRCallToIndex is no 0. The unique primary index keeps one row per key.
// Behind the 17 fields the grid shows stand two side fields that hold the text
// and level a row was found with while the grid shows it indented; they are
// empty for a row that is not indented. Output, copy and print read the grid's
// fields, so they take what is shown.

#include <platform/MemoryTable.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace query {

// A field of the record and how the grid titles its column.
struct ResultColumn {
    const char* field;
    platform::FieldType type;
    std::size_t size; // characters of a string field
    const char* label;
    int width; // characters; 0 for the grid's own width
};

// The 17 fields in their order; the grid's column indexes are these positions.
const std::vector<ResultColumn>& resultColumns();

// The side fields: QRFoundRow (the QRRow found) and QRFoundLevel (the
// QRSectionLevel found, 0 for none); a row is indented while QRFoundLevel
// holds a value.
constexpr const char* kFoundRow = "QRFoundRow";
constexpr const char* kFoundLevel = "QRFoundLevel";

bool isIndented(const platform::MemoryTable& Result);
// The text and level the current row was found with, indented or not.
std::string foundRow(const platform::MemoryTable& Result);
platform::Variant foundLevel(const platform::MemoryTable& Result);

class QueryResult : public platform::MemoryTable {
public:
    static constexpr const char* kPrimaryIndex = "CDS_QUERYRESULTPrimaryIndex";
    // The first columns a statements search shows; the later ones stay hidden.
    static constexpr int kShownColumns = 6;

    // Defined and open, without rows.
    QueryResult();

    // Sets a text field of the pending row, cut to the field's width in
    // characters as the record holds it: a long name or line of code is
    // shown shortened, not refused.
    void setText(std::string_view Field, std::string_view Text);
};

} // namespace query
